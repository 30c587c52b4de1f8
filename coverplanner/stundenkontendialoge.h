// No dialogs here (they are coverplanner/ui/stundenkontendialoge.h): the form models of the
// hour-account dialogs: the monthly sums, the correction of one month, the reset of missed hours,
// the missed hours of a class absence, credit hours and the predefined info texts with their
// marking colours.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/core/colors.h"
#include "foundation/core/spaltentabelle.h"
#include "model/zeittypen.h"

namespace tessera {
class Plan;
class TAbteilung;
class TAnrechenStd;
class TKlasse;
class TKlassenVE;
class TLehrer;
}  // namespace tessera

namespace tessera::coverdesk {

// "Jan" .. "Dez" and "Januar" .. "Dezember" for months 1..12; empty outside.
std::string KurzerMonatsname(int month);
std::string LangerMonatsname(int month);

// One row of the monthly sums: the year's sum as text, then months 1..12.
struct TMonatssummenZeile {
  TLehrer* Lehrer = nullptr;
  std::string Kuerzel;
  std::string Summe;
  std::array<int32_t, 12> Monate{};
};
// The teachers of the department (none: all) with their cover hours or missed hours.
std::vector<TMonatssummenZeile> MonatssummenZeilen(Plan& plan, const TAbteilung* abteilung,
                                                   bool ausfall);
// Its columns: the fixed ones, then month m (1..12) in column MonatssummenSpalte(m).
enum class TMonatssummenSpalte { Kuerzel, Summe };
const TSpalten<TMonatssummenSpalte, TMonatssummenZeile>& MonatssummenSpalten();
int MonatssummenSpalte(int month);
// The month of a column; 0 for a fixed column.
int MonatssummenMonat(int column);
// The buttons at a cell: only a month's cells offer them.
bool MonatssummenAendernFrei(int column);
bool MonatssummenZuruecksetzenFrei(bool ausfall, int column, int32_t value);

// "Statistik ändern": the spin never offers less than the value it starts at.
struct TStatistikAendernForm {
  std::string Lehrer, Monat, Beschriftung;
  int32_t Wert = 0;
  int32_t Maximum = 99;
  static TStatistikAendernForm Fuer(const TLehrer& teacher, const std::string& caption,
                                    int month, int32_t value);
  int32_t Ergebnis(bool ok, int32_t old) const { return ok ? Wert : old; }
};

// "Ausfallstunden zurücksetzen". The hours never exceed the teacher's open missed hours of
// the month (or, for a class absence, the cell's value).
struct TZuruecksetzenForm {
  Plan* plan = nullptr;
  std::vector<TLehrer*> Lehrer;  // every teacher, in list order
  int LehrerIndex = -1;
  int Monat = 1;
  TDateTime Datum = 0;
  int32_t Stunden = 0, Maximum = 0;
  std::string Info;
  bool Fest = false;  // teacher and month fixed (class absence)

  static TZuruecksetzenForm Fuer(Plan& plan, TLehrer* teacher, int month);
  static TZuruecksetzenForm FuerKlasse(Plan& plan, TLehrer* teacher, int month, int32_t hours);
  TLehrer* GetLehrer() const;
  void SetLehrer(int index);
  void SetMonat(int month);
  void SetStunden(int32_t hours) { Stunden = std::clamp<int32_t>(hours, 0, Maximum); }
  bool SpinFrei() const { return GetLehrer() && Maximum > 0; }
  bool OkFrei() const { return SpinFrei() && Stunden > 0; }
  // OK of the plain reset: the account goes down, the reset is recorded and sorted in.
  bool Anwenden() const;

 private:
  void grenze();
};

// The missed hours a class absence causes, per affected teacher and month; -1 marks a month
// the absence does not touch.
struct TVerrechnenForm {
  struct Reset {
    TLehrer* Lehrer;
    int Monat;
    int32_t Stunden;
    std::string Info;
    TDateTime Datum;
  };
  Plan* plan = nullptr;
  TKlassenVE* Absence = nullptr;
  std::string Kopf;
  std::vector<TLehrer*> Lehrer;
  std::vector<std::array<int32_t, 12>> Zellen;
  int EndMonat = 1;
  std::vector<Reset> Resets;  // made in the dialog, recorded on OK only

  static TVerrechnenForm Fuer(Plan& plan, TKlasse* klasse, TKlassenVE* absence);
  // The month columns the absence touches (1..12).
  static std::vector<bool> Monate(TDateTime von, TDateTime bis);
  bool ZuruecksetzenFrei(int row, int month) const;
  TZuruecksetzenForm ResetForm(int row, int month) const;
  // The grid's columns: the teacher's, then month m (1..12) in column Spalte(m).
  enum class TSpalte { Lehrer };
  static const TSpalten<TSpalte, TLehrer>& Spalten();
  static int Spalte(int month);
  static int Monat(int column);  // 0 for a fixed column
  // A confirmed reset of the cell: the cell goes down, the reset waits for OK.
  void Zuruecksetzen(int row, const TZuruecksetzenForm& reset);
  // OK: every positive cell is added to its teacher's missed hours, the resets are recorded.
  void Ok() const;
};

// "Anrechenstunden" of a teacher at a date and period; the record is the plan's or a new one.
struct TAnrechenStdForm {
  Plan* plan = nullptr;
  TAnrechenStd* Record = nullptr;
  bool Neu = false;
  std::string Caption;
  int32_t Stunden = 0;
  TDateTime Datum = 0;
  int Position = 1;  // shown: the first period number for the first unit
  int Minimum = 1, Maximum = 1;

  // False for anything but a teacher; a new record is appended at once.
  static bool Fuer(Plan& plan, TLehrer* teacher, int32_t period, TDateTime date,
                   TAnrechenStdForm& out);
  // OK: the record takes the values, and leaves the list with 0 hours.
  void Ok() const;
  // Cancel: a record made for the dialog leaves the list again.
  void Abbrechen() const;
};

// "Infos": the three lists of predefined texts and the two marking colours.
struct TBemerkungenForm {
  std::vector<std::string> Lehrer, Klassen, Raeume;
  TColor KlassenFarbe = 0, RaumFarbe = 0;
  static TBemerkungenForm Fuer(const Plan& plan);
  // Lines that are blank after trimming are dropped; the rest stay as typed.
  void Anwenden(Plan& plan) const;
};

}  // namespace tessera::coverdesk
