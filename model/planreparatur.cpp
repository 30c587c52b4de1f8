#include "model/planreparatur.h"

#include <unordered_map>
#include <vector>

#include "model/bloecke.h"
#include "model/covermodel/velisten.h"
#include "model/elementhilfen.h"
#include "model/plan.h"
#include "model/plandaten.h"

namespace tessera {

namespace {

enum class Art { Klasse, RaumOderLehrer };

// Walks a record's element links: dangling, doubled and foreign links go; of the locks before
// the end one is kept and moved to the end. A class keeps the first such lock and loses each
// further one; a room or teacher keeps the last.
int repairElementLinks(TPlanStammdatum& record, Art art) {
  int fixes = 0;
  TNodeLinkSet& set = record.Elemente;
  auto* klasse = art == Art::Klasse ? dynamic_cast<TKlasse*>(&record) : nullptr;
  int32_t lock = -1;
  for (int32_t i = 0; i < set.Count();) {
    auto* e = set.GetNodeAs<TElement>(i);
    if (!e || set.IndexOf(e) < i) {
      set.Delete(i);
      ++fixes;
      continue;
    }
    if (e->IstSperrung && i != set.Count() - 1) {
      if (lock >= 0 && art == Art::Klasse) {
        set.Delete(lock);
        ++fixes;
        --i;
      }
      lock = i;
    }
    // The class lists the event, so only the event's side is missing.
    if (klasse && e->IsVeranstaltung() && e->IndexOfKlasse(klasse) < 0) e->KlassenSet().Add(klasse);
    ++i;
  }
  if (lock >= 0 && lock != set.Count() - 1) set.Move(lock, set.Count() - 1);
  return fixes;
}

// Course events of which no appointment uses the room or teacher leave its set.
template <class Uses>
void unlinkUnused(TPlanStammdatum& record, Uses uses) {
  TNodeLinkSet& set = record.Elemente;
  for (int32_t i = 0; i < set.Count();) {
    auto* v = set.GetNodeAs<TVeranstaltung>(i);
    if (v && !uses(*v)) set.Delete(i);
    else ++i;
  }
}

// After a removal the entry that moved into the slot is looked at next.
template <class Set, class Keep>
int removeUnless(Set& set, Keep keep) {
  int fixes = 0;
  for (int32_t i = 0; i < set.Count();) {
    if (keep(i)) {
      ++i;
    } else {
      set.Delete(i);
      ++fixes;
    }
  }
  return fixes;
}

template <class Set>
int removeUnresolved(Set& set) {
  return removeUnless(set, [&](int32_t i) { return set.GetNode(i) != nullptr; });
}

int repairKurswahlen(TKlasse& klasse) {
  int fixes = 0;
  for (TSchueler* s : klasse.Schueler) {
    TKurswahlen& wahlen = s->Kurswahlen;
    for (int i = 0; i < wahlen.Count();) {
      TKurswahl* w = wahlen[i];
      TStundentafel* tafel = s->GetStundentafel();
      if (!w->GetFach() || (tafel && !tafel->HasFach(w->GetFach()))) {
        wahlen.Delete(i);
        ++fixes;
        continue;
      }
      if (!FindKursVeranstaltung(klasse, &klasse, w->GetFach(), w->GetKursart(), w->Kursnummer))
        w->Kursnummer = -1;
      if (!w->GetVeranstaltungNode()) w->Flags &= static_cast<uint8_t>(~1u);
      ++i;
    }
  }
  return fixes;
}

bool listet(TPlanStammdatum* record, TElement* e) {
  return !record || record->IndexOfElement(e) >= 0;
}

// Of elements that share an id (a file may hold one twice) one stays: the one the id resolves
// to, so that the links to it stay good, or else the first; the others go. Which stay is
// settled before anything goes.
int repairElementliste(Plan& plan) {
  TElementliste& list = plan.Elementliste();
  std::vector<bool> weg(static_cast<size_t>(list.Count()));
  std::unordered_map<int32_t, TElement*> keeper;
  for (int i = 0; i < list.Count(); ++i) {
    TElement* e = list[i];
    const bool ohneKlassen = e->GetKlassenCount() == 0;
    if (e->IsVeranstaltung())
      weg[i] = (ohneKlassen && !e->GetRaum() && !e->GetLehrer()) || (ohneKlassen && !e->GetFach());
    else
      weg[i] = (ohneKlassen && !e->GetRaum() && !e->GetLehrer()) || !listet(e->GetRaum(), e) ||
               !listet(e->GetLehrer(), e) || !listet(e->GetFach(), e);
    if (weg[i]) continue;
    auto [it, neu] = keeper.try_emplace(e->ID(), e);
    if (!neu && plan.Net().Find(e->ID()) == e) it->second = e;
  }
  int fixes = 0;
  for (size_t j = 0, i = 0; j < weg.size() && static_cast<int>(i) < list.Count(); ++j) {
    TElement* e = list[static_cast<int>(i)];
    if (weg[j] || keeper[e->ID()] != e) {
      list.Delete(static_cast<int>(i));
      ++fixes;
    } else {
      ++i;
    }
  }
  return fixes;
}

bool inListe(const TStammdaten& list, const TNode* node) {
  for (const TStammdatum* s : list)
    if (s == node) return true;
  return false;
}

// Takes the placed appointment (with its block partners at that start) off its slot and puts
// it back only when nothing else holds the slot; old files could hold doubled bookings.
bool replace(TVeranstaltung& v, TTermin& t) {
  TTerminPosition at;
  at.Tag = t.Tag;
  at.Position = t.Position;
  at.Einheit = t.Einheit;
  at.Dauer = t.GetDauer();
  at.WochenNr = t.WochenNr;
  at.WochenTyp = t.GetWochenTyp();
  std::vector<TTermin*> cleared;
  v.ClearTermineAt(at, false, cleared, false);
  // Weeks the event is not held in find nothing at the slot; the appointment itself still moves.
  if (t.IsPlaced()) {
    t.ClearPosition();
    cleared.push_back(&t);
  }
  if (!IsVeranstaltungKonfliktfrei(&v, at, nullptr, false, false)) return false;
  v.PlaceTermin(at, &cleared, false);
  return true;
}

int repairElemente(Plan& plan) {
  int fixes = 0;
  TSchluesselEintrag* kurs = plan.SchluesselVerzeichnisse().GetUnterrichtsartKurs();
  for (TElement* e : plan.Elementliste()) {
    // Setting them again rebuilds the records' back links.
    TLehrer* l = e->GetLehrer();
    e->SetLehrer(nullptr);
    e->SetLehrer(l);
    TRaum* r = e->GetRaum();
    e->SetRaum(nullptr);
    e->SetRaum(r);
    if (!e->IsVeranstaltung()) {
      for (TTermin* t : e->Termine)
        if (t->GetDauer() < 1) t->SetDauer(1);
      continue;
    }
    auto* v = static_cast<TVeranstaltung*>(e);
    std::string text = v->LehrerText;
    v->SetLehrerText("");
    v->SetLehrerText(text);
    if (!v->GetUnterrichtsart()) v->SetUnterrichtsart(kurs);
    for (int32_t i = 0; i < v->MoeglicheRaeume.Count();) {
      if (inListe(plan.Raeume(), v->MoeglicheRaeume.GetNode(i))) ++i;
      else v->DeleteMoeglicherRaum(i);
    }
    for (int32_t i = 0; i < v->GetKlassenCount();) {
      if (inListe(plan.Klassen(), v->GetKlasse(i))) ++i;
      else v->KlassenSet().Delete(i);
    }
    if (v->IsWochenbezogen()) continue;
    for (TTermin* t : v->Termine) {
      if (t->IsVorgabe()) continue;
      TRaum* tr = t->GetRaum();
      t->SetRaum(nullptr);
      t->SetRaum(tr);
      TLehrer* tl = t->GetLehrer();
      t->SetLehrer(nullptr);
      t->SetLehrer(tl);
      if (t->Position < 0) t->ClearPosition();
      t->WochenTyp = v->WochenTyp;
      if (t->IsPlaced() && !replace(*v, *t)) ++fixes;
    }
  }
  for (TElement* e : plan.Elementliste()) {
    for (TTermin* t : e->Termine)
      if (t->Einheit < 0) t->Einheit = 0;
    if (!e->IsVeranstaltung()) {
      for (int i = 0; i < e->Termine.Count();) {
        if (e->Termine[i]->Tag == 0) {
          e->Termine.Delete(i);
          ++fixes;
        } else {
          ++i;
        }
      }
      continue;
    }
    auto* v = static_cast<TVeranstaltung*>(e);
    const int32_t dauer = v->GetWochenDauer();
    if (dauer > 0 && v->Termine.Empty()) {
      v->SetWochenDauerEinheiten(0);
      v->SetWochenDauerEinheiten(dauer);
    }
  }
  return fixes;
}

int repairLehrerVE(Plan& plan) {
  int fixes = 0;
  TLehrerVEListe& list = plan.LehrerVEListe();
  for (int i = 0; i < list.Count();) {
    TLehrerVE* r = list[i];
    TTermin* t = r->GetTermin();
    const bool weg = r->Typ == vetyp::Aufsicht ? !r->GetVLehrer()
                                               : (t && !t->GetVeranstaltung());
    if (weg) {
      list.Delete(i);
      ++fixes;
    } else {
      ++i;
    }
  }
  return fixes;
}

}  // namespace

int RepairBlocks(Plan& plan) {
  int fixes = 0;
  for (TBlock* block : plan.Blockliste()) {
    TNodeLinkSet& members = block->Elemente;
    fixes += removeUnless(
        members, [&](int32_t i) { return members.GetNodeAs<TElement>(i) != nullptr; });
  }
  return fixes;
}

int RepairPlan(Plan& plan) {
  int fixes = 0;
  for (TKlasse* k : plan.Klassen()) {
    fixes += repairElementLinks(*k, Art::Klasse);
    fixes += DropUnresolvedBlockLinks(*k);
    fixes += repairKurswahlen(*k);
  }
  for (TRaum* r : plan.Raeume()) {
    fixes += repairElementLinks(*r, Art::RaumOderLehrer);
    unlinkUnused(*r, [r](TVeranstaltung& v) { return v.HasTerminMitRaum(r, nullptr); });
  }
  for (TFach* f : plan.Faecher()) {
    TNodeLinkSet& set = f->Elemente;
    for (int32_t i = 0; i < set.Count();) {
      if (set.GetNodeAs<TElement>(i)) {
        ++i;
      } else {
        set.Delete(i);
        ++fixes;
      }
    }
    fixes += removeUnresolved(f->Fachraeume);
  }
  for (TLehrer* l : plan.Lehrer()) {
    fixes += repairElementLinks(*l, Art::RaumOderLehrer);
    unlinkUnused(*l, [l](TVeranstaltung& v) { return v.HasTerminMitLehrer(l, nullptr); });
    for (int i = 0; i < l->Faecher.Count();) {
      if (l->Faecher[i]->Fach.Get()) {
        ++i;
      } else {
        l->Faecher.Delete(i);
        ++fixes;
      }
    }
    for (int i = 0; i < l->SollEintraege.Count();) {
      if (l->SollEintraege[i]->GetSchluessel()) ++i;
      else l->SollEintraege.Delete(i);
    }
    for (int i = 0; i < l->Termine.Count();) {
      if (l->Termine[i]->GetBereich()) {
        ++i;
      } else {
        l->Termine.Delete(i);
        ++fixes;
      }
    }
  }
  fixes += RepairBlocks(plan);
  TSchluesselEintrag* kurs = plan.SchluesselVerzeichnisse().GetUnterrichtsartKurs();
  for (TStundentafel* s : plan.Stundentafeln()) {
    for (int i = 0; i < s->Eintraege.Count();) {
      TStundentafelEintrag* e = s->Eintraege[i];
      if (!e->GetUnterrichtsart()) e->SetUnterrichtsart(kurs);
      if (e->GetFach()) {
        ++i;
      } else {
        s->Eintraege.Delete(i);
        ++fixes;
      }
    }
  }
  for (TBereich* b : plan.Bereiche()) {
    TNodeLinkSet& set = b->Aufsichten;
    for (int32_t i = 0; i < set.Count();) {
      auto* t = set.GetNodeAs<TTermin>(i);
      if (t && t->GetBereich()) {
        ++i;
      } else {
        set.Delete(i);
        ++fixes;
      }
    }
  }
  fixes += repairElementliste(plan);
  fixes += RepairBlocks(plan);
  fixes += repairElemente(plan);
  fixes += repairLehrerVE(plan);
  return fixes;
}

}  // namespace tessera
