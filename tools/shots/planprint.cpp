// The print preview with a recorded student list, the print dialog on an office printer with
// paper sources, the go-to-page dialog and the about box.
#include "camera.h"
#include "planprint/lumenfakeprinter.h"
#include "planprint/lumeninterface.h"
#include "planprint/lumensample.h"
#include "planprint/ui/lumeninfodlg.h"
#include "planprint/ui/lumenpainter.h"
#include "planprint/ui/lumenpreview.h"
#include "planprint/ui/lumenpreviewjumpdlg.h"
#include "planprint/ui/lumenprintdlg.h"

#include <QSpinBox>

namespace tessera {

// Records two sample print jobs and photographs them in the preview, along with the print dialog,
// the page dialog and the about box. A Qt text measurer and a fake printer system are put in place
// before anything is recorded, so no real printer is needed. Each job is recorded between BeginDoc
// and EndDoc and only then given to its windows.
TESSERA_SHOTS(planprint) {
  TQtTextMeasurer measurer;
  const TlumenTextMeasurer* oldMeasurer = InstallTextMeasurer(&measurer);
  ScopedFakePrinter printer(TFakePrinterSystem::Office());
  {
    TlumenOutput job;
    job.PreviewTitle = "Druckvorschau Schülerliste";
    job.FileName = "/home/sekretariat/Lindenhof 2026.tsr";
    job.BeginDoc();
    RecordSampleTable(job, 120);
    job.EndDoc();

    // Refers to the job, as does the print dialog below; both are declared after it and so are
    // gone before it.
    TPreviewWnd preview(job);
    preview.resize(900, 700);
    preview.SetZoom(TlumenZoom::WholePage);
    camera.take("druckvorschau", &preview);
    preview.SetZoom(TlumenZoom::TwoPages);
    preview.SetPageIndex(1);
    camera.take("druckvorschau_2seiten", &preview);

    TPrintDlg print(job);
    camera.take("drucken", &print);

    TPreviewJumpDlg jump;
    jump.edtPage->setValue(2);
    camera.take("springe_zur_seite", &jump);

    TInfoDlg info;
    camera.take("info_lumen", &info);
  }
  {
    TlumenOutput job;
    job.PreviewTitle = "Druckvorschau Stundenplan";
    job.BeginDoc();
    RecordSampleGrid(job);
    job.EndDoc();
    TPreviewWnd preview(job);
    preview.resize(900, 700);
    preview.SetZoom(TlumenZoom::TwoPages);
    camera.take("druckvorschau_stundenplan", &preview);
  }
  // The measurer is local to this group, so the previous one must be back before it goes out of
  // scope.
  InstallTextMeasurer(oldMeasurer);
}

}  // namespace tessera
