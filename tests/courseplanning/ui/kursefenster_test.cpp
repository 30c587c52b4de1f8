/*
 * Drives the course window and its dialogs the way a user would and then checks the plan behind
 * them. The Kursefenster fixture opens the window on the current year group; a test goes to a page
 * and row, writes a field or calls a command, and compares the course, the page lists and the
 * question boxes. Answers and dialog steps are queued before the command, since the command runs
 * the dialogs itself. Course kinds appear as numbers throughout: 2 for LK, 1 for GK and 0 for the
 * plain courses of the single page. The KurseDialoge tests need no window and open their dialogs
 * directly.
 */
#include "courseplanning/ui/kursefenster.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include "courseplanning/kursdialoge.h"
#include "courseplanning/ui/kursdialoge.h"
#include "courseplanning/ui/kurseerstellen.h"
#include "foundation/ui/datagrid.h"
#include "kurshost_fixture.h"
#include "model/bloecke.h"
#include "model/schluessel.h"
#include "model/stammdaten_faecher.h"
#include "model/stammdaten_klassen.h"
#include "support/spaltenpruefung_ui.h"

namespace tessera {
namespace {

// A host with the course window already open. The base is built first, so the container and the
// plan are there when the constructor body uses them.
struct Kursefenster : test::KursHost {
  // Belongs to the fixture, which deletes it in its destructor.
  TKurseFenster* view = nullptr;
  TKlasse* q1 = nullptr;

  Kursefenster() {
    // Qt reports a child as visible only when its parents are shown. The search for the open
    // editor in the Tab test depends on that.
    container.show();
    q1 = plan().GetJahrgang();
    ShowKurseFenster(*this, &container);
    view = KurseFenster();
  }
  ~Kursefenster() override {
    // The window goes while the host is still whole, because this body runs before the base
    // destructor. Objects left to deleteLater are then removed at once, so none of them reaches
    // into the next test.
    delete view;
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  // Counts the courses of one kind directly in the year group, as a yardstick for the window's
  // lists. The cast passes over elements that are not courses.
  int kurseDerArt(int code) {
    int n = 0;
    for (int32_t i = 0; i < q1->ElementCount(); ++i)
      if (auto* v = dynamic_cast<TVeranstaltung*>(q1->Elemente.GetNode(i)); v && v->GetUnterrichtsartCode() == code) ++n;
    return n;
  }
  // Makes a row of a page current, and with it the course that GetKurs() returns. The page comes
  // first because setze writes to whichever page is shown.
  void gehe(TKursSeite seite, int row) {
    view->SetSeite(seite);
    TDataGrid& g = view->Grid(seite);
    g.setCurrentIndex(g.model()->index(row, 0));
  }
  // Writes one field of the current row through the record source, as a cell edit does.
  void setze(const char* feld, const Variant& v) {
    // Needs a gehe before it, as the write goes to the current record of the current page.
    TVirtualData& d = view->Daten(view->Seite());
    d.Edit();
    d.FieldByName(feld).SetValue(v);
    d.Post();
  }
  // The next modal dialog runs the step and is accepted.
  template <class D>
  void dialog(std::function<void(D&)> step) {
    steps.push_back([step](QDialog& d) {
      // The cast to a reference throws when a dialog of another type opens, so a step cannot run
      // on the wrong one unnoticed.
      step(dynamic_cast<D&>(d));
      return int(QDialog::Accepted);
    });
  }
};

TEST(KurseFenster, PagesFollowTheCourseMode) {
  Kursefenster t;
  ASSERT_NE(t.view, nullptr);
  EXPECT_EQ(t.views[kvKurse], t.view);
  EXPECT_TRUE(t.menues[kvKurse]);
  EXPECT_FALSE(t.menues[kvSchueler]);
  EXPECT_EQ(t.welcomeClosed, 1);
  // The expectations for the first pages hold for mode 2 only, so the mode the host's plan brings
  // along is pinned down here.
  ASSERT_EQ(t.q1->Kursmodus, 2);
  EXPECT_TRUE(t.view->IsSeiteSichtbar(ksLeistungskurse));
  EXPECT_TRUE(t.view->IsSeiteSichtbar(ksGrundkurse));
  EXPECT_FALSE(t.view->IsSeiteSichtbar(ksKurse));
  EXPECT_EQ(t.view->Seite(), ksLeistungskurse);
  EXPECT_EQ(int(t.view->Liste(ksLeistungskurse).size()), t.kurseDerArt(2));
  EXPECT_EQ(int(t.view->Liste(ksGrundkurse).size()), t.kurseDerArt(1));
  EXPECT_GT(t.view->Liste(ksLeistungskurse).size(), 0u);
  EXPECT_EQ(t.view->Grid(ksGrundkurse).model()->rowCount(), t.kurseDerArt(1));
  const auto cols = t.view->Grid(ksLeistungskurse).VisibleColumns();
  // Stops before cols[14] would reach past the end.
  ASSERT_GE(cols.size(), 15u);
  EXPECT_EQ(cols[0].Caption, "Kurs");
  EXPECT_EQ(cols[1].Caption, "Block");
  EXPECT_EQ(cols[14].Caption, "Nr");

  // Course mode 1: the page "Kurse" alone, with the kind-0 courses.
  t.q1->Kursmodus = 1;
  // The mode is changed in the model alone, so the window follows only with this refresh. The LK
  // page shown until now disappears, and the current page has to move to one that is visible.
  t.RefreshAll(nullptr);
  EXPECT_TRUE(t.view->IsSeiteSichtbar(ksKurse));
  EXPECT_FALSE(t.view->IsSeiteSichtbar(ksLeistungskurse));
  EXPECT_EQ(t.view->Seite(), ksKurse);
  EXPECT_EQ(int(t.view->Liste(ksKurse).size()), t.kurseDerArt(0));
  // Mode 0 shows the LK and GK pages again.
  t.q1->Kursmodus = 0;
  t.RefreshAll(nullptr);
  EXPECT_FALSE(t.view->IsSeiteSichtbar(ksKurse));
  EXPECT_EQ(t.view->Seite(), ksLeistungskurse);
}

TEST(KurseFenster, CellEditsWriteTheCourseAndRefuseBadValues) {
  Kursefenster t;
  t.gehe(ksGrundkurse, 0);
  TVeranstaltung* k = t.view->GetKurs();
  ASSERT_NE(k, nullptr);
  ASSERT_FALSE(t.view->Liste(ksGrundkurse).empty());
  EXPECT_EQ(k, t.view->Liste(ksGrundkurse)[0]);
  const TDauer vorher = k->GetWochenDauerRec();
  const int modified = t.modified;

  // Text that is no duration is dropped and the former value stays, while "4" is taken over.
  t.setze("_Dauer", Variant(std::string("kaputt")));
  EXPECT_EQ(k->GetWochenDauerRec().Positionen, vorher.Positionen);
  t.setze("_Dauer", Variant(std::string("4")));
  EXPECT_EQ(k->GetWochenDauerRec().Positionen, 4);
  t.setze("_Min", Variant(int64_t(8)));
  // A number this large is not kept: the maximum reads 0 afterwards, whereas the 8 for the minimum
  // is taken as it is.
  t.setze("_Max", Variant(int64_t(10000)));
  EXPECT_EQ(k->SchuelerMin, 8);
  EXPECT_EQ(k->SchuelerMax, 0);
  // Longer remarks are cut, here from 250 to 200 characters.
  t.setze("_Bemerkung", Variant(std::string(250, 'x')));
  EXPECT_EQ(k->Bemerkung.size(), 200u);
  TSchluesselVerzeichnis& status = t.plan().SchluesselVerzeichnisse().Fachstatus();
  ASSERT_GT(status.Count(), 0);
  // The field holds an index into the status directory. With 5 entries, 0 to 4 choose a status,
  // and 5, one past the last, clears it.
  t.setze("_IDStatus", Variant(int64_t(0)));
  EXPECT_EQ(k->GetFachstatus(), status[0]);
  t.setze("_IDStatus", Variant(int64_t(status.Count())));
  EXPECT_EQ(k->GetFachstatus(), nullptr);
  t.setze("_Gesperrt", Variant(true));
  EXPECT_TRUE(k->IsGesperrt());
  EXPECT_GT(t.modified, modified);
  EXPECT_EQ(t.view->Daten(ksGrundkurse).FieldByName("_Dauer").AsString(), "4");
}

// Qt's message handler is a plain function pointer and cannot capture anything, so it reaches the
// test's list through this variable. While it is null, messages are dropped.
std::vector<std::string>* gWarnungen = nullptr;
void warnungMerken(QtMsgType, const QMessageLogContext&, const QString& text) {
  if (gWarnungen) gWarnungen->push_back(text.toStdString());
}

// Tab and Shift+Tab through a course's row, past button and check cells and into the next row
// (the post refreshes the grid): the editor opens where a value is typed, no button opens its
// dialog, and the grid never asks for a cell that is gone.
TEST(KurseFenster, TabMovesThroughTheRowWithoutDialogsOrLostCells) {
  Kursefenster t;
  t.gehe(ksGrundkurse, 0);
  TDataGrid& g = t.view->Grid(ksGrundkurse);
  int knoepfe = 0;
  QObject::connect(&g, &TDataGrid::EditButtonClicked, [&] { ++knoepfe; });
  std::vector<std::string> warnungen;
  gWarnungen = &warnungen;
  const QtMessageHandler alt = qInstallMessageHandler(warnungMerken);
  // The open editor; null when none is open.
  auto editor = [&]() -> QWidget* {
    // Item views create their editors as direct children of the viewport. The visibility check
    // passes over closed editors that are hidden but not yet deleted.
    for (QWidget* w : g.viewport()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
      if (w->isVisible()) return w;
    return nullptr;
  };
  std::vector<std::string> weiter;  // the fields where the next editor opened
  const int letzte = g.model()->columnCount() - 1;
  // Eight passes, four fields with Tab and Shift+Tab, each starting again in row 0.
  for (const char* feld : {"_Dauer", "_Merkmale", "_Bemerkung", "_Nr"})
    for (Qt::Key taste : {Qt::Key_Tab, Qt::Key_Backtab}) {
      const QModelIndex i = g.model()->index(0, g.ColumnIndex(feld));
      g.setCurrentIndex(i);
      // Calls the edit(index) of the base class, which is public there whatever TDataGrid declares
      // under that name.
      static_cast<QAbstractItemView&>(g).edit(i);
      ASSERT_NE(editor(), nullptr) << feld;
      QTest::keyClick(editor(), taste);
      // Lets queued events run, so the move and the next editor are settled before they are looked
      // at.
      QApplication::processEvents();
      if (editor()) weiter.push_back(g.ColumnAt(g.currentIndex().column())->FieldName);
      // Only Tab from the last column crosses into another row, from 0 to 1.
      if (taste == Qt::Key_Tab && g.ColumnIndex(feld) == letzte)
        EXPECT_EQ(g.currentIndex().row(), 1) << "on into the next row";
      // Ends the edit of this pass, so the next one does not begin with an editor still open.
      g.PostEdit();
    }
  // The old handler comes back before the pointer is cleared and the local list goes out of scope.
  qInstallMessageHandler(alt);
  gWarnungen = nullptr;
  EXPECT_EQ(warnungen, std::vector<std::string>{});
  EXPECT_EQ(knoepfe, 0);
  EXPECT_FALSE(weiter.empty());
  EXPECT_TRUE(t.steps.empty());
}

// Every field of a page's record source, found by its name, shows the course's own value, of
// the field's type: a field declared out of its place, or one without an expectation here,
// fails.
TEST(KurseFenster, EveryFieldShowsTheValueOfItsName) {
  Kursefenster t;
  t.gehe(ksGrundkurse, 0);
  TVeranstaltung* k = t.view->GetKurs();
  ASSERT_NE(k, nullptr);
  TSchluessel& s = t.plan().SchluesselVerzeichnisse();
  ASSERT_GT(s.Fachstatus().Count(), 1);
  // The values differ from each other, such as 3 for the minimum and 21 for the maximum, so two
  // swapped fields cannot both pass.
  k->SetFachstatus(s.Fachstatus()[1]);
  k->SchuelerMin = 3;
  k->SchuelerMax = 21;
  k->SetGesperrt(true);
  k->Merkmale = "M1";
  k->Bemerkung = "Notiz";
  k->NummerText = "7";
  TVirtualData& d = t.view->Daten(ksGrundkurse);
  // The course was changed past the record source, which therefore has to read it again. The row
  // is set once more afterwards, and the check below makes sure it is still the same course.
  d.Refresh();
  t.gehe(ksGrundkurse, 0);
  ASSERT_EQ(t.view->GetKurs(), k);
  using FT = TFieldType;
  // The type is compared apart from the value, because an empty Variant tells nothing about the
  // type of its field.
  struct Erwartet {
    const char* Name;
    FT Typ;
    Variant Wert;
  };
  // Empty texts are expected as an empty Variant, not as an empty string.
  auto text = [](const std::string& x) { return x.empty() ? Variant() : Variant(x); };
  TBlock* block = k->GetBlock();
  // A negative index means the course has no entry in this directory; both fields for it are then
  // expected to be empty.
  const int schwerpunkt = s.Fachschwerpunkte().IndexOf(k->GetFachschwerpunkt());
  // _Data holds the address of the course as a decimal number in text form. The two block fields
  // are empty together when the course has no block.
  const std::vector<Erwartet> erwartet = {
      {"_Data", FT::ftString, Variant(std::to_string(reinterpret_cast<uintptr_t>(k)))},
      {"_Kurs", FT::ftString, text(k->GetKursKuerzel())},
      {"_IDBlock", FT::ftInteger,
       block ? Variant(int64_t(*t.plan().Blockliste().IndexToVariant(block))) : Variant()},
      {"_Block", FT::ftString, block ? text(block->GetBezeichnung()) : Variant()},
      {"_Dauer", FT::ftString, text(KursDauerText(*k))},
      {"_Lehrer", FT::ftString, text(k->GetLehrerKuerzel())},
      {"_Klassen", FT::ftString, text(k->GetKlassenText())},
      {"_IDStatus", FT::ftInteger, Variant(int64_t{1})},
      {"_Status", FT::ftString, text(s.Fachstatus()[1]->Kuerzel)},
      {"_IDSchwerpunkt", FT::ftInteger, schwerpunkt < 0 ? Variant() : Variant(int64_t{schwerpunkt})},
      {"_Schwerpunkt", FT::ftString,
       schwerpunkt < 0 ? Variant() : text(s.Fachschwerpunkte()[schwerpunkt]->Kuerzel)},
      {"_Schueler", FT::ftInteger, Variant(int64_t{k->GetSchuelerAnzahl()})},
      {"_Min", FT::ftInteger, Variant(int64_t{3})},
      {"_Max", FT::ftInteger, Variant(int64_t{21})},
      {"_Gesperrt", FT::ftBoolean, Variant(true)},
      {"_Beifach", FT::ftBoolean, Variant(false)},
      {"_Merkmale", FT::ftString, Variant(std::string("M1"))},
      {"_Bemerkung", FT::ftString, Variant(std::string("Notiz"))},
      {"_Nr", FT::ftString, Variant(std::string("7"))},
  };
  // The loop below finds only fields that are missing. A field added to the source without an
  // entry in this list shows up through the count.
  EXPECT_EQ(d.FieldCount(), int(erwartet.size()));
  for (const Erwartet& e : erwartet) {
    SCOPED_TRACE(e.Name);
    TField* f = d.FindField(e.Name);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->DataType(), e.Typ);
    EXPECT_EQ(f->Value(), e.Wert);
  }
}

TEST(KurseFenster, CommandsAskFirstAndKeepTheirPlaces) {
  Kursefenster t;
  t.gehe(ksGrundkurse, 1);
  TVeranstaltung* k = t.view->GetKurs();
  ASSERT_NE(k, nullptr);
  EXPECT_TRUE(t.befehle["cmdKurseAufloesen"]);
  const int gk = t.kurseDerArt(1);

  // Duplicating puts the copy right after the course.
  t.view->KurselementDuplizieren();
  ASSERT_EQ(t.kurseDerArt(1), gk + 1);
  ASSERT_GT(t.view->Liste(ksGrundkurse).size(), 2u);
  // The course stands in row 1, so its copy is expected in row 2. It takes over the short name but
  // not the block.
  TVeranstaltung* kopie = t.view->Liste(ksGrundkurse)[2];
  // The ID is noted now because the copy is gone after dissolving. Looking it up by ID then avoids
  // touching the old pointer.
  const int32_t kopieId = kopie->ID();
  EXPECT_EQ(kopie->GetKursKuerzel(), k->GetKursKuerzel());
  EXPECT_EQ(kopie->GetBlock(), nullptr);

  // Dissolving: No keeps it, Yes drops the duplicate alone.
  t.gehe(ksGrundkurse, 2);
  // The answer is set before the command, which asks its question while it runs.
  t.services.AnswerButton(idNo);
  t.view->KurselementAufloesen();
  ASSERT_FALSE(t.boxen().empty());
  EXPECT_EQ(t.boxen().back(), "Wollen Sie das aktuelle Kurselement wirklich auflösen?");
  EXPECT_EQ(t.kurseDerArt(1), gk + 1);
  t.services.AnswerButton(idYes);
  t.view->KurselementAufloesen();
  EXPECT_EQ(t.kurseDerArt(1), gk);
  EXPECT_EQ(t.plan().Net().Find(kopieId), nullptr);

  // Inserting at the current course.
  t.gehe(ksGrundkurse, 1);
  // The first subject of the plan is also the first entry of the combo box, which the dialog step
  // picks with index 0.
  TFach* fach = static_cast<TFach*>(t.plan().Faecher()[0]);
  t.dialog<TKurselementEinfuegenDialog>([](TKurselementEinfuegenDialog& d) {
    EXPECT_FALSE(d.btnOK->isEnabled());
    d.cbxKuerzel->setCurrentIndex(0);
    EXPECT_TRUE(d.btnOK->isEnabled());
    // A course without a number is stored with Kursnummer 0.
    d.cbtOhneKursNr->setChecked(true);
  });
  t.view->KurselementEinfuegen();
  ASSERT_EQ(t.kurseDerArt(1), gk + 1);
  ASSERT_GT(t.view->Liste(ksGrundkurse).size(), 1u);
  // The new course takes the place of the current one, row 1, and becomes current itself.
  TVeranstaltung* neu = t.view->Liste(ksGrundkurse)[1];
  EXPECT_EQ(neu->GetFach(), fach);
  EXPECT_EQ(neu->Kursnummer, 0);
  EXPECT_EQ(t.view->GetKurs(), neu);

  // Correcting the blocks asks first; No leaves them.
  t.services.AnswerButton(idNo);
  t.view->BloeckeKorrigieren();
  EXPECT_EQ(t.boxen().back(),
            "Wollen Sie wirklich alle Blöcke entsprechend des aktuellen Kursmodus des Jahrgangs korrigieren?\n\n"
            "Dabei kann sich die Benennung der Kurse bzw. die Unterteilung in Leistungs- und Grundkurse verändern.");

  // Deleting every course after the question names the year group.
  t.services.AnswerButton(idYes);
  t.view->AlleKurseLoeschen();
  EXPECT_EQ(t.boxen().back(), "Wollen Sie wirklich alle Kurse des Jahrgangs \"Q1\" löschen?");
  EXPECT_EQ(t.q1->VeranstaltungCount(), 0);
  EXPECT_TRUE(t.view->Liste(ksLeistungskurse).empty());
  EXPECT_EQ(t.view->GetKurs(), nullptr);
  // With no course left there is nothing to dissolve, so the command is switched off again.
  EXPECT_FALSE(t.befehle["cmdKurseAufloesen"]);
}

TEST(KurseFenster, SortEditAndClassesDialogsOnTheirOkPaths) {
  Kursefenster t;
  t.gehe(ksGrundkurse, 0);
  // Sorting the GK courses by student numbers, fullest first.
  t.dialog<TKurseSortierenDialog>([](TKurseSortierenDialog& d) {
    EXPECT_EQ(d.cbxFelder->currentText(), "Kürzel");
    // Index 4 stands for the student numbers, index 1 in the box below for the descending order.
    d.cbxFelder->setCurrentIndex(4);
    d.cbxRichtung->setCurrentIndex(1);
  });
  t.view->KurseSortieren();
  const auto& gk = t.view->Liste(ksGrundkurse);
  ASSERT_GT(gk.size(), 1u);
  // Neighbours may be equal, so courses with the same number of students can follow in either
  // order.
  for (size_t i = 1; i < gk.size(); ++i) EXPECT_GE(gk[i - 1]->CountKurswahlen(), gk[i]->CountKurswahlen());

  // Editing the number moves the assigned choices along.
  t.gehe(ksGrundkurse, 0);
  TVeranstaltung* k = t.view->GetKurs();
  // Taken before the edit, to show that no student's choice is lost when the course changes its
  // number.
  const int schueler = k->CountKurswahlen();
  t.dialog<TKurselementEditierenDialog>([](TKurselementEditierenDialog& d) {
    d.cbtOhneKursNr->setChecked(false);
    d.edtKursNr->setValue(77);
    d.cbxBeifach->setChecked(true);
  });
  t.view->KurselementEditieren();
  EXPECT_EQ(k->Kursnummer, 77);
  EXPECT_TRUE(k->IsBeifach());
  EXPECT_EQ(k->CountKurswahlen(), schueler);

  // The classes: the last one removed leaves the course without class.
  t.dialog<TKlassenlisteDialog>([](TKlassenlisteDialog& d) {
    // The rest of the step relies on the course having exactly one class, so that removing the
    // selection empties the list.
    EXPECT_EQ(d.lstGewaehlt->count(), 1);
    d.lstGewaehlt->selectAll();
    d.Entfernen();
    EXPECT_EQ(d.lstGewaehlt->count(), 0);
  });
  t.view->KlassenBearbeiten();
  EXPECT_EQ(k->GetKlassenCount(), 0);
}

TEST(KurseFenster, CreatingCoursesAsksAndRebuildsThePages) {
  Kursefenster t;
  TFach* fach = static_cast<TFach*>(t.plan().Faecher()[0]);
  t.dialog<TKurseErstellenDialog>([&](TKurseErstellenDialog& d) {
    // In course mode 2 the dialog works with the grid for LK and GK, and the panel for the single
    // kind is hidden.
    EXPECT_EQ(d.Grid(), d.Grid2);
    EXPECT_TRUE(d.pnlModus1->isHidden());
    // Out of range or no number: the box, the value stays.
    ASSERT_GT(d.Anzahlen().size(), 1u);
    // Mind the order: Anzahlen() is indexed by kind and then subject, while SetzeAnzahl takes the
    // subject row first and then the kind. Both mean the GK count of subject 0 here.
    const int vorher = d.Anzahlen()[1][0];
    d.SetzeAnzahl(0, 1, "100");
    d.SetzeAnzahl(0, 1, "zwei");
    EXPECT_EQ(d.Anzahlen()[1][0], vorher);
    ASSERT_FALSE(t.boxen().empty());
    EXPECT_EQ(t.boxen().back(), "Sie müssen eine Zahl zwischen 0 und 99 eingeben");
    d.SetzeAnzahl(0, 1, "2");
    d.SetzeAnzahl(0, 2, "0");
    // No keeps the dialog open and the courses as they are.
    t.services.AnswerButton(idNo);
    // Closing asks the question itself, and No makes it return false.
    EXPECT_FALSE(d.FormCloseQuery());
    t.services.AnswerButton(idYes);
    d.accept();
  });
  t.view->KurseErstellen();
  // These are the counts typed in the dialog: 2 GK courses and 0 LK courses for subject 0.
  EXPECT_EQ(fach->CountKurse(t.q1, 1), 2);
  EXPECT_EQ(fach->CountKurse(t.q1, 2), 0);
  // Looks through all boxes, since the question need not be the last one shown.
  EXPECT_NE(std::find(t.boxen().begin(), t.boxen().end(),
                      "Beim Erstellen der Kurse werden die bestehenden Kurse des Jahrgangs \"Q1\" gelöscht. "
                      "Möchten Sie trotzdem die Kurse neu erstellen?"),
            t.boxen().end());
  EXPECT_EQ(int(t.view->Liste(ksGrundkurse).size()), t.kurseDerArt(1));

  // Copying the courses of Q2 adds them to Q1; the plan is marked changed.
  const int vorher = t.q1->VeranstaltungCount();
  // Takes the course count of the first other class that has courses; once it is set, later
  // classes no longer change it.
  int quelle = 0;
  for (TKlasse* k : t.plan().Klassen())
    if (k != t.q1 && k->VeranstaltungCount() > 0 && !quelle) quelle = k->VeranstaltungCount();
  ASSERT_GT(quelle, 0);
  t.dialog<TVeranstaltungenKopierenDlg>([&](TVeranstaltungenKopierenDlg& d) {
    EXPECT_TRUE(d.rbnOhneBlock->isChecked());
    // Each combo entry carries its class as a void pointer. The class is recognised by its course
    // count, which is the number expected to be added below.
    for (int i = 0; i < d.cbxKlasse->count(); ++i)
      if (auto* k = static_cast<TKlasse*>(d.cbxKlasse->itemData(i).value<void*>());
          k != t.q1 && k->VeranstaltungCount() == quelle) {
        d.cbxKlasse->setCurrentIndex(i);
        break;
      }
  });
  const int modified = t.modified;
  t.view->KurseKopieren();
  EXPECT_EQ(t.q1->VeranstaltungCount(), vorher + quelle);
  // The whole copy counts as one change, however many courses it brings.
  EXPECT_EQ(t.modified, modified + 1);
}

TEST(KurseDialoge, EveryCourseCountColumnShowsTheValueOfItsName) {
  test::KursHost host;
  TKlasse* q1 = host.plan().GetJahrgang();
  const auto& faecher = host.plan().Faecher();
  // A subject whose choices and courses differ between the kinds.
  const TKursanzahlen anzahlen = KursanzahlenLesen(*q1);
  // Searches for a subject where LK and GK differ both in choices and in courses, as equal numbers
  // would hide swapped columns. r is the index of the subject and also its row in the grid.
  int r = 0;
  auto* fach = static_cast<TFach*>(faecher[0]);
  for (; r < faecher.Count(); ++r) {
    fach = static_cast<TFach*>(faecher[r]);
    if (fach->CountKurswahlen(q1, 2) != fach->CountKurswahlen(q1, 1) && anzahlen[2][size_t(r)] != anzahlen[1][size_t(r)])
      break;
  }
  ASSERT_LT(r, faecher.Count());
  const std::string name = fach->GetBezeichnung() + ", " + fach->Kuerzel;
  // Name and short name have to differ, or the test could not tell in which order the cell joins
  // them.
  ASSERT_NE(fach->GetBezeichnung(), fach->Kuerzel);
  using S = TKursanzahlSpalte;
  constexpr auto R = TAusrichtung::Rechts;
  auto zahl = [](int n) { return std::to_string(n); };
  {
    TKurseErstellenDialog d(host, *q1);
    test::PruefeSpalten(KursanzahlSpalten(true),
                        std::map<S, test::Spaltenwert>{
                            {S::Fach, {"Fach", TAusrichtung::Links, name}},
                            {S::WahlenLK, {"", R, zahl(fach->CountKurswahlen(q1, 2))}},
                            {S::KurseLK, {"LK", R, zahl(anzahlen[2][size_t(r)])}},
                            {S::WahlenGK, {"", R, zahl(fach->CountKurswahlen(q1, 1))}},
                            {S::KurseGK, {"GK", R, zahl(anzahlen[1][size_t(r)])}}},
                        test::TabellenAnsicht(*d.Grid2, r));
    // Typed into the GK count, the GK courses change.
    d.SetzeAnzahl(r, 1, "7");
    ASSERT_GT(d.Anzahlen().size(), 1u);
    EXPECT_EQ(d.Anzahlen()[1][size_t(r)], 7);
    ASSERT_GT(d.Anzahlen().size(), 2u);
    EXPECT_EQ(d.Anzahlen()[2][size_t(r)], anzahlen[2][size_t(r)]);
    const int gk = SpaltenIndex(KursanzahlSpalten(true), S::KurseGK);
    EXPECT_EQ(d.Grid2->item(r, gk)->text(), "7");
  }
  // Mode 0 has a single kind of course, so the counts are read again and only index 0 is used.
  q1->Kursmodus = 0;
  {
    TKurseErstellenDialog d(host, *q1);
    ASSERT_FALSE(KursanzahlenLesen(*q1).empty());
    test::PruefeSpalten(KursanzahlSpalten(false),
                        std::map<S, test::Spaltenwert>{
                            {S::Fach, {"Fach", TAusrichtung::Links, name}},
                            {S::Wahlen, {"", R, zahl(fach->CountKurswahlen(q1, 0))}},
                            {S::Kurse, {"Kurse", R, zahl(KursanzahlenLesen(*q1)[0][size_t(r)])}}},
                        test::TabellenAnsicht(*d.Grid1, r));
  }
  q1->Kursmodus = 2;
}

TEST(KurseDialoge, BlocksAndStudentDefaultsOnTheirOkPaths) {
  test::KursHost host;
  TKlasse* q1 = host.plan().GetJahrgang();
  host.steps.push_back([](QDialog& d) {
    auto& b = dynamic_cast<TBloeckeErstellenDialog&>(d);
    // The weighted choice is preset. It takes separate numbers for LK and GK, and the field for a
    // common number is disabled.
    EXPECT_TRUE(b.rbnBloeckeGewichtet->isChecked());
    EXPECT_FALSE(b.edtAnzahl->isEnabled());
    b.edtAnzahlLK->setValue(1);
    b.edtAnzahlGK->setValue(2);
    return int(QDialog::Accepted);
  });
  ASSERT_TRUE(ShowBloeckeErstellen(*q1));
  EXPECT_EQ(q1->GetBloecke(2).Count(), 1);
  EXPECT_EQ(q1->GetBloecke(1).Count(), 2);
  ASSERT_FALSE(host.boxen().empty());
  // The box does not stop the command: the blocks counted above are there all the same.
  EXPECT_NE(host.boxen().back().find("Zuwenig"), std::string::npos);

  // Course mode 0 fills the single-kind grid with the plain courses.
  q1->Kursmodus = 0;
  {
    TKurseErstellenDialog plain(host, *q1);
    EXPECT_EQ(plain.Grid(), plain.Grid1);
    EXPECT_TRUE(plain.pnlModus2->isHidden());
    EXPECT_EQ(plain.Grid1->columnCount(), 3);
  }
  q1->Kursmodus = 2;

  host.steps.push_back([](QDialog& d) {
    auto& v = dynamic_cast<TSchuelerVorgabenDialog&>(d);
    // The order matters. The minimum is first set above the later maximum, and lowering the
    // maximum to 8 then pulls the minimum from 10 down to 8.
    v.edtGKMin->setValue(10);
    v.edtGKMax->setValue(8);
    EXPECT_EQ(v.edtGKMin->value(), 8);
    EXPECT_LE(v.edtGKDurch->value(), 8);
    return int(QDialog::Accepted);
  });
  // Cleared first, so that the mark seen afterwards comes from this dialog.
  host.datei.Modified = false;
  ASSERT_TRUE(ShowSchuelerVorgaben(host));
  EXPECT_EQ(host.plan().Eigenschaft().GKMax, 8);
  EXPECT_EQ(host.plan().Eigenschaft().GKMin, 8);
  EXPECT_TRUE(host.datei.Modified);

  // The weekly duration: a valid text sets it, another changes nothing.
  TVeranstaltung* kurs = nullptr;
  for (int32_t i = 0; i < q1->VeranstaltungCount() && !kurs; ++i) kurs = dynamic_cast<TVeranstaltung*>(q1->Elemente.GetNode(i));
  ASSERT_NE(kurs, nullptr);
  // The valid text has to come first: "5" sets the duration and returns true, then "fünf" returns
  // false and the 5 from the first pass is still there.
  for (const char* text : {"5", "fünf"}) {
    host.steps.push_back([text](QDialog& d) {
      dynamic_cast<TKurseigenschaftenDialog&>(d).edtDauer->setText(QString::fromUtf8(text));
      return int(QDialog::Accepted);
    });
    EXPECT_EQ(ShowKurseigenschaften(*kurs, {}), std::string(text) == "5") << text;
    EXPECT_EQ(kurs->GetWochenDauerRec().Positionen, 5);
  }
}

TEST(KurseDialoge, ListeZuordnenDropsAtThePointer) {
  TListeZuordnenDialog d;
  // The second list names the chosen entries by index, so only "d", index 3, is left among the
  // available ones.
  d.SetEintraege({"a", "b", "c", "d"}, {0, 1, 2});
  // Within the chosen list one entry reorders, several are refused.
  d.lstGewaehlt->item(0)->setSelected(true);
  EXPECT_TRUE(d.DropErlaubt(d.lstGewaehlt, d.lstGewaehlt));
  // Entry 0 moves to position 2, which turns 0, 1, 2 into 1, 2, 0.
  d.Drop(d.lstGewaehlt, d.lstGewaehlt, 2);
  EXPECT_EQ(d.Gewaehlt(), (std::vector<int>{1, 2, 0}));
  d.lstGewaehlt->selectAll();
  EXPECT_FALSE(d.DropErlaubt(d.lstGewaehlt, d.lstGewaehlt));
  // Several entries at once may still leave for the other list; only the reordering is limited to
  // one.
  EXPECT_TRUE(d.DropErlaubt(d.lstGewaehlt, d.lstVerfuegbar));
  // A drop below the last entry appends.
  d.lstGewaehlt->clearSelection();
  d.lstVerfuegbar->item(0)->setSelected(true);
  // Position -1 stands for the space below the last entry. Entry 3 goes to the end, becomes the
  // current row and leaves the available list empty.
  d.Drop(d.lstVerfuegbar, d.lstGewaehlt, -1);
  EXPECT_EQ(d.Gewaehlt(), (std::vector<int>{1, 2, 0, 3}));
  EXPECT_EQ(d.lstGewaehlt->currentRow(), 3);
  EXPECT_EQ(d.lstVerfuegbar->count(), 0);
}

}  // namespace
}  // namespace tessera
