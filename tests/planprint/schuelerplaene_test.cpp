// Student timetables: the cells of a student's grid, its headers, the heading block, one grid
// per student and a grid continued on a further page.
#include "planprint/schuelerplaene.h"

#include <gtest/gtest.h>

#include "model/plan.h"
#include "model/plandaten.h"
#include "model/plandaten_termin.h"
#include "model/stammdaten_faecher.h"
#include "model/stammdaten_klassen.h"
#include "model/stammdaten_lehrer.h"
#include "model/stammdaten_raeume.h"
#include "print_fixture.h"
#include "samples/sampleplans.h"

namespace tessera {

namespace {

// Base for the timetable tests: a plan with one class, one subject and one student, and a format
// for five days and six positions. Tests add lessons, adjust the format and then either call
// BuildGrid to look at cells alone or BuildDocument to look at finished pages. The job gets the
// format in its constructor, so the tests finish their changes to it first.
class StudentPlans : public PrintTest {
 protected:
  StudentPlans() {
    plan.Eigenschaft().StdProTag = 8;
    klasse->Kuerzel = "Q1";
    fach->Kuerzel = "M";
    student->Nachname = "Arslan";
    student->Vorname = "Ece";
    format.Typ = dftSchuelerplan;
    // These day numbers start at 0 and include both ends, which gives five columns. The day passed
    // to lesson starts at 1, so day 2 lands in column 1.
    format.TagVon = 0;
    format.TagBis = 4;
    format.PosVon = 1;
    format.PosBis = 6;
    // The grid reaches down at least to this position. With the same value as PosBis it adds no
    // rows.
    format.PosMin = 6;
  }
  // A course of the class chosen by the student, with one appointment.
  TTermin* lesson(int tag, int pos, int positions, bool chosen = true) {
    // Each call makes a new course, so two calls with the same time give two parallel lessons
    // rather than one. Without the entry in Kurswahlen the course belongs to the class but not to
    // the student's timetable.
    TVeranstaltung* v = plan.Elementliste().AddVeranstaltung();
    v->SetFach(fach);
    v->AddKlasse(klasse);
    if (chosen) student->Kurswahlen.AddNew()->SetVeranstaltungNode(v);
    return v->AddTerminAt(TTagPosition{uint8_t(tag), pos, 0}, TDauer{positions, 0}, false,
                          nullptr, nullptr);
  }
  // The pointers lead into the job's own cell collection, so use them only while the job lives and
  // before its grid is built again.
  std::vector<const TlumenCell*> cells(const TSchuelerPlanDruckenModul& job) {
    std::vector<const TlumenCell*> out;
    for (int i = 0; i < job.GridOutput.Cells.Count(); ++i) out.push_back(&job.GridOutput.Cells.Items(i));
    return out;
  }

  // The order of these members matters: klasse and fach are created from plan, and student from
  // klasse, by initialisers that run in the order of declaration.
  Plan plan;
  TKlasse* klasse = plan.Klassen().AddNew();
  TFach* fach = plan.Faecher().AddNew();
  TSchueler* student = klasse->Schueler.AddNew();
  TPlanDruckformat format;
};

}  // namespace

TEST_F(StudentPlans, DoubleLessonIsOneCellHorizontallyAndTwoVertically) {
  lesson(2, 3, 2);
  lesson(4, 1, 1, false);  // not chosen: not printed
  for (const TBlockausrichtung b : {baHorizontal, baVertikal}) {
    format.Blockausrichtung = b;
    TSchuelerPlanDruckenModul job(format, "");
    // BuildGrid is called directly here, so the test itself sets the orientation that belongs to
    // the format's block direction.
    job.GridOutput.CellOrientation = b == baVertikal ? goVertical : goHorizontal;
    job.BuildGrid(*student);
    const auto c = cells(job);
    if (b == baHorizontal) {
      ASSERT_EQ(c.size(), 1u);
      EXPECT_EQ(c[0]->Col, 1);
      // Position 3 counted from PosVon 1 gives row 2. The horizontal grid keeps the double lesson
      // as one cell of length 2; the vertical one splits it into rows 2 and 3.
      EXPECT_EQ(c[0]->Row, 2);
      EXPECT_EQ(c[0]->Length, 2);
    } else {
      ASSERT_EQ(c.size(), 2u);
      EXPECT_EQ(c[0]->Row, 2);
      EXPECT_EQ(c[1]->Row, 3);
      EXPECT_EQ(c[1]->Length, 1);
    }
    EXPECT_EQ(job.GridOutput.ColCount, 5);
    EXPECT_EQ(job.GridOutput.RowCount, 6);
  }
}

TEST_F(StudentPlans, RowsCountFromTheFirstUnitOfTheFirstPrintedPosition) {
  // Each position now spans two grid rows, so rows and lengths count units: position 4 gives (4 -
  // 2) * 2 = 4, and a single lesson has length 2.
  plan.Eigenschaft().EinheitenProStd = 2;
  format.PosVon = 2;
  format.Blockausrichtung = baHorizontal;
  lesson(1, 2, 1);  // the first printed position: row 0
  lesson(1, 4, 1);  // two positions further: row 4
  TSchuelerPlanDruckenModul job(format, "");
  job.GridOutput.CellOrientation = goHorizontal;
  job.BuildGrid(*student);
  const auto c = cells(job);
  ASSERT_EQ(c.size(), 2u);
  EXPECT_EQ(c[0]->Row, 0);
  EXPECT_EQ(c[1]->Row, 4);
  EXPECT_EQ(c[0]->Length, 2);
  // Positions 2 to 6 have one header each, as long as the two units of the position.
  ASSERT_EQ(job.GridOutput.VertHeaderBands.Items(0).Headers.Count(), 5);
  EXPECT_EQ(job.GridOutput.VertHeaderBands.Items(0).Headers.Items(0).Length, 2);
}

TEST_F(StudentPlans, PageOfAStudentWithHeadingStackedLanesAndMinimumRows) {
  TLehrer* t1 = plan.Lehrer().AddNew();
  t1->Kuerzel = "BER";
  TRaum* raum = plan.Raeume().AddNew();
  raum->Kuerzel = "R12";
  klasse->SetLehrer2(t1);
  klasse->SetRaum(raum);
  lesson(1, 1, 1);
  lesson(1, 1, 1);  // the same time: a second lane in the row
  format.PosMin = 9;  // beyond PosBis: empty rows down to it
  format.Blockausrichtung = baVertikal;
  SetElement(format.Optionen, pdoZusatzinfosDrucken, true);
  // The subject label must be visible and have a size, because the lanes are found below by its
  // printed text.
  format.PlanLayout.Termine.FachKuerzel.Sichtbar = true;
  format.PlanLayout.Termine.FachKuerzel.Breite = 200;
  format.PlanLayout.Termine.FachKuerzel.Hoehe = 50;
  format.Bemerkung.Text = "Stand Montag";
  TSchuelerPlanDruckenModul job(format, "");
  job.BuildDocument({student}, "Bitte prüfen");
  // From position 1 down to PosMin 9, although PosBis is still 6.
  EXPECT_EQ(job.GridOutput.RowCount, 9);
  ASSERT_EQ(job.Output.Metafiles().GetCount(), 1);
  const TlumenPage& page = *job.Output.Metafiles().Get(0);
  EXPECT_TRUE(HasText(page, "Arslan, Ece  (Q1)"));
  EXPECT_TRUE(HasText(page, "Stand Montag"));
  EXPECT_TRUE(HasText(page, "Bitte prüfen")) << "the dialog's remark is printed";
  EXPECT_TRUE(HasText(page, "Klassenleiter(in): BER"));
  EXPECT_TRUE(HasText(page, "Klassenraum: R12"));
  // The class has a teacher and a room but the student was given no tutor, so that line is left
  // out rather than printed with an empty name.
  EXPECT_FALSE(HasText(page, "Tutor: "));
  // Two cells in row 0, the second one lane below the first.
  int fachTexts = 0;
  std::vector<int> tops;
  for (const TlumenPageOp& op : page.Ops)
    if (op.Kind == TlumenOpKind::Text && op.Text == "M") {
      ++fachTexts;
      tops.push_back(op.Rect.Top);
    }
  ASSERT_EQ(fachTexts, 2);
  // Both lessons share one grid row, so only the height of a lesson cell separates them.
  EXPECT_EQ(tops[1] - tops[0], format.PlanLayout.Termine.Hoehe);
}

TEST_F(StudentPlans, LessonCellsAreFilledWithThePlanColourWhenTheFormatSaysSo) {
  // The three colours differ from each other and from white, so a fill shows where its colour was
  // taken from.
  const TColor formatColour = TColor(0xC0FFC0), subjectColour = TColor(0x3040F0);
  const TColor blockPartnerColour = TColor(0x00A0A0);
  fach->Farbe = subjectColour;
  // The subject's colour counts as a background only with this flag. The second subject gets a
  // colour without it, so blockPartnerColour must not turn up in either case.
  fach->Hintergrund = true;
  TFach* other = plan.Faecher().AddNew();  // no colour of its own
  other->Kuerzel = "D";
  other->Farbe = blockPartnerColour;
  lesson(1, 1, 1);
  TVeranstaltung* deutsch = plan.Elementliste().AddVeranstaltung();
  deutsch->SetFach(other);
  deutsch->AddKlasse(klasse);
  student->Kurswahlen.AddNew()->SetVeranstaltungNode(deutsch);
  deutsch->AddTerminAt(TTagPosition{2, 1, 0}, TDauer{1, 0}, false, nullptr, nullptr);
  // A course of the student's block that he did not choose, printed with the whole block.
  TBlock* block = plan.Blockliste().AddNew(klasse, 0);
  // The first choice is the course made by the lesson call above, since the German course was
  // added to the choices after it.
  TVeranstaltung* chosen = student->Kurswahlen[0]->GetVeranstaltung();
  chosen->SetBlock(block);
  TVeranstaltung* partner = plan.Elementliste().AddVeranstaltung();
  partner->SetFach(other);
  partner->AddKlasse(klasse);
  partner->SetBlock(block);
  partner->AddTerminAt(TTagPosition{1, 1, 0}, TDauer{1, 0}, false, nullptr, nullptr);
  // Without this option the partner course, which the student did not choose, would have no cell
  // and the lists below would be one entry too long.
  SetElement(format.Optionen, pdoGanzeBlockungenDrucken, true);
  format.PlanLayout.Termine.Hintergrund = formatColour;
  // Empty fields and both header bands are white, so the filter on non-white fills further down
  // leaves the lesson cells only.
  format.PlanLayout.Termine.LeerTerminfarbe = clWhite;
  format.PlanLayout.Tage.Hintergrund = clWhite;
  format.PlanLayout.Positionen.Hintergrund = clWhite;

  struct Case {
    bool ausPlan;
    std::vector<TColor> fills;  // of the cells in cell order
  } cases[] = {
      {false, {formatColour, formatColour, formatColour}},
      // The subject's own colour; the block partner takes the chosen course's; German has
      // no background flag and falls back to the format's colour.
      {true, {subjectColour, subjectColour, formatColour}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ausPlan);
    format.PlanLayout.Termine.HintergrundAusPlan = c.ausPlan;
    TSchuelerPlanDruckenModul job(format, "");
    job.BuildDocument({student}, "");
    std::vector<TColor> cellColours;
    for (const TlumenCell* cell : cells(job)) cellColours.push_back(cell->Color);
    EXPECT_EQ(cellColours, c.fills);
    // The page fills each lesson cell with its colour.
    std::vector<TColor> filled;
    for (const TlumenPageOp* op : OpsOf(*job.Output.Metafiles().Get(0), TlumenOpKind::Fill))
      if (op->Brush.Color != clWhite) filled.push_back(op->Brush.Color);
    // Both lists are sorted because the order of drawing need not be the order of the cells.
    // Duplicates remain, so the number of fills is compared too.
    std::sort(filled.begin(), filled.end());
    std::vector<TColor> expected = c.fills;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(filled, expected);
  }
}

TEST_F(StudentPlans, StudentWithoutChoicesGetsHeadersAndAnEmptyGrid) {
  // The class has this lesson but the student did not choose it, so it must not appear; the
  // heading and the period captions are printed all the same.
  lesson(1, 1, 1, false);
  TSchuelerPlanDruckenModul job(format, "");
  job.BuildDocument({student}, "");
  EXPECT_EQ(job.GridOutput.Cells.Count(), 0);
  const TlumenPage& page = *job.Output.Metafiles().Get(0);
  EXPECT_TRUE(HasText(page, "Arslan, Ece  (Q1)"));
  EXPECT_TRUE(HasText(page, "1."));
}

// A timetable longer than its page goes on under its heading marked as continued, with its days
// above and its periods beside it; the remarks stand on its first page only.
TEST_F(StudentPlans, ContinuedTimetableNamesItsStudentDaysAndPeriods) {
  lesson(1, 1, 1);
  // A lesson in the last period puts content on the continued part of the grid as well.
  lesson(3, 8, 1);
  format.PosBis = format.PosMin = 8;
  format.Bemerkung.Text = "Stand Montag";
  // The top margin becomes 2570, which leaves 400 of the page height including the bottom margin,
  // too little for eight periods.
  format.Seitenraender.ObererRand = 2970 - 100 - 300;  // room for the heading and a few rows
  for (const TBlockausrichtung b : {baHorizontal, baVertikal}) {
    SCOPED_TRACE(int(b));
    format.Blockausrichtung = b;
    TSchuelerPlanDruckenModul job(format, "");
    job.BuildDocument({student}, "Bitte prüfen");
    const TlumenMetafiles& pages = job.Output.Metafiles();
    ASSERT_GE(pages.GetCount(), 2);
    const TlumenGridHeaders& days = job.GridOutput.HorzHeaderBands.Items(0).Headers;
    std::vector<std::string> periods;
    for (int p = 0; p < pages.GetCount(); ++p) {
      SCOPED_TRACE(p);
      const TlumenPage& page = *pages.Get(p);
      // HasText compares whole texts, so the plain heading is not found inside the one marked as
      // continued.
      EXPECT_EQ(HasText(page, "Arslan, Ece  (Q1)"), p == 0);
      EXPECT_EQ(HasText(page, "Arslan, Ece  (Q1) (Fortsetzung)"), p > 0);
      EXPECT_EQ(HasText(page, "Stand Montag"), p == 0);
      EXPECT_EQ(HasText(page, "Bitte prüfen"), p == 0);
      for (int d = 0; d < days.Count(); ++d) EXPECT_TRUE(HasText(page, days.Items(d).Caption)) << d;
      // Picks out captions of one character and a dot, which is enough for periods 1 to 8; a
      // caption such as "10." would be missed.
      for (const std::string& text : page.Texts())
        if (text.size() == 2 && text[1] == '.') periods.push_back(text);
    }
    // Each period once, in order, over the pages.
    EXPECT_EQ(periods, (std::vector<std::string>{"1.", "2.", "3.", "4.", "5.", "6.", "7.", "8."}));
    // Together with the list above this proves that the periods are really spread over the pages
    // and not all printed on one.
    EXPECT_FALSE(HasText(*pages.Get(0), "8."));
    EXPECT_FALSE(HasText(*pages.Get(pages.GetCount() - 1), "1."));
  }
}

TEST_F(StudentPlans, SampleYearGroupPrintsOneGridPerStudent) {
  // The students come from this sample plan; of the fixture only the format is used.
  std::unique_ptr<Plan> sample = samples::MakeSmallPlan();
  TKlasse* q1 = nullptr;
  for (int i = 0; i < sample->Klassen().Count(); ++i)
    if (sample->Klassen()[i]->Kuerzel == "Q1") q1 = sample->Klassen()[i];
  ASSERT_NE(q1, nullptr);
  std::vector<TSchueler*> students = {q1->Schueler[0], q1->Schueler[1], q1->Schueler[2]};
  // The placeholder is replaced by the page number, which runs on over the students instead of
  // starting again for each.
  format.Kopfzeile.Text = "Stundenplan <Page>";
  TSchuelerPlanDruckenModul job(format, "");
  job.BuildDocument(students, "");
  const TlumenMetafiles& pages = job.Output.Metafiles();
  ASSERT_EQ(pages.GetCount(), 3);
  for (int p = 0; p < 3; ++p) {
    const TlumenPage& page = *pages.Get(p);
    EXPECT_TRUE(HasText(page, students[std::size_t(p)]->GetName() + "  (Q1)")) << p;
    EXPECT_TRUE(HasText(page, "Stundenplan " + std::to_string(p + 1)));
    EXPECT_FALSE(OpsOf(page, TlumenOpKind::Fill).empty());
  }
  // The fills checked above need not come from lesson cells, so the first student's grid is built
  // on its own and its cells are counted.
  job.BuildGrid(*students[0]);
  EXPECT_GT(job.GridOutput.Cells.Count(), 0) << "the sample's students have lessons";
}

}  // namespace tessera
