// An edit left open on the first and on the last row of each editable view of coursedesk
// (master data, students, courses) while each command of the other windows runs in turn: the
// typed text stays on its own record or reached it before the change, no other record takes
// it, nothing throws, and the command does what it does with the edit posted first.
#include <gtest/gtest.h>

#include <QAction>
#include <QMdiArea>
#include <QApplication>
#include <QTabWidget>

#include <map>
#include <set>

#include "courseplanning/fachwahlscript.h"
#include "courseplanning/ui/fensterschueler.h"
#include "courseplanning/ui/kursefenster.h"
#include "courseplanning/ui/kursplanhost.h"
#include "courseshell/plansitzung.h"
#include "courseshell/ui/befehle.h"
#include "courseshell/ui/fensterapplikation.h"
#include "courseshell/ui/fensterstammdaten.h"
#include "foundation/core/userservices.h"
#include "foundation/tempdir.h"
#include "foundation/ui/datagrid.h"
#include "model/lokaleoptionen.h"
#include "model/plan.h"
#include "model/plandatei.h"
#include "model/plandaten.h"
#include "model/stammdaten.h"
#include "model/stammdaten_klassen.h"
#include "model/zeitlib.h"
#include "samples/samplefolder.h"
#include "samples/sampleplans.h"
#include "support/befehlsweep.h"
#include "support/befehlswirkung.h"
#include "kursplanstart.h"

namespace tessera {
namespace {

// A view with an editable grid: the command that shows it, its own edit menu, its grid (null
// while the view is gone), the text field typed into, and what identifies the record a row
// stands for (its handle is read while the record lives).
struct KoeView {
  const char* Name;
  const char* Zeigen;
  const char* Menue;
  std::function<TDataGrid*(coursedesk::TAppFenster&)> Grid;
  const char* Feld;
  std::function<std::string(const void*)> Schluessel;
};

std::string koeKnoten(const TNode* n) { return std::to_string(n->ID()); }

const std::vector<KoeView>& koeViews() {
  static const std::vector<KoeView> views = {
      {"Stammdaten Lehrer", "cmdAnsichtStammdaten", "BearbeitenStammdaten",
       [](coursedesk::TAppFenster& w) -> TDataGrid* {
         auto* v = dynamic_cast<coursedesk::TStammdatenFenster*>(w.View(kvStammdaten));
         if (!v) return nullptr;
         v->PageControl->setCurrentIndex(int(TStammdatenArt::Lehrer));
         return v->AktiveArt() == TStammdatenArt::Lehrer ? &v->AktivesGrid() : nullptr;
       },
       "_Bemerkung", [](const void* h) { return koeKnoten(static_cast<const TStammdatum*>(h)); }},
      {"Schüler", "cmdAnsichtSchueler", "BearbeitenSchueler",
       [](coursedesk::TAppFenster& w) -> TDataGrid* {
         auto* v = dynamic_cast<TSchuelerFenster*>(w.View(kvSchueler));
         return v ? v->grdSchueler : nullptr;
       },
       "_Vorname",
       // A student is no node: his class, surname, school number and ID name him.
       [](const void* h) {
         const auto* s = static_cast<const TSchueler*>(h);
         return s->GetKlasse()->Kuerzel + "/" + s->Nachname + "/" + s->SchulNr + "/" + std::to_string(s->ID);
       }},
      {"Kurse", "cmdAnsichtKurse", "BearbeitenKurse",
       [](coursedesk::TAppFenster& w) -> TDataGrid* {
         auto* v = dynamic_cast<TKurseFenster*>(w.View(kvKurse));
         return v ? &v->Grid(v->Seite()) : nullptr;
       },
       "_Bemerkung", [](const void* h) { return koeKnoten(static_cast<const TVeranstaltung*>(h)); }},
  };
  return views;
}

// The text of the field of every record the grid shows, by what identifies the record; a
// second record of the same name counts on ("#2").
std::map<std::string, std::string> koeTexte(TDataGrid* grid, const KoeView& v) {
  std::map<std::string, std::string> out;
  if (!grid || !grid->DataSet().Active()) return out;
  TVirtualData& d = grid->DataSet();
  const TField& f = d.FieldByName(v.Feld);
  for (int i = 0; i < d.RecordCount(); ++i)
    if (const void* r = d.OnGetRecordHandle(d, i)) {
      std::string key = v.Schluessel(r);
      for (int n = 2; out.count(key); ++n) key = v.Schluessel(r) + "#" + std::to_string(n);
      out[key] = data::ToText(d.FieldValueAt(i, f), f.DataType());
    }
  return out;
}

// The records the views show: teachers, classes with their students and choices, courses.
void koeDatensaetze(Plan& plan, std::vector<std::string>& out) {
  for (const TLehrer* t : plan.Lehrer()) out.push_back("Lehrer " + t->Kuerzel + " " + t->Bemerkung);
  for (TKlasse* k : plan.Klassen()) {
    out.push_back("Klasse " + k->Kuerzel + " " + std::to_string(k->ElementCount()));
    for (const TSchueler* s : k->Schueler)
      out.push_back("Schüler " + k->Kuerzel + " " + s->Nachname + ", " + s->Vorname + " " +
                    std::to_string(s->Kurswahlen.Count()) + " " + s->Bemerkung);
  }
  for (int i = 0; i < plan.Elementliste().Count(); ++i)
    if (auto* v = dynamic_cast<TVeranstaltung*>(plan.Elementliste()[i]))
      out.push_back("Kurs " + v->GetKursKuerzel() + " " + std::to_string(v->Kursnummer) + " " + v->Bemerkung);
}

// The lines only one of two runs shows.
std::string koeUnterschied(const std::vector<std::string>& ohne, const std::vector<std::string>& mit) {
  std::string out;
  for (const std::string& s : ohne)
    if (std::find(mit.begin(), mit.end(), s) == mit.end()) out += "\n  nur ohne offene Eingabe: " + s;
  for (const std::string& s : mit)
    if (std::find(ohne.begin(), ohne.end(), s) == ohne.end()) out += "\n  nur mit offener Eingabe: " + s;
  return out;
}

// Commands that have nothing to do where the sweep runs them: the view's own command while it
// is on show, the window commands while no child window is open, the repair of a sound plan,
// which finds nothing, and the help of the window under the mouse, which waits for a click.
bool koeOhneWirkung(const std::string& name, const KoeView& v, coursedesk::TAppFenster& window) {
  return name == v.Zeigen || name == "cmdHilfeDirekthilfe" || name == "cmdExtrasReparieren" ||
         (std::string_view(name).starts_with("cmdFenster") && window.mdiArea->subWindowList().isEmpty());
}

// Each command runs once with the edit posted first, as after Return, and once with it open:
// both runs show and leave the same, and the text typed is on its record or reached it before
// the change.
class KursplanOffeneEingaben : public ::testing::Test {
 protected:
  // Both runs of a command stamp what they change with the same time.
  KursplanOffeneEingaben() { zeitlib::SetUhr(zeitlib::EncodeDate(2026, 9, 15) + 0.4); }
  ~KursplanOffeneEingaben() override { zeitlib::ResetUhr(); }
};

TEST_F(KursplanOffeneEingaben, EveryCommandOfTheOtherWindowsMeetsAnOpenEdit) {
  TempDir dir;
  ScriptedUserServices services;
  testing::StarteKursplanSweep(dir, services, samples::MakeSmallPlan(),
                               [&](coursedesk::TAppFenster& window, TPlanerUmgebung& u,
                                   sweep::Antworten& antworten) {
    antworten.modus = sweep::Antworten::Modus::OK;
    int laeufe = 0;

    for (const KoeView& v : koeViews())
      for (const bool letzte : {false, true}) {
        // What each command showed, and the texts it wrote itself, with the edit posted first.
        std::map<std::string, std::vector<std::string>> ohneOffen;
        std::map<std::string, std::map<std::string, std::string>> geschrieben;
        for (const bool offen : {false, true}) {
          SCOPED_TRACE(std::string(v.Name) + (letzte ? ", letzte Zeile" : ", erste Zeile") +
                       (offen ? ", Eingabe offen" : ", Eingabe vorher übernommen"));
          const std::string plan = dir / ("Lauf" + std::to_string(++laeufe) + ".tsr");
          samples::WriteSamplePlan(*samples::MakeSmallPlan(), plan);
          u.datei.Modified = false;  // the last run's changes go unsaved
          window.OpenMRUDatei(plan);
          ASSERT_EQ(u.datei.FileName, plan);
          int getippt = 0;
          for (const coursedesk::TBefehl& b : coursedesk::KursplanBefehle()) {
            const std::string name = b.Name;
            // The commands that replace the plan or end the program are not swept here, nor
            // those of the views' edit menus: another view on show has this one post first.
            if (name == "-" || name == "cmdDateiBeenden" || name == "cmdDateiOeffnen" ||
                name == "cmdDateiNeu" || std::string(b.Menue).starts_with("Bearbeiten"))
              continue;
            SCOPED_TRACE(name);
            if (QAction* zeigen = window.Befehl(v.Zeigen); zeigen && zeigen->isEnabled()) zeigen->trigger();
            sweep::Ereignisse();
            TDataGrid* grid = v.Grid(window);
            QAction* a = window.Befehl(name);
            if (!grid || !a || !a->isEnabled()) continue;
            const int n = grid->model()->rowCount();
            if (n == 0) continue;
            const int row = letzte ? n - 1 : 0;
            TVirtualData& d = grid->DataSet();
            const std::string r = v.Schluessel(d.OnGetRecordHandle(d, grid->RecordOfRow(row)));
            const auto vorher = koeTexte(grid, v);
            const std::string text = "Offen vor " + name;
            const QModelIndex cell = grid->model()->index(row, grid->ColumnIndex(v.Feld));
            grid->setCurrentIndex(cell);
            if (!grid->model()->setData(cell, QString::fromStdString(text), Qt::EditRole)) continue;
            ++getippt;
            auto& host = static_cast<PlanSitzungHost&>(window);
            // What the post shows counts in both runs; a script's load error, told once, is
            // told in each.
            ResetLadefehler();
            const auto marke = sweep::Marke(antworten, services);
            if (!offen) host.PostPendingEdits();
            const auto texteBereit = koeTexte(v.Grid(window), v);
            const auto bereit = sweep::Wirkung(window, window.mdiArea, u.datei, koeDatensaetze, antworten, services, marke);
            const std::set<QWidget*> offenVorher = sweep::Antworten::Sichtbar();
            EXPECT_NO_THROW(a->trigger());
            antworten.OffeneDialoge(offenVorher);
            host.PostPendingEdits();
            const auto wirkung =
                sweep::Wirkung(window, window.mdiArea, u.datei, koeDatensaetze, antworten, services, marke);
            grid = v.Grid(window);
            const auto nachher = koeTexte(grid, v);
            if (!offen) {
              ohneOffen[name] = wirkung;
              auto& g = geschrieben[name];
              for (const auto& [record, wert] : nachher)
                if (auto alt = texteBereit.find(record); alt == texteBereit.end() || alt->second != wert)
                  g[record] = wert;
              if (wirkung == bereit && !koeOhneWirkung(name, v, window)) ADD_FAILURE() << "ohne Wirkung";
              continue;
            }
            const auto& g = geschrieben[name];
            for (const auto& [record, wert] : nachher) {
              if (auto b = g.find(record); b != g.end())
                EXPECT_EQ(wert, b->second) << "wie ohne offene Eingabe, " << record;
              else if (record == r)
                EXPECT_EQ(wert, text);
              else if (auto alt = vorher.find(record); alt != vorher.end())
                EXPECT_EQ(wert, alt->second) << "ein anderer Datensatz: " << record;
            }
            if (auto o = ohneOffen.find(name); o != ohneOffen.end())
              EXPECT_TRUE(wirkung == o->second) << koeUnterschied(o->second, wirkung);
          }
          EXPECT_GT(getippt, 10);
        }
      }
    EXPECT_TRUE(antworten.modaleSchleifen.empty());
    window.Befehl("cmdDateiBeenden")->trigger();
  });
}

}  // namespace
}  // namespace tessera
