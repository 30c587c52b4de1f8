/*
 * Drives a print through one QPrinter, either to a CUPS printer or into a PDF file. Selecting a
 * target runs load(), which rebuilds bins, papers and the device mode; WriteDeviceMode() pushes a
 * changed mode back into the QPrinter through apply(). A print then runs BeginDoc(), DrawPage()
 * with NewPage() between the sheets, and EndDoc(), all sharing painter_, which exists only while a
 * document is open.
 */
#include "planprint/ui/lumenqtprinter.h"

#include <cups/cups.h>

#include <QPageSize>
#include <QPainter>
#include <QPrintEngine>
#include <QPrinterInfo>

#include "foundation/core/userservices.h"
#include "planprint/lumenmetafile.h"
#include "planprint/meldungen.h"
#include "planprint/ui/lumenpainter.h"

namespace tessera {

namespace {

// Qt's CUPS print engine takes further job options as key/value pairs under this key.
constexpr auto kCupsOptions = QPrintEngine::PrintEnginePropertyKey(0xfe00);

const char* const kPdfPrinter = "PDF-Datei";

struct KnownSource {
  const char* keyword;
  int number;
  const char* name;
};

// CUPS paper sources under the numbers and names the bins have had on Windows.
const KnownSource kSources[] = {
    {"auto", 7, "Automatisch"},       {"manual", 4, msg::ManuelleZufuhr},
    {"top", 1, msg::ObereZufuhr},        {"upper", 1, msg::ObereZufuhr},
    {"bottom", 2, msg::UntereZufuhr},    {"lower", 2, msg::UntereZufuhr},
    {"middle", 3, "Mittleres Fach"},  {"envelope", 5, "Umschlagzufuhr"},
    {"large-capacity", 11, "Großraumfach"},
};

// Appends one bin and one keyword for each paper source, in step, so that index i means the same
// source in both vectors; apply() relies on that. An unknown printer, or one without the
// attribute, leaves both as they were.
void ReadCupsSources(const std::string& printer, std::vector<TlumenBin>& bins,
                     std::vector<std::string>& keywords) {
  cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, printer.c_str(), nullptr);
  if (!dest) return;
  if (cups_dinfo_t* info = cupsCopyDestInfo(CUPS_HTTP_DEFAULT, dest)) {
    if (ipp_attribute_t* a =
            cupsFindDestSupported(CUPS_HTTP_DEFAULT, dest, info, CUPS_MEDIA_SOURCE)) {
      for (int i = 0; i < ippGetCount(a); ++i) {
        const char* kw = ippGetString(a, i, nullptr);
        if (!kw) continue;
        // Keywords outside the table get 256 plus their place, clear of the table's numbers, which
        // end at 11. A keyword "tray-2" in third place becomes number 258 with the name "Fach 2".
        TlumenBin bin{256 + i, kw};
        for (const KnownSource& k : kSources)
          if (std::string(kw) == k.keyword) bin = {k.number, k.name};
        if (std::string(kw).rfind("tray-", 0) == 0) bin.Name = "Fach " + std::string(kw + 5);
        bins.push_back(bin);
        keywords.emplace_back(kw);
      }
    }
    cupsFreeDestInfo(info);
  }
  cupsFreeDests(1, dest);
}

// Gives 0 for a size without a Windows paper number or in the range from DMPAPER_USER up; load()
// leaves such sizes out of the paper list.
int PaperNumber(const QPageSize& size) {
  const int id = size.windowsId();
  return id > 0 && id < DMPAPER_USER ? id : 0;
}

TlumenPaper PaperOf(int number, const QPageSize& size) {
  if (const TlumenPaperSize* known = FindPaperSize(number))
    return {number, known->Width, known->Height};
  // Sizes outside the table are converted to tenths of a millimetre. Adding 0.5 rounds: 98.4 mm
  // gives 984 even if the product falls just short of it, where plain truncation would give 983.
  const QSizeF mm = size.size(QPageSize::Millimeter);
  return {number, int(mm.width() * 10 + 0.5), int(mm.height() * 10 + 0.5)};
}

}  // namespace

TQtPrinterSystem::TQtPrinterSystem() {
  const QStringList names = QPrinterInfo::availablePrinterNames();
  for (const QString& n : names) names_.push_back(n.toStdString());
  // The default printer, else the file: a machine without printers still prints.
  const int def = int(names.indexOf(QPrinterInfo::defaultPrinterName()));
  // indexOf() gives -1 without a default printer, which becomes the first one. With no printers at
  // all, index 0 equals names_.size() and so means the PDF entry.
  index_ = names_.empty() ? 0 : std::max(0, def);
  load();
}

TQtPrinterSystem::~TQtPrinterSystem() {
  // An unfinished document is ended while printer_ still exists, since a QPainter needs its device
  // until end().
  if (painter_ && painter_->isActive()) painter_->end();
}

void TQtPrinterSystem::SetOutputFileName(const std::string& path) {
  outputFile_ = path;
  // Index 0 fits both cases: the PDF entry is alone in the list while a path is set, and after
  // clearing it the selection restarts at the first entry.
  index_ = 0;
  load();
}

std::vector<std::string> TQtPrinterSystem::PrinterNames() const {
  if (!outputFile_.empty()) return {kPdfPrinter};
  std::vector<std::string> all = names_;
  all.emplace_back(kPdfPrinter);
  return all;
}

bool TQtPrinterSystem::pdfSelected() const {
  // The PDF entry follows the real printers: with three of them it has index 3. An output file
  // overrides whatever the index says.
  return !outputFile_.empty() || index_ == int(names_.size());
}

void TQtPrinterSystem::SelectPrinter(int index) {
  if (index < 0 || index >= int(PrinterNames().size())) return;
  index_ = index;
  load();
}

// Capabilities and the current settings of the selected printer.
void TQtPrinterSystem::load() {
  bins_.clear();
  binKeywords_.clear();
  papers_.clear();
  defaultPaper_ = 0;
  mode_ = TlumenDeviceMode{};
  if (index_ < 0) return;
  if (pdfSelected()) {
    printer_.setOutputFormat(QPrinter::PdfFormat);
    if (!outputFile_.empty()) printer_.setOutputFileName(QString::fromStdString(outputFile_));
    for (const TlumenPaperSize& p : PaperSizeTable()) {
      const QPageSize size(QPageSize::id(p.Number));
      // Keeps only papers whose number survives the trip to Qt's page size and back, because
      // apply() selects the paper by that same number.
      if (size.isValid() && size.windowsId() == p.Number) papers_.push_back({p.Number, p.Width, p.Height});
    }
    defaultPaper_ = DMPAPER_A4;
  } else {
    const std::string& name = names_[std::size_t(index_)];
    // An empty name ends printing to a file, which an earlier PDF selection may have left set.
    printer_.setOutputFileName({});
    printer_.setOutputFormat(QPrinter::NativeFormat);
    printer_.setPrinterName(QString::fromStdString(name));
    const QPrinterInfo info = QPrinterInfo::printerInfo(QString::fromStdString(name));
    for (const QPageSize& size : info.supportedPageSizes())
      if (const int n = PaperNumber(size)) papers_.push_back(PaperOf(n, size));
    defaultPaper_ = PaperNumber(info.defaultPageSize());
    ReadCupsSources(name, bins_, binKeywords_);
  }
  // The mode is read from the QPrinter in numeric codes: duplex 1 is off, 2 long side, 3 short
  // side; orientation 1 is portrait, 2 landscape. apply() translates the same codes back, so both
  // places must agree.
  mode_.DefaultSource = bins_.empty() ? 0 : bins_.front().Number;
  mode_.Copies = printer_.copyCount();
  mode_.Collate = printer_.collateCopies() ? 1 : 0;
  const QPrinter::DuplexMode d = printer_.duplex();
  mode_.Duplex = d == QPrinter::DuplexLongSide ? 2 : d == QPrinter::DuplexShortSide ? 3 : 1;
  mode_.Orientation = printer_.pageLayout().orientation() == QPageLayout::Landscape ? 2 : 1;
  const int paper = PaperNumber(printer_.pageLayout().pageSize());
  // Without a numbered current paper the printer's default is used, and A4 if that has no number
  // either.
  mode_.PaperSize = paper ? paper : (defaultPaper_ ? defaultPaper_ : DMPAPER_A4);
}

void TQtPrinterSystem::WriteDeviceMode(const TlumenDeviceMode& mode) {
  mode_ = mode;
  apply();
}

void TQtPrinterSystem::apply() {
  // A number Qt has no size for leaves the printer's present paper in place.
  const QPageSize size(QPageSize::id(mode_.PaperSize));
  if (size.isValid()) printer_.setPageSize(size);
  printer_.setPageOrientation(mode_.Orientation == 2 ? QPageLayout::Landscape
                                                     : QPageLayout::Portrait);
  printer_.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
  printer_.setCopyCount(std::max(1, mode_.Copies));
  printer_.setCollateCopies(mode_.Collate == 1);
  printer_.setDuplex(mode_.Duplex == 2   ? QPrinter::DuplexLongSide
                     : mode_.Duplex == 3 ? QPrinter::DuplexShortSide
                                         : QPrinter::DuplexNone);
  // The source is passed on by its CUPS keyword, found at the index of the bin with the wanted
  // number. If no bin matches, as in the PDF case with its empty list, the option isn't touched.
  for (std::size_t i = 0; i < bins_.size(); ++i)
    if (bins_[i].Number == mode_.DefaultSource && printer_.printEngine())
      printer_.printEngine()->setProperty(
          kCupsOptions, QStringList{"media-source", QString::fromStdString(binKeywords_[i])});
}

int TQtPrinterSystem::ResolutionX() const { return printer_.resolution(); }
int TQtPrinterSystem::ResolutionY() const { return printer_.resolution(); }

QRect TQtPrinterSystem::paperPixels() const {
  return printer_.pageLayout().fullRectPixels(printer_.resolution());
}

QMargins TQtPrinterSystem::marginPixels() const {
  return printer_.pageLayout().marginsPixels(printer_.resolution());
}

int TQtPrinterSystem::PhysicalOffsetX() const { return marginPixels().left(); }
int TQtPrinterSystem::PhysicalOffsetY() const { return marginPixels().top(); }
int TQtPrinterSystem::PhysicalWidth() const { return paperPixels().width(); }
int TQtPrinterSystem::PhysicalHeight() const { return paperPixels().height(); }

// Returns an empty string on success and otherwise the message to show. Cancelling the file
// question is neither: it throws EAbort.
std::string TQtPrinterSystem::BeginDoc() {
  if (index_ < 0) return msg::KeinDrucker;
  if (pdfSelected() && outputFile_.empty()) {
    if (!AskPdfFile) return "Es ist keine PDF-Datei angegeben, es wurde nichts gedruckt.";
    const std::optional<std::string> file = AskPdfFile(title_);
    if (!file || file->empty()) throw EAbort();
    askedFile_ = *file;
    printer_.setOutputFileName(QString::fromStdString(askedFile_));
  }
  printer_.setDocName(QString::fromStdString(title_));
  // Must be set for DrawPage(), which adds the margins itself and so needs the painter to start at
  // the sheet's corner.
  printer_.setFullPage(true);
  painter_ = std::make_unique<QPainter>();
  if (!painter_->begin(&printer_)) {
    // Without a painter, NewPage(), DrawPage() and EndDoc() do nothing after a failed start.
    painter_.reset();
    if (pdfSelected())
      return FormatTemplate("Die PDF-Datei \"%s\" konnte nicht geschrieben werden.",
                            outputFile_.empty() ? askedFile_ : outputFile_);
    return FormatTemplate("Der Drucker \"%s\" konnte nicht gestartet werden.",
                          PrinterNames()[std::size_t(index_)]);
  }
  return {};
}

void TQtPrinterSystem::NewPage() {
  if (painter_ && !printer_.newPage())
    throw Exception("Der Drucker konnte keine neue Seite beginnen.");
}

void TQtPrinterSystem::DrawPage(const TlumenPage& page, const TlumenRect& r) {
  if (!painter_) return;
  // The painter's origin is the sheet's corner; the rectangle counts from the printable area.
  const QMargins m = marginPixels();
  // Only the position shifts, the size stays: with a left margin of 50 pixels, a rectangle from
  // 100 to 300 is painted from 150 with width 200.
  PaintPage(*painter_, page,
            QRectF(r.Left + m.left(), r.Top + m.top(), r.Right - r.Left, r.Bottom - r.Top));
}

void TQtPrinterSystem::EndDoc() {
  if (painter_) painter_->end();
  painter_.reset();
}

}  // namespace tessera
