// The model's dates (days from 30 December 1899) as the date edits show them, and back.
#pragma once

#include <QDate>
#include <cmath>

namespace tessera {

inline QDate AlsQDate(double date) {
  return QDate(1899, 12, 30).addDays(static_cast<qint64>(std::floor(date)));
}

inline double AlsDatum(const QDate& date) { return double(QDate(1899, 12, 30).daysTo(date)); }

}  // namespace tessera
