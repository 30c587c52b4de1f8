// Week plans in the schedule grid: the timetable of a class, teacher, room, subject or student
// as item boxes, with the changes of the selected week drawn in, and the grid's headers.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "foundation/core/colors.h"
#include "gridcontrols/schedgrd_core.h"
#include "model/covermodel/wochensuche.h"

namespace tessera {

class Plan;
class TLehrer;
class TOptLokal;
class TPlanStammdatum;
class TSchueler;
class TScreenPlanLayouts;
class TTermin;

// Indices into the frame's symbol image list.
namespace plansymbol {
inline constexpr int Block = 0, Fixiert = 1, Sperrung = 5, Woche = 6, Integriert = 7, Weg = 8,
                     Hin = 9, Entfall = 12, Aenderung = 13, Freigestellt = 14, Tausch = 15,
                     SperrVariante = 16, Stillarbeit = 17;
inline constexpr int Count = 18;
}  // namespace plansymbol

// The colours of section "Farben\Stundenplan"; the defaults are those of the options.
struct TStundenplanFarben {
  TColor Text = 0, Gesetzt = 16777215, Gesperrt = 14342874, VInfos = 255, NN = 255,
         Cursor = 16711680, Hintergrund = clBtnFace, Wochenende = 16770790, Ferien = 16637868,
         Feiertage = 11180246, Frei = 16760767, Ereignis = 11908607,
         Terminmarkierung = 16711680, Aufsichten = 8454016;
  static TStundenplanFarben FromOptionen(const TOptLokal& o);
};

// The week-kind tabs of a class plan; the window shows them in the grid's tab set.
struct TWochenTabs {
  std::vector<std::string> Captions;
  int Index = -1;  // the selected tab, -1 for none
};

// What the program keeps for its plan views and the fills read: the week the substitution
// planner shows changes for (0 in the other programs), the `Standard` screen layouts and the
// colours.
struct TWochenplanUmgebung {
  TAusgewaehlteWoche AusgewaehlteWoche;
  const TScreenPlanLayouts* Layouts = nullptr;  // none or empty: nothing is drawn
  TStundenplanFarben Farben;
  TWochenTabs* Tabs = nullptr;  // updated by class plans when given
  // The teacher's symbol as a picture of the window layer; may answer null.
  std::function<const TBitmap*(TLehrer&)> LehrerSymbol;
  bool HasAusgewaehlteWoche() const { return tessera::HasAusgewaehlteWoche(AusgewaehlteWoche); }
};

// Item kinds of the week plans.
inline constexpr int KindKalender = 1;
inline constexpr int KindVEOhneTermin = 3;

// Fills grid with the week plan of item for plan week `week` (0 = all weeks). weekKind is read
// and updated through the week-kind tabs.
void FillStundenplan(ScheduleGridCore& grid, Plan& plan, TPlanStammdatum* item, int& weekKind,
                     bool showAufsichten, bool splitUnits, int week,
                     const TWochenplanUmgebung& env);
void FillStundenplanWoche(ScheduleGridCore& grid, Plan& plan, TPlanStammdatum* item, int week,
                          int& weekKind, bool showAufsichten, const TWochenplanUmgebung& env);
void FillSchuelerplan(ScheduleGridCore& grid, Plan& plan, TSchueler* student, int week,
                      const TWochenplanUmgebung& env);

// The column header of plan day col + 1, with the date when a week is selected.
void GetTagHeaderText(const Plan& plan, int col, int week, const TWochenplanUmgebung& env,
                      std::string& text);
// The row header of position row of a week plan.
void GetKlassenPositionHeader(const Plan& plan, TPlanStammdatum* item, int row,
                              TColor& horzLineColor, TColor& bannerColor, std::string& text);
// The fill colour of a lesson for printing.
TColor GetTerminFarbe(TTermin& lesson, TColor def);

}  // namespace tessera
