/*
 * Checks three dialogs about students and their subjects: assigning courses or subjects to several
 * students, moving or deleting students, and editing a subject combination. The tests set the
 * controls directly and then call the method that does the work, so no dialog is shown. They
 * compare the lists with the plan before, and the plan with the choices made after.
 */
#include "courseplanning/ui/dialogschueler.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

#include "courseplanning/ui/dialogfachwahl.h"
#include "kurshost_fixture.h"
#include "model/stammdaten_faecher.h"
#include "model/stammdaten_klassen.h"

namespace tessera {
namespace {

// Finds the first entry that starts with the text, or -1. A tab in the text ends the short name:
// "IF\t" does not match a longer name that begins with IF.
int zeile(const QListWidget& l, const std::string& beginn) {
  for (int i = 0; i < l.count(); ++i)
    if (l.item(i)->text().toStdString().rfind(beginn, 0) == 0) return i;
  return -1;
}

TEST(MehrfachzuweisungDlg, FilterOkAndTheSubjectAssignment) {
  test::KursHost t;
  TKlasse* q1 = t.plan().GetJahrgang();
  TMehrfachzuweisungDlg d(t);
  EXPECT_EQ(d.lbxSchueler->count(), q1->Schueler.Count());
  EXPECT_FALSE(d.btnOK->isEnabled());
  EXPECT_TRUE(d.grpEinfuegen->isHidden()) << "courses listed";
  EXPECT_EQ(d.lblFaecher->text(), "Liste der &Kurse");

  // Only the students who chose Latin.
  const int latein = d.cbxFachFilter->findText("L");
  ASSERT_GE(latein, 0);
  d.cbxFachFilter->setCurrentIndex(latein);
  d.rbFach->setChecked(true);
  int mitLatein = 0;
  TFach* l = t.plan().Faecher().FindByKuerzel("L", false);
  // Each comparison adds 1 or 0, which counts the students with a choice of Latin.
  for (TSchueler* s : q1->Schueler) mitLatein += s->Kurswahlen.FindByFach(l) != nullptr;
  EXPECT_EQ(d.lbxSchueler->count(), mitLatein);

  // Subjects, as advanced: a new advanced choice of Informatik for every marked student.
  d.rbAlle->setChecked(true);
  d.cbxFaecher->setChecked(true);
  EXPECT_FALSE(d.grpEinfuegen->isHidden());
  d.lbxSchueler->item(0)->setSelected(true);
  d.lbxSchueler->item(1)->setSelected(true);
  // Marked students alone are not enough; a subject has to be marked too.
  EXPECT_FALSE(d.btnOK->isEnabled());
  const int inf = zeile(*d.lbxFaecher, "IF\t");
  ASSERT_GE(inf, 0);
  d.lbxFaecher->item(inf)->setSelected(true);
  EXPECT_TRUE(d.btnOK->isEnabled());
  d.rbLK->setChecked(true);
  d.Zuweisen();
  TFach* f = t.plan().Faecher().FindByKuerzel("IF", false);
  // With the filter off, list rows 0 and 1 are the first two students of the year group.
  for (int i : {0, 1}) {
    TKurswahl* w = q1->Schueler[i]->Kurswahlen.FindByFach(f);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->GetKursart(), 2);
    EXPECT_EQ(w->Kursnummer, -1);
  }
}

TEST(VersetzenDialog, DeletingDisablesTheTarget) {
  test::KursHost t;
  TKlasse* q1 = t.plan().GetJahrgang();
  TVersetzenDialog d(t, *q1, q1->Schueler[1]);
  EXPECT_EQ(d.windowTitle(), "Schüler versetzen/löschen");
  EXPECT_EQ(d.lblSchueler->text(), "&Liste der Schüler in \"Q1\"");
  ASSERT_EQ(d.lbxSchueler->selectedItems().size(), 1);
  EXPECT_EQ(d.lbxSchueler->selectedItems()[0]->text().toStdString(), q1->Schueler[1]->GetName());
  // Neither a target nor deletion is chosen yet, so there is nothing to carry out.
  EXPECT_FALSE(d.btnOK->isEnabled());
  d.cbxLoeschen->setChecked(true);
  EXPECT_FALSE(d.cbxJahrgang->isEnabled());
  EXPECT_TRUE(d.btnOK->isEnabled());
  const int n = q1->Schueler.Count();
  d.Ausfuehren();
  EXPECT_EQ(q1->Schueler.Count(), n - 1);
}

TEST(FachwahlKombiDialog, ListsMovesAndSaves) {
  test::KursHost t;
  ASSERT_GT(t.plan().Fachkombinationen().Count(), 0);
  TFachkombination& k = *t.plan().Fachkombinationen()[0];
  TFachwahlKombiDialog d(t.plan(), k);
  // Fills the lists, so it comes before any count.
  d.Aktivieren();
  EXPECT_TRUE(d.pnlGewaehlt->isHidden());
  EXPECT_EQ(d.lbxGewaehltL->count(), k.FachCount(2));
  EXPECT_EQ(d.lbxGewaehltG->count(), k.FachCount(1));
  // Each subject stands in exactly one of the three lists, so their lengths add up to the plan's
  // subjects.
  EXPECT_EQ(d.lbxVerfuegbar->count() + d.lbxGewaehltL->count() + d.lbxGewaehltG->count(),
            t.plan().Faecher().Count());
  // Selecting in one chosen list clears the other.
  d.lbxGewaehltG->item(0)->setSelected(true);
  d.lbxGewaehltL->item(0)->setSelected(true);
  EXPECT_TRUE(d.lbxGewaehltG->selectedItems().isEmpty());
  // An available subject into the advanced list, then saved.
  const int lk = d.lbxGewaehltL->count();
  d.lbxGewaehltL->clearSelection();
  d.lbxVerfuegbar->item(0)->setSelected(true);
  d.btnLEinfuegen->click();
  ASSERT_EQ(d.lbxGewaehltL->count(), lk + 1);
  // Until this call the move exists only in the lists; now the combination takes it over.
  d.SaveFaecher();
  EXPECT_EQ(k.FachCount(2), lk + 1);
  EXPECT_EQ(k.FachCount(0), k.FachCount(1) + k.FachCount(2));
}

}  // namespace
}  // namespace tessera
