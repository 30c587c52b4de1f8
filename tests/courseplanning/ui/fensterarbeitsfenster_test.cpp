/*
 * Drives the tool window beside the planning views: which of its four pages each view shows, and
 * what the pages do to courses and choices. A test sets the view, then the page, then hands over a
 * choice or a course, which fills the page's list; selecting an entry and clicking a button then
 * changes the plan. The fixture counts broadcasts and changes and records the message boxes, and
 * answers to questions are queued before the click that asks them. Records deleted elsewhere must
 * leave the window without a current choice or course.
 */
#include "courseplanning/ui/fensterarbeitsfenster.h"

#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include "courseplanning/arbeitslisten.h"
#include "courseplanning/bloeckefenster.h"
#include "courseplanning/ui/dialogkurszuweisen.h"
#include "kurshost_fixture.h"
#include "model/bloecke.h"
#include "model/plandaten.h"
#include "model/stammdaten_klassen.h"
#include "support/spaltenpruefung_ui.h"

namespace tessera {
namespace {

struct Werkzeug : test::KursHost {
  // The window gets the host by reference. As a member it is built after the KursHost base and
  // destroyed before it, so the host outlives it.
  TArbeitsfenster tool{*this};
  TKlasse* q1 = plan().GetJahrgang();

  std::vector<bool> tabs() const {
    std::vector<bool> out;
    // Asks for the tab and not for the page widget, since a page that is not the current one is
    // hidden even when its tab shows.
    for (int i = 0; i < 4; ++i) out.push_back(tool.PageControl->isTabVisible(i));
    return out;
  }
  // A course of the year group with students and a block, as the sample has many.
  TVeranstaltung* kursMitSchuelern() {
    // The year group's nodes need not all be courses, so the cast filters them. More than one
    // choice is required so that the course still has a student after one is removed.
    for (int32_t i = 0; i < q1->VeranstaltungCount(); ++i)
      if (auto* v = dynamic_cast<TVeranstaltung*>(q1->Elemente.GetNode(i)); v && v->CountKurswahlen() > 1 && v->HasBlock())
        return v;
    return nullptr;
  }
  TKurswahl* offeneWahl() {
    // Takes the first choice with at least one fitting course. Null means the sample has none, and
    // the caller's ASSERT stops there.
    for (TSchueler* s : q1->Schueler)
      for (TKurswahl* w : s->Kurswahlen)
        if (!PassendeKurse(plan(), *w, true).empty()) return w;
    return nullptr;
  }
};

TEST(Arbeitsfenster, TabsAndHidingPerView) {
  Werkzeug t;
  // The window registers itself when built and stays hidden until a page is asked for.
  EXPECT_EQ(Arbeitsfenster(), &t.tool);
  EXPECT_FALSE(t.tool.isVisible());
  // The view comes first, because the page shown next is remembered for the current view.
  t.tool.SetAnsicht(aaKurse);
  t.tool.ShowSeite(asLehrer);
  EXPECT_TRUE(t.tool.isVisible());
  EXPECT_EQ(t.tabs(), (std::vector<bool>{true, true, true, false}));
  EXPECT_EQ(t.tool.PageControl->currentIndex(), 0);
  // Closing hides it for that view only.
  t.tool.close();
  EXPECT_FALSE(t.tool.isVisible());
  // Page 0 stands for a window that is closed in this view.
  EXPECT_EQ(t.tool.Seite(aaKurse), 0);
  t.tool.SetAnsicht(aaSchueler);
  EXPECT_FALSE(t.tool.isVisible());
  t.tool.ShowSeite(asKurse);
  EXPECT_TRUE(t.tool.isVisible());
  // Index 2, the students page, is the only tab both views share; index 3 is the courses page.
  EXPECT_EQ(t.tabs(), (std::vector<bool>{false, false, true, true}));
  EXPECT_EQ(t.tool.PageControl->currentIndex(), 3);
  // A page chosen by hand is the view's page.
  t.tool.PageControl->setCurrentIndex(2);
  EXPECT_EQ(t.tool.Seite(aaSchueler), asSchueler);
  // Each view brings back its own state: the courses view is still closed, while the students view
  // reopens on the page chosen by hand.
  t.tool.SetAnsicht(aaKurse);
  EXPECT_FALSE(t.tool.isVisible());
  t.tool.SetAnsicht(aaSchueler);
  EXPECT_TRUE(t.tool.isVisible());
  EXPECT_EQ(t.tool.PageControl->currentIndex(), 2);
}

TEST(Arbeitsfenster, CoursesPageAssignsAndRemoves) {
  Werkzeug t;
  t.tool.SetAnsicht(aaSchueler);
  t.tool.ShowSeite(asKurse);
  TKurswahl* w = t.offeneWahl();
  ASSERT_NE(w, nullptr);
  t.tool.cbxAlleKurse->setChecked(true);
  t.tool.SetKurswahl(w);
  ASSERT_GT(t.tool.lvwKurse->topLevelItemCount(), 0);
  EXPECT_NE(t.tool.lblHeader->text().indexOf(QString::fromStdString(w->GetSchueler()->GetName())), -1);
  // Filling the list selects nothing, so there is no course to assign yet.
  EXPECT_FALSE(t.tool.btnKursZuweisen->isEnabled());
  QTreeWidgetItem* item = t.tool.lvwKurse->topLevelItem(0);
  t.tool.lvwKurse->setCurrentItem(item);
  EXPECT_TRUE(t.tool.btnKursZuweisen->isEnabled());
  // The list keeps its courses by id.
  const auto* kurs =
      dynamic_cast<TVeranstaltung*>(t.datei.GetPlan().Net().Find(item->data(0, Qt::UserRole).toInt()));
  ASSERT_NE(kurs, nullptr);
  t.tool.btnKursZuweisen->click();
  // The choice refers to its course by number, so this is what the assignment has to change.
  EXPECT_EQ(w->Kursnummer, kurs->Kursnummer);
  EXPECT_EQ(t.broadcasts, 1);
  EXPECT_TRUE(t.datei.Modified);
  // Removing is tried only for a number above 0; the course listed first may have another.
  if (w->Kursnummer > 0) {
    EXPECT_TRUE(t.tool.btnKursEntfernen->isEnabled());
    t.services.AnswerButton(idYes);
    t.tool.btnKursEntfernen->click();
    // A choice without a course has the number -1.
    EXPECT_EQ(w->Kursnummer, -1);
    ASSERT_FALSE(t.boxen().empty());
    EXPECT_EQ(t.boxen().back(), "Möchten Sie die Kurszuordnung von \"" + w->GetFach()->Kuerzel + "\" wirklich entfernen?");
  }
  // The student is deleted elsewhere: the window lets go of the choice.
  w->GetSchueler()->GetKlasse()->Schueler.Remove(w->GetSchueler());
  // Checked before UpdatePages, so the getter itself has to notice the deletion. The list is
  // emptied only by the update that follows.
  EXPECT_EQ(t.tool.Kurswahl(), nullptr);
  t.tool.UpdatePages();
  EXPECT_EQ(t.tool.lvwKurse->topLevelItemCount(), 0);
  EXPECT_FALSE(t.tool.lvwKurse->isEnabled());
}

TEST(Arbeitsfenster, BlocksRefusedForAPlacedCourse) {
  Werkzeug t;
  TVeranstaltung* k = t.kursMitSchuelern();
  ASSERT_NE(k, nullptr);
  t.tool.SetAnsicht(aaKurse);
  t.tool.ShowSeite(asBloecke);
  t.tool.cbxAlleBloecke->setChecked(true);
  t.tool.SetElement(k);
  ASSERT_GT(t.tool.lvwBloecke->topLevelItemCount(), 0);
  TBlock* vorher = k->GetBlock();
  // The refusal depends on a placed lesson. If the sample's course has none, one is added here,
  // after the list was filled, so the click has to find it.
  if (k->IsUnplaced()) k->AddTerminAt(TTagPosition{1, 1, 0}, TDauer{1, 0}, false, nullptr, nullptr);
  t.tool.lvwBloecke->setCurrentItem(t.tool.lvwBloecke->topLevelItem(0));
  t.tool.btnBlockZuweisen->click();
  EXPECT_EQ(k->GetBlock(), vorher);
  ASSERT_FALSE(t.boxen().empty());
  EXPECT_EQ(t.boxen().back(),
            "Neuer Block kann nicht zugewiesen werden, da bereits Termine des Kurses verplant wurden.");
  // A refused block leaves the plan as it was, so nobody is notified.
  EXPECT_EQ(t.broadcasts, 0);
}

TEST(Arbeitsfenster, StudentsPageRemovesAndOpensTheAlternative) {
  Werkzeug t;
  TVeranstaltung* k = t.kursMitSchuelern();
  ASSERT_NE(k, nullptr);
  t.tool.SetAnsicht(aaKurse);
  t.tool.ShowSeite(asSchueler);
  t.tool.SetElement(k);
  const int n = k->CountKurswahlen();
  ASSERT_EQ(t.tool.lbxSchueler->count(), n);
  // The alternative applies to the course and needs no marked student, whereas removing does.
  EXPECT_TRUE(t.tool.btnAlternativkurs->isEnabled());
  EXPECT_FALSE(t.tool.btnSchuelerEntfernen->isEnabled());
  t.steps.push_back([](QDialog& d) {
    auto& z = dynamic_cast<TKursZuweisenDialog&>(d);
    // Filled by hand in this step. Even with its courses listed, the dialog must not allow an
    // assignment before one is selected.
    z.FillKurse();
    EXPECT_FALSE(z.btnZuweisen->isEnabled());
    return int(QDialog::Rejected);
  });
  t.tool.btnAlternativkurs->click();
  ASSERT_FALSE(t.shown.empty());
  EXPECT_EQ(t.shown.back(), "Schülern Alternativkurs zuweisen");
  EXPECT_EQ(t.modified, 1);
  t.tool.lbxSchueler->item(0)->setSelected(true);
  t.services.AnswerButton(idYes);
  t.tool.btnSchuelerEntfernen->click();
  // One student is marked, so exactly one choice leaves the course, and the list follows without a
  // further call.
  EXPECT_EQ(k->CountKurswahlen(), n - 1);
  EXPECT_EQ(t.tool.lbxSchueler->count(), n - 1);
  // The course is deleted elsewhere: no element, empty pages.
  const int32_t id = k->ID();
  t.plan().Elementliste().Remove(k);
  // The ID was noted before the removal, so the lookup does not need the course itself any more.
  EXPECT_EQ(t.plan().Net().Find(id), nullptr);
  EXPECT_EQ(t.tool.Element(), nullptr);
}

TEST(Arbeitsfenster, AlternativeCourseColumnsShowTheValueOfTheirName) {
  Werkzeug t;
  TVeranstaltung* kurs = nullptr;
  for (TVeranstaltung* v : KurseDesJahrgangs(*t.plan().GetJahrgang()))
    if (!kurs && !Alternativkurse(t.plan(), *v).empty()) kurs = v;
  ASSERT_NE(kurs, nullptr) << "a course with an alternative in the sample";
  TKursZuweisenDialog z(t, *t.tool.lbxSchueler, *kurs);
  z.FillKurse();
  ASSERT_FALSE(Alternativkurse(t.plan(), *kurs).empty());
  // The list returned is temporary, but its entries point to courses of the plan, so the reference
  // stays valid. The first alternative is expected in row 0 of the dialog's list.
  TVeranstaltung& v = *Alternativkurse(t.plan(), *kurs).front();
  using S = TAlternativkursSpalte;
  test::PruefeSpalten(AlternativkursSpalten(),
                      std::map<S, test::Spaltenwert>{
                          {S::Kuerzel, {"Kürzel", TAusrichtung::Links, v.GetKursKuerzel()}},
                          {S::Schueler, {"Schüler", TAusrichtung::Rechts, std::to_string(v.CountKurswahlen())}}},
                      test::BaumAnsicht(*z.lvwKurse, 0));
  // The widths are compared by position, so the list must show its columns in the order in which
  // they are declared.
  for (size_t c = 0; c < AlternativkursSpalten().size(); ++c)
    EXPECT_EQ(z.lvwKurse->columnWidth(int(c)), AlternativkursSpalten()[c].Breite);
}

}  // namespace
}  // namespace tessera
