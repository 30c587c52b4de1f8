// What the substitution-list print and HTML export dialogs, the two format dialogs and the
// label dialog decide, without their windows: the filter and department boxes, the date rules,
// the checks before an export, and the designations' defaults.
#pragma once

#include <string>
#include <vector>

#include "foundation/core/spaltentabelle.h"
#include "model/zeittypen.h"
#include "planprint/druckformate.h"

namespace tessera {

class Plan;
class TAbteilung;
class TOptLokal;

// "*" and the short names of the teachers, or of the classes for the classes' lists (2 and 3).
std::vector<std::string> FilterEintraege(const Plan& plan, int listenart);
// The departments sorted by name.
std::vector<TAbteilung*> AbteilungenSortiert(const Plan& plan);

// The first day changed: the last day follows when it lay before.
inline TDateTime BisNachVon(TDateTime von, TDateTime bis) { return bis < von ? von : bis; }
// "<" takes a day off the last day only while it lies after the first.
inline TDateTime BisZurueck(TDateTime von, TDateTime bis) { return bis > von ? bis - 1 : bis; }
// An empty date in the settings becomes today.
TDateTime DatumOderHeute(TDateTime d);

// The folder of the export: the option, else "Internet" in the installation folder or, when
// the user cannot write there (programs installed for all users), "Internet" in the user's
// data folder; imDatenordner tells which.
std::string StandardHtmlOrdner(const TOptLokal& optionen, bool* imDatenordner = nullptr);
std::string StandardHtmlOrdner(const TOptLokal& optionen, const std::string& programmOrdner,
                               const std::string& datenOrdner, bool* imDatenordner);
// What the HTML dialog says under the folder when the pages go to the user's data folder.
inline constexpr const char* MsgHtmlImDatenordner =
    "Der Programmordner ist schreibgeschützt: die Seiten werden in Ihrem Datenordner abgelegt.";
bool HtmlExportMoeglich(const std::string& ordner, const std::string& indexDatei, int listenart,
                        bool nurAbteilung, const TAbteilung* abteilung);
// Before an export: a missing folder is offered to be created ("Frage", Yes/No, default No);
// an index name with a folder in it is refused. False: the dialog stays open.
bool PruefeHtmlZiel(const std::string& ordner, const std::string& indexDatei);

// The tab "Zusatzinfos" of the HTML-format dialog: the lists whose pages show the absent.
bool ZeigtZusatzinfos(TDruckformate& root, const TVertretungsHTMLformat& format);

// Margins: shown as the stored value divided by 100, stored as the shown value times 100 with
// the fraction cut off (a hair above, so that 1.15 shown stays 115).
inline int32_t RandAusAnzeige(double cm) { return int32_t(cm * 100.0 + 1e-9); }
inline double RandZurAnzeige(int32_t stored) { return stored / 100.0; }

// The left column of the label dialog: the default words, the plurals marked " (Pl)".
std::vector<std::string> BezeichnungenVorgabe();
// Its grid: a row per word, the default and the word that replaces it (the one typed into).
struct TBezeichnungZeile {
  std::string Vorgabe, Ersatz;
};
enum class TBezeichnungSpalte { Vorgabe, Ersatz };
const TSpalten<TBezeichnungSpalte, TBezeichnungZeile>& BezeichnungSpalten();

}  // namespace tessera
