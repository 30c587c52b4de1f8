// The options dialog over real widgets: every control carries its value to the options or the
// plan and back, Abbrechen changes nothing, the auto-save spin never reaches 0.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>

#include <gtest/gtest.h>

#include "courseshell/sitzung_fixture.h"

#include "coverplanner/ui/optionendlg.h"
#include "foundation/settings/registry.h"
#include "foundation/ui/pluscontrols.h"
#include "model/eigenschaften.h"
#include "model/lokaleoptionen.h"

namespace tessera::coverdesk {
namespace {

// gtest builds this fixture anew for each test, so no test sees the options another one left
// behind. Within a test the two objects are shared by dialogs opened one after the other, which is
// how a value accepted in one dialog can show up in the next.
struct OptionenDlgTest : ::testing::Test {
  // The options write themselves back when they go: the registry outlives them.
  testing_sitzung::TestScope scope;
  TOptLokal optionen{TheRegistry()};
  TEigenschaft eigenschaft;
};

// Gives the control a value other than its own and returns that value as text.
QString change(QObject* c) {
  // An empty return value means that nothing was changed, and the round-trip test skips such a
  // control.
  if (auto* b = qobject_cast<QRadioButton*>(c)) {
    if (b->isChecked()) return {};  // moving off a radio button is its neighbour's change
    b->setChecked(true);
    return "an";
  }
  if (auto* b = qobject_cast<QCheckBox*>(c)) {
    b->setChecked(!b->isChecked());
    return b->isChecked() ? "an" : "aus";
  }
  if (auto* s = qobject_cast<QSpinBox*>(c)) {
    // At the maximum the value wraps to the minimum, otherwise it goes up by one: in a range of 1
    // to 60, 60 becomes 1 and 5 becomes 6. It is read back from the widget, so the text reports
    // what the spin box really took.
    s->setValue(s->value() == s->maximum() ? s->minimum() : s->value() + 1);
    return QString::number(s->value());
  }
  if (auto* e = qobject_cast<QLineEdit*>(c)) {
    e->setText(e->text() + "/neu");
    return e->text();
  }
  if (auto* x = qobject_cast<QComboBox*>(c)) {
    // The modulo takes the last entry back to the first: index 2 of 3 gives 0. The box needs at
    // least one entry because count() is the divisor, and two for the index to move.
    x->setCurrentIndex((x->currentIndex() + 1) % x->count());
    return QString::number(x->currentIndex());
  }
  if (auto* b = qobject_cast<TPlusColorBtn*>(c)) {
    // The mask keeps the sum within 24 bits: 0xFFFFFF becomes 0x010202. The step is smaller than
    // that range, so the result differs from the old colour.
    b->SetSelectedColor((b->SelectedColor() + 0x010203) & 0xFFFFFF);
    return QString::number(b->SelectedColor());
  }
  // A null pointer ends here too, because qobject_cast of null yields null.
  return {};
}

// Uses the same text form as change(), so the two results can be compared directly. A new kind of
// control needs a branch in both functions and in the filter of controls().
QString value(QObject* c) {
  if (auto* b = qobject_cast<QRadioButton*>(c)) return b->isChecked() ? "an" : "aus";
  if (auto* b = qobject_cast<QCheckBox*>(c)) return b->isChecked() ? "an" : "aus";
  if (auto* s = qobject_cast<QSpinBox*>(c)) return QString::number(s->value());
  if (auto* e = qobject_cast<QLineEdit*>(c)) return e->text();
  if (auto* x = qobject_cast<QComboBox*>(c)) return QString::number(x->currentIndex());
  if (auto* b = qobject_cast<TPlusColorBtn*>(c)) return QString::number(b->SelectedColor());
  return {};
}

// Returns names rather than pointers because the dialog the widgets belong to may be gone by the
// time they are used; findChild() gets the matching widget from a newly built dialog.
std::vector<QString> controls(QDialog& d) {
  std::vector<QString> names;
  for (QWidget* w : d.findChildren<QWidget*>()) {
    // A spin box contains a line edit of its own. The parent check leaves that one out, so the
    // spin box is counted once and is changed through its value.
    const bool editor = qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w) ||
                        qobject_cast<QSpinBox*>(w) || qobject_cast<QComboBox*>(w) ||
                        qobject_cast<TPlusColorBtn*>(w) ||
                        (qobject_cast<QLineEdit*>(w) && !qobject_cast<QSpinBox*>(w->parent()));
    // Without a name a widget could not be looked up again in another dialog. The "qt_" prefix
    // marks Qt's own inner widgets.
    if (editor && !w->objectName().isEmpty() && !w->objectName().startsWith("qt_"))
      names.push_back(w->objectName());
  }
  return names;
}

TEST_F(OptionenDlgTest, EachControlRoundTripsItsValue) {
  std::vector<QString> names;
  {
    TVertretungsOptionenDialog d(optionen, eigenschaft);
    names = controls(d);
  }
  // Keeps the loop from passing with little or nothing to check, should the search for controls
  // stop finding them.
  ASSERT_GT(names.size(), 40u);
  for (const QString& name : names) {
    QString changed;
    {
      // This dialog is destroyed before the next one is built, so the value can get across only
      // through optionen or eigenschaft. Accepted changes stay there, so later controls are tested
      // on top of earlier ones.
      TVertretungsOptionenDialog d(optionen, eigenschaft);
      changed = change(d.findChild<QObject*>(name));
      if (changed.isEmpty()) continue;
      d.accept();
    }
    TVertretungsOptionenDialog again(optionen, eigenschaft);
    EXPECT_EQ(value(again.findChild<QObject*>(name)), changed) << name.toStdString();
  }
}

TEST_F(OptionenDlgTest, AbbrechenChangesNothing) {
  optionen.Vantryordner = "/mnt/vantry";
  // Taken after the folder is set, so that the assignment is part of both snapshots.
  const auto before = TVertretungsOptionen::Lesen(optionen, eigenschaft);
  {
    TVertretungsOptionenDialog d(optionen, eigenschaft);
    // One dialog takes all the changes before it is cancelled, unlike the round trip, which
    // accepts them one by one.
    for (const QString& name : controls(d)) change(d.findChild<QObject*>(name));
    d.btnAbbrechen->click();
    EXPECT_EQ(d.result(), QDialog::Rejected);
  }
  const auto after = TVertretungsOptionen::Lesen(optionen, eigenschaft);
  EXPECT_EQ(after.Startdatei, before.Startdatei);
  EXPECT_EQ(after.Text, before.Text);
  EXPECT_EQ(after.Lehrersymbole, before.Lehrersymbole);
  EXPECT_EQ(after.Terminfarbe, before.Terminfarbe);
  EXPECT_EQ(after.TageDanach, before.TageDanach);
  EXPECT_EQ(after.AutoUpdate, before.AutoUpdate);
}

TEST_F(OptionenDlgTest, TheAutoSaveSpinFollowsItsBoxAndCannotBeZero) {
  TVertretungsOptionenDialog d(optionen, eigenschaft);
  EXPECT_EQ(d.PageControl->tabText(d.PageControl->currentIndex()), "Allgemein");
  EXPECT_EQ(d.PageControl->count(), 5);
  EXPECT_FALSE(d.speAutoIntervall->isEnabled());
  d.cbtAutoSicherung->setChecked(true);
  EXPECT_TRUE(d.speAutoIntervall->isEnabled());
  // QSpinBox clamps a value to its range, so 0 turns into the minimum, 1, and OK then stores that.
  d.speAutoIntervall->setValue(0);
  EXPECT_EQ(d.speAutoIntervall->value(), 1);
  d.btnOK->click();
  EXPECT_TRUE(optionen.AutoSicherung);
  EXPECT_EQ(optionen.AutoIntervall, 1);
}

TEST_F(OptionenDlgTest, HiddenTabValuesSurviveOk) {
  optionen.Vantryordner = "/mnt/vantry";
  optionen.PlanWeite = 811;
  optionen.StandardZeitschiene = 3;
  optionen.ImmerEditierbar = true;
  {
    TVertretungsOptionenDialog d(optionen, eigenschaft);
    // No control is touched here. OK must still write back what the dialog read, or these four
    // values would fall to some default.
    d.btnOK->click();
  }
  EXPECT_EQ(optionen.Vantryordner, "/mnt/vantry");
  EXPECT_EQ(optionen.PlanWeite, 811);
  EXPECT_EQ(optionen.StandardZeitschiene, 3);
  EXPECT_TRUE(optionen.ImmerEditierbar);
}

TEST_F(OptionenDlgTest, TheUpdateDefaultComesFromTheInstallation) {
  {
    // Checked before the registry holds a package path; the second dialog is built after the value
    // has been written.
    TVertretungsOptionenDialog d(optionen, eigenschaft);
    EXPECT_FALSE(d.btnUpdateDefault->isEnabled());
  }
  TheRegistry().WriteString(HKEY_LOCAL_MACHINE, UpdateInfoKey, "AutoUpdatePackage", "/srv/x.updateinfo");
  TVertretungsOptionenDialog d(optionen, eigenschaft);
  // A different text first, so the expected path can only come from the click.
  d.edtUpdatePackage->setText("anders");
  d.btnUpdateDefault->click();
  EXPECT_EQ(d.edtUpdatePackage->text(), "/srv/x.updateinfo");
}

}  // namespace
}  // namespace tessera::coverdesk
