// The automatic on small year groups: kinds, priorities, the blocking passes, the trial and
// real distribution, progress, abort and repeatability.
#include "courseplanning/automatik.h"

#include <gtest/gtest.h>

#include "courseplanning/jahrgangsbild.h"
#include "courseplanning/kursanalyse.h"
#include "foundation/core/errors.h"
#include "foundation/core/userservices.h"
#include "kursfixture.h"
#include "samples/sampleplans.h"

namespace tessera {

using test::Kursfixture;

namespace {

struct Scripted {
  ScriptedUserServices services;
  UserServices* previous = InstallUserServices(&services);
  ~Scripted() { InstallUserServices(previous); }
  int count(ScriptedUserServices::Kind kind) const {
    return static_cast<int>(services.CallsOf(kind).size());
  }
};

void run(TAutomatik& a) {
  std::unique_ptr<ProgressJob> job = Services().StartProgress(ProgressSettings{});
  a.Run(*job);
}

std::vector<TVeranstaltung*> kurseOf(Kursfixture& j) {
  std::vector<TVeranstaltung*> out;
  for (TElement* e : j.plan.Elementliste())
    if (auto* v = dynamic_cast<TVeranstaltung*>(e)) out.push_back(v);
  return out;
}

int countGeblockt(Kursfixture& j) {
  int n = 0;
  for (TVeranstaltung* v : kurseOf(j)) n += v->HasBlock() ? 1 : 0;
  return n;
}

// Subjects with `kurse` GK courses each, `bloecke` empty GK blocks, and students who each
// choose `wahlen` subjects in turn.
struct Jahrgang : Kursfixture {
  std::vector<TFach*> fs;
  std::vector<TBlock*> bs;
  Jahrgang(int faecher, int kurse, int bloecke, int schueler, int wahlen) {
    plan.Eigenschaft().GKMax = 10;
    fs = this->faecher(faecher);
    for (TFach* f : fs)
      for (int k = 1; k <= kurse; ++k) kurs(f, 1, k);
    for (int b = 0; b < bloecke; ++b) bs.push_back(block(1));
    for (int s = 0; s < schueler; ++s) {
      TSchueler* st = this->schueler();
      for (int w = 0; w < wahlen; ++w) wahl(st, fs[static_cast<size_t>((s + w) % faecher)], 1);
    }
  }
};

std::vector<std::string> result(Kursfixture& j) {
  std::vector<std::string> out;
  for (TVeranstaltung* v : kurseOf(j)) out.push_back(v->GetKursKuerzel() + ":" + v->GetBlockName());
  for (TSchueler* s : j.q1->Schueler)
    for (TKurswahl* w : s->Kurswahlen) out.push_back(std::to_string(w->Kursnummer));
  return out;
}

}  // namespace

TEST(Automatik, KindRangeOfAYearGroup) {
  struct Case { uint8_t kursmodus; uint8_t gewaehlt; std::vector<int> kinds; };
  const Case cases[] = {{2, 0, {2, 1}}, {2, 2, {2}}, {2, 1, {1}}, {1, 2, {0}}, {1, 0, {0}},
                        {0, 1, {1}}};
  for (const Case& c : cases) {
    Kursfixture j(c.kursmodus);
    TAutomatik a(j.plan);
    a.Kursart = c.gewaehlt;
    a.Jahrgang = j.q1;
    Scripted scripted;
    run(a);  // the run takes the chosen kind
    EXPECT_EQ(a.GetKursartBereich(*j.q1), c.kinds) << int(c.kursmodus) << int(c.gewaehlt);
  }
}

TEST(Automatik, PriorityOrderByKind) {
  // A chosen by three students, B by two, C by one; collisions A-B 2, A-C 1, B-C 1.
  for (int kind : {1, 2}) {
    Kursfixture j;
    TFach* a = j.fach("A");
    TFach* b = j.fach("B");
    TFach* c = j.fach("C");
    for (TFach* f : {a, b, c}) j.kurs(f, kind, 1);
    const std::vector<std::vector<TFach*>> wahlen = {{a, b, c}, {a, b}, {a}};
    for (const auto& w : wahlen) {
      TSchueler* s = j.schueler();
      for (TFach* f : w) j.wahl(s, f, kind);
    }
    TAutomatik aut(j.plan);
    aut.Jahrgang = j.q1;
    aut.Kursart = static_cast<uint8_t>(kind);
    aut.BuildKollisionsMatrix();
    EXPECT_EQ(aut.SumKollisionen(a), 6);
    EXPECT_EQ(aut.SumKollisionen(c), 5);
    aut.BuildFachPrioritaet();
    std::vector<TFach*> order;
    for (const auto& info : aut.FachInfos) order.push_back(info->Fach);
    // GK: the smallest value first (C 500, B 1200, A 1800); LK: the largest first, equal
    // values in the order of the subject list (A 600, B 600, C 500).
    const std::vector<TFach*> expected = kind == 1 ? std::vector<TFach*>{c, b, a}
                                                   : std::vector<TFach*>{a, b, c};
    EXPECT_EQ(order, expected) << kind;
  }
}

TEST(Automatik, MatrixCellsEqualTheCommonChoicesAndSkipUnchosenSubjects) {
  Jahrgang j(5, 1, 2, 7, 3);
  j.faecher(200, "X");  // never chosen: no cells
  TAutomatik a(j.plan);
  a.Jahrgang = j.q1;
  a.Kursart = 1;
  a.BuildKollisionsMatrix();
  for (TFach* f : j.plan.Faecher())
    for (TFach* g : j.fs)
      if (f != g) {
        EXPECT_EQ(a.GetKollisionen(f, g), a.CountGemeinsameWahlen(f, g));
      }
  EXPECT_EQ(a.GetKollisionen(j.fs[0], j.fs[0]), 7);
}

TEST(Automatik, BothPassesBlockEveryCourseOfALongList) {
  // 120 courses of 120 subjects and no students. Without a teacher nothing clashes and the
  // strict pass goes straight through; one teacher for all of them and two blocks make it
  // fail, and the relaxed pass places every course.
  struct Case { int bloecke; bool einLehrer; int strengOk; };
  for (const Case& c : {Case{3, false, 1}, Case{2, true, 0}}) {
    Jahrgang j(120, 1, c.bloecke, 0, 0);
    if (c.einLehrer) {
      TLehrer* t = j.lehrer("MUE");
      for (TVeranstaltung* v : kurseOf(j)) v->SetLehrer(t);
    }
    TAutomatik a(j.plan);
    a.Jahrgang = j.q1;
    a.Kursart = 1;
    a.Verteilen = false;
    Scripted scripted;
    run(a);
    EXPECT_EQ(a.GetStatistik().StrengErfolgreich, c.strengOk) << c.einLehrer;
    EXPECT_EQ(countGeblockt(j), 120) << c.einLehrer;
  }
}

TEST(Automatik, SameSubjectCoursesGoToDifferentBlocks) {
  Jahrgang j(2, 2, 2, 6, 2);
  TAutomatik a(j.plan);
  a.Jahrgang = j.q1;
  a.Kursart = 1;
  Scripted scripted;
  run(a);
  for (TFach* f : j.fs) {
    std::vector<TVeranstaltung*> kurse = f->GetKurse(j.q1, 1);
    ASSERT_EQ(kurse.size(), 2u);
    EXPECT_NE(kurse[0]->GetBlock(), kurse[1]->GetBlock());
    EXPECT_NE(kurse[0]->GetBlock(), nullptr);
  }
  EXPECT_EQ(CountNichtVerteilt(*j.q1), 0);
  EXPECT_EQ(CountSchuelerKonflikte(*j.q1), 0);
}

TEST(Automatik, TrialsLeaveChoicesOpenAndTheCourseOutOfTheBlock) {
  Jahrgang j(3, 1, 3, 4, 3);
  ASSERT_FALSE(j.fs[0]->GetKurse(j.q1, 1).empty());
  TVeranstaltung* k0 = j.fs[0]->GetKurse(j.q1, 1)[0];
  ASSERT_FALSE(j.fs[1]->GetKurse(j.q1, 1).empty());
  TVeranstaltung* k1 = j.fs[1]->GetKurse(j.q1, 1)[0];
  j.bs[0]->AddVeranstaltung(k1);
  TAutomatik a(j.plan);
  a.Jahrgang = j.q1;
  a.Kursart = 1;
  Scripted scripted;
  // Every student chose both subjects: with both courses in one block nobody fits.
  EXPECT_EQ(a.CountUnplatzierbareSchueler(*j.bs[0], *k0), 4);
  EXPECT_EQ(a.CountUnplatzierbareSchueler(*j.bs[1], *k0), 0);
  EXPECT_EQ(k0->GetBlock(), nullptr);
  EXPECT_EQ(CountNichtVerteilt(*j.q1), 4);
  for (TSchueler* s : j.q1->Schueler)
    for (TKurswahl* w : s->Kurswahlen) EXPECT_EQ(w->Kursnummer, -1);
}

namespace {

// One student choosing every subject; each subject has six courses, its k-th in block k, and
// with a maximum of 0 no course has room.
struct VolleKurse : Kursfixture {
  TSchueler* s = nullptr;
  explicit VolleKurse(int faecher) {
    plan.Eigenschaft().GKMax = 0;
    std::vector<TBlock*> bs;
    for (int b = 0; b < 6; ++b) bs.push_back(block());
    s = schueler();
    for (TFach* f : this->faecher(faecher)) {
      for (int k = 0; k < 6; ++k) bs[static_cast<size_t>(k)]->AddVeranstaltung(kurs(f, 1, k + 1));
      wahl(s, f, 1);
    }
  }
};

}  // namespace

TEST(Automatik, FallbackEvaluatesAtMost501Combinations) {
  // Five open choices of six full courses each: 7776 combinations.
  VolleKurse j(5);
  TSchueler* s = j.s;
  TAutomatik a(j.plan);
  a.Jahrgang = j.q1;
  a.Kursart = 1;
  EXPECT_FALSE(a.VerteileSchueler(*s, false));
  EXPECT_EQ(a.Bewertungszaehler, TAutomatik::MaxBewertungen + 1);
  for (TKurswahl* w : s->Kurswahlen) EXPECT_NE(w->Kursnummer, -1);
}

TEST(Automatik, FallbackTakesAClashFreeCombinationOverFullCoursesBeyondItsBound) {
  // Six choices of six full courses: only the 720 orders of the blocks are free of clashes,
  // and the first of them comes after 1865 combinations. Both ways of distributing end
  // without a clash.
  for (int weg = 0; weg < 2; ++weg) {
    VolleKurse j(6);
    TSchueler* s = j.s;
    TAutomatik a(j.plan);
    a.Jahrgang = j.q1;
    a.Kursart = 1;
    Scripted scripted;
    if (weg == 0) {
      EXPECT_FALSE(a.VerteileSchueler(*s, false));
      EXPECT_EQ(a.Bewertungszaehler, TAutomatik::MaxBewertungen + 1);
      EXPECT_EQ(a.BesteKonflikte, 0);
      EXPECT_EQ(a.BesteUeberbelegungen, 6);
    } else {
      a.DoVerteilen();
    }
    EXPECT_EQ(CountNichtVerteilt(*j.q1), 0) << weg;
    EXPECT_FALSE(HasSchuelerKonflikt(*s)) << weg;
  }
}

TEST(Automatik, FallbackAssignsClashingChoicesAndCountsOnlyOverfullCourses) {
  // MA and DE have one course each, both in one block: no clash-free way exists.
  Kursfixture j;
  TFach* ma = j.fach("MA");
  TFach* de = j.fach("DE");
  TVeranstaltung* ma1 = j.kurs(ma, 1, 1);
  TVeranstaltung* de1 = j.kurs(de, 1, 1);
  TBlock* b = j.block();
  b->AddVeranstaltung(ma1);
  b->AddVeranstaltung(de1);
  ma1->SchuelerMax = 1;  // he fills it exactly
  TSchueler* s = j.schueler();
  TKurswahl* wMa = j.wahl(s, ma, 1);
  TKurswahl* wDe = j.wahl(s, de, 1);
  TAutomatik a(j.plan);
  a.Jahrgang = j.q1;
  a.Kursart = 1;
  EXPECT_FALSE(a.VerteileSchueler(*s, false));
  EXPECT_EQ(a.GetStatistik().MatchingSchnitte, 1) << "two choices, one block";
  EXPECT_EQ(wMa->Kursnummer, 1);
  EXPECT_EQ(wDe->Kursnummer, 1);
  EXPECT_EQ(a.BesteKonflikte, 2);
  EXPECT_EQ(a.BesteUeberbelegungen, 0) << "a course at its maximum is not over it";
}

TEST(Automatik, DistributionWithoutClashWhenOneExists) {
  // MA 1 shares block 1 with DE 1; DE 2 lies in block 2.
  Kursfixture j;
  TFach* ma = j.fach("MA");
  TFach* de = j.fach("DE");
  TBlock* b1 = j.block();
  TBlock* b2 = j.block();
  b1->AddVeranstaltung(j.kurs(ma, 1, 1));
  b1->AddVeranstaltung(j.kurs(de, 1, 1));
  b2->AddVeranstaltung(j.kurs(de, 1, 2));
  TSchueler* s = j.schueler();
  TKurswahl* wMa = j.wahl(s, ma, 1);
  TKurswahl* wDe = j.wahl(s, de, 1);
  TKurswahl* ohneBlock = j.wahl(s, j.fach("KU"), 1);
  j.kurs(ohneBlock->GetFach(), 1, 1);
  TSchueler* ohneWahl = j.schueler();
  TAutomatik a(j.plan);
  a.Jahrgang = j.q1;
  a.Kursart = 1;
  EXPECT_TRUE(a.VerteileSchueler(*ohneWahl, false));
  EXPECT_TRUE(a.VerteileSchueler(*s, true));
  EXPECT_EQ(wDe->Kursnummer, -1) << "a trial assigns nothing";
  EXPECT_TRUE(a.VerteileSchueler(*s, false));
  EXPECT_EQ(wMa->Kursnummer, 1);
  EXPECT_EQ(wDe->Kursnummer, 2);
  EXPECT_EQ(ohneBlock->Kursnummer, -1) << "its subject has no blocked course";
}

TEST(Automatik, ProgressStepsOncePerSubjectAndPerCall) {
  Jahrgang j(4, 1, 4, 4, 2);
  TAutomatik a(j.plan);
  a.Jahrgang = j.q1;
  a.Kursart = 1;
  Scripted scripted;
  run(a);
  ASSERT_EQ(a.GetStatistik().StrengErfolgreich, 1);
  EXPECT_EQ(scripted.count(ScriptedUserServices::Kind::ProgressStep), 4 + 4);
  const auto status = scripted.services.CallsOf(ScriptedUserServices::Kind::ProgressStatus);
  ASSERT_FALSE(status.empty());
  EXPECT_EQ(status.front().text, "Grundkurse in Jahrgang \"Q1\"");
}

// A student with four subjects for three blocks fails the trial of the last of their courses
// in every block: the strict pass is not run, the relaxed one blocks every course. Where his
// fourth subject's course is locked out of the blocks, his choice can take it and the strict
// pass runs and succeeds.
TEST(Automatik, AStrictPassThatCannotSucceedIsNotRun) {
  for (bool gesperrt : {false, true}) {
    Jahrgang j(4, 1, 3, 1, 4);
    ASSERT_FALSE(kurseOf(j).empty());
    TVeranstaltung* vierter = kurseOf(j).back();
    vierter->SetGesperrt(gesperrt);
    TAutomatik a(j.plan);
    a.Jahrgang = j.q1;
    a.Kursart = 1;
    a.Verbessern = false;
    Scripted scripted;
    run(a);
    EXPECT_EQ(a.GetStatistik().StrengeDurchlaeufe, 1) << gesperrt;
    EXPECT_EQ(a.GetStatistik().StrengeAufrufe > 0, gesperrt);
    EXPECT_EQ(a.GetStatistik().StrengErfolgreich, gesperrt ? 1 : 0);
    EXPECT_EQ(countGeblockt(j), gesperrt ? 3 : 4);
  }
}

TEST(Automatik, AbortWhileEvaluatingLeavesNoTestedCourseInABlock) {
  for (unsigned threads : {1u, 3u}) {
    Jahrgang j(4, 1, 4, 6, 2);
    TAutomatik a(j.plan);
    a.Jahrgang = j.q1;
    a.Kursart = 1;
    a.Threads = threads;
    Scripted scripted;
    // Four subject steps, then the second call of the pass: its course is under evaluation.
    scripted.services.AbortAfterSteps(4 + 2);
    EXPECT_THROW(run(a), EAbort);
    EXPECT_EQ(countGeblockt(j), 1) << "the first placement stays, the tested course left";
    EXPECT_EQ(CountNichtVerteilt(*j.q1), 6);
  }
}

TEST(Automatik, SameResultOnEveryRunAndEveryNumberOfThreads) {
  std::vector<std::string> first;
  int trials = 0;
  for (unsigned threads : {1u, 1u, 4u, 0u}) {
    Jahrgang j(6, 2, 5, 14, 4);
    TAutomatik a(j.plan);
    a.Jahrgang = j.q1;
    a.Kursart = 1;
    a.Threads = threads;
    Scripted scripted;
    run(a);
    EXPECT_EQ(CountUngeblockteKurse(j.plan, j.q1), 0);
    EXPECT_EQ(CountNichtVerteilt(*j.q1), 0);
    if (first.empty()) {
      first = result(j);
      trials = a.GetStatistik().Probeverteilungen;
    } else {
      EXPECT_EQ(result(j), first) << threads << " threads";
      EXPECT_EQ(a.GetStatistik().Probeverteilungen, trials) << threads << " threads";
    }
  }
}

// A year group of the small sample with its blockings and distribution cleared: the search
// goes back and forth there, and the threads share the blocks of every call.
TEST(Automatik, SampleYearGroupEqualOnOneAndOnFourThreads) {
  std::vector<std::string> first;
  for (unsigned threads : {1u, 4u}) {
    std::unique_ptr<Plan> plan = samples::MakeSmallPlan();
    TKlasse* q1 = nullptr;
    for (TKlasse* k : plan->Klassen())
      if (k->Kuerzel == "Q1") q1 = k;
    ASSERT_NE(q1, nullptr);
    std::vector<TVeranstaltung*> kurse;
    for (int32_t i = 0; i < q1->VeranstaltungCount(); ++i)
      if (auto* v = dynamic_cast<TVeranstaltung*>(q1->Elemente.GetNode(i)); v && v->GetFach()) {
        v->SetBlock(nullptr);
        kurse.push_back(v);
      }
    for (TSchueler* s : q1->Schueler)
      for (TKurswahl* w : s->Kurswahlen) w->ClearKurs();
    TAutomatik a(*plan);
    a.Jahrgang = q1;
    a.Kursart = 0;
    a.Threads = threads;
    Scripted scripted;
    run(a);
    std::vector<std::string> r;
    for (TVeranstaltung* v : kurse) r.push_back(v->GetKursKuerzel() + ":" + v->GetBlockName());
    for (TSchueler* s : q1->Schueler)
      for (TKurswahl* w : s->Kurswahlen) r.push_back(std::to_string(w->Kursnummer));
    if (first.empty())
      first = r;
    else
      EXPECT_EQ(r, first);
  }
}

TEST(Automatik, FlagsOverAllYearGroupsSayWhatAnyOfThemHad) {
  Jahrgang j(2, 1, 2, 3, 2);
  j.klasse("5a", 5);  // a later class without blocks, students or courses
  TAutomatik a(j.plan);
  a.Kursart = 1;
  Scripted scripted;
  run(a);
  EXPECT_TRUE(a.BloeckeGefunden);
  EXPECT_TRUE(a.KurseGefunden);
  EXPECT_TRUE(a.SchuelerGefunden);
  EXPECT_TRUE(a.WahlenGefunden);
  EXPECT_EQ(a.Jahrgang, nullptr) << "the choice of the start dialog is kept";
  EXPECT_EQ(countGeblockt(j), 2);
}

TEST(Automatik, YearGroupWithoutBlocksStillDistributes) {
  Kursfixture j;
  TFach* ma = j.fach("MA");
  j.kurs(ma, 1, 1);
  j.wahl(j.schueler(), ma, 1);
  TAutomatik a(j.plan);
  a.Jahrgang = j.q1;
  a.Kursart = 1;
  Scripted scripted;
  run(a);
  EXPECT_FALSE(a.BloeckeGefunden);
  EXPECT_TRUE(a.SchuelerGefunden);
  EXPECT_TRUE(a.WahlenGefunden);
}

}  // namespace tessera

namespace tessera {

namespace {

// A year group half blocked: some choices assigned, one course full, two unblocked courses
// at the same time, one student with a subject twice.
struct Halbgeblockt : Kursfixture {
  std::vector<TVeranstaltung*> kurse;
  std::vector<TBlock*> bs;
  Halbgeblockt() {
    plan.Eigenschaft().GKMax = 6;
    std::vector<TFach*> fs = faecher(6);
    for (TFach* f : fs)
      for (int k = 1; k <= 2; ++k) kurse.push_back(kurs(f, 1, k));
    for (int b = 0; b < 4; ++b) bs.push_back(block(1));
    for (size_t i = 0; i < kurse.size(); i += 2) bs[(i / 2) % 4]->AddVeranstaltung(kurse[i]);
    kurse[3]->SchuelerMax = 1;
    setze(kurse[5], 1, 1);
    setze(kurse[7], 1, 1);
    for (int s = 0; s < 14; ++s) {
      TSchueler* st = schueler();
      for (int w = 0; w < 4; ++w) wahl(st, fs[static_cast<size_t>((s + 2 * w) % 6)], 1);
    }
    q1->Schueler.Items(0)->Kurswahlen.Items(0)->Kursnummer = 1;
    q1->Schueler.Items(1)->Kurswahlen.Items(1)->Kursnummer = 2;
    wahl(q1->Schueler.Items(2), fs[0], 1);
  }
};

}  // namespace

TEST(Jahrgangsbild, AnswersAsTheModel) {
  for (int round = 0; round < 2; ++round) {
    std::unique_ptr<Plan> sample;
    Halbgeblockt j;
    TKlasse* k = j.q1;
    std::vector<TVeranstaltung*> kurse = j.kurse;
    std::vector<TBlock*> bs = j.bs;
    Plan* plan = &j.plan;
    if (round == 1) {
      // The small sample with every other course out of its block and all choices open.
      sample = samples::MakeSmallPlan();
      plan = sample.get();
      for (TKlasse* c : plan->Klassen())
        if (c->Kuerzel == "Q1") k = c;
      kurse.clear();
      bs.clear();
      for (int32_t i = 0; i < k->VeranstaltungCount(); ++i)
        if (auto* v = dynamic_cast<TVeranstaltung*>(k->Elemente.GetNode(i))) kurse.push_back(v);
      for (int kind = 1; kind <= 2; ++kind)
        for (int32_t b = 0; b < k->GetBloecke(kind).Count(); ++b) bs.push_back(k->GetBloecke(kind).Get(b));
      for (size_t i = 0; i < kurse.size(); i += 2) kurse[i]->SetBlock(nullptr);
      for (TSchueler* s : k->Schueler)
        for (TKurswahl* w : s->Kurswahlen) w->ClearKurs();
    }
    for (int kind : {1, 2}) {
      TAutomatik a(*plan);
      a.Jahrgang = k;
      a.Kursart = static_cast<uint8_t>(kind);
      Jahrgangsbild bild(*k, TAutomatik::MaxVerteilKnoten);
      int pairs = 0;
      for (TVeranstaltung* v : kurse) {
        if (v->HasBlock() || v->GetUnterrichtsartCode() != kind) continue;
        for (TBlock* b : bs) {
          ++pairs;
          EXPECT_EQ(bild.HasBlockSchuelerKonfliktStreng(*v, *b), HasBlockSchuelerKonflikt(*v, b, true))
              << round << v->GetKursKuerzel() << b->GetName();
          const int model = a.CountUnplatzierbareSchueler(*b, *v);
          EXPECT_EQ(bild.CountUnplatzierbar(*b, *v, kind, [] {}, [](const auto&) {}), model)
              << round << v->GetKursKuerzel() << b->GetName();
        }
      }
      if (kind == 1) {
        EXPECT_GT(pairs, 10);
      }
    }
  }
}

TEST(Jahrgangsbild, DistributesAsTheModel) {
  std::vector<std::string> ergebnis[2];
  for (int weg = 0; weg < 2; ++weg) {
    Halbgeblockt j;
    j.plan.Eigenschaft().GKMax = 3;  // some students must fall back
    TAutomatik a(j.plan);
    a.Jahrgang = j.q1;
    a.Kursart = 1;
    Scripted scripted;
    if (weg == 0) {
      a.BuildSchuelerInfos();
      for (const auto& info : a.SchuelerInfos) a.VerteileSchuelerSicher(*info->Schueler, false);
    } else {
      a.DoVerteilen();
    }
    ergebnis[weg] = result(j);
  }
  EXPECT_EQ(ergebnis[1], ergebnis[0]);
}

TEST(Jahrgangsbild, SearchBeyondTheNodeBoundCountsAsFailed) {
  // Five subjects with a course in each of ten blocks, and a sixth whose courses are all full:
  // every way through the first five ends at the sixth, far beyond the bound.
  Kursfixture j;
  j.plan.Eigenschaft().GKMax = 10;
  std::vector<TBlock*> bs;
  for (int b = 0; b < 10; ++b) bs.push_back(j.block());
  TSchueler* s = j.schueler();
  std::vector<TFach*> fs = j.faecher(6);
  for (size_t f = 0; f < fs.size(); ++f)
    for (int k = 0; k < 10; ++k) {
      TVeranstaltung* v = j.kurs(fs[f], 1, k + 1);
      if (f == 0) v->SchuelerMax = -1;
      bs[static_cast<size_t>(k)]->AddVeranstaltung(v);
    }
  for (TFach* f : fs) j.wahl(s, f, 1);
  Jahrgangsbild bild(*j.q1, TAutomatik::MaxVerteilKnoten);
  const Jahrgangsbild::Probe p = bild.Verteile(0, 1);
  EXPECT_FALSE(p.ok);
  EXPECT_TRUE(p.knotenGrenze);
  EXPECT_FALSE(p.matchingSchnitt);
  TAutomatik a(j.plan);
  a.Jahrgang = j.q1;
  a.Kursart = 1;
  EXPECT_FALSE(a.VerteileSchueler(*s, true));
  EXPECT_EQ(a.GetStatistik().Knotenabbrueche, 1);
  EXPECT_EQ(CountNichtVerteilt(*j.q1), 1);
}

}  // namespace tessera
