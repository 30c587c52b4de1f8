// A printer system without hardware: printers with bins, papers and geometry as given, a
// device mode per printer, and a log of the printer document. Tests and the screens use it.
#pragma once

#include <string>
#include <vector>

#include "planprint/lumenmetafile.h"
#include "planprint/lumenprinter.h"

namespace tessera {

class TFakePrinterSystem : public TlumenPrinterSystem {
 public:
  struct Printer {
    std::string Name;
    std::vector<TlumenBin> Bins;
    std::vector<TlumenPaper> Papers;
    int DefaultPaper = DMPAPER_A4;
    int Dpi = 600;
    int OffsetX = 50, OffsetY = 50;  // device pixels
    TlumenDeviceMode Mode;
  };

  // One drawn page of the printer document.
  struct Drawn {
    const TlumenPage* Page = nullptr;
    TlumenRect Rect;
    std::vector<std::string> Texts;
  };

  // An office printer with two bins and the usual papers, and a second one without bins.
  static TFakePrinterSystem Office();

  std::vector<Printer> Printers;
  int Selected = -1;
  std::string BeginError;  // BeginDoc fails with this text when it is not empty

  // What the printer document did: "title:...", "begin", "page", "draw", "end".
  std::vector<std::string> Log;
  std::vector<Drawn> DrawnPages;
  int DocumentsStarted = 0;

  std::vector<std::string> PrinterNames() const override;
  int PrinterIndex() const override { return Selected; }
  void SelectPrinter(int index) override { Selected = index; }
  std::vector<TlumenBin> Bins() const override;
  std::vector<TlumenPaper> Papers() const override;
  int DefaultPaper() const override;
  int ResolutionX() const override;
  int ResolutionY() const override;
  int PhysicalOffsetX() const override;
  int PhysicalOffsetY() const override;
  int PhysicalWidth() const override;
  int PhysicalHeight() const override;
  TlumenDeviceMode ReadDeviceMode() const override;
  void WriteDeviceMode(const TlumenDeviceMode& mode) override;
  void SetTitle(const std::string& title) override;
  std::string BeginDoc() override;
  void NewPage() override;
  void DrawPage(const TlumenPage& page, const TlumenRect& deviceRect) override;
  void EndDoc() override;

 private:
  const Printer* Current() const;
};

// Installs a fake printer system for its lifetime.
class ScopedFakePrinter {
 public:
  explicit ScopedFakePrinter(TFakePrinterSystem system) : system_(std::move(system)) {
    old_ = InstallPrinterSystem(&system_);
  }
  ~ScopedFakePrinter() { InstallPrinterSystem(old_); }
  ScopedFakePrinter(const ScopedFakePrinter&) = delete;
  ScopedFakePrinter& operator=(const ScopedFakePrinter&) = delete;
  TFakePrinterSystem& operator*() { return system_; }
  TFakePrinterSystem* operator->() { return &system_; }

 private:
  TFakePrinterSystem system_;
  TlumenPrinterSystem* old_ = nullptr;
};

}  // namespace tessera
