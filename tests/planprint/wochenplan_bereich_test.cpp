// Area and supervision plans in the schedule grid, their row headers, and the supervision
// look-ups of the model they rest on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/aufsichten.h"
#include "model/covermodel/wochensuche.h"
#include "model/fehlzeiten.h"
#include "planprint/bereichsplan.h"
#include "planprint/wochenplan_fixture.h"

namespace tessera {

namespace {

using testing::WochenplanWoche;

// Checks the plans that show supervisions by area and by teacher, and the model functions that
// find and copy supervisions. Each test adds supervisions, absences or records to the shared
// school week, fills the grid and reads back the items, where one item stands for a slot and its
// text lines for the supervisors. Columns are days and rows are supervision slots, both counted
// from 0 in the grid and from 1 in the model. The week passed to a fill and the week selected in
// the environment are separate inputs, and several tests set them apart on purpose.
std::vector<std::string> texts(const TScheduleGridItem& it) {
  std::vector<std::string> out;
  for (const auto& l : it.TextLines()) out.push_back(l->Text());
  return out;
}

// The test framework builds a new fixture for each test, so records and absences added in one do
// not reach the next.
struct BereichsplanTest : ::testing::Test {
  WochenplanWoche w;
  ScheduleGridCore grid;
};

TEST_F(BereichsplanTest, SupervisorsOfOneSlotShareAnItemAndTheAbsentOneIsStruckOut) {
  w.aufsicht(w.mue, w.hof, 1, 2);
  w.aufsicht(w.sch, w.hof, 1, 2);
  w.absent(w.mue, w.mo);
  // A cover for MUE's supervision names the substitute in a further line.
  w.record(vetyp::Aufsicht, vemerkmal::Vertretung, w.mo, 2, w.mue->Termine[0],
           [&](TLehrerVE& r) { r.SetVLehrer(w.kra); });
  w.env.AusgewaehlteWoche.Woche = 1;
  FillBereichsplan(grid, w.plan, w.hof, 1, w.env);
  EXPECT_EQ(grid.ColCount(), 5);
  EXPECT_EQ(grid.RowCount(), 3);
  // The area plan leaves 1 here, where a class week leaves 0.
  EXPECT_EQ(grid.DataIndex, 1);
  ASSERT_EQ(grid.Items().Count(), 1);
  TScheduleGridItem& it = grid.Items()[0];
  EXPECT_EQ(it.Col(), 0);
  EXPECT_EQ(it.Row(), 1);
  // The substitute comes directly after the supervisor he replaces, ahead of SCH, who was entered
  // second.
  EXPECT_EQ(texts(it), (std::vector<std::string>{"MUE", "KRA", "SCH"}));
  const TTextLine& mue = it.TextLines()[0];
  EXPECT_TRUE(mue.StrikeOut());
  EXPECT_EQ(mue.Color(), w.env.Farben.VInfos);
  EXPECT_EQ(it.TextLines()[1].Color(), w.env.Farben.VInfos);
  EXPECT_FALSE(it.TextLines()[2].StrikeOut());
  EXPECT_EQ(it.TextLines()[2].Color(), w.env.Farben.Text);
}

// Tuesday's second slot, 9:30-9:45: MUE is away, SCH teaches MA 5a from 9:30 to 11:00, KRA
// teaches at 8:00 and at 11:45. Only the absent supervisor is marked.
TEST_F(BereichsplanTest, AvailabilityOfEachSupervisorDecidesHisLine) {
  // Positions 1 and 6 run from 8:00 to 8:45 and from 11:45 on, which gives the free span of 08:45
  // to 11:45 expected for KRA below.
  w.lesson({w.k5b}, w.de, w.kra, w.r1, 2, 1, 1);
  w.lesson({w.k5b}, w.ma, w.kra, w.r1, 2, 6, 1);
  w.absent(w.mue, w.mo + 1);
  w.aufsicht(w.mue, w.hof, 2, 2);
  w.aufsicht(w.sch, w.hof, 2, 2);
  w.aufsicht(w.kra, w.hof, 2, 2);
  w.env.AusgewaehlteWoche.Woche = 1;
  FillBereichsplan(grid, w.plan, w.hof, 1, w.env);
  ASSERT_EQ(grid.Items().Count(), 1);
  const TScheduleGridItem& it = grid.Items()[0];
  EXPECT_EQ(texts(it), (std::vector<std::string>{"MUE", "SCH", "KRA"}));
  // The rows must keep the order of the item's lines, because the same index picks the expectation
  // and the text line.
  struct Line {
    TLehrer* teacher;
    int code;
    const char* reason;
    bool struck;
  } lines[] = {{w.mue, aufsicht::Fehlt, "fehlt", true},
               {w.sch, aufsicht::Unterricht, "zu dieser Zeit im Unterricht", false},
               {w.kra, aufsicht::Frei, "frei von 08:45 bis 11:45", false}};
  for (int i = 0; i < 3; ++i) {
    const Line& l = lines[i];
    // The check the plan makes: the slot's end plus the joining tolerance.
    TLehrerVerfuegbarkeit out;
    EXPECT_EQ(GetLehrerVerfuegbarkeit(w.env.AusgewaehlteWoche, l.teacher, 2, 1, 9 * 60 + 30,
                                      9 * 60 + 45 + GetAnschlussToleranz(w.e), false, out),
              l.code);
    EXPECT_EQ(out.Text, l.reason);
    const TTextLine& line = it.TextLines()[i];
    EXPECT_EQ(line.StrikeOut(), l.struck) << line.Text();
    EXPECT_EQ(line.Color(), l.struck ? w.env.Farben.VInfos : w.env.Farben.Text) << line.Text();
  }
}

TEST_F(BereichsplanTest, AbsentSupervisorBeforeTheFirstLessonIsStruckOut) {
  // Slot 1 (7:45-8:00) lies before the first position; it counts as position 1.
  w.aufsicht(w.mue, w.hof, 1, 1);
  w.aufsicht(w.sch, w.hof, 1, 1);
  w.absent(w.mue, w.mo);
  // No week is selected in this test; the week passed as an argument is enough to strike out the
  // absent supervisor.
  FillBereichsplan(grid, w.plan, w.hof, 1, w.env);
  ASSERT_EQ(grid.Items().Count(), 1);
  EXPECT_TRUE(grid.Items()[0].TextLines()[0].StrikeOut());
  EXPECT_FALSE(grid.Items()[0].TextLines()[1].StrikeOut());
  FillAufsichtsplan(grid, w.plan, w.mue, 1, w.env);
  EXPECT_TRUE(grid.Items()[0].StrikeOut());
  // Week 0 is the pattern: nobody is away there.
  FillBereichsplan(grid, w.plan, w.hof, 0, w.env);
  EXPECT_FALSE(grid.Items()[0].TextLines()[0].StrikeOut());
}

TEST_F(BereichsplanTest, WeekNumbersDecideWhichSupervisionsShow) {
  w.aufsicht(w.mue, w.hof, 1, 1);
  w.aufsicht(w.sch, w.hof, 2, 1, 5);
  struct Case {
    int week;
    size_t count;
  } cases[] = {{0, 1}, {5, 2}, {4, 1}};
  // The supervision with week number 0 counts in each case, the one numbered 5 only in week 5:
  // one, two and one items.
  for (const Case& c : cases) {
    FillBereichsplan(grid, w.plan, w.hof, c.week, w.env);
    EXPECT_EQ(static_cast<size_t>(grid.Items().Count()), c.count) << c.week;
  }
}

TEST_F(BereichsplanTest, SupervisionOnACalendarBoxAndInAMissingSlotIsNotShown) {
  w.aufsicht(w.mue, w.hof, 1, 1);
  w.aufsicht(w.sch, w.hof, 2, 4);  // the plan has three slots
  auto f = std::make_unique<TFreizeit>();
  f->VonDatum = f->BisDatum = w.mo;
  f->Art = taFerien;
  w.plan.Kalender().AddFreizeit(std::move(f));
  w.env.AusgewaehlteWoche.Woche = 1;
  FillBereichsplan(grid, w.plan, w.hof, 1, w.env);
  // The single item is Monday's holiday box, as high as the three slots; it takes the place of
  // MUE's supervision on that day.
  ASSERT_EQ(grid.Items().Count(), 1);
  EXPECT_EQ(grid.Items()[0].Kind, KindKalender);
  EXPECT_EQ(grid.Items()[0].Height(), 3);
  EXPECT_EQ(texts(grid.Items()[0]), std::vector<std::string>{"Ferien"});
}

TEST_F(BereichsplanTest, TeacherSupervisionPlanShowsAreasAndCovers) {
  TBereich* halle = w.add(w.plan.Bereiche(), "HALLE");
  // Two units per supervision position make the grid use two sub-rows, so an item of one position
  // is two units high.
  w.e.AufsichtEinheitenProPos = 2;
  TTermin* own = w.aufsicht(w.mue, w.hof, 1, 2);
  own->SetDauerRec(TDauer{1, 0});
  // A supervision without an area is still drawn and reads N.N. in the plan.
  w.aufsicht(w.mue, nullptr, 3, 1);
  TTermin* other = w.aufsicht(w.sch, halle, 2, 3);
  w.absent(w.mue, w.mo);
  // The record stores a position, not a slot, so slot 3 is converted first; the expected item
  // still lies in row 2, the row of slot 3.
  w.record(vetyp::Aufsicht, vemerkmal::Vertretung, w.mo + 1,
           zeitlib::GetAufsichtPosition(w.e, 3), other, [&](TLehrerVE& r) {
             r.SetVLehrer(w.mue);
           });
  w.env.AusgewaehlteWoche.Woche = 1;
  FillAufsichtsplan(grid, w.plan, w.mue, 1, w.env);
  EXPECT_EQ(grid.SubRowCount(), 2);
  ASSERT_EQ(grid.Items().Count(), 3);
  TScheduleGridItem& hof = grid.Items()[0];
  EXPECT_EQ(texts(hof), std::vector<std::string>{"HOF"});
  // One supervision position is two supervision units here, not one lesson unit.
  EXPECT_EQ(hof.Height(), 2);
  // Absent on Monday in the week given, whatever week is selected.
  EXPECT_TRUE(hof.StrikeOut());
  EXPECT_EQ(texts(grid.Items()[1]), std::vector<std::string>{"N.N."});
  EXPECT_FALSE(grid.Items()[1].StrikeOut());
  TScheduleGridItem& cover = grid.Items()[2];
  EXPECT_EQ(cover.Col(), 1);
  EXPECT_EQ(cover.Row(), 2);
  // The plus sign marks a supervision taken over from another teacher; it follows the teacher's
  // own two items.
  EXPECT_EQ(texts(cover), std::vector<std::string>{"+HALLE"});
  EXPECT_EQ(cover.TextLines()[0].Color(), w.env.Farben.VInfos);

  // Selecting week 2 while passing week 1 keeps Monday struck out; only passing week 2 lifts it.
  w.env.AusgewaehlteWoche.Woche = 2;
  FillAufsichtsplan(grid, w.plan, w.mue, 1, w.env);
  EXPECT_TRUE(grid.Items()[0].StrikeOut());
  FillAufsichtsplan(grid, w.plan, w.mue, 2, w.env);
  EXPECT_FALSE(grid.Items()[0].StrikeOut());
}

TEST_F(BereichsplanTest, SupervisionRowHeaderByLabelMode) {
  // 465 minutes after midnight are 7 hours and 45 minutes, shown as 07:45 in modes 1 and 2.
  w.e.Aufsichtsbeginn[0] = 465;
  struct Case {
    int mode;
    const char* text;
  } cases[] = {{0, "1"}, {1, "07:45"}, {2, "1\\n07:45"}};
  for (const Case& c : cases) {
    w.e.AufsichtSpalte1 = c.mode;
    // Both colours start with marker values: the call resets the line colour to 0 and leaves the
    // banner colour as it was.
    TColor horz = 5, banner = 9;
    std::string text;
    GetPositionHeaderAttr(w.plan, w.hof, 0, horz, banner, text);
    // In mode 2 the text holds a backslash and the letter n as two characters, not a line break.
    EXPECT_EQ(text, c.text);
    EXPECT_EQ(horz, 0);
    EXPECT_EQ(banner, 9);
  }
  std::string text = "alt";
  TColor horz = 5, banner = 9;
  // Row 3 lies past the last of the three slots, so the text stays untouched while the line colour
  // is still reset.
  GetPositionHeaderAttr(w.plan, w.hof, 3, horz, banner, text);
  EXPECT_EQ(text, "alt");
  EXPECT_EQ(horz, 0);
}

TEST_F(BereichsplanTest, FindAufsichtTerminByLessonPosition) {
  // Slots: 7:45-8:00 before position 1, 9:30-9:45 after position 2, 11:00-11:15 after 4.
  TTermin* early = w.aufsicht(w.mue, w.hof, 1, 1);
  TTermin* second = w.aufsicht(w.mue, w.hof, 1, 2, 3);
  w.aufsicht(w.mue, w.hof, 2, 3);
  // A supervision is found under the position that begins when its slot begins: position 3 starts
  // at 8:00 plus 90 minutes, 9:30, so slot 2 answers to 3 and not to 2, and slot 3 at 11:00
  // answers to 5. The one with week number 3 is found only when week 3 is asked for.
  struct Case {
    int day, week, position;
    TTermin* expected;
  } cases[] = {{1, 0, 1, early}, {1, 0, 3, nullptr}, {1, 3, 3, second},
               {1, 4, 3, nullptr}, {1, 3, 2, nullptr}, {2, 0, 5, w.mue->Termine[2]},
               {3, 0, 1, nullptr}};
  for (const Case& c : cases)
    EXPECT_EQ(FindAufsichtTermin(w.mue, c.day, c.week, c.position), c.expected)
        << c.day << " " << c.week << " " << c.position;
  EXPECT_EQ(FindAufsichtTermin(nullptr, 1, 0, 1), nullptr);
}

TEST_F(BereichsplanTest, CopyBereichAufsichtenFillsFreeSlotsOnce) {
  w.aufsicht(w.mue, w.hof, 1, 1, 3);
  w.aufsicht(w.sch, w.hof, 2, 2, 3);
  w.aufsicht(w.sch, w.hof, 2, 2, 4);  // already taken in week 4
  w.aufsicht(w.kra, w.hof, 3, 1, 0);
  // Copying a week onto itself must add nothing.
  CopyBereichAufsichten(*w.hof, 3, 3);
  EXPECT_EQ(w.hof->AufsichtCount(), 4);
  // Week 3 holds two supervisions. MUE's is copied, SCH's slot is already taken in week 4, and the
  // second call finds both taken, so the count goes from 4 to 5.
  CopyBereichAufsichten(*w.hof, 3, 4);
  CopyBereichAufsichten(*w.hof, 3, 4);
  ASSERT_EQ(w.hof->AufsichtCount(), 5);
  ASSERT_EQ(w.mue->TerminCount(), 2);
  TTermin* copy = w.mue->Termine[1];
  EXPECT_EQ(copy->WochenNr, 4);
  EXPECT_EQ(copy->Tag, 1);
  EXPECT_EQ(copy->Position, 1);
  // The copy has to hang on the teacher as well as on the area, with both links set.
  EXPECT_EQ(copy->GetLehrer(), w.mue);
  EXPECT_EQ(copy->GetBereich(), w.hof);
  EXPECT_EQ(w.sch->TerminCount(), 2);
  // KRA's supervision has week number 0, not 3, and is therefore not copied.
  EXPECT_EQ(w.kra->TerminCount(), 1);
}

}  // namespace

}  // namespace tessera
