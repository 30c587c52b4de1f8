// The decisions of the substitution-creation window: the missing teachers and rooms of a
// date, their lessons and supervisions to cover, the ranked substitute candidates, the room
// and subject lists, the booking actions with their records and hour accounts, and which
// actions and tabs are available. The window presents it; its dialogs answer the questions.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "coverplanner/vertretungsliste.h"
#include "foundation/controls/virtualdata.h"
#include "model/zeittypen.h"

namespace tessera {
class Plan;
class TElement;
class TFach;
class TKlassenVE;
class TLehrer;
class TLehrerVE;
class TPlanStammdatum;
class TRaum;
class TRaumVE;
class TSchluesselEintrag;
class TTermin;
}  // namespace tessera

namespace tessera::coverdesk {

// The columns of the window's three grids, each named once. Their tables give the order
// on screen, the field and layout name, caption, type, whether it is edited and its width;
// every text and cell rule below goes by these names, never by a column's place.
enum class TTerminSpalte { S, Datum, Tag, Pos, Lehrer, Fach, Raum, Klassen, Info, Bemerkung, Art, Qualitaet };
enum class TVertreterSpalte {
  Lehrer, VStdM, VStdJ, AStdM, AStdJ, Art, Prioritaet, Raum, Soll, Differenz, Kategorie
};
enum class TVRaumSpalte { Raum, Status };

template <class Id>
struct TErstellungSpalte {
  Id Spalte;
  const char* Name;  // the field's name, and the key of the saved layout
  const char* Caption;
  TFieldType Typ = TFieldType::ftString;
  bool Editierbar = false;
  TSpaltenArt Art = TSpaltenArt::Text;
  int Breite = 0;  // pixels; 0 for the grid's default
};
const std::vector<TErstellungSpalte<TTerminSpalte>>& TerminSpalten();
const std::vector<TErstellungSpalte<TVertreterSpalte>>& VertreterSpalten();
const std::vector<TErstellungSpalte<TVRaumSpalte>>& VRaumSpalten();

// The column of a table's place; Id(-1) is never shown.
template <class Id>
Id SpalteAnPlatz(const std::vector<TErstellungSpalte<Id>>& spalten, int platz) {
  return platz >= 0 && size_t(platz) < spalten.size() ? spalten[size_t(platz)].Spalte : Id(-1);
}
// The place of a column in its table; -1 when it has none.
template <class Id>
int PlatzVonSpalte(const std::vector<TErstellungSpalte<Id>>& spalten, Id spalte) {
  for (size_t i = 0; i < spalten.size(); ++i)
    if (spalten[i].Spalte == spalte) return int(i);
  return -1;
}

// One row to cover: a lesson, a released lesson or a supervision at one date and period.
struct TXTermin {
  TDateTime Datum = 0;
  int32_t Position = 0;
  TTermin* Termin = nullptr;
  TSchluesselEintrag* Grund = nullptr;
  TLehrerVE* Aenderung = nullptr;
  TLehrerVE* RaumAenderung = nullptr;

  // A supervision appointment belongs to no element.
  bool IsAufsicht() const;
};

// Candidate codes beside those of the availability check.
namespace vertreterart {
inline constexpr uint8_t Uebernehmen = 0, Ausfallstunden = 1, KlassenAbwesend = 2,
                         Vorziehen = 3, Zusaetzlich = 4, Mehrfach = 5, OhneKlassen = 6;
}

struct TVertreter {
  TLehrer* Lehrer = nullptr;
  uint8_t Art = 0;
  uint8_t Prioritaet = 2;  // 0 class, 1 subject, 2 direct default, 3 indirect default
  std::string KlassenText;
  TDateTime Datum = 0;
  int32_t Position = 0;
  TTermin* Termin = nullptr;
  TKlassenVE* KlassenVE = nullptr;
};

struct TVRaum {
  TRaum* Raum = nullptr;
  TKlassenVE* KlassenVE = nullptr;
  TRaumVE* RaumVE = nullptr;
  bool Belegt = false;
};

enum class TObenTab { Lehrer, Raeume };
enum class TUntenTab { Lehrer, Raeume, Faecher, Aufsicht };

// The window's date, tabs and selections. Selections are indexes into the lists below and
// the missing teacher or room; -1 or null for none.
struct TErstellenZustand {
  TDateTime Datum = 0;
  bool NurDatum = true;
  bool TermineUnabhaengig = false;
  bool Direkt = true;
  TObenTab Oben = TObenTab::Lehrer;
  TUntenTab Unten = TUntenTab::Lehrer;
  TLehrer* Lehrer = nullptr;  // selected in the missing teachers
  TRaum* Raum = nullptr;      // selected in the missing rooms
  int Termin = -1;
  int Vertreter = -1;
  int VRaum = -1;
  int Fach = -1;
  TLehrer* Aufsichtslehrer = nullptr;  // selected in the supervision-substitute list
  // Options "TageDanach" and "TageVorziehbar".
  int32_t TageDanach = 14;
  int32_t TageVorziehbar = 14;
};

// Which of the four actions can run now, and the two controls that depend on the selection.
struct TAktionen {
  bool Einsetzen = false, Frei = false, Stillarbeit = false, Loeschen = false;
  bool Unabhaengig = false;  // "&Termine unabhängig"
  bool Modus = false;        // the radio buttons
  bool operator==(const TAktionen&) const = default;
};

// The visible candidate tabs and the tab to show.
struct TVertreterTabs {
  bool Lehrer = true, Raeume = false, Faecher = false, Aufsicht = false;
  TUntenTab Aktiv = TUntenTab::Lehrer;
  bool operator==(const TVertreterTabs&) const = default;
};

// The dialogs the actions ask; unset, an action that needs one stops without change.
struct TErstellenFragen {
  // The booking dialog: -1 cancelled, 0 as missed hour, 1 as substitution hour, 2 none.
  std::function<int(TLehrer* teacher, int month)> Verbuchen;
  // The bring-forward dialog: true on OK with the date moved to the chosen week.
  std::function<bool(TLehrer* teacher, TElement* event, int32_t period, TDateTime& date)>
      Vorziehen;
};

inline constexpr const char* LehrerFreistellen = "Soll Lehrer \"%s\" freigestellt werden?";
inline constexpr const char* RaumErsetzen =
    "Raum \"%s\" ist zum Zeitpunkt, auf den vorgezogen werden soll, bereits belegt.\n"
    "Möchten Sie den Raum durch den aktuellen Raum der Klasse ersetzen?";
inline constexpr const char* RaumBeibehalten =
    "Möchten Sie den Termin vorziehen, aber den Raum \"%s\" durch den aktuellen Raum \"%s\" der "
    "Klasse ersetzen?";

// The weekday's short name ("Mo" .. "So").
std::string TagKurzname(TDateTime date);

// The teacher's lesson at (period, date) that could be brought forward: held for one of the
// event's classes, outside free calendar time and the teacher's absences, in no block, and
// not already moved, covered, cancelled or brought forward. None else.
TTermin* FindVorziehTermin(TLehrer* teacher, TElement* event, int32_t period, TDateTime date);

// True when the record settles its lesson: a cover, a cancellation or study time.
bool IsVertretungKomplett(const TLehrerVE* record);

class TVertretungserstellung {
 public:
  explicit TVertretungserstellung(Plan& plan);

  Plan& GetPlan() const { return *plan_; }
  TErstellenZustand Zustand;
  TErstellenFragen Fragen;
  // Runs before each record or account is written; a test raises here to check that an
  // action writes everything or nothing.
  std::function<void()> VorSchreiben;

  // The lists, rebuilt from the plan; rows borrow the plan's objects.
  std::vector<TLehrer*> FehlendeLehrer;
  std::vector<TRaum*> FehlendeRaeume;
  std::vector<TXTermin> TermineListe;
  std::vector<TVertreter> VertreterListe;
  std::vector<TVRaum> VRaeumeListe;
  std::vector<TFach*> Faecher;

  // Refreshes.
  void Aktualisieren();
  void AuswahlAktualisieren();
  // A new row in the items grid: the candidate lists for it.
  void TerminGewaehlt(int index);
  void UpdateVertreterListen();

  // The missing lists.
  bool IsLehrerFehlend(TLehrer* teacher) const;
  bool IsRaumFehlend(TRaum* room) const;
  bool IsFehlendKomplett(TPlanStammdatum* item) const;
  // True for a missing teacher who has released lessons in the range.
  bool HasFreistellung(TLehrer* teacher) const;

  // The items to cover.
  void CollectTermine(TPlanStammdatum* item, std::vector<TXTermin>& list) const;
  void CollectTermineAmDatum(TPlanStammdatum* item, std::vector<TXTermin>& list,
                             TDateTime date) const;
  void CollectAufsichten(TLehrer* teacher, std::vector<TXTermin>& list, TDateTime date) const;
  // The release records of the teacher's lessons at (period, date), last first.
  std::vector<TLehrerVE*> FindLehrerTerminVE(TLehrer* teacher, int32_t period,
                                             TDateTime date) const;
  const TXTermin* GetTermin() const;
  TLehrerVE* GetAenderung() const;

  // The candidates.
  void CollectVertreter();
  void SetVertreterPrioritaet(TVertreter& row, uint8_t standard) const;
  std::string GetGemeinsameKlassenText(TLehrer* teacher) const;
  bool IsVertreterNeu(const TVertreter& row) const;
  void CheckVorziehen(TLehrer* teacher, const TXTermin& item);
  void CollectVorziehenImZeitraum(TLehrer* teacher, int32_t period, TDateTime date);
  void CollectVorziehen(TLehrer* teacher, int32_t ausgenommen, TDateTime date);
  bool IsVorziehenWiederholung(TLehrer* teacher, int32_t period, TDateTime date) const;
  static int CompareVertreterDirekt(const TVertreter& a, const TVertreter& b);
  static int CompareVertreterIndirekt(const TVertreter& a, const TVertreter& b);
  void CollectRaeume();
  void FillFaecher();
  const TVertreter* GetVertreter() const;

  // The actions; true when the plan changed: then the lists are refreshed, and the window
  // reports the change. An action that is not available does nothing.
  bool Einsetzen() { return nachAktion(einsetzen()); }
  bool Frei() { return nachAktion(freiOderStillarbeit(5)); }
  bool Stillarbeit() { return nachAktion(freiOderStillarbeit(2)); }
  bool Loeschen() { return nachAktion(loeschen()); }
  TAktionen UpdateAktionen() const;
  TVertreterTabs GetTabs() const;

  // The record writers of one item, and of every item of its block at that time.
  void SetVertretung(TXTermin& item, uint8_t typ, int32_t verrechnet, int32_t stunden,
                     uint8_t merkmal, TKlassenVE* klassenVE, TLehrerVE* partner, TRaum* vraum,
                     TLehrer* vlehrer);
  void SetVertretungVerbunden(int index, uint8_t typ, int32_t verrechnet, int32_t stunden,
                              uint8_t merkmal, TKlassenVE* klassenVE, TLehrerVE* partner,
                              TRaum* vraum, TLehrer* vlehrer);
  bool SetAufsichtVertretung();
  bool EinsetzenVertreter();
  bool EinsetzenRaum();
  bool EinsetzenFach();
  bool EinsetzenVorziehen(const TVertreter& candidate);
  bool LoeschenVertretung();

  // The grid texts of the items, candidates and rooms.
  std::string TerminText(int row, TTerminSpalte column) const;
  // The status image of column "S": 1 contradiction, 0 done, -1 none.
  int TerminStatus(int row) const;
  std::string VertreterText(int row, TVertreterSpalte column) const;
  double VertreterWert(int row, TVertreterSpalte column) const;  // "Soll" and "Differenz"
  std::string RaumText(int row, TVRaumSpalte column) const;
  // Every text the rooms' column "Status" shows: free, taken, not to be used.
  static constexpr const char* RaumStatusTexte[] = {"Frei", "Belegt", "Nicht einsetzbar"};
  // The editable cells, only in a row with a record: "Info" and "Bemerkung" (an empty text
  // clears), and the entry index of "Art" and "Qualität" (-1 or out of range clears). False
  // when nothing could be stored.
  bool IsTerminEditierbar(int row) const;
  bool SetTerminText(int row, TTerminSpalte column, const std::string& text);
  bool SetTerminEintrag(int row, TTerminSpalte column, int index);
  int TerminEintrag(int row, TTerminSpalte column) const;  // -1 for none
  // The cells drawn as changed (columns "Lehrer", "Fach", "Raum").
  bool IsGeaendert(int row, TTerminSpalte column) const;
  // The rows drawn on the "Vollständig" colour: their record settles the lesson.
  bool IsTerminKomplett(int row) const;
  // The hour columns of the candidate grid.
  static int32_t SummeJahr(const std::array<int32_t, 13>& months, int startMonth, int month);

  // The header above the items grid.
  std::string Kopfzeile() const;
  // The elements to show as plan tabs, lead element first; each once.
  std::vector<TPlanStammdatum*> Planelemente(TPlanStammdatum* lead) const;

 private:
  class Journal;
  bool einsetzen();
  bool loeschen();
  bool freiOderStillarbeit(uint8_t merkmal);
  bool nachAktion(bool changed) {
    if (changed) Aktualisieren();
    return changed;
  }
  // Runs a writing step: on failure every record and account it touched is as before.
  template <class F>
  bool schreiben(F step);
  bool bucheStunden(TLehrer* teacher, TDateTime date, int32_t& verrechnet, int32_t& stunden);
  void merke(TLehrerVE* record);
  void merke(TLehrer* teacher);
  void vorSchreiben() const;
  std::vector<int> blockItems(int index, bool mitRecord) const;
  std::pair<TDateTime, TDateTime> bereich() const;
  TPlanStammdatum* fehlend() const;

  Plan* plan_;
  Journal* journal_ = nullptr;
};

}  // namespace tessera::coverdesk
