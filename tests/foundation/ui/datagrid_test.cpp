// The data-aware grid: edits collect in the row and post when it is left, a refused post keeps
// the row, rows are inserted and appended, drop-downs write the key, the display sorts by a
// header click without touching the records, and the layout goes through the registry.
#include "foundation/ui/datagrid.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/core/userservices.h"
#include "foundation/settings/registry.h"

namespace tessera {
namespace {

// Rooms with a link to a building by position.
struct Rooms {
  // names, building and infos run in parallel, one entry per room at the same position.
  std::vector<std::string> names = {"R1", "R2", "R3"};
  // Position in buildings, or -1 for no link: R1 has none, R2 is in "Nord", R3 in "Süd".
  std::vector<int64_t> building = {-1, 0, 1};
  std::vector<std::string> buildings = {"Nord", "Süd"};
  std::vector<std::string> infos = {"", "", ""};
  // Counts completed posts, so a test can tell one post from several or none.
  int posts = 0;
  // Set by a test to make BeforePost refuse each post.
  bool refuse = false;

  // The order of the AddField calls fixes the indexes the handlers test: 0 is Kuerzel, 1
  // _IDGebaeude, 2 _Gebaeude and 3 Info. The handlers hold this, so the struct must outlive the
  // use of both datasets.
  void Bind(TVirtualData& ds, TVirtualData& lookup) {
    ds.AddField("Kuerzel", TFieldType::ftString, 10);
    ds.AddField("_IDGebaeude", TFieldType::ftInteger);
    // Holds no data of its own: the value of _IDGebaeude is looked up in _RecID of the other
    // dataset, whose _Kuerzel is shown. Key 1 thus reads "Süd".
    TField& l = ds.AddField("_Gebaeude", TFieldType::ftString, 0, TFieldKind::fkLookup);
    l.KeyFields = "_IDGebaeude";
    l.LookupDataSet = &lookup;
    l.LookupKeyFields = "_RecID";
    l.LookupResultField = "_Kuerzel";
    ds.AddField("Info", TFieldType::ftString, 40);
    ds.OnCountRecords = [this](TVirtualData&, int& n) { n = int(names.size()); };
    // v is left untouched for a room without a building, so -1 never shows up as a key.
    ds.OnGetFieldValue = [this](TVirtualData&, int pos, const TField& f, Variant& v) {
      if (f.Index() == 0) v = names[size_t(pos)];
      else if (f.Index() == 3) v = infos[size_t(pos)];
      else if (building[size_t(pos)] >= 0) v = building[size_t(pos)];
    };
    // A null turns back into the stored form, "" for the text and -1 for the link. The name has no
    // such case: std::get would throw on a null, but BeforePost refuses an empty name.
    ds.OnSetFieldValue = [this](TVirtualData&, int pos, const TField& f, const Variant& v) {
      if (f.Index() == 0) names[size_t(pos)] = std::get<std::string>(v);
      else if (f.Index() == 3) infos[size_t(pos)] = VarIsNull(v) ? "" : std::get<std::string>(v);
      else building[size_t(pos)] = VarIsNull(v) ? -1 : std::get<int64_t>(v);
    };
    // All three vectors must grow at the same position, or later rooms would get each other's
    // values. "neu" is a placeholder that the posted name replaces.
    ds.OnInsertRecord = [this](TVirtualData&, int pos) {
      names.insert(names.begin() + pos, "neu");
      infos.insert(infos.begin() + pos, "");
      building.insert(building.begin() + pos, -1);
    };
    // Throwing EAbort stops the post before anything is written to the vectors.
    ds.BeforePost = [this](TVirtualData& d) {
      if (refuse || d.FieldByName("Kuerzel").AsString().empty()) throw EAbort();
    };
    ds.AfterPost = [this](TVirtualData&) { ++posts; };
    lookup.AddField("_RecID", TFieldType::ftInteger);
    lookup.AddField("_Kuerzel", TFieldType::ftString, 20);
    lookup.OnCountRecords = [this](TVirtualData&, int& n) { n = int(buildings.size()); };
    // The key is the record's position, so the values in building match _RecID directly.
    lookup.OnGetFieldValue = [this](TVirtualData&, int pos, const TField& f, Variant& v) {
      if (f.Index() == 0) v = int64_t{pos};
      else v = buildings[size_t(pos)];
    };
  }
};

// Grid, dataset and lookup over a fresh set of rooms for each test, with a registry in memory and
// scripted user services in place of the real ones.
class DataGridTest : public ::testing::Test {
 protected:
  // Both install calls return what they replace, kept for the destructor. Members are initialised
  // in the order of their declaration, so services exists before its address is passed on.
  DataGridTest() : oldRegistry(InstallRegistry(Registry::InMemory())), old(InstallUserServices(&services)) {
    rooms.Bind(data, lookup);
    // Opened before data, whose lookup field reads from it.
    lookup.Open();
    data.Open();
    grid = std::make_unique<TDataGrid>(data);
    // The second column shows the text of _Gebaeude, but its drop-down lists the lookup dataset
    // and writes the chosen key to _IDGebaeude.
    grid->SetColumns({{"colKuerzel", "Kuerzel", "Kürzel"},
                      {"colGebaeude", "_Gebaeude", "Gebäude", TSpaltenEditor::Auswahl, 0, &lookup,
                       "_IDGebaeude"}});
    grid->resize(400, 300);
  }
  // The grid goes first, while the dataset it refers to and the installed services are still
  // there.
  ~DataGridTest() override {
    grid.reset();
    InstallUserServices(old);
    InstallRegistry(std::move(oldRegistry));
  }
  // Writes to the current row through the model, as an editor would on closing, and fails the test
  // if the model refuses. For the building column v is the key, not the text.
  void Type(int column, const QVariant& v) {
    ASSERT_TRUE(grid->model()->setData(grid->model()->index(grid->currentIndex().row(), column), v,
                                       Qt::EditRole));
  }
  // Changing the current row is also what posts the edits of the row being left.
  void GoTo(int row, int column = 0) { grid->setCurrentIndex(grid->model()->index(row, column)); }
  // The text as displayed, including edits not yet posted; comparing it with rooms tells the two
  // apart.
  QString Cell(int row, int column) { return grid->model()->index(row, column).data().toString(); }

  std::unique_ptr<Registry> oldRegistry;
  ScriptedUserServices services;
  UserServices* old;
  // Declared before the datasets, so it is destroyed after them; their handlers point into it.
  Rooms rooms;
  TVirtualData data, lookup;
  std::unique_ptr<TDataGrid> grid;
};

TEST_F(DataGridTest, EditsPostWhenTheRowIsLeft) {
  GoTo(0);
  Type(0, "A1");
  // Key 1 is "Süd". The cell shows the text at once, while rooms.building changes with the post.
  Type(1, 1);
  ASSERT_FALSE(rooms.names.empty());
  EXPECT_EQ(rooms.names[0], "R1");  // still in the row
  EXPECT_EQ(Cell(0, 0), "A1");
  EXPECT_EQ(Cell(0, 1), "Süd");
  GoTo(2, 1);
  EXPECT_EQ(rooms.names[0], "A1");
  EXPECT_EQ(rooms.building[0], 1);
  // Two changed cells make one post, as the row is written as a whole.
  EXPECT_EQ(rooms.posts, 1);
  EXPECT_EQ(grid->currentIndex().row(), 2);
  // RecNo counts from 1 and rows from 0, so row 2 is record 3.
  EXPECT_EQ(data.RecNo(), 3);
}

TEST_F(DataGridTest, ARefusedPostKeepsTheRowAndItsValues) {
  GoTo(1);
  rooms.refuse = true;
  Type(0, "B");
  // The move is undone: the refused post puts the cursor back on row 1, with the dataset still in
  // dsEdit and the typed value still shown.
  GoTo(2);
  EXPECT_EQ(grid->currentIndex().row(), 1);
  EXPECT_EQ(data.State(), TDataSetState::dsEdit);
  EXPECT_EQ(Cell(1, 0), "B");
  ASSERT_GT(rooms.names.size(), 1u);
  EXPECT_EQ(rooms.names[1], "R2");
  rooms.refuse = false;
  // With the refusal lifted, the same edit posts without being typed again.
  EXPECT_TRUE(grid->PostEdit());
  EXPECT_EQ(rooms.names[1], "B");
}

TEST_F(DataGridTest, EnterEndsTheEditAndMovesOnWhereAsked) {
  grid->show();
  for (bool movesOn : {false, true}) {
    grid->EnterMovesOn = movesOn;
    GoTo(1, 0);
    QTest::keyClick(grid.get(), Qt::Key_Return);
    auto* editor = grid->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr) << "Enter opens the editor";
    editor->setText(movesOn ? "M" : "S");
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();  // the delegate ends the edit
    QApplication::processEvents();  // the grid moves on
    EXPECT_EQ(Cell(1, 0), movesOn ? "M" : "S");
    // With EnterMovesOn the cursor goes one column to the right in the same row; without it, it
    // stays on the edited cell.
    EXPECT_EQ(grid->currentIndex(), grid->model()->index(1, movesOn ? 1 : 0)) << movesOn;
    // Deletes the closed editor now, since findChild in the next round could otherwise return the
    // old one.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

TEST_F(DataGridTest, InsertAtTheRowAndAppendPastTheLast) {
  GoTo(1);
  // The new row takes the place of the current one, and R2 moves from row 1 to row 2.
  grid->InsertRow();
  EXPECT_EQ(grid->model()->rowCount(), 4);
  EXPECT_EQ(grid->currentIndex().row(), 1);
  EXPECT_EQ(Cell(1, 0), "");
  EXPECT_EQ(Cell(2, 0), "R2");
  Type(0, "X");
  // Leaving the new row posts it, and "X" ends up between R1 and R2 in the vectors.
  GoTo(3);
  EXPECT_EQ(rooms.names, (std::vector<std::string>{"R1", "X", "R2", "R3"}));
  EXPECT_EQ(grid->currentIndex().row(), 3);
  // An untouched new row is dropped when left.
  GoTo(3);
  // Down on the last row appends a fifth one. Nothing is typed there, so GoTo(0) discards it and
  // the rooms stay at four.
  QTest::keyClick(grid.get(), Qt::Key_Down);
  EXPECT_EQ(grid->model()->rowCount(), 5);
  EXPECT_EQ(grid->currentIndex().row(), 4);
  GoTo(0);
  EXPECT_EQ(grid->model()->rowCount(), 4);
  EXPECT_EQ(rooms.names.size(), 4u);
}

TEST_F(DataGridTest, DropDownListsTheSelectionAndDeleteClearsTheLink) {
  GoTo(1, 1);
  QStyleOptionViewItem option;
  const QModelIndex cell = grid->model()->index(1, 1);
  // The delegate is called directly, without opening the editor in the grid, so the test owns the
  // widget and must delete it.
  std::unique_ptr<QWidget> editor(grid->itemDelegate()->createEditor(grid->viewport(), option, cell));
  auto* box = qobject_cast<QComboBox*>(editor.get());
  ASSERT_NE(box, nullptr);
  // One entry more than there are buildings: it stands first, which puts "Süd" at index 2 although
  // its key is 1.
  ASSERT_EQ(box->count(), 3);
  EXPECT_EQ(box->itemText(2), "Süd");
  grid->itemDelegate()->setEditorData(box, cell);
  EXPECT_EQ(box->currentText(), "Nord");
  box->setCurrentIndex(2);
  grid->itemDelegate()->setModelData(box, grid->model(), cell);
  // Delete clears the cell just set to "Süd". The null key is stored as -1 when posted, so the
  // room has no building any more.
  QTest::keyClick(grid.get(), Qt::Key_Delete);
  EXPECT_TRUE(grid->PostEdit());
  EXPECT_EQ(rooms.building[1], -1);
}

TEST_F(DataGridTest, HeaderSortChangesTheDisplayOnly) {
  rooms.names = {"C", "A", "B"};
  // The names were changed behind the dataset's back, so it has to read them again before the
  // sort.
  data.Refresh();
  grid->SetSortByHeader(true);
  grid->sortByColumn(0, Qt::AscendingOrder);
  EXPECT_EQ(Cell(0, 0), "A");
  // RecordOfRow counts from 0: "A" in the top row is the second record, position 1.
  EXPECT_EQ(grid->RecordOfRow(0), 1);
  GoTo(2);
  EXPECT_EQ(data.RecNo(), 1);  // "C" is the first record
  Type(0, "D");
  // Posts "D" to the first record, although it was edited in the last row; the vector keeps its
  // order.
  GoTo(0);
  EXPECT_EQ(rooms.names, (std::vector<std::string>{"D", "A", "B"}));
}

// Rows as a change list has them: a date value, a period label, hours, a text, a date as
// text, a count and a block's name, not in the order of any column.
TEST(DataGridSort, OpensInRecordOrderAndSortsEachKindByItsValue) {
  // The expected orders below name these rows by position, 0 to 4. Each column holds values that
  // would sort wrongly as plain text or has an empty cell.
  std::vector<std::vector<Variant>> zeilen = {
      {46421.0, "1", 2.5, "Zebra", "03.02.2027", int64_t{10}, "GK 10"},
      {46448.0, "10", -1.0, "äpfel", "", int64_t{2}, "GK 2"},
      {46541.0, " 2", 10.0, "Apfel", "02.03.2027", int64_t{-3}, "LK 1"},
      {46388.0, "11", 1.25, "10a", "15.12.2026", int64_t{0}, "GK 1"},
      {46371.0, "", 0.0, " 5a", "03.06.2027", int64_t{1}, "gk 11"},
  };
  TVirtualData data;
  // Must stand in the same order as the values in each row, as the field index picks the value.
  const struct { const char* name; TFieldType typ; } felder[] = {
      {"Datum", TFieldType::ftDate},  {"Pos", TFieldType::ftString},
      {"Std", TFieldType::ftFloat},   {"Text", TFieldType::ftString},
      {"Bis", TFieldType::ftString},  {"Anzahl", TFieldType::ftInteger},
      {"Block", TFieldType::ftString}};
  std::vector<TDataGridColumn> spalten;
  for (const auto& f : felder) {
    data.AddField(f.name, f.typ, f.typ == TFieldType::ftString ? 20 : 0);
    spalten.push_back({f.name, f.name, f.name, TSpaltenEditor::Lesen});
  }
  data.OnCountRecords = [&](TVirtualData&, int& n) { n = int(zeilen.size()); };
  data.OnGetFieldValue = [&](TVirtualData&, int pos, const TField& f, Variant& v) {
    v = zeilen[size_t(pos)][size_t(f.Index())];
    // Empty texts are handed over as null, so the sort is also tested with cells that have no
    // value.
    if (auto s = std::get_if<std::string>(&v); s && s->empty()) v = Variant();
  };
  data.Open();
  TDataGrid grid(data);
  grid.SetColumns(spalten);
  grid.SetSortByHeader(true);
  auto order = [&] {
    std::vector<int> out;
    for (int r = 0; r < grid.model()->rowCount(); ++r) out.push_back(grid.RecordOfRow(r));
    return out;
  };
  EXPECT_EQ(order(), (std::vector<int>{0, 1, 2, 3, 4})) << "opens in record order";
  // -1 means that no header section shows a sort arrow.
  EXPECT_EQ(grid.horizontalHeader()->sortIndicatorSection(), -1);

  const struct {
    int column;
    Qt::SortOrder richtung;
    // Record positions from the top row down. For column 4, 15.12.2026 comes before 03.02.2027 and
    // that before 02.03.2027, where a comparison as text would put 02.03.2027 first. For column 6,
    // "GK 2" comes before "GK 10", and "gk 11" follows regardless of case.
    std::vector<int> erwartet;
  } faelle[] = {
      {0, Qt::AscendingOrder, {4, 3, 0, 1, 2}},   // dates by date
      {0, Qt::DescendingOrder, {2, 1, 0, 3, 4}},
      {1, Qt::AscendingOrder, {4, 0, 2, 1, 3}},   // labels by number, also padded; empty first
      {2, Qt::AscendingOrder, {1, 4, 3, 0, 2}},   // hours by value
      {3, Qt::AscendingOrder, {4, 3, 2, 1, 0}},   // leading numbers by value, then German order
      {4, Qt::AscendingOrder, {1, 3, 0, 2, 4}},   // dates as text by date
      {5, Qt::AscendingOrder, {2, 3, 4, 1, 0}},   // counts by value
      {6, Qt::AscendingOrder, {3, 1, 0, 4, 2}},   // numbers inside a name by value too
  };
  for (const auto& f : faelle) {
    grid.sortByColumn(f.column, f.richtung);
    EXPECT_EQ(order(), f.erwartet) << "column " << f.column;
  }
  // A click on a header sorts, and the cursor stays on its record.
  grid.setCurrentIndex(grid.model()->index(grid.RowOfRecord(0), 0));
  grid.show();
  QHeaderView* h = grid.horizontalHeader();
  // Clears the arrow left by the last sort, so the next click counts as the first one on its
  // section.
  h->setSortIndicator(-1, Qt::AscendingOrder);
  // Section 1 is the Pos column; 5 pixels in from its left edge lands inside the header cell.
  QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionViewportPosition(1) + 5, 5));
  EXPECT_EQ(h->sortIndicatorSection(), 1);
  EXPECT_EQ(order(), (std::vector<int>{4, 0, 2, 1, 3}));
  EXPECT_EQ(grid.RecordOfRow(grid.currentIndex().row()), 0);
  // The second click on it sorts the other way, the third brings the records' order back.
  const struct {
    int section;
    // The descending order is the exact reverse of {4, 0, 2, 1, 3}. The third click removes the
    // arrow, and a fourth starts again with ascending.
    std::vector<int> erwartet;
  } klicks[] = {{1, {3, 1, 2, 0, 4}}, {-1, {0, 1, 2, 3, 4}}, {1, {4, 0, 2, 1, 3}}};
  for (const auto& k : klicks) {
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionViewportPosition(1) + 5, 5));
    EXPECT_EQ(h->sortIndicatorSection(), k.section);
    EXPECT_EQ(order(), k.erwartet);
    EXPECT_EQ(grid.RecordOfRow(grid.currentIndex().row()), 0);
  }
  // A refresh sorts again; the order of the records comes back when asked.
  ASSERT_FALSE(zeilen.empty());
  // Label "1" becomes "99", so record 0 drops from second place to last; the ascending sort on Pos
  // is still active from the last click.
  zeilen[0][1] = std::string("99");
  data.Refresh();
  EXPECT_EQ(order(), (std::vector<int>{4, 2, 1, 3, 0}));
  grid.RecordOrder();
  EXPECT_EQ(order(), (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST_F(DataGridTest, LayoutAndVisibleColumnsGoThroughTheRegistry) {
  grid->SetColumnVisible("colKuerzel", false);
  grid->setColumnWidth(1, 123);
  auto shown = grid->VisibleColumns();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].Caption, "Gebäude");
  // The index of the field in the dataset, where _Gebaeude comes third, and not the column's
  // position in the grid, which is 1.
  EXPECT_EQ(shown[0].FieldIndex, 2);
  grid->StoreLayout("\\Software\\Test\\Grid");
  TDataGrid other(data);
  other.SetColumns(grid->Columns());
  // Made visible by hand first, so that the column being hidden afterwards must come from the
  // stored layout and not from the copied columns.
  other.SetColumnVisible("colKuerzel", true);
  other.RestoreLayout("\\Software\\Test\\Grid");
  EXPECT_TRUE(other.isColumnHidden(0));
  EXPECT_EQ(other.columnWidth(1), 123);
}

// A layout stored with fewer columns (a year group with fewer choice columns) orders the
// columns it knew and leaves each new one behind the column before it.
TEST_F(DataGridTest, ColumnsTheStoredLayoutDidNotKnowKeepTheirPlace) {
  const std::vector<TDataGridColumn> alle = grid->Columns();
  ASSERT_EQ(alle.size(), 2u);
  // Both new columns show the same field, so nothing but their names can tell them apart.
  TDataGridColumn neu1{"colNeu1", "Info", "Neu 1"}, neu2{"colNeu2", "Info", "Neu 2"};
  // Walks the header from left to right and maps each visual position to its column, so the result
  // is the order on screen, not the order passed to SetColumns.
  auto order = [](const TDataGrid& g) {
    std::vector<std::string> names;
    for (int v = 0; v < g.horizontalHeader()->count(); ++v)
      names.push_back(g.Columns()[size_t(g.horizontalHeader()->logicalIndex(v))].Name);
    return names;
  };
  const struct {
    const char* name;
    bool getauscht;  // the stored layout has the two known columns swapped
    // In the list given to SetColumns both new columns follow colKuerzel. They stay behind it even
    // where the stored layout moves colKuerzel to second place.
    std::vector<std::string> erwartet;
  } faelle[] = {
      {"as stored", false, {"colKuerzel", "colNeu1", "colNeu2", "colGebaeude"}},
      {"swapped", true, {"colGebaeude", "colKuerzel", "colNeu1", "colNeu2"}},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    // A key for each case, so the second grid cannot pick up the layout of the first.
    const std::string key = std::string("\\Software\\Test\\Neu") + (f.getauscht ? "2" : "1");
    TDataGrid gespeichert(data);
    gespeichert.SetColumns(alle);
    if (f.getauscht) gespeichert.horizontalHeader()->moveSection(1, 0);
    gespeichert.StoreLayout(key);
    TDataGrid mehr(data);
    mehr.SetColumns({alle[0], neu1, neu2, alle[1]});
    mehr.RestoreLayout(key);
    EXPECT_EQ(order(mehr), f.erwartet);
  }
}

TEST_F(DataGridTest, OfferedTextsInAnEditableDropDownPostAtOnceAndBackspaceClears) {
  std::vector<TDataGridColumn> columns = grid->Columns();
  TDataGridColumn info{"colInfo", "Info", "Info"};
  // Offered texts turn the column's editor into an editable combo box. It has just these two
  // entries, without the extra one of the building list.
  info.Vorgaben = {"Lehrer fehlt", "Lehrer krank"};
  columns.push_back(info);
  grid->SetColumns(columns);
  // Ending an edit posts the row straight away; the other tests have to leave the row or call
  // PostEdit for that.
  grid->PostAtOnce = true;
  grid->show();
  // Opens the editor on the Info cell of row 1, checks that it starts with the stored text, lets
  // choose change it and ends the edit with Return. The old box is deleted at the end, so the next
  // call finds its own.
  auto editInfo = [&](const std::function<void(QComboBox&)>& choose) {
    GoTo(1, 2);
    QTest::keyClick(grid.get(), Qt::Key_Return);
    auto* box = grid->viewport()->findChild<QComboBox*>();
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(box->isEditable());
    ASSERT_EQ(box->count(), 2);
    EXPECT_EQ(box->itemText(1), "Lehrer krank");
    EXPECT_EQ(box->currentText(), QString::fromStdString(rooms.infos[1]));
    choose(*box);
    QTest::keyClick(box->lineEdit(), Qt::Key_Return);
    QApplication::processEvents();  // the delegate ends the edit
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  };
  // A text of the list, and any other typed over the old one; each is posted in the row.
  editInfo([](QComboBox& box) { box.setCurrentIndex(1); });
  EXPECT_EQ(rooms.infos[1], "Lehrer krank");
  EXPECT_EQ(rooms.posts, 1);
  // Nothing is cleared before typing, yet the old text is gone afterwards: the typed text replaces
  // it and is not appended.
  editInfo([](QComboBox& box) { QTest::keyClicks(box.lineEdit(), "Fortbildung"); });
  EXPECT_EQ(rooms.infos[1], "Fortbildung");
  EXPECT_EQ(rooms.posts, 2);
  EXPECT_EQ(grid->currentIndex(), grid->model()->index(1, 2));
  // Sent to the grid with no editor open: it clears the cell and posts at once, the third post.
  // The null arrives in infos as "".
  QTest::keyClick(grid.get(), Qt::Key_Backspace);
  EXPECT_EQ(rooms.infos[1], "");
  EXPECT_EQ(rooms.posts, 3);
  // No edit is left pending on the row after the post.
  EXPECT_EQ(data.State(), TDataSetState::dsBrowse);
  // Plain text columns edit in a line as before.
  GoTo(0, 0);
  QTest::keyClick(grid.get(), Qt::Key_Return);
  EXPECT_EQ(grid->viewport()->findChild<QComboBox*>(), nullptr);
  EXPECT_NE(grid->viewport()->findChild<QLineEdit*>(), nullptr);
}

// The list gets a pointer to the vector, not a copy, so the vector must outlive its use. _RecID is
// the index of a text: 1 finds "Fortbildung", and "Kur" is found under 2 after the refresh.
TEST(TextAuswahl, ListsTheTextsByIndexAsTheyStandAtEachRefresh) {
  std::vector<std::string> texts = {"krank", "Fortbildung"};
  TVirtualData list;
  TextAuswahl(list, &texts);
  EXPECT_EQ(list.Lookup("_RecID", {Variant(int64_t{1})}, "_Kuerzel"), Variant(std::string("Fortbildung")));
  texts.push_back("Kur");
  list.Refresh();
  ASSERT_EQ(list.RecordCount(), 3);
  EXPECT_EQ(list.Lookup("_RecID", {Variant(int64_t{2})}, "_Kuerzel"), Variant(std::string("Kur")));
}

}  // namespace
}  // namespace tessera
