/*
 * Carries the option values between the dialog's form and their two stores, the local options and
 * the plan's properties. Lesen and Schreiben both run through the field list in paare, so a value
 * entered there is loaded and saved alike. Schreiben brings numbers into range on a copy before it
 * touches the stores, and the form keeps what was typed. StandardUpdateInfo stands apart and reads
 * the registry.
 */
#include "coverplanner/vertretungsoptionen.h"

#include <algorithm>
#include <charconv>

#include "foundation/settings/registry.h"
#include "model/eigenschaften.h"
#include "model/lokaleoptionen.h"

namespace tessera::coverdesk {

namespace {

// One list of pairs serves both directions: f(field of the form, its option or setting).
template <class W, class O, class E, class F>
void paare(W& w, O& o, E& e, F f) {
  // The form's field is the first argument in each pair, and f alone decides which side is
  // assigned. Lesen passes const stores, Schreiben a changeable copy of the form.
  f(w.AutoSicherung, o.AutoSicherung);
  f(w.AutoIntervall, o.AutoIntervall);
  f(w.Backup, o.Backup);
  f(w.Startdatei, o.Startdatei);
  f(w.Datenordner, o.Datenordner);
  f(w.Druckformateordner, o.Druckformateordner);
  f(w.MRUDateienAnzahl, o.MRUDateienAnzahl);
  f(w.WillkommenFenster, o.WillkommenFenster);
  f(w.ShareWarning, o.ShareWarning);
  f(w.LetzteDateiMerken, o.LetzteDateiMerken);
  f(w.Text, o.StundenplanText);
  f(w.Gesetzt, o.StundenplanGesetzt);
  f(w.Gesperrt, o.StundenplanGesperrt);
  f(w.Korrespondierend, o.StundenplanKorrespondierend);
  f(w.Cursor, o.StundenplanCursor);
  f(w.Moeglich, o.StundenplanMoeglich);
  f(w.VInfosFarbe, o.StundenplanVInfos);
  f(w.Uebersichtseintrag, o.StundenplanUebersichtseintrag);
  f(w.NN, o.StundenplanNN);
  f(w.Aufsichten, o.StundenplanAufsichten);
  // These four pairs belong to the plan's properties; the others use the local options.
  f(w.Terminfarbe, e.Terminfarbe);
  f(w.Farbanzeige, e.Farbanzeige);
  f(w.Lehrersymbole, e.Lehrersymbole);
  f(w.Pausenaufsichten, e.Pausenaufsichten);
  f(w.VInfos, o.VInfos);
  f(w.PlanFontSize, o.PlanFontSize);
  f(w.UseTextComplementColor, o.UseTextComplementColor);
  f(w.LehrerLangnameArt, o.LehrerLangnameArt);
  f(w.Anrede, o.LehrerLangnameAnrede);
  f(w.Titel, o.LehrerLangnameTitel);
  f(w.SyncKestrel5, o.SyncKestrel5);
  f(w.TageDanach, o.TageDanach);
  f(w.TageDavor, o.TageDavor);
  f(w.Positionsmarkierung, o.StundenplanPositionsmarkierung);
  f(w.Terminmarkierung, o.StundenplanTerminmarkierung);
  f(w.Vollstaendig, o.VPlanVollstaendig);
  f(w.TageVorziehbar, o.TageVorziehbar);
  f(w.Archivdatei, o.VertretungsArchivdatei);
  f(w.ArchivierenNichtFragen, o.ArchivierenNichtFragen);
  f(w.AutoUpdate, o.AutoUpdate);
  f(w.AutoUpdatePackage, o.AutoUpdatePackage);
  f(w.StandardZeitschiene, o.StandardZeitschiene);
  f(w.TerminblockSize, o.TerminblockSize);
  f(w.ProtokollLaenge, o.ProtokollLaenge);
  f(w.Terminbloecke, o.Terminbloecke);
  f(w.ProtokollSichern, o.ProtokollSichern);
  f(w.TauschMarkieren, o.TauschMarkieren);
  f(w.MoeglichMarkieren, o.MoeglichMarkieren);
  f(w.MoeglichBesetztMarkieren, o.MoeglichBesetztMarkieren);
  f(w.PlanHoeheMerken, o.PlanHoeheMerken);
  f(w.PlanWeite, o.PlanWeite);
  f(w.PlanHoehe, o.PlanHoehe);
  f(w.VLWeite, o.VLWeite);
  f(w.PlanVLWeite, o.PlanVLWeite);
  f(w.Vantryordner, o.Vantryordner);
  f(w.VantrySynchronisieren, o.FVantrySynchronisieren);
  f(w.AbteilungenAusblenden, o.AbteilungenAusblenden);
  f(w.PeriodenAusblenden, o.PeriodenAusblenden);
  f(w.GebaeudeAusblenden, o.GebaeudeAusblenden);
  f(w.StandardPflichtstunden, o.StandardPflichtstunden);
  f(w.GrossKleinschreibung, o.GrossKleinschreibung);
  f(w.ImmerEditierbar, o.ImmerEditierbar);
}

// Both bounds are allowed values. Min must not exceed Max, or std::clamp is undefined.
int32_t imBereich(int32_t v, TSpinBereich b) { return std::clamp(v, b.Min, b.Max); }

// The default compulsory hours as a number; 0 when the text is none.
std::string alsZahl(const std::string& text) {
  // std::from_chars accepts only the point as decimal separator, whatever the locale, so a typed
  // comma is turned into one first.
  std::string t = text;
  std::replace(t.begin(), t.end(), ',', '.');
  double value = 0;
  auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
  // The whole text has to be a number: "25 h" stops at the space and counts as 0, as does
  // "1.234,5", which has two points by now.
  if (ec != std::errc() || end != t.data() + t.size()) value = 0;
  // Gives six decimals: "25,50" is read as 25.5, becomes "25.500000", then "25.5" and finally
  // "25,5".
  std::string out = std::to_string(value);
  // Trailing zeros and a bare separator say nothing.
  out.erase(out.find_last_not_of('0') + 1);
  // The trimming above stops at the point, so zeros before it survive: "20.000000" becomes "20."
  // and here "20".
  if (!out.empty() && out.back() == '.') out.pop_back();
  std::replace(out.begin(), out.end(), '.', ',');
  return out;
}

}  // namespace

TVertretungsOptionen TVertretungsOptionen::Lesen(const TOptLokal& o, const TEigenschaft& e) {
  TVertretungsOptionen w;
  paare(w, o, e, [](auto& field, const auto& source) { field = source; });
  return w;
}

void TVertretungsOptionen::Schreiben(TOptLokal& o, TEigenschaft& e) const {
  // The method is const, so the corrections go into a copy.
  TVertretungsOptionen w = *this;
  // Out-of-range input moves to the nearest bound instead of being refused: 0 becomes 1 and 120
  // becomes 99.
  w.AutoIntervall = imBereich(w.AutoIntervall, AutoIntervallBereich);
  w.AutoSicherung = w.AutoSicherung && w.AutoIntervall > 0;
  w.MRUDateienAnzahl = imBereich(w.MRUDateienAnzahl, MRUBereich);
  w.TageDanach = imBereich(w.TageDanach, TageDanachBereich);
  w.TageDavor = imBereich(w.TageDavor, TageDavorBereich);
  w.TageVorziehbar = imBereich(w.TageVorziehbar, TageVorziehbarBereich);
  w.LehrerLangnameArt = std::clamp(w.LehrerLangnameArt, 0, 4);
  w.Terminfarbe = std::clamp(w.Terminfarbe, 0, 4);
  w.Farbanzeige = std::clamp(w.Farbanzeige, 0, 2);
  // A value the hidden tab did not touch goes back as it came.
  if (w.StandardPflichtstunden != o.StandardPflichtstunden)
    w.StandardPflichtstunden = alsZahl(w.StandardPflichtstunden);
  // The stores change only here; the comparison above still needs the old value in o.
  paare(w, o, e, [](const auto& field, auto& target) { target = field; });
}

// Independent of the field AutoUpdatePackage, which paare takes from the local options.
std::optional<std::string> StandardUpdateInfo(const Registry& registry) {
  return registry.ReadString(HKEY_LOCAL_MACHINE, UpdateInfoKey, "AutoUpdatePackage");
}

}  // namespace tessera::coverdesk
