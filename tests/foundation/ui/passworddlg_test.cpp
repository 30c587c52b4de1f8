#include "foundation/ui/passworddlg.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "foundation/ui/modal.h"
#include "modal_hooks.h"

namespace tessera {

namespace {

TEST(PasswordDlg, ShowsItsTextsAndHidesTheInput) {
  TPasswordDlg dlg;
  EXPECT_EQ(dlg.windowTitle(), "Kennwort - Eingabe");
  EXPECT_EQ(dlg.lblText->text(),
            "Die Datei ist kennwortgeschützt. Bitte geben Sie das korrekte Kennwort ein.");
  EXPECT_EQ(dlg.btnOK->text(), "OK");
  EXPECT_EQ(dlg.btnCancel->text(), "Abbrechen");
  dlg.edtPassword->setText("geheim");
  EXPECT_EQ(dlg.edtPassword->displayText(), "******");
}

TEST(PasswordDlg, TakesAtMostFortyCharacters) {
  TPasswordDlg dlg;
  dlg.show();
  QTest::keyClicks(dlg.edtPassword, QString(45, 'k'));
  EXPECT_EQ(dlg.edtPassword->text(), QString(40, 'k'));
}

TEST(PasswordDlg, OkOnlyWhileThePasswordIsNotEmpty) {
  TPasswordDlg dlg;
  dlg.show();
  EXPECT_FALSE(dlg.btnOK->isEnabled());
  QTest::keyClick(dlg.edtPassword, Qt::Key_Return);
  EXPECT_TRUE(dlg.isVisible());
  dlg.edtPassword->insert("ä");
  EXPECT_TRUE(dlg.btnOK->isEnabled());
  QTest::keyClick(dlg.edtPassword, Qt::Key_Backspace);
  EXPECT_FALSE(dlg.btnOK->isEnabled());
}

TEST(AskPassword, ReturnsTheEnteredTextOrRaisesWhenCancelled) {
  struct Case { const char* keys; Qt::Key finish; bool ok; };
  for (const Case& c : {Case{"Kennwört", Qt::Key_Return, true},
                        Case{"Kennwort", Qt::Key_Escape, false}}) {
    bool modal = false;
    ScopedModalRunner runner({[&](QDialog& d) {
      auto& dlg = dynamic_cast<TPasswordDlg&>(d);
      modal = tessera::ui::modalStepActive();
      dlg.show();
      dlg.edtPassword->insert(QString::fromUtf8(c.keys));
      QTest::keyClick(dlg.edtPassword, c.finish);
      return dlg.result();
    }, {}});
    if (c.ok)
      EXPECT_EQ(AskPassword(), c.keys);
    else
      EXPECT_THROW(AskPassword(), ENoPassword);
    EXPECT_TRUE(modal);
  }
}

}  // namespace

}  // namespace tessera
