/*
 * Ties rooms, supervision areas and buildings to the plan file and gives their links the object
 * net they work in. Each type describes its stored members once in Fields(), and its load and save
 * methods both run that table, so a change to a row affects both directions. The rows carry no
 * names or tags, so their order is what ties a stored value to its member.
 */
#include "model/stammdaten_raeume.h"

#include "model/plan.h"

namespace tessera {

TRaum::TRaum(ObjectNet& net)
    : TPlanStammdatum(net), raumart_(net), abteilung_(net), gebaeude_(net), betreuer_(net) {}

TBereich::TBereich(ObjectNet& net) : TPlanStammdatum(net), Raeume(net), Aufsichten(net) {}

void TBereich::AddRaum(TRaum* room) { Raeume.Add(room); }

void TBereich::InsertRaum(int index, TRaum* room) { Raeume.Insert(index, room); }

std::string TBereich::GetRaeumeText() const { return JoinKuerzel(Raeume); }

}  // namespace tessera

#include "foundation/io/fieldtable.h"
#include "model/stammdaten_felder.h"

namespace tessera {

namespace {
using V = Versions;
using felder::Unveraendert;
}  // namespace

const FieldTable<TGebaeude>& TGebaeude::Fields() {
  static const FieldTable<TGebaeude> table = [] {
    FieldTable<TGebaeude> t(PlanFileVersion);
    t.Include(TStammdatum::Fields());
    // Files up to version 30 hold no travel time.
    t.Add<filer::Integer>(&TGebaeude::Wegzeit, V::After(30));
    return t;
  }();
  return table;
}

void TGebaeude::LoadFromReader(TReader& reader, int version) {
  Fields().Read(reader, *this, version);
}

void TGebaeude::SaveToWriter(TWriter& writer) const { Fields().Write(writer, *this); }

const FieldTable<TRaum>& TRaum::Fields() {
  static const FieldTable<TRaum> table = [] {
    FieldTable<TRaum> t(PlanFileVersion);
    t.Include(TPlanStammdatum::Fields());
    auto art = [](auto& r) -> auto& { return r.raumart_; };
    // Before version 105 the room kind was one byte, an index into the plan's own directory of
    // room kinds. From 105 it is a link like those below. The two ranges meet without overlap, so
    // each version has exactly one row for it.
    felder::IndexLink<filer::Byte>(
        t, art,
        [](TRaum& r) -> TSchluesselVerzeichnis& {
          return r.GetPlan().SchluesselVerzeichnisse().Raumarten();
        },
        Unveraendert, V::Before(105));
    felder::Link(t, art, V::From(105));
    felder::Link(t, [](auto& r) -> auto& { return r.abteilung_; });
    felder::Link(t, [](auto& r) -> auto& { return r.gebaeude_; });
    felder::Link(t, [](auto& r) -> auto& { return r.betreuer_; }, V::After(100));
    t.Add<filer::Integer>(&TRaum::Kapazitaet);
    return t;
  }();
  return table;
}

void TRaum::LoadFromReader(TReader& reader, int version) { Fields().Read(reader, *this, version); }

void TRaum::SaveToWriter(TWriter& writer) const { Fields().Write(writer, *this); }

const FieldTable<TBereich>& TBereich::Fields() {
  static const FieldTable<TBereich> table = [] {
    FieldTable<TBereich> t(PlanFileVersion);
    t.Include(TPlanStammdatum::Fields());
    felder::LinkSet(t, [](auto& b) -> auto& { return b.Raeume; });
    // Files up to version 6 hold the rooms of an area but no supervision set.
    felder::LinkSet(t, [](auto& b) -> auto& { return b.Aufsichten; }, V::After(6));
    return t;
  }();
  return table;
}

void TBereich::LoadFromReader(TReader& reader, int version) {
  Fields().Read(reader, *this, version);
}

void TBereich::SaveToWriter(TWriter& writer) const { Fields().Write(writer, *this); }

}  // namespace tessera
