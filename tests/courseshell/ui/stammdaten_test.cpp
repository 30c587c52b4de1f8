// The master-data view through the real main window offscreen: F4 on the first-start sample,
// a new class typed at its row, a refused duplicate, a teacher's subjects, a teacher with
// lessons deleted, sorting and colours, saved and read back.
#include <QAction>
#include <QApplication>
#include <QImage>
#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QLineEdit>
#include <QTableWidget>
#include <QTabWidget>
#include <QTest>

#include "appfenster_fixture.h"
#include "courseplanning/ui/fensterstundenplan.h"
#include "courseplanning/ui/listezuordnen.h"
#include "courseshell/ui/dialoglehrersoll.h"
#include "courseshell/ui/fensterstammdatenc.h"
#include "foundation/ui/datagrid.h"
#include "model/plandaten.h"
#include "model/stammdaten_faecher.h"
#include "model/stammdaten_klassen.h"
#include "model/stammdaten_lehrer.h"

namespace tessera {

using namespace testing_sitzung;
using coursedesk::StammdatenFenster;
using A = TStammdatenArt;

namespace {

// Start opens the view, Grid turns to a page and hands out its grid, GoTo picks the row and Type
// fills cells of that row. Moving to another row posts what was typed, which is how the tests
// store a record.
class StammdatenViewTest : public AppFensterTest {
 protected:
  // A failed ASSERT leaves only this helper, not the test that called it.
  void Start() {
    window->StartupMessage();
    Befehl("cmdAnsichtStammdaten")->trigger();
    ASSERT_NE(StammdatenFenster(), nullptr);
  }
  // The enum value doubles as the tab index. The page is turned as well because the view's
  // commands act on the page in front.
  TDataGrid& Grid(A art) {
    StammdatenFenster()->PageControl->setCurrentIndex(int(art));
    return StammdatenFenster()->Grid(art);
  }
  // Types into the cell of the grid's current row.
  static void Type(TDataGrid& g, const char* column, const QVariant& value) {
    // Writes through the model with the edit role, so no editor widget is opened. The row is the
    // grid's current one, so GoTo or a command that selects a row has to come first.
    const QModelIndex i = g.model()->index(g.currentIndex().row(), g.ColumnIndex(column));
    ASSERT_TRUE(g.model()->setData(i, value, Qt::EditRole)) << column;
  }
  static void GoTo(TDataGrid& g, int row) { g.setCurrentIndex(g.model()->index(row, 0)); }
  Plan& plan() { return datei.GetPlan(); }
};

TEST_F(StammdatenViewTest, F4ShowsTheClassesOfTheFirstStartSample) {
  Start();
  EXPECT_EQ(WelcomeForm(), nullptr);
  auto* view = StammdatenFenster();
  EXPECT_EQ(view->parentWidget(), window->formContainer);
  EXPECT_EQ(view->PageControl->currentIndex(), 0);
  EXPECT_EQ(view->PageControl->tabText(0), "Klassen");
  TDataGrid& g = view->Grid(A::Klassen);
  EXPECT_EQ(g.model()->rowCount(), plan().Klassen().Count());
  EXPECT_EQ(g.model()->index(0, 0).data().toString().toStdString(), plan().Klassen()[0]->Kuerzel);
  // The course planner's classes page: short name, ID, name, grade, school number, course
  // mode, block information.
  std::vector<std::string> shown;
  for (const TVisibleColumn& c : g.VisibleColumns()) shown.push_back(c.Caption);
  EXPECT_EQ(shown, (std::vector<std::string>{"Kürzel", "ID", "Bemerkung", "Stufe", "SchulNr",
                                              "Kursmodus", "Blockinformationen"}));
  // The first column reads field 2, so a column's position and its field index are different
  // numbers; look columns up by name.
  EXPECT_EQ(g.VisibleColumns()[0].FieldIndex, 2);
  EXPECT_TRUE(window->Menue("BearbeitenStammdaten")->menuAction()->isVisible());
  EXPECT_FALSE(view->PageControl->isTabVisible(int(A::Stundentafeln)));
  // The sample's subject combination: advanced courses in upper case first.
  TDataGrid& kombi = view->Grid(A::Fachkombinationen);
  ASSERT_EQ(kombi.model()->rowCount(), 1);
  EXPECT_EQ(kombi.model()->index(0, 0).data().toString(), "DM-EBI");
  EXPECT_EQ(kombi.model()->index(0, kombi.ColumnIndex("grdFachkombinationenFaecher")).data().toString().toStdString(),
            plan().Fachkombinationen()[0]->GetFaecherText(true));
  EXPECT_NE(plan().Fachkombinationen()[0]->GetFaecherText(true).find("D"), std::string::npos);
  // Showing it again changes nothing.
  Befehl("cmdAnsichtStammdaten")->trigger();
  // The same pointer means that the open view was kept and not built a second time.
  EXPECT_EQ(StammdatenFenster(), view);
  // Promotion is the class's own dialog; F8 opens the current class's week plan.
  GoTo(g, 0);
  // A disabled QAction ignores trigger(), so the command states are brought up to date by hand
  // after the row changes.
  view->UpdateCommands();
  EXPECT_TRUE(Befehl("cmdStammSchuelerVersetzen")->isVisible());
  EXPECT_TRUE(Befehl("cmdStammSchuelerVersetzen")->isEnabled());
  EXPECT_TRUE(Befehl("cmdStammLoeschen")->isEnabled());
  ASSERT_TRUE(Befehl("cmdStammPlanfenster")->isEnabled());
  EXPECT_EQ(Befehl("cmdStammPlanfenster")->shortcut(), QKeySequence("F8"));
  Befehl("cmdStammPlanfenster")->trigger();
  ASSERT_NE(StundenplanFenster(), nullptr);
  EXPECT_TRUE(StundenplanFenster()->isVisible());
  EXPECT_EQ(StundenplanFenster()->windowTitle().toStdString(), plan().Klassen()[0]->Kuerzel);
  // A teacher's, from the teachers' page.
  GoTo(Grid(A::Lehrer), 1);
  view->UpdateCommands();
  Befehl("cmdStammPlanfenster")->trigger();
  // Row 1 of the teachers' page is teacher 1 of the plan: the grid follows the order of the plan's
  // list.
  EXPECT_EQ(StundenplanFenster()->windowTitle().toStdString(), plan().Lehrer()[1]->Kuerzel);
  CloseStundenplan();
}

// A short name typed over another, Return, then Down: one message, and the editor stays on
// the refused row.
TEST_F(StammdatenViewTest, ARefusedShortNameIsToldOnceAndItsRowKeepsTheEditor) {
  Start();
  TDataGrid& l = Grid(A::Lehrer);
  // Row 0 lends its short name, row 1 is edited, and Down needs row 2 to move to.
  ASSERT_GE(l.model()->rowCount(), 3);
  const int spalte = l.ColumnIndex("grdLehrerKuerzel");
  ASSERT_GE(spalte, 0);
  // Qt hides a closed editor and deletes it later, so an old one can still be a child of the
  // viewport. Only a visible one counts as open.
  auto offenerEditor = [&l]() -> QLineEdit* {
    for (QLineEdit* e : l.viewport()->findChildren<QLineEdit*>())
      if (e->isVisibleTo(&l)) return e;
    return nullptr;
  };
  l.setCurrentIndex(l.model()->index(1, spalte));
  QTest::keyClick(&l, Qt::Key_Return);  // opens the editor
  QLineEdit* editor = offenerEditor();
  ASSERT_NE(editor, nullptr);
  // The text is free for a cell but not for the record: it is the short name of row 0 typed into
  // row 1.
  editor->setText(QString::fromStdString(plan().Lehrer()[0]->Kuerzel));
  QTest::keyClick(editor, Qt::Key_Return);
  QApplication::processEvents();
  // Return has only finished the cell. Clearing here makes the count below cover the attempt to
  // leave the row and nothing before it.
  services.Clear();
  QTest::keyClick(&l, Qt::Key_Down);
  QApplication::processEvents();
  ASSERT_EQ(services.MessageBoxes().size(), 1u);
  EXPECT_EQ(services.MessageBoxes()[0].text,
            "Das eingetippte Kürzel \"" + plan().Lehrer()[0]->Kuerzel + "\" existiert bereits oder ist leer.");
  EXPECT_EQ(l.currentIndex().row(), 1);
  QLineEdit* offen = offenerEditor();
  ASSERT_NE(offen, nullptr);
  // The editor is a child of the viewport, so its geometry is already in the coordinates that
  // indexAt expects.
  EXPECT_EQ(l.indexAt(offen->geometry().center()).row(), 1);
  // A refused post leaves the record in edit, with the typed text still in it.
  EXPECT_EQ(StammdatenFenster()->Quelle(A::Lehrer).Daten().State(), TDataSetState::dsEdit);
  // Drops the duplicate, so that no refused edit is pending when the view is closed.
  l.CancelEdit();
}

// A number cell refuses a text that is no number of its column, with a message, and keeps
// its value; a good text is stored as typed, and an empty one clears the number.
TEST_F(StammdatenViewTest, NumberCellsRefuseTextsThatAreNoNumberAndKeepTheirValue) {
  Start();
  const std::string keineId = " ist in der Spalte \"ID\" nicht möglich: Dort steht eine ganze "
                              "Zahl ab 0 oder nichts.";
  // Each case gives the typed text, the cell's text after posting and the message, which is empty
  // if the text is accepted. The cases build on each other: "1a" and "-3" expect 12 because the
  // first case stored it, so their order matters.
  const struct {
    A art;
    const char* spalte;
    std::string getippt, zelle, meldung;
  } faelle[] = {
      {A::Klassen, "grdKlassenID", "12", "12", ""},
      {A::Klassen, "grdKlassenID", "1a", "12", "\"1a\"" + keineId},
      {A::Klassen, "grdKlassenID", "-3", "12", "\"-3\"" + keineId},
      {A::Klassen, "grdKlassenID", " 7 ", "7", ""},
      {A::Klassen, "grdKlassenID", "", "", ""},
      {A::Faecher, "grdFaecherID", "4", "4", ""},
      {A::Faecher, "grdFaecherID", "vier", "4", "\"vier\"" + keineId},
      {A::Lehrer, "grdLehrerIDExtern", "30", "30", ""},
      {A::Lehrer, "grdLehrerIDExtern", "3,5", "30",
       "\"3,5\" ist in der Spalte \"Externe ID\" nicht möglich: Dort steht eine ganze Zahl ab 0 "
       "oder nichts."},
  };
  for (const auto& f : faelle) {
    TDataGrid& g = Grid(f.art);
    ASSERT_GT(g.model()->rowCount(), 0) << f.spalte;
    const QModelIndex i = g.model()->index(0, g.ColumnIndex(f.spalte));
    // Leaves only this case's messages for the comparison at the end of the loop.
    services.Clear();
    // setData itself reports the refusal: it returns true exactly for the cases without a message.
    EXPECT_EQ(g.model()->setData(i, QString::fromStdString(f.getippt), Qt::EditRole),
              f.meldung.empty())
        << f.getippt;
    // Before the post an accepted text stands as typed, so " 7 " still has its blanks, while a
    // refused one has already given way to the old value.
    EXPECT_EQ(i.data().toString().toStdString(), f.meldung.empty() ? f.getippt : f.zelle)
        << f.getippt;
    // Posting turns the text into the stored number, so " 7 " becomes "7". After a refusal the
    // post succeeds too, since the cell holds its old value again.
    ASSERT_TRUE(g.PostEdit()) << f.getippt;
    EXPECT_EQ(i.data().toString().toStdString(), f.zelle) << f.getippt;
    std::vector<std::string> boxen;
    for (const auto& b : services.MessageBoxes()) boxen.push_back(b.text);
    EXPECT_EQ(boxen, f.meldung.empty() ? std::vector<std::string>{}
                                       : std::vector<std::string>{f.meldung})
        << f.getippt;
  }
  // The last class case was the empty text, which the plan stores as -1; the field shows this as
  // an empty cell.
  EXPECT_EQ(plan().Klassen()[0]->ID, -1);
  EXPECT_EQ(plan().Faecher()[0]->ID, 4);
  EXPECT_EQ(plan().Lehrer()[0]->IDExtern, 30);
}

TEST_F(StammdatenViewTest, PromotionAndCombinationOpenTheirDialogsForTheSelectedRecord) {
  Start();
  TDataGrid& k = Grid(A::Klassen);
  GoTo(k, 0);
  StammdatenFenster()->UpdateCommands();
  ASSERT_TRUE(Befehl("cmdStammSchuelerVersetzen")->isEnabled());
  datei.Modified = false;
  // Dialogs may have been shown before this point, so the counts below are taken relative to this
  // one.
  const size_t before = dialogs.shown.size();
  Befehl("cmdStammSchuelerVersetzen")->trigger();  // cancelled by the script
  ASSERT_EQ(dialogs.shown.size(), before + 1);
  EXPECT_EQ(dialogs.shown.back(), "Schüler versetzen/löschen");
  EXPECT_FALSE(datei.Modified);
  // Not on another page.
  TDataGrid& c = Grid(A::Fachkombinationen);
  GoTo(c, 0);
  StammdatenFenster()->UpdateCommands();
  EXPECT_FALSE(Befehl("cmdStammSchuelerVersetzen")->isVisible());

  // The combination's subjects button; OK marks the plan changed.
  dialogs.steps.push_back([](QDialog& d) {
    // A step plays the user in one dialog: it acts on the open dialog and returns the result that
    // the dialog is to end with.
    d.accept();
    return int(QDialog::Accepted);
  });
  // Stands in for a click on the cell's button. The signal names only the column, so the record is
  // the current row set by GoTo above.
  emit c.EditButtonClicked("_Faecher");
  ASSERT_EQ(dialogs.shown.size(), before + 2);
  EXPECT_EQ(dialogs.shown.back(), QString::fromStdString("Fachwahl für \"" + plan().Fachkombinationen()[0]->Kuerzel + "\""));
  EXPECT_TRUE(datei.Modified);
}

TEST_F(StammdatenViewTest, MasterDataEditedSavedAndReadBack) {
  Start();
  // Kept for loading the plan again at the end, from the same file that the save command writes.
  const std::string file = datei.FileName;
  TDataGrid& k = Grid(A::Klassen);

  // A new class at row 1, and in the year-group box once posted.
  GoTo(k, 1);
  Befehl("cmdStammNeu")->trigger();
  // One row more than the plan has classes: until it is posted, the new record exists only in the
  // grid's data.
  EXPECT_EQ(k.model()->rowCount(), plan().Klassen().Count() + 1);
  Type(k, "grdKlassenKuerzel", "X");
  Type(k, "grdKlassenStufe", 11);
  Type(k, "grdKlassenKursmodus", 1);
  // Leaving row 1 posts the new class. Row 3 is also the row that the duplicate is typed into
  // next.
  GoTo(k, 3);
  // The class was inserted at the row that was current, so it has index 1 and the former class 1
  // moved down.
  ASSERT_EQ(plan().Klassen()[1]->Kuerzel, "X");
  EXPECT_EQ(plan().Klassen()[1]->Stufe, 11);
  EXPECT_EQ(plan().Klassen()[1]->Kursmodus, 1);
  EXPECT_GE(window->cbxJahrgang->findText("X"), 0);
  EXPECT_TRUE(datei.Modified);

  // A duplicate is refused and its row stays in edit.
  Type(k, "grdKlassenKuerzel", "x");
  // The lower-case "x" collides with the "X" in row 1, so short names are compared without regard
  // to case. The move to row 4 is undone and row 3 stays current.
  GoTo(k, 4);
  ASSERT_FALSE(services.MessageBoxes().empty());
  EXPECT_EQ(services.MessageBoxes().back().text,
            "Das eingetippte Kürzel \"x\" existiert bereits oder ist leer.");
  EXPECT_EQ(k.currentIndex().row(), 3);
  EXPECT_EQ(StammdatenFenster()->Quelle(A::Klassen).Daten().State(), TDataSetState::dsEdit);
  // Needed before the next Grid call: a page with a refused record cannot be left.
  k.CancelEdit();

  // A teacher's subjects through the two-list dialog.
  TDataGrid& l = Grid(A::Lehrer);
  GoTo(l, 0);
  TLehrer* t = plan().Lehrer()[0];
  const std::string fach = plan().Faecher()[0]->Kuerzel;
  dialogs.steps.push_back([&](QDialog& d) {
    // The cast to a reference throws if another dialog has opened, so a step cannot act on the
    // wrong one unnoticed.
    auto& z = dynamic_cast<TListeZuordnenDialog&>(d);
    // Empties the chosen list first, so that the teacher ends up with exactly one subject whatever
    // the sample gave him.
    z.lstGewaehlt->selectAll();
    z.Entfernen();
    // The moved entries went back at the list's end, selected; a click picks the subject.
    z.lstVerfuegbar->clearSelection();
    if (z.lstVerfuegbar->findItems(QString::fromStdString(fach), Qt::MatchExactly).empty()) {
      // ASSERT macros return nothing and so do not compile in a lambda that returns int; the
      // failure is recorded and the dialog rejected instead.
      ADD_FAILURE() << fach << " is not offered";
      return int(QDialog::Rejected);
    }
    z.lstVerfuegbar->findItems(QString::fromStdString(fach), Qt::MatchExactly).front()->setSelected(true);
    z.Hinzufuegen();
    d.accept();
    return int(QDialog::Accepted);
  });
  Befehl("cmdStammLehrerFaecher")->trigger();
  ASSERT_FALSE(dialogs.shown.empty());
  EXPECT_EQ(dialogs.shown.back(), QString::fromStdString("Fächer für \"" + t->Kuerzel + "\""));
  ASSERT_EQ(t->FachCount(), 1);
  EXPECT_EQ(t->GetFach(0)->Kuerzel, fach);
  EXPECT_EQ(t->GetFachEintrag(0)->Wert, -1);
  const std::string lehrerOhne = t->Kuerzel;

  // Target hours: a "P" entry of 25 hours added in the account dialog.
  TLehrerSchluessel* pflicht = t->FindSchluesselByTyp("P");
  ASSERT_NE(pflicht, nullptr);
  const int entries = t->SollEintragCount();
  // Two steps are queued because two dialogs open, one inside the other: Einfuegen below opens the
  // entry dialog while the account dialog is still running. The steps are used in the order in
  // which the dialogs open.
  dialogs.steps.push_back([](QDialog& d) {
    auto& soll = dynamic_cast<TLehrerSollIstDlg&>(d);
    soll.grdSollBerechnung->setCurrentCell(0, 0);
    soll.Einfuegen();
    d.accept();
    return int(QDialog::Accepted);
  });
  dialogs.steps.push_back([pflicht](QDialog& d) {
    auto& e = dynamic_cast<TLehrerSchluesselDlg&>(d);
    // The entry is searched by its short name in column 1, so the test does not depend on the
    // order of the rows.
    for (int r = 0; r < e.grdSchluessel->rowCount(); ++r)
      if (e.grdSchluessel->item(r, 1)->text().toStdString() == pflicht->Kuerzel) e.grdSchluessel->setCurrentCell(r, 0);
    // The comma is the decimal sign here: "25,5" has to arrive as 25.5.
    e.edtDauer->setText("25,5");
    d.accept();
    return int(QDialog::Accepted);
  });
  datei.Modified = false;
  Befehl("cmdStammSollBerechnung")->trigger();
  ASSERT_EQ(t->SollEintragCount(), entries + 1);
  // The first row was current when the entry was inserted, so the new entry stands at index 0,
  // before those already there.
  EXPECT_EQ(t->GetSollEintrag(0)->GetSchluessel(), pflicht);
  EXPECT_DOUBLE_EQ(t->GetSollEintrag(0)->Stunden, 25.5);
  EXPECT_TRUE(datei.Modified);

  // A teacher with lessons goes with them.
  int mit = 1;
  while (plan().Lehrer()[mit]->VeranstaltungCount() == 0) ++mit;
  // The search starts at 1 to spare teacher 0, whose subject and target hours are read back at the
  // end.
  GoTo(l, mit);
  const std::string weg = plan().Lehrer()[mit]->Kuerzel;
  const int elements = plan().Elementliste().Count();
  dialogs.steps.push_back([](QDialog& d) {
    // With this box ticked the teacher's lessons are deleted too, which is why the element list
    // has to be shorter afterwards.
    d.findChild<QCheckBox*>("cbxUnterrichtLoeschen")->setChecked(true);
    d.findChild<QPushButton*>("btnJa")->click();
    // The click has already closed the dialog, so its own result is passed on.
    return d.result();
  });
  // Makes the teacher who is about to be deleted the source of a paste, so that the null check
  // below has something to prove.
  StammdatenFenster()->DetailsKopieren();
  Befehl("cmdStammLoeschen")->trigger();
  EXPECT_EQ(plan().Lehrer().FindByKuerzel(weg, true), nullptr);
  // The deleted teacher is no longer the source of a paste.
  EXPECT_EQ(StammdatenFenster()->KopierQuelle, nullptr);
  EXPECT_LT(plan().Elementliste().Count(), elements);
  EXPECT_EQ(l.model()->rowCount(), plan().Lehrer().Count());

  // Classes sorted downwards by short name, with random colours.
  Grid(A::Klassen);
  dialogs.steps.push_back([](QDialog& d) {
    d.findChild<QComboBox*>("cbxRichtung")->setCurrentIndex(1);
    d.findChild<QPushButton*>("btnOK")->click();
    return d.result();
  });
  Befehl("cmdStammSortieren")->trigger();
  std::vector<std::string> order;
  for (TKlasse* c : plan().Klassen()) order.push_back(c->Kuerzel);
  // Read from back to front the names must rise, which means that they fall from front to back;
  // equal neighbours would pass.
  EXPECT_TRUE(std::is_sorted(order.rbegin(), order.rend())) << order.front();
  GoTo(k, 0);
  StammdatenFenster()->UpdateCommands();
  ASSERT_TRUE(Befehl("cmdStammFarbenVorbesetzen")->isEnabled());
  dialogs.steps.push_back([](QDialog& d) {
    d.findChild<QPushButton*>("btnOK")->click();
    return d.result();
  });
  Befehl("cmdStammFarbenVorbesetzen")->trigger();
  for (TKlasse* c : plan().Klassen()) EXPECT_NE(c->Farbe, 0) << c->Kuerzel;

  // Values are kept and not pointers to classes: after loading, each record is looked up in the
  // plan again.
  std::vector<TColor> colours;
  for (TKlasse* c : plan().Klassen()) colours.push_back(c->Farbe);
  Befehl("cmdDateiSpeichern")->trigger();
  EXPECT_FALSE(datei.Modified);
  // Whatever is checked from here on has gone through the file: order, colours, the new class, the
  // deleted teacher, and the subject and hours of teacher 0.
  window->LoadPlanDatei(file);
  ASSERT_NE(StammdatenFenster(), nullptr);
  std::vector<std::string> reread;
  std::vector<TColor> rereadColours;
  for (TKlasse* c : plan().Klassen()) {
    reread.push_back(c->Kuerzel);
    rereadColours.push_back(c->Farbe);
  }
  EXPECT_EQ(reread, order);
  EXPECT_EQ(rereadColours, colours);
  TKlasse* x = plan().Klassen().FindByKuerzel("X", true);
  ASSERT_NE(x, nullptr);
  EXPECT_EQ(x->Kursmodus, 1);
  EXPECT_EQ(plan().Lehrer().FindByKuerzel(weg, true), nullptr);
  EXPECT_EQ(plan().Lehrer().FindByKuerzel(lehrerOhne, true)->GetFach(0)->Kuerzel, fach);
  EXPECT_DOUBLE_EQ(plan().Lehrer().FindByKuerzel(lehrerOhne, true)->GetSollEintrag(0)->Stunden, 25.5);
  // The grid is fetched afresh from the view that is open after loading; k and l from above are
  // not used any more.
  EXPECT_EQ(StammdatenFenster()->Grid(A::Klassen).model()->rowCount(), plan().Klassen().Count());
}

TEST_F(StammdatenViewTest, ASymbolFileThatIsNoUsablePictureLeavesTheSymbol) {
  Start();
  auto* view = StammdatenFenster();
  GoTo(Grid(A::Lehrer), 0);
  TLehrer* t = plan().Lehrer()[0];
  const std::string kaputt = dir / "kaputt.bmp", gross = dir / "gross.bmp", gut = dir / "gut.bmp";
  // Starts like a bitmap but has no picture behind it, so the first two letters alone must not be
  // enough.
  WriteBytes(kaputt, "BM kein Bild");
  // A valid bitmap that is refused for its size; the one of 16 by 16 below is accepted.
  QImage(300, 300, QImage::Format_RGB32).save(QString::fromStdString(gross), "BMP");
  QImage small(16, 16, QImage::Format_RGB32);
  small.fill(Qt::red);
  small.save(QString::fromStdString(gut), "BMP");
  for (const std::string& file : {kaputt, gross}) {
    // Replaces the question for a file name, so that no file dialog opens. The name is captured by
    // value because the function outlives the loop's pass.
    view->AskSymbolFile = [file]() -> std::optional<std::string> { return file; };
    services.Clear();
    view->SymbolLaden();
    EXPECT_TRUE(t->Symbol.empty()) << file;
    ASSERT_EQ(services.MessageBoxes().size(), 1u) << file;
    // The message has to name the refused file.
    EXPECT_NE(services.MessageBoxes()[0].text.find(file), std::string::npos);
  }
  view->AskSymbolFile = [gut]() -> std::optional<std::string> { return gut; };
  view->SymbolLaden();
  EXPECT_FALSE(t->Symbol.empty());
  view->SymbolLoeschen();
  EXPECT_TRUE(t->Symbol.empty());
}

TEST_F(StammdatenViewTest, DoubleClickSwitchesEditModeOnAndColourCellsAreNotTyped) {
  Start();
  auto* view = StammdatenFenster();
  // The view starts in edit mode, and this trigger switches it off.
  view->popEditierbar->trigger();
  EXPECT_FALSE(view->Editierbar);
  TDataGrid& k = Grid(A::Klassen);
  const QModelIndex name = k.model()->index(0, k.ColumnIndex("grdKlassenKuerzel"));
  EXPECT_FALSE(k.model()->flags(name) & Qt::ItemIsEditable);
  // The signal is emitted by hand in place of a mouse double click; it switches the whole view to
  // edit mode, not just this cell.
  emit k.doubleClicked(name);
  EXPECT_TRUE(view->Editierbar);
  EXPECT_TRUE(k.model()->flags(name) & Qt::ItemIsEditable);
  // Tested with edit mode on, so it is the column itself that refuses typing.
  EXPECT_FALSE(k.model()->flags(k.model()->index(0, k.ColumnIndex("grdKlassenFarbe"))) &
               Qt::ItemIsEditable);
  // The class with students keeps its course mode.
  GoTo(k, plan().Klassen().Count() - 1);
  view->UpdateCommands();
  const QModelIndex mode = k.model()->index(k.currentIndex().row(), k.ColumnIndex("grdKlassenKursmodus"));
  // Both sides are computed, so the check holds for either kind of class. With students
  // IsSchuelerlisteLeer() is false, the right side is true, and the editable flag has to be
  // missing.
  EXPECT_EQ(!(k.model()->flags(mode) & Qt::ItemIsEditable),
            !plan().Klassen()[k.currentIndex().row()]->IsSchuelerlisteLeer());
}

}  // namespace
}  // namespace tessera

#include "courseshell/ui/dialogwocheneingeben.h"
#include "model/eigenschaften.h"
#include "model/zeitlib.h"

namespace tessera {
namespace {

// Clicks single weeks, then marks a series, then clears everything, reading the mask after each
// stage. The dialog is never shown; its methods and buttons are called directly.
TEST(WochenDlg, ClicksSeriesAndTheFactorOfAnEmptiedMask) {
  ScriptedUserServices services;
  TProgrammStart programm("", &services);
  TEigenschaft e;
  e.Wochenmaske = 0;
  zeitlib::SetWochenBit(3, false, e.Wochenmaske);  // week 3 is a holiday
  TWochenDlg d(e, 0, 11322574);
  // Columns count from 0, so week 3 stands in column 2, and the X marks it as a holiday.
  EXPECT_EQ(d.grdWochen->item(0, 2)->text(), "X");
  // A click on a holiday only beeps and leaves the mask alone.
  d.KlickWoche(3);
  EXPECT_EQ(d.Maske(), 0u);
  EXPECT_EQ(services.CallsOf(ScriptedUserServices::Kind::Beep).size(), 1u);
  // A mask of 0 contains week 1: the first click takes the week out, the second puts it back.
  d.KlickWoche(1);
  EXPECT_FALSE(zeitlib::IsWocheInMaske(1, d.Maske()));
  d.KlickWoche(1);
  EXPECT_TRUE(zeitlib::IsWocheInMaske(1, d.Maske()));
  d.edtAlle->setValue(2);
  d.edtJede->setValue(2);
  d.btnMarkieren->click();
  // Week 3 does not count: weeks 2 and 5 are the second of each pair.
  EXPECT_TRUE(zeitlib::IsWocheInMaske(2, d.Maske()));
  // The weeks that count are 1, 2, 4 and 5, giving the pairs 1, 2 and 4, 5. Week 4 is the first of
  // its pair and stays out, though plain counting would have picked it.
  EXPECT_FALSE(zeitlib::IsWocheInMaske(4, d.Maske()));
  EXPECT_TRUE(zeitlib::IsWocheInMaske(5, d.Maske()));
  d.btnLoeschen->click();
  // With no week left the fraction is 0 over the full number of weeks; the denominator is not
  // reduced.
  EXPECT_EQ(zeitlib::GetWochenBruch(e, d.Maske()), (TBruch{0, float(e.Wochenanzahl)}));
}

}  // namespace
}  // namespace tessera

#include <QListWidget>

#include "courseshell/ui/dialogprofilauswahl.h"
#include "model/schluessel.h"
#include "planprint/ui/programmstart.h"

namespace tessera {
namespace {

// The empty entry is a real choice. It enables OK like any other, and Auswahl then returns null,
// so null does not mean that nothing was selected.
TEST(ProfilAuswahlDialog, EmptyEntryFirstAndOkOnlyWithASelection) {
  auto plan = samples::MakeSmallPlan();
  TSchluesselEintrag* p = plan->SchluesselVerzeichnisse().Profile().Append();
  p->Bezeichnung = "Technik";
  TProfilAuswahlDialog d(*plan, nullptr);
  // The dialog is never shown, so isVisible would be false for each widget; isVisibleTo tells
  // whether the label would appear together with the dialog.
  EXPECT_FALSE(d.lblBildungsgang->isVisibleTo(&d));
  EXPECT_FALSE(d.btnOK->isEnabled());
  ASSERT_EQ(d.lstProfile->count(), plan->SchluesselVerzeichnisse().Profile().Count() + 1);
  EXPECT_EQ(d.lstProfile->item(0)->text(), "");
  d.lstProfile->setCurrentRow(0);
  EXPECT_TRUE(d.btnOK->isEnabled());
  EXPECT_EQ(d.Auswahl(), nullptr);
  ASSERT_FALSE(d.lstProfile->findItems("Technik", Qt::MatchExactly).empty());
  d.lstProfile->setCurrentItem(d.lstProfile->findItems("Technik", Qt::MatchExactly).front());
  // The very entry of the plan's list is returned, not a copy of it.
  EXPECT_EQ(d.Auswahl(), p);
  EXPECT_EQ(d.lblProfil->text(), "Technik");
}

}  // namespace
}  // namespace tessera
