// Real PDF files written through QPrinter, read back with poppler's tools.
#include <QProcess>
#include <gtest/gtest.h>

#include "foundation/tempdir.h"
#include "planprint/lumengridoutput.h"
#include "planprint/lumensample.h"
#include "planprint/ui/lumenpainter.h"
#include "planprint/ui/lumenqtprinter.h"

namespace tessera {

namespace {

// The checks are EXPECT because the ASSERT macros of gtest return without a value and cannot be
// used in a function that returns a string. After a failure the caller still gets whatever output
// there was.
std::string RunPdfTool(const QString& program, const QStringList& args) {
  QProcess p;
  p.start(program, args);
  EXPECT_TRUE(p.waitForFinished(30000)) << program.toStdString();
  EXPECT_EQ(p.exitCode(), 0) << program.toStdString() << ": " << p.readAllStandardError().toStdString();
  return p.readAllStandardOutput().toStdString();
}

int PdfPageCount(const std::string& pdf) {
  const std::string info = RunPdfTool("pdfinfo", {QString::fromStdString(pdf)});
  const auto at = info.find("Pages:");
  return at == std::string::npos ? -1 : std::stoi(info.substr(at + 6));
}

// Pages count from 1 here, as in poppler, whereas Metafiles() counts from 0. The -layout option
// keeps texts in their places on the page, so cells of one row stay on one line.
std::string PageText(const std::string& pdf, int page) {
  const QString n = QString::number(page);
  return RunPdfTool("pdftotext", {"-layout", "-f", n, "-l", n, QString::fromStdString(pdf), "-"});
}

// Installs Qt's text measurer and printer system in place of the global ones. Both installers
// return the previous pointer. The destructor body restores those before measurer_ and printers_
// are destroyed, so no global pointer is left to a dead object.
class LumenPdf : public ::testing::Test {
 protected:
  LumenPdf() {
    oldMeasurer_ = InstallTextMeasurer(&measurer_);
    printers_ = std::make_unique<TQtPrinterSystem>();
    printers_->SetOutputFileName(dir_ / "druck.pdf");
    oldPrinters_ = InstallPrinterSystem(printers_.get());
  }
  ~LumenPdf() override {
    InstallPrinterSystem(oldPrinters_);
    InstallTextMeasurer(oldMeasurer_);
  }
  std::string pdf() const { return dir_ / "druck.pdf"; }

  TempDir dir_;
  TQtTextMeasurer measurer_;
  std::unique_ptr<TQtPrinterSystem> printers_;

 private:
  const TlumenTextMeasurer* oldMeasurer_ = nullptr;
  TlumenPrinterSystem* oldPrinters_ = nullptr;
};

}  // namespace

TEST_F(LumenPdf, ThreePageTableHasItsRowsAndCaptionsOnEachPage) {
  TlumenOutput out;
  EXPECT_EQ(out.PrinterName(), "PDF-Datei");
  EXPECT_EQ(out.Paper(), DMPAPER_A4);
  out.Title = "Schülerliste";
  // Everything drawn between BeginDoc and EndDoc is recorded as pages. Print then sends the
  // finished recording to the PDF, which is why the pages can be counted both in the metafiles and
  // in the file.
  out.BeginDoc();
  RecordSampleTable(out, 120);
  out.EndDoc();
  ASSERT_EQ(out.Metafiles().GetCount(), 3);
  ASSERT_TRUE(out.Print());
  ASSERT_EQ(PdfPageCount(pdf()), 3);
  std::vector<std::string> pages;
  for (int p = 1; p <= 3; ++p) pages.push_back(PageText(pdf(), p));
  // The table's title belongs to the first page alone, while the column captions and the footer
  // with the page number return on all three.
  EXPECT_NE(pages[0].find("Schülerliste Klasse 7a"), std::string::npos);
  EXPECT_EQ(pages[1].find("Schülerliste Klasse 7a"), std::string::npos);
  for (int p = 0; p < 3; ++p) {
    EXPECT_NE(pages[std::size_t(p)].find("Geburtsdatum"), std::string::npos) << p;
    EXPECT_NE(pages[std::size_t(p)].find("Seite " + std::to_string(p + 1)), std::string::npos);
  }
  // Every row is printed once, on the page that recorded it.
  for (int p = 0; p < 3; ++p)
    for (const std::string& t : out.Metafiles().Get(p)->Texts())
      if (t == SampleStudentRow(0)[1] || t == "Çelik" || t == "Krämer")
        EXPECT_NE(pages[std::size_t(p)].find(t), std::string::npos) << t;
  ASSERT_GT(SampleStudentRow(119).size(), 3u);
  // Rows count from 0, so 119 is the last of the 120. Its fourth column must be on page three,
  // which shows that no row was lost at the end.
  const std::string last = SampleStudentRow(119)[3];
  EXPECT_NE(pages[2].find(last), std::string::npos);
}

TEST_F(LumenPdf, PagedGridPrintsEachBandDownItsRows) {
  TlumenOutput out;
  out.BeginDoc();
  RecordSampleGrid(out);
  out.EndDoc();
  ASSERT_EQ(out.Metafiles().GetCount(), 4);
  ASSERT_TRUE(out.Print());
  ASSERT_EQ(PdfPageCount(pdf()), 4);
  // The grid is wider and longer than a page. Pages 1 and 2 carry the first week from top to
  // bottom, and pages 3 and 4 follow with the second, so "Exkursion" is absent from page 1 and
  // found on page 4.
  const std::string p1 = PageText(pdf(), 1), p2 = PageText(pdf(), 2), p3 = PageText(pdf(), 3),
                    p4 = PageText(pdf(), 4);
  EXPECT_NE(p1.find("1. Woche"), std::string::npos);
  EXPECT_NE(p1.find("MÜL"), std::string::npos);
  EXPECT_EQ(p1.find("Exkursion"), std::string::npos);
  EXPECT_NE(p2.find("Projekttag"), std::string::npos);  // continued below the break
  EXPECT_NE(p3.find("2. Woche"), std::string::npos);
  EXPECT_NE(p3.find("THI"), std::string::npos);
  EXPECT_NE(p4.find("Exkursion"), std::string::npos);
  EXPECT_NE(p4.find("Seite 4"), std::string::npos);
}

TEST_F(LumenPdf, LandscapeJobGivesLandscapePages) {
  TlumenOutput out;
  // Set before BeginDoc, so that the recorded page already has the turned format.
  out.Orientation = ortLandscape;
  out.BeginDoc();
  out.DrawText({200, 200, 2000, 400}, "Querformat",
               MakeTextLayout(clBlack, "Arial", 12, 0, haLeft, vaTop, false));
  out.EndDoc();
  ASSERT_TRUE(out.Print());
  const std::string info = RunPdfTool("pdfinfo", {QString::fromStdString(pdf())});
  // A4 lying on its side is 297 by 210 mm; at 72 points to 25.4 mm that is about 842 by 595
  // points.
  EXPECT_NE(info.find("842 x 595 pts"), std::string::npos) << info;
  EXPECT_NE(PageText(pdf(), 1).find("Querformat"), std::string::npos);
}

TEST(LumenQtMeasurer, MeasuresRealFontsInTenthsOfAMillimetre) {
  TQtTextMeasurer m;
  const TlumenFont arial{"Arial", 10};
  const double h = m.LineHeight(arial);
  // 10 pt are 10/72 inch, or 3.53 mm, which makes 35.3 in tenths of a millimetre. The upper limit
  // of 50 leaves room for the line spacing of whichever font is found.
  EXPECT_GT(h, 35);  // a 10 pt line is a little over 3.5 mm
  EXPECT_LT(h, 50);
  EXPECT_GT(m.TextWidth(arial, "MMMM"), m.TextWidth(arial, "iiii"));
  // Twice the size should give twice the width. The tolerance of 2 allows for 0.2 mm of rounding
  // in the font's metrics.
  EXPECT_NEAR(m.TextWidth({"Arial", 20}, "Stundenplan"), 2 * m.TextWidth(arial, "Stundenplan"),
              2.0);
  EXPECT_GT(m.TextWidth({"Arial", 10, fsBold}, "Stundenplan"), m.TextWidth(arial, "Stundenplan"));
}

}  // namespace tessera
