/*
 * Exercises the window of course blocks, with its list page and its matrix page, on a sample plan
 * and with real widgets and events. The fixture is itself the host of the window, so menus,
 * enabled commands, message boxes, opened dialogs and change reports can be read from it. Tests
 * change the plan through the window, by command, double click or drop, or directly in the model.
 * After a direct change the window shows old contents until RefreshAll or PlanModified with
 * another sender reaches it. Many tests rely on the sample's row order, in which row 2 of the list
 * is the block GK 1.
 */
#include "courseplanning/ui/bloeckefenster.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QFontMetrics>
#include <QLineEdit>
#include <QMimeData>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include "courseplanning/bloeckefenster.h"
#include "courseplanning/ui/kursdialoge.h"
#include "foundation/ui/pluscontrols.h"
#include "kurshost_fixture.h"
#include "model/bloecke.h"
#include "model/plandaten.h"
#include "model/stammdaten_klassen.h"
#include "support/spaltenpruefung_ui.h"

namespace tessera {
namespace {

// Opens the window on the host's plan and keeps its pointer and the plan's year group for the
// tests.
struct Bloeckefenster : test::KursHost {
  TBloeckeFenster* view = nullptr;
  TKlasse* q1 = nullptr;

  Bloeckefenster() {
    // Shown before the window is created, and followed by processing events, so that the widgets
    // have their layout when tests ask for cell rectangles.
    container.show();
    ShowBloeckeFenster(*this, &container);
    QApplication::processEvents();
    view = BloeckeFenster();
    q1 = plan().GetJahrgang();
  }
  ~Bloeckefenster() override {
    // Deleted here, while the host with its plan and container still exists: the base class is
    // destroyed only after this body.
    delete view;
    // Objects released with deleteLater would otherwise wait for an event loop and might go only
    // during a later test.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  // A cell without an item gives the same empty string as an item without text, so tests can
  // compare both with "".
  std::string liste(int row, int col) const {
    QTableWidgetItem* item = view->grdListe->item(row, col);
    return item ? item->text().toStdString() : std::string();
  }
  // Every course sits in a full block of the sample: an empty block takes any of them.
  TBlock* leererBlock() {
    // Kind 1 makes it a block for basic courses. Without the refresh neither the list nor the
    // matrix would contain it.
    TBlock* b = plan().Blockliste().AddNew(q1, 1);
    RefreshAll(nullptr);
    return b;
  }
  void matrixSeite() {
    // The events let the newly visible page take its size before a test uses positions on it.
    view->PageControl->setCurrentWidget(view->tshMatrix);
    QApplication::processEvents();
  }
  // The first course row and block column with the code asked for, (0, 0) for none.
  std::pair<int, int> findeZelle(int code, bool eigenerBlock) const {
    // Returns grid coordinates as column, then row. Row 0 is the header, so row r belongs to
    // Kurse()[r - 1], and block i stands in column i + ErsteBlockSpalte(). With eigenerBlock true
    // only the cell where a course meets its own block counts, otherwise only cells of other
    // blocks. Callers check for a column above 0 before they use the result as an index.
    const TBlockMatrix& m = *view->Matrix();
    for (int r = 1; r <= int(m.Kurse().size()); ++r)
      for (size_t i = 0; i < m.Bloecke().size(); ++i) {
        const int c = int(i) + ErsteBlockSpalte();
        if (m.Code(c, r) == code && (m.Kurse()[size_t(r - 1)]->GetBlock() == m.Bloecke()[i]) == eigenerBlock)
          return {c, r};
      }
    return {0, 0};
  }
};

TEST(BloeckeFensterUi, ListShowsLkBlocksFirstWithTheirCourses) {
  Bloeckefenster f;
  ASSERT_NE(f.view, nullptr);
  EXPECT_TRUE(f.menues[kvBloecke]);
  EXPECT_FALSE(f.menues[kvSchueler]);
  EXPECT_EQ(f.welcomeClosed, 1);
  EXPECT_EQ(f.views[kvBloecke], f.view);
  QTableWidget& g = *f.view->grdListe;
  // The sample's LK blocks, then its GK blocks, each with its number.
  std::vector<std::string> erwartet;
  // The numbers start again at 1 for each kind: with two LK blocks the rows are LK 1, LK 2, GK 1
  // and so on.
  for (int art : {2, 1})
    for (int i = 0; i < f.q1->GetBloecke(art).Count(); ++i)
      erwartet.push_back((art == 2 ? "LK " : "GK ") + std::to_string(i + 1));
  ASSERT_EQ(g.rowCount(), int(erwartet.size()));
  // The block's name and up to four courses beside it; the header of a course column is its place
  // in the block.
  EXPECT_EQ(g.columnCount(), 5);
  EXPECT_EQ(g.horizontalHeaderItem(0)->text(), "Block");
  EXPECT_EQ(g.horizontalHeaderItem(4)->text(), "4");
  std::vector<std::string> bloecke;
  for (int r = 0; r < g.rowCount(); ++r) bloecke.push_back(f.liste(r, 0));
  EXPECT_EQ(bloecke, erwartet);
  TBlock* lk1 = f.view->GetBlock(0);
  EXPECT_EQ(lk1->Blockart, 2);
  EXPECT_EQ(f.liste(0, 1), BlockListenText(*lk1->GetVeranstaltung(0)));
  EXPECT_EQ(f.liste(0, 4), "");  // LK blocks hold three courses
  EXPECT_TRUE(f.view->lblListeLeer->isHidden());

  // Showing it again keeps the view.
  ShowBloeckeFenster(f, &f.container);
  // A second call must find the existing window and not build another one beside it.
  EXPECT_EQ(BloeckeFenster(), f.view);
}

TEST(BloeckeFensterUi, EveryColumnShowsTheValueOfItsName) {
  Bloeckefenster f;
  using W = test::Spaltenwert;
  constexpr auto L = TAusrichtung::Links;
  // The list page: a GK block's row, then its courses.
  QTableWidget& g = *f.view->grdListe;
  const int zeile = 2;
  TBlock* block = f.view->GetBlock(zeile);
  ASSERT_EQ(block->Blockart, 1);
  // Compares header, alignment and text of the named columns. The course columns that follow
  // depend on the plan and are checked by hand below.
  test::PruefeSpalten(BlockListeSpalten(),
                      std::map<TBlockListeSpalte, W>{{TBlockListeSpalte::Block, {"Block", L, block->GetName()}}},
                      test::TabellenAnsicht(g, zeile));
  EXPECT_EQ(g.horizontalHeaderItem(ErsteKursSpalte())->text(), "1");
  EXPECT_EQ(f.liste(zeile, ErsteKursSpalte()), BlockListenText(*block->GetVeranstaltung(0)));
  EXPECT_EQ(g.columnWidth(ErsteKursSpalte()), 80);

  // The matrix page: a course's row, then the blocks.
  f.matrixSeite();
  TPlusDrawGrid& m = *f.view->grdMatrix;
  // The matrix keeps no items. Its texts come from the callback, so the test asks that directly;
  // row 0 gives the headers.
  auto zelle = [&m](int c, int r) {
    QString text;
    int bild = -1;
    m.OnGetCellContent(m, c, r, text, bild);
    return text.toStdString();
  };
  // Kurse()[1] is used next; it stands in grid row 2, below the header and the first course.
  ASSERT_GT(f.view->Matrix()->Kurse().size(), 1u);
  TVeranstaltung* kurs = f.view->Matrix()->Kurse()[1];
  // The course must sit in a block, or the block column would be compared with an empty name and
  // the student count below would have no column.
  ASSERT_NE(kurs->GetBlockName(), "");
  using S = TBlockMatrixSpalte;
  test::PruefeSpalten(BlockMatrixSpalten(),
                      std::map<S, W>{{S::Kurs, {"", L, kurs->GetKursKuerzel()}},
                                     {S::Block, {"Block", L, kurs->GetBlockName()}}},
                      {m.ColCount(), [&](int c) { return zelle(c, 0); }, [&](int c) { return zelle(c, 2); },
                       nullptr});
  EXPECT_EQ(m.FixedCols(), ErsteBlockSpalte());
  for (size_t i = 0; i < BlockMatrixSpalten().size(); ++i)
    EXPECT_EQ(m.ColWidths(int(i)), BlockMatrixSpalten()[i].Breite);
  ASSERT_FALSE(f.view->Matrix()->Bloecke().empty());
  EXPECT_EQ(zelle(ErsteBlockSpalte(), 0), f.view->Matrix()->Bloecke()[0]->GetName());
  // Where a course meets its own block, the cell shows the number of students who have it.
  const int spalte = f.view->Matrix()->SpalteVonBlock(kurs->GetBlock());
  EXPECT_EQ(zelle(spalte, 2), std::to_string(kurs->CountKurswahlen()));
}

TEST(BloeckeFensterUi, YearGroupWithoutBlocksShowsTheEmptyText) {
  Bloeckefenster f;
  TKlasse* leer = f.plan().Klassen().AddNew();
  leer->Kuerzel = "Q9";
  leer->Kursmodus = 2;
  // The plan names its year group by the short name, so this assignment makes the next refresh
  // show the new group, which has no blocks.
  f.plan().Optionen.Jahrgang = "Q9";
  f.RefreshAll(nullptr);
  EXPECT_TRUE(f.view->grdListe->isHidden());
  EXPECT_FALSE(f.view->lblListeLeer->isHidden());
  EXPECT_EQ(f.view->lblListeLeer->text().toStdString(), "Keine Blöcke bzw. Kurse");
  f.matrixSeite();
  EXPECT_TRUE(f.view->grdMatrix->isHidden());
  EXPECT_FALSE(f.view->lblMatrixLeer->isHidden());
  EXPECT_FALSE(f.befehle["cmdBloeckeBloeckeLoeschen"]);
}

TEST(BloeckeFensterUi, CourseOfAnotherYearGroupUsesTheCrossYearFontAndNamesItsClasses) {
  Bloeckefenster f;
  TKlasse* q2 = f.plan().Klassen().AddNew();
  q2->Kuerzel = "Q2";
  TVeranstaltung* fremd = f.plan().Elementliste().AddVeranstaltung();
  fremd->AddKlasse(q2);
  // Same subject as the block's first course, so the two differ by their year group and not by the
  // subject.
  fremd->SetFach(f.view->GetBlock(2)->GetVeranstaltung(0)->GetFach());
  fremd->Kursnummer = 9;
  f.view->GetBlock(2)->AddVeranstaltung(fremd);
  f.optionen.JahrgangsuebergreifendeBlockungen.Kursiv = true;
  f.RefreshAll(nullptr);
  // Column 0 holds the block's name, so a course's column is its index in the block plus one.
  const int spalte = f.view->GetBlock(2)->IndexOfVeranstaltung(fremd) + 1;
  // Selects a course of another row first: the line about the foreign year group must be hidden
  // until the foreign course itself is selected.
  f.view->grdListe->setCurrentCell(0, 1);
  const QFont base;
  EXPECT_FALSE(f.view->ListenFont(*f.view->GetBlock(2)->GetVeranstaltung(0), base).italic());
  EXPECT_TRUE(f.view->ListenFont(*fremd, base).italic());
  EXPECT_TRUE(f.view->lblListeInfo2->isHidden());
  f.view->grdListe->setCurrentCell(2, spalte);
  EXPECT_EQ(f.view->SelectedKurs(), fremd);
  EXPECT_FALSE(f.view->lblListeInfo2->isHidden());
  EXPECT_EQ(f.view->lblListeInfo2->text().toStdString(), "Kurs aus Jahrgang: \"Q2\" ");
  // The selected course is drawn bold, as is every course of its subject and kind.
  EXPECT_TRUE(f.view->ListenFont(*fremd, base).bold());
}

TEST(BloeckeFensterUi, MatrixDoubleClickSetsTheBlockAndRecomputesBothColumns) {
  Bloeckefenster f;
  f.leererBlock();
  f.matrixSeite();
  ASSERT_FALSE(f.view->grdMatrix->isHidden());
  // Looks for a course and a block it is not in, with a cell that shows no conflict.
  const auto [c, r] = f.findeZelle(bzKeinBild, false);
  // Has to stop the test here: for the result (0, 0) the index r - 1 would wrap around to a huge
  // value.
  ASSERT_GT(c, 0) << "no admissible cell in the sample";
  TVeranstaltung* kurs = f.view->Matrix()->Kurse()[size_t(r - 1)];
  TBlock* ziel = f.view->Matrix()->Bloecke()[size_t(c - ErsteBlockSpalte())];
  const int modified = f.modified;
  // The user scrolls to the cell first: the empty block is the last column.
  f.view->grdMatrix->FocusCell(c, r);
  // Read only after FocusCell, because scrolling moves the cell and the click would land
  // elsewhere.
  const QRect rect = f.view->grdMatrix->CellRect(c, r);
  QTest::mouseDClick(f.view->grdMatrix->viewport(), Qt::LeftButton, {}, rect.center());
  EXPECT_EQ(kurs->GetBlock(), ziel);
  EXPECT_EQ(f.modified, modified + 1);
  // Built afresh from the model as the reference. The block left and the block entered both get
  // new codes, and comparing all values also finds a column that was not recomputed.
  TBlockMatrix frisch(*f.q1);
  frisch.Build();
  EXPECT_EQ(f.view->Matrix()->Codes().Values(), frisch.Codes().Values());

  // On its own block the course properties open; cancelled, nothing changes. (Focusing the
  // cell may have scrolled the matrix.)
  QTest::mouseDClick(f.view->grdMatrix->viewport(), Qt::LeftButton, {}, f.view->grdMatrix->CellRect(c, r).center());
  ASSERT_FALSE(f.shown.empty());
  EXPECT_EQ(f.shown.back(), "Kurseigenschaften");
  EXPECT_EQ(kurs->GetBlock(), ziel);
  EXPECT_EQ(f.modified, modified + 1);
}

TEST(BloeckeFensterUi, CommandsFollowThePageAndTheSelection) {
  Bloeckefenster f;
  f.view->grdListe->setCurrentCell(0, 1);
  // Setting a course into a block needs a cell of the matrix, so the list page does not offer the
  // command.
  EXPECT_FALSE(f.view->Popup("Setzen")->isVisible());
  EXPECT_FALSE(f.befehle["cmdBloeckeSetzen"]);
  EXPECT_TRUE(f.befehle["cmdBloeckeLoeschen"]);
  EXPECT_TRUE(f.befehle["cmdBloeckeBloeckeLoeschen"]);
  EXPECT_TRUE(f.befehle["cmdBloeckeKurseigenschaften"]);
  EXPECT_TRUE(f.befehle["cmdBloeckeErstellen"]);
  // Column 0 is the block's name: a block is selected but no course, and the commands acting on a
  // course go off.
  f.view->grdListe->setCurrentCell(0, 0);
  EXPECT_FALSE(f.befehle["cmdBloeckeLoeschen"]);
  EXPECT_FALSE(f.befehle["cmdBloeckeKurseigenschaften"]);

  f.leererBlock();
  f.matrixSeite();
  const auto [c, r] = f.findeZelle(bzKeinBild, false);
  ASSERT_GT(c, 0);
  f.view->grdMatrix->FocusCell(c, r);
  QApplication::processEvents();
  EXPECT_TRUE(f.befehle["cmdBloeckeSetzen"]);
  EXPECT_TRUE(f.view->Popup("Setzen")->isEnabled());
  TVeranstaltung* kurs = f.view->SelectedKurs();
  // After setting, the cell is the course's own block and there is nothing left to set; after
  // deleting, the course has no block and there is nothing left to delete.
  f.view->ZuordnungSetzen();
  EXPECT_EQ(kurs->GetBlock(), f.view->SelectedBlock());
  EXPECT_FALSE(f.befehle["cmdBloeckeSetzen"]);
  f.view->ZuordnungLoeschen();
  EXPECT_EQ(kurs->GetBlock(), nullptr);
  EXPECT_FALSE(f.befehle["cmdBloeckeLoeschen"]);
  EXPECT_NE(f.view->lblMatrixInfo->text().toStdString().find("Lehrer: \""), std::string::npos);
}

// The same duration gives the same appointments here as in the courses view.
TEST(BloeckeFensterUi, CoursePropertiesTakeTheUsersAppointmentOptions) {
  Bloeckefenster f;
  f.optionen.Terminbloecke = true;
  f.view->grdListe->setCurrentCell(2, 1);
  TVeranstaltung* kurs = f.view->SelectedKurs();
  ASSERT_NE(kurs, nullptr);
  const int vorher = kurs->GetTerminCount();
  // The step handles the dialog in place of a user. The cast to a reference throws if a different
  // dialog opens, so the test cannot pass by accident.
  f.steps.push_back([](QDialog& d) {
    dynamic_cast<TKurseigenschaftenDialog&>(d).edtDauer->setText("6");
    d.accept();
    return int(QDialog::Accepted);
  });
  f.view->KursEigenschaften();
  // With the option for appointment blocks off, three more hours would not have to be a single
  // appointment; one more shows that the window handed the option on.
  EXPECT_EQ(kurs->GetTerminCount(), vorher + 1) << "three hours more in one appointment";
}

// The red clash mark and the student count of a matrix cell do not overlap.
TEST(BloeckeFensterUi, MatrixClashMarkStandsBesideTheCount) {
  Bloeckefenster f;
  // A course moved into the block of its students' other choices clashes with all of them.
  TBlock* gk1 = f.view->GetBlock(2);
  TBlock* gk2 = f.view->GetBlock(3);
  ASSERT_GT(gk2->GetVeranstaltung(0)->CountKurswahlen(), 9) << "a count of two digits";
  // The change is made in the model, past the window, so it needs the refresh that follows.
  gk1->AddVeranstaltung(gk2->GetVeranstaltung(0));
  f.RefreshAll(nullptr);
  f.matrixSeite();
  // True asks for the cell of the course's own block, since the clash is wanted where the course
  // now sits.
  const auto [c, r] = f.findeZelle(bzSchuelerKonflikt, true);
  ASSERT_GT(c, 0);
  TPlusDrawGrid& g = *f.view->grdMatrix;
  QString text;
  int bild = -1;
  g.OnGetCellContent(g, c, r, text, bild);
  ASSERT_FALSE(text.isEmpty());
  ASSERT_GE(bild, 0);
  TCellLookAndFeel look;
  g.GetCellLookAndFeel(c, r, look);
  const QRect cell = g.CellRect(c, r);
  // The edges are computed from width and height because QRect's right() and bottom() lie one
  // pixel short of them.
  const auto parts = grid::LayoutCellContent({cell.left(), cell.top(), cell.left() + cell.width(), cell.top() + cell.height()},
                                             12, 12, look.ImageAlignment);
  // The cell's own font decides the width if it has one, otherwise the grid's.
  const int breite = QFontMetrics(look.Font ? *look.Font : g.font()).horizontalAdvance(text);
  // Alignment 2 centres the text in its part: from 20 to 60 with a text 14 wide, it starts at 20 +
  // (40 - 14) / 2 = 33. Other alignments are measured from the left edge of the part.
  const int links = look.Alignment == 2 ? parts.text.left + (parts.text.width() - breite) / 2 : parts.text.left;
  EXPECT_GE(links, parts.image.right) << text.toStdString();
}

TEST(BloeckeFensterUi, QuestionedCommandsActOnlyOnYes) {
  Bloeckefenster f;
  f.view->grdListe->setCurrentCell(2, 1);
  TBlock* gk1 = f.view->SelectedBlock();
  TVeranstaltung* kurs = f.view->SelectedKurs();
  ASSERT_GT(kurs->CountKurswahlen(), 0);

  // After a No the block must still have its four courses. The question is recorded all the same
  // and stands first in the list of boxes below.
  f.services.AnswerButton(idNo);
  f.view->BlockAufloesen();
  EXPECT_EQ(gk1->VeranstaltungCount(), 4);
  f.services.AnswerButton(idYes);
  f.view->KursVerteilungLoeschen();
  EXPECT_EQ(kurs->CountKurswahlen(), 0);
  // No refresh is called here: the command itself has to bring the cell up to date with the new
  // count.
  EXPECT_EQ(f.liste(2, 1), BlockListenText(*kurs));

  f.services.AnswerButton(idYes);
  f.view->BlockVerteilungLoeschen();
  // Deleting for the block covers each of its courses, including the one already emptied above.
  for (int i = 0; i < gk1->VeranstaltungCount(); ++i) EXPECT_EQ(gk1->GetVeranstaltung(i)->CountKurswahlen(), 0);

  f.services.AnswerButton(idYes);
  f.view->BlockAufloesen();
  EXPECT_EQ(gk1->VeranstaltungCount(), 0);
  EXPECT_EQ(f.view->GetBlock(2), gk1);  // the block stays
  EXPECT_EQ(f.boxen(), (std::vector<std::string>{
                           "Wollen Sie den Block \"GK 1\" wirklich auflösen?",
                           "Wollen Sie die Schüler-Verteilung für den Kurs \"" + kurs->GetKursKuerzel() +
                               "\" wirklich löschen?",
                           "Wollen Sie die Schüler-Verteilung für alle Kurse des Blocks \"GK 1\" wirklich löschen?",
                           "Wollen Sie den Block \"GK 1\" wirklich auflösen?"}));
}

TEST(BloeckeFensterUi, DroppingACourseCellMovesItIntoTheTargetBlock) {
  Bloeckefenster f;
  QTableWidget& g = *f.view->grdListe;
  TBlock* gk1 = f.view->GetBlock(2);
  TBlock* gk2 = f.view->GetBlock(3);
  TVeranstaltung* kurs = gk1->GetVeranstaltung(3);
  const int modified = f.modified;
  auto drop = [&](int fromRow, int fromCol, int toRow, int toCol) {
    QMimeData data;
    // The data of a drag is the source cell as row, blank and column, such as "2 4" for row 2,
    // column 4.
    data.setData(TBloeckeListe::MimeTyp, QByteArray::number(fromRow) + ' ' + QByteArray::number(fromCol));
    // The position is relative to the viewport, which is also where the events are sent.
    const QPoint p = g.visualRect(g.model()->index(toRow, toCol)).center();
    // The events of a drag that ends over the cell.
    QDragEnterEvent enter(p, Qt::MoveAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(g.viewport(), &enter);
    QDragMoveEvent move(p, Qt::MoveAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(g.viewport(), &move);
    QDropEvent e(p, Qt::MoveAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(g.viewport(), &e);
  };
  // Source column 4 is the course with index 3, and target column 2 stands for index 1, so the
  // course lands second in GK 2.
  drop(2, 4, 3, 2);
  EXPECT_EQ(kurs->GetBlock(), gk2);
  EXPECT_EQ(gk2->IndexOfVeranstaltung(kurs), 1);
  EXPECT_EQ(gk1->VeranstaltungCount(), 3);
  EXPECT_EQ(f.modified, modified + 1);
  // The selection follows the course to its new cell.
  EXPECT_EQ(f.view->SelectedKurs(), kurs);
  // Within the block to the front.
  drop(3, 2, 3, 1);
  EXPECT_EQ(gk2->IndexOfVeranstaltung(kurs), 0);
  EXPECT_EQ(f.liste(3, 1), BlockListenText(*kurs));
  // A drop on an empty cell appends.
  drop(3, 1, 2, 4);
  // GK 1 had three courses left, so its column 4 was empty and the course comes back as index 3.
  EXPECT_EQ(gk1->IndexOfVeranstaltung(kurs), 3);
}

TEST(BloeckeFensterUi, ChangesFromElsewhereRefreshTheViewAndItsOwnAreSkipped) {
  Bloeckefenster f;
  TBlock* gk1 = f.view->GetBlock(2);
  gk1->ClearVeranstaltungen();
  // With the window itself as sender the report is ignored: the row still shows the courses that
  // the model no longer has.
  f.PlanModified(f.view);
  EXPECT_NE(f.liste(2, 1), "");
  f.PlanModified(nullptr);
  EXPECT_EQ(f.liste(2, 1), "");
  // From here on the window must not hold on to objects of the plan, so the selected course is
  // null until a refresh reads the plan again.
  f.view->DropPlan();
  EXPECT_EQ(f.view->SelectedKurs(), nullptr);
  f.RefreshAll(nullptr);
  EXPECT_EQ(f.view->grdListe->rowCount(), f.q1->BlockCount());
}

}  // namespace
}  // namespace tessera
