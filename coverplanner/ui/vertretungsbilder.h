// The small pictures of the substitution planner's lists: release, room change, contradiction,
// info line, extra lesson and a settled item, each a coloured disc with its mark.
#pragma once

#include <QPixmap>

#include "coverplanner/vertretungsliste.h"

class QPainter;
class QRect;

namespace tessera::coverdesk {

// The change list's pictures by their index there, and one more.
namespace vbild {
using namespace listenbild;
inline constexpr int Erledigt = 5;
}

// Draws the picture centred in the rectangle; nothing for an unknown one.
void ZeichneVertretungsBild(QPainter& p, const QRect& r, int bild);
// The picture on a transparent square.
QPixmap VertretungsBild(int bild, int size = 16);

}  // namespace tessera::coverdesk
