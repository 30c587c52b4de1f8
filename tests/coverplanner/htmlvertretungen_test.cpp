// The HTML pages of the substitution lists on the hand-made week: screens and their refresh
// chain, numbering, the index, escaping, well-formed UTF-8 pages read back by a strict HTML
// parser and a headless browser, atomic files, the clean-up of the folder and its failures.
#include <fmt/printf.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <thread>

#include "coverplanner/htmlvertretungen.h"
#include "coverplanner/vertretungslistenformen.h"
#include "coverplanner/vertretungslisten_woche.h"
#include "foundation/core/errors.h"
#include "foundation/core/systemerror.h"
#include "foundation/core/text.h"
#include "foundation/core/userservices.h"
#include "foundation/settings/registry.h"
#include "foundation/tempdir.h"
#include "model/lokaleoptionen.h"
#include "model/zeitlib.h"

namespace tessera {

namespace {

namespace fs = std::filesystem;
using vlistentest::Woche;

// A missing file reads as an empty string, so a check that a text is absent proves something only
// beside one that finds a text or the file itself.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Runs a command line built by the test itself; its standard output, and its exit code.
std::string Befehl(const std::string& command, int* code = nullptr) {
  std::string out;
  // Only standard output comes through the pipe; callers that want the error output, or want it
  // gone, redirect it in the command.
  FILE* p = ::popen(command.c_str(), "r");
  if (!p) return out;
  char buf[4096];
  while (std::size_t n = std::fread(buf, 1, sizeof buf, p)) out.append(buf, n);
  const int status = ::pclose(p);
  // The code is written only after the command could be started. Callers therefore preset it to 1,
  // so that a failed start counts as a failure.
  if (code) *code = WEXITSTATUS(status);
  return out;
}

bool HaveProgram(const char* name) {
  int code = 1;
  // The shell's own lookup decides, so the program is found by the same PATH that later runs it.
  Befehl(std::string("command -v ") + name + " >/dev/null 2>&1", &code);
  return code == 0;
}

// Asks the same interpreter that ParseStrict calls; another Python on the PATH might have other
// modules.
bool HaveHtml5lib() {
  int code = 1;
  Befehl("/usr/bin/python3 -c 'import html5lib' 2>/dev/null", &code);
  return code == 0;
}

// Parses each file with html5lib in strict mode; per file its text, or "ERROR: ...".
std::string ParseStrict(const std::vector<std::string>& files) {
  // The script stands between single quotes for the shell and so uses only double quotes itself.
  // Each result is the path, a tab and the body's text with runs of white space folded to one
  // blank, which lets the tests search for phrases across line ends and tags. An exception in one
  // file does not stop the files after it.
  std::string cmd =
      "/usr/bin/python3 -c '\n"
      "import sys, html5lib\n"
      "for f in sys.argv[1:]:\n"
      "    p = html5lib.HTMLParser(strict=True, namespaceHTMLElements=False)\n"
      "    try:\n"
      "        doc = p.parse(open(f, \"rb\"), transport_encoding=None)\n"
      "        print(f + \"\\t\" + \" \".join(\"\".join(doc.find(\"body\").itertext()).split()))\n"
      "    except Exception as e:\n"
      "        print(f + \"\\tERROR: \" + repr(e))\n"
      "'";
  // Single quotes let paths contain blanks; a path must not contain a single quote itself.
  for (const std::string& f : files) cmd += " '" + f + "'";
  // The error output is merged in, so that a Python that fails outright shows its message in the
  // test's failure text.
  return Befehl(cmd + " 2>&1");
}

// One export with its own week, folder and user services. The order of the members matters: ui
// must exist before old installs it, and the destructor puts the former services back while ui is
// still alive.
struct Export {
  Woche w;
  TempDir dir;
  TVertretungsHTMLformat format{"Tagesvertretungen nach Stunden"};
  ScriptedUserServices ui;
  UserServices* old = InstallUserServices(&ui);
  Export() { format.SelectLink = "Auswahl"; }
  ~Export() { InstallUserServices(old); }

  // Takes the range as von, bis, but hands it on with the end before the start. The result is
  // false after an abort by the user, while targets that cannot be written end in an exception.
  bool run(uint8_t art, TDateTime von, TDateTime bis, const std::string& filter = "*",
           bool leeren = false, int spalten = 1) {
    return ExportiereVertretungslisten(w.plan, format, art, filter, {"Bitte beachten"}, leeren,
                                       spalten, "index.html", dir.path(), bis, von, nullptr,
                                       false);
  }
  std::string file(const std::string& name) const { return ReadFile(dir / name); }
  bool exists(const std::string& name) const { return fs::exists(dir / name); }
  // Directory order is unspecified, hence the sort. Only the extension counts, so a folder named
  // like a page is listed too.
  std::vector<std::string> htmlFiles() const {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir.path()))
      if (e.path().extension() == ".html") out.push_back(e.path().string());
    std::sort(out.begin(), out.end());
    return out;
  }
  // Fifteen more rows on Monday, all at period 8: 23 in all.
  void dreiundzwanzigZeilen() {
    // The week itself gives Monday eight rows, so these become rows 9 to 23, with "Zusatz 0" in
    // row 9 and "Zusatz 14" in row 23.
    for (int i = 0; i < 15; ++i)
      w.ve(vetyp::Zusatz, vemerkmal::Vertretung, w.mo, 8, nullptr, [&](TLehrerVE& r) {
        r.SetKlasse(w.k5a);
        r.Info = "Zusatz " + std::to_string(i);
      });
  }
};

// The text of the first data cell after the comment of row r, column c.
std::string Zelle(const std::string& page, int r, int c) {
  // The cell's comment stands before its tag. The search goes on from there to the ">" that ends a
  // line, three characters further the text begins, and it runs to the next line end. A cell that
  // is not on the page gives "?".
  const std::string mark = "<!-- " + std::to_string(r) + " " + std::to_string(c) + " -->\r\n";
  auto at = page.find(mark);
  if (at == std::string::npos) return "?";
  at = page.find(">\r\n", at + mark.size());
  const auto end = page.find("\r\n", at + 3);
  return page.substr(at + 3, end - at - 3);
}

}  // namespace

TEST(VertretungslistenHtml, ScreensChainBackToTheFirstAndShowTheirFirstRowWhole) {
  Export x;
  x.dreiundzwanzigZeilen();
  x.format.AufteilungAufBildschirme = true;
  // 23 rows at 10 a screen make pages of 10, 10 and 3.
  x.format.MaxVZeilen = 10;
  x.format.MaxVZeilenDelay = 7;
  ASSERT_TRUE(x.run(laTagesvertretungen, x.w.mo, x.w.mo));
  // The page each screen leads to; the last one returns to the first, so a display runs in a
  // circle.
  const char* next[] = {"V_TS_001_2.html", "V_TS_001_3.html", "V_TS_001_1.html"};
  for (int p = 1; p <= 3; ++p) {
    const std::string page = x.file("V_TS_001_" + std::to_string(p) + ".html");
    EXPECT_NE(page.find("<meta http-equiv=\"Refresh\" content=\"7; url=" +
                        std::string(next[p - 1]) + "\">"),
              std::string::npos)
        << p;
    EXPECT_NE(page.find(" Seite " + std::to_string(p) + " von 3</div>"), std::string::npos) << p;
    // The first row of each page shows its date even when the row before had the same.
    EXPECT_EQ(Zelle(page, (p - 1) * 10 + 1, 0), "07.09.2026") << p;
  }
  EXPECT_FALSE(x.exists("V_TS_001_4.html"));
  const std::string page2 = x.file("V_TS_001_2.html");
  // Row 12 has the same date as row 11 on the same page, so its date cell stays blank.
  EXPECT_EQ(Zelle(page2, 12, 0), "&nbsp;");
  // Row 11 is the third added row, as the added ones begin with row 9.
  EXPECT_EQ(Zelle(page2, 11, 13), "Zusatz 2");
  EXPECT_EQ(page2.find("<!-- 21 0 -->"), std::string::npos);
  // The index links the first page only.
  const std::string index = x.file("index.html");
  EXPECT_NE(index.find("<a href=\"V_TS_001_1.html\">Montag 07.09.2026</a>"), std::string::npos);
  EXPECT_EQ(index.find("V_TS_001_2.html"), std::string::npos);
}

// The head of a page and of the index: the meta tags by their names, and fonts that fall back
// on a sans-serif face where the named one is missing.
TEST(VertretungslistenHtml, HeadLinesNameTheirTagsAndEndTheFontListsGenerically) {
  Export x;
  x.format.DefaultFont = "Tahoma";
  x.format.HeaderFont = "Arial, Helvetica";
  x.format.BemerkungFont = "Courier New, monospace";
  ASSERT_TRUE(x.run(laTagesvertretungen, x.w.mo, x.w.mo));
  for (const char* name : {"V_TS_001_1.html", "index.html"}) {
    SCOPED_TRACE(name);
    const std::string page = x.file(name);
    std::vector<std::string> meta, fonts;
    // Only the head is read, so that fonts named in the body cannot slip into the list.
    std::istringstream in(page.substr(0, page.find("</head>")));
    for (std::string line; std::getline(in, line);) {
      // The pages end their lines with CR LF, and getline removes only the LF.
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (line.starts_with("<meta name=")) meta.push_back(line);
      // Keeps the selector, which fills the first eight columns, and the font list itself: 13 is
      // the length of "font-family: ", and the semicolon ends the value.
      if (const auto at = line.find("font-family: "); at != std::string::npos)
        fonts.push_back(line.substr(0, 8) + line.substr(at + 13, line.find(';', at) - at - 13));
    }
    EXPECT_EQ(meta, (std::vector<std::string>{
                        "<meta name=\"GENERATOR\" content=\"Tessera 5\" >",
                        "<meta name=\"Author\" content=\"ORVANE SOFTWARE GmbH\">",
                        "<meta name=\"Keywords\" content=\"Tessera Stundenplanprogramm,"
                        "Stundenplansoftware,Stundenplan,Vertretungsplan\">"}));
    // "Courier New, monospace" already ends in a generic family and stays as it is; the other
    // lists get sans-serif added.
    EXPECT_EQ(fonts, (std::vector<std::string>{
                         "h1      Tahoma, sans-serif", "h2      Arial, Helvetica, sans-serif",
                         "caption Arial, Helvetica, sans-serif", "p       Tahoma, sans-serif",
                         "remark  Courier New, monospace", "a       Tahoma, sans-serif",
                         "body    Tahoma, sans-serif", "td      Tahoma, sans-serif"}));
  }
}

TEST(VertretungslistenHtml, OnePageHasNeitherRefreshNorPageLine) {
  // Three separate ways to a single page: no splitting at all, a row count of 0 that must not
  // split, and a limit of 30 above the 23 rows there are.
  struct Fall {
    const char* name;
    bool split;
    int rows;
  } cases[] = {{"splitting off", false, 10}, {"row count 0 with splitting", true, 0},
               {"all rows fit one screen", true, 30}};
  for (const Fall& c : cases) {
    Export x;
    x.dreiundzwanzigZeilen();
    x.format.AufteilungAufBildschirme = c.split;
    x.format.MaxVZeilen = c.rows;
    ASSERT_TRUE(x.run(laTagesvertretungen, x.w.mo, x.w.mo)) << c.name;
    const std::string page = x.file("V_TS_001_1.html");
    EXPECT_EQ(page.find("Refresh"), std::string::npos) << c.name;
    EXPECT_EQ(page.find(" Seite "), std::string::npos) << c.name;
    // The last row on the first page proves that nothing was cut off, which the missing second
    // page alone would not show.
    EXPECT_NE(page.find("<!-- 23 13 -->"), std::string::npos) << c.name;
    EXPECT_FALSE(x.exists("V_TS_001_2.html")) << c.name;
  }
}

TEST(VertretungslistenHtml, DailyListsAreNumberedFrom001InEveryRun) {
  Export x;
  const TDateTime fr = x.w.mo + 4;
  // The second run meets the files of the first and must reuse their names instead of counting on
  // to 004.
  for (int lauf = 0; lauf < 2; ++lauf) {
    ASSERT_TRUE(x.run(laTagesvertretungen, x.w.mo, fr));
    for (const char* f : {"V_TS_001_1.html", "V_TS_002_1.html", "V_TS_003_1.html"})
      EXPECT_TRUE(x.exists(f)) << f;
    // The range covers five days, but only Monday to Wednesday give a list here.
    EXPECT_FALSE(x.exists("V_TS_004_1.html"));
    const std::string index = x.file("index.html");
    EXPECT_NE(index.find("<a href=\"V_TS_003_1.html\">Mittwoch 09.09.2026</a>"),
              std::string::npos);
  }
  // The per-element lists are named by the element's place in its list, whatever the filter.
  ASSERT_TRUE(x.run(laKlassenvertretungen, x.w.mo, x.w.di, "5a"));
  EXPECT_TRUE(x.exists("V_C_000_1.html"));
  ASSERT_TRUE(x.run(laVertretungslehrer, x.w.mo, x.w.di, "KRA"));
  EXPECT_TRUE(x.exists("V_T_002_1.html"));
  EXPECT_NE(x.file("V_T_002_1.html").find("Montag 07.09.2026 bis Dienstag 08.09.2026"),
            std::string::npos);
}

TEST(VertretungslistenHtml, CaptionsTodayAndTomorrowFollowTheRange) {
  Export x;
  THTMLVertretungenExportModul m(x.w.plan);
  m.HtmlFormat = &x.format;
  m.VonDatum = x.w.di;
  // "Heute" and "Morgen" go by the distance from VonDatum, not by the clock: distance 0 is
  // 08.09.2026 whatever day the test runs.
  m.HeuteMorgen = true;
  EXPECT_EQ(m.ListenTitel(0, nullptr), "Heute 08.09.2026");
  EXPECT_EQ(m.ListenTitel(1, nullptr), "Morgen 09.09.2026");
  EXPECT_EQ(m.ListenTitel(2, nullptr), "Donnerstag 10.09.2026");
  m.HeuteMorgen = false;
  EXPECT_EQ(m.ListenTitel(0, nullptr), "Dienstag 08.09.2026");
  // Lists by element take their title from the element instead of the date: the long name for a
  // teacher, the short one for a class.
  m.Listenart = laLehrervertretungen;
  EXPECT_EQ(m.ListenTitel(0, x.w.odd), x.w.odd->GetLangname());
  m.Listenart = laKlassenvertretungen;
  EXPECT_EQ(m.ListenTitel(0, x.w.k10a), "10a");
}

TEST(VertretungslistenHtml, IndexOfFiveLinksInTwoColumnsHasThreeRows) {
  Export x;
  // The module is driven directly, without an export, so format, folder and links have to be set
  // by hand before SchreibeIndex.
  THTMLVertretungenExportModul m(x.w.plan);
  m.HtmlFormat = &x.format;
  m.HtmlOrdner = x.dir.path();
  m.IndexSpalten = 2;
  for (int i = 1; i <= 5; ++i) {
    // The two lists belong together by position: the link at an index takes its text from the same
    // index.
    m.LinkDateien.push_back("V_C_00" + std::to_string(i) + "_1.html");
    m.LinkTexte.push_back("Klasse " + std::to_string(i));
  }
  m.SchreibeIndex();
  const std::string index = x.file("index.html");
  // Links fill the index row by row: 1 and 2, 3 and 4, then 5 alone. The sixth cell is still
  // written, with a blank, to keep the table rectangular.
  EXPECT_NE(index.find("<!-- Row 3 Column 2 -->\r\n<td align=\"left\" width=160>\r\n&nbsp;"),
            std::string::npos);
  EXPECT_NE(index.find("<!-- Row 3 Column 1 -->\r\n<td align=\"left\" width=160>\r\n"
                       "<a href=\"V_C_005_1.html\">Klasse 5</a>"),
            std::string::npos);
  EXPECT_EQ(index.find("Row 4"), std::string::npos);
}

TEST(VertretungslistenHtml, EveryTextIsEscapedAndEveryPageParsesStrictly) {
  if (!HaveHtml5lib()) GTEST_SKIP() << "python3-html5lib is not installed (tools/bootstrap)";
  Export x;
  x.format.Bemerkung.Text = "Raum <B> & \"C\"";
  x.format.SelectLink = "Zurück <Index>";
  x.format.IndexUeberschrift = "Übersicht & Co";
  x.format.AufteilungAufBildschirme = true;
  // A small page size spreads Monday's eight rows over three pages, so that follow-up pages are
  // parsed as well.
  x.format.MaxVZeilen = 3;
  x.w.e.Bezeichnungen[2] = "Lehrer<in>";
  ASSERT_TRUE(x.run(laTagesvertretungen, x.w.mo, x.w.mi));
  const std::string name = "Bär & \"Söhne\" <GmbH>";
  const std::string page = x.file("V_TS_001_2.html");
  EXPECT_NE(page.find("charset=UTF-8"), std::string::npos);
  EXPECT_NE(page.find("<title>\r\nGymnasium &lt;Test&gt; &amp; Co\r\n</title>"),
            std::string::npos);
  // The raw form must be missing from the bytes, while the parsed text further down must show what
  // was typed. Together the two catch both missing and double escaping.
  EXPECT_EQ(page.find("<GmbH>"), std::string::npos);
  const std::vector<std::string> files = x.htmlFiles();
  ASSERT_GE(files.size(), 5u);
  const std::string parsed = ParseStrict(files);
  EXPECT_EQ(parsed.find("ERROR"), std::string::npos) << parsed;
  // The parsed text reads as typed.
  EXPECT_NE(parsed.find("Fehlende Lehrer: MUE ( 1- 8)"), std::string::npos) << parsed;
  EXPECT_NE(parsed.find("Raum <B> & \"C\""), std::string::npos);
  EXPECT_NE(parsed.find("Zurück <Index>"), std::string::npos);
  EXPECT_NE(parsed.find("Lehrer<in>"), std::string::npos);
  EXPECT_NE(parsed.find("B&<"), std::string::npos);
  EXPECT_NE(parsed.find("Übersicht & Co"), std::string::npos);
  // Teacher cells show the full name only with this setting, so the name is looked for after a
  // second run.
  x.format.InhaltLehrer = ihName;
  ASSERT_TRUE(x.run(laTagesvertretungen, x.w.mo, x.w.mo));
  EXPECT_NE(ParseStrict({x.dir / "V_TS_001_2.html"}).find(name), std::string::npos);
}

// The pages by class and by teacher head each list with the element's name.
TEST(VertretungslistenHtml, HeadingsOfTheClassAndTeacherPagesAreEscaped) {
  Export x;
  // Must be set before the run; the table below expects this text and its escaped form.
  x.w.k10a->Kuerzel = "10<a> & 'b'";
  const struct {
    uint8_t art;
    // These pages carry the element's index in its list, so the expected name is worked out from
    // the plan and not written down as a number.
    std::string datei;
    std::string name, escaped;
  } faelle[] = {
      {laKlassenvertretungen, fmt::sprintf("V_C_%03d_1.html", x.w.plan.Klassen().IndexOf(x.w.k10a)),
       "10<a> & 'b'", "10&lt;a&gt; &amp; &#39;b&#39;"},
      {laLehrervertretungen, fmt::sprintf("V_T_%03d_1.html", x.w.plan.Lehrer().IndexOf(x.w.odd)),
       "Bär & \"Söhne\" <GmbH>", "Bär &amp; &quot;Söhne&quot; &lt;GmbH&gt;"},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.datei);
    ASSERT_TRUE(x.run(f.art, x.w.mo, x.w.mi));
    ASSERT_TRUE(x.exists(f.datei));
    const std::string page = x.file(f.datei);
    // The heading stands on a line of its own, so the line ends on both sides make sure that the
    // whole name was matched.
    EXPECT_NE(page.find("\r\n" + f.escaped + "\r\n"), std::string::npos) << page;
    EXPECT_EQ(page.find(f.name), std::string::npos);
    // The parser is optional here; the byte checks above run without it.
    if (HaveHtml5lib()) {
      const std::string parsed = ParseStrict({x.dir / f.datei});
      EXPECT_EQ(parsed.find("ERROR"), std::string::npos) << parsed;
      EXPECT_NE(parsed.find(f.name), std::string::npos) << parsed;
    }
  }
}

// Names typed in, read from a plan file or converted from an old plan may carry C1 controls
// and noncharacters; no page of any list shows one, and every page still parses strictly.
TEST(VertretungslistenHtml, NoPageOfAnyListCarriesAControlOrANoncharacter) {
  Export x;
  // The marks are written as UTF-8 bytes: C2 85 is the control U+0085, EF BF BE the noncharacter
  // U+FFFE. Each field below carries one at a different place in its text.
  x.w.e.Titel = "Gymnasium\xC2\x85 Nord\xEF\xBF\xBE";
  // The literal is split because "a" is a hex digit and would otherwise become part of the \x9F
  // escape.
  x.w.k10a->Kuerzel = "10\xC2\x9F" "a";
  x.w.odd->Kuerzel = "B\xEF\xB7\x90&<";
  x.w.odd->Nachname = "Bär\xF4\x8F\xBF\xBF";
  x.w.mue->Kuerzel = "MUE\xEF\xBF\xBF";
  x.w.vertretung->Info = "Info\xC2\x80\xF0\x9F\xBF\xBE!";
  x.format.IndexUeberschrift = "Übersicht\xEF\xB7\xAF";
  x.format.Bemerkung.Text = "Raum\xC2\x8D B";
  for (uint8_t art = 0; art < ListenartCount; ++art) {
    SCOPED_TRACE(ListenartTexte[art]);
    // Clearing the folder leaves only this list's pages and its index, so a fault found below
    // belongs to the list named in the trace.
    ASSERT_TRUE(x.run(art, x.w.mo, x.w.mi, "*", true));
    const std::vector<std::string> files = x.htmlFiles();
    ASSERT_FALSE(files.empty());
    for (const std::string& f : files) {
      const std::string page = ReadFile(f);
      // Tests each byte position as the possible start of a forbidden character; tab, LF and CR
      // are passed as allowed. The message shows up to 20 bytes of the page before the fault.
      for (size_t i = 0; i < page.size(); ++i)
        ASSERT_EQ(text::controlLength(std::string_view(page).substr(i), "\t\n\r"), 0u)
            << f << " at " << i << ": " << page.substr(i > 20 ? i - 20 : 0, 40);
    }
    if (HaveHtml5lib()) {
      const std::string parsed = ParseStrict(files);
      EXPECT_EQ(parsed.find("ERROR"), std::string::npos) << parsed;
    }
  }
  // The marks go, but the readable text around them has to stay.
  EXPECT_NE(x.file("index.html").find("Übersicht"), std::string::npos);
}

TEST(VertretungslistenHtml, PagesRenderInAHeadlessBrowser) {
  if (!HaveProgram("chromium-headless-shell") || !HaveProgram("pdftotext"))
    GTEST_SKIP() << "chromium-headless-shell or poppler-utils is not installed (tools/bootstrap)";
  Export x;
  x.format.InhaltLehrer = ihName;
  ASSERT_TRUE(x.run(laTagesvertretungen, x.w.mo, x.w.mo));
  // A profile of its own keeps the browser apart from settings and locks of the user running the
  // test.
  TempDir profile;
  const std::string page = x.dir / "V_TS_001_1.html";
  const std::string base = "chromium-headless-shell --no-sandbox --disable-gpu --user-data-dir='" +
                           profile.path() + "' ";
  Befehl(base + "--screenshot='" + (x.dir / "bild.png") + "' --window-size=1000,800 'file://" +
      page + "' 2>/dev/null");
  // A missing picture counts as size 0 and fails the same check as one that is nearly empty.
  EXPECT_GT(fs::exists(x.dir / "bild.png") ? fs::file_size(x.dir / "bild.png") : 0u, 1000u);
  // The picture only shows that something was drawn. The words are checked by printing to PDF and
  // reading the text back.
  Befehl(base + "--no-pdf-header-footer --print-to-pdf='" + (x.dir / "seite.pdf") + "' 'file://" +
      page + "' 2>/dev/null");
  const std::string text = Befehl("pdftotext '" + (x.dir / "seite.pdf") + "' - 2>/dev/null");
  // The narrow column wraps the name where the font makes it; its pieces read as typed.
  std::string zeilen = text;
  std::replace(zeilen.begin(), zeilen.end(), '\n', ' ');
  EXPECT_NE(zeilen.find("Bär & \"Söhne\""), std::string::npos) << text;
  EXPECT_NE(text.find("<GmbH>"), std::string::npos) << text;
  EXPECT_NE(text.find("Fehlende Klassen: 10a ( 1- 3), ( 5- 5)"), std::string::npos) << text;
  EXPECT_NE(text.find("verschoben"), std::string::npos) << text;
}

TEST(VertretungslistenHtml, AReaderPollingTheFolderNeverMeetsAPartialOrMissingPage) {
  Export x;
  x.dreiundzwanzigZeilen();
  x.format.AufteilungAufBildschirme = true;
  x.format.MaxVZeilen = 4;
  ASSERT_TRUE(x.run(laTagesvertretungen, x.w.mo, x.w.mi));
  // The names of the first run are the set that must stay complete in every later listing, as each
  // following run writes the same pages again.
  std::set<std::string> first;
  for (const std::string& f : x.htmlFiles()) first.insert(f);
  std::atomic<bool> done{false};
  // The reader thread only counts; the counts are judged by the test's own thread after the join.
  std::atomic<int> polls{0}, faults{0};
  std::thread reader([&] {
    while (!done) {
      // The listing comes first and the reading after it. A page that vanishes in between reads as
      // empty and is counted as a fault too.
      std::set<std::string> seen;
      for (const auto& e : fs::directory_iterator(x.dir.path()))
        if (e.path().extension() == ".html") seen.insert(e.path().string());
      for (const std::string& f : first)
        if (!seen.count(f)) ++faults;
      for (const std::string& f : seen) {
        const std::string text = ReadFile(f);
        // "</html>\r\n" has nine characters. The size is checked first because a shorter text
        // would make the subtraction wrap around.
        if (text.size() < 9 || text.compare(text.size() - 9, 9, "</html>\r\n") != 0) ++faults;
      }
      ++polls;
    }
  });
  // Cleared folder: the old pages go only after the new set stands.
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(x.run(laTagesvertretungen, x.w.mo, x.w.mi, "*", true));
  done = true;
  reader.join();
  // Without a single poll the zero faults would prove nothing.
  EXPECT_GT(polls.load(), 0);
  EXPECT_EQ(faults.load(), 0);
}

TEST(VertretungslistenHtml, ClearingTheFolderRemovesOnlyOldFilesInside) {
  Export x;
  TempDir outside;
  std::ofstream(outside / "bleibt.txt") << "x";
  fs::create_directory(x.dir / "alt");
  std::ofstream(x.dir / "alt/V_TS_009_1.html") << "alt";
  // Monday to Wednesday gives lists 001 to 003, so the run never writes this name and only the
  // clearing can remove it.
  std::ofstream(x.dir / "V_TS_004_1.html") << "alt";
  fs::create_directory_symlink(outside.path(), x.dir / "verweis");
  ASSERT_TRUE(x.run(laTagesvertretungen, x.w.mo, x.w.mi, "*", true));
  EXPECT_FALSE(x.exists("V_TS_004_1.html"));
  EXPECT_FALSE(x.exists("alt/V_TS_009_1.html"));
  // Folders are emptied but not removed.
  EXPECT_TRUE(x.exists("alt"));
  // Asks about the link itself; a plain exists would follow it to its target. The link goes, and
  // what it points to stays.
  EXPECT_FALSE(fs::exists(fs::symlink_status(x.dir / "verweis")));
  EXPECT_TRUE(fs::exists(outside / "bleibt.txt"));
  EXPECT_TRUE(x.exists("V_TS_003_1.html"));
  EXPECT_TRUE(x.exists("index.html"));
}

TEST(VertretungslistenHtml, TheHomeFolderIsNeverCleared) {
  Export x;
  std::ofstream(x.dir / "privat.txt") << "x";
  const char* home = std::getenv("HOME");
  // Copied at once, because the pointer from getenv may no longer hold after setenv.
  const std::string oldHome = home ? home : "";
  ::setenv("HOME", x.dir.path().c_str(), 1);
  // The result is kept and checked only after HOME has been put back, since a failing ASSERT
  // leaves the test on the spot.
  const bool ok = x.run(laTagesvertretungen, x.w.mo, x.w.mo, "*", true);
  ::setenv("HOME", oldHome.c_str(), 1);
  ASSERT_TRUE(ok);
  // The export into the home folder still succeeds; just the clearing is left out.
  EXPECT_TRUE(x.exists("privat.txt"));
}

TEST(VertretungslistenHtml, AnAbortKeepsTheOldIndexAndTheFolder) {
  Export x;
  ASSERT_TRUE(x.run(laTagesvertretungen, x.w.mo, x.w.mo));
  const std::string oldIndex = x.file("index.html");
  std::ofstream(x.dir / "alt.html") << "alt";
  // The abort falls into a run of three days, before its third page is written.
  x.ui.AbortAfterSteps(2);
  EXPECT_FALSE(x.run(laTagesvertretungen, x.w.mo, x.w.mi, "*", true));
  // The index is replaced and the folder cleared only once all pages are there, so an aborted run
  // leaves both untouched even though clearing was asked for.
  EXPECT_EQ(x.file("index.html"), oldIndex);
  EXPECT_TRUE(x.exists("V_TS_001_1.html"));
  EXPECT_FALSE(x.exists("V_TS_003_1.html"));
  EXPECT_TRUE(x.exists("alt.html"));
}

TEST(VertretungslistenHtml, BadTargetsAreRefusedWithAMessageAndPagesStayWhole) {
  Export x;
  struct Fall {
    const char* index;
  } bad[] = {{"sub/index.html"}, {"..\\index.html"}, {"c:index.html"}, {".."}, {"a..b.html"}};
  for (const Fall& b : bad) {
    EXPECT_FALSE(IsIndexDateiname(b.index)) << b.index;
    try {
      ExportiereVertretungslisten(x.w.plan, x.format, laTagesvertretungen, "*", {}, false, 1,
                                  b.index, x.dir.path(), x.w.mo, x.w.mo, nullptr, false);
      ADD_FAILURE() << b.index;
    } catch (const EConvertError& e) {
      EXPECT_STREQ(e.what(), MsgIndexOhnePfad);
    }
  }
  // The name is checked before the first page is written, so a refused run leaves no files behind.
  EXPECT_TRUE(x.htmlFiles().empty());
  EXPECT_TRUE(IsIndexDateiname("vertretung.html"));
  // A missing folder names itself.
  try {
    ExportiereVertretungslisten(x.w.plan, x.format, laTagesvertretungen, "*", {}, false, 1,
                                "index.html", x.dir / "fehlt", x.w.mo, x.w.mo, nullptr, false);
    ADD_FAILURE();
  } catch (const EFCreateError& e) {
    EXPECT_NE(std::string(e.what()).find(x.dir / "fehlt"), std::string::npos);
  }
  // A page that cannot be written ends the run with its name; the pages there stay whole.
  ASSERT_TRUE(x.run(laTagesvertretungen, x.w.mo, x.w.mi));
  const std::string before = x.file("V_TS_003_1.html");
  fs::remove(x.dir / "V_TS_002_1.html");
  // A folder in the place of the page makes writing fail even for root, whom a read-only folder
  // would not stop. The file inside keeps the folder from being empty and so from being replaced.
  fs::create_directory(x.dir / "V_TS_002_1.html");
  std::ofstream(x.dir / "V_TS_002_1.html/blockiert") << "x";
  try {
    x.run(laTagesvertretungen, x.w.mo, x.w.mi);
    ADD_FAILURE();
  } catch (const EFCreateError& e) {
    EXPECT_NE(std::string(e.what()).find("V_TS_002_1.html\" kann nicht erstellt werden"),
              std::string::npos)
        << e.what();
    // The system's reason in German.
    EXPECT_NE(std::string(e.what()).find(SystemErrorText(EISDIR)), std::string::npos) << e.what();
  }
  // The run ends at page 2, so page 3 still has the content of the earlier run.
  EXPECT_EQ(x.file("V_TS_003_1.html"), before);
  EXPECT_EQ(x.htmlFiles().size(), 4u);  // index, pages 1 and 3, and the blocked name
}

TEST(VertretungslistenHtml, ColoursAreUpperCaseHexOfRedGreenBlue) {
  // Each part has two digits, so 0x0C keeps its leading zero.
  EXPECT_EQ(HtmlFarbText(RGB(0xAB, 0x0C, 0xEF)), "AB0CEF");
  Export x;
  x.format.HintergrundFarbe = RGB(1, 2, 0xFE);
  // A system colour instead of a plain value; it has to be resolved to a real colour, here white,
  // before it can be written as hex.
  x.format.HeaderFarbe = clWindow;
  ASSERT_TRUE(x.run(laTagesvertretungen, x.w.mo, x.w.mo));
  const std::string page = x.file("V_TS_001_1.html");
  EXPECT_NE(page.find("bgColor=\"#0102FE\""), std::string::npos);
  EXPECT_NE(page.find("<td align=\"left\" bgcolor=\"#FFFFFF\" >\r\n<!-- 0 -->"),
            std::string::npos);
}

// The pages' default folder: "Internet" beside the programs while the user may write there,
// else in the user's data folder, which the dialog is told.
TEST(HtmlOrdner, DefaultMovesToTheDataFolderWhenTheProgramFolderIsNotWritable) {
  TempDir dir;
  TOptLokal optionen{TheRegistry()};
  // The default counts only while no folder of the user's own is set.
  optionen.VPlanHtmlOrdner.clear();
  // The test does not create this folder; the answer is expected as a path all the same.
  const std::string daten = dir / "daten";
  // Starts as true so that the first check shows the call really writes false.
  bool imDatenordner = true;
  fs::create_directory(dir / "programme");
  EXPECT_EQ(StandardHtmlOrdner(optionen, dir / "programme", daten, &imDatenordner),
            dir / "programme/Internet");
  EXPECT_FALSE(imDatenordner);
  // A program folder the user cannot write into, here one that is not there at all.
  EXPECT_EQ(StandardHtmlOrdner(optionen, dir / "fehlt", daten, &imDatenordner), daten + "/Internet");
  EXPECT_TRUE(imDatenordner);
  // Permission bits do not hold root back, so this case would find the folder writable.
  if (::geteuid() != 0) {
    fs::create_directory(dir / "nur-lesen");
    ::chmod((dir / "nur-lesen").c_str(), 0555);
    EXPECT_EQ(StandardHtmlOrdner(optionen, dir / "nur-lesen", daten, &imDatenordner),
              daten + "/Internet");
    EXPECT_TRUE(imDatenordner);
    ::chmod((dir / "nur-lesen").c_str(), 0755);
  }
  // The user's own choice stays.
  optionen.VPlanHtmlOrdner = dir / "eigener";
  // The own folder wins even where the program folder is missing, and the flag goes back to false,
  // as nothing was moved to the data folder.
  EXPECT_EQ(StandardHtmlOrdner(optionen, dir / "fehlt", daten, &imDatenordner), dir / "eigener");
  EXPECT_FALSE(imDatenordner);
}

}  // namespace tessera
