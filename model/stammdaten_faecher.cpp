/*
 * Counts student choices of a subject, builds subject names by course kind and keeps subject
 * combinations in three link sets, one for each kind. In the names, kind 1 gives lower case and
 * kind 2 upper case. Both record types are stored through static field tables that begin with the
 * base class's fields. The subject's table also converts older files, for which the record's net
 * must already have a plan, since status values are resolved in that plan's directory.
 */
#include "model/stammdaten_faecher.h"

#include "foundation/core/text.h"
#include "model/plan.h"

namespace tessera {

// ---- TFach ----

TFach::TFach(ObjectNet& net)
    : TPlanStammdatum(net), Fachraeume(net), fachstatus_(net), sollKonto_(net) {}

// Counts choices, not students: a student with two matching choices adds 2. Without a class the
// result is 0.
int TFach::CountKurswahlen(const TKlasse* klasse, int kind) const {
  if (!klasse) return 0;
  int n = 0;
  for (TSchueler* s : klasse->Schueler)
    for (TKurswahl* c : s->Kurswahlen)
      if (c->GetFach() == this && c->GetKursart() == kind) ++n;
  return n;
}

// Walks the students of all classes in the plan and stops at the first choice found.
bool TFach::HasKurswahlen() const {
  for (TKlasse* k : GetPlan().Klassen())
    for (TSchueler* s : k->Schueler)
      if (s->Kurswahlen.FindByFach(this)) return true;
  return false;
}

void TFach::AddFachraum(TRaum* room) { Fachraeume.Add(room); }

void TFach::InsertFachraum(int index, TRaum* room) { Fachraeume.Insert(index, room); }

std::string TFach::GetFachraeumeText() const { return JoinKuerzel(Fachraeume); }

std::string GetFachKuerzelFuerKursart(const TFach* fach, const TSchluesselEintrag* unterrichtsart) {
  // Must come first, since the course kind is looked up through the subject's plan. For a subject
  // "Ma", code 1 gives "ma", code 2 gives "MA" and any other code "Ma".
  if (!fach) return {};
  switch (fach->GetPlan().SchluesselVerzeichnisse().GetUnterrichtsartCode(unterrichtsart)) {
    case 1: return text::lowerCase(fach->Kuerzel);
    case 2: return text::upperCase(fach->Kuerzel);
    default: return fach->Kuerzel;
  }
}

// ---- TFachkombination ----

TFachkombination::TFachkombination(ObjectNet& net)
    : TStammdatum(net),
      faecher_{TLinkSetOf<TFach>(net), TLinkSetOf<TFach>(net), TLinkSetOf<TFach>(net)} {}

// The public methods that take a kind reach the sets through here, so a kind such as 3 or -1
// throws instead of indexing past the array.
TLinkSetOf<TFach>& TFachkombination::set(int kind) {
  if (kind < 0 || kind > 2) tessera::detail::throwListIndexError(kind);
  return faecher_[static_cast<size_t>(kind)];
}

const TLinkSetOf<TFach>& TFachkombination::set(int kind) const {
  // Shares the range check with the overload above; nothing is changed through the cast.
  return const_cast<TFachkombination*>(this)->set(kind);
}

void TFachkombination::AddFach(TFach* fach, int kind) { set(kind).Add(fach); }

bool TFachkombination::ContainsFach(const TFach* fach, int kind) const {
  return set(kind).Contains(fach);
}

bool TFachkombination::HasFach(const TFach* fach) const {
  return ContainsFach(fach, 0) || ContainsFach(fach, 1) || ContainsFach(fach, 2);
}

// With advanced subjects De and Ma and the basic subject Ku, lkgk gives "DE, MA, ku". Set 0 does
// not appear in that form.
std::string TFachkombination::GetFaecherText(bool lkgk) const {
  if (!lkgk) return JoinKuerzel(set(0));
  std::string out;
  auto append = [&](const std::string& s) {
    if (!out.empty()) out += ", ";
    out += s;
  };
  for (int i = 0; i < FachCount(2); ++i) append(text::upperCase(GetKuerzelText(GetFach(i, 2))));
  for (int i = 0; i < FachCount(1); ++i) append(text::lowerCase(GetKuerzelText(GetFach(i, 1))));
  return out;
}

}  // namespace tessera

#include "foundation/io/fieldtable.h"
#include "model/altcodes.h"
#include "model/stammdaten_felder.h"

namespace tessera {

namespace {
using V = Versions;
using felder::Unveraendert;
using felder::AltFachstatus;
}  // namespace

const FieldTable<TFach>& TFach::Fields() {
  static const FieldTable<TFach> table = [] {
    FieldTable<TFach> t(PlanFileVersion);
    t.Include(TPlanStammdatum::Fields());
    // Takes its argument as auto& so that one accessor serves the mutable record when reading and
    // the const one when writing.
    auto status = [](auto& f) -> auto& { return f.fachstatus_; };
    auto dir = [](TFach& f) -> TSchluesselVerzeichnis& {
      return f.GetPlan().SchluesselVerzeichnisse().Fachstatus();
    };
    // The version ranges of these four entries do not overlap and leave no gap, so a file's status
    // is read exactly once: version 60 takes the Int32 index, version 48 the byte, version 46 the
    // byte through AltFachstatus. A new range must keep this, or all later fields shift.
    felder::Link(t, status, V::After(100));
    felder::IndexLink<filer::Int32>(t, status, dir, Unveraendert, V::Between(51, 100));
    felder::IndexLink<filer::Byte>(t, status, dir, Unveraendert, V::Between(47, 50));
    felder::IndexLink<filer::Byte>(t, status, dir, AltFachstatus, V::Before(47));
    // The first status was the plain default, stored for "no status".
    t.Step(V::Before(114), [](TFach& f, int) {
      TSchluesselVerzeichnis& d = f.GetPlan().SchluesselVerzeichnisse().Fachstatus();
      // Relies on the status link set by the entries above, so the step must follow them. The
      // Empty test guards d[0]. A version 90 subject with the first status ends up with none;
      // version 114 keeps it.
      if (f.GetFachstatus() && !d.Empty() && f.GetFachstatus() == d[0]) f.SetFachstatus(nullptr);
    });
    // Files up to version 15 lack this and the next field, which then stay 0.
    t.Add<filer::Integer>(&TFach::Kategorie, V::After(15));
    t.Add<filer::Integer>(&TFach::Aufgabenbereich, V::After(15));
    t.Add<filer::Boolean>(&TFach::Hintergrund);
    t.Add<filer::Integer>(&TFach::Zahl1);
    t.Add<filer::Integer>(&TFach::Zahl2);
    t.Add<filer::Integer>(&TFach::Zahl3);
    felder::LinkSet(t, [](auto& f) -> auto& { return f.Fachraeume; });
    // Only the string encoding differs between this entry and the next: version 66 reads the short
    // form, version 67 the other, both at the same place in the stream.
    t.Add<felder::ShortString>(&TFach::Schluessel, V::Before(67));
    t.Add<filer::String>(&TFach::Schluessel, V::From(67));
    felder::Link(t, [](auto& f) -> auto& { return f.sollKonto_; });
    return t;
  }();
  return table;
}

void TFach::LoadFromReader(TReader& reader, int version) { Fields().Read(reader, *this, version); }

void TFach::SaveToWriter(TWriter& writer) const { Fields().Write(writer, *this); }

const FieldTable<TFachkombination>& TFachkombination::Fields() {
  static const FieldTable<TFachkombination> table = [] {
    FieldTable<TFachkombination> t(PlanFileVersion);
    t.Include(TStammdatum::Fields());
    // The sets are stored in the order 0, 1, 2. The lambda captures kind by value because the
    // static table outlives the loop variable.
    for (size_t kind = 0; kind < 3; ++kind)
      felder::LinkSet(t, [kind](auto& f) -> auto& { return f.faecher_[kind]; });
    return t;
  }();
  return table;
}

void TFachkombination::LoadFromReader(TReader& reader, int version) {
  Fields().Read(reader, *this, version);
}

void TFachkombination::SaveToWriter(TWriter& writer) const { Fields().Write(writer, *this); }

}  // namespace tessera
