// The improvement after the automatic's passes: clash-free blockings where they exist, courses
// inside their limits and of even size, fixed and locked courses kept, the parts of a course
// apart, the same result on every run and thread count, and an abort that leaves the passes'
// result.
#include "courseplanning/blockungsverbesserung.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <sched.h>

#include "courseplanning/automatik.h"
#include "courseplanning/jahrgangsbild.h"
#include "courseplanning/kursanalyse.h"
#include "foundation/core/errors.h"
#include "foundation/core/userservices.h"
#include "kursfixture.h"
#include "samples/sampleplans.h"

namespace tessera {

namespace {

// Aborts at the given check of its flag; counts the checks.
class VbAbbruchJob : public SilentProgressJob {
 public:
  int abbruchBei = -1;
  mutable int anfragen = 0;
  bool Aborted() const override { return ++anfragen > abbruchBei && abbruchBei >= 0; }
};


struct VbMessung {
  int konflikte = 0, offen = 0, ausserhalb = 0, ueberRahmen = 0, spreizungMax = 0;
  bool operator==(const VbMessung&) const = default;
};

std::vector<TVeranstaltung*> vbKurse(TKlasse& k) {
  std::vector<TVeranstaltung*> out;
  for (int32_t i = 0; i < k.VeranstaltungCount(); ++i)
    if (auto* v = dynamic_cast<TVeranstaltung*>(k.Elemente.GetNode(i));
        v && v->GetFach() && std::find(out.begin(), out.end(), v) == out.end())
      out.push_back(v);
  return out;
}

VbMessung vbMiss(Plan& plan, TKlasse& k) {
  VbMessung m;
  m.konflikte = CountSchuelerKonflikte(k);
  m.offen = CountNichtVerteilt(k);
  m.ausserhalb = CountKurseAusserhalbRahmen(plan, &k);
  std::map<std::pair<TFach*, int>, std::vector<int>> groessen;
  for (TVeranstaltung* v : vbKurse(k)) {
    groessen[{v->GetFach(), v->GetUnterrichtsartCode()}].push_back(v->CountKurswahlen());
    m.ueberRahmen += SchuelerAusserhalbRahmen(*v);
  }
  for (auto& [key, liste] : groessen) {
    const auto [lo, hi] = std::minmax_element(liste.begin(), liste.end());
    m.spreizungMax = std::max(m.spreizungMax, *hi - *lo);
  }
  return m;
}

TKlasse* vbKlasse(Plan& plan, const std::string& kuerzel) {
  for (TKlasse* k : plan.Klassen())
    if (k->Kuerzel == kuerzel) return k;
  return nullptr;
}

// As the delete dialog leaves a year group: no course in a block, every choice open.
void vbLeere(TKlasse& k) {
  for (TVeranstaltung* v : vbKurse(k)) {
    v->SetBlock(nullptr);
    v->ClearPositions(true);
  }
  for (TSchueler* s : k.Schueler)
    for (TKurswahl* w : s->Kurswahlen) w->ClearKurs();
}

void vbLaufe(Plan& plan, TKlasse* k, bool verbessern, unsigned threads = 0, VbAbbruchJob* job = nullptr,
             int budget = TAutomatik::MaxSchritte, uint8_t kursart = 0) {
  TAutomatik a(plan);
  a.Jahrgang = k;
  a.Kursart = kursart;
  a.Threads = threads;
  a.Verbessern = verbessern;
  a.Schrittbudget = budget;
  VbAbbruchJob eigener;
  a.Run(job ? *job : eigener);
}

// Every block and course number of the year group, to compare two runs.
std::vector<std::string> vbErgebnis(TKlasse& k) {
  std::vector<std::string> out;
  for (TVeranstaltung* v : vbKurse(k)) out.push_back(v->GetKursKuerzel() + ":" + v->GetBlockName());
  for (TSchueler* s : k.Schueler)
    for (TKurswahl* w : s->Kurswahlen) out.push_back(std::to_string(w->Kursnummer));
  return out;
}

}  // namespace

TEST(Verbesserung, SampleYearGroupsEndWithoutClashes) {
  // The small sample, the large one and the three parts of the school year.
  struct Fall {
    int beispiel;
    const char* jahrgang;
  };
  const auto baue = [](int b) {
    if (b == 0) return samples::MakeSmallPlan();
    if (b == 1) return samples::MakeLargePlan();
    return samples::BuildSamplePlan(samples::SchoolYearSpecs().at(static_cast<size_t>(b - 2)));
  };
  std::vector<Fall> faelle = {{0, "Q1"}, {1, "EF"}, {1, "Q1"}, {1, "Q2"}};
  for (int teil = 2; teil < 5; ++teil)
    for (const char* j : {"EF", "Q1", "Q2"}) faelle.push_back({teil, j});
  for (const Fall& f : faelle) {
    VbMessung teile, ende;
    for (bool verbessern : {false, true}) {
      std::unique_ptr<Plan> plan = baue(f.beispiel);
      TKlasse* k = vbKlasse(*plan, f.jahrgang);
      ASSERT_NE(k, nullptr);
      vbLeere(*k);
      test::StilleDienste dienste;
      vbLaufe(*plan, k, verbessern);
      (verbessern ? ende : teile) = vbMiss(*plan, *k);
    }
    SCOPED_TRACE(std::to_string(f.beispiel) + " " + f.jahrgang);
    EXPECT_EQ(ende.konflikte, 0);
    EXPECT_LE(ende.offen, teile.offen);
    EXPECT_LE(ende.spreizungMax, 3);
    // Never worse than the passes, in the order of the ranking.
    EXPECT_LE(std::tie(ende.konflikte, ende.offen, ende.ueberRahmen, ende.spreizungMax),
              std::tie(teile.konflikte, teile.offen, teile.ueberRahmen, teile.spreizungMax));
  }
}

TEST(Verbesserung, SampleBlockingsAsBuiltAreClashFreeAndOfTheKindTheAutomaticBuilds) {
  // What the year groups must reach exists: the blocking as built has no clash, and in no block
  // two courses of one subject or of one teacher, as the automatic keeps them apart.
  std::vector<std::unique_ptr<Plan>> plaene;
  plaene.push_back(samples::MakeSmallPlan());
  plaene.push_back(samples::MakeLargePlan());
  for (auto& p : samples::MakeSchoolYear()) plaene.push_back(std::move(p));
  for (auto& plan : plaene)
    for (TKlasse* k : plan->Klassen()) {
      if (!k->IsOberstufe()) continue;
      SCOPED_TRACE(plan->Eigenschaft().Titel + " " + k->Kuerzel);
      EXPECT_EQ(CountSchuelerKonflikte(*k), 0);
      EXPECT_EQ(CountNichtVerteilt(*k), 0);
      std::map<TBlock*, std::vector<TVeranstaltung*>> bloecke;
      for (TVeranstaltung* v : vbKurse(*k)) {
        ASSERT_NE(v->GetBlock(), nullptr) << v->GetKursKuerzel();
        bloecke[v->GetBlock()].push_back(v);
      }
      for (auto& [block, kurse] : bloecke)
        for (size_t i = 0; i < kurse.size(); ++i)
          for (size_t j = i + 1; j < kurse.size(); ++j) {
            EXPECT_NE(kurse[i]->GetFach(), kurse[j]->GetFach()) << kurse[i]->GetKursKuerzel();
            if (kurse[i]->GetLehrer())
              EXPECT_NE(kurse[i]->GetLehrer(), kurse[j]->GetLehrer()) << kurse[i]->GetKursKuerzel();
          }
    }
}

TEST(Verbesserung, SmallSampleIsTheSameOnEveryRunAndThreadCount) {
  std::vector<std::string> erstes;
  for (unsigned threads : {1u, 1u, 2u, 0u}) {
    std::unique_ptr<Plan> plan = samples::MakeSmallPlan();
    TKlasse* k = vbKlasse(*plan, "Q1");
    vbLeere(*k);
    test::StilleDienste dienste;
    vbLaufe(*plan, k, true, threads);
    if (erstes.empty())
      erstes = vbErgebnis(*k);
    else
      EXPECT_EQ(vbErgebnis(*k), erstes) << threads;
  }
}

TEST(Verbesserung, AnAbortLeavesWhatThePassesLeft) {
  // The passes alone for the basic courses, counting their checks; then runs aborted at checks
  // of the improvement.
  std::vector<std::string> teile;
  int teileChecks = 0, alleChecks = 0;
  for (bool verbessern : {false, true}) {
    std::unique_ptr<Plan> plan = samples::MakeSmallPlan();
    TKlasse* k = vbKlasse(*plan, "Q1");
    vbLeere(*k);
    test::StilleDienste dienste;
    VbAbbruchJob job;
    vbLaufe(*plan, k, verbessern, 1, &job, TAutomatik::MaxSchritte, 1);
    (verbessern ? alleChecks : teileChecks) = job.anfragen;
    if (!verbessern) teile = vbErgebnis(*k);
  }
  ASSERT_GT(alleChecks, teileChecks + 20) << "the improvement checks for an abort";
  // Every check of the improvement, the last ones after its result is written included.
  for (int bei = teileChecks; bei < alleChecks; ++bei) {
    std::unique_ptr<Plan> plan = samples::MakeSmallPlan();
    TKlasse* k = vbKlasse(*plan, "Q1");
    vbLeere(*k);
    test::StilleDienste dienste;
    VbAbbruchJob job;
    job.abbruchBei = bei;
    TAutomatik a(*plan);
    a.Jahrgang = k;
    a.Kursart = 1;
    a.Threads = 1;
    EXPECT_THROW(a.Run(job), EAbort) << bei;
    EXPECT_TRUE(a.VerbesserungVerworfen) << bei;
    EXPECT_EQ(vbErgebnis(*k), teile) << bei;
  }
}

TEST(Verbesserung, ABlockingTheGreedyPassMissesIsFound) {
  // Subjects A1..A4 and B1..B4, one course each, two blocks; a student for every pair Ai, Bj
  // with i != j: the only clash-free blockings put every A into one block and every B into
  // the other. The strict pass without a budget for going back leaves the relaxed pass to it.
  test::Kursfixture j;
  j.plan.Eigenschaft().GKMax = 30;
  std::vector<TFach*> as = j.faecher(4, "A"), bs = j.faecher(4, "B");
  for (TFach* f : as) j.kurs(f, 1, 1);
  for (TFach* f : bs) j.kurs(f, 1, 1);
  j.block(1);
  j.block(1);
  for (size_t x = 0; x < 4; ++x)
    for (size_t y = 0; y < 4; ++y)
      if (x != y) {
        TSchueler* s = j.schueler();
        j.wahl(s, as[x], 1);
        j.wahl(s, bs[y], 1);
      }
  // A locked course and one blocked before the run stay where they are.
  TFach* fest = j.fach("FEST");
  TVeranstaltung* geblockt = j.kurs(fest, 1, 1);
  TVeranstaltung* gesperrt = j.kurs(fest, 1, 2);
  gesperrt->SetGesperrt(true);
  j.q1->GetBloecke(1).Get(0)->AddVeranstaltung(geblockt);
  const std::string blockVorher = geblockt->GetBlockName();
  for (bool verbessern : {false, true}) {
    for (TVeranstaltung* v : vbKurse(*j.q1))
      if (v != geblockt) v->SetBlock(nullptr);
    for (TSchueler* s : j.q1->Schueler)
      for (TKurswahl* w : s->Kurswahlen) w->ClearKurs();
    test::StilleDienste dienste;
    vbLaufe(j.plan, j.q1, verbessern, 1, nullptr, 0);
    const VbMessung m = vbMiss(j.plan, *j.q1);
    if (!verbessern) {
      ASSERT_GT(m.konflikte, 0) << "the case must defeat the passes";
      continue;
    }
    EXPECT_EQ(m.konflikte, 0);
    EXPECT_EQ(m.offen, 0);
    EXPECT_EQ(geblockt->GetBlockName(), blockVorher);
    EXPECT_EQ(gesperrt->GetBlock(), nullptr);
  }
}

namespace {

// A hand-built task for the search alone: units of one element each unless told, in blocks.
struct VbAufgabe {
  Verbesserungsaufgabe a;
  explicit VbAufgabe(int bloecke, int faecher) {
    a.bloecke = bloecke;
    a.faecher = faecher;
  }
  int einheit(int fach, int32_t min = 0, int32_t max = 100) {
    a.einheiten.push_back({fach, min, max, 0, 0});
    return static_cast<int>(a.einheiten.size()) - 1;
  }
  int element(int einheit, int block, bool beweglich = true, int lehrer = -1) {
    a.elemente.push_back({einheit, block, beweglich, lehrer, static_cast<int>(a.elemente.size())});
    ++a.einheiten[static_cast<size_t>(einheit)].gewicht;
    return static_cast<int>(a.elemente.size()) - 1;
  }
  void schueler(std::vector<int> einheiten, int anzahl = 1) {
    for (int i = 0; i < anzahl; ++i) {
      Verbesserungsaufgabe::Schueler s;
      for (int u : einheiten) {
        s.wahlen.push_back(a.einheiten[static_cast<size_t>(u)].fach);
        s.einheiten.push_back(u);
      }
      a.schueler.push_back(s);
    }
  }
};

}  // namespace

TEST(Verbesserung, HandBuiltTightCases) {
  struct Fall {
    const char* name;
    std::function<VbAufgabe()> baue;
    std::function<void(const Blockungsverbesserung&)> pruefe;
  };
  const Fall faelle[] = {
      {"a swap between two blocks: every single move gives a teacher two courses at once",
       [] {
         VbAufgabe t(2, 4);
         const int a = t.einheit(0), b = t.einheit(1), c = t.einheit(2), d = t.einheit(3);
         t.element(a, 0, true, 0);
         t.element(b, 0, true, 1);
         t.element(c, 1, true, 0);
         t.element(d, 1, true, 1);
         t.schueler({a, b}, 3);
         t.schueler({c, d}, 3);
         return t;
       },
       [](const Blockungsverbesserung& v) {
         EXPECT_EQ(v.Ergebnis().konflikte, 0);
         const auto& b = v.Bloecke();
         EXPECT_NE(b[0], b[2]) << "one teacher";
         EXPECT_NE(b[1], b[3]) << "one teacher";
       }},
      {"fixed courses kept: only the movable one leaves",
       [] {
         VbAufgabe t(2, 3);
         const int a = t.einheit(0), b = t.einheit(1), c = t.einheit(2);
         t.element(a, 0, false);
         t.element(b, 0, false);
         t.element(c, 0, true);
         t.schueler({a, b}, 2);
         t.schueler({a, c}, 5);
         return t;
       },
       [](const Blockungsverbesserung& v) {
         EXPECT_EQ(v.Bloecke(), (std::vector<int>{0, 0, 1}));
         EXPECT_EQ(v.Ergebnis().konflikte, 2) << "the fixed pair still clashes";
       }},
      {"a course over two blocks keeps its parts apart",
       [] {
         VbAufgabe t(3, 2);
         const int l = t.einheit(0), m = t.einheit(1);
         t.element(l, 0);
         t.element(l, 1);
         t.element(m, 1);
         t.schueler({l, m}, 4);
         return t;
       },
       [](const Blockungsverbesserung& v) {
         const auto& b = v.Bloecke();
         EXPECT_EQ(v.Ergebnis().konflikte, 0);
         EXPECT_NE(b[0], b[1]);
         EXPECT_NE(b[2], b[0]);
         EXPECT_NE(b[2], b[1]);
       }},
      {"an overfull course goes back inside its limits, and sizes even out",
       [] {
         VbAufgabe t(3, 2);
         const int a1 = t.einheit(0, 1, 5), a2 = t.einheit(0, 1, 5), b = t.einheit(1);
         t.element(a1, 0);
         t.element(a2, 1);
         t.element(b, 2);
         t.schueler({a1, b}, 8);
         return t;
       },
       [](const Blockungsverbesserung& v) {
         EXPECT_EQ(v.Anfang().ueberRahmen, 4) << "three above the one's maximum, one below the other's minimum";
         EXPECT_EQ(v.Ergebnis().ueberRahmen, 0);
         EXPECT_EQ(v.Ergebnis().spreizungMax, 0);
         EXPECT_EQ(v.Ergebnis().konflikte, 0);
       }},
      {"students beyond the limits count, not courses: 28 and 27 beat 30 and a full 25",
       [] {
         VbAufgabe t(3, 2);
         const int a1 = t.einheit(0, 1, 25), a2 = t.einheit(0, 1, 25), b = t.einheit(1);
         t.element(a1, 0);
         t.element(a2, 1);
         t.element(b, 2);
         t.schueler({a1, b}, 30);
         t.schueler({a2, b}, 25);
         return t;
       },
       [](const Blockungsverbesserung& v) {
         EXPECT_EQ(v.Ergebnis().ueberRahmen, 5);
         EXPECT_EQ(v.Ergebnis().spreizungMax, 1);
       }},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    int pruefungen = 0;
    Blockungsverbesserung v(f.baue().a, [&] { ++pruefungen; });
    v.Laufe();
    f.pruefe(v);
    EXPECT_FALSE(v.Anfang().besserAls(v.Ergebnis()));
  }
}

}  // namespace tessera

namespace tessera {

TEST(Verbesserung, TheRealDistributionIsNotCutWhereTheTrialsAre) {
  // Six subjects with a course in each of ten blocks and a seventh whose only course with room
  // lies in the first block: the search meets it after more nodes than a trial may spend.
  test::Kursfixture j;
  j.plan.Eigenschaft().GKMax = 10;
  std::vector<TBlock*> bs;
  for (int b = 0; b < 10; ++b) bs.push_back(j.block());
  TSchueler* s = j.schueler();
  std::vector<TFach*> fs = j.faecher(7);
  TVeranstaltung* frei = nullptr;
  for (size_t f = 0; f < fs.size(); ++f)
    for (int k = 0; k < 10; ++k) {
      TVeranstaltung* v = j.kurs(fs[f], 1, k + 1);
      if (f == 0 && k > 0) v->SchuelerMax = -1;
      if (f == 0 && k == 0) frei = v;
      bs[static_cast<size_t>(k)]->AddVeranstaltung(v);
    }
  for (TFach* f : fs) j.wahl(s, f, 1);
  TAutomatik a(j.plan);
  a.Jahrgang = j.q1;
  a.Kursart = 1;
  test::StilleDienste dienste;
  EXPECT_FALSE(a.VerteileSchueler(*s, true)) << "the trial is cut";
  EXPECT_EQ(a.GetStatistik().Knotenabbrueche, 1);
  a.DoVerteilen();
  EXPECT_EQ(a.GetStatistik().EchteKnotenabbrueche, 0);
  EXPECT_EQ(s->Kurswahlen.FindByFach(fs[0])->Kursnummer, frei->Kursnummer);
  EXPECT_EQ(CountSchuelerKonflikte(*j.q1), 0);
}

TEST(Verbesserung, ALongTrialChecksForAnAbortByItsNodesAndLeavesItsChoicesOpen) {
  // The trial of the case above spends its whole node bound on one student.
  test::Kursfixture j;
  j.plan.Eigenschaft().GKMax = 10;
  std::vector<TBlock*> bs;
  for (int b = 0; b < 10; ++b) bs.push_back(j.block());
  TSchueler* s = j.schueler();
  std::vector<TFach*> fs = j.faecher(7);
  for (size_t f = 0; f < fs.size(); ++f)
    for (int k = 0; k < 10; ++k) {
      TVeranstaltung* v = j.kurs(fs[f], 1, k + 1);
      if (f == 0 && k > 0) v->SchuelerMax = -1;
      bs[static_cast<size_t>(k)]->AddVeranstaltung(v);
    }
  for (TFach* f : fs) j.wahl(s, f, 1);
  Jahrgangsbild bild(*j.q1, TAutomatik::MaxVerteilKnoten);
  int pruefungen = 0;
  bild.SetPruefung([&] { ++pruefungen; });
  const Jahrgangsbild::Probe frei = bild.Verteile(0, 1);
  EXPECT_TRUE(frei.knotenGrenze);
  EXPECT_GE(pruefungen, TAutomatik::MaxVerteilKnoten / Jahrgangsbild::PruefKnoten);
  pruefungen = 0;
  bild.SetPruefung([&] {
    if (++pruefungen == 5) throw EAbort();
  });
  EXPECT_THROW(bild.Verteile(0, 1), EAbort);
  // The next trial starts from open choices again and ends as the first one did.
  bild.SetPruefung({});
  const Jahrgangsbild::Probe danach = bild.Verteile(0, 1);
  EXPECT_EQ(danach.ok, frei.ok);
  EXPECT_EQ(danach.knotenGrenze, frei.knotenGrenze);
}

TEST(Verbesserung, OneThreadPerCoreTheProcessMayUse) {
  cpu_set_t vorher;
  ASSERT_EQ(sched_getaffinity(0, sizeof(vorher), &vorher), 0);
  int erste = 0;
  while (!CPU_ISSET(erste, &vorher)) ++erste;
  cpu_set_t einer;
  CPU_ZERO(&einer);
  CPU_SET(erste, &einer);
  ASSERT_EQ(sched_setaffinity(0, sizeof(einer), &einer), 0);
  const unsigned n = TAutomatik::ErlaubteKerne();
  sched_setaffinity(0, sizeof(vorher), &vorher);
  EXPECT_EQ(n, 1u);
  EXPECT_EQ(TAutomatik::ErlaubteKerne(), static_cast<unsigned>(CPU_COUNT(&vorher)));
}

}  // namespace tessera

namespace tessera {

TEST(Verbesserung, AStudentWithMoreChoicesThanBlocksIsOneMatching) {
  // Six blocks; ten subjects with a course in four of them each. Thirty students choose six
  // subjects, two more choose all ten (or, to compare, six): each of those two has four
  // choices left out at least, and his evaluation is an assignment of the others, never a
  // search over his 4^10 combinations.
  const auto baue = [](bool viele) {
    VbAufgabe t(6, 10);
    std::vector<std::vector<int>> kurse(10);
    for (int f = 0; f < 10; ++f)
      for (int b = 0; b < 6; ++b)
        if ((f + b) % 3 != 0) {
          kurse[static_cast<size_t>(f)].push_back(t.einheit(f, 1, 40));
          t.element(kurse[static_cast<size_t>(f)].back(), b, false);
        }
    for (int s = 0; s < 30; ++s) {
      std::vector<int> wahl;
      for (int k = 0; k < 6; ++k) {
        const auto& liste = kurse[static_cast<size_t>((s + k) % 10)];
        wahl.push_back(liste[static_cast<size_t>(s) % liste.size()]);
      }
      t.schueler(wahl);
    }
    for (int s = 0; s < 2; ++s) {
      std::vector<int> wahl;
      for (int f = 0; f < (viele ? 10 : 6); ++f) wahl.push_back(kurse[static_cast<size_t>(f)][static_cast<size_t>(s)]);
      t.schueler(wahl);
    }
    return t;
  };
  Blockungsverbesserung ohne(baue(false).a, {});
  ohne.Laufe();
  Blockungsverbesserung mit(baue(true).a, {});
  mit.Laufe();
  EXPECT_EQ(ohne.Ergebnis().konflikte, 0);
  EXPECT_EQ(mit.Ergebnis().konflikte, 2) << "only the two who chose too many";
  // Each of them keeps a course for every choice, four of them in blocks his others take.
  for (size_t s = 30; s < 32; ++s) EXPECT_EQ(mit.Zuordnung()[s].size(), 10u);
  // A search over his combinations checks every 256 of its nodes: tens of checks for each
  // evaluation of each of them, every round.
  EXPECT_LT(mit.Bewertungen(), ohne.Bewertungen() + ohne.Bewertungen() / 4) << "no search over his combinations";
}

}  // namespace tessera
