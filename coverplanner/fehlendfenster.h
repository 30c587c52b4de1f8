// The absences window without its widgets: the current item and cell, the default period of
// a new record, the command states, and entering, changing and deleting the absences of
// teachers, classes and rooms with every effect on change records and hour accounts.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "coverplanner/fehlzeitdialoge.h"

namespace tessera {
struct TVEZeitraum;
class Plan;
class TFehlzeit;
class TKlasse;
class TKlassenVE;
class TLehrer;
class TPlanStammdatum;
class TRaum;
class TRaumVE;
class TSchluesselEintrag;
class XPlannerCore;
}  // namespace tessera

namespace tessera::coverdesk {

inline constexpr const char* TextLoeschen = "Möchten Sie diesen Zeitraum wirklich löschen?";
inline constexpr const char* TextElementeEntfernt =
    "Es wurden entsprechende Änderungselemente in der Änderungsliste gelöscht.";
inline constexpr const char* TextWiderspruecheMarkiert =
    "Es wurden entsprechende Änderungselemente in der Änderungsliste als widersprüchlich "
    "markiert.";

enum class TFehlendSeite { Lehrer = 0, Klassen = 1, Raeume = 2 };

// The parts of the old range that the new one no longer covers: exactly the old range less
// the new one, at most one part before and one after it. Periods count from 1 within the day;
// 0 stands for the first (start) or last (end) period of the day.
std::vector<TVEZeitraum> BerechneWegfallendeZeitraeume(const TEigenschaft& e,
                                                       const TVEZeitraum& alt,
                                                       const TVEZeitraum& neu);

// A new record runs over the planner's selection from period 1 when it spans more than one
// day, else over the cell's day from its row (0-based) on; it ends with the day's last unit.
TVEZeitraum DefaultZeitraum(const TEigenschaft& e, TDateTime auswahlVon, TDateTime auswahlBis,
                            TDateTime zellDatum, int zeile);

// The width of a planner's day column: the days from today to the last day shown share the
// width of the cells, none narrower than `minimum`, so that a short absence shows its text.
int PlanerTagesbreite(int breite, int tage, int minimum);

// The bars of one page's planner: every absence as a bar in its item's row with its text and
// colour, cut to the planner's days (a far-off stored date gives no endless bar).
void FillPlaner(XPlannerCore& planner, Plan& plan, TFehlendSeite seite);

// The deletes of one absence record with every effect, for any window that holds the record;
// the information boxes are shown, the question is the caller's.
void LoescheFehlzeit(TLehrer& teacher, TFehlzeit* absence);
void LoescheKlassenVE(Plan& plan, TKlassenVE* absence);
void LoescheRaumVE(Plan& plan, TRaumVE* absence);

// The enabled states of the window's commands.
struct TZeitraumBefehle {
  bool PlanAnzeigen = false, Eintragen = false, Aendern = false, Loeschen = false,
       Anrechenstunde = false;
};

// The dialogs the commands open; each answers true on OK.
struct TFehlendFragen {
  std::function<bool(TFehlzeitForm&)> Zeitraum;
  std::function<bool(TKlasse*, TKlassenVE*)> Verrechnen;
  std::function<bool(TLehrer*, int32_t period, TDateTime date)> Anrechenstunde;
};

class TFehlendModell {
 public:
  explicit TFehlendModell(Plan& plan);
  Plan& GetPlan() const { return plan_; }

  // The window state, set by the widgets.
  TFehlendSeite Seite = TFehlendSeite::Lehrer;
  TPlanStammdatum* Item = nullptr;      // the selected row's item of the active planner
  TDateTime AuswahlVon = 0, AuswahlBis = 0;  // the planner's selected days
  TDateTime Datum = 0;                  // D
  int Woche = 0;                        // W, 0 to 56
  int Spalte = 0, Zeile = 0;            // the week grid's column and absolute row
  // The bottom panels of the pages.
  TSchluesselEintrag* Fehlgrund = nullptr;
  bool Verrechnen = false;
  std::string KlassenInfo, KlassenBemerkung, RaumInfo, RaumBemerkung;

  TFehlendFragen Fragen;

  // The date of the current grid cell: plan day Spalte + 1 of week W.
  TDateTime ZellDatum() const;
  // The record at the current cell, of the active page's kind; null when none.
  TFehlzeit* LehrerRecord() const;
  TKlassenVE* KlassenRecord() const;
  TRaumVE* RaumRecord() const;
  bool HasRecord() const;
  TZeitraumBefehle UpdateZeitraumBefehle() const;
  // The command table: name, and its rule on (item, record at the cell, item is a teacher).
  struct Regel {
    const char* Befehl;
    bool (*Frei)(bool item, bool record, bool lehrer);
  };
  static const std::vector<Regel>& BefehlsRegeln();
  // W := the plan week of D, held within 0..56.
  void WocheVonDatum();
  // A click in the teachers' planner at D: the grid row of the absence starting that day, -1
  // when none does.
  int LehrerZeileAm(TDateTime d) const;

  // The commands; true when the plan changed. Cancelled dialogs leave nothing behind.
  bool ZeitraumEintragen();
  bool ZeitraumAendern();
  // After the question was answered with yes.
  bool ZeitraumLoeschen();
  bool AnrechenstundeEintragen();

 private:
  bool lehrerEintragen(TLehrer& teacher);
  bool klasseEintragen(TKlasse& klasse);
  bool raumEintragen(TRaum& room);
  bool lehrerAendern(TLehrer& teacher, TFehlzeit& absence);
  bool klasseAendern(TKlassenVE& absence);
  bool raumAendern(TRaumVE& absence);
  bool frage(TFehlzeitForm& form) const { return Fragen.Zeitraum && Fragen.Zeitraum(form); }
  void selectZeitraum(const TVEZeitraum& z);
  // A new class or room record over the default period with the page's texts.
  template <class R>
  void vorbelegen(R& record, const std::string& info, const std::string& bemerkung) const;

  Plan& plan_;
};

}  // namespace tessera::coverdesk
