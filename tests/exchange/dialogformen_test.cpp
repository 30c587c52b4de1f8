// The rules of the import and export dialogs, without widgets.
#include <gtest/gtest.h>

#include <zip.h>

#include <filesystem>
#include <fstream>

#include "exchange/dialogformen.h"
#include "foundation/tempdir.h"

namespace tessera {
namespace {

// Drives the state objects behind the import and export dialogs without opening a window. Fields
// are set directly, and page, file filter and OK state are read back, all of which follow from the
// current file type. OK needs a file name plus whatever the type demands. Uebernehmen then copies
// the form into the settings, and on the import side it can fail with a message.
TEST(ImportForm, PageAndOkStateFollowTheFileType) {
  TImportEinstellungen e;
  TImportForm f(e);
  EXPECT_FALSE(f.OkErlaubt());  // no file name
  f.Dateiname = "Transfer.txt";
  EXPECT_TRUE(f.OkErlaubt());
  struct Case { int typ; const char* seite; };
  for (Case c : {Case{0, "Vorgabe"}, {1, "Schluessel"}, {2, "Skript"}, {3, "ESTAT"}, {4, "ESTAT"}, {5, "LUSD"}}) {
    f.Dateityp = c.typ;
    EXPECT_EQ(f.Seite(), c.seite);
  }
  // Type 0 with only the locks ticked keeps OK disabled.
  f.Dateityp = 0;
  f.Veranstaltungen = f.Stammdaten = f.Schueler = false;
  f.Sperrungen = true;
  EXPECT_FALSE(f.OkErlaubt());
  f.Schueler = true;
  EXPECT_TRUE(f.OkErlaubt());
  f.Dateityp = 1;
  // Separator index -1 blocks type 1 although the file name is set; index 1 releases it.
  f.Trennzeichen_ = -1;
  EXPECT_FALSE(f.OkErlaubt());
  f.Trennzeichen_ = 1;
  EXPECT_TRUE(f.OkErlaubt());
  f.Dateityp = 2;
  EXPECT_FALSE(f.OkErlaubt());
  f.Skript = "Import.dws";
  EXPECT_TRUE(f.OkErlaubt());
  f.Dateityp = 5;
  EXPECT_FALSE(f.OkErlaubt());
  // One ticked LUSD flag is enough, whichever flags stay off beside it.
  f.LUSD[3] = true;
  EXPECT_TRUE(f.OkErlaubt());
  EXPECT_EQ(f.Filter(), "LUSD-Dateien (*.txt)|*.txt|Alle Dateien|*.*");
  f.Dateityp = 4;
  EXPECT_EQ(f.Filter().substr(0, 19), "ASD-BW Importpaket ");
  // The scripts are Lua files; the older extension is still offered.
  EXPECT_EQ(TImportForm::SkriptFilter(), "Tessera-Skriptdateien (*.dws;*.lua)|*.dws;*.lua|Alle Dateien|*.*");
}

TEST(ImportForm, OkStoresTheChoicesAndUnpacksPackages) {
  TempDir dir;
  TImportEinstellungen e;
  TImportForm f(e);
  f.Dateityp = 1;
  f.Dateiname = dir / "Lehrer.txt";
  f.Schluesseltyp = 1;
  f.Trennzeichen_ = 2;
  std::string meldung;
  ASSERT_TRUE(f.Uebernehmen(e, meldung));
  EXPECT_EQ(e.Importtyp, 1);
  EXPECT_EQ(e.Schluesseltyp, 1);
  EXPECT_EQ(e.Trennzeichen, 2);
  EXPECT_EQ(e.Dateiname, dir / "Lehrer.txt");
  // A package without XML entry: the dialog stays open, the settings stay.
  const std::string paket = dir / "Paket.ese";
  int err = 0;
  zip_t* z = zip_open(paket.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
  static const char text[] = "x";
  // The last argument 0 leaves the buffer with the caller. libzip reads it no earlier than
  // zip_close, so the text must live until then, which the static array ensures.
  zip_file_add(z, "a.txt", zip_source_buffer(z, text, 1, 0), 0);
  zip_close(z);
  TImportForm g(e);
  g.Dateityp = 3;
  g.Dateiname = paket;
  // At this point e holds the values stored by the first form, so the comparison shows that a
  // failed takeover changes none of them.
  const auto vorher = e;
  EXPECT_FALSE(g.Uebernehmen(e, meldung));
  EXPECT_NE(meldung.find("Kein Importpaket im Archiv gefunden."), std::string::npos);
  EXPECT_TRUE(e == vorher);
  // A plain XML file: no unpacking, the job reads the chosen file.
  g.Dateiname = dir / "Werte.xml";
  // The same form object is used again after its failure, with only the file name exchanged.
  ASSERT_TRUE(g.Uebernehmen(e, meldung));
  EXPECT_EQ(e.Importtyp, 3);
  EXPECT_EQ(e.Entpackt, "");
}

TEST(ExportForm, PagesOkStateAndTheExtensionOfTheType) {
  TExportEinstellungen e;
  TExportForm f(e);
  f.Dateiname = "/home/plan/Transfer.txt";
  // SetDateityp also exchanges the extension of the file name: Transfer.txt becomes Transfer.ptd,
  // and type 10 turns it back.
  f.SetDateityp(2);  // LATTICE
  EXPECT_EQ(f.Dateiname, "/home/plan/Transfer.ptd");
  EXPECT_EQ(f.Seite(), "Vorgabe");
  f.SetDateityp(10);  // Hessen (LUSD)
  EXPECT_EQ(f.Dateiname, "/home/plan/Transfer.txt");
  EXPECT_EQ(f.Filter(), "LUSD-Dateien (*.txt)|*.txt|Alle Dateien|*.*");
  f.SetDateityp(9);
  EXPECT_EQ(f.Filter().substr(0, 26), "Schuldatentransferdateien ");
  // The closing quote stays behind the new extension. A name with no extension, as on the next
  // line, gets one appended.
  EXPECT_EQ(ErsetzeErweiterung("\"mein plan.txt\"", ".ptd"), "\"mein plan.ptd\"");
  EXPECT_EQ(ErsetzeErweiterung("ohne", ".txt"), "ohne.txt");
  struct Case { int typ; const char* seite; };
  for (Case c : {Case{0, "Vorgabe"}, {1, "KeineFilter"}, {3, "Skript"}, {7, "NRW"}, {12, "KeineFilter"}}) {
    // Assigning the field directly switches the page but leaves the file name alone, unlike
    // SetDateityp.
    f.Dateityp = c.typ;
    EXPECT_EQ(f.Seite(), c.seite);
  }
  f.Dateityp = 0;
  f.Veranstaltungen = false;
  EXPECT_FALSE(f.OkErlaubt());
  f.Stammdaten = true;
  EXPECT_TRUE(f.OkErlaubt());
  f.Dateityp = 3;
  EXPECT_FALSE(f.OkErlaubt());
  // Without "Schulnummer beachten" the filter is empty, whatever the edit holds.
  f.Dateityp = 0;
  f.Schulnummer = "1234";
  f.SchulnummerBeachten = false;
  f.Uebernehmen(e);
  EXPECT_EQ(e.Schulnummer, "");
  f.SchulnummerBeachten = true;
  f.Uebernehmen(e);
  EXPECT_EQ(e.Schulnummer, "1234");
  EXPECT_EQ(e.Dateiname, "/home/plan/Transfer.txt");
}

}  // namespace
}  // namespace tessera
