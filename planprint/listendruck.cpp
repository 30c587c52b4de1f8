/*
 * Builds the student and course lists as table print jobs and previews or prints them. A job's
 * constructor sets up titles and the callbacks through which the table asks for row count, cell
 * texts, header, footer and heading. BuildDocument then fills the data those callbacks read,
 * applies the format and runs the table between BeginDoc and EndDoc; Finish comes last. The
 * columns must exist before ApplyFormat, and the data before the table prints.
 */
#include "planprint/listendruck.h"

#include <algorithm>

#include "foundation/core/userservices.h"
#include "model/plan.h"
#include "model/plandaten.h"
#include "model/schluessel.h"
#include "model/stammdaten_faecher.h"
#include "model/stammdaten_klassen.h"
#include "model/stammdaten_lehrer.h"

namespace tessera {

TlumenFont LumenFont(const TFormatFont& font) {
  return TlumenFont{font.Name, font.Size(), font.Style, font.Color};
}

TlumenParagraphLayout InfozeileLayout(const TInfozeile& line, bool fromBottom) {
  return FontToParagraphLayout(LumenFont(line.Schriftart), line.Ausrichtung, fromBottom);
}

// Format is bound as a reference and the callbacks capture this, so the format object must outlive
// the job and the job must stay where it was built; the header forbids copying for that reason.
TListenDruckModul::TListenDruckModul(const TListeDruckformat& format,
                                     const std::string& planFileName)
    : Format(format) {
  Output.Metrics = pmLogical;
  Output.SetPaperWidth(2100);
  Output.SetPaperHeight(2970);
  Output.TextVariables = true;
  Output.FileName = planFileName;
  Output.RegistryKey = DruckvorschauKey;
  TableOutput.Output = &Output;
  TableOutput.Options = toCaptionOnEveryPage | toCaptionUnderline;
  TableOutput.OnDrawHeaderFooter = [this](TlumenTable&, TlumenRect& r) { drawHeaderFooter(r); };
  // The heading goes on the page of the table's first rows (a table that cannot start on the
  // current page moves to a fresh one and keeps its heading) and, marked, on every page the
  // table continues on.
  TableOutput.OnDrawBeforeTable = [this](TlumenTable& t, TlumenRect& r) { drawBeforeTable(t, r); };
}

void TListenDruckModul::AddColumn(const std::string& caption) {
  TlumenTableColumn& c = TableOutput.Columns.Add();
  c.Caption = caption;
}

// Styles the columns present at the time of the call; one added later would miss the fonts.
// CaptionFont is set to the detail font first, so the extra style comes on top of the format's
// own.
void TListenDruckModul::ApplyFormat(TFontStyles captionStyle) {
  const TlumenFont detail = LumenFont(Format.Detailbereich);
  for (int i = 0; i < TableOutput.Columns.Count(); ++i) {
    TlumenTableColumn& c = TableOutput.Columns.Items(i);
    c.Font = detail;
    c.CaptionFont = detail;
    c.CaptionFont.Style |= captionStyle;
  }
  TableOutput.BorderLeft = Format.Seitenraender.LinkerRand;
  TableOutput.BorderTop = Format.Seitenraender.ObererRand;
  TableOutput.BorderRight = Format.Seitenraender.RechterRand;
  TableOutput.BorderBottom = Format.Seitenraender.UntererRand;
  // An alignment that is neither of these two values leaves the output's orientation as it was.
  if (Format.Seitenausrichtung == saHochformat) Output.Orientation = ortPortrait;
  if (Format.Seitenausrichtung == saQuerformat) Output.Orientation = ortLandscape;
}

// r is the area left for the table, passed on by reference. Whatever the header and footer take
// from it is lost to the rows, so both are drawn before the table uses it.
void TListenDruckModul::drawHeaderFooter(TlumenRect& r) {
  const int page = Output.CurrentPage();
  if (page == headerPage_) {
    // A further table on this page keeps clear of the header and footer drawn for the first.
    r.Top = std::max(r.Top, headerBottom_);
    // With headerBottom_ at 180, a top of 100 moves down to 180, while a table starting at 900
    // keeps its 900. The bottom is limited the same way, upwards.
    r.Bottom = std::min(r.Bottom, footerTop_);
    return;
  }
  if (!Format.Kopfzeile.Text.empty())
    Output.DrawParagraph(Format.Kopfzeile.Text, InfozeileLayout(Format.Kopfzeile, false), 10, r);
  if (!Format.Fusszeile.Text.empty())
    Output.DrawParagraph(Format.Fusszeile.Text, InfozeileLayout(Format.Fusszeile, true), 10, r);
  // Noted after both paragraphs are drawn, so the two limits include their height. With neither
  // text set they are simply the area as it came in.
  headerPage_ = page;
  headerBottom_ = r.Top;
  footerTop_ = r.Bottom;
}

// Drawn from top to bottom through the same r: heading, heading lines, then on the first page the
// format's remark and the typed one. A change of order here changes the order on paper.
void TListenDruckModul::drawBeforeTable(const TlumenTable& table, TlumenRect& r) {
  const TlumenParagraphLayout heading =
      FontToParagraphLayout(LumenFont(Format.Ueberschrift), haLeft, false);
  Output.DrawParagraph(table.PageHeading(Heading), heading, 10, r);
  const TlumenParagraphLayout detail =
      FontToParagraphLayout(LumenFont(Format.Detailbereich), haLeft, false);
  for (const std::string& line : HeadingLines) Output.DrawParagraph(line, detail, 10, r);
  // The remarks stand once above the table; a continued page names what its rows belong to.
  if (!table.IsFirstPage) return;
  const TlumenParagraphLayout remark = InfozeileLayout(Format.Bemerkung, false);
  if (!Format.Bemerkung.Text.empty()) Output.DrawParagraph(Format.Bemerkung.Text, remark, 10, r);
  if (!Remark.empty()) Output.DrawParagraph(Remark, remark, 10, r);
}

// Expects a document already built. Without a preview, a missing dialog function or a cancelled
// dialog means that nothing is printed.
void TListenDruckModul::Finish(bool preview, const TPrintDialogFn& printDialog) {
  if (preview) {
    Output.Preview();
  } else if (printDialog && printDialog(Output)) {
    Output.Print();
  }
}

std::string RowNumberText(int row) { return FormatTemplate("%d.", row + 1); }

std::string KurswahlText(const TKurswahl& wahl, const TSchluessel& schluessel) {
  std::string text = wahl.GetKursText();
  if (TSchluesselEintrag* art = wahl.GetUnterrichtsart()) {
    const TSchluesselVerzeichnis& arten = schluessel.Unterrichtsarten();
    // The first three kinds of the directory (index 0 to 2) are the usual ones and add nothing.
    // From index 3 on the code is appended, and also at -1, when the kind is not in the directory.
    const int at = arten.IndexOf(art);
    if (at < 0 || at >= 3) text += ", " + GetSchluesselCode(art);
  }
  if (TSchluesselEintrag* status = wahl.GetFachstatus()) {
    const TSchluesselVerzeichnis& stati = schluessel.Fachstatus();
    // Only the first status of the directory goes unnamed. A choice with kind index 4 and status
    // index 1 thus reads as course text, kind code and status code, separated by commas.
    if (stati.IndexOf(status) != 0) text += ", " + GetSchluesselCode(status);
  }
  return text;
}

// Student list.

TSchuelerlisteDruckenModul::TSchuelerlisteDruckenModul(const TListeDruckformat& format,
                                                       const std::string& planFileName)
    : TListenDruckModul(format, planFileName) {
  Output.PreviewTitle = "Vorschau \"Schülerliste\"";
  Output.Title = "Tessera - Schülerliste";
  // Serves as the template of the heading: BuildDocument puts the year group in place of %s, so
  // placeholders and arguments must be changed together.
  Output.TitleIntern = "Schülerliste - Jahrgang %s";
  for (const char* caption : {"Nr.", "Nachname", "Vorname"}) AddColumn(caption);
  TableOutput.AutoWidthCol = -1;
  TableOutput.Options |= toFrameToColumns;
  // The callbacks look at students_ when the table prints, not now, so it is enough that
  // BuildDocument fills it before Print.
  TableOutput.OnGetItemCount = [this](TlumenTable&, int& count) { count = int(students_.size()); };
  TableOutput.OnGetItem = [this](TlumenTable&, int col, int row, std::string& text) {
    const TSchueler& s = *students_.at(std::size_t(row));
    if (col == 0) {
      text = RowNumberText(row);
    } else if (col == 1) {
      text = s.Nachname;
    } else if (col == 2) {
      text = s.Vorname;
    } else if (col - 3 < s.Kurswahlen.Count()) {
      // The first three columns are fixed, so column 5 shows the choice at index 2, under the
      // caption "3". A student with fewer choices leaves the text unset.
      const TKurswahl& w = *s.Kurswahlen.Items(col - 3);
      text = KurswahlText(w, s.GetKlasse()->GetPlan().SchluesselVerzeichnisse());
    }
  };
}

void TSchuelerlisteDruckenModul::BuildDocument(const std::vector<TSchueler*>& students,
                                               const std::string& yearGroup) {
  students_ = students;
  int choices = 0;
  // The student with the most choices sets the number of columns: with 4, 6 and 5 choices the
  // columns "1" to "6" are added, nine in all. They are appended to those of the constructor, so a
  // job builds one document.
  for (const TSchueler* s : students_) choices = std::max(choices, s->Kurswahlen.Count());
  for (int k = 1; k <= choices; ++k) AddColumn(std::to_string(k));
  ApplyFormat(fsItalic);
  Heading = FormatTemplate(Output.TitleIntern, yearGroup);
  Output.BeginDoc();
  TableOutput.Print();
  Output.EndDoc();
}

// Course list.

TKurslisteDruckenModul::TKurslisteDruckenModul(const TListeDruckformat& format,
                                               const std::string& planFileName)
    : TListenDruckModul(format, planFileName) {
  Output.PreviewTitle = "Vorschau \"Kursliste\"";
  Output.Title = "Tessera - Kursliste";
  // Two placeholders, filled in this order by startTable: the course or subject, then the class
  // text.
  Output.TitleIntern = "Kursliste %s - Jahrgang %s";
  for (const char* caption : {"Nr.", "Nachname", "Vorname", "Jahrgang", "SchulNr"})
    AddColumn(caption);
  TableOutput.AutoWidthCol = 2;
  TableOutput.OnGetItemCount = [this](TlumenTable&, int& count) {
    count = int(participants_.size());
  };
  TableOutput.OnGetItem = [this](TlumenTable&, int col, int row, std::string& text) {
    const TSchueler& s = *participants_.at(std::size_t(row)).Schueler;
    switch (col) {
      case 0: text = RowNumberText(row); break;
      case 1: text = s.Nachname; break;
      case 2: text = s.Vorname; break;
      case 3: text = s.GetKlasse() ? s.GetKlasse()->GetName() : std::string(); break;
      case 4: text = s.SchulNr; break;
      default: break;
    }
  };
}

// Prepares heading, heading lines and participants for one table and must run before PrintAt,
// whose callbacks read them. An entry with an event is printed as that event even if a subject is
// set too.
void TKurslisteDruckenModul::startTable(const TKurslistenEintrag& item, TKlasse& yearGroup) {
  // The participants are gathered once per table, not for every count and cell.
  participants_.clear();
  // Cleared for each table, or the teacher of the previous course would stand above the next one.
  HeadingLines.clear();
  if (item.Veranstaltung) {
    TVeranstaltung& v = *item.Veranstaltung;
    TableOutput.Data = &v;
    GetTeilnehmerListe(v, participants_);
    Heading = FormatTemplate(Output.TitleIntern, v.GetKursKuerzel(), v.GetKlassenText());
    if (TLehrer* t = v.GetLehrer()) HeadingLines.push_back(t->GetName());
  } else {
    TableOutput.Data = item.Fach;
    GetFachTeilnehmerListe(yearGroup, item.Fach, participants_);
    Heading = FormatTemplate(Output.TitleIntern, item.Fach ? item.Fach->Kuerzel : std::string(),
                             yearGroup.Kuerzel);
  }
}

void TKurslisteDruckenModul::BuildDocument(const std::vector<TKurslistenEintrag>& items,
                                           TKlasse& yearGroup) {
  // Once is enough for all tables, since the constructor has added every column and the tables
  // share them.
  ApplyFormat(fsBold);
  Output.BeginDoc();
  int position = 0;
  bool printed = false;
  for (const TKurslistenEintrag& item : items) {
    // The page is changed before a further table, not after each one, so the document neither
    // starts nor ends with an empty page.
    if (printed && Format.NeueSeite) {
      Output.NewPage();
      // A page the job opens starts without the reserve of the previous page's tables.
      TableOutput.ClearPageState();
      position = 0;
    }
    startTable(item, yearGroup);
    // The next table starts 80 units below the position PrintAt returns: 1200 gives 1280. After a
    // page change the count begins at 0 again.
    position = TableOutput.PrintAt(position) + 80;
    printed = true;
  }
  Output.EndDoc();
}

// Runners.

void PrintSchuelerliste(const std::vector<TSchueler*>& students, const std::string& yearGroup,
                        bool preview, const TListeDruckformat& format,
                        const std::string& planFileName, const TPrintDialogFn& printDialog) {
  TSchuelerlisteDruckenModul job(format, planFileName);
  // Stops before anything is built when the dialog is missing or cancelled. An OK here does not
  // print yet; Finish does that after its own question.
  if (!preview && !(printDialog && printDialog(job.Output))) return;
  job.BuildDocument(students, yearGroup);
  job.Finish(preview, printDialog);
}

void PrintKursliste(const std::vector<TKurslistenEintrag>& items, TKlasse& yearGroup,
                    bool preview, const TListeDruckformat& format,
                    const std::string& planFileName, const TPrintDialogFn& printDialog) {
  TKurslisteDruckenModul job(format, planFileName);
  job.BuildDocument(items, yearGroup);
  job.Finish(preview, printDialog);
}

void PrintStammdatenliste(const TListeDruckformat& format, bool preview,
                          const std::vector<TStammdatenSpalte>& columns,
                          const std::string& remark, TStammdatenArt art, TStammdaten& list,
                          const std::string& planFileName, const TPrintDialogFn& printDialog) {
  TStammdatenDruckenModul job(format, planFileName);
  job.BuildDocument(art, list, columns, remark);
  job.Finish(preview, printDialog);
}

}  // namespace tessera
