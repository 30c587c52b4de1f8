// The calendar dialogs' rules without windows: kinds of day and their colours, the commands
// on selected days with their questions, loading a calendar file, and the period edit; the
// area plan's week list and area stepping.
#include <gtest/gtest.h>

#include "courseshell/bereichsplan.h"
#include "courseshell/kalender.h"
#include "gridcontrols/jahresansicht.h"
#include "model/eigenschaften.h"
#include "model/stammdaten_raeume.h"
#include "model/zeitlib.h"
#include "sitzung_fixture.h"

namespace tessera {

namespace {

using testing_sitzung::SitzungTest;
using zeitlib::EncodeDate;

// Tests the calendar form on the plan held by the session fixture, and at the end the week list
// and the stepping between areas. Form and test share the same calendar and properties, so the
// effect of a command is read directly from k, and Geaendert tells whether it changed something.
// Questions end up in the scripted services, where deleting goes ahead only if the test has
// supplied a Yes. The five colours all differ, so a painted cell shows which legend entry it was
// given.
constexpr std::array<TColor, 5> KalenderTestFarben = {0x000011, 0x000022, 0x000033, 0x000044, 0x000055};

TFreizeit* kalenderFreizeit(TKalender& k, TDateTime von, TDateTime bis, uint8_t art, const char* name = "") {
  auto f = std::make_unique<TFreizeit>();
  f->VonDatum = von;
  f->BisDatum = bis;
  f->Art = art;
  f->Name = name;
  // Taken before the move, because f is empty once the calendar owns the period.
  TFreizeit* p = f.get();
  k.AddFreizeit(std::move(f));
  return p;
}

class KalenderTest : public SitzungTest {
 protected:
  // k and e refer into the plan of datei and are declared before form, which needs them when it is
  // built.
  KalenderTest() : k(datei.GetPlan().Kalender()), e(datei.GetPlan().Eigenschaft()), form(k, e, KalenderTestFarben) {
    e.SetRaster45Minuten();
    e.ZeitraumVon = EncodeDate(2026, 8, 10);
    e.ZeitraumBis = EncodeDate(2027, 6, 25);
    // Summer holidays of 2026 (Monday to Friday, three weeks), a public holiday inside them.
    ferien = kalenderFreizeit(k, EncodeDate(2026, 7, 6), EncodeDate(2026, 7, 24), taFerien, "Sommerferien");
    kalenderFreizeit(k, EncodeDate(2026, 7, 15), EncodeDate(2026, 7, 15), taFeiertag);
    kalenderFreizeit(k, EncodeDate(2026, 9, 1), EncodeDate(2026, 9, 1), taFrei);
    kalenderFreizeit(k, EncodeDate(2026, 9, 1), EncodeDate(2026, 9, 1), taEreignis);
  }
  TKalender& k;
  TEigenschaft& e;
  TKalenderForm form;
  // Owned by the calendar; not to be used any more once a test has deleted the period.
  TFreizeit* ferien;
};

TEST_F(KalenderTest, DayKindsFollowFreeWeekdaysThenThePeriodOfHighestPriority) {
  struct Case {
    TDateTime tag;
    uint8_t art;
  } cases[] = {
      {EncodeDate(2026, 7, 7), taFerien},       {EncodeDate(2026, 7, 15), taFeiertag},
      {EncodeDate(2026, 7, 12), taWochenende},  // a Sunday inside the holidays
      {EncodeDate(2026, 7, 11), taFerien},      // Saturday is no free weekday
      {EncodeDate(2026, 9, 1), taEreignis},     {EncodeDate(2026, 9, 2), taKeine},
  };
  for (const Case& c : cases) EXPECT_EQ(KalenderTagesart(k, c.tag), c.art) << zeitlib::DateToStrLeer(c.tag);
  // Kinds 1 to 4 map to the legend entries 0 to 3, and the others in this range, 0 included, fall
  // to the last entry.
  const int legende[] = {4, 0, 1, 2, 3, 4, 4};
  for (uint8_t art = 0; art < 7; ++art) EXPECT_EQ(KalenderLegende(art), legende[art]) << int(art);
}

TEST_F(KalenderTest, PaintingColoursSundaysFreeWeekdaysAndPeriods) {
  TJahresansichtCore view;
  view.SetJahr(2026);
  view.WeekendColor = 0x0000AA;
  // 3 March lies in no period, so only a repaint that resets old colours first can bring it back
  // to clNone.
  view.SetColor(EncodeDate(2026, 3, 3), clRed);  // cleared by painting
  form.Wochenende(EncodeDate(2026, 7, 11));      // Saturdays become free
  form.Malen(view);
  EXPECT_EQ(view.Color(3, 3), clNone);
  EXPECT_EQ(view.Color(7, 7), KalenderTestFarben[1]);
  EXPECT_EQ(view.Color(7, 15), KalenderTestFarben[2]);
  EXPECT_EQ(view.Color(9, 1), KalenderTestFarben[4]);
  // Every Saturday of the year and every Sunday take the weekend legend's colour.
  for (int m = 1; m <= 12; ++m)
    for (int t = 1; t <= 31; ++t)
      if (double d = view.CellDate(m, t); d > 0 && zeitlib::GetWochentagIndex(d) >= 5)
        ASSERT_EQ(view.Color(m, t), KalenderTestFarben[0]) << m << "-" << t;
  // With Sundays not free the view's own weekend colour shows.
  k.FreieWochentage[6] = false;
  form.Malen(view);
  EXPECT_EQ(view.Color(1, 4), 0x0000AA);
  EXPECT_TRUE(form.Geaendert);
}

TEST_F(KalenderTest, NewAndEditGoThroughTheEditDialog) {
  std::vector<bool> asked;
  bool answer = false;
  // Takes the place of the edit dialog: it notes whether the period is new, changes it and returns
  // the current answer as OK or Cancel.
  form.Bearbeiten = [&](TFreizeit& f, bool neu) {
    asked.push_back(neu);
    EXPECT_EQ(f.VonPosition, -1);
    f.Name = "Studientag";
    return answer;
  };
  const int before = k.Freizeiten.Count();
  // The hook has already named the period when it declines, yet nothing may reach the calendar.
  form.Neu(EncodeDate(2026, 10, 5), EncodeDate(2026, 10, 6));
  EXPECT_EQ(k.Freizeiten.Count(), before);
  EXPECT_FALSE(form.Geaendert);
  answer = true;
  // The added half day is noon; the stored date must be the whole day again.
  form.Neu(EncodeDate(2026, 10, 5) + 0.5, EncodeDate(2026, 10, 6));
  ASSERT_EQ(k.Freizeiten.Count(), before + 1);
  const TFreizeit* neu = k.Freizeiten[before];
  EXPECT_EQ(neu->VonDatum, EncodeDate(2026, 10, 5));
  EXPECT_EQ(neu->BisDatum, EncodeDate(2026, 10, 6));
  EXPECT_EQ(neu->Art, taFrei);
  EXPECT_EQ(neu->Name, "Studientag");
  EXPECT_TRUE(form.Geaendert);
  // Editing takes the period that covers the first day; a day without one opens nothing.
  EXPECT_TRUE(form.KannBearbeiten(EncodeDate(2026, 7, 8)));
  EXPECT_FALSE(form.KannBearbeiten(EncodeDate(2026, 7, 27)));
  form.BearbeitenAm(EncodeDate(2026, 7, 8));
  form.BearbeitenAm(EncodeDate(2026, 7, 27));
  // Two calls for new periods and one for editing. The 27 July lies after the end of the holidays
  // on the 24th, so it adds no fourth entry.
  EXPECT_EQ(asked, (std::vector<bool>{true, true, false}));
  EXPECT_EQ(ferien->Name, "Studientag");
}

TEST_F(KalenderTest, DeleteAsksForEachSelectedDayUntilThePeriodGoes) {
  const TDateTime mo = EncodeDate(2026, 7, 20), mi = EncodeDate(2026, 7, 22);
  // No three times keeps it, and asks once per day.
  form.Loeschen(mo, mi);
  auto boxes = services.MessageBoxes();
  // Monday to Wednesday are three days of the same period; each No leaves it in place, so the next
  // day asks again.
  ASSERT_EQ(boxes.size(), 3u);
  EXPECT_EQ(boxes[0].text, "Wollen Sie den Eintrag vom 06.07.2026 bis 24.07.2026 wirklich löschen?");
  EXPECT_EQ(boxes[0].caption, "Tessera");
  EXPECT_EQ(boxes[0].buttons, mbbYesNo);
  EXPECT_EQ(k.FindFreizeit(mo, mo), ferien);
  EXPECT_FALSE(form.Geaendert);
  services.Clear();
  // A single Yes is enough: the first day removes the period, and the two days after it find
  // nothing left to ask about.
  services.AnswerButton(idYes);
  form.Loeschen(mo, mi);
  EXPECT_EQ(services.MessageBoxes().size(), 1u);
  EXPECT_EQ(k.FindFreizeit(mo, mi), nullptr);
  EXPECT_TRUE(form.Geaendert);
}

TEST_F(KalenderTest, ClearAllKeepsTheFreeWeekdaysAndNeedsYes) {
  form.AllesLoeschen();
  // Without a scripted Yes all four periods of the fixture remain.
  EXPECT_EQ(k.Freizeiten.Count(), 4);
  ASSERT_FALSE(services.MessageBoxes().empty());
  EXPECT_EQ(services.MessageBoxes().back().text, MsgKalenderAllesLoeschen);
  services.AnswerButton(idYes);
  form.AllesLoeschen();
  EXPECT_EQ(k.Freizeiten.Count(), 0);
  EXPECT_TRUE(k.FreieWochentage[6]);
  EXPECT_TRUE(form.Geaendert);
}

TEST_F(KalenderTest, LoadingReplacesTheCalendarOnlyFromAWholeFile) {
  TKalender other;
  kalenderFreizeit(other, EncodeDate(2027, 1, 1), EncodeDate(2027, 1, 1), taFeiertag, "Neujahr");
  // Saturday is not free in the fixture's calendar, so this flag shows whether the weekdays came
  // from the file.
  other.FreieWochentage[5] = true;
  const std::string good = dir / "ferien.cal", bad = dir / "kaputt.cal";
  other.SaveToFile(good);
  const std::string bytes = ReadBytes(good);
  // Half a file begins like a good one and breaks off later. A loader that filled the calendar
  // while reading would leave it partly replaced, which the count of 4 and the Saturday flag would
  // show.
  WriteBytes(bad, bytes.substr(0, bytes.size() / 2));
  for (const std::string& file : {bad, std::string(dir / "fehlt.cal")}) {
    services.Clear();
    EXPECT_FALSE(form.Laden(file));
    EXPECT_EQ(k.Freizeiten.Count(), 4);
    EXPECT_FALSE(k.FreieWochentage[5]);
    ASSERT_EQ(services.MessageBoxes().size(), 1u);
    EXPECT_NE(services.MessageBoxes()[0].text.find(file), std::string::npos) << services.MessageBoxes()[0].text;
  }
  EXPECT_FALSE(form.Geaendert);
  EXPECT_TRUE(form.Laden(good));
  ASSERT_EQ(k.Freizeiten.Count(), 1);
  EXPECT_EQ(k.Freizeiten[0]->Name, "Neujahr");
  EXPECT_TRUE(k.FreieWochentage[5]);
  EXPECT_TRUE(form.Geaendert);
}

TEST_F(KalenderTest, TheViewOpensOnTodaysYearOrThePlanningStartsOnceThePlanIsOver) {
  EXPECT_EQ(form.StartJahr(EncodeDate(2027, 3, 1)), 2027);
  EXPECT_EQ(form.StartJahr(EncodeDate(2025, 3, 1)), 2025);
  // Planning runs from August 2026 to June 2027. A day before it still opens its own year; only a
  // day after the end goes back to the starting year 2026.
  EXPECT_EQ(form.StartJahr(EncodeDate(2028, 3, 1)), 2026);
}

TEST_F(KalenderTest, EditFormStoresDatesSlotsRemarkAndKind) {
  TFreizeit f;
  f.VonDatum = EncodeDate(2026, 11, 2);
  f.BisDatum = EncodeDate(2026, 11, 4);
  f.VonPosition = 3;
  f.Art = taEreignis;
  TKalenderBearbeitenForm edit(f, e);
  EXPECT_EQ(edit.VonStunde, "3");
  EXPECT_EQ(edit.BisStunde, "");
  // The index follows the order of the legend colours: 4 is an event and 1, chosen below, a
  // holiday period.
  EXPECT_EQ(edit.ArtIndex, 4);
  // A second date before the first gives one day; a text that is no duration keeps the slot.
  edit.BisDatum = EncodeDate(2026, 10, 30);
  edit.VonStunde = "x";
  edit.BisStunde = "5";
  edit.Bemerkung = "Elternsprechtag";
  edit.ArtIndex = 1;
  // The 30 October lies before the start on 2 November, so the end is raised to the start. Of the
  // two slots only the numeric 5 is taken over.
  edit.OK();
  EXPECT_EQ(f.VonDatum, EncodeDate(2026, 11, 2));
  EXPECT_EQ(f.BisDatum, EncodeDate(2026, 11, 2));
  EXPECT_EQ(f.VonPosition, 3);
  EXPECT_EQ(f.BisPosition, 5);
  EXPECT_EQ(f.Name, "Elternsprechtag");
  EXPECT_EQ(f.Art, taFerien);
}

TEST_F(KalenderTest, WeekListMarksTodaysWeekAndAreasStepWithinTheList) {
  const auto items = WochenAuswahlTexte(e, EncodeDate(2026, 8, 19));
  // The entry for all weeks comes first, so week n of the plan stands at index n. The 19 August
  // 2026 falls into week 34, the second one.
  ASSERT_EQ(items.size(), 57u);
  EXPECT_EQ(items[0], "Alle Wochen");
  EXPECT_EQ(items[1], "33. Woche 2026");
  EXPECT_EQ(items[2], "34. Woche 2026 <<<");
  // Exactly one entry may carry the mark.
  EXPECT_EQ(std::count_if(items.begin(), items.end(), [](const std::string& s) { return s.ends_with(" <<<"); }), 1);
  Plan& plan = datei.GetPlan();
  TBereich* a = plan.Bereiche().AddNew();
  a->Kuerzel = "HOF";
  TBereich* b = plan.Bereiche().AddNew();
  b->Kuerzel = "HALLE";
  EXPECT_EQ(FindBereich(plan, "HALLE"), b);
  // Short names are compared exactly, including upper and lower case.
  EXPECT_EQ(FindBereich(plan, "hof"), nullptr);
  EXPECT_EQ(NachbarBereich(plan, a, 1), b);
  // Stepping stops at either end of the list with null and does not wrap round.
  EXPECT_EQ(NachbarBereich(plan, b, 1), nullptr);
  EXPECT_EQ(NachbarBereich(plan, a, -1), nullptr);
  EXPECT_EQ(NachbarBereich(plan, b, -1), a);
}

}  // namespace

}  // namespace tessera
