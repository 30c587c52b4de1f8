// coverdesk's files: the archive question and the progress of a legacy plan's conversion.
#include "camera.h"
#include "coverplanner/ui/archivierendlg.h"
#include "foundation/core/version.h"
#include "foundation/ui/progressbox.h"
#include "model/zeitlib.h"

namespace tessera {

TESSERA_SHOTS(coverdateien) {
  zeitlib::SetUhr(zeitlib::EncodeDate(2027, 7, 30) + 0.4);
  {
    coverdesk::TArchivierenDialog frage;
    frage.adjustSize();
    camera.take("coverdesk-archivieren", &frage);
  }
  zeitlib::ResetUhr();

  // The conversion's window as it runs: a step per plan element and per list.
  TProgressBox konvertieren;
  konvertieren.SetCaption(msg::Produktname);
  konvertieren.SetStatusText1("Konvertiere...");
  konvertieren.SetStatusText2("/home/planung/alt/Stundenplan 2019.pln");
  konvertieren.SetMax(1211);
  konvertieren.Show();
  for (int i = 0; i < 700; ++i) konvertieren.StepIt();
  camera.take("coverdesk-konvertieren", konvertieren.Dialog());
  konvertieren.Close();
}

}  // namespace tessera
