// One hand-made school week for the substitution-creation tests: six periods a day from
// Monday 26 January 2026, today Monday 2 February, when MUE is absent all day.
//
// Monday 2 February:
//   2: A (5a, De, MUE, R1), BUS (6a, R4), KLA (6b, R2; 6b is absent), SPE's lock
//   3: the block X of three courses B1 (5a, MUE, R1), B3 (5b, MUE, R3), B2 (5a 5b, BLK, R2),
//      after MUE's supervision in the area HOF (rooms R2) in the break before it
//   4: K (5a, Ma, KRA, R3)            5: L (6a, REL, R4; R4 is absent)
// Tuesday: KT (5a, Ma, KRA, R3) at 1, every week.
// FRE teaches De; AUS has two missed hours in February; REL is released from L.
#pragma once

#include <gtest/gtest.h>

#include <cmath>

#include "coverplanner/vertretungserstellung.h"
#include "foundation/core/userservices.h"
#include "model/covermodel/velisten.h"
#include "model/fehlzeiten.h"
#include "model/plan.h"
#include "model/zeitlib.h"
#include "schulwoche.h"

namespace tessera::coverdesk::testing_erstellung {

using testing_woche::add;

struct Woche : testing_woche::Schulwoche {
  TKlasse* k5a = add(plan.Klassen(), "5a");
  TKlasse* k5b = add(plan.Klassen(), "5b");
  TKlasse* k6a = add(plan.Klassen(), "6a");
  TKlasse* k6b = add(plan.Klassen(), "6b");
  TFach* de = add(plan.Faecher(), "De");
  TFach* ma = add(plan.Faecher(), "Ma");
  TLehrer* mue = add(plan.Lehrer(), "MUE");
  TLehrer* kra = add(plan.Lehrer(), "KRA");
  TLehrer* fre = add(plan.Lehrer(), "FRE");
  TLehrer* blk = add(plan.Lehrer(), "BLK");
  TLehrer* spe = add(plan.Lehrer(), "SPE");
  TLehrer* bus = add(plan.Lehrer(), "BUS");
  TLehrer* kla = add(plan.Lehrer(), "KLA");
  TLehrer* aus = add(plan.Lehrer(), "AUS");
  TLehrer* rel = add(plan.Lehrer(), "REL");
  TRaum* r1 = add(plan.Raeume(), "R1");
  TRaum* r2 = add(plan.Raeume(), "R2");
  TRaum* r3 = add(plan.Raeume(), "R3");
  TRaum* r4 = add(plan.Raeume(), "R4");
  TBereich* hof = add(plan.Bereiche(), "HOF");
  TTermin *a, *b1, *b2, *b3, *k, *kt, *busLesson, *klaLesson, *l, *aufsicht;
  TLehrerVE* release = nullptr;

  Woche() {
    e.Aufsichtsbeginn = {e.RowInfos[1].Ende};
    e.Aufsichtsende = {e.RowInfos[1].Ende + 15};
    hof->AddRaum(r2);
    a = lesson({k5a}, mue, r1, 1, 2, de);
    TBlock* x = plan.Blockliste().AddNew(k5a, 0);
    b1 = lesson({k5a}, mue, r1, 1, 3, ma, x);
    b3 = lesson({k5b}, mue, r3, 1, 3, ma, x);
    b2 = lesson({k5a, k5b}, blk, r2, 1, 3, ma, x);
    k = lesson({k5a}, kra, r3, 1, 4, ma);
    kt = lesson({k5a}, kra, r3, 2, 1, ma);
    busLesson = lesson({k6a}, bus, r4, 1, 2, ma);
    klaLesson = lesson({k6b}, kla, r2, 1, 2, ma);
    l = lesson({k6a}, rel, r4, 1, 5, ma);
    spe->GetSperrung()->AddTerminAt(TTagPosition{1, 2, 0}, TDauer{1, 0}, false, nullptr, spe);
    fre->AddFach(de);
    aus->Ausfallstunden[2] = 2;
    lehrerAbwesend(mue, mo, mo);
    klasseAbwesend(k6b, mo, mo);
    raumAbwesend(r4, mo, mo);
    aufsicht = mue->Termine.Append();
    aufsicht->SetTagPosition(TTagPosition{1, 1, 0});
    aufsicht->SetDauerRec(TDauer{1, 0});
    aufsicht->SetLehrer(mue);
    aufsicht->SetBereich(hof);
    hof->Aufsichten.Add(aufsicht);
    auto r = records.NewVE();
    r->Typ = vetyp::Freistellung;
    r->Merkmal = vemerkmal::Entfall;
    r->Datum = mo;
    r->Position = 5;
    r->SetTermin(l);
    release = records.Add(std::move(r));
  }
  void lehrerAbwesend(TLehrer* t, TDateTime von, TDateTime bis) {
    TFehlzeit* f = t->Fehlzeiten.Add();
    f->VonDatum = von;
    f->BisDatum = bis;
  }
  void klasseAbwesend(TKlasse* c, TDateTime von, TDateTime bis) {
    auto x = plan.KlassenVEListe().NewVE();
    x->SetKlasse(c);
    x->VonDatum = von;
    x->BisDatum = bis;
    plan.KlassenVEListe().Add(std::move(x));
  }
  void raumAbwesend(TRaum* room, TDateTime von, TDateTime bis) {
    auto x = plan.RaumVEListe().NewVE();
    x->SetRaum(room);
    x->VonDatum = von;
    x->BisDatum = bis;
    plan.RaumVEListe().Add(std::move(x));
  }
};

// The window's model over the week with MUE selected; the dialogs answer from members.
struct Erstellung : Woche {
  TVertretungserstellung m{plan};
  int verbuchen = 1;  // the booking dialog's answer
  int vorziehenWochen = 0;  // weeks later than the candidate's date; -1 cancels

  Erstellung() {
    m.Zustand.Datum = mo;
    m.Fragen.Verbuchen = [this](TLehrer*, int) { return verbuchen; };
    m.Fragen.Vorziehen = [this](TLehrer*, TElement*, int32_t, TDateTime& d) {
      if (vorziehenWochen < 0) return false;
      d = std::floor(d) + 7 * vorziehenWochen;
      return true;
    };
    m.Aktualisieren();
    waehleLehrer(mue);
  }
  void waehleLehrer(TLehrer* t) {
    m.Zustand.Oben = TObenTab::Lehrer;
    m.Zustand.Lehrer = t;
    m.AuswahlAktualisieren();
  }
  // Selects the item of the lesson (or supervision) and returns its index.
  int waehle(TTermin* t) {
    for (size_t i = 0; i < m.TermineListe.size(); ++i)
      if (m.TermineListe[i].Termin == t) {
        m.TerminGewaehlt(int(i));
        return int(i);
      }
    ADD_FAILURE() << "no item";
    return -1;
  }
  int kandidat(TLehrer* t, uint8_t art) {
    for (size_t i = 0; i < m.VertreterListe.size(); ++i)
      if (m.VertreterListe[i].Lehrer == t && m.VertreterListe[i].Art == art) {
        m.Zustand.Vertreter = int(i);
        return int(i);
      }
    ADD_FAILURE() << "no candidate " << t->Kuerzel;
    return -1;
  }
  // Records and accounts as text, to compare a state before and after.
  std::string stand() const {
    std::string s;
    for (TLehrerVE* r : records)
      s += std::to_string(r->Typ) + "/" + std::to_string(r->Merkmal) + "/" +
           std::to_string(r->Position) + "/" + std::to_string(r->Stunden) + "/" +
           std::to_string(r->Verrechnet) + "/" + GetKuerzel(r->GetVLehrerGesetzt()) + "/" +
           GetKuerzel(r->GetVRaumGesetzt()) + "/" + (r->GetPartner() ? "P" : "-") + "/" +
           (r->GetTermin2() ? "T2" : "-") + "/" + r->Info + ";";
    for (TLehrer* t : plan.Lehrer())
      for (int i = 1; i <= 12; ++i)
        if (t->Vertretungsstunden[size_t(i)] || t->Ausfallstunden[size_t(i)])
          s += t->Kuerzel + ":" + std::to_string(i) + ":" +
               std::to_string(t->Vertretungsstunden[size_t(i)]) + "/" +
               std::to_string(t->Ausfallstunden[size_t(i)]) + ";";
    return s;
  }
};

}  // namespace tessera::coverdesk::testing_erstellung
