// What the preview and the print dialog decide, without a display: where a page is painted in
// its control, where the page controls go in each zoom mode, which commands are enabled, the
// status texts, and how the print dialog's choices go into the job.
#pragma once

#include <array>
#include <string>

#include "planprint/lumentypes.h"

namespace tessera {

class TlumenOutput;

namespace lumen_texts {
inline constexpr const char* PagesTotal = "%d Seite(n) insgesamt";
inline constexpr const char* PageN = "Seite %d";
inline constexpr const char* PagesNtoM = "Seiten %d bis %d";
inline constexpr const char* NoPageNumber = "Eingabe ist keine Seitenzahl!";
}  // namespace lumen_texts

// Where a page control paints its page: the page rectangle, and the two shadow strips when
// the page does not fill the control (empty rectangles otherwise).
struct TlumenPagePaint {
  bool HasPage = false;
  TlumenRect Page;
  bool FillOutside = false;
  TlumenRect ShadowRight, ShadowBottom;
};

// Client W by H, shadow S, page w by h in its own pixels.
TlumenPagePaint LayoutPagePaint(int W, int H, int S, bool hasPage, int w, int h);

enum class TlumenZoom { ActualSize, PageWidth, WholePage, TwoPages };

struct TlumenPageControlPlace {
  bool Visible = false;
  TlumenRect Bounds;  // in the scroll box's client area
  int Page = -1;      // the page index shown, -1 for none
};

struct TlumenPreviewState {
  std::array<TlumenPageControlPlace, 4> Controls;
  bool FirstPrior = false, NextLast = false;
  bool JumpZoomPrint = false;  // go to page, the zoom commands and "Dokument sofort drucken"
  bool PrintDialog = true;
  std::string Status0, Status1;
};

int PreviewStep(TlumenZoom zoom);

// The preview's layout for a client area of CW by CH. Page sizes are the shown page's in
// tenths of a millimetre; screenDpi converts them for the actual size.
TlumenPreviewState LayoutPreview(TlumenZoom zoom, int CW, int CH, int pageIndex, int pageCount,
                                 int pageWidth, int pageHeight, int screenDpiX, int screenDpiY);

// Navigation: the prior page never goes before the first one (in the two-page mode at the
// second page it shows the first).
int FirstPageIndex();
int PriorPageIndex(TlumenZoom zoom, int pageIndex);
int NextPageIndex(TlumenZoom zoom, int pageIndex);
int LastPageIndex(int pageCount);
// The page index for a number entered in the go-to-page dialog.
int JumpPageIndex(int enteredNumber, int pageCount);

// "OK" of the print dialog.
bool PrintDlgOkEnabled(bool printerSelected, int binCount, int binIndex);

struct TlumenPrintChoice {
  int BinNumber = -1;  // -1: no bin selected
  bool AllPages = true;
  std::string From, To;
  int Copies = 1;
  bool Collate = false;
};

// Writes the dialog's choices into the job; false, with error set and the job unchanged, when
// a page number is not an integer.
bool ApplyPrintChoice(TlumenOutput& job, const TlumenPrintChoice& choice, std::string& error);

}  // namespace tessera
