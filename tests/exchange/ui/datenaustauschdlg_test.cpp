/*
 * Checks the import and export dialogs by setting their widgets directly and clicking OK, without
 * running an event loop. Each dialog is built on a settings struct that gives it starting values
 * and takes the choices back once OK accepts. A key-value store and the string behind OptionDatei
 * can carry choices past the dialog's life. The settings are filled in before the dialog is
 * constructed and have to outlive it.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <zip.h>

#include "exchange/ui/datenaustauschdlg.h"
#include "foundation/core/userservices.h"
#include "foundation/settings/kvstorage.h"
#include "foundation/tempdir.h"
#include "planprint/ui/programmstart.h"

namespace tessera {
namespace {

TEST(ImportDialog, PagesOkStateAndAPackageWithoutXmlKeepTheDialogOpen) {
  ScriptedUserServices s;
  TProgrammStart programm("", &s);
  TImportEinstellungen e;
  TImportDialog dlg(e, nullptr);
  EXPECT_EQ(dlg.windowTitle(), "Importieren");
  EXPECT_FALSE(dlg.btnOK->isEnabled());
  dlg.edtDateiname->setText("Transfer.txt");
  EXPECT_TRUE(dlg.btnOK->isEnabled());
  // A file name alone is not enough: with these two boxes off OK goes grey again, and ticking
  // Sperrungen does not bring it back.
  dlg.cbxVeranstaltungen->setChecked(false);
  dlg.cbxStammdaten->setChecked(false);
  dlg.cbxSperrungen->setChecked(true);
  EXPECT_FALSE(dlg.btnOK->isEnabled());
  dlg.cbxDateityp->setCurrentIndex(5);
  EXPECT_EQ(dlg.pages->currentWidget()->objectName(), "LUSD");

  TempDir dir;
  const std::string paket = dir / "Paket.ese";
  int err = 0;
  zip_t* z = zip_open(paket.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
  // libzip does not copy this buffer, and the 0 as last argument tells it not to free it. The
  // bytes are read at zip_close, so they have to live until then.
  static const char text[] = "x";
  zip_file_add(z, "a.txt", zip_source_buffer(z, text, 1, 0), 0);
  zip_close(z);
  dlg.cbxDateityp->setCurrentIndex(3);
  EXPECT_EQ(dlg.pages->currentWidget()->objectName(), "ESTAT");
  dlg.edtDateiname->setText(QString::fromStdString(paket));
  dlg.btnOK->click();
  EXPECT_NE(dlg.result(), QDialog::Accepted);
  ASSERT_EQ(s.MessageBoxes().size(), 1u);
  EXPECT_EQ(s.MessageBoxes()[0].caption, "Statistik");
  EXPECT_EQ(e.Importtyp, 0);  // nothing stored
}

// What the user chose comes back after a restart: fresh settings, the same store and option.
TEST(ImportDialog, EveryBoxBothRadioGroupsAndTheFileOptionOutliveARestart) {
  TkvStorage store;
  std::string option;
  {
    // The inner block ends the first dialog and its settings, so only store and option can carry
    // the choices to the second one.
    TImportEinstellungen e;
    e.OptionDatei = &option;
    TImportDialog dlg(e, &store);
    dlg.cbxDateityp->setCurrentIndex(5);
    dlg.edtDateiname->setText("/daten/lusd.txt");
    dlg.lusd[1]->setChecked(true);
    dlg.lusd[3]->setChecked(true);
    dlg.schluesseltyp[2]->setChecked(true);
    dlg.trennzeichen[1]->setChecked(true);
    ASSERT_TRUE(dlg.btnOK->isEnabled());
    dlg.btnOK->click();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
  }
  EXPECT_EQ(option, "/daten/lusd.txt");
  option = "/daten/neu.txt";  // the option is what the file name comes from
  TImportEinstellungen e;
  e.OptionDatei = &option;
  TImportDialog dlg(e, &store);
  EXPECT_EQ(dlg.cbxDateityp->currentIndex(), 5);
  EXPECT_EQ(dlg.edtDateiname->text(), "/daten/neu.txt");
  EXPECT_TRUE(dlg.btnOK->isEnabled());
  // Looks at five boxes, not just the two ticked, so a choice restored to the wrong index shows
  // too.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(dlg.lusd[i]->isChecked(), i == 1 || i == 3) << i;
  EXPECT_TRUE(dlg.schluesseltyp[2]->isChecked());
  EXPECT_FALSE(dlg.schluesseltyp[0]->isChecked());
  EXPECT_TRUE(dlg.trennzeichen[1]->isChecked());
  EXPECT_FALSE(dlg.trennzeichen[0]->isChecked());
}

TEST(ExportDialog, OkSetsTheFileOption) {
  std::string option;
  TExportEinstellungen e;
  e.OptionDatei = &option;
  // No store is passed here, and OK still writes the option.
  TExportDialog dlg(e, nullptr);
  dlg.edtDateiname->setText("/daten/Transfer.txt");
  dlg.btnOK->click();
  EXPECT_EQ(option, "/daten/Transfer.txt");
}

TEST(ExportDialog, TheFileTypeSetsTheExtensionAndTheSchoolNumberNeedsItsBox) {
  TExportEinstellungen e;
  e.Dateiname = "/tmp/Transfer.txt";
  TExportDialog dlg(e, nullptr);
  EXPECT_EQ(dlg.windowTitle(), "Exportieren");
  dlg.cbxDateityp->setCurrentIndex(2);
  // Only the extension changes, from .txt to .ptd; folder and base name stay, and index 10 brings
  // .txt back.
  EXPECT_EQ(dlg.edtDateiname->text(), "/tmp/Transfer.ptd");
  dlg.cbxDateityp->setCurrentIndex(10);
  EXPECT_EQ(dlg.edtDateiname->text(), "/tmp/Transfer.txt");
  EXPECT_EQ(dlg.pages->currentWidget()->objectName(), "KeineFilter");
  dlg.cbxDateityp->setCurrentIndex(7);
  EXPECT_EQ(dlg.pages->currentWidget()->objectName(), "NRW");
  EXPECT_FALSE(dlg.edtSchulNr->isEnabled());
  dlg.cbxSchulnr->setChecked(true);
  EXPECT_TRUE(dlg.edtSchulNr->isEnabled());
  dlg.edtSchulNr->setText("1234");
  // 1234 was typed while the box was on; with the box off at OK, Schulnummer comes out empty.
  dlg.cbxSchulnr->setChecked(false);
  dlg.cbxDateityp->setCurrentIndex(0);
  dlg.btnOK->click();
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_EQ(e.Exporttyp, 0);
  EXPECT_EQ(e.Schulnummer, "");
  EXPECT_EQ(e.Dateiname, "/tmp/Transfer.txt");
}

}  // namespace
}  // namespace tessera
