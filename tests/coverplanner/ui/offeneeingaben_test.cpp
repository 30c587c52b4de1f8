// An edit left open in a grid of one window while another window changes the plan: the typed
// value reaches its own record or none, never another one, and nothing ends the program. The
// sweep leaves such an edit on the first and on the last row of every grid of coverdesk while
// each command of the other windows runs, and while a change reaches the lists unannounced.
#include <QAction>
#include <QDateEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>

#include <map>
#include <set>

#include "coverfenster_fixture.h"
#include "menuefenster.h"
#include "coverplanner/befehle.h"
#include "coverplanner/fehlendfenster.h"
#include "coverplanner/vertretungsliste.h"
#include "coverplanner/ui/fenstererstellen.h"
#include "coverplanner/ui/vertretungslistefenster.h"
#include "foundation/ui/datagrid.h"
#include "model/covermodel/velisten.h"
#include "model/plan.h"
#include "model/plandatei.h"
#include "model/zeitlib.h"
#include "support/befehlsweep.h"
#include "support/befehlswirkung.h"
#include "vertretungsplanstart.h"

namespace tessera {

using namespace testing_cover;
using coverdesk::TErstellenFenster;
using coverdesk::TVertretungslisteFenster;

namespace {

// Every teacher change record's info text, by the record's ID.
std::map<int32_t, std::string> oeInfos(Plan& plan) {
  std::map<int32_t, std::string> out;
  for (int i = 0; i < plan.LehrerVEListe().Count(); ++i)
    out[plan.LehrerVEListe()[i]->ID()] = plan.LehrerVEListe()[i]->Info;
  return out;
}

// The text typed into the "Info" cell of a row of the change list and confirmed with Return:
// the row stays in edit.
void oeTippe(TVertretungslisteFenster& l, int row, const std::string& text) {
  TDataGrid& grid = *l.grdLehrer;
  const QModelIndex cell = grid.model()->index(row, grid.ColumnIndex("Info"));
  grid.setCurrentIndex(cell);
  ASSERT_TRUE(grid.model()->setData(cell, QString::fromStdString(text), Qt::EditRole));
}

// In F3: the date, the missing teacher and the item of the period; "Löschen".
void oeLoeschen(TErstellenFenster& w, QDate datum, const std::string& lehrer, int32_t periode) {
  w.edtDatum->setDate(datum);
  const auto& fehlend = w.Modell().FehlendeLehrer;
  const auto t = std::find_if(fehlend.begin(), fehlend.end(),
                              [&](const TLehrer* x) { return x->Kuerzel == lehrer; });
  ASSERT_NE(t, fehlend.end()) << lehrer;
  w.lstLehrer->setCurrentRow(int(t - fehlend.begin()));
  const auto& items = w.Modell().TermineListe;
  const auto it = std::find_if(items.begin(), items.end(), [&](const coverdesk::TXTermin& x) {
    return x.Position == periode && x.Aenderung;
  });
  ASSERT_NE(it, items.end()) << periode;
  const int record = int(it - items.begin());
  w.grdTermine2->setCurrentIndex(w.grdTermine2->model()->index(w.grdTermine2->RowOfRecord(record), 1));
  ASSERT_TRUE(w.btnLoeschen->isEnabled());
  w.btnLoeschen->click();
}

class OffeneEingabenTest : public CoverFensterTest {
 protected:
  OffeneEingabenTest() {
    options.WillkommenFenster = false;
    window->show();
    sweep::Ereignisse();  // the start-up the window runs once shown
  }
  Plan& plan() { return datei.GetPlan(); }
  // After the change: the typed text is on its record while that lives, every other record
  // keeps its text, also once the list posts what it still holds.
  void PruefeInfos(const std::map<int32_t, std::string>& vorher, int32_t eigen, const std::string& text) {
    if (auto* l = TVertretungslisteFenster::Instance()) l->PostEdits();
    for (const auto& [r, info] : oeInfos(plan())) {
      if (r == eigen) {
        EXPECT_EQ(info, text);
        continue;
      }
      const auto alt = vorher.find(r);
      ASSERT_NE(alt, vorher.end());
      EXPECT_EQ(info, alt->second) << "Datensatz " << r;
    }
  }
};

TEST_F(OffeneEingabenTest, AnEditOnTheFirstRowNeverLandsOnTheRecordThatTakesItsPlace) {
  Befehl("cmdAnsichtAenderungsliste")->trigger();
  TVertretungslisteFenster* l = TVertretungslisteFenster::Instance();
  ASSERT_NE(l, nullptr);
  ASSERT_GE(l->grdLehrer->RecordOfRow(0), 0);
  TLehrerVE* erster = plan().LehrerVEListe()[l->grdLehrer->RecordOfRow(0)];
  ASSERT_EQ(erster->Datum, zeitlib::EncodeDate(2026, 9, 14));
  ASSERT_EQ(erster->Position, 3);
  const auto vorher = oeInfos(plan());
  oeTippe(*l, 0, "WRONGROW");

  TErstellenFenster* w = coverdesk::ShowErstellenFenster(*window);
  ASSERT_NE(w, nullptr);
  // The record of the first row is the one taken back.
  EXPECT_NO_THROW(oeLoeschen(*w, QDate(2026, 9, 14), "WEB", 3));
  EXPECT_EQ(plan().LehrerVEListe().IndexOf(erster), -1);
  PruefeInfos(vorher, -1, "WRONGROW");
}

TEST_F(OffeneEingabenTest, AnEditOnTheLastRowStaysOnItsRecordWhenTheListGetsShorter) {
  Befehl("cmdAnsichtAenderungsliste")->trigger();
  TVertretungslisteFenster* l = TVertretungslisteFenster::Instance();
  ASSERT_NE(l, nullptr);
  const int letzte = l->grdLehrer->model()->rowCount() - 1;
  ASSERT_GT(letzte, 0);
  TLehrerVE* r = plan().LehrerVEListe()[l->grdLehrer->RecordOfRow(letzte)];
  const auto vorher = oeInfos(plan());
  oeTippe(*l, letzte, "LASTROW");

  TErstellenFenster* w = coverdesk::ShowErstellenFenster(*window);
  ASSERT_NE(w, nullptr);
  EXPECT_NO_THROW(oeLoeschen(*w, QDate(2026, 9, 17), "SCM", 11));
  EXPECT_EQ(plan().LehrerVEListe().Count(), letzte);
  ASSERT_GE(plan().LehrerVEListe().IndexOf(r), 0);
  PruefeInfos(vorher, r->ID(), "LASTROW");
}

// F3's actions with a remark still open in F4: the remark goes in, and the item and the
// candidate chosen stay chosen for the action, as after Return.
TEST_F(OffeneEingabenTest, AnEditOpenInTheChangeListLeavesF3sChoiceToItsAction) {
  struct Fall {
    const char* Name;
    QPushButton* TErstellenFenster::*Knopf;
    bool Vertreter;  // the candidate BAU is chosen and then holds the lesson
  };
  for (const Fall& f : {Fall{"Einsetzen", &TErstellenFenster::btnEinsetzen, true},
                        Fall{"Frei", &TErstellenFenster::btnFrei, false}}) {
    SCOPED_TRACE(f.Name);
    // The lesson is open again: the sample, and the case before, cover it.
    ASSERT_NO_FATAL_FAILURE(oeLoeschen(*coverdesk::ShowErstellenFenster(*window), QDate(2026, 9, 17), "SCM", 11));
    Befehl("cmdAnsichtAenderungsliste")->trigger();
    TVertretungslisteFenster* l = TVertretungslisteFenster::Instance();
    ASSERT_NE(l, nullptr);
    TErstellenFenster* w = coverdesk::ShowErstellenFenster(*window);
    ASSERT_NE(w, nullptr);
    w->edtDatum->setDate(QDate(2026, 9, 17));
    const auto& fehlend = w->Modell().FehlendeLehrer;
    const auto scm = std::find_if(fehlend.begin(), fehlend.end(), [](const TLehrer* x) { return x->Kuerzel == "SCM"; });
    ASSERT_NE(scm, fehlend.end());
    w->lstLehrer->setCurrentRow(int(scm - fehlend.begin()));
    const auto& items = w->Modell().TermineListe;
    const auto item = std::find_if(items.begin(), items.end(), [](const coverdesk::TXTermin& x) { return x.Position == 11; });
    ASSERT_NE(item, items.end());
    const int termin = int(item - items.begin());
    w->grdTermine2->setCurrentIndex(w->grdTermine2->model()->index(w->grdTermine2->RowOfRecord(termin), 1));
    if (f.Vertreter) {
      const auto& vertreter = w->Modell().VertreterListe;
      const auto bau = std::find_if(vertreter.begin(), vertreter.end(),
                                    [](const coverdesk::TVertreter& v) { return v.Lehrer->Kuerzel == "BAU"; });
      ASSERT_NE(bau, vertreter.end());
      const int record = int(bau - vertreter.begin());
      w->grdVertreter->setCurrentIndex(w->grdVertreter->model()->index(w->grdVertreter->RowOfRecord(record), 0));
    }
    ASSERT_TRUE((w->*f.Knopf)->isEnabled());
    const TLehrerVE* zeile = plan().LehrerVEListe()[l->grdLehrer->RecordOfRow(0)];
    const int32_t id = zeile->ID();
    oeTippe(*l, 0, std::string("offen vor ") + f.Name);
    dialogs.steps.push_back([](QDialog& d) {
      d.accept();
      return int(QDialog::Accepted);
    });
    (w->*f.Knopf)->click();
    sweep::Ereignisse();
    const TLehrerVE* r = w->Modell().TermineListe.at(size_t(termin)).Aenderung;
    ASSERT_NE(r, nullptr) << "nothing booked";
    EXPECT_EQ(r->Position, 11);
    if (f.Vertreter) {
      ASSERT_NE(r->GetVLehrer(), nullptr);
      EXPECT_EQ(r->GetVLehrer()->Kuerzel, "BAU");
    }
    const auto texte = oeInfos(plan());
    ASSERT_TRUE(texte.count(id));
    EXPECT_EQ(texte.at(id), std::string("offen vor ") + f.Name);
    Befehl("cmdFensterAlleSchliessen")->trigger();
  }
}

// "Alle schliessen", and the welcome page that closes every window, post as the window's X.
TEST_F(OffeneEingabenTest, ClosingAllWindowsPostsTheOpenEditAsTheWindowsXDoes) {
  for (const bool befehl : {true, false}) {
    SCOPED_TRACE(befehl ? "Befehl" : "Willkommen");
    Befehl("cmdAnsichtAenderungsliste")->trigger();
    TVertretungslisteFenster* l = TVertretungslisteFenster::Instance();
    ASSERT_NE(l, nullptr);
    TLehrerVE* r = plan().LehrerVEListe()[l->grdLehrer->RecordOfRow(1)];
    const std::string text = befehl ? "Raum 12 statt 14" : "Raum 14 statt 12";
    oeTippe(*l, 1, text);
    if (befehl)
      Befehl("cmdFensterAlleSchliessen")->trigger();
    else
      window->CloseAllMDIChildren();
    EXPECT_TRUE(window->mdiArea->subWindowList().isEmpty());
    EXPECT_EQ(TVertretungslisteFenster::Instance(), nullptr);
    EXPECT_EQ(r->Info, text);
  }
}

// Opening another plan posts the open edit before the close question: saved, the plan keeps it.
TEST_F(OffeneEingabenTest, AnotherPlanOpenedPostsTheOpenEditBeforeTheCloseQuestion) {
  Befehl("cmdAnsichtAenderungsliste")->trigger();
  TVertretungslisteFenster* l = TVertretungslisteFenster::Instance();
  ASSERT_NE(l, nullptr);
  const int record = l->grdLehrer->RecordOfRow(0);
  oeTippe(*l, 0, "vor dem Öffnen");
  const std::string anderer = WriteSample("Anderer.tsr"), vorher = datei.FileName;
  openNames.push_back(TOeffnenWahl{anderer, false});
  services.AnswerButton(idYes);  // "Änderungen speichern?"
  Befehl("cmdDateiOeffnen")->trigger();
  EXPECT_EQ(datei.FileName, anderer);
  TPlandatei gespeichert;
  gespeichert.SetFileName(vorher);
  gespeichert.Load(true);
  EXPECT_EQ(gespeichert.GetPlan().LehrerVEListe()[record]->Info, "vor dem Öffnen");
}

// A grid that may hold an open edit: how its window opens, the column typed into, the record a
// row stands for (its ID; -1: the row takes no edit), and the text that column shows of every
// record by its ID.
struct OeGrid {
  const char* Name;
  const char* Menue;  // the edit menu of the grid's own window
  std::function<TDataGrid*(coverdesk::TAppFenster&)> Zeige;
  const char* Spalte;
  std::function<int32_t(Plan&, TDataGrid&, int row)> Datensatz;
  std::function<std::map<int32_t, std::string>(Plan&)> Texte;
  // Takes the first or last record away without a command, as a change that posts nothing.
  std::function<void(Plan&, bool letzter)> Entferne;
};

template <class L, class F>
std::map<int32_t, std::string> oeTexte(const L& list, F text) {
  std::map<int32_t, std::string> out;
  for (int i = 0; i < list.Count(); ++i) out[list[i]->ID()] = text(*list[i]);
  return out;
}

template <class L>
int32_t oeZeile(const L& list, TDataGrid& g, int row) {
  const int record = g.RecordOfRow(row);
  return record >= 0 && record < list.Count() ? list[record]->ID() : -1;
}

TDataGrid* oeListe(coverdesk::TAppFenster& app, int tab) {
  TVertretungslisteFenster* l = coverdesk::ShowVertretungsliste(app);
  l->pgcListen->setCurrentIndex(tab);
  return &l->AktivesGrid();
}

// F3 on the first missing teacher of 14.09.2026 who has an item with a change record.
TDataGrid* oeErstellen(coverdesk::TAppFenster& app) {
  TErstellenFenster* w = coverdesk::ShowErstellenFenster(app);
  if (w->edtDatum->date() != QDate(2026, 9, 14)) w->edtDatum->setDate(QDate(2026, 9, 14));
  const auto& items = w->Modell().TermineListe;
  auto editierbar = [&] {
    return std::any_of(items.begin(), items.end(), [](const auto& t) { return t.Aenderung; });
  };
  for (int i = 0; i < w->lstLehrer->count() && !editierbar(); ++i) w->lstLehrer->setCurrentRow(i);
  return w->grdTermine2;
}

const std::vector<OeGrid>& oeGrids() {
  static const std::vector<OeGrid> grids = {
      {"Änderungsliste Lehrer", "BearbeitenAenderungsliste",
       [](coverdesk::TAppFenster& a) { return oeListe(a, 0); }, "Bemerkung",
       [](Plan& p, TDataGrid& g, int row) { return oeZeile(p.LehrerVEListe(), g, row); },
       [](Plan& p) { return oeTexte(p.LehrerVEListe(), [](const TLehrerVE& r) { return r.Bemerkung; }); },
       [](Plan& p, bool letzter) {
         TLehrerVEListe& l = p.LehrerVEListe();
         if (l.Count() > 0) coverdesk::LehrerZeileLoeschen(p, l[letzter ? l.Count() - 1 : 0]);
       }},
      {"Änderungsliste Klassen", "BearbeitenAenderungsliste",
       [](coverdesk::TAppFenster& a) { return oeListe(a, 1); }, "Bemerkung",
       [](Plan& p, TDataGrid& g, int row) { return oeZeile(p.KlassenVEListe(), g, row); },
       [](Plan& p) { return oeTexte(p.KlassenVEListe(), [](const TKlassenVE& r) { return r.Bemerkung; }); },
       [](Plan& p, bool letzter) {
         auto& l = p.KlassenVEListe();
         if (l.Count() > 0) coverdesk::LoescheKlassenVE(p, l[letzter ? l.Count() - 1 : 0]);
       }},
      {"Änderungsliste Zurückgesetzte Lehrerstunden", "BearbeitenAenderungsliste",
       [](coverdesk::TAppFenster& a) { return oeListe(a, 2); }, "Info",
       [](Plan& p, TDataGrid& g, int row) { return oeZeile(p.ZurueckVEListe(), g, row); },
       [](Plan& p) { return oeTexte(p.ZurueckVEListe(), [](const TZurueckVE& r) { return r.Info; }); },
       [](Plan& p, bool letzter) {
         auto& l = p.ZurueckVEListe();
         if (l.Count() > 0) coverdesk::ZurueckZeileLoeschen(p, l[letzter ? l.Count() - 1 : 0]);
       }},
      {"Vertretungserstellung", "BearbeitenVertretung", oeErstellen, "Bemerkung",
       [](Plan&, TDataGrid& g, int row) -> int32_t {
         TErstellenFenster* w = TErstellenFenster::Instance();
         const auto& items = w->Modell().TermineListe;
         const int record = g.RecordOfRow(row);
         const TLehrerVE* r =
             record >= 0 && record < int(items.size()) ? items[size_t(record)].Aenderung : nullptr;
         return r ? r->ID() : -1;
       },
       [](Plan& p) { return oeTexte(p.LehrerVEListe(), [](const TLehrerVE& r) { return r.Bemerkung; }); },
       [](Plan& p, bool letzter) {
         TErstellenFenster* w = TErstellenFenster::Instance();
         if (!w) return;
         std::vector<TLehrerVE*> shown;
         for (const auto& t : w->Modell().TermineListe)
           if (t.Aenderung && p.LehrerVEListe().IndexOf(t.Aenderung) >= 0) shown.push_back(t.Aenderung);
         if (!shown.empty()) coverdesk::LehrerZeileLoeschen(p, letzter ? shown.back() : shown.front());
       }},
  };
  return grids;
}

// A class absence and a reset of missed hours, so that every tab of the list has rows.
void oeMehrZeilen(Plan& plan) {
  for (int tag = 0; tag < 2; ++tag) {
    auto k = plan.KlassenVEListe().NewVE();
    k->VonDatum = zeitlib::EncodeDate(2026, 9, 14) + tag;
    k->BisDatum = k->VonDatum;
    k->SetKlasse(plan.Klassen()[tag]);
    plan.KlassenVEListe().Add(std::move(k));
    auto z = plan.ZurueckVEListe().NewVE();
    z->Datum = zeitlib::EncodeDate(2026, 9, 14) + tag;
    z->Monat = 9;
    z->Stunden = 1;
    z->SetLehrer(plan.Lehrer()[tag]);
    plan.ZurueckVEListe().Add(std::move(z));
  }
}

// Types into the first or last row that takes an edit; the record's ID, or -1 for none.
int32_t oeTippeIn(const OeGrid& g, Plan& plan, TDataGrid& grid, bool letzte, const std::string& text) {
  const int n = grid.model()->rowCount();
  for (int i = 0; i < n; ++i) {
    const int row = letzte ? n - 1 - i : i;
    const int32_t r = g.Datensatz(plan, grid, row);
    if (r < 0) continue;
    const QModelIndex cell = grid.model()->index(row, grid.ColumnIndex(g.Spalte));
    grid.setCurrentIndex(cell);
    if (!grid.model()->setData(cell, QString::fromStdString(text), Qt::EditRole)) return -1;
    return r;
  }
  return -1;
}

// The change ran with the edit open: afterwards the text is on its record while that lives,
// and no other record took it. Where the command itself wrote a record's text (as its run
// with the edit posted first shows), the record holds what that run left.
void oePruefe(const OeGrid& g, Plan& plan, int32_t r, const std::string& text,
              const std::map<int32_t, std::string>& vorher,
              const std::map<int32_t, std::string>* befehlSchrieb) {
  for (const auto& [record, wert] : g.Texte(plan)) {
    if (befehlSchrieb)
      if (auto b = befehlSchrieb->find(record); b != befehlSchrieb->end()) {
        EXPECT_EQ(wert, b->second) << "wie ohne offene Eingabe, Datensatz " << record;
        continue;
      }
    if (record == r) {
      EXPECT_EQ(wert, text);
    } else if (auto alt = vorher.find(record); alt != vorher.end()) {
      EXPECT_EQ(wert, alt->second) << "ein anderer Datensatz";
    }
  }
}

// The texts a command wrote itself: those it changed or added.
std::map<int32_t, std::string> oeGeschrieben(const std::map<int32_t, std::string>& vorher,
                                             const std::map<int32_t, std::string>& nachher) {
  std::map<int32_t, std::string> out;
  for (const auto& [record, wert] : nachher)
    if (auto alt = vorher.find(record); alt == vorher.end() || alt->second != wert) out[record] = wert;
  return out;
}

// The change records as the change list shows them, and the teachers' hour accounts.
void oeDatensaetze(Plan& plan, std::vector<std::string>& out) {
  auto k = [](const TPlanStammdatum* s) { return s ? s->Kuerzel : std::string("-"); };
  for (const TLehrerVE* r : plan.LehrerVEListe())
    out.push_back("Lehrer " + std::to_string(double(r->Datum)) + "/" + std::to_string(r->Position) + " " +
                  std::to_string(r->Typ) + "/" + std::to_string(r->Merkmal) + "/" + std::to_string(r->Stunden) +
                  " " + k(r->GetVLehrerGesetzt()) + " " + k(r->GetVRaumGesetzt()) + " " + r->Info + "|" +
                  r->Bemerkung + (r->Widerspruch ? " Widerspruch" : ""));
  for (const TKlassenVE* r : plan.KlassenVEListe())
    out.push_back("Klasse " + std::to_string(double(r->VonDatum)) + "-" + std::to_string(double(r->BisDatum)) +
                  " " + k(r->GetKlasse()) + " " + r->Info + "|" + r->Bemerkung);
  for (const TRaumVE* r : plan.RaumVEListe())
    out.push_back("Raum " + std::to_string(double(r->VonDatum)) + "-" + std::to_string(double(r->BisDatum)) +
                  " " + k(r->GetRaum()) + " " + r->Info + "|" + r->Bemerkung);
  for (const TZurueckVE* r : plan.ZurueckVEListe())
    out.push_back("Zurück " + std::to_string(double(r->Datum)) + " " + std::to_string(r->Stunden) + " " + r->Info);
  for (const TLehrer* t : plan.Lehrer()) {
    int32_t vertretung = 0, ausfall = 0;
    for (size_t m = 1; m <= 12; ++m) {
      vertretung += t->Vertretungsstunden[m];
      ausfall += t->Ausfallstunden[m];
    }
    out.push_back("Konto " + t->Kuerzel + " " + std::to_string(t->Fehlzeiten.Count()) + " " +
                  std::to_string(vertretung) + "/" + std::to_string(ausfall));
  }
}

// The lines only one of two runs shows.
std::string oeUnterschied(const std::vector<std::string>& ohne, const std::vector<std::string>& mit) {
  std::string out;
  for (const std::string& s : ohne)
    if (std::find(mit.begin(), mit.end(), s) == mit.end()) out += "\n  nur ohne offene Eingabe: " + s;
  for (const std::string& s : mit)
    if (std::find(ohne.begin(), ohne.end(), s) == ohne.end()) out += "\n  nur mit offener Eingabe: " + s;
  return out;
}

class OffeneEingabenSweep : public ::testing::Test {
 protected:
  OffeneEingabenSweep() { zeitlib::SetUhr(zeitlib::EncodeDate(2026, 9, 15) + 0.4); }
  ~OffeneEingabenSweep() override { zeitlib::ResetUhr(); }
};

// Commands with nothing to do where the sweep runs them, or whose work the lines do not show:
// the grid's own window shown again, this week chosen while it is shown, the arrangements of
// the child windows (their places), marking in a week plan without a lesson chosen, the repair
// of a sound plan, which finds nothing, and the help of the window under the mouse, which
// waits for a click.
bool oeOhneWirkung(const std::string& name, const OeGrid& g) {
  static const std::set<std::string> nichts = {"cmdBearbeitenDieseWoche", "cmdFensterUntereinander",
                                               "cmdFensterUeberlappend", "cmdFensterAnordnen",
                                               "cmdPlanMarkieren", "cmdExtrasReparieren", "cmdHilfeDirekthilfe"};
  return nichts.count(name) || name == MenueFenster().at(g.Menue);
}

// Every grid with an edit left open on its first and on its last row, while each command of
// the other windows runs in turn, and while a change reaches the lists without a command. Each
// command runs once with the edit posted first, as after Return, and once with it open: both
// runs show and leave the same.
TEST_F(OffeneEingabenSweep, EveryCommandOfTheOtherWindowsMeetsAnOpenEdit) {
  TempDir dir;
  ScriptedUserServices services;
  StarteVertretungsplanSweep(dir, services, samples::MakeSmallPlan(),
                             [&](coverdesk::TAppFenster& window, TPlanerUmgebung& u,
                                 sweep::Antworten& antworten) {
    antworten.modus = sweep::Antworten::Modus::OK;
    int laeufe = 0;
    for (const OeGrid& g : oeGrids())
      for (const bool letzte : {false, true}) {
        // What each command showed and wrote with the edit posted first.
        std::map<std::string, std::vector<std::string>> ohneOffen;
        std::map<std::string, std::map<int32_t, std::string>> geschrieben;
        for (const bool offen : {false, true}) {
          SCOPED_TRACE(std::string(g.Name) + (letzte ? ", letzte Zeile" : ", erste Zeile") +
                       (offen ? ", Eingabe offen" : ", Eingabe vorher übernommen"));
          const std::string planDatei = dir / ("Lauf" + std::to_string(++laeufe) + ".tsr");
          samples::WriteSamplePlan(*samples::MakeSmallPlan(), planDatei);
          u.datei.Modified = false;  // the last run's changes go unsaved
          window.CheckAndOpenDatei(planDatei);
          ASSERT_EQ(u.datei.FileName, planDatei);
          Plan& plan = u.datei.GetPlan();
          oeMehrZeilen(plan);
          int getippt = 0;
          // `fenster`: the window whose command runs, made active again after the typing, and
          // `auswahl` what is chosen in it (after Return: once that has been taken in).
          auto lauf = [&](const std::string& name, QMdiSubWindow* fenster,
                          const std::function<void()>& auswahl, const std::function<void()>& aenderung) {
            SCOPED_TRACE(name);
            TDataGrid* grid = g.Zeige(window);
            ASSERT_NE(grid, nullptr);
            const std::string text = "Offen vor " + name;
            const auto vorher = g.Texte(plan);
            const int32_t r = oeTippeIn(g, plan, *grid, letzte, text);
            if (r < 0) return;
            ++getippt;
            // What the post shows counts in both runs.
            const auto marke = sweep::Marke(antworten, services);
            if (!offen) window.PostEdits();
            if (auswahl) auswahl();
            if (fenster) window.mdiArea->setActiveSubWindow(fenster);
            const auto bereit = sweep::Wirkung(window, window.mdiArea, u.datei, oeDatensaetze, antworten, services, marke);
            const auto texteBereit = g.Texte(plan);
            EXPECT_NO_THROW(aenderung());
            antworten.OffeneDialoge({});
            window.PostEdits();
            const auto wirkung = sweep::Wirkung(window, window.mdiArea, u.datei, oeDatensaetze, antworten, services, marke);
            if (!offen) {
              ohneOffen[name] = wirkung;
              geschrieben[name] = oeGeschrieben(texteBereit, g.Texte(plan));
              if (wirkung == bereit && !oeOhneWirkung(name, g)) ADD_FAILURE() << "ohne Wirkung";
              return;
            }
            const auto b = geschrieben.find(name);
            oePruefe(g, plan, r, text, vorher, b == geschrieben.end() ? nullptr : &b->second);
            if (auto o = ohneOffen.find(name); o != ohneOffen.end())
              EXPECT_TRUE(wirkung == o->second) << oeUnterschied(o->second, wirkung);
          };
          for (const coverdesk::TBefehl& b : coverdesk::VertretungsplanBefehle()) {
            const std::string name = b.Name;
            // The file commands that replace the plan or end the program are tried on their own.
            if (name == "-" || name == "cmdDateiBeenden" || name == "cmdDateiOeffnen" ||
                b.Menue == std::string(g.Menue))
              continue;
            QPointer<QMdiSubWindow> fenster;
            std::function<void()> auswahl;
            if (auto f = MenueFenster().find(b.Menue); f != MenueFenster().end()) {
              if (QAction* a = window.Befehl(f->second); a && a->isEnabled()) a->trigger();
              antworten.OffeneDialoge({});
              sweep::Ereignisse();
              fenster = window.mdiArea->activeSubWindow();
              if (b.Menue == std::string("BearbeitenAenderungsliste"))
                auswahl = [] {
                  TVertretungslisteFenster* l = TVertretungslisteFenster::Instance();
                  if (!l) return;
                  TDataGrid& liste = l->AktivesGrid();
                  if (!liste.currentIndex().isValid() && liste.model()->rowCount() > 0)
                    liste.setCurrentIndex(liste.model()->index(0, 0));
                };
              if (b.Menue == std::string("BearbeitenVertretung"))
                auswahl = [&] {
                  TErstellenFenster* w = TErstellenFenster::Instance();
                  if (!w) return;
                  oeErstellen(window);
                  if (!w->Modell().VertreterListe.empty())
                    w->grdVertreter->setCurrentIndex(w->grdVertreter->model()->index(0, 0));
                };
            }
            QAction* a = window.Befehl(name.c_str());
            if (!a || !a->isEnabled()) continue;
            lauf(name, fenster, auswahl, [&] {
              QAction* jetzt = window.Befehl(name.c_str());
              ASSERT_TRUE(jetzt && jetzt->isEnabled()) << "gesperrt";
              jetzt->trigger();
            });
          }
          if (offen)
            for (const bool letzter : {false, true})
              lauf(letzter ? "ohne Befehl: letzter Datensatz entfernt" : "ohne Befehl: erster Datensatz entfernt",
                   nullptr, nullptr, [&] {
                     g.Entferne(plan, letzter);
                     window.BroadcastPlanChange(nullptr);
                   });
          EXPECT_GT(getippt, 10);
        }
      }
    EXPECT_TRUE(antworten.modaleSchleifen.empty());
  });
}

}  // namespace
}  // namespace tessera
