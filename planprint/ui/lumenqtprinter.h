// The program's printer system on Qt and CUPS: the printers CUPS knows, their papers from Qt
// and their paper sources (bins) from the CUPS library, the entry "PDF-Datei" after them, and
// the printer document painted with QPainter. "PDF-Datei" asks for the file when a print
// starts, unless an output file is set.
#pragma once

#include <QPrinter>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "planprint/lumenprinter.h"

class QPainter;

namespace tessera {

class TQtPrinterSystem : public TlumenPrinterSystem {
 public:
  TQtPrinterSystem();
  ~TQtPrinterSystem() override;

  // Prints into this PDF file rather than onto a printer, with "PDF-Datei" as the only
  // printer; empty: every printer again.
  void SetOutputFileName(const std::string& path);
  // Asks for the PDF file of a print to "PDF-Datei", given the document's title; nullopt when
  // the user cancels. Without it such a print is refused.
  std::function<std::optional<std::string>(const std::string& title)> AskPdfFile;

  std::vector<std::string> PrinterNames() const override;
  int PrinterIndex() const override { return index_; }
  void SelectPrinter(int index) override;
  std::vector<TlumenBin> Bins() const override { return bins_; }
  std::vector<TlumenPaper> Papers() const override { return papers_; }
  int DefaultPaper() const override { return defaultPaper_; }
  int ResolutionX() const override;
  int ResolutionY() const override;
  int PhysicalOffsetX() const override;
  int PhysicalOffsetY() const override;
  int PhysicalWidth() const override;
  int PhysicalHeight() const override;
  TlumenDeviceMode ReadDeviceMode() const override { return mode_; }
  void WriteDeviceMode(const TlumenDeviceMode& mode) override;
  void SetTitle(const std::string& title) override { title_ = title; }
  std::string BeginDoc() override;
  void NewPage() override;
  void DrawPage(const TlumenPage& page, const TlumenRect& deviceRect) override;
  void EndDoc() override;

 private:
  bool pdfSelected() const;
  void load();
  void apply();
  QRect paperPixels() const;
  QMargins marginPixels() const;

  QPrinter printer_{QPrinter::HighResolution};
  std::unique_ptr<QPainter> painter_;
  std::vector<std::string> names_;
  int index_ = -1;
  std::string outputFile_;  // set by the program: the only target
  std::string askedFile_;   // asked for this print
  std::string title_;
  std::vector<TlumenBin> bins_;
  std::vector<std::string> binKeywords_;  // the CUPS media-source of each bin
  std::vector<TlumenPaper> papers_;
  int defaultPaper_ = 0;
  TlumenDeviceMode mode_;
};

}  // namespace tessera
