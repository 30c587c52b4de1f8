// The annual totals on small school weeks built here, with counts worked out by hand.
#include "annualtotals/berechnenmodul.h"

#include <gtest/gtest.h>

#include <map>

#include "foundation/core/userservices.h"
#include "model/covermodel/velisten.h"
#include "model/plan.h"
#include "model/zeitlib.h"
#include "annualtotals/schulwoche.h"

namespace tessera {

namespace {

using namespace testing_schulwoche;

// A folder of plans built in memory: file name -> builder. Counts the reads.
struct Ordner {
  std::map<std::string, std::function<std::unique_ptr<Plan>()>> files;
  std::vector<std::string> reads;
  TBerechnenModul::PlanLoader Loader() {
    return [this](const std::string& path) {
      reads.push_back(path);
      const std::string name = path.substr(path.rfind('/') + 1);
      auto it = files.find(name);
      if (it == files.end()) throw EReadError("Die Datei \"" + path + "\" ist beschädigt.");
      return it->second();
    };
  }
};

struct Lauf {
  Ordner ordner;
  TBerechnenModul modul{ordner.Loader()};
  std::vector<std::pair<std::string, TAenderung>> changes;

  Lauf() {
    modul.Ordner = "/schule";
    modul.OnAenderung = [this](TPlanStammdatum& item, const TAenderung& row) {
      changes.emplace_back(item.Kuerzel, row);
    };
  }
  void add(const std::string& name, TDateTime von, TDateTime bis,
           std::function<std::unique_ptr<Plan>()> make) {
    ordner.files[name] = std::move(make);
    auto info = std::make_unique<TDateiInfo>();
    info->Datei = name;
    info->GueltigVon = von;
    info->GueltigBis = bis;
    modul.Dateien.push_back(std::move(info));
    modul.SortDateien();
  }
  // The school week valid from von to bis, its teacher MUE named as given: the name tells
  // which file counted.
  void woche(const std::string& name, TDateTime von, TDateTime bis, const std::string& mue) {
    add(name, von, bis, [bis, mue] {
      Schulwoche w;
      w.plan.Eigenschaft().GueltigBis = bis;
      w.mue->Kuerzel = mue;
      return std::move(w.owner);
    });
  }
  void schulwoche() {
    add("woche.tsr", Mo, Mo + 13, [] { return std::move(Schulwoche().owner); });
  }
  TFilter filter(int liste, int art) const {
    TFilter f;
    f.Liste = uint8_t(liste);
    f.Von = Mo;
    f.Bis = Mo + 13;
    f.Stundenart = art;
    return f;
  }
  // Name -> total hours, in row order.
  std::vector<std::pair<std::string, int>> totals() const {
    std::vector<std::pair<std::string, int>> out;
    for (const auto& z : modul.Zeilen) out.emplace_back(z->Name, z->StundenProTag[0]);
    return out;
  }
};

using Totals = std::vector<std::pair<std::string, int>>;

}  // namespace

TEST(AnnualTotals, EveryCountingRuleOnTheSchoolWeek) {
  struct Case {
    const char* what;
    int liste, art;
    std::string fehlgrund;
    Totals expected;
  };
  const Case cases[] = {
      // MUE: week 1 absent on Monday and Wednesday is free, week 2 three lessons; SCH: cover
      // Mon 1 and Mon 3 in week 1, Mon 3 in week 2 (Tue 1: absent, then 5b away); KRA: the
      // extra lesson only, his course has teacher factor 0.
      {"teachers with covers", 0, saMitVertretungen, "", {{"MUE", 3}, {"SCH", 3}, {"KRA", 1}}},
      {"teachers without covers", 0, saOhneVertretungen, "", {{"MUE", 3}, {"SCH", 3}, {"KRA", 0}}},
      {"teachers' missed lessons, any reason", 0, saAusfall, "", {{"MUE", 2}, {"SCH", 1}, {"KRA", 0}}},
      {"missed lessons for one reason", 0, saAusfall, "krank", {{"MUE", 2}, {"SCH", 0}, {"KRA", 0}}},
      {"a reason the plan does not know", 0, saAusfall, "Kur", {{"MUE", 0}, {"SCH", 0}, {"KRA", 0}}},
      {"teachers' added lessons", 0, saZusatz, "", {{"MUE", 0}, {"SCH", 1}, {"KRA", 1}}},
      // 5a: week 1 Mon 1, Tue 2, Thu 1 (Mon 2 released); week 2 all five. 5b: week 1 Mon 3,
      // Tue 1, Tue 2, extra Thu 3; week 2 Mon 3, Tue 2 (Tue 1 away).
      {"classes with covers", 1, saMitVertretungen, "", {{"5a", 8}, {"5b", 6}}},
      {"classes without covers", 1, saOhneVertretungen, "", {{"5a", 9}, {"5b", 6}}},
      {"classes' cancelled lessons", 1, saAusfall, "", {{"5a", 1}, {"5b", 0}}},
      {"the reason does not touch classes", 1, saAusfall, "krank", {{"5a", 1}, {"5b", 0}}},
      {"classes' added lessons", 1, saZusatz, "", {{"5a", 0}, {"5b", 1}}},
  };
  for (const Case& c : cases) {
    Lauf lauf;
    lauf.schulwoche();
    TFilter f = lauf.filter(c.liste, c.art);
    f.Fehlgrund = c.fehlgrund;
    lauf.modul.Berechnen(f);
    EXPECT_EQ(lauf.totals(), c.expected) << c.what;
  }
}

TEST(AnnualTotals, DaysWeeksAndMonthsOfARow) {
  Lauf lauf;
  lauf.schulwoche();
  lauf.modul.Berechnen(lauf.filter(0, saMitVertretungen));
  const TZeile* sch = lauf.modul.FindZeile("SCH");
  ASSERT_TRUE(sch);
  EXPECT_EQ(sch->StundenProTag[1], 2);  // Monday of week 1: the cover and his own lesson
  EXPECT_EQ(sch->StundenProTag[8], 1);
  EXPECT_EQ(sch->StundenProWoche[1], 2);
  EXPECT_EQ(sch->StundenProWoche[2], 1);
  EXPECT_EQ(sch->StundenProWoche[0], 3);
  EXPECT_EQ(sch->StundenProMonat[1], 3);
  EXPECT_EQ(sch->TageProWoche[1], 1);
  EXPECT_EQ(sch->TageProWoche[2], 1);
  EXPECT_EQ(sch->TageProMonat[0], 2);
  EXPECT_EQ(lauf.modul.FindZeile("sch"), nullptr);  // names match case-sensitively
  EXPECT_EQ(lauf.modul.FindZeile("_HID"), nullptr);
}

TEST(AnnualTotals, WildcardFilters) {
  struct Case {
    const char* what;
    int liste;
    std::function<void(TFilter&)> set;
    Totals expected;
  };
  const Case cases[] = {
      {"teacher pattern", 0, [](TFilter& f) { f.Lehrer = "M*"; }, {{"MUE", 3}}},
      {"department pattern", 0, [](TFilter& f) { f.Abteilung = "M*"; }, {{"MUE", 3}}},
      {"one character", 0, [](TFilter& f) { f.Lehrer = "?CH"; }, {{"SCH", 3}}},
      {"pattern is case-sensitive", 0, [](TFilter& f) { f.Lehrer = "m*"; }, {}},
      // SCH's cover is of an M lesson, but a cover is matched by its new subject (none).
      {"subject", 0, [](TFilter& f) { f.Fach = "D"; }, {{"MUE", 0}, {"SCH", 2}, {"KRA", 1}}},
      {"subject key", 1, [](TFilter& f) { f.Fachschluessel = "MA"; }, {{"5a", 6}, {"5b", 2}}},
      // A cover counts whatever its class: the class filter tests lessons only.
      {"class of the lesson", 0, [](TFilter& f) { f.Klasse = "5b"; }, {{"MUE", 0}, {"SCH", 3}, {"KRA", 1}}},
      {"class list", 1, [](TFilter& f) { f.Klasse = "*b"; }, {{"5b", 6}}},
  };
  for (const Case& c : cases) {
    Lauf lauf;
    lauf.schulwoche();
    TFilter f = lauf.filter(c.liste, saMitVertretungen);
    c.set(f);
    lauf.modul.Berechnen(f);
    EXPECT_EQ(lauf.totals(), c.expected) << c.what;
  }
}

TEST(AnnualTotals, ChangeRowsOfTeachers) {
  Lauf lauf;
  lauf.schulwoche();
  lauf.modul.Berechnen(lauf.filter(0, saAenderungen));
  EXPECT_TRUE(lauf.modul.Zeilen.empty());
  struct Row {
    std::string name, art;
    int tag, pos;
    std::string details, bemerkung;
    int std, anrechnen;
    bool operator==(const Row&) const = default;
  };
  std::vector<Row> got;
  for (const auto& [name, r] : lauf.changes)
    got.push_back({name, r.Art, int(r.Datum - Mo), r.Pos, r.Details, r.Bemerkung, r.Std, r.Anrechnen});
  const std::vector<Row> expected = {
      {"MUE", "AusfallStd", 0, 1, "5a", "kr", -1, 0},
      {"MUE", "AusfallStd", 0, 2, "5a", "kr", -1, 0},
      {"SCH", "ZusatzStd", 0, 1, "5a", "", 1, 0},
      {"SCH", "AusfallStd", 1, 1, "5b", "di", -1, 0},
      {"KRA", "Zusatzunterricht", 3, 3, "5b", "Lesestunde", 1, 0},
      {"MUE", "", 4, 6, "", "", 0, 2},
      {"SCH", "AusfallStd", 8, 1, "5b", "Klasse fehlt", -1, 0},
  };
  EXPECT_EQ(got, expected);
}

TEST(AnnualTotals, ChangeRowsOfClasses) {
  Lauf lauf;
  lauf.schulwoche();
  lauf.modul.Berechnen(lauf.filter(1, saAenderungen));
  std::vector<std::string> got;
  for (const auto& [name, r] : lauf.changes)
    got.push_back(name + " " + r.Art + " " + std::to_string(int(r.Datum - Mo)) + "/" +
                  std::to_string(r.Pos) + " " + r.Details + " [" + r.Bemerkung + "] " +
                  std::to_string(r.Std));
  const std::vector<std::string> expected = {
      "5a Freistunde 0/2 M [entfällt] -1",
      "5b ZusatzStd 3/3 D [Lesestunde] 1",
      "5b AusfallStd 8/1 D [Wandertag] -1",
      "5b AusfallStd 8/2 M [Wandertag] -1",
  };
  EXPECT_EQ(got, expected);
}

TEST(AnnualTotals, EachDayUsesTheNewestCoveringFileLoadedOnce) {
  Lauf lauf;
  // The second file starts on Saturday of week 1, before the first one ends.
  lauf.woche("a.tsr", Mo - 7, Mo + 6, "MUE");
  lauf.woche("b.tsr", Mo + 5, Mo + 13, "MUE2");
  EXPECT_EQ(lauf.modul.Dateien[0]->Datei, "b.tsr");
  TFilter f = lauf.filter(0, saOhneVertretungen);
  f.Lehrer = "MUE*";
  lauf.modul.Berechnen(f);
  EXPECT_EQ(lauf.totals(), (Totals{{"MUE", 0}, {"MUE2", 3}}));
  EXPECT_EQ(lauf.ordner.reads, (std::vector<std::string>{"/schule/a.tsr", "/schule/b.tsr"}));
  // Running again starts with the loaded file and reads only what changes.
  lauf.modul.Berechnen(f);
  EXPECT_EQ(lauf.ordner.reads.size(), 4u);
}

// A file's last day of validity counts, also when it is a school day: here the older file
// holds until Wednesday of week 2, with MUE's lesson, and the newer one starts on Thursday.
TEST(AnnualTotals, TheLastDayOfAFilesValidityCounts) {
  Lauf lauf;
  lauf.woche("a.tsr", Mo, Mo + 9, "MUE");
  lauf.woche("b.tsr", Mo + 10, Mo + 13, "MUE2");
  TFilter f = lauf.filter(0, saOhneVertretungen);
  f.Lehrer = "MUE*";
  lauf.modul.Berechnen(f);
  EXPECT_EQ(lauf.totals(), (Totals{{"MUE", 3}, {"MUE2", 0}}));
  EXPECT_EQ(lauf.modul.FindZeile("MUE")->StundenProTag[10], 1);  // Wednesday, day 10
}

TEST(AnnualTotals, DaysWithoutAPlanCountNothing) {
  Lauf lauf;
  lauf.add("woche.tsr", Mo + 7, Mo + 13, [] { return std::move(Schulwoche().owner); });
  TFilter f = lauf.filter(0, saOhneVertretungen);
  f.Von = Mo - 3;
  lauf.modul.Berechnen(f);
  EXPECT_EQ(lauf.totals(), (Totals{{"MUE", 3}, {"SCH", 2}, {"KRA", 0}}));
  EXPECT_EQ(lauf.modul.FindZeile("MUE")->StundenProTag[3 + 7 + 1], 2);  // Monday, day 11
}

TEST(AnnualTotals, PeriodIndexesOverFourHundredDays) {
  // Every day of the week is a school day with one lesson; the period starts on Sunday,
  // 31 May, the last day of a month and of a week.
  auto daily = [] {
    auto plan = std::make_unique<Plan>();
    TEigenschaft& e = plan->Eigenschaft();
    e.StdProTag = 1;
    e.EinheitenProStd = 1;
    e.VonWochentag = 1;
    e.BisWochentag = 7;
    e.ZeitraumVon = zeitlib::EncodeDate(2026, 5, 25);
    plan->Kalender().FreieWochentage.fill(false);
    TLehrer* t = plan->Lehrer().AddNew();
    t->Kuerzel = "TAG";
    TVeranstaltung* v = plan->Elementliste().AddVeranstaltung();
    v->SetLehrer(t);
    for (int tag = 1; tag <= 7; ++tag)
      v->AddTerminAt(TTagPosition{uint8_t(tag), 1, 0}, TDauer{1, 0}, false, nullptr, t);
    return plan;
  };
  const TDateTime von = zeitlib::EncodeDate(2026, 5, 31);
  Lauf lauf;
  lauf.add("jahr.tsr", von - 10, von + 500, daily);
  TFilter f = lauf.filter(0, saOhneVertretungen);
  f.Von = von;
  f.Bis = von + 399;
  lauf.modul.Berechnen(f);
  const TZeile& z = *lauf.modul.FindZeile("TAG");
  EXPECT_EQ(z.StundenProTag[0], 400);
  EXPECT_EQ(z.StundenProTag[400], 1);
  for (int k = 1; k <= 15; ++k) EXPECT_GT(z.StundenProMonat[k], 0) << "month " << k;
  for (int k = 1; k <= 58; ++k) EXPECT_GT(z.StundenProWoche[k], 0) << "week " << k;
  EXPECT_EQ(z.StundenProMonat[1], 1);
  EXPECT_EQ(z.StundenProWoche[1], 1);
  EXPECT_EQ(z.StundenProMonat[0], 400);
  EXPECT_EQ(z.StundenProWoche[0], 400);
  EXPECT_EQ(z.TageProWoche[0], 400);

  f.Bis = von + 400;
  EXPECT_THROW(lauf.modul.Berechnen(f), EConvertError);
}

TEST(AnnualTotals, MonthIndexCountsAcrossYearEnds) {
  const TDateTime von = zeitlib::EncodeDate(2025, 12, 31);
  EXPECT_EQ(CalcMonatsAbstand(von, von), 1);
  EXPECT_EQ(CalcMonatsAbstand(zeitlib::EncodeDate(2026, 1, 1), von), 2);
  EXPECT_EQ(CalcMonatsAbstand(zeitlib::EncodeDate(2027, 1, 15), von), 14);
  EXPECT_EQ(CalcMonatsAbstand(zeitlib::EncodeDate(2027, 2, 3), von), 15);
}

TEST(AnnualTotals, AbortAndLoadErrorsStillFormTheTotals) {
  ScriptedUserServices services;
  UserServices* old = InstallUserServices(&services);
  {
    Lauf lauf;
    lauf.schulwoche();
    services.AbortAfterSteps(2);  // after Monday and Tuesday of week 1
    EXPECT_THROW(lauf.modul.Berechnen(lauf.filter(0, saOhneVertretungen)), EAbort);
    EXPECT_EQ(lauf.totals(), (Totals{{"MUE", 0}, {"SCH", 1}, {"KRA", 0}}));
    EXPECT_EQ(lauf.modul.FindZeile("SCH")->StundenProWoche[0], 1);
    EXPECT_EQ(services.CallsOf(ScriptedUserServices::Kind::ProgressClose).size(), 1u);
  }
  services.Clear();
  {
    Lauf lauf;
    lauf.schulwoche();
    auto info = std::make_unique<TDateiInfo>();
    info->Datei = "kaputt.tsr";
    info->GueltigVon = Mo + 7;
    info->GueltigBis = Mo + 20;
    lauf.modul.Dateien.push_back(std::move(info));
    lauf.modul.SortDateien();
    try {
      lauf.modul.Berechnen(lauf.filter(0, saOhneVertretungen));
      ADD_FAILURE() << "no error";
    } catch (const EPlanDateiFehler& e) {
      EXPECT_NE(std::string(e.what()).find("kaputt.tsr"), std::string::npos);
    }
    EXPECT_EQ(lauf.modul.FindZeile("SCH")->StundenProTag[0], 1);  // week 1 counted
    EXPECT_EQ(lauf.modul.LoadedFile(), "");  // the failed load left an empty plan
    EXPECT_EQ(services.CallsOf(ScriptedUserServices::Kind::ProgressClose).size(), 1u);
  }
  InstallUserServices(old);
}

TEST(AnnualTotals, LoadErrorsNameTheFile) {
  EXPECT_EQ(PlanDateiFehlerText("File has newer version.", "/s/b.tsr"),
            "Die Plandatei \"/s/b.tsr\" kann nicht gelesen werden. File has newer version.");
  EXPECT_EQ(PlanDateiFehlerText("Die Plandatei \"/s/b.tsr\" ist beschädigt", "/s/b.tsr"),
            "Die Plandatei \"/s/b.tsr\" ist beschädigt");
}

TEST(AnnualTotals, PlanFilesSortNewestFirst) {
  TDateiInfo a{"a", "", Mo + 0.4, Mo + 9};
  TDateiInfo b{"b", "", Mo + 0.6, Mo + 9};  // rounds to the next day
  TDateiInfo c{"c", "", Mo - 0.2, Mo + 9};  // the same whole day as a
  EXPECT_GT(CompareDateiInfo(a, b), 0);
  EXPECT_LT(CompareDateiInfo(b, a), 0);
  EXPECT_EQ(CompareDateiInfo(a, c), 0);
}

}  // namespace tessera
