// A small plan that uses every record of the transfer file once, the plan its fixtures were
// written for; and the helpers the exchange tests share.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "exchange/ptdexport.h"
#include "foundation/io/textlines.h"
#include "model/bloecke.h"
#include "model/plan.h"
#include "model/plandaten.h"
#include "model/plandatei.h"
#include "model/zeitlib.h"

namespace tessera::testing {

// Only joins strings: TESSERA_FIXTURES_DIR must be defined by the build, and nothing checks that
// the file exists.
inline std::string fixturePath(const std::string& name) {
  return std::string(TESSERA_FIXTURES_DIR) + "/exchange/" + name;
}

// Binary mode keeps line ends and Windows-1252 bytes exactly as stored, which a byte comparison
// needs. A file that cannot be opened yields an empty string, not an error.
inline std::string fileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline std::vector<uint8_t> planBytes(Plan& plan) { return SavePlanImage(plan); }

// The key directories both sides of a transfer know: the format carries codes only.
inline void schluessel(Plan& p) {
  TSchluessel& k = p.SchluesselVerzeichnisse();
  k.SetDefaults();
  // Writes the code to both Kuerzel and Schluessel. fixturePlan looks up KR, L, NW and G8 with
  // FindSchluessel, so a code renamed here has to be renamed there too.
  auto add = [](TSchluesselVerzeichnis& d, const char* code, const char* name) {
    TSchluesselEintrag* e = d.Append();
    e->Kuerzel = code;
    e->Schluessel = code;
    e->Bezeichnung = name;
  };
  add(k.Raumarten(), "KR", "Klassenraum");
  add(k.Lehrerarten(), "L", "Lehrkraft");
  add(k.Profile(), "NW", "Naturwissenschaftlich");
  add(k.Bildungsgaenge(), "GY", "Gymnasium");
  add(k.Schulformen(), "G8", "Gymnasium G8");
}

// Holds nothing but the key directories; fixturePlan starts from the same state.
inline std::unique_ptr<Plan> leererPlan() {
  auto p = std::make_unique<Plan>();
  schluessel(*p);
  return p;
}

// Switches on all four record groups; settings not named here keep the defaults of
// TExportEinstellungen.
inline TExportEinstellungen allesExportieren(int typ = 0) {
  TExportEinstellungen e;
  e.Exporttyp = typ;
  e.Stammdaten = e.Fachkombinationen = e.Schueler = e.Veranstaltungen = true;
  return e;
}

// Builds a new export module for each call, so no module state carries over from one export to the
// next.
inline std::vector<std::string> exportZeilen(Plan& plan, const TExportEinstellungen& e,
                                             bool komplett = false) {
  std::vector<std::string> z;
  TPTDExportModule m(plan, e);
  m.Export(komplett, z);
  return z;
}

inline std::string exportBytes(Plan& plan, const TExportEinstellungen& e) {
  // Always exports with komplett false. In Windows-1252 an umlaut takes one byte, so the result
  // compares directly with what fileBytes reads.
  return JoinTextLines(exportZeilen(plan, e), TCodePage::Windows1252);
}

// Monday to Friday from 10 August 2026 to `bis`, four lessons of 45 minutes (08:00, 08:45,
// 09:45, 10:30), the first `wochen` plan weeks active.
inline void vierStundenRaster(TEigenschaft& e, TDateTime bis, int wochen) {
  e.ZeitraumVon = e.GueltigVon = zeitlib::EncodeDate(2026, 8, 10);
  e.ZeitraumBis = e.GueltigBis = bis;
  e.VonWochentag = 1;
  e.BisWochentag = 5;
  e.MinutenProStd = 45;
  e.EinheitenProStd = 1;
  e.SetPositionenProTag(4);
  // Minutes since midnight: 480, 525, 585, 630. The second lesson ends at 525 + 45 = 570 (09:30),
  // which leaves a 15-minute break before the third.
  const int starts[] = {8 * 60, 8 * 60 + 45, 9 * 60 + 45, 10 * 60 + 30};
  for (int i = 0; i < 4; ++i) {
    // Positions count from 0 here, whereas the weeks below count from 1.
    e.SetPositionStart(i, starts[i]);
    e.SetPositionEnde(i, starts[i] + 45);
  }
  // Writes all 56 weeks, so the inactive ones are cleared explicitly: with wochen = 46, weeks 1 to
  // 46 are on and 47 to 56 off.
  for (int w = 1; w <= 56; ++w) e.SetWocheAktiv(w, w <= wochen);
}

// The plan of the fixtures transfer.txt and lattice.ptd.
inline std::unique_ptr<Plan> fixturePlan() {
  using namespace zeitlib;
  // Records are created before the ones that refer to them, because the setters take pointers. Any
  // value changed below must also be changed in the fixture files.
  auto p = leererPlan();
  TEigenschaft& e = p->Eigenschaft();
  // 25 June 2027 is the Friday of the 46th week counted from Monday 10 August 2026, so end date
  // and week count agree.
  vierStundenRaster(e, EncodeDate(2027, 6, 25), 46);
  e.AufsichtTagPos = 1;
  e.AufsichtEinheitenProPos = 1;
  e.AufsichtPosDauer = 15;
  // The single supervision slot, 570 to 585 minutes, fills the break between the second and third
  // lesson and matches the duration of 15.
  e.Aufsichtsbeginn = {9 * 60 + 30};
  e.Aufsichtsende = {9 * 60 + 45};
  TSchluessel& keys = p->SchluesselVerzeichnisse();

  TPeriode* hj = p->Perioden().AddNew();
  hj->ID = 3;
  hj->Kuerzel = "HJ1";
  hj->Langname = "1. Halbjahr";
  hj->Faktor = TBruch{1, 2};
  // Clears weeks 24 to 56 and leaves 1 to 23 as AddNew set them. 23 is half of the 46 active
  // weeks, in line with the factor 1/2.
  for (int w = 24; w <= 56; ++w) SetWochenBit(w, false, hj->Wochen);

  TLehrerSchluessel* ls = p->LehrerSchluessel().AddNew();
  ls->Kuerzel = "ERM";
  ls->Langname = "Ermäßigung";
  ls->Typ = 3;

  TAbteilung* si = p->Abteilungen().AddNew();
  si->ID = 1;
  si->Kuerzel = "SI";
  si->Langname = "Sekundarstufe I";

  TRaum* r101 = p->Raeume().AddNew();
  r101->ID = 11;
  r101->Kuerzel = "R101";
  r101->Langname = "Raum 101";
  r101->SetAbteilung(si);
  r101->Kapazitaet = 30;
  r101->SetRaumart(keys.Raumarten().FindSchluessel("KR"));
  // No ID is set here, unlike for R101, so the plan holds rooms with and without an explicit one.
  TRaum* mu = p->Raeume().AddNew();
  mu->Kuerzel = "MU1";
  // Semicolon, double quotes and an umlaut in one name, so the export has to cope with all three.
  mu->Langname = "Musik;saal \"Süd\"";
  // Positions in a TTagPosition count from 1: day 5, position 3, length 2 blocks the last two
  // lessons of Friday.
  mu->GetSperrung()->AddTerminAt(TTagPosition{5, 3, 0}, TDauer{2, 0}, false, nullptr, nullptr);

  TFach* d = p->Faecher().AddNew();
  d->ID = 21;
  d->Kuerzel = "D";
  d->Langname = "Deutsch";
  d->Schluessel = "01";
  d->Kategorie = 1;
  d->Aufgabenbereich = 2;
  TFach* m = p->Faecher().AddNew();
  m->ID = 22;
  m->Kuerzel = "MU";
  m->Langname = "Musik";
  m->AddFachraum(mu);

  TLehrer* mue = p->Lehrer().AddNew();
  mue->ID = 31;
  mue->Kuerzel = "MÜL";
  mue->Nachname = "Müller";
  mue->Vorname = "Jörg";
  mue->Bemerkung = "Fahrt im März";
  mue->Titel = "Dr.";
  mue->Geschlecht = 1;
  mue->SetRaum(r101);
  mue->SetLehrerart(keys.Lehrerarten().FindSchluessel("L"));
  mue->AddFach(d);
  mue->AddFach(m);
  mue->AddAbteilung(si);
  mue->AddSoll(ls, "", 1.5);
  mue->GetSperrung()->AddTerminAt(TTagPosition{1, 1, 0}, TDauer{1, 0}, false, nullptr, nullptr);
  TLehrer* kra = p->Lehrer().AddNew();
  kra->Kuerzel = "KRA";
  kra->Nachname = "Kraus";

  TStundentafel* st = p->Stundentafeln().AddNew();
  st->ID = 41;
  st->Kuerzel = "ST5";
  st->Langname = "Stundentafel 5";
  st->SetProfil(keys.Profile().FindSchluessel("NW"));
  st->Stufe = 5;
  st->AddEintragWerte(d, keys.GetUnterrichtsartKurs(), 4, 0, 1, "");

  TBereich* hof = p->Bereiche().AddNew();
  hof->Kuerzel = "HOF";
  hof->Langname = "Pausenhof";
  hof->AddRaum(r101);

  TKlasse* k5a = p->Klassen().AddNew();
  k5a->ID = 51;
  k5a->Kuerzel = "5a";
  k5a->Langname = "";
  k5a->SetAbteilung(si);
  k5a->SetLehrer1(mue);
  k5a->SetLehrer2(kra);
  k5a->SetRaum(r101);
  // Set by hand and independent of the pupil list, which receives only two entries below.
  k5a->Schuelerzahl = 28;
  k5a->SetStundentafel(st);
  k5a->Stufe = 5;
  k5a->SetPeriode(hj);
  k5a->SchulNr = "1234";
  k5a->SetSchulform(keys.Schulformen().FindSchluessel("G8"));
  k5a->GetSperrung()->AddTerminAt(TTagPosition{3, 4, 0}, TDauer{1, 0}, false, nullptr, nullptr);
  TKlasse* k5b = p->Klassen().AddNew();
  k5b->Kuerzel = "5b";
  k5b->SchulNr = "1234";
  TKlasse* q1 = p->Klassen().AddNew();
  q1->Kuerzel = "Q1";
  q1->Stufe = 11;
  q1->SetKursmodus(1);

  TFachkombination* c = p->Fachkombinationen().AddNew();
  c->Kuerzel = "NW1";
  c->Langname = "Naturwissenschaften";
  c->AddFach(d, 2);
  c->AddFach(m, 1);

  // A block of two courses of Q1.
  TBlock* b = p->Blockliste().AddNew(q1, 0);
  // Deutsch goes to MÜL and Musik to KRA, so the two courses of the block share no teacher.
  for (TFach* f : {d, m}) {
    TVeranstaltung* v = p->Elementliste().AddVeranstaltung();
    v->AddKlasse(q1);
    v->SetFach(f);
    v->SetLehrer(f == d ? mue : kra);
    v->SetUnterrichtsart(keys.GetUnterrichtsartKurs());
    v->SetWochenDauer(TDauer{2, 0});
    b->AddVeranstaltung(v);
  }
  // A course of two classes with a placed double lesson, an unplaced one, week mask and rooms.
  TVeranstaltung* v = p->Elementliste().AddVeranstaltung();
  v->AddKlasse(k5a);
  v->AddKlasse(k5b);
  v->SetFach(m);
  v->SetLehrer(mue);
  v->SetRaum(mu);
  v->SetUnterrichtsart(keys.GetUnterrichtsartKurs());
  // The 3 is the sum of the two entries added below: the placed double lesson and the unplaced
  // single one.
  v->SetWochenDauerRec(TDauer{3, 0});
  v->Bemerkung = "Chor; mit \"Bühne\"";
  v->AddTerminAt(TTagPosition{2, 1, 0}, TDauer{2, 0}, true, mu, mue);
  v->AddTermin(TDauer{1, 0});
  v->AddMoeglicherRaum(mu);
  v->AddMoeglicherRaum(r101);
  // Week 2 is active in the grid but off for this course, so its week mask differs from the
  // plan's.
  v->SetWocheAktiv(2, false);
  v->GueltigVon = EncodeDate(2026, 8, 10);
  // A lesson of one class.
  TVeranstaltung* dk = p->Elementliste().AddVeranstaltung();
  dk->AddKlasse(k5a);
  dk->SetFach(d);
  dk->SetLehrer(mue);
  dk->SetRaum(r101);
  dk->SetUnterrichtsart(keys.GetUnterrichtsartKurs());
  dk->SetWochenDauerRec(TDauer{4, 0});
  // Monday's second lesson, right after the first, which is blocked for MÜL. Only one of the four
  // weekly lessons is placed here.
  dk->AddTerminAt(TTagPosition{1, 2, 0}, TDauer{1, 0}, false, r101, mue);

  TSchueler* s = k5a->Schueler.AddNew();
  s->ID = 61;
  s->Nachname = "Özdemir";
  s->Vorname = "Ayla";
  s->SetTutor(mue);
  TKurswahl* w = s->Kurswahlen.AddNew();
  w->SetFach(d);
  w->SetUnterrichtsart(keys.GetUnterrichtsartKurs());
  // A pupil with names only, in contrast to the first, who has an ID, a tutor and a course choice.
  TSchueler* s2 = k5a->Schueler.AddNew();
  s2->Nachname = "Weiß";
  s2->Vorname = "Lea";
  return p;
}

}  // namespace tessera::testing
