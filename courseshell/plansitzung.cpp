/*
 * Steers one open plan through loading, naming, saving and closing, and derives what menus,
 * caption and status line show. A change of plan follows one pattern: the host drops the old plan,
 * the plan is replaced, then the host refreshes everything. Saving by command, by the question
 * before closing and by autosave all ends in speichernDatei. Two pieces of state link the methods:
 * neuerName_ sends the next save through the file dialog, and the busy count holds autosave back
 * during loads and saves.
 */
#include "courseshell/plansitzung.h"

#include <algorithm>

#include "courseshell/kennwortformen.h"
#include "courseshell/meldungen.h"
#include "model/lokaleoptionen.h"
#include "model/plan.h"
#include "model/plandatei.h"
#include "model/plandatenoperationen.h"

namespace tessera {

namespace kursplan {

// Returned by value, so a caller can change its copy, as versionBox does with caption and icon.
MessageBoxRequest FehlerBox() {
  MessageBoxRequest box;
  box.caption = "Fehler";
  box.icon = mbiError;
  return box;
}

MessageBoxRequest HinweisBox() {
  MessageBoxRequest box;
  box.caption = "Hinweis";
  box.icon = mbiExclamation;
  return box;
}

}  // namespace kursplan

namespace {

MessageBoxRequest versionBox(const char* caption) {
  MessageBoxRequest box = kursplan::FehlerBox();
  box.caption = caption;
  box.icon = mbiExclamation;
  return box;
}

// The message's template with the cause as its second line.
std::string mitUrsache(const std::string& text, const char* cause) {
  return cause && *cause ? text + "\n" + cause : text;
}

}  // namespace

// A known name moves to the front instead of appearing twice: with Max 3, adding C to A, B, C
// gives C, A, B. The name must not refer to an element of Items itself, because the erase would
// change it before the insert.
void TMRUListe::Add(const std::string& name) {
  Items.erase(std::remove(Items.begin(), Items.end(), name), Items.end());
  Items.insert(Items.begin(), name);
  // A negative Max counts as 0; converted to size_t directly it would become a huge limit.
  if (Items.size() > size_t(std::max(Max, 0))) Items.resize(size_t(std::max(Max, 0)));
}

// Marks the session busy for its lifetime, so that autosave leaves the plan alone.
class TPlanSitzung::BusyMark {
 public:
  // A count and not a flag, so that the end of an inner mark does not release an outer one.
  explicit BusyMark(TPlanSitzung& s) : s_(s) { ++s_.busy_; }
  ~BusyMark() { --s_.busy_; }
  // A copy would count down once more than was counted up.
  BusyMark(const BusyMark&) = delete;
  BusyMark& operator=(const BusyMark&) = delete;

 private:
  TPlanSitzung& s_;
};

TPlanSitzung::TPlanSitzung(TPlandatei& datei, TOptLokal& optionen, PlanSitzungHost& host,
                           const TSitzungsArt& art)
    : datei_(datei), optionen_(optionen), host_(host), art_(art) {}

Plan& TPlanSitzung::GetPlan() const { return datei_.GetPlan(); }

bool TPlanSitzung::IsReadOnly() const { return datei_.OpenMode == TPlandatei::omReadOnly; }

void TPlanSitzung::UpdateMRUListe() {
  if (datei_.FileName.empty()) return;
  // A length of 0 empties the list, but only for a plan that has a name; the line above leaves
  // first otherwise.
  if (optionen_.MRUDateienAnzahl <= 0) {
    MRU.Items.clear();
    return;
  }
  MRU.Max = optionen_.MRUDateienAnzahl;
  MRU.Add(datei_.FileName);
}

void TPlanSitzung::LoadPlanDatei(const std::string& name, bool readOnly) {
  BusyMark busy(*this);
  Closing = false;
  neuerName_ = false;
  host_.DropPlan();
  datei_.SetFileName(name);
  // A copy, since FileName may be cleared during the load while the messages still need the name.
  const std::string shown = datei_.FileName;
  try {
    datei_.Backup = optionen_.Backup;
    datei_.Optionen = TModellOptionen::From(optionen_);
    datei_.Load(readOnly);
    // A read-only open that the user asked for is no one else's doing.
    if (IsReadOnly() && !readOnly && optionen_.ShareWarning)
      ShowMessageFmt(kursplan::HinweisBox(), art_.HinweisDateiSchreiben, shown);
    if (GetPlan().Eigenschaft().HatSchreibkennwort()) {
      TKennwortEingabe form(datei_);
      host_.ShowKennwortEingabe(form);
      // A prompt that closed without a decision counts as cancelled; otherwise a plan with a write
      // password would stay open with the question unanswered.
      if (form.Result() == TKennwortEingabe::Offen) form.Abbrechen();
    }
    // Only a file that opened is offered again; a cancelled password prompt leaves none.
    UpdateMRUListe();
    const TEigenschaft& e = GetPlan().Eigenschaft();
    if (!datei_.FileName.empty() && e.KommentarAnzeigen && !e.Kommentar.empty())
      host_.ShowKommentar();
  } catch (const EVersionError&) {
    ShowMessageFmt(versionBox(art_.VersionCaption), art_.VersionError, shown);
    // Without a name the next Speichern asks for one, so what is in memory now cannot overwrite
    // the file that failed to load. The other handlers clear the name for the same reason.
    datei_.FileName.clear();
  } catch (const ENoPasswordInput&) {
    datei_.FileName.clear();  // the user cancelled: an empty plan, no message
  } catch (const std::exception& e) {
    ShowMessageText(kursplan::FehlerBox(),
                    mitUrsache(FormatTemplate(kursplan::FehlerDateiLesen, shown),
                               LadefehlerUrsache(e).c_str()));
    datei_.FileName.clear();
  }
  // Reached after a successful load and after the failures caught above, so whichever plan is
  // there now gets the user's options.
  GetPlan().Optionen = TModellOptionen::From(optionen_);
  host_.RefreshAll();
}

bool TPlanSitzung::CloseQueryPlan() {
  // Comes first, because an edit still pending in a field may be what makes the plan modified. A
  // refusal in the next line leaves all windows open.
  host_.PostPendingEdits();
  if (datei_.Modified && !frageAenderungen()) return false;
  host_.SaveDesktop();
  host_.CloseAllChildren();
  UpdateKursSchuelerzahlen();
  host_.ClearToolElement();
  Closing = true;
  return true;
}

void TPlanSitzung::NeuerPlan() {
  // The close question that led here let the old plan go; the new one is edited as usual.
  Closing = false;
  host_.DropPlan();
  datei_.NewPlan();
  GetPlan().Optionen = TModellOptionen::From(optionen_);
  NeuerPlanName();
  host_.RefreshAll();
}

void TPlanSitzung::NeuerPlanName() {
  datei_.SetDefaultFileName();
  // The default name stands for no saved file yet, so Speichern must ask before it writes there.
  neuerName_ = true;
  UpdateMRUListe();
}

// The change may delete or rebuild parts of the plan, as the host has let go of it before and
// shows it anew afterwards.
void TPlanSitzung::PlanUmbauen(const std::function<void()>& change) {
  host_.DropPlan();
  change();
  host_.RefreshAll();
}

bool TPlanSitzung::frageAenderungen() {
  const std::string name = datei_.FileName.empty()
                               ? std::string("(") + kursplan::Unbenannt + ")"
                               : datei_.FileName;
  MessageBoxRequest box;
  // Saving over its own file is ruled out for a read-only plan, so this question offers no save:
  // OK gives the changes up, Cancel keeps the plan open. Without a text for it in art_ the usual
  // question follows.
  if (IsReadOnly() && art_.ReadOnlyFrage) {
    box.caption = "Tessera";
    box.icon = mbiExclamation;
    box.buttons = mbbOKCancel;
    box.defaultButton = 1;
    return ShowMessageFmt(box, art_.ReadOnlyFrage, name) != idCancel;
  }
  box.caption = msg::Bestaetigen;
  box.icon = mbiQuestion;
  box.buttons = mbbYesNoCancel;
  box.defaultButton = 1;
  const int answer = ShowMessageFmt(box, kursplan::FrageAenderungen, name);
  if (answer == idCancel) return false;
  // A plan that could not be saved is not given up.
  return answer != idYes || Speichern();
}

void TPlanSitzung::UpdateKursSchuelerzahlen() {
  if (!art_.KursSchuelerzahlen) return;
  for (TKlasse* k : GetPlan().Klassen()) {
    // Without a student list there is nothing to count, and the numbers entered for the courses
    // stay as they are.
    if (k->IsSchuelerlisteLeer() || k->VeranstaltungCount() == 0) continue;
    for (int32_t i = 0; i < k->ElementCount(); ++i)
      if (auto* v = dynamic_cast<TVeranstaltung*>(k->Elemente.GetNode(i)))
        v->SchuelerVorgabe = v->CountKurswahlen();
  }
}

bool TPlanSitzung::Speichern() {
  host_.PostPendingEdits();
  UpdateKursSchuelerzahlen();
  // A read-only plan never writes over its own file: that would pass by its write password
  // or over a colleague's work.
  if (datei_.FileName.empty() || neuerName_ ||
      (IsReadOnly() && datei_.FileName == datei_.GeladenAls))
    return SpeichernUnter();
  // A read-only plan gets here only under a name other than the one it was loaded from.
  return speichernDatei();
}

bool TPlanSitzung::SpeichernUnter() {
  std::optional<std::string> name = host_.AskSaveFileName(datei_.FileName);
  if (!name) return false;
  const std::string old = datei_.FileName;
  datei_.SetFileName(*name);
  // The same guard as in Speichern, needed again because the user can pick the plan's own file in
  // the dialog.
  if (IsReadOnly() && datei_.FileName == datei_.GeladenAls) {
    ShowMessageFmt(kursplan::HinweisBox(), kursplan::NurUnterNeuemNamen, datei_.FileName);
    datei_.FileName = old;
    return false;
  }
  const bool saved = speichernDatei();
  // A plan that was not written keeps the name it has on disk.
  if (!saved) datei_.FileName = old;
  host_.UpdateMenus();
  host_.UpdateStatusCaption();
  return saved;
}

bool TPlanSitzung::speichernDatei() {
  BusyMark busy(*this);
  try {
    datei_.Backup = optionen_.Backup;
    datei_.Save();
  } catch (const std::exception& e) {
    ShowMessageText(kursplan::FehlerBox(), mitUrsache(kursplan::FehlerDateiSchreiben, e.what()));
    return false;
  }
  // Reached only after a successful write; after a failed one a new plan still asks for its name.
  neuerName_ = false;
  if (optionen_.MRUDateienAnzahl > 0) UpdateMRUListe();
  if (NachDemSpeichern) {
    try {
      NachDemSpeichern();
    } catch (const std::exception& e) {
      // Reported, but the result stays true since the plan itself is on disk. False would make
      // SpeichernUnter go back to the old name.
      ShowMessageText(kursplan::FehlerBox(), mitUrsache(kursplan::FehlerDateiSchreiben, e.what()));
    }
  }
  return true;
}

bool TPlanSitzung::KennwortVergeben(const std::function<bool(TKennwortVergabe&)>& showDialog) {
  TKennwortVergabe form(datei_);
  if (!form.PruefeAktuellesKennwort()) return false;
  const bool changed = showDialog(form);
  host_.UpdateMenus();
  host_.UpdateStatusCaption();
  return changed;
}

bool TPlanSitzung::AlleFachwahlenLoeschen() {
  MessageBoxRequest box;
  box.caption = msg::Bestaetigen;
  box.icon = mbiQuestion;
  box.buttons = mbbYesNo;
  // Preselects "No", so that Enter alone deletes nothing.
  box.defaultButton = 2;
  if (ShowMessageText(box, kursplan::FachwahlenLoeschen) != idYes) return false;
  DeleteAllFachwahlen(GetPlan());
  return true;
}

bool TPlanSitzung::AutosaveAktiv() const { return optionen_.AutoSicherung; }

int TPlanSitzung::AutosaveIntervallMs() const {
  // Turns minutes into milliseconds: 5 gives 300000. A stored 0 gives one minute, so the timer
  // never gets an interval of 0.
  return std::max(optionen_.AutoIntervall, 1) * 60000;
}

// Tells the caller why nothing was written: Nichts when autosave does not apply to this plan,
// Aufgeschoben when only the moment is wrong.
TAutosave TPlanSitzung::TimerTimer() {
  if (datei_.OpenMode != TPlandatei::omReadWrite || !optionen_.AutoSicherung)
    return TAutosave::Nichts;
  // A tick inside a load (the password prompt), a save, a dialog or a job would write a half
  // made or empty plan.
  if (Beschaeftigt() || Services().ModalStepActive() || Services().JobActive())
    return TAutosave::Aufgeschoben;
  // Takes the same way as the command, so a plan without a name of its own brings up the file
  // dialog, and cancelling that counts as Fehlgeschlagen.
  return Speichern() ? TAutosave::Gespeichert : TAutosave::Fehlgeschlagen;
}

std::string TPlanSitzung::Caption() const {
  const std::string& titel = GetPlan().Eigenschaft().Titel;
  return titel.empty() ? std::string(art_.Titel) : std::string(art_.Titel) + " - " + titel;
}

std::string TPlanSitzung::StatusText() const {
  if (datei_.FileName.empty()) return std::string("(") + kursplan::Unbenannt + ")";
  if (IsReadOnly()) return datei_.FileName + " (" + kursplan::Schreibgeschuetzt + ")";
  return datei_.FileName;
}

bool TPlanSitzung::KlammerSichtbar() const { return !GetPlan().Eigenschaft().Kommentar.empty(); }

TMenuZustand TPlanSitzung::MenuZustand() const {
  TMenuZustand z;
  z.Speichern = !IsReadOnly();
  const TKlasse* jahrgang = GetPlan().GetJahrgang();
  z.Jahrgang = jahrgang != nullptr;
  // Without a current year the first test stops here and the null pointer is not followed.
  z.Kursmodus = jahrgang && (jahrgang->Kursmodus == 1 || jahrgang->Kursmodus == 2);
  return z;
}

// Does more than fill a list: it also changes the stored selection when the plan has no classes or
// the current year is not among those offered.
TJahrgangAuswahl TPlanSitzung::FillJahrgangCombo() {
  TJahrgangAuswahl a;
  Plan& plan = GetPlan();
  if (plan.Klassen().Empty()) {
    optionen_.Jahrgang.clear();
    plan.Optionen.Jahrgang.clear();
    return a;
  }
  a.Enabled = true;
  const TKlasse* current = plan.GetJahrgang();
  for (TKlasse* k : plan.Klassen()) {
    if (optionen_.NurOberstufe && !k->IsOberstufe()) continue;
    if (k->Kursmodus != 1 && k->Kursmodus != 2) continue;
    // The index counts the offered years, not the plan's classes: if the first of three is
    // filtered out and the third is current, it is 1.
    if (k == current) a.Index = int(a.Klassen.size());
    a.Klassen.push_back(k);
  }
  // The current year was filtered out or there is none, so the first one offered is selected. With
  // nothing to offer, the index stays negative.
  if (a.Index < 0 && !a.Klassen.empty()) {
    WaehleJahrgang(a.Klassen.front()->Kuerzel);
    a.Index = 0;
  }
  return a;
}

// The year is held in three places, because plan and file object work on their own copies of the
// options. Setting only one would leave the others on the old year.
void TPlanSitzung::WaehleJahrgang(const std::string& kuerzel) {
  optionen_.Jahrgang = kuerzel;
  GetPlan().Optionen.Jahrgang = kuerzel;
  datei_.Optionen.Jahrgang = kuerzel;
}

}  // namespace tessera
