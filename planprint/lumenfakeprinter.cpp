/*
 * Plays a set of printers in memory, so that print code can run without a device and its calls can
 * be looked up afterwards. The queries answer from the selected printer or, without a valid
 * selection, from fixed fallbacks. The document calls print nothing: they append to Log in the
 * order they arrive, and DrawPage also records what was drawn in DrawnPages.
 */
#include "planprint/lumenfakeprinter.h"
#include "planprint/meldungen.h"

namespace tessera {

TFakePrinterSystem TFakePrinterSystem::Office() {
  TFakePrinterSystem s;
  Printer laser;
  laser.Name = "Laserdrucker Lehrerzimmer";
  laser.Bins = {{7, "Automatisch"}, {1, "Fach 1"}, {2, "Fach 2"}, {4, msg::ManuelleZufuhr}};
  for (int n : {DMPAPER_A4, DMPAPER_A3, DMPAPER_A5, DMPAPER_LETTER}) {
    // The sizes come from the shared paper table, which must know these four numbers, as the
    // result is used unchecked.
    const TlumenPaperSize* p = FindPaperSize(n);
    laser.Papers.push_back({p->Number, p->Width, p->Height});
  }
  laser.Mode.DefaultSource = 7;
  laser.Mode.Copies = 1;
  laser.Mode.PaperSize = DMPAPER_A4;
  Printer ink;
  ink.Name = "Tintendrucker Sekretariat";
  ink.Dpi = 300;
  ink.OffsetX = ink.OffsetY = 20;
  ink.Papers = {{DMPAPER_A4, 2100, 2970}};
  ink.Mode.PaperSize = DMPAPER_A4;
  s.Printers = {laser, ink};
  s.Selected = 0;
  return s;
}

// Null for a selection outside the list, which the queries below rely on. The pointer leads into
// Printers and is void once that vector is changed.
const TFakePrinterSystem::Printer* TFakePrinterSystem::Current() const {
  return Selected >= 0 && Selected < int(Printers.size()) ? &Printers[std::size_t(Selected)]
                                                           : nullptr;
}

std::vector<std::string> TFakePrinterSystem::PrinterNames() const {
  std::vector<std::string> out;
  for (const Printer& p : Printers) out.push_back(p.Name);
  return out;
}

std::vector<TlumenBin> TFakePrinterSystem::Bins() const {
  return Current() ? Current()->Bins : std::vector<TlumenBin>{};
}

std::vector<TlumenPaper> TFakePrinterSystem::Papers() const {
  return Current() ? Current()->Papers : std::vector<TlumenPaper>{};
}

int TFakePrinterSystem::DefaultPaper() const { return Current() ? Current()->DefaultPaper : 0; }
int TFakePrinterSystem::ResolutionX() const { return Current() ? Current()->Dpi : 300; }
int TFakePrinterSystem::ResolutionY() const { return Current() ? Current()->Dpi : 300; }
int TFakePrinterSystem::PhysicalOffsetX() const { return Current() ? Current()->OffsetX : 0; }
int TFakePrinterSystem::PhysicalOffsetY() const { return Current() ? Current()->OffsetY : 0; }

int TFakePrinterSystem::PhysicalWidth() const {
  const Printer* p = Current();
  if (!p) return 0;
  const TlumenPaperSize* size = FindPaperSize(p->Mode.PaperSize);
  // Orientation 2 swaps the sides. A paper number the table does not know counts as 2100 wide in
  // either orientation.
  const int mm10 = size ? (p->Mode.Orientation == 2 ? size->Height : size->Width) : 2100;
  // Tenths of a millimetre to dots, with 254 tenths to the inch, rounded down: 2100 at 300 dpi
  // gives 630000 / 254 = 2480.
  return mm10 * p->Dpi / 254;
}

int TFakePrinterSystem::PhysicalHeight() const {
  const Printer* p = Current();
  if (!p) return 0;
  const TlumenPaperSize* size = FindPaperSize(p->Mode.PaperSize);
  const int mm10 = size ? (p->Mode.Orientation == 2 ? size->Width : size->Height) : 2970;
  return mm10 * p->Dpi / 254;
}

TlumenDeviceMode TFakePrinterSystem::ReadDeviceMode() const {
  return Current() ? Current()->Mode : TlumenDeviceMode{};
}

void TFakePrinterSystem::WriteDeviceMode(const TlumenDeviceMode& mode) {
  // Repeats the range check because Current gives a const printer. Without a selection the mode is
  // dropped; otherwise later width and height queries follow it.
  if (Selected >= 0 && Selected < int(Printers.size())) Printers[std::size_t(Selected)].Mode = mode;
}

void TFakePrinterSystem::SetTitle(const std::string& title) { Log.push_back("title:" + title); }

std::string TFakePrinterSystem::BeginDoc() {
  // A preset error is returned before the count and the log change, so a refused start leaves no
  // trace in either.
  if (!BeginError.empty()) return BeginError;
  ++DocumentsStarted;
  Log.push_back("begin");
  return {};
}

void TFakePrinterSystem::NewPage() { Log.push_back("page"); }

void TFakePrinterSystem::DrawPage(const TlumenPage& page, const TlumenRect& deviceRect) {
  Log.push_back("draw");
  // Keeps the address of the page, so that entry is usable only while the caller's page lives.
  DrawnPages.push_back({&page, deviceRect, page.Texts()});
}

void TFakePrinterSystem::EndDoc() { Log.push_back("end"); }

}  // namespace tessera
