// The hour-table dialog without its widgets: the rows of its two grids loaded from an hour
// table, the preset from the state statistics, the unit change and the lines written back.
// The table itself changes only in Speichern, so a cancelled dialog leaves it as it was, a
// preset included.
#pragma once

#include <string>
#include <vector>

namespace tessera {

class Plan;
class TBS_Bildungsgang;
class TStundentafel;

// One grid row: choice values and the texts of the number cells.
struct TStundentafelZeile {
  int Fach = 0;            // 0 none, else the subject's list position + 1
  int Unterrichtsart = 1;  // the lesson kind's position + 1
  std::string Soll, Min, Max, Differenz;
  std::string Wertfaktor = "1";
  std::string Bemerkung;
  int Lehrbereich = 0;  // 0 none, else position + 1
  // Subjects grid: 0 none, else position + 1. Statistics grid: the entry's ID, -1 none.
  int Kategorie = 0, Form = 0;
  int Stundentafelfach = -1;  // statistics grid: the subject key's ID, -1 none

  bool operator==(const TStundentafelZeile&) const = default;
};

// A choice of a grid column: the value kept and the text shown.
struct TAuswahlEintrag {
  int Wert = 0;
  std::string Text;
  bool operator==(const TAuswahlEintrag&) const = default;
};

enum class TStundentafelSpalte { Fach, Unterrichtsart, Lehrbereich, Kategorie, Form, Stundentafelfach };

class TStundentafelForm {
 public:
  // Statistics mode iff the plan holds state-statistics key lists now.
  TStundentafelForm(Plan& plan, TStundentafel& tafel);

  bool Statistikmodus() const { return statistik_; }
  // The statistics course of education of the table's course and profile; null for none.
  TBS_Bildungsgang* Bildungsgang() const { return bildungsgang_; }
  bool KannVorbesetzen() const { return statistik_ && bildungsgang_; }

  std::string Caption() const;
  std::string Kopf() const;
  std::string Kopf2() const;
  std::string KopfFaecher() const;

  // The grids filled from the table; an empty table in statistics mode is preset.
  void Aktivieren();
  void Laden();
  // The statistics rows of the matching grade replace both grids; nothing without a match.
  void Vorbesetzen();

  // The unit of Soll and Differenz in the subjects grid: 0 hours, 2 units, 3 minutes.
  int Einheit() const { return einheit_; }
  // Converts the subjects grid's Soll and Differenz into the new unit.
  void SetEinheit(int einheit);

  std::vector<TStundentafelZeile> Statistik;
  std::vector<TStundentafelZeile> Faecher;

  // OK: the table's unit and lines from the grids.
  void Speichern();

  // The choices of a column; statistics selects the statistics grid's lists.
  std::vector<TAuswahlEintrag> Auswahl(TStundentafelSpalte spalte, bool statistik) const;
  // A footer sum of Soll or Differenz cells in the format 0.###.
  static std::string Summe(const std::vector<TStundentafelZeile>& rows, std::string TStundentafelZeile::*cell);

 private:
  std::string zahl(double x) const;

  Plan& plan_;
  TStundentafel& tafel_;
  bool statistik_ = false;
  TBS_Bildungsgang* bildungsgang_ = nullptr;
  int einheit_ = 0;
};

// The unit choice's items "Stunden", "Einheiten", "Minuten" by index and back.
int StundentafelEinheit(int index);
int StundentafelEinheitIndex(int einheit);

}  // namespace tessera
