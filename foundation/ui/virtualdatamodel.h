// Shows a callback-fed record source in Qt's item views: one row per record, one column per
// visible field; an edited cell is posted back through the record source.
#pragma once

#include <QAbstractTableModel>

#include <vector>

#include "foundation/controls/virtualdata.h"

namespace tessera {

class TVirtualDataModel : public QAbstractTableModel, private TDataLink {
  Q_OBJECT
 public:
  explicit TVirtualDataModel(TVirtualData& data, QObject* parent = nullptr);
  ~TVirtualDataModel() override;

  TVirtualData& DataSet() const { return data_; }
  // The field shown in a column.
  const TField* FieldOfColumn(int column) const;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;

 private:
  void DataSetChanged() override;
  void RefreshColumns();
  Variant ValueAt(int row, const TField& field) const;

  TVirtualData& data_;
  std::vector<const TField*> columns_;
  bool posting_ = false;
};

}  // namespace tessera
