#include "foundation/ui/msgbox.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QPushButton>
#include <QUrl>
#include <gtest/gtest.h>

#include "foundation/ui/contexthelp.h"
#include "foundation/ui/qtuserservices.h"
#include "modal_hooks.h"

namespace tessera {

namespace {

struct Shown {
  QString caption, text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QStringList buttons;  // in the order of the set
  QString defaultButton;
  bool modal = false;
};

// Records the box and presses the button with the given text.
ScopedModalRunner answer(Shown& shown, const QString& press) {
  return ScopedModalRunner({[&shown, press](QDialog& d) {
    auto& box = dynamic_cast<QMessageBox&>(d);
    shown.caption = box.windowTitle();
    shown.text = box.text();
    shown.icon = box.icon();
    shown.modal = tessera::ui::modalStepActive();
    shown.buttons.clear();
    QAbstractButton* target = nullptr;
    for (QAbstractButton* b : box.buttons()) {
      shown.buttons << b->text().remove('&');
      if (b->text().remove('&') == press) target = b;
    }
    shown.buttons.sort();
    shown.defaultButton = box.defaultButton() ? box.defaultButton()->text().remove('&') : "";
    if (target) target->click();
    return box.result();
  }, {}});
}

TEST(MessageBox, NewBoxIsAnErrorWithOkAndCaptionFehler) {
  Shown shown;
  auto runner = answer(shown, "OK");
  TMessageBox mbx;
  mbx.MsgText << "Die Datei ist beschädigt.";
  EXPECT_EQ(mbx.Execute(), idOK);
  EXPECT_EQ(shown.caption, "Fehler");
  EXPECT_EQ(shown.icon, QMessageBox::Critical);
  EXPECT_EQ(shown.buttons, QStringList{"OK"});
  EXPECT_EQ(shown.text, "Die Datei ist beschädigt.");
  EXPECT_TRUE(shown.modal);
  EXPECT_FALSE(tessera::ui::modalStepActive());
}

TEST(MessageBox, ButtonSetsShowGermanButtonsAndReturnTheirIds) {
  struct Case { TMessageBoxBtns set; const char* press; int id; QStringList buttons; };
  const Case cases[] = {
      {mbbOKCancel, "Abbrechen", idCancel, {"Abbrechen", "OK"}},
      {mbbYesNo, "Ja", idYes, {"Ja", "Nein"}},
      {mbbYesNoCancel, "Nein", idNo, {"Abbrechen", "Ja", "Nein"}},
      {mbbRetryCancel, "Wiederholen", idRetry, {"Abbrechen", "Wiederholen"}},
      {mbbAbortRetryIgnore, "Ignorieren", idIgnore, {"Abbrechen", "Ignorieren", "Wiederholen"}},
      {mbbAbortRetry, "Wiederholen", idRetry, {"Abbrechen", "Wiederholen"}},
  };
  for (const auto& c : cases) {
    Shown shown;
    auto runner = answer(shown, c.press);
    TMessageBox mbx;
    mbx.Buttons = c.set;
    mbx.Icon = mbiQuestion;
    EXPECT_EQ(mbx.Execute(), c.id) << c.press;
    EXPECT_EQ(shown.buttons, c.buttons) << c.press;
    EXPECT_EQ(shown.icon, QMessageBox::Question);
  }
}

TEST(MessageBox, AbortOfAbortRetryIgnoreIsAbort) {
  Shown shown;
  auto runner = answer(shown, "Abbrechen");
  TMessageBox mbx;
  mbx.Buttons = mbbAbortRetryIgnore;
  EXPECT_EQ(mbx.Execute(), idAbort);
}

TEST(MessageBox, DefaultButtonCountsInTheOrderOfTheSet) {
  struct Case { int def; const char* expected; };
  for (const Case& c : {Case{1, "Ja"}, Case{2, "Nein"}, Case{3, "Abbrechen"}, Case{5, "Ja"},
                        Case{0, "Ja"}}) {
    Shown shown;
    auto runner = answer(shown, "Ja");
    TMessageBox mbx;
    mbx.Buttons = mbbYesNoCancel;
    mbx.DefaultButton = c.def;
    mbx.Execute();
    EXPECT_EQ(shown.defaultButton, c.expected) << c.def;
  }
}

TEST(MessageBox, ExecuteFmtFillsTheTemplate) {
  Shown shown;
  auto runner = answer(shown, "OK");
  TMessageBox mbx;
  mbx.Caption = "Hinweis";
  mbx.Icon = mbiInformation;
  mbx.MsgText << "Datei \"%s\" konnte nicht geöffnet werden." << "Fehler %d.";
  mbx.ExecuteFmt(std::string("plan.tsr"), 5);
  EXPECT_EQ(shown.text, "Datei \"plan.tsr\" konnte nicht geöffnet werden.\nFehler 5.");
  EXPECT_EQ(shown.caption, "Hinweis");
  EXPECT_EQ(mbx.Text(), "Datei \"%s\" konnte nicht geöffnet werden.\r\nFehler %d.\r\n");
}

TEST(MessageBox, TemplateWithoutItsArgumentRaisesConvertError) {
  Shown shown;
  auto runner = answer(shown, "OK");
  TMessageBox mbx;
  mbx.MsgText << "Datei \"%s\" fehlt, Zeile %d.";
  EXPECT_THROW(mbx.ExecuteFmt(std::string("a")), EConvertError);
  EXPECT_TRUE(shown.text.isEmpty());
}

TEST(MessageBox, TextSplitsIntoLines) {
  TMessageBox mbx;
  mbx.SetText("eins\r\nzwei\r\n");
  EXPECT_EQ(mbx.MsgText, (QStringList{"eins", "zwei"}));
}

TEST(MessageBox, HelpButtonOpensHelpAtContextAndKeepsTheBoxOpen) {
  QUrl opened;
  auto oldOpener = tessera::ui::setHelpOpener([&](const QUrl& u) { opened = u; });
  bool stillOpen = false;
  ScopedModalRunner runner({[&](QDialog& d) {
    auto& box = dynamic_cast<QMessageBox&>(d);
    box.show();
    box.button(QMessageBox::Help)->click();
    stillOpen = box.isVisible();
    box.button(QMessageBox::Ok)->click();
    return box.result();
  }, {}});
  TMessageBox mbx;
  mbx.Options = mboSupportHelp;
  mbx.HelpContext = 120;
  EXPECT_EQ(mbx.Execute(), idOK);
  EXPECT_TRUE(stillOpen);
  EXPECT_EQ(opened.fragment(), "ctx120");
  tessera::ui::setHelpOpener(std::move(oldOpener));
}

TEST(BasaltMsgBox, AskQuestionMapsAnswersToResults) {
  tessera::ui::QtUserServices services;  // the base library's box shows through them
  tessera::UserServices* previous = tessera::InstallUserServices(&services);
  struct Case { bool withCancel; const char* press; TBasaltMsgBoxResult result; int count; };
  const Case cases[] = {
      {false, "Ja", mbrYes, 2}, {false, "Nein", mbrNo, 2}, {true, "Abbrechen", mbrCancel, 3}};
  for (const auto& c : cases) {
    Shown shown;
    auto runner = answer(shown, c.press);
    EXPECT_EQ(AskQuestion("Frage", "Speichern?", c.withCancel), c.result) << c.press;
    EXPECT_EQ(shown.buttons.size(), c.count);
    EXPECT_EQ(shown.caption, "Frage");
  }
  tessera::InstallUserServices(previous);
}

TEST(MessageBox, ShowMessageBoxKinds) {
  Shown shown;
  auto runner = answer(shown, "Ja");
  EXPECT_EQ(ShowMessageBox("Export", "Weiter?", 1), idYes);
  EXPECT_EQ(shown.buttons.size(), 3);
  ShowErrorBox("Interner Skriptfehler im Fachwahl-Skript.");
  EXPECT_EQ(shown.icon, QMessageBox::Critical);
  EXPECT_EQ(shown.buttons, QStringList{"OK"});
}

}  // namespace

}  // namespace tessera
