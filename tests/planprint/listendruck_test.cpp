// The list print jobs, checked on their recorded pages: columns and cells, page breaks, one
// header and one footer per page, the gap between course tables, the master-data fields.
#include "planprint/listendruck.h"

#include <gtest/gtest.h>

#include "model/plan.h"
#include "model/plandaten.h"
#include "model/stammdaten_faecher.h"
#include "model/stammdaten_klassen.h"
#include "model/stammdaten_lehrer.h"
#include "model/stammdaten_raeume.h"
#include "print_fixture.h"
#include "samples/sampleplans.h"

namespace tessera {

namespace {

// rfind with position 0 can match at the start alone, which makes it a test for a prefix. Longer
// texts count too: the prefix "Kopf Seite 1" would also match "Kopf Seite 12".
int CountTextsStarting(const TlumenPage& page, const std::string& prefix) {
  int n = 0;
  for (const std::string& t : page.Texts()) n += t.rfind(prefix, 0) == 0 ? 1 : 0;
  return n;
}

// Gives null when the plan has no such class; the fixture stores the result as it is, so each test
// that uses it asserts it first.
TKlasse* Q1(Plan& plan) {
  for (int i = 0; i < plan.Klassen().Count(); ++i)
    if (plan.Klassen()[i]->Kuerzel == "Q1") return plan.Klassen()[i];
  return nullptr;
}

// Every course event of the class with participants, in link order.
std::vector<TKurslistenEintrag> ChosenCourses(TKlasse& k) {
  std::vector<TKurslistenEintrag> items;
  for (int i = 0; i < k.VeranstaltungCount(); ++i) {
    // The class's elements need not all be courses; the cast gives null for the others and they
    // are skipped.
    auto* v = dynamic_cast<TVeranstaltung*>(k.Elemente.GetNode(i));
    // The comma in the condition below runs the call that fills this list, drops its result and
    // then lets the list's emptiness decide. The check of v comes first, as the call dereferences
    // it.
    TTeilnehmerListe list;
    if (v && (GetTeilnehmerListe(*v, list), !list.empty())) items.push_back({v, nullptr});
  }
  return items;
}

// The right edge of a table's last column.
int ColumnsRight(const TlumenTable& t) {
  int width = 0;
  for (int c = 0; c < t.Columns.Count(); ++c) width += t.Columns.Items(c).Width;
  return t.BorderLeft + width;
}

// Gives each test its own sample plan and a format whose header and footer can be recognised: on
// page 1 of a job for "/plaene/lindenhain.tsr" they read "Kopf Seite 1" and "Fuß lindenhain.tsr".
// Tests change the format before they create a job.
class ListJobs : public PrintTest {
 protected:
  ListJobs() : plan(samples::MakeSmallPlan()), q1(Q1(*plan)) {
    format.Kopfzeile.Text = "Kopf Seite <Page>";
    format.Fusszeile.Text = "Fuß <Filename>";
  }
  // Has to stay declared before q1: members are initialised in this order, and q1 is looked up in
  // the finished plan.
  std::unique_ptr<Plan> plan;
  TKlasse* q1;
  TListeDruckformat format{"Liste"};
};

}  // namespace

TEST_F(ListJobs, StudentListHasOneChoiceColumnPerChoiceAndItsHeaderOncePerPage) {
  ASSERT_NE(q1, nullptr);
  std::vector<TSchueler*> students;
  for (int i = 0; i < q1->Schueler.Count(); ++i) students.push_back(q1->Schueler[i]);
  TSchuelerlisteDruckenModul job(format, "/plaene/lindenhain.tsr");
  job.BuildDocument(students, "Q1");
  const TlumenTable& t = job.TableOutput;
  // Three fixed columns come first, so with 4 choices there are 7 columns, and columns 3 to 6 have
  // the captions "1" to "4". The first student stands for all here; how differing numbers of
  // choices are handled has its own test below.
  const int choices = students.front()->Kurswahlen.Count();
  ASSERT_GT(choices, 0);
  ASSERT_EQ(t.Columns.Count(), 3 + choices);
  EXPECT_EQ(t.Columns.Items(3).Caption, "1");
  EXPECT_EQ(t.Columns.Items(2 + choices).Caption, std::to_string(choices));
  EXPECT_TRUE(t.Columns.Items(0).CaptionFont.Style & fsItalic);
  EXPECT_FALSE(t.Columns.Items(0).Font.Style & fsItalic);

  const TlumenMetafiles& pages = job.Output.Metafiles();
  ASSERT_GE(pages.GetCount(), 1);
  const TlumenPage& first = *pages.Get(0);
  EXPECT_TRUE(HasText(first, "Schülerliste - Jahrgang Q1"));
  EXPECT_TRUE(HasText(first, "1."));
  EXPECT_TRUE(HasText(first, students[0]->Nachname));
  EXPECT_TRUE(HasText(first, KurswahlText(*students[0]->Kurswahlen[0],
                                          plan->SchluesselVerzeichnisse())));
  for (int p = 0; p < pages.GetCount(); ++p) {
    const TlumenPage& page = *pages.Get(p);
    EXPECT_EQ(CountTextsStarting(page, "Kopf Seite " + std::to_string(p + 1)), 1) << p;
    EXPECT_EQ(CountTextsStarting(page, "Fuß lindenhain.tsr"), 1) << p;
    EXPECT_TRUE(HasText(page, "Nachname")) << "caption row on every page";
    // A further page does not repeat the plain heading; there it carries the mark "(Fortsetzung)",
    // which the test of continued tables checks.
    if (p > 0) {
      EXPECT_FALSE(HasText(page, "Schülerliste - Jahrgang Q1"));
    }
  }
  // Every student is printed once, in order, over all pages.
  int rows = 0;
  // The counter is also the index of the row expected next: a text moves it on only if it is
  // exactly that row's number. A missing or misplaced number stops it, and the comparison with the
  // number of students then fails.
  for (int p = 0; p < pages.GetCount(); ++p)
    for (const std::string& text : pages.Get(p)->Texts())
      rows += text == RowNumberText(rows) ? 1 : 0;
  EXPECT_EQ(rows, int(students.size()));
  // The rows end at the last choice column: no empty column up to the right margin.
  const int right = ColumnsRight(t);
  EXPECT_LT(right, job.Output.PaperWidth() - t.BorderRight);
  for (int p = 0; p < pages.GetCount(); ++p)
    for (const TlumenPageOp* op : OpsOf(*pages.Get(p), TlumenOpKind::Frame)) EXPECT_EQ(op->Rect.Right, right) << p;
}

TEST_F(ListJobs, CourseTablesShareAPageEightMillimetresApartUnderOneHeaderAndFooter) {
  ASSERT_NE(q1, nullptr);
  const std::vector<TKurslistenEintrag> items = ChosenCourses(*q1);
  ASSERT_GE(items.size(), 4u);
  TKurslisteDruckenModul job(format, "/plaene/lindenhain.tsr");
  job.BuildDocument(items, *q1);
  const TlumenMetafiles& pages = job.Output.Metafiles();
  // Fewer pages than courses means that at least one page holds more than one table; otherwise the
  // check of the gap could pass without having compared anything.
  ASSERT_LT(pages.GetCount(), int(items.size())) << "several tables share a page";
  int headings = 0;
  for (int p = 0; p < pages.GetCount(); ++p) {
    const TlumenPage& page = *pages.Get(p);
    EXPECT_EQ(CountTextsStarting(page, "Kopf Seite"), 1) << p;
    EXPECT_EQ(CountTextsStarting(page, "Fuß"), 1) << p;
    // Each table on the page starts 8 mm below the last row of the one before it.
    int lastBottom = -1;
    const TlumenPageOp* footer = nullptr;
    // The operations are walked in recorded order, so lastBottom is the lower edge of the latest
    // row when a heading turns up. Positions are in tenths of a millimetre: after a row ending at
    // 1000 the next heading has to start at 1080. The first heading of a page has no row before it
    // and is not compared.
    for (const TlumenPageOp& op : page.Ops) {
      if (op.Kind == TlumenOpKind::Frame) lastBottom = op.Rect.Bottom;
      if (op.Kind == TlumenOpKind::Text && op.Text.rfind("Fuß", 0) == 0) footer = &op;
      if (op.Kind == TlumenOpKind::Text && op.Text.rfind("Kursliste ", 0) == 0) {
        headings += op.Text.ends_with(" (Fortsetzung)") ? 0 : 1;
        if (lastBottom >= 0) {
          EXPECT_EQ(op.Rect.Top, lastBottom + 80) << op.Text;
        }
      }
    }
    ASSERT_NE(footer, nullptr);
    // After the loop lastBottom belongs to the last row on the page. On a page without rows it is
    // -1 and the check holds.
    EXPECT_LE(lastBottom, footer->Rect.Top) << "no row runs into the footer, page " << p;
  }
  EXPECT_EQ(headings, int(items.size()));
  TVeranstaltung& v = *items.front().Veranstaltung;
  EXPECT_TRUE(HasText(*pages.Get(0), "Kursliste " + v.GetKursKuerzel() + " - Jahrgang " +
                                         v.GetKlassenText()));
  if (v.GetLehrer()) {
    EXPECT_TRUE(HasText(*pages.Get(0), v.GetLehrer()->GetName()));
  }
  EXPECT_TRUE(job.TableOutput.Columns.Items(0).CaptionFont.Style & fsBold);
}

// Wherever a page ends, every course keeps its heading, on the page of its first rows.
TEST_F(ListJobs, CourseHeadingsStayWithTheirFirstRowsAtEveryPageEnd) {
  ASSERT_NE(q1, nullptr);
  std::vector<TKurslistenEintrag> items = ChosenCourses(*q1);
  // The minimum matters: resize to a larger size would append entries without course or subject.
  items.resize(std::min<std::size_t>(items.size(), 6));
  bool umbrochen = false;
  // Each step lowers the top of the page by 2 mm, which gives 56 layouts whose page ends fall at
  // different places in the tables.
  for (int oben = 1200; oben <= 2300; oben += 20) {
    format.Seitenraender.ObererRand = oben;
    TKurslisteDruckenModul job(format, "");
    job.BuildDocument(items, *q1);
    const TlumenMetafiles& pages = job.Output.Metafiles();
    // Shows that the sweep reached tight layouts: with six courses at least one margin has to need
    // more than three pages. If the sample shrank, the heading checks could pass without a
    // difficult page end, and this flag would stay false.
    umbrochen = umbrochen || pages.GetCount() > int(items.size()) / 2;
    int headings = 0;
    for (int p = 0; p < pages.GetCount(); ++p) {
      // The number of row frames since the last heading on this page, or -1 while there was none.
      // The caption row has a frame too, so 2 means captions and at least one row. A heading
      // followed by captions alone would leave 1 and fail at the next heading or at the end of the
      // page.
      int frames = -1;
      for (const TlumenPageOp& op : pages.Get(p)->Ops) {
        if (op.Kind == TlumenOpKind::Text && op.Text.rfind("Kursliste ", 0) == 0) {
          EXPECT_TRUE(frames < 0 || frames >= 2) << oben << " page " << p;
          // A continued table repeats its heading marked: each course is counted once.
          if (!op.Text.ends_with(" (Fortsetzung)")) ++headings;
          frames = 0;
        } else if (op.Kind == TlumenOpKind::Frame && frames >= 0) {
          ++frames;
        }
      }
      // The last table of the page has no heading after it, so it is checked here, at the very
      // place where a heading could be left alone.
      EXPECT_TRUE(frames < 0 || frames >= 2) << oben << " page " << p;
    }
    EXPECT_EQ(headings, int(items.size())) << oben;
  }
  EXPECT_TRUE(umbrochen);
}

TEST_F(ListJobs, NewPagePerCourseStartsEveryTableAtTheTopOfItsOwnPage) {
  ASSERT_NE(q1, nullptr);
  std::vector<TKurslistenEintrag> items = ChosenCourses(*q1);
  // Relies on the sample having at least three such courses, as a shorter list would be filled up
  // with empty entries.
  items.resize(3);
  format.NeueSeite = true;
  TKurslisteDruckenModul job(format, "");
  job.BuildDocument(items, *q1);
  const TlumenMetafiles& pages = job.Output.Metafiles();
  ASSERT_EQ(pages.GetCount(), 3);
  int footerTop = -1;
  for (int p = 0; p < 3; ++p) {
    const TlumenPage& page = *pages.Get(p);
    // The prefix also matches a continued heading, so a table running over into the next course's
    // page would be counted.
    EXPECT_EQ(CountTextsStarting(page, "Kursliste "), 1) << p;
    const TlumenPageOp* head = TextOp(page, "Kopf Seite " + std::to_string(p + 1));
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->Rect.Top, format.Seitenraender.ObererRand);
    for (const TlumenPageOp& op : page.Ops)
      if (op.Kind == TlumenOpKind::Text && op.Text.rfind("Fuß", 0) == 0) {
        // The footer stands at the same place on every page.
        if (footerTop < 0) footerTop = op.Rect.Top;
        EXPECT_EQ(op.Rect.Top, footerTop) << p;
      }
  }
}

TEST_F(ListJobs, SubjectTablesListTheYearGroupsStudentsWhoChoseIt) {
  ASSERT_NE(q1, nullptr);
  TFach* fach = q1->Schueler[0]->Kurswahlen[0]->GetFach();
  ASSERT_NE(fach, nullptr);
  TKurslisteDruckenModul job(format, "");
  // An entry without a course but with a subject asks for everyone in the class who chose that
  // subject, whatever their course.
  job.BuildDocument({{nullptr, fach}}, *q1);
  const TlumenPage& page = *job.Output.Metafiles().Get(0);
  EXPECT_TRUE(HasText(page, "Kursliste " + fach->Kuerzel + " - Jahrgang Q1"));
  int chose = 0;
  for (int i = 0; i < q1->Schueler.Count(); ++i)
    chose += q1->Schueler[i]->Kurswahlen.FindByFach(fach) ? 1 : 0;
  // RowNumberText takes an index from 0. With 12 students the number for index 11 has to be on the
  // page and the one for index 12 must not be. Only the first page is searched, so the table has
  // to fit on it.
  EXPECT_TRUE(HasText(page, RowNumberText(chose - 1)));
  EXPECT_FALSE(HasText(page, RowNumberText(chose)));
  EXPECT_TRUE(HasText(page, "Q1")) << "the Jahrgang column";
}

TEST(ListTexts, ChoiceShowsUnusualLessonKindAndSubjectStatus) {
  Plan plan;
  plan.SchluesselVerzeichnisse().SetDefaults();
  // The loops below fill both lists up as far as the cases index them, to entry 3 of the kinds and
  // entry 1 of the statuses, however many the defaults bring.
  TSchluesselVerzeichnis& arten = plan.SchluesselVerzeichnisse().Unterrichtsarten();
  TSchluesselVerzeichnis& stati = plan.SchluesselVerzeichnisse().Fachstatus();
  while (arten.Count() < 4) arten.Append()->Kuerzel = "U" + std::to_string(arten.Count());
  while (stati.Count() < 2) stati.Append()->Kuerzel = "S" + std::to_string(stati.Count());
  TKlasse* k = plan.Klassen().AddNew();
  TFach* m = plan.Faecher().AddNew();
  m->Kuerzel = "M";
  TSchueler* s = k->Schueler.AddNew();
  TKurswahl* w = s->Kurswahlen.AddNew();
  w->SetFach(m);
  struct Case {
    int art, status;
    std::string suffix;
  };
  // A value of -1 stands for none. Kind 2 and status 0 are the usual ones and add nothing; any
  // other tried here adds a comma and its short name, the kind before the status. So {3, 1} ends
  // in the short names of arten[3] and stati[1], in that order.
  const Case cases[] = {{-1, -1, ""},
                        {2, 0, ""},
                        {3, 0, ", " + arten[3]->Kuerzel},
                        {2, 1, ", " + stati[1]->Kuerzel},
                        {3, 1, ", " + arten[3]->Kuerzel + ", " + stati[1]->Kuerzel}};
  for (const Case& c : cases) {
    w->SetUnterrichtsart(c.art < 0 ? nullptr : arten[c.art]);
    w->SetFachstatus(c.status < 0 ? nullptr : stati[c.status]);
    EXPECT_EQ(KurswahlText(*w, plan.SchluesselVerzeichnisse()), w->GetKursText() + c.suffix)
        << c.art << "/" << c.status;
  }
}

TEST_F(ListJobs, StudentsWithZeroThreeAndFiveChoicesGiveFiveColumns) {
  Plan own;
  TKlasse* k = own.Klassen().AddNew();
  TFach* f = own.Faecher().AddNew();
  f->Kuerzel = "D";
  std::vector<TSchueler*> students;
  for (int n : {0, 3, 5}) {
    TSchueler* s = k->Schueler.AddNew();
    s->Nachname = "S" + std::to_string(n);
    for (int i = 0; i < n; ++i) s->Kurswahlen.AddNew()->SetFach(f);
    students.push_back(s);
  }
  TSchuelerlisteDruckenModul job(format, "");
  job.BuildDocument(students, "11");
  // Three fixed columns and as many choice columns as the student with the most choices has: 3 + 5
  // = 8. Counting the first student alone would give 3.
  ASSERT_EQ(job.TableOutput.Columns.Count(), 8);
  std::string text;
  job.TableOutput.OnGetItem(job.TableOutput, 3, 0, text);
  EXPECT_EQ(text, "") << "the first student's choice cells are empty";
  text.clear();
  // Column 7 is the fifth choice column and row 2 the student with five choices, so this is the
  // last cell of the table and has to be filled.
  job.TableOutput.OnGetItem(job.TableOutput, 7, 2, text);
  EXPECT_EQ(text, "D");
}

TEST_F(ListJobs, MasterDataListPrintsVisibleColumnsAndBlanksTheColourColumn) {
  TRaum* r = plan->Raeume()[0];
  // Both values have to print as blanks; they are set in the first record, which is row 0 in the
  // checks below.
  r->ID = -1;
  r->Kapazitaet = 0;
  const std::vector<TStammdatenSpalte> columns = {
      {"Kürzel", "Kuerzel", 2}, {"Farbe", "Farbe", 3}, {"Kapazität", "Kapazitaet", 5},
      {"ID", "ID", 1}, {"Langname", "Langname", 4}};
  TStammdatenDruckenModul job(format, "");
  job.BuildDocument(TStammdatenArt::Raeume, plan->Raeume(), columns, "Stand: Juni");
  const TlumenTable& t = job.TableOutput;
  ASSERT_EQ(t.Columns.Count(), 5);
  EXPECT_EQ(t.Columns.Items(0).Caption, "Kürzel");
  EXPECT_EQ(t.Columns.Items(1).Caption, "");
  const TlumenPage& page = *job.Output.Metafiles().Get(0);
  EXPECT_TRUE(HasText(page, "Räume"));
  EXPECT_TRUE(HasText(page, "Stand: Juni"));
  EXPECT_TRUE(HasText(page, r->Kuerzel));
  for (int c : {1, 2, 3}) {
    // Starts with a text so that an empty result shows the handler cleared it and did not merely
    // leave it alone.
    std::string text = "x";
    job.TableOutput.OnGetItem(job.TableOutput, c, 0, text);
    EXPECT_EQ(text, "") << c;  // colour, capacity 0, negative id
  }
  // The rows end at the last column: no empty column at the right margin.
  const int right = ColumnsRight(t);
  EXPECT_LT(right, job.Output.PaperWidth() - t.BorderRight);
  for (const TlumenPageOp* op : OpsOf(page, TlumenOpKind::Frame)) EXPECT_EQ(op->Rect.Right, right);
}

TEST_F(ListJobs, AnEmptyMasterDataListPrintsItsHeadingAndCaptionsNotABlankPage) {
  // The small sample has no hour tables: the user printing that list gets its name, the
  // header and footer and the column captions, so the sheet says the list is empty.
  ASSERT_EQ(plan->Stundentafeln().Count(), 0);
  const std::vector<TStammdatenSpalte> columns = {{"Kürzel", "Kuerzel", 2}, {"Langname", "Langname", 3}};
  TStammdatenDruckenModul job(format, "/plaene/lindenhain.tsr");
  job.BuildDocument(TStammdatenArt::Stundentafeln, plan->Stundentafeln(), columns, "Stand: Juni");
  // No rows still make one page; a job that started its page with the first row would give none.
  ASSERT_EQ(job.Output.Metafiles().GetCount(), 1);
  const TlumenPage& page = *job.Output.Metafiles().Get(0);
  for (const char* text : {"Stundentafeln", "Stand: Juni", "Kürzel", "Langname"})
    EXPECT_TRUE(HasText(page, text)) << text;
  EXPECT_EQ(CountTextsStarting(page, "Kopf Seite 1"), 1);
  EXPECT_EQ(OpsOf(page, TlumenOpKind::Frame).size(), 1u);  // the caption row alone
}

// A table printed across pages repeats its heading on every further page, marked as
// continued, with the lines that name it (a course's teacher) but not the remarks, under its
// caption row; every row is printed once, in order, the first of each page with all its values.
// Every list kind, with the page end falling at different rows.
TEST_F(ListJobs, ContinuedTablesNameWhatTheirRowsBelongTo) {
  ASSERT_NE(q1, nullptr);
  // The size 14 is also what ReadTablePages is given below, so the two have to be changed
  // together.
  format.Ueberschrift = TFormatFont("Arial", 14, fsBold);
  format.Bemerkung.Text = "Stand: Juni";
  std::vector<TSchueler*> students;
  for (int i = 0; i < q1->Schueler.Count(); ++i) students.push_back(q1->Schueler[i]);
  // The course with the most participants, and the subject of the first choice.
  TVeranstaltung* kurs = nullptr;
  // Starting at 0 and comparing with > leaves out courses without participants and keeps the first
  // of several equally large ones. A teacher is required because the course case below expects the
  // teacher's name on continued pages.
  std::size_t most = 0;
  for (const TKurslistenEintrag& e : ChosenCourses(*q1)) {
    TTeilnehmerListe list;
    GetTeilnehmerListe(*e.Veranstaltung, list);
    if (list.size() > most && e.Veranstaltung->GetLehrer()) {
      most = list.size();
      kurs = e.Veranstaltung;
    }
  }
  ASSERT_NE(kurs, nullptr);
  TFach* fach = students.front()->Kurswahlen[0]->GetFach();
  ASSERT_NE(fach, nullptr);
  const std::vector<TStammdatenSpalte> columns = {
      {"Kürzel", "Kuerzel", 2}, {"Nachname", "Nachname", 3}, {"Vorname", "Vorname", 4}};

  // The job is made by a function and not stored, because each margin needs a new one built from
  // the format as it then stands. The functions capture by reference, so the students, the course
  // and the columns have to outlive the loop; they are locals of the same test.
  struct Case {
    std::string name, heading;
    std::vector<std::string> lines;  // under the heading on a continued page
    std::string remark;              // the last line above the first page's caption row
    std::function<std::unique_ptr<TListenDruckModul>()> print;
  };
  const Case cases[] = {
      {"Schülerliste", "Schülerliste - Jahrgang Q1", {}, "Stand: Juni",
       [&] {
         auto job = std::make_unique<TSchuelerlisteDruckenModul>(format, "");
         job->BuildDocument(students, "Q1");
         return job;
       }},
      {"Kursliste", "Kursliste " + kurs->GetKursKuerzel() + " - Jahrgang " + kurs->GetKlassenText(),
       {kurs->GetLehrer()->GetName()}, "Stand: Juni",
       [&] {
         auto job = std::make_unique<TKurslisteDruckenModul>(format, "");
         job->BuildDocument({{kurs, nullptr}}, *q1);
         return job;
       }},
      {"Fachliste", "Kursliste " + fach->Kuerzel + " - Jahrgang Q1", {}, "Stand: Juni",
       [&] {
         auto job = std::make_unique<TKurslisteDruckenModul>(format, "");
         job->BuildDocument({{nullptr, fach}}, *q1);
         return job;
       }},
      {"Stammdaten", "Lehrer", {}, "Bitte prüfen",
       [&] {
         auto job = std::make_unique<TStammdatenDruckenModul>(format, "");
         job->BuildDocument(TStammdatenArt::Lehrer, plan->Lehrer(), columns, "Bitte prüfen");
         return job;
       }},
  };
  for (const Case& c : cases) {
    // Three top margins 6 mm apart move the page end to other rows, so that a break that works at
    // one row by chance is not enough.
    for (int oben : {2000, 2060, 2120}) {
      SCOPED_TRACE(c.name + " " + std::to_string(oben));
      format.Seitenraender.ObererRand = oben;
      const std::unique_ptr<TListenDruckModul> job = c.print();
      TlumenTable& t = job->TableOutput;
      // The expected rows are asked from the table's own handlers, cell by cell, and the recorded
      // pages are then compared with them. This checks the printing across pages, not whether the
      // handlers give the right values.
      int count = 0;
      t.OnGetItemCount(t, count);
      std::vector<std::vector<std::string>> rows;
      for (int r = 0; r < count; ++r) {
        rows.emplace_back();
        for (int col = 0; col < t.Columns.Count(); ++col) {
          std::string text;
          t.OnGetItem(t, col, r, text);
          rows.back().push_back(text);
        }
      }
      const std::vector<PrintedTablePage> tables = ReadTablePages(job->Output.Metafiles(), 14);
      ASSERT_GE(tables.size(), 2u) << "the table goes on over pages";
      // Runs on over all pages and is not reset, so a row lost or printed twice at a page end
      // shifts every later comparison.
      std::size_t row = 0;
      for (const PrintedTablePage& p : tables) {
        SCOPED_TRACE(p.page);
        // The distance from the first element is the table's index, so table 0 has to stand on
        // page 0, table 1 on page 1 and so on, with no page left out.
        EXPECT_EQ(p.page, &p - tables.data()) << "one page each";
        if (p.page == 0) {
          EXPECT_EQ(p.heading, c.heading);
          ASSERT_FALSE(p.lines.empty());
          EXPECT_EQ(p.lines.back(), c.remark);
        } else {
          EXPECT_EQ(p.heading, c.heading + " (Fortsetzung)");
          EXPECT_EQ(p.lines, c.lines);
        }
        ASSERT_GE(p.rows.size(), 2u) << "caption row and a row";
        EXPECT_EQ(p.rows.front().front(), t.Columns.Items(0).Caption);
        // Row 0 of each page is the caption row, so the data starts at 1. The assertion comes
        // before the access because a page with too many rows would otherwise read past the
        // expected ones.
        for (std::size_t r = 1; r < p.rows.size(); ++r, ++row) {
          ASSERT_LT(row, rows.size());
          EXPECT_EQ(p.rows[r], rows[row]) << "row " << row;
        }
      }
      // Catches missing rows at the end, which the loop above cannot see as it walks the printed
      // rows.
      EXPECT_EQ(row, rows.size());
    }
  }
}

// Field numbers belong to their list: 1 gives the teacher's ID, while 25 of a class gives the
// short name of its teacher. Coded values come out as words, Geschlecht 2 as "w". A zero is not
// blank everywhere: field 11 of the class gives "0", whereas a room's capacity of 0 prints as
// nothing.
TEST(ListTexts, MasterDataFieldsByListAndIndex) {
  Plan plan;
  TLehrer* t = plan.Lehrer().AddNew();
  t->Kuerzel = "MUE";
  t->Nachname = "Müller";
  t->Geschlecht = 2;
  t->ID = 7;
  TKlasse* k = plan.Klassen().AddNew();
  k->Kuerzel = "5a";
  k->SetLehrer1(t);
  k->Kursmodus = 2;
  k->Stufe = 0;
  TGebaeude* g = plan.Gebaeude().AddNew();
  g->Wegzeit = 5;
  struct Case {
    TStammdatenArt art;
    TStammdatum* record;
    int field;
    std::string text;
  };
  using A = TStammdatenArt;
  const Case cases[] = {{A::Lehrer, t, 1, "7"},          {A::Lehrer, t, 5, "Müller"},
                        {A::Lehrer, t, 19, "w"},         {A::Lehrer, t, 3, ""},
                        {A::Klassen, k, 25, "MUE"},      {A::Klassen, k, 10, ""},
                        {A::Klassen, k, 11, "0"},        {A::Klassen, k, 32, "Leistungs- und Grundkurse"},
                        {A::Klassen, k, 26, ""},         {A::Gebaeude, g, 4, "5"},
                        {A::Gebaeude, g, 1, ""}};
  for (const Case& c : cases)
    EXPECT_EQ(StammdatenFeldText(c.art, *c.record, c.field), c.text)
        << StammdatenHeading(c.art) << " " << c.field;
}

}  // namespace tessera
