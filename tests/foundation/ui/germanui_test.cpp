/*
 * Checks that InstallGermanUi makes Qt's own widgets German, by reading the same label of a file
 * dialog before and after the call. Translators and locale are shared by the whole application, so
 * the test first puts both back to a bare state.
 */
#include "foundation/ui/germanui.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QTranslator>
#include <gtest/gtest.h>


namespace tessera {

namespace {

// A missing label gives an empty text, which fails the comparison instead of crashing.
QString labelText(QWidget& w, const char* name) {
  auto* l = w.findChild<QLabel*>(name);
  return l ? l->text() : QString();
}

}  // namespace

TEST(GermanUi, QtsOwnDialogsAndTheCalendarSpeakGerman) {
  // Start as a program does: no translation and the C locale of a bare session.
  for (QTranslator* t : qApp->findChildren<QTranslator*>()) QCoreApplication::removeTranslator(t);
  QLocale::setDefault(QLocale::c());
  {
    QFileDialog english;
    // Only Qt's own dialog has child widgets that can be searched for labels and buttons.
    english.setOption(QFileDialog::DontUseNativeDialog);
    ASSERT_EQ(labelText(english, "lookInLabel"), "Look in:");
  }

  ASSERT_TRUE(ui::InstallGermanUi(*qApp));
  EXPECT_EQ(QLocale().language(), QLocale::German);
  QFileDialog dialog;
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  EXPECT_EQ(labelText(dialog, "lookInLabel"), "Suchen in:");
  auto* buttons = dialog.findChild<QDialogButtonBox*>();
  ASSERT_NE(buttons, nullptr);
  EXPECT_EQ(buttons->button(QDialogButtonBox::Cancel)->text(), "Abbrechen");

  QCalendarWidget calendar;
  // March has an umlaut in German, so the month name also shows that the encoding survives.
  calendar.setSelectedDate(QDate(2027, 3, 1));
  auto* month = calendar.findChild<QToolButton*>("qt_calendar_monthbutton");
  ASSERT_NE(month, nullptr);
  EXPECT_EQ(month->text(), "März");
  EXPECT_EQ(calendar.locale().dayName(1, QLocale::ShortFormat), "Mo.");
}

}  // namespace tessera
