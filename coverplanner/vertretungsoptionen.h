// The form model of the substitution planner's options dialog: every value the dialog shows
// or passes through, read from the per-user options and the plan properties, and written back
// on OK. The dialog binds its controls to these fields.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace tessera {
class Registry;
class TEigenschaft;
class TOptLokal;
}  // namespace tessera

namespace tessera::coverdesk {

struct TVertretungsOptionen {
  // "Allgemein".
  bool AutoSicherung = false;
  int32_t AutoIntervall = 10;
  bool Backup = true;
  std::string Startdatei, Datenordner, Druckformateordner;
  int32_t MRUDateienAnzahl = 9;
  bool WillkommenFenster = true, ShareWarning = true, LetzteDateiMerken = false;
  // "Termineinträge": colours, the four plan settings, display.
  int32_t Text = 0, Gesetzt = 0, Gesperrt = 0, Korrespondierend = 0, Cursor = 0, Moeglich = 0,
          VInfosFarbe = 0, Uebersichtseintrag = 0, NN = 0, Aufsichten = 0;
  int32_t Terminfarbe = 0, Farbanzeige = 0;
  bool Lehrersymbole = true, Pausenaufsichten = true;
  bool VInfos = false;
  int32_t PlanFontSize = 8;
  bool UseTextComplementColor = true;
  // "Einstellungen".
  int32_t LehrerLangnameArt = 0;
  bool Anrede = false, Titel = true;
  bool SyncKestrel5 = true;
  // "Vertretungsplan".
  int32_t TageDanach = 14, TageDavor = 0;
  int32_t Positionsmarkierung = 0, Terminmarkierung = 0, Vollstaendig = 0;
  int32_t TageVorziehbar = 14;
  std::string Archivdatei;
  bool ArchivierenNichtFragen = false;
  // "Auto-Update".
  bool AutoUpdate = false;
  std::string AutoUpdatePackage;

  // The hidden tabs, passed through. "Planfenster":
  int32_t StandardZeitschiene = 0, TerminblockSize = 0, ProtokollLaenge = 0;
  bool Terminbloecke = false, ProtokollSichern = false, TauschMarkieren = false,
       MoeglichMarkieren = false, MoeglichBesetztMarkieren = false, PlanHoeheMerken = false;
  int32_t PlanWeite = 0, PlanHoehe = 0, VLWeite = 0, PlanVLWeite = 0;
  // "Vantry":
  std::string Vantryordner;
  bool VantrySynchronisieren = false;
  // "Ein-/Ausblenden":
  bool AbteilungenAusblenden = false, PeriodenAusblenden = false, GebaeudeAusblenden = false;
  // "Stammdatenfenster":
  std::string StandardPflichtstunden;
  bool GrossKleinschreibung = false, ImmerEditierbar = false;

  static TVertretungsOptionen Lesen(const TOptLokal& o, const TEigenschaft& e);
  // OK: every value back into options and plan, in memory.
  void Schreiben(TOptLokal& o, TEigenschaft& e) const;

  bool AutoIntervallEnabled() const { return AutoSicherung; }
  bool SynchronisierenEnabled() const { return !Vantryordner.empty(); }
};

// Spin ranges of the dialog.
struct TSpinBereich {
  int32_t Min, Max;
};
inline constexpr TSpinBereich AutoIntervallBereich{1, 99}, MRUBereich{0, 9},
    TageDanachBereich{1, 365}, TageDavorBereich{0, 365}, TageVorziehbarBereich{1, 365};

// The installation's default location of the update-info file: a value of the machine tree
// that the installation writes; none when it wrote none.
inline constexpr const char* UpdateInfoKey = "Software\\Orvane Software\\Tessera 5\\Optionen\\Allgemein";
std::optional<std::string> StandardUpdateInfo(const Registry& registry);

}  // namespace tessera::coverdesk
