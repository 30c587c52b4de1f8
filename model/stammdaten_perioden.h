// Periods: a set of school weeks with hour factors that course elements can take over.
#pragma once

#include <string>

#include "model/stammdaten.h"
#include "model/zeittypen.h"

namespace tessera {

class TPeriode : public TStammdatum {
 public:
  using TStammdatum::TStammdatum;

  TWochenMaske Wochen = 0;
  TBruch Faktor, Faktor2;

  std::string GetWochenText() const;

  using TStammdatum::LoadFromReader;
  void LoadFromReader(TReader& reader, int version) override;
  void SaveToWriter(TWriter& writer) const override;
  static const FieldTable<TPeriode>& Fields();
};

}  // namespace tessera
