/*
 * Tests how a year group's choices are entered and shown: column count and width, typed IDs and
 * course codes, icons, sorting, the cached script check and clearing. A typed code goes to
 * KurswahlFehler, which explains a refusal, and to SetKurswahl, which changes the student. The
 * script written by Wahlen allows two advanced courses, so in mode 2 the columns 0 and 1 make a
 * choice advanced, whatever the case of the letters.
 */
#include "courseplanning/schuelerwahlen.h"

#include <gtest/gtest.h>

#include "courseplanning/kursfixture.h"
#include "courseplanning/skriptordner.h"
#include "model/schluessel.h"

namespace tessera {
namespace {

// Subjects M, D and E, grade 12 with a script giving two advanced courses.
struct Wahlen : test::Kursfixture {
  test::Skriptordner skripte{plan};
  TFach *m = fach("M"), *d = fach("D"), *e = fach("E");
  TSchueler* s = schueler();

  explicit Wahlen(uint8_t kursmodus = 2) : test::Kursfixture(kursmodus) { skripte.lkSkript(2); }
  std::string texte() const {
    std::string out;
    for (TKurswahl* w : s->Kurswahlen) out += (out.empty() ? "" : " ") + w->GetKursText();
    return out;
  }
  TSchluesselEintrag* status(const std::string& code) {
    TSchluesselEintrag* st = plan.SchluesselVerzeichnisse().Fachstatus().Append();
    st->Kuerzel = code;
    return st;
  }
};

TEST(Schuelerwahlen, SpaltenAnzahlAndWidthAreClamped) {
  Wahlen w;
  for (int i = 0; i < 4; ++i) w.wahl(w.s, w.m, 1);
  // The student's 4 choices are the lower bound and 99 is the upper. With 12 choices a wish of 10
  // becomes 12; with 112 the cap of 99 wins.
  EXPECT_EQ(KurswahlSpaltenAnzahl(*w.q1, 10), 10);
  EXPECT_EQ(KurswahlSpaltenAnzahl(*w.q1, -5), 4);
  EXPECT_EQ(KurswahlSpaltenAnzahl(*w.q1, 500), 99);
  for (int i = 0; i < 8; ++i) w.wahl(w.s, w.d, 1);
  EXPECT_EQ(KurswahlSpaltenAnzahl(*w.q1, 10), 12);
  for (int i = 0; i < 100; ++i) w.wahl(w.s, w.e, 1);
  EXPECT_EQ(KurswahlSpaltenAnzahl(*w.q1, 10), 99);
  EXPECT_EQ(KurswahlSpaltenweite(40), 40);
  EXPECT_EQ(KurswahlSpaltenweite(-3), 16);
  EXPECT_EQ(KurswahlSpaltenweite(100000), 400);
}

TEST(Schuelerwahlen, IdAsTyped) {
  // -1 stands for no ID. Text that isn't wholly a number, negative numbers and values beyond
  // int32_t, such as 99999999999, give it; spaces around the number are accepted and 0 is a valid
  // ID.
  const struct { const char* text; int32_t id; } faelle[] = {
      {"12", 12}, {" 7 ", 7}, {"0", 0}, {"", -1}, {"abc", -1}, {"-4", -1}, {"12a", -1},
      {"99999999999", -1}};
  for (const auto& f : faelle) EXPECT_EQ(ParseSchuelerID(f.text), f.id) << f.text;
  EXPECT_EQ(SchuelerIDText(-1), "");
  EXPECT_EQ(SchuelerIDText(5), "5");
}

TEST(Schuelerwahlen, SetKurswahlKindPositionAndNumber) {
  const struct {
    uint8_t modus;
    int vorher;  // choices of D before
    int spalte;
    const char* text;
    bool ok;
    const char* danach;
  } faelle[] = {
      {2, 0, 0, "m", true, "M"},           // before the advanced count: advanced
      {2, 3, 2, "m", true, "D D m"},       // after it: the letters decide
      {2, 3, 2, "M", true, "D D M"},
      {2, 3, 7, "e", true, "D D d e"},     // beyond the choices: appended
      {2, 1, 0, "xy", false, "D"},         // unknown subject: unchanged
      {2, 1, 0, "", false, "D"},
      {2, 3, 2, "m7", false, "D D d"},     // no such course: refused
      {2, 3, 2, "m1", true, "D D m1"},
      {2, 3, 2, "m1#", true, "D D m1"},
      {1, 0, 0, "MA", false, ""},          // no subject MA
      {1, 1, 0, "M", true, "M"},
      {1, 1, 0, "m", true, "M"},           // plain courses: the case does not matter
  };
  for (const auto& f : faelle) {
    Wahlen w(f.modus);
    w.kurs(w.m, 1, 1);
    // Three choices in mode 2 read "D D d": two advanced, then a basic one. Column 7 lies past
    // their end, so its text is appended at index 3 without a gap.
    for (int i = 0; i < f.vorher; ++i) w.wahl(w.s, w.d, f.modus == 2 ? (i < 2 ? 2 : 1) : 0);
    const std::string fehler = KurswahlFehler(*w.q1, w.s, f.spalte, f.text);
    // Empty text gets no message although SetKurswahl refuses it, hence the extra condition. The
    // message is asked for first because SetKurswahl may change the choices it depends on.
    EXPECT_EQ(fehler.empty(), f.ok || !*f.text) << f.text << ": " << fehler;
    EXPECT_EQ(SetKurswahl(*w.s, f.spalte, f.text), f.ok) << f.text;
    EXPECT_EQ(w.texte(), f.danach) << f.text << " in column " << f.spalte;
  }
  // The messages name the code as typed.
  Wahlen w;
  w.kurs(w.m, 1, 1);
  EXPECT_EQ(KurswahlFehler(*w.q1, w.s, 0, " xy9 "),
            "\"xy9\" ist kein Kurs: Ein Fach mit diesem Kürzel gibt es nicht.");
  EXPECT_EQ(KurswahlFehler(*w.q1, w.s, 3, "m7"), "Den Kurs \"m7\" gibt es in diesem Jahrgang nicht.");
  // A number of a course of another kind names no course either: column 1 takes an advanced one.
  EXPECT_NE(KurswahlFehler(*w.q1, w.s, 0, "m1"), "");
  EXPECT_EQ(KurswahlFehler(*w.q1, w.s, 0, "m"), "");
}

TEST(Schuelerwahlen, RetypingDropsTheOldCourseLink) {
  Wahlen w;
  TVeranstaltung* m1 = w.kurs(w.m, 1, 1);
  w.wahl(w.s, w.d, 2);
  w.wahl(w.s, w.d, 2);
  TKurswahl* c = w.wahl(w.s, w.m, 1, 1);
  c->SetVeranstaltung(m1);
  ASSERT_EQ(m1->CountKurswahlen(), 1);
  // Column 2 is c, behind the two advanced columns filled with D. The choice is changed in place,
  // so c stays usable and loses link and number together.
  ASSERT_TRUE(SetKurswahl(*w.s, 2, "e"));
  EXPECT_EQ(c->GetVeranstaltung(), nullptr);
  EXPECT_EQ(m1->CountKurswahlen(), 0);
  EXPECT_EQ(c->Kursnummer, -1);
}

TEST(Schuelerwahlen, FindLeereKurswahlOnlyAmongTheChoices) {
  Wahlen w;
  for (TFach* f : {w.m, w.d, w.e}) w.wahl(w.s, f, 1);
  EXPECT_EQ(FindLeereKurswahl(*w.s, {"m", "", "e", ""}), 1);
  // The empty text at index 3 lies past the three choices and doesn't count.
  EXPECT_EQ(FindLeereKurswahl(*w.s, {"m", "d", "e", ""}), -1);
  EXPECT_EQ(FindLeereKurswahl(*w.s, {" ", "d"}), 0);
  EXPECT_EQ(FindLeereKurswahl(*w.s, {}), -1);
}

TEST(Schuelerwahlen, IconPerState) {
  Wahlen w;
  TVeranstaltung* m1 = w.kurs(w.m, 1, 1);
  TVeranstaltung* d1 = w.kurs(w.d, 1, 1);
  TKurswahl* wm = w.wahl(w.s, w.m, 1, 1);
  TKurswahl* wd = w.wahl(w.s, w.d, 1, -1);
  EXPECT_EQ(KurswahlIcon(*w.s, nullptr), kiKeins);
  EXPECT_EQ(KurswahlIcon(*w.s, wd), kiOffen);
  // The course is found by its number, as no link was set. Lacking a block is reported until m1
  // joins one below.
  EXPECT_EQ(KurswahlIcon(*w.s, wm), kiOhneBlock);
  TBlock* b = w.block(1);
  b->AddVeranstaltung(m1);
  EXPECT_EQ(KurswahlIcon(*w.s, wm), kiKeins);
  // Four students in a course of at most three.
  for (int i = 0; i < 3; ++i) w.wahl(w.schueler(), w.m, 1, 1);
  EXPECT_EQ(KurswahlIcon(*w.s, wm), kiRahmen);
  // German in the same block: a clash.
  b->AddVeranstaltung(d1);
  wd->Kursnummer = 1;
  // wm has both problems, the clash and four students where three are allowed, so its icon
  // combines them. d1 has one student and shows just the clash.
  EXPECT_EQ(KurswahlIcon(*w.s, wm), kiKonfliktRahmen);
  EXPECT_EQ(KurswahlIcon(*w.s, wd), kiKonflikt);
  // A number that no course has any more is open.
  wd->Kursnummer = 2;
  EXPECT_EQ(KurswahlIcon(*w.s, wd), kiOffen);
}

TEST(Schuelerwahlen, SpezielleUnterrichtsartOnlyBeyondTheFirstThree) {
  Wahlen w;
  TSchluesselVerzeichnis& arten = w.plan.SchluesselVerzeichnisse().Unterrichtsarten();
  TKurswahl* c = w.wahl(w.s, w.m, 1);
  EXPECT_EQ(SpezielleUnterrichtsart(*c), "");
  TSchluesselEintrag* ag = arten.Append();
  ag->Kuerzel = "AG";
  c->SetUnterrichtsart(ag);
  EXPECT_EQ(SpezielleUnterrichtsart(*c), "AG");
}

TEST(Schuelerwahlen, FachstatusSortierenOrder) {
  Wahlen w;
  TSchluesselEintrag *pf1 = w.status("1PF"), *pf2 = w.status("2PF"), *pf = w.status("PF");
  TSchluesselEintrag* pf1x = w.status("1PFX");
  TFach* f[8];
  for (int i = 0; i < 8; ++i) f[i] = w.fach("F" + std::to_string(i));
  // position: kind, status
  w.wahl(w.s, f[0], 1)->SetFachstatus(pf1);  // GK 1PF
  w.wahl(w.s, f[1], 2);                       // LK without status
  w.wahl(w.s, f[2], 2)->SetFachstatus(pf2);  // LK 2PF
  w.wahl(w.s, f[3], 0);                       // other kind
  w.wahl(w.s, f[4], 2)->SetFachstatus(pf1);  // LK 1PF
  w.wahl(w.s, f[5], 2);                       // LK without status, after F1
  w.wahl(w.s, f[6], 2)->SetFachstatus(pf1x); // LK 1PFX: before 1PF, which it begins with
  w.wahl(w.s, f[7], 2)->SetFachstatus(pf);
  FachstatusSortieren(*w.s);
  std::string order;
  for (TKurswahl* c : w.s->Kurswahlen) order += c->GetFach()->Kuerzel + " ";
  // Kind goes first: 2, then 1, then 0. Within kind 2 the status text decides, not the order of
  // creation: 1PFX, 1PF, 2PF, PF, then none. F1 stays before F5, as neither has a status.
  EXPECT_EQ(order, "F6 F4 F2 F7 F1 F5 F0 F3 ");

  const TKurswahl& a = *w.s->Kurswahlen[0];
  // A choice must not come before itself. With equal kind and status the position decides, which
  // keeps the earlier order.
  EXPECT_FALSE(CompareKurswahlFachstatus(a, 0, a, 0));
  EXPECT_TRUE(CompareKurswahlFachstatus(a, 0, a, 1));
}

TEST(Schuelerwahlen, PruefCacheRunsTheScriptOncePerStudentUntilCleared) {
  Wahlen w;
  w.wahl(w.s, w.m, 2);
  TPruefCache cache;
  // Stores each result in the student as well. The script returns K plus the number of choices,
  // and a remark below three, so one choice gives K1 and "zu wenige".
  cache.FachwahlenPruefen(*w.q1);
  EXPECT_EQ(w.s->Schluessel, "K1");
  EXPECT_EQ(w.s->Bemerkung, "zu wenige");
  w.wahl(w.s, w.d, 2);
  w.wahl(w.s, w.e, 1);
  EXPECT_EQ(cache.Get(*w.s).Schluessel, "K1") << "cached until the plan changes";
  cache.Invalidate(w.s);
  EXPECT_EQ(cache.Get(*w.s).Schluessel, "K3");
  EXPECT_EQ(cache.Get(*w.s).Bemerkung, "");
  // Deleting a choice doesn't reach the cache by itself. Clear drops the stored K3, and the two
  // remaining choices give K2.
  w.s->Kurswahlen.Delete(0);
  cache.Clear();
  EXPECT_EQ(cache.Get(*w.s).Schluessel, "K2");
  // A student without choices runs nothing.
  TSchueler* leer = w.schueler();
  // Had the script run, a KurseAnzahl of 0 would have given K0.
  EXPECT_EQ(cache.Get(*leer).Schluessel, "");
}

TEST(Schuelerwahlen, FachwahlenLoeschenEmptiesEveryStudent) {
  Wahlen w;
  w.wahl(w.s, w.m, 2);
  TSchueler* t = w.schueler();
  w.wahl(t, w.d, 1);
  // The choices go, whatever their kind, but both students stay in the year group.
  FachwahlenLoeschen(*w.q1);
  EXPECT_TRUE(w.s->Kurswahlen.Empty());
  EXPECT_TRUE(t->Kurswahlen.Empty());
}

}  // namespace
}  // namespace tessera
