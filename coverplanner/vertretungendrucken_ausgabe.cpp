// The print run of the substitution lists: one block per day or element, each a title with its
// extra lines and a table, flowing down the pages.
#include <algorithm>

#include "coverplanner/vertretungendrucken.h"
#include "foundation/core/dates.h"
#include "foundation/core/userservices.h"
#include "foundation/system/toolbox.h"
#include "model/namentabellen.h"
#include "model/plan.h"
#include "model/stammdaten.h"
#include "model/zeitlib.h"
#include "planprint/listendruck.h"

namespace tessera {

namespace {

// Space between blocks, and between header or footer and the table.
constexpr int vlBlockAbstand = 80;
constexpr int vlKopfAbstand = 80;
constexpr int vlAbsatzAbstand = 10;
constexpr int vlGruppenlinie = 8;

}  // namespace

// Must run after TakeSettings, since each column's visibility is read from Spalten, and before
// Output.BeginDoc, so that the orientation is set when the document starts.
void TVertretungenDruckenModul::SetupTabelle() {
  const TVListeDruckformat& f = *ListenFormat;
  TlumenTable& table = GetTabelle();
  const TlumenFont detail = LumenFont(f.Detailbereich);
  for (int c = 0; c < table.Columns.Count(); ++c) {
    TlumenTableColumn& col = table.Columns.Items(c);
    col.CaptionFont = detail;
    col.CaptionFont.Style |= fsItalic;
    col.Font = detail;
    // The index c is only a place in this list kind's table; LogischeSpalte turns it into the
    // column by which Spalten is kept.
    col.Visible = InSet(Spalten, TVESpalte(LogischeSpalte(Listenart, c)));
  }
  table.ClearPageState();
  table.BorderLeft = f.Seitenraender.LinkerRand;
  table.BorderTop = f.Seitenraender.ObererRand;
  table.BorderRight = f.Seitenraender.RechterRand;
  table.BorderBottom = f.Seitenraender.UntererRand;
  // The default keeps the printer's orientation.
  if (f.Seitenausrichtung != saVorgabe)
    Output.Orientation = f.Seitenausrichtung == saQuerformat ? ortLandscape : ortPortrait;
  // No page has its header yet. Without the reset, a second run of the same object could take its
  // page for one already done and skip header and footer.
  kopfSeite_ = -1;
}

// The three tables share one set of handlers, which read Zeilen when called, so a table shows the
// block collected at that moment. The handlers capture this, so the module must stay at its
// address while its tables are in use.
void TVertretungenDruckenModul::SetTabellenEreignisse() {
  for (TlumenTable* table : {&TableStunden, &TableLehrer, &TableKlasse}) {
    table->OnGetItemCount = [this](TlumenTable&, int& count) { count = int(Zeilen.size()); };
    table->OnGetItem = [this](TlumenTable&, int col, int row, std::string& text) {
      text = GetZellText(row, col);
    };
    // The table blanks the repeats below each page's first row.
    table->OnGetRepeat = [this](TlumenTable&, int col, int row, bool& repeat) {
      repeat = IsWiederholung(row, col);
    };
    table->OnGetLineWidth = [this](TlumenTable&, int row, int& width) {
      // Zero from lineWidth leaves the width the table passed in.
      if (int w = lineWidth(row)) width = w;
    };
    table->OnDrawBeforeTable = [this](TlumenTable& t, TlumenRect& r) { drawBeforeTable(t, r); };
    table->OnDrawHeaderFooter = [this](TlumenTable&, TlumenRect& r) { drawHeaderFooter(r); };
  }
}

// Collecting and printing alternate: SammleZeilen fills Zeilen and printBlock empties it. A daily
// list prints after each day, the other lists only once all days of the range are gathered for an
// element.
void TVertretungenDruckenModul::BuildDocument() {
  const TVListeDruckformat& f = *ListenFormat;
  SetSpaltenBezeichnungen();
  TakeSettings(f.Spalten, f.InhaltLehrer, f.InhaltVLehrer);
  BusyScope busy;
  SetupTabelle();
  Output.BeginDoc();
  position_ = 0;
  blockGedruckt_ = false;
  if (IsTagesliste(Listenart)) {
    int nummer = 0;
    // The number also advances over days without rows, because the title's date is worked out from
    // it: with rows on the first and third day only, the blocks get 0 and 2.
    for (TDateTime tag = VonDatum; tag <= BisDatum; tag += 1, ++nummer) {
      SammleZeilen(nullptr, tag);
      printBlock(nummer, nullptr);
    }
  } else {
    for (TStammdatum* element : ListenElemente()) {
      if (!ElementPasst(element)) continue;
      for (TDateTime tag = VonDatum; tag <= BisDatum; tag += 1) SammleZeilen(element, tag);
      if (!Zeilen.empty() && VonDatum < BisDatum) SammleFehlendeImZeitraum(VonDatum, BisDatum);
      printBlock(0, element);
    }
  }
  Output.EndDoc();
}

// The document is built in full before the choice between preview and printer. Without a preview,
// an unset or declined PrintDialog means nothing is printed.
void TVertretungenDruckenModul::Execute() {
  BuildDocument();
  if (Vorschau)
    Output.Preview();
  else if (PrintDialog && PrintDialog(Output))
    Output.Print();
}

int TVertretungenDruckenModul::lineWidth(int row) const {
  // Row 0 is tested first, so it gets the group line without being compared. If row 1 repeats row
  // 0 in the first column and row 2 does not, the widths are 8, 0 and 8.
  return row == 0 || !IsWiederholung(row, 0) ? vlGruppenlinie : 0;
}

// Prints the collected rows at position_ and leaves position_ where the next block may start. An
// empty block takes no space and does not count as printed.
void TVertretungenDruckenModul::printBlock(int tagNummer, TStammdatum* element) {
  if (Zeilen.empty()) return;
  TlumenTable& table = GetTabelle();
  // The paper size is that of the upright sheet, so in landscape its width is the page height.
  const int pageHeight =
      Output.Orientation == ortLandscape ? Output.PaperWidth() : Output.PaperHeight();
  // NeueSeite acts only from the second printed block on, which avoids a blank first page. The
  // second test catches a start inside the bottom margin: with height 2970 and margin 150, a block
  // ending at 2750 puts the next at 2830, past 2820.
  if ((ListenFormat->NeueSeite && blockGedruckt_) ||
      position_ >= pageHeight - table.BorderBottom) {
    Output.NewPage();
    table.ClearPageState();
    position_ = 0;
  }
  // Both must be set before PrintAt, because drawBeforeTable reads them for the title while the
  // table prints.
  blockTag_ = tagNummer;
  blockElement_ = element;
  position_ = table.PrintAt(position_) + vlBlockAbstand;
  blockGedruckt_ = true;
  // The rows are needed until PrintAt returns; clearing them here keeps them out of the next
  // block.
  ClearZeilen();
}

void TVertretungenDruckenModul::drawBeforeTable(const TlumenTable& table, TlumenRect& r) {
  const TVListeDruckformat& f = *ListenFormat;
  std::string titel;
  if (IsTagesliste(Listenart)) {
    const TDateTime tag = VonDatum + blockTag_;
    titel = namen::GetWochentagName(zeitlib::GetWochentagNr(tag)) + " " + dates::DateText(tag);
  } else {
    titel = ElementTitel(blockElement_);
  }
  Output.DrawParagraph(table.PageHeading(titel),
                       FontToParagraphLayout(LumenFont(f.Ueberschrift), haLeft, false),
                       vlAbsatzAbstand, r);
  const TlumenParagraphLayout bemerkung = InfozeileLayout(f.Bemerkung, false);
  // Skips empty texts, so an unused note leaves no gap above the table.
  auto line = [&](const std::string& text) {
    if (!text.empty()) Output.DrawParagraph(text, bemerkung, vlAbsatzAbstand, r);
  };
  // A continued block names its element and period; the day's notes stand on its first page.
  if (!table.IsFirstPage) {
    if (!IsTagesliste(Listenart)) line(zeitlib::DatumVonBisText(VonDatum, BisDatum));
    return;
  }
  if (f.FehlendeLehrerAnzeigen && !FehlendeLehrerText.empty())
    line(ConcatWithSeparator(f.FehlendeLehrer.Text, FehlendeLehrerText, ": "));
  if (f.FehlendeKlassenAnzeigen && !FehlendeKlassenText.empty())
    line(ConcatWithSeparator(f.FehlendeKlassen.Text, FehlendeKlassenText, ": "));
  if (!IsTagesliste(Listenart)) line(zeitlib::DatumVonBisText(VonDatum, BisDatum));
  line(f.Bemerkung.Text);
  for (const std::string& s : ZusatzBemerkung) line(s);
  for (const std::string& s : Infozeilen) line(s);
}

void TVertretungenDruckenModul::drawHeaderFooter(TlumenRect& r) {
  const TVListeDruckformat& f = *ListenFormat;
  const int page = Output.CurrentPage();
  if (page == kopfSeite_) {
    // A further block on the page keeps clear of the header and footer drawn for the first.
    r.Top = std::max(r.Top, kopfUnten_);
    r.Bottom = std::min(r.Bottom, fussOben_);
    return;
  }
  // Set on the first block of a page; later blocks on that page take the early return above.
  kopfSeite_ = page;
  if (!f.Kopfzeile.Text.empty())
    Output.DrawParagraph(f.Kopfzeile.Text, InfozeileLayout(f.Kopfzeile, false), vlKopfAbstand, r);
  if (!f.Fusszeile.Text.empty())
    Output.DrawParagraph(f.Fusszeile.Text, InfozeileLayout(f.Fusszeile, true), vlKopfAbstand, r);
  // Each paragraph has narrowed r by now, the header from above and the footer from below. The
  // limits are kept even when both texts are empty, as later blocks on the page read them.
  kopfUnten_ = r.Top;
  fussOben_ = r.Bottom;
}

void DruckeVertretungslisten(Plan& plan, const TVListeDruckformat& format, uint8_t listenart,
                             const std::string& filterText,
                             const std::vector<std::string>& bemerkung, TDateTime bisDatum,
                             TDateTime vonDatum, bool vorschau, const TAbteilung* abteilung,
                             const std::string& planFileName,
                             const TVertretungenPrintDialogFn& printDialog) {
  BusyScope busy;
  TVertretungenDruckenModul modul(plan);
  modul.ListenFormat = &format;
  // The parameter list has bisDatum before vonDatum, while SetLauf takes vonDatum first. Both are
  // TDateTime, so the compiler would not notice a swap.
  modul.SetLauf(listenart, filterText, bemerkung, vonDatum, bisDatum, abteilung);
  modul.Vorschau = vorschau;
  modul.PrintDialog = printDialog;
  modul.Output.FileName = planFileName;
  modul.Output.RegistryKey = DruckvorschauKey;
  modul.Execute();
}

}  // namespace tessera
