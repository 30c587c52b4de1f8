/*
 * Tests the conversion of Windows filter strings to Qt's form, and the file and folder questions
 * as the user would see them. The fixture makes a temporary folder with one plan file and names it
 * as the document folder. Run then puts a modal runner in place of the user: it notes the dialog's
 * folder, selection and date text, and accepts or cancels before the asking function returns.
 */
#include "foundation/ui/filedialogs.h"

#include <QAbstractProxyModel>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLocale>
#include <QTest>
#include <gtest/gtest.h>

#include "foundation/tempdir.h"
#include "modal_hooks.h"

namespace tessera {

namespace {

TEST(FileFilter, WindowsFiltersBecomeQtFilters) {
  struct Case { const char* in; const char* out; };
  // Label and pattern alternate between the bars. A pattern goes in brackets after its label
  // unless the label already has it, semicolons become spaces, and *.* becomes *, which also
  // matches names without a dot.
  const Case cases[] = {
      {"Textdateien (*.txt)|*.txt|Alle Dateien|*.*", "Textdateien (*.txt);;Alle Dateien (*)"},
      {"Plandateien|*.tsr;*.tsb", "Plandateien (*.tsr *.tsb)"},
      {"", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(tessera::ui::qtFileFilter(c.in).toStdString(), c.out) << c.in;
}

// What a file dialog showed when it was run, and the answer it was given.
struct SeenDialog {
  QString folder, selected, dateText;
};

class FileDialogs : public ::testing::Test {
 protected:
  FileDialogs() {
    QFile f(plan());
    f.open(QIODevice::WriteOnly);
    f.write("Plan");
    f.close();
    // The function captures this, so it must not outlive the fixture. The destructor puts the old
    // one back while dir still exists.
    old_ = ui::setDocumentFolder([this] { return QString::fromStdString(dir.path()); });
  }
  ~FileDialogs() override { ui::setDocumentFolder(std::move(old_)); }
  QString plan() const { return QString::fromStdString(dir / "Lindenhain.tsr"); }

  // Runs ask with a modal runner that notes what the dialog shows (with the plan's date when
  // asked) and answers `answer`.
  template <class Ask>
  QString Run(SeenDialog& seen, const QString& answer, bool dates, Ask ask) {
    // An empty answer cancels the dialog, any other is selected and accepted. seen is filled while
    // the dialog is open and read by the test after ask has returned.
    ScopedModalRunner runner({[&](QDialog& d) {
                                auto& fd = dynamic_cast<QFileDialog&>(d);
                                seen.folder = fd.directory().absolutePath();
                                seen.selected = fd.selectedFiles().value(0);
                                // The list fills in the background.
                                QAbstractProxyModel* view = fd.proxyModel();
                                EXPECT_NE(view, nullptr);
                                // EXPECT_NE does not end the lambda, so the pointer is tested
                                // again before use.
                                if (view && dates) {
                                  auto* files = static_cast<QFileSystemModel*>(view->sourceModel());
                                  // Column 3 of QFileSystemModel is the modification date.
                                  const QModelIndex at = files->index(plan(), 3);
                                  // The model reads file details in another thread. Waiting here
                                  // keeps the event loop running until the date has arrived.
                                  EXPECT_TRUE(QTest::qWaitFor(
                                      [&] { return !files->data(at).toString().isEmpty(); }));
                                  // Read through the proxy, because that is the text the list
                                  // shows; the source model's own text may differ.
                                  seen.dateText = view->mapFromSource(at).data().toString();
                                }
                                if (answer.isEmpty()) {
                                  fd.reject();
                                } else {
                                  fd.selectFile(answer);
                                  // accept is protected in QFileDialog but public in QDialog, and
                                  // the virtual call still reaches the file dialog's version.
                                  d.accept();  // QFileDialog's own, through QDialog
                                }
                                return fd.result();
                              },
                              {}});
    return ask();
  }

  TempDir dir;

 private:
  std::function<QString()> old_;
};

TEST_F(FileDialogs, StartInThePlansFolderAndShowGermanDates) {
  // A fresh session has the C locale, which Qt's own file list would show ("17 Dec 2026").
  const QString german =
      QLocale().toString(QFileInfo(plan()).lastModified(), QLocale::ShortFormat);
  // Makes sure the default locale writes dates with dots. Under the C locale the comparison at the
  // end would prove nothing about German dates.
  ASSERT_TRUE(german.contains('.')) << german.toStdString();
  const QString folder = QString::fromStdString(dir.path());
  SeenDialog seen;
  const QString pdf = folder + "/Kursliste.pdf";
  EXPECT_EQ(Run(seen, pdf, true,
                [&] {
                  return ui::askSaveFileName(nullptr, "Drucken in PDF-Datei", "Kursliste.pdf",
                                             "PDF-Dateien (*.pdf)|*.pdf", "pdf");
                }),
            pdf);
  // No folder was passed in, so this one came from the function set by the fixture.
  EXPECT_EQ(seen.folder, folder);
  EXPECT_EQ(QFileInfo(seen.selected).fileName(), "Kursliste.pdf");
  EXPECT_EQ(seen.dateText, german);

  // A folder of its own wins; a cancel gives nothing.
  SeenDialog other;
  const QString sub = folder + "/Archiv";
  // The folder has to exist for the dialog to open in it.
  QDir().mkpath(sub);
  EXPECT_EQ(Run(other, {}, false, [&] { return ui::askFolder(nullptr, "Ordner wählen", sub); }),
            QString());
  EXPECT_EQ(other.folder, sub);
}

}  // namespace

}  // namespace tessera
