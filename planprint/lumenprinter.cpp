/*
 * Forwards printer calls to the one installed printer system and translates job settings to and
 * from its device mode. Each wrapper holds its own copy of the selected printer's bins and papers,
 * filled by Refill on construction and on SetPrinterIndex; the index lookups and both settings
 * methods rely on these copies. The selection itself lives in the system and is shared by all
 * wrappers, so a selection made elsewhere needs a Refill here.
 */
#include "planprint/lumenprinter.h"

#include <algorithm>

#include "foundation/core/text.h"
#include "planprint/meldungen.h"

namespace tessera {

namespace {

// The printer object of a machine without printers.
class NoPrinterSystem : public TlumenPrinterSystem {
 public:
  std::vector<std::string> PrinterNames() const override { return {}; }
  int PrinterIndex() const override { return -1; }
  void SelectPrinter(int) override {}
  std::vector<TlumenBin> Bins() const override { return {}; }
  std::vector<TlumenPaper> Papers() const override { return {}; }
  int DefaultPaper() const override { return 0; }
  int ResolutionX() const override { return 300; }
  int ResolutionY() const override { return 300; }
  int PhysicalOffsetX() const override { return 0; }
  int PhysicalOffsetY() const override { return 0; }
  int PhysicalWidth() const override { return 0; }
  int PhysicalHeight() const override { return 0; }
  TlumenDeviceMode ReadDeviceMode() const override { return {}; }
  void WriteDeviceMode(const TlumenDeviceMode&) override {}
  void SetTitle(const std::string&) override {}
  // The non-empty reason tells the caller that no document was started.
  std::string BeginDoc() override { return msg::KeinDrucker; }
  void NewPage() override {}
  void DrawPage(const TlumenPage&, const TlumenRect&) override {}
  void EndDoc() override {}
};

// Not owned: the installed object must outlive its use through PrinterSystem, or be replaced
// first.
TlumenPrinterSystem* installed = nullptr;

// The two functions are inverses for 1, 2 and 3; any other device number reads as simplex.
int DuplexToDevice(TlumenDuplex d) { return d == dupHorizontal ? 3 : d == dupVertical ? 2 : 1; }
TlumenDuplex DuplexFromDevice(int v) {
  return v == 3 ? dupHorizontal : v == 2 ? dupVertical : dupSimplex;
}

}  // namespace

// Looked up on each call and not stored by the wrappers, so a newly installed system takes effect
// at once, though their lists stay as they were until Refill.
TlumenPrinterSystem& PrinterSystem() {
  static NoPrinterSystem none;
  return installed ? *installed : none;
}

TlumenPrinterSystem* InstallPrinterSystem(TlumenPrinterSystem* system) {
  TlumenPrinterSystem* old = installed;
  installed = system;
  return old;
}

TlumenPrinter::TlumenPrinter() { Refill(); }

int TlumenPrinter::PrinterCount() const { return int(PrinterSystem().PrinterNames().size()); }

std::string TlumenPrinter::PrinterNames(int index) const {
  const auto names = PrinterSystem().PrinterNames();
  return index >= 0 && index < int(names.size()) ? names[std::size_t(index)] : std::string();
}

int TlumenPrinter::PrinterIndex() const { return PrinterSystem().PrinterIndex(); }

// Changes the selection for the whole program. The refill must come after it, because the system
// reports bins and papers of the selected printer.
void TlumenPrinter::SetPrinterIndex(int index) {
  if (index < 0 || index >= PrinterCount()) return;
  PrinterSystem().SelectPrinter(index);
  Refill();
}

// Both tests are needed: printers may exist while none is selected.
bool TlumenPrinter::PrinterInstalled() const {
  return PrinterCount() > 0 && PrinterIndex() >= 0;
}

int TlumenPrinter::Bins(int index) const {
  return index >= 0 && index < BinCount() ? bins_[std::size_t(index)].Number : -1;
}

std::string TlumenPrinter::BinNames(int index) const {
  return index >= 0 && index < BinCount() ? bins_[std::size_t(index)].Name : std::string();
}

// Returns a position in the list, whereas BinByName returns the bin's number; with duplicates the
// first match wins.
int TlumenPrinter::IndexOfBin(int number) const {
  for (int i = 0; i < BinCount(); ++i)
    if (bins_[std::size_t(i)].Number == number) return i;
  return -1;
}

int TlumenPrinter::BinByName(const std::string& name) const {
  for (const TlumenBin& b : bins_)
    if (text::sameName(b.Name, name)) return b.Number;
  return -1;
}

int TlumenPrinter::Papers(int index) const {
  return index >= 0 && index < PaperCount() ? papers_[std::size_t(index)].Number : -1;
}

int TlumenPrinter::PaperWidths(int index) const {
  return index >= 0 && index < PaperCount() ? papers_[std::size_t(index)].Width : -1;
}

int TlumenPrinter::PaperHeights(int index) const {
  return index >= 0 && index < PaperCount() ? papers_[std::size_t(index)].Height : -1;
}

int TlumenPrinter::IndexOfPaper(int number) const {
  // Refused even if the printer lists it, so GetSettings takes a user-defined size from the device
  // mode and not from the list.
  if (number == DMPAPER_USER) return -1;
  for (int i = 0; i < PaperCount(); ++i)
    if (papers_[std::size_t(i)].Number == number) return i;
  return -1;
}

int TlumenPrinter::DefaultPaper() const { return PrinterSystem().DefaultPaper(); }

int TlumenPrinter::ResolutionX() const {
  return PrinterInstalled() ? PrinterSystem().ResolutionX() : 300;
}

int TlumenPrinter::ResolutionY() const {
  return PrinterInstalled() ? PrinterSystem().ResolutionY() : 300;
}

// Unlike the resolution, the sheet geometry has no fallback here; the system without printers
// reports 0 for all of it.
int TlumenPrinter::PhysicalOffsetX() const { return PrinterSystem().PhysicalOffsetX(); }
int TlumenPrinter::PhysicalOffsetY() const { return PrinterSystem().PhysicalOffsetY(); }
int TlumenPrinter::PhysicalWidth() const { return PrinterSystem().PhysicalWidth(); }
int TlumenPrinter::PhysicalHeight() const { return PrinterSystem().PhysicalHeight(); }

// An empty result means the document has started; otherwise it holds the reason.
std::string TlumenPrinter::BeginDoc() { return PrinterSystem().BeginDoc(); }
void TlumenPrinter::EndDoc() { PrinterSystem().EndDoc(); }
void TlumenPrinter::NewPage() { PrinterSystem().NewPage(); }
void TlumenPrinter::SetTitle(const std::string& title) { PrinterSystem().SetTitle(title); }

void TlumenPrinter::DrawPage(const TlumenPage& page, const TlumenRect& deviceRect) {
  PrinterSystem().DrawPage(page, deviceRect);
}

void TlumenPrinter::GetSettings(TlumenPrinterSettings& s) const {
  if (!PrinterInstalled()) return;
  const TlumenDeviceMode dm = PrinterSystem().ReadDeviceMode();
  s.Bin = dm.DefaultSource;
  s.Collate = dm.Collate == 1;
  // Clamped before narrowing: 70000 becomes 65535 instead of wrapping to 4464, and a negative
  // count becomes 0.
  s.Copies = std::uint16_t(std::clamp(dm.Copies, 0, 0xFFFF));
  s.Duplex = DuplexFromDevice(dm.Duplex);
  s.Orientation = dm.Orientation == 2 ? ortLandscape : ortPortrait;
  s.Paper = dm.PaperSize;
  // A listed paper takes its size from the list; the device mode's own width and length count only
  // when the number is not found.
  const int i = IndexOfPaper(dm.PaperSize);
  s.PaperWidth = i >= 0 ? PaperWidths(i) : dm.PaperWidth;
  s.PaperHeight = i >= 0 ? PaperHeights(i) : dm.PaperLength;
}

void TlumenPrinter::SetSettings(const TlumenPrinterSettings& s) {
  if (!PrinterInstalled()) return;
  // Starts from the current mode so that fields not set below, such as PaperWidth and PaperLength,
  // keep their values.
  TlumenDeviceMode dm = PrinterSystem().ReadDeviceMode();
  dm.DefaultSource = IndexOfBin(s.Bin) >= 0 ? s.Bin : 0;
  // A paper the printer lacks falls back to what it offers by default, else A4.
  int paper = s.Paper;
  if (IndexOfPaper(paper) < 0) paper = DefaultPaper();
  // Checked again because the default may be 0 for unknown, or a number not in the list. A4 is
  // then written without a further check.
  if (IndexOfPaper(paper) < 0) paper = DMPAPER_A4;
  dm.PaperSize = paper;
  dm.Duplex = DuplexToDevice(s.Duplex);
  dm.Collate = s.Collate ? 1 : 0;
  dm.Orientation = s.Orientation == ortLandscape ? 2 : 1;
  dm.Copies = s.Copies;
  PrinterSystem().WriteDeviceMode(dm);
}

// Clears first, so without a selected printer both lists end up empty and lookups return -1 or an
// empty name instead of the previous printer's data.
void TlumenPrinter::Refill() {
  bins_.clear();
  papers_.clear();
  if (!PrinterInstalled()) return;
  bins_ = PrinterSystem().Bins();
  papers_ = PrinterSystem().Papers();
}

}  // namespace tessera
