// The substitution-creation window in the real main window offscreen: an absence entered in
// the absences window, F3, every lesson covered with the top candidate through the menu
// command, the accounts, and the plan saved and reopened; the day's covers printed and
// exported as HTML.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QDateEdit>
#include <QHeaderView>
#include <QFontMetrics>
#include <QApplication>
#include <QListWidget>
#include <QMdiArea>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QTabWidget>
#include <QPointer>
#include <QTest>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "coverfenster_fixture.h"
#include "coverplanner/ui/erstellungsdialoge.h"
#include "coverplanner/ui/vertretungendruckendlg.h"
#include "coverplanner/ui/fenstererstellen.h"
#include "coverplanner/ui/fensterfehlend.h"
#include "foundation/ui/basaltimagelist.h"
#include "gridcontrols/ui/xplanner.h"
#include "coverplanner/ui/vertretungslistefenster.h"
#include "coverplanner/ui/vertretungsplanfenster.h"
#include "coverplanner/ui/vertretungsplanframe.h"
#include "foundation/tempdir.h"
#include "foundation/ui/datagrid.h"
#include "model/covermodel/velisten.h"
#include "model/fehlzeiten.h"
#include "planprint/ui/lumenpreview.h"
#include "support/druckziel.h"

namespace tessera {

using namespace testing_cover;
using coverdesk::TErstellenFenster;

namespace {

// The standard output of a command line the test builds itself; its exit code in *code.
std::string Ausgabe(const std::string& command, int* code = nullptr) {
  // Collects the output until the end of the stream. If the pipe cannot be opened, the result is
  // empty and *code keeps the caller's value.
  std::string out;
  if (FILE* p = ::popen(command.c_str(), "r")) {
    char buf[4096];
    while (std::size_t n = std::fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    // pclose returns a wait status, from which WEXITSTATUS takes the exit code proper.
    const int status = ::pclose(p);
    if (code) *code = WEXITSTATUS(status);
  }
  return out;
}

bool HaveProgram(const char* name) {
  // Starts as a failure, so a shell that could not be started counts as "program not there".
  int code = 1;
  // "command -v" is built into the shell, and its output is thrown away; the exit code is the
  // whole answer.
  Ausgabe(std::string("command -v ") + name + " >/dev/null 2>&1", &code);
  return code == 0;
}

// The visible text of the pages: tags become line breaks so that a table row stays one line
// only when its cells do; entities of the short names are few.
std::string HtmlText(const std::string& html) {
  // The order of the steps matters. Line breaks of the source go first, so that those made from
  // </tr> next are the only ones left and one line is one table row.
  std::string text = std::regex_replace(html, std::regex("[\r\n]+"), " ");
  text = std::regex_replace(text, std::regex("</tr>", std::regex::icase), "\n");
  // Tags turn into blanks rather than nothing, or the texts of neighbouring cells would grow
  // together.
  text = std::regex_replace(text, std::regex("<[^>]*>"), " ");
  text = std::regex_replace(text, std::regex("&nbsp;"), " ");
  // Done after "&nbsp;": the other way round, "&amp;nbsp;" would first become "&nbsp;" and then be
  // lost as a blank.
  text = std::regex_replace(text, std::regex("&amp;"), "&");
  // The line break is not in this set, so the rows stay apart while blanks within them shrink to
  // one.
  text = std::regex_replace(text, std::regex("[ \t\r]+"), " ");
  return text;
}

// Whether one line of the text holds every part and the period as a word of its own.
// The list names a period once, on the first of its rows (after the day's date and weekday on
// the day's first row): a row belongs to the period named last above it.
bool ZeileMit(const std::string& text, const std::vector<std::string>& parts,
              const std::string& periode) {
  // Goes through the text line by line and remembers in aktuell the period named last, so that a
  // row without one still belongs to it.
  std::istringstream in(text);
  std::string aktuell;
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line);
    std::vector<std::string> w;
    for (std::string word; words >> word;) w.push_back(word);
    // A first word of ten characters with a dot is taken for the date, and the period is then the
    // third word: in "15.09.2026 Dienstag 3" it is w[2], in "3 ..." it is w[0].
    const size_t pos = !w.empty() && w[0].size() == 10 && w[0].find('.') != std::string::npos ? 2 : 0;
    // Only a word of one or two digits changes the period. A class such as "5a" or a name in that
    // place leaves the earlier one standing.
    if (pos < w.size() && w[pos].size() <= 2 &&
        std::all_of(w[pos].begin(), w[pos].end(), [](unsigned char c) { return std::isdigit(c); }))
      aktuell = w[pos];
    // The period is compared whole, so "1" does not match "11". The parts are searched as
    // substrings anywhere in the line, in any order.
    if (aktuell == periode && std::all_of(parts.begin(), parts.end(), [&](const std::string& p) {
          return line.find(p) != std::string::npos;
        }))
      return true;
  }
  return false;
}

// Adds months 1 to 12 of all teachers; index 0 is not part of the sum. The tests compare this
// total before and after booking instead of single accounts.
int32_t summeVStd(Plan& plan) {
  int32_t sum = 0;
  for (TLehrer* t : plan.Lehrer())
    for (int m = 1; m <= 12; ++m) sum += t->Vertretungsstunden[size_t(m)];
  return sum;
}

// Follows one absence through the program: find a fitting teacher, enter the absence, cover the
// lessons, look at the result in the other windows, swap and undo, then save and reopen. The
// number of records and the sum of hours are carried along and must still agree at the end.
TEST_F(CoverFensterTest, ErstellenCoversAnAbsentTeachersDayAndTheSavedPlanKeepsIt) {
  options.WillkommenFenster = false;
  window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  // The sample is opened after the window is shown, from the event loop, so the test has to wait
  // for it.
  QTRY_COMPARE(QString::fromStdString(datei.FileName), QString::fromStdString(sample));
  EXPECT_FALSE(Befehl("cmdVertretungEinsetzen")->isEnabled());
  Plan& plan = datei.GetPlan();
  const TDateTime heute = zeitlib::Today();

  // A teacher who has lessons today, and who has no change yet, falls ill.
  coverdesk::TVertretungserstellung probe(plan);
  // A model apart from the window's, used just to look for a teacher before any window is open.
  probe.Zustand.Datum = heute;
  TLehrer* krank = nullptr;
  for (TLehrer* t : plan.Lehrer()) {
    // A trial absence is entered for the teacher so that today's items can be collected. It is
    // taken out again if he does not fit, and the next teacher is tried on an unchanged plan.
    TFehlzeit* f = t->Fehlzeiten.Add();
    f->VonDatum = heute;
    f->BisDatum = heute;
    std::vector<coverdesk::TXTermin> items;
    probe.CollectTermine(t, items);
    // An item with a change or a supervision would upset the counts below, so one of them rules
    // the teacher out.
    const bool frei = std::none_of(items.begin(), items.end(),
                                   [](const auto& x) { return x.Aenderung || x.IsAufsicht(); });
    if (items.size() >= 2 && frei) {
      krank = t;
      break;
    }
    t->Fehlzeiten.Remove(f);
  }
  ASSERT_NE(krank, nullptr);

  // The absence is entered in the absences window (F2), through its dialog.
  krank->Fehlzeiten.Remove(krank->Fehlzeiten.Last());
  Befehl("cmdAnsichtAenderungszeitraeume")->trigger();
  coverdesk::TFehlendFenster* zeitraeume = coverdesk::TFehlendFenster::Instance();
  ASSERT_NE(zeitraeume, nullptr);
  // Selects one cell: the column of today and the row of the teacher, which is his index in the
  // plan's list.
  zeitraeume->plnLehrer->Selection().SetBounds(zeitraeume->plnLehrer->ColOfDate(heute),
                                            plan.Lehrer().IndexOf(krank), 1, 1);
  // Setting the bounds is no mouse click, so the handlers of both grids are called by hand before
  // the command reads the selection.
  zeitraeume->plnLehrer->OnClick(*zeitraeume->plnLehrer);
  zeitraeume->GridKlick(zeitraeume->grdPlan->Col(), 0);
  dialogs.steps.push_back([](QDialog& d) {
    d.findChild<QPushButton*>("btnOK")->click();
    return d.result();
  });
  Befehl("cmdAbwesenheitEintragen")->trigger();
  ASSERT_NE(krank->Fehlzeiten.FindFehlzeit(1, heute), nullptr);

  Befehl("cmdAnsichtVertretungserstellung")->trigger();
  TErstellenFenster* w = TErstellenFenster::Instance();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->windowTitle(), "Vertretungserstellung");
  EXPECT_EQ(window->SichtbaresBearbeitenMenue(), "BearbeitenVertretung");
  EXPECT_EQ(w->edtDatum->date(), QDate(2026, 9, 15));
  const auto& fehlend = w->Modell().FehlendeLehrer;
  const auto it = std::find(fehlend.begin(), fehlend.end(), krank);
  ASSERT_NE(it, fehlend.end());
  // The list shows the absent teachers in the model's order, so the index in FehlendeLehrer serves
  // as the row.
  w->lstLehrer->setCurrentRow(int(it - fehlend.begin()));
  ASSERT_EQ(w->Modell().Zustand.Lehrer, krank);
  const size_t count = w->Modell().TermineListe.size();
  ASSERT_GE(count, 2u);

  const int32_t vorher = summeVStd(plan);
  int stunden = 0;
  for (size_t i = 0; i < count; ++i) {
    SCOPED_TRACE(i);
    // Making the row current also selects the item in the model, which then offers the candidates
    // for it.
    w->grdTermine2->setCurrentIndex(w->grdTermine2->model()->index(int(i), 1));
    const coverdesk::TXTermin* item = w->Modell().GetTermin();
    ASSERT_NE(item, nullptr);
    if (item->Aenderung) continue;  // covered with its block
    ASSERT_FALSE(w->Modell().VertreterListe.empty());
    w->grdVertreter->setCurrentIndex(w->grdVertreter->model()->index(0, 0));
    // A copy, because booking can rebuild the list of candidates and a reference into it would
    // then dangle.
    const coverdesk::TVertreter top = *w->Modell().GetVertreter();
    ASSERT_TRUE(Befehl("cmdVertretungEinsetzen")->isEnabled());
    ASSERT_TRUE(w->btnEinsetzen->isEnabled());
    // The booking dialog (or the bring-forward dialog) is confirmed as it opens; a room
    // question keeps the room.
    dialogs.steps.push_back([](QDialog& d) {
      d.accept();
      return int(QDialog::Accepted);
    });
    // Queued whether or not a room question comes; an answer nobody asks for stays in the queue.
    services.AnswerButton(idNo);
    Befehl("cmdVertretungEinsetzen")->trigger();
    const coverdesk::TXTermin* done = w->Modell().GetTermin();
    ASSERT_NE(done, nullptr);
    ASSERT_NE(done->Aenderung, nullptr);
    // A lesson brought forward is recorded by its second lesson and adds nothing to the expected
    // hours; a substitution names its teacher and does.
    if (top.Art == coverdesk::vertreterart::Vorziehen) {
      EXPECT_EQ(done->Aenderung->GetTermin2(), top.Termin);
    } else {
      EXPECT_EQ(done->Aenderung->GetVLehrerGesetzt(), top.Lehrer);
      // What reaches the account is the hours less those offset: 1 hour with 0 offset adds 1, with
      // 1 offset it adds 0.
      stunden += done->Aenderung->Stunden - done->Aenderung->Verrechnet;
    }
    // The covered item is still selected, and the commands have changed over: a second cover is
    // refused, and this one can be deleted.
    EXPECT_FALSE(Befehl("cmdVertretungEinsetzen")->isEnabled());
    EXPECT_TRUE(Befehl("cmdVertretungLoeschen")->isEnabled());
  }
  EXPECT_EQ(summeVStd(plan), vorher + stunden);
  EXPECT_TRUE(datei.Modified);
  // Taken before the swap below, so the count after reopening holds only if the swap was fully
  // undone.
  int records = plan.LehrerVEListe().Count();

  // The week plans of the substitute and of the lesson's class show the cover, the change list
  // lists every record, and a swap in the class plan is made and taken back.
  const TLehrerVE* cover = nullptr;
  // Without a break the last fitting record wins. It must be of today, have a substitute, and have
  // a lesson with at least one class, since both week plans are opened from it.
  for (TLehrerVE* r : plan.LehrerVEListe())
    if (r->Datum == std::floor(double(heute)) && r->GetVLehrerGesetzt() && r->GetTermin() &&
        r->GetTermin()->GetElement() && r->GetTermin()->GetElement()->GetKlassenCount() > 0)
      cover = r;
  ASSERT_NE(cover, nullptr);
  // Opens the plan of the given teacher or class and first makes sure that the window in front
  // shows just that one. The cover counts as shown when the item of its lesson bears a symbol.
  auto zeigtAenderung = [&](TStammdatum* element) {
    window->PlanAnzeigen(element);
    auto* pw = coverdesk::AktuellesPlanfenster();
    if (!pw || pw->VertretungsplanFrame->Stammdatum() != element) return false;
    const TScheduleGridItems& items = pw->VertretungsplanFrame->grdPlan->Items();
    for (int i = 0; i < items.Count(); ++i)
      if (items[i].Data == cover->GetTermin() && items[i].Symbols().Count() > 0) return true;
    return false;
  };
  EXPECT_TRUE(zeigtAenderung(cover->GetVLehrerGesetzt()));
  EXPECT_TRUE(zeigtAenderung(cover->GetTermin()->GetElement()->GetKlasse(0)));
  Befehl("cmdAnsichtAenderungsliste")->trigger();
  ASSERT_NE(coverdesk::TVertretungslisteFenster::Instance(), nullptr);
  EXPECT_EQ(coverdesk::TVertretungslisteFenster::Instance()->grdLehrer->model()->rowCount(),
            plan.LehrerVEListe().Count());
  bool getauscht = false;
  // Answers of their own: the bookings above leave unused ones queued.
  ScriptedUserServices antworten;
  // The previous services are kept and put back after the loop, before antworten goes out of
  // scope.
  UserServices* vorige = InstallUserServices(&antworten);
  for (TKlasse* klasse : plan.Klassen()) {
    if (getauscht) break;
    window->PlanAnzeigen(klasse);
    coverdesk::TVertretungsplanFrame& f = *coverdesk::AktuellesPlanfenster()->VertretungsplanFrame;
    // Agrees to the swap without opening a dialog and leaves the three flags as they come.
    f.Fragen.Vertauschen = [](const std::string&, const std::string&, bool, bool&, bool&,
                              bool&) { return true; };
    const int vorherRecords = plan.LehrerVEListe().Count();
    const TScheduleGridItems& items = f.grdPlan->Items();
    // Moves the cursor by column, row and subrow, then refreshes the actions by hand, since the
    // checks that follow read them at once.
    auto gehe = [&](const TScheduleGridItem& it) {
      f.grdPlan->SetCol(it.Col());
      f.grdPlan->SetRow(it.Row());
      f.grdPlan->SetSubRow(it.SubRow());
      f.UpdateAktionen();
    };
    for (int i = 0; i < items.Count() && !getauscht; ++i)
      for (int j = 0; j < items.Count() && !getauscht; ++j) {
        // Tries pairs of different items within one column, that is, swaps inside the same day.
        if (i == j || items[i].Col() != items[j].Col()) continue;
        // The target is noted before the first lesson is marked, so it does not depend on the
        // items staying as they are.
        const int col = items[j].Col(), row = items[j].Row();
        gehe(items[i]);
        if (!f.Aktionen().Markieren || !f.Fokus().Lesson()) continue;
        f.Markieren();
        f.grdPlan->SetCol(col);
        f.grdPlan->SetRow(row);
        f.UpdateAktionen();
        // Many pairs cannot be swapped, so the action is asked first and a refusal just leads to
        // the next pair. The first success ends all three loops.
        if (f.Aktionen().Verschieben && f.Verschieben()) {
          getauscht = true;
          // A swap writes two records, one for each lesson, and the reset must take back both.
          EXPECT_EQ(plan.LehrerVEListe().Count(), vorherRecords + 2);
          f.UpdateAktionen();
          ASSERT_TRUE(f.Aktionen().Zuruecksetzen);
          antworten.AnswerButton(idYes);
          EXPECT_TRUE(f.Zuruecksetzen());
        }
      }
    // Holds for a class without a possible swap too: trying and marking must leave no record
    // behind.
    EXPECT_EQ(plan.LehrerVEListe().Count(), vorherRecords);
  }
  InstallUserServices(vorige);
  EXPECT_TRUE(getauscht);

  // Saved and reopened, the covers and the accounts are there.
  QTest::keyClick(window.get(), Qt::Key_S, Qt::ControlModifier);
  EXPECT_FALSE(datei.Modified);
  // Reopening replaces the plan, so what follows asks datei for it again and no longer uses plan.
  // The creation window is closed along with it.
  window->CheckAndOpenDatei(sample);
  EXPECT_EQ(TErstellenFenster::Instance(), nullptr);
  EXPECT_FALSE(Befehl("cmdVertretungEinsetzen")->isEnabled());
  EXPECT_EQ(datei.GetPlan().LehrerVEListe().Count(), records);
  EXPECT_EQ(summeVStd(datei.GetPlan()), vorher + stunden);
}

// Covers a day in the window, notes for each cover what the window says, and then looks for just
// that in the printed PDF and in the exported pages. The PDF is also held against the preview,
// page by page.
TEST_F(CoverFensterTest, ErstellteVertretungenStehenImDruckUndImHtmlExportDesTages) {
  if (!HaveProgram("pdftotext")) GTEST_SKIP() << "pdftotext is not installed";
  window->StartupMessage();
  Plan& plan = datei.GetPlan();
  const TDateTime heute = zeitlib::Today();
  TErstellenFenster* w = coverdesk::ShowErstellenFenster(*window);
  ASSERT_NE(w, nullptr);
  coverdesk::TVertretungserstellung& m = w->Modell();

  // A teacher with at least two untouched lessons today falls ill.
  TLehrer* krank = nullptr;
  for (TLehrer* t : plan.Lehrer()) {
    TFehlzeit* f = t->Fehlzeiten.Add();
    f->VonDatum = heute;
    f->BisDatum = heute;
    // The order is needed: the refresh lets the model see the new absence, then the teacher is
    // chosen, then his items are collected into TermineListe.
    w->Aktualisieren();
    m.Zustand.Lehrer = t;
    w->AuswahlAktualisieren();
    const auto& items = m.TermineListe;
    if (items.size() >= 2 && std::none_of(items.begin(), items.end(), [](const auto& x) {
          return x.Aenderung || x.IsAufsicht();
        })) {
      krank = t;
      break;
    }
    t->Fehlzeiten.Remove(f);
  }
  ASSERT_NE(krank, nullptr);

  // Each lesson covered with the top substitute; the booking dialogs are confirmed.
  for (size_t i = 0; i < m.TermineListe.size(); ++i) {
    w->grdTermine2->setCurrentIndex(w->grdTermine2->model()->index(int(i), 1));
    // An item may have been covered together with an earlier one; booking it again would count it
    // twice.
    if (m.TermineListe[i].Aenderung || m.VertreterListe.empty()) continue;
    w->grdVertreter->setCurrentIndex(w->grdVertreter->model()->index(0, 0));
    dialogs.steps.push_back([](QDialog& d) {
      d.accept();
      return int(QDialog::Accepted);
    });
    services.AnswerButton(idNo);
    w->btnEinsetzen->click();
  }
  // Per covered row: the absent teacher, the substitute (the list names them by surname),
  // classes and period as the window shows them.
  std::vector<std::vector<std::string>> zeilen;
  // Collected after the bookings are over, so that items covered along with others are included.
  for (size_t i = 0; i < m.TermineListe.size(); ++i) {
    const TLehrerVE* r = m.TermineListe[i].Aenderung;
    if (!r) continue;
    TLehrer* vertreter = r->GetVLehrer();
    ASSERT_NE(vertreter, nullptr);
    EXPECT_NE(vertreter, krank);
    const std::string periode = m.TerminText(int(i), coverdesk::TTerminSpalte::Pos);
    // Leading blanks are cut from the period, because ZeileMit compares it with a whole word: " 3"
    // would never match "3".
    zeilen.push_back({krank->Kuerzel, vertreter->Nachname, m.TerminText(int(i), coverdesk::TTerminSpalte::Klassen),
                      periode.substr(periode.find_first_not_of(' '))});
  }
  EXPECT_EQ(zeilen.size(), m.TermineListe.size()) << "every lesson is covered";
  ASSERT_GE(zeilen.size(), 2u);

  // Printed through the menu command's dialog to "PDF-Datei", in the file the user names, page
  // for page as the preview shows it.
  TempDir out;
  // Both the print and the export dialog derive from this type, so one function chooses format,
  // day and filter for the two and their results cover the same records.
  auto tageswahl = [heute](TVertretungslistenDlg& d) {
    d.Activate();  // the scripted run shows no window
    d.cbxDruckformat->setCurrentIndex(laTagesvertretungen);
    d.SetVonDatum(heute);
    d.SetBisDatum(heute);
    d.cbxFilter->setCurrentIndex(0);
  };
  druckziel::Dateifrage frage;
  std::vector<std::vector<std::string>> vorschau;
  // The steps are taken in the order they are queued, also by dialogs that open inside others.
  // Printing from this dialog uses up the next two, the choice of the PDF and of the file, and the
  // preview button the fourth.
  dialogs.steps.push_back([&](QDialog& d) {
    auto& dlg = dynamic_cast<TVertretungenDruckenDlg&>(d);
    tageswahl(dlg);
    dlg.btnPrint->click();
    dlg.btnPreview->click();
    return d.result();
  });
  dialogs.steps.push_back(druckziel::InPdfDatei);
  dialogs.steps.push_back(druckziel::Datei(out / "tag.pdf", frage));
  dialogs.steps.push_back([&](QDialog& d) {
    auto* preview = dynamic_cast<TPreviewWnd*>(&d);
    EXPECT_NE(preview, nullptr) << d.windowTitle().toStdString();
    // The texts are taken while the preview is open and kept for the comparison with the file.
    if (preview) vorschau = druckziel::VorschauSeiten(*preview);
    d.reject();
    return d.result();
  });
  Befehl("cmdDateiDrucken")->trigger();
  // An unused step would mean that one of the four dialogs did not open.
  EXPECT_TRUE(dialogs.steps.empty());
  EXPECT_EQ(frage.ordner, dir.path());  // the plan's folder
  ASSERT_TRUE(std::filesystem::exists(out / "tag.pdf"));
  const int seiten = druckziel::PdfSeiten(out / "tag.pdf");
  // Checked before the loop, which reads vorschau by page number.
  ASSERT_EQ(int(vorschau.size()), seiten);
  std::string pdf;
  for (int s = 1; s <= seiten; ++s) {
    const std::string text = druckziel::PdfSeite(out / "tag.pdf", s);
    pdf += text;
    // Pages of the file are counted from 1, those of the preview from 0.
    for (const std::string& t : vorschau[std::size_t(s - 1)])
      EXPECT_TRUE(druckziel::ZeigtText(text, t)) << "Seite " << s << ": " << t;
  }
  EXPECT_NE(pdf.find("Dienstag 15.09.2026"), std::string::npos) << pdf;

  // Exported through the menu command's dialog into a folder of pages.
  std::filesystem::create_directories(out / "html");
  dialogs.steps.push_back([&](QDialog& d) {
    auto& dlg = dynamic_cast<TVertretungenHTMLExportDlg&>(d);
    tageswahl(dlg);
    dlg.edtHtmlOrdner->setText(QString::fromStdString(out / "html"));
    dlg.edtHtmlIndexDatei->setText("index.html");
    dlg.btnOK->click();
    return d.result();
  });
  Befehl("cmdDateiHTMLExport")->trigger();
  std::string html;
  for (const auto& e : std::filesystem::directory_iterator(out / "html")) {
    // The index is left out, so a cover has to be found on one of the pages themselves.
    if (e.path().extension() != ".html" || e.path().filename() == "index.html") continue;
    std::ifstream in(e.path(), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    html += HtmlText(s.str());
  }
  ASSERT_FALSE(html.empty());

  for (const auto& z : zeilen) {
    SCOPED_TRACE(z[0] + " " + z[1] + " " + z[2] + " " + z[3]);
    // The first three entries are the parts to find in the row; the fourth is the period, passed
    // on its own for the exact comparison.
    const std::vector<std::string> teile(z.begin(), z.begin() + 3);
    EXPECT_TRUE(ZeileMit(pdf, teile, z[3])) << pdf;
    EXPECT_TRUE(ZeileMit(html, teile, z[3])) << html;
  }
}

// The candidates' target and difference show the plan's decimal places, as the model's texts
// have them, and sort by value.
TEST_F(CoverFensterTest, ErstellenCandidatesShowTargetAndDifferenceInThePlansDecimalPlaces) {
  window->StartupMessage();
  Plan& plan = datei.GetPlan();
  const TDateTime heute = zeitlib::Today();
  TErstellenFenster* w = coverdesk::ShowErstellenFenster(*window);
  ASSERT_NE(w, nullptr);
  coverdesk::TVertretungserstellung& m = w->Modell();
  // Enters an absence for today and selects the teacher, in the order the window needs. The
  // absence is returned so that the caller can take it out again if the teacher is of no use.
  auto fehlt = [&](TLehrer* t) {
    TFehlzeit* f = t->Fehlzeiten.Add();
    f->VonDatum = heute;
    f->BisDatum = heute;
    w->Aktualisieren();
    m.Zustand.Lehrer = t;
    w->AuswahlAktualisieren();
    return f;
  };
  auto waehle = [&](size_t i) {
    w->grdTermine2->setCurrentIndex(w->grdTermine2->model()->index(int(i), 1));
  };
  // A lesson whose candidates have a difference that is no whole number; without one in the
  // plan, the first lesson with three candidates.
  std::pair<TLehrer*, size_t> ersatz{nullptr, 0};
  bool gefunden = false;
  for (TLehrer* t : plan.Lehrer()) {
    TFehlzeit* f = fehlt(t);
    for (size_t i = 0; i < m.TermineListe.size() && !gefunden; ++i) {
      waehle(i);
      bool bruch = false;
      for (int row = 0; row < int(m.VertreterListe.size()); ++row) {
        // A value that differs from its rounded self has decimals: 0.5 rounds to 1 and counts, 2.0
        // stays 2 and does not.
        const double x = m.VertreterWert(row, coverdesk::TVertreterSpalte::Differenz);
        bruch |= x != std::round(x);
      }
      // A fraction alone is not enough; three candidates are needed for the order to mean
      // anything. Once true, both loops end and the selection stays on this item.
      gefunden = bruch && m.VertreterListe.size() >= 3;
      // Remembers just the first item with enough candidates, as a stand-by.
      if (!ersatz.first && m.VertreterListe.size() >= 3) ersatz = {t, i};
    }
    if (gefunden) break;
    t->Fehlzeiten.Remove(f);
  }
  // The search has removed its trial absences, so the stand-by teacher has to be made absent and
  // his item selected once more.
  if (!gefunden && ersatz.first) {
    fehlt(ersatz.first);
    waehle(ersatz.second);
  }
  TDataGrid& g = *w->grdVertreter;
  ASSERT_GE(g.model()->rowCount(), 3);
  const int soll = g.ColumnIndex("Soll"), differenz = g.ColumnIndex("Differenz");
  auto text = [&](int row, int column) {
    return g.model()->data(g.model()->index(row, column)).toString().toStdString();
  };
  for (int row = 0; row < g.model()->rowCount(); ++row) {
    // A row of the grid is not the record's index once the grid is sorted, so the model is asked
    // through RecordOfRow.
    const int record = g.RecordOfRow(row);
    EXPECT_EQ(text(row, soll), m.VertreterText(record, coverdesk::TVertreterSpalte::Soll)) << row;
    EXPECT_EQ(text(row, differenz), m.VertreterText(record, coverdesk::TVertreterSpalte::Differenz)) << row;
  }
  // Sorted as text, "10" would come before "9"; the comparison of the values below would show
  // that. Equal neighbours are allowed.
  g.sortByColumn(differenz, Qt::AscendingOrder);
  constexpr auto differenzWert = coverdesk::TVertreterSpalte::Differenz;
  for (int row = 1; row < g.model()->rowCount(); ++row)
    EXPECT_LE(m.VertreterWert(g.RecordOfRow(row - 1), differenzWert),
              m.VertreterWert(g.RecordOfRow(row), differenzWert));
}

// No events are processed between close and reset, so the queued deletion and the end of the main
// window meet. The QPointer shows that the child is gone and not left over.
TEST_F(CoverFensterTest, AChildClosedJustBeforeTheMainWindowGoesWithIt) {
  window->StartupMessage();
  QPointer<TErstellenFenster> w = coverdesk::ShowErstellenFenster(*window);
  ASSERT_FALSE(w.isNull());
  // Closed, its deletion still waits in the queue when the main window goes.
  w->close();
  window.reset();
  EXPECT_TRUE(w.isNull());
}

TEST_F(CoverFensterTest, ErstellenShowsEveryRoomStatusWhole) {
  window->StartupMessage();
  TErstellenFenster* w = coverdesk::ShowErstellenFenster(*window);
  ASSERT_NE(w, nullptr);
  // The width of the texts depends on the font of the test machine, so it is measured here and no
  // fixed number is expected. Eight pixels are asked for beyond the text.
  const QFontMetrics fm(w->grdRaeume->font());
  for (const char* t : coverdesk::TVertretungserstellung::RaumStatusTexte)
    EXPECT_GE(w->grdRaeume->horizontalHeader()->sectionSize(1),
              fm.horizontalAdvance(QString::fromUtf8(t)) + 8)
        << t;
}

// A teacher made absent today whose first item is a lesson without change and has a candidate
// who takes it over; that item and candidate are selected. Null when the sample has none.
TLehrer* FehlenderLehrerMitVertreter(TErstellenFenster& w) {
  Plan& plan = w.Modell().GetPlan();
  coverdesk::TVertretungserstellung& m = w.Modell();
  const TDateTime heute = zeitlib::Today();
  // Tries the teachers in the plan's order. The absence of the one returned stays in the plan, as
  // the callers go on with it; those of the others are removed.
  for (TLehrer* t : plan.Lehrer()) {
    TFehlzeit* f = t->Fehlzeiten.Add();
    f->VonDatum = heute;
    f->BisDatum = heute;
    w.Aktualisieren();
    m.Zustand.Lehrer = t;
    w.AuswahlAktualisieren();
    // The emptiness of each list is tested before its first entry is read. A bring-forward is
    // ruled out because the callers expect a booking with a substitute.
    if (!m.TermineListe.empty() && !m.TermineListe[0].Aenderung && !m.TermineListe[0].IsAufsicht() &&
        !m.VertreterListe.empty() && m.VertreterListe[0].Art != coverdesk::vertreterart::Vorziehen) {
      w.grdTermine2->setCurrentIndex(w.grdTermine2->model()->index(0, 1));
      w.grdVertreter->setCurrentIndex(w.grdVertreter->model()->index(0, 0));
      return t;
    }
    t->Fehlzeiten.Remove(f);
  }
  return nullptr;
}

// The same booking is made twice, first cancelled and then accepted, and is finally deleted.
// Records and hours are compared after each step with the values from before.
TEST_F(CoverFensterTest, ErstellenCancelledBookingChangesNothingAndDeleteTakesBack) {
  window->StartupMessage();
  Plan& plan = datei.GetPlan();
  TErstellenFenster* w = coverdesk::ShowErstellenFenster(*window);
  ASSERT_EQ(coverdesk::ShowErstellenFenster(*window), w) << "one window only";
  coverdesk::TVertretungserstellung& m = w->Modell();
  TLehrer* krank = FehlenderLehrerMitVertreter(*w);
  ASSERT_NE(krank, nullptr);
  const int records = plan.LehrerVEListe().Count();
  const int32_t vstd = summeVStd(plan);
  // Cleared so that the list below names the booking dialog and nothing from the start.
  dialogs.shown.clear();
  w->btnEinsetzen->click();  // the booking dialog is cancelled
  EXPECT_EQ(dialogs.shown, std::vector<QString>{"Verbuchen"});
  EXPECT_EQ(plan.LehrerVEListe().Count(), records);
  EXPECT_EQ(summeVStd(plan), vstd);
  EXPECT_EQ(m.Zustand.Lehrer, krank);

  dialogs.steps.push_back([](QDialog& d) {
    auto& v = dynamic_cast<coverdesk::TVerbuchenDialog&>(d);
    // Booked as a substitution, which raises the sum of hours by exactly one below; another choice
    // could count differently.
    v.rbVertretung->setChecked(true);
    d.accept();
    return int(QDialog::Accepted);
  });
  // Selected again, since the cancelled booking may have refreshed the candidates.
  w->grdVertreter->setCurrentIndex(w->grdVertreter->model()->index(0, 0));
  w->btnEinsetzen->click();
  EXPECT_EQ(plan.LehrerVEListe().Count(), records + 1);
  EXPECT_EQ(summeVStd(plan), vstd + 1);
  EXPECT_EQ(w->grdTermine2->model()->index(0, w->grdTermine2->ColumnIndex("Lehrer")).data().toString().toStdString(),
            m.TerminText(0, coverdesk::TTerminSpalte::Lehrer));
  // Deleting works on the item still selected and must also give the hour back, not just drop the
  // record.
  w->btnLoeschen->click();
  EXPECT_EQ(plan.LehrerVEListe().Count(), records);
  EXPECT_EQ(summeVStd(plan), vstd);
}

TEST_F(CoverFensterTest, ErstellenItemsOfferInfosKindsAndQualitiesAndPostEachEditAtOnce) {
  options.WillkommenFenster = false;
  window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  QTRY_COMPARE(QString::fromStdString(datei.FileName), QString::fromStdString(sample));
  Plan& plan = datei.GetPlan();
  // Texts, kinds and qualities are put into the plan before the window opens, so its columns can
  // offer them.
  plan.VOptionen().LehrerInfos = {"Lehrer fehlt", "Lehrer krank"};
  plan.VOptionen().RaumInfos = {"Raum gesperrt"};
  TSchluessel& keys = plan.SchluesselVerzeichnisse();
  for (const char* text : {"Referendar", "Kollege"}) keys.Vertretungslehrerarten().Append()->Bezeichnung = text;
  for (const char* text : {"gut", "mäßig"}) keys.Vertretungsqualitaeten().Append()->Bezeichnung = text;
  // Counted after the two were added, so "Kollege" is the last of them, at index arten - 1.
  const int arten = keys.Vertretungslehrerarten().Count();
  TErstellenFenster* w = coverdesk::ShowErstellenFenster(*window);
  TLehrer* krank = FehlenderLehrerMitVertreter(*w);
  ASSERT_NE(krank, nullptr);
  // A copy, because the list is rebuilt by the booking; its date, position and lesson are needed
  // for the release further down.
  const coverdesk::TXTermin erstes = w->Modell().TermineListe[0];
  dialogs.steps.push_back([](QDialog& d) {
    d.accept();
    return int(QDialog::Accepted);
  });
  w->btnEinsetzen->click();
  TLehrerVE* r = w->Modell().TermineListe[0].Aenderung;
  ASSERT_NE(r, nullptr);
  // Made after the booking, so that its log begins with the first edit in the grid.
  Kind("Beobachter");
  TDataGrid& grid = *w->grdTermine2;
  // Edits a cell as a user would: Return opens the box, wahl makes the choice, and Return posts
  // it. The cell is found through RowOfRecord and ColumnIndex, so the order of rows and columns
  // does not matter.
  auto bearbeite = [&](const char* spalte, const std::function<void(QComboBox&)>& wahl) {
    grid.setFocus();
    grid.setCurrentIndex(grid.model()->index(grid.RowOfRecord(0), grid.ColumnIndex(spalte)));
    QTest::keyClick(&grid, Qt::Key_Return);
    auto* box = grid.viewport()->findChild<QComboBox*>();
    ASSERT_NE(box, nullptr) << spalte;
    wahl(*box);
    // An editable box takes its keys in the line edit inside it, the other kind takes them itself.
    QTest::keyClick(box->isEditable() ? static_cast<QWidget*>(box->lineEdit()) : box, Qt::Key_Return);
    QApplication::processEvents();
    // The closed editor is really deleted here; otherwise findChild could come upon the old box at
    // the next edit.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  };

  // "Info": the predefined texts, or any other; posted in the row, and reported.
  bearbeite("Info", [](QComboBox& box) {
    ASSERT_TRUE(box.isEditable());
    ASSERT_EQ(box.count(), 2);
    box.setCurrentIndex(1);
  });
  EXPECT_EQ(r->Info, "Lehrer krank");
  // One notice for the edit, sent by the creation window itself, without a saving step in between.
  EXPECT_EQ(log, std::vector<std::string>{"Beobachter:plan:ErstellenFenster"});
  bearbeite("Info", [](QComboBox& box) { QTest::keyClicks(box.lineEdit(), "Ausflug"); });
  EXPECT_EQ(r->Info, "Ausflug");

  // "Art" and "Qualität": the entries by index; Backspace clears.
  bearbeite("Art", [&](QComboBox& box) {
    ASSERT_FALSE(box.isEditable());
    // The empty choice comes first and shifts the rest by one: entry arten of the box is entry
    // arten - 1 of the list.
    ASSERT_EQ(box.count(), arten + 1);  // and the empty choice
    EXPECT_EQ(box.itemText(arten), "Kollege");
    box.setCurrentIndex(arten);
  });
  EXPECT_EQ(r->GetArt(), keys.Vertretungslehrerarten()[arten - 1]);
  EXPECT_EQ(grid.model()->index(grid.RowOfRecord(0), grid.ColumnIndex("Art")).data().toString(), "Kollege");
  bearbeite("Qualitaet", [](QComboBox& box) { box.setCurrentIndex(box.count() - 1); });
  EXPECT_EQ(r->GetQualitaet(), keys.Vertretungsqualitaeten().Last());
  // The quality cell is still the current one, so Backspace clears it and leaves the kind alone.
  QTest::keyClick(&grid, Qt::Key_Backspace);
  EXPECT_EQ(r->GetQualitaet(), nullptr);
  EXPECT_EQ(r->GetArt(), keys.Vertretungslehrerarten()[arten - 1]);
  // Two edits of Info, one of Art, one of Qualitaet and the clearing: five notices in all.
  EXPECT_EQ(log.size(), 5u);

  // A row without change record takes no edit.
  const auto& items = w->Modell().TermineListe;
  const auto frei = std::find_if(items.begin(), items.end(), [](const auto& x) { return !x.Aenderung; });
  // Skipped when the booking covered all of the teacher's items.
  if (frei != items.end()) {
    grid.setCurrentIndex(grid.model()->index(grid.RowOfRecord(int(frei - items.begin())), grid.ColumnIndex("Info")));
    QTest::keyClick(&grid, Qt::Key_Backspace);
    EXPECT_EQ(log.size(), 5u);
  }

  // Status pictures: the covered item is settled.
  ASSERT_EQ(w->TerminBilder->Count(), 3);
  EXPECT_EQ(w->Modell().TerminStatus(0), 0);

  // A teacher with a released lesson gets the release mark left of his name.
  auto release = plan.LehrerVEListe().NewVE();
  // A release of the same lesson, entered directly into the list. It lies one position later, so
  // that it stands apart from the cover already made.
  release->Typ = vetyp::Freistellung;
  release->Merkmal = vemerkmal::Entfall;
  release->Datum = erstes.Datum;
  release->Position = erstes.Position + 1;
  release->SetTermin(erstes.Termin);
  // The list takes over the record, and release is empty from here on.
  plan.LehrerVEListe().Add(std::move(release));
  // The record was added behind the window's back, so the window has to be told before its list is
  // read.
  w->Aktualisieren();
  const auto& fehlend = w->Modell().FehlendeLehrer;
  const int zeile = int(std::find(fehlend.begin(), fehlend.end(), krank) - fehlend.begin());
  ASSERT_LT(zeile, w->lstLehrer->count());
  // Checked in both directions: a teacher with a release has the mark, one without has none.
  for (int i = 0; i < w->lstLehrer->count(); ++i)
    EXPECT_EQ(!w->lstLehrer->item(i)->icon().isNull(), w->Modell().HasFreistellung(fehlend[size_t(i)]))
        << i;
  ASSERT_FALSE(w->lstLehrer->item(zeile)->icon().isNull());
  // The selection is taken away before the picture, so that its colours do not mix with those of
  // the mark.
  w->lstLehrer->setCurrentRow(-1);
  const QImage bild = w->lstLehrer->viewport()->grab().toImage();
  const QRect zr = w->lstLehrer->visualItemRect(w->lstLehrer->item(zeile));
  // Looks for a clearly red pixel in the columns from von up to, but not including, bis. The
  // limits are wide enough for softened edges.
  auto roteMarke = [&](int von, int bis) {
    for (int x = von; x < bis; ++x)
      for (int y = zr.top(); y <= zr.bottom(); ++y)
        if (QColor c = bild.pixelColor(x, y); c.red() > 150 && c.green() < 110 && c.blue() < 100) return true;
    return false;
  };
  EXPECT_TRUE(roteMarke(zr.left(), zr.left() + 16));
  // The first 16 pixels hold the mark; from there on the row must be free of red, so the mark
  // stands left of the name and not in it.
  EXPECT_FALSE(roteMarke(zr.left() + 16, zr.right()));

  // The rooms' list offers the room infos.
  w->pgcFehlend->setCurrentIndex(1);
  EXPECT_EQ(grid.FindColumn("Info")->Vorgaben, plan.VOptionen().RaumInfos);
}

// The main window with a settings store, as the program starts it.
class ErstellenEinstellungenTest : public CoverFensterTest {
 protected:
  // The base has already made a window without settings. It is replaced here, because this class's
  // store does not exist until the base constructor is done.
  ErstellenEinstellungenTest() {
    window.reset();
    window = std::make_unique<coverdesk::TAppFenster>(datei, options, woche, &store);
  }
  // The window must go before the store it was given. Left to the base destructor, it would
  // outlive the store, which is destroyed first.
  ~ErstellenEinstellungenTest() override { window.reset(); }
  TkvStorage store;
};

// Changes place, checks and panes, closes the window, reads what was stored, and opens it anew to
// see the same values come back.
TEST_F(ErstellenEinstellungenTest, ClosedAndOpenedAgainTheWindowHasItsPlaceChecksAndPanesBack) {
  options.WillkommenFenster = false;
  window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  QTRY_COMPARE(QString::fromStdString(datei.FileName), QString::fromStdString(sample));
  QPointer<TErstellenFenster> w = coverdesk::ShowErstellenFenster(*window);
  auto pane = [&](const char* name) { return w->findChild<QWidget*>(name); };
  ASSERT_NE(pane("pnlRight"), nullptr);
  w->setGeometry(20, 30, 760, 520);  // within the area of the test screen
  w->cbxNurDatum->setChecked(false);
  w->cbxTermineUnabhaengig->setChecked(true);
  QApplication::processEvents();
  for (const char* name : {"pnlRight", "pnlFehlend"}) {
    auto* split = qobject_cast<QSplitter*>(pane(name)->parentWidget());
    ASSERT_NE(split, nullptr) << name;
    QList<int> sizes = split->sizes();
    const int i = split->indexOf(pane(name));
    // The pane gets half its size plus 17, and its neighbour the rest: 300 becomes 167 and the
    // neighbour gains 133. The sum stays the same, so the splitter has nothing to spread. The
    // index 1 - i needs exactly two panes.
    const int moved = sizes[i] / 2 + 17;
    sizes[1 - i] += sizes[i] - moved;
    sizes[i] = moved;
    split->setSizes(sizes);
  }
  // Measured after the splitters have settled, since minimum sizes may shift what was asked for.
  // These measured values are the ones expected later.
  const int rechts = pane("pnlRight")->width(), fehlend = pane("pnlFehlend")->height();
  w->close();
  // Carries out the deletion now, so that the next call makes a new window.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_TRUE(w.isNull());
  store.SetRootSection("VertretungserstellungFenster");
  EXPECT_EQ(store.ReadString("Weite", ""), "760");
  EXPECT_EQ(store.ReadString("Höhe", ""), "520");
  EXPECT_EQ(store.ReadString("Links", ""), "20");
  EXPECT_EQ(store.ReadString("Oben", ""), "30");
  EXPECT_EQ(store.ReadString("State", ""), "wsNormal");
  // Values are stored as text, and a check box under its own name with the property added.
  EXPECT_EQ(store.ReadString("cbxNurDatum.Checked", ""), "False");
  EXPECT_EQ(store.ReadString("pnlRight.Width", ""), std::to_string(rechts));

  w = coverdesk::ShowErstellenFenster(*window);
  QApplication::processEvents();
  EXPECT_EQ(w->geometry(), QRect(20, 30, 760, 520));
  EXPECT_FALSE(w->cbxNurDatum->isChecked());
  // The box alone would not do: the model's state has to follow the restored check as well.
  EXPECT_FALSE(w->Modell().Zustand.NurDatum);
  EXPECT_TRUE(w->cbxTermineUnabhaengig->isChecked());
  EXPECT_TRUE(w->Modell().Zustand.TermineUnabhaengig);
  EXPECT_EQ(pane("pnlRight")->width(), rechts);
  EXPECT_EQ(pane("pnlFehlend")->height(), fehlend);
  // Maximised and made smaller, the plan half keeps its width.
  w->showMaximized();
  QApplication::processEvents();
  // The extra width goes to the other half, and when the window shrinks the loss is taken from
  // there too.
  EXPECT_EQ(pane("pnlRight")->width(), rechts);
  w->showNormal();
  w->resize(700, 520);
  QApplication::processEvents();
  EXPECT_EQ(pane("pnlRight")->width(), rechts);
}

TEST(ErstellungsDialoge, BookingAndBringForwardKeepTheirPlacementTheInfoDialogOpensCentred) {
  TkvStorage store;
  const QRect platz(40, 60, 480, 260);
  // A name for the store section and a function that makes the dialog, so that both dialogs go
  // through the same steps.
  struct Fall {
    const char* Abschnitt;
    std::function<std::unique_ptr<QDialog>()> Neu;
  };
  const Fall faelle[] = {
      {"Verbuchen", [&] { return std::make_unique<coverdesk::TVerbuchenDialog>(coverdesk::TVerbuchenForm{}, &store); }},
      {"Vorziehen", [&] { return std::make_unique<coverdesk::TVorziehenDialog>(coverdesk::TVorziehenForm{}, &store); }},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.Abschnitt);
    std::unique_ptr<QDialog> d = f.Neu();
    d->setGeometry(platz);
    d->done(QDialog::Rejected);  // also a cancelled dialog keeps its place
    store.SetRootSection(f.Abschnitt);
    // The placement is stored on closing, whatever the result was.
    EXPECT_FALSE(store.ReadString("FormPlacement", "").empty());
    // A second dialog made from the same store must stand where the first was left.
    EXPECT_EQ(f.Neu()->geometry(), platz);
  }
  // Not over its window in the corner, but in the middle of the screen.
  QWidget ecke;
  // A small window in the corner: a dialog centred over it would lie near (100, 75), far from the
  // middle of the screen, so the two cases cannot be confused.
  ecke.setGeometry(0, 0, 200, 150);
  ecke.show();
  Plan plan;
  coverdesk::TVBemerkungenDialog info(plan, coverdesk::TInfoForm::Fuer(plan, nullptr, 3, zeitlib::Today()),
                                      &ecke);
  info.show();
  const QPoint mitte = info.screen()->availableGeometry().center();
  // The sum of the distances in x and y may be up to 12 pixels, which leaves room for rounding and
  // a window frame.
  EXPECT_LE((info.geometry().center() - mitte).manhattanLength(), 12);
}

}  // namespace
}  // namespace tessera
