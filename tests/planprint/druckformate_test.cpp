/*
 * Pins down the print-format file byte by byte, together with the object tree it stores. The same
 * tree is built twice, by assigning fields in FillFull and as hand-laid entries in FullEntries,
 * and writer and reader are both measured against that pair; a value changed in one must be
 * changed in the other. Damaged input follows, where a refused read has to leave the tree as it
 * was. The later tests save and load in temporary folders, work out which folder applies, and
 * check lookup by name, position labels and Assign. The load fixture redirects an environment
 * variable and global paths and puts them back afterwards.
 */
#include "planprint/druckformate.h"

#include <gtest/gtest.h>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "foundation/core/errors.h"
#include "foundation/io/securefilestream.h"
#include "foundation/io/stream.h"
#include "foundation/settings/registry.h"
#include "foundation/system/installpaths.h"
#include "model/eigenschaften.h"
#include "model/lokaleoptionen.h"
#include "planprint/druckidents.h"
#include "planprint/propertylist.h"
#include "../foundation/tempdir.h"
#include "tpfbytes.h"

namespace tessera {
namespace {

using namespace tpf;

// The buffer of four holds exactly two hex digits, the blank and the terminating zero.
std::string Hex(const Bytes& b) {
  std::string s;
  char buf[4];
  for (uint8_t c : b) {
    std::snprintf(buf, sizeof buf, "%02X ", c);
    s += buf;
  }
  return s;
}

// The first offset where two byte strings differ, for readable failures.
std::string FirstDifference(const Bytes& a, const Bytes& b) {
  // The search ends with the shorter string. If one is the beginning of the other, the reported
  // offset is therefore the length of the shorter one.
  size_t i = 0;
  while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
  auto around = [&](const Bytes& x) {
    // The excerpt runs from 16 bytes before the difference to 16 after it. The test for i > 16
    // keeps the unsigned subtraction from wrapping round, and the end is cut to the string: a
    // difference at 40 in 45 bytes shows bytes 24 to 44.
    size_t from = i > 16 ? i - 16 : 0;
    return Hex(Bytes(x.begin() + static_cast<long>(std::min(from, x.size())),
                     x.begin() + static_cast<long>(std::min(i + 16, x.size()))));
  };
  return "at " + std::to_string(i) + " of " + std::to_string(a.size()) + "/" +
         std::to_string(b.size()) + "\n  got:      " + around(a) + "\n  expected: " + around(b);
}

// Compares with == inside EXPECT_TRUE so that a failure prints a short excerpt instead of both
// byte strings in full. The macro ends in an open stream expression, so a caller can append more
// text with <<. The arguments are evaluated again on failure and should have no side effects.
#define EXPECT_BYTES(got, expected) \
  EXPECT_TRUE((got) == (expected)) << FirstDifference(got, expected)

// ------------------------------------------------------------ a root with user formats

std::string LongName() { return std::string(300, 'x'); }

// The formats below, built in code...
void FillFull(TDruckformate& r) {
  // Nearly every assignment from here on has its hand-written counterpart in FullEntries, and the
  // values are picked to reach the different ways a value can be stored.
  r.Vorhanden = true;
  auto* p = r.Stundenplaene.Add();
  // 300 characters do not fit a single length byte, so this name needs the string form with a
  // four-byte length.
  p->Name = LongName();
  p->Typ = dftSchuelerplan;
  // Sets the sixteen lowest bits, which are the sixteen names listed in FullEntries.
  p->Optionen = 0xFFFF;
  p->TagVon = 1;
  p->PosBis = 1440;
  p->BezVerwenden = true;
  // The empty label in the middle has to survive; losing it would move "Pause" to the second
  // position.
  p->Bezeichnungen = {"1. Stunde", "", "Pause"};
  p->AufsichtenSchriftart.Charset = 0;  // ANSI_CHARSET
  p->AufsichtenSchriftart.Color = clNavy;
  p->AufsichtenSchriftart.SetSize(12);
  p->AufsichtenSchriftart.Pitch = fpFixed;
  p->AufsichtenSchriftart.Style = fsBold | fsItalic | fsUnderline | fsStrikeOut;
  p->Seitenausrichtung = saQuerformat;
  p->Kopfzeile.Ausrichtung = haCenter;
  p->Kopfzeile.Text = "Stundenplan <Filename>";
  p->Fusszeile.Ausrichtung = haRight;
  p->Sperrungenfarbe = 0x123456;
  p->TrennlinienIntervall = 100000;
  p->Trennlinienfarbe = clWindowText;
  p->Blockausrichtung = baVertikal;
  p->PlanLayout.PlanTyp = ptGesamtplanTageObenStdLinks;
  p->PlanLayout.Termine.LehrerKuerzel.Sichtbar = true;
  p->PlanLayout.Termine.LehrerKuerzel.XPos = -5;
  // The Greek letter lies outside the one-byte characters, so this name is stored as UTF-8, unlike
  // the German umlauts elsewhere.
  p->PlanLayout.Termine.LehrerKuerzel.Schriftart.Name = "Ω Sans";
  p->PlanLayout.Termine.LehrerKuerzel.Schriftart.Pitch = fpVariable;
  // This charset number has no name and is therefore stored as a plain integer, whereas charset 0
  // above is stored as ANSI_CHARSET.
  p->PlanLayout.Termine.LehrerKuerzel.Schriftart.Charset = 7;
  p->PlanLayout.Tage.Bezeichnungen = {"Montag", "Dienstag"};
  p->VADruckformat = "Kursliste";
  p->LehrerSollBerechnung = true;

  // Apart from its name this second format is a default one, so it shows how an item without
  // further changes is written behind a fully changed one.
  r.Stundenplaene.Add()->Name = "Schülerplan";

  auto* h = r.HtmlPlaene.Add();
  h->Typ = dftLehrerplan;
  h->SelectLink = "Übersicht";
  h->HeaderAlignment = htmlCenter;
  h->TitleAlignment = htmlLeft;
  h->BemerkungAlignment = htmlRight;
  // A new HTML format brings four default entries; without clearing, the two added below would
  // stand behind them.
  h->Eintraege.Clear();
  h->Eintraege.Add()->Content = taSchuelerAnzahl;
  auto* e = h->Eintraege.Add();
  e->Content = taBemerkung;
  e->Width = 100;
  e->Zeilenwechsel = true;

  auto* v = r.VAListen.Add();
  v->Name = "Alle Spalten";
  // 2 to the power of 17 minus 1 sets bits 0 to 16, one for each of the seventeen column names in
  // FullEntries.
  v->Spalten = (1u << 17) - 1;
  v->Seitenausrichtung = saHochformat;

  r.Konferenzliste.NeueSeite = true;
  r.Tagesvertretungen.Spalten = 0;
  r.Tagesvertretungen.InhaltVLehrer = ihKuerzel;
  r.Tagesvertretungen.InhaltLehrer = ihName;
  r.HTMLVertretungslehrer.SelectLink = "Zurück";
}

// ... and by hand from the file layout.
Entries FullEntries(bool secondPlan = true) {
  // Starts from the entries of a default format and overwrites those that differ. Entries stay in
  // file order, because the result is compared byte for byte.
  Entries p = PlanDruckformat();
  Put(p, "Name", Str(LongName()));
  Put(p, "Typ", Ident("dftSchuelerplan"));
  Put(p, "Optionen",
      Set({"pdoGanzeBlockungenDrucken", "pdoKlasseninfosDrucken", "pdoZeitangabenDrucken",
           "pdoBezeichnungDrucken", "pdoKuerzelBezeichnungDrucken", "pdoBlockZusammenfassen",
           "pdoZeitBeginnEndeDrucken", "pdoTagestrennlinie", "pdoSperrungenDrucken",
           "pdoPositionenNichtDrucken", "pdoZellenuebergreifend", "pdoAufsichtenDrucken",
           "pdoKuerzelDrucken", "pdoLangnameDrucken", "pdoZusatzinfosDrucken",
           "pdoNurUnterrichtstage"}));
  Put(p, "TagVon", Int(1));
  // 1440 is 0x05A0 and too large for a one-byte integer. Tag 0x03 announces two bytes, the low one
  // first: A0 05.
  Put(p, "PosBis", Bytes{0x03, 0xA0, 0x05});
  Put(p, "BezVerwenden", True());
  // A default format has no entry for these labels, so there is nothing to overwrite. The new
  // entry must go exactly where the writer puts it; the right content in another place would still
  // fail the comparison.
  InsertAfter(p, "BezVerwenden", {"Bezeichnungen.Strings", Lines({"1. Stunde", "", "Pause"})});
  Put(p, "AufsichtenSchriftart.Charset", Ident("ANSI_CHARSET"));
  Put(p, "AufsichtenSchriftart.Color", Ident("clNavy"));
  // Size 12 at 96 dpi is 12 * 96 / 72 = 16 pixels, and the height is stored as a negative number.
  Put(p, "AufsichtenSchriftart.Height", Int(-16));
  InsertAfter(p, "AufsichtenSchriftart.Name", {"AufsichtenSchriftart.Pitch", Ident("fpFixed")});
  Put(p, "AufsichtenSchriftart.Style", Set({"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"}));
  Put(p, "Seitenausrichtung", Ident("saQuerformat"));
  Put(p, "Kopfzeile.Ausrichtung", Ident("haCenter"));
  InsertAfter(p, "Kopfzeile.Schriftart.Style", {"Kopfzeile.Text", Str("Stundenplan <Filename>")});
  Put(p, "Fusszeile.Ausrichtung", Ident("haRight"));
  // A colour without a name is written as a four-byte integer, low byte first, so 0x123456 becomes
  // 56 34 12 00. Named colours such as clNavy are written as identifiers.
  Put(p, "Sperrungenfarbe", Bytes{0x04, 0x56, 0x34, 0x12, 0x00});
  // 100000 is 0x000186A0, beyond two bytes, hence tag 0x04 and A0 86 01 00.
  Put(p, "TrennlinienIntervall", Bytes{0x04, 0xA0, 0x86, 0x01, 0x00});
  Put(p, "Trennlinienfarbe", Ident("clWindowText"));
  Put(p, "Blockausrichtung", Ident("baVertikal"));
  Put(p, "PlanLayout.PlanTyp", Ident("ptGesamtplanTageObenStdLinks"));
  Put(p, "PlanLayout.Termine.LehrerKuerzel.Sichtbar", True());
  Put(p, "PlanLayout.Termine.LehrerKuerzel.XPos", Int(-5));
  Put(p, "PlanLayout.Termine.LehrerKuerzel.Schriftart.Name", Utf8("Ω Sans"));
  Put(p, "PlanLayout.Termine.LehrerKuerzel.Schriftart.Charset", Int(7));
  InsertAfter(p, "PlanLayout.Termine.LehrerKuerzel.Schriftart.Name",
              {"PlanLayout.Termine.LehrerKuerzel.Schriftart.Pitch", Ident("fpVariable")});
  Put(p, "PlanLayout.Tage.Bezeichnungen.Strings", Lines({"Montag", "Dienstag"}));
  InsertAfter(p, "PlanLayout.Ueberschrift.Schriftart.Style", {"VADruckformat", Str("Kursliste")});
  Put(p, "LehrerSollBerechnung", True());

  Entries p2 = PlanDruckformat();
  // In this string form ü is the single byte FC, although the model holds the name as UTF-8.
  // Reading and writing convert between the two.
  Put(p2, "Name", Str("Sch\xFClerplan"));

  Entries h = PlanHTMLformat();
  Put(h, "Typ", Ident("dftLehrerplan"));
  // The literal is split because a hex escape swallows all hex digits that follow: without the gap
  // the b and e of "bersicht" would belong to the escape. "Zurück" is split below for the same
  // reason, while the l in "Schülerplan" ends the escape by itself.
  Put(h, "SelectLink", Str("\xDC" "bersicht"));
  Put(h, "HeaderAlignment", Ident("htmlCenter"));
  Put(h, "TitleAlignment", Ident("htmlLeft"));
  Put(h, "BemerkungAlignment", Ident("htmlRight"));
  Put(h, "Eintraege", Collection({HtmlEintrag("taSchuelerAnzahl", 0),
                                  HtmlEintrag("taBemerkung", 100, true)}));

  Entries v = VAListe();
  Put(v, "Name", Str("Alle Spalten"));
  Put(v, "Spalten", Set({"vasRest", "vasNr", "vasBlock", "vasKlasse", "vasLehrer", "vasFach",
                         "vasRaum", "vasRaeume", "vasSoll", "vasDauerW", "vasDauerJ",
                         "vasSchueler", "vasSchiene", "vasPeriode", "vasTermine", "vasWochen",
                         "vasBemerkung"}));
  Put(v, "Seitenausrichtung", Ident("saHochformat"));

  // Without the second timetable format the tree matches FillFull no longer; that variant serves
  // CompactBytes alone.
  Entries root = secondPlan ? Root(true, {p, p2}, {h}, {v}) : Root(true, {p}, {h}, {v});
  Put(root, "Konferenzliste.NeueSeite", True());
  // A set without members is still written as an entry of its own, so that reading it does not
  // fall back to the default columns.
  Put(root, "Tagesvertretungen.Spalten", Set({}));
  Put(root, "Tagesvertretungen.InhaltVLehrer", Ident("ihKuerzel"));
  Put(root, "Tagesvertretungen.InhaltLehrer", Ident("ihName"));
  // SelectLink is the first property of the HTML substitution format.
  InsertAfter(root, "HTMLTagesvertretungenKlasse.FehlendeKlassen.Text",
              {"HTMLVertretungslehrer.SelectLink", Str("Zur\xFC" "ck")});
  return root;
}

Bytes FullBytes() { return List(FullEntries()); }

// A smaller file with every class and every kind of value: the user formats and one fixed
// format of each class (the others keep their defaults when read).
Bytes CompactBytes() {
  // The truncation test reads this file once for each of its bytes and the flip test a thousand
  // times, so every byte kept here costs running time. A new kind of value should get an entry
  // here, or those two tests will not meet it.
  Entries compact;
  // Only the first timetable format: the second is a default one.
  for (auto& e : FullEntries(false)) {
    const std::string& n = e.name;
    // Searching backwards from position 0 can match nowhere but at the start, which makes this a
    // prefix test.
    auto starts = [&](const char* p) { return n.rfind(p, 0) == 0; };
    if (n == "Vorhanden" || n == "Stundenplaene" || n == "HtmlPlaene" || n == "VAListen" ||
        starts("Konferenzliste.") || starts("Tagesvertretungen.") ||
        starts("HTMLVertretungslehrer."))
      compact.push_back(e);
  }
  return List(compact);
}

Bytes DefaultBytes() { return List(Root(false, {}, {}, {})); }

TEST(DruckformateFile, DefaultRootIsWrittenByteForByte) {
  TDruckformate root;
  EXPECT_BYTES(root.ToBytes(), DefaultBytes());
  // Each empty list is its name, 0x0E and 0x00.
  Bytes bytes = root.ToBytes();
  Bytes empty = Short("Stundenplaene") + Bytes{0x0E, 0x00} + Short("HtmlPlaene") +
                Bytes{0x0E, 0x00} + Short("VAListen") + Bytes{0x0E, 0x00};
  // The three empty lists are searched as one unbroken run, which also fixes their order and that
  // nothing stands between them.
  EXPECT_TRUE(std::search(bytes.begin(), bytes.end(), empty.begin(), empty.end()) != bytes.end());
}

TEST(DruckformateFile, DefaultRootReadsBackIdentically) {
  TDruckformate root;
  root.Stundenplaene.Add();
  root.FromBytes(DefaultBytes());
  // The file is read into a fresh tree.
  EXPECT_EQ(root.Stundenplaene.Count(), 0);
  EXPECT_BYTES(root.ToBytes(), DefaultBytes());
}

TEST(DruckformateFile, UserFormatsOfEveryKindAreWrittenByteForByte) {
  TDruckformate root;
  FillFull(root);
  EXPECT_BYTES(root.ToBytes(), FullBytes());
}

TEST(DruckformateFile, UserFormatsOfEveryKindReadBackIdentically) {
  TDruckformate root;
  root.FromBytes(FullBytes());
  EXPECT_BYTES(root.ToBytes(), FullBytes());
  // Equal bytes after reading and writing show that the two directions agree with each other. The
  // single fields are checked as well, to show that the values arrived in the right members and as
  // UTF-8.
  ASSERT_EQ(root.Stundenplaene.Count(), 2);
  const auto& p = root.Stundenplaene[0];
  EXPECT_EQ(p.Name, LongName());
  EXPECT_EQ(p.AufsichtenSchriftart.Size(), 12);
  EXPECT_EQ(p.PlanLayout.Termine.LehrerKuerzel.Schriftart.Name, "Ω Sans");
  EXPECT_EQ(p.Bezeichnungen, (std::vector<std::string>{"1. Stunde", "", "Pause"}));
  EXPECT_EQ(p.PlanLayout.Tage.Bezeichnungen.size(), 2u);
  EXPECT_EQ(root.Stundenplaene[1].Name, "Schülerplan");
  ASSERT_EQ(root.HtmlPlaene[0].Eintraege.Count(), 2);
  EXPECT_EQ(root.HtmlPlaene[0].Eintraege[0].Content, taSchuelerAnzahl);
  EXPECT_EQ(root.HtmlPlaene[0].SelectLink, "Übersicht");
  EXPECT_EQ(root.HTMLVertretungslehrer.SelectLink, "Zurück");
  EXPECT_TRUE(root.Vorhanden);
}

TEST(DruckformateFile, HtmlFormatStoredWithoutEntriesGetsTheFourDefaults) {
  Entries h = PlanHTMLformat();
  // The stored collection is present but empty. The reader does not leave it so: the format ends
  // up with the same number of entries that a new one has.
  Put(h, "Eintraege", Collection({}));
  TDruckformate root;
  root.FromBytes(List(Root(false, {}, {h}, {})));
  ASSERT_EQ(root.HtmlPlaene.Count(), 1);
  const auto& e = root.HtmlPlaene[0].Eintraege;
  ASSERT_EQ(e.Count(), 4);
  EXPECT_EQ(e[0].Content, taFachKuerzel);
  EXPECT_EQ(e[0].Width, 70);
  EXPECT_EQ(e[1].Content, taRaumKuerzel);
  EXPECT_EQ(e[3].Content, taKlasseKuerzel);
}

TEST(DruckformateFile, ItemOrderIndexBeforeAnItemIsSkipped) {
  // Each item is preceded by an integer, 0 and 1 here, which may stand in front of the item's
  // list. The reader has to step over it; taken for the item itself, it would not be the start of
  // a list.
  Bytes coll = Bytes{0x0E} + Int(0) + List(PlanDruckformat()) + Int(1) + List(PlanDruckformat()) +
               Bytes{0x00};
  Entries root = Root(false, {}, {}, {});
  Put(root, "Stundenplaene", coll);
  TDruckformate r;
  r.FromBytes(List(root));
  EXPECT_EQ(r.Stundenplaene.Count(), 2);
}

TEST(DruckformateFile, MissingPropertiesKeepTheirDefaults) {
  TDruckformate r;
  // Three entries make up the whole file. Since reading fills a fresh tree, whatever is not named
  // here comes from the constructors: the seven day labels, PosBis 16 and the bold heading font.
  r.FromBytes(List({{"Vorhanden", True()},
                    {"Stundenplaene", Collection({{{"Name", Str("P")}}})},
                    {"Konferenzliste.NeueSeite", True()}}));
  // No Strings entry: the day labels of the constructor stay.
  EXPECT_EQ(r.Stundenplaene[0].PlanLayout.Tage.Bezeichnungen.size(), 7u);
  EXPECT_EQ(r.Stundenplaene[0].PosBis, 16);
  EXPECT_TRUE(r.Konferenzliste.NeueSeite);
  EXPECT_EQ(r.Konferenzliste.Name, "Konferenzliste");
  EXPECT_EQ(r.Konferenzliste.Ueberschrift, TFormatFont("Arial", 10, fsBold));
}

// Every name of every enumeration is written as it stands and read back.
TEST(DruckformateFile, EveryEnumerationValueRoundTrips) {
  // A case joins the entry name in the file, the identifiers in the order of the enumeration
  // values, and a setter. The index of a name is cast to the enumeration, so a name at the wrong
  // place in the table shows up as a wrong identifier in the bytes.
  struct Case {
    const char* entry;
    std::span<const char* const> idents;
    std::function<void(TPlanDruckformat&, int)> set;
  };
  std::vector<Case> cases = {
      {"Typ", names::DruckformatTyp, [](auto& f, int i) { f.Typ = TDruckformatTyp(i); }},
      {"Seitenausrichtung", names::Seitenausrichtung,
       [](auto& f, int i) { f.Seitenausrichtung = TSeitenausrichtung(i); }},
      {"Blockausrichtung", names::Blockausrichtung,
       [](auto& f, int i) { f.Blockausrichtung = TBlockausrichtung(i); }},
      {"PlanLayout.PlanTyp", names::PlanLayoutTyp,
       [](auto& f, int i) { f.PlanLayout.PlanTyp = TPlanLayoutTyp(i); }},
      {"PlanLayout.Tage.Ausrichtung", names::HorzAlignment,
       [](auto& f, int i) { f.PlanLayout.Tage.Ausrichtung = TlumenHorzAlignment(i); }},
  };
  for (const auto& c : cases) {
    for (size_t i = 0; i < c.idents.size(); ++i) {
      TDruckformate r;
      c.set(*r.Stundenplaene.Add(), static_cast<int>(i));
      Entries item = PlanDruckformat();
      // The expected item is a default one with just this entry replaced, so the comparison also
      // catches a setter that disturbs a neighbouring field.
      Put(item, c.entry, Ident(c.idents[i]));
      Entries root = Root(false, {item}, {}, {});
      EXPECT_BYTES(r.ToBytes(), List(root));
      TDruckformate back;
      back.FromBytes(List(root));
      EXPECT_BYTES(back.ToBytes(), List(root)) << c.entry << " " << c.idents[i];
    }
  }
  // The enumerations of the other classes.
  for (int i = 0; i < 14; ++i) {
    TDruckformate r;
    // A new HTML format already has entries, so index 0 exists without adding one.
    r.HtmlPlaene.Add()->Eintraege[0].Content = TTerminAngabe(i);
    TDruckformate back;
    back.FromBytes(r.ToBytes());
    EXPECT_EQ(back.HtmlPlaene[0].Eintraege[0].Content, TTerminAngabe(i));
  }
  for (int i = 0; i < 3; ++i) {
    TDruckformate r;
    r.HTMLLehrervertretungen.TitleAlignment = THtmlAlignment(i);
    // This enumeration is used with two values while the loop has three steps; the remainder gives
    // 0, 1, 0 and keeps the cast in range.
    r.Lehrervertretungen.InhaltLehrer = TInhaltName(i % 2);
    TDruckformate back;
    back.FromBytes(r.ToBytes());
    EXPECT_EQ(back.HTMLLehrervertretungen.TitleAlignment, THtmlAlignment(i));
    EXPECT_EQ(back.Lehrervertretungen.InhaltLehrer, TInhaltName(i % 2));
  }
}

TEST(DruckformateIdents, ColourAndCharsetNamesBothWays) {
  const std::pair<TColor, const char*> colours[] = {
      {clBlack, "clBlack"},     {clWhite, "clWhite"},           {clBlue, "clBlue"},
      {clSilver, "clSilver"},   {0xC0DCC0, "clMoneyGreen"},      {0xA4A0A0, "clMedGray"},
      {clWindowText, "clWindowText"}, {clBtnFace, "clBtnFace"}, {clNone, "clNone"},
      {clDefault, "clDefault"}, {SystemColor(COLOR_INFOBK), "clInfoBk"}};
  // Each pair is checked in three ways: value to name, name to value, and through a whole file,
  // where the colour sits in the font of a fixed format.
  for (auto [value, name] : colours) {
    EXPECT_EQ(ColorToIdent(value), name);
    EXPECT_EQ(IdentToColor(name), value);
    TDruckformate r;
    r.Konferenzliste.Kopfzeile.Schriftart.Color = value;
    TDruckformate back;
    back.FromBytes(r.ToBytes());
    EXPECT_EQ(back.Konferenzliste.Kopfzeile.Schriftart.Color, value) << name;
  }
  // 14803425 is 0xE1E1E1, the grey RGB(225, 225, 225) that RootDefaults expects for empty cells.
  // It has no name, and the empty result tells the writer to store the number.
  EXPECT_FALSE(ColorToIdent(14803425));
  // Names are recognised regardless of case when read. An unknown name gives an empty result
  // instead of some fallback colour, which lets the reader refuse the file.
  EXPECT_EQ(IdentToColor("CLWHITE"), clWhite);
  EXPECT_FALSE(IdentToColor("clNoSuchColour"));
  const std::pair<uint8_t, const char*> charsets[] = {
      {0, "ANSI_CHARSET"}, {1, "DEFAULT_CHARSET"}, {2, "SYMBOL_CHARSET"},
      {204, "RUSSIAN_CHARSET"}, {238, "EASTEUROPE_CHARSET"}, {255, "OEM_CHARSET"}};
  for (auto [value, name] : charsets) {
    EXPECT_EQ(CharsetToIdent(value), name);
    EXPECT_EQ(IdentToCharset(name), value);
  }
  EXPECT_FALSE(CharsetToIdent(3));
}

TEST(DruckformateFile, FontHeightAtNinetySixDpi) {
  // At 96 dpi, 8 points are 10.67 pixels and 10 points are 13.33, rounded to 11 and 13.
  EXPECT_EQ(TFormatFont("Arial", 8).Height, -11);
  EXPECT_EQ(TFormatFont("Arial", 10).Height, -13);
  TFormatFont f;
  // 14 pixels are 10.5 points, shown as 11. Size 11 would in turn give a height of -15, so the
  // file has to hold the height itself; storing the size would change the font on every such round
  // trip.
  f.Height = -14;  // not a whole point size: kept as stored
  EXPECT_EQ(f.Size(), 11);
  TDruckformate r;
  r.Aufsichtsplan.Detailbereich = f;
  TDruckformate back;
  back.FromBytes(r.ToBytes());
  EXPECT_EQ(back.Aufsichtsplan.Detailbereich.Height, -14);
}

// ------------------------------------------------------------ damaged and hostile files

void ExpectRefusedAndUnchanged(const Bytes& bytes, const std::string& why) {
  // The tree is filled first so that both kinds of damage would show: a half-applied file and a
  // reset to the defaults. On a default tree the second would go unnoticed.
  TDruckformate r;
  FillFull(r);
  Bytes before = r.ToBytes();
  EXPECT_THROW(r.FromBytes(bytes), EReadError) << why;
  EXPECT_TRUE(r.ToBytes() == before) << why;
}

TEST(DruckformateFile, HostileContentIsRefusedAndChangesNothing) {
  struct Case {
    const char* why;
    Entries entries;
  };
  // Apart from the one thing named in each text, these lists are well formed. Values out of range
  // must be refused, not squeezed into a byte: 256 would turn into day 0 and 300 into charset 44.
  // Position 1441 is one above the 1440 that FillFull stores with success.
  const Case cases[] = {
      {"unknown name", {{"Vorhanden", True()}, {"Gibtsnicht", True()}}},
      {"unknown dotted name", {{"Konferenzliste.Kopfzeile.Farbe", Int(1)}}},
      {"dotted name ends at an object", {{"Konferenzliste.Kopfzeile", Int(1)}}},
      {"integer where a Boolean belongs", {{"Vorhanden", Int(1)}}},
      {"string where an integer belongs", {{"Konferenzliste.Seitenraender.LinkerRand", Str("1")}}},
      {"unknown enumeration name", {{"Konferenzliste.Seitenausrichtung", Ident("saSchraeg")}}},
      {"unknown set member", {{"Lehrervertretungen.Spalten", Set({"vesDatum", "vesNix"})}}},
      {"unknown colour name", {{"Aufsichtsplan.Kopfzeile.Schriftart.Color", Ident("clPlaid")}}},
      {"position out of range",
       {{"Stundenplaene", Collection({{{"PosBis", Int(1441)}}})}}},
      {"day out of range", {{"Stundenplaene", Collection({{{"TagVon", Int(256)}}})}}},
      {"negative day", {{"Stundenplaene", Collection({{{"TagVon", Int(-1)}}})}}},
      {"charset out of range", {{"Aufsichtsplan.Detailbereich.Charset", Int(300)}}},
      {"list where a collection belongs", {{"Stundenplaene", Lines({"a"})}}},
      {"collection where an object belongs", {{"Konferenzliste", Collection({})}}},
      {"a property of the item's class inside the root", {{"PlanLayout.PlanTyp", Ident("ptEinzelplan")}}},
  };
  for (const auto& c : cases) ExpectRefusedAndUnchanged(List(c.entries), c.why);
  // Raw bytes cover what the entry helpers cannot express: a string where the opening list mark is
  // expected, and then a name that promises three characters and brings two.
  ExpectRefusedAndUnchanged(Bytes{0x06, 0x00}, "no list");
  ExpectRefusedAndUnchanged(Bytes{0x01, 0x03, 'a', 'b'}, "name past the end");
  // The four length bytes read 0x7FFFFFFF, about two thousand million characters, with a single
  // character behind them. The outcome must be the read error, not an attempt to obtain that much
  // memory.
  ExpectRefusedAndUnchanged(List({{"Konferenzliste.Name", Bytes{0x0C, 0xFF, 0xFF, 0xFF, 0x7F, 'a'}}}),
                            "string length past the end");
  ExpectRefusedAndUnchanged(List({{"Konferenzliste.Name", Bytes{0x15, 0x00}}}), "unknown tag");
  // 5001 bytes, each the mark that opens a list. They must end in a read error and not in an
  // exhausted call stack.
  Bytes deep{0x01};
  for (int i = 0; i < 5000; ++i) deep.push_back(0x01);
  ExpectRefusedAndUnchanged(deep, "deep nesting");
}

TEST(DruckformateFile, TooManyItemsAreRefused) {
  Bytes coll{0x0E};
  // The loop includes 10000 and so makes 10001 items. Each is an empty list of two bytes, which
  // would be acceptable as a format with defaults, so the number of items is the sole reason for
  // the refusal.
  for (int i = 0; i <= 10000; ++i) coll = coll + Bytes{0x01, 0x00};
  ExpectRefusedAndUnchanged(List({{"VAListen", coll + Bytes{0x00}}}), "10001 items");
}

TEST(DruckformateFile, EmptyStringIsNotStored) {
  TDruckformate r;
  r.HtmlPlaene.Add()->SelectLink.clear();
  Bytes bytes = r.ToBytes();
  Bytes name = Short("SelectLink");
  // An empty text leaves no entry at all, and a missing entry keeps the constructor's value. A
  // cleared SelectLink therefore comes back as "Auswahl" after saving and loading.
  EXPECT_TRUE(std::search(bytes.begin(), bytes.end(), name.begin(), name.end()) == bytes.end());
  TDruckformate back;
  back.FromBytes(bytes);
  EXPECT_EQ(back.HtmlPlaene[0].SelectLink, "Auswahl");  // the constructor's text
}

TEST(DruckformateFile, TruncationAtEveryOffsetIsRefused) {
  Bytes full = CompactBytes();
  TDruckformate r;
  r.Stundenplaene.Add()->Name = "Vorher";
  // Runs from the empty file up to one byte short of the whole. The same tree is used for all
  // cuts, so anything a refused read left behind would still be there at the next check.
  for (size_t n = 0; n < full.size(); ++n) {
    Bytes cut(full.begin(), full.begin() + static_cast<long>(n));
    ASSERT_THROW(r.FromBytes(cut), EReadError) << "cut at " << n;
    // Nothing of the cut file was taken over.
    ASSERT_EQ(r.Stundenplaene.Count(), 1) << "cut at " << n;
    ASSERT_EQ(r.Stundenplaene[0].Name, "Vorher") << "cut at " << n;
    // Both flags are true in the complete file and false in this tree, which makes them show
    // whether part of a cut file was applied.
    ASSERT_FALSE(r.Vorhanden || r.Konferenzliste.NeueSeite) << "cut at " << n;
  }
  // After all the refusals the same object still reads the complete file.
  r.FromBytes(full);
  EXPECT_EQ(r.Stundenplaene[0].Name, LongName());
  EXPECT_TRUE(r.Konferenzliste.NeueSeite);
  EXPECT_EQ(r.HTMLVertretungslehrer.SelectLink, "Zurück");
}

// A flipped byte is either refused, leaving the tree as it was, or gives a tree that is
// written and read again consistently.
TEST(DruckformateFile, SeededFlipsAreRefusedOrReadConsistently) {
  Bytes full = CompactBytes();
  // The seed is fixed and the standard prescribes the generator's sequence, so a round number from
  // a failure message leads to the same bytes again.
  std::mt19937 rng(20261216);
  int refused = 0;
  for (int round = 0; round < 1000; ++round) {
    Bytes bytes = full;
    int flips = 1 + static_cast<int>(rng() % 3);
    // One to three bytes are replaced per round. A position can be hit twice or receive the value
    // it already had, so a round may also leave the file intact and has to pass as an accepted
    // read.
    for (int k = 0; k < flips; ++k) bytes[rng() % bytes.size()] = static_cast<uint8_t>(rng());
    TDruckformate r;
    Bytes before = r.ToBytes();
    try {
      // EReadError is the one exception allowed here; any other leaves the test and fails it.
      r.FromBytes(bytes);
    } catch (const EReadError&) {
      ++refused;
      ASSERT_TRUE(r.ToBytes() == before) << "round " << round;
      continue;
    }
    // An accepted file need not equal what is written from it, because the writer uses its own
    // form for the values. What must be stable is the second pass: writing, reading and writing
    // again gives the same bytes.
    Bytes again = r.ToBytes();
    TDruckformate back;
    back.FromBytes(again);
    ASSERT_TRUE(back.ToBytes() == again) << "round " << round;
  }
  // Guards the test itself: if no round were refused, the branch that checks the unchanged tree
  // would never have run.
  EXPECT_GT(refused, 0);
}

// ------------------------------------------------------------ load and save

void WriteFile(const std::string& name, const Bytes& bytes) {
  std::ofstream out(name, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

Bytes ReadFile(const std::string& name) {
  // A file that cannot be opened gives empty bytes, so a comparison with expected content fails
  // instead of passing by accident.
  std::ifstream in(name, std::ios::binary);
  return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(DruckformateLoad, MissingFileIsFalseAndChangesNothing) {
  TempDir dir;
  TDruckformate r;
  r.Stundenplaene.Add();
  // A missing file is an ordinary case and reported by the return value; a damaged one throws, as
  // shown further down.
  EXPECT_FALSE(r.LoadFromFile(dir / "Tessera.tpf"));
  EXPECT_EQ(r.Stundenplaene.Count(), 1);
  EXPECT_FALSE(r.Vorhanden);
}

TEST(DruckformateLoad, LoadSetsVorhandenAndReplacesTheTree) {
  TempDir dir;
  WriteFile(dir / "Tessera.tpf", FullBytes());
  TDruckformate r;
  // Two lists are added beforehand and the file holds one. A count of 1 proves replacement, since
  // merging would give 3.
  r.VAListen.Add();
  r.VAListen.Add();
  EXPECT_TRUE(r.LoadFromFile(dir / "Tessera.tpf"));
  EXPECT_TRUE(r.Vorhanden);
  EXPECT_EQ(r.VAListen.Count(), 1);
}

TEST(DruckformateLoad, DamagedFileNamesTheFileAndChangesNothing) {
  TempDir dir;
  Bytes full = FullBytes();
  // The first 500 bytes break off early in the file, so reading must fail after entries have
  // already been parsed.
  WriteFile(dir / "Tessera.tpf", Bytes(full.begin(), full.begin() + 500));
  TDruckformate r;
  r.Stundenplaene.Add()->Name = "Mein Plan";
  try {
    r.LoadFromFile(dir / "Tessera.tpf");
    FAIL() << "no error";
  } catch (const EReadError& e) {
    // FromBytes sees nothing but bytes and cannot know where they came from, so the path has to be
    // added by LoadFromFile.
    EXPECT_NE(std::string(e.what()).find(dir / "Tessera.tpf"), std::string::npos) << e.what();
  }
  ASSERT_EQ(r.Stundenplaene.Count(), 1);
  EXPECT_EQ(r.Stundenplaene[0].Name, "Mein Plan");
  EXPECT_FALSE(r.Vorhanden);
}

TEST(DruckformateSave, SaveWritesTheFileAndReplacesTheOld) {
  TempDir dir;
  // The folder "sub" does not exist yet; saving has to create it.
  std::string file = dir / "sub/Tessera.tpf";
  TDruckformate r;
  FillFull(r);
  r.SaveToFile(file);
  EXPECT_TRUE(ReadFile(file) == FullBytes());
  // The second save writes a much shorter file. Leftovers of the longer one behind it, or an old
  // list still in place, would show when it is read back.
  r.Stundenplaene.Clear();
  r.SaveToFile(file);
  TDruckformate back;
  ASSERT_TRUE(back.LoadFromFile(file));
  EXPECT_EQ(back.Stundenplaene.Count(), 0);
  // No temporary file stays behind.
  int files = 0;
  for (auto& entry : std::filesystem::directory_iterator(dir / "sub")) files += entry.is_regular_file();
  EXPECT_EQ(files, 1);
}

TEST(DruckformateSave, FailedSaveLeavesTheOldFile) {
  // The superuser is not held back by folder permissions, so the failure this test needs would not
  // occur.
  if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
  TempDir dir;
  std::string file = dir / "Tessera.tpf";
  WriteFile(file, DefaultBytes());
  ::chmod(dir.path().c_str(), 0500);
  // Mode 0500 lets nobody add an entry to the folder, so the new file cannot be created beside the
  // old one. The normal mode is restored right after the attempt, before the old content is
  // compared and the temporary folder is cleared away.
  TDruckformate r;
  FillFull(r);
  EXPECT_THROW(r.SaveToFile(file), EFCreateError);
  ::chmod(dir.path().c_str(), 0700);
  EXPECT_TRUE(ReadFile(file) == DefaultBytes());
  EXPECT_EQ(r.Stundenplaene.Count(), 2);  // the change in memory stays
}

TEST(DruckformateSave, SaveThatCannotReplaceRaisesTheCreationError) {
  TempDir dir;
  // The target name is taken by a folder that is not empty, so a file cannot be put in its place.
  // This fails at a later step than the test before, yet must raise the same exception class and
  // remove what was written until then.
  std::filesystem::create_directories(dir / "Tessera.tpf/inside");
  TDruckformate r;
  EXPECT_THROW(r.SaveToFile(dir / "Tessera.tpf"), EFCreateError);
  EXPECT_TRUE(std::filesystem::is_directory(dir / "Tessera.tpf/inside"));
  int entries = 0;
  for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator(dir.path())) ++entries;
  EXPECT_EQ(entries, 1);  // no temporary file left behind
}

class DruckformateLoadDefault : public ::testing::Test {
 protected:
  void SetUp() override {
    // The value is copied into a string because the pointer from getenv may become invalid once
    // the variable is set. Environment and global paths belong to the whole process and would
    // otherwise leak into the tests that follow. An unset variable is remembered as empty and
    // unset again in TearDown.
    oldData_ = std::getenv("XDG_DATA_HOME") ? std::getenv("XDG_DATA_HOME") : "";
    setenv("XDG_DATA_HOME", (dir / "data").c_str(), 1);
    oldBin_ = BinFolder;
    BinFolder = dir / "bin";
    std::filesystem::create_directories(BinFolder);
    // LoadDefault replaces this global by a full path, so each test has to begin with the bare
    // name again.
    DruckformateDatei = "Tessera.tpf";
  }
  void TearDown() override {
    if (oldData_.empty()) unsetenv("XDG_DATA_HOME");
    else setenv("XDG_DATA_HOME", oldData_.c_str(), 1);
    BinFolder = oldBin_;
    DruckformateDatei = "Tessera.tpf";
  }
  TempDir dir;
  std::unique_ptr<Registry> registry = Registry::InMemory();
  std::string oldData_, oldBin_;
};

TEST_F(DruckformateLoadDefault, OptionFolderIsUsed) {
  TOptLokal options(*registry);
  options.Druckformateordner = dir / "formate";
  std::filesystem::create_directories(dir / "formate");
  WriteFile(dir / "formate/Tessera.tpf", FullBytes());
  TDruckformate r;
  EXPECT_TRUE(r.LoadDefault(options));
  // The bare name has now become a full path. The second call starts from that path and must
  // arrive at the same one, not put the folder in front of it once more.
  EXPECT_EQ(DruckformateDatei, dir / "formate/Tessera.tpf");
  EXPECT_EQ(r.VAListen.Count(), 1);
  // A second main window in the same process reads the same file.
  EXPECT_TRUE(r.LoadDefault(options));
  EXPECT_EQ(DruckformateDatei, dir / "formate/Tessera.tpf");
}

TEST_F(DruckformateLoadDefault, WithoutOptionTheUsersOwnFolderIsUsedAndNamed) {
  TOptLokal options(*registry);
  options.Druckformateordner.clear();
  WriteFile(dir / "bin/Tessera.tpf", FullBytes());  // installed with the programs
  TDruckformate r;
  // Reading and naming go apart here: the content comes from the program folder, while the option
  // and the file name already point to the user's folder, where the next save will go.
  EXPECT_TRUE(r.LoadDefault(options));
  EXPECT_EQ(r.VAListen.Count(), 1);
  EXPECT_EQ(options.Druckformateordner, dir / "data/tessera");
  EXPECT_EQ(DruckformateDatei, dir / "data/tessera/Tessera.tpf");
  // The save goes to the user's folder; the installed file stays as it was.
  r.VAListen.Clear();
  r.Save();
  EXPECT_TRUE(ReadFile(dir / "bin/Tessera.tpf") == FullBytes());
  TDruckformate again;
  EXPECT_TRUE(again.LoadFromFile(DruckformateDatei));
  EXPECT_EQ(again.VAListen.Count(), 0);
}

TEST_F(DruckformateLoadDefault, EveryStartReadsTheUsersFileWhenThereIsOneElseTheInstalledOne) {
  TOptLokal options(*registry);
  options.Druckformateordner.clear();
  WriteFile(dir / "bin/Tessera.tpf", FullBytes());
  auto start = [&] {  // a new process: the bare name, the options as stored
    DruckformateDatei = "Tessera.tpf";
    auto r = std::make_unique<TDruckformate>();
    EXPECT_TRUE(r->LoadDefault(options));
    EXPECT_EQ(DruckformateDatei, dir / "data/tessera/Tessera.tpf");
    return r;
  };
  // At the first start the option is empty, at the second it names the user's folder, which still
  // holds no file; both times the installed file with its one list is read. Once Save has written
  // the user's own file, that one wins, with no list in it.
  EXPECT_EQ(start()->VAListen.Count(), 1);
  EXPECT_EQ(start()->VAListen.Count(), 1);  // the option names the user's folder by now
  auto r = start();
  r->VAListen.Clear();
  r->Save();
  EXPECT_EQ(start()->VAListen.Count(), 0);  // the user's own file from now on
  EXPECT_TRUE(ReadFile(dir / "bin/Tessera.tpf") == FullBytes());
}

TEST_F(DruckformateLoadDefault, UsersFolderFromDataHomeHomeOrPasswdEntryNeverAShared) {
  // A bare file name is saved in the user's folder, not where the program was started.
  TDruckformate().Save();
  EXPECT_TRUE(ReadFile(dir / "data/tessera/Tessera.tpf") == DefaultBytes());
  unsetenv("XDG_DATA_HOME");
  const char* home = std::getenv("HOME");
  // HOME is copied before it is unset, since the pointer may not outlive the change, and is put
  // back below because other code in the process relies on it.
  const std::string oldHome = home ? home : "";
  unsetenv("HOME");
  // Without HOME the passwd entry's home is taken.
  if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir && *pw->pw_dir) {
    // Checked just where the account has an entry with a home folder, as some environments run
    // under a user number without one.
    EXPECT_EQ(UserFormatFolder(), std::string(pw->pw_dir) + "/.local/share/tessera");
  }
  if (!oldHome.empty()) setenv("HOME", oldHome.c_str(), 1);

  // The order is an absolute data folder, then the home folder, then the one from the passwd
  // entry. The data folder takes "/tessera" directly, the other two get "/.local/share/tessera". A
  // null folder marks the case without a usable source, which must throw.
  struct Case {
    const char *xdg, *home, *passwd, *folder;
  } cases[] = {
      {"/x", "/h", "/p", "/x/tessera"},
      {"x", "/h", "/p", "/h/.local/share/tessera"},  // a relative data folder does not count
      {"", "", "/p", "/p/.local/share/tessera"},
      {"", "", "", nullptr},
  };
  for (const Case& c : cases) {
    if (c.folder) {
      EXPECT_EQ(UserFormatFolder(c.xdg, c.home, c.passwd), c.folder);
      continue;
    }
    // Written out instead of using EXPECT_THROW because the message is examined as well.
    try {
      UserFormatFolder(c.xdg, c.home, c.passwd);
      ADD_FAILURE() << "no folder without a home";
    } catch (const EFCreateError& e) {
      EXPECT_NE(std::string(e.what()).find("kein Benutzerordner"), std::string::npos);
    }
  }
}

TEST_F(DruckformateLoadDefault, NoFileAnywhereKeepsTheDefaults) {
  TOptLokal options(*registry);
  options.Druckformateordner.clear();
  TDruckformate r;
  // The result is false and the tree keeps its defaults, but the file name is already settled for
  // a later save. Settling it must not create the file.
  EXPECT_FALSE(r.LoadDefault(options));
  EXPECT_FALSE(r.Vorhanden);
  EXPECT_TRUE(r.ToBytes() == DefaultBytes());
  EXPECT_FALSE(std::filesystem::exists(DruckformateDatei));  // no file written yet
}

// ------------------------------------------------------------ model operations

TEST(Druckformate, IndexOfNameIsExact) {
  TDruckformate r;
  EXPECT_EQ(r.Stundenplaene.IndexOfName("Neues Format"), -1);
  r.Stundenplaene.Add()->Name = "Klassen";
  r.Stundenplaene.Add()->Name = "Lehrer";
  r.Stundenplaene.Add()->Name = "Klassen";
  // With equal names the first one is found. Upper and lower case count, so "lehrer" is not
  // "Lehrer".
  EXPECT_EQ(r.Stundenplaene.IndexOfName("Klassen"), 0);
  EXPECT_EQ(r.Stundenplaene.IndexOfName("Lehrer"), 1);
  EXPECT_EQ(r.Stundenplaene.IndexOfName("lehrer"), -1);
  // With three items, 3 is the first index past the end; both ends are checked and throw instead
  // of returning something.
  EXPECT_THROW(r.Stundenplaene.GetItem(3), EListError);
  EXPECT_THROW(r.Stundenplaene.GetItem(-1), EListError);
}

TEST(Druckformate, PositionsBezeichnung) {
  TPlanDruckformat f;
  // The number is the position plus the first lesson number minus one: 3 + 1 - 1 gives "3." and 3
  // + 0 - 1 gives "2.".
  EXPECT_EQ(f.GetPositionsBezeichnung(3, 1), "3.");
  EXPECT_EQ(f.GetPositionsBezeichnung(3, 0), "2.");
  f.BezVerwenden = true;
  f.Bezeichnungen = {"a", "b"};
  // Position 3 uses the label at index 2. A list of two is too short and an empty label counts as
  // none; both fall back to the number. Position 0 has no label before the first one and is shown
  // as a number too.
  EXPECT_EQ(f.GetPositionsBezeichnung(3, 1), "3.");
  f.Bezeichnungen = {"a", "b", ""};
  EXPECT_EQ(f.GetPositionsBezeichnung(3, 1), "3.");
  f.Bezeichnungen = {"a", "b", "Große Pause"};
  EXPECT_EQ(f.GetPositionsBezeichnung(3, 1), "Große Pause");
  EXPECT_EQ(f.GetPositionsBezeichnung(0, 1), "0.");
  f.BezVerwenden = false;
  EXPECT_EQ(f.GetPositionsBezeichnung(3, 1), "3.");
  TEigenschaft e;
  e.Stundenbeginn = 0;
  // This overload takes the first lesson number from Stundenbeginn, so 1 + 0 - 1 gives "0.".
  EXPECT_EQ(f.GetPositionsBezeichnung(1, e), "0.");
}

TEST(Druckformate, AssignAcrossSiblingsCopiesTheCommonPart) {
  TPlanHTMLformat html;
  html.Name = "Web";
  html.PosVon = 3;
  html.Bezeichnungen = {"x"};
  html.SelectLink = "Hoch";
  TPlanDruckformat print;
  print.MittagNachPos = 9;
  // The two classes are siblings, so just the part they share is copied. In the other direction
  // the source has no SelectLink, and the target keeps its constructor's text.
  print.Assign(html);
  EXPECT_EQ(print.Name, "Web");
  EXPECT_EQ(print.PosVon, 3);
  EXPECT_EQ(print.Bezeichnungen, std::vector<std::string>{"x"});
  EXPECT_EQ(print.MittagNachPos, 9);  // its own part stays
  TPlanHTMLformat back;
  back.Assign(print);
  EXPECT_EQ(back.Name, "Web");
  EXPECT_EQ(back.SelectLink, "Auswahl");

  TVAListeDruckformat va;
  // Formats without such a common part refuse the assignment with an exception instead of copying
  // little or nothing in silence.
  EXPECT_THROW(print.Assign(va), EConvertError);
  TListeDruckformat liste("A");
  TVListeDruckformat vliste("B");
  vliste.Spalten = 1;
  liste.NeueSeite = true;
  vliste.Assign(liste);  // the ancestor's part only
  EXPECT_EQ(vliste.Name, "A");
  EXPECT_TRUE(vliste.NeueSeite);
  EXPECT_EQ(vliste.Spalten, 1u);
  EXPECT_THROW(vliste.Assign(va), EConvertError);
}

TEST(Druckformate, AssignCopiesSubObjectsAndItemsByValue) {
  TPlanHTMLformat a;
  a.Eintraege[0].Width = 11;
  TPlanHTMLformat b;
  b.Assign(a);
  // Changing and extending the copy must not reach the source: the entries are separate objects,
  // not shared pointers to the same ones.
  b.Eintraege[0].Width = 22;
  b.Eintraege.Add();
  EXPECT_EQ(a.Eintraege[0].Width, 11);
  EXPECT_EQ(a.Eintraege.Count(), 4);

  TTerminLayout t;
  t.FachKuerzel.XPos = 7;
  TTerminLayout u;
  u.Assign(t);
  EXPECT_EQ(u.FachKuerzel.XPos, 7);
  // The owner is not copied with the rest. It has to name the layout that contains the field;
  // taken from t, it would point into another object.
  EXPECT_EQ(u.FachKuerzel.Owner(), &u);
  EXPECT_EQ(u.FachKuerzel.Caption(), "Fach - Kürzel");
  u.Info(taFachKuerzel).XPos = 8;
  EXPECT_EQ(t.FachKuerzel.XPos, 7);
  // The caption tells which field this is and belongs to the place, not to the content, so
  // assigning the contents of another field leaves it alone.
  u.FachKuerzel.Assign(t.KlasseLangname);
  EXPECT_EQ(u.FachKuerzel.Caption(), "Fach - Kürzel");
  EXPECT_EQ(t.KlasseLangname.Caption(), "Klasse - Bemerkung");
  // Info returns the member itself and not a copy, which is why writing through it above changed
  // u.
  EXPECT_EQ(&t.Info(taSchuelerAnzahl), &t.SchuelerAnzahl);
}

// Gives every stored field, through the class's own field list, a value other than its default.
struct FillEveryField {
  // Grows with each numeric or text field, so two fields of one type that start equal get
  // different values. A swap of the two in Assign is then noticed, not just an omission.
  int n = 1;
  void Bool(const char*, bool& x) { x = !x; }
  template <class E>
  void Enum(const char*, E& x, std::span<const char* const> idents) {
    // Steps to the next value and wraps at the end, which stays valid and differs from the start
    // as long as there are at least two names.
    x = static_cast<E>((static_cast<int>(x) + 1) % static_cast<int>(idents.size()));
  }
  void Int(const char*, int32_t& x) { x += n++; }
  void UInt8(const char*, uint8_t& x) { x = static_cast<uint8_t>(x + n++); }
  // The remainder keeps the result small whatever the default was: 1440 would become 440 plus n.
  void Pos(const char*, uint16_t& x) { x = static_cast<uint16_t>(x % 1000 + n++); }
  // Exclusive or with a number other than zero cannot give the old value back.
  void Color(const char*, TColor& x) { x ^= n++; }
  template <class S>
  void Set(const char*, S& bits, std::span<const char* const>) { bits ^= 1u; }
  void String(const char*, std::string& x) { x += "Ä" + std::to_string(n++); }
  void Strings(const char*, std::vector<std::string>& lines) { lines.push_back("Zeile"); }
  void Font(const char*, TFormatFont& f) {
    f.Name += "X";
    f.Height -= n++;
  }
  template <class T>
  void Object(const char*, T& obj) { obj.VisitProperties(*this); }
  template <class Item>
  void Collection(const char*, TFormatCollection<Item>& c) {
    // The added item changes the count; the loop then alters the default items and the new one
    // alike, so both the number and the contents have to be copied.
    c.Add();
    for (auto& item : c) item->VisitProperties(*this);
  }
};

// An object's properties as the file holds them.
template <class T>
Bytes PropertyBytes(const T& obj) {
  TMemoryStream stream;
  {
    // The inner scope ends the writer before the stream is read, so whatever it still writes on
    // destruction is included.
    TWriter writer(stream);
    proplist::Writer::WriteList(writer, obj);
  }
  return stream.Bytes();
}

template <class T, class... Args>
void ExpectAssignCopiesEveryField(Args... args) {
  // Both objects are built from the same arguments, which are passed on as they are and not moved,
  // so the second gets the same values as the first.
  T source(args...), target(args...);
  FillEveryField fill;
  source.VisitProperties(fill);
  // Makes sure that the visitor changed something; otherwise the comparison after Assign would
  // succeed without proving anything. A field left out of VisitProperties is invisible to both,
  // since filling and comparing use that same list.
  ASSERT_FALSE(PropertyBytes(source) == PropertyBytes(target)) << source.ClassName();
  target.Assign(source);
  EXPECT_TRUE(PropertyBytes(target) == PropertyBytes(source)) << source.ClassName();
}

TEST(Druckformate, AssignCopiesEveryStoredField) {
  // The owner is null here because the field layout stands on its own, outside a TTerminLayout.
  ExpectAssignCopiesEveryField<TTerminInfoLayout>(nullptr, std::string("Fach - Kürzel"));
  ExpectAssignCopiesEveryField<TTerminLayout>();
  ExpectAssignCopiesEveryField<TPlanDruckformat>();
  ExpectAssignCopiesEveryField<TPlanHTMLformat>();
  ExpectAssignCopiesEveryField<TVListeDruckformat>(std::string("Liste"));
  ExpectAssignCopiesEveryField<TVertretungsHTMLformat>(std::string("Seite"));
  ExpectAssignCopiesEveryField<TDruckformate>();
}

TEST(Druckformate, RootDefaults) {
  TDruckformate r;
  EXPECT_FALSE(r.Vorhanden);
  EXPECT_EQ(r.LehrerSollIstSchluessel.Name, "Lehrer-Soll-Ist-Schlüssel");
  EXPECT_EQ(r.HTMLTagesvertretungen.Name, "Tagesvertretungen nach Stunden");
  // 0x33FF has bits 0 to 9, 12 and 13 set and bits 10 and 11 clear, so twelve columns are on by
  // default. vesVLehrerart is one of those left out.
  EXPECT_EQ(r.Tagesvertretungen.Spalten, 0x33FFu);
  EXPECT_FALSE(InSet(r.Tagesvertretungen.Spalten, vesVLehrerart));
  EXPECT_TRUE(InSet(r.Tagesvertretungen.Spalten, vesInfo));
  EXPECT_EQ(r.Tagesvertretungen.FehlendeLehrer.Text, "Fehlende Lehrer");
  TPlanDruckformat p;
  EXPECT_EQ(p.PlanLayout.Termine.LeerTerminfarbe, RGB(225, 225, 225));
  EXPECT_EQ(p.AufsichtHintergrundFarbe, RGB(255, 255, 128));
  ASSERT_FALSE(p.PlanLayout.Tage.Bezeichnungen.empty());
  EXPECT_EQ(p.PlanLayout.Tage.Bezeichnungen.front(), "Mo");
}

}  // namespace
}  // namespace tessera
