/*
 * Drives the dialogs that start, run and undo the automatic course planning, with queued answers
 * in place of a user. The start dialog hands its TAutomatik to the Laufen callback, so a test can
 * either set result flags in a lambda or run the engine with a progress job of its own. The run
 * dialog starts the engine from the event loop, which is why its tests show it and then process
 * events. RecordingHost counts the change reports, by which the tests tell whether a dialog
 * treated the plan as changed. Each test creates its Scripted object first, so that it outlives
 * the dialogs asking through it.
 */
#include "courseplanning/ui/automatikdlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include <map>

#include <gtest/gtest.h>

#include "courseplanning/automatik.h"
#include "courseplanning/kursfixture.h"
#include "courseplanning/ui/kursplanhost.h"
#include "courseplanning/ui/rundlg.h"
#include "foundation/core/errors.h"
#include "foundation/core/userservices.h"
#include "foundation/settings/kvstorage.h"
#include "foundation/settings/registry.h"
#include "model/lokaleoptionen.h"
#include "model/plandatei.h"
#include "model/plandaten_termin.h"
#include "planprint/ui/programmstart.h"
#include "samples/sampleplans.h"

namespace tessera {
namespace {

// Writes down what the dialogs ask of the main window.
class RecordingHost : public TKursplanHost {
 public:
  // The dialogs must pass a null sender: a view that finds itself as the sender skips its refresh,
  // and these changes come from no view.
  void PlanModified(QObject* sender) override {
    ++modified;
    EXPECT_EQ(sender, nullptr);
  }
  void RefreshAll(QObject*) override {}
  void BroadcastSelection(QObject*) override {}
  void SetView(TKursViewArt, TKursView*) override {}
  TKursView* View(TKursViewArt) const override { return nullptr; }
  TkvStorage* SettingsStore() override { return &store; }
  TPlandatei& Plandatei() override { return datei; }
  TOptLokal& Optionen() override { return optionen; }

  int modified = 0;
  TkvStorage store;
  TPlandatei datei;
  // Has to stand before optionen, which is built from *registry: members are initialised in the
  // order of their declaration.
  std::unique_ptr<Registry> registry = Registry::InMemory();
  TOptLokal optionen{*registry};
};

struct Scripted {
  // Declared before programm, which keeps company with its address: built first and destroyed
  // last.
  ScriptedUserServices services;
  TProgrammStart programm{"", &services};
  // The texts in the order of the boxes, so that comparing one vector checks wording, number and
  // order together.
  std::vector<std::string> texts() const {
    std::vector<std::string> out;
    for (const MessageBoxRequest& b : services.MessageBoxes()) out.push_back(b.text);
    return out;
  }
};

// The four hints are compared whole; one changed blank in the dialog's text fails
// HintsByTheRunsFlags.
const char* const KeineKurse =
    "Keine freien Kurse für den Jahrgang und die Kursart gefunden. Sie haben vermutlich noch "
    "keine Kurse für diesen Jahrgang erstellt, oder die Kurse sind bereits geblockt.";
const char* const KeineBloecke =
    "Keine Blöcke für den Jahrgang und die Kursart gefunden. Sie haben vermutlich noch keine "
    "Blöcke für diesen Jahrgang erstellt.";
const char* const KeineKurswahlen =
    "Keine Kurswahlen für die Schüler dieses Jahrgangs und der Kursart gefunden. Sie haben "
    "vermutlich noch keine Kurswahlen für die Schüler dieses Jahrgangs eingegeben, oder die "
    "Verteilung ist schon vollständig.";
const char* const KeineSchueler =
    "Keine Schüler für diesen Jahrgang und die Kursart gefunden. Sie haben vermutlich noch "
    "keine Schüler für diesen Jahrgang eingegeben.";

TEST(AutomatikStartenDialog, ControlsAndTheStartButton) {
  Scripted scripted;
  test::Kursfixture f;
  f.klasse("Q2", 13);
  RecordingHost host;
  TAutomatikStartenDialog d(f.plan, &host);
  EXPECT_EQ(d.windowTitle(), "Automatik starten");
  EXPECT_EQ(d.btnOK->text(), "Starten");
  EXPECT_TRUE(d.cbtBlocken->isChecked());
  EXPECT_TRUE(d.cbtVerteilen->isChecked());
  // One checked step is enough to start. The button goes off only when both are cleared and comes
  // back with the first one checked again.
  d.cbtBlocken->setChecked(false);
  EXPECT_TRUE(d.btnOK->isEnabled());
  d.cbtVerteilen->setChecked(false);
  EXPECT_FALSE(d.btnOK->isEnabled());
  d.cbtVerteilen->setChecked(true);
  EXPECT_TRUE(d.btnOK->isEnabled());

  // The plan's year group is selected; each activation fills the list anew and a later one
  // keeps the user's choice.
  EXPECT_EQ(d.GetJahrgang(), f.q1);
  // The entry for all year groups, the fixture's Q1 and the Q2 added above.
  EXPECT_EQ(d.cbxJahrgang->count(), 3);
  d.cbxJahrgang->setCurrentIndex(0);
  d.cbxKursart->setCurrentIndex(2);
  d.FormActivate();
  // If a refill appended instead of starting over, the second activation would show up as more
  // than three entries below.
  d.FormActivate();
  EXPECT_EQ(d.cbxJahrgang->count(), 3);
  EXPECT_EQ(d.cbxJahrgang->itemText(0), "Alle Jahrgänge");
  EXPECT_EQ(d.cbxJahrgang->itemText(2), "Q2");
  // Null stands for all year groups, so callers must not take it for a missing choice.
  EXPECT_EQ(d.GetJahrgang(), nullptr);
  // The list index is not the code of the kind: index 2 gives 1 (basic courses) and index 1 gives
  // 2 (advanced courses).
  EXPECT_EQ(d.GetKursart(), 1);
  d.cbxKursart->setCurrentIndex(1);
  EXPECT_EQ(d.GetKursart(), 2);
}

TEST(AutomatikStartenDialog, ChoicesWithoutCoursesAskForEveryYearGroup) {
  Scripted scripted;
  test::Kursfixture f;
  TKlasse* q2 = f.klasse("Q2", 13);
  TFach* ph = f.fach("PH");
  // One student in each year group chooses PH while no course exists for it, so with all year
  // groups selected both Q1 and Q2 give cause for a question.
  f.wahl(f.schueler(), ph, 1);
  f.wahl(f.schueler(q2), ph, 1);
  RecordingHost host;
  TAutomatikStartenDialog d(f.plan, &host);
  int runs = 0;
  // Takes the place of the engine. The return value tells the dialog whether the run was aborted;
  // false means it was not.
  d.Laufen = [&](TAutomatik&) {
    ++runs;
    return false;
  };
  d.cbxJahrgang->setCurrentIndex(0);
  // A No to the first question ends accept() before the run: Q2 is not asked about, Laufen is not
  // called and no change is reported.
  scripted.services.AnswerButton(idNo);
  d.accept();
  EXPECT_EQ(runs, 0);
  EXPECT_EQ(host.modified, 0);
  ASSERT_EQ(scripted.services.MessageBoxes().size(), 1u);
  const MessageBoxRequest frage = scripted.services.MessageBoxes()[0];
  EXPECT_EQ(frage.text,
            "Im Jahrgang \"Q1\" existieren Fächer, für die keine Kurse eingerichtet worden "
            "sind,\nobwohl Schüler dieses Fach gewählt haben.\n\nWollen Sie die Automatik "
            "trotzdem starten?");
  EXPECT_EQ(frage.caption, "Hinweis");
  EXPECT_EQ(frage.buttons, mbbYesNo);

  scripted.services.Clear();
  // One Yes for each year group; the run starts once, after both questions, and not once per
  // group.
  scripted.services.AnswerButton(idYes);
  scripted.services.AnswerButton(idYes);
  TAutomatikStartenDialog again(f.plan, &host);
  // The copied lambda still refers to the same runs variable. The refused dialog added nothing to
  // it, so 1 below is this dialog's run.
  again.Laufen = d.Laufen;
  again.cbxJahrgang->setCurrentIndex(0);
  again.accept();
  // Only a lower bound, because the lambda leaves the result flags untouched and hints may follow
  // the two questions.
  EXPECT_EQ(scripted.services.MessageBoxes().size() >= 2, true);
  EXPECT_NE(scripted.texts()[1].find("\"Q2\""), std::string::npos);
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(host.modified, 1);
}

// The hints after a run by what it found; an aborted run shows none but counts as a change.
TEST(AutomatikStartenDialog, HintsByTheRunsFlags) {
  // The first two fields set the check boxes, the next four are the flags the replaced run writes
  // into TAutomatik, and abgebrochen is what it returns.
  struct Case {
    bool blocken, verteilen, bloecke, kurse, schueler, wahlen, abgebrochen;
    std::vector<std::string> hints;
  } cases[] = {
      {true, false, false, false, true, true, false, {KeineBloecke}},
      {true, false, true, false, true, true, false, {KeineKurse}},
      {false, true, true, false, true, true, false, {KeineKurse}},
      {false, true, true, true, false, false, false, {KeineSchueler}},
      {false, true, true, false, true, false, false, {KeineKurswahlen, KeineKurse}},
      {true, true, true, false, true, false, false, {KeineKurse, KeineKurswahlen}},
      {true, true, true, true, true, true, false, {}},
      {true, true, false, false, false, false, true, {}},
  };
  // The flags do not map one to one to hints. Missing blocks hide the hint about courses, and
  // missing students hide the one about choices. With courses and choices both missing,
  // distribution alone names the choices first, while blocking plus distribution names the courses
  // first.
  for (const Case& c : cases) {
    Scripted scripted;
    test::Kursfixture f;
    RecordingHost host;
    TAutomatikStartenDialog d(f.plan, &host);
    d.cbtBlocken->setChecked(c.blocken);
    d.cbtVerteilen->setChecked(c.verteilen);
    d.Laufen = [&](TAutomatik& a) {
      // The selected year group must already be in the TAutomatik when Laufen is called.
      EXPECT_EQ(a.Jahrgang, f.q1);
      a.BloeckeGefunden = c.bloecke;
      a.KurseGefunden = c.kurse;
      a.SchuelerGefunden = c.schueler;
      a.WahlenGefunden = c.wahlen;
      return c.abgebrochen;
    };
    d.accept();
    EXPECT_EQ(scripted.texts(), c.hints);
    EXPECT_EQ(host.modified, 1);
    for (const MessageBoxRequest& b : scripted.services.MessageBoxes()) {
      EXPECT_EQ(b.caption, "Hinweis");
      EXPECT_EQ(b.icon, mbiInformation);
    }
  }
}

TEST(AutomatikStartenDialog, PropertySaverSection) {
  Scripted scripted;
  test::Kursfixture f;
  RecordingHost host;
  {
    TAutomatikStartenDialog d(f.plan, &host);
    d.cbtBlocken->setChecked(false);
    d.cbxKursart->setCurrentIndex(2);
    // Cancelling does not discard the settings: the second dialog, built on the same host after
    // this one is gone, finds them in the store.
    d.reject();
  }
  TAutomatikStartenDialog d(f.plan, &host);
  EXPECT_FALSE(d.cbtBlocken->isChecked());
  EXPECT_TRUE(d.cbtVerteilen->isChecked());
  // The kind is set anew on activation.
  EXPECT_EQ(d.cbxKursart->currentIndex(), 0);
  // The 2 chosen above was stored although the new dialog shows 0, so the 0 comes from the
  // activation and not from a lost value. The section must be selected before the key is read.
  host.store.SetRootSection("AutomatikStartenDialog");
  EXPECT_EQ(host.store.ReadString("cbxKursart.ItemIndex", ""), "2");
}

// A year group whose engine run pumps a few times.
struct Lauf : test::Kursfixture {
  // Two blocks, one course for each of the three subjects, and four students who each choose all
  // three, which makes 12 choices.
  Lauf() {
    auto fs = faecher(3);
    for (int b = 0; b < 2; ++b) block(1);
    for (TFach* fach : fs) kurs(fach, 1, 0);
    for (int i = 0; i < 4; ++i) {
      TSchueler* s = schueler();
      for (TFach* fach : fs) wahl(s, fach, 1);
    }
  }
};

TEST(RunDialog, RunsOnceShownAndCloses) {
  Scripted scripted;
  Lauf f;
  TAutomatik a(f.plan);
  a.Jahrgang = f.q1;
  TRunDialog d(a);
  EXPECT_EQ(d.windowTitle(), "Automatik");
  EXPECT_FALSE(d.lblInfo->isVisible());
  int pumps = 0;
  // The engine pumps through the services while it works, so the count tells whether the run has
  // begun.
  scripted.services.OnPump([&] { ++pumps; });
  d.show();
  EXPECT_EQ(pumps, 0);  // the run waits for the queued call
  // This one call delivers the queued start, performs the whole run and closes the dialog;
  // everything checked below has happened when it returns.
  QApplication::processEvents();
  EXPECT_GT(pumps, 0);
  EXPECT_FALSE(d.isVisible());
  EXPECT_EQ(d.result(), QDialog::Accepted);
  EXPECT_FALSE(d.Abbruch);
  // The improvement after the passes shows its own line.
  EXPECT_EQ(d.lblInfo->text(), "Blockung der Grundkurse in Jahrgang \"Q1\" verbessern");
  EXPECT_EQ(d.ProgressBar->value(), d.ProgressBar->maximum());
  EXPECT_TRUE(scripted.services.MessageBoxes().empty());
}

// Aborts once a line with the word shows; an empty word never.
class AbbruchBei : public SilentProgressJob {
 public:
  explicit AbbruchBei(std::string wort) : wort_(std::move(wort)) {}
  std::vector<std::string> zeilen;
  // Keeps every line, since the test compares the whole sequence, while Aborted() looks only at
  // the last one.
  void SetStatusText1(const std::string& text) override { zeilen.push_back(text); }
  // The word has to be tested for emptiness because find() reports an empty string at position 0
  // of every text, which would abort at the first line. With "verbessern" the first two lines pass
  // and the third aborts.
  bool Aborted() const override {
    return !wort_.empty() && !zeilen.empty() && zeilen.back().find(wort_) != std::string::npos;
  }

 private:
  std::string wort_;
};

// The status after the run is captioned by how it ended: a cancel says so, also the one that
// drops the improvement.
TEST(AutomatikStartenDialog, TheStatusCaptionSaysHowTheRunEnded) {
  // zeilen is the number of status lines up to and including the one that aborts; 0 skips the
  // comparison of lines.
  const struct {
    const char* abbruchBei;
    const char* titel;
    size_t zeilen;
  } faelle[] = {{"", "Automatik beendet", 0},
                {"Leistungskurse", "Automatik abgebrochen", 1},
                {"verbessern", "Automatik abgebrochen, Verbesserung verworfen", 3}};
  for (const auto& f : faelle) {
    Scripted scripted;
    Lauf l;
    RecordingHost host;
    TAutomatikStartenDialog d(l.plan, &host);
    std::vector<std::string> zeilen;
    d.Laufen = [&](TAutomatik& a) {
      AbbruchBei job(f.abbruchBei);
      bool abgebrochen = false;
      // Run can leave by EAbort when the job reports an abort. The callback turns that into the
      // return value the dialog expects, so the exception does not pass through accept().
      try {
        a.Run(job);
      } catch (const EAbort&) {
        abgebrochen = true;
      }
      // Copied out because job ends with this callback, while the lines are compared after
      // accept().
      zeilen = job.zeilen;
      return abgebrochen;
    };
    d.accept();
    EXPECT_EQ(host.modified, 1) << f.abbruchBei;
    EXPECT_EQ(d.Ergebnistitel, f.titel) << f.abbruchBei;
    if (f.zeilen == 0) continue;
    // The full sequence; each case expects its first f.zeilen entries, so 1 means the advanced
    // courses alone and 3 all of them.
    const std::vector<std::string> bisAbbruch = {"Leistungskurse in Jahrgang \"Q1\"", "Grundkurse in Jahrgang \"Q1\"",
                                                 "Blockung der Grundkurse in Jahrgang \"Q1\" verbessern"};
    EXPECT_EQ(zeilen, std::vector<std::string>(bisAbbruch.begin(), bisAbbruch.begin() + long(f.zeilen)))
        << f.abbruchBei;
  }
}

TEST(RunDialog, AbortAsksYesStopsNoGoesOn) {
  // Both answers lead through the same single question. Yes sets Abbruch and ends in Rejected; No
  // lets the run finish, and the dialog closes as Accepted.
  for (int answer : {idYes, idNo}) {
    Scripted scripted;
    Lauf f;
    TAutomatik a(f.plan);
    a.Jahrgang = f.q1;
    TRunDialog d(a);
    bool asked = false;
    scripted.services.AnswerButton(answer);
    scripted.services.OnPump([&] {
      // The callback is called at each pump, but only one answer is queued. The flag is set before
      // reject(), so a pump during the question cannot ask again.
      if (asked) return;
      asked = true;
      // Esc while the run pumps.
      d.reject();
    });
    d.show();
    QApplication::processEvents();
    ASSERT_EQ(scripted.services.MessageBoxes().size(), 1u);
    const MessageBoxRequest box = scripted.services.MessageBoxes()[0];
    EXPECT_EQ(box.text, "Wollen Sie die Automatik wirklich unterbrechen?");
    EXPECT_EQ(box.caption, "Bestätigen");
    EXPECT_EQ(box.buttons, mbbYesNo);
    EXPECT_EQ(d.Abbruch, answer == idYes);
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.result(), answer == idYes ? QDialog::Rejected : QDialog::Accepted);
  }
}

TEST(RunDialog, ClosingTheWindowAsksAndQuittingAborts) {
  Scripted scripted;
  Lauf f;
  TAutomatik a(f.plan);
  a.Jahrgang = f.q1;
  TRunDialog d(a);
  scripted.services.AnswerButton(idNo);
  bool closed = false;
  scripted.services.OnPump([&] {
    if (!closed) {
      closed = true;
      // The No keeps the window open, which is checked inside the pump while the run is still
      // going on. Terminating then stops the run without asking: the box count stays at 1, yet
      // Abbruch is set.
      d.close();
      EXPECT_TRUE(d.isVisible());
      scripted.services.SetTerminating(true);
    }
  });
  d.show();
  QApplication::processEvents();
  EXPECT_EQ(scripted.services.MessageBoxes().size(), 1u);
  EXPECT_TRUE(d.Abbruch);
  EXPECT_FALSE(d.isVisible());
}

// The small sample: placements of every element, by its place in the element list.
std::map<int, std::vector<int>> platzierungen(Plan& plan, bool unterstufe) {
  std::map<int, std::vector<int>> out;
  for (int i = 0; i < plan.Elementliste().Count(); ++i) {
    TElement* e = plan.Elementliste()[i];
    bool ober = false;
    // A single upper school class makes the element count as upper school, even if it also has
    // lower ones.
    for (int k = 0; k < e->GetKlassenCount(); ++k) ober |= e->GetKlasse(k)->IsOberstufe();
    // Equal flags mean the half not asked for. An element without classes leaves ober false and
    // would slip into the lower school half, hence the second condition.
    if (ober == unterstufe || e->GetKlassenCount() == 0) continue;
    // Day and position become one number, for example day 2 and position 3 give 203. Elements
    // without appointments get no entry.
    for (int t = 0; t < e->GetTerminCount(); ++t)
      out[i].push_back(e->GetTermin(t)->Tag * 100 + e->GetTermin(t)->Position);
  }
  return out;
}

TEST(AutomatikLoeschenDialog, AllYearGroupsOnTheSmallSample) {
  Scripted scripted;
  std::unique_ptr<Plan> plan = samples::MakeSmallPlan();
  // Taken before the deletion, because even the choice of all year groups must leave the lower
  // school's appointments as they are.
  const auto unterstufe = platzierungen(*plan, true);
  const int elemente = plan->Elementliste().Count();
  RecordingHost host;
  TAutomatikLoeschenDialog d(*plan, &host);
  EXPECT_EQ(d.windowTitle(), "Blockungen und Verteilungen löschen");
  d.cbxJahrgang->setCurrentIndex(0);
  d.cbtVerteilen->setChecked(true);
  d.accept();
  EXPECT_EQ(host.modified, 1);
  EXPECT_EQ(platzierungen(*plan, true), unterstufe);
  EXPECT_EQ(plan->Elementliste().Count(), elemente);
  for (TElement* e : plan->Elementliste()) {
    EXPECT_FALSE(e->HasBlock());
    // EXPECT does not stop the test, so the break limits the output to one failure instead of one
    // per element.
    if (e->HasBlock()) break;
  }
  // A course number of -1 marks a choice that is assigned to no course.
  for (TKlasse* k : plan->Klassen())
    for (TSchueler* s : k->Schueler)
      for (TKurswahl* w : s->Kurswahlen) EXPECT_EQ(w->Kursnummer, -1);
  EXPECT_FALSE(scripted.services.busy());
}

TEST(AutomatikLoeschenDialog, BasicCoursesOnlyAndTheOkButton) {
  Scripted scripted;
  std::unique_ptr<Plan> plan = samples::MakeSmallPlan();
  RecordingHost host;
  TAutomatikLoeschenDialog d(*plan, &host);
  EXPECT_TRUE(d.cbtDoppelte->isChecked());
  // The option for double courses belongs to the deletion of blocks and is only available together
  // with it.
  d.cbtBlocken->setChecked(false);
  EXPECT_FALSE(d.cbtDoppelte->isEnabled());
  d.cbtVerteilen->setChecked(false);
  EXPECT_FALSE(d.btnOK->isEnabled());
  d.cbtVerteilen->setChecked(true);
  EXPECT_TRUE(d.btnOK->isEnabled());
  d.cbtBlocken->setChecked(true);
  EXPECT_TRUE(d.cbtDoppelte->isEnabled());

  d.cbxKursart->setCurrentIndex(2);  // "Nur Grundkurse"
  // Counts the advanced courses in blocks beforehand. The loop after accept() subtracts each one
  // still in a block, so 0 at the end means that none was lost; the ASSERT keeps the comparison
  // from passing on a plan without any.
  int lkGeblockt = 0;
  for (TElement* e : plan->Elementliste())
    if (auto* v = dynamic_cast<TVeranstaltung*>(e); v && v->HasBlock() && v->GetUnterrichtsartCode() == 2)
      ++lkGeblockt;
  ASSERT_GT(lkGeblockt, 0);
  d.accept();
  for (TElement* e : plan->Elementliste())
    if (auto* v = dynamic_cast<TVeranstaltung*>(e); v && v->HasBlock()) {
      EXPECT_EQ(v->GetUnterrichtsartCode(), 2);
      --lkGeblockt;
    }
  EXPECT_EQ(lkGeblockt, 0);
  // The distribution of the advanced courses must survive too: each choice of kind 2 still has its
  // course number.
  for (TKlasse* k : plan->Klassen())
    for (TSchueler* s : k->Schueler)
      for (TKurswahl* w : s->Kurswahlen)
        if (w->GetKursart() == 2) EXPECT_NE(w->Kursnummer, -1);
}

}  // namespace
}  // namespace tessera
