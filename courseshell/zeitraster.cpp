/*
 * Names the time-grid presets and applies them to a plan's properties. A text's place in
 * ZeitrasterTexte is the index that ZeitrasterVorbesetzen switches on, so the two must keep the
 * same order; an unknown index changes nothing.
 */
#include "courseshell/zeitraster.h"

#include "model/eigenschaften.h"

namespace tessera {

const std::vector<std::string>& ZeitrasterTexte() {
  static const std::vector<std::string> texts = {
      "Schule mit 45-Minuten-Stunden, alle Schularten",
      "Schule mit wochenbezogenen Veranstaltungen, z.B. berufsbildende Schule",
      "Schule mit 45-Minuten-Stunden und Halbstunden, z.B. schweizer Schule",
      "Schule mit 10-Minuten-Raster, z.B. Grundschule",
      "Schule mit 15-Minuten-Raster, z.B. Grundschule",
      "Hochschule mit 60-Minuten-Stunden und Viertelstunden ",
      "Schule mit 5-Minuten-Raster, z.B. Südtirol"};
  return texts;
}

void ZeitrasterVorbesetzen(TEigenschaft& e, int index) {
  switch (index) {
    case 0: e.SetRaster45Minuten(); break;
    case 1:
      e.SetRaster45Minuten();
      e.SetPositionenProTag(16);
      e.MitWochenbezug = true;
      e.Nachkommastellen = 3;
      // Comes after the resize, so that all 16 positions are laid out anew from the start of the
      // first.
      ZeitenVorbesetzen(e, 0);
      break;
    case 2:
      e.SetRaster45Minuten();
      e.EinheitenProStd = 2;
      break;
    case 3: e.SetRaster10Minuten(); break;
    case 4: e.SetRaster15Minuten(); break;
    case 5: e.SetRasterHochschule(); break;
    case 6: e.SetRaster5Minuten(); break;
    default: break;
  }
}

// Lays positions back to back from `ab`, whose own start is kept. With 45 minutes and a start at
// 08:00 (480), the ends become 525, 570 and so on, each the next start.
void ZeitenVorbesetzen(TEigenschaft& e, int ab) {
  if (ab < 0 || ab >= e.StdProTag) return;
  const int len = e.MinutenProStd;
  int start = e.GetPositionStart(ab);
  for (int i = ab; i < e.StdProTag; ++i) {
    if (i > ab) e.SetPositionStart(i, start);
    e.SetPositionEnde(i, start + len);
    start += len;
  }
}

}  // namespace tessera
