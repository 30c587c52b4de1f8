/*
 * Computes page rectangles, command states and page indexes from plain numbers and keeps no state
 * between calls. LayoutPreview places the controls and gives each its page index, and
 * LayoutPagePaint fits a page into one control. The navigation functions supply the index for the
 * next LayoutPreview call. Only ApplyPrintChoice changes a job.
 */
#include "planprint/lumenpreviewlogic.h"

#include <algorithm>
#include <charconv>

#include "foundation/core/userservices.h"
#include "planprint/lumeninterface.h"

namespace tessera {

TlumenPagePaint LayoutPagePaint(int W, int H, int S, bool hasPage, int w, int h) {
  TlumenPagePaint p;
  // Also keeps a zero w out of the division below.
  if (!hasPage || w <= 0 || h <= 0) {
    p.FillOutside = true;
    return p;
  }
  p.HasPage = true;
  int pw = w, ph = h;
  // Pages are only shrunk, never enlarged. With W = H = 210, S = 10 and a 400 by 800 page, the
  // width step gives 200 by 400, the height step 100 by 200, and the page lands at (50, 0, 150,
  // 200).
  if (w >= W - S) {
    pw = W - S;
    ph = MulDiv(h, W - S, w);
  }
  if (H - S < ph) {
    pw = MulDiv(pw, H - S, ph);
    ph = H - S;
  }
  const int dx = (W - S - pw) / 2, dy = (H - S - ph) / 2;
  p.Page = {dx, dy, dx + pw, dy + ph};
  if (pw < W || ph < H) {
    p.FillOutside = true;
    if (S > 0) {
      p.ShadowRight = {p.Page.Right, p.Page.Top + S, p.Page.Right + S, p.Page.Bottom + S};
      p.ShadowBottom = {p.Page.Left + S, p.Page.Bottom, p.Page.Right + S, p.Page.Bottom + S};
    }
  }
  return p;
}

int PreviewStep(TlumenZoom zoom) { return zoom == TlumenZoom::TwoPages ? 2 : 1; }

TlumenPreviewState LayoutPreview(TlumenZoom zoom, int CW, int CH, int pageIndex, int pageCount,
                                 int pageWidth, int pageHeight, int screenDpiX, int screenDpiY) {
  TlumenPreviewState s;
  s.Status1 = FormatTemplate(lumen_texts::PagesTotal, std::max(0, pageCount));
  if (pageCount <= 0) return s;
  // An index past the end becomes -1, so the second control stays visible but empty beside an odd
  // last page.
  auto page = [&](int i) { return i < pageCount ? i : -1; };
  // 254 tenths of a millimetre make an inch: 2100 at 96 dpi is about 794 pixels.
  const int actualW = MulDiv(pageWidth, screenDpiX, 254);
  const int actualH = MulDiv(pageHeight, screenDpiY, 254);
  switch (zoom) {
    case TlumenZoom::TwoPages: {
      // For CW = 800 each control is 370 wide, at 10 to 380 and 390 to 760.
      const int w = CW / 2 - 30, h = CH - 20;
      for (int i = 0; i < 2; ++i) {
        const int left = 10 + i * (w + 10);
        s.Controls[std::size_t(i)] = {true, {left, 10, left + w, 10 + h}, page(pageIndex + i)};
      }
      break;
    }
    case TlumenZoom::WholePage:
      s.Controls[0] = {true, {10, 10, CW - 10, CH - 10}, page(pageIndex)};
      break;
    case TlumenZoom::PageWidth:
      s.Controls[0] = {true, {10, 10, CW - 10, 10 + actualH}, page(pageIndex)};
      break;
    case TlumenZoom::ActualSize:
      s.Controls[0] = {true, {10, 10, 10 + actualW, 10 + actualH}, page(pageIndex)};
      break;
  }
  const int step = PreviewStep(zoom);
  // Enabled while the first page is not shown, even when one step would go before it.
  s.FirstPrior = pageIndex > 0;
  // With three pages in two-page mode this holds at index 0 but not at 1, where the last page is
  // already in view.
  s.NextLast = pageIndex + step <= pageCount - 1;
  s.JumpZoomPrint = true;
  s.Status0 = zoom == TlumenZoom::TwoPages
                  ? FormatTemplate(lumen_texts::PagesNtoM, pageIndex + 1,
                                   std::min(pageCount, pageIndex + 2))
                  : FormatTemplate(lumen_texts::PageN, pageIndex + 1);
  return s;
}

int FirstPageIndex() { return 0; }

int PriorPageIndex(TlumenZoom zoom, int pageIndex) {
  return std::max(0, pageIndex - PreviewStep(zoom));
}

// Not clamped: the result is inside the document only while NextLast is set.
int NextPageIndex(TlumenZoom zoom, int pageIndex) { return pageIndex + PreviewStep(zoom); }

int LastPageIndex(int pageCount) { return std::max(0, pageCount - 1); }

int JumpPageIndex(int enteredNumber, int pageCount) {
  // The inner max keeps the upper bound at 0 for an empty document, as std::clamp needs ordered
  // bounds.
  return std::clamp(enteredNumber - 1, 0, std::max(0, pageCount - 1));
}

bool PrintDlgOkEnabled(bool printerSelected, int binCount, int binIndex) {
  return printerSelected && (binCount == 0 || binIndex >= 0);
}

namespace {

// from_chars accepts neither spaces nor a leading plus, hence the stripping. The end check refuses
// "3a", and ec refuses numbers too large for int.
bool ParseInt(const std::string& text, int& value) {
  std::string_view s = text;
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  const char* end = s.data() + s.size();
  auto [ptr, ec] = std::from_chars(s.data(), end, value);
  return !s.empty() && ec == std::errc() && ptr == end;
}

}  // namespace

bool ApplyPrintChoice(TlumenOutput& job, const TlumenPrintChoice& c, std::string& error) {
  int from = 1, to = job.Metafiles().GetCount();
  // Parsed before the first setter runs, so a failure leaves the job untouched. With AllPages the
  // texts are not read.
  if (!c.AllPages && (!ParseInt(c.From, from) || !ParseInt(c.To, to))) {
    error = lumen_texts::NoPageNumber;
    return false;
  }
  job.SetBin(c.BinNumber < 0 ? 7 : c.BinNumber);
  // Both ends at once: the setters swap a reversed range.
  job.SetPageFrom(-1);
  job.SetPageFrom(from);
  job.SetPageTo(to);
  job.Copies = std::uint16_t(std::clamp(c.Copies, 1, 999));
  job.Collate = c.Collate;
  return true;
}

}  // namespace tessera
