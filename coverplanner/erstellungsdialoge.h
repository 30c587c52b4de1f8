// No dialogs here (they are coverplanner/ui/erstellungsdialoge.h): the form models of the
// substitution-creation window's companions: how an hour is booked, from which week a lesson is
// brought forward, a free info line of the change list, and the teachers who could take over a
// supervision.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/core/spaltentabelle.h"
#include "model/zeittypen.h"

namespace tessera {
class Plan;
class TBereich;
class TElement;
class TLehrer;
class TLehrerVE;
class TTermin;
struct TAusgewaehlteWoche;
}  // namespace tessera

namespace tessera::coverdesk {

// "Verbuchen": 0 as missed hour, 1 as substitution hour, 2 no hours; -1 cancelled.
struct TVerbuchenForm {
  std::string Kopf;
  bool AusfallMoeglich = false;
  int Auswahl = 1;

  static TVerbuchenForm Fuer(const TLehrer& teacher, int month);
  int Ergebnis(bool ok) const { return ok ? Auswahl : -1; }
};

// One offered day of "Vorziehen": the text shown and the days added to the candidate's date.
struct TVorziehDatum {
  std::string Text;
  int Tage = 0;
};

struct TVorziehenForm {
  std::string Kopf;
  std::vector<TVorziehDatum> Daten;
  int Auswahl = 0;

  // The candidate's date and the same weekday of later weeks up to the planning end (or the
  // bring-forward window when that ends later) where the teacher still has a lesson of one of
  // the event's classes at that period that can be brought forward.
  static TVorziehenForm Fuer(Plan& plan, TLehrer* teacher, TElement* event, int32_t period,
                             TDateTime date, int32_t tageVorziehbar);
  // OK: the date of the chosen week; false without entry.
  bool Ok(TDateTime& date) const;
};

// "Info": a free info line, new or edited. Indexes count the empty first entry as 0.
struct TInfoForm {
  TDateTime Datum = 0;
  int32_t Position = 0;
  int Lehrer = 0, Klasse = 0, Fach = 0, Raum = 0;
  std::string Info, Bemerkung;

  bool GanzerTag() const { return Position == 0; }
  void SetGanzerTag(bool on) {
    if (on) Position = 0;
  }
  // The four lists: an empty entry, then the short names in list order.
  static std::vector<std::string> Lehrerliste(const Plan& plan);
  static std::vector<std::string> Klassenliste(const Plan& plan);
  static std::vector<std::string> Faecherliste(const Plan& plan);
  static std::vector<std::string> Raumliste(const Plan& plan);

  static TInfoForm Fuer(const Plan& plan, const TLehrerVE* record, int32_t period,
                        TDateTime date);
  // OK: writes the record (a new one is appended) and sorts the list; returns it.
  TLehrerVE* Anwenden(Plan& plan, TLehrerVE* record) const;
};

// One row of the supervision-substitute list.
struct TAufsichtslehrerZeile {
  TLehrer* Lehrer = nullptr;
  int Code = 0;
  int Bild = -1;  // the row image by the code; -1 none
  int Aufsichten = 0;
  std::string Bemerkung;
};
// Its columns; the row image stands in the short name's.
enum class TAufsichtslehrerSpalte { Kuerzel, Aufsichten, Bemerkung };
const TSpalten<TAufsichtslehrerSpalte, TAufsichtslehrerZeile>& AufsichtslehrerSpalten();

// The supervision to cover: weekday (1 = Monday), plan week (0 every week), area and its
// slot in the supervision grid, from the supervision appointment at its date.
struct TAufsichtsSlot {
  int Wochentag = 1;
  int Woche = 0;
  TBereich* Bereich = nullptr;
  TTagPosition Lage{};  // plan day, slot index, unit
  TDateTime Datum = 0;

  static TAufsichtsSlot Fuer(TTermin& supervision, TDateTime date);
};

std::vector<TAufsichtslehrerZeile> CollectAufsichtslehrer(Plan& plan,
                                                         const TAusgewaehlteWoche& sel,
                                                         const TAufsichtsSlot& slot);

}  // namespace tessera::coverdesk
