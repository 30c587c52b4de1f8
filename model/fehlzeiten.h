// Absence periods of teachers, classes and rooms, and the overlap tests of date-and-period
// ranges, date ranges and integer intervals that every absence search rests on.
#pragma once

#include <cstdint>
#include <memory>

#include "foundation/io/containers.h"
#include "model/objectnet.h"
#include "model/zeittypen.h"

namespace tessera {

class TEigenschaft;
class TElement;
class TSchluesselEintrag;

// One absence: from (VonDatum, VonPosition) to (BisDatum, BisPosition). Period 0 stands for
// the first period of the from-date and for the end of the to-date.
class TFehlzeit {
 public:
  explicit TFehlzeit(ObjectNet& net);
  virtual ~TFehlzeit() = default;
  TFehlzeit(const TFehlzeit&) = delete;
  TFehlzeit& operator=(const TFehlzeit&) = delete;

  TDateTime VonDatum, BisDatum;  // whole days; today after creation
  int32_t VonPosition = 0, BisPosition = 0;
  bool Verrechnen = false;  // book the missed lessons as missed hours

  // An entry of the key directory "Fehlgründe Lehrer".
  TSchluesselEintrag* GetGrund();
  void SetGrund(TSchluesselEintrag* grund);
  TNodeLink& GrundLink() { return grund_; }

  // Reads the fields as plan-file format `version` has them.
  void LoadFromReader(TReader& reader, int version);
  void SaveToWriter(TWriter& writer) const;

 private:
  TNodeLink grund_;
};

class TFehlzeiten : public TObjectContainer<TFehlzeit> {
 public:
  explicit TFehlzeiten(ObjectNet& net);

  TFehlzeit* Add();  // a new absence of today, appended

  // The first absence whose range holds the slot (date, period); period 0 = the whole day.
  TFehlzeit* FindFehlzeit(int32_t position, TDateTime datum) const;
  // The first absence that overlaps periods von..bis of the date.
  TFehlzeit* FindPositionen(int32_t von, int32_t bis, TDateTime datum) const;
  // Whether an absence other than `absence` overlaps the range; an absence being edited
  // must not collide with itself.
  bool HasUeberschneidung(const TFehlzeit* absence, int32_t vonPos, TDateTime von,
                          TDateTime bis, int32_t bisPos) const;
  // The first absence on the days von..bis (times of day ignored); exact: one that begins on
  // von's day and ends on bis's day.
  TFehlzeit* FindImZeitraum(bool exact, TDateTime von, TDateTime bis) const;
  // The absences with this reason that begin within the planning period.
  int CountGrund(const TSchluesselEintrag* grund) const;

  // Counts are checked against what the stream can hold before anything is made.
  void LoadFromReader(TReader& reader, int version);
  void LoadFromReader(TReader& reader) override;

 private:
  ObjectNet* net_;
};

// Frees the absences that ended before `datum`; the rest keep their order. Returns how many.
int DeleteFehlzeitenVor(TFehlzeiten& list, TDateTime datum);

// Date-and-period ranges; both ends included.
bool IsZeitraumUeberlappend(const TEigenschaft& e, int32_t vonPos1, int32_t bisPos1,
                            TDateTime von1, TDateTime bis1, int32_t vonPos2, int32_t bisPos2,
                            TDateTime von2, TDateTime bis2);
// Date ranges; the empty date leaves an end open.
bool IsZeitraumOverlap(TDateTime vonX, TDateTime bisX, TDateTime vonY, TDateTime bisY);
// Closed integer intervals. Inline: the collision searches ask it of every appointment on a
// placement's day.
inline bool IsIntervallOverlap(int32_t a1, int32_t b1, int32_t a2, int32_t b2) {
  return (a2 >= a1 && a2 <= b1) || (a1 >= a2 && a1 <= b2) || (a1 <= a2 && b2 <= b1) ||
         (a2 <= a1 && b1 <= b2);
}
// The validity ranges of two elements (a lock's range is open); false when either is missing.
bool IsElementZeitraumOverlap(const TElement* e1, const TElement* e2);

}  // namespace tessera
