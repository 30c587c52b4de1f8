/*
 * Checks how hours are added up for classes, teachers, rooms and subjects, and how they compare
 * with the targets of hour tables and teacher accounts. A small school with one-position
 * appointments is the common base; the tests change options, factors or week masks and then ask
 * for totals. Hours start from a course's weekly duration or from its appointments, may be scaled
 * by factors and weeks, and parallel courses of a block may count once.
 */
#include "model/stundenstatistik.h"

#include <gtest/gtest.h>

#include <cmath>
#include <tuple>

#include "model/plan.h"
#include "model/plandaten.h"
#include "model/zeitlib.h"

namespace tessera {

namespace {

constexpr TDateTime Montag = 46237;  // 3 August 2026

// In a week mask a set bit switches a week off, so 0 means every week. Both ends of the range are
// included: ohneWochen(1, 10) leaves 30 of the 40 weeks of the test period.
TWochenMaske ohneWochen(int von, int bis) {
  TWochenMaske m = 0;
  for (int w = von; w <= bis; ++w) zeitlib::SetWochenBit(w, false, m);
  return m;
}

// One school: a class, a teacher, a room and two subjects; plan positions of 45 minutes.
struct StatistikSchule {
  Plan plan;
  // Refers into plan, so plan has to be declared first, and a copy of the struct would still point
  // at the settings of the original.
  TEigenschaft& e = plan.Eigenschaft();
  TKlasse* q1;
  TLehrer* lehrer;
  TRaum* raum;
  TFach* ma;
  TFach* ph;
  StatistikSchule() {
    plan.SchluesselVerzeichnisse().SetDefaults();
    q1 = plan.Klassen().AddNew();
    q1->Kuerzel = "Q1";
    lehrer = plan.Lehrer().AddNew();
    lehrer->Kuerzel = "MÜL";
    raum = plan.Raeume().AddNew();
    raum->Kuerzel = "R1";
    ma = plan.Faecher().AddNew();
    ma->Kuerzel = "Ma";
    ph = plan.Faecher().AddNew();
    ph->Kuerzel = "Ph";
    // Positions and statistics hours are both 45 minutes long, so course lengths appear unchanged
    // in the expected values. With positions of 60 minutes they grow by 60/45.
    e.MinutenProStd = 45;
    e.MinutenProAnzeigeStd = 45;
    e.EinheitenProStd = 1;
    e.ZeitraumVon = Montag;
    // Both end days are included: 46237 to 46516 are 280 days, exactly 40 weeks.
    e.ZeitraumBis = Montag + 7 * 40 - 1;
  }
  // A course of `stunden` one-position appointments with the teacher and room.
  TVeranstaltung* kurs(TFach* f, int stunden, TBlock* block = nullptr) {
    TVeranstaltung* v = plan.Elementliste().AddVeranstaltung();
    v->AddKlasse(q1);
    v->SetFach(f);
    v->SetLehrer(lehrer);
    v->SetRaum(raum);
    for (int i = 0; i < stunden; ++i) v->AddTermin(TDauer{1, 0});
    // The weekly duration is a value of its own beside the appointments. For an ordinary course,
    // class and subject hours come from it, teacher and room hours from the appointments, so both
    // get the same number here.
    v->SetWochenDauerRec(TDauer{stunden, 0});
    if (block) block->AddVeranstaltung(v);
    return v;
  }
  TBlock* block() { return plan.Blockliste().AddNew(q1, 1); }
  TLehrerSchluessel* key(const char* kuerzel, int typ) {
    TLehrerSchluessel* k = plan.LehrerSchluessel().AddNew();
    k->Kuerzel = kuerzel;
    k->Typ = typ;
    return k;
  }
};

TEST(Stundenstatistik, ParallelBlockCoursesCountOnceUnlessWeeksAreDisjoint) {
  const TWochenMaske ungerade = ohneWochen(0, 63) & ~0xAAAAAAAAAAAAAAAAull;  // A: odd weeks
  const TWochenMaske gerade = ohneWochen(0, 63) & ~0x5555555555555555ull;    // B: even weeks
  // The courses have 2 and 3 hours. Side by side every week they occupy the class for the longer
  // one, 3; with masks that share no week both count, 2 + 3 = 5.
  struct Case {
    const char* what;
    TWochenMaske a, b;
    double expected;
  } cases[] = {
      {"both every week", 0, 0, 3},
      {"week A and week B", gerade, ungerade, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StatistikSchule s;
    TBlock* b = s.block();
    // Own class factors of 1/1, not the share of weeks.
    for (auto [f, h, m] : {std::tuple{s.ma, 2, c.a}, std::tuple{s.ph, 3, c.b}}) {
      TVeranstaltung* v = s.kurs(f, h, b);
      v->Wochenmaske = m;
      v->VFlags &= ~TVeranstaltung::FlagKlassenFaktorPeriode;
    }
    EXPECT_DOUBLE_EQ(CalcKlassenStunden(*s.q1, s.q1), c.expected);
    EXPECT_DOUBLE_EQ(CalcStammdatumStunden(*s.q1, nullptr, 0, nullptr, 1), c.expected);
    EXPECT_DOUBLE_EQ(CalcStundenJahrgaenge(*s.q1, 0, 13), c.expected);
  }
}

// The new method scales the block by its weeks; the per-course flag that skips the factor is
// the class-factor-from-period bit of the course flags, not the closed bit of its state, or
// the weeks would be counted twice.
TEST(Stundenstatistik, NewMethodScalesBlockByItsWeeksOnce) {
  struct Case {
    const char* what;
    bool periodenFaktor, gesperrt;
    double expected;
  } cases[] = {
      {"factor from the weeks", true, false, 2},
      {"factor from the weeks, course closed", true, true, 2},
      {"own factor 1/1", false, true, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StatistikSchule s;
    s.e.NeueSollberechnung = true;
    s.e.MitWochenbezug = true;
    // Weeks 41 to 56 are off for the whole school, 21 to 56 for the courses, which therefore meet
    // in 20 of 40 weeks: 4 hours × 20/40 = 2. Applying that share twice would give 1.
    s.e.Wochenmaske = ohneWochen(41, 56);
    s.e.Wochenanzahl = 40;
    TBlock* b = s.block();
    for (TFach* f : {s.ma, s.ph}) {
      TVeranstaltung* v = s.kurs(f, 4, b);
      v->Wochenmaske = ohneWochen(21, 56);
      if (!c.periodenFaktor) v->VFlags &= ~TVeranstaltung::FlagKlassenFaktorPeriode;
      v->SetGesperrt(c.gesperrt);
    }
    EXPECT_DOUBLE_EQ(CalcKlassenStunden(*s.q1, s.q1), c.expected);
    // A single week is not scaled.
    EXPECT_DOUBLE_EQ(CalcElementStunden(*s.q1, *b->GetVeranstaltung(0), 3, false), 4);
  }
}

TEST(Stundenstatistik, WeekRelatedCourseSpreadsItsTotal) {
  // The 80 hours are a total for the whole period, so 40 weeks make 2 a week. A week count below 1
  // does not divide: 0 would give infinity and 0.5 would give 160.
  struct Case {
    float wochenanzahl;
    double expected;
  } cases[] = {{40, 2}, {0, 80}, {0.5f, 80}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.wochenanzahl);
    StatistikSchule s;
    s.e.Wochenanzahl = c.wochenanzahl;
    // No appointments are created, so even the teacher's and room's hours have to come from the
    // total set below.
    TVeranstaltung* v = s.kurs(s.ma, 0);
    v->SetWochenbezogen(true);
    v->SetWochenDauerRec(TDauer{80, 0});
    for (TPlanStammdatum* r : std::initializer_list<TPlanStammdatum*>{s.q1, s.lehrer, s.raum, s.ma}) {
      const double h = CalcVeranstaltungStunden(*r, *v, 0, false);
      EXPECT_TRUE(std::isfinite(h));
      EXPECT_DOUBLE_EQ(h, c.expected);
    }
    EXPECT_DOUBLE_EQ(CalcBlockStunden(*s.lehrer, *v, 0, nullptr), c.expected);
  }
}

TEST(Stundenstatistik, TeacherAndRoomCountTheirOwnAppointments) {
  StatistikSchule s;
  TLehrer* other = s.plan.Lehrer().AddNew();
  TVeranstaltung* v = s.kurs(s.ma, 3);
  v->VFlags &= ~(TVeranstaltung::FlagKlassenFaktorPeriode | TVeranstaltung::FlagLehrerFaktorPeriode);
  v->LehrerFaktor = TBruch{1, 2};
  v->KlassenFaktor = TBruch{3, 4};
  // One appointment by another teacher in another room; one placed without teacher or room.
  v->GetTermin(0)->SetLehrer(other);
  v->GetTermin(0)->SetRaum(nullptr);
  v->GetTermin(0)->SetTag(1);
  // Setting the course's teacher again must leave the other teacher's appointment alone; the
  // totals of 3 and 2 in the table depend on it.
  v->SetLehrer(s.lehrer);
  TTermin* leer = v->AddTermin(TDauer{1, 0});
  leer->SetLehrer(nullptr);
  leer->SetRaum(nullptr);
  leer->SetTag(2);
  v->SetLehrer(s.lehrer);
  v->SetRaum(s.raum);
  TTermin* offen = v->AddTermin(TDauer{1, 0});  // unplaced, keeps counting for both
  // Unlike leer it has no day. A placed appointment without teacher or room counts for none of
  // them, whereas this one counts for either teacher and for the room.
  offen->SetLehrer(nullptr);
  offen->SetRaum(nullptr);

  struct Case {
    // Week 0 applies the factors unless ohneFaktor is set; a week number asks for that single week
    // and leaves them out.
    TPlanStammdatum* record;
    int32_t woche;
    bool ohneFaktor;
    double expected;
  } cases[] = {
      {s.lehrer, 0, false, 1.5},  // 3 of its appointments × teacher factor 1/2
      {s.lehrer, 1, false, 3},    // a single week: no factor
      {s.lehrer, 0, true, 3},
      {other, 0, true, 2},        // its own and the unplaced one
      {s.raum, 0, false, 3},      // two in R1, the unplaced one; rooms take no factor
      {s.q1, 0, false, 2.25},     // weekly duration 3 × class factor 3/4
      {s.q1, 2, false, 3},
      {s.ma, 0, false, 3},        // a subject: the weekly duration
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.record->Kuerzel + " week " + std::to_string(c.woche));
    EXPECT_DOUBLE_EQ(CalcVeranstaltungStunden(*c.record, *v, c.woche, c.ohneFaktor), c.expected);
  }
}

TEST(Stundenstatistik, TeacherHoursTakeTheHourTableValueFactor) {
  StatistikSchule s;
  TStundentafel* tafel = s.plan.Stundentafeln().AddNew();
  s.q1->SetStundentafel(tafel);
  TSchluesselEintrag* gk = s.plan.SchluesselVerzeichnisse().GetUnterrichtsartGK();
  // 1.5 is the value factor of the Ma entry for GK. It takes effect once the option is on: 2 hours
  // become 2 × 1.5 = 3.
  tafel->AddEintragWerte(s.ma, gk, 3, 0, 1.5, "");
  TVeranstaltung* v = s.kurs(s.ma, 2);
  v->SetUnterrichtsart(gk);
  EXPECT_DOUBLE_EQ(CalcVeranstaltungStunden(*s.lehrer, *v, 0, true), 2);
  s.e.MitWertfaktoren = true;
  EXPECT_DOUBLE_EQ(CalcVeranstaltungStunden(*s.lehrer, *v, 0, true), 3);
  // Ph has no entry in the table, so the neutral factor 1 comes back.
  EXPECT_DOUBLE_EQ(GetStundentafelWertfaktor(s.q1, s.ph, ""), 1);
}

// A teacher with a Ma and a Ph course in one block, both every week.
TEST(Stundenstatistik, SumModesCountBlockCoursesDifferently) {
  StatistikSchule s;
  TBlock* b = s.block();
  s.kurs(s.ma, 2, b);
  s.kurs(s.ph, 3, b);
  // Mode 0 adds both courses, 2 + 3. Mode 1 counts the block once with its longer course, 3, and
  // mode 2 gives the remaining 2. The values 3 and -1 select no mode and give 0.
  struct Case {
    int32_t mode;
    double expected;
  } cases[] = {{0, 5}, {1, 3}, {2, 2}, {3, 0}, {-1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    EXPECT_DOUBLE_EQ(CalcStammdatumStunden(*s.lehrer, nullptr, 0, nullptr, c.mode), c.expected);
  }
  EXPECT_DOUBLE_EQ(CalcStammdatumStunden(*s.lehrer, s.ph, 0, nullptr, 0), 3);
}

TEST(Stundenstatistik, KeysFilterTheSubjectsBookedOnThem) {
  StatistikSchule s;
  // The type 1 key lets all three courses through, 2 + 3 + 1 = 6 hours. The type 2 key takes just
  // the course whose subject is booked on it, the 3 hours of Ph, and a course without a subject
  // does not fit it.
  TLehrerSchluessel* p = s.key("1", 1);
  TLehrerSchluessel* plus = s.key("2", 2);
  s.ph->SetSollKonto(plus);
  TVeranstaltung* ma = s.kurs(s.ma, 2);
  TVeranstaltung* ph = s.kurs(s.ph, 3);
  TVeranstaltung* ohne = s.kurs(nullptr, 1);
  EXPECT_TRUE(PasstZumKonto(*ma, nullptr));
  EXPECT_TRUE(PasstZumKonto(*ma, p));
  EXPECT_FALSE(PasstZumKonto(*ma, plus));
  EXPECT_TRUE(PasstZumKonto(*ph, plus));
  EXPECT_FALSE(PasstZumKonto(*ohne, plus));
  EXPECT_DOUBLE_EQ(CalcStammdatumStunden(*s.lehrer, nullptr, 0, p, 1), 6);
  EXPECT_DOUBLE_EQ(CalcStammdatumStunden(*s.lehrer, nullptr, 0, plus, 1), 3);
}

TEST(Stundenstatistik, TeacherActualHoursOfHisAccount) {
  StatistikSchule s;
  TLehrerSchluessel* p = s.key("1", 1);
  TLehrerSchluessel* plus = s.key("2", 2);
  s.ph->SetSollKonto(plus);
  s.kurs(s.ma, 2);
  s.kurs(s.ph, 3);
  // Starting at -1 shows that the call returning false still writes zeros: untouched, the three
  // would add up to -3.
  double stunden = -1, soll = -1, ist = -1;
  EXPECT_FALSE(s.lehrer->GetSollIst(nullptr, stunden, soll, ist));
  EXPECT_EQ(stunden + soll + ist, 0);

  s.lehrer->AddSoll(p, "", 25);
  TLehrerSollEintrag* extra = s.lehrer->AddSoll(plus, "", 2);
  EXPECT_DOUBLE_EQ(s.lehrer->CalcIst(nullptr), 5);
  EXPECT_DOUBLE_EQ(s.lehrer->CalcIst(extra), 3);
  // Without a subject the targets of both entries add up, 25 + 2 = 27, while stunden holds the 25
  // of the type 1 entry. With Ph the entry of its own account answers.
  ASSERT_TRUE(s.lehrer->GetSollIst(nullptr, stunden, soll, ist));
  EXPECT_DOUBLE_EQ(stunden, 25);
  EXPECT_DOUBLE_EQ(soll, 27);
  EXPECT_DOUBLE_EQ(ist, 5);
  ASSERT_TRUE(s.lehrer->GetSollIst(s.ph, stunden, soll, ist));
  EXPECT_DOUBLE_EQ(stunden, 2);
  EXPECT_DOUBLE_EQ(soll, 2);
  EXPECT_DOUBLE_EQ(ist, 3);
}

TEST(Stundenstatistik, EarlierBlockCourseTests) {
  StatistikSchule s;
  TKlasse* q2 = s.plan.Klassen().AddNew();
  TBlock* b = s.block();
  TVeranstaltung* a = s.kurs(s.ma, 1, b);
  TVeranstaltung* c = s.kurs(s.ph, 1, b);
  // kurs puts each course into Q1; this one moves to Q2 so that the block has a course of another
  // class in the middle.
  c->DeleteKlasse(0);
  c->AddKlasse(q2);
  TVeranstaltung* d = s.kurs(s.ph, 1, b);
  struct Case {
    TElement* element;
    // n is how many courses from the start of the block are looked at: 1 covers a, 2 covers a and
    // c. Both 0 and 3, the size of this block, answer false.
    int32_t n;
    TPlanStammdatum* record;
    bool expected;
  } cases[] = {
      {d, 2, s.q1, true},    // a has Q1
      {d, 2, q2, true},      // c has Q2
      {d, 1, q2, false},     // only a is looked at
      {d, 3, s.q1, false},   // n at the block's count
      {d, 0, s.q1, false},
      {d, 2, s.lehrer, true},
      {d, 2, nullptr, false},
      {s.kurs(s.ma, 1), 1, s.q1, false},  // no block
  };
  for (const Case& k : cases) EXPECT_EQ(IsInFruehererBlockVeranstaltung(*k.element, k.n, k.record), k.expected);
  EXPECT_TRUE(HasFruehererBlock(*s.q1, 1, b));
  EXPECT_FALSE(HasFruehererBlock(*s.q1, 1, nullptr));
  EXPECT_FALSE(HasFruehererBlock(*s.q1, 99, b));
  EXPECT_TRUE(HasFruehereFachVeranstaltung(*s.q1, 2, s.ph));
  EXPECT_FALSE(HasFruehereFachVeranstaltung(*s.q1, 1, s.ph));
  (void)a;
}

TEST(Stundenstatistik, HourTableTargetsCountOncePerSubjectAndKind) {
  StatistikSchule s;
  s.e.MinutenProStd = 60;  // positions of 60 minutes, statistics hours of 45
  TStundentafel* tafel = s.plan.Stundentafeln().AddNew();
  s.q1->SetStundentafel(tafel);
  TSchluessel& keys = s.plan.SchluesselVerzeichnisse();
  TSchluesselEintrag* gk = keys.GetUnterrichtsartGK();
  // The 3 positions become 3 × 60/45 = 4 statistics hours, while the difference of 1 is handed
  // back unconverted.
  tafel->AddEintragWerte(s.ma, gk, 3, 1, 1, "");
  tafel->AddEintragWerte(s.ph, keys.GetUnterrichtsartLK(), 6, 0, 1, "");
  TVeranstaltung* erster = s.kurs(s.ma, 3);
  erster->SetUnterrichtsart(gk);
  TVeranstaltung* zweiter = s.kurs(s.ma, 3);
  zweiter->SetUnterrichtsart(gk);
  TVeranstaltung* ohneArt = s.kurs(s.ph, 3);
  TVeranstaltung* ohneEintrag = s.kurs(s.ph, 3);
  ohneEintrag->SetUnterrichtsart(gk);

  double diff = -1;
  EXPECT_DOUBLE_EQ(GetStundentafelWert(*s.q1, *erster, diff), 4);  // 3 positions of 60 min
  EXPECT_DOUBLE_EQ(diff, 1);
  // -1 marks a course whose subject and kind an earlier course has already counted. -2 marks one
  // without a matching entry: Ph is listed as LK, which fits neither the course without a kind nor
  // the one taught as GK.
  EXPECT_DOUBLE_EQ(GetStundentafelWert(*s.q1, *zweiter, diff), -1);
  EXPECT_DOUBLE_EQ(GetStundentafelWert(*s.q1, *ohneArt, diff), -2);
  EXPECT_DOUBLE_EQ(GetStundentafelWert(*s.q1, *ohneEintrag, diff), -2);

  double soll = -1;
  bool gefunden = true;
  GetStundentafelBruch(s.q1, nullptr, "", diff, soll, gefunden);
  EXPECT_DOUBLE_EQ(soll, 12) << "9 positions of 60 minutes, converted once";
  EXPECT_FALSE(gefunden);
  GetStundentafelBruch(nullptr, s.ma, "", diff, soll, gefunden);
  EXPECT_EQ(soll, 0);
  // This query answers in positions as entered; converted, the 6 would be 8.
  EXPECT_DOUBLE_EQ(GetStundentafelStunden(s.q1, s.ph, "LK"), 6);
  EXPECT_DOUBLE_EQ(GetStundentafelStunden(s.q1, s.ph, "GK"), 0);

  // Week-related targets follow the first course's class factor.
  s.e.SollWochenbezogen = true;
  // With the flag cleared the course's own factor counts, so the target is 4 × 1/2 = 2.
  erster->VFlags &= ~TVeranstaltung::FlagKlassenFaktorPeriode;
  erster->KlassenFaktor = TBruch{1, 2};
  EXPECT_DOUBLE_EQ(GetStundentafelWert(*s.q1, *erster, diff), 2);
}

TEST(Stundenstatistik, AppointmentOccurrencesSkipFreeTimeAndOtherWeeks) {
  StatistikSchule s;
  TVeranstaltung* v = s.kurs(s.ma, 1);
  TTermin* t = v->GetTermin(0);
  // A fixed weekday occurs once in each of the 40 weeks; switching off weeks 1 to 10 leaves 30
  // dates.
  t->SetTag(1);
  t->Position = 1;
  EXPECT_EQ(CountTerminVorkommen(*t), 40);
  v->Wochenmaske = ohneWochen(1, 10);
  EXPECT_EQ(CountTerminVorkommen(*t), 30);

  auto ferien = std::make_unique<TFreizeit>();
  // Filled in before the hand-over, because the move leaves ferien empty. The holiday spans the
  // whole period, so no date remains.
  ferien->VonDatum = s.e.ZeitraumVon;
  ferien->BisDatum = s.e.ZeitraumBis;
  ferien->Art = taFerien;
  s.plan.Kalender().AddFreizeit(std::move(ferien));
  EXPECT_EQ(CountTerminVorkommen(*t), 0);
  t->SetTag(0);
  EXPECT_EQ(CountTerminVorkommen(*t), 0);
}

TEST(Stundenstatistik, GradeRangeFromAboveToIsEmpty) {
  StatistikSchule s;
  // 11 | 0x80 is 139, which as a plain number would lie outside 11 to 11 and make the first sum 0.
  s.q1->Stufe = 11 | 0x80;  // the upper bit is no part of the grade
  s.kurs(s.ma, 2);
  EXPECT_DOUBLE_EQ(CalcStundenJahrgaenge(*s.q1, 11, 11), 2);
  EXPECT_DOUBLE_EQ(CalcStundenJahrgaenge(*s.q1, 12, 11), 0);
  EXPECT_DOUBLE_EQ(CalcStundenJahrgaenge(*s.q1, 5, 10), 0);
}

}  // namespace

}  // namespace tessera
