/*
 * Runs the dialog for a student's subject choices and the timetable window against the sample plan
 * of the KursHost fixture. The dialog spreads the plan's subjects over three grids, moves rows
 * between them with DropRows and its buttons, and writes the two choice grids back to the
 * student's Kurswahlen on OK or through SaveKurswahlen. Where a dialog is opened by a call or a
 * click, a function queued in steps beforehand acts as the user and returns the dialog's result.
 * The timetable tests share the one window that StundenplanFenster() returns, so each closes it or
 * has it let go before it ends.
 */
#include "courseplanning/ui/dialogschuelerfachwahl.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStatusBar>
#include <QTableWidget>
#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include "courseplanning/arbeitslisten.h"
#include "courseplanning/ui/fensterstundenplan.h"
#include "kurshost_fixture.h"
#include "model/stammdaten_faecher.h"
#include "model/stammdaten_klassen.h"
#include "model/stammdaten_lehrer.h"
#include "model/eigenschaften.h"
#include "model/schluessel.h"
#include "planprint/ui/stundenplanframe.h"
#include "support/spaltenpruefung_ui.h"

namespace tessera {
namespace {

// The order of the members matters: s is read from q1, so q1 must be initialised first. The
// sample's year group needs at least one student.
struct Fachwahl : test::KursHost {
  TKlasse* q1 = plan().GetJahrgang();
  TSchueler* s = q1->Schueler[0];

  static std::string faecher(QTableWidget* t) {
    std::string out;
    for (int r = 0; r < t->rowCount(); ++r) out += (out.empty() ? "" : " ") + t->item(r, 0)->text().toStdString();
    return out;
  }
  // The choices' texts, statuses and remarks, the advanced ones first.
  static std::string signatur(const TSchueler& st) {
    // Collecting in two strings makes the result blind to how advanced and basic choices are
    // mixed, but not to the order within each kind. Basic A, advanced B, basic C gives "B A C",
    // the same as after OK has moved B to the front.
    std::string lk, andere;
    for (TKurswahl* w : st.Kurswahlen)
      (w->GetKursart() == 2 ? lk : andere) +=
          w->GetKursText() + "/" + GetSchluesselCode(w->GetFachstatus()) + "/" + w->Merkmale + " ";
    return lk + andere;
  }
  static void markiere(QTableWidget* t, std::initializer_list<int> rows) {
    // The selections below add to each other, so an old one has to go first. The Rows flag widens
    // the single index in column 0 to the whole row.
    t->clearSelection();
    for (int r : rows)
      t->selectionModel()->select(t->model()->index(r, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
  }
};

TEST(SchuelerFachwahlDialog, UnchangedOkKeepsTheChoices) {
  Fachwahl t;
  // A basic choice first, wherever the sample puts it: OK brings the advanced ones to the front.
  for (int i = t.s->Kurswahlen.Count() - 1; i > 0 && t.s->Kurswahlen[0]->GetKursart() == 2; --i)
    if (t.s->Kurswahlen[i]->GetKursart() != 2) t.s->Kurswahlen.Move(i, 0);
  // Taken after the move above, since that may change the order among the basic choices, and it is
  // this order that OK must keep.
  const std::string vorher = Fachwahl::signatur(*t.s);
  // Without a basic choice the loop moves nothing and the test stops here, because the last check
  // would then prove nothing.
  ASSERT_NE(t.s->Kurswahlen[0]->GetKursart(), 2);
  t.steps.push_back([](QDialog&) { return int(QDialog::Accepted); });
  EXPECT_TRUE(ShowSchuelerFachwahl(t, *t.s));
  EXPECT_EQ(Fachwahl::signatur(*t.s), vorher);
  // The signature cannot see this change. A basic choice came first before, so an advanced one
  // here shows that OK wrote the list anew.
  EXPECT_EQ(t.s->Kurswahlen[0]->GetKursart(), 2);
}

TEST(SchuelerFachwahlDialog, GridsButtonsAndDrops) {
  Fachwahl t;
  TSchuelerFachwahlDialog d(t, *t.s);
  int lk = 0;
  for (TKurswahl* w : t.s->Kurswahlen) lk += w->GetKursart() == 2;
  // Every subject lies in exactly one grid. With 14 subjects and 10 choices, 2 of them advanced,
  // the grids have 2, 8 and 4 rows.
  EXPECT_EQ(d.grdLK->rowCount(), lk);
  EXPECT_EQ(d.grdGK->rowCount() + lk, t.s->Kurswahlen.Count());
  EXPECT_EQ(d.grdFaecher->rowCount() + t.s->Kurswahlen.Count(), t.plan().Faecher().Count());
  EXPECT_FALSE(d.lblBemerkung->text().isEmpty());
  ASSERT_GE(d.grdFaecher->rowCount(), 2);

  // Two available subjects onto the end of the basic grid: in reverse order.
  const std::string erste = d.grdFaecher->item(0, 0)->text().toStdString();
  // Both names are read before the drop, which takes the rows out of this grid.
  const std::string zweite = d.grdFaecher->item(1, 0)->text().toStdString();
  const int gk = d.grdGK->rowCount();
  Fachwahl::markiere(d.grdFaecher, {0, 1});
  // The drop row -1 means the end. If gk is 6, the subject of row 1 lands in row 6 and that of row
  // 0 in row 7.
  d.DropRows(TSchuelerFachwahlDialog::gFaecher, TSchuelerFachwahlDialog::gGK, -1);
  ASSERT_EQ(d.grdGK->rowCount(), gk + 2);
  EXPECT_EQ(d.grdGK->item(gk, 0)->text().toStdString(), zweite);
  EXPECT_EQ(d.grdGK->item(gk + 1, 0)->text().toStdString(), erste);
  EXPECT_EQ(d.grdGK->item(gk, 1)->text(), "");

  // Within the grid: the focused row moves to the drop row.
  d.grdGK->setCurrentCell(gk + 1, 0);
  // This also prepares the next step: the button below takes back row 0 and expects it to be
  // erste.
  d.DropRows(TSchuelerFachwahlDialog::gGK, TSchuelerFachwahlDialog::gGK, 0);
  EXPECT_EQ(d.grdGK->item(0, 0)->text().toStdString(), erste);

  // The button takes the marked rows back to the available subjects.
  const int frei = d.grdFaecher->rowCount();
  Fachwahl::markiere(d.grdGK, {0});
  d.btnGKEntfernen->click();
  EXPECT_EQ(d.grdFaecher->rowCount(), frei + 1);
  // A subject taken back is appended, so its row is the old row count and not its former place.
  EXPECT_EQ(d.grdFaecher->item(frei, 0)->text().toStdString(), erste);
  // The drop made it gk + 2 and the button took one away; the move within the grid changed no
  // count.
  EXPECT_EQ(d.grdGK->rowCount(), gk + 1);

  // Advanced to basic: subject and default status only.
  if (d.grdLK->rowCount() > 0) {
    Fachwahl::markiere(d.grdLK, {0});
    // Read before the drop, after which row 0 holds another subject or none.
    const std::string fach = d.grdLK->item(0, 0)->text().toStdString();
    d.DropRows(TSchuelerFachwahlDialog::gLK, TSchuelerFachwahlDialog::gGK, 0);
    EXPECT_EQ(d.grdGK->item(0, 0)->text().toStdString(), fach);
    EXPECT_EQ(d.grdGK->item(0, 1)->text(), "");
  }
  // OK writes the rows: advanced first.
  d.SaveKurswahlen();
  EXPECT_EQ(t.s->Kurswahlen.Count(), d.grdLK->rowCount() + d.grdGK->rowCount());
}

TEST(SchuelerFachwahlDialog, StatusDeleteKeyAndCombination) {
  Fachwahl t;
  TSchuelerFachwahlDialog d(t, *t.s);
  ASSERT_GT(d.grdGK->rowCount(), 0);
  auto* status = qobject_cast<QComboBox*>(d.grdGK->cellWidget(0, 3));
  ASSERT_NE(status, nullptr);
  // Moves the box off entry 0 first; otherwise the check after the key could pass without the key
  // doing anything.
  status->setCurrentIndex(1);
  QTest::keyClick(status, Qt::Key_Delete);
  EXPECT_EQ(status->currentIndex(), 0);

  ASSERT_GT(t.plan().Fachkombinationen().Count(), 0);
  TFachkombination& k = *t.plan().Fachkombinationen()[0];
  // Must be queued before the click, which opens the dialog. The cast to a reference throws if a
  // different dialog appears.
  t.steps.push_back([](QDialog& dlg) {
    auto& f = dynamic_cast<TFachkombinationenDialog&>(dlg);
    EXPECT_FALSE(f.btnOK->isEnabled());
    f.lbxKombinationen->setCurrentRow(0);
    EXPECT_TRUE(f.btnOK->isEnabled());
    return int(QDialog::Accepted);
  });
  d.btnFachkombinationen->click();
  // The counts match exactly, so the combination replaces the former rows instead of adding to
  // them. Kind 2 fills the advanced grid and kind 1 the basic one.
  EXPECT_EQ(d.grdLK->rowCount(), k.FachCount(2));
  EXPECT_EQ(d.grdGK->rowCount(), k.FachCount(1));
  // Nothing the combination uses may still be on offer. The item carries its subject as a void
  // pointer, which has to be cast back to TFach.
  for (int r = 0; r < d.grdFaecher->rowCount(); ++r)
    EXPECT_FALSE(k.HasFach(static_cast<TFach*>(d.grdFaecher->item(r, 0)->data(Qt::UserRole).value<void*>())));
}

// A row of a choice grid as the user reads it: a choice box shows its current entry.
test::Spaltenansicht WahlAnsicht(QTableWidget& t, int zeile) {
  test::Spaltenansicht v = test::TabellenAnsicht(t, zeile);
  // Only the text lookup is replaced. The box is asked first because its entry is not the item's
  // text, and "?" tells a missing cell from an empty one. The function holds the table by
  // reference, so the view must not outlive it.
  v.Text = [&t, zeile](int c) {
    if (auto* box = qobject_cast<QComboBox*>(t.cellWidget(zeile, c))) return box->currentText().toStdString();
    QTableWidgetItem* item = t.item(zeile, c);
    return item ? item->text().toStdString() : "?";
  };
  return v;
}

// An entry of the directory; the sample leaves some directories empty.
TSchluesselEintrag* einSchluessel(TSchluesselVerzeichnis& dir, const char* kuerzel) {
  // Returns the first entry if there is one. The given code is used only for an empty directory,
  // so callers must compare with the entry's own code and not with the text they passed.
  for (TSchluesselEintrag* e : dir) return e;
  TSchluesselEintrag* e = dir.Append();
  e->Kuerzel = kuerzel;
  return e;
}

TEST(SchuelerFachwahlDialog, EveryColumnShowsTheValueOfItsName) {
  Fachwahl t;
  const int modus = t.q1->Kursmodus;
  const auto zeilen = FachwahlZeilen(*t.s, modus, false);
  ASSERT_FALSE(zeilen.empty());
  // Every cell of the first basic row gets a value of its own.
  TKurswahl* wahl = nullptr;
  for (TKurswahl* w : t.s->Kurswahlen)
    if (!wahl && IsKurswahlImDialog(*w, modus) && w->GetKursart() != 2) wahl = w;
  ASSERT_NE(wahl, nullptr);
  TSchluessel& keys = t.plan().SchluesselVerzeichnisse();
  // The lesson kind sets the course kind: the choice keeps its own.
  TSchluesselEintrag* art = wahl->GetUnterrichtsart();
  ASSERT_NE(art, nullptr);
  TSchluesselEintrag* status = einSchluessel(keys.Fachstatus(), "S");
  ASSERT_FALSE(GetSchluesselCode(status).empty());
  TSchluesselEintrag* schwerpunkt = einSchluessel(keys.Fachschwerpunkte(), "Bio");
  // The number doubles as the mark by which the row is found again below.
  wahl->Kursnummer = 7;
  t.plan().Eigenschaft().KursMerkmalUebernehmen = false;  // the remark is the choice's own
  wahl->Merkmale = "mündlich";
  wahl->SetFachstatus(status);
  wahl->SetFachschwerpunkt(schwerpunkt);
  const auto neu = FachwahlZeilen(*t.s, modus, false);
  int zeile = 0;
  while (size_t(zeile) < neu.size() && neu[size_t(zeile)].Kursnummer != 7) ++zeile;
  ASSERT_LT(size_t(zeile), neu.size());
  const TFachwahlZeileDaten& z = neu[size_t(zeile)];
  // Makes sure that the row found by its number is the changed choice and not another one that
  // already had a 7.
  ASSERT_EQ(z.Merkmale, "mündlich");

  // The first available subject has a status too.
  for (TFach* f : t.plan().Faecher())
    if (!t.s->Kurswahlen.FindByFach(f)) {
      // Only the first subject without a choice gets the status, as row 0 of the available grid is
      // the one checked. It has to happen before the dialog is built and fills its grids.
      f->SetFachstatus(status);
      break;
    }

  TSchuelerFachwahlDialog d(t, *t.s);
  using S = TFachwahlSpalte;
  using L = TAusrichtung;
  // The index found in the FachwahlZeilen list is used as the grid's row, so both must keep the
  // same order.
  test::PruefeSpalten(GewaehlteFachSpalten(),
                      std::map<S, test::Spaltenwert>{
                          {S::Fach, {"Fach", L::Links, z.Fach->Kuerzel}},
                          {S::KursNr, {"KursNr", L::Links, "7"}},
                          {S::Unterrichtsart, {"Unterrichtsart", L::Links, GetSchluesselCode(art)}},
                          {S::Fachstatus, {"Fachstatus", L::Links, GetSchluesselCode(status)}},
                          {S::Merkmale, {"Merkmale", L::Links, z.Merkmale}},
                          {S::Schwerpunkt, {"Schwerpunkt", L::Links, GetSchluesselCode(schwerpunkt)}}},
                      WahlAnsicht(*d.grdGK, zeile));
  // Read back by name, the row is the choice.
  const TFachwahlZeileDaten zurueck = d.Zeilen(TSchuelerFachwahlDialog::gGK)[size_t(zeile)];
  // These checks go the other way, from the cells to the record. Entries are compared as pointers,
  // so another entry with the same code would fail.
  EXPECT_EQ(zurueck.Fach, z.Fach);
  EXPECT_EQ(zurueck.Kursnummer, 7);
  EXPECT_EQ(zurueck.Unterrichtsart, art);
  EXPECT_EQ(zurueck.Fachstatus, status);
  EXPECT_EQ(zurueck.Schwerpunkt, schwerpunkt);
  EXPECT_EQ(zurueck.Merkmale, z.Merkmale);

  ASSERT_GT(d.grdFaecher->rowCount(), 0);
  ASSERT_FALSE(d.Zeilen(TSchuelerFachwahlDialog::gFaecher).empty());
  TFach* frei = d.Zeilen(TSchuelerFachwahlDialog::gFaecher)[0].Fach;
  ASSERT_NE(frei, nullptr);
  // The expected subject comes from the grid itself; the status is what proves that it is the one
  // prepared above.
  test::PruefeSpalten(VerfuegbareFachSpalten(),
                      std::map<S, test::Spaltenwert>{
                          {S::Fach, {"Fach", L::Links, frei->Kuerzel}},
                          {S::Fachstatus, {"Fachstatus", L::Links, GetSchluesselCode(status)}}},
                      test::TabellenAnsicht(*d.grdFaecher, 0));
}

TEST(Stundenplanfenster, CaptionStatusAndNavigation) {
  Fachwahl t;
  TSchueler* s = t.q1->Schueler[0];
  ShowStundenplan(t, s);
  TStundenplanFenster* w = StundenplanFenster();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->windowTitle().toStdString(), s->GetName() + "  (Q1)");
  EXPECT_FALSE(w->StatusBar->isHidden());
  EXPECT_EQ(w->StatusText->text().toStdString(), KlassenleiterText(*t.q1));
  ShowStundenplan(t, s);
  EXPECT_EQ(StundenplanFenster(), w) << "the same student changes nothing";
  w->Frame->actListeVor->trigger();
  // Lets anything the action has posted run before the caption is read.
  QApplication::processEvents();
  EXPECT_EQ(w->windowTitle().toStdString(), t.q1->Schueler[1]->GetName() + "  (Q1)");
  w->Frame->actListeEnde->trigger();
  QApplication::processEvents();
  EXPECT_EQ(w->windowTitle().toStdString(), t.q1->Schueler.Last()->GetName() + "  (Q1)");
  // A teacher: his short name, the status bar as it was.
  ShowStundenplan(t, static_cast<TStammdatum*>(t.plan().Lehrer()[0]));
  // The same window is reused for the teacher, so w is still valid here.
  EXPECT_EQ(w->windowTitle().toStdString(), t.plan().Lehrer()[0]->Kuerzel);
  CloseStundenplan();
  EXPECT_EQ(StundenplanFenster(), nullptr);
}

TEST(Stundenplanfenster, LetsGoOfARecordDeletedElsewhere) {
  Fachwahl t;
  ShowStundenplan(t, t.q1->Schueler[0]);
  // With the student still in his list, the check must leave the window open.
  PruefeStundenplan();
  ASSERT_NE(StundenplanFenster(), nullptr) << "still there: kept";
  t.q1->Schueler.Delete(0);
  PruefeStundenplan();
  EXPECT_EQ(StundenplanFenster(), nullptr);
  // StundenplanFenster() is already null, but a widget given to deleteLater lives on until this
  // event is delivered. No event loop runs here, so the test delivers it before opening the next
  // window.
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

  TLehrer* lehrer = t.plan().Lehrer()[0];
  ShowStundenplan(t, static_cast<TStammdatum*>(lehrer));
  t.plan().Lehrer().Remove(lehrer);
  PruefeStundenplan();
  EXPECT_EQ(StundenplanFenster(), nullptr);
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(Stundenplanfenster, StudentChoiceAndEmbedForm) {
  Fachwahl t;
  t.steps.push_back([](QDialog& d) {
    auto& p = dynamic_cast<TSchuelerPlanDialog&>(d);
    EXPECT_FALSE(p.btnOK->isEnabled());
    // Row 2 of the list has to lead to the year group's student with index 2, which is checked
    // after the call.
    p.lbxSchueler->setCurrentRow(2);
    EXPECT_TRUE(p.btnOK->isEnabled());
    return int(QDialog::Accepted);
  });
  ShowSchuelerPlan(t);
  ASSERT_NE(StundenplanFenster(), nullptr);
  EXPECT_EQ(StundenplanFenster()->Frame->Schueler(), t.q1->Schueler[2]);
  CloseStundenplan();

  QWidget panel;
  QWidget* a = EmbedForm(&panel, [](QWidget* p) { return new QLabel("a", p); });
  QWidget* b = EmbedForm(&panel, [](QWidget* p) { return new QLabel("b", p); });
  // The replaced label may go by a deferred delete, so this has to run before the children are
  // counted. From here on a must not be dereferenced.
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  auto kinder = panel.findChildren<QLabel*>(Qt::FindDirectChildrenOnly);
  ASSERT_EQ(kinder.size(), 1);
  EXPECT_EQ(kinder[0], b);
  (void)a;
  // Without a function to make a form, the panel is only emptied and there is nothing to return.
  EXPECT_EQ(EmbedForm(&panel, nullptr), nullptr);
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(panel.findChildren<QLabel*>(Qt::FindDirectChildrenOnly).isEmpty());
}

}  // namespace
}  // namespace tessera
