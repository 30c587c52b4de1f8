/*
 * Keeps the substitution records in owning lists and answers what happens to a lesson, teacher,
 * room or class at a date and period. Searches for one date among the teacher change records go
 * through findLast and rueckwaerts, which walk from the end of the list, so the later record wins;
 * an index by date shortens the walk. Deleting by range gives booked hours back through ResetVE
 * before a lesson record goes. The sections of the plan file are read and written in one fixed
 * order. GetTerminAenderungInfo combines several searches into one description of how a lesson is
 * changed.
 */
#include "model/covermodel/velisten.h"

#include <algorithm>
#include <cmath>

#include "foundation/core/errors.h"
#include "foundation/core/text.h"
#include "foundation/io/fieldtable.h"
#include "model/covermodel/stundenkonten.h"
#include "model/fehlzeiten.h"
#include "model/meldungen.h"
#include "model/plan.h"
#include "model/plandaten.h"
#include "model/zeitlib.h"

namespace tessera {

using namespace vemerkmal;

namespace {

// Compares identity through the common base, so a teacher or room can be held against an item of
// unknown type. Two null pointers count as the same, so callers have to rule out a missing item
// where that matters.
bool same(const TNode* a, const TNode* b) { return a == b; }

TLehrer* lehrerVon(TTermin* t) { return t ? t->GetLehrer() : nullptr; }
TRaum* raumVon(TTermin* t) { return t ? t->GetRaum() : nullptr; }

// The item is the lesson's teacher or room.
bool istTerminItem(TTermin* t, const TNode* item) {
  // Without the test of item, a lesson that has no room would match a missing item.
  return t && item && (same(t->GetLehrer(), item) || same(t->GetRaum(), item));
}
// The item is the record's new teacher or room.
bool istVItem(const TLehrerVE& r, const TNode* item) {
  // Uses the derived getters: for a swap with no teacher set, the teacher of Termin2 matches as
  // well.
  return item && (same(r.GetVLehrer(), item) || same(r.GetVRaum(), item));
}

// Dates are compared exactly, without rounding to a day, so d has to hold the very value that the
// record stores.
bool at(const TLehrerVE& r, int32_t p, TDateTime d) { return r.Position == p && r.Datum == d; }
bool at2(const TLehrerVE& r, int32_t p, TDateTime d) { return r.Position2 == p && r.Datum2 == d; }

// A lesson moved or swapped to (p, d) that has the item as teacher, room or class there.
bool verlegtNach(const TLehrerVE& r, const TNode* item, int32_t p, TDateTime d) {
  // The slot is compared first because it is cheap; BelegtAmZiel has to follow links and walk
  // through the classes.
  return at2(r, p, d) && r.BelegtAmZiel(item);
}

bool oneOf(uint8_t m, std::initializer_list<uint8_t> set) {
  for (uint8_t x : set)
    if (m == x) return true;
  return false;
}

const TEigenschaft& eigenschaftVon(ObjectNet& net) {
  Plan* plan = net.GetPlan();
  if (!plan) throw EListError(msg::VertretungsdatenOhnePlan);
  return plan->Eigenschaft();
}

// The slot is passed as a range of one period on one day, so the overlap test answers whether it
// lies in z.
bool slotImZeitraum(const TEigenschaft& e, TDateTime d, int32_t p, const TVEZeitraum& z) {
  return IsZeitraumUeberlappend(e, p, p, d, d, z.VonPosition, z.BisPosition, z.VonDatum,
                                z.BisDatum);
}

double tag(TDateTime d) { return std::floor(d); }

// Whole days: the ranges a..b and from..to share a day.
bool tageUeberlappen(TDateTime a, TDateTime b, TDateTime from, TDateTime to) {
  a = tag(a), b = tag(b), from = tag(from), to = tag(to);
  // The third test is needed for a range that encloses the other: with 10 to 12 against 9 to 14,
  // neither 9 nor 14 lies within 10 to 12, but 10 lies within 9 to 14.
  return (from >= a && from <= b) || (to >= a && to <= b) || (a >= from && a <= to);
}

// Reads a counted list of records; each record is owned by the list before it reads, so that a
// read error frees it.
template <class List, class Rec, class Make>
void readRecords(List& list, TReader& reader, int version, Make make) {
  const int32_t count = reader.ReadInteger();
  if (count < 0) throw EReadError(msg::ReadError);
  // Holds the count against the bytes left before any record is made: 1000 records of at least 20
  // bytes need 20000. The product is taken in 64 bits so that a huge count cannot overflow, and
  // each record counts for at least 1 byte.
  reader.CheckAvailable(int64_t{count} * std::max<int64_t>(1, Rec::Fields().MinBytes(version)));
  for (int32_t i = 0; i < count; ++i) {
    std::unique_ptr<Rec> rec = make();
    Rec* raw = rec.get();
    // The base class is named to get past TLehrerVEListe::Add, which would sort the list around a
    // record that has not been read yet. The records keep the order of the file.
    list.TObjectContainer<Rec>::Add(std::move(rec));
    raw->LoadFromReader(reader, version);
  }
}

// The absence searches of classes and rooms differ only in whom a record is for.
template <class List, class Rec, class Key, class Owner>
bool hasUeberschneidung(const List& list, const TEigenschaft& e, const Rec* absence, Key* key,
                        Owner owner, const TVEZeitraum& z) {
  // The absence itself is left out, so a changed range can be tested while the old one is still in
  // the list. With no absence given, every record is compared.
  for (Rec* a : list)
    if (a != absence && owner(a) == key &&
        IsZeitraumUeberlappend(e, a->VonPosition, a->BisPosition, a->VonDatum, a->BisDatum,
                               z.VonPosition, z.BisPosition, z.VonDatum, z.BisDatum))
      return true;
  return false;
}

template <class List, class Rec, class Key, class Owner>
Rec* findImZeitraum(const List& list, Key* key, Owner owner, bool exact, TDateTime from,
                    TDateTime to) {
  // Without this test a missing key would find the first absence whose own link is empty.
  if (!key) return nullptr;
  for (Rec* a : list) {
    if (owner(a) != key) continue;
    // An exact search wants the same first and last day; otherwise one shared day is enough.
    // Periods play no part in either, and the first match in list order is returned.
    if (exact ? tag(a->VonDatum) == tag(from) && tag(a->BisDatum) == tag(to)
              : tageUeberlappen(a->VonDatum, a->BisDatum, from, to))
      return a;
  }
  return nullptr;
}

}  // namespace

// ---- sorting ----

namespace {

template <class T>
int compareValues(const T& a, const T& b) {
  // Two values of which neither is smaller count as equal. A NaN would thus equal every date,
  // which is why compareDays deals with it before calling this.
  return a < b ? -1 : b < a ? 1 : 0;
}

// Whole days; a date that is no number (from a damaged file) after every date, so that the
// order stays one.
int compareDays(TDateTime a, TDateTime b) {
  const bool na = std::isnan(a), nb = std::isnan(b);
  // With a NaN on one side the flags decide: true against false gives 1, so the NaN goes last. Two
  // NaNs are equal.
  if (na || nb) return compareValues(na, nb);
  return compareValues(std::round(a), std::round(b));
}

// Where a record stands among the records of its slot: those of a lesson form one group,
// ordered by the lesson's teacher; a record of a lesson's kind whose lesson is gone comes
// before that group, an info line, an extra lesson without lesson or a later kind after it.
// Comparing a record without lesson by kind with each lesson record alone would go round in a
// circle when their teachers and kinds disagree.
int slotGroup(const TLehrerVE& r) {
  // Kinds 0 to 2 (teacher change, room change, release) belong to a lesson, so without one they go
  // to group 0. An info line of kind 3 goes to group 2.
  if (r.GetTermin()) return 1;
  return r.Typ <= vetyp::Freistellung ? 0 : 2;
}

}  // namespace

// Orders by target date, target period, group, teacher of the lesson and kind. Because the target
// counts, a lesson moved from day 10 to day 12 stands among the records of day 12. Teachers are
// compared only within the lesson group, where both records are known to have a lesson.
int CompareLehrerVE(const TLehrerVE& a, const TLehrerVE& b) {
  if (int c = compareDays(a.GetZielDatum(), b.GetZielDatum())) return c;
  if (int c = compareValues(a.GetZielPosition(), b.GetZielPosition())) return c;
  const int ga = slotGroup(a), gb = slotGroup(b);
  if (int c = compareValues(ga, gb)) return c;
  if (ga == 1) {
    const int c = text::compareNames(a.GetTermin()->GetLehrerKuerzel(),
                                     b.GetTermin()->GetLehrerKuerzel(), text::Case::Sensitive);
    if (c != 0) return c < 0 ? -1 : 1;
  }
  return compareValues(a.Typ, b.Typ);
}

// Absences that begin on the same day and period compare as equal, whatever their class or end.
int CompareKlassenVE(const TKlassenVE& a, const TKlassenVE& b) {
  if (int c = compareDays(a.VonDatum, b.VonDatum)) return c;
  return compareValues(a.VonPosition, b.VonPosition);
}

int CompareZurueckVE(const TZurueckVE& a, const TZurueckVE& b) {
  if (int c = compareDays(a.Datum, b.Datum)) return c;
  // A reset without a teacher compares with an empty short name.
  return text::compareNames(GetKuerzel(a.GetLehrer()), GetKuerzel(b.GetLehrer()),
                            text::Case::Sensitive);
}

// ---- teacher change records ----

TLehrerVEListe::TLehrerVEListe(ObjectNet& net) : net_(&net) {
  OnWriteItem = [](TWriter& w, TLehrerVE& r) { r.SaveToWriter(w); };
}

const TEigenschaft& TLehrerVEListe::eigenschaft() const { return eigenschaftVon(*net_); }

TLehrerVE* TLehrerVEListe::Add(std::unique_ptr<TLehrerVE> record) {
  if (!record) throw EListError("Kein Vertretungseintrag.");
  // The pointer is taken before ownership passes to the list, because sorting may put the record
  // at any place and its index is not known afterwards.
  TLehrerVE* raw = record.get();
  TObjectContainer<TLehrerVE>::Add(std::move(record));
  SortVE();
  return raw;
}

void TLehrerVEListe::SortVE() {
  // Sorting happens on Add and on call. A record whose date, period or kind is changed later stays
  // where it is until SortVE runs again.
  Sort([](const TLehrerVE& a, const TLehrerVE& b) { return CompareLehrerVE(a, b) < 0; });
}

// Only the records with Datum or Datum2 equal to d can match any search at d; the index hands
// them out in list order, so the last match is the one a scan of the whole list finds.
const std::vector<int32_t>& TLehrerVEListe::amDatum(TDateTime d) const {
  static const std::vector<int32_t> none;
  // The index is rebuilt after a change to the list or a write to any record's date. The edit
  // counter is shared by the whole process, so a write to a record outside this list also causes a
  // rebuild; that costs time but cannot leave an old index in use.
  if (index_.changes != Changes() || index_.edits != TVEDatum::Edits()) {
    index_.byDate.clear();
    for (int32_t i = 0; i < Count(); ++i) {
      const TLehrerVE* r = Items(i);
      // A NaN equals no date and would only fill the index.
      if (!std::isnan(r->Datum)) index_.byDate[r->Datum].push_back(i);
      // A record goes under both its dates, since searches look at either slot: with Datum 10 and
      // Datum2 12 it is found on both days. With equal dates it is entered once, or a walk would
      // visit it twice.
      if (!std::isnan(r->Datum2) && r->Datum2 != r->Datum) index_.byDate[r->Datum2].push_back(i);
    }
    index_.changes = Changes();
    index_.edits = TVEDatum::Edits();
  }
  auto it = index_.byDate.find(d);
  return it == index_.byDate.end() ? none : it->second;
}

template <class Visit>
void TLehrerVEListe::rueckwaerts(TDateTime d, Visit visit) const {
  // Without the index the whole list is walked in the same direction. Visitors then also meet
  // records of other dates, so they have to test the date themselves in both cases.
  if (!indexed_) {
    for (int i = Count() - 1; i >= 0; --i)
      if (visit(Items(i))) return;
    return;
  }
  // This is a reference into the index. A visitor may start another search, as many do with
  // FindTerminFreigestellt, but it must not add or delete records or write a date: the next search
  // would rebuild the index under this loop.
  const std::vector<int32_t>& at = amDatum(d);
  for (auto i = at.rbegin(); i != at.rend(); ++i)
    if (visit(Items(*i))) return;
}

template <class Match>
TLehrerVE* TLehrerVEListe::findLast(TDateTime d, Match match) const {
  TLehrerVE* found = nullptr;
  rueckwaerts(d, [&](TLehrerVE* r) {
    // Returning true ends the walk, so the first hit from the end is the result and the records
    // before it are not looked at.
    if (!match(*r)) return false;
    found = r;
    return true;
  });
  return found;
}

TLehrerVE* TLehrerVEListe::FindByTermin(int32_t p, TTermin* lesson, TDateTime d) const {
  // Takes a record of any kind at its own slot. With no lesson given it finds a record that has
  // none.
  return findLast(d, [&](const TLehrerVE& r) { return r.GetTermin() == lesson && at(r, p, d); });
}

TLehrerVE* TLehrerVEListe::FindAnstatt(int32_t p, TTermin* lesson, TDateTime d) const {
  // Here the lesson asked about is Termin2, and the slot is the second one. The lesson it replaces
  // is found through GetTermin by the other searches.
  return findLast(d, [&](const TLehrerVE& r) {
    return r.Typ != vetyp::Aufsicht && r.Merkmal == Anstatt && at2(r, p, d) &&
           r.GetTermin2() == lesson;
  });
}

TLehrerVE* TLehrerVEListe::FindBelegung(TPlanStammdatum* item, int32_t p, TDateTime d) const {
  return findLast(d, [&](const TLehrerVE& r) {
    if (r.Typ == vetyp::Raum || r.Typ == vetyp::Aufsicht) return false;
    // A lesson held instead concerns the item at the second slot, either through that lesson or
    // through the new teacher or room.
    if (r.Merkmal == Anstatt && at2(r, p, d) &&
        (istTerminItem(r.GetTermin2(), item) || istVItem(r, item)))
      return true;
    // A swapped lesson counts at its old slot, and there only for its own teacher or room and if
    // the swap brings a teacher or room of its own.
    if (r.Merkmal == Tausch && at(r, p, d) && istTerminItem(r.GetTermin(), item) &&
        (r.GetVLehrer() || r.GetVRaum()))
      return true;
    return oneOf(r.Merkmal, {Verschoben, Vertretung, Indirekt}) && at(r, p, d) &&
           (istTerminItem(r.GetTermin(), item) || istVItem(r, item));
  });
}

TLehrerVE* TLehrerVEListe::FindLehrerAenderung(int32_t p, TTermin* lesson, TDateTime d) const {
  // Looks at the slot the lesson had before the change: a move from day 10 to day 12 is found on
  // day 10. An exchange of teacher and room is not included; FindRaumAenderung covers that one.
  return findLast(d, [&](const TLehrerVE& r) {
    if (r.Typ == vetyp::Aufsicht) return false;
    if (r.Merkmal == Anstatt && at2(r, p, d) && r.GetTermin2() == lesson) return true;
    return oneOf(r.Merkmal, {Verschoben, Vertretung, Indirekt, Tausch}) && at(r, p, d) &&
           r.GetTermin() == lesson;
  });
}

TLehrerVE* TLehrerVEListe::FindRaumAenderung(int32_t p, TTermin* lesson, TDateTime d) const {
  // Differs from FindLehrerAenderung in the change kinds: an exchange counts here, while direct
  // and indirect cover do not.
  return findLast(d, [&](const TLehrerVE& r) {
    if (r.Typ == vetyp::Aufsicht) return false;
    if (r.Merkmal == Anstatt && at2(r, p, d) && r.GetTermin2() == lesson) return true;
    return oneOf(r.Merkmal, {Getauscht, Verschoben, Tausch}) && at(r, p, d) &&
           r.GetTermin() == lesson;
  });
}

TLehrerVE* TLehrerVEListe::FindStammdatumAenderung(TPlanStammdatum* item, int32_t p,
                                                   TDateTime d) const {
  return findLast(d, [&](const TLehrerVE& r) {
    if (r.Typ == vetyp::Aufsicht || r.Merkmal == Entfall) return false;
    // A moved or swapped lesson is settled here completely. It concerns the item at its new slot,
    // and no longer if a release is recorded there too.
    if (r.VerlegtTermin())
      return verlegtNach(r, item, p, d) && !FindTerminFreigestellt(r.GetTermin(), p, d);
    // A swap that gets here has no lesson to move, or is an info line or extra lesson, so it
    // concerns nobody.
    if (r.Merkmal == Tausch) return false;
    // Where teachers or rooms were swapped, the lesson has the other lesson's.
    if (r.Merkmal == Getauscht)
      return at(r, p, d) && !FindTerminFreigestellt(r.GetTermin(), p, d) &&
             (istVItem(r, item) || (same(lehrerVon(r.GetTermin()), item) && !r.GetVLehrer()) ||
              (same(raumVon(r.GetTermin()), item) && !r.GetVRaum()));
    // A move gets here only if VerlegtTermin has ruled it out, for example because its lesson is
    // gone. It still counts at the second slot, through its new teacher or room.
    const bool slot = r.Merkmal == Verschoben ? at2(r, p, d) : at(r, p, d);
    return slot && (istTerminItem(r.GetTermin(), item) || istVItem(r, item));
  });
}

TLehrerVE* TLehrerVEListe::FindVerlegungAm(TPlanStammdatum* item, int32_t p, TDateTime d) const {
  if (!item) return nullptr;
  // The release is looked up at the new slot, not at the old one: a lesson moved to day 12 and
  // released on day 12 does not count, while a release on day 10 has no effect here.
  return findLast(d, [&](const TLehrerVE& r) {
    return verlegtNach(r, item, p, d) && !FindTerminFreigestellt(r.GetTermin(), p, d);
  });
}

TLehrerVE* TLehrerVEListe::FindGetauscht(int32_t p, TTermin* lesson, TDateTime d) const {
  return findLast(d, [&](const TLehrerVE& r) {
    return r.Merkmal == Getauscht && r.Typ != vetyp::Aufsicht && at(r, p, d) &&
           r.GetTermin() == lesson;
  });
}

TLehrerVE* TLehrerVEListe::FindTerminFreigestellt(TTermin* lesson, int32_t p, TDateTime d) const {
  // A release whose lesson is gone has a null link and would otherwise match a missing lesson.
  if (!lesson) return nullptr;
  return findLast(d, [&](const TLehrerVE& r) {
    return r.Typ == vetyp::Freistellung && at(r, p, d) && r.GetTermin() == lesson;
  });
}

TLehrerVE* TLehrerVEListe::FindVertretungAm(int32_t p, TTermin* lesson, TDateTime d) const {
  // Accepts every change kind that leaves the lesson at its slot, so a release or a dropped lesson
  // is found as well as a cover.
  return findLast(d, [&](const TLehrerVE& r) {
    return r.Typ != vetyp::Aufsicht && r.GetTermin() == lesson && at(r, p, d) &&
           !oneOf(r.Merkmal, {Getauscht, Verschoben, Tausch});
  });
}

std::vector<TLehrerVE*> TLehrerVEListe::GetVerlegungenAm(int32_t p, TDateTime d) const {
  std::vector<TLehrerVE*> out;
  rueckwaerts(d, [&](TLehrerVE* r) {
    // Moved and swapped lessons count at their new slot, exchanged ones at their own, as an
    // exchange leaves the lesson where it is.
    const bool hier = r->VerlegtTermin() ? at2(*r, p, d)
                                         : r->Merkmal == Getauscht && r->Typ != vetyp::Aufsicht &&
                                               r->GetTermin() && at(*r, p, d);
    if (hier && !FindTerminFreigestellt(r->GetTermin(), p, d)) out.push_back(r);
    // Returning false keeps the walk going, so the result holds every match, with the last record
    // of the list first.
    return false;
  });
  return out;
}

TLehrerVE* TLehrerVEListe::FindAenderung(int32_t p, TTermin* lesson, TDateTime d) const {
  return findLast(d, [&](const TLehrerVE& r) {
    if (r.Typ == vetyp::Aufsicht || r.GetTermin() != lesson) return false;
    // Asks what is changed at the slot where the lesson now takes place. A move from day 10,
    // period 2 to day 12, period 5 is found at the latter; the slot it left is the business of
    // FindLehrerAenderung.
    return r.Merkmal == Verschoben || r.Merkmal == Tausch ? at2(r, p, d) : at(r, p, d);
  });
}

// A unit moved away counts as well as one changed in place: either splits the lesson.
TLehrerVE* TLehrerVEListe::FindAenderungInDauer(int32_t p, TTermin* lesson, TDateTime d) const {
  if (!lesson) return nullptr;
  // A lesson of duration 2 that starts in period 3 is checked in periods 3 and 4. A duration of 0
  // still checks its first period.
  const int32_t dauer = std::max(1, lesson->GetDauer());
  return findLast(d, [&](const TLehrerVE& r) {
    if (r.Typ == vetyp::Aufsicht || r.GetTermin() != lesson) return false;
    for (int32_t q = p; q < p + dauer; ++q)
      if (at(r, q, d) || at2(r, q, d)) return true;
    return false;
  });
}

TLehrerVE* TLehrerVEListe::FindRaumVertretung(int32_t p, TTermin* lesson, TDateTime d) const {
  // Compares with the target slot, so the room change of a moved lesson is found where the lesson
  // ends up.
  return findLast(d, [&](const TLehrerVE& r) {
    return r.Typ == vetyp::Raum && r.GetTermin() == lesson && r.GetZielPosition() == p &&
           r.GetZielDatum() == d;
  });
}

TLehrerVE* TLehrerVEListe::FindAufsicht(TTermin* appointment, TDateTime d) const {
  // No period is compared, so the appointment and the day alone identify the supervision.
  return findLast(d, [&](const TLehrerVE& r) {
    return r.Typ == vetyp::Aufsicht && r.GetTermin() == appointment && r.GetZielDatum() == d;
  });
}

TLehrerVE* TLehrerVEListe::FindAufsichtVertreter(TLehrer* teacher, int32_t p, TDateTime d) const {
  // With no teacher given, this finds a supervision cover that has no substitute yet.
  return findLast(d, [&](const TLehrerVE& r) {
    return r.Typ == vetyp::Aufsicht && r.GetZielDatum() == d && r.Position == p &&
           r.GetVLehrer() == teacher;
  });
}

TLehrerVE* TLehrerVEListe::FindFreistellung(int32_t p, TLehrer* teacher, TDateTime d) const {
  // Finds the release of any lesson the teacher has in that period, whichever lesson was asked
  // about before.
  return findLast(d, [&](const TLehrerVE& r) {
    return r.Typ == vetyp::Freistellung && at(r, p, d) && r.GetTermin() &&
           r.GetTermin()->GetLehrer() == teacher;
  });
}

TLehrerVE* TLehrerVEListe::FindFreistellungAb(TLehrer* teacher, TDateTime d, bool ab) const {
  if (!teacher) return nullptr;
  // A search from d onwards spans many dates, so the index for one date is of no use and the whole
  // list is walked. With ab set the result is the release that stands last in the list, not the
  // one closest to d.
  for (int i = Count() - 1; i >= 0; --i) {
    TLehrerVE* r = Items(i);
    const TDateTime datum = r->Datum;
    if (r->Typ == vetyp::Freistellung && (ab ? datum >= d : datum == d) && r->GetTermin() &&
        r->GetTermin()->GetLehrer() == teacher)
      return r;
  }
  return nullptr;
}

TLehrerVE* TLehrerVEListe::FindTerminFreistellung(TTermin* lesson, int32_t p, TLehrer* teacher,
                                                  TDateTime d) const {
  return findLast(d, [&](const TLehrerVE& r) {
    // The lesson has to belong to the given teacher as well; otherwise nothing is found even if
    // the lesson is released.
    return r.Typ == vetyp::Freistellung && at(r, p, d) && lesson && r.GetTermin() == lesson &&
           lesson->GetLehrer() == teacher;
  });
}

TLehrerVE* TLehrerVEListe::FindZusatzBelegung(TPlanStammdatum* item, int32_t p,
                                              TDateTime d) const {
  if (!item) return nullptr;
  return findLast(d, [&](const TLehrerVE& r) {
    // An extra lesson counts whatever its change kind, and any record marked as direct cover
    // counts whatever its type. The class compared is the one stored in the record, not the
    // classes of a lesson.
    return at(r, p, d) && (r.Typ == vetyp::Zusatz || r.Merkmal == Vertretung) &&
           (same(r.GetVRaum(), item) || same(r.GetVLehrer(), item) || same(r.GetKlasse(), item));
  });
}

namespace {
// The records the occupation searches consider beside the moved and swapped lessons, which
// each search takes first: those occupy their new slot through movedTo alone.
bool belegungsKandidat(const TLehrerVE& r, bool withExtra) {
  // A swap whose lesson is gone fails VerlegtTermin and would otherwise be tested like an ordinary
  // record; the last condition drops it.
  return r.Typ != vetyp::Aufsicht && (withExtra || r.Typ != vetyp::Zusatz) && r.Merkmal != Tausch;
}

// A moved lesson released at its new slot occupies nobody there.
bool movedTo(const TLehrerVEListe& list, const TLehrerVE& r, const TNode* item, int32_t p,
             TDateTime d, MovedIn moved) {
  // With any value other than MovedIn::Count, lessons moved into the slot are left out, and since
  // callers ask this first for such records, they are not found at their old slot either.
  return moved == MovedIn::Count && verlegtNach(r, item, p, d) &&
         !list.FindTerminFreigestellt(r.GetTermin(), p, d);
}
}  // namespace

TLehrerVE* TLehrerVEListe::FindKlasseVE(TKlasse* klasse, int32_t p, bool withExtra,
                                        TDateTime d, MovedIn moved) const {
  if (!klasse) return nullptr;
  return findLast(d, [&](const TLehrerVE& r) {
    // The result of movedTo is final for a moved lesson; falling through to the tests below could
    // find it through the class stored in the record.
    if (r.VerlegtTermin()) return movedTo(*this, r, klasse, p, d, moved);
    return belegungsKandidat(r, withExtra) && r.GetBelegDatum() == d &&
           r.GetBelegPosition() == p && r.GetKlasse() == klasse;
  });
}

TLehrerVE* TLehrerVEListe::FindRaumBelegung(TRaum* room, int32_t p, bool withExtra,
                                            TDateTime d, MovedIn moved) const {
  if (!room) return nullptr;
  return findLast(d, [&](const TLehrerVE& r) {
    if (r.VerlegtTermin()) return movedTo(*this, r, room, p, d, moved);
    if (!belegungsKandidat(r, withExtra)) return false;
    // An exchange and a direct cover take place at the record's own slot. GetBelegDatum would give
    // the second slot for an exchange, so they are decided before it is asked.
    if (r.Merkmal == Getauscht || r.Merkmal == Vertretung) return at(r, p, d) && r.GetVRaum() == room;
    if (r.GetBelegDatum() != d || r.GetBelegPosition() != p) return false;
    TRaum* v = r.GetVRaum();
    // If the record names no room, the lesson it refers to as Termin2 is taken to occupy its own
    // room.
    return v == room || (!v && r.GetTermin2() && r.GetTermin2()->GetRaum() == room);
  });
}

namespace {
// Shared by FindLehrerBelegung and GetLehrerBelegungen so that both agree on what occupies a
// teacher. The order of the tests is the one of FindRaumBelegung, with the teacher in place of the
// room.
bool lehrerBelegt(const TLehrerVEListe& list, const TLehrerVE& r, TLehrer* teacher, int32_t p,
                  bool withExtra, TDateTime d, MovedIn moved) {
  if (r.VerlegtTermin()) return movedTo(list, r, teacher, p, d, moved);
  if (!belegungsKandidat(r, withExtra)) return false;
  if (r.Merkmal == Getauscht || r.Merkmal == Vertretung)
    return at(r, p, d) && r.GetVLehrer() == teacher;
  if (r.GetBelegDatum() != d || r.GetBelegPosition() != p) return false;
  TLehrer* v = r.GetVLehrer();
  return v == teacher || (!v && r.GetTermin2() && r.GetTermin2()->GetLehrer() == teacher);
}
}  // namespace

TLehrerVE* TLehrerVEListe::FindLehrerBelegung(TLehrer* teacher, int32_t p, bool withExtra,
                                              TDateTime d, MovedIn moved) const {
  if (!teacher) return nullptr;
  return findLast(d, [&](const TLehrerVE& r) {
    return lehrerBelegt(*this, r, teacher, p, withExtra, d, moved);
  });
}

TLehrerVE* TLehrerVEListe::GetLehrerBelegungen(TLehrer* teacher, int32_t p,
                                               std::vector<TLehrerVE*>& list, bool withExtra,
                                               TDateTime d, MovedIn moved) const {
  list.clear();
  if (!teacher) return nullptr;
  TLehrerVE* last = nullptr;
  rueckwaerts(d, [&](TLehrerVE* r) {
    if (lehrerBelegt(*this, *r, teacher, p, withExtra, d, moved)) {
      list.push_back(r);
      // Overwritten on each match, so the result is the match nearest the start of the list. With
      // matches at places 2 and 5, list holds 5 then 2 and 2 is returned, while FindLehrerBelegung
      // gives 5.
      last = r;
    }
    return false;
  });
  return last;
}

void TLehrerVEListe::GetTerminVerlegungen(int32_t week, TTermin* lesson,
                                          std::vector<TLehrerVE*>& list, int32_t p) const {
  // Emptied even if nothing matches, so results from an earlier call do not remain.
  list.clear();
  const TEigenschaft& e = eigenschaft();
  // The week is that of the second date, while the period is that of the first slot. Many dates
  // can fall in one week, so the whole list is walked; a second date of 0 means that none is set.
  for (TLehrerVE* r : *this) {
    if (r->Merkmal == Getauscht || r->Typ == vetyp::Aufsicht) continue;
    // Resolving the link is the dearest test: last.
    if (r->Position == p && r->Datum2 != 0 &&
        zeitlib::GetPlanWocheVonDatum(e, r->Datum2) == week && r->GetTermin() == lesson)
      list.push_back(r);
  }
}

bool TLehrerVEListe::HasRaumAenderung(TTermin* lesson, int32_t p, TDateTime d) const {
  // GetVRaum is the derived room, so a swap also counts if no room is set but Termin2 has one.
  return findLast(d, [&](const TLehrerVE& r) {
           return r.Merkmal != Getauscht && r.Typ != vetyp::Aufsicht && at(r, p, d) &&
                  r.GetTermin() == lesson && r.GetVRaum();
         }) != nullptr;
}

bool TLehrerVEListe::IsTerminVerlegt(int32_t p, TTermin* lesson, TDateTime d) const {
  // A move onto its own slot is no move: from day 10, period 3 to the same slot gives false, to
  // period 4 of that day gives true.
  return findLast(d, [&](const TLehrerVE& r) {
           return r.Typ != vetyp::Aufsicht && at(r, p, d) && r.GetTermin() == lesson &&
                  oneOf(r.Merkmal, {Verschoben, Tausch}) && (r.Datum2 != d || r.Position2 != p);
         }) != nullptr;
}

bool TLehrerVEListe::IsTerminVerschoben(int32_t p, TTermin* lesson, TDateTime d) const {
  // Adds the case in which this lesson is the one held instead of another.
  return IsTerminVerlegt(p, lesson, d) || FindAnstatt(p, lesson, d) != nullptr;
}

TLehrerVE* TLehrerVEListe::FindEntfall(TPlanStammdatum* item, int32_t p, const std::string& text,
                                       TDateTime d) const {
  if (!item) return nullptr;
  return findLast(d, [&](const TLehrerVE& r) {
    TTermin* t = r.GetTermin();
    if (r.Merkmal != Frei || !at(r, p, d) || !t) return false;
    // An empty text accepts any course; otherwise the course name of the lesson has to match
    // exactly.
    if (!text.empty() && t->GetKursKuerzel() != text) return false;
    if (same(t->GetRaum(), item) || same(t->GetLehrer(), item)) return true;
    TElement* e = t->GetElement();
    if (!e) return false;
    // Neither room nor teacher matched, so the item can still be one of the classes of the lesson.
    for (int32_t i = 0; i < e->GetKlassenCount(); ++i)
      if (same(e->GetKlasse(i), item)) return true;
    return false;
  });
}

int32_t TLehrerVEListe::CountPartnerVerweise(const TLehrerVE* record) const {
  int32_t n = 0;
  for (TLehrerVE* r : *this)
    if (r->Typ != vetyp::Aufsicht && r != record && r->GetPartner() == record) ++n;
  return n;
}

bool TLehrerVEListe::DeletePartner(TLehrerVE* record) {
  TLehrerVE* partner = record ? record->GetPartner() : nullptr;
  // The partner stays if it is not in this list or if more than one record refers to it: with
  // three records pointing to one partner, the count is 3 and nothing is deleted. The given
  // record's own reference is part of the count.
  if (!partner || IndexOf(partner) < 0 || CountPartnerVerweise(partner) > 1) return false;
  Remove(partner);
  return true;
}

void TLehrerVEListe::ResetVE(TLehrerVE* record) {
  if (!record) return;
  // Each record keeps the hours it booked on its own substitute (a block books them on one
  // record, the others hold 0), so it gives back exactly those, whatever other records of the
  // lesson and date exist. Only a second record of the very slot with the same substitute and
  // booking is the same booking twice: the hours stay while that one carries them.
  TLehrer* l = record->GetVLehrerGesetzt();
  const bool zweimal = l && std::any_of(begin(), end(), [&](const TLehrerVE* r) {
    return r != record && r->Typ != vetyp::Aufsicht && r->GetTermin() == record->GetTermin() &&
           r->Datum == record->Datum && r->Position == record->Position &&
           r->GetVLehrerGesetzt() == l && r->Stunden == record->Stunden &&
           r->Verrechnet == record->Verrechnet;
  });
  // Has to run before the links are cleared below, since it needs the stored teacher. A second
  // reset of the same record books nothing, because the teacher is null by then.
  if (l && !zweimal) RemoveVertretungsstunden(*l, record->Stunden, record->Verrechnet, record->Datum);
  record->Info.clear();
  record->Bemerkung.clear();
  record->SetVFach(nullptr);
  record->SetVLehrer(nullptr);
  record->SetVRaum(nullptr);
  record->SetTermin2(nullptr);
  // Typ, lesson, date and period are kept, so the record still marks its slot. With Termin2 and
  // the change kind gone, the derived getters no longer find a teacher or room either.
  record->Merkmal = Keine;
}

bool TLehrerVEListe::LiegtImZeitraum(TDateTime d, int32_t p, const TVEZeitraum& range) const {
  return slotImZeitraum(eigenschaft(), d, p, range);
}

template <class Match>
bool TLehrerVEListe::resetAndDeleteWhere(Match match) {
  bool any = false;
  // The index does not advance after a deletion, because the next record moves up into the same
  // place.
  for (int i = 0; i < Count();) {
    TLehrerVE* r = Items(i);
    if (!match(*r)) {
      ++i;
      continue;
    }
    // The reset comes before the deletion and sees the records that are still in the list. If two
    // records carry the same booking, the first one removed leaves the hours alone and the second
    // gives them back, so they are returned once.
    ResetVE(r);
    Delete(i);
    any = true;
  }
  return any;
}

bool TLehrerVEListe::DeleteLehrerImZeitraum(TLehrer* teacher, const TVEZeitraum& range) {
  if (!teacher) return false;
  const TEigenschaft& e = eigenschaft();
  // Period 0 is the whole day at that end, as in every other range test: taken as it is, a
  // range ending with period 0 would end at the start of its last day.
  const int32_t bisPos = range.BisPosition == 0 ? e.GetTagesEinheiten() : range.BisPosition;
  const int32_t vonPos = range.VonPosition == 0 ? 1 : range.VonPosition;
  // Supervisions are compared by time, so the range is first turned into a start and an end time.
  const TDateTime start = zeitlib::EinheitenToZeit(e, vonPos, range.VonDatum);
  const TDateTime ende = zeitlib::EinheitenToZeit(e, bisPos, range.BisDatum);
  // Supervision covers carry no hours: they go without a reset. Resets never look at them, so
  // removing them first changes no other record's reset.
  bool any = false;
  for (int i = 0; i < Count();) {
    TLehrerVE* r = Items(i);
    TTermin* t = r->GetTermin();
    // A supervision cover concerns the teacher as substitute or as the one who had the
    // supervision.
    if (r->Typ == vetyp::Aufsicht &&
        (r->GetVLehrer() == teacher || (t && t->GetLehrer() == teacher))) {
      const TDateTime zeit =
          zeitlib::EinheitenToZeit(e, zeitlib::GetAufsichtPosition(e, r->Position), r->Datum);
      // Both ends belong to the range: a supervision exactly at start or ende is deleted too.
      if (!(zeit < start) && !(zeit > ende)) {
        Delete(i);
        any = true;
        continue;
      }
    }
    ++i;
  }
  // The call stands left of the || on purpose: with any in front, a deleted supervision cover
  // would end the evaluation and the lesson records would stay. Records of moved lessons are kept.
  return resetAndDeleteWhere([&](const TLehrerVE& r) {
           return r.Typ != vetyp::Aufsicht && lehrerVon(r.GetTermin()) == teacher &&
                  r.Merkmal != Verschoben && slotImZeitraum(e, r.Datum, r.Position, range);
         }) ||
         any;
}

bool TLehrerVEListe::DeleteKlasseImZeitraum(TKlasse* klasse, const TVEZeitraum& range) {
  if (!klasse) return false;
  const TEigenschaft& e = eigenschaft();
  return resetAndDeleteWhere([&](const TLehrerVE& r) {
    TTermin* t = r.GetTermin();
    TElement* el = t ? t->GetElement() : nullptr;
    // One matching class is enough, even if the lesson has others. Unlike the deletion for a
    // teacher, moved lessons go too, judged by the slot they came from.
    return r.Typ != vetyp::Aufsicht && el && el->IndexOfKlasse(klasse) >= 0 &&
           slotImZeitraum(e, r.Datum, r.Position, range);
  });
}

bool TLehrerVEListe::DeleteRaumImZeitraum(TRaum* room, const TVEZeitraum& range) {
  if (!room) return false;
  const TEigenschaft& e = eigenschaft();
  return resetAndDeleteWhere([&](const TLehrerVE& r) {
    // The room is that of the lesson; records that merely give a lesson this room as its new one
    // stay.
    return r.Typ != vetyp::Aufsicht && raumVon(r.GetTermin()) == room &&
           slotImZeitraum(e, r.Datum, r.Position, range);
  });
}

bool TLehrerVEListe::MarkWiderspruchLehrer(TLehrer* teacher, const TVEZeitraum& range) {
  if (!teacher) return false;
  const TEigenschaft& e = eigenschaft();
  bool any = false;
  for (int i = Count() - 1; i >= 0; --i) {
    TLehrerVE* r = Items(i);
    // A moved lesson is checked for its own teacher, other records for the new one. The slot is
    // the target, where that teacher is needed: a move from day 10 to day 12 conflicts with an
    // absence on day 12.
    TLehrer* l = r->Merkmal == Verschoben ? lehrerVon(r->GetTermin()) : r->GetVLehrer();
    if (l == teacher && slotImZeitraum(e, r->GetZielDatum(), r->GetZielPosition(), range)) {
      r->Widerspruch = true;
      any = true;
    }
  }
  return any;
}

void TLehrerVEListe::LoadFromReader(TReader& reader, int version) {
  readRecords<TLehrerVEListe, TLehrerVE>(*this, reader, version,
                                         [this] { return std::make_unique<TLehrerVE>(*net_); });
}
void TLehrerVEListe::LoadFromReader(TReader& reader) { LoadFromReader(reader, PlanFileVersion); }

// ---- class absences ----

TKlassenVEListe::TKlassenVEListe(ObjectNet& net) : net_(&net) {
  OnWriteItem = [](TWriter& w, TKlassenVE& r) { r.SaveToWriter(w); };
}

const TEigenschaft& TKlassenVEListe::eigenschaft() const { return eigenschaftVon(*net_); }

TKlassenVE* TKlassenVEListe::FindKlasseAbwesend(TKlasse* klasse, int32_t p, TDateTime d) const {
  if (!klasse) return nullptr;
  const TEigenschaft& e = eigenschaft();
  // Walks from the end, so of several absences that cover the slot the last in the list is
  // returned.
  for (int i = Count() - 1; i >= 0; --i) {
    TKlassenVE* a = Items(i);
    if (a->GetKlasse() == klasse &&
        IsZeitraumUeberlappend(e, p, p, d, d, a->VonPosition, a->BisPosition, a->VonDatum,
                               a->BisDatum))
      return a;
  }
  return nullptr;
}

bool TKlassenVEListe::IsElementAbwesend(TElement* element, int32_t p, TKlasse* except,
                                        TKlassenVE*& absence, TDateTime d) const {
  absence = nullptr;
  if (!element || element->GetKlassenCount() == 0) return false;
  TKlassenVE* found = nullptr;
  for (int32_t i = 0; i < element->GetKlassenCount(); ++i) {
    TKlasse* k = element->GetKlasse(i);
    // The excepted class is passed over. For a lesson of two classes of which one is away the
    // answer is false, but true if the other one is excepted.
    if (k == except) continue;
    found = FindKlasseAbwesend(k, p, d);
    if (!found) return false;
  }
  // This is the absence of the last class checked. It stays null if the excepted class was the
  // only one, although the answer is true, so callers have to test it before use.
  absence = found;
  return true;
}

bool TKlassenVEListe::HasUeberschneidung(const TKlassenVE* absence, TKlasse* klasse,
                                         const TVEZeitraum& z) const {
  return hasUeberschneidung(*this, eigenschaft(), absence, klasse,
                            [](const TKlassenVE* a) { return a->GetKlasse(); }, z);
}

TKlassenVE* TKlassenVEListe::FindImZeitraum(TKlasse* klasse, bool exact, TDateTime from,
                                            TDateTime to) const {
  return findImZeitraum<TKlassenVEListe, TKlassenVE>(
      *this, klasse, [](const TKlassenVE* a) { return a->GetKlasse(); }, exact, from, to);
}

TKlassenVE* TKlassenVEListe::FindElementImZeitraum(TElement* element, bool exact, TDateTime from,
                                                   TDateTime to) const {
  if (!element) return nullptr;
  // One absent class is enough here, whereas IsElementAbwesend wants all but the excepted one
  // away. Classes are tried in the order of the element.
  for (int32_t i = 0; i < element->GetKlassenCount(); ++i)
    if (TKlassenVE* a = FindImZeitraum(element->GetKlasse(i), exact, from, to)) return a;
  return nullptr;
}

bool TKlassenVEListe::MarkWiderspruch(const TKlassenVE* absence, const TVEZeitraum& range) const {
  if (!absence) return false;
  Plan* plan = net_->GetPlan();
  // Without a plan there are no records to mark, so this returns false where eigenschaft() would
  // throw.
  if (!plan) return false;
  const TEigenschaft& e = plan->Eigenschaft();
  bool any = false;
  for (TLehrerVE* r : plan->LehrerVEListe())
    if (r->GetKlassenVE() == absence && slotImZeitraum(e, r->Datum, r->Position, range)) {
      r->Widerspruch = true;
      any = true;
    }
  return any;
}

bool TKlassenVEListe::RestoreZurueckgesetzte(const TKlassenVE* absence) const {
  if (!absence) return false;
  Plan* plan = net_->GetPlan();
  if (!plan) return false;
  TZurueckVEListe& resets = plan->ZurueckVEListe();
  bool any = false;
  for (int i = 0; i < resets.Count();) {
    TZurueckVE* z = resets[i];
    if (z->GetKlassenVE() != absence) {
      ++i;
      continue;
    }
    // Monat is a byte from the file and indexes the account, so it is checked first. A reset with
    // a bad month or without a teacher is deleted without a booking.
    if (TLehrer* l = z->GetLehrer(); l && z->Monat >= 1 && z->Monat <= 12)
      l->Ausfallstunden[z->Monat] += z->Stunden;
    // Deleting the reset keeps its hours from being booked again by a second call. As the next
    // reset moves up, the index stays.
    resets.Delete(i);
    any = true;
  }
  return any;
}

void TKlassenVEListe::SortVE() {
  Sort([](const TKlassenVE& a, const TKlassenVE& b) { return CompareKlassenVE(a, b) < 0; });
}

void TKlassenVEListe::LoadFromReader(TReader& reader, int version) {
  readRecords<TKlassenVEListe, TKlassenVE>(*this, reader, version,
                                           [this] { return std::make_unique<TKlassenVE>(*net_); });
}
void TKlassenVEListe::LoadFromReader(TReader& reader) { LoadFromReader(reader, PlanFileVersion); }

// ---- room absences ----

TRaumVEListe::TRaumVEListe(ObjectNet& net) : net_(&net) {
  OnWriteItem = [](TWriter& w, TRaumVE& r) { r.SaveToWriter(w); };
}

const TEigenschaft& TRaumVEListe::eigenschaft() const { return eigenschaftVon(*net_); }

TRaumVE* TRaumVEListe::FindRaumAbwesend(TRaum* room, int32_t p, TDateTime d) const {
  if (!room) return nullptr;
  const TEigenschaft& e = eigenschaft();
  // Walks from the start, so the first matching absence wins, unlike in FindKlasseAbwesend.
  for (TRaumVE* a : *this)
    if (a->GetRaum() == room && IsZeitraumUeberlappend(e, p, p, d, d, a->VonPosition,
                                                       a->BisPosition, a->VonDatum, a->BisDatum))
      return a;
  return nullptr;
}

bool TRaumVEListe::HasUeberschneidung(const TRaumVE* absence, TRaum* room,
                                      const TVEZeitraum& z) const {
  return hasUeberschneidung(*this, eigenschaft(), absence, room,
                            [](const TRaumVE* a) { return a->GetRaum(); }, z);
}

// Without Exact, the same overlap of whole days as for classes: a test of the from-day alone
// would miss an absence that starts inside the range.
TRaumVE* TRaumVEListe::FindImZeitraum(TRaum* room, bool exact, TDateTime from,
                                      TDateTime to) const {
  return findImZeitraum<TRaumVEListe, TRaumVE>(
      *this, room, [](const TRaumVE* a) { return a->GetRaum(); }, exact, from, to);
}

void TRaumVEListe::LoadFromReader(TReader& reader, int version) {
  readRecords<TRaumVEListe, TRaumVE>(*this, reader, version,
                                     [this] { return std::make_unique<TRaumVE>(*net_); });
}
void TRaumVEListe::LoadFromReader(TReader& reader) { LoadFromReader(reader, PlanFileVersion); }

// ---- resets and credited hours ----

TZurueckVEListe::TZurueckVEListe(ObjectNet& net) : net_(&net) {
  OnWriteItem = [](TWriter& w, TZurueckVE& r) { r.SaveToWriter(w); };
}

void TZurueckVEListe::SortVE() {
  // Resets are ordered by day and, within a day, by the short name of the teacher.
  Sort([](const TZurueckVE& a, const TZurueckVE& b) { return CompareZurueckVE(a, b) < 0; });
}

void TZurueckVEListe::LoadFromReader(TReader& reader, int version) {
  readRecords<TZurueckVEListe, TZurueckVE>(*this, reader, version,
                                           [this] { return std::make_unique<TZurueckVE>(*net_); });
}
void TZurueckVEListe::LoadFromReader(TReader& reader) { LoadFromReader(reader, PlanFileVersion); }

TAnrechenStunden::TAnrechenStunden(ObjectNet& net) : net_(&net) {
  OnWriteItem = [](TWriter& w, TAnrechenStd& r) { r.SaveToWriter(w); };
}

TAnrechenStd* TAnrechenStunden::FindAnrechenStd(TLehrer* teacher, int32_t p, TDateTime d) const {
  const TEigenschaft& e = eigenschaftVon(*net_);
  // The first credit in list order is returned. With no teacher given, a credit whose teacher link
  // is empty can match.
  for (TAnrechenStd* a : *this)
    if (a->GetLehrer() == teacher && IsZeitraumUeberlappend(e, a->Position, a->Position, a->Datum,
                                                            a->Datum, p, p, d, d))
      return a;
  return nullptr;
}

void TAnrechenStunden::LoadFromReader(TReader& reader, int version) {
  readRecords<TAnrechenStunden, TAnrechenStd>(
      *this, reader, version, [this] { return std::make_unique<TAnrechenStd>(*net_); });
}
void TAnrechenStunden::LoadFromReader(TReader& reader) { LoadFromReader(reader, PlanFileVersion); }

// ---- the plan file's sections ----

void LoadVertretungsdaten(TReader& reader, int version, Plan& plan) {
  // Files up to version 25 have no such section; nothing is read and the lists stay as they are.
  if (version <= 25) return;
  plan.VOptionen().LoadFromReader(reader, version, plan.SchluesselVerzeichnisse());
  LoadVertretungslisten(reader, version, plan);
}

void LoadVertretungslisten(TReader& reader, int version, Plan& plan) {
  // Repeated because this function can also be called on its own, without the options before it.
  if (version <= 25) return;
  // The lists follow one another without a mark that tells them apart, so this order has to match
  // SaveVertretungsdaten. Reading one list too many or too few would shift whatever comes next.
  plan.KlassenVEListe().LoadFromReader(reader, version);
  plan.LehrerVEListe().LoadFromReader(reader, version);
  plan.RaumVEListe().LoadFromReader(reader, version);
  // Resets are in the file from version 45 on, credited hours from version 75 on.
  if (version > 44) plan.ZurueckVEListe().LoadFromReader(reader, version);
  if (version > 74) plan.AnrechenStunden().LoadFromReader(reader, version);
}

void SaveVertretungsdaten(TWriter& writer, Plan& plan) {
  // No version tests are needed here, since writing uses the current format, which has every list.
  // A new list has to be added at the same place in LoadVertretungslisten, with its version.
  plan.VOptionen().SaveToWriter(writer);
  plan.KlassenVEListe().SaveToWriter(writer);
  plan.LehrerVEListe().SaveToWriter(writer);
  plan.RaumVEListe().SaveToWriter(writer);
  plan.ZurueckVEListe().SaveToWriter(writer);
  plan.AnrechenStunden().SaveToWriter(writer);
}

// ---- how a lesson is changed ----

TTerminAenderung GetTerminAenderungInfo(Plan& plan, TPlanStammdatum* item, int32_t p,
                                        TTermin* lesson, TDateTime d) {
  TTerminAenderung out;
  TLehrerVEListe& list = plan.LehrerVEListe();
  // The substitute, room and subject a change record gives the lesson, as this item shows them.
  auto ersetzt = [&](const TLehrerVE& r) {
    TTermin* t = r.GetTermin();
    const TNode* it = item;
    // A class is concerned by any change of its lesson. A teacher, room or subject is concerned
    // only if it is the old or new one of this record.
    const bool betrifft =
        dynamic_cast<TKlasse*>(item) != nullptr ||
        (it && (same(r.GetVLehrer(), it) || same(lehrerVon(t), it) || same(r.GetVRaum(), it) ||
                same(raumVon(t), it) || same(r.GetVFach(), it) ||
                same(t ? t->GetFach() : nullptr, it)));
    if (!betrifft) return;
    if (TFach* f = r.GetVFach()) out.FachText = f->GetName();
    // The item itself is not reported as new: in the view of a substitute, NeuerLehrer stays
    // empty, while the class sees his name.
    if (!same(r.GetVLehrer(), it)) out.NeuerLehrer = r.GetVLehrer();
    if (!same(r.GetVRaum(), it)) out.NeuerRaum = r.GetVRaum();
  };
  TLehrerVE* r = list.FindAenderung(p, lesson, d);
  // A lesson moved here and covered here: its move tells where it came from, the cover who
  // gives it.
  TLehrerVE* vertretung = r ? list.FindVertretungAm(p, lesson, d) : nullptr;
  // FindAenderung may have returned the cover, as both records belong to the slot. The loop then
  // puts the move in its place, so that r tells where the lesson came from. If several moves
  // match, the one nearest the start of the list remains.
  if (vertretung && !r->VerlegtTermin())
    for (TLehrerVE* x : list.GetVerlegungenAm(p, d))
      if (x->GetTermin() == lesson && x->VerlegtTermin()) r = x;
  // Without a move the cover is no second change beside r, so it must not be applied on top of it.
  if (r && !r->VerlegtTermin()) vertretung = nullptr;
  if (r) {
    out.Art = r->Merkmal;
    if (oneOf(r->Merkmal, {Getauscht, Vertretung, Indirekt, Anstatt})) {
      // For a change in place the other lesson and slot are those of Termin2, held in the second
      // date and period.
      out.AndererTermin = r->GetTermin2();
      out.AndererTag = r->Datum2;
      out.AnderePosition = r->Position2;
      out.Record = r;
    } else if (r->Merkmal == Verschoben || r->Merkmal == Tausch) {
      out.AndererTermin = r->GetTermin2();
      // The lesson was found at its new slot, so the other slot is the one it left: for a move
      // from day 10 to day 12, AndererTag is 10.
      out.AndererTag = r->Datum;
      out.AnderePosition = r->Position;
    }
    if (r->Merkmal == Tausch) {
      // At its new slot the swapped lesson has the teacher and room its record gives.
      if (!same(r->GetVLehrer(), item)) out.NeuerLehrer = r->GetVLehrer();
      if (!same(r->GetVRaum(), item)) out.NeuerRaum = r->GetVRaum();
    } else {
      ersetzt(*r);
    }
    if (vertretung) {
      // Applied after the move, so the teacher and room of the cover replace those the move gave.
      // Record then names the cover, while Art stays that of the move.
      ersetzt(*vertretung);
      out.Record = vertretung;
    }
    out.Markierung = r->Merkmal == Getauscht                                  ? 4
                     : oneOf(r->Merkmal, {Verschoben, Tausch, Anstatt}) ? 2
                                                                             : 0;
  } else if (TLehrerVE* r2 = list.FindLehrerAenderung(p, lesson, d)) {
    if (oneOf(r2->Merkmal, {Getauscht, Verschoben, Vertretung, Indirekt, Tausch})) {
      // Nothing brought the lesson to this slot, but it may have left it. The other slot is then
      // its destination: asked on day 10 about a move from 10 to 12, AndererTag is 12.
      out.AndererTag = r2->Datum2;
      out.AnderePosition = r2->Position2;
    } else if (r2->Merkmal == Anstatt) {
      // This lesson is the one held instead, which FindAenderung does not see because it looks at
      // GetTermin. It points back to the first slot, that of the lesson it replaces.
      out.AndererTag = r2->Datum;
      out.AnderePosition = r2->Position;
    }
    out.Art = r2->Merkmal;
    if (oneOf(r2->Merkmal, {Getauscht, Verschoben, Tausch, Anstatt})) out.Markierung = 1;
  }
  // Comes last so that a release overrides the change kind found above; the other values are left
  // as they are.
  if (TLehrer* l = lehrerVon(lesson))
    if (TLehrerVE* f = list.FindFreistellung(p, l, d)) out.Art = f->Merkmal;
  return out;
}

}  // namespace tessera
