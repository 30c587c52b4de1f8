// The printer wrapper of the print library: the printers, the bins and papers of the selected
// printer, its resolution and sheet geometry, the settings of a job in the printer's device
// mode, and the printer document. All wrappers act on the one printer system of the program,
// which the program installs (Qt and CUPS) and tests replace by a fake.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "planprint/lumentypes.h"

namespace tessera {

class TlumenPage;

struct TlumenPrinterSettings {
  int Bin = 0;
  bool Collate = false;
  std::uint16_t Copies = 1;
  TlumenDuplex Duplex = dupSimplex;
  int Paper = DMPAPER_A4;
  int PaperHeight = 2970;
  int PaperWidth = 2100;
  TlumenOrientation Orientation = ortPortrait;
  bool operator==(const TlumenPrinterSettings&) const = default;
};

// The settings of the selected printer in the platform's device-mode numbers.
struct TlumenDeviceMode {
  int DefaultSource = 0;
  int Collate = 0;      // 0, 1
  int Copies = 1;
  int Duplex = 1;       // 1 simplex, 2 vertical, 3 horizontal
  int Orientation = 1;  // 1 portrait, 2 landscape
  int PaperSize = DMPAPER_A4;
  int PaperWidth = 0, PaperLength = 0;  // tenths of a millimetre, for a user-defined size
  bool operator==(const TlumenDeviceMode&) const = default;
};

struct TlumenBin {
  int Number = 0;
  std::string Name;
};

struct TlumenPaper {
  int Number = 0;
  int Width = 0, Height = 0;  // tenths of a millimetre, portrait
};

// The program's printer object: what the operating system offers and the printer document.
class TlumenPrinterSystem {
 public:
  virtual ~TlumenPrinterSystem() = default;
  virtual std::vector<std::string> PrinterNames() const = 0;
  // The selected printer; -1 when none.
  virtual int PrinterIndex() const = 0;
  virtual void SelectPrinter(int index) = 0;
  virtual std::vector<TlumenBin> Bins() const = 0;
  virtual std::vector<TlumenPaper> Papers() const = 0;
  // The selected printer's default paper number; 0 when unknown.
  virtual int DefaultPaper() const = 0;
  virtual int ResolutionX() const = 0;
  virtual int ResolutionY() const = 0;
  virtual int PhysicalOffsetX() const = 0;
  virtual int PhysicalOffsetY() const = 0;
  virtual int PhysicalWidth() const = 0;
  virtual int PhysicalHeight() const = 0;
  virtual TlumenDeviceMode ReadDeviceMode() const = 0;
  virtual void WriteDeviceMode(const TlumenDeviceMode& mode) = 0;
  virtual void SetTitle(const std::string& title) = 0;
  // Starts the printer document; the German reason when it cannot start, else empty.
  virtual std::string BeginDoc() = 0;
  virtual void NewPage() = 0;
  // Stretches the page onto the rectangle in device pixels of the printer page.
  virtual void DrawPage(const TlumenPage& page, const TlumenRect& deviceRect) = 0;
  virtual void EndDoc() = 0;
};

// The installed printer system (never null): without one, a system with no printer.
TlumenPrinterSystem& PrinterSystem();
// Installs a system (nullptr: the one without printers) and returns the previous one; the
// caller keeps ownership.
TlumenPrinterSystem* InstallPrinterSystem(TlumenPrinterSystem* system);

class TlumenPrinter {
 public:
  TlumenPrinter();  // fills the lists

  int PrinterCount() const;
  std::string PrinterNames(int index) const;
  int PrinterIndex() const;
  // Selects the printer when the index is in range and refills the lists; else nothing.
  void SetPrinterIndex(int index);
  bool PrinterInstalled() const;

  int BinCount() const { return int(bins_.size()); }
  int Bins(int index) const;
  std::string BinNames(int index) const;
  int IndexOfBin(int number) const;
  // The number of the first bin of that name, compared without case; -1 when none.
  int BinByName(const std::string& name) const;

  int PaperCount() const { return int(papers_.size()); }
  int Papers(int index) const;
  int PaperWidths(int index) const;
  int PaperHeights(int index) const;
  // The user-defined size (256) is never found.
  int IndexOfPaper(int number) const;
  int DefaultPaper() const;

  // 300 dots per inch when no printer is installed.
  int ResolutionX() const;
  int ResolutionY() const;
  int PhysicalOffsetX() const;
  int PhysicalOffsetY() const;
  int PhysicalWidth() const;
  int PhysicalHeight() const;

  std::string BeginDoc();
  void EndDoc();
  void NewPage();
  void SetTitle(const std::string& title);
  void DrawPage(const TlumenPage& page, const TlumenRect& deviceRect);

  // Reads the selected printer's settings into s; without a printer s stays as it is.
  void GetSettings(TlumenPrinterSettings& s) const;
  // Writes s to the selected printer: a bin or paper it does not offer becomes bin 0 and the
  // printer's default paper (A4 when it offers no default).
  void SetSettings(const TlumenPrinterSettings& s);

  // Refills the bin and paper lists from the selected printer.
  void Refill();

 private:
  std::vector<TlumenBin> bins_;
  std::vector<TlumenPaper> papers_;
};

}  // namespace tessera
