// Horizontal alignment of a text in its box, shared by the own controls and the schedule grid.
#pragma once

namespace tessera {

enum TAlignment { taLeftJustify, taRightJustify, taCenter };

}  // namespace tessera
