/*
 * Keeps recent filter texts and an optional date in Qt widgets, in a form that settings can store.
 * The text edit's list lives in the combo box's own items. A child object reads and writes that
 * list as one newline-joined string, and Enter moves the typed text to its top. The date edit uses
 * its minimum date as the mark for "no date" and converts it to and from LeeresDatum.
 */
#include "annualtotals/ui/filteredits.h"

#include <QKeyEvent>
#include <QLineEdit>

#include "foundation/ui/qdatum.h"

namespace tessera {

namespace {
// The date edit's minimum, shown empty: day 0 of the plan dates.
const QDate kTagNull = AlsQDate(0);
}

TMruProperties::TMruProperties(QComboBox* owner) : QObject(owner), owner_(owner) {
  setObjectName("Properties");
}

QString TMruProperties::LookupItems() const {
  // The cast is unchecked, so the owner must be a TMruEdit although the constructor takes any
  // QComboBox.
  return static_cast<TMruEdit*>(owner_)->Items().join('\n');
}

void TMruProperties::SetLookupItems(const QString& lines) {
  static_cast<TMruEdit*>(owner_)->SetItems(lines.split('\n', Qt::SkipEmptyParts));
}

TMruEdit::TMruEdit(QWidget* parent) : QComboBox(parent) {
  setEditable(true);
  setInsertPolicy(QComboBox::NoInsert);
  setCompleter(nullptr);  // no incremental search
  setMaxCount(MaxItems);
  new TMruProperties(this);
}

QStringList TMruEdit::Items() const {
  QStringList out;
  for (int i = 0; i < count(); ++i) out << itemText(i);
  return out;
}

void TMruEdit::SetItems(const QStringList& items) {
  // clear() and addItems() both change the edit text, so it is saved here and put back last.
  const QString text = currentText();
  clear();
  addItems(items.mid(0, MaxItems));
  setEditText(text);
}

void TMruEdit::TakeText() {
  const QString text = currentText();
  if (text.isEmpty()) return;
  QStringList items = Items();
  // Removing before prepending avoids duplicates: with A, B, C listed, taking C gives C, A, B.
  items.removeAll(text);
  items.prepend(text);
  SetItems(items);
}

void TMruEdit::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
    TakeText();
    e->accept();
    return;
  }
  if (ClearOnDelete && e->key() == Qt::Key_Delete) {
    setEditText(QString());
    e->accept();
    return;
  }
  QComboBox::keyPressEvent(e);
}

TDatumEdit::TDatumEdit(QWidget* parent) : QDateEdit(parent) {
  setCalendarPopup(true);
  setDisplayFormat("dd.MM.yyyy");
  setMinimumDate(kTagNull);
  setSpecialValueText(" ");  // the minimum shows as an empty edit
  // QDateEdit starts at 2000-01-01, so a new edit is empty only after this.
  setDate(kTagNull);
}

bool TDatumEdit::IsEmpty() const { return date() == kTagNull; }

double TDatumEdit::Date() const {
  return IsEmpty() ? LeeresDatum : AlsDatum(date());
}

void TDatumEdit::SetDate(double value) {
  if (value == LeeresDatum || value <= 0) {
    setDate(kTagNull);
    return;
  }
  setDate(AlsQDate(value));
}

}  // namespace tessera
