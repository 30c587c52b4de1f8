/*
 * Gives the substitution records their derived values: which teacher, room and subject a change
 * results in, and at which date and period it takes effect. A stored value comes first; for a swap
 * or a lesson held instead, another lesson fills what is missing, and the Ziel methods then fall
 * back to the lesson's own teacher and room. Typ and Merkmal decide which of the record's two
 * slots counts, so the answers change as soon as either of them is written.
 */
#include "model/covermodel/velemente.h"

#include "foundation/core/errors.h"
#include "model/meldungen.h"
#include "model/plan.h"
#include "model/plandaten.h"
#include "model/stammdaten.h"
#include "model/zeitlib.h"

namespace tessera {

using namespace vemerkmal;

TVElement::TVElement(ObjectNet& net) : TNode(net) {}

// A record whose net has no plan throws here, so callers get a reference and need no null test.
Plan& TVElement::GetPlan() const {
  Plan* plan = Net().GetPlan();
  if (!plan) throw EListError(msg::VertretungsdatenOhnePlan);
  return *plan;
}

TLehrerVE::TLehrerVE(ObjectNet& net)
    : TVElement(net),
      termin_(net),
      termin2_(net),
      klassenVE_(net),
      partner_(net),
      klasse_(net),
      vfach_(net),
      vlehrer_(net),
      vraum_(net),
      vkursart_(net),
      grund_(net),
      art_(net),
      qualitaet_(net) {}

TKlassenVE* TLehrerVE::GetKlassenVE() const { return klassenVE_.Get(); }
void TLehrerVE::SetKlassenVE(TKlassenVE* a) { klassenVE_.Set(a); }

namespace {
bool nimmtAnderenTermin(uint8_t merkmal) { return merkmal == Tausch || merkmal == Anstatt; }
}  // namespace

TLehrer* TLehrerVE::GetVLehrer() const {
  if (TLehrer* l = GetVLehrerGesetzt()) return l;
  TTermin* t2 = GetTermin2();
  return t2 && nimmtAnderenTermin(Merkmal) ? t2->GetLehrer() : nullptr;
}

TRaum* TLehrerVE::GetVRaum() const {
  if (TRaum* r = GetVRaumGesetzt()) return r;
  TTermin* t2 = GetTermin2();
  return t2 && nimmtAnderenTermin(Merkmal) ? t2->GetRaum() : nullptr;
}

TFach* TLehrerVE::GetVFach() const {
  if (TFach* f = GetVFachGesetzt()) return f;
  if (Merkmal == Anstatt) {
    if (TTermin* t2 = GetTermin2()) return t2->GetElement() ? t2->GetElement()->GetFach() : nullptr;
  }
  if (Merkmal == Tausch) {
    // In a swap the subject comes from the lesson of the partner record, not from Termin2 as
    // teacher and room do; without a partner there is none.
    TLehrerVE* p = GetPartner();
    TTermin* t = p ? p->GetTermin() : nullptr;
    if (t && t->GetElement()) return t->GetElement()->GetFach();
  }
  return nullptr;
}

std::string TLehrerVE::GetVFachText() const {
  TFach* f = GetVFach();
  if (!f) return {};
  std::string s = GetFachKuerzelFuerKursart(f, GetVKursart());
  if (VKursNummer > 0) s += std::to_string(VKursNummer);
  return s;
}

void TLehrerVE::SetVFachText(const std::string& text) {
  TFach* fach = nullptr;
  bool beifach = false;
  int32_t number = 0;
  TSchluesselEintrag* kind = GetVKursart();
  // Text that does not parse leaves subject, number and course kind as they were.
  if (!ParseKursKuerzel(GetPlan(), text, fach, beifach, number, kind)) return;
  SetVFach(fach);
  VKursNummer = number;
  SetVKursart(kind);
}

void TLehrerVE::UpdateVFachText(const std::string& text) {
  // The shown text can be derived from another lesson. Writing the same text back would store that
  // subject in this record, and it would no longer follow the other lesson.
  if (text != GetVFachText()) SetVFachText(text);
}

TDateTime TLehrerVE::GetZielDatum() const { return Merkmal == Verschoben ? Datum2 : Datum; }

int32_t TLehrerVE::GetZielPosition() const {
  // Info lines and extra lessons have a period even without a lesson. Of the other records without
  // one, a move and a direct cover keep theirs and the rest get 0.
  if (Typ == vetyp::Info || Typ == vetyp::Zusatz) return Position;
  if (Merkmal == Verschoben) return Position2;
  if (Merkmal != Vertretung && !GetTermin()) return 0;
  return Position;
}

namespace {
// An exchange of teacher and room counts at the second slot here, unlike in VerlegtTermin, where
// the lesson itself has to change its slot.
bool belegtZweitenSlot(const TLehrerVE& r) {
  return r.Typ != vetyp::Info && r.Typ != vetyp::Zusatz &&
         (r.Merkmal == Getauscht || r.Merkmal == Verschoben || r.Merkmal == Tausch);
}
}  // namespace

TDateTime TLehrerVE::GetBelegDatum() const { return belegtZweitenSlot(*this) ? Datum2 : Datum; }

int32_t TLehrerVE::GetBelegPosition() const {
  return belegtZweitenSlot(*this) ? Position2 : Position;
}

bool TLehrerVE::VerlegtTermin() const {
  return Typ != vetyp::Info && Typ != vetyp::Zusatz && Typ != vetyp::Aufsicht &&
         (Merkmal == Verschoben || Merkmal == Tausch) && GetTermin();
}

TLehrer* TLehrerVE::GetZielLehrer() const {
  // GetVLehrer has already tried the other lesson of a swap, so the lesson's own teacher is the
  // last choice.
  if (TLehrer* l = GetVLehrer()) return l;
  return GetTermin() ? GetTermin()->GetLehrer() : nullptr;
}

TRaum* TLehrerVE::GetZielRaum() const {
  if (TRaum* r = GetVRaum()) return r;
  return GetTermin() ? GetTermin()->GetRaum() : nullptr;
}

bool TLehrerVE::BelegtAmZiel(const TNode* item) const {
  // Without the null test a moved lesson that has no room would match a missing item.
  if (!item || !VerlegtTermin()) return false;
  if (GetZielLehrer() == item || GetZielRaum() == item) return true;
  TElement* el = GetTermin()->GetElement();
  if (!el) return false;
  for (int32_t i = 0; i < el->GetKlassenCount(); ++i)
    if (el->GetKlasse(i) == item) return true;
  return false;
}

// The opposite end to GetZielDatum: for a move from day 10 to day 12 the target is 12 and this
// gives 10.
TDateTime TLehrerVE::GetBezugsDatum() const { return Merkmal == Verschoben ? Datum : Datum2; }

std::string TLehrerVE::GetMerkmalText() const {
  // Typ is tested first: an extra lesson or a supervision cover is named by its kind, whatever
  // Merkmal holds.
  if (Typ == vetyp::Zusatz) return "Zusatzunterricht";
  if (Typ == vetyp::Aufsicht) return "Aufsicht";
  switch (Merkmal) {
    case Getauscht: return "Lehrer/Raum getauscht";
    case Stillarbeit: return "Stillarbeit";
    case Verschoben: return "verschoben";
    case Frei: return "Frei";
    case Tausch: return "getauscht";
    case Anstatt: return "anstatt";
    default: return {};
  }
}

// BisDatum is copied from VonDatum, which works because the class declares VonDatum first; members
// are initialised in the order of their declaration.
TKlassenVE::TKlassenVE(ObjectNet& net)
    : TVElement(net),
      VonDatum(zeitlib::Today()),
      BisDatum(VonDatum),
      Verknuepfungen(net),
      klasse_(net) {}

TRaumVE::TRaumVE(ObjectNet& net)
    : TVElement(net), VonDatum(zeitlib::Today()), BisDatum(VonDatum), raum_(net), grund_(net) {}

TZurueckVE::TZurueckVE(ObjectNet& net)
    : TVElement(net), Datum(zeitlib::Today()), lehrer_(net), klassenVE_(net) {}

TAnrechenStd::TAnrechenStd(ObjectNet& net) : Datum(zeitlib::Today()), lehrer_(net) {}

std::string GetKuerzel(const TStammdatum* record) { return record ? record->Kuerzel : std::string(); }

}  // namespace tessera
