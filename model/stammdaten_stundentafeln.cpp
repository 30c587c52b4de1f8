/*
 * Keeps hour tables, searches and sums their entries, and reads and writes them in the layouts of
 * many file versions. A table owns its entries; an entry links to a subject and a lesson kind, and
 * the searches walk the list in order and compare these links by pointer. The field tables at the
 * end pick the layout by version range and turn old lesson-kind codes and durations into today's
 * form while loading.
 */
#include "model/stammdaten_stundentafeln.h"

#include "model/plan.h"
#include "model/zeitlib.h"

namespace tessera {

// Every link needs the net to find its target, so a link added to the class must be listed here
// too.
TStundentafelEintrag::TStundentafelEintrag(ObjectNet& net)
    : fach_(net),
      unterrichtsart_(net),
      unterrichtsform_(net),
      unterrichtskategorie_(net),
      lehrbereich_(net),
      stundentafelfach_(net),
      verweis1_(net),
      verweis2_(net) {}

// Drops every entry of the subject, not just the first. The loop runs backwards because Delete(i)
// moves the later entries down; going forwards would skip the one after each hit.
void TStundentafelEintraege::DeleteFach(const TNode* fach) {
  if (!fach) return;
  for (int i = Count() - 1; i >= 0; --i)
    if (Items(i)->fach_.ID() == fach->ID()) Delete(i);
}

TStundentafel::TStundentafel(ObjectNet& net)
    : TStammdatum(net), bildungsgang_(net), profil_(net) {}

TStundentafelEintrag* TStundentafel::AddEintrag(std::unique_ptr<TStundentafelEintrag> entry) {
  // The raw pointer is taken before the move, since entry is empty afterwards. It stays usable
  // only as long as the table keeps the entry.
  TStundentafelEintrag* p = entry.get();
  Eintraege.Add(std::move(entry));
  return p;
}

TStundentafelEintrag* TStundentafel::AddEintragWerte(TFach* fach,
                                                     TSchluesselEintrag* unterrichtsart,
                                                     double soll, double differenz,
                                                     double wertfaktor, const std::string& text) {
  // Built in the table's own net so that its links resolve there. Min, Max and Kennzeichen keep
  // their defaults, as there are no parameters for them.
  auto e = std::make_unique<TStundentafelEintrag>(Net());
  e->SetFach(fach);
  e->SetUnterrichtsart(unterrichtsart);
  e->Soll = soll;
  e->Differenz = differenz;
  e->Wertfaktor = wertfaktor;
  e->Bemerkung = text;
  return AddEintrag(std::move(e));
}

std::string TStundentafel::GetFaecherText() const {
  std::string out;
  for (int i = 0; i < EintragCount(); ++i) {
    if (i) out += ", ";
    const TStundentafelEintrag* e = GetEintrag(i);
    // A subject entered twice with different lesson kinds appears twice, each time with the short
    // name for its kind.
    out += GetFachKuerzelFuerKursart(e->GetFach(), e->GetUnterrichtsart());
  }
  return out;
}

bool TStundentafel::HasFach(const TFach* fach) const {
  for (const TStundentafelEintrag* e : Eintraege)
    if (e->GetFach() == fach) return true;
  return false;
}

int TStundentafel::IndexOfFach(const TFach* fach, const TSchluesselEintrag* unterrichtsart) const {
  // An entry of this general course kind stands for any lesson kind asked for.
  const TSchluesselEintrag* plain = GetPlan().SchluesselVerzeichnisse().GetUnterrichtsartKurs();
  for (int i = 0; i < EintragCount(); ++i) {
    const TStundentafelEintrag* e = GetEintrag(i);
    if (e->GetFach() != fach) continue;
    // The first fitting entry wins, exact or general. With a general entry at index 2 and an exact
    // one at 5, the result is 2.
    if (e->GetUnterrichtsart() == unterrichtsart || e->GetUnterrichtsart() == plain) return i;
  }
  return -1;
}

TStundentafelEintrag* TStundentafel::GetEintragByFach(
    const TFach* fach, const TSchluesselEintrag* unterrichtsart) const {
  int i = IndexOfFach(fach, unterrichtsart);
  return i < 0 ? nullptr : GetEintrag(i);
}

TStundentafelEintrag* TStundentafel::FindEintrag(const TFach* fach,
                                                 const std::string& kuerzel) const {
  for (TStundentafelEintrag* e : Eintraege) {
    if (e->GetFach() != fach) continue;
    // An empty short name accepts any lesson kind and so yields the subject's first entry.
    if (kuerzel.empty() || GetEintragKuerzel(e->GetUnterrichtsart()) == kuerzel) return e;
  }
  return nullptr;
}

void TStundentafel::CalcSummen(const TFach* fach, const std::string& kuerzel, double& soll,
                               double& differenz) const {
  // Both results are reset first, so they are 0 when nothing matches, whatever the caller passed
  // in.
  soll = differenz = 0;
  for (const TStundentafelEintrag* e : Eintraege) {
    // A null subject or an empty short name switches its filter off. Two matching entries with
    // Soll 3 and 2 and Differenz 1 and -1 give 5 and 0.
    if (fach && e->GetFach() != fach) continue;
    if (!kuerzel.empty() && GetEintragKuerzel(e->GetUnterrichtsart()) != kuerzel) continue;
    soll += e->Soll;
    differenz += e->Differenz;
  }
}

double TStundentafel::GetSollSumme() const {
  double sum = 0;
  for (const TStundentafelEintrag* e : Eintraege) sum += e->Soll;
  // The sum is converted to hours with the plan's settings, whereas CalcSummen hands back the
  // stored values as they are.
  return zeitlib::PositionenToStunden(GetPlan().Eigenschaft(), sum);
}

}  // namespace tessera

#include "foundation/io/fieldtable.h"
#include "foundation/io/rawio.h"
#include "model/altcodes.h"
#include "model/stammdaten_felder.h"

namespace tessera {

namespace {
using V = Versions;
using felder::Unveraendert;
int64_t codeToIndex(int64_t code) {
  return altcodes::TranslateUnterrichtsartCode(static_cast<int>(code));
}
// Takes two steps: the oldest codes are first translated to the later code set, then on to the
// index that codeToIndex would give.
int64_t altToIndex(int64_t code) {
  return altcodes::TranslateUnterrichtsartCode(
      altcodes::TranslateAltUnterrichtsart(static_cast<int>(code)));
}
}  // namespace

const FieldTable<TStundentafelEintrag>& TStundentafelEintrag::Fields() {
  static const FieldTable<TStundentafelEintrag> table = [] {
    using E = TStundentafelEintrag;
    FieldTable<E> t(PlanFileVersion);
    // No base table is included, because an entry is not a master-data record; this is also why
    // its ID does not reach the file.
    felder::Link(t, [](auto& e) -> auto& { return e.fach_; });
    auto art = [](auto& e) -> auto& { return e.unterrichtsart_; };
    // An entry has no plan of its own and goes through the net of its subject link, so the net
    // must already know its plan when this runs.
    auto dir = [](E& e) -> TSchluesselVerzeichnis& {
      return e.fach_.Net().GetPlan()->SchluesselVerzeichnisse().Unterrichtsarten();
    };
    // The lesson kind has four layouts: a link above version 100, a 32-bit index for 51 to 100, a
    // byte code for 47 to 50 and an older byte code for 23 to 46. Files below 23 have no row for
    // it. The ranges must stay free of overlaps and gaps, or the rows after it would be read from
    // the wrong place.
    felder::Link(t, art, V::After(100));
    felder::IndexLink<filer::Int32>(t, art, dir, Unveraendert, V::Between(51, 100), true);
    felder::IndexLink<filer::Byte>(t, art, dir, codeToIndex, V::Between(47, 50), true);
    felder::IndexLink<filer::Byte>(t, art, dir, altToIndex, V::Between(23, 46), true);
    t.Add<filer::Double>(&E::Soll, V::After(18));
    t.Add<filer::Double>(&E::Soll, V::Before(15));
    // Versions 15 to 18 stored a duration record (positions, units) instead of hours.
    t.Custom(
        V::Between(15, 18),
        [](TReader& r, E& e, int) {
          // The conversion needs the plan's time settings, so these must be in place before the
          // entries are read.
          TDauer d;
          d.Positionen = rawio::ReadInt32(r);
          d.Einheiten = rawio::ReadInt32(r);
          e.Soll = zeitlib::DauerToStunden(e.fach_.Net().GetPlan()->Eigenschaft(), d);
        },
        [](TWriter& w, const E& e, int) {
          rawio::WriteInt32(w, static_cast<int32_t>(e.Soll));
          rawio::WriteInt32(w, 0);
        },
        8);
    t.Add<filer::Double>(&E::Min, V::After(100));
    t.Add<filer::Double>(&E::Max, V::After(100));
    t.Add<filer::Double>(&E::Differenz, V::After(55));
    t.Add<filer::Double>(&E::Wertfaktor, V::After(61));
    t.Add<filer::String>(&E::Bemerkung, V::After(61));
    felder::Link(t, [](auto& e) -> auto& { return e.unterrichtsform_; }, V::After(100));
    felder::Link(t, [](auto& e) -> auto& { return e.unterrichtskategorie_; }, V::After(100));
    felder::Link(t, [](auto& e) -> auto& { return e.lehrbereich_; }, V::After(100));
    felder::Link(t, [](auto& e) -> auto& { return e.stundentafelfach_; }, V::After(100));
    felder::Link(t, [](auto& e) -> auto& { return e.verweis1_; }, V::After(100));
    felder::Link(t, [](auto& e) -> auto& { return e.verweis2_; }, V::After(100));
    t.Add<filer::Boolean>(&E::Kennzeichen, V::After(100));
    return t;
  }();
  return table;
}

void TStundentafelEintrag::LoadFromReader(TReader& reader, int version) {
  Fields().Read(reader, *this, version);
}

void TStundentafelEintrag::SaveToWriter(TWriter& writer) const { Fields().Write(writer, *this); }

const FieldTable<TStundentafel>& TStundentafel::Fields() {
  static const FieldTable<TStundentafel> table = [] {
    FieldTable<TStundentafel> t(PlanFileVersion);
    t.Include(TStammdatum::Fields());
    // Loading creates each entry through this factory in the table's net, and the entry's own
    // field table then describes its content. The entries belong to the table and are stored
    // inside its record.
    felder::Owned(
        t, [](auto& s) -> auto& { return s.Eintraege; },
        [](TStundentafel& s) { return std::make_unique<TStundentafelEintrag>(s.Net()); },
        &TStundentafelEintrag::Fields);
    felder::Link(t, [](auto& s) -> auto& { return s.bildungsgang_; }, V::After(100));
    felder::Link(t, [](auto& s) -> auto& { return s.profil_; }, V::After(100));
    t.Add<filer::Integer>(&TStundentafel::Stufe, V::After(100));
    // Present only above version 117, while the three rows before it already start above 100.
    t.Add<filer::Byte>(&TStundentafel::Zeitdauer, V::After(117));
    return t;
  }();
  return table;
}

void TStundentafel::LoadFromReader(TReader& reader, int version) {
  Fields().Read(reader, *this, version);
}

void TStundentafel::SaveToWriter(TWriter& writer) const { Fields().Write(writer, *this); }

}  // namespace tessera
