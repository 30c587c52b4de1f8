// Vertretungsliste is the window the user calls "Änderungsliste" (F4); no window here (it is
// coverplanner/ui/vertretungslistefenster.h). The change list's plain side: the three tabs over the
// plan's teacher changes, class absences and resets of missed hours, the value of every column and
// the setters of the editable ones, the enabled commands, and the deletes of a row with their
// effect on the hour accounts.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/controls/virtualdata.h"

namespace tessera {
class Plan;
class TKlassenVE;
class TLehrerVE;
class TZurueckVE;
}  // namespace tessera

namespace tessera::coverdesk {

inline constexpr uint8_t VertretungslisteArt = 14;
inline constexpr int HilfeVertretungsliste = 20100;
inline constexpr const char* ListeMenue = "BearbeitenAenderungsliste";
inline constexpr const char* ZeileFrageEntfernen = "Möchten Sie diese Zeile wirklich löschen?";

enum class TListenTab { Lehrer, Klassen, Zurueckgesetzt };

// The window's image list: release, room change, contradiction, info line, extra lesson.
namespace listenbild {
inline constexpr int Freistellung = 0, Raum = 1, Widerspruch = 2, Info = 3, Zusatz = 4;
}

// How the grid shows a column: text, one of the window's images, or a choice from a list.
enum class TSpaltenArt { Text, Bild, Auswahl };

struct TListenSpalte {
  const char* Name;
  const char* Band;
  const char* Caption;
  TFieldType Typ;
  bool Editierbar;
  TSpaltenArt Art = TSpaltenArt::Text;
  int Breite = 0;  // 0: the grid's default width
};

// The columns of a tab in the order shown, the bands in the same order. Each column is one row
// of its tab's table, with its value and setter beside it.
const std::vector<TListenSpalte>& ListenSpalten(TListenTab tab);
// A column's index by its name; -1 when the tab has none of that name.
int ListenSpalte(TListenTab tab, std::string_view name);

// The value of a column; null for an empty cell. Dates come as date values, the "Raum" and
// "Grund" columns as the index into the rooms list and the key directory.
Variant LehrerWert(const Plan& plan, const TLehrerVE& r, int column);
Variant KlassenWert(const Plan& plan, const TKlassenVE& r, int column);
Variant ZurueckWert(const TZurueckVE& r, int column);
// Stores an edited cell; null clears it. False for a column that cannot be edited.
bool SetLehrerWert(Plan& plan, TLehrerVE& r, int column, const Variant& v);
bool SetKlassenWert(TKlassenVE& r, int column, const Variant& v);
bool SetZurueckWert(TZurueckVE& r, int column, const Variant& v);

// The offers of the choice columns of tab "Lehrer": the rooms and the absence reasons
// (index = value).
std::vector<std::string> RaumAngebote(const Plan& plan);
std::vector<std::string> GrundAngebote(const Plan& plan);

struct TListenAktionen {
  bool Widerspruch = false;      // "&Widerspruchsmarkierung löschen"
  bool Einfuegen = false;        // the four info and extra-lesson commands are shown
  bool InfoBearbeiten = false;
  bool ZusatzBearbeiten = false;
};
TListenAktionen ListenAktionen(TListenTab tab, const TLehrerVE* selected);

// The deletes of one row, each removing and freeing the record.
// A change: its partner goes when nothing else refers to it, and its booking is taken back
// unless another record of the lesson carries it.
void LehrerZeileLoeschen(Plan& plan, TLehrerVE* r);
// A class absence goes as the absences window deletes it (LoescheKlassenVE).
// A reset: its hours go back to the teacher's missed hours of its month.
void ZurueckZeileLoeschen(Plan& plan, TZurueckVE* r);
// Clears the contradiction flag; false when it was not set.
bool WiderspruchLoeschen(TLehrerVE* r);

}  // namespace tessera::coverdesk
