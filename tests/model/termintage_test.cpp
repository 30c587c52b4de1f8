// The days an element's appointments lie on, which the record scans ask before they look at
// an element's appointments: they follow every change of an appointment and of the element's
// list, and the collision search and appointment look-ups of every record answer as the full
// scan does, on the small sample plan and after a run of changes to it.
#include <gtest/gtest.h>

#include <random>

#include "elementfixture.h"
#include "model/elementhilfen.h"
#include "model/fehlzeiten.h"
#include "model/plandatei.h"
#include "samples/sampleplans.h"

namespace tessera {
namespace {

using elementtest::at;

// The days of the element's appointments, read from the appointments themselves.
std::vector<int> tageDerTermine(TElement* el) {
  std::vector<int> out;
  for (int tag = 0; tag <= 80; ++tag)
    for (TTermin* t : el->Termine)
      if (t->Tag == tag) {
        out.push_back(tag);
        break;
      }
  return out;
}

std::vector<int> tageDesIndex(TElement* el) {
  std::vector<int> out;
  for (int tag = 0; tag <= 80; ++tag)
    if (el->HasTerminAmTag(uint8_t(tag))) out.push_back(tag);
  return out;
}

TEST(TerminTage, FollowEveryChangeOfTheAppointments) {
  elementtest::Fixture f;
  TVeranstaltung* v = f.course(f.m, f.k5a, f.mue, f.r101);
  TVeranstaltung* w = f.course(f.d, f.k5b, f.sch, f.r102);
  using Tage = std::vector<int>;
  EXPECT_EQ(tageDesIndex(v), Tage{});
  TTermin* a = f.placed(v, 1, 3);
  EXPECT_EQ(tageDesIndex(v), Tage{1});
  TTermin* b = v->AddTermin(TDauer{1, 0});
  EXPECT_EQ(tageDesIndex(v), (Tage{0, 1}));
  b->SetTagPosition(TTagPosition{4, 2, 0});
  EXPECT_EQ(tageDesIndex(v), (Tage{1, 4}));
  a->ClearPosition();
  EXPECT_EQ(tageDesIndex(v), (Tage{0, 4}));
  a->SetTag(70);  // a day the file may hold beyond the week
  EXPECT_TRUE(v->HasTerminAmTag(70));
  EXPECT_FALSE(v->HasTerminAmTag(5));
  v->DeleteTermin(a);
  EXPECT_EQ(tageDesIndex(v), Tage{4});
  // An appointment handed to another element leaves the days of the first.
  std::unique_ptr<TTermin> moved = v->Termine.Extract(0);
  moved->SetElement(w);
  w->Termine.Add(std::move(moved));
  EXPECT_EQ(tageDesIndex(v), Tage{});
  EXPECT_EQ(tageDesIndex(w), Tage{4});
  w->GetTermin(0)->SetTag(5);
  EXPECT_EQ(tageDesIndex(w), Tage{5});
  TVeranstaltung* kopie = f.course(f.m, f.k5a);
  kopie->CopyTermine(*w, true);
  EXPECT_EQ(tageDesIndex(kopie), Tage{5});
  w->ClearTermine();
  EXPECT_EQ(tageDesIndex(w), Tage{});

  // The collision search of a record sees each move at once.
  TTermin* c = f.placed(v, 2, 3);
  TVeranstaltung* neu = f.course(f.d, f.k5a);
  TTermin* hit = nullptr;
  EXPECT_TRUE(f.k5a->FindKollision(at(2, 3), neu, 0, nullptr, false, hit));
  EXPECT_EQ(hit, c);
  c->SetTagPosition(TTagPosition{3, 3, 0});
  EXPECT_FALSE(f.k5a->FindKollision(at(2, 3), neu, 0, nullptr, false, hit));
  EXPECT_TRUE(f.k5a->FindKollision(at(3, 3), neu, 0, nullptr, false, hit));
  EXPECT_EQ(hit, c);
  c->ClearPosition();
  EXPECT_FALSE(f.k5a->FindKollision(at(3, 3), neu, 0, nullptr, false, hit));
}

// The searches as they scan every element of the record and every appointment.
bool scanKollisionsTermin(TPlanStammdatum* owner, TPlanStammdatum* record,
                          TPlanStammdatum* except, const TTerminPosition& slot,
                          TWochenMaske week, TElement* element, bool skipOwnBlock,
                          TTermin*& termin) {
  termin = nullptr;
  if (!record) return false;
  const bool ownerIsKlasse = dynamic_cast<TKlasse*>(owner) != nullptr;
  TPlanStammdatum* byRecord = dynamic_cast<TFach*>(owner) || dynamic_cast<TRaum*>(owner) ||
                                      dynamic_cast<TLehrer*>(owner)
                                  ? owner
                                  : nullptr;
  TBlock* ownBlock = element ? element->GetBlock() : nullptr;
  for (int32_t i = record->Elemente.Count() - 1; i >= 0; --i) {
    auto* x = dynamic_cast<TElement*>(record->Elemente.GetNode(i));
    if (!x) continue;
    if (!x->IsVeranstaltung()) {
      if ((termin = x->FindKlassenKollision(slot, record, week, nullptr))) return true;
      continue;
    }
    auto* v = static_cast<TVeranstaltung*>(x);
    if (skipOwnBlock && ownBlock && v->GetBlock() == ownBlock) continue;
    if (ownerIsKlasse && element && slot.WochenTyp != -1 && v->WochenTyp != -1 &&
        slot.WochenTyp != v->WochenTyp)
      continue;
    if (!zeitlib::WochenUeberschneiden(v->GetPlan().Eigenschaft(), v->Wochenmaske, week) &&
        !v->IsWochenbezogen())
      continue;
    if (!IsElementZeitraumOverlap(element, v)) continue;
    if ((termin = v->FindKlassenKollision(slot, byRecord, week, except))) return true;
  }
  return false;
}

TTermin* scanKollision(TPlanStammdatum* r, const TTerminPosition& slot, TElement* element,
                       bool skipOwnBlock) {
  TTermin* t = nullptr;
  if (scanKollisionsTermin(r, r, nullptr, slot, 0, element, skipOwnBlock, t)) return t;
  auto* klasse = dynamic_cast<TKlasse*>(r);
  TKlasse* integr = klasse ? klasse->GetIntegrKlasse() : nullptr;
  if (integr && scanKollisionsTermin(r, integr, nullptr, slot, 0, element, skipOwnBlock, t))
    return t;
  return nullptr;
}

std::vector<TTermin*> scanTermine(TPlanStammdatum& r, int tag, int einheit, int woche,
                                  bool exact, TKlasse* filter) {
  TTagPosition slot{uint8_t(tag), 0, 0};
  zeitlib::EinheitenToPositionCeil(r.GetPlan().Eigenschaft(), einheit, slot.Position, slot.Einheit);
  std::vector<TTermin*> out;
  for (int32_t i = 0; i < r.Elemente.Count(); ++i) {
    auto* e = dynamic_cast<TElement*>(r.Elemente.GetNode(i));
    if (!e || (filter && (e->IstSperrung || e->IndexOfKlasse(filter) < 0))) continue;
    if (TTermin* t = e->FindTermin(slot, woche, exact, &r)) out.push_back(t);
  }
  return out;
}

TTermin* scanFindTermin(TPlanStammdatum& r, const TTagPosition& slot, int woche) {
  for (int32_t i = 0; i < r.Elemente.Count(); ++i)
    if (auto* e = dynamic_cast<TElement*>(r.Elemente.GetNode(i)))
      if (TTermin* t = e->FindTermin(slot, woche, false, &r)) return t;
  return nullptr;
}

// Every record at every slot of the week, and of a few days and lengths the week does not hold.
void vergleicheMitScan(Plan& p, const std::string& stand) {
  const TEigenschaft& e = p.Eigenschaft();
  const int einheiten = e.GetEinheitenProTag();
  TKlasse* filter = p.Klassen().Count() > 0 ? p.Klassen()[0] : nullptr;
  int treffer = 0;
  for (TPlanStammdatum* r : elementtest::alleStammdaten(p)) {
    TElement* eigenes = r->Elemente.Count() > 0 ? dynamic_cast<TElement*>(r->Elemente.GetNode(0)) : nullptr;
    for (int tag = 0; tag <= 7; ++tag)
      for (int u = 1; u <= einheiten; ++u) {
        for (int len : {1, 2}) {
          TTerminPosition slot;
          slot.Tag = uint8_t(tag);
          zeitlib::EinheitenToPosition(e, u, slot.Position, slot.Einheit);
          slot.Dauer = len;
          for (TElement* element : {static_cast<TElement*>(nullptr), eigenes}) {
            TTermin* hit = nullptr;
            const bool found = r->FindKollision(slot, element, 0, nullptr, element != nullptr, hit);
            TTermin* expected = scanKollision(r, slot, element, element != nullptr);
            ASSERT_EQ(found ? hit : nullptr, expected)
                << stand << ": " << r->Kuerzel << " Tag " << tag << " Einheit " << u << "+" << len;
            treffer += expected != nullptr;
          }
        }
        for (int woche : {0, 3}) {
          std::vector<TTermin*> list;
          r->GetTermine(tag, u, woche, false, nullptr, list);
          ASSERT_EQ(list, scanTermine(*r, tag, u, woche, false, nullptr)) << stand << ": " << r->Kuerzel;
          r->GetTermine(tag, u, woche, true, filter, list);
          ASSERT_EQ(list, scanTermine(*r, tag, u, woche, true, filter)) << stand << ": " << r->Kuerzel;
          TTagPosition pos{uint8_t(tag), 0, 0};
          zeitlib::EinheitenToPosition(e, u, pos.Position, pos.Einheit);
          TTermin* t = nullptr;
          r->FindTermin(pos, woche, false, t);
          ASSERT_EQ(t, scanFindTermin(*r, pos, woche)) << stand << ": " << r->Kuerzel;
        }
      }
  }
  EXPECT_GT(treffer, 0) << stand;
}

TEST(TerminTage, RecordSearchesAnswerAsTheScanOnTheSamplePlan) {
  auto plan = samples::MakeSmallPlan();
  vergleicheMitScan(*plan, "Beispielplan");

  // Moves, new and deleted appointments, and elements that change their teacher and room.
  std::mt19937 zufall(56);
  auto wahl = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(zufall); };
  TElementliste& elemente = plan->Elementliste();
  const int einheiten = plan->Eigenschaft().GetEinheitenProTag();
  for (int schritt = 0; schritt < 400; ++schritt) {
    TElement* el = elemente[wahl(elemente.Count())];
    const int art = wahl(5);
    if (art == 0 && el->GetTerminCount() > 0) {
      TTermin* t = el->GetTermin(wahl(el->GetTerminCount()));
      TTagPosition pos{uint8_t(1 + wahl(5)), 0, 0};
      zeitlib::EinheitenToPosition(plan->Eigenschaft(), 1 + wahl(einheiten), pos.Position, pos.Einheit);
      t->SetTagPosition(pos);
    } else if (art == 1 && el->GetTerminCount() > 0) {
      el->GetTermin(wahl(el->GetTerminCount()))->ClearPosition();
    } else if (art == 2 && el->GetTerminCount() > 0) {
      el->DeleteTermin(el->GetTermin(wahl(el->GetTerminCount())));
    } else if (art == 3) {
      el->AddTerminAt(TTagPosition{uint8_t(1 + wahl(5)), 1 + wahl(4), 0}, TDauer{1, 0}, false,
                      el->GetRaum(), el->GetLehrer());
    } else if (el->IsVeranstaltung()) {
      el->SetLehrer(plan->Lehrer()[wahl(plan->Lehrer().Count())]);
      el->SetRaum(plan->Raeume()[wahl(plan->Raeume().Count())]);
    }
  }
  vergleicheMitScan(*plan, "nach den Änderungen");

  // A plan read from its file knows the days of its appointments.
  Plan copy;
  LoadPlanImage(copy, SavePlanImage(*plan));
  for (TElement* el : copy.Elementliste()) ASSERT_EQ(tageDesIndex(el), tageDerTermine(el));
  vergleicheMitScan(copy, "gelesen");
}

// The searches keep what they know of each record's elements from one question to the next:
// they answer as the scan after each run of changes of every kind that moves an element into
// or out of a record's set, onto or off a day, or frees it.
TEST(TerminTage, CollisionSearchesFollowEveryRunOfChanges) {
  auto plan = samples::MakeSmallPlan();
  std::mt19937 zufall(78);
  auto wahl = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(zufall); };
  TElementliste& elemente = plan->Elementliste();
  vergleicheMitScan(*plan, "vorher");
  for (int runde = 0; runde < 6; ++runde) {
    for (int schritt = 0; schritt < 40; ++schritt) {
      TElement* el = elemente[wahl(elemente.Count())];
      TKlasse* k = plan->Klassen()[wahl(plan->Klassen().Count())];
      switch (wahl(9)) {
        case 0:
          if (el->GetTerminCount() > 0)
            el->GetTermin(wahl(el->GetTerminCount()))->SetTagPosition(TTagPosition{uint8_t(1 + wahl(5)), 1 + wahl(6), 0});
          break;
        case 1:
          if (el->GetTerminCount() > 0) el->GetTermin(wahl(el->GetTerminCount()))->ClearPosition();
          break;
        case 2:
          el->AddTerminAt(TTagPosition{uint8_t(1 + wahl(5)), 1 + wahl(6), 0}, TDauer{1 + wahl(2), 0}, false,
                          plan->Raeume()[wahl(plan->Raeume().Count())], el->GetLehrer());
          break;
        case 3:
          if (el->IndexOfKlasse(k) < 0) el->AddKlasse(k);
          break;
        case 4:
          if (el->GetKlassenCount() > 0) el->DeleteKlasse(wahl(el->GetKlassenCount()));
          break;
        case 5:
          if (el->IsVeranstaltung()) el->SetLehrer(plan->Lehrer()[wahl(plan->Lehrer().Count())]);
          break;
        case 6: {
          TVeranstaltung* v = elemente.AddVeranstaltung();
          v->AddKlasse(k);
          v->SetFach(plan->Faecher()[wahl(plan->Faecher().Count())]);
          v->AddTerminAt(TTagPosition{uint8_t(1 + wahl(5)), 1 + wahl(6), 0}, TDauer{1, 0}, false, nullptr, nullptr);
          break;
        }
        case 7:
          if (elemente.Count() > 10) elemente.Remove(el);
          break;
        default:
          // The set's order changes; the last linked element is still found first.
          if (k->Elemente.Count() > 1) k->MoveElement(0, k->Elemente.Count() - 1);
          break;
      }
    }
    vergleicheMitScan(*plan, "Runde " + std::to_string(runde));
  }
}

}  // namespace
}  // namespace tessera
