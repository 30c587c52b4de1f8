/*
 * Loads the print formats and then the screen layouts, each in its own try block, so that a
 * failure of the first does not keep the second from loading. A failure can come as a false result
 * or as an exception, and either way ends in a message.
 */
#include "courseshell/formatdateien.h"

#include "courseshell/plansitzung.h"
#include "planprint/druckformate.h"
#include "planprint/screenlayouts.h"

namespace tessera {

void LoadFormatDateien(TOptLokal& optionen) {
  try {
    if (!Druckformate().LoadDefault(optionen))
      ShowMessageFmt(kursplan::FehlerBox(), kursplan::FehlerDateiLesen, DruckformateDatei);
  } catch (const std::exception& e) {
    ShowMessageText(kursplan::FehlerBox(),
                    FormatTemplate(kursplan::FehlerDateiLesen, DruckformateDatei) + "\n" + e.what());
  }
  try {
    if (!ScreenLayouts().LoadDefault(optionen))
      ShowMessageFmt(kursplan::FehlerBox(), kursplan::FehlerTSFDateiLesen, ScreenLayoutsDatei);
  } catch (const std::exception&) {
    ShowMessageFmt(kursplan::FehlerBox(), kursplan::FehlerTSFDateiLesen, ScreenLayoutsDatei);
  }
}

}  // namespace tessera
