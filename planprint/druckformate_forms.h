// What the format editors show, as plain values: each editor's controls are filled from a
// form, the form from the format when the editor opens, and the format from the form only on
// OK. The rules between controls (what is shown, what is enabled) live here too.
#pragma once

#include <string>
#include <vector>

#include "foundation/core/spaltentabelle.h"
#include "planprint/druckformate.h"

namespace tessera {

// A font as its edit box shows it: name, ", ", size.
std::string FontToText(const TFormatFont& font);
// Takes name and size back from the text; without a comma nothing changes, a size that is
// not a number raises EConvertError.
void TextToFont(const std::string& text, TFormatFont& font);

// Tenths of a millimetre as centimetres, and back (truncated towards zero).
double TenthsToCm(int32_t tenths);
int32_t CmToTenths(double cm);

// The captions of the editors' choice lists.
namespace captions {
inline const std::vector<std::string> Ausrichtung = {"Linksbündig", "Zentriert", "Rechtsbündig"};
inline const std::vector<std::string> Typ = {"Klassenplan", "Lehrerplan", "Raumplan",
                                             "Fachplan", "Schüler-/Studentenplan"};
inline const std::vector<std::string> Seitenausrichtung = {"Vorgabe", "Hochformat",
                                                           "Querformat"};
inline const std::vector<std::string> Layout = {
    "Gesamtplan (Tage links)", "Gesamtplan (Tage oben)", "Einzelplan", "Wochengesamtplan",
    "Wocheneinzelplan", "Gesamtplan (Tage oben, Stunden links)"};
inline const std::vector<std::string> Blockausrichtung = {"Vertikal", "Horizontal"};
inline const std::vector<std::string> Ausgabe = {
    msg::InfoLehrerKuerzel, msg::InfoLehrerLangname, msg::InfoKlasseKuerzel, "Klasse - Langname",
    msg::InfoRaumKuerzel,   msg::InfoRaumLangname,   msg::InfoFachKuerzel,   msg::InfoFachLangname,
    msg::InfoBlocknummer,   "VeranstaltungsNr",      msg::InfoWochen,        msg::InfoPeriode,
    msg::InfoBemerkung};
std::vector<std::string> Wochentage();  // the seven long weekday names, Monday first
std::vector<std::string> VASpalten();   // Spalte "Rest" ... Spalte "Bemerkung"
}  // namespace captions

// A header, footer or comment line.
struct InfozeileForm {
  std::string text;
  int ausrichtung = 0;
  std::string font;
  void Load(const TInfozeile& z);
  void Store(TInfozeile& z) const;
};

struct MarginsForm {
  double links = 0, rechts = 0, oben = 0, unten = 0;  // cm
  void Load(const TSeitenraender& r);
  void Store(TSeitenraender& r) const;
};

// The timetable print-format editor.
struct PlanDruckformatForm {
  std::string name;
  int typ = 0;
  MarginsForm raender;
  int seitenausrichtung = 0;
  std::vector<std::string> vaFormate;  // an empty entry first, then every lesson-list format
  int vaFormat = 0;
  int tagVon = 0, tagBis = 0;
  int posVon = 1, posBis = 1, posMin = 1;
  int trennlinienIntervall = 0, mittagNachPos = 0;
  TColor trennlinienfarbe = 0, tagesTrennlinienfarbe = 0, sperrungenfarbe = 0;
  bool tagestrennlinie = false;
  int positionenZusammenfassen = 1;
  bool anfangszeiten = false, endzeiten = false, sperrungen = false, positionenNicht = false,
       nurUnterrichtstage = false;
  int blockMin = 1, blockMax = 1, blockausrichtung = 0;
  bool blockZusammenfassen = false, ganzeBlockungen = false;
  int layout = 0;
  bool zusatzinfos = false, kuerzel = false, langname = false, bezeichnung = false;
  bool aufsichten = false;
  std::string aufsichtenFont;
  TColor aufsichtHintergrund = 0;
  bool lehrerSoll = false;
  InfozeileForm kopfzeile, fusszeile, bemerkung;

  void Load(const TPlanDruckformat& f, const TVAListeDruckformate& vaListen);
  // Writes every control; the options without a control are cleared.
  void Store(TPlanDruckformat& f) const;

  bool OkEnabled() const { return !name.empty(); }
  bool Layout3Visible() const { return layout == ptEinzelplan || layout == ptWocheneinzelplan; }
  bool ZusatzinfosVisible() const { return typ != dftFachplan; }
  // The groups "Aufsichten" and "Weitere Angaben" and the box "Langname".
  bool LehrerGroupsVisible() const { return typ == dftLehrerplan && Layout3Visible(); }
  bool BlockMinMaxEnabled() const { return !blockZusammenfassen; }
};

// The HTML timetable-format editor.
struct PlanHTMLFormatForm {
  std::string name;
  int typ = 0;
  bool zusatzinfos = false, kuerzel = false, bezeichnung = false, langname = false;
  std::string selectLink, prevLink, nextLink, wochenLink;
  int tagVon = 0, tagBis = 0, posVon = 1, posBis = 1, posMin = 1;
  int positionenZusammenfassen = 1;
  bool anfangszeiten = false, endzeiten = false, sperrungen = false, positionenNicht = false,
       zellenuebergreifend = false;
  int tagbezeichnungen = 0, rahmen = 0;
  struct Eintrag {
    int ausgabe = -1;  // -1: the stored value is not in the list
    int weite = 0;
    bool zeilenwechsel = false;
  };
  Eintrag eintraege[4];
  bool blockZusammenfassen = false;
  int positionsWeite = 0, tagesWeite = 0;
  TColor hintergrund = 0, sperrung = 0, tageStunden = 0, eintrag = 0, rahmenFarbe = 0;
  bool bildschirmfarben = false;
  std::string headerFont, defaultFont, bemerkungFont;
  int headerAlignment = 0, headerFontSize = 0, defaultFontSize = 0, titleAlignment = 0,
      bemerkungAlignment = 0, bemerkungFontSize = 0;
  bool mitDatum = false, mitUhrzeit = false;
  std::string bemerkung, indexUeberschrift, indexBemerkung;
  bool kuerzelAlsDateiname = false;

  // The format's first four entries; a format with fewer is shown with defaults after them.
  void Load(const TPlanHTMLformat& f);
  // Writes every control; a format with fewer than four entries gets the defaults appended
  // first; an "Ausgabe" without selection keeps the stored content.
  void Store(TPlanHTMLformat& f) const;

  bool OkEnabled() const { return !name.empty(); }
  bool LangnameEnabled() const { return typ == dftLehrerplan; }
  bool ZusatzinfosEnabled() const { return typ != dftFachplan; }
};

// The lesson-list format editor.
struct VAListeForm {
  std::string name;
  MarginsForm raender;
  int seitenausrichtung = 0;
  std::string ueberschrift, detailbereich;
  bool spalten[17] = {};
  InfozeileForm kopfzeile, fusszeile, bemerkung;

  void Load(const TVAListeDruckformat& f);
  void Store(TVAListeDruckformat& f) const;
};

// An element layout (legend, title, positions, days).
struct ElementLayoutForm {
  int ausrichtung = 0;
  TColor hintergrund = 0;
  std::string font;
  void Load(const TElementLayout& l);
  void Store(TElementLayout& l) const;
};

// The positions dialog: own labels of each position of the day.
struct PositionenForm {
  ElementLayoutForm layout;
  bool verwenden = false;
  std::vector<std::string> nummern;  // "%d." from the plan's first position number
  std::vector<std::string> texte;    // one per position
  void Load(const TPlanDruckformat& f, int stdProTag, int stundenbeginn);
  void Store(TPlanDruckformat& f) const;
};

// The positions dialog's grid: the position's number, and its own label, which the user types in.
enum class TPositionstextSpalte { Nummer, Text };
struct TPositionstextZeile {
  const PositionenForm& Form;
  size_t Nr;
};
const TSpalten<TPositionstextSpalte, TPositionstextZeile>& PositionstextSpalten();

// One info field of a lesson cell.
struct TerminInfoForm {
  int ausrichtung = 0;
  std::string font;
  double x = 0, y = 0, breite = 0, hoehe = 0;  // cm
  void Load(const TTerminInfoLayout& i);
  void Store(TTerminInfoLayout& i) const;
  static std::string Caption(const TTerminInfoLayout& i);  // Eigenschaften von "…"
};

// The lesson-cell dialog: the listed info fields in their order and their line texts.
struct TermineForm {
  static const TTerminAngabe Listed[13];
  TColor termin = 0, keinTermin = 0;
  bool ausPlan = false;
  double breite = 0, hoehe = 0;  // cm
  bool sichtbar[13] = {};
  void Load(const TTerminLayout& l);
  void Store(TTerminLayout& l) const;
  // Element, Größe, Ausrichtung, Schriftart of a listed field.
  static std::vector<std::string> LineTexts(const TTerminInfoLayout& i);
};

}  // namespace tessera
