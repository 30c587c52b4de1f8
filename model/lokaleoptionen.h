// The per-user options of all three programs, kept as strings in the user's registry under
// "Software\Orvane Software\Tessera 5\Optionen". The program creates one instance at start-up
// (which resets outdated keys and loads) and the instance writes itself back when it ends.
#pragma once

#include <cstdint>
#include <string>

#include "model/kestrel.h"

namespace tessera {

class Registry;

struct TOptFont {
  std::string Name = "Tahoma";
  int32_t Groesse = 8;
  int32_t Farbe = -16777208;  // window text
  bool Fett = false, Kursiv = false, Unterstrichen = false, Durchgestrichen = false;
  bool operator==(const TOptFont&) const = default;
};

struct TOptionsFachstatus {
  std::string Kuerzel;
  TOptFont Font;
};

class TOptLokal {
 public:
  static constexpr const char* OptionenKey = "Software\\Orvane Software\\Tessera 5\\Optionen";

  // Resets outdated keys, reads the product folders of the machine, then loads every option.
  explicit TOptLokal(tessera::Registry& registry);
  // Writes every option back.
  ~TOptLokal();
  TOptLokal(const TOptLokal&) = delete;
  TOptLokal& operator=(const TOptLokal&) = delete;

  // Erases each family key whose "RegVer" is not 7, and stamps it with 7.
  static void CheckRegVersion(tessera::Registry& registry);

  void Load();
  void Save() const;

  // The font of the first subject-status entry with exactly this short name; none otherwise.
  const TOptFont* GetFachstatusFont(const std::string& kuerzel) const;
  // The synchronisation tool of the chosen product version; empty when it is not installed.
  std::string GetSyncProgramm() const;

  // Allgemein: files, folders, start.
  std::string Datenordner, Druckformateordner, ScreenLayoutsordner, Vantryordner,
      VertretungsArchivdatei, VPlanHtmlOrdner, HtmlVIndexDatei, Startdatei,
      StartdateiTesseraGlance, Jahrgang, AutoUpdatePackage, AutoUpdatePackageGlance, Sprache;
  bool LetzteDateiMerken, WillkommenFenster, Backup, AutoSicherung, NeuLaden, ShareWarning,
      AutoUpdate, AutoUpdateGlance, BriskGlance, SyncKestrel5, FVantrySynchronisieren,
      WindowsSpracheUebernehmen, ProtokollSichern;
  int32_t MRUDateienAnzahl, AutoIntervall, StdSichtbarGlanceDefault, ProtokollLaenge;

  // Allgemein: editing and display.
  std::string StandardPflichtstunden;
  bool GrossKleinschreibung, ImmerEditierbar, TauschMarkieren, MoeglichMarkieren,
      MoeglichBesetztMarkieren, WarnungFachMehrfach, PlanHoeheMerken, AbteilungenAusblenden,
      PeriodenAusblenden, GebaeudeAusblenden, Terminbloecke, OhneRaum, GrosseSchaltflaechen,
      VInfos, UVZeileAnfuegen;
  int32_t PlanWeite, VLWeite, PlanVLWeite, PlanHoehe, PlanFontSize, StandardZeitschiene,
      TerminblockSize, TageVorziehbar, KursSpaltenMin;

  // Datenaustausch.
  std::string Import, Export;

  // Vertretungsplan.
  bool ArchivierenNichtFragen, HeuteMorgen;
  int32_t TageDavor, TageDanach, VPlanDefaultDruckformat;

  // Glance, the viewer product. The password is held in the clear, stored scrambled.
  int32_t VPlanPlusTage, VPlanZeilenwechselIntervall, GlanceContentType, GlanceFontSize,
      MinChangesVisible, StandDisplay;
  bool VPlanZeilenwechsel, StandVisible, KonferenzlisteUnsichtbar, KlassenlehrerlisteUnsichtbar,
      LehrerplaeneUnsichtbar, AufsichtsvertretungenUnsichtbar, InfodateiNeuladen,
      InfozeileAnzeigen;
  std::string GlanceContentName, GlancePassword, InfodateiName;
  TOptFont GlanceDisplayFont;

  // Kursplan and Arbeitsfenster.
  bool NurOberstufe, UnverplantfensterDocked, ZusatzplaeneFenster, Veranstaltungsdetailfenster,
      Zuordnungsfenster;
  int32_t SchuelerfensterFachSpaltenweite;

  // LehrerLangname.
  int32_t LehrerLangnameArt;
  bool LehrerLangnameTitel, LehrerLangnameAnrede;

  // Colours.
  bool UseTextComplementColor;
  int32_t FarbeBlockungsmatrix, InfozeileHintergrund, InfozeileText;
  int32_t StundenplanText, StundenplanGesetzt, StundenplanGesperrt, StundenplanKorrespondierend,
      StundenplanHintergrund, StundenplanNN, StundenplanCursor, StundenplanMoeglich,
      StundenplanVInfos, StundenplanUebersichtseintrag, StundenplanWochenende, StundenplanFrei,
      StundenplanFerien, StundenplanFeiertage, StundenplanEreignis,
      StundenplanPositionsmarkierung, StundenplanTerminmarkierung, StundenplanAufsichten;
  int32_t VPlanVollstaendig;

  // Fonts.
  TOptionsFachstatus Fachstatus[5];
  TOptFont JahrgangsuebergreifendeBlockungen, SpezielleUnterrichtsarten;

  // PlanDruckenDlg.
  int32_t WocheVon, WocheBis, Abteilung, DruckformatIndexKlassen, DruckformatIndexLehrer,
      DruckformatIndexRaeume, DruckformatIndexFaecher, HTMLFormatIndexKlassen,
      HTMLFormatIndexLehrer, HTMLFormatIndexRaeume, HTMLFormatIndexFaecher;

 private:
  tessera::Registry& registry_;
  KestrelPfade kestrel_;
};

}  // namespace tessera
