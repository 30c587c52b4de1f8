/*
 * Exercises the functions behind the student dialogs: editing choices and subject combinations,
 * assigning a subject to several students, filtering, moving, sorting and the text of the choice
 * check. FachwahlZeilen turns a student's choices into rows for an advanced and a basic list, and
 * SaveKurswahlen writes both lists back, so several tests send data round that path and compare
 * what is left. The tests work on a Dialoge, which brings its own plan, script folder and one
 * student.
 */
#include "courseplanning/schuelerdialoge.h"

#include <gtest/gtest.h>

#include "courseplanning/kursfixture.h"
#include "courseplanning/skriptordner.h"
#include "model/schluessel.h"

namespace tessera {
namespace {

// The base class is built first, so plan and q1 exist when the members add the script folder, the
// subjects and the student.
struct Dialoge : test::Kursfixture {
  test::Skriptordner skripte{plan};
  TFach *m = fach("M"), *d = fach("D"), *e = fach("E"), *ph = fach("PH");
  TSchueler* s = schueler();

  explicit Dialoge(uint8_t kursmodus = 2) : test::Kursfixture(kursmodus) {}
  // Joins the choices in list order, such as "D/1PF m2": small letters for kind 1, capitals for
  // kinds 0 and 2, then the course number if there is one and the status behind a slash.
  static std::string texte(const TSchueler& st) {
    std::string out;
    for (TKurswahl* w : st.Kurswahlen) {
      out += (out.empty() ? "" : " ") + w->GetKursText();
      if (w->GetFachstatus()) out += "/" + w->GetFachstatus()->Kuerzel;
    }
    return out;
  }
  TSchluesselEintrag* eintrag(TSchluesselVerzeichnis& dir, const std::string& code) {
    TSchluesselEintrag* x = dir.Append();
    x->Kuerzel = code;
    return x;
  }
};

TEST(SchuelerDialoge, UnchangedOkKeepsEveryChoice) {
  Dialoge t;
  TSchluessel& keys = t.plan.SchluesselVerzeichnisse();
  t.plan.Eigenschaft().KursMerkmalUebernehmen = false;
  TSchluesselEintrag* pf = t.eintrag(keys.Fachstatus(), "1PF");
  TSchluesselEintrag* sp = t.eintrag(keys.Fachschwerpunkte(), "bili");
  TSchluesselEintrag* ag = t.eintrag(keys.Unterrichtsarten(), "AG");
  t.kurs(t.m, 1, 2);
  t.wahl(t.s, t.m, 1, 2)->Merkmale = "Kommentar";
  t.wahl(t.s, t.d, 2)->SetFachstatus(pf);
  t.wahl(t.s, t.e, 0);                          // kind 0: not in the grids
  t.wahl(t.s, t.ph, 1)->SetFachschwerpunkt(sp);  // the hidden focus area
  TKurswahl* spezial = t.wahl(t.s, t.e, 0);
  spezial->SetUnterrichtsart(ag);               // a special lesson kind
  spezial->Merkmale = "AG am Freitag";

  const auto lk = FachwahlZeilen(*t.s, 2, true), gk = FachwahlZeilen(*t.s, 2, false);
  ASSERT_EQ(lk.size(), 1u);
  ASSERT_EQ(gk.size(), 2u);
  // Saving reorders the choices: advanced rows first, then basic rows, then the kind 0 choices
  // that neither list showed. So m2 moves from index 0 to 1 and both E choices end up last.
  SaveKurswahlen(*t.s, 2, false, lk, gk);
  EXPECT_EQ(Dialoge::texte(*t.s), "D/1PF m2 ph E E");
  EXPECT_EQ(t.s->Kurswahlen[1]->Merkmale, "Kommentar");
  EXPECT_EQ(t.s->Kurswahlen[2]->GetFachschwerpunkt(), sp);
  EXPECT_EQ(t.s->Kurswahlen[4]->GetUnterrichtsart(), ag);
  EXPECT_EQ(t.s->Kurswahlen[4]->Merkmale, "AG am Freitag");
  EXPECT_EQ(t.s->Kurswahlen[1]->GetVeranstaltungNode(), nullptr);
}

TEST(SchuelerDialoge, ReadOnlyRemarksKeepTheChoicesOwnText) {
  Dialoge t;
  t.plan.Eigenschaft().KursMerkmalUebernehmen = true;
  t.kurs(t.m, 1, 1)->Merkmale = "vom Kurs";
  t.wahl(t.s, t.m, 1, 1)->Merkmale = "eigener";
  auto gk = FachwahlZeilen(*t.s, 2, false);
  ASSERT_EQ(gk.size(), 1u);
  EXPECT_EQ(gk[0].Merkmale, "vom Kurs");
  gk[0].Merkmale = "getippt";
  gk.push_back(NeueFachwahlZeile(t.d));
  // With true, the save ignores the remarks in the rows: the existing choice keeps "eigener"
  // although its row showed the course's text, and the new row for D has no earlier text to keep.
  SaveKurswahlen(*t.s, 2, true, {}, gk);
  EXPECT_EQ(t.s->Kurswahlen[0]->Merkmale, "eigener");
  EXPECT_EQ(t.s->Kurswahlen[1]->Merkmale, "");
}

TEST(SchuelerDialoge, PlainModeShowsAndSavesEveryChoiceWithItsKind) {
  Dialoge t(1);
  TSchluesselEintrag* ag = t.eintrag(t.plan.SchluesselVerzeichnisse().Unterrichtsarten(), "AG");
  t.wahl(t.s, t.m, 0)->SetUnterrichtsart(ag);
  t.wahl(t.s, t.d, 0);
  // Mode 1 has no advanced list; the kind 0 choices, which mode 2 leaves out, fill the other one.
  EXPECT_TRUE(FachwahlZeilen(*t.s, 1, true).empty());
  auto gk = FachwahlZeilen(*t.s, 1, false);
  ASSERT_EQ(gk.size(), 2u);
  SaveKurswahlen(*t.s, 1, false, {}, gk);
  ASSERT_EQ(t.s->Kurswahlen.Count(), 2);
  EXPECT_EQ(t.s->Kurswahlen[0]->GetUnterrichtsart(), ag);
  EXPECT_EQ(t.s->Kurswahlen[1]->GetKursart(), 0);
}

TEST(SchuelerDialoge, FachkombinationFillsAndSavesItsSets) {
  Dialoge t;
  TFachkombination* k = t.plan.Fachkombinationen().AddNew();
  k->AddFach(t.m, 2);
  k->AddFach(t.d, 1);
  k->AddFach(t.e, 1);
  k->AddFach(t.ph, 0);
  std::vector<TFachwahlZeileDaten> lk, gk;
  FachkombinationZeilen(*k, 2, lk, gk);
  ASSERT_EQ(lk.size(), 1u);
  ASSERT_EQ(gk.size(), 2u);
  EXPECT_EQ(gk[1].Fach, t.e);
  EXPECT_EQ(gk[1].Kursnummer, -1);
  // Reuses both vectors: gk held two rows and now holds one, so the call replaces the contents
  // instead of appending to them. Mode 1 shows just PH, the subject of kind 0.
  FachkombinationZeilen(*k, 1, lk, gk);
  ASSERT_EQ(gk.size(), 1u);
  EXPECT_EQ(gk[0].Fach, t.ph);

  // The save replaces the whole combination, so PH is gone. Count 0 spans the kinds: one subject
  // from the second list plus two from the third make 3. GetFach takes the index first, then the
  // kind.
  SaveFachkombination(*k, 2, {}, {t.e}, {t.m, t.d});
  EXPECT_EQ(k->FachCount(0), 3);
  EXPECT_EQ(k->GetFach(0, 0), t.e);
  EXPECT_EQ(k->GetFach(0, 2), t.e);
  EXPECT_EQ(k->FachCount(1), 2);
  SaveFachkombination(*k, 0, {t.ph}, {}, {});
  EXPECT_EQ(k->FachCount(0), 1);
  EXPECT_EQ(k->FachCount(1), 1);
  EXPECT_EQ(k->FachCount(2), 0);
}

TEST(SchuelerDialoge, MehrfachzuweisungUpdatesInPlaceOrAppends) {
  Dialoge t;
  TSchluesselEintrag* pf = t.eintrag(t.plan.SchluesselVerzeichnisse().Fachstatus(), "3PF");
  TVeranstaltung* m2 = t.kurs(t.m, 2, 2);
  TVeranstaltung* m1 = t.kurs(t.m, 1, 1);
  TSchueler* u = t.schueler();
  TKurswahl* alt = t.wahl(t.s, t.m, 1, 1);
  alt->SetVeranstaltung(m1);
  alt->SetFachstatus(pf);
  t.wahl(u, t.d, 1);

  const struct {
    TVeranstaltung* kurs;
    TSchluesselEintrag* status;
    int kind;
    const char* s;
    const char* u;
  } faelle[] = {
      {nullptr, pf, 2, "M/3PF", "d M/3PF"},   // a subject: kind and status, course cleared
      {nullptr, nullptr, 1, "m", "d m"},      // the empty status item removes it
      {m2, nullptr, 0, "M2", "d M2"},         // a course: its kind and number
  };
  // The cases run on the same two students, each starting from the previous result. The first one
  // changes the M choice of t.s and appends one for u, who had none; the later cases then update
  // both in place.
  for (const auto& f : faelle) {
    Mehrfachzuweisung({t.s, u}, t.m, f.kurs, f.status, f.kind);
    EXPECT_EQ(Dialoge::texte(*t.s), f.s);
    EXPECT_EQ(Dialoge::texte(*u), f.u);
  }
  // The old link went with the first change: the student is no longer counted in m1.
  EXPECT_EQ(m1->CountKurswahlen(), 0);
  // Still the same object, since the choice was changed in place. Even after the case with m2 it
  // holds just the number 2, not a link.
  EXPECT_EQ(alt->GetVeranstaltungNode(), nullptr);
}

TEST(SchuelerDialoge, FilterBySubjectOrCourse) {
  Dialoge t;
  TVeranstaltung* m1 = t.kurs(t.m, 1, 1);
  TSchueler* u = t.schueler();
  TSchueler* v = t.schueler();
  t.wahl(t.s, t.m, 1, 1);
  t.wahl(u, t.m, 1, -1);
  t.wahl(v, t.d, 1);
  EXPECT_EQ(GefilterteSchueler(*t.q1, nullptr, nullptr).size(), 3u);
  EXPECT_EQ(GefilterteSchueler(*t.q1, t.m, nullptr), (std::vector<TSchueler*>{t.s, u}));
  // u chose M without a course number, so the subject finds u but the course doesn't. t.s has no
  // link to m1 either and is matched by the number.
  EXPECT_EQ(GefilterteSchueler(*t.q1, nullptr, m1), (std::vector<TSchueler*>{t.s}));
}

TEST(SchuelerDialoge, VersetzenFitsTheChoicesWithTheTargetsCount) {
  Dialoge t(1);
  // Written before the move, because q2 is grade 13 and this script sets how many choices become
  // advanced. With 2, M and D turn into kind 2, e and ph into kind 1.
  t.skripte.schreibe("s13.lua", "if Modus == 0 then LKAnzahl = 2 end");
  TKlasse* q2 = t.klasse("Q2", 13, 2);
  for (TFach* f : {t.m, t.d, t.e, t.ph}) t.wahl(t.s, f, 0);
  TSchueler* bleibt = t.schueler();
  SchuelerVersetzen({t.s}, q2, false);
  EXPECT_EQ(t.s->GetKlasse(), q2);
  EXPECT_EQ(q2->Schueler.IndexOf(t.s), 0);
  EXPECT_EQ(t.q1->Schueler.Count(), 1);
  EXPECT_EQ(Dialoge::texte(*t.s), "M D e ph");

  SchuelerVersetzen({bleibt}, nullptr, true);
  EXPECT_TRUE(t.q1->Schueler.Empty());
}

TEST(SchuelerDialoge, VersetzenZeileShowsTheAddition) {
  Dialoge t;
  t.s->Nachname = "Abel";
  t.s->Vorname = "Jan";
  EXPECT_EQ(VersetzenZeile(*t.s), "Abel, Jan");
  t.s->Zusatz = "Gast";
  t.s->Bemerkung = "zu wenige";
  EXPECT_EQ(VersetzenZeile(*t.s), "Abel, Jan, Gast");
}

TEST(SchuelerDialoge, SortKeysAndOrder) {
  Dialoge t;
  TLehrer* b = t.lehrer("BA");
  TLehrer* a = t.lehrer("AB");
  const struct { const char* nach; const char* vor; int32_t id; const char* nr; TLehrer* tutor; } rows[] = {
      {"Zorn", "Anna", 10, "3", a}, {"Adam", "Zoe", 2, "1", b}, {"Meier", "Max", 9, "2", nullptr},
      {"Berg", "Ben", -1, "10", a}};
  // Removes the fixture's own student, who would otherwise turn up in the orders below; t.s must
  // not be used from here on.
  t.q1->Schueler.FreeAll();
  for (const auto& r : rows) {
    TSchueler* s = t.schueler();
    s->Nachname = r.nach;
    s->Vorname = r.vor;
    s->ID = r.id;
    s->SchulNr = r.nr;
    s->SetTutor(r.tutor);
  }
  // These checks index by insertion order, so they come before any sorting. A missing ID or tutor
  // leaves the part before # empty, which puts such students first.
  EXPECT_EQ(SchuelerSortKey(*t.q1->Schueler[0], TSchuelerSortierung::ID), "10#Zorn, Anna");
  EXPECT_EQ(SchuelerSortKey(*t.q1->Schueler[3], TSchuelerSortierung::ID), "#Berg, Ben");
  EXPECT_EQ(SchuelerSortKey(*t.q1->Schueler[2], TSchuelerSortierung::Tutor), "#Meier, Max");

  const struct { TSchuelerSortierung feld; bool ab; const char* order; } faelle[] = {
      {TSchuelerSortierung::Namen, false, "Adam Berg Meier Zorn"},
      {TSchuelerSortierung::Namen, true, "Zorn Meier Berg Adam"},
      {TSchuelerSortierung::Vornamen, false, "Zorn Berg Meier Adam"},
      {TSchuelerSortierung::ID, false, "Berg Zorn Adam Meier"},  // as text: 10 before 2 before 9
      {TSchuelerSortierung::SchulNr, false, "Adam Berg Meier Zorn"},
      {TSchuelerSortierung::Tutor, false, "Meier Berg Zorn Adam"},
  };
  // Each sort starts from the order the last one left. Keys compare as text, so SchulNr runs 1,
  // 10, 2, 3. Equal tutors fall back to the name: under AB, Berg comes before Zorn.
  for (const auto& f : faelle) {
    SchuelerSortieren(t.q1->Schueler, f.feld, f.ab);
    std::string order;
    for (TSchueler* s : t.q1->Schueler) order += (order.empty() ? "" : " ") + s->Nachname;
    EXPECT_EQ(order, f.order) << int(f.feld);
  }
}

TEST(SchuelerDialoge, NamesSortByCollation) {
  Dialoge t;
  t.q1->Schueler.FreeAll();
  for (const char* name : {"Zander", "de Vries", "Ärger", "Arndt", "Bauer"}) t.schueler()->Nachname = name;
  SchuelerSortieren(t.q1->Schueler, TSchuelerSortierung::Namen, false);
  std::string order;
  for (TSchueler* s : t.q1->Schueler) order += (order.empty() ? "" : ", ") + s->Nachname;
  // Plain byte order would give Arndt, Bauer, Zander, de Vries, Ärger. Collation ignores the case
  // here and sorts Ä with A.
  EXPECT_EQ(order, "Ärger, Arndt, Bauer, de Vries, Zander");
}

// The label claims success only when a script ran and found nothing.
TEST(SchuelerDialoge, PruefTextSaysWhenNoCheckRan) {
  const struct {
    const char* name;
    const char* skript;  // nullptr: the plan names no script for the grade; "": no file
    bool zeilen;
    const char* text;
  } faelle[] = {
      {"no script named", nullptr, true, fachwahlpruefung::KeinSkript},
      {"script missing", "", true, fachwahlpruefung::NichtGelaufen},
      {"syntax error", "if then", true, fachwahlpruefung::NichtGelaufen},
      {"run-time error", "error('kaputt')", true, fachwahlpruefung::NichtGelaufen},
      {"no rows", "ResultSchluessel = '' ResultString = ''", false, fachwahlpruefung::KeineFaecher},
      {"passed", "ResultSchluessel = '' ResultString = ''", true, "Alle Kategorien abgedeckt."},
      {"failed", "ResultSchluessel = 'F1' ResultString = 'Sport fehlt.'", true, "Schlüssel : F1\nSport fehlt."},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    // A new fixture for each case brings an empty script folder and resets the load errors, so a
    // broken script can't affect the next case.
    Dialoge t;
    t.q1->Stufe = 12;
    if (!f.skript) t.plan.Eigenschaft().Skript2.clear();
    if (f.skript && *f.skript) t.skripte.schreibe("s12.lua", f.skript);
    const std::vector<TFachwahlZeileDaten> lk = f.zeilen ? std::vector<TFachwahlZeileDaten>{{t.m}} : std::vector<TFachwahlZeileDaten>{};
    const std::vector<TFachwahlZeileDaten> gk = f.zeilen ? std::vector<TFachwahlZeileDaten>{{t.d}} : std::vector<TFachwahlZeileDaten>{};
    EXPECT_EQ(FachwahlPruefText(*t.q1, lk, gk), f.text);
  }
}

}  // namespace
}  // namespace tessera
