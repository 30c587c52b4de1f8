/*
 * Turns classes, their students and the students' course choices into stream records and back, and
 * answers small questions about them. Each record type has one static field table that serves both
 * reading and writing, and the tables nest: the class table reads its students through the student
 * table, which reads the choices through the choice table. Version ranges pick the layout of old
 * files, and steps between the entries convert what was just read. Choices reach the key
 * directories and plan properties through student, class and plan, so those must be filled before
 * the classes are read. The old course mode is only marked while reading and converted by a
 * separate call later.
 */
#include "model/stammdaten_klassen.h"

#include <fmt/printf.h>

#include "foundation/core/errors.h"
#include "foundation/io/fieldtable.h"
#include "model/altcodes.h"
#include "model/plan.h"
#include "model/stammdaten_felder.h"

namespace tessera {

namespace {

using V = Versions;
using felder::Unveraendert;
using felder::AltFachstatus;

// Needs a choice whose student has a class, as nothing is checked on the way. An old index is
// looked up while it is read, so a directory still empty at that time would leave the link empty.
TSchluessel& schluesselOf(const TKurswahl& c) {
  return c.GetKlasse()->GetPlan().SchluesselVerzeichnisse();
}

}  // namespace

// ---- TKurswahl ----

const FieldTable<TKurswahl>& TKurswahl::Fields() {
  static const FieldTable<TKurswahl> table = [] {
    FieldTable<TKurswahl> t(PlanFileVersion);
    // Generic, because reading calls it with a mutable record and writing with a const one.
    auto status = [](auto& c) -> auto& { return c.fachstatus_; };
    auto statusDir = [](TKurswahl& c) -> TSchluesselVerzeichnis& {
      return schluesselOf(c).Fachstatus();
    };
    auto art = [](auto& c) -> auto& { return c.unterrichtsart_; };
    auto artDir = [](TKurswahl& c) -> TSchluesselVerzeichnis& {
      return schluesselOf(c).Unterrichtsarten();
    };
    felder::Link(t, [](auto& c) -> auto& { return c.fach_; });
    felder::Link(t, status, V::After(100));
    // The status has four layouts that do not overlap: version 101 holds a link, version 60 an
    // Int32 index, version 48 a byte index, and version 30 a byte that is translated first. Below
    // version 5 nothing is read and the link stays empty.
    felder::IndexLink<filer::Int32>(t, status, statusDir, Unveraendert, V::Between(51, 100));
    felder::IndexLink<filer::Byte>(t, status, statusDir, Unveraendert, V::Between(47, 50));
    felder::IndexLink<filer::Byte>(t, status, statusDir, AltFachstatus, V::Between(5, 46));
    // The first status was the plain default, stored for "no status".
    t.Step(V::Before(114), [](TKurswahl& c, int) {
      TSchluesselVerzeichnis& dir = schluesselOf(c).Fachstatus();
      // Stands after the status entries because it checks the link they set. A version 60 file
      // with index 0 links dir[0], which becomes empty here; index 1 stays. The emptiness test
      // must come before dir[0].
      if (c.GetFachstatus() && !dir.Empty() && c.GetFachstatus() == dir[0])
        c.SetFachstatus(nullptr);
    });
    t.Add<filer::Int32>(&TKurswahl::Kursnummer);
    // Unlike the status, a lesson kind of index 0 stays linked to the first entry.
    felder::IndexLink<filer::Byte>(t, art, artDir, Unveraendert, V::Before(116));
    felder::Link(t, art, V::From(116));
    felder::Link(t, [](auto& c) -> auto& { return c.veranstaltung_; }, V::After(5));
    t.Add<filer::Byte>(&TKurswahl::Flags, V::After(17));
    felder::Link(t, [](auto& c) -> auto& { return c.zusatzverweis_; }, V::After(106));
    t.Add<filer::String>(&TKurswahl::Merkmale, V::After(106));
    // Assignments to course elements hold only in plans matched with the state database.
    t.Step(V::All(), [](TKurswahl& c, int) {
      // Kursnummer is kept, so the choice falls back to assignment by subject, course kind and
      // number. This runs for current files too.
      if (c.GetKlasse()->GetPlan().Eigenschaft().UVID == -1) c.veranstaltung_.Set(nullptr);
    });
    return t;
  }();
  return table;
}

void TKurswahl::LoadFromReader(TReader& reader, int version) {
  Fields().Read(reader, *this, version);
}

void TKurswahl::SaveToWriter(TWriter& writer) const { Fields().Write(writer, *this); }

// Every link is bound to the net of the student's class, so the student must already have its
// class when a choice is made.
TKurswahl::TKurswahl(TSchueler& schueler)
    : schueler_(&schueler),
      fach_(schueler.GetKlasse()->Net()),
      fachstatus_(schueler.GetKlasse()->Net()),
      unterrichtsart_(schueler.GetKlasse()->Net()),
      veranstaltung_(schueler.GetKlasse()->Net()),
      zusatzverweis_(schueler.GetKlasse()->Net()) {}

TKlasse* TKurswahl::GetKlasse() const { return schueler_ ? schueler_->GetKlasse() : nullptr; }

void TKurswahl::SetFach(TFach* fach) { fach_.Set(fach); }

int TKurswahl::GetKursart() const {
  TKlasse* k = GetKlasse();
  // Without a class the result is 0, the same as for a plain course.
  if (!k) return 0;
  return k->GetPlan().SchluesselVerzeichnisse().GetUnterrichtsartCode(GetUnterrichtsart());
}

// Stores no number: the code is turned into the directory entry that GetKursart turns back.
// Without a class the lesson kind is cleared.
void TKurswahl::SetKursart(int kind) {
  TKlasse* k = GetKlasse();
  SetUnterrichtsart(k ? k->GetPlan().SchluesselVerzeichnisse().GetUnterrichtsartByCode(kind)
                      : nullptr);
}

// Number and element link are two separate ways to assign a course, so both must go. Subject,
// status and lesson kind stay.
void TKurswahl::ClearKurs() {
  Kursnummer = -1;
  veranstaltung_.Set(nullptr);
}

std::string TKurswahl::GetKursText() const {
  std::string text = GetFachKuerzelFuerKursart(GetFach(), GetUnterrichtsart());
  if (Kursnummer > 0) text += std::to_string(Kursnummer);
  return text;
}

// ---- TKurswahlen ----

TKurswahl* TKurswahlen::AddNew() {
  auto choice = std::make_unique<TKurswahl>(*schueler_);
  // Taken before the move, which leaves `choice` empty; the list owns the object from then on.
  TKurswahl* p = choice.get();
  Add(std::move(choice));
  return p;
}

// Returns the first match in choice order. A null subject finds the first choice whose subject
// link gives none.
TKurswahl* TKurswahlen::FindByFach(const TFach* fach) const {
  for (TKurswahl* c : *this)
    if (c->GetFach() == fach) return c;
  return nullptr;
}

TKurswahl* TKurswahlen::FindByFachKursart(const TFach* fach, int kind) const {
  for (TKurswahl* c : *this)
    if (c->GetFach() == fach && c->GetKursart() == kind) return c;
  return nullptr;
}

void TKurswahlen::DeleteFach(const TNode* fach) {
  if (!fach) return;
  // Runs backwards because Delete moves the later items down: with matches at 1 and 2, deleting 1
  // first would put the second match at 1 and an upward loop would step over it. Comparing ids
  // lets the caller pass a node of any type.
  for (int i = Count() - 1; i >= 0; --i)
    if (Items(i)->fach_.ID() == fach->ID()) Delete(i);
}

// ---- TSchueler ----

TSchueler::TSchueler(TKlasse& klasse)
    : Kurswahlen(*this), klasse_(&klasse), stundentafel_(klasse.Net()), tutor_(klasse.Net()) {}

std::string TSchueler::GetName() const {
  if (!Nachname.empty() && !Vorname.empty()) return Nachname + ", " + Vorname;
  // At least one part is empty here; with both empty the name is empty too.
  return Nachname.empty() ? Vorname : Nachname;
}

const FieldTable<TSchueler>& TSchueler::Fields() {
  static const FieldTable<TSchueler> table = [] {
    FieldTable<TSchueler> t(PlanFileVersion);
    t.Add<filer::Integer>(&TSchueler::ID);
    t.Add<filer::String>(&TSchueler::Nachname);
    t.Add<filer::String>(&TSchueler::Vorname);
    t.Add<filer::String>(&TSchueler::Zusatz, V::After(10));
    // Each choice is made with this student before its fields are read, since its index entries
    // and steps need the way to the plan.
    felder::Owned(
        t, [](auto& s) -> auto& { return s.Kurswahlen; },
        [](TSchueler& s) { return std::make_unique<TKurswahl>(s); }, &TKurswahl::Fields);
    t.Add<filer::Integer>(&TSchueler::Wert1, V::After(15));
    felder::Link(t, [](auto& s) -> auto& { return s.stundentafel_; }, V::After(15));
    t.Add<filer::Integer>(&TSchueler::Wert2, V::After(17));
    t.Add<filer::String>(&TSchueler::Schluessel, V::After(23));
    t.Add<filer::String>(&TSchueler::Bemerkung, V::After(23));
    t.Add<filer::String>(&TSchueler::SchulNr, V::After(66));
    // The school number used to live in the further text.
    t.Step(V::Before(69), [](TSchueler& s, int) {
      // Copy first, then clear. In versions 67 and 68 this replaces the SchulNr read just above;
      // up to version 10 no Zusatz is read, so a new student's number ends up empty.
      s.SchulNr = s.Zusatz;
      s.Zusatz.clear();
    });
    felder::Link(t, [](auto& s) -> auto& { return s.tutor_; }, V::After(103));
    t.Add<filer::Integer>(&TSchueler::IDExtern, V::After(118));
    return t;
  }();
  return table;
}

void TSchueler::LoadFromReader(TReader& reader, int version) {
  Fields().Read(reader, *this, version);
}

void TSchueler::SaveToWriter(TWriter& writer) const { Fields().Write(writer, *this); }

// ---- TSchuelerliste ----

TSchueler* TSchuelerliste::AddNew() {
  auto s = std::make_unique<TSchueler>(*klasse_);
  TSchueler* p = s.get();
  Add(std::move(s));
  return p;
}

TSchueler* TSchuelerliste::FindByName(std::string_view text) const {
  for (TSchueler* s : *this)
    if (s->GetName() == text) return s;
  return nullptr;
}

// IDExtern starts at -1, so searching for -1 finds the first student without an external id.
TSchueler* TSchuelerliste::FindByIDExtern(int32_t value) const {
  for (TSchueler* s : *this)
    if (s->IDExtern == value) return s;
  return nullptr;
}

void TSchuelerliste::RemoveReferences(const TNode* obj) {
  for (TSchueler* s : *this) s->RemoveReferences(obj);
}

// ---- TBlockInfos ----

const FieldTable<TBlockInfo>& TBlockInfo::Fields() {
  static const FieldTable<TBlockInfo> table = [] {
    FieldTable<TBlockInfo> t(PlanFileVersion);
    t.Add<filer::Int32>(&TBlockInfo::Start);
    t.Add<filer::Int32>(&TBlockInfo::Anzahl);
    t.Add<filer::Int32>(&TBlockInfo::Farbe);
    return t;
  }();
  return table;
}

int TBlockInfos::IndexOfPosition(int32_t position) const {
  for (int i = 0; i < Count(); ++i) {
    const TBlockInfo* b = Items(i);
    // Both ends count: Start 5 and Anzahl 3 cover 5, 6 and 7, as 5 + 3 - 1 = 7. Anzahl 0 covers
    // nothing. The sum is done in 64 bits so that a Start near the int32_t limit cannot overflow.
    // Where ranges overlap, the first in the list wins.
    if (b->Start <= position && int64_t{position} <= int64_t{b->Start} + b->Anzahl - 1) return i;
  }
  return -1;
}

tessera::TColor TBlockInfos::GetFarbe(int32_t position) const {
  int i = IndexOfPosition(position);
  return i < 0 ? KeineFarbe : Items(i)->Farbe;
}

// ---- TKlasse ----

TKlasse::TKlasse(ObjectNet& net)
    : TPlanStammdatum(net),
      Schueler(*this),
      bloecke_{TLinkSetOf<TBlock>(net), TLinkSetOf<TBlock>(net), TLinkSetOf<TBlock>(net)},
      lehrer1_(net),
      lehrer2_(net),
      raum_(net),
      abteilung_(net),
      integrKlasse_(net),
      masterKlasse_(net),
      stundentafel_(net),
      periode_(net),
      gebaeude_(net),
      bildungsgang_(net),
      schulform_(net),
      schulstelle_(net),
      kursMerkmal_(net) {}

TLinkSetOf<TBlock>& TKlasse::GetBloecke(int kind) {
  // Checked before the cast to size_t, which would turn a negative kind into a huge index.
  if (kind < 0 || kind > 2) tessera::detail::throwListIndexError(kind);
  return bloecke_[static_cast<size_t>(kind)];
}

const TLinkSetOf<TBlock>& TKlasse::GetBloecke(int kind) const {
  // The cast is harmless because the other overload only picks an array element and changes
  // nothing.
  return const_cast<TKlasse*>(this)->GetBloecke(kind);
}

int TKlasse::BlockCount() const {
  return bloecke_[0].Count() + bloecke_[1].Count() + bloecke_[2].Count();
}

// Gives 2 only when LK/GK mode is set and at least one such block exists; mode 1, or mode 2 with
// both sets empty, gives 0.
int TKlasse::GetBlockmodus() const {
  return Kursmodus == 2 && (bloecke_[2].Count() > 0 || bloecke_[1].Count() > 0) ? 2 : 0;
}

std::string TKlasse::GetBlockinformationen() const {
  if (Kursmodus == 2)
    return fmt::sprintf("Schüler: %d - Anzahl der Blöcke: %d LK und %d GK", Schueler.Count(),
                        bloecke_[2].Count(), bloecke_[1].Count());
  return fmt::sprintf("Schüler: %d - Anzahl der Blöcke: %d", Schueler.Count(),
                      bloecke_[0].Count());
}

const FieldTable<TKlasse>& TKlasse::Fields() {
  static const FieldTable<TKlasse> table = [] {
    FieldTable<TKlasse> t(PlanFileVersion);
    t.Include(TPlanStammdatum::Fields());
    t.Add<filer::String>(&TKlasse::Merkmale, V::After(50));
    t.Add<filer::String>(&TKlasse::SchulNr, V::After(66));
    t.Add<filer::Byte>(&TKlasse::Kursmodus);
    // The stream holds the plain set, then LK, then GK. Sorting the kinds would swap LK and GK
    // blocks in existing files. `kind` is captured by value because the table outlives the loop.
    for (size_t kind : {0, 2, 1})
      felder::LinkSet(t, [kind](auto& k) -> auto& { return k.bloecke_[kind]; });
    felder::Owned(
        t, [](auto& k) -> auto& { return k.Schueler; },
        [](TKlasse& k) { return std::make_unique<TSchueler>(k); }, &TSchueler::Fields);
    felder::Link(t, [](auto& k) -> auto& { return k.lehrer1_; });
    felder::Link(t, [](auto& k) -> auto& { return k.lehrer2_; });
    felder::Link(t, [](auto& k) -> auto& { return k.raum_; });
    felder::Link(t, [](auto& k) -> auto& { return k.abteilung_; });
    felder::Link(t, [](auto& k) -> auto& { return k.periode_; }, V::After(9));
    felder::Link(t, [](auto& k) -> auto& { return k.integrKlasse_; });
    felder::Link(t, [](auto& k) -> auto& { return k.stundentafel_; });
    felder::Owned(
        t, [](auto& k) -> auto& { return k.Blockinformationen; },
        [](TKlasse&) { return std::make_unique<TBlockInfo>(); }, &TBlockInfo::Fields);
    t.Add<filer::Integer>(&TKlasse::Schuelerzahl, V::After(12));
    t.Add<filer::Byte>(&TKlasse::Flags, V::After(5));
    for (size_t i = 0; i < 6; ++i)
      t.Add<filer::Int32>([i](auto& k) -> auto& { return k.Zeitrahmen[i]; });
    t.Add<filer::Byte>(&TKlasse::Stufe, V::After(21));
    // These versions stored no Stufe. Bit 0 of Flags, read above, stands in for it: Flags 3 gives
    // 11, Flags 2 leaves the 0 of a new class.
    t.Step(V::Until(21), [](TKlasse& k, int) {
      if (k.Flags & 1) k.Stufe = 11;
    });
    felder::Link(t, [](auto& k) -> auto& { return k.bildungsgang_; }, V::After(100));
    felder::Link(t, [](auto& k) -> auto& { return k.schulform_; }, V::After(100));
    felder::Link(t, [](auto& k) -> auto& { return k.schulstelle_; }, V::After(100));
    felder::Link(t, [](auto& k) -> auto& { return k.gebaeude_; }, V::After(100));
    felder::Link(t, [](auto& k) -> auto& { return k.masterKlasse_; }, V::After(100));
    felder::Link(t, [](auto& k) -> auto& { return k.kursMerkmal_; }, V::After(120));
    // Only marks the class; Kursmodus keeps its old meaning until KonvertiereKursmodus runs.
    t.Step(V::Until(57), [](TKlasse& k, int) { k.kursmodusAlt_ = true; });
    return t;
  }();
  return table;
}

void TKlasse::LoadFromReader(TReader& reader, int version) {
  Fields().Read(reader, *this, version);
}

void TKlasse::SaveToWriter(TWriter& writer) const { Fields().Write(writer, *this); }

void TKlasse::KonvertiereKursmodus() {
  if (!kursmodusAlt_) return;
  // Cleared before converting, so a second call cannot raise a converted 1 to 2.
  kursmodusAlt_ = false;
  // Old mode 0 with plain blocks becomes 1 and old mode 1 becomes 2; mode 0 without blocks stays.
  // The `else` keeps a class just set to 1 from going on to 2.
  if (Kursmodus == 0 && GetBloecke(0).Count() > 0)
    SetKursmodus(1);
  else if (Kursmodus == 1)
    SetKursmodus(2);
}


}  // namespace tessera
