// What the analysis dialogs show: the hint lines of crafted plans, the choice counts of an
// overlap entry, the overlap entries, results and cells, and the student-by-block matrix.
#include "courseplanning/kursanalysedialoge.h"

#include <gtest/gtest.h>

#include "kursfixture.h"
#include "model/eigenschaften.h"

namespace tessera {

using test::Kursfixture;

namespace {

// Comparing names rather than pointers makes a failed check readable. Two students of the same
// name still give two entries.
std::vector<std::string> analyseNamen(const std::vector<TSchueler*>& schueler) {
  std::vector<std::string> out;
  for (TSchueler* s : schueler) out.push_back(s->GetName());
  return out;
}

// Keeps the order of the entries, so a comparison with the result checks their sorting as well as
// their texts.
std::vector<std::string> analyseTexte(const std::vector<TSchnittEintrag>& eintraege) {
  std::vector<std::string> out;
  for (const TSchnittEintrag& e : eintraege) out.push_back(e.Text);
  return out;
}

// Without k the fixture places the student in q1; the result lists and matrix rows expected
// further down depend on that.
TSchueler* analyseSchueler(Kursfixture& j, const char* nachname, const char* vorname, TKlasse* k = nullptr) {
  TSchueler* s = j.schueler(k);
  s->Nachname = nachname;
  s->Vorname = vorname;
  return s;
}

}  // namespace

TEST(PruefenMeldungen, ListsSetUpProblemsInOrder) {
  Plan leer;
  EXPECT_TRUE(PruefenMeldungen(leer).empty());

  Kursfixture unter;
  // Level 10 lies below the 11 to 13 the message names, so the plan has a class but no upper
  // school, and exactly one line is expected.
  unter.q1->Stufe = 10;
  EXPECT_EQ(PruefenMeldungen(unter.plan),
            (std::vector<std::string>{"[Warnung]\tJahrgänge bzw. Klassen vorhanden, aber keine Oberstufe "
                                      "(\"Stufe\" 11, 12, 13) angegeben."}));

  Kursfixture j;
  j.plan.Eigenschaft().Skript1 = "";
  j.plan.Eigenschaft().Skript2 = "";
  j.plan.Eigenschaft().Skript3 = "Oberstufe.lua";
  // The third argument is the course mode that the second expected line objects to. The class is
  // given a student because that hint speaks of year groups with students; at level 10 it gets no
  // script line.
  TKlasse* ohneModus = j.klasse("10a", 10, 0);
  j.schueler(ohneModus);
  TKlasse* q2 = j.klasse("Q2", 13);
  j.schueler(q2);
  TFach* ma = j.fach("Ma");
  ma->Kategorie = 1;
  // Ma and MA differ only in case. Each is reported with the other named, so one pair gives two
  // lines.
  TFach* grossMa = j.fach("MA");
  grossMa->Kategorie = 2;
  TFach* ph = j.fach("Ph");
  // This one choice serves two expected lines: it gives Q1 a student, which the script hint speaks
  // of, and it makes Ph a chosen subject whose category was not set.
  j.wahl(j.schueler(), ph, 2);
  // Ku has no category either, but nobody chose it and it gets no line: the category hint concerns
  // chosen subjects only.
  TFach* ungenutzt = j.fach("Ku");
  (void)ungenutzt;
  // Q1 (Stufe 12) has no script of its level; Q2's level has one: one line, not three.
  EXPECT_EQ(PruefenMeldungen(j.plan),
            (std::vector<std::string>{
                "[Warnung]\tOberstufenjahrgang \"Q1\" hat Schüler, aber kein Fachwahlskript (siehe \"Optionen|Fachwahl\").",
                "[Warnung]\tJahrgang \"10a\" hat Schüler, aber falschen Kursmodus.",
                "[Warnung]\tFach \"Ma\" entspricht bis auf Gross-/Kleinschreibung dem Fach \"MA\", d.h. keine "
                "LK/GK-Unterscheidung möglich.",
                "[Warnung]\tFach \"MA\" entspricht bis auf Gross-/Kleinschreibung dem Fach \"Ma\", d.h. keine "
                "LK/GK-Unterscheidung möglich.",
                "[Warnung]\tFach \"Ph\" wird für Schülerfachwahl verwendet, aber hat keine Kategorie.",
            }));
}

TEST(SchnittEintraege, CountFachwahlenFuerEintragReadsTheKindFromTheCase) {
  Kursfixture j;
  TFach* ph = j.fach("Ph");
  for (int i = 0; i < 3; ++i) j.wahl(j.schueler(), ph, 2);
  j.wahl(j.schueler(), ph, 1);
  struct Case { int modus; const char* eintrag; int anzahl; };
  // In mode 2, PH and Ph both read as kind 2 and find its three choices, while ph reads as kind 1
  // and finds one. In mode 1 neither spelling finds a choice, because so far there are only kinds
  // 2 and 1.
  const Case cases[] = {{2, "PH", 3}, {2, "Ph", 3}, {2, "ph", 1}, {1, "Ph", 0}, {1, "ph", 0}};
  for (const Case& c : cases) {
    j.q1->Kursmodus = uint8_t(c.modus);
    EXPECT_EQ(CountFachwahlenFuerEintrag(*ph, c.eintrag), c.anzahl) << c.modus << " " << c.eintrag;
  }
  // Kind 0 is what mode 1 counts, so the entry Ph, which found nothing above, now finds this one
  // choice.
  j.wahl(j.schueler(), ph, 0);
  j.q1->Kursmodus = 1;
  EXPECT_EQ(CountFachwahlenFuerEintrag(*ph, "Ph"), 1);
  j.plan.Optionen.Jahrgang = "";
  EXPECT_EQ(CountFachwahlenFuerEintrag(*ph, "PH"), 0);
}

TEST(SchnittEintraege, SubjectEntriesKeepTheKindTheyWereMadeFor) {
  Kursfixture j;
  TFach* ph = j.fach("Ph");
  // A short name of digits has no case to show the kind. Both entries therefore read 12, and only
  // Kursart tells them apart: kind 2 comes first with one student, kind 1 follows with two.
  TFach* zwoelf = j.fach("12");
  TFach* de = j.fach("De");
  j.wahl(j.schueler(), ph, 2);
  j.wahl(j.schueler(), ph, 1);
  j.wahl(j.schueler(), zwoelf, 2);
  j.wahl(j.schueler(), zwoelf, 1);
  j.wahl(j.schueler(), zwoelf, 1);
  j.wahl(j.schueler(), de, 1);
  // True builds the entries from the choices, false further down from the courses. Each chosen
  // pair of subject and kind gives one entry, so De, chosen only as kind 1, appears as de alone.
  const std::vector<TSchnittEintrag> e = SchnittmengeEintraege(j.plan, true);
  EXPECT_EQ(analyseTexte(e), (std::vector<std::string>{"12", "12", "de", "PH", "ph"}));
  EXPECT_EQ(e[0].Kursart, 2);
  EXPECT_EQ(e[1].Kursart, 1);
  EXPECT_EQ(SchnittEintragSchueler(e[0], j.q1), 1);
  EXPECT_EQ(SchnittEintragSchueler(e[1], j.q1), 2);

  // Courses: only the kinds of the mode, and only with a subject.
  j.kurs(ph, 2, 1);
  j.kurs(ph, 1, 2);
  j.kurs(de, 0, 1);
  j.kurs(nullptr, 1, 1);
  EXPECT_EQ(analyseTexte(SchnittmengeEintraege(j.plan, false)), (std::vector<std::string>{"PH1", "ph2"}));
  // The mode turns the selection round: kinds 2 and 1 drop out, and the kind 0 course of De, left
  // out before, is the only one listed, in the subject's own spelling.
  j.q1->Kursmodus = 1;
  EXPECT_EQ(analyseTexte(SchnittmengeEintraege(j.plan, false)), (std::vector<std::string>{"De1"}));
}

TEST(SchnittEintraege, ResultListsEveryMatchingStudentOnceAlsoWithEqualNames) {
  Kursfixture j;
  TFach* ma = j.fach("Ma");
  TFach* en = j.fach("En");
  TSchueler* zwei[] = {analyseSchueler(j, "Berg", "Anna"), analyseSchueler(j, "Berg", "Anna")};
  for (TSchueler* s : zwei) {
    j.wahl(s, ma, 2);
    j.wahl(s, en, 1);
  }
  // Ben has maths but no English, so he is in the result for MA and drops out once en is required
  // too. Cem has both subjects but maths as kind 1, so MA matches him in neither.
  TSchueler* nurMa = analyseSchueler(j, "Adler", "Ben");
  j.wahl(nurMa, ma, 2);
  TSchueler* maGk = analyseSchueler(j, "Cramer", "Cem");
  j.wahl(maGk, ma, 1);
  j.wahl(maGk, en, 1);
  const auto e = SchnittmengeEintraege(j.plan, true);
  // A class named twice counts its students once.
  const std::vector<TKlasse*> klassen = {j.q1, j.q1};
  EXPECT_EQ(analyseNamen(SchnittmengeErgebnis(e, {"MA"}, klassen, j.q1)),
            (std::vector<std::string>{"Adler, Ben", "Berg, Anna", "Berg, Anna"}));
  EXPECT_EQ(analyseNamen(SchnittmengeErgebnis(e, {"MA", "en"}, klassen, j.q1)),
            (std::vector<std::string>{"Berg, Anna", "Berg, Anna"}));
  // An empty selection gives nobody, not everybody as an intersection over no conditions might. A
  // text that belongs to no entry gives nobody as well.
  EXPECT_TRUE(SchnittmengeErgebnis(e, {}, klassen, j.q1).empty());
  EXPECT_TRUE(SchnittmengeErgebnis(e, {"XY"}, klassen, j.q1).empty());
  // The title follows the order of the entries, not of the selection, so en comes before MA.
  EXPECT_EQ(SchnittmengeTitel(e, {"MA", "en"}), "en, MA");

  const TSchnittEintrag& maLk = e[1];
  const TSchnittEintrag& enGk = e[0];
  // The entries are picked by index, so this stops the test if the sorting ever puts another one
  // in second place.
  ASSERT_EQ(maLk.Text, "MA");
  EXPECT_EQ(SchnittmengeZelle(j.q1, maLk, enGk, false), "Berg, Anna\nBerg, Anna");
  // An entry crossed with itself gives an empty cell here although three students match it.
  EXPECT_EQ(SchnittmengeZelle(j.q1, maLk, maLk, true), "");
  EXPECT_EQ(SchnittmengeZelle(nullptr, maLk, enGk, false), "");
  EXPECT_EQ(SchnittEintragKlassen(maLk, j.q1), (std::vector<TKlasse*>{j.q1}));
}

TEST(SchuelerBlockMatrix, ColumnsAndCellsFollowTheBlockMode) {
  Kursfixture j;
  TFach* ma = j.fach("Ma");
  TFach* de = j.fach("De");
  TFach* en = j.fach("En");
  TBlock* lk1 = j.block(2);
  // This block stays without courses, yet it must keep its column LK 2, with an empty cell in each
  // row.
  j.block(2);
  TBlock* gk1 = j.block(1);
  TVeranstaltung* ma1 = j.kurs(ma, 2, 1);
  TVeranstaltung* de1 = j.kurs(de, 1, 1);
  TVeranstaltung* en1 = j.kurs(en, 1, 1);
  lk1->AddVeranstaltung(ma1);
  gk1->AddVeranstaltung(de1);
  gk1->AddVeranstaltung(en1);
  TSchueler* s = analyseSchueler(j, "Berg", "Anna");
  s->ID = 7;
  s->SchulNr = "N7";
  s->Schluessel = "K";
  s->SetTutor(j.lehrer("TU"));
  j.wahl(s, ma, 2, 1);
  j.wahl(s, de, 1, 1);
  j.wahl(s, en, 1, 1);
  TSchueler* ohne = analyseSchueler(j, "Cramer", "Cem");
  // An ID of -1 is shown as an empty cell, not as a number. His maths choice names no course, so
  // his block cells stay empty too.
  ohne->ID = -1;
  j.wahl(ohne, ma, 2);
  EXPECT_EQ(SchuelerBlockSpalten(*j.q1),
            (std::vector<std::string>{"Name", "ID", "SchulNr.", "Tutor", "Schl.", "LK 1", "LK 2", "GK 1"}));
  // GK 1 follows the last LK block; a clash shows both courses.
  EXPECT_EQ(SchuelerBlockZeilen(*j.q1),
            (std::vector<std::vector<std::string>>{{"Berg, Anna", "7", "N7", "TU", "K", "MA1", "", "de1, en1"},
                                                   {"Cramer, Cem", "", "", "", "", "", "", ""}}));

  // Course mode 2 with plain blocks only: columns and cells both by the plain blocks.
  Kursfixture p;
  TFach* bi = p.fach("Bi");
  TBlock* b = p.block(0);
  b->AddVeranstaltung(p.kurs(bi, 1, 1));
  TSchueler* t = analyseSchueler(p, "Dorn", "Dana");
  p.wahl(t, bi, 1, 1);
  // Calling back() or taking element 0 of an empty vector is undefined, so the sizes are asserted
  // first.
  ASSERT_FALSE(SchuelerBlockZeilen(*p.q1).empty());
  ASSERT_FALSE(SchuelerBlockZeilen(*p.q1)[0].empty());
  EXPECT_EQ(SchuelerBlockZeilen(*p.q1)[0].back(), "bi1");
  ASSERT_FALSE(SchuelerBlockSpalten(*p.q1).empty());
  // A plain block is headed by its bare number, without the LK or GK prefix, and stands in the
  // last column.
  EXPECT_EQ(SchuelerBlockSpalten(*p.q1).back(), "1");
}

}  // namespace tessera
