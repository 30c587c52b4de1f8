// A plan with the vocational-school statistics keys: one course of education with its
// profile, grade levels 11 and 12, two categories of grade 11 with three subjects, and an
// empty hour table of that course, profile and grade.
#pragma once

#include "model/plan.h"
#include "model/schluesselestat.h"
#include "model/stammdaten_stundentafeln.h"
#include "model/zeitlib.h"

namespace tessera::testing_statistik {

struct Statistik {
  TSchluesselEintrag *bildungsgang, *profil, *pflicht, *wahl, *klassenunterricht;
  TSchluesselEintrag *keyD, *keyKlein, *keyM, *keyPH;
  TBS_Bildungsgang* bfs;
  TStundentafel* tafel;
};

inline TSchluesselEintrag* Eintrag(TSchluesselVerzeichnis& dir, const char* kuerzel, const char* text) {
  TSchluesselEintrag* e = dir.Append();
  e->Kuerzel = kuerzel;
  e->Bezeichnung = text;
  return e;
}

inline Statistik AddStatistik(Plan& plan) {
  TSchluessel& dirs = plan.SchluesselVerzeichnisse();
  TESTATSchluessel& estat = plan.ESTATSchluessel();
  Statistik s{};
  s.bildungsgang = Eintrag(dirs.Bildungsgaenge(), "BFS", "Berufsfachschule");
  s.profil = Eintrag(dirs.Profile(), "T", "Technik");
  s.pflicht = Eintrag(dirs.Unterrichtskategorien(), "P", "Pflichtbereich");
  s.wahl = Eintrag(dirs.Unterrichtskategorien(), "W", "Wahlbereich");
  s.klassenunterricht = Eintrag(dirs.Unterrichtsformen(), "K", "Klassenunterricht");
  s.keyD = Eintrag(estat.Faecherschluessel, "D", "Deutsch");
  // The code differs from the subject "D" only in case: no subject of the plan has it.
  s.keyKlein = Eintrag(estat.Faecherschluessel, "d", "Deutsch (Förderung)");
  s.keyM = Eintrag(estat.Faecherschluessel, "M", "Mathematik");
  s.keyPH = Eintrag(estat.Faecherschluessel, "PH", "Physik");
  s.bfs = estat.Bildungsgaenge.Append();
  s.bfs->SetBildungsgangSchluessel(s.bildungsgang);
  s.bfs->SetProfil(s.profil);
  s.bfs->Bis = zeitlib::EncodeDate(2027, 7, 31);
  auto stufe = [&](int n) {
    TBS_Jahrgangsstufe* j = estat.Jahrgangsstufen.Append();
    j->SetBildungsgang(s.bfs);
    j->Jahrgangsstufe = n;
    return j;
  };
  auto kategorie = [&](TBS_Jahrgangsstufe* j, TSchluesselEintrag* key) {
    TBS_Unterrichtskategorie* k = estat.Kategorien.Append();
    k->SetJahrgangsstufe(j);
    k->SetKategorieSchluessel(key);
    k->SetUnterrichtsform(s.klassenunterricht);
    return k;
  };
  auto fach = [&](TBS_Unterrichtskategorie* k, TSchluesselEintrag* key, double min, double max) {
    TBS_Unterrichtsfach* f = estat.Faecher.Append();
    f->SetKategorie(k);
    f->SetFachSchluessel(key);
    f->Min = min;
    f->Max = max;
  };
  TBS_Jahrgangsstufe* elf = stufe(11);
  TBS_Unterrichtskategorie* pflicht = kategorie(elf, s.pflicht);
  fach(pflicht, s.keyD, 2, 4);
  fach(pflicht, s.keyKlein, 1, 1);
  fach(kategorie(elf, s.wahl), s.keyM, 3, 5);
  fach(kategorie(stufe(12), s.pflicht), s.keyPH, 2, 2);
  s.tafel = plan.Stundentafeln().AddNew();
  s.tafel->Kuerzel = "BFS11";
  s.tafel->SetBildungsgang(s.bildungsgang);
  s.tafel->SetProfil(s.profil);
  s.tafel->Stufe = 11;
  return s;
}

}  // namespace tessera::testing_statistik
