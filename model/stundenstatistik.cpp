/*
 * Adds up teaching hours for a class, teacher, room or subject and reads the target hours from a
 * class's hour table. The totals walk the record's courses, use the test for earlier block members
 * to avoid counting parallel courses twice, and pass the rest to CalcElementStunden or
 * CalcBlockStunden. These combine a block's courses in a BlockSumme, which gets each course's
 * hours from CalcVeranstaltungStunden. Nothing is kept between calls; the plan's settings select
 * the method. Week 0 is the setting in which the class and teacher factors apply.
 */
#include "model/stundenstatistik.h"

#include <algorithm>

#include "model/plan.h"
#include "model/zeitlib.h"

namespace tessera {

namespace {

// Every bit is set, despite the name: this is the start value that BlockSumme narrows course by
// course.
constexpr TWochenMaske KeineWoche = ~TWochenMaske{0};

TElement* elementAt(TPlanStammdatum& record, int32_t i) {
  return dynamic_cast<TElement*>(record.Elemente.GetNode(i));
}

// Null for an element that is no course. The index counts in the same list as elementAt, so a
// course's index also serves as the bound for the searches of earlier elements.
TVeranstaltung* kursAt(TPlanStammdatum& record, int32_t i) {
  return dynamic_cast<TVeranstaltung*>(record.Elemente.GetNode(i));
}

TVeranstaltung* blockKurs(TBlock& block, int32_t i) { return block.GetVeranstaltung(i); }

// A stored fraction with denominator 0 stands for no factor rather than infinite hours.
double faktor(const TBruch& f) { return f.Nenner == 0 ? 1.0 : double(f.Zaehler) / f.Nenner; }

// The plan's week count as the divisor of week-related totals; never below one week.
double wochenTeiler(const TEigenschaft& e) { return std::max(double(e.Wochenanzahl), 1.0); }

// Spreads the total duration over the plan's weeks: 80 hours in 40 weeks give 2 a week.
double wochenbezogeneStunden(const TEigenschaft& e, TVeranstaltung& v) {
  return zeitlib::DauerToStunden(e, v.GetGesamtDauerRec()) / wochenTeiler(e);
}

// Classes are matched by membership, teachers and rooms through the course's Termine, subjects by
// identity. Another kind of record matches no course, so its block sum stays 0.
bool betrifft(TVeranstaltung& v, TPlanStammdatum& record) {
  if (auto* k = dynamic_cast<TKlasse*>(&record)) return v.IndexOfKlasse(k) >= 0;
  if (auto* t = dynamic_cast<TLehrer*>(&record)) return v.HasTerminMitLehrer(t, nullptr);
  if (auto* r = dynamic_cast<TRaum*>(&record)) return v.HasTerminMitRaum(r, nullptr);
  if (auto* f = dynamic_cast<TFach*>(&record)) return v.GetFach() == f;
  return false;
}

// Bit 1 of the course flags says the class factor comes from the period, that is from the
// weeks; the week scaling of the new method already counts those weeks.
bool ohneFaktorNeu(const TVeranstaltung& v) {
  return (v.VFlags & TVeranstaltung::FlagKlassenFaktorPeriode) != 0;
}

// The parallel courses of a block for the record: the largest counts, and with the old method
// courses in disjoint weeks add up.
class BlockSumme {
 public:
  BlockSumme(TPlanStammdatum& record, int32_t woche, bool ohneFaktor)
      : record_(record), e_(record.GetPlan().Eigenschaft()), woche_(woche),
        ohneFaktor_(ohneFaktor) {}

  void Add(TVeranstaltung& v) {
    // The new method keeps the largest course. With week relation it also narrows mask_ for the
    // scaling in Result; a course with mask 0 narrows it by the plan's mask instead.
    if (e_.NeueSollberechnung) {
      result_ = std::max(result_, CalcVeranstaltungStunden(record_, v, woche_, ohneFaktorNeu(v)));
      if (e_.MitWochenbezug)
        mask_ = v.Wochenmaske != 0
                    ? zeitlib::OrWochenMasken(zeitlib::AndWochenMasken(v.Wochenmaske, mask_),
                                              e_.Wochenmaske)
                    : zeitlib::AndWochenMasken(e_.Wochenmaske, mask_);
      return;
    }
    // mask_ carries the weeks shared by the courses so far. Courses of 2 and 3 hours give 3 if
    // their weeks overlap and 5 if they do not.
    if (zeitlib::WochenUeberschneiden(e_, mask_, v.Wochenmaske))
      result_ = std::max(result_, CalcVeranstaltungStunden(record_, v, woche_, false));
    else
      result_ += CalcVeranstaltungStunden(record_, v, woche_, ohneFaktor_);
    mask_ = zeitlib::AndWochenMasken(v.Wochenmaske, mask_);
  }

  double Result() const {
    // Scales to the share of weeks left in mask_: 4 hours in 20 of 40 weeks become 2. A single
    // week is not averaged, and the lower bound of 1 avoids a division by zero.
    if (e_.MitWochenbezug && e_.NeueSollberechnung && woche_ == 0)
      return result_ * zeitlib::CountWochen(mask_) / std::max(e_.GetWochenAnzahl(), 1);
    return result_;
  }

 private:
  TPlanStammdatum& record_;
  const TEigenschaft& e_;
  int32_t woche_;
  bool ohneFaktor_;
  double result_ = 0;
  TWochenMaske mask_ = KeineWoche;
};

// Tells whether one of the record's first n elements already stands for this one: same block, same
// teacher, a class in common, held in woche, and either overlapping weeks or the same subject.
// CalcBlockStunden sums such a group at its first member, so counting a later one would double the
// hours. With a key of a type other than "P" the answer is false and no course is skipped.
bool gleicheBlockVeranstaltung(TPlanStammdatum& record, TElement& element, int32_t woche,
                               const TLehrerSchluessel* key, int32_t n, bool sameWeeks) {
  if (key && key->GetTypKuerzel() != "P") return false;
  TBlock* block = element.GetBlock();
  if (!block) return false;
  const TEigenschaft& e = record.GetPlan().Eigenschaft();
  const int32_t count = std::min(n, record.ElementCount());
  for (int32_t i = 0; i < count; ++i) {
    TElement* q = elementAt(record, i);
    if (!q || q->GetBlock() != block || !q->IsInWoche(woche)) continue;
    if (q->GetLehrer() != element.GetLehrer() || !q->HasGemeinsameKlasse(element)) continue;
    if (sameWeeks ? zeitlib::WochenUeberschneiden(e, q->Wochenmaske, element.Wochenmaske)
                  : q->GetFach() == element.GetFach())
      return true;
  }
  return false;
}

TStundentafel* stundentafelOf(TKlasse* klasse) {
  return klasse ? klasse->GetStundentafel() : nullptr;
}

}  // namespace

// Turns each plan week into the date of the Termin's day and counts the dates inside the period,
// both ends included, that belong to the Termin's weeks and are not free. With 40 such dates of
// which 4 are free the result is 36. The calendar is asked about the start slot alone, however
// long the Termin lasts.
int32_t CountTerminVorkommen(TTermin& termin) {
  if (termin.IsUnplaced()) return 0;
  Plan& plan = termin.GetPlan();
  const TEigenschaft& e = plan.Eigenschaft();
  const int32_t slot = termin.GetStartSlot();
  int32_t count = 0;
  for (int32_t w = 1; w <= zeitlib::MaxPlanWochen; ++w) {
    const TDateTime date = zeitlib::GetPlanDatum(e, w, termin.Tag);
    if (date < e.ZeitraumVon || date > e.ZeitraumBis) continue;
    if (!termin.IsInWocheAmTag(w, termin.Tag)) continue;
    if (plan.Kalender().IsFrei(slot, slot, date)) continue;
    ++count;
  }
  return count;
}

// Searches elements 0 to n - 1. A null block gives false, so a course outside a block is not
// skipped. An n beyond the list gives false too, where gleicheBlockVeranstaltung shortens the
// search.
bool HasFruehererBlock(TPlanStammdatum& record, int32_t n, TBlock* block) {
  if (!block || n > record.ElementCount()) return false;
  for (int32_t i = 0; i < n; ++i)
    if (TElement* q = elementAt(record, i); q && q->GetBlock() == block) return true;
  return false;
}

bool HasFruehereFachVeranstaltung(TPlanStammdatum& record, int32_t n, TFach* fach) {
  if (!fach || n > record.ElementCount()) return false;
  for (int32_t i = 0; i < n; ++i)
    if (TElement* q = elementAt(record, i); q && q->GetFach() == fach) return true;
  return false;
}

// Here n is a position in the block, not in the record's list. Only a class or a teacher can be
// found; other records, position 0 and a position past the end give false.
bool IsInFruehererBlockVeranstaltung(TElement& element, int32_t n, TPlanStammdatum* record) {
  TBlock* block = element.GetBlock();
  if (!block || !record || n <= 0 || n >= block->VeranstaltungCount()) return false;
  auto* klasse = dynamic_cast<TKlasse*>(record);
  auto* lehrer = dynamic_cast<TLehrer*>(record);
  for (int32_t i = n - 1; i >= 0; --i) {
    TVeranstaltung* v = blockKurs(*block, i);
    if (!v) continue;
    if (klasse && v->IndexOfKlasse(klasse) >= 0) return true;
    if (lehrer && v->GetLehrer() == lehrer) return true;
  }
  return false;
}

bool HasFruehereGleicheBlockVeranstaltung(TPlanStammdatum& record, TElement& element,
                                          int32_t woche, const TLehrerSchluessel* key,
                                          int32_t n) {
  return gleicheBlockVeranstaltung(record, element, woche, key, n, false);
}

bool HasFruehereUeberlappendeBlockVeranstaltung(TPlanStammdatum& record, TElement& element,
                                                int32_t woche, const TLehrerSchluessel* key,
                                                int32_t n) {
  return gleicheBlockVeranstaltung(record, element, woche, key, n, true);
}

// No key, or one of type "P", accepts every course; any other key needs the course's subject to
// name that very key as its account.
bool PasstZumKonto(TElement& element, const TLehrerSchluessel* key) {
  if (!key || key->GetTypKuerzel() == "P") return true;
  TFach* fach = element.GetFach();
  return fach && fach->GetSollKonto() == key;
}

// Hours of one course as seen by the record. A week-related course returns its average at once,
// whatever the week or factors. A teacher with Termine of 4 hours, a value factor of 1.5 and a
// teacher factor of 1/2 gets 4 * 1.5 * 1/2 = 3. Rooms get no factor, classes the class factor, and
// other records the plain weekly duration.
double CalcVeranstaltungStunden(TPlanStammdatum& record, TVeranstaltung& kurs, int32_t woche,
                                bool ohneFaktor) {
  const TEigenschaft& e = record.GetPlan().Eigenschaft();
  if (kurs.IsWochenbezogen()) return wochenbezogeneStunden(e, kurs);
  if (auto* lehrer = dynamic_cast<TLehrer*>(&record)) {
    double wert = 1;
    if (kurs.GetKlassenCount() > 0 && e.MitWertfaktoren)
      wert = GetStundentafelWertfaktor(kurs.GetKlasse(0), kurs.GetFach(),
                                       kurs.GetUnterrichtsartKuerzel());
    double sum = 0;
    for (TTermin* t : kurs.Termine) {
      TLehrer* tl = t->GetLehrer();
      // An unplaced Termin without a teacher counts for whichever teacher is asked about; a placed
      // one without a teacher counts for none.
      if (tl == lehrer || (!tl && t->IsUnplaced()))
        sum += zeitlib::DauerToStunden(e, t->Dauer) * wert;
    }
    if (!ohneFaktor && woche == 0) sum *= faktor(kurs.GetLehrerFaktor());
    return sum;
  }
  if (auto* raum = dynamic_cast<TRaum*>(&record)) {
    double sum = 0;
    for (TTermin* t : kurs.Termine) {
      TRaum* tr = t->GetRaum();
      if (tr == raum || (!tr && t->IsUnplaced())) sum += zeitlib::DauerToStunden(e, t->Dauer);
    }
    return sum;
  }
  const double stunden = zeitlib::DauerToStunden(e, kurs.GetWochenDauerRec());
  if (dynamic_cast<TKlasse*>(&record) && !ohneFaktor && woche == 0)
    return stunden * faktor(kurs.GetKlassenFaktor());
  return stunden;
}

// For a member of a block the result covers all its courses that concern the record, not just this
// element, so a caller must add a block once. Week 0 lets courses of every week through.
double CalcElementStunden(TPlanStammdatum& record, TElement& element, int32_t woche,
                          bool ohneFaktor) {
  if (TBlock* block = element.GetBlock()) {
    BlockSumme summe(record, woche, ohneFaktor);
    for (int32_t i = 0; i < block->VeranstaltungCount(); ++i) {
      TVeranstaltung* v = blockKurs(*block, i);
      if (!v || (woche != 0 && !v->IsInWoche(woche)) || !betrifft(*v, record)) continue;
      summe.Add(*v);
    }
    return summe.Result();
  }
  auto* kurs = dynamic_cast<TVeranstaltung*>(&element);
  if (!kurs || (woche != 0 && !kurs->IsInWoche(woche))) return 0;
  return CalcVeranstaltungStunden(record, *kurs, woche, ohneFaktor);
}

// Narrower than CalcElementStunden: from the block it takes just the courses with this element's
// subject and teacher, a class in common and a fitting key. A week-related course returns its own
// average before the block is looked at.
double CalcBlockStunden(TPlanStammdatum& record, TElement& element, int32_t woche,
                        const TLehrerSchluessel* key) {
  auto* kurs = dynamic_cast<TVeranstaltung*>(&element);
  if (!kurs) return 0;
  if (kurs->IsWochenbezogen()) return wochenbezogeneStunden(record.GetPlan().Eigenschaft(), *kurs);
  if (TBlock* block = element.GetBlock()) {
    BlockSumme summe(record, woche, false);
    for (int32_t i = 0; i < block->VeranstaltungCount(); ++i) {
      TVeranstaltung* v = blockKurs(*block, i);
      if (!v || !v->IsInWoche(woche) || !PasstZumKonto(*v, key)) continue;
      if (v->GetFach() != element.GetFach() || v->GetLehrer() != element.GetLehrer()) continue;
      if (!v->HasGemeinsameKlasse(element)) continue;
      summe.Add(*v);
    }
    return summe.Result();
  }
  if (!kurs->IsInWoche(woche) || !PasstZumKonto(*kurs, key)) return 0;
  return CalcVeranstaltungStunden(record, *kurs, woche, false);
}

// The mode selects which courses an earlier one stands for: 0 the same subject in the block, 1 the
// whole block, 2 overlapping weeks in the block. In mode 1, without filters, a block with courses
// at positions 2 and 5 is added at 2 and skipped at 5. A null fach or key does not filter; an
// unknown mode gives 0.
double CalcStammdatumStunden(TPlanStammdatum& record, TFach* fach, int32_t woche,
                             const TLehrerSchluessel* key, int32_t mode) {
  if (mode < 0 || mode > 2) return 0;
  double sum = 0;
  const int32_t n = record.VeranstaltungCount();
  for (int32_t i = 0; i < n; ++i) {
    TVeranstaltung* q = kursAt(record, i);
    if (!q || !PasstZumKonto(*q, key) || (fach && q->GetFach() != fach)) continue;
    TBlock* block = q->GetBlock();
    switch (mode) {
      case 0:
        if (!(block && HasFruehereGleicheBlockVeranstaltung(record, *q, woche, key, i)))
          sum += CalcBlockStunden(record, *q, woche, key);
        break;
      case 1:
        if (!HasFruehererBlock(record, i, block)) sum += CalcElementStunden(record, *q, woche, false);
        break;
      case 2:
        if (!(block && HasFruehereUeberlappendeBlockVeranstaltung(record, *q, woche, key, i)))
          sum += CalcBlockStunden(record, *q, woche, key);
        break;
    }
  }
  return sum;
}

// A null klasse takes in every course of the record. Week 0 is passed on, so the factors apply.
double CalcKlassenStunden(TPlanStammdatum& record, TKlasse* klasse) {
  double sum = 0;
  const int32_t n = record.VeranstaltungCount();
  for (int32_t i = 0; i < n; ++i) {
    TVeranstaltung* p = kursAt(record, i);
    if (!p || (klasse && p->IndexOfKlasse(klasse) < 0)) continue;
    if (HasFruehererBlock(record, i, p->GetBlock())) continue;
    sum += CalcElementStunden(record, *p, 0, false);
  }
  return sum;
}

double CalcStundenJahrgaenge(TPlanStammdatum& record, int32_t von, int32_t bis) {
  double sum = 0;
  for (TKlasse* k : record.GetPlan().Klassen()) {
    // Only the low seven bits are compared with the inclusive bounds: 0x85 counts as 5.
    const int32_t stufe = k->GetStufe() & 0x7F;
    if (stufe >= von && stufe <= bis) sum += CalcKlassenStunden(record, k);
  }
  return sum;
}

// Returns the first match in the record's order, which GetStundentafelWert relies on. An empty
// kind matches any kind.
TVeranstaltung* FindFachVeranstaltung(TPlanStammdatum& record, TFach* fach,
                                      const std::string& kind) {
  const int32_t n = record.VeranstaltungCount();
  for (int32_t i = 0; i < n; ++i) {
    TVeranstaltung* v = kursAt(record, i);
    if (v && v->GetFach() == fach && (kind.empty() || v->GetUnterrichtsartKuerzel() == kind))
      return v;
  }
  return nullptr;
}

// The results are reset first, so a class without an hour table yields zeros and gefunden false.
// Without a subject soll is the table's sum and gefunden stays false. With an entry, soll comes
// from CalcSummen, is multiplied by the class factor if targets are week-related (4 with 1/2 gives
// 2), and is then converted to hours.
void GetStundentafelBruch(TKlasse* klasse, TFach* fach, const std::string& kind,
                          double& differenz, double& soll, bool& gefunden) {
  differenz = soll = 0;
  gefunden = false;
  TStundentafel* tafel = stundentafelOf(klasse);
  // A null klasse has no table either, so klasse can be dereferenced after this line.
  if (!tafel) return;
  const TEigenschaft& e = klasse->GetPlan().Eigenschaft();
  if (!fach) {
    // The hour table's sum is already in statistics hours.
    soll = tafel->GetSollSumme();
    return;
  }
  if (tafel->FindEintrag(fach, kind)) {
    gefunden = true;
    // CalcSummen takes soll before differenz, the reverse of this function's own order.
    tafel->CalcSummen(fach, kind, soll, differenz);
    if (e.SollWochenbezogen)
      if (TVeranstaltung* v = FindFachVeranstaltung(*klasse, fach, kind))
        soll *= faktor(v->GetKlassenFaktor());
  }
  soll = zeitlib::PositionenToStunden(e, soll);
}

// Negative results are markers, to be tested before use as hours: -1 if an earlier course of the
// class has the same subject and kind and so carries the target, -2 if the course has no lesson
// kind or the table no entry.
double GetStundentafelWert(TKlasse& klasse, TVeranstaltung& kurs, double& differenz) {
  differenz = 0;
  const std::string kind = kurs.GetUnterrichtsartKuerzel();
  if (FindFachVeranstaltung(klasse, kurs.GetFach(), kind) != &kurs) return -1;
  // Without a lesson kind any entry of the subject would match: none is the course's.
  if (!kurs.GetUnterrichtsart()) return -2;
  double soll = 0;
  bool gefunden = false;
  GetStundentafelBruch(&klasse, kurs.GetFach(), kind, differenz, soll, gefunden);
  return gefunden ? soll : -2;
}

// Gives the entry's stored value as it is, without the class factor and conversion of
// GetStundentafelBruch.
double GetStundentafelStunden(TKlasse* klasse, TFach* fach, const std::string& kind) {
  TStundentafel* tafel = stundentafelOf(klasse);
  TStundentafelEintrag* entry = tafel ? tafel->FindEintrag(fach, kind) : nullptr;
  return entry ? entry->Soll : 0;
}

// A missing table or entry gives 1, which leaves the product in CalcVeranstaltungStunden
// unchanged.
double GetStundentafelWertfaktor(TKlasse* klasse, TFach* fach, const std::string& kind) {
  TStundentafel* tafel = stundentafelOf(klasse);
  TStundentafelEintrag* entry = tafel ? tafel->FindEintrag(fach, kind) : nullptr;
  return entry ? entry->Wertfaktor : 1;
}

}  // namespace tessera
