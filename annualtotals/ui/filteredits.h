// The edits of the annual-totals window: a text edit with a list of recent entries, and a date
// edit that may stay empty.
#pragma once

#include <QComboBox>
#include <QDateEdit>

#include "model/zeittypen.h"

namespace tessera {

// Holds the recent-entries list for the settings ("x.Properties.LookupItems").
class TMruProperties : public QObject {
  Q_OBJECT
  Q_PROPERTY(QString LookupItems READ LookupItems WRITE SetLookupItems)
 public:
  explicit TMruProperties(QComboBox* owner);
  QString LookupItems() const;
  void SetLookupItems(const QString& lines);

 private:
  QComboBox* owner_;
};

class TMruEdit : public QComboBox {
  Q_OBJECT
  Q_PROPERTY(QString Text READ Text WRITE SetText)
 public:
  static constexpr int MaxItems = 20;
  explicit TMruEdit(QWidget* parent = nullptr);

  QString Text() const { return currentText(); }
  void SetText(const QString& text) { setEditText(text); }
  // Takes the text to the top of the list (once, at most MaxItems entries).
  void TakeText();
  QStringList Items() const;
  void SetItems(const QStringList& items);
  // The Delete key empties the edit.
  bool ClearOnDelete = false;

 protected:
  void keyPressEvent(QKeyEvent* e) override;
};

class TDatumEdit : public QDateEdit {
  Q_OBJECT
  Q_PROPERTY(double Date READ Date WRITE SetDate)
 public:
  explicit TDatumEdit(QWidget* parent = nullptr);
  // The day number; LeeresDatum while empty.
  double Date() const;
  void SetDate(double value);
  bool IsEmpty() const;
};

}  // namespace tessera
