/*
 * Checks the Qt item model that puts a TVirtualData dataset in front of views. Reads go from the
 * model through the dataset to handlers that answer from plain vectors, and setData takes the same
 * way back, with the edit posted before it returns. The tests look at both ends: what the model
 * reports for each role, and what arrived in the vectors. They also cover a value that cannot be
 * converted and a change posted through a second dataset on the same vectors.
 */
#include "foundation/ui/virtualdatamodel.h"
#include "foundation/core/userservices.h"

#include <QApplication>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tessera {

namespace {

// Two parallel vectors, where one index is one room. The handlers capture this, so the table has
// to outlive the datasets bound to it and must stay at its address.
struct RoomTable {
  std::vector<std::string> names = {"R101", "Aula", "Turnhalle-Nord"};
  std::vector<int64_t> seats = {30, 200, 0};
  // Field names in the order they were written, which shows which fields a post touched.
  std::vector<std::string> writes;

  // Adds the fields as well as the handlers, so it has to run once for each dataset and before
  // Open.
  void Bind(TVirtualData& ds) {
    ds.AddField("Kuerzel", TFieldType::ftString, 8).DisplayLabel = "Kürzel";
    ds.AddField("Plaetze", TFieldType::ftInteger).DisplayLabel = "Plätze";
    ds.OnCountRecords = [this](TVirtualData&, int& n) { n = static_cast<int>(names.size()); };
    // The position counts from 0; field index 0 is the name and the other field is the seat count.
    ds.OnGetFieldValue = [this](TVirtualData&, int pos, const TField& f, Variant& v) {
      if (f.Index() == 0) v = names[static_cast<size_t>(pos)];
      else v = seats[static_cast<size_t>(pos)];
    };
    ds.OnSetFieldValue = [this](TVirtualData&, int pos, const TField& f, const Variant& v) {
      writes.push_back(f.FieldName());
      // std::get throws if the value has another type, so this relies on the dataset handing over
      // values in the field's own type.
      if (f.Index() == 0) names[static_cast<size_t>(pos)] = std::get<std::string>(v);
      else seats[static_cast<size_t>(pos)] = std::get<int64_t>(v);
    };
  }
};

TEST(VirtualDataModel, EditingACellInAViewPostsItToTheModel) {
  RoomTable rooms;
  TVirtualData ds;
  rooms.Bind(ds);
  ds.Open();
  TVirtualDataModel model(ds);
  QTableView view;
  view.setModel(&model);
  view.resize(400, 200);
  view.show();

  EXPECT_EQ(model.rowCount(), 3);
  EXPECT_EQ(model.headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), "Kürzel");
  QModelIndex hall = model.index(2, 0);
  // The field's display size is 8, so the 14 characters are cut to 8 for display. The edit role
  // gives the whole name, otherwise opening and closing an editor would shorten it.
  EXPECT_EQ(model.data(hall, Qt::DisplayRole).toString(), "Turnhall");
  EXPECT_EQ(model.data(hall, Qt::EditRole).toString(), "Turnhalle-Nord");

  // A name longer than the field's display size reaches the model whole.
  QModelIndex aula = model.index(1, 0);
  view.setCurrentIndex(aula);
  view.edit(aula);
  // The editor is a child widget of the view and exists once edit() has opened it.
  auto* editor = view.findChild<QLineEdit*>();
  ASSERT_NE(editor, nullptr);
  editor->setText(QString::fromUtf8("Mensa-Süd"));
  QTest::keyClick(editor, Qt::Key_Return);
  QCoreApplication::processEvents();  // the view commits an editor's data through a queued call

  ASSERT_GT(rooms.names.size(), 1u);
  EXPECT_EQ(rooms.names[1], "Mensa-Süd");
  // One entry: the seat count of the same row was not written back.
  EXPECT_EQ(rooms.writes, std::vector<std::string>{"Kuerzel"});
  EXPECT_EQ(rooms.seats[1], 200);
  // Nine characters cut to eight. The count is by character, as the ü takes two bytes in UTF-8.
  EXPECT_EQ(model.data(aula, Qt::DisplayRole).toString(), "Mensa-Sü");
  EXPECT_EQ(ds.State(), TDataSetState::dsBrowse);
}

TEST(VirtualDataModel, ARefusedValueIsShownAndLeavesTheModel) {
  // Records message boxes instead of opening them, so the refused value does not block the test.
  tessera::ScriptedUserServices services;
  auto* previous = tessera::InstallUserServices(&services);
  RoomTable rooms;
  TVirtualData ds;
  rooms.Bind(ds);
  ds.Open();
  TVirtualDataModel model(ds);

  // Column 1 holds integers, so the text cannot be converted. setData reports false, the message
  // goes to a box and the dataset is back in browse state, with no edit left open.
  EXPECT_FALSE(model.setData(model.index(0, 1), QString("viele"), Qt::EditRole));
  EXPECT_EQ(rooms.seats[0], 30);
  EXPECT_EQ(ds.State(), TDataSetState::dsBrowse);
  auto boxes = services.MessageBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "'viele' ist kein gültiger Integerwert");
  // Put back before the local services object is destroyed.
  tessera::InstallUserServices(previous);
}

TEST(VirtualDataModel, FollowsPostsOfOtherDatasetsOnTheSameList) {
  RoomTable rooms;
  TVirtualData shown, other;
  rooms.Bind(shown);
  rooms.Bind(other);
  shown.Open();
  other.Open();
  TVirtualDataModel model(shown);
  int resets = 0;
  QObject::connect(&model, &QAbstractItemModel::modelReset, [&] { ++resets; });
  // A freshly opened dataset stands on its first record, so this edit changes row 0.
  other.Edit();
  other.FieldByName("Kuerzel").SetAsString("R102");
  other.Post();
  // The number of resets is left open; one is enough for a view to read the new value.
  EXPECT_GE(resets, 1);
  EXPECT_EQ(model.data(model.index(0, 0), Qt::DisplayRole).toString(), "R102");
}

}  // namespace

TEST(VirtualDataModel, NumbersRightAlignedAndBooleansAsCheckBoxes) {
  std::vector<bool> gesperrt = {true, false};
  TVirtualData ds;
  ds.AddField("Raum", TFieldType::ftString, 8);
  ds.AddField("Plaetze", TFieldType::ftInteger);
  ds.AddField("Flaeche", TFieldType::ftFloat);
  ds.AddField("Gesperrt", TFieldType::ftBoolean);
  ds.OnCountRecords = [](TVirtualData&, int& n) { n = 2; };
  ds.OnGetFieldValue = [&](TVirtualData&, int pos, const TField& f, Variant& v) {
    switch (f.Index()) {
      case 0: v = std::string(pos == 0 ? "R101" : "Aula"); break;
      case 1: v = int64_t{30}; break;
      case 2: v = 62.5; break;
      // An element of vector<bool> is a proxy object, so it is turned into a real bool before it
      // goes into the variant.
      default: v = bool(gesperrt[static_cast<size_t>(pos)]);
    }
  };
  ds.OnSetFieldValue = [&](TVirtualData&, int pos, const TField& f, const Variant& v) {
    if (f.Index() == 3) gesperrt[static_cast<size_t>(pos)] = std::get<bool>(v);
  };
  ds.Open();
  TVirtualDataModel model(ds);
  // The mask drops the vertical part of the alignment, which is of no interest here.
  auto align = [&](int column) {
    return model.data(model.index(0, column), Qt::TextAlignmentRole).value<Qt::Alignment>() &
           Qt::AlignHorizontal_Mask;
  };
  EXPECT_EQ(align(0), Qt::AlignLeft);
  EXPECT_EQ(align(1), Qt::AlignRight);
  EXPECT_EQ(align(2), Qt::AlignRight);

  const QModelIndex first = model.index(0, 3), second = model.index(1, 3);
  EXPECT_EQ(model.data(first, Qt::CheckStateRole).toInt(), Qt::Checked);
  EXPECT_EQ(model.data(second, Qt::CheckStateRole).toInt(), Qt::Unchecked);
  EXPECT_FALSE(model.data(first, Qt::DisplayRole).isValid());  // no "Wahr" beside the box
  // An invalid value means no check box; a valid one would make the view draw a box beside the
  // number.
  EXPECT_FALSE(model.data(model.index(0, 1), Qt::CheckStateRole).isValid());
  EXPECT_TRUE(model.flags(first) & Qt::ItemIsUserCheckable);
  // A boolean cell is toggled through its box, so it must not open a text editor as well.
  EXPECT_FALSE(model.flags(first) & Qt::ItemIsEditable);

  // The toggle reaches the vector within this call; no separate post is needed.
  EXPECT_TRUE(model.setData(second, Qt::Checked, Qt::CheckStateRole));
  EXPECT_TRUE(gesperrt[1]);
  EXPECT_EQ(model.data(second, Qt::CheckStateRole).toInt(), Qt::Checked);
}

}  // namespace tessera
