// A hand-made week for the week plans' edits and the change list: six periods a day from
// Monday 26 January 2026; the week of Monday 2 February is plan week 2.
//
// Monday 2 February:
//   1: A (5a, De, MUE, R1)    D (5b, De, SCH, R3)
//   2: B (5a, Ma, MUE, R1)
//   3: C (5a, Ma, KRA, R2)
//   4: E (5b, Ma, KRA, R3)
//   5: F (5b, De, SCH, R1)
//   6: free
// 5a is absent on Tuesday. MUE supervises the yard HOF before period 3.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "coverplanner/vertretungsplan.h"
#include "foundation/core/dates.h"
#include "foundation/core/userservices.h"
#include "model/covermodel/velisten.h"
#include "model/plan.h"
#include "model/zeitlib.h"
#include "schulwoche.h"

namespace tessera::coverdesk::testing_aenderungen {

using testing_woche::add;

struct AenderungenWoche : testing_woche::Schulwoche {
  TKlasse* k5a = add(plan.Klassen(), "5a");
  TKlasse* k5b = add(plan.Klassen(), "5b");
  TFach* de = add(plan.Faecher(), "De");
  TFach* ma = add(plan.Faecher(), "Ma");
  TLehrer* mue = add(plan.Lehrer(), "MUE");
  TLehrer* kra = add(plan.Lehrer(), "KRA");
  TLehrer* sch = add(plan.Lehrer(), "SCH");
  TRaum* r1 = add(plan.Raeume(), "R1");
  TRaum* r2 = add(plan.Raeume(), "R2");
  TRaum* r3 = add(plan.Raeume(), "R3");
  TBereich* hof = add(plan.Bereiche(), "HOF");
  TTermin *a, *b, *c, *d, *eL, *f, *aufsicht;
  TKlassenVE* dienstag5a = nullptr;
  // What the confirmations were asked, and how they answer.
  std::vector<std::string> gefragt;
  bool antwort = true;
  TPlanFragen fragen;

  AenderungenWoche() {
    a = lesson({k5a}, mue, r1, 1, 1, de);
    d = lesson({k5b}, sch, r3, 1, 1, de);
    b = lesson({k5a}, mue, r1, 1, 2, ma);
    c = lesson({k5a}, kra, r2, 1, 3, ma);
    eL = lesson({k5b}, kra, r3, 1, 4, ma);
    f = lesson({k5b}, sch, r1, 1, 5, de);
    aufsicht = mue->Termine.Append();
    aufsicht->SetTagPosition(TTagPosition{1, 2, 0});
    aufsicht->SetDauerRec(TDauer{1, 0});
    aufsicht->SetLehrer(mue);
    aufsicht->SetBereich(hof);
    hof->Aufsichten.Add(aufsicht);
    auto x = plan.KlassenVEListe().NewVE();
    x->SetKlasse(k5a);
    x->VonDatum = mo + 1;
    x->BisDatum = mo + 1;
    dienstag5a = x.get();
    plan.KlassenVEListe().Add(std::move(x));
    fragen.Verschieben = [this](const std::string& von, const std::string& auf, bool blk,
                                bool&) {
      gefragt.push_back("verschieben " + von + " / " + auf + (blk ? " block" : ""));
      return antwort;
    };
    fragen.Vertauschen = [this](const std::string& von, const std::string& auf, bool blk, bool&,
                                bool& lehrer, bool& raum) {
      gefragt.push_back("vertauschen " + von + " / " + auf + (blk ? " block" : "") +
                        (lehrer ? " lehrer" : "") + (raum ? " raum" : ""));
      return antwort;
    };
    fragen.LehrerRaumVertauschen = [this](const std::string& von, const std::string& auf,
                                          bool& lehrer, bool& raum) {
      gefragt.push_back("lehrer/raum " + von + " / " + auf + (lehrer ? " lehrer" : "") +
                        (raum ? " raum" : ""));
      return antwort;
    };
  }
  // The focused cell of a week plan of plan week 2; the appointment is the one at the slot.
  TPlanFokus fokus(TPlanStammdatum* element, int32_t pos, TTermin* t, TDateTime day = 0) const {
    TPlanFokus x;
    x.Element = element;
    x.Woche = 2;
    x.Datum = day ? day : mo;
    x.Position = pos;
    x.Termin = t;
    return x;
  }
  // The records as text, in list order: kind/mark/lesson@slot>slot2/new teacher/new room/
  // partner/second lesson/info.
  std::string liste() const {
    std::string s;
    for (TLehrerVE* r : records) {
      auto pos = [](TDateTime dd, int32_t p) {
        return dd ? dates::DayMonthText(dd) + std::to_string(p) : std::string("-");
      };
      s += std::to_string(r->Typ) + "/" + std::to_string(r->Merkmal) + "/" +
           (r->GetTermin() ? r->GetTermin()->GetKursKuerzel() + r->GetTermin()->GetLehrerKuerzel()
                           : std::string("-")) +
           "@" + pos(r->Datum, r->Position) + ">" + pos(r->Datum2, r->Position2) + "/" +
           GetKuerzel(r->GetVLehrerGesetzt()) + "/" + GetKuerzel(r->GetVRaumGesetzt()) + "/" +
           (r->GetPartner() ? (r->GetPartner()->GetPartner() == r ? "P" : "p?") : "-") + "/" +
           (r->GetTermin2() ? r->GetTermin2()->GetLehrerKuerzel() : std::string("-")) + "/" +
           r->Info + ";";
    }
    return s;
  }
};

}  // namespace tessera::coverdesk::testing_aenderungen
