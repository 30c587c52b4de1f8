/*
 * Runs the plan handling behind the main window: it picks and loads the start file, converts
 * foreign files, keeps the selected week and tells the child windows what changed. OpenDatei loads
 * through the session or an importer, settles the week and then refills the week box. The week
 * commands change woche_ first and then call SetWoche, which clamps it, shows it and sends the
 * notice. A changed plan is reported through BroadcastPlanChange, which also marks the file
 * modified. The callbacks may be unset, and each use tests them first.
 */
#include "coverplanner/vertretungsrahmen.h"

#include <algorithm>
#include <filesystem>

#include "foundation/core/userservices.h"
#include "foundation/settings/registry.h"
#include "model/covermodel/velisten.h"
#include "model/lokaleoptionen.h"
#include "model/plan.h"
#include "model/plandatei.h"
#include "model/planreparatur.h"
#include "model/zeitlib.h"

namespace tessera::coverdesk {

namespace fs = std::filesystem;

namespace {

// Lowers only ASCII letters, so the result does not depend on the locale: "Schule.PLN" gives
// ".pln", and a name without an extension gives an empty string.
std::string kleinEndung(const std::string& name) {
  std::string ext = fs::path(name).extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return char(c >= 'A' && c <= 'Z' ? c + 32 : c); });
  return ext;
}

// Compares the files on disk, not the spelling, so a relative and an absolute path to one file
// match. An empty name or a failed lookup counts as different; the error code keeps equivalent
// from throwing.
bool gleicheDatei(const std::string& a, const std::string& b) {
  if (a.empty() || b.empty()) return false;
  std::error_code ec;
  return fs::equivalent(a, b, ec) && !ec;
}

}  // namespace

TSitzungsArt VertretungsplanArt() {
  TSitzungsArt art;
  art.Titel = Titel;
  art.VersionError = VersionError;
  art.VersionCaption = "Hinweis";
  art.HinweisDateiSchreiben = HinweisDateiSchreiben;
  art.ReadOnlyFrage = ReadOnly;
  art.KursSchuelerzahlen = false;
  return art;
}

TVertretungsRahmen::TVertretungsRahmen(TPlandatei& datei, TOptLokal& optionen,
                                       TAusgewaehlteWoche& woche, PlanSitzungHost& fenster,
                                       TVertretungsHost& host, const void* self)
    : datei_(datei),
      optionen_(optionen),
      woche_(woche),
      fenster_(fenster),
      host_(host),
      self_(self),
      sitzung_(datei, optionen, fenster, VertretungsplanArt()) {
  // The hook holds this, so the frame must stay at its address while the session lives. Folder and
  // writer are looked up at each save, so both may be set after construction.
  sitzung_.NachDemSpeichern = [this] {
    if (!optionen_.Vantryordner.empty() && SchreibeExtrakt) SchreibeExtrakt(optionen_.Vantryordner);
  };
}

std::string TVertretungsRahmen::StartDatei(const std::vector<std::string>& args,
                                           bool ersterStart) const {
  std::string start = optionen_.Startdatei;
  // An argument replaces the option; the sample is tried only if the name is still empty after
  // that.
  if (!args.empty()) start = args.front();
  if (start.empty() && ersterStart && fs::is_regular_file(Beispieldatei)) start = Beispieldatei;
  return start;
}

void TVertretungsRahmen::StartupLaden(const std::string& start) {
  if (start.empty()) return;
  OpenDatei(start);
  if (!optionen_.ArchivierenNichtFragen && ArchivFrage && ArchivFrage())
    BroadcastPlanChange(self_);
}

void TVertretungsRahmen::OpenDatei(const std::string& name, bool readOnly) {
  const std::string ext = kleinEndung(name);
  if (ext == ".pln" || ext == ".gpu")
    openFremd(name, ext == ".pln");
  else
    sitzung_.LoadPlanDatei(name, readOnly);
  // The sample's school year may lie elsewhere than today: it opens where its records start.
  const int ersteWoche = gleicheDatei(datei_.FileName, Beispieldatei) &&
                                 GetWocheHeute(datei_.GetPlan().Eigenschaft()) == 0
                             ? ersteWocheMitEintraegen()
                             : 0;
  if (ersteWoche > 0)
    woche_.Woche = ersteWoche;
  else
    AktuelleWoche();
  // Must follow the choice of the week, because FillWochen ends in SetWoche, which shows and
  // announces whatever woche_ holds. It also runs when AktuelleWoche has failed, so the box still
  // gets the new plan's weeks.
  FillWochen();
  fenster_.UpdateMenus();
  fenster_.UpdateStatusCaption();
}

void TVertretungsRahmen::refused(const std::string& name, const std::string& grund) {
  if (!grund.empty())
    ShowMessageText(kursplan::FehlerBox(), grund);
  else
    ShowMessageFmt(kursplan::FehlerBox(), kursplan::FehlerDateiLesen, name);
  // The converter may have filled part of the plan before it failed, so the plan is replaced once
  // more.
  datei_.NewPlan();
  datei_.FileName.clear();
}

void TVertretungsRahmen::openFremd(const std::string& name, bool legacy) {
  fenster_.DropPlan();
  datei_.NewPlan();
  datei_.FileName.clear();
  Plan& plan = datei_.GetPlan();
  // Stays false when the matching importer is unset, which then ends in refused like a failed
  // import.
  bool ok = false;
  std::string grund;
  try {
    if (legacy && Import.Pln) {
      Import.Pln(plan, name);
      // The converted plan is saved beside the legacy file under its name; when a plan of
      // that name is there already, it stays untitled, so that the first save asks.
      const fs::path ziel = fs::absolute(fs::path(name)).replace_extension(".tsr");
      std::error_code ec;
      if (!fs::exists(ziel, ec)) datei_.SetFileName(ziel.string());
      datei_.SetModified();
      ok = true;
    } else if (!legacy && Import.Gpu) {
      ok = Import.Gpu(plan, name);
    }
  } catch (const EFremdDatei& e) {
    // EFremdDatei is itself a std::exception, so its handler has to stand before the general one,
    // or the converter's reason would be lost.
    ok = false;
    grund = e.what();
  } catch (const std::exception&) {
    ok = false;  // shown below, like a converter that says no
  }
  if (!ok) refused(name, grund);
  fenster_.RefreshAll();
  // The .pln branch has set the modified mark already; for .gpu it is set here, and the plan keeps
  // its empty file name.
  if (ok && !legacy) BroadcastPlanChange(self_);
}

void TVertretungsRahmen::BroadcastPlanChange(const void* sender) {
  datei_.SetModified();
  host_.SendPlanChange(sender);
  fenster_.UpdateMenus();
}

void TVertretungsRahmen::BroadcastWocheChange(const void* sender) {
  host_.SendWocheChange(sender);
  fenster_.UpdateMenus();
}

void TVertretungsRahmen::PostEdits() {
  if (!Closing) host_.SendPostEdits();
}

// The index of a text is its week number, 0 standing for all weeks, so there are 57 entries and a
// box index can be stored as the week unchanged.
std::vector<std::string> TVertretungsRahmen::WochenTexte(const TEigenschaft& e) {
  std::vector<std::string> items;
  items.reserve(WochenAnzahl + 1);
  for (int n = 0; n <= WochenAnzahl; ++n) items.push_back(zeitlib::GetPlanWocheText(e, n));
  return items;
}

void TVertretungsRahmen::SetWoche(const void* sender) {
  // Callers set woche_.Woche beforehand; a value outside the box is pulled to its nearest end, so
  // 60 becomes 56.
  const int woche = std::clamp(woche_.Woche, 0, WochenAnzahl);
  host_.ShowWoche(woche);
  SetAusgewaehlteWoche(datei_.GetPlan().Eigenschaft(), woche_, woche);
  BroadcastWocheChange(sender);
}

void TVertretungsRahmen::FillWochen() {
  // The items go in first, because SetWoche then selects one of them by its index.
  host_.ShowWochen(WochenTexte(datei_.GetPlan().Eigenschaft()));
  SetWoche(self_);
}

void TVertretungsRahmen::WaehleWoche(int index) {
  if (index < 0 || index > WochenAnzahl) return;
  woche_.Woche = index;
  SetWoche(self_);
}

bool TVertretungsRahmen::AktuelleWoche() {
  // A negative result leaves before SetWoche, so no week notice is sent.
  if (SetWocheHeute(datei_.GetPlan().Eigenschaft(), woche_) < 0) {
    ShowMessageText(kursplan::HinweisBox(), AnfangsdatumFehler);
    return false;
  }
  SetWoche(self_);
  return true;
}

void TVertretungsRahmen::VorherigeWoche() {
  // Stops at week 1, and a selection of all weeks (0) stays as it is. NaechsteWoche, in contrast,
  // goes from 0 to week 1.
  if (woche_.Woche > 1) --woche_.Woche;
  SetWoche(self_);
}

void TVertretungsRahmen::NaechsteWoche() {
  if (woche_.Woche < WochenAnzahl) ++woche_.Woche;
  SetWoche(self_);
}

void TVertretungsRahmen::AlleWochen() {
  woche_.Woche = 0;
  SetWoche(self_);
}

int TVertretungsRahmen::ersteWocheMitEintraegen() const {
  const Plan& plan = datei_.GetPlan();
  TDateTime erste = 0;
  auto nimm = [&erste](TDateTime d) {
    // Zero in erste means that no date is found yet, so dates of zero or less are passed over.
    // With a record on 10 September and an absence from 3 September, the 3rd wins.
    if (d > 0 && (erste == 0 || d < erste)) erste = d;
  };
  for (const TLehrerVE* ve : plan.LehrerVEListe()) nimm(ve->Datum);
  for (const TLehrer* l : plan.Lehrer())
    for (const TFehlzeit* f : l->Fehlzeiten) nimm(f->VonDatum);
  if (erste == 0) return 0;
  const int woche = zeitlib::GetPlanWocheVonDatum(plan.Eigenschaft(), erste);
  // A date outside the 56 plan weeks counts as none, and OpenDatei then falls back to the current
  // week.
  return woche >= 1 && woche <= WochenAnzahl ? woche : 0;
}

bool TVertretungsRahmen::InitialisierenPlan() {
  MessageBoxRequest box;
  box.caption = "Tessera";
  box.icon = mbiInformation;
  box.buttons = mbbYesNo;
  box.defaultButton = 2;
  if (ShowMessageText(box, Initialisieren) != idYes) return false;
  {
    BusyScope busy;
    // Nothing is emptied that has not reached the archive.
    if (!ArchivAlles || !ArchivAlles()) return false;
    Plan& plan = datei_.GetPlan();
    const TDateTime ende = plan.Eigenschaft().ZeitraumBis;
    for (TLehrer* l : plan.Lehrer()) {
      // Runs backwards, since a deletion shifts the later entries down. Absences that end on or
      // after the last day of the plan period are kept.
      for (int i = l->Fehlzeiten.Count() - 1; i >= 0; --i)
        if (l->Fehlzeiten[i]->BisDatum < ende) l->Fehlzeiten.Delete(i);
      l->Vertretungsstunden.fill(0);
      l->Ausfallstunden.fill(0);
    }
    plan.KlassenVEListe().FreeAll();
    plan.LehrerVEListe().FreeAll();
    plan.ZurueckVEListe().FreeAll();
    plan.RaumVEListe().FreeAll();
  }
  // Sent after the busy scope has closed and only when the records have really been emptied.
  BroadcastPlanChange(self_);
  return true;
}

void TVertretungsRahmen::Reparieren() {
  BusyScope busy;
  RepairPlan(datei_.GetPlan());
}

std::vector<TDesktopEintrag> TVertretungsRahmen::RestoreListe(
    const Registry& registry, const std::function<bool(int)>& known) {
  std::vector<TDesktopEintrag> list;
  // The WinID test comes first, so known is not asked about records without one; it must be set,
  // as calling an empty std::function throws.
  for (TDesktopEintrag& e : ReadDesktop(registry, VertretungsplanDesktopKey))
    if (!e.WinID.empty() && known(e.WinType)) list.push_back(std::move(e));
  return list;
}

}  // namespace tessera::coverdesk
