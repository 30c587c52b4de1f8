// A hand-made school week for the substitution lists: three days of eight one-period units
// from Monday 7 September 2026, classes 5a, 5b and 10a, four teachers (one with "<", "&", '"'
// and an umlaut in his name), and one change record of every kind the lists show.
#pragma once

#include <functional>
#include <initializer_list>
#include <memory>

#include "model/covermodel/velisten.h"
#include "model/plan.h"
#include "model/plandaten.h"
#include "model/plandaten_termin.h"
#include "model/stammdaten_faecher.h"
#include "model/stammdaten_klassen.h"
#include "model/stammdaten_lehrer.h"
#include "model/stammdaten_raeume.h"
#include "model/zeitlib.h"

namespace tessera::vlistentest {

// Members are initialized in the order they are declared, and nearly all of them reach into plan,
// so plan has to stay first. The record, lesson and master data pointers don't own anything; only
// aufsicht does. Being declared after plan, it is destroyed before the net it was made from.
struct Woche {
  Plan plan;
  TEigenschaft& e = plan.Eigenschaft();
  TLehrerVEListe& list = plan.LehrerVEListe();
  TKlasse* k5a = add(plan.Klassen(), "5a");
  // Added between 5a and 5b, so the order of the class list differs from the order of the names.
  TKlasse* k10a = add(plan.Klassen(), "10a");
  TKlasse* k5b = add(plan.Klassen(), "5b");
  TLehrer* mue = lehrer("MUE", "Müller");
  TLehrer* sch = lehrer("SCH", "Schmidt");
  TLehrer* kra = lehrer("KRA", "Krämer");
  TLehrer* odd = lehrer("B&<", "Bär & \"Söhne\" <GmbH>");
  TRaum* r1 = add(plan.Raeume(), "R1");
  TRaum* r2 = add(plan.Raeume(), "R2");
  TBereich* hof = add(plan.Bereiche(), "Hof");
  TFach* ph = add(plan.Faecher(), "PH");
  TFach* de = add(plan.Faecher(), "DE");
  TDateTime mo = zeitlib::EncodeDate(2026, 9, 7);
  TDateTime di = mo + 1, mi = mo + 2;
  // A (5a, MUE, R1), B (5b, SCH, R2), C (5a and 5b, KRA, R1), D (10a, odd, R2), and a
  // supervision in the yard.
  TTermin *a = nullptr, *b = nullptr, *c = nullptr, *d = nullptr;
  std::unique_ptr<TTermin> aufsicht;
  TLehrerVE *vertretung = nullptr, *verschobenTag = nullptr, *verschobenIntern = nullptr,
            *anstatt = nullptr, *tausch = nullptr, *infoPos = nullptr, *infoZeile = nullptr,
            *zusatz = nullptr, *aufsichtVE = nullptr, *frei = nullptr, *raum = nullptr,
            *stillarbeit = nullptr, *freistellung = nullptr;

  // Lessons and the supervision must exist before the records that point to them. Each record
  // names its own day and period, and ve does not compare them with the lesson's place: C is put
  // at position 5, while anstatt replaces it in period 4.
  Woche() {
    e.StdProTag = 8;
    e.EinheitenProStd = 1;
    e.ZeitraumVon = mo;
    e.ZeitraumBis = zeitlib::EncodeDate(2027, 7, 16);
    e.Titel = "Gymnasium <Test> & Co";
    plan.SchluesselVerzeichnisse().SetDefaults();
    a = lesson({k5a}, ph, mue, r1, 2);
    b = lesson({k5b}, de, sch, r2, 3);
    c = lesson({k5a, k5b}, ph, kra, r1, 5);
    d = lesson({k10a}, de, odd, r2, 4);
    // The supervision belongs to no event, so this struct keeps it alive for the record made from
    // it below.
    aufsicht = std::make_unique<TTermin>(plan.Net(), nullptr);
    aufsicht->SetBereich(hof);
    aufsicht->SetLehrer(mue);
    using namespace vemerkmal;
    vertretung = ve(vetyp::Lehrer, Vertretung, mo, 2, a, [&](TLehrerVE& r) { r.SetVLehrer(sch); });
    verschobenTag = ve(vetyp::Lehrer, Verschoben, mo, 3, b, [&](TLehrerVE& r) {
      r.Datum2 = di;
      r.Position2 = 6;
    });
    // Datum2 equals the record's own date, which makes this a move within the day, from period 5
    // to 7; verschobenTag goes from Monday to Tuesday.
    verschobenIntern = ve(vetyp::Lehrer, Verschoben, mo, 5, c, [&](TLehrerVE& r) {
      r.Datum2 = mo;
      r.Position2 = 7;
    });
    // Wednesday's lesson A brought forward to Tuesday, period 4, instead of C.
    anstatt = ve(vetyp::Lehrer, Anstatt, di, 4, c, [&](TLehrerVE& r) {
      r.Datum2 = mi;
      r.Position2 = 2;
      r.SetTermin2(a);
    });
    // Only A's side of the swap gets a record. B appears in it as the second lesson and has none
    // of its own.
    tausch = ve(vetyp::Lehrer, Tausch, di, 2, a, [&](TLehrerVE& r) {
      r.Datum2 = di;
      r.Position2 = 3;
      r.SetTermin2(b);
    });
    infoPos = ve(vetyp::Info, Keine, mo, 1, nullptr, [&](TLehrerVE& r) {
      r.Info = "Elternsprechtag";
      r.SetVLehrer(mue);
      r.SetKlasse(k5a);
    });
    // Period 0 with neither teacher nor class: a note for the day as a whole, while infoPos is
    // tied to period 1, MUE and 5a.
    infoZeile = ve(vetyp::Info, Keine, mo, 0, nullptr, [&](TLehrerVE& r) {
      r.Info = "Wandertag der 10a";
    });
    // With no lesson behind it, class, teacher, room and subject all have to be set on the record
    // itself.
    zusatz = ve(vetyp::Zusatz, Vertretung, mo, 6, nullptr, [&](TLehrerVE& r) {
      r.SetKlasse(k5b);
      r.SetVLehrer(kra);
      r.SetVRaum(r2);
      r.SetVFach(ph);
    });
    aufsichtVE = ve(vetyp::Aufsicht, Vertretung, mo, 1, aufsicht.get(),
                    [&](TLehrerVE& r) { r.SetVLehrer(kra); });
    frei = ve(vetyp::Lehrer, Frei, mo, 4, d, nullptr);
    raum = ve(vetyp::Raum, Raumvertretung, di, 3, b, [&](TLehrerVE& r) { r.SetVRaum(r1); });
    stillarbeit = ve(vetyp::Lehrer, Stillarbeit, di, 5, c, nullptr);
    // Stands on the same lesson, day and period as tausch, so A has two records on Tuesday, period
    // 2.
    freistellung = ve(vetyp::Freistellung, Entfall, di, 2, a, nullptr);

    // 10a is away in periods 1 to 3 and 5 on Monday; Müller all Monday.
    klassenAbwesenheit(k10a, mo, 1, 3);
    klassenAbwesenheit(k10a, mo, 5, 5);
    TFehlzeit* f = mue->Fehlzeiten.Add();
    f->VonDatum = mo;
    f->BisDatum = mo;
  }

  template <class T>
  static T* add(TStammdatenListe<T>& records, const char* name) {
    T* r = records.AddNew();
    r->Kuerzel = name;
    return r;
  }
  // Called from member initializers, before the struct is complete. That works because it touches
  // only plan, which already exists by then.
  TLehrer* lehrer(const char* kuerzel, const char* name) {
    TLehrer* t = add(plan.Lehrer(), kuerzel);
    t->Nachname = name;
    return t;
  }
  // Room and teacher go to the event as well as to its placed lesson. Two classes give one shared
  // lesson, as with C, not two.
  TTermin* lesson(std::initializer_list<TKlasse*> classes, TFach* f, TLehrer* t, TRaum* r,
                  int pos) {
    TVeranstaltung* v = plan.Elementliste().AddVeranstaltung();
    v->SetFach(f);
    for (TKlasse* k : classes) v->AddKlasse(k);
    v->SetLehrer(t);
    v->SetRaum(r);
    return v->AddTerminAt(TTagPosition{1, pos, 0}, TDauer{1, 0}, false, r, t);
  }
  TLehrerVE* ve(uint8_t typ, uint8_t merkmal, TDateTime day, int32_t p, TTermin* t,
                const std::function<void(TLehrerVE&)>& more) {
    auto r = list.NewVE();
    r->Typ = typ;
    r->Merkmal = merkmal;
    r->Datum = day;
    r->Position = p;
    r->SetTermin(t);
    // An empty function would throw when called, so callers may pass nullptr. The extra settings
    // run before Add, so the list receives a finished record.
    if (more) more(*r);
    return list.Add(std::move(r));
  }
  // Both periods belong to the range, so 5 to 5 means a single period.
  void klassenAbwesenheit(TKlasse* k, TDateTime day, int von, int bis) {
    auto a = plan.KlassenVEListe().NewVE();
    a->SetKlasse(k);
    a->VonDatum = a->BisDatum = day;
    a->VonPosition = von;
    a->BisPosition = bis;
    plan.KlassenVEListe().Add(std::move(a));
  }
};

}  // namespace tessera::vlistentest
