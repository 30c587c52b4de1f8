/*
 * Runs the format editors and the format manager as live Qt widgets: the tests set controls, call
 * accept or reject, and compare the dialog and the format object behind it. Dialogs opened by a
 * click are answered by a callback in ScopedModalRunner, which therefore has to exist before the
 * click. Message boxes end up in ScriptedUserServices, passed to a TProgrammStart that must be
 * created after it. The aliases of DialogTest share one fixture and give the tests their suite
 * names.
 */
#include <QTest>
#include <gtest/gtest.h>

#include "foundation/core/userservices.h"
#include "planprint/ui/druckformatedlg.h"
#include "planprint/ui/htmlformatdlg.h"
#include "planprint/ui/formatcontrols.h"
#include "planprint/ui/plandruckformatdlg.h"
#include "../../foundation/ui/modal_hooks.h"
#include "planprint/ui/programmstart.h"

namespace tessera {
namespace {

// Every test counts the saves instead of writing the program's file.
struct DialogTest : ::testing::Test {
  int saves = 0;
  // The saver is program-wide and the lambda points into this fixture, so TearDown must replace it
  // before the fixture is destroyed.
  void SetUp() override { SetDruckformateSaver([this] { ++saves; }); }
  void TearDown() override { SetDruckformateSaver([] { Druckformate().Save(); }); }
};

using PlanEditor = DialogTest;

// The combo boxes are set with enum values as indexes, so their lines have to stay in the order of
// the enums.
TEST_F(PlanEditor, DependentControlsFollowNameTypeLayoutAndBlockOption) {
  TPlanDruckformat f;
  TPlanDruckformatDlg dlg(f, {}, nullptr);
  EXPECT_EQ(dlg.windowTitle(), "Druckformat \"Neues Format\"");
  EXPECT_EQ(dlg.tabs->currentIndex(), 0);
  EXPECT_TRUE(dlg.ok->isEnabled());
  dlg.name->clear();
  EXPECT_FALSE(dlg.ok->isEnabled());
  int layout3 = 3;
  // The tab at index 3 belongs to the single-plan layout and goes away when another layout without
  // it is chosen.
  EXPECT_TRUE(dlg.tabs->isTabVisible(layout3));  // Einzelplan
  dlg.layout->setCurrentIndex(ptGesamtplanTageLinks);
  EXPECT_FALSE(dlg.tabs->isTabVisible(layout3));
  dlg.layout->setCurrentIndex(ptWocheneinzelplan);
  dlg.typ->setCurrentIndex(dftLehrerplan);
  // isHidden is used because the dialog is not shown here: isVisible would be false for its
  // children whatever the rules say.
  EXPECT_FALSE(dlg.aufsichtenGroup->isHidden());
  EXPECT_FALSE(dlg.langname->isHidden());
  dlg.typ->setCurrentIndex(dftFachplan);
  EXPECT_TRUE(dlg.zusatzinfos->isHidden());
  EXPECT_TRUE(dlg.aufsichtenGroup->isHidden());
  EXPECT_TRUE(dlg.blockMin->isEnabled());
  // Combining blocks makes the minimum and maximum meaningless, so both the field and the label
  // are expected to be disabled.
  dlg.blockZusammenfassen->setChecked(true);
  EXPECT_FALSE(dlg.blockMin->isEnabled());
  EXPECT_FALSE(dlg.blockMaxLabel->isEnabled());
}

TEST_F(PlanEditor, OkWritesTheControlsAndSaves) {
  TPlanDruckformat f;
  TVAListeDruckformate va;
  va.Add()->Name = "Kurse";
  TPlanDruckformatDlg dlg(f, va, nullptr);
  dlg.name->setText("Klassen 5");
  dlg.posVon->setValue(8);
  dlg.posBis->setValue(5);
  dlg.raender.links->setValue(1.99);
  // The one list in va stands at index 1, so the first list begins after the line at index 0. What
  // is stored is the list's name, not its index.
  dlg.vaFormat->setCurrentIndex(1);
  dlg.accept();
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_EQ(f.Name, "Klassen 5");
  // Start 8 with end 5 is an inverted range; accepting raises the end to the start, giving 8 to 8.
  EXPECT_EQ(f.PosBis, 8);
  // The field shows 1.99 and the format stores hundredths, hence 199.
  EXPECT_EQ(f.Seitenraender.LinkerRand, 199);
  EXPECT_EQ(f.VADruckformat, "Kurse");
  EXPECT_EQ(saves, 1);
}

TEST_F(PlanEditor, CancelUndoesWhatThePartDialogsChanged) {
  TPlanDruckformat f;
  TPlanDruckformatDlg dlg(f, {}, nullptr);
  // Stands in for the user inside the part dialog: it enters a font and presses OK.
  ScopedModalRunner runner({[](QDialog& d) {
                              auto& part = dynamic_cast<TPlanDruckformatElementDlg&>(d);
                              part.font->SetText("Courier, 14");
                              part.accept();
                              return part.result();
                            },
                            {}});
  dlg.name->setText("Getippt");
  dlg.btnLegende->click();
  // The part dialog's OK has already written into f, so the outer Cancel must restore the old font
  // and not merely skip its own writing.
  EXPECT_EQ(f.PlanLayout.Legende.Schriftart.Name, "Courier");
  EXPECT_EQ(dlg.name->text(), "Getippt");  // the other tabs keep what was typed
  dlg.reject();
  EXPECT_EQ(f.PlanLayout.Legende.Schriftart.Name, "Arial");
  EXPECT_EQ(f.Name, "Neues Format");
  EXPECT_EQ(saves, 0);
}

TEST_F(PlanEditor, RefusedFontSizeKeepsTheDialogOpen) {
  ScriptedUserServices services;
  TProgrammStart programm("", &services);
  TPlanDruckformat f;
  TPlanDruckformatDlg dlg(f, {}, nullptr);
  // Needed for the isVisible check below, which would fail for a dialog that was not shown.
  dlg.show();
  // The part after the comma is the size, and "groß" is not a number.
  dlg.kopfzeile.font->SetText("Arial, groß");
  dlg.accept();
  EXPECT_TRUE(dlg.isVisible());
  EXPECT_EQ(services.MessageBoxes().size(), 1u);
  EXPECT_EQ(saves, 0);
}

TEST_F(PlanEditor, TermineListAndInfoFieldDialog) {
  TTerminLayout l;
  TPlanDruckformatTermineDlg dlg(l);
  ASSERT_EQ(dlg.infos->topLevelItemCount(), 13);
  EXPECT_EQ(dlg.infos->topLevelItem(0)->text(0), "Klasse - Kürzel");
  // No line is current yet, so there is nothing whose properties could be edited.
  EXPECT_FALSE(dlg.eigenschaften->isEnabled());
  dlg.infos->setCurrentItem(dlg.infos->topLevelItem(4));
  EXPECT_TRUE(dlg.eigenschaften->isEnabled());
  ScopedModalRunner runner({[](QDialog& d) {
                              auto& info = dynamic_cast<TTerminInfoDlg&>(d);
                              EXPECT_EQ(info.windowTitle(), "Eigenschaften von \"Raum - Kürzel\"");
                              info.x->setValue(0.5);
                              info.accept();
                              return info.result();
                            },
                            {}});
  dlg.eigenschaften->click();
  EXPECT_EQ(l.RaumKuerzel.XPos, 50);  // written at once by the info dialog's OK
  // XPos 50 is shown as 0,50 cm, and the unchanged width of 10 as 0,10 cm, with a decimal comma.
  EXPECT_EQ(dlg.infos->topLevelItem(4)->text(1), "X: 0,50 cm, Y: 0,00 cm, B: 0,10 cm, H: 0,00 cm");
  dlg.infos->topLevelItem(4)->setCheckState(0, Qt::Checked);
  dlg.accept();
  EXPECT_TRUE(l.RaumKuerzel.Sichtbar);
}

TEST(FontBox, ColourComesBackAsItWasShown) {
  // Mixes system colours with plain RGB values: a system colour must return as the same constant,
  // not as the RGB value it is painted with.
  for (TColor c : {clWindowText, clBtnFace, clHighlight, RGB(1, 2, 3), clWhite}) {
    QLineEdit edit;
    TFormatFont font("Arial", 9);
    font.Color = c;
    FontToEdit(edit, font);
    TFormatFont back;
    EditToFont(edit, back);
    EXPECT_EQ(back.Color, c) << c;
  }
  QLineEdit edit;
  FontToEdit(edit, TFormatFont("Arial", 9));
  QPalette p = edit.palette();
  // Changes the palette after FontToEdit has run, so the colour on show differs from the one first
  // put there, and the one on show has to win.
  p.setColor(QPalette::Text, QColor(255, 0, 0));
  edit.setPalette(p);
  TFormatFont back;
  EditToFont(edit, back);
  EXPECT_EQ(back.Color, RGB(255, 0, 0));  // a colour the box took on is taken as it is
}

TEST_F(PlanEditor, OkKeepsSystemColoursOfTheFonts) {
  TPlanDruckformat f;
  // Differs from the clWindowText of the other fonts, so a mix-up between the boxes would be
  // noticed.
  f.Fusszeile.Schriftart.Color = clGrayText;
  TPlanDruckformatDlg dlg(f, {}, nullptr);
  dlg.accept();
  ASSERT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_EQ(f.Kopfzeile.Schriftart.Color, clWindowText);
  EXPECT_EQ(f.Fusszeile.Schriftart.Color, clGrayText);
  EXPECT_EQ(f.Bemerkung.Schriftart.Color, clWindowText);
  EXPECT_EQ(f.AufsichtenSchriftart.Color, clWindowText);
}

using HtmlEditor = DialogTest;

TEST_F(HtmlEditor, CancelLeavesTheEntriesAsTheyWere) {
  TPlanHTMLformat f;
  // A new format already has entries of its own; they are removed so that exactly two are stored.
  f.Eintraege.Clear();
  f.Eintraege.Add()->Content = taWochen;
  f.Eintraege.Add()->Content = taSchuelerAnzahl;
  {
    TPlanHTMLFormatDlg dlg(f);
    EXPECT_EQ(dlg.ausgabe[0]->currentText(), "Wochen");
    // The box has no line for taSchuelerAnzahl, so nothing is selected in it.
    EXPECT_EQ(dlg.ausgabe[1]->currentIndex(), -1);
    // Beyond the two stored entries the dialog fills up the remaining places with defaults.
    EXPECT_EQ(dlg.ausgabe[2]->currentText(), "Lehrer - Kürzel");
    dlg.reject();
  }
  // The places filled up for display must be gone again after Cancel.
  EXPECT_EQ(f.Eintraege.Count(), 2);
  TPlanHTMLFormatDlg dlg(f);
  dlg.ausgabe[0]->setCurrentIndex(taBemerkung);
  dlg.accept();
  ASSERT_EQ(f.Eintraege.Count(), 4);
  EXPECT_EQ(f.Eintraege[0].Content, taBemerkung);
  // A box without a selection leaves the stored content alone; writing its index of -1 would lose
  // the entry.
  EXPECT_EQ(f.Eintraege[1].Content, taSchuelerAnzahl);
  EXPECT_EQ(saves, 1);
}

TEST_F(HtmlEditor, RulesAndStoredFontNames) {
  TPlanHTMLformat f;
  TPlanHTMLFormatDlg dlg(f);
  EXPECT_EQ(dlg.headerFont->currentText(), "Tahoma");  // shown as stored
  dlg.typ->setCurrentIndex(dftLehrerplan);
  EXPECT_TRUE(dlg.langname->isEnabled());
  dlg.typ->setCurrentIndex(dftFachplan);
  EXPECT_FALSE(dlg.langname->isEnabled());
  // This editor disables what does not apply to a subject plan, where the plan editor hides it.
  EXPECT_FALSE(dlg.zusatzinfos->isEnabled());
  dlg.name->clear();
  EXPECT_FALSE(dlg.ok->isEnabled());
}

using ListEditor = DialogTest;

TEST_F(ListEditor, AnEmptyNameCanBeStored) {
  TVAListeDruckformat f;
  TVAListenDruckformatDlg dlg(f);
  ASSERT_EQ(dlg.spalten->count(), 17);
  EXPECT_EQ(dlg.spalten->item(0)->text(), "Spalte \"Rest\"");
  dlg.name->clear();
  // The last of the 17 lines stands for vasBemerkung; the check below relies on that position.
  dlg.spalten->item(16)->setCheckState(Qt::Checked);
  // Unlike the plan and HTML editors, this one does not tie OK to a filled name.
  dlg.accept();
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_EQ(f.Name, "");
  EXPECT_EQ(f.Spalten, SetOf(vasBemerkung));
}

using Manager = DialogTest;

TEST_F(Manager, TabSets) {
  TDruckformate root;
  // The number selects the tabs, and 0 selects none.
  EXPECT_EQ(TDruckformateDlg(root, 0).tabs->count(), 0);
  TDruckformateDlg course(root, 5);
  ASSERT_EQ(course.tabs->count(), 2);
  EXPECT_EQ(course.tabs->tabText(0), "Pläne");
  EXPECT_EQ(course.tabs->currentIndex(), 0);
  TDruckformateDlg cover(root, 40);
  ASSERT_EQ(cover.tabs->count(), 2);
  EXPECT_EQ(cover.tabs->tabText(0), "Vertretungslisten");
  // A fresh TDruckformate brings these six lists itself; nothing was added here.
  EXPECT_EQ(cover.Controls(FormatList::Aenderungslisten)->box->count(), 6);
}

TEST_F(Manager, DoubleClickRunsTheProgramsChangeListHandler) {
  TDruckformate root;
  TDruckformateDlg dlg(root, 40);
  auto* c = dlg.Controls(FormatList::Aenderungslisten);
  TVListeDruckformat* edited = nullptr;
  // The hook is program-wide and captures locals by reference, so it is cleared below before they
  // go out of scope.
  DruckformateHooks().btnAenderungslisteAendernClick = [&](TVListeDruckformat& f) {
    edited = &f;
    f.Name = "Umbenannt";
    return true;
  };
  EXPECT_FALSE(c->edit->isEnabled());
  c->box->setCurrentRow(0);
  EXPECT_TRUE(c->edit->isEnabled());
  emit c->box->itemDoubleClicked(c->box->item(0));
  EXPECT_EQ(edited, &root.Klassenvertretungen);  // the lines are sorted
  // The handler's true makes the line show the new name. It stays in row 0, although "Umbenannt"
  // would sort after "Lehrervertretungen".
  EXPECT_EQ(c->box->item(0)->text(), "Umbenannt");
  DruckformateHooks().btnAenderungslisteAendernClick = nullptr;
  // Without a handler the button does nothing.
  c->box->setCurrentRow(1);
  c->edit->click();
  EXPECT_EQ(root.Lehrervertretungen.Name, "Lehrervertretungen");
}

TEST_F(Manager, AddDeleteWithTheQuestion) {
  ScriptedUserServices services;
  TProgrammStart programm("", &services);
  TDruckformate root;
  root.Stundenplaene.Add()->Name = "B";
  root.Stundenplaene.Add()->Name = "C";
  TDruckformateDlg dlg(root, 5);
  auto* c = dlg.Controls(FormatList::Plaene);
  ScopedModalRunner runner({[](QDialog& d) {
                              auto& e = dynamic_cast<TPlanDruckformatDlg&>(d);
                              e.name->setText("A");
                              e.accept();
                              return e.result();
                            },
                            {}});
  // Opens the editor, which the runner names "A" and accepts; the new line is then sorted in front
  // of B and C.
  c->add->click();
  ASSERT_EQ(c->box->count(), 3);
  EXPECT_EQ(c->box->item(0)->text(), "A");
  EXPECT_FALSE(c->remove->isEnabled() && c->box->selectedItems().size() == 0);
  c->box->item(0)->setSelected(true);
  c->box->item(1)->setSelected(true);
  // Editing needs a single format, while deleting also works on several.
  EXPECT_FALSE(c->edit->isEnabled());
  EXPECT_TRUE(c->remove->isEnabled());
  // The answer has to be queued before the click that asks the question. With No all three formats
  // remain.
  services.AnswerButton(idNo);
  c->remove->click();
  EXPECT_EQ(root.Stundenplaene.Count(), 3);
  services.AnswerButton(idYes);
  c->remove->click();
  ASSERT_EQ(root.Stundenplaene.Count(), 1);
  // Rows 0 and 1 were A and B, so C must be the one left, although A was added last.
  EXPECT_EQ(root.Stundenplaene[0].Name, "C");
  auto boxes = services.MessageBoxes();
  // One question per click, not one per selected format.
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].caption, "Bestätigen");
  EXPECT_EQ(boxes[0].text, "Wollen Sie die markierten Formate wirklich löschen?");
}

}  // namespace
}  // namespace tessera
