/*
 * Checks the texts that describe an appointment and the participant lists of courses and subjects,
 * on a small plan built in memory. Each test takes a fresh Fixture with two classes, a room and a
 * subject and adds the events it needs. Students come after that, because their choices may point
 * at an event that has to exist by then. The results are compared with fixed texts or, where the
 * event has a getter for the same text, with that getter.
 */
#include "planprint/infotexte.h"

#include <gtest/gtest.h>

#include "model/plan.h"
#include "model/plandaten.h"
#include "model/plandaten_termin.h"
#include "model/stammdaten_faecher.h"
#include "model/stammdaten_klassen.h"
#include "model/stammdaten_lehrer.h"
#include "model/stammdaten_raeume.h"
#include "model/zeitlib.h"

namespace tessera {
namespace {

// The plan is declared first because the members after it are initialised from it; moving it down
// would read a plan not yet built.
struct Fixture {
  Plan plan;
  TKlasse* k5a = plan.Klassen().AddNew();
  TKlasse* k5b = plan.Klassen().AddNew();
  TRaum* r101 = plan.Raeume().AddNew();
  TFach* m = plan.Faecher().AddNew();
  Fixture() {
    plan.Eigenschaft().StdProTag = 8;
    plan.Eigenschaft().ZeitraumVon = zeitlib::EncodeDate(2026, 8, 3);
    plan.SchluesselVerzeichnisse().SetDefaults();
    k5a->Kuerzel = "5a";
    k5a->Langname = "Klasse 5a";
    k5b->Kuerzel = "5b";
    k5b->Langname = "Klasse 5b";
    r101->Kuerzel = "101";
    r101->Langname = "Physiksaal";
    m->Kuerzel = "M";
    m->Langname = "Mathematik";
  }
  // Adds a student with exactly one choice. With chosen null the choice names the subject but no
  // course.
  TSchueler* student(TKlasse* k, const char* nach, const char* vor, TFach* fach,
                     TVeranstaltung* chosen) {
    TSchueler* s = k->Schueler.AddNew();
    s->Nachname = nach;
    s->Vorname = vor;
    TKurswahl* w = s->Kurswahlen.AddNew();
    w->SetFach(fach);
    if (chosen) w->SetVeranstaltungNode(chosen);
    return s;
  }
};

TEST(InfoTexte, EveryFieldOfALessonAndNoneOfALock) {
  Fixture f;
  TVeranstaltung* v = f.plan.Elementliste().AddVeranstaltung();
  v->SetFach(f.m);
  v->AddKlasse(f.k5a);
  v->AddKlasse(f.k5b);
  v->SetRaum(f.r101);
  v->NummerText = "17";
  v->Bemerkung = "Doppelstunde";
  TTermin* t = v->AddTerminAt(TTagPosition{1, 2, 0}, TDauer{1, 0}, false, f.r101, nullptr);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(GetTerminAngabe(*t, taKlasseKuerzel), "5a,5b");
  EXPECT_EQ(GetTerminAngabe(*t, taKlasseLangname), "Klasse 5a,Klasse 5b");
  EXPECT_EQ(GetTerminAngabe(*t, taRaumKuerzel), "101");
  EXPECT_EQ(GetTerminAngabe(*t, taRaumLangname), "Physiksaal");
  // This field gives the course's short name and not the subject's "M", so it is compared with the
  // event's own getter.
  EXPECT_EQ(GetTerminAngabe(*t, taFachKuerzel), v->GetKursKuerzel());
  EXPECT_EQ(GetTerminAngabe(*t, taFachLangname), "Mathematik");
  EXPECT_EQ(GetTerminAngabe(*t, taLehrerKuerzel), "");
  EXPECT_EQ(GetTerminAngabe(*t, taLehrerLangname), "");
  EXPECT_EQ(GetTerminAngabe(*t, taBlocknummer), "");
  EXPECT_EQ(GetTerminAngabe(*t, taVeranstaltungsNr), "17");
  EXPECT_EQ(GetTerminAngabe(*t, taWochen), v->GetWochenText());
  EXPECT_EQ(GetTerminAngabe(*t, taBemerkung), "Doppelstunde");
  EXPECT_EQ(GetTerminAngabe(*t, taSchuelerAnzahl), "0 Teilnehmer");
  f.student(f.k5a, "Arslan", "Ece", f.m, v);
  EXPECT_EQ(GetTerminAngabe(*t, taSchuelerAnzahl), "1 Teilnehmer");

  // The lock has a class and an appointment, so the empty texts, those of the class fields
  // included, come from its being a lock and not from missing data.
  TElement* lock = f.plan.Elementliste().AddSperrung();
  lock->AddKlasse(f.k5a);
  TTermin* lt = lock->AddTerminAt(TTagPosition{2, 1, 0}, TDauer{1, 0}, false, nullptr, nullptr);
  ASSERT_NE(lt, nullptr);
  for (int a = 0; a < TerminAngabeCount; ++a)
    EXPECT_EQ(GetTerminAngabe(*lt, TTerminAngabe(a)), "") << a;
}

TEST(InfoTexte, ParticipantListsAreSortedAndKeepStudentsOfTheSameName) {
  Fixture f;
  TVeranstaltung* v = f.plan.Elementliste().AddVeranstaltung();
  v->SetFach(f.m);
  v->AddKlasse(f.k5a);
  v->AddKlasse(f.k5b);
  TSchueler* a1 = f.student(f.k5a, "Meyer", "Lena", f.m, v);
  f.student(f.k5a, "Zander", "Tom", f.m, nullptr);  // chose the subject, not this course
  TSchueler* a2 = f.student(f.k5b, "Meyer", "Lena", f.m, v);
  TSchueler* b = f.student(f.k5b, "Özkan", "Deniz", f.m, v);
  TTeilnehmerListe list = {{"Berg, Ida", nullptr}};  // lines already there stay
  // The result is not the number of lines: it is 0 although the list then holds four, the one
  // already there and the course's three.
  EXPECT_EQ(GetTeilnehmerListe(*v, list), 0);
  ASSERT_EQ(list.size(), 4u);
  EXPECT_EQ(list[0].Name, "Berg, Ida");
  EXPECT_EQ(list[1].Name, "Meyer, Lena");
  // The two equal names are told apart by their student pointers; the one from 5a comes before the
  // one from 5b.
  EXPECT_EQ(list[1].Schueler, a1);
  EXPECT_EQ(list[2].Schueler, a2);
  EXPECT_EQ(list[3].Schueler, b);  // Ö sorts as O

  // Asks by class and subject: Zander is listed although he has no course, and the students of 5b
  // are not.
  TTeilnehmerListe fach;
  GetFachTeilnehmerListe(*f.k5a, f.m, fach);
  ASSERT_EQ(fach.size(), 2u);
  EXPECT_EQ(fach[0].Name, "Meyer, Lena");
  EXPECT_EQ(fach[1].Name, "Zander, Tom");
  TTeilnehmerListe none;
  GetFachTeilnehmerListe(*f.k5a, nullptr, none);
  EXPECT_TRUE(none.empty());
}

TEST(InfoTexte, ParticipantsAreAssignedToTheCourseOrChoseItsNumber) {
  Fixture f;
  TVeranstaltung* v = f.plan.Elementliste().AddVeranstaltung();
  v->SetFach(f.m);
  v->AddKlasse(f.k5a);
  v->Kursnummer = 2;
  TVeranstaltung* other = f.plan.Elementliste().AddVeranstaltung();
  other->SetFach(f.m);
  other->AddKlasse(f.k5a);
  other->Kursnummer = 2;
  struct Case {
    const char* name;
    TVeranstaltung* assigned;
    int kursnummer;
    bool listed;
  } cases[] = {
      {"Assigned", v, 2, true},
      {"ByNumber", nullptr, 2, true},  // as every plan not matched with the state database
      {"OtherNumber", nullptr, 1, false},
      {"AssignedElsewhere", other, 2, false},
  };
  // The number is set after the link, so nothing the link does can replace it. An assigned course
  // counts before the number: "AssignedElsewhere" also has number 2 and is still left out.
  for (const Case& c : cases)
    f.student(f.k5a, c.name, "", f.m, c.assigned)->Kurswahlen[0]->Kursnummer = c.kursnummer;
  TTeilnehmerListe list;
  GetTeilnehmerListe(*v, list);
  std::vector<std::string> names;
  for (const auto& line : list) names.push_back(line.Name);
  EXPECT_EQ(names, (std::vector<std::string>{"Assigned", "ByNumber"}));
}

}  // namespace
}  // namespace tessera
