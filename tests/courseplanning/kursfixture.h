// A small upper-school year group built by the tests: subjects, courses, blocks, students
// and their choices, with the plan defaults of the course sizes set small.
#pragma once

#include <string>
#include <vector>

#include "foundation/core/userservices.h"
#include "model/bloecke.h"
#include "model/plan.h"
#include "model/plandaten.h"
#include "model/stammdaten_faecher.h"
#include "model/stammdaten_klassen.h"
#include "model/stammdaten_lehrer.h"

namespace tessera::test {

// Scripted user services for the time of a test.
struct StilleDienste {
  ScriptedUserServices services;
  // Members are initialised in declaration order, so services already exists when its address is
  // installed.
  UserServices* previous = InstallUserServices(&services);
  // Runs before services is destroyed, so the installed pointer is replaced while it is still
  // valid. Nested uses must end in reverse order to restore the right predecessor.
  ~StilleDienste() { InstallUserServices(previous); }
};

struct Kursfixture {
  Plan plan;
  // Set in the constructor body, once plan exists; the helpers below fall back to it when no class
  // is passed.
  TKlasse* q1;

  explicit Kursfixture(uint8_t kursmodus = 2) {
    plan.SchluesselVerzeichnisse().SetDefaults();
    q1 = klasse("Q1", 12, kursmodus);
    plan.Optionen.Jahrgang = "Q1";
    TEigenschaft& e = plan.Eigenschaft();
    e.KursMin = e.GKMin = e.LKMin = 1;
    // A maximum of 3 lets a test overfill a course with just four students.
    e.KursMax = e.GKMax = e.LKMax = 3;
  }
  TKlasse* klasse(const std::string& kuerzel, uint8_t stufe, uint8_t kursmodus = 2) {
    TKlasse* k = plan.Klassen().AddNew();
    k->Kuerzel = kuerzel;
    k->Stufe = stufe;
    k->Kursmodus = kursmodus;
    return k;
  }
  TFach* fach(const std::string& kuerzel) {
    TFach* f = plan.Faecher().AddNew();
    f->Kuerzel = kuerzel;
    return f;
  }
  // Names count from 1: faecher(3) adds F1, F2 and F3.
  std::vector<TFach*> faecher(int n, const std::string& prefix = "F") {
    std::vector<TFach*> out;
    for (int i = 0; i < n; ++i) out.push_back(fach(prefix + std::to_string(i + 1)));
    return out;
  }
  // Number 0 is for the single course of its kind; with several, the numbers run from 1.
  TVeranstaltung* kurs(TFach* f, int code, int32_t nummer, TKlasse* k = nullptr) {
    TVeranstaltung* v = plan.Elementliste().AddVeranstaltung();
    v->AddKlasse(k ? k : q1);
    v->SetFach(f);
    v->SetUnterrichtsartCode(code);
    v->Kursnummer = nummer;
    return v;
  }
  TBlock* block(int art = 1, TKlasse* k = nullptr) {
    return plan.Blockliste().AddNew(k ? k : q1, static_cast<uint8_t>(art));
  }
  TSchueler* schueler(TKlasse* k = nullptr) { return (k ? k : q1)->Schueler.AddNew(); }
  // A number of -1 means that no course is chosen yet. A number alone sets no link to a course:
  // tests that need one call SetVeranstaltung themselves.
  TKurswahl* wahl(TSchueler* s, TFach* f, int kind, int32_t nummer = -1) {
    TKurswahl* c = s->Kurswahlen.AddNew();
    c->SetFach(f);
    c->SetKursart(kind);
    c->Kursnummer = nummer;
    return c;
  }
  TLehrer* lehrer(const std::string& kuerzel) {
    TLehrer* t = plan.Lehrer().AddNew();
    t->Kuerzel = kuerzel;
    return t;
  }
  static void setze(TVeranstaltung* v, uint8_t tag, int32_t position) {
    v->AddTerminAt(TTagPosition{tag, position, 0}, TDauer{1, 0}, false, nullptr, nullptr);
  }
};

}  // namespace tessera::test
