// The extra-lesson dialog's form: a lesson added for a teacher, class or room at a date and
// unit of the day, new or edited, written as a change record of kind 4.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/zeittypen.h"

namespace tessera {
class Plan;
class TLehrerVE;
class TPlanStammdatum;
}  // namespace tessera

namespace tessera::coverdesk {

// Indexes of the four master-data lists count their empty first entry as 0; the course kind
// is an index into "Unterrichtsarten", -1 for none.
struct TZusatzunterrichtForm {
  TDateTime Datum = 0;
  int32_t Position = 1;
  int32_t MaxPosition = 1;  // the units of the plan's day
  int Lehrer = 0, Klasse = 0, Fach = 0, Raum = 0;
  // The subject as the record will get it; the record's own text until another is chosen, so
  // that its course kind and number stay.
  std::string FachText;
  int Unterrichtsart = -1;
  std::string Info, Bemerkung;

  // The codes of "Unterrichtsarten", without an empty entry.
  static std::vector<std::string> Unterrichtsarten(const Plan& plan);
  // A new record preselects the element in the list of its kind; an edited one shows its own
  // values. The date is cut to the day, the unit held to the day.
  static TZusatzunterrichtForm Fuer(const Plan& plan, const TLehrerVE* record,
                                    TPlanStammdatum* element, int32_t unit, TDateTime date);
  void WaehleFach(const Plan& plan, int index);
  // OK needs a teacher, a class or a room.
  bool OkErlaubt() const { return Lehrer > 0 || Klasse > 0 || Raum > 0; }
  // OK: writes the record (a new one is appended) and sorts the list; returns it.
  TLehrerVE* Anwenden(Plan& plan, TLehrerVE* record) const;
};

}  // namespace tessera::coverdesk
