// The change list and the week-plan windows in the real main window offscreen, on the sample
// plan: cell edits and row deletes of the list, plans chosen in the chooser, a mark used from
// another window, a swap taken back, an extra lesson for a room, and a window whose teacher
// was deleted.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>

#include "coverfenster_fixture.h"
#include "foundation/core/scriptedevents.h"
#include "coverplanner/ui/fensterbereichsplan.h"
#include "coverplanner/ui/stundenkontendialoge.h"
#include "coverplanner/ui/verschiebendlg.h"
#include "coverplanner/vertretungsliste.h"
#include "coverplanner/ui/vertretungslistefenster.h"
#include "coverplanner/ui/vertretungsplanfenster.h"
#include "coverplanner/ui/vertretungsplanframe.h"
#include "foundation/ui/datagrid.h"
#include "model/covermodel/velisten.h"
#include "model/schluessel.h"
#include "model/voptionen.h"
#include "model/covermodel/verfuegbarkeit.h"

namespace tessera {

using namespace testing_cover;
using coverdesk::TPlanWaehlenFenster;
using coverdesk::TVertretungsplanFenster;
using coverdesk::TVertretungsplanFrame;

namespace {

int aeAccept(QDialog& d) {
  d.accept();
  return int(QDialog::Accepted);
}

// Chooses the entry of the list kind in the chooser.
std::function<int(QDialog&)> aeWahl(int art, const std::string& kuerzel, bool neu) {
  return [art, kuerzel, neu](QDialog& d) {
    auto& c = dynamic_cast<TPlanWaehlenFenster&>(d);
    QRadioButton* radios[] = {c.rbLehrer, c.rbKlassen, c.rbRaeume, c.rbBereiche};
    radios[art]->setChecked(true);
    c.cbxNeuesFenster->setChecked(neu);
    const auto found = c.lstPlaene->findItems(QString::fromStdString(kuerzel), Qt::MatchExactly);
    if (found.isEmpty()) return int(QDialog::Rejected);
    c.lstPlaene->setCurrentItem(found[0]);
    return aeAccept(d);
  };
}

std::vector<TVertretungsplanFenster*> aePlanfenster(coverdesk::TAppFenster& app) {
  std::vector<TVertretungsplanFenster*> out;
  for (QMdiSubWindow* w : app.mdiArea->subWindowList())
    if (auto* p = dynamic_cast<TVertretungsplanFenster*>(w)) out.push_back(p);
  return out;
}

// Puts the frame's cursor on the item and returns the focus there.
coverdesk::TPlanFokus aeGehe(TVertretungsplanFrame& f, const TScheduleGridItem& it) {
  f.grdPlan->SetCol(it.Col());
  f.grdPlan->SetRow(it.Row());
  f.grdPlan->SetSubRow(it.SubRow());
  f.UpdateAktionen();
  return f.Fokus();
}

// Two lessons of the shown week on one day that may be swapped without a conflict: tried on
// the plan, then taken back.
bool aeZweiLessons(Plan& plan, TVertretungsplanFrame& f, int& first, int& second) {
  coverdesk::TPlanFragen ja;
  ja.Vertauschen = [](const std::string&, const std::string&, bool, bool&, bool&, bool&) {
    return true;
  };
  const TScheduleGridItems& items = f.grdPlan->Items();
  for (int i = 0; i < items.Count(); ++i)
    for (int j = 0; j < items.Count(); ++j) {
      if (i == j || items[i].Col() != items[j].Col() || items[i].Row() == items[j].Row()) continue;
      coverdesk::TMarkierung m;
      const coverdesk::TPlanFokus a = aeGehe(f, items[i]);
      if (!a.Lesson() || !coverdesk::PlanAktionen(a, m).Markieren) continue;
      coverdesk::Markieren(a, m);
      if (!m.MarkTermin) continue;
      const coverdesk::TPlanFokus b = aeGehe(f, items[j]);
      if (!b.Lesson() || b.Lesson() == a.Lesson() || !coverdesk::PlanAktionen(b, m).Verschieben ||
          !coverdesk::Verschieben(plan, b, m, ja))
        continue;
      coverdesk::LehrerZeileLoeschen(plan, plan.LehrerVEListe().FindLehrerAenderung(b.Position, b.Lesson(),
                                                                          b.Datum));
      {
        first = i;
        second = j;
        return true;
      }
    }
  return false;
}

// These tests hold references into a week plan's grid items and a row of the change list
// between their steps, which an event processed in between would rebuild.
class AenderungenTest : public CoverFensterTest {
 protected:
  NoScriptedEvents heldState;
  AenderungenTest() {
    options.WillkommenFenster = false;
    window->StartupMessage();
    window->show();
  }
  Plan& plan() { return datei.GetPlan(); }
  TVertretungsplanFenster* zeige(int art, const std::string& kuerzel, bool neu) {
    dialogs.steps.push_back(aeWahl(art, kuerzel, neu));
    const char* befehle[] = {"cmdAnsichtLehrerplaene", "cmdAnsichtKlassenplaene",
                             "cmdAnsichtRaumplaene", "cmdAnsichtStundenplaene"};
    Befehl(befehle[art])->trigger();
    auto list = aePlanfenster(*window);
    return list.empty() ? nullptr : list.back();
  }
};

TEST_F(AenderungenTest, TheChangeListEditsReportsAndDeletes) {
  Kind("Plan");
  Befehl("cmdAnsichtAenderungsliste")->trigger();
  auto* l = coverdesk::TVertretungslisteFenster::Instance();
  ASSERT_NE(l, nullptr);
  EXPECT_EQ(l->windowTitle(), "Änderungsliste");
  EXPECT_EQ(window->SichtbaresBearbeitenMenue(), "BearbeitenAenderungsliste");
  TLehrerVEListe& records = plan().LehrerVEListe();
  const int n = records.Count();
  ASSERT_GT(n, 10);
  EXPECT_EQ(l->grdLehrer->model()->rowCount(), n);
  EXPECT_EQ(l->grdKlassen->model()->rowCount(), plan().KlassenVEListe().Count());
  EXPECT_FALSE(datei.Modified);

  // A remark typed into a row reaches the record, marks the plan and tells the other windows.
  log.clear();
  const int column = l->grdLehrer->ColumnIndex("Bemerkung");
  l->grdLehrer->setCurrentIndex(l->grdLehrer->model()->index(0, column));
  TLehrerVE* r = l->AktuellerLehrerVE();
  ASSERT_NE(r, nullptr);
  ASSERT_TRUE(l->grdLehrer->model()->setData(l->grdLehrer->currentIndex(), "Beamer defekt",
                                             Qt::EditRole));
  ASSERT_TRUE(l->grdLehrer->PostEdit());
  EXPECT_EQ(r->Bemerkung, "Beamer defekt");
  EXPECT_TRUE(datei.Modified);
  EXPECT_EQ(log, std::vector<std::string>{"Plan:plan:VertretungslisteFenster"});

  // "Nein" keeps the row, "Ja" deletes it.
  services.AnswerButton(idNo);
  Befehl("cmdListeZeileLoeschen")->trigger();
  EXPECT_EQ(records.Count(), n);
  ASSERT_FALSE(services.MessageBoxes().empty());
  EXPECT_EQ(services.MessageBoxes().back().text, coverdesk::ZeileFrageEntfernen);
  services.AnswerButton(idYes);
  const int32_t rId = r->ID();
  Befehl("cmdListeZeileLoeschen")->trigger();
  EXPECT_LT(records.Count(), n);
  EXPECT_EQ(plan().Net().Find(rId), nullptr);
  EXPECT_EQ(l->grdLehrer->model()->rowCount(), records.Count());

  // On the other tabs the info and extra-lesson commands are hidden.
  EXPECT_TRUE(Befehl("cmdListeInfoEinfuegen")->isVisible());
  l->pgcListen->setCurrentIndex(1);
  EXPECT_FALSE(Befehl("cmdListeInfoEinfuegen")->isVisible());
  EXPECT_FALSE(Befehl("cmdListeZusatzBearbeiten")->isVisible());
  EXPECT_FALSE(Befehl("cmdListeWiderspruchLoeschen")->isEnabled());
}

// Another window adds records before the highlighted one, or after it: the highlight stays on
// its record, in the records' order as in a display sorted the other way round.
TEST_F(AenderungenTest, TheHighlightStaysOnItsRecordWhenAnotherWindowAddsRecords) {
  TKlassenVEListe& list = plan().KlassenVEListe();
  auto neu = [&](int tag) {
    auto k = list.NewVE();
    k->VonDatum = zeitlib::EncodeDate(2026, 9, 14) + tag;
    k->BisDatum = k->VonDatum;
    k->SetKlasse(plan().Klassen()[0]);
    const int32_t id = k->ID();
    list.Add(std::move(k));
    list.SortVE();
    return id;
  };
  Befehl("cmdAnsichtAenderungsliste")->trigger();
  auto* l = coverdesk::TVertretungslisteFenster::Instance();
  ASSERT_NE(l, nullptr);
  l->pgcListen->setCurrentIndex(1);
  TDataGrid& g = *l->grdKlassen;
  auto markiert = [&]() -> int32_t {
    const int record = g.RecordOfRow(g.currentIndex().row());
    return record >= 0 && record < list.Count() ? list[record]->ID() : -1;
  };
  for (const bool sortiert : {false, true}) {
    SCOPED_TRACE(sortiert ? "nach Datum absteigend" : "in der Reihenfolge der Liste");
    const int tag = sortiert ? 20 : 10;
    for (int t : {tag, tag + 2, tag + 4}) neu(t);
    window->BroadcastPlanChange(nullptr);
    if (sortiert) g.sortByColumn(0, Qt::DescendingOrder);
    const int32_t ziel = neu(tag + 2);
    window->BroadcastPlanChange(nullptr);
    const int record = list.IndexOf(static_cast<TKlassenVE*>(plan().Net().Find(ziel)));
    ASSERT_GE(record, 0);
    g.setCurrentIndex(g.model()->index(g.RowOfRecord(record), 1));
    ASSERT_EQ(markiert(), ziel);
    for (const int dazu : {tag - 1, tag + 1, tag + 3, tag + 5}) {
      SCOPED_TRACE(dazu);
      neu(dazu);
      window->BroadcastPlanChange(nullptr);
      EXPECT_EQ(markiert(), ziel);
    }
  }
}

TEST_F(AenderungenTest, TheChangeListOffersTheInfosAndBackspaceClearsTheEditColumns) {
  plan().VOptionen().LehrerInfos = {"Lehrer fehlt", "Lehrer krank"};
  Befehl("cmdAnsichtAenderungsliste")->trigger();
  auto* l = coverdesk::TVertretungslisteFenster::Instance();
  ASSERT_NE(l, nullptr);
  TDataGrid& grid = *l->grdLehrer;
  TLehrerVE* r = nullptr;
  int row = 0;
  for (; row < grid.model()->rowCount() && !r; ++row) {
    grid.setCurrentIndex(grid.model()->index(row, 0));
    TLehrerVE* x = l->AktuellerLehrerVE();
    if (x && x->Typ != vetyp::Info && x->GetTermin()) r = x;
  }
  ASSERT_NE(r, nullptr);
  --row;
  TSchluesselVerzeichnis& gruende = plan().SchluesselVerzeichnisse().FehlgruendeLehrer();
  if (gruende.Count() == 0) gruende.Append()->Bezeichnung = "krank";
  r->Info = "alt";
  r->SetVRaum(plan().Raeume()[0]);
  r->SetGrund(gruende[0]);
  l->Aktualisieren();

  // The info is chosen from the predefined ones in an editable drop-down.
  const QModelIndex cell = grid.model()->index(row, grid.ColumnIndex("Info"));
  grid.setCurrentIndex(cell);
  std::unique_ptr<QWidget> editor(
      grid.itemDelegate()->createEditor(grid.viewport(), QStyleOptionViewItem(), cell));
  auto* box = qobject_cast<QComboBox*>(editor.get());
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(box->isEditable());
  ASSERT_EQ(box->count(), 2);
  grid.itemDelegate()->setEditorData(box, cell);
  EXPECT_EQ(box->currentText(), "alt");
  box->setCurrentIndex(1);
  grid.itemDelegate()->setModelData(box, grid.model(), cell);
  ASSERT_TRUE(grid.PostEdit());
  EXPECT_EQ(r->Info, "Lehrer krank");

  // Backspace clears each of the three.
  grid.setFocus();
  for (const char* spalte : {"Info", "VRaum", "Grund"}) {
    grid.setCurrentIndex(grid.model()->index(row, grid.ColumnIndex(spalte)));
    QTest::keyClick(&grid, Qt::Key_Backspace);
  }
  ASSERT_TRUE(grid.PostEdit());
  EXPECT_EQ(r->Info, "");
  EXPECT_EQ(r->GetVRaum(), nullptr);
  EXPECT_EQ(r->GetGrund(), nullptr);
}

TEST_F(AenderungenTest, ChosenPlansAMarkFromAnotherWindowAndASwapTakenBack) {
  TKlasse* klasse = nullptr;
  TVertretungsplanFenster* w = nullptr;
  int first = -1, second = -1;
  for (TKlasse* k : plan().Klassen()) {
    w = zeige(1, k->Kuerzel, false);
    ASSERT_NE(w, nullptr);
    if (aeZweiLessons(plan(), *w->VertretungsplanFrame, first, second)) {
      klasse = k;
      break;
    }
  }
  ASSERT_NE(klasse, nullptr);
  services.Clear();
  EXPECT_EQ(aePlanfenster(*window).size(), 1u);  // the chooser's plans reuse the window
  EXPECT_EQ(w->windowTitle().toStdString(), klasse->Kuerzel);
  EXPECT_EQ(w->WinType, coverdesk::PlanfensterKlasse);
  EXPECT_EQ(window->SichtbaresBearbeitenMenue(), "BearbeitenPlanfenster");

  // Marked in the first window, the swap runs in a second one of the same class.
  TVertretungsplanFrame& f1 = *w->VertretungsplanFrame;
  const TScheduleGridItem& a = f1.grdPlan->Items()[first];
  TTermin* lessonA = aeGehe(f1, a).Lesson();
  TTermin* lessonB = aeGehe(f1, f1.grdPlan->Items()[second]).Lesson();
  const int colB = f1.grdPlan->Items()[second].Col(), rowB = f1.grdPlan->Items()[second].Row();
  // A new window shows its element without a mark; the mark is made after it opened.
  TVertretungsplanFenster* w2 = zeige(1, klasse->Kuerzel, true);
  ASSERT_NE(w2, w);
  EXPECT_EQ(aePlanfenster(*window).size(), 2u);
  window->mdiArea->setActiveSubWindow(w);
  aeGehe(f1, f1.grdPlan->Items()[first]);
  Befehl("cmdPlanMarkieren")->trigger();
  EXPECT_EQ(coverdesk::Markierung().MarkTermin, lessonA);
  window->mdiArea->setActiveSubWindow(w2);
  ASSERT_EQ(coverdesk::AktuellesPlanfenster(), w2);
  TVertretungsplanFrame& f2 = *w2->VertretungsplanFrame;
  f2.grdPlan->SetCol(colB);
  f2.grdPlan->SetRow(rowB);
  f2.UpdateAktionen();
  ASSERT_EQ(f2.Fokus().Lesson(), lessonB);
  ASSERT_TRUE(Befehl("cmdPlanVerschieben")->isEnabled());
  const int n = plan().LehrerVEListe().Count();
  dialogs.steps.push_back(aeAccept);
  Befehl("cmdPlanVerschieben")->trigger();
  ASSERT_EQ(plan().LehrerVEListe().Count(), n + 2);
  ASSERT_FALSE(dialogs.shown.empty());
  EXPECT_EQ(dialogs.shown.back(), "Termine vertauschen");
  EXPECT_EQ(coverdesk::Markierung().MarkDatum, 0.0);
  EXPECT_TRUE(datei.Modified);
  TLehrerVE* tausch = plan().LehrerVEListe().FindLehrerAenderung(f2.Fokus().Position, lessonB,
                                                                 f2.Fokus().Datum);
  ASSERT_NE(tausch, nullptr);
  EXPECT_EQ(tausch->Merkmal, vemerkmal::Tausch);

  // Taking back the lesson now at the focused slot removes both records.
  f2.grdPlan->SetCol(colB);
  f2.grdPlan->SetRow(rowB);
  f2.UpdateAktionen();
  ASSERT_TRUE(Befehl("cmdPlanZuruecksetzen")->isEnabled());
  services.AnswerButton(idYes);
  Befehl("cmdPlanZuruecksetzen")->trigger();
  EXPECT_EQ(plan().LehrerVEListe().Count(), n);

  // A plan chosen without "Neues Fenster" replaces the first window's element and its mark.
  aeGehe(f1, f1.grdPlan->Items()[first]);
  f1.Markieren();
  TKlasse* andere = plan().Klassen()[0] == klasse ? plan().Klassen()[1] : plan().Klassen()[0];
  zeige(1, andere->Kuerzel, false);
  EXPECT_EQ(w->VertretungsplanFrame->Stammdatum(), andere);
  EXPECT_EQ(coverdesk::Markierung().MarkDatum, 0.0);
}

// The first row of the change list with a lesson, its cell of the column typed into and left
// unposted, as Enter leaves it; the record.
TLehrerVE* aeGetippt(coverdesk::TVertretungslisteFenster& l, const char* spalte,
                     const std::string& text) {
  TDataGrid& grid = *l.grdLehrer;
  for (int row = 0; row < grid.model()->rowCount(); ++row) {
    grid.setCurrentIndex(grid.model()->index(row, grid.ColumnIndex(spalte)));
    TLehrerVE* r = l.AktuellerLehrerVE();
    if (!r || r->Typ == vetyp::Info || !r->GetTermin()) continue;
    if (!grid.model()->setData(grid.currentIndex(), QString::fromStdString(text), Qt::EditRole))
      return nullptr;
    return r;
  }
  return nullptr;
}

TEST_F(AenderungenTest, AnEditStillOpenInTheChangeListIsKeptWhenTheWindowCloses) {
  Befehl("cmdAnsichtAenderungsliste")->trigger();
  auto* l = coverdesk::TVertretungslisteFenster::Instance();
  ASSERT_NE(l, nullptr);
  TLehrerVE* r = aeGetippt(*l, "Info", "Vertretung in Raum 12");
  ASSERT_NE(r, nullptr);
  ASSERT_NE(r->Info, "Vertretung in Raum 12");
  l->close();  // the window's X
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(coverdesk::TVertretungslisteFenster::Instance(), nullptr);
  EXPECT_EQ(r->Info, "Vertretung in Raum 12");
  EXPECT_TRUE(datei.Modified);
  // Opened again, the list shows it.
  Befehl("cmdAnsichtAenderungsliste")->trigger();
  l = coverdesk::TVertretungslisteFenster::Instance();
  ASSERT_NE(l, nullptr);
  TDataGrid& grid = *l->grdLehrer;
  const int column = grid.ColumnIndex("Info");
  bool shown = false;
  for (int row = 0; row < grid.model()->rowCount() && !shown; ++row) {
    grid.setCurrentIndex(grid.model()->index(row, column));
    shown = l->AktuellerLehrerVE() == r &&
            grid.model()->data(grid.currentIndex()).toString() == "Vertretung in Raum 12";
  }
  EXPECT_TRUE(shown);
}

TEST_F(AenderungenTest, PrintAndHtmlExportTakeTheEditStillOpen) {
  Befehl("cmdAnsichtAenderungsliste")->trigger();
  auto* l = coverdesk::TVertretungslisteFenster::Instance();
  ASSERT_NE(l, nullptr);
  for (const char* befehl : {"cmdDateiDrucken", "cmdDateiHTMLExport"}) {
    SCOPED_TRACE(befehl);
    const std::string text = std::string("Hinweis für ") + befehl;
    TLehrerVE* r = aeGetippt(*l, "Bemerkung", text);
    ASSERT_NE(r, nullptr);
    std::string gesehen = "kein Dialog";
    dialogs.steps.push_back([&](QDialog& d) {
      gesehen = r->Bemerkung;
      d.reject();
      return int(QDialog::Rejected);
    });
    Befehl(befehl)->trigger();
    EXPECT_EQ(gesehen, text);
  }
}

// The one mark is drawn only where it is: a window that showed it drops it when it moves to
// another teacher's plan or goes with a new window.
TEST_F(AenderungenTest, AWeekPlanDrawsTheMarkOnlyWhileItExists) {
  TLehrer* x = nullptr;
  TVertretungsplanFenster* w = nullptr;
  auto markiere = [](TVertretungsplanFrame& f) {
    for (int i = 0; i < f.grdPlan->Items().Count(); ++i) {
      aeGehe(f, f.grdPlan->Items()[i]);
      if (f.Aktionen().Markieren && f.Fokus().Lesson()) {
        f.Markieren();
        return true;
      }
    }
    return false;
  };
  for (TLehrer* t : plan().Lehrer()) {
    w = zeige(0, t->Kuerzel, false);
    ASSERT_NE(w, nullptr);
    if (markiere(*w->VertretungsplanFrame)) {
      x = t;
      break;
    }
  }
  ASSERT_NE(x, nullptr);
  TVertretungsplanFrame& f1 = *w->VertretungsplanFrame;
  ASSERT_EQ(f1.grdPlan->Markers().Count(), 1);
  TLehrer* y = plan().Lehrer()[0] == x ? plan().Lehrer()[1] : plan().Lehrer()[0];

  // A new window starts without a mark, so the first one draws none either.
  TVertretungsplanFenster* w2 = zeige(0, y->Kuerzel, true);
  ASSERT_NE(w2, w);
  EXPECT_EQ(coverdesk::Markierung().MarkDatum, 0.0);
  EXPECT_EQ(f1.grdPlan->Markers().Count(), 0);

  // Marked again in the first window, then in the second: the mark moves.
  ASSERT_TRUE(markiere(f1));
  ASSERT_EQ(f1.grdPlan->Markers().Count(), 1);
  if (markiere(*w2->VertretungsplanFrame)) {
    EXPECT_EQ(coverdesk::Markierung().MarkElement, y);
    EXPECT_EQ(w2->VertretungsplanFrame->grdPlan->Markers().Count(), 1);
    EXPECT_EQ(f1.grdPlan->Markers().Count(), 0);
  }
}

TEST_F(AenderungenTest, DoubleClickBooksCreditHoursOfTheShownTeacherOnly) {
  TLehrer* lehrer = plan().Lehrer()[0];
  TVertretungsplanFenster* w = zeige(0, lehrer->Kuerzel, false);
  ASSERT_NE(w, nullptr);
  TVertretungsplanFrame& f = *w->VertretungsplanFrame;
  f.grdPlan->SetCol(1);
  f.grdPlan->SetRow(2);
  f.grdPlan->SetSubRow(0);
  const coverdesk::TPlanFokus fokus = f.Fokus();
  ASSERT_GT(fokus.Woche, 0);
  // Cancelled: no record stays behind.
  const int n = plan().AnrechenStunden().Count();
  EXPECT_FALSE(f.Anrechenstunden());
  EXPECT_EQ(plan().AnrechenStunden().Count(), n);
  dialogs.steps.push_back([](QDialog& d) {
    dynamic_cast<coverdesk::TAnrechenStdDialog&>(d).edtStunden->setValue(2);
    return aeAccept(d);
  });
  datei.Modified = false;
  EXPECT_TRUE(f.Anrechenstunden());
  TAnrechenStd* r = plan().AnrechenStunden().FindAnrechenStd(lehrer, fokus.Position, fokus.Datum);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->Stunden, 2);
  EXPECT_TRUE(datei.Modified);
  // A class's plan has no credit hours.
  TVertretungsplanFenster* k = zeige(1, plan().Klassen()[0]->Kuerzel, true);
  ASSERT_NE(k, nullptr);
  const size_t shown = dialogs.shown.size();
  EXPECT_FALSE(k->VertretungsplanFrame->Anrechenstunden());
  EXPECT_EQ(dialogs.shown.size(), shown);
}

TEST_F(AenderungenTest, AChosenAreaOpensTheAreaPlan) {
  TBereich* area = plan().Bereiche().AddNew();
  area->Kuerzel = "Hof";
  EXPECT_EQ(zeige(3, "Hof", false), nullptr) << "no week plan for an area";
  TBereichsplanFenster* shown = nullptr;
  for (QMdiSubWindow* w : window->mdiArea->subWindowList())
    if (auto* b = dynamic_cast<TBereichsplanFenster*>(w)) shown = b;
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->Bereich(), area);
}

TEST_F(AenderungenTest, AnExtraLessonForARoomAndAWindowWhoseTeacherWasDeleted) {
  TRaum* raum = plan().Raeume()[0];
  TVertretungsplanFenster* w = zeige(2, raum->Kuerzel, false);
  ASSERT_NE(w, nullptr);
  TVertretungsplanFrame& f = *w->VertretungsplanFrame;
  // A free slot of the room.
  bool found = false;
  for (int c = 0; c < f.grdPlan->ColCount() && !found; ++c)
    for (int r = 0; r < f.grdPlan->RowCount() && !found; ++r) {
      f.grdPlan->SetCol(c);
      f.grdPlan->SetRow(r);
      f.grdPlan->SetSubRow(0);
      found = !f.grdPlan->GetCurrentItem() && !f.GetZusatzVE();
    }
  ASSERT_TRUE(found);
  f.UpdateAktionen();
  ASSERT_TRUE(Befehl("cmdPlanZusatzEinfuegen")->isEnabled());
  EXPECT_FALSE(Befehl("cmdPlanZusatzBearbeiten")->isEnabled());
  const int n = plan().LehrerVEListe().Count();
  dialogs.steps.push_back([raum](QDialog& d) {
    auto& z = dynamic_cast<coverdesk::TZusatzunterrichtDialog&>(d);
    EXPECT_EQ(z.cbxRaum->currentText().toStdString(), raum->Kuerzel);
    EXPECT_TRUE(z.btnOK->isEnabled());
    z.cbxRaum->setCurrentIndex(0);
    EXPECT_FALSE(z.btnOK->isEnabled());
    z.cbxRaum->setCurrentIndex(1);
    return aeAccept(d);
  });
  Befehl("cmdPlanZusatzEinfuegen")->trigger();
  ASSERT_EQ(plan().LehrerVEListe().Count(), n + 1);
  TLehrerVE* zusatz = f.GetZusatzVE();
  ASSERT_NE(zusatz, nullptr);
  EXPECT_EQ(zusatz->GetVRaum(), raum);
  f.UpdateAktionen();
  EXPECT_TRUE(Befehl("cmdPlanZusatzBearbeiten")->isEnabled());
  Befehl("cmdPlanZusatzEntfernen")->trigger();
  EXPECT_EQ(plan().LehrerVEListe().Count(), n);

  // The shown teacher deleted elsewhere: the window closes at the next notice.
  TLehrer* lehrer = plan().Lehrer()[0];
  TVertretungsplanFenster* lw = zeige(0, lehrer->Kuerzel, true);
  ASSERT_NE(lw, nullptr);
  EXPECT_EQ(aePlanfenster(*window).size(), 2u);
  plan().Lehrer().Remove(lehrer);
  window->BroadcastPlanChange(nullptr);
  QTRY_COMPARE(aePlanfenster(*window).size(), size_t(1));
  EXPECT_EQ(aePlanfenster(*window)[0], w);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace
}  // namespace tessera

namespace tessera {

using namespace testing_cover;

// Closed maximised, the change list comes back maximised over the whole area, and restored it
// has its place from before.
TEST_F(CoverFensterTest, TheChangeListClosedMaximisedOpensMaximisedAgain) {
  MitEinstellungen();
  options.WillkommenFenster = false;
  window->StartupMessage();
  window->show();
  QApplication::processEvents();
  Befehl("cmdAnsichtAenderungsliste")->trigger();
  QPointer<coverdesk::TVertretungslisteFenster> l = coverdesk::TVertretungslisteFenster::Instance();
  ASSERT_FALSE(l.isNull());
  l->setGeometry(30, 20, 640, 360);
  const QRect normal = l->geometry();
  l->showMaximized();
  l->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_TRUE(l.isNull());
  Befehl("cmdAnsichtAenderungsliste")->trigger();
  l = coverdesk::TVertretungslisteFenster::Instance();
  ASSERT_FALSE(l.isNull());
  QApplication::processEvents();
  EXPECT_TRUE(l->isMaximized());
  EXPECT_EQ(l->geometry(), window->mdiArea->viewport()->rect());
  l->showNormal();
  EXPECT_EQ(l->geometry(), normal);
}

}  // namespace tessera
