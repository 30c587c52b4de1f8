// The printout of the substitution lists on its recorded pages: blocks with and without a new
// page each, header and footer once per page, titles and extra lines, group lines, hidden
// columns and the orientation, blocks continued on further pages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "coverplanner/vertretungendrucken.h"
#include "coverplanner/vertretungslisten_woche.h"
#include "planprint/print_fixture.h"

namespace tessera {

namespace {

using vlistentest::Woche;

class ListenDruck : public PrintTest {
 protected:
  ListenDruck() : format("Tagesvertretungen nach Stunden"), modul(w.plan) {
    modul.ListenFormat = &format;
    modul.VonDatum = w.mo;
    modul.BisDatum = w.mi;
  }
  // The pages of Monday to Wednesday in the format.
  void drei(TVertretungenDruckenModul& m) {
    m.ListenFormat = &format;
    m.VonDatum = w.mo;
    m.BisDatum = w.mi;
    m.BuildDocument();
  }
  int pages() const { return modul.Output.Metafiles().GetCount(); }
  const TlumenPage& page(int i) const { return *modul.Output.Metafiles().Get(i); }
  int count(int p, const std::string& text) const {
    int n = 0;
    for (const std::string& t : page(p).Texts()) n += t == text ? 1 : 0;
    return n;
  }
  Woche w;
  TVListeDruckformat format;
  TVertretungenDruckenModul modul;
};

}  // namespace

TEST_F(ListenDruck, EachDayOnItsOwnPageOrOneAfterTheOther) {
  const char* titles[] = {"Montag 07.09.2026", "Dienstag 08.09.2026", "Mittwoch 09.09.2026"};
  format.NeueSeite = true;
  modul.BuildDocument();
  ASSERT_EQ(pages(), 3);
  for (int p = 0; p < 3; ++p) EXPECT_TRUE(HasText(page(p), titles[p])) << p;

  format.NeueSeite = false;
  TVertretungenDruckenModul fliessend(w.plan);
  drei(fliessend);
  ASSERT_EQ(fliessend.Output.Metafiles().GetCount(), 1);
  const TlumenPage& one = *fliessend.Output.Metafiles().Get(0);
  int lastTop = -1;
  for (const char* t : titles) {
    const TlumenPageOp* op = TextOp(one, t);
    ASSERT_NE(op, nullptr) << t;
    EXPECT_GT(op->Rect.Top, lastTop + 80) << t;
    lastTop = op->Rect.Top;
  }
}

TEST_F(ListenDruck, HeaderAndFooterOncePerPage) {
  format.Kopfzeile.Text = "Aushang Seite <Page>";
  format.Fusszeile.Text = "Vertretungsplan";
  format.NeueSeite = true;
  modul.BuildDocument();
  ASSERT_EQ(pages(), 3);
  for (int p = 0; p < 3; ++p) {
    EXPECT_EQ(count(p, "Aushang Seite " + std::to_string(p + 1)), 1) << p;
    EXPECT_EQ(count(p, "Vertretungsplan"), 1) << p;
  }
  // Three blocks on one page share one header.
  format.NeueSeite = false;
  TVertretungenDruckenModul fliessend(w.plan);
  drei(fliessend);
  ASSERT_EQ(fliessend.Output.Metafiles().GetCount(), 1);
  int n = 0;
  for (const std::string& t : fliessend.Output.Metafiles().Get(0)->Texts())
    n += t == "Vertretungsplan" ? 1 : 0;
  EXPECT_EQ(n, 1);
}

TEST_F(ListenDruck, BlockTitleCarriesAbsentInfoCommentsAndInfoLines) {
  format.Bemerkung.Text = "Stand 7:30";
  modul.ZusatzBemerkung = {"Bitte Aushang beachten"};
  modul.BisDatum = w.mo;
  modul.BuildDocument();
  ASSERT_EQ(pages(), 1);
  const std::vector<std::string> texts = page(0).Texts();
  const std::vector<std::string> expected = {
      "Montag 07.09.2026", "Fehlende Lehrer: MUE  ( 1- 8)",
      "Fehlende Klassen: 10a  ( 1- 3), ( 5- 5)", "Stand 7:30", "Bitte Aushang beachten",
      "Wandertag der 10a"};
  ASSERT_GE(texts.size(), expected.size());
  EXPECT_EQ(std::vector<std::string>(texts.begin(), texts.begin() + 6), expected);
  // A per-element list over a range names the range and everyone absent in it.
  TVertretungenDruckenModul klassen(w.plan);
  klassen.ListenFormat = &format;
  klassen.Listenart = laKlassenvertretungen;
  klassen.FilterText = "5b";
  klassen.VonDatum = w.mo;
  klassen.BisDatum = w.di;
  klassen.BuildDocument();
  const std::vector<std::string> k = klassen.Output.Metafiles().Get(0)->Texts();
  EXPECT_EQ(std::vector<std::string>(k.begin(), k.begin() + 4),
            (std::vector<std::string>{"5b", "Fehlende Lehrer: MUE", "Fehlende Klassen: 10a",
                                      "Montag 07.09.2026 bis Dienstag 08.09.2026"}));
}

TEST_F(ListenDruck, GroupLinesStandAboveEveryNewFirstColumn) {
  modul.Listenart = laTagesvertretungenLehrer;
  modul.SammleZeilen(nullptr, w.mo);
  std::vector<int> widths;
  for (int r = 0; r < int(modul.Zeilen.size()); ++r) {
    int width = 0;
    modul.TableLehrer.OnGetLineWidth(modul.TableLehrer, r, width);
    widths.push_back(width);
  }
  // Substitutes: none three times, *Frei, Krämer twice, Müller, Schmidt.
  EXPECT_EQ(widths, (std::vector<int>{8, 0, 0, 8, 8, 0, 8, 8}));
  // The table blanks a repeated substitute (below a page's first row).
  bool repeat = false;
  modul.TableLehrer.OnGetRepeat(modul.TableLehrer, 0, 5, repeat);
  EXPECT_TRUE(repeat);
  modul.TableLehrer.OnGetRepeat(modul.TableLehrer, 0, 6, repeat);
  EXPECT_FALSE(repeat);
  std::string cell;
  modul.TableLehrer.OnGetItem(modul.TableLehrer, 0, 6, cell);
  EXPECT_EQ(cell, "Müller");
}

TEST_F(ListenDruck, HiddenColumnsAndOrientationFollowTheFormat) {
  SetElement(format.Spalten, vesVLehrer, false);
  modul.Listenart = laTagesvertretungenLehrer;
  modul.BisDatum = w.mo;
  format.Seitenausrichtung = saQuerformat;
  modul.BuildDocument();
  EXPECT_FALSE(modul.TableLehrer.Columns.Items(0).Visible);
  EXPECT_TRUE(modul.TableLehrer.Columns.Items(1).Visible);
  EXPECT_FALSE(HasText(page(0), "VLehrer"));
  EXPECT_TRUE(HasText(page(0), "Datum"));
  EXPECT_GT(page(0).Width, page(0).Height);
  EXPECT_EQ(modul.TableLehrer.Columns.Items(1).CaptionFont.Style & fsItalic, fsItalic);

  struct Fall {
    TSeitenausrichtung format;
    TlumenOrientation before, after;
  } cases[] = {{saVorgabe, ortLandscape, ortLandscape},
               {saVorgabe, ortPortrait, ortPortrait},
               {saHochformat, ortLandscape, ortPortrait},
               {saQuerformat, ortPortrait, ortLandscape}};
  for (const Fall& c : cases) {
    TVertretungenDruckenModul m(w.plan);
    TVListeDruckformat f("x");
    f.Seitenausrichtung = c.format;
    m.ListenFormat = &f;
    m.Output.Orientation = c.before;
    m.SetupTabelle();
    EXPECT_EQ(m.Output.Orientation, c.after) << int(c.format) << " " << int(c.before);
  }
}

// Wherever a page ends, no block loses its heading and none stands alone at a page's foot: for
// every list kind the top margin grows in steps, so that the page end meets each block's
// heading, its caption and its first rows in turn.
TEST_F(ListenDruck, HeadingsStayWithTheirFirstRowsAtEveryPageEnd) {
  format.Ueberschrift = TFormatFont("Arial", 14, fsBold);
  struct Druck {
    std::vector<std::string> titel;  // the headings, page after page
    int pages = 0;
    std::string allein;  // a heading with less than its caption and a row below it
  };
  auto drucke = [&](int art, int oben) {
    TVertretungenDruckenModul m(w.plan);
    format.Seitenraender.ObererRand = oben;
    m.Listenart = TListenart(art);
    m.ListenFormat = &format;
    m.VonDatum = w.mo;
    m.BisDatum = w.mi;
    m.BuildDocument();
    Druck d;
    d.pages = m.Output.Metafiles().GetCount();
    std::string heading;
    for (int p = 0; p < d.pages; ++p) {
      int frames = -1;
      for (const TlumenPageOp& op : m.Output.Metafiles().Get(p)->Ops) {
        if (op.Kind == TlumenOpKind::Text && op.Layout.FontSize == 14) {
          if (frames >= 0 && frames < 2) d.allein = heading;
          heading = op.Text;
          // A continued block repeats its heading marked: each block is listed once.
          if (!heading.ends_with(" (Fortsetzung)")) d.titel.push_back(heading);
          frames = 0;
        } else if (op.Kind == TlumenOpKind::Frame && frames >= 0) {
          ++frames;
        }
      }
      if (frames >= 0 && frames < 2) d.allein = heading;
    }
    return d;
  };
  for (int art = 0; art < ListenartCount; ++art) {
    const Druck alle = drucke(art, 100);
    ASSERT_EQ(alle.pages, 1) << art;
    ASSERT_GE(alle.titel.size(), 2u) << art;
    bool umbrochen = false;
    for (int oben = 800; oben <= 2270; oben += 10) {
      const Druck d = drucke(art, oben);
      umbrochen = umbrochen || d.pages > 1;
      EXPECT_EQ(d.titel, alle.titel) << art << " " << oben;
      EXPECT_EQ(d.allein, "") << art << " " << oben;
    }
    EXPECT_TRUE(umbrochen) << art;
  }
}

// A block continued on a further page repeats its heading marked as continued (the element
// lists with their period), and its first row there shows every value, repeats of the row
// above included; below it repeats stay blank. Every list kind, with the page end falling at
// different rows.
TEST_F(ListenDruck, ContinuedBlocksNameWhatTheirRowsBelongTo) {
  format.Ueberschrift = TFormatFont("Arial", 14, fsBold);
  // Müller's Monday lessons in periods 6 to 8 are covered too: his block runs over a page.
  for (int pos : {6, 7, 8}) {
    TTermin* t = w.lesson({w.k5a}, w.de, w.mue, w.r1, pos);
    w.ve(vetyp::Lehrer, vemerkmal::Vertretung, w.mo, pos, t,
         [&](TLehrerVE& r) { r.SetVLehrer(w.sch); });
  }
  const std::string zeitraum = "Montag 07.09.2026 bis Mittwoch 09.09.2026";
  for (int art = 0; art < ListenartCount; ++art) {
    std::vector<std::string> titel;  // of the blocks, from the list on one page
    {
      format.Seitenraender.ObererRand = 100;
      TVertretungenDruckenModul m(w.plan);
      m.Listenart = TListenart(art);
      drei(m);
      for (const PrintedTablePage& t : ReadTablePages(m.Output.Metafiles(), 14))
        titel.push_back(t.heading);
    }
    int fortsetzungen = 0, mitWiederholung = 0;
    for (int oben = 1800; oben <= 2440; oben += 40) {
      format.Seitenraender.ObererRand = oben;
      TVertretungenDruckenModul m(w.plan);
      m.Listenart = TListenart(art);
      drei(m);
      // The rows of each block as the list computes them, after the run's settings.
      std::vector<std::vector<std::vector<std::string>>> zellen;
      std::vector<std::vector<std::vector<bool>>> wiederholt;
      auto sammle = [&] {
        if (m.Zeilen.empty()) return;
        auto& z = zellen.emplace_back();
        auto& r = wiederholt.emplace_back();
        for (int row = 0; row < int(m.Zeilen.size()); ++row) {
          z.emplace_back();
          r.emplace_back();
          for (int c = 0; c < m.GetTabelle().Columns.Count(); ++c) {
            if (!m.GetTabelle().Columns.Items(c).Visible) continue;
            z.back().push_back(m.GetZellText(row, c));
            r.back().push_back(m.IsWiederholung(row, c));
          }
        }
        m.ClearZeilen();
      };
      if (IsTagesliste(art)) {
        for (TDateTime tag = w.mo; tag <= w.mi; tag += 1) {
          m.SammleZeilen(nullptr, tag);
          sammle();
        }
      } else {
        for (TStammdatum* e : m.ListenElemente()) {
          if (!m.ElementPasst(e)) continue;
          for (TDateTime tag = w.mo; tag <= w.mi; tag += 1) m.SammleZeilen(e, tag);
          sammle();
        }
      }
      ASSERT_EQ(zellen.size(), titel.size()) << art;

      int block = -1, row = 0;
      for (const PrintedTablePage& t : ReadTablePages(m.Output.Metafiles(), 14)) {
        const std::string at = std::to_string(art) + " " + std::to_string(oben) + " page " +
                               std::to_string(t.page) + " " + t.heading;
        const bool weiter = block >= 0 && row < int(zellen[std::size_t(block)].size());
        if (weiter) {
          ++fortsetzungen;
          EXPECT_EQ(t.heading, titel[std::size_t(block)] + " (Fortsetzung)") << at;
          EXPECT_EQ(t.lines, IsTagesliste(art) ? std::vector<std::string>{}
                                                : std::vector<std::string>{zeitraum})
              << at;
        } else {
          ++block;
          row = 0;
          ASSERT_LT(block, int(titel.size())) << at;
          EXPECT_EQ(t.heading, titel[std::size_t(block)]) << at;
        }
        ASSERT_GE(t.rows.size(), 2u) << at << ": caption row and a row";
        for (std::size_t r = 1; r < t.rows.size(); ++r, ++row) {
          ASSERT_LT(row, int(zellen[std::size_t(block)].size())) << at;
          std::vector<std::string> erwartet = zellen[std::size_t(block)][std::size_t(row)];
          const std::vector<bool>& wdh = wiederholt[std::size_t(block)][std::size_t(row)];
          if (r == 1 && weiter && wdh.front()) ++mitWiederholung;
          if (r > 1)
            for (std::size_t c = 0; c < erwartet.size(); ++c)
              if (wdh[c]) erwartet[c].clear();
          EXPECT_EQ(t.rows[r], erwartet) << at << " row " << row;
        }
      }
      EXPECT_EQ(block + 1, int(titel.size())) << art << " " << oben;
    }
    EXPECT_GT(fortsetzungen, 0) << art;
    EXPECT_GT(mitWiederholung, 0) << art;
  }
}

TEST_F(ListenDruck, ARunWithoutRowsPrintsNoBlock) {
  modul.VonDatum = modul.BisDatum = w.mo + 3;
  modul.BuildDocument();
  for (int p = 0; p < pages(); ++p) EXPECT_FALSE(HasText(page(p), "Datum"));
}

}  // namespace tessera
