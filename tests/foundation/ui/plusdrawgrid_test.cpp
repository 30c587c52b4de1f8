#include "foundation/ui/plusdrawgrid.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

namespace tessera {

namespace {

// A 4 x 4 grid of 50 x 20 cells with one fixed row and column; (2, 1) is locked and (3, 2)
// editable.
class DrawGridTest : public ::testing::Test {
 protected:
  void SetUp() override {
    grid.SetColCount(4);
    grid.SetRowCount(4);
    grid.SetDefaultColWidth(50);
    grid.SetDefaultRowHeight(20);
    grid.OnGetCellMode = [this](TPlusDrawGrid&, int c, int r, TCellMode& mode) {
      if (locked.count({c, r})) mode = cmLocked;
      if (c == 3 && r == 2) mode = cmEditable;
    };
    grid.OnSetCellContent = [this](TPlusDrawGrid&, int c, int r, const QString& s) {
      edits.push_back({c, r, s});
    };
    grid.resize(300, 150);
    grid.show();
  }

  QPoint Center(int c, int r) { return grid.CellRect(c, r).center(); }
  void Click(int c, int r, Qt::KeyboardModifiers m = {}) {
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, m, Center(c, r));
  }

  struct Edit {
    int col, row;
    QString text;
  };
  TPlusDrawGrid grid;
  std::set<std::pair<int, int>> locked{{2, 1}};
  std::vector<Edit> edits;
};

TEST_F(DrawGridTest, HeaderLinesFillRowZeroOnly) {
  grid.SetColCount(3);
  grid.SetHeader({"Fach", "Lehrer"});
  int image = 0;
  QString text;
  grid.GetCellContent(1, 0, image, text);
  EXPECT_EQ(text, "Lehrer");
  EXPECT_EQ(image, -1);
  grid.GetCellContent(2, 0, image, text);
  EXPECT_EQ(text, "");
  grid.GetCellContent(1, 1, image, text);
  EXPECT_EQ(text, "");
}

TEST_F(DrawGridTest, LockedCellsAreSkippedByTabAndNeverSelected) {
  grid.SetOptions(grid.Options() | Opt(xgoMultiSelect));
  ASSERT_EQ(grid.Col(), 1);
  QTest::keyClick(&grid, Qt::Key_Tab);
  EXPECT_EQ(grid.Col(), 3);
  QTest::keyClick(&grid, Qt::Key_Tab);
  EXPECT_EQ(std::make_pair(grid.Col(), grid.Row()), std::make_pair(1, 2));
  QTest::keyClick(&grid, Qt::Key_Left);
  EXPECT_EQ(std::make_pair(grid.Col(), grid.Row()), std::make_pair(3, 1));

  Click(2, 1, Qt::ControlModifier);
  EXPECT_FALSE(grid.IsCellSelected(2, 1));
  grid.SetCellSelected(2, 1, true);
  EXPECT_FALSE(grid.IsCellSelected(2, 1));
  EXPECT_EQ(std::make_pair(grid.Col(), grid.Row()), std::make_pair(3, 1));  // cursor stays

  QTest::keyClick(&grid, Qt::Key_Space);
  EXPECT_TRUE(grid.IsCellSelected(3, 1));
  QTest::keyClick(&grid, Qt::Key_Space);
  EXPECT_FALSE(grid.IsCellSelected(3, 1));

  // At the last cell Tab is consumed without moving.
  grid.FocusCell(3, 3);
  QTest::keyClick(&grid, Qt::Key_Tab);
  EXPECT_EQ(std::make_pair(grid.Col(), grid.Row()), std::make_pair(3, 3));
}

TEST_F(DrawGridTest, MouseSelectionWithModifiersAndDrag) {
  grid.SetOptions(grid.Options() | Opt(xgoMultiSelect));
  Click(1, 1);
  Click(3, 2);
  EXPECT_FALSE(grid.IsCellSelected(1, 1));  // a plain click selects only its cell
  EXPECT_TRUE(grid.IsCellSelected(3, 2));
  Click(1, 2, Qt::ControlModifier);
  EXPECT_TRUE(grid.IsCellSelected(1, 2));
  EXPECT_TRUE(grid.IsCellSelected(3, 2));
  Click(1, 2, Qt::ShiftModifier);
  EXPECT_FALSE(grid.IsCellSelected(1, 2));

  // Dragging with Ctrl from an unselected cell selects what it passes.
  QTest::mousePress(grid.viewport(), Qt::LeftButton, Qt::ControlModifier, Center(1, 3));
  QMouseEvent move(QEvent::MouseMove, QPointF(Center(3, 3)), QPointF(grid.mapToGlobal(Center(3, 3))),
                   Qt::NoButton, Qt::LeftButton, Qt::ControlModifier);
  QApplication::sendEvent(grid.viewport(), &move);
  QTest::mouseRelease(grid.viewport(), Qt::LeftButton, Qt::ControlModifier, Center(3, 3));
  EXPECT_TRUE(grid.IsCellSelected(1, 3));
  EXPECT_TRUE(grid.IsCellSelected(3, 3));
}

TEST_F(DrawGridTest, RowSelectSelectsTheWholeRowWithItsFixedColumn) {
  grid.SetOptions(grid.Options() | Opt(xgoMultiSelect) | Opt(xgoRowSelect));
  EXPECT_TRUE(HasOpt(grid.Options(), xgoMultiRowSelect));
  Click(2, 2);
  for (int c = 0; c < 4; ++c) EXPECT_TRUE(grid.IsCellSelected(c, 2)) << c;
  EXPECT_FALSE(grid.IsCellSelected(2, 1));
}

TEST_F(DrawGridTest, SelectionStaysOnItsCellWhenColumnsAreAdded) {
  grid.SetCellSelected(3, 2, true);
  grid.SetColCount(6);
  EXPECT_TRUE(grid.IsCellSelected(3, 2));
  EXPECT_FALSE(grid.IsCellSelected(1, 3));
}

TEST_F(DrawGridTest, LastColumnFillsTheWidthUnlessItStartsOutsideTheView) {
  grid.SetOptions(grid.Options() | Opt(xgoRightColAligned));
  const int client = grid.viewport()->width();
  EXPECT_EQ(grid.ColWidths(3), client - 153 - 1);
  grid.SetColWidths(1, 400);  // pushes the last column out of view
  EXPECT_EQ(grid.ColWidths(3), client - 153 - 1);
  grid.SetColCount(5);
  EXPECT_EQ(grid.ColWidths(4), 50);
}

TEST_F(DrawGridTest, EditsInPlaceAndHandsTheTextBackForItsCell) {
  grid.FocusCell(3, 1);
  QTest::keyClick(&grid, Qt::Key_F2);
  EXPECT_FALSE(grid.EditorMode());  // only editable cells open the editor

  grid.SetCellSelected(1, 1, true);
  grid.FocusCell(3, 2);
  QTest::keyClick(&grid, Qt::Key_F2);
  ASSERT_TRUE(grid.EditorMode());
  EXPECT_FALSE(grid.IsCellSelected(1, 1));  // opening the editor clears the selection
  auto* editor = grid.InplaceEditor();
  EXPECT_EQ(editor->geometry(), grid.CellRect(3, 2));
  editor->setText("12");
  QTest::keyClick(editor, Qt::Key_Return);
  EXPECT_FALSE(grid.EditorMode());
  ASSERT_EQ(edits.size(), 1u);
  EXPECT_EQ(edits[0].col, 3);
  EXPECT_EQ(edits[0].row, 2);
  EXPECT_EQ(edits[0].text, "12");
  EXPECT_EQ(std::make_pair(grid.Col(), grid.Row()), std::make_pair(1, 3));  // Enter moves on

  grid.FocusCell(3, 2);
  QTest::keyClick(&grid, Qt::Key_F2);
  grid.InplaceEditor()->setText("verworfen");
  QTest::keyClick(grid.InplaceEditor(), Qt::Key_Escape);
  EXPECT_FALSE(grid.EditorMode());
  EXPECT_EQ(edits.size(), 1u);
}

TEST_F(DrawGridTest, RowSelectNeverEdits) {
  grid.SetOptions(grid.Options() | Opt(xgoRowSelect));
  grid.FocusCell(3, 2);
  QTest::keyClick(&grid, Qt::Key_F2);
  EXPECT_FALSE(grid.EditorMode());
  EXPECT_TRUE(grid.FocusCell(2, 1));  // row selection reaches locked cells
}

}  // namespace

}  // namespace tessera
