// The courses of a North Rhine-Westphalia school for the state statistics: the two pipe files
// of the school-administration program (courses, additional teachers) and the fixed-width
// lines of the 2004 layouts for general (24 characters) and vocational schools (26).
#pragma once

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "exchange/statistikdatei.h"

namespace tessera {

class Plan;
class TKlasse;
class TPlanStammdatum;
class TVeranstaltung;

inline constexpr const char* NRWLehrerDatei = "KurseLehrkraefte.dat";

// The course label of a basic or advanced course: label, class, kind, kind, teacher joined
// by "_"; any other course is named by its class.
std::string NRWKursBez(TVeranstaltung& kurs, TKlasse& klasse);

class TStatistikNRWModul {
 public:
  TStatistikNRWModul(Plan& plan, int jahr, int abschnitt)
      : plan_(plan), jahr_(jahr), abschnitt_(abschnitt) {}
  // Builds both files and writes them together: the courses file and KurseLehrkraefte.dat
  // in its folder.
  void Export(const std::string& fileName);
  TStatistikDatei Kurse{TZeichensatz::Windows1252}, Lehrkraefte{TZeichensatz::Windows1252};
  void Erzeugen();

 private:
  void zeile(TStatistikDatei& d, TKlasse& klasse, TVeranstaltung& kurs, bool lehrkraft);
  Plan& plan_;
  int jahr_, abschnitt_;
};

class TStatistikNRWModul2004 {
 public:
  // flag 1: general schools (ABS), 0: vocational schools (BBS).
  TStatistikNRWModul2004(Plan& plan, int flag) : plan_(plan), abs_(flag == 1) {}
  void Export(const std::string& fileName);
  TStatistikDatei Datei{TZeichensatz::Windows1252};
  void Erzeugen();

 private:
  void element(TVeranstaltung& kurs, std::set<std::pair<const void*, const void*>>& geschrieben);
  Plan& plan_;
  bool abs_;
};

// The export dialog's entries; they return 0, and raise the file's or a refused value's error.
int ExportStatistikNRW(Plan& plan, const std::string& fileName, int jahr, int abschnitt);
int ExportStatistikNRW2004(Plan& plan, int flag, const std::string& fileName);

// The records whose course elements the exports walk: the class, then its integrated class.
std::vector<TPlanStammdatum*> KlasseUndIntegrierte(TKlasse& klasse);
// The course element at position i of the record, or none (a lock).
TVeranstaltung* KursAn(TPlanStammdatum& record, int i);
// The record's course elements before its locks; a block is visited at its first course, with
// all its courses in block order (each with its index in the block), any other course with 0.
void KurseBlockweise(TPlanStammdatum& record,
                     const std::function<void(TVeranstaltung&, int blockIndex)>& f);

}  // namespace tessera
