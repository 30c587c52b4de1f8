/*
 * Moves the options between their two stores, the user's TOptLokal and the plan's TEigenschaft,
 * and the one set of values the dialog edits. LeseOptionen brings several stored numbers into
 * their ranges; SchreibeOptionen checks the script names and then stores the numbers as they come,
 * so the dialog has to keep the ranges. Both functions list the same fields, and an option added
 * to one must be added to the other or a change to it is lost.
 */
#include "courseshell/optionenform.h"

#include <algorithm>

#include "courseshell/plansitzung.h"
#include "foundation/core/userservices.h"
#include "foundation/script/scriptsandbox.h"
#include "model/eigenschaften.h"

namespace tessera {

namespace {

// The script reader takes plain names only; a typed ".." is refused here as well.
bool MitOrdner(const std::string& name) {
  // An empty name passes, as it stands for no script. The search for ".." also refuses names like
  // "a..b" that have no folder part.
  return !name.empty() && (!IsPlainScriptName(name) || name.find("..") != std::string::npos);
}

}  // namespace

TOptionenWerte LeseOptionen(const TOptLokal& o, const TEigenschaft& e) {
  TOptionenWerte w;
  w.Startdatei = o.Startdatei;
  w.LetzteDateiMerken = o.LetzteDateiMerken;
  w.WillkommenFenster = o.WillkommenFenster;
  w.ShareWarning = o.ShareWarning;
  w.Backup = o.Backup;
  // A stored interval of 0 means no automatic saving.
  w.AutoSicherung = o.AutoSicherung && o.AutoIntervall > 0;
  // The interval counts minutes, so 1440 is one day. A stored 0 shows as 1 here, while the line
  // above has already switched saving off.
  w.AutoIntervall = std::clamp(o.AutoIntervall, 1, 1440);
  // 0 is a valid choice and means that no recent files are kept.
  w.MRUDateienAnzahl = std::clamp(o.MRUDateienAnzahl, 0, 9);
  w.GrossKleinschreibung = o.GrossKleinschreibung;
  w.KursSpaltenMin = std::clamp(o.KursSpaltenMin, 1, 99);
  w.ImmerEditierbar = o.ImmerEditierbar;
  w.NurOberstufe = o.NurOberstufe;
  for (size_t i = 0; i < 5; ++i) w.Fachstatus[i] = o.Fachstatus[i];
  w.FarbeText = o.StundenplanText;
  w.FarbeGesetzt = o.StundenplanGesetzt;
  w.FarbeGesperrt = o.StundenplanGesperrt;
  w.FarbeKorrespondierend = o.StundenplanKorrespondierend;
  w.FarbeBlockungsmatrix = o.FarbeBlockungsmatrix;
  w.Jahrgangsuebergreifend = o.JahrgangsuebergreifendeBlockungen;
  w.Spezielle = o.SpezielleUnterrichtsarten;
  w.FachSpaltenweite = o.SchuelerfensterFachSpaltenweite;
  // The position in the array ties each name to its field; SchreibeOptionen has to use the same
  // order.
  w.Skripte = {e.Skript1, e.Skript2, e.Skript3};
  w.Kestrel5 = o.SyncKestrel5;
  // Comes from the plan and not from the user's options, like the three scripts, so it changes
  // with the plan that is open.
  w.MerkmalUebernehmen = e.KursMerkmalUebernehmen;
  w.AutoUpdate = o.AutoUpdate;
  w.AutoUpdatePackage = o.AutoUpdatePackage;
  return w;
}

bool SchreibeOptionen(const TOptionenWerte& w, TOptLokal& o, TEigenschaft& e) {
  // The check looks for the scripts in its own folder: a folder part would reach outside it.
  for (const std::string& s : w.Skripte)
    if (MitOrdner(s)) {
      // The first refused name ends the write. This loop runs ahead of all assignments, so neither
      // store is left half written.
      ShowMessageFmt(kursplan::FehlerBox(), optionen::SkriptMitOrdner, s);
      return false;
    }
  o.Startdatei = w.Startdatei;
  o.LetzteDateiMerken = w.LetzteDateiMerken;
  o.WillkommenFenster = w.WillkommenFenster;
  o.ShareWarning = w.ShareWarning;
  o.Backup = w.Backup;
  o.AutoIntervall = w.AutoIntervall;
  o.AutoSicherung = w.AutoSicherung && w.AutoIntervall > 0;
  o.MRUDateienAnzahl = w.MRUDateienAnzahl;
  o.GrossKleinschreibung = w.GrossKleinschreibung;
  o.KursSpaltenMin = w.KursSpaltenMin;
  o.ImmerEditierbar = w.ImmerEditierbar;
  o.NurOberstufe = w.NurOberstufe;
  for (size_t i = 0; i < 5; ++i) o.Fachstatus[i] = w.Fachstatus[i];
  o.StundenplanText = w.FarbeText;
  o.StundenplanGesetzt = w.FarbeGesetzt;
  o.StundenplanGesperrt = w.FarbeGesperrt;
  o.StundenplanKorrespondierend = w.FarbeKorrespondierend;
  o.FarbeBlockungsmatrix = w.FarbeBlockungsmatrix;
  o.JahrgangsuebergreifendeBlockungen = w.Jahrgangsuebergreifend;
  o.SpezielleUnterrichtsarten = w.Spezielle;
  o.SchuelerfensterFachSpaltenweite = w.FachSpaltenweite;
  e.Skript1 = w.Skripte[0];
  e.Skript2 = w.Skripte[1];
  e.Skript3 = w.Skripte[2];
  o.SyncKestrel5 = w.Kestrel5;
  e.KursMerkmalUebernehmen = w.MerkmalUebernehmen;
  o.AutoUpdate = w.AutoUpdate;
  o.AutoUpdatePackage = w.AutoUpdatePackage;
  return true;
}

// Accepts both kinds of separator: "C:\a\b.txt" and "/a/b.txt" both give "b.txt", a bare name
// comes back unchanged, and a path that ends in a separator gives an empty name.
std::string SkriptDateiname(const std::string& path) {
  const size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace tessera
