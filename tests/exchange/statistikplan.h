// A small plan for the statistics and data-warehouse exports: four classes, two teachers,
// three subjects, a block of two parallel courses, a course of two classes and a double
// lesson, placed in `wochen` school weeks from Monday 10 August 2026.
#pragma once

#include <memory>

#include "model/bloecke.h"
#include "model/plan.h"
#include "model/plandaten.h"
#include "model/stammdaten_faecher.h"
#include "model/stammdaten_klassen.h"
#include "model/stammdaten_lehrer.h"
#include "model/stammdaten_raeume.h"
#include "model/stammdaten_stundentafeln.h"
#include "model/zeitlib.h"
#include "ptdplan.h"

namespace tessera::testing {

// Owns the plan and hands out raw pointers to records inside it. The pointers own nothing and are
// good only while plan lives; a test that moves plan out must keep it alive for as long as it uses
// them.
struct StatistikPlan {
  std::unique_ptr<Plan> plan;
  TKlasse *k10a, *k10b, *k12, *abend;
  TLehrer *mei, *mul;
  TFach *d, *m, *en;
  TVeranstaltung *deutsch, *gkD, *gkE, *ewf, *zusatz, *musik, *abendE;
};

// Builds from the bottom up: time grid, key entries, rooms, subjects, teachers, lesson table,
// classes and then courses, since the later steps take pointers to records made before them.
inline StatistikPlan statistikPlan(int wochen = 1) {
  using namespace zeitlib;
  StatistikPlan s;
  s.plan = leererPlan();
  Plan& p = *s.plan;
  TEigenschaft& e = p.Eigenschaft();
  // The date passed is the Friday of the last school week: for wochen = 1 it is 10 August + 7 - 3
  // = 14 August, for wochen = 2 it is 21 August.
  vierStundenRaster(e, EncodeDate(2026, 8, 10) + 7 * wochen - 3, wochen);
  TSchluessel& keys = p.SchluesselVerzeichnisse();
  TSchluesselEintrag* ewfArt = keys.Unterrichtsarten().Append();
  ewfArt->Kuerzel = ewfArt->Schluessel = "EWF";

  TLehrerSchluessel* erm = p.LehrerSchluessel().AddNew();
  erm->Kuerzel = "ERM";
  erm->Typ = 3;

  auto raum = [&p](const char* k) {
    TRaum* r = p.Raeume().AddNew();
    r->Kuerzel = k;
    return r;
  };
  TRaum* r1 = raum("R1");
  TRaum* r2 = raum("R2");
  TRaum* r3 = raum("R3");

  auto fach = [&p](int id, const char* k, const char* key) {
    TFach* f = p.Faecher().AddNew();
    f->ID = id;
    f->Kuerzel = k;
    f->Schluessel = key;
    return f;
  };
  s.d = fach(21, "D", "D");
  s.m = fach(22, "M", "");
  s.en = fach(23, "E", "E");

  auto lehrer = [&p](int id, const char* k, const char* nach, const char* vor) {
    TLehrer* t = p.Lehrer().AddNew();
    t->ID = id;
    t->Kuerzel = k;
    t->Nachname = nach;
    t->Vorname = vor;
    return t;
  };
  s.mei = lehrer(11, "MEI", "Meier", "Anna");
  s.mul = lehrer(12, "MÜL", "Müller", "Jörg");
  // The semicolon and the umlaut sit inside one value, so an export that separates its fields by
  // semicolons has to keep this text in one piece.
  s.mei->AddSoll(erm, "Beratung; Schüler", 1.5);

  TStundentafel* st = p.Stundentafeln().AddNew();
  st->Kuerzel = "ST10";
  st->AddEintragWerte(s.d, keys.GetUnterrichtsartKurs(), 4, 0.5, 1, "laut Erlass");
  st->AddEintragWerte(s.en, keys.GetUnterrichtsartKurs(), 2, 0, 1, "");

  auto klasse = [&p](int id, const char* k, int stufe, const char* schule) {
    TKlasse* c = p.Klassen().AddNew();
    c->ID = id;
    c->Kuerzel = k;
    c->Stufe = static_cast<uint8_t>(stufe);
    c->SchulNr = schule;
    return c;
  };
  s.k10a = klasse(1, "10a", 10, "111");
  s.k10a->SetStundentafel(st);
  s.k10b = klasse(2, "10b", 10, "111");
  s.k12 = klasse(3, "12", 12, "222");
  s.k12->SetKursmodus(2);
  s.abend = klasse(4, "Abendschule1", 10, "111");

  // Sets the weekly length but places nothing: the fixed lessons follow with AddTerminAt, and the
  // loop at the end turns what is left of dauer into one open appointment. A course shared by
  // several classes gets them all here.
  auto kurs = [&p](std::initializer_list<TKlasse*> klassen, TFach* f, TLehrer* t,
                   TSchluesselEintrag* art, int nummer, int dauer) {
    TVeranstaltung* v = p.Elementliste().AddVeranstaltung();
    for (TKlasse* k : klassen) v->AddKlasse(k);
    v->SetFach(f);
    v->SetLehrer(t);
    v->SetUnterrichtsart(art);
    v->Kursnummer = nummer;
    v->SetWochenDauerRec(TDauer{dauer, 0});
    return v;
  };
  s.deutsch = kurs({s.k10a}, s.d, s.mei, keys.GetUnterrichtsartKurs(), 0, 3);
  s.deutsch->SchuelerVorgabe = 25;
  s.deutsch->AddTerminAt(TTagPosition{1, 1, 0}, TDauer{1, 0}, false, r1, s.mei);
  // The double lesson: with the single one above it makes 1 + 2 = 3, the full weekly length, so
  // the loop at the end has nothing to add.
  s.deutsch->AddTerminAt(TTagPosition{2, 2, 0}, TDauer{2, 0}, false, r1, s.mei);
  s.gkD = kurs({s.k12}, s.d, s.mei, keys.GetUnterrichtsartGK(), 1, 3);
  s.gkE = kurs({s.k12}, s.en, s.mul, keys.GetUnterrichtsartGK(), 1, 3);
  TBlock* b = p.Blockliste().AddNew(s.k12, 1);
  b->AddVeranstaltung(s.gkD);
  b->AddVeranstaltung(s.gkE);
  // Both courses of the block stand at the same position, each with its own teacher and room. Each
  // has 1 of its 3 hours placed, so 2 stay open.
  s.gkD->AddTerminAt(TTagPosition{4, 1, 0}, TDauer{1, 0}, false, r2, s.mei);
  s.gkE->AddTerminAt(TTagPosition{4, 1, 0}, TDauer{1, 0}, false, r3, s.mul);
  s.ewf = kurs({s.k12}, s.en, s.mul, ewfArt, 0, 2);
  s.zusatz = kurs({s.k12}, s.m, s.mul, keys.GetUnterrichtsartGK(), 2, 2);
  s.zusatz->Lehrerrolle = "zusatzlehrer";
  // The subject is m, in spite of the field's name.
  s.musik = kurs({s.k10a, s.k10b}, s.m, s.mul, keys.GetUnterrichtsartKurs(), 0, 2);
  s.musik->AddTerminAt(TTagPosition{3, 1, 0}, TDauer{1, 0}, false, r2, s.mul);
  s.abendE = kurs({s.abend}, s.en, s.mei, keys.GetUnterrichtsartKurs(), 0, 1);
  s.abendE->Bemerkung = "/N";
  // What is not placed waits as one unplaced appointment, as the planner leaves it.
  for (TVeranstaltung* v : {s.deutsch, s.gkD, s.gkE, s.ewf, s.zusatz, s.musik, s.abendE})
    if (int rest = v->GetWochenDauer() - v->GetGesetzteDauer(); rest > 0) v->AddTermin(TDauer{rest, 0});
  return s;
}

}  // namespace tessera::testing
