/*
 * Keeps the fields of the options object and string values in the user's registry in step. Tables
 * tie plain string, bool and integer fields to a section, a value name and a default, and
 * fontSlots does the same for the fonts; Load and Save walk the same tables, so both agree on
 * names. The constructor clears sections of another version and then loads; the destructor saves,
 * so the registry passed in has to outlive the object. The password and the short names of the
 * subject states are handled beside the tables.
 */
#include "model/lokaleoptionen.h"

#include "foundation/settings/registry.h"
#include "model/eigenschaften.h"
#include "model/zeitlib.h"

namespace tessera {

using tessera::HKEY_CURRENT_USER;
using tessera::Registry;

namespace {

// The update information comes over a checked connection, never in the clear.
#define UPDATE_FOLDER "https://update.orvane-software.de/pub/bin/de/tessera/v5/"

constexpr int32_t kButtonFace = -16777201;

// The pointer to member lets one table serve any instance: this->*o.field picks the field in the
// object at hand. Its type also keeps rows apart, as a bool field in a string row does not
// compile.
struct StrOpt { const char* section; const char* key; std::string TOptLokal::*field; const char* def; };
struct BoolOpt { const char* section; const char* key; bool TOptLokal::*field; bool def; };
struct IntOpt { const char* section; const char* key; int32_t TOptLokal::*field; int32_t def; };

#define A "Allgemein"
// The second text is the value name in the registry, not the field name. Changing it cuts off what
// users have stored under the old name, and the option falls back to its default. The two update
// defaults are adjacent literals, which join only while UPDATE_FOLDER is a macro for a literal.
const StrOpt kStrings[] = {
    {A, "Datenordner", &TOptLokal::Datenordner, ""},
    {A, "Druckformateordner", &TOptLokal::Druckformateordner, ""},
    {A, "ScreenLayoutsordner", &TOptLokal::ScreenLayoutsordner, ""},
    {A, "Vantryordner", &TOptLokal::Vantryordner, ""},
    {A, "VertretungsArchivdatei", &TOptLokal::VertretungsArchivdatei, ""},
    {A, "VPlanHtmlOrdner", &TOptLokal::VPlanHtmlOrdner, ""},
    {A, "HtmlVIndexDatei", &TOptLokal::HtmlVIndexDatei, "index.html"},
    {A, "Startdatei", &TOptLokal::Startdatei, ""},
    {A, "StartdateiTesseraGlance", &TOptLokal::StartdateiTesseraGlance, ""},
    {A, "Jahrgang", &TOptLokal::Jahrgang, ""},
    {A, "AutoUpdatePackage", &TOptLokal::AutoUpdatePackage, UPDATE_FOLDER "Tessera.updateinfo"},
    {A, "AutoUpdatePackageGlance", &TOptLokal::AutoUpdatePackageGlance,
     UPDATE_FOLDER "TesseraGlance.updateinfo"},
    {A, "Sprache", &TOptLokal::Sprache, ""},
    {A, "StandardPflichtstunden", &TOptLokal::StandardPflichtstunden, "24"},
    {"Datenaustausch", "Import", &TOptLokal::Import, ""},
    {"Datenaustausch", "Export", &TOptLokal::Export, ""},
    {"Glance", "GlanceContentName", &TOptLokal::GlanceContentName, ""},
    {"Glance", "InfodateiName", &TOptLokal::InfodateiName, ""},
};

// The bool fields have no initializer in the class, so a new one needs a row here to get a value
// from Load.
const BoolOpt kBools[] = {
    {A, "LetzteDateiMerken", &TOptLokal::LetzteDateiMerken, false},
    {A, "WillkommenFenster", &TOptLokal::WillkommenFenster, true},
    {A, "Backup", &TOptLokal::Backup, true},
    {A, "AutoSicherung", &TOptLokal::AutoSicherung, false},
    {A, "NeuLaden", &TOptLokal::NeuLaden, false},
    {A, "ShareWarning", &TOptLokal::ShareWarning, true},
    {A, "AutoUpdate", &TOptLokal::AutoUpdate, false},
    {A, "AutoUpdateGlance", &TOptLokal::AutoUpdateGlance, false},
    {A, "BriskGlance", &TOptLokal::BriskGlance, false},
    {A, "SyncKestrel5", &TOptLokal::SyncKestrel5, true},
    {A, "FVantry synchronisieren", &TOptLokal::FVantrySynchronisieren, false},
    {A, "WindowsSpracheUebernehmen", &TOptLokal::WindowsSpracheUebernehmen, true},
    {A, "ProtokollSichern", &TOptLokal::ProtokollSichern, false},
    {A, "GrossKleinschreibung", &TOptLokal::GrossKleinschreibung, false},
    {A, "ImmerEditierbar", &TOptLokal::ImmerEditierbar, true},
    {A, "TauschMarkieren", &TOptLokal::TauschMarkieren, true},
    {A, "MoeglichMarkieren", &TOptLokal::MoeglichMarkieren, true},
    {A, "MoeglichBesetztMarkieren", &TOptLokal::MoeglichBesetztMarkieren, true},
    {A, "WarnungFachMehrfach", &TOptLokal::WarnungFachMehrfach, false},
    {A, "PlanHoeheMerken", &TOptLokal::PlanHoeheMerken, true},
    {A, "Abteilungen ausblenden", &TOptLokal::AbteilungenAusblenden, false},
    {A, "Perioden ausblenden", &TOptLokal::PeriodenAusblenden, false},
    {A, "Gebäude ausblenden", &TOptLokal::GebaeudeAusblenden, false},
    {A, "Terminblöcke", &TOptLokal::Terminbloecke, false},
    {A, "Ohne Raum", &TOptLokal::OhneRaum, false},
    {A, "GrosseSchaltflaechen", &TOptLokal::GrosseSchaltflaechen, true},
    {A, "VInfos", &TOptLokal::VInfos, false},
    {A, "UVZeileAnfuegen", &TOptLokal::UVZeileAnfuegen, true},
    {"Vertretungsplan", "ArchivierenNichtFragen", &TOptLokal::ArchivierenNichtFragen, false},
    {"Vertretungsplan", "HeuteMorgen", &TOptLokal::HeuteMorgen, false},
    {"Glance", "VPlanZeilenwechsel", &TOptLokal::VPlanZeilenwechsel, false},
    {"Glance", "StandVisible", &TOptLokal::StandVisible, false},
    {"Glance", "KonferenzlisteUnsichtbar", &TOptLokal::KonferenzlisteUnsichtbar, false},
    {"Glance", "KlassenlehrerlisteUnsichtbar", &TOptLokal::KlassenlehrerlisteUnsichtbar, false},
    {"Glance", "LehrerplaeneUnsichtbar", &TOptLokal::LehrerplaeneUnsichtbar, false},
    {"Glance", "AufsichtsvertretungenUnsichtbar", &TOptLokal::AufsichtsvertretungenUnsichtbar, false},
    {"Glance", "InfodateiNeuladen", &TOptLokal::InfodateiNeuladen, false},
    {"Glance", "InfozeileAnzeigen", &TOptLokal::InfozeileAnzeigen, false},
    {"Kursplan", "NurOberstufe", &TOptLokal::NurOberstufe, true},
    {"Arbeitsfenster", "UnverplantfensterDocked", &TOptLokal::UnverplantfensterDocked, true},
    {"Arbeitsfenster", "Zusatzplänefenster", &TOptLokal::ZusatzplaeneFenster, false},
    {"Arbeitsfenster", "Veranstaltungsdetailfenster", &TOptLokal::Veranstaltungsdetailfenster, false},
    {"Arbeitsfenster", "Zuordnungsfenster", &TOptLokal::Zuordnungsfenster, false},
    {"LehrerLangname", "Titel", &TOptLokal::LehrerLangnameTitel, true},
    {"LehrerLangname", "Anrede", &TOptLokal::LehrerLangnameAnrede, false},
    {"Farben", "UseTextComplementColor", &TOptLokal::UseTextComplementColor, true},
};

#define SP "Farben\\Stundenplan"
#define PD "PlanDruckenDlg"
// As with the bools, these fields get their first value through their row. Colours are stored as
// signed decimal numbers like the rest. A value name has to be unique only within its section:
// "VInfos" is a bool under "Allgemein" and a colour under "Farben\Stundenplan".
const IntOpt kInts[] = {
    {A, "MRUDateienAnzahl", &TOptLokal::MRUDateienAnzahl, 9},
    {A, "AutoIntervall", &TOptLokal::AutoIntervall, 10},
    {A, "StdSichtbarGlanceDefault", &TOptLokal::StdSichtbarGlanceDefault, 10},
    {A, "ProtokollLänge", &TOptLokal::ProtokollLaenge, 100},
    {A, "PlanWeite", &TOptLokal::PlanWeite, 600},
    {A, "VLWeite", &TOptLokal::VLWeite, 1000},
    {A, "PlanVLWeite", &TOptLokal::PlanVLWeite, 1000},
    {A, "PlanHoehe", &TOptLokal::PlanHoehe, 500},
    {A, "PlanFontSize", &TOptLokal::PlanFontSize, 8},
    {A, "Standard-Zeitschiene", &TOptLokal::StandardZeitschiene, 0},
    {A, "TerminblockSize", &TOptLokal::TerminblockSize, 1},
    {A, "TageVorziehbar", &TOptLokal::TageVorziehbar, 14},
    {A, "KursSpaltenMin", &TOptLokal::KursSpaltenMin, 10},
    {"Vertretungsplan", "TageDavor", &TOptLokal::TageDavor, 0},
    {"Vertretungsplan", "TageDanach", &TOptLokal::TageDanach, 14},
    {"Vertretungsplan", "VPlanDefaultDruckformat", &TOptLokal::VPlanDefaultDruckformat, 0},
    {"Glance", "VPlanPlusTage", &TOptLokal::VPlanPlusTage, 3},
    {"Glance", "VPlanZeilenwechselIntervall", &TOptLokal::VPlanZeilenwechselIntervall, 1},
    {"Glance", "GlanceContentType", &TOptLokal::GlanceContentType, 0},
    {"Glance", "FontSize", &TOptLokal::GlanceFontSize, 8},
    {"Glance", "MinChangesVisible", &TOptLokal::MinChangesVisible, 0},
    {"Glance", "StandDisplay", &TOptLokal::StandDisplay, 0},
    {"Kursplan", "Schuelerfenster Fach-Spaltenweite", &TOptLokal::SchuelerfensterFachSpaltenweite, 40},
    {"LehrerLangname", "Name", &TOptLokal::LehrerLangnameArt, 0},
    {"Farben", "Blockungsmatrix", &TOptLokal::FarbeBlockungsmatrix, 12632256},
    {"Farben\\Infozeile", "Hintergrund", &TOptLokal::InfozeileHintergrund, 255},
    {"Farben\\Infozeile", "Text", &TOptLokal::InfozeileText, 16777215},
    {SP, "Text", &TOptLokal::StundenplanText, 0},
    {SP, "Gesetzt", &TOptLokal::StundenplanGesetzt, 16777215},
    {SP, "Gesperrt", &TOptLokal::StundenplanGesperrt, 14342874},
    {SP, "Korrespondierend", &TOptLokal::StundenplanKorrespondierend, 16711680},
    {SP, "Hintergrund", &TOptLokal::StundenplanHintergrund, kButtonFace},
    {SP, "NN", &TOptLokal::StundenplanNN, 255},
    {SP, "Cursor", &TOptLokal::StundenplanCursor, 16711680},
    {SP, "Moeglich", &TOptLokal::StundenplanMoeglich, 8454143},
    {SP, "VInfos", &TOptLokal::StundenplanVInfos, 255},
    {SP, "Übersichtseintrag", &TOptLokal::StundenplanUebersichtseintrag, 11322574},
    {SP, "Wochenende", &TOptLokal::StundenplanWochenende, 16770790},
    {SP, "Frei", &TOptLokal::StundenplanFrei, 16760767},
    {SP, "Ferien", &TOptLokal::StundenplanFerien, 16637868},
    {SP, "Feiertage", &TOptLokal::StundenplanFeiertage, 11180246},
    {SP, "Ereignis", &TOptLokal::StundenplanEreignis, 11908607},
    {SP, "Positionsmarkierung", &TOptLokal::StundenplanPositionsmarkierung, 255},
    {SP, "Terminmarkierung", &TOptLokal::StundenplanTerminmarkierung, 16711680},
    {SP, "Aufsichten", &TOptLokal::StundenplanAufsichten, 8454016},
    {"Farben\\VPlan", "Vollständig", &TOptLokal::VPlanVollstaendig, 12639424},
    {PD, "WocheVon", &TOptLokal::WocheVon, -1},
    {PD, "WocheBis", &TOptLokal::WocheBis, -1},
    {PD, "Abteilung", &TOptLokal::Abteilung, 0},
    {PD, "DruckformatIndexKlassen", &TOptLokal::DruckformatIndexKlassen, 0},
    {PD, "DruckformatIndexLehrer", &TOptLokal::DruckformatIndexLehrer, 0},
    {PD, "DruckformatIndexRaeume", &TOptLokal::DruckformatIndexRaeume, 0},
    {PD, "DruckformatIndexFaecher", &TOptLokal::DruckformatIndexFaecher, 0},
    {PD, "HTMLFormatIndexKlassen", &TOptLokal::HTMLFormatIndexKlassen, 0},
    {PD, "HTMLFormatIndexLehrer", &TOptLokal::HTMLFormatIndexLehrer, 0},
    {PD, "HTMLFormatIndexRaeume", &TOptLokal::HTMLFormatIndexRaeume, 0},
    {PD, "HTMLFormatIndexFaecher", &TOptLokal::HTMLFormatIndexFaecher, 0},
};
#undef A
#undef SP
#undef PD

// Default short names for Fachstatus[0] to Fachstatus[4]. Each is also a code in
// StandardFachstatusCodes; GetFachstatusFont compares exactly, so a default spelled differently
// from its code would leave that state without its font.
const char* kFachstatusKuerzel[5] = {"Wahlb", "WahlPF", "ZusatzK", "3PF", "4PF"};

TOptFont font(const char* name, int32_t size, int32_t colour) {
  TOptFont f;
  f.Name = name;
  f.Groesse = size;
  f.Farbe = colour;
  return f;
}

struct FontSlot {
  std::string subkey;
  TOptFont def;
};

// A template so that Load, on a mutable object, gets TOptFont* and Save, a const method, gets
// const TOptFont*; the decltype below yields the right one. The pointers lead into o itself, so
// the list must not outlive it.
template <class Self>
auto fontSlots(Self& o) {
  using Ptr = decltype(&o.GlanceDisplayFont);
  std::vector<std::pair<FontSlot, Ptr>> slots;
  slots.push_back({{"Glance\\DisplayFont", font("Tahoma", 8, -16777208)}, &o.GlanceDisplayFont});
  // The subkeys count from 1: Fachstatus[0] is stored under "Fachstatus\Font1", Fachstatus[4]
  // under "Fachstatus\Font5".
  for (int i = 0; i < 5; ++i) {
    TOptFont f = font("Tahoma", 8, -16777208);
    f.Unterstrichen = true;
    slots.push_back({{"Fachstatus\\Font" + std::to_string(i + 1), f}, &o.Fachstatus[i].Font});
  }
  TOptFont bold = font("Tahoma", 8, -16777208);
  bold.Fett = true;
  slots.push_back({{"Schriftarten\\Jahrgangsübergreifende Blockungen", bold},
                   &o.JahrgangsuebergreifendeBlockungen});
  slots.push_back({{"Schriftarten\\Spezielle Unterrichtsarten", font("Tahoma", 7, 16711680)},
                   &o.SpezielleUnterrichtsarten});
  return slots;
}

// A section may hold a backslash itself and then lies deeper: "Farben\Infozeile" is "Infozeile"
// below "Farben" below the options key.
std::string key(const std::string& section) {
  return std::string(TOptLokal::OptionenKey) + "\\" + section;
}

// Only string values count: a value of another type reads as missing.
class OptionReader {
 public:
  explicit OptionReader(const Registry& r) : r_(r) {}
  // Only a missing value brings the default. A stored empty string comes back empty, so an option
  // whose default has text, such as "index.html", can be cleared for good.
  std::string Str(const std::string& k, const char* name, const std::string& def) const {
    return r_.ReadString(HKEY_CURRENT_USER, k, name).value_or(def);
  }
  int32_t Int(const std::string& k, const char* name, int32_t def) const {
    auto text = r_.ReadString(HKEY_CURRENT_USER, k, name);
    int32_t v;
    // v is read only after a successful conversion; a missing text and one that is no number both
    // give the default.
    return text && zeitlib::TryStrToInt(*text, v) ? v : def;
  }
  bool Bool(const std::string& k, const char* name, bool def) const {
    // Goes through the integer form: "0" is false, another number is true, and text that is no
    // number gives the default, passed on as 1 or 0.
    return Int(k, name, def ? 1 : 0) != 0;
  }

 private:
  const Registry& r_;
};

// Numbers go in as text because OptionReader accepts string values only; one stored as an integer
// would read as missing at the next start.
void writeInt(Registry& r, const std::string& k, const char* name, int32_t v) {
  r.WriteString(HKEY_CURRENT_USER, k, name, std::to_string(v));
}
void writeBool(Registry& r, const std::string& k, const char* name, bool v) {
  r.WriteString(HKEY_CURRENT_USER, k, name, v ? "1" : "0");
}

}  // namespace

// The product folders are read once, here. Neither Load nor Save touches kestrel_, so a later
// change of the folders shows only in a new instance.
TOptLokal::TOptLokal(Registry& registry)
    : registry_(registry), kestrel_(KestrelPfade::Lesen(registry)) {
  for (int i = 0; i < 5; ++i) Fachstatus[i].Kuerzel = kFachstatusKuerzel[i];
  // Has to come before Load: the options key lies below the first section checked, so outdated
  // values must be reset before they are read.
  CheckRegVersion(registry_);
  Load();
}

// Options are written whether changed or not. After the first run the defaults are therefore
// stored values, and a new default in the tables reaches only users who have no value yet.
TOptLokal::~TOptLokal() { Save(); }

// A section with no stamp, another number or unreadable text is erased and stamped anew. The stamp
// makes the next start skip it, so its contents are reset once and not at each start.
void TOptLokal::CheckRegVersion(Registry& registry) {
  static const char* sections[] = {"Tessera 5",   "Tessera 5 B", "Tessera 5 A",
                                   "Tessera 5 C", "Tessera 5 L", "Tessera 5 S"};
  const std::string root = "Software\\Orvane Software";
  registry.CreateKey(HKEY_CURRENT_USER, root);
  for (const char* section : sections) {
    std::string k = root + "\\" + section;
    // The settings stores may keep "RegVer" as an integer value: it counts just the same.
    auto value = registry.Read(HKEY_CURRENT_USER, k, "RegVer");
    int32_t version = 0;
    // The type is tested first because std::get throws on the wrong one. Text that does not
    // convert sets version back to 0, whatever the attempt left in it, and so leads to the reset.
    if (value && std::holds_alternative<int32_t>(*value))
      version = std::get<int32_t>(*value);
    else if (value && std::holds_alternative<std::string>(*value) &&
             !zeitlib::TryStrToInt(std::get<std::string>(*value), version))
      version = 0;
    if (version == 7) continue;
    // Erase first, stamp second: the stamp lives in the erased key and would go with it the other
    // way round.
    registry.EraseKey(HKEY_CURRENT_USER, k);
    registry.WriteString(HKEY_CURRENT_USER, k, "RegVer", "7");
  }
}

void TOptLokal::Load() {
  OptionReader in(registry_);
  for (const auto& o : kStrings) this->*o.field = in.Str(key(o.section), o.key, o.def);
  for (const auto& o : kBools) this->*o.field = in.Bool(key(o.section), o.key, o.def);
  for (const auto& o : kInts) this->*o.field = in.Int(key(o.section), o.key, o.def);
  // The password has no row in kStrings because it must pass through UnscrambleText here and
  // ScrambleText in Save; a plain row would store it in the clear.
  GlancePassword = TEigenschaft::UnscrambleText(in.Str(key("Glance"), "Password", ""));
  for (int i = 0; i < 5; ++i) {
    // Fachstatus[0] reads "Kuerzel1". Save builds the same names, so both have to change together.
    std::string name = "Kuerzel" + std::to_string(i + 1);
    Fachstatus[i].Kuerzel = in.Str(key("Fachstatus"), name.c_str(), kFachstatusKuerzel[i]);
  }
  // Each part of a font falls back by itself: with only "Fett" stored, name, size and colour still
  // come from slot.def. The value names are written out again in Save and must match there. f is a
  // pointer into this object, so the assignments reach the real fields.
  for (auto& [slot, f] : fontSlots(*this)) {
    std::string k = key(slot.subkey);
    f->Name = in.Str(k, "Name", slot.def.Name);
    f->Groesse = in.Int(k, "Größe", slot.def.Groesse);
    f->Farbe = in.Int(k, "Farbe", slot.def.Farbe);
    f->Fett = in.Bool(k, "Fett", slot.def.Fett);
    f->Kursiv = in.Bool(k, "Kursiv", slot.def.Kursiv);
    f->Unterstrichen = in.Bool(k, "Unterstrichen", slot.def.Unterstrichen);
    f->Durchgestrichen = in.Bool(k, "Durchgestrichen", slot.def.Durchgestrichen);
  }
}

void TOptLokal::Save() const {
  Registry& r = registry_;
  for (const auto& o : kStrings) r.WriteString(HKEY_CURRENT_USER, key(o.section), o.key, this->*o.field);
  for (const auto& o : kBools) writeBool(r, key(o.section), o.key, this->*o.field);
  for (const auto& o : kInts) writeInt(r, key(o.section), o.key, this->*o.field);
  r.WriteString(HKEY_CURRENT_USER, key("Glance"), "Password",
                TEigenschaft::ScrambleText(GlancePassword));
  for (int i = 0; i < 5; ++i) {
    std::string name = "Kuerzel" + std::to_string(i + 1);
    r.WriteString(HKEY_CURRENT_USER, key("Fachstatus"), name, Fachstatus[i].Kuerzel);
  }
  for (const auto& [slot, f] : fontSlots(*this)) {
    std::string k = key(slot.subkey);
    r.WriteString(HKEY_CURRENT_USER, k, "Name", f->Name);
    writeInt(r, k, "Größe", f->Groesse);
    writeBool(r, k, "Fett", f->Fett);
    writeBool(r, k, "Kursiv", f->Kursiv);
    writeBool(r, k, "Unterstrichen", f->Unterstrichen);
    writeBool(r, k, "Durchgestrichen", f->Durchgestrichen);
    writeInt(r, k, "Farbe", f->Farbe);
  }
}

// The result points into this object: it is valid as long as the options instance, and a later
// Load changes the font behind it in place.
const TOptFont* TOptLokal::GetFachstatusFont(const std::string& kuerzel) const {
  // Without this test an empty short name would match an entry whose own short name is empty.
  if (kuerzel.empty()) return nullptr;
  for (const auto& f : Fachstatus)
    if (f.Kuerzel == kuerzel) return &f.Font;
  return nullptr;
}

std::string TOptLokal::GetSyncProgramm() const {
  return SyncKestrel5 ? KestrelPfade::Verbinden(kestrel_.Version5Ordner, "KestrelSDTFSync.exe")
                      : KestrelPfade::Verbinden(kestrel_.Version6Ordner,
                                                "KestrelSDTFTessera5Sync.exe");
}

}  // namespace tessera
