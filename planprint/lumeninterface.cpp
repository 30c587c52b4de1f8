/*
 * Builds a document as a list of pages with recorded drawing operations, then sends those pages to
 * the printer or to a preview. BeginDoc opens a page, the drawing calls append operations to it,
 * NewPage files it and opens the next, and EndDoc files the last one. Print reads just the filed
 * pages, so EndDoc has to come before it. Callers draw in logical units or device pixels as
 * Metrics says, while pages are stored in tenths of a millimetre. Paper, bin and page range pass
 * through setters that keep them consistent.
 */
#include "planprint/lumeninterface.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "foundation/core/userservices.h"

namespace tessera {

namespace {

// A static inside a function is built at its first use, so a handler can be installed even while
// other globals are still being set up.
TlumenPreviewHandler& previewHandler() {
  static TlumenPreviewHandler handler;
  return handler;
}

void ReplaceAll(std::string& text, const std::string& what, const std::string& by) {
  std::size_t pos = 0;
  while ((pos = text.find(what, pos)) != std::string::npos) {
    text.replace(pos, what.size(), by);
    // Moving past the inserted text keeps it from being searched again, so a replacement that
    // contains the searched text cannot loop forever.
    pos += by.size();
  }
}

std::string FileNamePart(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

// The old handler is returned so that the caller can put it back later.
TlumenPreviewHandler SetPreviewHandler(TlumenPreviewHandler handler) {
  TlumenPreviewHandler old = std::move(previewHandler());
  previewHandler() = std::move(handler);
  return old;
}

// A new job takes over the printer's current settings as its starting values.
TlumenOutput::TlumenOutput() : printer_(std::make_unique<TlumenPrinter>()) {
  SyncPrinterSettings(true);
}

TlumenOutput::~TlumenOutput() = default;

// Filed pages and the open page are not copied, so the target keeps its own document.
void TlumenOutput::Assign(const TlumenOutput& s) {
  if (&s == this) return;
  SetBin(s.bin_);
  Collate = s.Collate;
  Copies = s.Copies;
  Duplex = s.Duplex;
  Metrics = s.Metrics;
  Orientation = s.Orientation;
  // The range is copied directly because the setters could swap or clear its ends along the way.
  pageFrom_ = s.pageFrom_;
  pageTo_ = s.pageTo_;
  // The paper must be set before its size, as the size setters work for DMPAPER_USER alone. If
  // this printer lacks the paper, SetPaper falls back to that kind and the source's measurements
  // are then accepted.
  SetPaper(s.paper_);
  SetPaperWidth(s.paperWidth_);
  SetPaperHeight(s.paperHeight_);
  PreviewIcon = s.PreviewIcon;
  PreviewTitle = s.PreviewTitle;
  RegistryKey = s.RegistryKey;
  TextVariables = s.TextVariables;
  Title = s.Title;
  TitleIntern = s.TitleIntern;
}

// A bin the current printer does not have is replaced by 1.
void TlumenOutput::SetBin(int value) { bin_ = printer_->IndexOfBin(value) >= 0 ? value : 1; }

// Clearing one end with -1 clears both, and reversed ends are swapped: with pages 2 to 5 set, a
// start of 8 gives 5 to 8.
void TlumenOutput::SetPageFrom(int value) {
  pageFrom_ = value;
  if (value == -1)
    pageTo_ = -1;
  else if (pageTo_ != -1 && pageTo_ < value)
    std::swap(pageFrom_, pageTo_);
}

void TlumenOutput::SetPageTo(int value) {
  pageTo_ = value;
  if (value == -1)
    pageFrom_ = -1;
  else if (pageFrom_ != -1 && pageFrom_ > value)
    std::swap(pageFrom_, pageTo_);
}

// A paper the printer does not know becomes a user-defined one that keeps the size last set. A
// known one brings its size from the printer's list.
void TlumenOutput::SetPaper(int value) {
  const int i = printer_->IndexOfPaper(value);
  if (i < 0) {
    paper_ = DMPAPER_USER;
    return;
  }
  paper_ = value;
  paperWidth_ = printer_->PaperWidths(i);
  paperHeight_ = printer_->PaperHeights(i);
}

void TlumenOutput::SetPaperWidth(int value) {
  if (paper_ == DMPAPER_USER) paperWidth_ = value;
}

void TlumenOutput::SetPaperHeight(int value) {
  if (paper_ == DMPAPER_USER) paperHeight_ = value;
}

std::string TlumenOutput::PrinterName() const {
  return printer_->PrinterNames(printer_->PrinterIndex());
}

void TlumenOutput::DoTranslate(QWidget* form) const {
  if (OnTranslate) OnTranslate(form);
}

// Logical units are tenths of a millimetre, 254 to the inch, so at 600 dpi a length of 254 becomes
// 600 pixels.
int TlumenOutput::LogicalToDeviceX(int v) const { return MulDiv(v, printer_->ResolutionX(), 254); }
int TlumenOutput::LogicalToDeviceY(int v) const { return MulDiv(v, printer_->ResolutionY(), 254); }
int TlumenOutput::DeviceToLogicalX(int v) const { return MulDiv(v, 254, printer_->ResolutionX()); }
int TlumenOutput::DeviceToLogicalY(int v) const { return MulDiv(v, 254, printer_->ResolutionY()); }

TlumenRect TlumenOutput::LogicalToDeviceRect(const TlumenRect& r) const {
  return {LogicalToDeviceX(r.Left), LogicalToDeviceY(r.Top), LogicalToDeviceX(r.Right),
          LogicalToDeviceY(r.Bottom)};
}

TlumenRect TlumenOutput::DeviceToLogicalRect(const TlumenRect& r) const {
  return {DeviceToLogicalX(r.Left), DeviceToLogicalY(r.Top), DeviceToLogicalX(r.Right),
          DeviceToLogicalY(r.Bottom)};
}

// Does nothing while a page is open; otherwise the pages of the previous document are dropped.
void TlumenOutput::BeginDoc() {
  if (open_) return;
  pages_.Clear();
  NewPage();
}

// Also works without an open page: it then files nothing and opens a page behind those already in
// the list.
void TlumenOutput::NewPage() {
  if (open_) pages_.Add(std::move(open_));
  const bool landscape = Orientation == ortLandscape;
  const int w = landscape ? paperHeight_ : paperWidth_;
  const int h = landscape ? paperWidth_ : paperHeight_;
  // The paper width is converted with the X resolution and the height with the Y resolution even
  // in landscape, where the two results trade places.
  const int pw = landscape ? LogicalToDeviceY(paperHeight_) : LogicalToDeviceX(paperWidth_);
  const int ph = landscape ? LogicalToDeviceX(paperWidth_) : LogicalToDeviceY(paperHeight_);
  open_ = std::make_unique<TlumenPage>(w, h, pw, ph, printer_->ResolutionX(),
                                       printer_->ResolutionY());
}

void TlumenOutput::EndDoc() {
  if (!open_) return;
  pages_.Add(std::move(open_));
}

// Counts from 1: with two pages filed, the open one is page 3. Gives -1 when no page is open.
int TlumenOutput::CurrentPage() const { return open_ ? pages_.GetCount() + 1 : -1; }

// The mark is a number of operations: with 10 recorded and a mark of 7, the first 7 stay. A mark
// outside the list changes nothing.
void TlumenOutput::DropSince(int mark) {
  if (open_ && mark >= 0 && mark < int(open_->Ops.size())) open_->Ops.resize(std::size_t(mark));
}

// The drawing calls reach the open page through this check, so drawing outside a document throws.
TlumenPage& TlumenOutput::page() {
  if (!open_) throw Exception("Es ist kein Dokument zum Zeichnen geöffnet.");
  return *open_;
}

// Page lists hold tenths of a millimetre whatever unit the job draws in.
int TlumenOutput::toPageX(int v) const {
  return Metrics == pmLogical ? v : DeviceToLogicalX(v);
}

int TlumenOutput::toPageY(int v) const {
  return Metrics == pmLogical ? v : DeviceToLogicalY(v);
}

TlumenRect TlumenOutput::toPage(const TlumenRect& r) const {
  return {toPageX(r.Left), toPageY(r.Top), toPageX(r.Right), toPageY(r.Bottom)};
}

std::string TlumenOutput::prepared(const std::string& text) const {
  return TextVariables ? ReplaceTextVariables(text) : text;
}

// Lines are broken and variables replaced at once, so the page stores finished text and a page
// number is that of the page being drawn. Empty text records nothing.
void TlumenOutput::DrawText(const TlumenRect& rect, const std::string& text,
                            const TlumenTextLayout& layout) {
  if (text.empty()) return;
  TlumenPage& p = page();
  TlumenPageOp op;
  op.Kind = TlumenOpKind::Text;
  op.Rect = toPage(rect);
  op.Text = prepared(text);
  op.Layout = layout;
  const TlumenFont font = LayoutFont(layout);
  TlumenTextBlock block = LayoutText(measurer(), font, op.Text, op.Rect.Left, op.Rect.Top,
                                     op.Rect.Width(), layout.HorzAlign, layout.WordWrap);
  // Text that is too tall stays at the top, so its beginning is kept. Otherwise a block of 40 in a
  // box of 100 moves down by 60 for bottom and by 30 for centre.
  if (layout.VertAlign != vaTop && op.Rect.Top + block.Height <= op.Rect.Bottom) {
    const int room = op.Rect.Height() - block.Height;
    const int shift = layout.VertAlign == vaBottom ? room : room / 2;
    for (TlumenTextLine& l : block.Lines) l.Top += shift;
  }
  op.Lines = std::move(block.Lines);
  p.Ops.push_back(std::move(op));
}

void TlumenOutput::DrawTextInset(const TlumenRect& rect, int inset, const std::string& text,
                                 const TlumenTextLayout& layout) {
  TlumenRect r = rect;
  if (inset > 0) r = {r.Left + inset, r.Top + inset, r.Right - inset, r.Bottom - inset};
  DrawText(r, text, layout);
}

void TlumenOutput::DrawLine(int x1, int y1, int x2, int y2, const TlumenPenStyle& pen) {
  TlumenPageOp op;
  op.Kind = TlumenOpKind::Line;
  // The rectangle just carries the two end points, so its right or bottom may be smaller than its
  // left or top.
  op.Rect = {toPageX(x1), toPageY(y1), toPageX(x2), toPageY(y2)};
  op.Pen = pen;
  page().Ops.push_back(std::move(op));
}

void TlumenOutput::DrawFrame(const TlumenRect& rect, const TlumenPenStyle& pen) {
  TlumenPageOp op;
  op.Kind = TlumenOpKind::Frame;
  op.Rect = toPage(rect);
  op.Pen = pen;
  page().Ops.push_back(std::move(op));
}

void TlumenOutput::FillRect(const TlumenRect& rect, const TlumenBrushStyle& brush) {
  TlumenPageOp op;
  op.Kind = TlumenOpKind::Fill;
  op.Rect = toPage(rect);
  op.Brush = brush;
  page().Ops.push_back(std::move(op));
}

void TlumenOutput::DrawRectangle(const TlumenRect& rect, const TlumenPenStyle& pen,
                                 const TlumenBrushStyle& brush) {
  TlumenPageOp op;
  op.Kind = TlumenOpKind::Rectangle;
  op.Rect = toPage(rect);
  op.Pen = pen;
  op.Brush = brush;
  page().Ops.push_back(std::move(op));
}

// The clip is stored as an operation among the others, so its place in the sequence decides which
// drawing it affects.
void TlumenOutput::SetClipRect(const TlumenRect& rect) {
  TlumenPageOp op;
  op.Kind = TlumenOpKind::ClipSet;
  op.Rect = toPage(rect);
  page().Ops.push_back(std::move(op));
}

void TlumenOutput::ResetClipRect() {
  TlumenPageOp op;
  op.Kind = TlumenOpKind::ClipReset;
  page().Ops.push_back(std::move(op));
}

TlumenRect TlumenOutput::MeasureText(const std::string& text, int left, int top, int width,
                                     int /*height*/, const TlumenTextLayout& layout) const {
  if (text.empty()) return {left, top, 0, 0};
  const int l = toPageX(left), t = toPageY(top);
  // The right edge is converted first and the left subtracted, as toPage does in DrawText, so both
  // wrap at the same width despite rounding.
  const int w = toPageX(left + width) - l;
  const TlumenTextBlock block = LayoutText(measurer(), LayoutFont(layout), prepared(text), l, t,
                                           w, layout.HorzAlign, layout.WordWrap);
  const int bottom = Metrics == pmLogical ? t + block.Height : LogicalToDeviceY(t + block.Height);
  return {left, top, left + width, bottom};
}

int TlumenOutput::TextWidth(const std::string& text, const TlumenTextLayout& layout) const {
  if (text.empty()) return 0;
  const int w = int(std::lround(measurer().TextWidth(LayoutFont(layout), prepared(text))));
  return Metrics == pmLogical ? w : LogicalToDeviceX(w);
}

// This is the height of a single line in the font, whatever the text holds; wrapped text needs
// MeasureText.
int TlumenOutput::TextHeight(const std::string& text, const TlumenTextLayout& layout) const {
  if (text.empty()) return 0;
  const int h = int(std::lround(measurer().LineHeight(LayoutFont(layout))));
  return Metrics == pmLogical ? h : LogicalToDeviceY(h);
}

// Takes the used space off rect, so that calls in a row stack their paragraphs. With Top 100, a
// text 40 high and spacing 10, Top becomes 150; from the bottom with Bottom 1000, the text stands
// at 960 to 1000 and Bottom becomes 950. Returns false and leaves rect alone when the text is
// empty or does not fit.
bool TlumenOutput::DrawParagraph(const std::string& text, const TlumenParagraphLayout& layout,
                                 int spacing, TlumenRect& rect) {
  if (text.empty()) return false;
  const TlumenTextLayout tl = MakeTextLayout(layout.Color, layout.FontName, layout.FontSize,
                                             layout.FontStyle, layout.HorzAlign, vaTop, true);
  TlumenRect m = MeasureText(text, rect.Left, rect.Top, rect.Width(), rect.Height(), tl);
  if (m.Bottom > rect.Bottom) return false;
  if (layout.FromBottom) {
    const int h = m.Height();
    m.Bottom = rect.Bottom;
    m.Top = rect.Bottom - h;
  }
  DrawText(m, text, tl);
  if (layout.FromBottom)
    rect.Bottom = m.Top - spacing;
  else
    rect.Top = m.Bottom + spacing;
  return true;
}

std::string TlumenOutput::ReplaceTextVariables(const std::string& text) const {
  if (text.find('<') == std::string::npos) return text;
  std::string out = text;
  // A Clock set by the host replaces the system time, which gives repeatable output.
  const std::time_t now =
      Clock ? Clock() : std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm tm{};
  localtime_r(&now, &tm);
  ReplaceAll(out, "<Page>", std::to_string(CurrentPage()));
  ReplaceAll(out, "<Time>", fmt::sprintf("%d:%02d", tm.tm_hour, tm.tm_min));
  // tm_mon counts from 0 and tm_year from 1900, hence the additions.
  ReplaceAll(out, "<Date>", fmt::sprintf("%d.%02d.%04d", tm.tm_mday, tm.tm_mon + 1,
                                         tm.tm_year + 1900));
  ReplaceAll(out, "<Filename>", FileNamePart(FileName));
  ReplaceAll(out, "<Pathfilename>", FileName);
  return out;
}

void TlumenOutput::SyncPrinterSettings(bool fromPrinter) {
  // Filled with the job's values first, so a field that GetSettings leaves untouched keeps its
  // value. What comes back goes straight into the members, past the checks in the setters.
  TlumenPrinterSettings s{bin_,   Collate,    Copies,      Duplex,
                          paper_, paperHeight_, paperWidth_, Orientation};
  if (fromPrinter) {
    printer_->GetSettings(s);
    bin_ = s.Bin;
    Collate = s.Collate;
    Copies = s.Copies;
    Duplex = s.Duplex;
    Orientation = s.Orientation;
    paper_ = s.Paper;
    paperWidth_ = s.PaperWidth;
    paperHeight_ = s.PaperHeight;
  } else {
    printer_->SetSettings(s);
  }
}

void TlumenOutput::failure(const std::string& text) const {
  MessageBoxRequest box;
  box.caption = "Drucken";
  box.icon = mbiError;
  box.buttons = mbbOK;
  ShowMessageText(box, text);
}

bool TlumenOutput::Print() {
  SyncPrinterSettings(false);
  const int count = pages_.GetCount();
  if (count == 0) {
    failure("Das Dokument hat keine Seiten, es wurde nichts gedruckt.");
    return false;
  }
  int from = 0, to = count - 1;
  // The range applies only when both ends are set. It counts from 1 and is cut to the document: 2
  // to 20 in a document of 10 pages gives indexes 1 to 9, while 12 to 20 leaves from above to and
  // ends in the message below.
  if (pageFrom_ != -1 && pageTo_ != -1) {
    from = std::max(0, pageFrom_ - 1);
    to = std::min(count - 1, pageTo_ - 1);
  }
  if (from > to) {
    failure(FormatTemplate("Die Seiten %d bis %d liegen außerhalb des Dokuments (%d Seiten), "
                           "es wurde nichts gedruckt.",
                           pageFrom_, pageTo_, count));
    return false;
  }
  printer_->SetTitle(Title);
  std::string error;
  try {
    error = printer_->BeginDoc();
  } catch (const EAbort&) {
    // The user cancelled a question of the printer (the file of "PDF-Datei"): nothing to say.
    return false;
  }
  if (!error.empty()) {
    failure(error);
    return false;
  }
  // Created only after BeginDoc has succeeded, so EndDoc closes a started document, even if
  // drawing a page throws.
  struct EndGuard {
    TlumenPrinter& p;
    ~EndGuard() { p.EndDoc(); }
  } guard{*printer_};
  const int ox = printer_->PhysicalOffsetX(), oy = printer_->PhysicalOffsetY();
  // The sheet is given relative to the printable area, so its corner lies at the negative offsets:
  // with offsets of 50 it starts at -50, -50.
  const TlumenRect sheet{-ox, -oy, -ox + printer_->PhysicalWidth(),
                         -oy + printer_->PhysicalHeight()};
  for (int i = from; i <= to; ++i) {
    // BeginDoc already provides the first page, so a new one is needed just between pages.
    if (i > from) printer_->NewPage();
    printer_->DrawPage(*pages_.Get(i), sheet);
  }
  return true;
}

// Gives false when no handler is installed, otherwise whatever the handler returns.
bool TlumenOutput::Preview() {
  if (!previewHandler()) return false;
  return previewHandler()(*this);
}

}  // namespace tessera
