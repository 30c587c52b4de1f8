// Keeps a table's first columns in place while the others scroll sideways: a second view over
// the same model lies on the table's left edge and shows those columns only.
#pragma once

#include <QObject>

class QTableView;

namespace tessera {

namespace ui {

class FrozenColumns : public QObject {
  Q_OBJECT
 public:
  // The table must have its model; the overlay follows its columns, widths, rows and scrolling.
  FrozenColumns(QTableView* table, int count);

  QTableView* View() const { return fixed_; }
  // The band lies over the table's cells of this column: an editor there belongs on the band.
  bool Covers(int column) const;

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void refresh();
  void place();

  QTableView* table_;
  QTableView* fixed_;
  int count_;
};

}  // namespace ui

}  // namespace tessera
