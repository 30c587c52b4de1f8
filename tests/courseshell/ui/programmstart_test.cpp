// coursedesk as the program starts it: the list print dialogs of "Datei > Drucken" show the
// year groups of whichever plan is loaded, their preview opens the preview window, and a course
// list printed to "PDF-Datei" lands in the file the user names, page for page as previewed.
#include <QComboBox>
#include <QGuiApplication>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QToolBar>

#include "appfenster_fixture.h"
#include "courseshell/ui/dialogplanvorbereitung.h"
#include "model/plan.h"
#include "model/stammdaten_klassen.h"
#include "planprint/ui/listendruckdlg.h"
#include "planprint/ui/lumenpreview.h"
#include "planprint/ui/lumenqtprinter.h"
#include "planprint/ui/programmstart.h"
#include "planprint/ui/schuelerplaenedlg.h"
#include "support/druckziel.h"

namespace tessera {

using namespace testing_sitzung;

namespace {

// What a list print dialog showed: its year groups and the lines of the chosen one.
struct ListenDialogInhalt {
  std::vector<std::string> jahrgaenge;
  int zeilen = 0;
};

struct ListenBefehl {
  const char* befehl;
  // The dialog's year-group box and its list.
  std::function<std::pair<QComboBox*, QListWidget*>(QDialog&)> teile;
};

const ListenBefehl ListenBefehle[] = {
    {"cmdDateiKurslisten",
     [](QDialog& d) {
       auto& k = dynamic_cast<TKurselistendruckDlg&>(d);
       return std::pair(k.cbxJahrgang, k.lbxListe);
     }},
    {"cmdDateiSchuelerplaene",
     [](QDialog& d) {
       auto& k = dynamic_cast<TSchuelerplanDruckenDlg&>(d);
       return std::pair(k.cbxJahrgang, k.lbxSchueler);
     }},
    {"cmdDateiSchuelerlisten",
     [](QDialog& d) {
       auto& k = dynamic_cast<TListendruckDlg&>(d);
       return std::pair(k.cbxJahrgang, k.lbxSchueler);
     }},
};

class ProgrammStartTest : public KursViewTest {
 protected:
  // "Datei > Neu" names the plan in the working folder.
  ProgrammStartTest() : altesOrdner(std::filesystem::current_path()) {
    std::filesystem::current_path(dir.path());
    Start();
    window->LoadPlanDatei(dir / "Beispiel-klein.tsr");
  }
  ~ProgrammStartTest() override { std::filesystem::current_path(altesOrdner); }

  // Runs the command and notes what its dialog shows once it is shown, as exec shows it.
  ListenDialogInhalt Zeige(const ListenBefehl& b) {
    ListenDialogInhalt inhalt;
    dialogs.steps.push_back([&](QDialog& d) {
      d.show();
      auto [box, liste] = b.teile(d);
      for (int i = 0; i < box->count(); ++i) inhalt.jahrgaenge.push_back(box->itemText(i).toStdString());
      inhalt.zeilen = liste->count();
      d.reject();
      return d.result();
    });
    QAction* action = Befehl(b.befehl);
    EXPECT_TRUE(action->isEnabled()) << b.befehl;
    action->trigger();
    return inhalt;
  }
  std::vector<std::string> Klassen() const {
    std::vector<std::string> out;
    for (TKlasse* k : datei.GetPlan().Klassen()) out.push_back(k->Kuerzel);
    return out;
  }
  // The year groups of the plan, and with `zeilen` the lines of the working one.
  void PruefeAlleListen(const char* wann, bool zeilen = true) {
    SCOPED_TRACE(wann);
    ASSERT_FALSE(Klassen().empty());
    for (const ListenBefehl& b : ListenBefehle) {
      const ListenDialogInhalt inhalt = Zeige(b);
      EXPECT_EQ(inhalt.jahrgaenge, Klassen()) << b.befehl;
      if (zeilen) {
        EXPECT_GT(inhalt.zeilen, 0) << b.befehl;
      }
    }
  }

  std::filesystem::path altesOrdner;
};

TEST_F(ProgrammStartTest, ListDialogsShowTheYearGroupsOfTheLoadedPlan) {
  PruefeAlleListen("geladen");

  // Another plan, opened as the user opens it.
  const std::string andere = WriteSample("Anderer.tsr", {}, [](Plan& p) {
    p.Klassen().AddNew()->Kuerzel = "E9";
  });
  openNames.push_back(TOeffnenWahl{andere, false});
  Befehl("cmdDateiOeffnen")->trigger();
  ASSERT_EQ(datei.FileName, andere);
  ASSERT_EQ(Klassen().back(), "E9");
  PruefeAlleListen("anderer Plan");

  // "Datei > Neu" with the other plan taken over for a change of plan.
  dialogs.steps.push_back([&](QDialog& d) {
    auto& w = dynamic_cast<TPlanvorbereitungDialog&>(d);
    w.rbMitUebernahme->setChecked(true);
    w.edtDatei->setText(QString::fromStdString(andere));
    w.btnWeiter->click();
    w.rbPlanwechsel->setChecked(true);
    for (int seite = 0; seite < 4 && w.btnWeiter->text() != "&Fertig"; ++seite) w.btnWeiter->click();
    w.btnWeiter->click();
    return d.result();
  });
  Befehl("cmdDateiNeu")->trigger();
  ASSERT_EQ(datei.FileName, dir / "NeuerPlan.tsr");
  ASSERT_EQ(Klassen().back(), "E9");
  // The change of plan keeps the classes; its distributions start afresh.
  PruefeAlleListen("Datei > Neu", false);
}

TEST_F(ProgrammStartTest, CourseListPrintsToAPdfFileAsPreviewed) {
  const std::string pdf = dir / "Kurslisten Q1.pdf";
  druckziel::Dateifrage frage;
  std::vector<std::vector<std::string>> vorschau;
  std::vector<std::string> kurse;
  dialogs.steps.push_back([&](QDialog& d) {
    d.show();
    auto& k = dynamic_cast<TKurselistendruckDlg&>(d);
    k.lbxListe->selectAll();
    for (const TKurslistenEintrag& e : k.SelectedItems())
      if (e.Veranstaltung) kurse.push_back(e.Veranstaltung->GetKursBezeichnung());
    k.btnDrucken->click();
    k.btnVorschau->click();
    d.reject();
    return d.result();
  });
  dialogs.steps.push_back(druckziel::InPdfDatei);
  dialogs.steps.push_back(druckziel::Datei(pdf, frage));
  dialogs.steps.push_back([&](QDialog& d) {
    auto* preview = dynamic_cast<TPreviewWnd*>(&d);
    EXPECT_NE(preview, nullptr) << d.windowTitle().toStdString();
    if (preview) vorschau = druckziel::VorschauSeiten(*preview);
    d.reject();
    return d.result();
  });
  Befehl("cmdDateiKurslisten")->trigger();
  EXPECT_TRUE(dialogs.steps.empty());
  EXPECT_TRUE(services.MessageBoxes().empty());

  // The file question starts in the plan's folder.
  EXPECT_EQ(frage.ordner, dir.path());
  EXPECT_TRUE(frage.vorschlag.ends_with(".pdf")) << frage.vorschlag;
  ASSERT_FALSE(kurse.empty());
  const int seiten = druckziel::PdfSeiten(pdf);
  ASSERT_GT(seiten, 0);
  ASSERT_EQ(int(vorschau.size()), seiten);
  std::string alles;
  for (int s = 1; s <= seiten; ++s) {
    const std::string text = druckziel::PdfSeite(pdf, s);
    alles += text;
    for (const std::string& t : vorschau[std::size_t(s - 1)])
      EXPECT_TRUE(druckziel::ZeigtText(text, t)) << "Seite " << s << ": " << t;
  }
  for (const std::string& kurs : kurse) EXPECT_TRUE(druckziel::ZeigtText(alles, kurs)) << kurs;
}

TEST_F(ProgrammStartTest, PreviewRequestOpensThePreviewWindow) {
  // The start-up's printers: whatever CUPS has, and the file.
  ASSERT_FALSE(programm.Drucker().PrinterNames().empty());
  EXPECT_EQ(programm.Drucker().PrinterNames().back(), "PDF-Datei");
  bool gezeigt = false;
  dialogs.steps.push_back([&](QDialog& d) {
    d.show();
    auto& k = dynamic_cast<TListendruckDlg&>(d);
    k.lbxSchueler->selectAll();
    k.btnVorschau->click();
    d.reject();
    return d.result();
  });
  dialogs.steps.push_back([&](QDialog& d) {
    auto* preview = dynamic_cast<TPreviewWnd*>(&d);
    gezeigt = preview && !druckziel::VorschauSeiten(*preview).empty() &&
              !druckziel::VorschauSeiten(*preview).front().empty();
    d.reject();
    return d.result();
  });
  Befehl("cmdDateiSchuelerlisten")->trigger();
  EXPECT_TRUE(gezeigt);
  EXPECT_TRUE(services.MessageBoxes().empty());
}

TEST_F(ProgrammStartTest, ToolBarAndToolWindowsLieOnA1024PixelScreen) {
  window->show();
  // The test screen is smaller than the planners' smallest; the window gets their width.
  window->setGeometry(0, 0, 1024, 720);
  QApplication::processEvents();
  auto* bar = window->findChild<QToolBar*>();
  ASSERT_NE(bar, nullptr);
  for (QAction* a : bar->actions()) {
    if (a->isSeparator()) continue;
    QWidget* w = bar->widgetForAction(a);
    EXPECT_TRUE(w && w->isVisible()) << a->text().toStdString() << " behind the overflow";
  }
  // A tool window of the program, placed beyond the right edge of the screen.
  QWidget tool(window.get(), Qt::Tool);
  const QRect screen = window->screen()->availableGeometry();
  tool.setGeometry(screen.right() - 100, 40, 320, 380);
  tool.show();
  EXPECT_TRUE(screen.contains(tool.geometry())) << tool.x() << "," << tool.y();
}

TEST(PdfDateiname, TitleBecomesAFileName) {
  EXPECT_EQ(PdfDateiname("Kursliste Q1"), "Kursliste Q1.pdf");
  EXPECT_EQ(PdfDateiname("Vertretungen 15.09./16.09."), "Vertretungen 15.09.-16.09.pdf");
  EXPECT_EQ(PdfDateiname(""), "Druck.pdf");
  EXPECT_EQ(PdfDateiname(" ... "), "Druck.pdf");
}

}  // namespace

}  // namespace tessera
