// The few per-user options that master-data operations consult. The program copies them from
// its options into each plan it makes current; a plan read for other uses keeps the defaults.
#pragma once

#include <cstdint>
#include <string>

#include "model/lokaleoptionen.h"

namespace tessera {

struct TModellOptionen {
  bool GrossKleinschreibung = false;     // short names compare case-sensitively
  std::string Jahrgang;                  // short name of the year group being planned
  std::string StandardPflichtstunden = "24";
  int32_t LehrerLangnameArt = 0;         // order of surname and first name
  bool LehrerLangnameTitel = true;
  bool LehrerLangnameAnrede = false;

  static TModellOptionen From(const TOptLokal& o) {
    return {o.GrossKleinschreibung, o.Jahrgang,          o.StandardPflichtstunden,
            o.LehrerLangnameArt,    o.LehrerLangnameTitel, o.LehrerLangnameAnrede};
  }
};

}  // namespace tessera
