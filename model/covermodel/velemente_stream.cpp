// The stream forms of the substitution records, declared as field tables by format version.
// Writers write the current version.
#include "foundation/io/fieldtable.h"
#include "model/covermodel/velemente.h"
#include "model/plan.h"
#include "model/schluessel.h"

namespace tessera {

namespace {

using V = Versions;

// A stand-alone link of the record, 4 raw bytes.
template <class R, class Get>
void link(FieldTable<R>& t, Get get, Versions in = {}) {
  // The getter returns the link inside the record, so the same getter serves reading and writing.
  // It takes a mutable record, which is why the writing side has to cast const away.
  t.Custom(
      in, [get](TReader& r, R& x, int) { get(x).LoadFromReader(r); },
      [get](TWriter& w, const R& x, int) { get(const_cast<R&>(x)).SaveToWriter(w); }, 4);
}

// Node id (from version 42 on), info text and remark.
template <class R>
void vElementTeil(FieldTable<R>& t) {
  // TNode:: is spelled out to call the base version. A plain call would be virtual, reach the
  // record's own LoadFromReader and start this table over again.
  t.Custom(
      V::After(41), [](TReader& r, R& x, int) { x.TNode::LoadFromReader(r); },
      [](TWriter& w, const R& x, int) { x.TNode::SaveToWriter(w); }, 4);
  t.template Add<filer::String>(&R::Info);
  t.template Add<filer::String>(&R::Bemerkung);
}

// Old files store key entries as indexes; one outside the directory leaves the link empty.
TSchluesselEintrag* entryAt(TSchluesselVerzeichnis& dir, int64_t index) {
  // The index stays 64 bits wide until the range test has passed; only then is it narrowed.
  return index >= 0 && index < dir.Count() ? dir[static_cast<int>(index)] : nullptr;
}

// Counterpart of entryAt: an entry that is not in the directory is given as -1, which entryAt
// turns back into no entry.
int32_t indexOf(TSchluesselVerzeichnis& dir, TSchluesselEintrag* e) {
  if (!e) return -1;
  for (int i = 0; i < dir.Count(); ++i)
    if (dir[i] == e) return i;
  return -1;
}

}  // namespace

const FieldTable<TLehrerVE>& TLehrerVE::Fields() {
  // Built once on first use and shared by the records. The entries stand in the order of the data
  // in the file, so a new entry needs a version range, or older files would be read out of step.
  static const FieldTable<TLehrerVE> table = [] {
    FieldTable<TLehrerVE> t(PlanFileVersion);
    vElementTeil(t);
    // Files up to version 38 have no kind byte; their records keep the default, a teacher change
    // of a lesson.
    t.Add<filer::Byte>(&TLehrerVE::Typ, V::After(38));
    t.Add<filer::Byte>(&TLehrerVE::Merkmal);
    // Has to stand after Typ and Merkmal, since it reads one and overwrites the other: in a
    // version 49 file a record with Entfall becomes a release.
    t.Step(V::Before(50), [](TLehrerVE& x, int) {
      if (x.Merkmal == vemerkmal::Entfall) x.Typ = vetyp::Freistellung;
    });
    t.Add<filer::Date>(&TLehrerVE::Datum);
    // Up to version 40 no period is stored and Position keeps its default 0.
    t.Add<filer::Int32>(&TLehrerVE::Position, V::After(40));
    link(t, [](TLehrerVE& x) -> TNodeLink& { return x.termin_; });
    link(t, [](TLehrerVE& x) -> TNodeLink& { return x.vfach_; });
    link(t, [](TLehrerVE& x) -> TNodeLink& { return x.vlehrer_; });
    link(t, [](TLehrerVE& x) -> TNodeLink& { return x.vraum_; });
    link(t, [](TLehrerVE& x) -> TNodeLink& { return x.klasse_; }, V::After(69));
    // The course kind has three forms: absent up to version 69, an index into the Unterrichtsarten
    // directory from 70 to 100, and a link from 101 on.
    link(t, [](TLehrerVE& x) -> TNodeLink& { return x.vkursart_; }, V::After(100));
    t.Custom(
        V::Between(70, 100),
        [](TReader& r, TLehrerVE& x, int) {
          const int32_t index = r.ReadInteger();
          x.SetVKursart(entryAt(x.GetPlan().SchluesselVerzeichnisse().Unterrichtsarten(), index));
        },
        [](TWriter& w, const TLehrerVE& x, int) {
          w.WriteInteger(
              indexOf(x.GetPlan().SchluesselVerzeichnisse().Unterrichtsarten(), x.GetVKursart()));
        },
        filer::Integer::MinBytes);
    t.Add<filer::Integer>(&TLehrerVE::VKursNummer, V::After(69));
    link(t, [](TLehrerVE& x) -> TNodeLink& { return x.grund_; }, V::After(109));
    t.Custom(
        V::Until(109),
        [](TReader& r, TLehrerVE& x, int) {
          // In these versions the reason is one byte. 255 stands for none; entryAt finds nothing
          // there as long as the directory has fewer than 256 entries.
          const uint8_t index = rawio::ReadByte(r);
          x.SetGrund(entryAt(x.GetPlan().SchluesselVerzeichnisse().FehlgruendeLehrer(), index));
        },
        [](TWriter& w, const TLehrerVE& x, int) {
          const int32_t i =
              indexOf(x.GetPlan().SchluesselVerzeichnisse().FehlgruendeLehrer(), x.GetGrund());
          rawio::WriteByte(w, static_cast<uint8_t>(i < 0 ? 255 : i));
        },
        1);
    // Older files hold a number here that no field takes. It has to be read past so that
    // Widerspruch and the fields after it line up.
    t.Skip<filer::Int32>(V::Before(111));
    t.Add<filer::Boolean>(&TLehrerVE::Widerspruch);
    t.Add<filer::Date>(&TLehrerVE::Datum2);
    // Files of versions 35 to 40 carry this period but not Position, which starts at 41.
    t.Add<filer::Int32>(&TLehrerVE::Position2, V::After(34));
    t.Add<filer::Int32>(&TLehrerVE::Stunden, V::After(44));
    t.Add<filer::Int32>(&TLehrerVE::Verrechnet, V::After(35));
    link(t, [](TLehrerVE& x) -> TNodeLink& { return x.termin2_; });
    link(t, [](TLehrerVE& x) -> TNodeLink& { return x.klassenVE_; }, V::After(41));
    link(t, [](TLehrerVE& x) -> TNodeLink& { return x.partner_; }, V::After(45));
    // A damaged file can make a record its own partner: deleting the partner would free the
    // record itself.
    t.Step(V::After(45), [](TLehrerVE& x, int) {
      // Ids are compared, so the test does not need the partner record itself, which may stand
      // further down in the list.
      if (x.partner_.ID() == x.ID()) x.partner_.SetNode(nullptr);
    });
    link(t, [](TLehrerVE& x) -> TNodeLink& { return x.art_; }, V::After(100));
    link(t, [](TLehrerVE& x) -> TNodeLink& { return x.qualitaet_; }, V::After(100));
    // In files before version 76 the stored change kind of an extra lesson is replaced by direct
    // cover, which the searches for an occupied teacher or room look up at Datum and Position.
    t.Step(V::Before(76), [](TLehrerVE& x, int) {
      if (x.Typ == vetyp::Zusatz) x.Merkmal = vemerkmal::Vertretung;
    });
    return t;
  }();
  return table;
}

// The version picks the table entries that apply, so it has to be the one the file was written
// with.
void TLehrerVE::LoadFromReader(TReader& reader, int version) {
  Fields().Read(reader, *this, version);
}
void TLehrerVE::SaveToWriter(TWriter& writer) const { Fields().Write(writer, *this); }

const FieldTable<TKlassenVE>& TKlassenVE::Fields() {
  static const FieldTable<TKlassenVE> table = [] {
    FieldTable<TKlassenVE> t(PlanFileVersion);
    vElementTeil(t);
    t.Add<filer::Double>(&TKlassenVE::VonDatum);
    t.Add<filer::Double>(&TKlassenVE::BisDatum);
    // Absences up to version 27 cover whole days: both periods stay 0, which stands for the full
    // day at that end.
    t.Add<filer::Integer>(&TKlassenVE::VonPosition, V::After(27));
    t.Add<filer::Integer>(&TKlassenVE::BisPosition, V::After(27));
    link(t, [](TKlassenVE& x) -> TNodeLink& { return x.klasse_; });
    t.Custom(
        V::All(), [](TReader& r, TKlassenVE& x, int) { x.Verknuepfungen.LoadFromReader(r); },
        [](TWriter& w, const TKlassenVE& x, int) { x.Verknuepfungen.SaveToWriter(w); },
        filer::Integer::MinBytes);
    return t;
  }();
  return table;
}

void TKlassenVE::LoadFromReader(TReader& reader, int version) {
  Fields().Read(reader, *this, version);
}
void TKlassenVE::SaveToWriter(TWriter& writer) const { Fields().Write(writer, *this); }

const FieldTable<TRaumVE>& TRaumVE::Fields() {
  static const FieldTable<TRaumVE> table = [] {
    FieldTable<TRaumVE> t(PlanFileVersion);
    vElementTeil(t);
    t.Add<filer::Double>(&TRaumVE::VonDatum);
    t.Add<filer::Double>(&TRaumVE::BisDatum);
    t.Add<filer::Integer>(&TRaumVE::VonPosition, V::After(27));
    t.Add<filer::Integer>(&TRaumVE::BisPosition, V::After(27));
    link(t, [](TRaumVE& x) -> TNodeLink& { return x.raum_; });
    // The reason is stored from version 37 on; older room absences are left without one.
    link(t, [](TRaumVE& x) -> TNodeLink& { return x.grund_; }, V::After(36));
    return t;
  }();
  return table;
}

void TRaumVE::LoadFromReader(TReader& reader, int version) { Fields().Read(reader, *this, version); }
void TRaumVE::SaveToWriter(TWriter& writer) const { Fields().Write(writer, *this); }

const FieldTable<TZurueckVE>& TZurueckVE::Fields() {
  static const FieldTable<TZurueckVE> table = [] {
    FieldTable<TZurueckVE> t(PlanFileVersion);
    vElementTeil(t);
    t.Add<filer::Date>(&TZurueckVE::Datum);
    t.Add<filer::Date>(&TZurueckVE::Datum, V::Before(28));  // old files: a second date wins
    t.Add<filer::Byte>(&TZurueckVE::Monat);
    t.Add<filer::Int32>(&TZurueckVE::Stunden);
    link(t, [](TZurueckVE& x) -> TNodeLink& { return x.lehrer_; });
    // Stored from version 45 on, the first version whose resets LoadVertretungslisten reads.
    // RestoreZurueckgesetzte finds the resets of an absence by this link.
    link(t, [](TZurueckVE& x) -> TNodeLink& { return x.klassenVE_; }, V::After(44));
    return t;
  }();
  return table;
}

void TZurueckVE::LoadFromReader(TReader& reader, int version) {
  Fields().Read(reader, *this, version);
}
void TZurueckVE::SaveToWriter(TWriter& writer) const { Fields().Write(writer, *this); }

const FieldTable<TAnrechenStd>& TAnrechenStd::Fields() {
  static const FieldTable<TAnrechenStd> table = [] {
    FieldTable<TAnrechenStd> t(PlanFileVersion);
    // Credited hours are not nodes and have no id, info text or remark, so vElementTeil is left
    // out and the record starts with its teacher link.
    link(t, [](TAnrechenStd& x) -> TNodeLink& { return x.lehrer_; });
    t.Add<filer::Double>(&TAnrechenStd::Datum);
    t.Add<filer::Integer>(&TAnrechenStd::Position);
    t.Add<filer::Integer>(&TAnrechenStd::Stunden);
    return t;
  }();
  return table;
}

void TAnrechenStd::LoadFromReader(TReader& reader, int version) {
  Fields().Read(reader, *this, version);
}
void TAnrechenStd::SaveToWriter(TWriter& writer) const { Fields().Write(writer, *this); }

}  // namespace tessera
