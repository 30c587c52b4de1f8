// A font of the per-user options as a Qt font over the cell's base font.
#pragma once

#include <QFont>

#include "foundation/ui/qtext.h"
#include "model/lokaleoptionen.h"

namespace tessera {

inline QFont OptFont(const TOptFont& f, const QFont& base) {
  QFont font = base;
  if (!f.Name.empty()) font.setFamily(q(f.Name));
  if (f.Groesse > 0) font.setPointSize(f.Groesse);
  font.setBold(f.Fett);
  font.setItalic(f.Kursiv);
  font.setUnderline(f.Unterstrichen);
  font.setStrikeOut(f.Durchgestrichen);
  return font;
}

}  // namespace tessera
