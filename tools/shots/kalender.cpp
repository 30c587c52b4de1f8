// The calendar dialogs with holidays on the year view, the week choice, and the area plan of
// the small sample with two areas and a week of supervisions.

#include <filesystem>

#include "buehne.h"
#include "camera.h"
#include "courseshell/ui/dialogkalender.h"
#include "courseshell/ui/dialogwochenauswahl.h"
#include "courseshell/ui/fensterbereichsplan.h"
#include "courseshell/ui/planerhost.h"
#include "foundation/settings/registry.h"
#include "gridcontrols/ui/jahresansicht.h"
#include "model/eigenschaften.h"
#include "model/lokaleoptionen.h"
#include "model/plan.h"
#include "model/plandaten_termin.h"
#include "model/plandatei.h"
#include "model/stammdaten_lehrer.h"
#include "model/stammdaten_raeume.h"
#include "model/zeitlib.h"

namespace tessera {

namespace {

// Photographs the calendar dialogs and an area plan on the loaded sample, after adding holidays
// and supervisions to the plan in memory. The host serves both interfaces the windows ask for,
// with most calls left empty and no MDI area, and lends out the plan file and the options by
// reference. Two helpers enter the data: one adds a span of free days to the calendar, the other
// books a supervision for a teacher in an area. Each picture depends on the data entered before
// it, so the order of the steps must be kept.
struct KalenderShotHost : TPlanerHost, TMDIHost {
  KalenderShotHost(TPlandatei& d, TOptLokal& o) : datei(d), optionen(o) {}
  void DatenGeaendert(QObject*) override {}
  void OpenBeispieldatei() override {}
  void CloseAllMDIChildren() override {}
  TkvStorage* SettingsStore() override { return nullptr; }
  TPlandatei& Plandatei() override { return datei; }
  TOptLokal& Optionen() override { return optionen; }
  QMdiArea* MdiArea() override { return nullptr; }
  void CloseWelcomePage() override {}
  void AddWindowListLine(const QString&, QWidget*) override {}
  void RenameWindowListLine(QWidget*, const QString&) override {}
  void RemoveWindowListLine(QWidget*) override {}
  TPlandatei& datei;
  TOptLokal& optionen;
};

// Both dates belong to the span, so a single day is given as the same date twice. The entry is
// moved into the calendar, which takes over the ownership.
void kalenderShotFrei(TKalender& k, TDateTime von, TDateTime bis, uint8_t art, const char* name) {
  auto f = std::make_unique<TFreizeit>();
  f->VonDatum = von;
  f->BisDatum = bis;
  f->Art = art;
  f->Name = name;
  k.AddFreizeit(std::move(f));
}

// The entry is created in the teacher's list and also added to the area's Aufsichten, so it can be
// reached from both sides. The day and slot are passed on as counted by the caller, from 1.
void kalenderShotAufsicht(TLehrer* t, TBereich* area, int tag, int slot) {
  TTermin* a = t->Termine.Append();
  a->SetTagPosition(TTagPosition{static_cast<uint8_t>(tag), slot, 0});
  a->SetDauerRec(TDauer{1, 0});
  a->SetLehrer(t);
  a->SetBereich(area);
  area->Aufsichten.Add(a);
}

}  // namespace

TESSERA_SHOTS(kalender) {
  shots::Buehne buehne("kalender", 0, "Beispiel-klein.tsr");
  const std::string sample = buehne.Beispiel();
  {
    TPlandatei datei;
    datei.FileName = sample;
    datei.Load(true);
    TOptLokal optionen(TheRegistry());
    KalenderShotHost host(datei, optionen);
    Plan& plan = datei.GetPlan();
    using zeitlib::EncodeDate;
    TKalender& k = plan.Kalender();
    kalenderShotFrei(k, EncodeDate(2026, 10, 12), EncodeDate(2026, 10, 24), taFerien, "Herbstferien");
    kalenderShotFrei(k, EncodeDate(2026, 12, 21), EncodeDate(2027, 1, 9), taFerien, "Weihnachtsferien");
    kalenderShotFrei(k, EncodeDate(2026, 10, 3), EncodeDate(2026, 10, 3), taFeiertag, "Tag der Deutschen Einheit");
    // These two days lie inside the Christmas holidays entered above, so the calendar holds
    // overlapping entries of different kinds here.
    kalenderShotFrei(k, EncodeDate(2026, 12, 25), EncodeDate(2026, 12, 26), taFeiertag, "Weihnachten");
    kalenderShotFrei(k, EncodeDate(2026, 11, 20), EncodeDate(2026, 11, 20), taFrei, "Pädagogischer Tag");
    kalenderShotFrei(k, EncodeDate(2026, 9, 24), EncodeDate(2026, 9, 24), taEreignis, "Elternsprechtag");

    TKalenderDialog kalender(k, plan.Eigenschaft(), KalenderFarben(optionen));
    kalender.YearPlanner->SetJahr(2026);
    // The selected days, 14 to 16 October, fall within the autumn holidays of 12 to 24 October.
    kalender.YearPlanner->Select(EncodeDate(2026, 10, 14), EncodeDate(2026, 10, 16));
    kalender.UpdateButtons();
    camera.take("kalender", &kalender);
    // The result is dereferenced below without a test, which relies on the autumn holidays entered
    // above covering 14 October.
    TFreizeit* herbst = k.FindFreizeit(EncodeDate(2026, 10, 14), EncodeDate(2026, 10, 14));
    TKalenderBearbeitenDialog bearbeiten(*herbst, plan.Eigenschaft(), false);
    camera.take("kalender-bearbeiten", &bearbeiten);

    TWochenAuswahlDialog wochen(plan.Eigenschaft(), BereichsplanWochenText);
    camera.take("kalender-aufsichten-uebernehmen", &wochen);

    TEigenschaft& e = plan.Eigenschaft();
    e.AufsichtTagPos = 3;
    e.FillAufsichtszeiten();
    // Times are minutes since midnight: 7 * 60 + 45 is 465, or 7:45, and the matching end is 480,
    // or 8:00. The lists replace what was there after FillAufsichtszeiten, so they have to follow
    // that call. Their three entries match the three slots per day.
    e.Aufsichtsbeginn = {7 * 60 + 45, 9 * 60 + 30, 11 * 60 + 15};
    e.Aufsichtsende = {8 * 60, 9 * 60 + 45, 11 * 60 + 30};
    TBereich* hof = plan.Bereiche().AddNew();
    hof->Kuerzel = "HOF";
    TBereich* halle = plan.Bereiche().AddNew();
    halle->Kuerzel = "HALLE";
    for (int tag = 1; tag <= 5; ++tag)
      for (int slot = 1; slot <= 3; ++slot) {
        // The remainder spreads the slots over the teachers and keeps the index in range: day 5,
        // slot 3 gives 8, which is index 2 with six teachers. The plan must have at least one
        // teacher.
        kalenderShotAufsicht(plan.Lehrer()[(tag + slot) % plan.Lehrer().Count()], hof, tag, slot);
        // The hall has no supervision in the second slot, which leaves gaps; it gets 10 entries in
        // the week and the yard 15.
        if (slot != 2) kalenderShotAufsicht(plan.Lehrer()[(tag * 3 + slot) % plan.Lehrer().Count()], halle, tag, slot);
      }
    // The cast picks the planner interface of the host, which is passed a second time as the
    // window's own argument.
    auto* bereich = CreateMDIChild<TBereichsplanFenster>(host, uint8_t(8), static_cast<TPlanerHost&>(host));
    bereich->SetBereich(hof);
    camera.take("kalender-bereichsplan", bereich);
    // Deleted by hand while the host and the plan file it was built on still exist; both go at the
    // end of the block.
    delete bereich;
  }
}

}  // namespace tessera
