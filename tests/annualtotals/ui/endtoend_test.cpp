// The real window on the sample school year written as plan files: scan, compute, switch the
// sum kind, list the change rows and export them.
#include "annualtotals/ui/fensterapplikation.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "annualtotals/plandateilader.h"
#include "annualtotals/ui/filteredits.h"
#include "foundation/core/userservices.h"
#include "foundation/io/securefilestream.h"
#include "foundation/tempdir.h"
#include "model/plan.h"
#include "model/plandatei.h"
#include "model/zeitlib.h"
#include "samples/sampleplans.h"
#include "planprint/ui/programmstart.h"
#include "support/tabellenleser.h"

namespace tessera {

namespace {

// The school year's three plans, written once for all tests of this file.
const std::string& sampleFolder() {
  // Static, so the folder lasts for the whole run and the path handed out stays valid.
  static TempDir dir;
  // The lambda runs on the first call and not again, so later callers share the same files.
  // Numbering from 1 follows the order of MakeSchoolYear, which makes Teil 3 the newest.
  static const bool written = [] {
    int i = 0;
    for (auto& plan : samples::MakeSchoolYear()) {
      TSecureFileStream out(dir / ("Schuljahr Teil " + std::to_string(++i) + ".tsr"), FileMode::fmCreate);
      WritePlan(out, *plan, "", TZeitstempel{});
    }
    return true;
  }();
  (void)written;
  return dir.path();
}

}  // namespace

TEST(TallyEndToEnd, SampleYearFromScanToExport) {
  ScriptedUserServices services;
  TProgrammStart programm("help/tallydesk.html", &services);
  {
    // The inner block ends the window first and then the module, while the program start and the
    // services still exist.
    TBerechnenModul modul(PlanDateiLader());
    TAppFenster w(modul, nullptr, nullptr, sampleFolder());
    w.ScanOrdner();
    ASSERT_EQ(w.grdDateien->rowCount(), 3);
    EXPECT_EQ(w.grdDateien->item(0, 1)->text(), "Schuljahr Teil 3.tsr");
    for (int r = 0; r < 3; ++r)  // each part starts the day after the one before
      EXPECT_FALSE(w.grdDateien->item(r, 0)->data(Qt::UserRole).toBool()) << r;
    EXPECT_EQ(w.edtZeitraumVon->Date(), samples::SchuljahrBeginn());
    EXPECT_EQ(w.edtZeitraumBis->Date(), samples::SchuljahrEnde());

    // Four weeks across the first two parts.
    const TDateTime von = zeitlib::EncodeDate(2026, 10, 19), bis = von + 27;
    // 28 days, from Monday 19 October to Sunday 15 November: 28 columns in the day form and two in
    // the month form.
    w.edtZeitraumVon->SetDate(von);
    w.edtZeitraumBis->SetDate(bis);
    w.cbxListe->setCurrentIndex(0);
    w.cbxStundenart->setCurrentIndex(saMitVertretungen);
    w.cmdAnsichtBerechnenClick();
    ASSERT_TRUE(w.ErgebnisSichtbar());
    QTableWidget* g = w.grdErgebnis;
    ASSERT_GT(g->rowCount(), 30);
    EXPECT_EQ(g->columnCount(), 2 + 28);
    std::vector<int> summen;
    for (int r = 0; r < g->rowCount(); ++r) {
      int days = 0;
      // Columns 0 and 1 hold name and sum, so the days begin at 2. A cell without digits reads as
      // 0.
      for (int c = 2; c < g->columnCount(); ++c) days += g->item(r, c)->text().toInt();
      const int summe = g->item(r, 1)->text().toInt();
      EXPECT_EQ(summe, days) << g->item(r, 0)->text().toStdString();
      summen.push_back(summe);
    }
    // Rules out a grid of zeros, in which the sums would match their days as well.
    EXPECT_GT(*std::max_element(summen.begin(), summen.end()), 40);

    // The new sum kind regroups the result at hand; the rows keep their order, so summen can be
    // compared by index.
    w.cbxSummentyp->setCurrentIndex(stStundenProMonat);
    ASSERT_EQ(g->columnCount(), 2 + 2);  // October and November
    EXPECT_EQ(g->horizontalHeaderItem(2)->text(), "2026\nOkt.");
    for (int r = 0; r < g->rowCount(); ++r) {
      EXPECT_EQ(g->item(r, 1)->text().toInt(), summen[size_t(r)]);
      EXPECT_EQ(g->item(r, 2)->text().toInt() + g->item(r, 3)->text().toInt(), summen[size_t(r)]);
    }

    w.cbxListe->setCurrentIndex(1);
    w.cbxStundenart->setCurrentIndex(saAenderungen);
    w.cmdAnsichtBerechnenClick();
    ASSERT_TRUE(w.AenderungenSichtbar());
    QTreeWidget* t = w.grdAenderungen;
    ASSERT_GT(t->topLevelItemCount(), 3);
    // The empty text is allowed too: a change row may have no kind.
    const std::set<QString> arten = {"AusfallStd", "ZusatzStd", "Zusatzunterricht", "Freistunde", ""};
    int rows = 0;
    for (int i = 0; i < t->topLevelItemCount(); ++i)
      for (int j = 0; j < t->topLevelItem(i)->childCount(); ++j) {
        ++rows;
        EXPECT_TRUE(arten.count(t->topLevelItem(i)->child(j)->text(1)));
      }
    // The top-level items are the name groups, so the change rows are counted through their
    // children.
    EXPECT_EQ(size_t(rows), w.Aenderungen().size());
    EXPECT_TRUE(w.lblAenderungenFuss->text().startsWith(QString("Anzahl: %1").arg(rows)));

    // The workbook holds the texts of the grid as texts and the figures as numbers.
    TempDir out;
    w.ExportTo(out / "Aenderungen.xlsx");
    const auto back = tabellenleser::ReadWithPython(out, "xlsx", out / "Aenderungen.xlsx");
    // Sheet rows run on across the groups, and row 0 is passed over because zeile is raised before
    // its first use. A column has the same number in tree and sheet.
    int zeile = 0;
    for (int i = 0; i < t->topLevelItemCount(); ++i)
      for (int j = 0; j < t->topLevelItem(i)->childCount(); ++j) {
        const QTreeWidgetItem* item = t->topLevelItem(i)->child(j);
        ++zeile;
        for (int c : {1, 4, 5}) {
          const std::string text = item->text(c).toStdString();
          // An empty text need not have a cell in the sheet.
          if (text.empty()) continue;
          const auto cell = back.cells.find({zeile, c});
          ASSERT_NE(cell, back.cells.end()) << zeile << " " << c;
          EXPECT_EQ(cell->second, (std::pair<std::string, std::string>{"s", text})) << zeile << " " << c;
        }
        // The figure columns must have a cell in each row, and it must be stored as a number, so
        // that a spreadsheet can calculate with it.
        for (int c : {3, 6, 7}) {
          const auto cell = back.cells.find({zeile, c});
          ASSERT_NE(cell, back.cells.end()) << zeile << " " << c;
          EXPECT_EQ(cell->second.first, "n") << zeile << " " << c;
        }
      }
    // No step from scan to export may have raised a message.
    EXPECT_TRUE(services.MessageBoxes().empty());
  }
}

}  // namespace tessera
