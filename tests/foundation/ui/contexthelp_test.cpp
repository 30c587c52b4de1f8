/*
 * Checks which help page and anchor open for a control, by a click in help mode, by F1 or by a
 * direct call. The fixture shows a window whose central widget and line edit carry help contexts,
 * and it collects the requested URLs in a list instead of opening them. Help file, opener and user
 * services are global, so each test that sets them puts them back. Controls without a context take
 * the one of a widget further up, and a context number n becomes the anchor "ctxn".
 */
#include "foundation/ui/contexthelp.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <fstream>

#include "foundation/core/userservices.h"
#include "foundation/tempdir.h"

namespace tessera {

namespace {

class ContextHelpTest : public testing::Test {
 protected:
  void SetUp() override {
    // setHelpOpener returns the opener it replaces, kept for TearDown. The lambda holds this, so
    // it must be uninstalled before the fixture is destroyed.
    oldOpener = tessera::ui::setHelpOpener([this](const QUrl& u) { opened << u; });
    tessera::ui::setHelpFile("/opt/tessera/help/coverdesk.html");
    auto* central = new QWidget;
    auto* layout = new QVBoxLayout(central);
    label = new QLabel("Lehrer:");
    edit = new QLineEdit;
    button = new QPushButton("Übernehmen");
    hidden = new QPushButton("verborgen");
    layout->addWidget(label);
    layout->addWidget(edit);
    layout->addWidget(button);
    window.setCentralWidget(central);
    // The button and the label get no context of their own and fall back to 300 from their parent;
    // the edit has 310.
    tessera::ui::setHelpContext(central, 300);
    tessera::ui::setHelpContext(edit, 310);
    window.resize(300, 200);
    window.show();
    // Done after show(), when the layout has given the button its final geometry. The widget is
    // not put in the layout, so it can lie exactly over the button.
    hidden->setParent(central);
    hidden->setGeometry(button->geometry());  // covers the button but is hidden
    hidden->hide();
    clicked = 0;
    QObject::connect(button, &QPushButton::clicked, [this] { ++clicked; });
  }
  void TearDown() override {
    tessera::ui::setHelpOpener(std::move(oldOpener));
    tessera::ui::setHelpFile({});
  }

  QMainWindow window;
  QLabel* label;
  QLineEdit* edit;
  QPushButton* button;
  QPushButton* hidden;
  int clicked;
  QList<QUrl> opened;
  std::function<void(const QUrl&)> oldOpener;
};

TEST_F(ContextHelpTest, ClickShowsTheHelpOfTheControlAndEndsTheMode) {
  TContextHelp help(&window);
  int activated = 0, deactivated = 0;
  help.OnActivate = [&] { ++activated; };
  help.OnDeactivate = [&] { ++deactivated; };
  struct Case { QWidget* target; const char* anchor; };
  // A click ends the mode, so each case switches it on again. That gives three activations and
  // three deactivations in all.
  for (const Case& c : {Case{edit, "ctx310"}, Case{button, "ctx300"}, Case{label, "ctx300"}}) {
    opened.clear();
    help.SetActive(true);
    QTest::mouseClick(c.target, Qt::LeftButton);
    EXPECT_FALSE(help.Active());
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0].fragment(), c.anchor);
    EXPECT_EQ(opened[0].path(), "/opt/tessera/help/coverdesk.html");
  }
  EXPECT_EQ(clicked, 0);  // a click for help does not press the button
  EXPECT_EQ(activated, 3);
  EXPECT_EQ(deactivated, 3);
}

TEST_F(ContextHelpTest, KeyToTheWindowOrRightClickEndsTheModeWithoutHelp) {
  TContextHelp help(&window);
  help.SetActive(true);
  QTest::keyClick(edit, Qt::Key_A);
  EXPECT_TRUE(help.Active());  // a key for a focused control is that control's
  EXPECT_EQ(edit->text(), "a");  // and still reaches it
  // This key goes to the window itself and not to a control in it, and that ends the mode.
  QTest::keyClick(&window, Qt::Key_B);
  EXPECT_FALSE(help.Active());
  help.SetActive(true);
  QTest::mouseClick(button, Qt::RightButton);
  EXPECT_FALSE(help.Active());
  EXPECT_TRUE(opened.isEmpty());
}

TEST_F(ContextHelpTest, HiddenAndDisabledControlsAreSkipped) {
  // findControlAt expects coordinates of the window it is given, so the button's centre is mapped
  // to the window first.
  const QPoint onButton = button->mapTo(&window, button->rect().center());
  EXPECT_EQ(tessera::ui::findControlAt(&window, onButton), button);
  // Once disabled, the button is passed over like the hidden widget above it. Which widget is
  // found instead is left open.
  button->setEnabled(false);
  QWidget* found = tessera::ui::findControlAt(&window, onButton);
  EXPECT_NE(found, button);
  EXPECT_NE(found, hidden);
  // A point outside the window yields null, not the window itself.
  EXPECT_EQ(tessera::ui::findControlAt(&window, QPoint(-5, -5)), nullptr);
}

// Zero means no anchor: the URL stays without a fragment, while 42 adds "#ctx42".
TEST(HelpUrl, ContextZeroOpensThePageAtItsTop) {
  tessera::ui::setHelpFile("/opt/tessera/help/coursedesk.html");
  EXPECT_EQ(tessera::ui::helpUrl(0).toString(), "file:///opt/tessera/help/coursedesk.html");
  EXPECT_EQ(tessera::ui::helpUrl(42).toString(),
            "file:///opt/tessera/help/coursedesk.html#ctx42");
  tessera::ui::setHelpFile({});
}

// F1 in any window: the focused control's context, else its window's, else that of the window
// it was opened from; a window's own F1 shortcut keeps the key.
TEST_F(ContextHelpTest, F1InEveryWindowOpensTheHelpOfTheFocusedControl) {
  // Takes no window: while it exists, it serves F1 in all the dialogs below.
  TF1Help f1;
  QDialog dialog(&window);
  auto* feld = new QLineEdit(&dialog);
  auto* knopf = new QPushButton("OK", &dialog);
  // Moved down so that it does not cover the line edit, as there is no layout here.
  knopf->move(0, 40);
  tessera::ui::setHelpContext(&dialog, 400);
  tessera::ui::setHelpContext(feld, 410);
  QDialog ohne(&dialog);  // a dialog without a context of its own, such as a file dialog
  auto* ohneFeld = new QLineEdit(&ohne);
  QDialog eigen(&window);
  eigen.move(400, 0);
  auto* eigenFeld = new QLineEdit(&eigen);
  tessera::ui::setDialogHelp(&eigen, 500);
  struct Case {
    QDialog* fenster;
    QWidget* fokus;
    int context;
  };
  // The contexts come from the field itself (410), from its dialog (400), from the parent of a
  // dialog without one (400), and from the help set on the dialog itself (500).
  for (const Case& c : {Case{&dialog, feld, 410}, Case{&dialog, knopf, 400},
                        Case{&ohne, ohneFeld, 400}, Case{&eigen, eigenFeld, 500}}) {
    c.fenster->show();
    c.fenster->activateWindow();
    // A dialog counts as active while its parent is: wait for the dialog itself.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == c.fenster; }))
        << c.context;
    c.fokus->setFocus();
    opened.clear();
    // Sent to the widget that Qt reports as focused, so the case also depends on setFocus having
    // worked.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
    // Exactly one URL: where the dialog has its own F1 help, the general handler must not open the
    // page a second time.
    ASSERT_EQ(opened.size(), 1) << c.context;
    EXPECT_EQ(opened[0].fragment(), QString("ctx%1").arg(c.context));
  }
  // Another key, or F1 with a modifier, is the control's.
  feld->setFocus();
  opened.clear();
  QTest::keyClick(feld, Qt::Key_F1, Qt::ShiftModifier);
  QTest::keyClick(feld, Qt::Key_F2);
  EXPECT_TRUE(opened.isEmpty());
}

TEST(HelpUrl, WithoutOpenerTheUserServicesOpenThePageOrSayWhy) {
  ScriptedUserServices services;
  // Returns the services installed before, which are put back at the end, before the local ones go
  // out of scope.
  UserServices* old = InstallUserServices(&services);
  TempDir dir;
  const std::string page = dir / "hilfe.html";
  // The temporary stream closes at the end of the statement, so the page exists on disk before
  // help is asked for; a missing file takes another path, tested below.
  std::ofstream(page) << "<html></html>";
  tessera::ui::setHelpFile(QString::fromStdString(page));
  tessera::ui::showHelpContext(77);
  auto opened = services.CallsOf(ScriptedUserServices::Kind::OpenDocument);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].text, "file://" + page + "#ctx77");
  EXPECT_TRUE(services.MessageBoxes().empty());

  // Forgets the recorded calls, so that the counts below start from zero.
  services.Clear();
  services.SetOpenDocumentResult(false);  // no program for HTML pages
  tessera::ui::showHelpContext(0);
  ASSERT_EQ(services.MessageBoxes().size(), 1u);
  EXPECT_NE(services.MessageBoxes()[0].text.find("konnte nicht geöffnet werden"), std::string::npos);

  services.Clear();
  // The file is looked for before anything is opened: no OpenDocument call is recorded, just the
  // message naming the path.
  tessera::ui::setHelpFile("/gibt/es/nicht/hilfe.html");
  tessera::ui::showHelpContext(5);
  EXPECT_TRUE(services.CallsOf(ScriptedUserServices::Kind::OpenDocument).empty());
  ASSERT_EQ(services.MessageBoxes().size(), 1u);
  EXPECT_EQ(services.MessageBoxes()[0].text,
            "Die Hilfedatei \"/gibt/es/nicht/hilfe.html\" wurde nicht gefunden.");
  tessera::ui::setHelpFile({});
  InstallUserServices(old);
}

}  // namespace

}  // namespace tessera
