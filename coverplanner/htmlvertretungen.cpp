/*
 * Writes the substitution lists of a plan as linked HTML pages with an index page into one folder.
 * ExportiereVertretungslisten sets up the module and calls Execute, which collects rows per
 * element or per day and hands them to SchreibeListe, where they are cut into pages. Each page is
 * gathered in HtmlZeilen, and speichere turns that into a file and notes its path in geschrieben_.
 * LinkDateien and LinkTexte grow in step, one entry per list, and feed SchreibeIndex. The clean-up
 * deletes whatever geschrieben_ does not name, so it has to come after the last page and the
 * index.
 */
#include "coverplanner/htmlvertretungen.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <pwd.h>
#include <unistd.h>

#include "coverplanner/meldungen.h"
#include "foundation/core/dates.h"
#include "foundation/core/errors.h"
#include "foundation/core/systemerror.h"
#include "foundation/core/text.h"
#include "foundation/core/userservices.h"
#include "foundation/core/version.h"
#include "foundation/io/atomicfile.h"
#include "foundation/system/folders.h"
#include "foundation/system/toolbox.h"
#include "model/covermodel/velemente.h"
#include "model/namentabellen.h"
#include "model/plan.h"
#include "model/stammdaten_faecher.h"
#include "model/stammdaten_klassen.h"
#include "model/stammdaten_lehrer.h"
#include "model/stammdaten_raeume.h"
#include "model/zeitlib.h"
#include "planprint/export.h"

namespace tessera {

namespace {


constexpr const char* vhCreatedBy = "Created by Tessera 5";
constexpr const char* vhGenerator = msg::Produktname;
constexpr const char* vhKeywords =
    "Tessera Stundenplanprogramm,Stundenplansoftware,Stundenplan,Vertretungsplan";
constexpr const char* vhMsgDateiErstellen = "Datei \"%s\" kann nicht erstellt werden. %s";

const char* vhAlignmentText(THtmlAlignment a) {
  return a == htmlCenter ? "Center" : a == htmlRight ? "Right" : "Left";
}

// A browser without the named font falls back on the list's last entry, so the list ends with
// a generic family: sans-serif, as the default Tahoma is, unless the user named one himself.
std::string vhFontList(const std::string& fonts) {
  // Only the entry after the last comma is compared, trimmed and in lower case: "Arial, Serif"
  // stays as it is, while "Tahoma" becomes "Tahoma, sans-serif".
  const std::size_t comma = fonts.find_last_of(',');
  std::string last = fonts.substr(comma == std::string::npos ? 0 : comma + 1);
  last.erase(0, last.find_first_not_of(' '));
  // For a blank entry the line above has erased everything; npos + 1 then wraps to 0, and the
  // erase does nothing.
  last.erase(last.find_last_not_of(' ') + 1);
  for (const char* generic : {"serif", "sans-serif", "monospace", "cursive", "fantasy", "system-ui"})
    if (text::lowerCase(last) == generic) return fonts;
  return fonts.empty() ? "sans-serif" : fonts + ", sans-serif";
}

// Fills up with blanks to the width in bytes; a longer text is returned whole, never cut.
std::string vhPadded(std::string s, std::size_t width) {
  if (s.size() < width) s.append(width - s.size(), ' ');
  return s;
}

std::string vhZeitText(TDateTime now) {
  const double frac = now - std::floor(now);
  // The fraction of the day in seconds, so 0.5 gives 43200 and "12:00:00". The cap is for the last
  // half second before midnight, which would round up to 86400 and print "24:00:00".
  const int secs = std::min(86399, int(std::lround(frac * 86400)));
  return fmt::sprintf("%02d:%02d:%02d", secs / 3600, secs / 60 % 60, secs % 60);
}

// A folder the clean-up must never empty: the root and the user's home.
bool vhIsGeschuetzterOrdner(const std::filesystem::path& folder) {
  std::error_code ec;
  // Links and dots are resolved first, so a path that reaches the home folder by a detour is
  // recognised too. A folder that cannot be resolved counts as protected.
  const std::filesystem::path canon = std::filesystem::weakly_canonical(folder, ec);
  if (ec || canon == canon.root_path()) return true;
  // The environment and the user database may name different homes; both are protected.
  std::vector<std::string> homes;
  if (const char* h = std::getenv("HOME")) homes.emplace_back(h);
  if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) homes.emplace_back(pw->pw_dir);
  for (const std::string& h : homes) {
    std::error_code e2;
    if (!h.empty() && std::filesystem::weakly_canonical(h, e2) == canon) return true;
  }
  return false;
}

// Splits at line feeds and drops one carriage return before each. The loop also runs for start ==
// size, so "a\n" gives "a" and an empty line, and an empty text gives one empty line; callers that
// want none must test for that themselves.
std::vector<std::string> vhZeilen(const std::string& text) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    out.push_back(std::move(line));
    start = end + 1;
  }
  return out;
}

}  // namespace

// Accepts a bare file name only, because speichere joins it to HtmlOrdner and a separator or drive
// colon could lead elsewhere. Two dots in a row are refused anywhere, so "a..b.html" fails as
// well.
bool IsIndexDateiname(const std::string& name) {
  if (name.empty() || name == "." || name == "..") return false;
  return name.find_first_of("/\\:") == std::string::npos && name.find("..") == std::string::npos;
}

// Six hex digits in the order red, green, blue: 255, 128, 64 give "FF8040". The "#" is not
// included; callers put it in front.
std::string HtmlFarbText(TColor rgb) {
  return fmt::sprintf("%.2X%.2X%.2X", GetRValue(rgb), GetGValue(rgb), GetBValue(rgb));
}

THTMLVertretungenExportModul::THTMLVertretungenExportModul(Plan& plan)
    : TVertretungenDruckenModul(plan) {}

std::string THTMLVertretungenExportModul::farbe(TColor c) const {
  // A resolver set by the caller decides on every colour, plain RGB values as well as system ones.
  if (FarbeAufloesen) return HtmlFarbText(FarbeAufloesen(c));
  // Without a palette a system or default colour is the window's white.
  if (IsSystemColor(c) || c == clDefault || c == clNone) return "FFFFFF";
  return HtmlFarbText(c);
}

std::string THTMLVertretungenExportModul::DateiName(TStammdatum* element, int seite) const {
  // Indexed by Listenart itself, so the day lists must keep the values 0 to 2 in this order.
  static const char* const tagesPraefix[] = {"V_TS_", "V_TL_", "V_TK_"};
  // Day lists have no element to name them, so the running ListenNummer tells them apart: list 3,
  // page 1 under the second prefix is "V_TL_003_1.html". SchreibeListe must therefore raise the
  // number before it asks for a name.
  if (IsTagesliste(Listenart))
    return fmt::sprintf("%s%03d_%d.html", tagesPraefix[Listenart], ListenNummer, seite);
  Plan& plan = GetPlan();
  const char* praefix = "V_F_";
  // The place in the plan's own directory makes the name unique among elements of a kind. It
  // follows the directory order, so the same element can get another file name once that order
  // changes.
  int index = -1;
  if (auto* k = dynamic_cast<TKlasse*>(element)) {
    praefix = "V_C_";
    index = plan.Klassen().IndexOf(k);
  } else if (auto* l = dynamic_cast<TLehrer*>(element)) {
    praefix = "V_T_";
    index = plan.Lehrer().IndexOf(l);
  } else if (auto* r = dynamic_cast<TRaum*>(element)) {
    praefix = "V_R_";
    index = plan.Raeume().IndexOf(r);
  } else if (auto* f = dynamic_cast<TFach*>(element)) {
    index = plan.Faecher().IndexOf(f);
  }
  return fmt::sprintf("%s%03d_%d.html", praefix, index, seite);
}

// Heading of a list and also its link text in the index. Outside the day lists element must not be
// null; for day lists it is not used, and tagNummer counts the days from VonDatum.
std::string THTMLVertretungenExportModul::ListenTitel(int tagNummer, TStammdatum* element) const {
  if (!IsTagesliste(Listenart))
    return Listenart == laKlassenvertretungen ? GetKuerzel(element) : element->GetLangname();
  const TDateTime tag = VonDatum + tagNummer;
  const std::string datum = dates::DateText(tag);
  // The words go by the day's place in the range and not by the clock, so HeuteMorgen fits only a
  // range that starts today.
  if (HeuteMorgen && tagNummer == 0) return "Heute " + datum;
  if (HeuteMorgen && tagNummer == 1) return "Morgen " + datum;
  return namen::GetWochentagName(zeitlib::GetWochentagNr(tag)) + " " + datum;
}

// Writes everything from the doctype to the main heading and leaves the body open; the caller adds
// the content and the closing tags. HtmlFormat must be set before. An empty refresh leaves out the
// reload tag.
void THTMLVertretungenExportModul::kopfZeilen(const std::string& refresh) {
  const TVertretungsHTMLformat& f = *HtmlFormat;
  // Read once, so that the comment at the top and the heading show the same moment.
  const TDateTime now = zeitlib::Now();
  const std::string datum = dates::DateText(std::floor(now));
  const std::string zeit = vhZeitText(now);
  const std::string titel = HtmlEscape(GetPlan().Eigenschaft().Titel);
  const std::string adresse = HtmlEscape(WebAdresse);
  add("<!DOCTYPE html>");
  add("<!-- " + std::string(vhCreatedBy) + " | " + datum + " | " + zeit +
      (adresse.empty() ? "" : " | " + adresse) + " -->");
  add("<html>");
  add("<head>");
  add("<meta http-equiv=\"content-type\" content=\"text/html; charset=UTF-8\">");
  add("<title>");
  add(titel);
  add("</title>");
  add(std::string("<meta name=\"GENERATOR\" content=\"") + vhGenerator + "\" >");
  add("<meta name=\"Author\" content=\"ORVANE SOFTWARE GmbH\">");
  add("<meta name=\"Keywords\" content=\"" + std::string(vhKeywords) +
      (adresse.empty() ? "" : "," + adresse) + "\">");
  // An expiry of 0 counts as already past, which makes browsers ask for the page again instead of
  // showing a stored one.
  add("<meta http-equiv=\"expires\" content=\"0\">");
  if (!refresh.empty()) add(refresh);
  add("<style type = \"text/css\">");
  // The font names come from the format settings and are escaped because they land inside the
  // markup.
  auto font = [](const std::string& name, int size) {
    return "font-family: " + HtmlEscape(vhFontList(name)) + "; font-size: " + std::to_string(size) +
           "px";
  };
  add("h1      { " + font(f.DefaultFont, f.DefaultFontSize) +
      "; font-weight: normal; text-align: " + vhAlignmentText(f.TitleAlignment) + "}    ");
  add("h2      { " + font(f.HeaderFont, f.HeaderFontSize) +
      "; font-weight: bold; text-align: left}");
  add("caption { " + font(f.HeaderFont, f.HeaderFontSize) +
      "; font-weight: bold; text-align: center; height: 40}");
  add("p       { " + font(f.DefaultFont, f.DefaultFontSize) +
      "; font-weight: normal; text-align: left}    ");
  add("remark  { " + font(f.BemerkungFont, f.BemerkungFontSize) +
      "; font-weight: normal; text-align: " + vhAlignmentText(f.BemerkungAlignment) + "}    ");
  add("a       { " + font(f.DefaultFont, f.DefaultFontSize) +
      "; font-weight: normal; text-align: left; text-decoration: none}    ");
  add("body    { " + font(f.DefaultFont, f.DefaultFontSize) +
      "; font-weight: normal; text-align: left}    ");
  add("td      { " + font(f.DefaultFont, f.DefaultFontSize) + "; font-weight: normal}    ");
  add(vhPadded("</style>", 66));
  add("</head>");
  add(vhPadded("<body>", 66));
  std::string kopf = titel;
  if (f.MitDatum) kopf = ConcatWithSeparator(kopf, datum, " | ");
  if (f.MitUhrzeit) kopf = ConcatWithSeparator(kopf, zeit, " | ");
  // titel was escaped above; escaping it again here would show "&amp;" to the reader.
  if (!kopf.empty()) add("<h1>" + kopf + "</h1>");
}

void THTMLVertretungenExportModul::fussZeile() {
  std::string line = "<div align=\"center\"><small>" + std::string(vhCreatedBy);
  if (!WebAdresse.empty()) {
    const std::string a = HtmlEscape(WebAdresse);
    line += "  | <a href=\"" + a + "\"><small>" + a + "</small></a>";
  }
  add(line + "</small></div>");
}

// Writes the gathered lines as one file in HtmlOrdner and empties HtmlZeilen for the next page. On
// failure it throws, and the path is not recorded.
void THTMLVertretungenExportModul::speichere(const std::string& name) {
  std::string bytes;
  std::size_t size = 0;
  // The 2 is for the line end added to each line, so the buffer is allocated once.
  for (const std::string& l : HtmlZeilen) size += l.size() + 2;
  bytes.reserve(size);
  for (const std::string& l : HtmlZeilen) {
    bytes += l;
    bytes += "\r\n";
  }
  const std::string path = JoinPath(HtmlOrdner, name);
  // Mode 0644 lets other accounts read the page, as a web server running under its own user needs.
  if (int err = ReplaceFileContents(path, bytes, 0644))
    throw EFCreateError(FormatTemplate(vhMsgDateiErstellen, path, SystemErrorText(err)));
  // Stored in the same normalised form that ordnerAufraeumen compares; if the two differed, the
  // clean-up would delete the page just written.
  geschrieben_.insert(std::filesystem::path(path).lexically_normal().string());
  HtmlZeilen.clear();
}

// Writes one page of a list. seite counts from 1, while erste is the index of its first row in the
// collected rows, from 0; naechste is used only when the list has several pages and a delay is
// set.
void THTMLVertretungenExportModul::schreibeSeite(int tagNummer, TStammdatum* element, int seite,
                                                 int seiten, int erste, int anzahl,
                                                 const std::string& naechste) {
  const TVertretungsHTMLformat& f = *HtmlFormat;
  HtmlZeilen.clear();
  const bool kette = seiten > 1;
  kopfZeilen(kette && f.MaxVZeilenDelay > 0
                 ? "<meta http-equiv=\"Refresh\" content=\"" + std::to_string(f.MaxVZeilenDelay) +
                       "; url=" + HtmlEscape(naechste) + "\">"
                 : std::string());
  if (kette)
    add("<div align=\"left\"> Seite " + std::to_string(seite) + " von " + std::to_string(seiten) +
        "</div>");
  if (!f.SelectLink.empty()) {
    add("<a href=\"" + HtmlEscape(IndexDatei) + "\">" + HtmlEscape(f.SelectLink) + "</a>");
    add("<br>");
  }
  add("<h2>");
  add(HtmlEscape(ListenTitel(tagNummer, element)));
  add("</h2>");
  add("<p>");
  // The missing teachers and classes belong to a day, so they appear in the day lists and the list
  // of substitute teachers only, each behind its own switch and only when there is text.
  if (IsTagesliste(Listenart) || Listenart == laVertretungslehrer) {
    if (f.FehlendeLehrerAnzeigen && !FehlendeLehrerText.empty()) {
      add(HtmlEscape(ConcatWithSeparator(f.FehlendeLehrer.Text, FehlendeLehrerText, ": ")));
      add("<br>");
    }
    if (f.FehlendeKlassenAnzeigen && !FehlendeKlassenText.empty()) {
      add(HtmlEscape(ConcatWithSeparator(f.FehlendeKlassen.Text, FehlendeKlassenText, ": ")));
      add("<br>");
    }
  }
  // Day lists carry their date in the heading; the others need the range spelt out here.
  if (!IsTagesliste(Listenart)) {
    add(HtmlEscape(zeitlib::DatumVonBisText(VonDatum, BisDatum)));
    add("<br>");
  }
  auto block = [&](const std::vector<std::string>& lines) {
    // Without lines no remark element is written at all.
    if (lines.empty()) return;
    add("<remark>");
    for (const std::string& l : lines) add("<br>" + HtmlEscape(l));
    add("</remark>");
  };
  std::vector<std::string> bemerkung;
  // vhZeilen would turn an empty text into one empty line and so into an empty remark block.
  if (!f.Bemerkung.Text.empty()) bemerkung = vhZeilen(f.Bemerkung.Text);
  block(bemerkung);
  block(ZusatzBemerkung);
  block(Infozeilen);
  add("</p>");
  const std::string hintergrund = farbe(f.HintergrundFarbe);
  add("<table style=h2 width=100% cellspacing=\"0\" cellpadding=\"4\" border=\"1\" bgColor=\"#" +
      hintergrund + "\">");
  std::vector<int> spalten;
  // c is the column's place in the table and LogischeSpalte gives the meaning that the selection
  // is tested against. The place is what is kept, since the captions and cell texts below are
  // fetched by it.
  for (int c = 0; c < VESpaltenCount; ++c)
    if (InSet(Spalten, TVESpalte(LogischeSpalte(Listenart, c)))) spalten.push_back(c);
  const std::string kopfZelle = "<td align=\"left\" bgcolor=\"#" + farbe(f.HeaderFarbe) + "\" >";
  const std::string zelle = "<td align=\"left\" bgcolor=\"#" + hintergrund + "\" >";
  TlumenTable& table = GetTabelle();
  add("<tr>");
  for (int c : spalten) {
    add(kopfZelle);
    add("<!-- " + std::to_string(c) + " -->");
    add(HtmlEscape(table.Columns.Items(c).Caption));
    add("</td>");
  }
  add("</tr>");
  for (int row = erste; row < erste + anzahl; ++row) {
    add("<tr>");
    for (int c : spalten) {
      add("<!-- " + std::to_string(row + 1) + " " + std::to_string(c) + " -->");
      add(zelle);
      // The first row of a page shows all its values.
      const std::string text =
          row > erste && IsWiederholung(row, c) ? std::string() : GetZellText(row, c);
      // The replacement must bypass HtmlEscape, or the page would show the entity as text. It
      // keeps an empty cell from collapsing in browsers that draw no border around one.
      add(text.empty() ? std::string("&nbsp;") : HtmlEscape(text));
      add("</td>");
    }
    add("</tr>");
  }
  add("</table>");
  fussZeile();
  add("</body>");
  add("</html>");
  speichere(DateiName(element, seite));
}

void THTMLVertretungenExportModul::SchreibeListe(int tagNummer, TStammdatum* element) {
  const TVertretungsHTMLformat& f = *HtmlFormat;
  const int rows = int(Zeilen.size());
  // A row count of 0 with splitting on gives one page.
  const bool split = f.AufteilungAufBildschirme && f.MaxVZeilen > 0;
  const int proSeite = split ? f.MaxVZeilen : std::max(rows, 1);
  // Rounded up: 45 rows at 20 a page give 3 pages, the last starting at row 40 with 5 rows.
  const int seiten = split ? std::max(1, (rows + proSeite - 1) / proSeite) : 1;
  // Must come before the first DateiName, which builds the number into the names of day lists.
  ++ListenNummer;
  // The index links to page 1 only; the other pages are reached by the refresh. Both lists grow
  // together, because SchreibeIndex reads them by the same index.
  LinkDateien.push_back(DateiName(element, 1));
  LinkTexte.push_back(ListenTitel(tagNummer, element));
  // The last page first: a page stands only once the page it refreshes to is there.
  for (int p = seiten; p >= 1; --p) {
    const int erste = (p - 1) * proSeite;
    const int anzahl = std::min(proSeite, rows - erste);
    // The last page names page 1 as its successor, so a split list runs in a loop.
    schreibeSeite(tagNummer, element, p, seiten, erste, anzahl,
                  DateiName(element, p == seiten ? 1 : p + 1));
  }
}

// Lays the links out row by row. It needs the complete LinkDateien and LinkTexte, so it runs after
// all lists; with no list at all it still writes a page, only without link rows.
void THTMLVertretungenExportModul::SchreibeIndex() {
  const TVertretungsHTMLformat& f = *HtmlFormat;
  HtmlZeilen.clear();
  kopfZeilen({});
  add("<table border=0 cellpadding=0 cellspacing=0 width=100% height=90% align=\"center\" "
      "valign=\"middle\">");
  add("<tr><td width=100% height=90% align=\"center\" valign=\"middle\">");
  if (!f.IndexUeberschrift.empty()) {
    add("<div align=\"center\">");
    add(HtmlEscape(f.IndexUeberschrift));
    add("</div>");
  }
  add("<table border=1 cellpadding=0 cellspacing=0>");
  add("<tr><td>");
  add("<table cellspacing=\"1\" cellpadding=\"6\" border=\"0\" bgColor=\"#" +
      farbe(f.HintergrundFarbe) + "\">");
  add("<caption>");
  if (!f.IndexBemerkung.empty()) {
    add(HtmlEscape(f.IndexBemerkung));
    add("<br>");
  }
  add("</caption>");
  // At least one column is needed for the loop below to end, as next moves on only inside a
  // column.
  const int spalten = std::clamp(IndexSpalten, 1, 9);
  std::size_t next = 0;
  for (int r = 1; next < LinkDateien.size(); ++r) {
    add("<tr>");
    for (int k = 1; k <= spalten; ++k) {
      add("<!-- Row " + std::to_string(r) + " Column " + std::to_string(k) + " -->");
      add("<td align=\"left\" width=160>");
      if (next < LinkDateien.size()) {
        add("<a href=\"" + HtmlEscape(LinkDateien[next]) + "\">" + HtmlEscape(LinkTexte[next]) +
            "</a>");
        ++next;
      } else {
        // Fills up the last row: 5 links in 3 columns give two rows, the second with one blank
        // cell.
        add("&nbsp;");
      }
      add("</td>");
    }
    add("</tr>");
  }
  add("</table>");
  add("</td></tr></table>");
  fussZeile();
  add("</td></tr></table>");
  add("</body>");
  add("</html>");
  speichere(IndexDatei);
}

// Deletes every file below HtmlOrdner that this run has not written, whatever its name or type,
// subfolders included. The folders themselves stay.
void THTMLVertretungenExportModul::ordnerAufraeumen() const {
  const std::filesystem::path folder(HtmlOrdner);
  if (vhIsGeschuetzterOrdner(folder)) return;
  std::error_code ec;
  // Collected first and removed after the walk, so that the iterator never runs over a tree that
  // is changing.
  std::vector<std::filesystem::path> alte;
  for (std::filesystem::recursive_directory_iterator it(folder, std::filesystem::directory_options::skip_permission_denied,
                                           ec),
       end;
       !ec && it != end; it.increment(ec)) {
    // Links are removed as links; the walk never follows one out of the folder.
    const std::filesystem::file_status st = it->symlink_status();
    // Skips the folder as a candidate only; the iterator still goes down into it.
    if (std::filesystem::is_directory(st)) continue;
    const std::string p = it->path().lexically_normal().string();
    if (!geschrieben_.count(p)) alte.push_back(it->path());
  }
  // An error on one file is ignored, and the remaining ones are still tried.
  for (const std::filesystem::path& p : alte) std::filesystem::remove(p, ec);
}

// Runs the whole export and returns false only when the user aborts; failures are thrown.
// HtmlFormat, the folder, the index name and the range must be set before.
bool THTMLVertretungenExportModul::Execute() {
  const TVertretungsHTMLformat& f = *HtmlFormat;
  // Both tests stand before the first write, so a wrong name or a missing folder leaves nothing
  // behind.
  if (!IsIndexDateiname(IndexDatei)) throw EConvertError(MsgIndexOhnePfad);
  if (!IsDirectory(HtmlOrdner))
    throw EFCreateError(FormatTemplate(MsgOrdnerAnlegen, HtmlOrdner));
  // The counter, the links and the written paths start afresh, so that nothing from an earlier run
  // reaches the index or shields an old page from the clean-up.
  ListenNummer = 0;
  SetSpaltenBezeichnungen();
  TakeSettings(f.Spalten, f.InhaltLehrer, f.InhaltVLehrer);
  LinkDateien.clear();
  LinkTexte.clear();
  geschrieben_.clear();
  ProgressSettings settings;
  settings.caption = "Exportieren";
  settings.statusText1 = "Exportiere Datei";
  settings.statusText1Abort = "Möchten Sie den Export wirklich abbrechen?";
  settings.statusText1Ready = "Exportieren beendet!";
  settings.abortCaption = "Abbrechen";
  settings.okCaption = "OK";
  settings.immediateAbort = true;
  settings.messageListVisible = false;
  std::unique_ptr<ProgressJob> status = Services().StartProgress(settings);
  if (!IsTagesliste(Listenart)) {
    status->SetMax(ListenElementeCount());
    for (TStammdatum* element : ListenElemente()) {
      status->StepIt();
      status->SetStatusText2(GetKuerzel(element));
      // An abort leaves here before the index and the clean-up: pages already written stay, and
      // the old files are not removed.
      if (status->Aborted()) return false;
      if (!ElementPasst(element)) continue;
      // All days of the range gather in Zeilen before anything is written, so each element gets
      // one list for the whole period.
      for (TDateTime tag = VonDatum; tag <= BisDatum; tag += 1) SammleZeilen(element, tag);
      // An element without rows gets neither a page nor a link.
      if (Zeilen.empty()) continue;
      // The texts on missing teachers and classes fit a single day; over a longer range they are
      // emptied before SchreibeListe could print them.
      if (VonDatum < BisDatum) {
        FehlendeLehrerText.clear();
        FehlendeKlassenText.clear();
      }
      SchreibeListe(0, element);
      // Without this the next element's list would begin with the rows of this one.
      ClearZeilen();
    }
  } else {
    // Both ends count: a range from day 7 to day 11 gives 5 steps.
    status->SetMax(int(BisDatum - VonDatum) + 1);
    int nummer = 0;
    // nummer also counts days that are skipped for lack of rows, since ListenTitel adds it to
    // VonDatum to get the date.
    for (TDateTime tag = VonDatum; tag <= BisDatum; tag += 1, ++nummer) {
      status->StepIt();
      SammleZeilen(nullptr, tag);
      status->SetStatusText2("");
      if (status->Aborted()) return false;
      if (Zeilen.empty()) continue;
      SchreibeListe(nummer, nullptr);
      ClearZeilen();
    }
  }
  SchreibeIndex();
  // The old pages go only once the new set stands.
  if (OrdnerLeeren) ordnerAufraeumen();
  status->Finish();
  return true;
}

bool ExportiereVertretungslisten(Plan& plan, const TVertretungsHTMLformat& format,
                                 uint8_t listenart, const std::string& filterText,
                                 const std::vector<std::string>& bemerkung, bool ordnerLeeren,
                                 int indexSpalten, const std::string& indexDatei,
                                 const std::string& ordner, TDateTime bisDatum,
                                 TDateTime vonDatum, const TAbteilung* abteilung,
                                 bool heuteMorgen,
                                 const std::function<TColor(TColor)>& farbeAufloesen) {
  THTMLVertretungenExportModul modul(plan);
  // Only the address is kept, so format must live until Execute returns, which it does within this
  // call.
  modul.HtmlFormat = &format;
  modul.SetLauf(listenart, filterText, bemerkung, vonDatum, bisDatum, abteilung);
  modul.OrdnerLeeren = ordnerLeeren;
  modul.IndexSpalten = indexSpalten;
  modul.IndexDatei = indexDatei;
  modul.HtmlOrdner = ordner;
  modul.HeuteMorgen = heuteMorgen;
  // May be empty; farbe then falls back on its own rules.
  modul.FarbeAufloesen = farbeAufloesen;
  return modul.Execute();
}

}  // namespace tessera
