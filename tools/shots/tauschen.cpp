// coverdesk on the large sample, "51. Woche 2026": in LIN's week plan Friday's period 9 is
// marked and swapped with period 8, first without swapping the rooms (refused: A107 is taken at
// period 8), then with them; the week plans of LIN, 9c and A107 after each.
#include <QApplication>

#include <cstdio>
#include <filesystem>

#include "buehne.h"
#include "camera.h"
#include "coverplanner/ui/fensterapplikation.h"
#include "coverplanner/ui/vertretungsplanfenster.h"
#include "coverplanner/ui/vertretungsplanframe.h"
#include "foundation/settings/registry.h"
#include "model/covermodel/velisten.h"
#include "model/covermodel/wochensuche.h"
#include "model/lokaleoptionen.h"
#include "model/plan.h"
#include "model/plandatei.h"
#include "model/zeitlib.h"
#include "samples/samplefolder.h"
#include "samples/sampleplans.h"

namespace tessera {

namespace {

template <class L>
auto* kuerzel(L& list, const char* k) {
  for (auto* x : list)
    if (x->Kuerzel == k) return x;
  return static_cast<decltype(list[0])>(nullptr);
}

}  // namespace

TESSERA_SHOTS(tauschen) {
  using namespace coverdesk;
  const TDateTime freitag = zeitlib::EncodeDate(2026, 12, 18);
  shots::Buehne buehne("tauschen", freitag);
  const std::string gross = (buehne.Ordner() / "Beispiel-gross.tsr").string();
  samples::WriteSamplePlan(*samples::MakeLargePlan(), gross);
  TOptLokal options(TheRegistry());
  options.WillkommenFenster = false;
  TPlandatei datei;
  TAusgewaehlteWoche woche;
  TAppFenster w(datei, options, woche, nullptr);
  w.resize(1400, 1100);
  options.Startdatei = gross;
  w.show();
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
  Plan& plan = datei.GetPlan();
  const TEigenschaft& e = plan.Eigenschaft();
  TLehrer* lin = kuerzel(plan.Lehrer(), "LIN");
  TKlasse* k9c = kuerzel(plan.Klassen(), "9c");
  TRaum* a107 = kuerzel(plan.Raeume(), "A107");
  if (!lin || !k9c || !a107) return;

  TVertretungsplanFenster* pw = ShowVertretungsplanFenster(w, lin, nullptr);
  pw->resize(1100, 1000);
  TVertretungsplanFrame& f = *pw->VertretungsplanFrame;
  const int upp = std::max(1, int(e.EinheitenProStd));
  auto fokus = [&](int period) {
    const int unit = (period - e.Stundenbeginn) * upp + 1;
    f.grdPlan->SetCol(zeitlib::WochentagToTagIndex(e, zeitlib::GetWochentagNr(freitag)));
    f.grdPlan->SetRow((unit - 1) / upp);
    f.grdPlan->SetSubRow((unit - 1) % upp);
    f.UpdateAktionen();
  };
  camera.take("tauschen-lin-vorher", &w);
  fokus(9);
  f.Markieren();
  fokus(8);
  // The swap dialog as the user leaves it: "Auch Raum vertauschen" unticked.
  f.Fragen.Vertauschen = [](const std::string&, const std::string&, bool, bool&, bool& lehrer,
                            bool& raum) {
    raum = false;
    (void)lehrer;
    return true;
  };
  auto tausche = [&](const char* name) {
    const bool getauscht = f.Verschieben();
    std::fprintf(stderr, "%s: %s, %d Meldungen\n", name, getauscht ? "getauscht" : "abgelehnt",
                 int(buehne.Services.MessageBoxes().size()));
    for (const MessageBoxRequest& box : buehne.Services.MessageBoxes())
      std::fprintf(stderr, "  %s\n", box.text.c_str());
    buehne.Services.Clear();
    const std::string prefix = std::string("tauschen-") + name;
    camera.take(QString::fromStdString(prefix + "-lin"), &w);
    ShowVertretungsplanFenster(w, k9c, pw);
    camera.take(QString::fromStdString(prefix + "-9c"), &w);
    ShowVertretungsplanFenster(w, a107, pw);
    camera.take(QString::fromStdString(prefix + "-a107"), &w);
    ShowVertretungsplanFenster(w, lin, pw);
  };
  tausche("eigene-raeume");
  // Again with the rooms swapped: each lesson takes the other's room.
  fokus(9);
  f.Markieren();
  fokus(8);
  f.Fragen.Vertauschen = [](const std::string&, const std::string&, bool, bool&, bool&, bool&) {
    return true;
  };
  tausche("raeume-getauscht");
  pw->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace tessera
