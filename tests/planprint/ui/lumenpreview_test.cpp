/*
 * Drives the print preview, its page jump and its print dialog without a user or a real printer.
 * Each test opens a window on a recorded three-page job or an empty one, triggers the window's
 * actions and reads back controls, status texts and the job. Dialogs that would block are answered
 * by a ScopedModalRunner, which has to be in place before the action that opens them. What reaches
 * the printer is read from a fake printer system, and window places go to a registry in memory.
 */
#include "planprint/ui/lumenpreview.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <gtest/gtest.h>

#include "foundation/core/userservices.h"
#include "foundation/settings/registry.h"
#include "foundation/ui/modal_hooks.h"
#include "planprint/lumenfakeprinter.h"
#include "planprint/lumeninterface.h"
#include "planprint/ui/lumenmetafilectrl.h"
#include "planprint/ui/lumenpreviewjumpdlg.h"
#include "planprint/ui/lumenprintdlg.h"
#include "planprint/ui/programmstart.h"

namespace tessera {

namespace {

// Holds what a preview needs around it. The registry in memory replaces the global one for the
// length of a test, and the destructor hands the old one back. The fake printers are declared
// before job, so they exist when the job is created and until it is gone.
class LumenPreview : public ::testing::Test {
 protected:
  LumenPreview() : printer(TFakePrinterSystem::Office()) {
    oldRegistry_ = InstallRegistry(Registry::InMemory());
    // BeginDoc opens the first page and the loop adds two more, which gives the three pages that
    // the tests count on.
    job.BeginDoc();
    for (int i = 1; i < 3; ++i) job.NewPage();
    job.EndDoc();
  }
  ~LumenPreview() override {
    InstallRegistry(std::move(oldRegistry_));
  }

  std::string status(TPreviewWnd& w) { return w.statusPanel0->text().toStdString(); }

  ScriptedUserServices services;
  TProgrammStart programm{"", &services};
  // The machine's printers.
  ScopedFakePrinter printer;
  TlumenOutput job;

 private:
  std::unique_ptr<Registry> oldRegistry_;
};

}  // namespace

TEST_F(LumenPreview, TwoPagesStepThroughAThreePageDocument) {
  TPreviewWnd w(job);
  w.resize(800, 600);
  w.SetZoom(TlumenZoom::TwoPages);
  EXPECT_EQ(status(w), "Seiten 1 bis 2");
  EXPECT_EQ(w.statusPanel1->text().toStdString(), "3 Seite(n) insgesamt");
  EXPECT_FALSE(w.cmdViewFirstPage->isEnabled());
  // One step moves on by two pages, from index 0 to 2. Just one page is left there, so the first
  // control shows it, the second has no metafile, and the status reads "3 bis 3".
  w.cmdViewNextPage->trigger();
  EXPECT_EQ(w.PageIndex(), 2);
  EXPECT_EQ(w.pageControls[0]->Metafile(), job.Metafiles().Get(2));
  EXPECT_EQ(w.pageControls[1]->Metafile(), nullptr);
  EXPECT_EQ(status(w), "Seiten 3 bis 3");
  EXPECT_FALSE(w.cmdViewNextPage->isEnabled());
  EXPECT_FALSE(w.cmdViewLastPage->isEnabled());
}

TEST_F(LumenPreview, SecondPageInTwoPageModeCanGoBackToTheFirst) {
  TPreviewWnd w(job);
  w.SetZoom(TlumenZoom::TwoPages);
  // Starts on an odd index, which stepping by pairs from 0 never reaches. Going back by two would
  // end at -1, so the index must stop at 0.
  w.SetPageIndex(1);
  EXPECT_TRUE(w.cmdViewFirstPage->isEnabled());
  EXPECT_TRUE(w.cmdViewPriorPage->isEnabled());
  w.cmdViewPriorPage->trigger();
  EXPECT_EQ(w.PageIndex(), 0);
  EXPECT_EQ(status(w), "Seiten 1 bis 2");
}

TEST_F(LumenPreview, ZoomCommandsExcludeEachOtherAndPlaceTheControls) {
  TPreviewWnd w(job);
  EXPECT_TRUE(w.cmdViewZoom100->isChecked());
  w.cmdViewZoomHolePage->trigger();
  EXPECT_TRUE(w.cmdViewZoomHolePage->isChecked());
  EXPECT_FALSE(w.cmdViewZoom100->isChecked());
  EXPECT_EQ(w.Zoom(), TlumenZoom::WholePage);
  // The whole-page view shows a single page, so the second control must be hidden. The window is
  // never shown, hence isVisibleTo instead of isVisible.
  EXPECT_FALSE(w.pageControls[1]->isVisibleTo(&w));
  EXPECT_EQ(w.cmdViewZoomHolePage->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F7));
  EXPECT_EQ(w.cmdDocumentPrintDlg->toolTip().toStdString(), "Dokument drucken");
}

TEST_F(LumenPreview, GoToPageClampsTheEnteredNumber) {
  TPreviewWnd w(job);
  // The user counts pages from 1 and PageIndex from 0: an entry of 2 leads to index 1, 99 stops at
  // the last index 2, and 0 ends at the first page. Each pass has its own runner, which is gone
  // again before the next is installed.
  for (auto [entered, expected] : {std::pair{0, 0}, std::pair{2, 1}, std::pair{99, 2}}) {
    ScopedModalRunner runner({[entered = entered](QDialog& d) {
                                // A cast to a reference throws if some other dialog was opened, so
                                // the test cannot fill in the wrong one unnoticed.
                                auto& jump = dynamic_cast<TPreviewJumpDlg&>(d);
                                jump.edtPage->setValue(std::max(1, entered));
                                if (entered == 0) jump.edtPage->setValue(0);
                                return int(QDialog::Accepted);
                              },
                              {}});
    w.cmdViewJumpToPage->trigger();
    EXPECT_EQ(w.PageIndex(), expected) << entered;
  }
}

TEST_F(LumenPreview, PrintDialogChoicesHoldForOnePrintOnly) {
  job.Copies = 1;
  job.SetBin(1);
  {
    TPreviewWnd w(job);
    ScopedModalRunner cancel({[](QDialog&) { return int(QDialog::Rejected); }, {}});
    w.cmdDocumentPrintDlg->trigger();
    EXPECT_EQ(job.Copies, 1);
    EXPECT_EQ(job.PageFrom(), -1);
    EXPECT_TRUE(printer->DrawnPages.empty());
    EXPECT_EQ(w.result(), 0);
  }
  TPreviewWnd w(job);
  ScopedModalRunner choose({[](QDialog& d) {
                              auto& dlg = dynamic_cast<TPrintDlg&>(d);
                              dlg.rbtRange->setChecked(true);
                              dlg.edtFrom->setText("2");
                              dlg.edtTo->setText("3");
                              dlg.edtCopies->setValue(4);
                              dlg.cbxBin->setCurrentIndex(2);  // "Fach 2"
                              // The handler calls accept itself, because the dialog takes over its
                              // fields there, and then passes on the result that accept left.
                              dlg.accept();
                              return dlg.result();
                            },
                            {}});
  w.cmdDocumentPrintDlg->trigger();
  EXPECT_EQ(w.result(), int(QDialog::Accepted));
  // Pages 2 to 3 are two drawn pages, the first being metafile index 1. The four copies go to the
  // printer as a setting and do not multiply the drawn pages.
  ASSERT_EQ(printer->DrawnPages.size(), 2u);
  EXPECT_EQ(printer->DrawnPages[0].Page, job.Metafiles().Get(1));
  EXPECT_EQ(printer->Printers[0].Mode.Copies, 4);
  EXPECT_EQ(printer->Printers[0].Mode.DefaultSource, 2);
  // After printing, the job has its own values again: one copy, no page range (-1) and bin 1.
  EXPECT_EQ(job.Copies, 1);
  EXPECT_EQ(job.PageFrom(), -1);
  EXPECT_EQ(job.Bin(), 1);
}

TEST_F(LumenPreview, PrintDialogRefusesAPageRangeThatIsNoNumber) {
  TPrintDlg dlg(job);
  EXPECT_EQ(dlg.cbxPrinter->count(), 2);
  EXPECT_EQ(dlg.cbxBin->currentText().toStdString(), "Automatisch");
  EXPECT_EQ(dlg.edtTo->text().toStdString(), "3");
  EXPECT_FALSE(dlg.edtFrom->isEnabled());
  dlg.rbtRange->setChecked(true);
  EXPECT_TRUE(dlg.edtFrom->isEnabled());
  dlg.edtFrom->setText("eins");
  dlg.accept();
  // accept must refuse the text "eins": the result stays 0 and one error message appears. The
  // range fields can be edited only after the range button is chosen.
  EXPECT_EQ(dlg.result(), 0);
  ASSERT_EQ(services.MessageBoxes().size(), 1u);
  EXPECT_EQ(services.MessageBoxes()[0].text, "Eingabe ist keine Seitenzahl!");
  EXPECT_EQ(services.MessageBoxes()[0].icon, mbiError);
}

TEST_F(LumenPreview, PrinterWithoutBinsStillPrints) {
  TPrintDlg dlg(job);
  dlg.cbxPrinter->setCurrentIndex(1);
  // setCurrentIndex does not send activated, which Qt keeps for a choice made by the user, so the
  // test sends it by hand to make the dialog take over the printer.
  emit dlg.cbxPrinter->activated(1);
  EXPECT_EQ(printer->Selected, 1);
  EXPECT_EQ(dlg.cbxBin->count(), 0);
  EXPECT_TRUE(dlg.btnOK->isEnabled());
}

TEST_F(LumenPreview, PrintNowClosesWithOk) {
  TPreviewWnd w(job);
  // No modal runner is installed here, as this command prints all three pages at once without
  // asking.
  w.cmdDocumentPrint->trigger();
  EXPECT_EQ(w.result(), int(QDialog::Accepted));
  EXPECT_EQ(printer->DrawnPages.size(), 3u);
}

TEST_F(LumenPreview, PlacementIsKeptUnderPreview) {
  // An empty key stores under "Preview" alone, any other key under its own "Preview" subkey. Since
  // the two places differ, values from the first pass cannot satisfy the second.
  for (const std::string& key : {std::string(), std::string("Software\\Orvane Software\\Tessera 5\\Fenster\\Druckvorschau")}) {
    job.RegistryKey = key;
    {
      TPreviewWnd w(job);
      w.setGeometry(40, 50, 700, 520);
      // Closing with reject writes the place too. A value that was not written reads as an empty
      // text and fails the comparison.
      w.reject();
    }
    const std::string sub = key.empty() ? "Preview" : key + "\\Preview";
    EXPECT_EQ(TheRegistry().ReadString(HKEY_CURRENT_USER, sub, "Width").value_or(""), "700");
    EXPECT_EQ(TheRegistry().ReadString(HKEY_CURRENT_USER, sub, "WindowState").value_or(""), "0");
  }
}

// Without a saved place the preview opens over most of the screen, and inside it.
TEST_F(LumenPreview, OpensOverMostOfTheScreen) {
  QRect gezeigt, frei;
  ScopedModalRunner runner({[&](QDialog& d) {
                              // The runner stands in for the modal loop, so the handler has to
                              // show the dialog and process events itself before the geometry
                              // means anything. The screen's available area leaves out task bars
                              // and the like.
                              d.show();
                              QApplication::processEvents();
                              gezeigt = d.geometry();
                              frei = d.screen()->availableGeometry();
                              return int(QDialog::Rejected);
                            },
                            {}});
  ShowPreview(job);
  ASSERT_FALSE(frei.isEmpty());
  EXPECT_GE(gezeigt.width(), frei.width() * 3 / 4) << gezeigt.width() << " of " << frei.width();
  EXPECT_GE(gezeigt.height(), frei.height() * 3 / 4) << gezeigt.height() << " of " << frei.height();
  EXPECT_TRUE(frei.contains(gezeigt)) << gezeigt.x() << "," << gezeigt.y();
}

TEST_F(LumenPreview, EmptyJobDisablesWhatNeedsAPage) {
  TlumenOutput empty;
  TPreviewWnd w(empty);
  // Called directly to show that laying out copes with a job that has no pages, where there is no
  // metafile to take a size from.
  w.LayoutPages();
  EXPECT_FALSE(w.cmdDocumentPrint->isEnabled());
  EXPECT_FALSE(w.cmdViewZoom100->isEnabled());
  EXPECT_TRUE(w.cmdDocumentPrintDlg->isEnabled());
  EXPECT_EQ(w.statusPanel1->text().toStdString(), "0 Seite(n) insgesamt");
  EXPECT_FALSE(w.pageControls[0]->isVisibleTo(&w));
}

TEST_F(LumenPreview, PreviewHandsItsFormsToTheTranslateHook) {
  std::vector<std::string> seen;
  job.OnTranslate = [&](QWidget* form) { seen.push_back(form->windowTitle().toStdString()); };
  job.PreviewTitle = "Druckvorschau Kursliste";
  // Both dialogs are rejected, so both functions must return false. The hook still has to see each
  // form once, in the order of opening, and with its title already set.
  ScopedModalRunner runner({[](QDialog&) { return int(QDialog::Rejected); }, {}});
  EXPECT_FALSE(ShowPreview(job));
  EXPECT_FALSE(ExecutePrintDlg(job));
  EXPECT_EQ(seen, (std::vector<std::string>{"Druckvorschau Kursliste", "Drucken"}));
}

}  // namespace tessera
