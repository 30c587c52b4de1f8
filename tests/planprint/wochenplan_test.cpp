// Week plans in the schedule grid's item model: what each plan kind shows of the compact
// week, with and without a selected week.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/fehlzeiten.h"
#include "planprint/wochenplan.h"
#include "planprint/wochenplan_fixture.h"

namespace tessera {

namespace {

using testing::WochenplanWoche;

// Fills a schedule grid with the week plan of a class, teacher, room or student and checks the
// items, lines, symbols and colours that come out. Most tests change the compact school week
// first, call fill and then look items up by appointment or by cell. The week passed and the week
// selected are given separately, because covers, moves and absences show only with a selected
// week. Each fill replaces the items of the one before, so lookups have to be repeated after it.
std::vector<std::string> itemTexts(const TScheduleGridItem& it) {
  std::vector<std::string> out;
  for (const auto& l : it.TextLines()) out.push_back(l->Text());
  return out;
}

// Compares the full text of a line, not its short forms, and returns the first match or null. The
// pointer refers to a line held by the item, so it must not outlive that item.
const TTextLine* line(const TScheduleGridItem& it, const std::string& text) {
  for (const auto& l : it.TextLines())
    if (l->Text() == text) return l.get();
  return nullptr;
}

// A missing image gives false, and so does one found with a different alignment.
bool hasSymbol(const TScheduleGridItem& it, int image, TSymbolAlignment a) {
  const TSymbol* s = it.Symbols().FindImage(image);
  return s && s->Alignment() == a;
}

// The items of a lesson appointment, in collection order.
std::vector<TScheduleGridItem*> itemsOf(ScheduleGridCore& g, const void* data) {
  // The result is empty when the appointment is not drawn. Callers therefore take the first
  // element with the checked at(0), which throws instead of reading past the end.
  std::vector<TScheduleGridItem*> out;
  for (const auto& it : g.Items())
    if (it->Data == data) out.push_back(it.get());
  return out;
}

// Compares the starting row only: a two-unit item that begins in row 2 is not found at row 3.
// Where several items begin in one cell, the first in the collection wins.
TScheduleGridItem* at(ScheduleGridCore& g, int col, int absRow) {
  for (const auto& it : g.Items())
    if (it->Col() == col && it->AbsRow() == absRow) return it.get();
  return nullptr;
}

struct WochenplanTest : ::testing::Test {
  WochenplanWoche w;
  ScheduleGridCore grid;

  // Takes the displayed week and the selected week apart, so a test can pass week 1 while none is
  // selected. The week kind starts at -1, which shows kind 0, and the value handed back is
  // dropped.
  void fill(TPlanStammdatum* item, int week, int selected, bool split = false) {
    w.env.AusgewaehlteWoche.Woche = selected;
    int kind = -1;
    grid.SetRowCount(w.e.StdProTag);
    FillStundenplan(grid, w.plan, item, kind, true, split, week, w.env);
  }
};

TEST_F(WochenplanTest, ClassWeekShowsEachLessonWithItsLinesWhereTheLayoutPutsThem) {
  fill(w.k5a, 0, 0);
  EXPECT_EQ(grid.ColCount(), 5);
  EXPECT_EQ(grid.DataIndex, 0);
  ASSERT_EQ(grid.Items().Count(), 2);
  TScheduleGridItem* de = itemsOf(grid, w.de5a).at(0);
  // Monday, position 2 becomes column 0, row 1; the double lesson on Tuesday at 3 and 4 becomes
  // column 1, row 2 with a height of 2.
  EXPECT_EQ(de->Col(), 0);
  EXPECT_EQ(de->AbsRow(), 1);
  EXPECT_EQ(de->Height(), 1);
  EXPECT_EQ(itemTexts(*de), (std::vector<std::string>{"DE", "MUE", "R1"}));
  // The class layout: subject in row 1, teacher in row 2, room in row 4.
  EXPECT_EQ(line(*de, "DE")->LineIndex(), 0);
  EXPECT_EQ(line(*de, "MUE")->LineIndex(), 1);
  // The line index is the layout row less one, so the third text of the item has index 3 and index
  // 2 stays empty.
  EXPECT_EQ(line(*de, "R1")->LineIndex(), 3);
  EXPECT_EQ(de->Color(), w.env.Farben.Gesetzt);
  EXPECT_EQ(de->OverlappedGroup(), 1);
  TScheduleGridItem* ma = itemsOf(grid, w.ma5a).at(0);
  EXPECT_EQ(ma->Col(), 1);
  EXPECT_EQ(ma->AbsRow(), 2);
  EXPECT_EQ(ma->Height(), 2);
}

TEST_F(WochenplanTest, TheValidityLineCarriesShorterDateFormsForANarrowCell) {
  // The validity dates belong to the course behind the appointment, not to the appointment itself.
  auto* v = dynamic_cast<TVeranstaltung*>(w.de5a->GetElement());
  ASSERT_NE(v, nullptr);
  struct Case {
    TDateTime von, bis;
    std::vector<std::string> expected;
  };
  const TDateTime a = zeitlib::EncodeDate(2026, 8, 10), b = zeitlib::EncodeDate(2027, 6, 25);
  // An empty end date gives the form with ab, an empty start date the one with bis. The first text
  // is the one drawn, and the other two drop the century and then the year.
  const Case cases[] = {
      {a, b, {"[10.08.2026 - 25.06.2027]", "[10.08.26 - 25.06.27]", "[10.08. - 25.06.]"}},
      {a, LeeresDatum, {"[ab 10.08.2026]", "[ab 10.08.26]", "[ab 10.08.]"}},
      {LeeresDatum, b, {"[bis 25.06.2027]", "[bis 25.06.27]", "[bis 25.06.]"}},
  };
  for (const auto& c : cases) {
    // Both dates are set in each round, so nothing carries over from the case before.
    v->GueltigVon = c.von;
    v->GueltigBis = c.bis;
    fill(w.k5a, 0, 0);
    const TTextLine* l = line(*itemsOf(grid, w.de5a).at(0), c.expected[0]);
    ASSERT_NE(l, nullptr) << c.expected[0];
    EXPECT_EQ(l->ShortTexts(), std::vector<std::string>(c.expected.begin() + 1, c.expected.end()));
  }
}

TEST_F(WochenplanTest, WithoutSelectedWeekNothingOfTheChangesShowsWhateverWeekIsPassed) {
  w.changes();
  w.absent(w.mue, w.mo);
  for (TPlanStammdatum* item : std::initializer_list<TPlanStammdatum*>{w.k5a, w.mue, w.r1}) {
    // Week 1 holds the changes and the absence but is only passed, not selected.
    fill(item, 1, 0);
    for (const auto& it : grid.Items()) {
      EXPECT_NE(it->Kind, KindKalender);
      EXPECT_FALSE(it->StrikeOut());
      EXPECT_EQ(it->Symbols().Count(), 0) << GetKuerzelText(item);
      for (const auto& l : it->TextLines()) EXPECT_FALSE(l->Bold()) << l->Text();
    }
    std::string header;
    // The day header also stays without a date; with week 1 selected it would carry one, as in the
    // teacher test.
    GetTagHeaderText(w.plan, 0, 1, w.env, header);
    EXPECT_EQ(header, "Mo");
  }
}

TEST_F(WochenplanTest, TeacherWeekShowsTheCoverAndTheCancellation) {
  w.changes();
  fill(w.mue, 1, 1);
  std::string header;
  // Day index 1 of the week that starts on Monday 3 August is Tuesday the 4th.
  GetTagHeaderText(w.plan, 1, 1, w.env, header);
  EXPECT_EQ(header, "Di 04.08.");

  // His Monday lesson is covered by KRA: the new teacher is named in bold red.
  TScheduleGridItem* covered = at(grid, 0, 1);
  ASSERT_TRUE(covered);
  EXPECT_EQ(covered->Data, w.de5a);
  const TTextLine* neu = line(*covered, "KRA");
  ASSERT_TRUE(neu);
  EXPECT_TRUE(neu->Bold());
  EXPECT_EQ(neu->Color(), w.env.Farben.VInfos);
  // The substitute's name takes the row that the teacher layout reserves for the teacher; layout
  // rows count from 1, line indexes from 0.
  EXPECT_EQ(neu->LineIndex(), w.layouts[1].LehrerKuerzel.Line - 1);
  // MUE's own name is missing because this is his plan, and KRA comes last in the collection
  // whatever row the line has.
  EXPECT_EQ(itemTexts(*covered), (std::vector<std::string>{"DE", "5a", "R1", "KRA"}));

  // The cancelled lesson carries the cancellation symbol at the bottom.
  TScheduleGridItem* cancelled = at(grid, 0, 3);
  ASSERT_TRUE(cancelled);
  EXPECT_TRUE(hasSymbol(*cancelled, plansymbol::Entfall, saBottom));

  // The substitute sees the lesson he takes as a record item in front of all items.
  fill(w.kra, 1, 1);
  ASSERT_GE(grid.Items().Count(), 1);
  TScheduleGridItem& first = grid.Items()[0];
  EXPECT_EQ(first.Data, w.de5a);
  EXPECT_EQ(first.Col(), 0);
  EXPECT_EQ(first.AbsRow(), 1);
  EXPECT_EQ(itemTexts(first), (std::vector<std::string>{"DE", "5a", "R1"}));
  // In the substitute's plan the subject line itself is bold, since the whole lesson is new to
  // him.
  EXPECT_TRUE(first.TextLines()[0].Bold());
  EXPECT_TRUE(hasSymbol(first, plansymbol::Aenderung, saBottom));
}

TEST_F(WochenplanTest, AbsentTeacherIsStruckOutAndStripedInHisReasonColour) {
  w.changes();
  w.absent(w.mue, w.mo);
  auto* grund = dynamic_cast<TFarbSchluesselEintrag*>(
      w.plan.SchluesselVerzeichnisse().FehlgruendeLehrer().Items(0));
  ASSERT_TRUE(grund);
  // The reason is attached to the absence entered just before; its colour is what the stripes
  // below are compared with.
  w.mue->Fehlzeiten[0]->SetGrund(grund);
  fill(w.mue, 1, 1);
  // This lesson is cancelled and its teacher is absent as well, and the item still carries the
  // strike-out and the stripe of the absence.
  TScheduleGridItem* de5b = at(grid, 0, 3);
  ASSERT_TRUE(de5b);
  EXPECT_TRUE(de5b->StrikeOut());
  EXPECT_EQ(de5b->StrikeOutColor(), w.env.Farben.VInfos);
  EXPECT_EQ(de5b->StripeThickness(), 6);
  EXPECT_EQ(de5b->StripeColor(), grund->Farbe);
  // An empty unit of the absent day gets an absence box in the same colour.
  TScheduleGridItem* box = at(grid, 0, 0);
  ASSERT_TRUE(box);
  // No appointment lies in this cell, so the box has no data, and a search by appointment would
  // miss it.
  EXPECT_EQ(box->Data, nullptr);
  EXPECT_EQ(box->StripeColor(), grund->Farbe);
  // Tuesday is not touched.
  EXPECT_EQ(at(grid, 1, 0), nullptr);
}

TEST_F(WochenplanTest, RoomWeekShowsTheRoomChangeOnBothRooms) {
  w.changes();
  // The old room still holds the lesson, with the new room named.
  fill(w.r2, 1, 1);
  // The lookup goes by appointment, because the lesson stays in its old cell and only gains a
  // line.
  TScheduleGridItem* old = itemsOf(grid, w.ma5a).at(0);
  const TTextLine* neu = line(*old, "R1");
  ASSERT_TRUE(neu);
  EXPECT_TRUE(neu->Bold());
  EXPECT_EQ(neu->Color(), w.env.Farben.VInfos);
  // The new room shows a record item for the lesson at the changed hour.
  fill(w.r1, 1, 1);
  TScheduleGridItem& first = grid.Items()[0];
  EXPECT_EQ(first.Data, w.ma5a);
  EXPECT_EQ(first.Col(), 1);
  EXPECT_EQ(first.AbsRow(), 2);
  EXPECT_EQ(itemTexts(first), (std::vector<std::string>{"MA", "5a", "SCH"}));
}

TEST_F(WochenplanTest, ClassAbsenceStrikesOutItsLessonsInTheClassPlan) {
  auto absence = w.plan.KlassenVEListe().NewVE();
  absence->SetKlasse(w.k5a);
  absence->VonDatum = absence->BisDatum = w.mo + 1;
  // The record is moved into the list, so its class and dates must be set before this call; the
  // local pointer is empty afterwards.
  w.plan.KlassenVEListe().Add(std::move(absence));
  fill(w.k5a, 1, 1);
  // The absence covers Tuesday alone, so Monday's lesson of the same class must stay as it is.
  EXPECT_FALSE(itemsOf(grid, w.de5a).at(0)->StrikeOut());
  TScheduleGridItem* ma = itemsOf(grid, w.ma5a).at(0);
  EXPECT_TRUE(ma->StrikeOut());
  EXPECT_EQ(ma->StripeColor(), w.plan.VOptionen().KlassenFarbe);
}

TEST_F(WochenplanTest, MovedLessonIsStruckAtItsOldTimeAndShownAtItsNewOne) {
  w.record(vetyp::Lehrer, vemerkmal::Verschoben, w.mo, 2, w.de5a, [&](TLehrerVE& r) {
    // The second date and position are the target: from Monday, position 2 to Tuesday, position 4,
    // so the cells are column 0, row 1 and column 1, row 3.
    r.Datum2 = w.mo + 1;
    r.Position2 = 4;
  });
  fill(w.k5a, 1, 1);
  TScheduleGridItem* from = at(grid, 0, 1);
  TScheduleGridItem* to = at(grid, 1, 3);
  ASSERT_TRUE(from && to);
  EXPECT_EQ(from->Data, w.de5a);
  EXPECT_EQ(to->Data, w.de5a);
  EXPECT_TRUE(from->StrikeOut());
  EXPECT_TRUE(hasSymbol(*from, plansymbol::Weg, saBottom));
  // The old place names the target in brackets, the new place names the origin without them, each
  // as date, asterisk and position.
  EXPECT_NE(line(*from, "[04.08.*4]"), nullptr);
  EXPECT_FALSE(to->StrikeOut());
  EXPECT_TRUE(hasSymbol(*to, plansymbol::Hin, saBottom));
  EXPECT_NE(line(*to, "03.08.*2"), nullptr);
}

TEST_F(WochenplanTest, ALessonMovedIntoACancelledSlotLeavesTheCancellationShown) {
  // DE 5b on Monday 4 is cancelled and MA 5b moved there from Friday: the moved lesson sorts
  // after the cancellation at that slot and must not hide its record.
  TTermin* ma5b = w.lesson({w.k5b}, w.ma, w.sch, w.r2, 5, 1, 1);
  w.record(vetyp::Lehrer, vemerkmal::Frei, w.mo, 4, w.de5b,
           [&](TLehrerVE& r) { r.SetKlasse(w.k5b); });
  // Four days after Monday is Friday, where the lesson has position 1; the target is the slot of
  // the cancelled lesson.
  w.record(vetyp::Lehrer, vemerkmal::Verschoben, w.mo + 4, 1, ma5b, [&](TLehrerVE& r) {
    r.Datum2 = w.mo;
    r.Position2 = 4;
  });
  fill(w.k5b, 1, 1);
  int records = 0, moved = 0;
  for (const auto& it : grid.Items()) {
    // Monday, position 4 is column 0, row 3. The old place of the move lies in Friday's column and
    // is already skipped here.
    if (it->Col() != 0 || it->AbsRow() != 3) continue;
    // The change symbol tells the record's item from an ordinary item of the same lesson.
    if (it->Data == w.de5b && hasSymbol(*it, plansymbol::Aenderung, saBottom)) ++records;
    if (it->Data == ma5b && !it->StrikeOut()) ++moved;
  }
  EXPECT_EQ(records, 1);
  EXPECT_EQ(moved, 1);
}

TEST_F(WochenplanTest, TeacherLessonIsNotDrawnWhereHeTakesAnExchange) {
  // SCH takes over teacher and room of DE 5b on Monday 4 in exchange: his own lesson there
  // (none) and every lesson of his at that time step back.
  TTermin* own = w.lesson({w.k5b}, w.ma, w.sch, w.r1, 1, 4, 1);
  w.record(vetyp::Lehrer, vemerkmal::Getauscht, w.mo, 4, w.de5b, [&](TLehrerVE& r) {
    r.SetVLehrer(w.sch);
  });
  fill(w.sch, 1, 1);
  EXPECT_TRUE(itemsOf(grid, own).empty());
  // With no week selected the exchange has no effect and the teacher's own lesson is back, so it
  // was the record that kept it out.
  fill(w.sch, 1, 0);
  EXPECT_EQ(itemsOf(grid, own).size(), 1u);
}

TEST_F(WochenplanTest, ALessonWithACoverOfOneUnitIsSplitIntoUnits) {
  // The lesson covers positions 3 and 4 and the record names only 4, so the first unit must stay
  // unchanged while the second names KRA.
  w.record(vetyp::Lehrer, vemerkmal::Vertretung, w.mo + 1, 4, w.ma5a, [&](TLehrerVE& r) {
    r.SetVLehrer(w.kra);
  });
  fill(w.k5a, 1, 1);
  auto parts = itemsOf(grid, w.ma5a);
  ASSERT_EQ(parts.size(), 2u);
  EXPECT_EQ(parts[0]->AbsRow(), 2);
  EXPECT_EQ(parts[1]->AbsRow(), 3);
  EXPECT_EQ(parts[0]->Height(), 1);
  EXPECT_EQ(line(*parts[0], "KRA"), nullptr);
  EXPECT_NE(line(*parts[1], "KRA"), nullptr);
  // Without the record the lesson stays whole, unless the caller asks for units.
  fill(w.k5a, 0, 0);
  EXPECT_EQ(itemsOf(grid, w.ma5a).size(), 1u);
  fill(w.k5a, 1, 1, true);
  EXPECT_EQ(itemsOf(grid, w.ma5a).size(), 2u);
}

TEST_F(WochenplanTest, HolidayGivesOneCalendarBoxPerDayAndHidesTheLessons) {
  auto f = std::make_unique<TFreizeit>();
  f->VonDatum = f->BisDatum = w.mo;
  f->Art = taFeiertag;
  f->Name = "Schulfest";
  w.plan.Kalender().AddFreizeit(std::move(f));
  w.plan.Kalender().FreieWochentage[4] = true;  // Friday
  fill(w.k5a, 1, 1);
  std::vector<TScheduleGridItem*> boxes;
  for (const auto& it : grid.Items())
    if (it->Kind == KindKalender) boxes.push_back(it.get());
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0]->Col(), 0);
  // The box spans the six positions of the day, and a free weekday gets one just as a dated
  // holiday does.
  EXPECT_EQ(boxes[0]->Height(), 6);
  EXPECT_EQ(boxes[0]->Color(), w.env.Farben.Feiertage);
  EXPECT_EQ(itemTexts(*boxes[0]), std::vector<std::string>{"Schulfest"});
  EXPECT_EQ(boxes[1]->Col(), 4);
  EXPECT_EQ(itemTexts(*boxes[1]), std::vector<std::string>{"Wochenende"});
  EXPECT_EQ(boxes[1]->Color(), w.env.Farben.Wochenende);
  // The holiday colours stay with the boxes; the grid itself keeps its normal background.
  EXPECT_EQ(grid.BkgrdColor(), w.env.Farben.Hintergrund);
  // The Monday lesson is not drawn beneath the holiday box but left out altogether.
  EXPECT_TRUE(itemsOf(grid, w.de5a).empty());
}

TEST_F(WochenplanTest, WeekKindTabsFollowTheClassElements) {
  TTermin* c = w.lesson({w.k5a}, w.de, w.kra, w.r1, 3, 1, 1);
  TTermin* e = w.lesson({w.k5a}, w.ma, w.kra, w.r1, 3, 2, 1);
  // Kinds count from 0 at letter A, so 2 and 4 give the tabs C and E next to A, and B and D get
  // none.
  c->GetElement()->SetWochenTyp(2);
  e->GetElement()->SetWochenTyp(4);
  TWochenTabs tabs;
  // The environment keeps a pointer to this local object, so it has to live until the last fill of
  // the test.
  w.env.Tabs = &tabs;
  struct Case {
    int kind;
    int index, after;
  } cases[] = {{-1, 0, 0}, {2, 1, 2}, {4, 2, 4}, {3, 2, 0}};
  // The kind goes in as a wish and comes back as the one in effect. Kind 3 has no tab: it comes
  // back as 0 with tab index 2, the index the case before it also ended on, so keep the order of
  // the cases.
  for (const Case& k : cases) {
    int kind = k.kind;
    FillStundenplan(grid, w.plan, w.k5a, kind, false, false, 0, w.env);
    EXPECT_EQ(tabs.Captions, (std::vector<std::string>{"A", "C", "E"}));
    EXPECT_EQ(tabs.Index, k.index) << k.kind;
    EXPECT_EQ(kind, k.after) << k.kind;
  }
  // Week kind 4 shows the E lesson and hides the C lesson.
  int kind = 4;
  FillStundenplan(grid, w.plan, w.k5a, kind, false, false, 0, w.env);
  EXPECT_TRUE(itemsOf(grid, c).empty());
  EXPECT_EQ(itemsOf(grid, e).size(), 1u);
  // A class without such elements, and any other item, has no tabs and kind 0.
  kind = 3;
  FillStundenplan(grid, w.plan, w.k5b, kind, false, false, 0, w.env);
  // The tab object still held three captions from the fills for 5a, so this also proves that old
  // tabs are cleared.
  EXPECT_TRUE(tabs.Captions.empty());
  EXPECT_EQ(kind, 0);
}

TEST_F(WochenplanTest, ColouringFollowsSourceAndMode) {
  w.sch->Farbe = clGreen;
  w.ma->Farbe = clYellow;
  // In these cases source 3 takes the teacher's colour and 4 the room's; mode 2 fills the item and
  // mode 1 draws a stripe. The room has no colour of its own, and a subject marked as background
  // wins over source and mode.
  struct Case {
    const char* name;
    int source, mode;
    bool background;
    TColor color, stripe;
    int thickness;
    bool gradient;
  } cases[] = {
      {"teacher colour fills in mode 2", 3, 2, false, clGreen, clWhite, 0, false},
      {"teacher colour as gradient stripe", 3, 1, false, 16777215, clGreen, 3, true},
      {"room without colour keeps the fill", 4, 2, false, 16777215, clWhite, 0, false},
      {"no source: no stripe", 0, 0, false, 16777215, 16777215, 0, false},
      {"subject background fills in any mode", 3, 1, true, clYellow, clWhite, 0, false},
  };
  for (const Case& c : cases) {
    w.e.Terminfarbe = c.source;
    w.e.Farbanzeige = c.mode;
    w.ma->Hintergrund = c.background;
    fill(w.k5a, 0, 0);
    TScheduleGridItem* it = itemsOf(grid, w.ma5a).at(0);
    EXPECT_EQ(it->Color(), c.color) << c.name;
    EXPECT_EQ(it->StripeColor(), c.stripe) << c.name;
    EXPECT_EQ(it->StripeThickness(), c.thickness) << c.name;
    EXPECT_EQ(it->StripeGradientFill(), c.gradient) << c.name;
    // Black is passed as the fallback because no case uses it as a real colour. It comes back
    // whenever nothing fills the item, for example for the teacher colour in mode 1, which only
    // gives a stripe.
    EXPECT_EQ(GetTerminFarbe(*w.ma5a, clBlack),
              c.background ? clYellow : c.mode == 2 && c.source == 3 ? clGreen : clBlack)
        << c.name;
  }
}

TEST_F(WochenplanTest, EmptyTeacherLineShowsNNInItsColour) {
  // The course is created without a teacher, yet the class plan still draws a line in his place.
  TTermin* t = w.lesson({w.k5b}, w.ma, nullptr, w.r1, 5, 1, 1);
  fill(w.k5b, 0, 0);
  const TTextLine* nn = line(*itemsOf(grid, t).at(0), "N.N.");
  ASSERT_TRUE(nn);
  EXPECT_EQ(nn->Color(), w.env.Farben.NN);
}

TEST_F(WochenplanTest, SymbolsMarkBlocksPinnedLocksAndWeeks) {
  // Two classes on one course bring the block symbol.
  TTermin* two = w.lesson({w.k5a, w.k5b}, w.ma, w.kra, w.r1, 4, 1, 1);
  two->SetFixiert(true);
  // Switching off a single week makes the course irregular, which brings the week symbol; the lock
  // gets the same symbol from its week number.
  two->GetElement()->SetWocheAktiv(3, false);
  TSperrung* lock = w.k5a->GetSperrung();
  TTermin* locked = lock->AddTerminAt(TTagPosition{4, 5, 0}, TDauer{1, 0}, false, nullptr, nullptr);
  locked->WochenNr = 2;
  fill(w.k5a, 0, 0);
  TScheduleGridItem* it = itemsOf(grid, two).at(0);
  EXPECT_TRUE(hasSymbol(*it, plansymbol::Block, saTop));
  EXPECT_TRUE(hasSymbol(*it, plansymbol::Fixiert, saTop));
  EXPECT_TRUE(hasSymbol(*it, plansymbol::Woche, saTop));
  TScheduleGridItem* l = itemsOf(grid, locked).at(0);
  EXPECT_EQ(l->Color(), w.env.Farben.Gesperrt);
  // Locks have overlap group 0, while an ordinary lesson has group 1.
  EXPECT_EQ(l->OverlappedGroup(), 0);
  EXPECT_TRUE(hasSymbol(*l, plansymbol::Sperrung, saTop));
  EXPECT_TRUE(hasSymbol(*l, plansymbol::Woche, saTop));
  // In a given week the weekly symbol goes: the week is what is shown.
  fill(w.k5a, 1, 0);
  // The week is only passed here, not selected, and that is enough to drop the symbol.
  EXPECT_FALSE(hasSymbol(*itemsOf(grid, two).at(0), plansymbol::Woche, saTop));
}

TEST_F(WochenplanTest, MarkLinesAndSupervisionLabels) {
  w.e.AddMarkLine(3, 1, 255);
  w.aufsicht(w.mue, w.hof, 2, 2);  // the break after position 2, before position 3
  fill(w.mue, 0, 0);
  ASSERT_EQ(grid.MarkerLines().Count(), 1);
  // The mark line is entered for position 3 and drawn at row 2, because rows count from 0.
  EXPECT_EQ(grid.MarkerLines()[0].Row, 2);
  EXPECT_TRUE(grid.ShowLabel());
  ASSERT_EQ(grid.Labels().Count(), 1);
  EXPECT_EQ(grid.Labels()[0].Text, "HOF");
  EXPECT_EQ(grid.Labels()[0].Col, 1);
  // Slot 2 begins at 9:30, when position 3 would start, so the label of Tuesday's supervision is
  // set at column 1, row 2.
  EXPECT_EQ(grid.Labels()[0].Row, 2);
  EXPECT_EQ(grid.Labels()[0].Color, w.env.Farben.Aufsichten);
  w.e.Pausenaufsichten = false;
  // The refill has to remove the label drawn before, not just refrain from adding a new one.
  fill(w.mue, 0, 0);
  EXPECT_FALSE(grid.ShowLabel());
  EXPECT_EQ(grid.Labels().Count(), 0);
}

TEST_F(WochenplanTest, WithoutLayoutsNothingIsDrawn) {
  TScreenPlanLayouts none;
  w.env.Layouts = &none;
  fill(w.k5a, 0, 0);
  EXPECT_EQ(grid.Items().Count(), 0);
  // The columns are set up even when no layout is there to draw with.
  EXPECT_EQ(grid.ColCount(), 5);
}

TEST_F(WochenplanTest, StudentWeekShowsTheChosenCoursesOnly) {
  TSchueler* s = w.k5a->Schueler.AddNew();
  s->Nachname = "Berg";
  TKurswahl* choice = s->Kurswahlen.AddNew();
  choice->SetFach(w.ma);
  // The choice is tied to the course of MA 5a; DE 5a belongs to the same class but was not chosen,
  // so one item remains.
  choice->SetVeranstaltung(w.ma5a->GetVeranstaltung());
  w.env.AusgewaehlteWoche.Woche = 0;
  FillSchuelerplan(grid, w.plan, s, 0, w.env);
  ASSERT_EQ(grid.Items().Count(), 1);
  TScheduleGridItem& it = grid.Items()[0];
  EXPECT_EQ(it.Data, w.ma5a);
  EXPECT_EQ(it.Col(), 1);
  EXPECT_EQ(it.Row(), 2);
  EXPECT_EQ(it.Height(), 2);
  EXPECT_EQ(itemTexts(it), (std::vector<std::string>{"MA", "SCH", "R2"}));
  // No student is a valid input and empties the grid that the previous call had filled.
  FillSchuelerplan(grid, w.plan, nullptr, 0, w.env);
  EXPECT_EQ(grid.Items().Count(), 0);
}

TEST_F(WochenplanTest, RowHeadersByLabelModeWithBlockBanner) {
  auto info = std::make_unique<TBlockInfo>();
  // The block start counts like the rows, from 0: with start 2, row 2 gets the banner colour and
  // row 1 does not.
  info->Start = 2;
  info->Anzahl = 2;
  info->Farbe = clYellow;
  w.k5a->Blockinformationen.Add(std::move(info));
  w.e.SetTrennlinie(1, clRed);
  struct Case {
    int mode, row;
    const char* text;
  } cases[] = {{0, 0, "1"}, {1, 1, "08:45"}, {2, 2, "3\\n09:30"}};
  for (const Case& c : cases) {
    w.e.ErsteSpalte = c.mode;
    // Marker values show what the call writes: the line colour becomes red after row 1 and 0
    // elsewhere, the banner colour changes only inside the block.
    TColor horz = 7, banner = 9;
    std::string text;
    GetKlassenPositionHeader(w.plan, w.k5a, c.row, horz, banner, text);
    // Row 1 starts 45 minutes after 8:00, row 2 another 45 minutes later, which gives 08:45 and
    // 09:30.
    EXPECT_EQ(text, c.text);
    EXPECT_EQ(horz, c.row == 1 ? clRed : 0);
    EXPECT_EQ(banner, c.row == 2 ? clYellow : 9);
  }
  fill(w.k5a, 0, 0);
  EXPECT_EQ(grid.LeftBannerWidth(), 6);
  fill(w.k5b, 0, 0);
  // Class 5b has no blocks, so the width left by the fill for 5a has to go back to 0.
  EXPECT_EQ(grid.LeftBannerWidth(), 0);
}

}  // namespace

}  // namespace tessera
