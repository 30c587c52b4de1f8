// The automatic on year groups drawn as real ones are (tests/fixtures/courseplanning/jahrgang_*):
// each reaches the bounds its file proves, keeps the parallel courses of a subject apart and
// its fixed courses where they were; students move where no course may.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "courseplanning/automatik.h"
#include "courseplanning/blockungsverbesserung.h"
#include "courseplanning/kursanalyse.h"
#include "foundation/core/errors.h"
#include "foundation/core/userservices.h"
#include "model/bloecke.h"
#include "model/plan.h"
#include "model/plandaten.h"
#include "model/stammdaten_klassen.h"
#include "kursfixture.h"
#include "samples/jahrgangsdatei.h"
#include "samples/sampleplans.h"

namespace tessera {

namespace {

std::string jgPfad(const std::string& name) {
  return (std::filesystem::path(TESSERA_FIXTURES_DIR) / "courseplanning" / (name + ".txt")).string();
}


std::vector<TVeranstaltung*> jgKurse(TKlasse& k) {
  std::vector<TVeranstaltung*> out;
  for (int32_t i = 0; i < k.VeranstaltungCount(); ++i)
    if (auto* v = dynamic_cast<TVeranstaltung*>(k.Elemente.GetNode(i));
        v && v->GetFach() && std::find(out.begin(), out.end(), v) == out.end())
      out.push_back(v);
  return out;
}

struct JgMessung {
  int konflikte = 0, offen = 0, spreizungMax = 0;
  double spreizungMittel = 0;
  // Blocks that hold two courses of one subject and kind (the parts of one course count once),
  // not both of them in it before the run; blocks that hold two parts of one course.
  int paralleleImBlock = 0, teileImBlock = 0;
};

JgMessung jgMiss(TKlasse& k, const std::map<TVeranstaltung*, std::string>& fest = {}) {
  JgMessung m;
  m.konflikte = CountSchuelerKonflikte(k);
  m.offen = CountNichtVerteilt(k);
  std::map<std::pair<TFach*, int>, std::map<int32_t, int>> groessen;
  std::map<std::tuple<TBlock*, TFach*, int>, std::set<int32_t>> imBlock, beweglichImBlock;
  std::map<std::tuple<TBlock*, TFach*, int, int32_t>, int> teile;
  for (TVeranstaltung* v : jgKurse(k)) {
    groessen[{v->GetFach(), v->GetUnterrichtsartCode()}][v->Kursnummer] = v->CountKurswahlen();
    if (!v->GetBlock()) continue;
    imBlock[{v->GetBlock(), v->GetFach(), v->GetUnterrichtsartCode()}].insert(v->Kursnummer);
    if (!fest.count(v)) beweglichImBlock[{v->GetBlock(), v->GetFach(), v->GetUnterrichtsartCode()}].insert(v->Kursnummer);
    m.teileImBlock += teile[{v->GetBlock(), v->GetFach(), v->GetUnterrichtsartCode(), v->Kursnummer}]++ > 0 ? 1 : 0;
  }
  int mehrere = 0, summe = 0;
  for (const auto& [key, kurse] : groessen) {
    if (kurse.size() < 2) continue;
    int lo = kurse.begin()->second, hi = lo;
    for (const auto& [nummer, n] : kurse) {
      lo = std::min(lo, n);
      hi = std::max(hi, n);
    }
    m.spreizungMax = std::max(m.spreizungMax, hi - lo);
    summe += hi - lo;
    ++mehrere;
  }
  m.spreizungMittel = mehrere ? static_cast<double>(summe) / mehrere : 0;
  for (const auto& [key, nummern] : imBlock)
    m.paralleleImBlock += nummern.size() > 1 && beweglichImBlock.count(key) ? 1 : 0;
  return m;
}

// The courses in a block before the run, with their blocks.
std::map<TVeranstaltung*, std::string> jgFest(TKlasse& k) {
  std::map<TVeranstaltung*, std::string> fest;
  for (TVeranstaltung* v : jgKurse(k))
    if (v->GetBlock()) fest[v] = v->GetBlockName();
  return fest;
}

void jgLaufe(Plan& plan, TKlasse& k, bool verbessern) {
  TAutomatik a(plan);
  a.Jahrgang = &k;
  a.Kursart = 0;
  a.Threads = 1;
  a.Verbessern = verbessern;
  SilentProgressJob job;
  a.Run(job);
}

}  // namespace

// One year group per case, so that each runs on its own.
class HarterJahrgang : public ::testing::TestWithParam<const char*> {};

TEST_P(HarterJahrgang, ReachesItsBounds) {
  {
    const char* name = GetParam();
    test::StilleDienste dienste;
    {
      // The witness proves the clash bound: a blocking and distribution that meet it.
      samples::Jahrgangsdatei z = samples::LadeJahrgangsdatei(jgPfad(name), true);
      ASSERT_TRUE(z.hatZeugen);
      const JgMessung m = jgMiss(*z.jahrgang);
      EXPECT_EQ(m.konflikte, z.schrankeKonflikte);
      EXPECT_EQ(m.offen, 0);
      EXPECT_EQ(m.paralleleImBlock, 0);
    }
    samples::Jahrgangsdatei d = samples::LadeJahrgangsdatei(jgPfad(name));
    const std::map<TVeranstaltung*, std::string> fest = jgFest(*d.jahrgang);
    jgLaufe(*d.plan, *d.jahrgang, true);
    const JgMessung m = jgMiss(*d.jahrgang);
    EXPECT_EQ(m.konflikte, d.schrankeKonflikte);
    EXPECT_EQ(m.offen, 0);
    EXPECT_EQ(m.paralleleImBlock, 0);
    EXPECT_EQ(m.teileImBlock, 0);
    if (d.erreichbarSpreizungMax >= 0) {
      // The bound is out of reach: a long run of many starts reached the file's witness.
      EXPECT_LE(m.spreizungMax, d.erreichbarSpreizungMax + 1);
      EXPECT_LE(m.spreizungMittel, d.erreichbarSpreizungMittel + 0.3);
    } else if (d.schrankeSpreizungMax <= 1) {
      EXPECT_LE(m.spreizungMax, 2);
      EXPECT_LE(m.spreizungMittel, 1.0);
    } else {
      EXPECT_LE(m.spreizungMax, d.schrankeSpreizungMax);
    }
    for (const auto& [v, block] : fest) EXPECT_EQ(v->GetBlockName(), block) << v->GetKursKuerzel();
  }
}

// EF and Q1 as real ones are sized; one EF with five students who chose more subjects than
// there are blocks; the Q1 once more with teachers of several courses; the small sample's Q1
// before it offered Sport, whose clash-free blocking is unique; a smaller Q1 whose balance the
// joint search finds only after a long stretch without a better state.
INSTANTIATE_TEST_SUITE_P(Jahrgaenge, HarterJahrgang,
                         ::testing::Values("jahrgang_ef", "jahrgang_ef_viele", "jahrgang_q1",
                                           "jahrgang_q1_lehrer", "jahrgang_klein_q1",
                                           "jahrgang_q1_113"));

// Year groups of shapes a school makes by hand, each with what a long run of many starts
// reached as its witness: a Q1 whose teachers hold parallel advanced courses; an EF with a fifth of its students gone;
// an EF with two courses fixed in chosen blocks; an EF of 300 students; an EF with three
// students who chose one subject more than there are blocks. The run comes near the witness,
// never leaves the spreads worse than the passes did and keeps parallel courses and the parts
// of one course apart.
class UngewohnterJahrgang : public ::testing::TestWithParam<const char*> {};

TEST_P(UngewohnterJahrgang, ComesNearWhatALongRunReaches) {
  const char* name = GetParam();
#if defined(__SANITIZE_ADDRESS__)
  // The large ones run long under the sanitizers; the release build runs them all.
  if (std::string(name) != "jahrgang_ef_drei_zuviel") GTEST_SKIP() << "release build only";
#endif
  test::StilleDienste dienste;
  samples::Jahrgangsdatei zeuge = samples::LadeJahrgangsdatei(jgPfad(name), true);
  ASSERT_TRUE(zeuge.hatZeugen);
  ASSERT_GE(zeuge.erreichbarSpreizungMax, 0);
  {
    const JgMessung m = jgMiss(*zeuge.jahrgang);
    EXPECT_EQ(m.konflikte, zeuge.erreichbarKonflikte);
    EXPECT_EQ(m.spreizungMax, zeuge.erreichbarSpreizungMax);
    EXPECT_NEAR(m.spreizungMittel, zeuge.erreichbarSpreizungMittel, 1e-3);
    EXPECT_EQ(m.offen, 0);
    EXPECT_EQ(m.teileImBlock, 0);
  }
  JgMessung teile, ende;
  for (bool verbessern : {false, true}) {
    samples::Jahrgangsdatei d = samples::LadeJahrgangsdatei(jgPfad(name));
    const std::map<TVeranstaltung*, std::string> fest = jgFest(*d.jahrgang);
    jgLaufe(*d.plan, *d.jahrgang, verbessern);
    (verbessern ? ende : teile) = jgMiss(*d.jahrgang, fest);
    for (const auto& [v, block] : fest) EXPECT_EQ(v->GetBlockName(), block) << v->GetKursKuerzel();
  }
  EXPECT_EQ(teile.teileImBlock, 0) << "the passes";
  EXPECT_EQ(ende.offen, 0);
  if (zeuge.erreichbarKonflikte == zeuge.schrankeKonflikte) EXPECT_EQ(ende.konflikte, zeuge.erreichbarKonflikte);
  EXPECT_LE(ende.spreizungMax, zeuge.erreichbarSpreizungMax + 1);
  EXPECT_LE(ende.spreizungMittel, zeuge.erreichbarSpreizungMittel + 0.3);
  EXPECT_LE(ende.spreizungMittel, teile.spreizungMittel);
  EXPECT_EQ(ende.paralleleImBlock, 0);
  EXPECT_EQ(ende.teileImBlock, 0);
}

INSTANTIATE_TEST_SUITE_P(Jahrgaenge, UngewohnterJahrgang,
                         ::testing::Values("jahrgang_q1_lehrer_lk", "jahrgang_ef_fuenftel_weg", "jahrgang_ef_fest",
                                           "jahrgang_ef_300", "jahrgang_ef_drei_zuviel"));

TEST(Jahrgaenge, ThePassesNeverPutTwoPartsOfACourseIntoOneBlock) {
  // Advanced courses over two blocks, the passes alone (the improvement after them: above).
  for (const char* name : {"jahrgang_q1", "jahrgang_q1_113"}) {
    test::StilleDienste dienste;
    samples::Jahrgangsdatei d = samples::LadeJahrgangsdatei(jgPfad(name));
    jgLaufe(*d.plan, *d.jahrgang, false);
    EXPECT_EQ(jgMiss(*d.jahrgang).teileImBlock, 0) << name;
  }
}

TEST(Jahrgaenge, WithEveryCourseBlockedBeforeTheRunStudentsStillMove) {
  // The witness's blocks, every choice open: no course may move, the students even out.
  JgMessung teile, ende;
  for (bool verbessern : {false, true}) {
    samples::Jahrgangsdatei d = samples::LadeJahrgangsdatei(jgPfad("jahrgang_ef"), true);
    for (TSchueler* s : d.jahrgang->Schueler)
      for (TKurswahl* w : s->Kurswahlen) w->ClearKurs();
    test::StilleDienste dienste;
    jgLaufe(*d.plan, *d.jahrgang, verbessern);
    (verbessern ? ende : teile) = jgMiss(*d.jahrgang);
  }
  ASSERT_GT(teile.spreizungMax, 2) << "the case must leave the passes uneven";
  EXPECT_EQ(ende.konflikte, 0);
  EXPECT_LT(ende.spreizungMax, teile.spreizungMax);
  EXPECT_LT(ende.spreizungMittel, teile.spreizungMittel);
}

namespace {

// Keeps the bar as the run window's does (a value outside the range is ignored, a new range
// that leaves the value out empties the bar) and notes where it stands at every check of the
// abort flag; each kind's bar starts at an empty bar of its own range.
class BalkenAufzeichnung : public SilentProgressJob {
 public:
  struct Lauf {
    std::vector<double> stand;  // at each check, the bar's share
    double ende = 0;
  };
  mutable std::vector<Lauf> laeufe;
  void StepIt() override { setze(wert_ + 1); }
  void SetPosition(int v) override {
    if (v == min_ && max_ > min_) laeufe.emplace_back();
    setze(v);
  }
  void SetMin(int v) override { bereich(v, max_); }
  void SetMax(int v) override { bereich(min_, v); }
  bool Aborted() const override {
    if (!laeufe.empty()) laeufe.back().stand.push_back(anteil());
    return false;
  }

 private:
  int min_ = 0, max_ = 100, wert_ = -1;
  double anteil() const { return wert_ < min_ || max_ == min_ ? 0 : double(wert_ - min_) / (max_ - min_); }
  void setze(int v) {
    if (v < min_ || v > max_) return;
    wert_ = v;
    if (!laeufe.empty()) laeufe.back().ende = anteil();
  }
  void bereich(int lo, int hi) {
    min_ = lo;
    max_ = std::max(lo, hi);
    if (wert_ < min_ || wert_ > max_) wert_ = min_ - 1;
  }
};

}  // namespace

TEST(Jahrgaenge, TheBarMovesThroughTheWholeRunOfEachKind) {
  // The small sample's Q1 with a strict pass that succeeds; the hard small Q1, whose strict pass
  // goes back until its budget ends and leaves it to the relaxed pass before a long
  // improvement.
  std::vector<std::pair<std::string, std::unique_ptr<Plan>>> faelle;
  std::unique_ptr<Plan> klein = samples::MakeSmallPlan();
  faelle.emplace_back("klein Q1", std::move(klein));
  samples::Jahrgangsdatei d = samples::LadeJahrgangsdatei(jgPfad("jahrgang_klein_q1"));
  TKlasse* hart = d.jahrgang;
  for (size_t fall = 0; fall < 2; ++fall) {
    Plan& plan = fall == 0 ? *faelle[0].second : *d.plan;
    TKlasse* k = hart;
    if (fall == 0) {
      for (TKlasse* c : plan.Klassen())
        if (c->Kuerzel == "Q1") k = c;
      for (TVeranstaltung* v : jgKurse(*k)) {
        v->SetBlock(nullptr);
        v->ClearPositions(true);
      }
      for (TSchueler* s : k->Schueler)
        for (TKurswahl* w : s->Kurswahlen) w->ClearKurs();
    }
    test::StilleDienste dienste;
    TAutomatik a(plan);
    a.Jahrgang = k;
    a.Kursart = 0;
    a.Threads = 1;
    BalkenAufzeichnung job;
    a.Run(job);
    ASSERT_EQ(job.laeufe.size(), 2u) << fall << ": advanced and basic courses";
    for (const BalkenAufzeichnung::Lauf& lauf : job.laeufe) {
      EXPECT_EQ(lauf.ende, 1.0) << fall;
      // The most checks in a row over which the bar moves by less than one per cent.
      size_t laengste = 0;
      for (size_t i = 1, von = 0; i < lauf.stand.size(); ++i) {
        EXPECT_GE(lauf.stand[i], lauf.stand[i - 1]) << fall << " at check " << i;
        while (lauf.stand[i] - lauf.stand[von] >= 0.01) ++von;
        laengste = std::max(laengste, i - von);
      }
      // A bar that waits at a share while the work goes on stands still for long stretches;
      // one moving with the work never does.
      if (lauf.stand.size() >= 200)
        EXPECT_LE(laengste, lauf.stand.size() / 5) << fall << ": " << laengste << " of " << lauf.stand.size();
    }
  }
}

}  // namespace tessera
