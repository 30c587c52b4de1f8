// A school of 2,000 students with 12 course choices each, 120 teachers and 60 rooms: cost of
// creating it, streaming its master data out and reading them back, per record, beside a
// plain copy of the same bytes.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "foundation/io/filer.h"
#include "foundation/io/stream.h"
#include "model/plan.h"

namespace tessera {

namespace {

constexpr int Klassen = 80, SchuelerProKlasse = 25, Wahlen = 12, Lehrer = 120, Raeume = 60,
              Faecher = 24;
// 80 classes + 2,000 students with 13 records each (the student and 12 choices) + 120 teachers +
// 60 rooms = 26,260. Subjects are left out, as writeSchool does not stream them. A change to what
// is streamed has to be matched here, or per_record is wrong.
constexpr int Records = Klassen + Klassen * SchuelerProKlasse * (1 + Wahlen) + Lehrer + Raeume;

// Fills the lists in order of dependence: teachers refer to subjects and rooms, classes to
// teachers, and choices to subjects.
void buildSchool(Plan& plan) {
  plan.SchluesselVerzeichnisse().SetDefaults();
  CreateStandardLehrerSchluessel(plan.LehrerSchluessel());
  std::vector<TFach*> faecher;
  for (int f = 0; f < Faecher; ++f) {
    TFach* fach = plan.Faecher().AddNew();
    fach->Kuerzel = "F" + std::to_string(f);
    faecher.push_back(fach);
  }
  for (int r = 0; r < Raeume; ++r) plan.Raeume().AddNew()->Kuerzel = "R" + std::to_string(r);
  for (int l = 0; l < Lehrer; ++l) {
    TLehrer* t = plan.Lehrer().AddNew();
    t->Kuerzel = "L" + std::to_string(l);
    t->Nachname = "Lehrer";
    // With 120 teachers, 24 subjects and 60 rooms, a subject gets five teachers and a room two.
    t->AddFach(faecher[l % Faecher]);
    t->SetRaum(plan.Raeume()[l % Raeume]);
  }
  for (int k = 0; k < Klassen; ++k) {
    TKlasse* klasse = plan.Klassen().AddNew();
    klasse->Kuerzel = "K" + std::to_string(k);
    klasse->SetLehrer1(plan.Lehrer()[k % Lehrer]);
    for (int s = 0; s < SchuelerProKlasse; ++s) {
      TSchueler* st = klasse->Schueler.AddNew();
      st->Nachname = "Schüler";
      st->Vorname = std::to_string(s);
      for (int w = 0; w < Wahlen; ++w) {
        TKurswahl* c = st->Kurswahlen.AddNew();
        // Twelve consecutive subjects, wrapping at 24, so a student has no subject twice: student
        // 20 gets 20 to 23, then 0 to 7.
        c->SetFach(faecher[(s + w) % Faecher]);
        c->SetKursart(w < 2 ? 2 : 1);
        c->Kursnummer = 1;
      }
    }
  }
}

std::vector<uint8_t> writeSchool(Plan& plan) {
  TMemoryStream out;
  {
    // The inner block destroys the writer before the bytes are taken, so anything its destructor
    // still does to the stream is included.
    TWriter w(out);
    plan.Raeume().SaveToWriter(w);
    plan.Lehrer().SaveToWriter(w);
    plan.Klassen().SaveToWriter(w);
  }
  return out.Bytes();
}

// The lists have to be read in the order writeSchool wrote them: rooms, teachers, classes.
void readSchool(Plan& plan, const std::vector<uint8_t>& bytes) {
  TMemoryStream in(bytes);
  TReader r(in);
  plan.Raeume().LoadFromReader(r, PlanFileVersion);
  plan.Lehrer().LoadFromReader(r, PlanFileVersion);
  plan.Klassen().LoadFromReader(r, PlanFileVersion);
}

void perRecord(benchmark::State& state) {
  state.counters["records"] = Records;
  // An inverted rate is time divided by records: a pass of 26.26 ms shows as 1 µs per record.
  state.counters["per_record"] = benchmark::Counter(
      static_cast<double>(Records) * static_cast<double>(state.iterations()),
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_SchoolCreate(benchmark::State& state) {
  for (auto _ : state) {
    // The plan is destroyed inside the loop, so the figure includes freeing it.
    Plan plan;
    buildSchool(plan);
    benchmark::DoNotOptimize(plan.Klassen().Count());
  }
  perRecord(state);
}
BENCHMARK(BM_SchoolCreate)->Unit(benchmark::kMillisecond);

void BM_SchoolStreamOut(benchmark::State& state) {
  Plan plan;
  buildSchool(plan);
  size_t size = 0;
  for (auto _ : state) size = writeSchool(plan).size();
  state.counters["bytes"] = static_cast<double>(size);
  perRecord(state);
}
BENCHMARK(BM_SchoolStreamOut)->Unit(benchmark::kMillisecond);

void BM_SchoolStreamIn(benchmark::State& state) {
  std::vector<uint8_t> bytes;
  {
    // The source plan is gone before timing starts; just its bytes are kept.
    Plan plan;
    buildSchool(plan);
    bytes = writeSchool(plan);
  }
  for (auto _ : state) {
    Plan plan;
    plan.SchluesselVerzeichnisse().SetDefaults();
    readSchool(plan, bytes);
    benchmark::DoNotOptimize(plan.Klassen().Count());
  }
  perRecord(state);
}
BENCHMARK(BM_SchoolStreamIn)->Unit(benchmark::kMillisecond);

// Baseline: a plain copy of the same bytes.
void BM_SchoolPlainCopy(benchmark::State& state) {
  std::vector<uint8_t> bytes;
  {
    Plan plan;
    buildSchool(plan);
    bytes = writeSchool(plan);
  }
  for (auto _ : state) {
    // The vector is allocated and zero-filled in each pass, so the baseline holds that cost
    // besides the memcpy.
    std::vector<uint8_t> copy(bytes.size());
    std::memcpy(copy.data(), bytes.data(), bytes.size());
    benchmark::DoNotOptimize(copy.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes.size());
  perRecord(state);
}
BENCHMARK(BM_SchoolPlainCopy)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace tessera

// The master-data view of coursedesk on the large sample: showing it and its reload beside
// reading every cell of the eleven record sources; deleting a teacher of 300 lessons by the
// view's command beside the model's own delete.
#include <QApplication>
#include <QCheckBox>
#include <QDialog>

#include <filesystem>

#include "courseshell/stammdatenquelle.h"
#include "courseshell/ui/fensterapplikation.h"
#include "courseshell/ui/fensterstammdatenc.h"
#include "foundation/core/userservices.h"
#include "foundation/settings/registry.h"
#include "foundation/ui/datagrid.h"
#include "foundation/ui/modal.h"
#include "model/lokaleoptionen.h"
#include "model/plandaten.h"
#include "model/plandatei.h"
#include "model/plandatenoperationen.h"
#include "model/stammdaten_faecher.h"
#include "samples/samplefolder.h"
#include "samples/sampleplans.h"
#include "offscreen_app.h"

namespace tessera {

namespace {

// The main window with the large sample loaded, the services and dialogs answered silently.
struct Kursplan {
  // The initialisers run in member order: the in-memory registry is installed before TheRegistry()
  // is read for the options, which therefore do not touch the user's settings.
  Kursplan()
      : oldRegistry(InstallRegistry(Registry::InMemory())), options(std::make_unique<TOptLokal>(TheRegistry())) {
    bench::EnsureOffscreenApp();
    InstallUserServices(&services);
    // The delete confirmation says yes with the lessons; every other dialog is cancelled.
    old = ui::setModalRunner({[](QDialog& d) {
                                // The dialog is recognised by the object name of its check box;
                                // renaming that box would make the delete command be cancelled.
                                auto* c = d.findChild<QCheckBox*>("cbxUnterrichtLoeschen");
                                if (!c) {
                                  d.reject();
                                  return int(QDialog::Rejected);
                                }
                                c->setChecked(true);
                                d.accept();
                                return int(QDialog::Accepted);
                              },
                              {}});
    file = (std::filesystem::temp_directory_path() / "bench-stammdaten-gross.tsr").string();
    samples::WriteSamplePlan(*samples::MakeLargePlan(), file);
    window = std::make_unique<coursedesk::TAppFenster>(datei, *options, nullptr);
    window->LoadPlanDatei(file);
  }
  // The order matters: the window goes before the options it was given by reference, and the
  // options go before the earlier registry is put back.
  ~Kursplan() {
    ui::setModalRunner(old);
    window.reset();
    // The options write themselves back into the registry they were read from.
    options.reset();
    InstallUserServices(nullptr);
    InstallRegistry(std::move(oldRegistry));
    std::filesystem::remove(file);
  }
  void show() { coursedesk::ShowStammdatenFenster(*window, window->formContainer); }
  // A teacher at the end of the list with 300 lessons of one subject.
  TLehrer* teacherWith300() {
    Plan& plan = datei.GetPlan();
    TLehrer* t = plan.Lehrer().AddNew();
    t->Kuerzel = "BENCH";
    for (int i = 0; i < 300; ++i) {
      TVeranstaltung* v = plan.Elementliste().AddVeranstaltung();
      // Subjects and classes are dealt out in turn and wrap at the end of their lists. Both lists
      // must have entries, since the modulo divides by their counts.
      v->SetFach(plan.Faecher()[i % plan.Faecher().Count()]);
      v->AddKlasse(plan.Klassen()[i % plan.Klassen().Count()]);
      v->SetLehrer(t);
    }
    return t;
  }

  std::unique_ptr<Registry> oldRegistry;
  ScriptedUserServices services;
  std::unique_ptr<TOptLokal> options;
  TPlandatei datei;
  std::string file;
  std::unique_ptr<coursedesk::TAppFenster> window;
  ui::ModalRunner old;
};

// One window and plan serve all benchmarks below, so each has to remove the view or teacher it
// adds. The first call pays for the set-up, outside the timed loops.
Kursplan& kursplan() {
  static Kursplan k;
  return k;
}

void BM_StammdatenViewShow(benchmark::State& state) {
  Kursplan& k = kursplan();
  for (auto _ : state) {
    k.show();
    // Handles the events queued by showing the view, so that their work is timed too.
    QApplication::processEvents();
    state.PauseTiming();
    // Removed outside the timing, so that the next pass does not find a view already open.
    delete coursedesk::StammdatenFenster();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_StammdatenViewShow)->Unit(benchmark::kMillisecond);

void BM_StammdatenViewReload(benchmark::State& state) {
  Kursplan& k = kursplan();
  k.show();
  // No events are processed here, so work that Reload leaves in the queue is not measured.
  for (auto _ : state) coursedesk::StammdatenFenster()->Reload();
  delete coursedesk::StammdatenFenster();
}
BENCHMARK(BM_StammdatenViewReload)->Unit(benchmark::kMillisecond);

// Baseline: every field of every record of the eleven sources, read once.
void BM_StammdatenCellsRead(benchmark::State& state) {
  Kursplan& k = kursplan();
  std::vector<std::unique_ptr<TStammdatenQuelle>> sources;
  for (int a = 0; a < StammdatenArten; ++a) {
    sources.push_back(std::make_unique<TStammdatenQuelle>(static_cast<TStammdatenArt>(a), nullptr));
    sources.back()->SetPlan(&k.datei.GetPlan());
    // Opened once before the loop; the timing covers reading alone.
    sources.back()->Daten().Open();
  }
  int64_t cells = 0;
  for (auto _ : state) {
    for (auto& s : sources) {
      TVirtualData& d = s->Daten();
      for (int r = 0; r < d.RecordCount(); ++r)
        for (int f = 0; f < d.FieldCount(); ++f) {
          benchmark::DoNotOptimize(d.FieldValueAt(r, d.Fields(f)));
          ++cells;
        }
    }
  }
  // cells adds up over all passes, and kAvgIterations divides it back to the cells of one pass.
  state.counters["cells"] = benchmark::Counter(double(cells), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_StammdatenCellsRead)->Unit(benchmark::kMillisecond);

void BM_LehrerLoeschenBefehl(benchmark::State& state) {
  Kursplan& k = kursplan();
  k.show();
  auto* view = coursedesk::StammdatenFenster();
  for (auto _ : state) {
    state.PauseTiming();
    // The command deletes the teacher, so each pass needs a new one. The reload has to follow the
    // creation, or the grid would not yet list it.
    k.teacherWith300();
    view->PageControl->setCurrentIndex(int(TStammdatenArt::Lehrer));
    view->Reload();
    TDataGrid& g = view->Grid(TStammdatenArt::Lehrer);
    // The new teacher was appended last, so the last row is taken to be that teacher; the command
    // works on this selection.
    g.setCurrentIndex(g.model()->index(g.model()->rowCount() - 1, 0));
    state.ResumeTiming();
    // The trigger runs the command directly, and its confirmation is answered by the modal runner
    // installed in Kursplan, which also ticks the box for the lessons.
    k.window->Befehl("cmdStammLoeschen")->trigger();
  }
  // Closes the view, so that the model benchmark after it works on the shared plan with no view
  // attached.
  delete view;
}
BENCHMARK(BM_LehrerLoeschenBefehl)->Unit(benchmark::kMillisecond);

// Baseline: the model's delete of the same teacher and lessons.
void BM_LehrerLoeschenModell(benchmark::State& state) {
  Kursplan& k = kursplan();
  for (auto _ : state) {
    state.PauseTiming();
    TLehrer* t = k.teacherWith300();
    state.ResumeTiming();
    // Needs the teacher alive, so it comes before DeleteStammdatum.
    DeleteStammdatumSperrungen(*t);
    k.datei.GetPlan().Lehrer().DeleteStammdatum(t);
  }
}
BENCHMARK(BM_LehrerLoeschenModell)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace tessera
