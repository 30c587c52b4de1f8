#include "foundation/ui/progressbox.h"

#include <QFileDialog>
#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QApplication>
#include <QTest>
#include <fstream>
#include <sstream>
#include <gtest/gtest.h>

#include "foundation/tempdir.h"
#include "foundation/ui/modal.h"
#include "foundation/ui/plusanimate.h"
#include "modal_hooks.h"

namespace tessera {

namespace {

class ProgressBoxTest : public testing::Test {
 protected:
  void SetUp() override {
    main.show();
    tessera::ui::setMainWindow(&main);
    box.SetCaption("Importieren");
    box.SetStatusText1("Importiere Datei \"lusd.txt\"");
    box.StatusText1Ready = "Importieren beendet!";
    box.StatusText1Abort = "Import abgebrochen";
    box.MessageListTitle = "Hinweise";
    box.SetMax(4);
  }
  void TearDown() override { tessera::ui::setMainWindow(nullptr); }

  // While the program waits for the user: records the window once and presses its button.
  ScopedModalRunner pressWhenWaiting() {
    return ScopedModalRunner({{}, [this](QWidget&) {
      ++waits;
      TProgressDlg* d = box.Dialog();
      buttonText = d->OKCancelBtn->text();
      line1 = d->StatusText1->text();
      exportShown = d->btnExport->isVisibleTo(d);
      d->OKCancelBtn->click();
    }});
  }

  QMainWindow main;
  TProgressBox box;
  int waits = 0;
  QString buttonText, line1;
  bool exportShown = false;
};

TEST_F(ProgressBoxTest, WholeJobWithMessagesWaitsForTheUser) {
  auto runner = pressWhenWaiting();
  box.AddMessage("*** Import ***");  // before the window opens
  box.SetMessageListVisible(true);
  box.Show();
  TProgressDlg* dlg = box.Dialog();
  ASSERT_NE(dlg, nullptr);
  EXPECT_EQ(dlg->windowTitle(), "Importieren");
  EXPECT_EQ(dlg->windowModality(), Qt::WindowModal);
  EXPECT_EQ(dlg->parentWidget(), &main);
  EXPECT_TRUE(tessera::ui::jobActive());
  EXPECT_EQ(dlg->MessageTitle->text(), "Hinweise");
  EXPECT_TRUE(dlg->MessagePanel->isVisible());
  for (int i = 0; i < 3; ++i) box.StepIt();
  box.AddMessage("[Warnung] Kurs ohne Lehrer");
  EXPECT_EQ(dlg->ProgressBar->value(), 3);
  EXPECT_EQ(dlg->messageLines(), (QStringList{"*** Import ***", "[Warnung] Kurs ohne Lehrer"}));
  EXPECT_EQ(dlg->MessageListBox->currentRow(), 1);
  EXPECT_FALSE(box.Aborted);
  // A line longer than the list is wide wraps inside it.
  const QString lang = "[Warnung] Zeile 17: Der Kurs \"E-LK1\" hat keinen Lehrer, und der Lehrer "
                       "\"MÜL\" unterrichtet in diesem Halbjahr nicht; die Zeile wurde übergangen";
  box.AddMessage(lang);
  QApplication::processEvents();
  QListWidget& liste = *dlg->MessageListBox;
  ASSERT_GT(liste.fontMetrics().horizontalAdvance(lang), liste.viewport()->width());
  const QRect zeile = liste.visualItemRect(liste.item(2));
  EXPECT_LE(zeile.right(), liste.viewport()->width());
  EXPECT_GE(zeile.height(), 2 * liste.fontMetrics().height());
  EXPECT_EQ(liste.horizontalScrollBar()->maximum(), 0);

  box.Finish();  // immediate abort is on, but a report is always seen
  EXPECT_EQ(waits, 1);
  EXPECT_EQ(buttonText, "OK");
  EXPECT_EQ(line1, "Importieren beendet!");
  EXPECT_TRUE(exportShown);
  EXPECT_TRUE(box.Finished);
  box.Close();
  EXPECT_EQ(box.Dialog(), nullptr);
  EXPECT_FALSE(tessera::ui::jobActive());
}

TEST_F(ProgressBoxTest, WithoutMessagesImmediateAbortFinishesAtOnce) {
  auto runner = pressWhenWaiting();
  box.Show();
  box.StepIt();
  box.Finish();
  EXPECT_EQ(waits, 0);
  EXPECT_EQ(box.Dialog()->OKCancelBtn->text(), "Abbrechen");
  box.Close();
}

TEST_F(ProgressBoxTest, AbortIsAskedCanBeTakenBackAndASecondPressKeepsTheWindow) {
  auto runner = pressWhenWaiting();
  box.ImmediateAbort = false;
  int asked = 0;
  box.OnUserAbort = [&](TProgressBox*, bool& abort) {
    if (++asked == 1) abort = false;  // "Wollen Sie den Import wirklich abbrechen?" - Nein
  };
  box.Show();
  QPushButton* button = box.Dialog()->OKCancelBtn;
  button->click();
  EXPECT_FALSE(box.Aborted);
  button->click();
  EXPECT_TRUE(box.Aborted);
  QTest::keyClick(box.Dialog(), Qt::Key_Escape);  // while the job still runs
  EXPECT_TRUE(box.Dialog()->isVisible());
  EXPECT_EQ(asked, 2);

  box.WaitForClose();  // the job stopped after the abort
  EXPECT_EQ(line1, "Import abgebrochen");
  EXPECT_FALSE(exportShown);
  EXPECT_FALSE(box.Dialog()->isVisible());
  box.Close();
}

TEST_F(ProgressBoxTest, FinishAfterAbortShowsTheReadyTexts) {
  auto runner = pressWhenWaiting();
  box.ImmediateAbort = false;
  box.Show();
  box.Dialog()->OKCancelBtn->click();
  ASSERT_TRUE(box.Aborted);
  box.Finish();
  EXPECT_EQ(line1, "Importieren beendet!");
  EXPECT_FALSE(exportShown);  // the list is empty
  box.Close();
}

TEST_F(ProgressBoxTest, ShowTwiceKeepsTheWindowAndTheFlags) {
  box.Show();
  TProgressDlg* first = box.Dialog();
  first->OKCancelBtn->click();
  box.Show();
  EXPECT_EQ(box.Dialog(), first);
  EXPECT_TRUE(box.Aborted);
  box.Close();
  box.Show();
  EXPECT_FALSE(box.Aborted);
  EXPECT_EQ(box.Dialog()->MessageListBox->count(), 0);
  box.Close();
}

TEST_F(ProgressBoxTest, BarWrapsPastMaxAndPositionsStayInRange) {
  box.Step = 3;
  box.Show();
  QProgressBar* bar = box.Dialog()->ProgressBar;
  box.StepIt();
  EXPECT_EQ(bar->value(), 3);
  box.StepIt();
  EXPECT_EQ(bar->value(), 0);
  box.SetPosition(99);
  EXPECT_EQ(bar->value(), 4);
  box.SetMax(10);
  EXPECT_EQ(bar->maximum(), 10);
  box.SetStatusText2("Kurse");
  EXPECT_EQ(box.Dialog()->StatusText2->text(), "Kurse");
  box.Close();
}

TEST_F(ProgressBoxTest, AnimationShownOnlyWithAGlyph) {
  box.Show();
  EXPECT_FALSE(box.Dialog()->Animation->isVisibleTo(box.Dialog()));
  box.Close();
  box.Animation.Glyph = QImage(128, 32, QImage::Format_RGB32);
  box.Animation.Glyph.fill(Qt::blue);
  box.Animation.GlyphCount = 4;
  box.Show();
  TPlusAnimation* anim = box.Dialog()->Animation;
  EXPECT_TRUE(anim->isVisibleTo(box.Dialog()));
  EXPECT_TRUE(anim->Active());
  EXPECT_EQ(anim->NumGlyphs(), 4);
  box.Close();
}

TEST_F(ProgressBoxTest, ExportSavesTheListOrShowsWhyNot) {
  TempDir dir;
  const std::string file = dir / "progress_export.txt";
  QString chosen = QString::fromStdString(file);
  QString error;
  ScopedModalRunner runner({[&](QDialog& d) {
    if (auto* fd = qobject_cast<QFileDialog*>(&d)) {
      EXPECT_EQ(fd->nameFilters(), (QStringList{"Textdateien (*.txt)", "Alle Dateien (*)"}));
      fd->selectFile(chosen);
      return int(QDialog::Accepted);
    }
    error = dynamic_cast<QMessageBox&>(d).text();
    return int(QDialog::Accepted);
  }, {}});
  box.Show();
  box.AddMessage("[Hinweis] eins");
  box.AddMessage("[Warnung] zwei");
  box.Dialog()->btnExportClick();
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(), "[Hinweis] eins\r\n[Warnung] zwei\r\n");
  EXPECT_TRUE(error.isEmpty());

  chosen = QString::fromStdString(dir / "fehlt/x.txt");
  box.Dialog()->btnExportClick();
  EXPECT_TRUE(error.contains("kann nicht erstellt werden")) << error.toStdString();
  box.Close();
}

}  // namespace

}  // namespace tessera
