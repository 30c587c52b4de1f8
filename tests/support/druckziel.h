// Printing as the user prints: the print dialog answered with "PDF-Datei", the file question
// after it answered with a file, the PDF read back with poppler's tools, and the pages of the
// preview window as it shows them.
#pragma once

#include <QComboBox>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QPushButton>
#include <QProcess>

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <string>
#include <vector>

#include "planprint/lumenmetafile.h"
#include "planprint/ui/lumenmetafilectrl.h"
#include "planprint/ui/lumenpreview.h"
#include "planprint/ui/lumenprintdlg.h"

namespace tessera::druckziel {

// The print dialog: the printer "PDF-Datei", then OK.
inline int InPdfDatei(QDialog& d) {
  auto* dialog = dynamic_cast<TPrintDlg*>(&d);
  EXPECT_NE(dialog, nullptr) << d.windowTitle().toStdString();
  if (!dialog) return QDialog::Rejected;
  const int pdf = dialog->cbxPrinter->findText("PDF-Datei");
  EXPECT_GE(pdf, 0);
  dialog->cbxPrinter->setCurrentIndex(pdf);
  emit dialog->cbxPrinter->activated(pdf);
  dialog->btnOK->click();
  return d.result();
}

// What the file question showed.
struct Dateifrage {
  std::string ordner, vorschlag;
};

// The file question after it: notes its folder and proposed name, then answers with the file.
inline std::function<int(QDialog&)> Datei(const std::string& file, Dateifrage& gesehen) {
  return [file, &gesehen](QDialog& d) {
    auto* dialog = dynamic_cast<QFileDialog*>(&d);
    EXPECT_NE(dialog, nullptr) << d.windowTitle().toStdString();
    if (!dialog) return int(QDialog::Rejected);
    gesehen.ordner = dialog->directory().absolutePath().toStdString();
    const QStringList selected = dialog->selectedFiles();
    gesehen.vorschlag = selected.isEmpty() ? std::string()
                                           : QFileInfo(selected.front()).fileName().toStdString();
    dialog->selectFile(QString::fromStdString(file));
    d.accept();  // QFileDialog's own, through QDialog
    return dialog->result();
  };
}

inline std::string Werkzeug(const QString& program, const QStringList& args) {
  QProcess p;
  p.start(program, args);
  EXPECT_TRUE(p.waitForFinished(30000)) << program.toStdString();
  EXPECT_EQ(p.exitCode(), 0) << program.toStdString() << ": "
                             << p.readAllStandardError().toStdString();
  return p.readAllStandardOutput().toStdString();
}

inline int PdfSeiten(const std::string& pdf) {
  const std::string info = Werkzeug("pdfinfo", {QString::fromStdString(pdf)});
  const auto at = info.find("Pages:");
  return at == std::string::npos ? -1 : std::stoi(info.substr(at + 6));
}

// The text of one page (1-based).
inline std::string PdfSeite(const std::string& pdf, int page) {
  const QString n = QString::number(page);
  return Werkzeug("pdftotext", {"-layout", "-f", n, "-l", n, QString::fromStdString(pdf), "-"});
}

// The texts of every page the preview shows, stepping through it as the user does.
inline std::vector<std::vector<std::string>> VorschauSeiten(TPreviewWnd& preview) {
  preview.show();
  std::vector<std::vector<std::string>> pages;
  preview.cmdViewFirstPage->trigger();
  for (int last = -1; preview.PageIndex() != last; preview.cmdViewNextPage->trigger()) {
    last = preview.PageIndex();
    const TlumenPage* page = preview.pageControls[0]->Metafile();
    EXPECT_NE(page, nullptr);
    pages.push_back(page ? page->Texts() : std::vector<std::string>{});
  }
  return pages;
}

// Whether the text shows every word of `words` in this order, whatever the spacing.
inline bool ZeigtText(const std::string& text, const std::string& words) {
  auto squeeze = [](const std::string& s) {
    std::string out;
    for (char c : s)
      if (!std::isspace(static_cast<unsigned char>(c))) out += c;
    return out;
  };
  return squeeze(text).find(squeeze(words)) != std::string::npos;
}

}  // namespace tessera::druckziel
