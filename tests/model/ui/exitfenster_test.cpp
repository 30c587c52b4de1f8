/*
 * Checks the small frameless window that announces the removal of the plan data, first as a bare
 * form, then through the user services that show and free it. The fixture installs the window into
 * its own QtUserServices, makes that object the current one and gives it a visible main window to
 * centre on. The tests then call ShowExitFenster and FreeExitFenster and look at waitForm and
 * waitWindow.
 */
#include "model/ui/exitfenster.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QPixmap>

#include "foundation/ui/modal.h"
#include "foundation/ui/qtuserservices.h"
#include "model/exitfenster.h"

namespace tessera {

namespace {

TEST(ExitFensterForm, SizeCaptionTextAndIcon) {
  QPixmap red(32, 32);
  red.fill(Qt::red);
  // The application icon is red only while the form is constructed, so the red pixel checked at
  // the end proves that the form takes its picture then. The old icon is back before a check can
  // end the test.
  const QIcon old = QApplication::windowIcon();
  QApplication::setWindowIcon(QIcon(red));
  TExitFenster form;
  QApplication::setWindowIcon(old);

  EXPECT_EQ(form.size(), QSize(298, 52));
  EXPECT_EQ(form.windowTitle(), "Tessera");
  EXPECT_TRUE(form.windowFlags() & Qt::FramelessWindowHint);
  EXPECT_TRUE(form.windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_EQ(form.font().pixelSize(), 11);
  EXPECT_EQ(form.Label->text(),
            "Entferne Plandaten aus dem Speicher. Bitte haben Sie etwas Geduld...");
  EXPECT_TRUE(form.Label->wordWrap());
  // The whole text fits, in the form's column and inside the form.
  const QRect label = form.Label->geometry();
  EXPECT_EQ(label.left(), 56);
  EXPECT_EQ(label.width(), 184);
  EXPECT_GE(label.height(), 26);
  EXPECT_GE(label.height(), form.Label->heightForWidth(184));
  EXPECT_TRUE(form.rect().contains(label));
  EXPECT_EQ(form.Image->geometry(), QRect(12, 8, 33, 37));
  const QImage shown = form.Image->pixmap().toImage();
  ASSERT_FALSE(shown.isNull());
  EXPECT_EQ(shown.pixelColor(shown.width() / 2, shown.height() / 2), QColor(Qt::red));
}

class ExitFensterServices : public ::testing::Test {
 protected:
  ExitFensterServices() {
    InstallExitFenster(services);
    previous_ = InstallUserServices(&services);
    main.setGeometry(100, 80, 900, 640);
    main.show();
    ui::setMainWindow(&main);
  }
  ~ExitFensterServices() override {
    // The form goes first, while its services and main window are still installed. Both members
    // die after this body, so the shared pointers to them must be replaced here.
    FreeExitFenster();
    ui::setMainWindow(nullptr);
    InstallUserServices(previous_);
  }
  QMainWindow main;
  ui::QtUserServices services;

 private:
  UserServices* previous_ = nullptr;
};

TEST_F(ExitFensterServices, ShownOnceCentredOnTheMainWindowAndFreed) {
  ShowExitFenster();
  auto* form = dynamic_cast<TExitFenster*>(services.waitForm());
  ASSERT_NE(form, nullptr);
  EXPECT_TRUE(form->isVisible());
  EXPECT_LE((form->geometry().center() - main.geometry().center()).manhattanLength(), 2);
  // The plain wait window is not shown beside it.
  EXPECT_TRUE(!services.waitWindow() || !services.waitWindow()->isVisible());
  ShowExitFenster();
  EXPECT_EQ(services.waitForm(), form);
  FreeExitFenster();
  EXPECT_EQ(services.waitForm(), nullptr);
  FreeExitFenster();
  EXPECT_EQ(services.waitForm(), nullptr);
}

TEST_F(ExitFensterServices, OtherWaitTextsKeepThePlainWindow) {
  {
    WaitWindowScope wait("Bitte warten...");
    EXPECT_EQ(services.waitForm(), nullptr);
    ASSERT_NE(services.waitWindow(), nullptr);
    EXPECT_TRUE(services.waitWindow()->isVisible());
  }
  // The plain window is dereferenced again below, so the end of its scope may hide it but not
  // delete it.
  ShowExitFenster();
  EXPECT_NE(services.waitForm(), nullptr);
  EXPECT_FALSE(services.waitWindow()->isVisible());
}

}  // namespace

}  // namespace tessera
