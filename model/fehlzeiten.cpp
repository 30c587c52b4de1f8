/*
 * Keeps a plan's absences: loads and saves them, searches them by slot, day range or reason, and
 * decides when two periods overlap. The slot searches and HasUeberschneidung turn each pair of
 * date and period into one point in time through IsZeitraumUeberlappend, for which they need the
 * day grid of the net's plan. FindImZeitraum and DeleteFehlzeitenVor compare dates alone and need
 * no plan. Loading follows the file's version, while saving knows just the newest layout, so a new
 * field concerns both directions and the size estimate in the list's LoadFromReader.
 */
#include "model/fehlzeiten.h"

#include <cmath>

#include "foundation/io/filer.h"
#include "model/eigenschaften.h"
#include "model/plan.h"
#include "model/plandaten.h"
#include "model/planversion.h"
#include "model/rawio.h"
#include "model/schluessel.h"
#include "model/zeitlib.h"

namespace tessera {

namespace {

constexpr int PositionsFromVersion = 28;
constexpr int ReasonLinkFromVersion = 110;

// Throws when the net belongs to no plan. The searches call it before their loop, so they throw
// even on an empty list.
const TEigenschaft& eigenschaftOf(ObjectNet& net) {
  Plan* plan = net.GetPlan();
  if (!plan) throw EListError("Abwesenheiten gehören zu einem Plan.");
  return plan->Eigenschaft();
}

}  // namespace

// ---- TFehlzeit ----

TFehlzeit::TFehlzeit(ObjectNet& net)
    : VonDatum(zeitlib::Today()), BisDatum(VonDatum), grund_(net) {}

TSchluesselEintrag* TFehlzeit::GetGrund() { return grund_.GetNodeAs<TSchluesselEintrag>(); }

void TFehlzeit::SetGrund(TSchluesselEintrag* grund) { grund_.SetNode(grund); }

void TFehlzeit::LoadFromReader(TReader& reader, int version) {
  VonDatum = rawio::ReadDouble(reader);
  BisDatum = rawio::ReadDouble(reader);
  if (version >= PositionsFromVersion) {
    VonPosition = reader.ReadInteger();
    BisPosition = reader.ReadInteger();
  } else {
    VonPosition = BisPosition = 0;
  }
  if (version < ReasonLinkFromVersion) {
    // Old files index the directory; an index outside it leaves no reason.
    int index = rawio::ReadByte(reader);
    // Without a plan the reason stays empty, but the byte has been consumed by then, so the flag
    // that follows is still read from its place.
    Plan* plan = grund_.Net().GetPlan();
    TSchluesselVerzeichnis* dir = plan ? &plan->SchluesselVerzeichnisse().FehlgruendeLehrer() : nullptr;
    SetGrund(dir && index < dir->Count() ? dir->Items(index) : nullptr);
  } else {
    grund_.LoadFromReader(reader);
  }
  Verrechnen = reader.ReadBoolean();
}

void TFehlzeit::SaveToWriter(TWriter& writer) const {
  rawio::WriteDouble(writer, VonDatum);
  rawio::WriteDouble(writer, BisDatum);
  writer.WriteInteger(VonPosition);
  writer.WriteInteger(BisPosition);
  grund_.SaveToWriter(writer);
  writer.WriteBoolean(Verrechnen);
}

// ---- TFehlzeiten ----

TFehlzeiten::TFehlzeiten(ObjectNet& net) : net_(&net) {
  OnWriteItem = [](TWriter& writer, TFehlzeit& item) { item.SaveToWriter(writer); };
}

TFehlzeit* TFehlzeiten::Add() {
  auto item = std::make_unique<TFehlzeit>(*net_);
  TFehlzeit* raw = item.get();
  TObjectContainer::Add(std::move(item));
  return raw;
}

TFehlzeit* TFehlzeiten::FindFehlzeit(int32_t position, TDateTime datum) const {
  return FindPositionen(position, position, datum);
}

TFehlzeit* TFehlzeiten::FindPositionen(int32_t von, int32_t bis, TDateTime datum) const {
  const TEigenschaft& e = eigenschaftOf(*net_);
  for (TFehlzeit* f : *this)
    if (IsZeitraumUeberlappend(e, von, bis, datum, datum, f->VonPosition, f->BisPosition,
                               f->VonDatum, f->BisDatum))
      return f;
  return nullptr;
}

// bisPos comes last here, behind the dates, unlike in IsZeitraumUeberlappend. With a null absence
// nothing is left out of the comparison.
bool TFehlzeiten::HasUeberschneidung(const TFehlzeit* absence, int32_t vonPos, TDateTime von,
                                     TDateTime bis, int32_t bisPos) const {
  const TEigenschaft& e = eigenschaftOf(*net_);
  for (TFehlzeit* f : *this)
    if (f != absence && IsZeitraumUeberlappend(e, vonPos, bisPos, von, bis, f->VonPosition,
                                               f->BisPosition, f->VonDatum, f->BisDatum))
      return true;
  return false;
}

TFehlzeit* TFehlzeiten::FindImZeitraum(bool exact, TDateTime von, TDateTime bis) const {
  const double from = std::floor(von), to = std::floor(bis);
  for (TFehlzeit* f : *this) {
    const double a = std::floor(f->VonDatum), b = std::floor(f->BisDatum);
    // Without exact, one range must begin inside the other: an absence of days 3 to 5 is found for
    // 5 to 9, since 5 lies in 3 to 5.
    if (exact ? a == from && b == to : (from >= a && from <= b) || (a >= from && a <= to))
      return f;
  }
  return nullptr;
}

// An absence that began before ZeitraumVon is left out even if it runs on into the period; a null
// reason counts the absences that have none.
int TFehlzeiten::CountGrund(const TSchluesselEintrag* grund) const {
  const TDateTime start = eigenschaftOf(*net_).ZeitraumVon;
  int n = 0;
  for (TFehlzeit* f : *this)
    if (f->GetGrund() == grund && f->VonDatum >= start) ++n;
  return n;
}

int DeleteFehlzeitenVor(TFehlzeiten& list, TDateTime datum) {
  int removed = 0;
  // Backwards, so that a deletion moves only items already looked at. An absence ending exactly on
  // datum stays.
  for (int i = list.Count() - 1; i >= 0; --i)
    if (list[i]->BisDatum < datum) {
      list.Delete(i);
      ++removed;
    }
  return removed;
}

void TFehlzeiten::LoadFromReader(TReader& reader, int version) {
  const int32_t count = reader.ReadInteger();
  if (count < 0) throw EReadError(msg::ReadError);
  // Two dates, the reason and the flag at the least.
  const int64_t minBytes = 8 + 8 + (version < ReasonLinkFromVersion ? 1 : 4) + 1 +
                           (version >= PositionsFromVersion ? 4 : 0);
  // In 64 bits, so that a huge count cannot overflow the product. From version 110 on an item
  // takes at least 8 + 8 + 4 + 1 + 4 = 25 bytes.
  reader.CheckAvailable(int64_t{count} * minBytes);
  for (int32_t i = 0; i < count; ++i) {
    auto item = std::make_unique<TFehlzeit>(*net_);
    item->LoadFromReader(reader, version);
    TObjectContainer::Add(std::move(item));
  }
}

void TFehlzeiten::LoadFromReader(TReader& reader) { LoadFromReader(reader, PlanFileVersion); }

// ---- overlap tests ----

bool IsZeitraumUeberlappend(const TEigenschaft& e, int32_t vonPos1, int32_t bisPos1,
                            TDateTime von1, TDateTime bis1, int32_t vonPos2, int32_t bisPos2,
                            TDateTime von2, TDateTime bis2) {
  const int32_t tag = e.GetTagesEinheiten();
  auto from = [](int32_t p) { return p == 0 ? 1 : p; };
  auto to = [tag](int32_t p) { return p == 0 ? tag : p; };
  const TDateTime s1 = zeitlib::EinheitenToZeit(e, from(vonPos1), von1);
  const TDateTime e1 = zeitlib::EinheitenToZeit(e, to(bisPos1), bis1);
  const TDateTime s2 = zeitlib::EinheitenToZeit(e, from(vonPos2), von2);
  const TDateTime e2 = zeitlib::EinheitenToZeit(e, to(bisPos2), bis2);
  // Shared ends count as overlap: periods 3 to 4 and 4 to 6 of one day meet in the last test, as
  // the end 4 lies in 4 to 6.
  return (s1 >= s2 && s1 <= e2) || (s1 <= s2 && e2 <= e1) || (s1 >= s2 && e1 <= e2) ||
         (e1 >= s2 && e1 <= e2);
}

bool IsZeitraumOverlap(TDateTime vonX, TDateTime bisX, TDateTime vonY, TDateTime bisY) {
  // One constant serves both ends: an empty start keeps it, an empty end gets it negated. This
  // holds only while LeeresDatum is negative and earlier than the dates in use.
  auto openEnd = [](TDateTime d) { return d == LeeresDatum ? -LeeresDatum : d; };
  bisX = openEnd(bisX);
  bisY = openEnd(bisY);
  return (vonY >= vonX && vonY <= bisX) || (vonX >= vonY && vonX <= bisY);
}

bool IsElementZeitraumOverlap(const TElement* e1, const TElement* e2) {
  if (!e1 || !e2) return false;
  auto range = [](const TElement* e, TDateTime& von, TDateTime& bis) {
    // What is no TVeranstaltung keeps the empty date at both ends, which IsZeitraumOverlap takes
    // as open.
    von = bis = LeeresDatum;
    // Asked of every lesson a collision search looks at: the kind flag instead of a cast.
    if (e->IsVeranstaltung()) {
      const auto* v = static_cast<const TVeranstaltung*>(e);
      von = v->GueltigVon;
      bis = v->GueltigBis;
    }
  };
  TDateTime v1, b1, v2, b2;
  range(e1, v1, b1);
  range(e2, v2, b2);
  return IsZeitraumOverlap(v1, b1, v2, b2);
}

}  // namespace tessera
