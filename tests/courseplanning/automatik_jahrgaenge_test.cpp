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
  // Blocks that hold two courses of one subject and kind (the parts of one course count once).
  int paralleleImBlock = 0;
};

JgMessung jgMiss(TKlasse& k) {
  JgMessung m;
  m.konflikte = CountSchuelerKonflikte(k);
  m.offen = CountNichtVerteilt(k);
  std::map<std::pair<TFach*, int>, std::map<int32_t, int>> groessen;
  std::map<std::tuple<TBlock*, TFach*, int>, std::set<int32_t>> imBlock;
  for (TVeranstaltung* v : jgKurse(k)) {
    groessen[{v->GetFach(), v->GetUnterrichtsartCode()}][v->Kursnummer] = v->CountKurswahlen();
    if (v->GetBlock()) imBlock[{v->GetBlock(), v->GetFach(), v->GetUnterrichtsartCode()}].insert(v->Kursnummer);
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
  for (const auto& [key, nummern] : imBlock) m.paralleleImBlock += nummern.size() > 1 ? 1 : 0;
  return m;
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
    std::map<TVeranstaltung*, std::string> fest;
    for (TVeranstaltung* v : jgKurse(*d.jahrgang))
      if (v->GetBlock()) fest[v] = v->GetBlockName();
    jgLaufe(*d.plan, *d.jahrgang, true);
    const JgMessung m = jgMiss(*d.jahrgang);
    EXPECT_EQ(m.konflikte, d.schrankeKonflikte);
    EXPECT_EQ(m.offen, 0);
    EXPECT_EQ(m.paralleleImBlock, 0);
    if (d.schrankeSpreizungMax <= 1) {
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
