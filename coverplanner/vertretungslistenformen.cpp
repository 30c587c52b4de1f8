/*
 * Works out what the dialogs for printing and exporting substitution lists offer, and whether
 * their input will do. Each function takes its answer from the plan, the options or the file
 * system at the time of the call, so none depends on an earlier one. For an export,
 * StandardHtmlOrdner proposes a folder that need not exist yet, HtmlExportMoeglich tells whether
 * the input is complete, and PruefeHtmlZiel then creates the folder if the user agrees.
 */
#include "coverplanner/vertretungslistenformen.h"

#include <unistd.h>

#include <algorithm>

#include "coverplanner/htmlvertretungen.h"
#include "coverplanner/vertretungendrucken.h"
#include "foundation/core/text.h"
#include "foundation/core/userservices.h"
#include "foundation/system/filesystem.h"
#include "foundation/system/folders.h"
#include "foundation/system/installpaths.h"
#include "foundation/system/toolbox.h"
#include "model/lokaleoptionen.h"
#include "model/plan.h"
#include "model/stammdaten_klassen.h"
#include "model/stammdaten_lehrer.h"
#include "model/stammdaten_raeume.h"
#include "model/zeitlib.h"
#include "planprint/druckformate.h"

namespace tessera {

// "*" comes first even when the list is empty, so entry i + 1 belongs to item i of the plan's
// list. A listenart other than the two class lists gives the teachers.
std::vector<std::string> FilterEintraege(const Plan& plan, int listenart) {
  std::vector<std::string> out{"*"};
  const bool klassen = listenart == laTagesvertretungenKlasse || listenart == laKlassenvertretungen;
  const TStammdaten& list = klassen ? static_cast<const TStammdaten&>(plan.Klassen())
                                    : static_cast<const TStammdaten&>(plan.Lehrer());
  for (int i = 0; i < list.Count(); ++i) out.push_back(list.Items(i)->Kuerzel);
  return out;
}

std::vector<TAbteilung*> AbteilungenSortiert(const Plan& plan) {
  std::vector<TAbteilung*> out;
  for (TAbteilung* a : plan.Abteilungen()) out.push_back(a);
  // Departments with equal names keep their order from the plan.
  std::stable_sort(out.begin(), out.end(), [](const TAbteilung* a, const TAbteilung* b) {
    return text::compareNames(a->GetName(), b->GetName()) < 0;
  });
  return out;
}

TDateTime DatumOderHeute(TDateTime d) { return d == LeeresDatum ? zeitlib::Today() : d; }

std::string StandardHtmlOrdner(const TOptLokal& optionen, const std::string& programmOrdner,
                               const std::string& datenOrdner, bool* imDatenordner) {
  // Reset first, so that the early returns below report false.
  if (imDatenordner) *imDatenordner = false;
  // A folder set in the options is taken as it is, without a test for write access.
  if (!optionen.VPlanHtmlOrdner.empty()) return optionen.VPlanHtmlOrdner;
  const std::string dort = JoinPath(programmOrdner, "Internet");
  // The folder itself when it is there, else the folder that would hold it.
  const bool schreibbar = ::access((IsDirectory(dort) ? dort : programmOrdner).c_str(), W_OK) == 0;
  // Without a data folder there is nothing to fall back on, so the program folder is named even
  // when it cannot be written.
  if (schreibbar || datenOrdner.empty()) return dort;
  if (imDatenordner) *imDatenordner = true;
  return JoinPath(datenOrdner, "Internet");
}

std::string StandardHtmlOrdner(const TOptLokal& optionen, bool* imDatenordner) {
  std::string daten;
  try {
    daten = UserFormatFolder();
  } catch (const Exception&) {
    // Without a home the program folder stays the default.
  }
  return StandardHtmlOrdner(optionen, BinFolder, daten, imDatenordner);
}

bool HtmlExportMoeglich(const std::string& ordner, const std::string& indexDatei, int listenart,
                        bool nurAbteilung, const TAbteilung* abteilung) {
  return !ordner.empty() && !indexDatei.empty() && listenart >= 0 &&
         listenart < ListenartCount && (!nurAbteilung || abteilung);
}

bool PruefeHtmlZiel(const std::string& ordner, const std::string& indexDatei) {
  if (!IsDirectory(ordner)) {
    MessageBoxRequest frage;
    frage.caption = "Frage";
    frage.buttons = mbbYesNo;
    frage.icon = mbiQuestion;
    frage.defaultButton = 2;
    if (ShowMessageFmt(frage, MsgOrdnerFehlt, ordner) != idYes) return false;
    try {
      TBasaltFileSystem::ForceDirectories(ordner);
    } catch (const Exception&) {
      ShowMessageFmt(MessageBoxRequest{}, MsgOrdnerAnlegen, ordner);
      return false;
    }
    // Catches a creation that raised no exception and still left no folder.
    if (!IsDirectory(ordner)) {
      ShowMessageFmt(MessageBoxRequest{}, MsgOrdnerAnlegen, ordner);
      return false;
    }
  }
  if (!IsIndexDateiname(indexDatei)) {
    ShowMessageText(MessageBoxRequest{}, MsgIndexOhnePfad);
    return false;
  }
  return true;
}

bool ZeigtZusatzinfos(TDruckformate& root, const TVertretungsHTMLformat& format) {
  // Compares addresses, not contents: a copy of one of these formats gives false.
  return &format == &root.HTMLTagesvertretungen || &format == &root.HTMLTagesvertretungenLehrer ||
         &format == &root.HTMLTagesvertretungenKlasse || &format == &root.HTMLVertretungslehrer;
}

std::vector<std::string> BezeichnungenVorgabe() {
  std::vector<std::string> out;
  TEigenschaft::FillStandardBezeichnungen(out);
  // The two plurals that read like their singulars.
  if (out.size() > 9) {
    // Indexes count from 0, so these are the fourth and the tenth word; the size test covers both.
    out[3] += " (Pl)";
    out[9] += " (Pl)";
  }
  return out;
}

const TSpalten<TBezeichnungSpalte, TBezeichnungZeile>& BezeichnungSpalten() {
  using S = TBezeichnungSpalte;
  using Z = TBezeichnungZeile;
  // Built on the first call and kept, so the returned reference stays valid.
  static const TSpalten<S, Z> spalten = {
      {S::Vorgabe, "Ersetze", 0, [](const Z& z) { return z.Vorgabe; }},
      {S::Ersatz, "durch", 0, [](const Z& z) { return z.Ersatz; }, TAusrichtung::Links, true},
  };
  return spalten;
}

}  // namespace tessera
