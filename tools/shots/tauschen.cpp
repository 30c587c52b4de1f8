// coverdesk on the large sample, "51. Woche 2026": in LIN's week plan Friday's period 9 is
// marked and swapped with period 8, first without swapping the rooms (refused: A107 is taken at
// period 8), then with them; the week plans of LIN, 9c and A107 after each.
#include <QApplication>

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "buehne.h"
#include "camera.h"
#include "coverplanner/ui/fensterapplikation.h"
#include "coverplanner/ui/verschiebendlg.h"
#include "coverplanner/ui/vertretungsplanfenster.h"
#include "coverplanner/ui/vertretungsplanframe.h"
#include "coverplanner/vertretungserstellung.h"
#include "foundation/settings/registry.h"
#include "model/covermodel/velisten.h"
#include "model/covermodel/verfuegbarkeit.h"
#include "model/covermodel/wochensuche.h"
#include "model/fehlzeiten.h"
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

// coverdesk started on the large sample on Friday 18 December 2026.
struct GrossesBeispiel {
  static TDateTime Freitag() { return zeitlib::EncodeDate(2026, 12, 18); }
  shots::Buehne buehne;
  TOptLokal options{TheRegistry()};
  TPlandatei datei;
  TAusgewaehlteWoche woche;
  coverdesk::TAppFenster w{datei, options, woche, nullptr};

  explicit GrossesBeispiel(const char* name) : buehne(name, Freitag()) {
    const std::string gross = (buehne.Ordner() / "Beispiel-gross.tsr").string();
    samples::WriteSamplePlan(*samples::MakeLargePlan(), gross);
    options.WillkommenFenster = false;
    w.resize(1400, 1100);
    options.Startdatei = gross;
    w.show();
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
  }
  Plan& plan() { return datei.GetPlan(); }
};

// Puts the frame's cursor on the period of the day, as a click there does.
void fokussiere(coverdesk::TVertretungsplanFrame& f, const TEigenschaft& e, TDateTime tag,
                int period) {
  const int upp = std::max(1, int(e.EinheitenProStd));
  const int unit = (period - e.Stundenbeginn) * upp + 1;
  f.grdPlan->SetCol(zeitlib::WochentagToTagIndex(e, zeitlib::GetWochentagNr(tag)));
  f.grdPlan->SetRow((unit - 1) / upp);
  f.grdPlan->SetSubRow((unit - 1) % upp);
  f.UpdateAktionen();
}

}  // namespace

TESSERA_SHOTS(tauschen) {
  using namespace coverdesk;
  const TDateTime freitag = GrossesBeispiel::Freitag();
  GrossesBeispiel gb("tauschen");
  shots::Buehne& buehne = gb.buehne;
  TAppFenster& w = gb.w;
  Plan& plan = gb.plan();
  const TEigenschaft& e = plan.Eigenschaft();
  TLehrer* lin = kuerzel(plan.Lehrer(), "LIN");
  TKlasse* k9c = kuerzel(plan.Klassen(), "9c");
  TRaum* a107 = kuerzel(plan.Raeume(), "A107");
  if (!lin || !k9c || !a107) return;

  TVertretungsplanFenster* pw = ShowVertretungsplanFenster(w, lin, nullptr);
  pw->resize(1100, 1000);
  TVertretungsplanFrame& f = *pw->VertretungsplanFrame;
  auto fokus = [&](int period) { fokussiere(f, e, freitag, period); };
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

// coverdesk on the large sample, "51. Woche 2026", the edits a planner makes in the week plans:
// in 10d's plan Friday's period 9 (M KLE) and period 3 (BI FRE) exchange their teachers, the
// rooms unticked, and a lesson moved onto period 3 is tried next; the exchange with neither box
// ticked; in 5f's plan Thursday's period 3 and Wednesday's period 7 swapped with their teachers
// and taken back from both slots; LIN's lesson of period 7 moved to period 5 and FRA's lesson
// there covered by LIN with his release. What each step did goes to the error output.
TESSERA_SHOTS(planaenderungen) {
  using namespace coverdesk;
  const TDateTime freitag = GrossesBeispiel::Freitag();
  GrossesBeispiel gb("planaenderungen");
  shots::Buehne& buehne = gb.buehne;
  TAppFenster& w = gb.w;
  Plan& plan = gb.plan();
  const TEigenschaft& e = plan.Eigenschaft();
  TKlasse* k10d = kuerzel(plan.Klassen(), "10d");
  TKlasse* k5f = kuerzel(plan.Klassen(), "5f");
  TLehrer* lin = kuerzel(plan.Lehrer(), "LIN");
  TLehrer* fra = kuerzel(plan.Lehrer(), "FRA");
  if (!k10d || !k5f || !lin || !fra) return;
  TLehrerVEListe& records = plan.LehrerVEListe();

  TVertretungsplanFenster* pw = ShowVertretungsplanFenster(w, k10d, nullptr);
  pw->resize(1100, 1000);
  TVertretungsplanFrame& f = *pw->VertretungsplanFrame;
  const int upp = std::max(1, int(e.EinheitenProStd));
  auto fokus = [&](TDateTime tag, int period) { fokussiere(f, e, tag, period); };
  auto melde = [&](const char* was, bool ok) {
    const TPlanAktionen& a = f.Aktionen();
    std::fprintf(stderr, "%s: %s, %d Einträge; F6 %d, L/R %d, Zurücksetzen %d\n", was,
                 ok ? "ja" : "nein", int(records.Count()), a.Verschieben,
                 a.LehrerRaumVertauschen, a.Zuruecksetzen);
    for (const MessageBoxRequest& box : buehne.Services.MessageBoxes())
      std::fprintf(stderr, "  %s\n", box.text.c_str());
    buehne.Services.Clear();
  };
  bool lehrerBox = true, raumBox = false;
  f.Fragen.LehrerRaumVertauschen = [&](const std::string&, const std::string&, bool& lehrer,
                                       bool& raum) {
    lehrer = lehrer && lehrerBox;
    raum = raum && raumBox;
    return true;
  };
  f.Fragen.Verschieben = [](const std::string&, const std::string&, bool, bool&) { return true; };
  f.Fragen.Vertauschen = [](const std::string&, const std::string&, bool, bool&, bool&, bool&) {
    return true;
  };

  // 1. Teachers exchanged across periods, the rooms unticked.
  fokus(freitag, 9);
  f.Markieren();
  fokus(freitag, 3);
  melde("10d Fr 9 / Fr 3 Lehrer", f.LehrerRaumVertauschen());
  camera.take("planaenderungen-10d-getauscht", &w);
  fokus(freitag, 3);
  f.Markieren();
  fokus(freitag, 1);
  melde("10d: Fr 3 markiert, Fokus Fr 1", false);
  fokus(freitag, 3);
  buehne.Services.AnswerButton(idYes);
  melde("10d Fr 3 zurückgesetzt", f.Zuruecksetzen());
  // 2. The same with neither box ticked; the dialog as the user leaves it.
  lehrerBox = false;
  fokus(freitag, 9);
  f.Markieren();
  fokus(freitag, 3);
  melde("10d Fr 9 / Fr 3 ohne Häkchen", f.LehrerRaumVertauschen());
  {
    TLehrerRaumVertauschenDialog d("10d, 18.12.2026, Freitag, 3", "10d, 18.12.2026, Freitag, 9",
                                   true, true, &w);
    d.cbxLehrer->setChecked(false);
    d.cbxRaum->setChecked(false);
    camera.take("planaenderungen-dialog-ohne-haekchen", &d);
  }
  // 3. 5f: Thursday 3 and Wednesday 7 swapped with their teachers and rooms, taken back.
  const TDateTime mittwoch = freitag - 2, donnerstag = freitag - 1;
  ShowVertretungsplanFenster(w, k5f, pw);
  fokus(donnerstag, 3);
  f.Markieren();
  fokus(mittwoch, 7);
  melde("5f Do 3 / Mi 7 getauscht", f.Verschieben());
  fokus(mittwoch, 7);
  melde("5f Mi 7", false);
  fokus(donnerstag, 3);
  melde("5f Do 3", false);
  camera.take("planaenderungen-5f-getauscht", &w);
  buehne.Services.AnswerButton(idYes);
  melde("5f Do 3 zurückgesetzt", f.Zuruecksetzen());
  // 4. LIN's lesson of Friday 7 moved to 5, FRA's lesson at 5 covered by LIN, released.
  ShowVertretungsplanFenster(w, lin, pw);
  fokus(freitag, 5);
  f.Markieren();
  fokus(freitag, 7);
  melde("LIN Fr 7 > Fr 5", f.Verschieben());
  // FRA, or another teacher with a lesson at period 5, is away that day.
  const int32_t fuenf = (5 - e.Stundenbeginn) * upp + 1;
  auto hatStunde = [&](TLehrer* t) {
    std::vector<TTermin*> list;
    uint8_t code = 0;
    return t != lin && GetTermineAmDatum(t, fuenf, nullptr, code, list, freitag);
  };
  if (!hatStunde(fra))
    for (TLehrer* t : plan.Lehrer())
      if (hatStunde(t)) {
        fra = t;
        break;
      }
  if (!fra->Fehlzeiten.FindFehlzeit(fuenf, freitag)) {
    TFehlzeit* weg = fra->Fehlzeiten.Add();
    weg->VonDatum = weg->BisDatum = freitag;
  }
  std::fprintf(stderr, "abwesend: %s\n", fra->Kuerzel.c_str());
  TVertretungserstellung m(plan);
  m.Zustand.Datum = freitag;
  m.Zustand.Direkt = false;
  m.Aktualisieren();
  m.Zustand.Lehrer = fra;
  m.AuswahlAktualisieren();
  for (size_t i = 0; i < m.TermineListe.size(); ++i)
    if (m.TermineListe[i].Position == fuenf) m.TerminGewaehlt(int(i));
  std::fprintf(stderr, "FRA fehlt: %d, Posten:", int(std::count(m.FehlendeLehrer.begin(),
                                                                  m.FehlendeLehrer.end(), fra)));
  for (const TXTermin& x : m.TermineListe) std::fprintf(stderr, " %d", int(x.Position));
  std::fprintf(stderr, "\nindirekte Vertreter:");
  for (size_t i = 0; i < m.VertreterListe.size(); ++i) {
    std::fprintf(stderr, " %s:%d", m.VertreterListe[i].Lehrer->Kuerzel.c_str(),
                 int(m.VertreterListe[i].Art));
    if (m.VertreterListe[i].Lehrer == lin) m.Zustand.Vertreter = int(i);
  }
  std::fprintf(stderr, "\n");
  buehne.Services.AnswerButton(idYes);
  const int vorher = records.Count();
  const bool ok = m.Einsetzen();
  std::fprintf(stderr, "FRA Fr 5 durch LIN (indirekt, Ja): %s, %d neue Einträge\n",
               ok ? "ja" : "nein", int(records.Count()) - vorher);
  for (TLehrerVE* r : records)
    if (r->Typ == vetyp::Freistellung && r->Datum == freitag && r->GetTermin() &&
        (r->GetTermin()->GetLehrer() == lin))
      std::fprintf(stderr, "  Freistellung %s Position %d\n", r->GetTermin()->GetKursKuerzel().c_str(),
                   r->Position);
  f.Redraw();
  camera.take("planaenderungen-lin-freigestellt", &w);
  pw->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}


}  // namespace tessera
