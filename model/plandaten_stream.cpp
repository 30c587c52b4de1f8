// The stream forms of appointments, elements and the element list, declared as field tables
// by format version. Writers write the current version.
#include <fmt/printf.h>

#include "foundation/io/fieldtable.h"
#include "model/altcodes.h"
#include "model/ladewerte.h"
#include "model/plan.h"
#include "model/plandaten.h"
#include "model/planversion.h"
#include "model/schluessel.h"
#include "model/stammdaten_klassen.h"

namespace tessera {

namespace {

using V = Versions;

// Files up to version 32 had the codes of the week kinds X and Y the other way round.
int32_t swapXY(int32_t kind) { return kind == -1 ? -2 : kind == -2 ? -1 : kind; }

// A stand-alone link of the record, 4 raw bytes.
template <class R, class Get>
void link(FieldTable<R>& t, Get get, Versions in = {}) {
  // The getter is captured by value, because the lambdas live on in a static table after this call
  // has returned. The 4 is the least size of the field, which the loaders use to judge whether a
  // count can fit the data.
  t.Custom(
      in, [get](TReader& r, R& x, int) { get(x).LoadFromReader(r); },
      [get](TWriter& w, const R& x, int) { get(const_cast<R&>(x)).SaveToWriter(w); }, 4);
}

template <class R, class Get>
void linkSet(FieldTable<R>& t, Get get, Versions in = {}) {
  // A set varies in length, so only the smallest size of one integer is counted for it.
  t.Custom(
      in, [get](TReader& r, R& x, int) { get(x).LoadFromReader(r); },
      [get](TWriter& w, const R& x, int) { get(const_cast<R&>(x)).SaveToWriter(w); },
      filer::Integer::MinBytes);
}

// The entry at an index of a key directory; nothing outside it.
TSchluesselEintrag* entryAt(TSchluesselVerzeichnis& dir, int64_t index) {
  // The index stays 64 bits wide until it is checked, so the cast to int cannot lose anything.
  return index >= 0 && index < dir.Count() ? dir[static_cast<int>(index)] : nullptr;
}

// Old files store course kinds as codes or indices; an index outside the directory selects
// its first entry.
void setUnterrichtsartIndex(TVeranstaltung& v, int64_t index) {
  TSchluesselVerzeichnis& dir = v.GetPlan().SchluesselVerzeichnisse().Unterrichtsarten();
  TSchluesselEintrag* e = entryAt(dir, index);
  // With an empty directory there is no first entry, and the event is left without a course kind.
  v.SetUnterrichtsart(e ? e : (dir.Empty() ? nullptr : dir[0]));
}

// Unlike the course kind, an index outside the directory gives no status at all, not the first
// entry.
void setFachstatusIndex(TVeranstaltung& v, int64_t index) {
  v.SetFachstatus(entryAt(v.GetPlan().SchluesselVerzeichnisse().Fachstatus(), index));
}

int unterrichtsartIndex(const TVeranstaltung& v) {
  auto& x = const_cast<TVeranstaltung&>(v);
  return x.GetPlan().SchluesselVerzeichnisse().Unterrichtsarten().IndexOf(x.GetUnterrichtsart());
}

int fachstatusIndex(const TVeranstaltung& v) {
  auto& x = const_cast<TVeranstaltung&>(v);
  return x.GetPlan().SchluesselVerzeichnisse().Fachstatus().IndexOf(x.GetFachstatus());
}

// The first old code in from..to that reads back as the index; `from` where none does.
template <class Translate>
int oldCodeOf(int index, int from, int to, Translate translate) {
  // Reverses a translation by trying each code. Several old codes may lead to the same index; the
  // first is as good as the others, since it reads back as the same entry.
  for (int c = from; c <= to; ++c)
    if (translate(c) == index) return c;
  return from;
}

// The course-kind code of files before version 47.
int altUnterrichtsartCode(const TVeranstaltung& v) {
  // Chains the two translations in the same order as the reader for versions 20 to 46, so that the
  // code found here leads back to the same index.
  return oldCodeOf(unterrichtsartIndex(v), 0, 255, [](int c) {
    return altcodes::TranslateUnterrichtsartCode(altcodes::TranslateAltUnterrichtsart(c));
  });
}

}  // namespace

// ---- appointments ----

const FieldTable<TTermin>& TTermin::Fields() {
  // The table is built once, on the first call. The order of its rows is the order of the fields
  // in the file, for reading and writing, so a row must not be moved. The version range decides
  // whether a row applies to a given file.
  static const FieldTable<TTermin> table = [] {
    FieldTable<TTermin> t(PlanFileVersion);
    t.Custom(
        V::After(5), [](TReader& r, TTermin& x, int) { x.TNode::LoadFromReader(r); },
        [](TWriter& w, const TTermin& x, int) { x.TNode::SaveToWriter(w); }, 4);
    // Up to version 5 the row above does not apply, so no ID comes from the file and one is drawn
    // here.
    t.Step(V::Until(5), [](TTermin& x, int) {
      // The separate counter; the node stays registered under 0.
      if (x.ID() == 0) x.SetID(x.GetPlan().NextTerminID());
    });
    // The stored owner is read but not trusted: the element whose list holds the
    // appointment owns it.
    t.Custom(
        V::All(),
        [](TReader& r, TTermin& x, int) {
          // The owner is remembered before the read overwrites the link. An appointment without an
          // owner keeps the stored one.
          TElement* owner = x.GetElement();
          x.element_.LoadFromReader(r);
          if (owner) x.element_.SetNode(owner);
        },
        [](TWriter& w, const TTermin& x, int) { x.element_.SaveToWriter(w); }, 4);
    t.Add<filer::Byte>(&TTermin::tag_);
    t.Add<filer::Int32>(&TTermin::Position);
    t.Add<filer::Int32>(&TTermin::Einheit);
    t.Add<filer::Int32>([](auto& x) -> auto& { return x.Dauer.Positionen; });
    t.Add<filer::Int32>([](auto& x) -> auto& { return x.Dauer.Einheiten; });
    t.Add<filer::Byte>(&TTermin::Flags);
    // Runs once day, position, length and flags are in; the rows below have not been read at this
    // point.
    t.Step(V::All(), [](TTermin& x, int) { CheckTerminWerte(x); });
    t.Add<filer::Integer>(&TTermin::WochenTyp, V::After(32));
    // The exchange is its own inverse (-1 becomes -2 and -2 becomes -1, 3 stays 3), so the same
    // function decodes and encodes.
    t.Add<filer::Integer>(&TTermin::WochenTyp, V::Until(32)).Decode(swapXY).Encode(swapXY);
    t.Add<filer::Integer>(&TTermin::WochenNr);
    link(t, [](TTermin& x) -> TNodeLink& { return x.raum_; });
    link(t, [](TTermin& x) -> TNodeLink& { return x.lehrer_; }, V::From(4));
    // Before version 4 an appointment has no teacher of its own and takes the element's. This
    // works only because the element's table reads its teacher before its appointments.
    t.Step(V::Before(4), [](TTermin& x, int) {
      if (TElement* e = x.GetElement()) x.lehrer_.SetNode(e->GetLehrer());
    });
    link(t, [](TTermin& x) -> TNodeLink& { return x.bereich_; }, V::After(6));
    return t;
  }();
  return table;
}

// The table writes tag_ directly, so the change of day is reported once the read is done.
void TTermin::LoadFromReader(TReader& reader, int version) {
  Fields().Read(reader, *this, version);
  tagGeaendert();
}

void TTermin::LoadFromReader(TReader& reader) { LoadFromReader(reader, PlanFileVersion); }

void TTermin::SaveToWriter(TWriter& writer) const { Fields().Write(writer, *this); }

void TTermine::LoadFromReader(TReader& reader, int version) {
  const int32_t count = reader.ReadInteger();
  if (count < 0) throw EReadError(msg::ReadError);
  // The count is checked before anything is created.
  CheckWert("Terminanzahl", count, 0, MaxTermineProElement);
  // The product is formed in 64 bits so that it cannot overflow. A count that the remaining data
  // cannot hold even at the smallest record size is stopped before the loop.
  reader.CheckAvailable(int64_t{count} * TTermin::Fields().MinBytes(version));
  for (int32_t i = 0; i < count; ++i) {
    // The owner is passed in at construction, as the appointment's table relies on it to replace
    // the stored one.
    auto t = std::make_unique<TTermin>(*net_, element_);
    TTermin* raw = t.get();
    Add(std::move(t));  // owned before it reads, so that a read error frees it
    raw->LoadFromReader(reader, version);
  }
}

void TTermine::LoadFromReader(TReader& reader) { LoadFromReader(reader, PlanFileVersion); }

// Takes a version because the appointments sit inside the element's record and have to follow the
// version in which that is written.
void TTermine::SaveToWriter(TWriter& writer, int version) const {
  writer.WriteInteger(Count());
  for (const TTermin* t : *this) TTermin::Fields().WriteVersion(writer, *t, version);
}

// ---- elements ----

const FieldTable<TElement>& TElement::Fields() {
  static const FieldTable<TElement> table = [] {
    using E = TElement;
    // Locks are stored with these rows alone; course events put them at the head of their own
    // record. A change here therefore alters both.
    FieldTable<E> t(PlanFileVersion);
    t.Custom(
        V::All(), [](TReader& r, E& x, int) { x.TNode::LoadFromReader(r); },
        [](TWriter& w, const E& x, int) { x.TNode::SaveToWriter(w); }, 4);
    // In version 1 the block link stands further back, in the course event's rows. The subject
    // link below is split in the same way at version 112.
    link(t, [](E& x) -> TNodeLink& { return x.block_; }, V::After(1));
    link(t, [](E& x) -> TNodeLink& { return x.fach_; }, V::After(112));
    // The single class of the oldest files joins the class at once.
    t.Custom(
        V::Until(60),
        [](TReader& r, E& x, int) {
          const int32_t id = rawio::ReadInt32(r);
          // The class has to be in the net already. An ID that leads to no class gives null, which
          // AddKlasse ignores.
          x.AddKlasse(dynamic_cast<TKlasse*>(x.Net().Find(id)));
        },
        [](TWriter& w, const E& x, int) {
          // This old form has room for one class, so only the first is written.
          rawio::WriteInt32(w, x.klassen_.Count() > 0 ? x.klassen_.GetID(0) : NoNodeID);
        },
        4);
    // Versions 61 to 112 have four bytes here that are passed over on reading and filled with
    // NoNodeID on writing.
    t.Skip<filer::Int32>(V::Between(61, 112), NoNodeID);
    linkSet(t, [](E& x) -> TNodeLinkSet& { return x.klassen_; }, V::After(60));
    link(t, [](E& x) -> TNodeLink& { return x.lehrer_; });
    link(t, [](E& x) -> TNodeLink& { return x.raum_; });
    // Must stay behind the teacher link: appointments from before version 4 copy the teacher while
    // they are read.
    t.Custom(
        V::All(), [](TReader& r, E& x, int v) { x.Termine.LoadFromReader(r, v); },
        [](TWriter& w, const E& x, int v) { x.Termine.SaveToWriter(w, v); },
        filer::Integer::MinBytes);
    link(t, [](E& x) -> TNodeLink& { return x.periode_; });
    // Before version 3 these seven bytes are skipped and no week mask is read; the two ranges meet
    // without overlap.
    t.Skip<filer::Bytes<7>>(V::Before(3));
    t.Add<filer::UInt64>(&E::Wochenmaske, V::From(3));
    t.Add<filer::Integer>(&E::WochenTyp, V::After(32));
    t.Add<filer::Integer>(&E::WochenTyp, V::Until(32)).Decode(swapXY).Encode(swapXY);
    t.Add<filer::Integer>(&E::Zusatzwert);
    t.Add<filer::String>(&E::Bemerkung);
    return t;
  }();
  return table;
}

void TElement::LoadFromReader(TReader& reader, int version) {
  Fields().Read(reader, *this, version);
}

void TElement::LoadFromReader(TReader& reader) { LoadFromReader(reader, PlanFileVersion); }

void TElement::SaveToWriter(TWriter& writer) const { Fields().Write(writer, *this); }

// ---- course events ----

const FieldTable<TVeranstaltung>& TVeranstaltung::Fields() {
  static const FieldTable<TVeranstaltung> table = [] {
    using E = TVeranstaltung;
    FieldTable<E> t(PlanFileVersion);
    t.Include(TElement::Fields());
    // Up to version 112 the subject belongs to the course event's rows and follows the whole
    // element part; later it is among the element's rows.
    link(t, [](E& x) -> TNodeLink& { return x.FachLink(); }, V::Until(112));

    // Subject status: a link today, an index or an old code before.
    link(t, [](E& x) -> TNodeLink& { return x.fachstatus_; }, V::From(101));
    // The version ranges of the status do not overlap, so one row applies to a file: a link from
    // 101, a 32-bit index for 51 to 100, a one-byte index for 47 to 50, and a translated code
    // before 47.
    t.Custom(
        V::Between(51, 100),
        [](TReader& r, E& x, int) { setFachstatusIndex(x, rawio::ReadInt32(r)); },
        [](TWriter& w, const E& x, int) { rawio::WriteInt32(w, fachstatusIndex(x)); },
        4);
    t.Custom(
        V::Between(47, 50),
        [](TReader& r, E& x, int) { setFachstatusIndex(x, rawio::ReadByte(r)); },
        [](TWriter& w, const E& x, int) { rawio::WriteByte(w, uint8_t(fachstatusIndex(x))); },
        1);
    t.Custom(
        V::Before(47),
        [](TReader& r, E& x, int) {
          setFachstatusIndex(x, altcodes::TranslateAltFachstatus(rawio::ReadByte(r)));
        },
        [](TWriter& w, const E& x, int) {
          // Tries every value a byte can hold to find a code that the reader turns back into this
          // status.
          rawio::WriteByte(w, uint8_t(oldCodeOf(fachstatusIndex(x), 0, 255,
                                                altcodes::TranslateAltFachstatus)));
        },
        1);
    // Before version 114 the directory's first entry is taken as "no status" and becomes a null
    // link. The test for an empty directory protects the access to entry 0.
    t.Step(V::Before(114), [](E& x, int) {
      TSchluesselVerzeichnis& dir = x.GetPlan().SchluesselVerzeichnisse().Fachstatus();
      if (!dir.Empty() && x.GetFachstatus() == dir[0]) x.SetFachstatus(nullptr);
    });

    t.Add<filer::Integer>(&E::Kursnummer);

    // Course kind: a link today, an index or an old code before.
    link(t, [](E& x) -> TNodeLink& { return x.unterrichtsart_; }, V::From(101));
    // The course kind is divided by version like the status, with one more cut at 20. These rows
    // store integers and not bytes.
    t.Custom(
        V::Between(51, 100),
        [](TReader& r, E& x, int) { setUnterrichtsartIndex(x, r.ReadInteger()); },
        [](TWriter& w, const E& x, int) { w.WriteInteger(unterrichtsartIndex(x)); },
        filer::Integer::MinBytes);
    t.Custom(
        V::Between(47, 50),
        [](TReader& r, E& x, int) {
          setUnterrichtsartIndex(x, altcodes::TranslateUnterrichtsartCode(r.ReadInteger()));
        },
        [](TWriter& w, const E& x, int) {
          // 0 reads as the first entry.
          w.WriteInteger(
              oldCodeOf(unterrichtsartIndex(x), 0, 23, altcodes::TranslateUnterrichtsartCode));
        },
        filer::Integer::MinBytes);
    // Two translations in a row: the old code first becomes a newer code, and that becomes the
    // directory index.
    t.Custom(
        V::Between(20, 46),
        [](TReader& r, E& x, int) {
          setUnterrichtsartIndex(x, altcodes::TranslateUnterrichtsartCode(
                                        altcodes::TranslateAltUnterrichtsart(r.ReadInteger())));
        },
        [](TWriter& w, const E& x, int) { w.WriteInteger(altUnterrichtsartCode(x)); },
        filer::Integer::MinBytes);
    t.Custom(
        V::Before(20),
        [](TReader& r, E& x, int) {
          // The addition is done in 64 bits, because adding 1 to the largest int would be
          // undefined. A stored 2 means code 3, and the writer turns 3 back into 2.
          const int64_t code = int64_t{r.ReadInteger()} + 1;
          setUnterrichtsartIndex(
              x, altcodes::TranslateUnterrichtsartCode(
                     altcodes::TranslateAltUnterrichtsart(static_cast<int>(code))));
        },
        [](TWriter& w, const E& x, int) {
          // Stored one below the code.
          w.WriteInteger(altUnterrichtsartCode(x) - 1);
        },
        filer::Integer::MinBytes);

    // Applies to version 1 alone; from version 2 the element's rows hold the block link.
    link(t, [](E& x) -> TNodeLink& { return x.BlockLink(); }, V::Between(1, 1));
    // The old state byte has a field of its own, because the last step of this table still needs
    // one of its bits.
    t.Add<filer::Byte>(&E::altZustand_, V::Before(46));
    t.Add<filer::Byte>(&E::Status, V::From(46));
    // Files before version 21 have no such texts, so they are derived from the teacher and room
    // that the element's rows have already read.
    t.Step(V::Before(21), [](E& x, int) {
      x.LehrerText = GetKuerzelText(x.GetLehrer());
      x.RaumText = GetKuerzelText(x.GetRaum());
    });
    t.Add<filer::String>(&E::LehrerText, V::From(21));
    t.Add<filer::String>(&E::RaumText, V::From(21));
    linkSet(t, [](E& x) -> TNodeLinkSet& { return x.MoeglicheRaeume; });
    t.Add<filer::Integer>(&E::SchuelerVorgabe);
    t.Add<filer::Integer>(&E::SchuelerMin, V::After(56));
    t.Add<filer::Integer>(&E::SchuelerMax, V::After(56));
    // Adds the rows for the class factor, then for the teacher factor, each with numerator before
    // denominator. f is captured by value, since the loop variable is gone when the table is used.
    for (TBruch E::*f : {&E::KlassenFaktor, &E::LehrerFaktor}) {
      auto zaehler = [f](auto& x) -> auto& { return (x.*f).Zaehler; };
      auto nenner = [f](auto& x) -> auto& { return (x.*f).Nenner; };
      t.Add<filer::Integer>(zaehler, V::Before(32));
      // The numerator changes to a floating-point value at version 32 and the denominator only at
      // 33, so a version 32 file holds one of each.
      t.Add<filer::Single>(zaehler, V::From(32));
      t.Add<filer::Integer>(nenner, V::Before(33));
      t.Add<filer::Single>(nenner, V::From(33));
    }
    t.Skip<filer::Byte>(V::Before(48));
    // The flags are stored low byte first, whatever the machine's own order: 0x0103 is written as
    // 03 01 and read back as 3 | 1 << 8 = 259.
    t.Add<filer::Bytes<2>>(&E::VFlags, V::From(48))
        .Decode([](std::array<uint8_t, 2> b) { return uint16_t(b[0] | b[1] << 8); })
        .Encode([](uint16_t f) { return std::array<uint8_t, 2>{uint8_t(f), uint8_t(f >> 8)}; });
    t.Add<filer::Integer>(&E::Reserviert1);
    t.Add<filer::Byte>(&E::Zusatzwert1);
    t.Add<filer::Byte>(&E::Zusatzwert2);
    t.Add<filer::Byte>(&E::TageErlaubt);
    t.Add<filer::Int32>([](auto& x) -> auto& { return x.WochenDauer.Positionen; });
    t.Add<filer::Int32>([](auto& x) -> auto& { return x.WochenDauer.Einheiten; });
    // Checks the weekly length as soon as both halves are read. It needs the plan's settings, so
    // the element must belong to a plan while loading.
    t.Step(V::All(), [](E& x, int) { CheckWochenDauer(x, x.Eigenschaft()); });
    t.Add<filer::Integer>(&E::Reserviert2);
    t.Add<filer::Integer>(&E::Reserviert3);
    t.Add<filer::String>(&E::NummerText, V::After(51));
    t.Add<filer::Double>(&E::GueltigVon, V::After(70));
    t.Add<filer::Double>(&E::GueltigBis, V::After(70));
    t.Add<filer::String>(&E::Zusatztext, V::After(78));
    link(t, [](E& x) -> TNodeLink& { return x.ReserviertLink; }, V::After(80));
    t.Add<filer::String>(&E::DifferenzierungsKuerzel, V::After(107));
    // Files up to version 120 do not hold these fields; after such a load they still have the
    // values from construction.
    link(t, [](E& x) -> TNodeLink& { return x.unterrichtsform_; }, V::After(120));
    link(t, [](E& x) -> TNodeLink& { return x.unterrichtskategorie_; }, V::After(120));
    link(t, [](E& x) -> TNodeLink& { return x.schulform_; }, V::After(120));
    link(t, [](E& x) -> TNodeLink& { return x.unterrichtsmerkmal_; }, V::After(120));
    t.Add<filer::String>(&E::Lehrerrolle, V::After(120));
    t.Add<filer::String>(&E::Merkmale, V::After(120));
    link(t, [](E& x) -> TNodeLink& { return x.fachschwerpunkt_; }, V::After(123));
    // In files before version 46 the flag is bit 3 of the old state byte: 0x0A (8 + 2) sets it,
    // 0x02 does not.
    t.Step(V::Until(45), [](E& x, int) { x.SetBeifach(x.altZustand_ & (1 << 3)); });
    return t;
  }();
  return table;
}

// One table covers the whole record, the element's part included, so TElement's loader must not be
// called as well.
void TVeranstaltung::LoadFromReader(TReader& reader, int version) {
  Fields().Read(reader, *this, version);
}

void TVeranstaltung::SaveToWriter(TWriter& writer) const { Fields().Write(writer, *this); }

// ---- the element list ----

namespace {

// These values are part of the file format and must agree with AddElement, which tests for 1
// directly.
constexpr int32_t KindVeranstaltung = 0;
constexpr int32_t KindSperrung = 1;

}  // namespace

void TElementliste::LoadFromReader(TReader& reader, int version) {
  // As with the appointments, the count is tested against the remaining data before any element is
  // made.
  const int32_t count = reader.ReadInteger();
  if (count < 0) throw EReadError(msg::ReadError);
  // Each item is a kind and at least a lock's record.
  reader.CheckAvailable(int64_t{count} *
                        (filer::Integer::MinBytes + TElement::Fields().MinBytes(version)));
  for (int32_t i = 0; i < count; ++i) {
    const int32_t kind = reader.ReadInteger();
    // AddElement would turn an unknown kind into a course event and read the wrong record, so the
    // load stops here.
    if (kind != KindVeranstaltung && kind != KindSperrung)
      throw EReadError(fmt::sprintf(
          "Die Planelemente der Datei sind beschädigt: unbekannte Elementart %d.", kind));
    // The list owns the element before its fields are read, so an error during the read does not
    // leak it.
    TElement* e = AddElement(kind);
    e->LoadFromReader(reader, version);
  }
}

void TElementliste::LoadFromReader(TReader& reader) { LoadFromReader(reader, PlanFileVersion); }

namespace {

// A lock without appointments that no record links any more carries nothing: it is not
// written, so that the locks made on demand cannot pile up over save and load cycles.
bool isLeftOverLock(TElement& e) {
  // All three conditions are needed: an empty lock that a record still links to must be written,
  // or that link would lead nowhere after loading.
  return e.IstSperrung && e.GetTerminCount() == 0 && e.Net().LinkCountTo(e.ID()) == 0;
}

}  // namespace

// The number of elements stands before them, so the list is walked twice. Both passes must use the
// same test, or the count would not match the records that follow.
void TElementliste::SaveToWriter(TWriter& writer) {
  int32_t count = 0;
  for (TElement* e : *this) count += !isLeftOverLock(*e);
  writer.WriteInteger(count);
  for (TElement* e : *this) {
    if (isLeftOverLock(*e)) continue;
    // Compares the exact type, so a class derived from TSperrung would be stored as a course
    // event.
    writer.WriteInteger(typeid(*e) == typeid(TSperrung) ? KindSperrung : KindVeranstaltung);
    e->SaveToWriter(writer);
  }
}

}  // namespace tessera
