// The print job of the print library: opens a document, records drawing operations page by
// page in tenths of a millimetre (or printer pixels), measures text with the same layout that
// draws it, carries the job's printer settings, and prints or previews the recorded pages.
#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <string>

#include "foundation/core/errors.h"
#include "planprint/lumenmetafile.h"
#include "planprint/lumenprinter.h"
#include "planprint/lumentext.h"
#include "planprint/lumentypes.h"

class QWidget;

namespace tessera {

class TlumenOutput {
 public:
  TlumenOutput();
  ~TlumenOutput();
  TlumenOutput(const TlumenOutput&) = delete;
  TlumenOutput& operator=(const TlumenOutput&) = delete;

  // Copies the settings, not the events, the file name or the pages.
  void Assign(const TlumenOutput& source);

  // Settings of the job.
  int Bin() const { return bin_; }
  void SetBin(int value);  // a bin the printer lacks stores 1
  bool Collate = false;
  std::uint16_t Copies = 1;
  TlumenDuplex Duplex = dupSimplex;
  TlumenMetrics Metrics = pmLogical;
  TlumenOrientation Orientation = ortPortrait;
  int PageFrom() const { return pageFrom_; }
  int PageTo() const { return pageTo_; }
  void SetPageFrom(int value);
  void SetPageTo(int value);
  int Paper() const { return paper_; }
  void SetPaper(int value);
  int PaperWidth() const { return paperWidth_; }
  int PaperHeight() const { return paperHeight_; }
  void SetPaperWidth(int value);   // only while Paper is 256
  void SetPaperHeight(int value);  // only while Paper is 256
  std::string PreviewIcon;  // a resource or file name
  std::string PreviewTitle = "Lumen preview";
  std::string PrinterName() const;
  void SetPrinterName(const std::string&) {}
  std::string RegistryKey;
  bool TextVariables = true;
  std::string Title = "Lumen document";
  std::string TitleIntern;
  std::function<void()> OnAbout;
  std::function<void()> OnHelp;
  // Called with each library window just before it is shown.
  std::function<void(QWidget* form)> OnTranslate;
  void DoTranslate(QWidget* form) const;

  // The document's file name for "<Filename>" and "<Pathfilename>".
  std::string FileName;
  // Gives the current time for "<Time>" and "<Date>"; the system clock unless replaced.
  std::function<std::time_t()> Clock;

  TlumenMetafiles& Metafiles() { return pages_; }
  const TlumenMetafiles& Metafiles() const { return pages_; }
  TlumenPrinter& Printer() { return *printer_; }
  const TlumenPrinter& Printer() const { return *printer_; }

  // Units.
  int LogicalToDeviceX(int v) const;
  int LogicalToDeviceY(int v) const;
  int DeviceToLogicalX(int v) const;
  int DeviceToLogicalY(int v) const;
  TlumenRect LogicalToDeviceRect(const TlumenRect& r) const;
  TlumenRect DeviceToLogicalRect(const TlumenRect& r) const;

  // Document.
  void BeginDoc();
  void NewPage();
  void EndDoc();
  void ClearPages() { pages_.Clear(); }
  bool DocumentOpen() const { return open_ != nullptr; }
  int CurrentPage() const;  // 1-based while a document is open, else -1
  // The operations drawn on the open page so far; dropping those after a mark takes back what
  // was drawn since, so that a block that turns out not to fit can move to the next page.
  int PageMark() const { return open_ ? int(open_->Ops.size()) : 0; }
  void DropSince(int mark);

  // Drawing on the open page; coordinates in the unit of Metrics.
  void DrawText(const TlumenRect& rect, const std::string& text, const TlumenTextLayout& layout);
  void DrawTextInset(const TlumenRect& rect, int inset, const std::string& text,
                     const TlumenTextLayout& layout);
  void DrawLine(int x1, int y1, int x2, int y2, const TlumenPenStyle& pen);
  void DrawFrame(const TlumenRect& rect, const TlumenPenStyle& pen);
  void FillRect(const TlumenRect& rect, const TlumenBrushStyle& brush);
  void DrawRectangle(const TlumenRect& rect, const TlumenPenStyle& pen,
                     const TlumenBrushStyle& brush);
  void SetClipRect(const TlumenRect& rect);
  void ResetClipRect();

  // Measuring.
  TlumenRect MeasureText(const std::string& text, int left, int top, int width, int height,
                         const TlumenTextLayout& layout) const;
  int TextWidth(const std::string& text, const TlumenTextLayout& layout) const;
  int TextHeight(const std::string& text, const TlumenTextLayout& layout) const;

  // Draws the text at the top (or, FromBottom, the bottom) of rect and moves that edge past
  // it by spacing; false and nothing changed when the text is empty or does not fit.
  bool DrawParagraph(const std::string& text, const TlumenParagraphLayout& layout, int spacing,
                     TlumenRect& rect);

  std::string ReplaceTextVariables(const std::string& text) const;

  // true: reads the selected printer's settings into the job; false: writes them to it.
  void SyncPrinterSettings(bool fromPrinter);

  // Prints the page range; false, with a message to the user, when nothing could be
  // printed (no pages, a range outside the document, a printer that does not start).
  bool Print();
  // Shows the modal preview; true when it was closed by printing from it.
  bool Preview();

  // The measurer used for text (the installed one unless set).
  const TlumenTextMeasurer* Measurer = nullptr;

 private:
  const TlumenTextMeasurer& measurer() const { return Measurer ? *Measurer : TextMeasurer(); }
  TlumenPage& page();
  TlumenRect toPage(const TlumenRect& r) const;
  int toPageX(int v) const;
  int toPageY(int v) const;
  std::string prepared(const std::string& text) const;
  void failure(const std::string& text) const;

  std::unique_ptr<TlumenPrinter> printer_;
  TlumenMetafiles pages_;
  std::unique_ptr<TlumenPage> open_;
  int bin_ = 0;
  int pageFrom_ = -1, pageTo_ = -1;
  int paper_ = DMPAPER_A4;
  int paperWidth_ = 2100, paperHeight_ = 2970;
};

// The modal preview of the program (installed by its Qt layer); Preview returns false
// without one.
using TlumenPreviewHandler = std::function<bool(TlumenOutput&)>;
TlumenPreviewHandler SetPreviewHandler(TlumenPreviewHandler handler);

}  // namespace tessera
