/*
 * Checks the wrapper that reads printers, bins and papers from an installed printer system and
 * translates settings to and from its device mode. Selecting a printer refills the bin, paper and
 * resolution data; GetSettings and SetSettings then work on that selection, replacing what the
 * printer does not offer. The printer system is installed globally, and the fixture provides one
 * with two printers whose data the tests change directly.
 */
#include "planprint/lumenprinter.h"

#include "print_fixture.h"

namespace tessera {

using LumenPrinter = PrintTest;

TEST_F(LumenPrinter, ListsThePrintersAndTheSelectedPrintersBinsAndPapers) {
  TlumenPrinter p;
  EXPECT_EQ(p.PrinterCount(), 2);
  EXPECT_EQ(p.PrinterNames(1), "Tintendrucker Sekretariat");
  EXPECT_EQ(p.PrinterNames(-1), "");
  EXPECT_EQ(p.BinCount(), 4);
  // Lists are read by index, while bins and papers are identified by number; the IndexOf calls go
  // from number to index. A failed lookup gives -1 or an empty name, so callers must check before
  // using the result.
  EXPECT_EQ(p.Bins(1), 1);
  EXPECT_EQ(p.BinNames(3), "Manuelle Zufuhr");
  EXPECT_EQ(p.IndexOfBin(2), 2);
  EXPECT_EQ(p.IndexOfBin(5), -1);
  // Names are matched without regard to case, and the result is the bin's number, not its index.
  EXPECT_EQ(p.BinByName("FACH 2"), 2);
  EXPECT_EQ(p.BinByName("Fach 3"), -1);
  EXPECT_EQ(p.Bins(-1), -1);
  EXPECT_EQ(p.IndexOfPaper(DMPAPER_A3), 1);
  EXPECT_EQ(p.PaperWidths(1), 2970);
  EXPECT_EQ(p.IndexOfPaper(DMPAPER_USER), -1);
  EXPECT_EQ(p.ResolutionX(), 600);
}

TEST_F(LumenPrinter, SelectingRefillsAndAnIndexOutOfRangeChangesNothing) {
  TlumenPrinter p;
  // There are only indices 0 and 1, so the selection and its lists stay those of the first
  // printer.
  p.SetPrinterIndex(2);
  EXPECT_EQ(p.PrinterIndex(), 0);
  EXPECT_EQ(p.BinCount(), 4);
  p.SetPrinterIndex(1);
  EXPECT_EQ(p.PrinterIndex(), 1);
  EXPECT_EQ(p.BinCount(), 0);
  EXPECT_EQ(p.PaperCount(), 1);
  EXPECT_EQ(p.ResolutionX(), 300);
}

TEST_F(LumenPrinter, WithoutPrinterNothingIsReadOrWritten) {
  InstallPrinterSystem(nullptr);
  TlumenPrinter p;
  EXPECT_EQ(p.PrinterCount(), 0);
  EXPECT_EQ(p.ResolutionY(), 300);
  TlumenPrinterSettings s;
  s.Copies = 4;
  // The structure is left as it is, so a caller keeps its own defaults when there is no printer.
  // BeginDoc reports the same situation through a non-empty error text.
  p.GetSettings(s);
  EXPECT_EQ(s.Copies, 4);
  p.SetSettings(s);
  EXPECT_FALSE(p.BeginDoc().empty());
  // Puts the fixture's system back, because the installed pointer is global.
  InstallPrinterSystem(&*printer);
}

TEST_F(LumenPrinter, SettingsMapToTheDeviceMode) {
  TlumenPrinter p;
  TlumenPrinterSettings s;
  s.Bin = 2;
  s.Collate = true;
  s.Copies = 3;
  s.Duplex = dupHorizontal;
  s.Orientation = ortLandscape;
  s.Paper = DMPAPER_A3;
  p.SetSettings(s);
  const TlumenDeviceMode& m = printer->Printers[0].Mode;
  EXPECT_EQ(m, (TlumenDeviceMode{2, 1, 3, 3, 2, DMPAPER_A3, 0, 0}));
  TlumenPrinterSettings back;
  p.GetSettings(back);
  EXPECT_EQ(back.Bin, 2);
  EXPECT_TRUE(back.Collate);
  EXPECT_EQ(back.Duplex, dupHorizontal);
  EXPECT_EQ(back.Orientation, ortLandscape);
  // The size in the device mode is 0 by 0, yet A3 is read back in full: for a listed paper the
  // dimensions do not come from the mode.
  EXPECT_EQ(back.PaperWidth, 2970);
  EXPECT_EQ(back.PaperHeight, 4200);
}

TEST_F(LumenPrinter, MissingBinAndPaperFallBackToWhatThePrinterOffers) {
  struct Case {
    int paper, defaultPaper, written;
  };
  // Papers offered: A4, A3, A5, Letter.
  const Case cases[] = {{DMPAPER_EXECUTIVE, DMPAPER_A5, DMPAPER_A5},
                        {DMPAPER_USER, DMPAPER_LETTER, DMPAPER_LETTER},
                        {DMPAPER_USER, DMPAPER_EXECUTIVE, DMPAPER_A4},
                        {DMPAPER_USER, 0, DMPAPER_A4},
                        {DMPAPER_A3, DMPAPER_A5, DMPAPER_A3}};
  for (const Case& c : cases) {
    printer->Printers[0].DefaultPaper = c.defaultPaper;
    TlumenPrinter p;
    TlumenPrinterSettings s;
    s.Paper = c.paper;
    // The printer has no bin 9, so source 0 is written instead.
    s.Bin = 9;
    p.SetSettings(s);
    EXPECT_EQ(printer->Printers[0].Mode.PaperSize, c.written) << c.paper << " " << c.defaultPaper;
    EXPECT_EQ(printer->Printers[0].Mode.DefaultSource, 0);
  }
}

TEST_F(LumenPrinter, UserDefinedPaperReadsTheDeviceModeSize) {
  printer->Printers[0].Mode.PaperSize = DMPAPER_USER;
  printer->Printers[0].Mode.PaperWidth = 1000;
  printer->Printers[0].Mode.PaperLength = 1500;
  // 7 is not a known duplex value and is read as single-sided instead of being passed on.
  printer->Printers[0].Mode.Duplex = 7;
  TlumenPrinter p;
  TlumenPrinterSettings s;
  p.GetSettings(s);
  EXPECT_EQ(s.Paper, DMPAPER_USER);
  EXPECT_EQ(s.PaperWidth, 1000);
  EXPECT_EQ(s.PaperHeight, 1500);
  EXPECT_EQ(s.Duplex, dupSimplex);
}

// Sizes are in tenths of a millimetre, upright. The user-defined paper has no entry, so callers
// must expect null. The table needs no printer, hence no fixture.
TEST(LumenPaperTable, KnowsTheCommonPapers) {
  ASSERT_NE(FindPaperSize(DMPAPER_A4), nullptr);
  EXPECT_EQ(FindPaperSize(DMPAPER_A4)->Height, 2970);
  EXPECT_EQ(FindPaperSize(DMPAPER_LETTER)->Width, 2159);
  EXPECT_EQ(FindPaperSize(DMPAPER_USER), nullptr);
  EXPECT_EQ(FindPaperSize(0), nullptr);
}

}  // namespace tessera
