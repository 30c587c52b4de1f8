/*
 * Runs a grade level's script over a list of course choices and hands back its answer. Callers
 * fill the shared list KursRecs from a student's choices or from dialog rows, then start a run in
 * mode 0 (count) or mode 1 (check). The run sets the inputs, loads the level's script if needed
 * and reads the answer from the host's bound fields, while the script fetches the records one at a
 * time through GetKurs. List, host and Ladefehler are shared by the whole program, so clear, fill,
 * run and clear must happen in that order, and two runs must not overlap.
 */
#include "courseplanning/fachwahlscript.h"

#include "foundation/core/userservices.h"
#include "foundation/system/installpaths.h"
#include "foundation/system/toolbox.h"
#include "model/eigenschaften.h"
#include "model/plan.h"
#include "model/schluessel.h"
#include "model/stammdaten_faecher.h"
#include "model/stammdaten_klassen.h"

namespace tessera {

int Ladefehler = 0;

namespace {

constexpr const char* ScriptNotFound =
    "Skript \"%s\" für die aktuelle Jahrgangsstufe kann nicht geladen werden.";
constexpr const char* ScriptFehler = "Fehler im Fachwahl-Skript \"%s\".";
constexpr const char* InternerFehler = "Interner Skriptfehler im Fachwahl-Skript.";

// Loads the grade level's script unless it is the one loaded; false when a load failed now or
// an earlier failure holds loads back (the check cannot run, though it should). `vorhanden`
// tells whether a program of that level is there to run.
bool ladeSkript(const Plan& plan, int stufe, bool& vorhanden) {
  vorhanden = false;
  const std::string name = GetFachwahlSkriptName(plan, stufe);
  // A level without a script name counts as success with nothing to run, and RunFachwahlPruefung
  // passes that true on to its caller.
  if (name.empty()) return true;
  TFachwahlScript& s = FachwahlScript();
  // Set on every call, even when the script stays loaded: GetKurs must look up kinds in the plan
  // passed now, not in the one of an earlier run.
  s.Schluessel = &plan.SchluesselVerzeichnisse();
  const std::string ordner = FachwahlOrdner();
  // The path alone is not enough, because LoadScript stores it before reading; after a failed load
  // the path matches but there is no program. Two levels that name the same script share the
  // loaded one.
  if (s.HasProgram() && s.Skriptdatei == JoinPath(ordner, name)) {
    vorhanden = true;
    return true;
  }
  // Tested after the loaded script, so a script already in memory still runs while an earlier
  // failure blocks new loads.
  if (Ladefehler != 0) return false;
  if (!s.LoadScript(ordner, name)) {
    ++Ladefehler;
    return false;
  }
  vorhanden = true;
  return true;
}

void setzeEingaben(int modus, int stufe) {
  TFachwahlScript& s = FachwahlScript();
  s.Modus = modus;
  // The count is taken here, so the list must be complete before a run starts.
  s.KurseAnzahl = static_cast<int32_t>(KursRecs().size());
  s.Jahrgangsstufe = stufe;
}

}  // namespace

// The script works directly on these fields. GetKurs captures this, so the object has to stay
// where it was built, as the static in FachwahlScript() does.
TFachwahlScript::TFachwahlScript(ScriptLimits limits) : sandbox_(limits) {
  sandbox_.BindInteger("Modus", Modus, ScriptAccess::Read);
  sandbox_.BindInteger("KurseAnzahl", KurseAnzahl, ScriptAccess::Read);
  sandbox_.BindInteger("Jahrgangsstufe", Jahrgangsstufe, ScriptAccess::Read);
  sandbox_.BindInteger("LKAnzahl", LKAnzahl, ScriptAccess::Write);
  sandbox_.BindText("ResultString", ResultString, ScriptAccess::Write);
  sandbox_.BindText("ResultSchluessel", ResultSchluessel, ScriptAccess::Write);
  sandbox_.AddFunction("GetKurs", [this](ScriptCall& call) { getKurs(call); });
}

// Gives the script one record by an index from 0 to count - 1; with 5 records, index 5 raises a
// script error. The range is tested in 64 bits before the cast, so a negative index cannot turn
// into a huge one. Each value is pushed first and then named by SetField, so the pairs must stay
// together.
void TFachwahlScript::getKurs(ScriptCall& call) {
  const std::vector<TKursRec>& recs = KursRecs();
  const int64_t index = call.Integer(1);
  if (index < 0 || index >= static_cast<int64_t>(recs.size()))
    throw EScriptError(FormatTemplate("GetKurs: Index %d liegt außerhalb der %d Kurse",
                                      index, recs.size()));
  const TKursRec& rec = recs[static_cast<size_t>(index)];
  call.BeginRecord(4);
  call.PushText(Schluessel ? GetEintragKuerzel(Schluessel->GetUnterrichtsartByCode(rec.Kursart))
                           : std::string());
  call.SetField("Unterrichtsart");
  call.PushText(GetSchluesselCode(rec.Fachstatus));
  call.SetField("Fachstatus");
  call.PushInteger(rec.Fachkategorie);
  call.SetField("Fachkategorie");
  call.PushInteger(rec.Aufgabenbereich);
  call.SetField("Aufgabenbereich");
}

// Fails only when the file cannot be read. A file that does not compile still counts as loaded, so
// Ladefehler stays as it is and the file is not read again for each check.
bool TFachwahlScript::LoadScript(const std::string& folder, const std::string& name) {
  Skriptdatei = JoinPath(folder, name);
  geladen_ = false;
  ResetGemeldet();
  compileFehler_.clear();
  ScriptFileText file = ReadScriptFile(folder, name, sandbox_.Limits().maxFileBytes);
  if (!file.ok) {
    MessageBoxRequest box;
    box.caption = "Tessera";
    box.icon = mbiExclamation;
    ShowMessageFmt(box, ScriptNotFound, Skriptdatei);
    return false;
  }
  if (!sandbox_.Compile(file.text, name)) compileFehler_ = sandbox_.Error();
  geladen_ = true;
  return true;
}

void TFachwahlScript::reportOnce(const std::string& text) {
  if (gemeldet_) return;
  gemeldet_ = true;
  ShowErrorBox(text);
}

bool TFachwahlScript::RunScript() {
  if (!geladen_) {
    reportOnce(InternerFehler);
    return false;
  }
  if (angehalten_) return false;
  // A kept compile error takes precedence, and the program is then not run at all.
  const std::string fehler = compileFehler_.empty() ? (sandbox_.Run() ? "" : sandbox_.Error())
                                                    : compileFehler_;
  if (fehler.empty()) return true;
  // An ordinary run error does not halt the script: the next call runs it again, but reportOnce
  // stays silent until the reset.
  angehalten_ = compileFehler_.empty() && sandbox_.StoppedAtLimit();
  reportOnce(FormatTemplate(ScriptFehler, Skriptdatei) + "\n\n" + fehler);
  return false;
}

TFachwahlScript& FachwahlScript() {
  static TFachwahlScript script;
  return script;
}

std::vector<TKursRec>& KursRecs() {
  static std::vector<TKursRec> recs;
  return recs;
}

void ClearKursRecs() { KursRecs().clear(); }
void AddKursRec(const TKursRec& rec) { KursRecs().push_back(rec); }

void ResetLadefehler() {
  Ladefehler = 0;
  FachwahlScript().ResetGemeldet();
}

std::string FachwahlOrdner() { return JoinPath(ScriptFolder, "Fachwahl"); }

// Levels other than 11 to 13 give an empty name, which ladeSkript treats as having no script.
std::string GetFachwahlSkriptName(const Plan& plan, int stufe) {
  const TEigenschaft& e = plan.Eigenschaft();
  switch (stufe) {
    case 11: return e.Skript1;
    case 12: return e.Skript2;
    case 13: return e.Skript3;
    default: return {};
  }
}

// The return value of ladeSkript is not needed, as vorhanden is true only with a program at hand.
// A failed load or run gives 0 too, so callers cannot tell it from a script that answers 0.
int GetLKAnzahl(const Plan& plan, int stufe) {
  setzeEingaben(0, stufe);
  bool vorhanden = false;
  ladeSkript(plan, stufe, vorhanden);
  TFachwahlScript& s = FachwahlScript();
  return vorhanden && s.RunScript() ? s.LKAnzahl : 0;
}

bool RunFachwahlPruefung(const Plan& plan, int stufe, std::string& key, std::string& message,
                         bool* gelaufen) {
  if (gelaufen) *gelaufen = false;
  setzeEingaben(1, stufe);
  bool vorhanden = false;
  bool result = ladeSkript(plan, stufe, vorhanden);
  // Here key and message keep what the caller put in; they are written only once a program has
  // been started.
  if (!vorhanden) return result;
  TFachwahlScript& s = FachwahlScript();
  // A run that failed checked nothing: no key, no message, and no success either.
  if (!s.RunScript()) {
    key.clear();
    message.clear();
    return false;
  }
  key = s.ResultSchluessel;
  message = s.ResultString;
  if (gelaufen) *gelaufen = true;
  return result;
}

void AddSchuelerKursRecs(TSchueler& schueler, int kind) {
  for (TKurswahl* w : schueler.Kurswahlen) {
    if (w->GetKursart() != kind) continue;
    TKursRec rec;
    rec.Fachstatus = w->GetFachstatus();
    rec.Kursart = static_cast<uint8_t>(kind);
    // A choice without a subject still gets a record, with category and area 0, so it counts in
    // KurseAnzahl.
    if (TFach* f = w->GetFach()) {
      rec.Fachkategorie = f->Kategorie;
      rec.Aufgabenbereich = f->Aufgabenbereich;
    }
    AddKursRec(rec);
  }
}

// With 2 LK and 6 GK choices the script finds the LK at indexes 0 and 1 and the GK at 2 to 7.
void AddSchuelerKursRecsGeordnet(TSchueler& schueler) {
  if (schueler.GetKlasse()->Kursmodus == 2) {
    AddSchuelerKursRecs(schueler, 2);
    AddSchuelerKursRecs(schueler, 1);
  } else {
    AddSchuelerKursRecs(schueler, 0);
  }
}

bool PruefeSchuelerFachwahl(TSchueler& schueler, std::string& key, std::string& message,
                            bool* gelaufen) {
  if (gelaufen) *gelaufen = false;
  if (schueler.Kurswahlen.Empty()) return false;
  TKlasse& klasse = *schueler.GetKlasse();
  ClearKursRecs();
  AddSchuelerKursRecsGeordnet(schueler);
  bool result = RunFachwahlPruefung(klasse.GetPlan(), klasse.GetStufe(), key, message, gelaufen);
  ClearKursRecs();
  return result;
}

// Unlike the check, this has no early return for a student without choices; the script then runs
// with KurseAnzahl 0.
int GetSchuelerLKAnzahl(TSchueler& schueler) {
  TKlasse& klasse = *schueler.GetKlasse();
  ClearKursRecs();
  AddSchuelerKursRecsGeordnet(schueler);
  int n = GetLKAnzahl(klasse.GetPlan(), klasse.GetStufe());
  ClearKursRecs();
  return n;
}

// An index outside its list, such as -1, leaves the record's defaults in place, so a half-filled
// row is still passed to the script.
void AddGridKursRecs(const Plan& plan, const std::vector<TFachwahlZeile>& rows, int kind) {
  const TSchluesselVerzeichnis& status = plan.SchluesselVerzeichnisse().Fachstatus();
  for (const TFachwahlZeile& row : rows) {
    TKursRec rec;
    rec.Kursart = static_cast<uint8_t>(kind);
    if (row.Fachstatus >= 0 && row.Fachstatus < status.Count())
      rec.Fachstatus = status[row.Fachstatus];
    if (row.Fach >= 0 && row.Fach < plan.Faecher().Count()) {
      TFach* f = plan.Faecher()[row.Fach];
      rec.Fachkategorie = f->Kategorie;
      rec.Aufgabenbereich = f->Aufgabenbereich;
    }
    AddKursRec(rec);
  }
}

// Kursmodus decides which rows are read: with 2 only lk and gk, otherwise only kurse. The message
// comes before the key here, the reverse of RunFachwahlPruefung, and both are strings, so a swap
// would compile.
bool PruefeDialogFachwahl(TKlasse& klasse, const std::vector<TFachwahlZeile>& lk,
                          const std::vector<TFachwahlZeile>& gk, std::string& message,
                          std::string& key, int stufe, const std::vector<TFachwahlZeile>& kurse,
                          bool* gelaufen) {
  if (gelaufen) *gelaufen = false;
  const Plan& plan = klasse.GetPlan();
  ClearKursRecs();
  if (klasse.Kursmodus == 2) {
    if (lk.empty() && gk.empty()) return false;
    AddGridKursRecs(plan, lk, 2);
    AddGridKursRecs(plan, gk, 1);
  } else {
    if (kurse.empty()) return false;
    AddGridKursRecs(plan, kurse, 0);
  }
  bool result = RunFachwahlPruefung(plan, stufe, key, message, gelaufen);
  ClearKursRecs();
  return result;
}

}  // namespace tessera
