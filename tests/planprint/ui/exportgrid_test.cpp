// The export command on real views: visible columns in display order, every row (tree
// branches expanded), the save dialog's answer deciding what is written.
#include <QHeaderView>
#include <QStandardItemModel>
#include <QTableView>
#include <QTreeView>
#include <gtest/gtest.h>

#include <filesystem>

#include "foundation/core/userservices.h"
#include "foundation/tempdir.h"
#include "planprint/ui/exportgrid.h"
#include "planprint/ui/programmstart.h"

namespace tessera {

namespace {

// The model takes ownership of the items, so nothing here deletes them. One text contains angle
// brackets and the last column is empty, which lets a test see that neither gets changed or
// dropped.
void FillModel(QStandardItemModel& model) {
  model.setHorizontalHeaderLabels({"ID", "Kürzel", "Langname", "Farbe"});
  // The first row names std::tuple so that the list's type can be deduced; the second row then
  // converts to it.
  for (const auto& [id, kurz, lang] : {std::tuple{"1", "5a", "Klasse 5a"}, {"2", "5b", "Klasse <5b>"}})
    model.appendRow({new QStandardItem(id), new QStandardItem(kurz), new QStandardItem(lang),
                     new QStandardItem("")});
}

class ExportGrid : public ::testing::Test {
 protected:
  ExportGrid() {
    // The chooser is program-wide and this lambda holds the fixture's address, so the destructor
    // has to put the old one back before the fixture is gone.
    oldChooser_ = SetExportFileChooser([this](QWidget*) { ++asked_; return answer_; });
  }
  ~ExportGrid() override {
    SetExportFileChooser(oldChooser_);
  }
  TempDir dir_;
  ScriptedUserServices ui_;
  // Declared after ui_ because it takes its address: members are built in this order and destroyed
  // in reverse.
  TProgrammStart programm_{"", &ui_};
  // Empty stands for a cancelled save dialog, which is how a test starts.
  std::optional<ExportTarget> answer_;
  int asked_ = 0;

 private:
  ExportFileChooser oldChooser_;
};

}  // namespace

TEST_F(ExportGrid, TableViewGivesVisibleColumnsInDisplayOrder) {
  QStandardItemModel model;
  FillModel(model);
  QTableView view;
  view.setModel(&model);
  view.setColumnHidden(0, true);
  // The arguments are visual positions, and the hidden column 0 still counts: ID, Langname,
  // Kürzel, Farbe.
  view.horizontalHeader()->moveSection(2, 1);  // Langname before Kürzel
  const ExportTable t = ExportTableOfView(view);
  EXPECT_EQ(t.Captions, (std::vector<std::string>{"Langname", "Kürzel", "Farbe"}));
  ASSERT_EQ(t.Rows.size(), 2u);
  // The brackets arrive unescaped, and the empty cell keeps its place in the row.
  EXPECT_EQ(t.Rows[1], (std::vector<std::string>{"Klasse <5b>", "5b", ""}));
}

TEST_F(ExportGrid, TreeViewGivesEveryBranchInTreeOrder) {
  QStandardItemModel model;
  model.setHorizontalHeaderLabels({"Name", "Stunden"});
  auto* group = new QStandardItem("Jahrgang 11");
  group->appendRow({new QStandardItem("Mathe"), new QStandardItem("4")});
  group->appendRow({new QStandardItem("Deutsch"), new QStandardItem("3")});
  // A parent row has its own cell in the second column, apart from those of its children.
  model.appendRow({group, new QStandardItem("7")});
  model.appendRow({new QStandardItem("Jahrgang 12"), new QStandardItem("0")});
  QTreeView view;
  view.setModel(&model);  // collapsed: the export still expands every group
  const ExportTable t = ExportTableOfView(view);
  EXPECT_EQ(t.Captions, (std::vector<std::string>{"Name", "Stunden"}));
  const std::vector<std::vector<std::string>> rows = {
      {"Jahrgang 11", "7"}, {"Mathe", "4"}, {"Deutsch", "3"}, {"Jahrgang 12", "0"}};
  EXPECT_EQ(t.Rows, rows);
}

TEST_F(ExportGrid, CancelWritesAndOpensNothingChoiceWritesAndOpens) {
  QStandardItemModel model;
  FillModel(model);
  QTableView view;
  view.setModel(&model);
  // answer_ is still empty, so the chooser is asked once and reports a cancel.
  ExportCxGrid(view, false);
  EXPECT_EQ(asked_, 1);
  EXPECT_TRUE(std::filesystem::is_empty(dir_.path()));
  EXPECT_TRUE(ui_.CallsOf(ScriptedUserServices::Kind::OpenDocument).empty());

  answer_ = ExportTarget{dir_ / "klassen.html", ExportKind::Html};
  ExportCxGrid(view, false);
  ASSERT_TRUE(std::filesystem::exists(dir_ / "klassen.html"));
  ASSERT_EQ(ui_.CallsOf(ScriptedUserServices::Kind::OpenDocument).size(), 1u);

  // A write error is shown to the user, not thrown through the window.
  answer_ = ExportTarget{dir_ / "fehlt/klassen.xlsx", ExportKind::Xlsx};
  QTreeView tree;
  tree.setModel(&model);
  // The folder "fehlt" does not exist, so the write fails.
  ExportDxGrid(tree, false);
  ASSERT_EQ(ui_.MessageBoxes().size(), 1u);
  EXPECT_NE(ui_.MessageBoxes()[0].text.find("klassen.xlsx"), std::string::npos);
  // Still the one document from the successful export: a failed one opens nothing.
  EXPECT_EQ(ui_.CallsOf(ScriptedUserServices::Kind::OpenDocument).size(), 1u);
}

}  // namespace tessera
