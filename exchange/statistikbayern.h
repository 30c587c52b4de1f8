// The lessons of a Bavarian vocational school for the state statistics: one row per lesson
// as it takes place over the planning period's weeks (class, subject, teacher, room, hours,
// weeks), lessons of one block at the same time marked as a group ("a", "b", ..., "a2").
#pragma once

#include <map>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "exchange/statistikdatei.h"

namespace tessera {

class Plan;
class TKlasse;
class TPlanStammdatum;
class TTermin;

// A row's texts are kept once in the module (equal texts, one address), so that rows are cheap
// to make by the hundred thousand and compare by address.
struct TStatistikBayernZeile {
  int Zeile = 0;
  const TTermin* Termin = nullptr;
  const std::string *Klasse{}, *Fach{}, *Lehrer{}, *Raum{}, *Stufe{}, *Schulnummer{}, *Fachstatus{},
      *Blocktext{};
  double Stunden = 0;
  int Wochen = 1;
  int Slot = 0;  // the cell where the row was found; after numbering the group as -g
  int Tag = 0, Start = 0;
};

class TStatistikBayernmodul {
 public:
  TStatistikBayernmodul(Plan& plan, std::string schulnummer)
      : plan_(plan), schulnummer_(std::move(schulnummer)) {}

  // 0 after writing the file; -1 when the user cancelled (no file is written).
  int Export(const std::string& fileName);
  // Collects the rows of every class; false when the user cancelled.
  bool Sammeln(ProgressJob* job);
  // The merges and the group numbers, in their order.
  void ZusammenfassenWochen();
  void BloeckeVerbinden();
  void ZusammenfassenStunden();
  void GruppenNummerieren();
  void Schreiben();

  // Asks whether to cancel; only Yes stops.
  static void StatusFensterUserAbort(bool& abort);

  std::vector<TStatistikBayernZeile> Zeilen;
  TStatistikDatei Datei{TZeichensatz::Windows1252};

 private:
  void sammeln(TPlanStammdatum& record, TKlasse& klasse, bool integriert);
  const std::string* text(std::string s) { return &*texte_.insert(std::move(s)).first; }
  Plan& plan_;
  std::unordered_set<std::string> texte_;
  // The texts of an appointment's row for a class, the same in every week.
  std::map<std::pair<const TTermin*, const TKlasse*>, TStatistikBayernZeile> vorlagen_;
  std::string schulnummer_;
  int slot_ = 0, nummer_ = 0;
};

// "a" for 1, "b" for 2, ..., "a2" for 12: the first digit as a letter.
std::string BayernGruppenCode(int gruppe);

// The export dialog's entry: 0 done, -1 cancelled; the file's error is raised.
int ExportStatistikBayern(Plan& plan, int modus, const std::string& schulnummer,
                          const std::string& fileName);

}  // namespace tessera
