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

struct Rooms {
  std::vector<std::string> names = {"R101", "Aula", "Turnhalle-Nord"};
  std::vector<int64_t> seats = {30, 200, 0};
  std::vector<std::string> writes;

  void Bind(TVirtualData& ds) {
    ds.AddField("Kuerzel", TFieldType::ftString, 8).DisplayLabel = "Kürzel";
    ds.AddField("Plaetze", TFieldType::ftInteger).DisplayLabel = "Plätze";
    ds.OnCountRecords = [this](TVirtualData&, int& n) { n = static_cast<int>(names.size()); };
    ds.OnGetFieldValue = [this](TVirtualData&, int pos, const TField& f, Variant& v) {
      if (f.Index() == 0) v = names[static_cast<size_t>(pos)];
      else v = seats[static_cast<size_t>(pos)];
    };
    ds.OnSetFieldValue = [this](TVirtualData&, int pos, const TField& f, const Variant& v) {
      writes.push_back(f.FieldName());
      if (f.Index() == 0) names[static_cast<size_t>(pos)] = std::get<std::string>(v);
      else seats[static_cast<size_t>(pos)] = std::get<int64_t>(v);
    };
  }
};

TEST(VirtualDataModel, EditingACellInAViewPostsItToTheModel) {
  Rooms rooms;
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
  EXPECT_EQ(model.data(hall, Qt::DisplayRole).toString(), "Turnhall");
  EXPECT_EQ(model.data(hall, Qt::EditRole).toString(), "Turnhalle-Nord");

  // A name longer than the field's display size reaches the model whole.
  QModelIndex aula = model.index(1, 0);
  view.setCurrentIndex(aula);
  view.edit(aula);
  auto* editor = view.findChild<QLineEdit*>();
  ASSERT_NE(editor, nullptr);
  editor->setText(QString::fromUtf8("Mensa-Süd"));
  QTest::keyClick(editor, Qt::Key_Return);
  QCoreApplication::processEvents();  // the view commits an editor's data through a queued call

  EXPECT_EQ(rooms.names[1], "Mensa-Süd");
  EXPECT_EQ(rooms.writes, std::vector<std::string>{"Kuerzel"});
  EXPECT_EQ(rooms.seats[1], 200);
  EXPECT_EQ(model.data(aula, Qt::DisplayRole).toString(), "Mensa-Sü");
  EXPECT_EQ(ds.State(), TDataSetState::dsBrowse);
}

TEST(VirtualDataModel, ARefusedValueIsShownAndLeavesTheModel) {
  tessera::ScriptedUserServices services;
  auto* previous = tessera::InstallUserServices(&services);
  Rooms rooms;
  TVirtualData ds;
  rooms.Bind(ds);
  ds.Open();
  TVirtualDataModel model(ds);

  EXPECT_FALSE(model.setData(model.index(0, 1), QString("viele"), Qt::EditRole));
  EXPECT_EQ(rooms.seats[0], 30);
  EXPECT_EQ(ds.State(), TDataSetState::dsBrowse);
  auto boxes = services.MessageBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "'viele' ist kein gültiger Integerwert");
  tessera::InstallUserServices(previous);
}

TEST(VirtualDataModel, FollowsPostsOfOtherDatasetsOnTheSameList) {
  Rooms rooms;
  TVirtualData shown, other;
  rooms.Bind(shown);
  rooms.Bind(other);
  shown.Open();
  other.Open();
  TVirtualDataModel model(shown);
  int resets = 0;
  QObject::connect(&model, &QAbstractItemModel::modelReset, [&] { ++resets; });
  other.Edit();
  other.FieldByName("Kuerzel").SetAsString("R102");
  other.Post();
  EXPECT_GE(resets, 1);
  EXPECT_EQ(model.data(model.index(0, 0), Qt::DisplayRole).toString(), "R102");
}

}  // namespace

}  // namespace tessera
