// The substitution settings that travel with a plan: predefined info texts for an absent
// teacher, an absent class and a room change, and the colours that mark them in week plans.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/core/colors.h"
#include "foundation/io/filer.h"

namespace tessera {

class TSchluessel;

class TVOptionen {
 public:
  static constexpr tessera::TColor DefaultFarbe = tessera::clAqua;

  std::vector<std::string> LehrerInfos;   // "Lehrer fehlt"
  std::vector<std::string> KlassenInfos;  // "Klasse fehlt"
  std::vector<std::string> RaumInfos;     // "Raumänderung"
  tessera::TColor RaumFarbe = DefaultFarbe;
  tessera::TColor KlassenFarbe = DefaultFarbe;

  // Appends the stored texts. Files before the coloured absence reasons carry those reasons
  // here; they go to the teacher absence reasons of the given key directories.
  void LoadFromReader(TReader& reader, int version, TSchluessel& keys);
  void SaveToWriter(TWriter& writer) const;
  // As format `version` stored the section.
  void SaveToWriter(TWriter& writer, int version) const;
};

}  // namespace tessera
