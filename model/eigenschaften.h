// The properties of a plan: who saved it, week definition, planning periods, the time grid of
// lessons and supervisions, display settings, course-size presets, title, comment, designations.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "model/zeittypen.h"

namespace tessera {

class TReader;
class TWriter;
template <class R>
class FieldTable;

// One position of the day grid.
struct TRowInfo {
  int32_t Start = 0;  // minutes after midnight
  int32_t Ende = 0;
  uint8_t Doppelstunde = 0;
  uint8_t Reserviert = 0;
  int32_t Trennlinie = 0;  // colour of the separator under the position, 0 = none
};

// A coloured line drawn at a sub-row of the plan grids.
struct TMarkLine {
  int32_t Position = 1;
  int32_t Einheit = 1;
  int32_t Farbe = 255;
};

// Texts of old plan files that belong to the key directories; the plan loader hands them on.
struct TAltSchluesseldaten {
  bool StandardRaumarten = false;       // create the default room kinds
  bool StandardSchluessel = false;      // create default lesson kinds, subject states, reasons
  bool HatUnterrichtsarten = false;     // the two lists below replace the lesson kinds/states
  std::vector<std::string> Unterrichtsarten;  // "code;short name"
  std::vector<std::string> Fachstatus;
};

class TEigenschaft {
 public:
  TEigenschaft();

  // Reads the section of a plan file of format version `version`; refuses a grid that
  // cannot be computed with (zero lengths, missing row infos) with EReadError.
  void LoadFromReader(TReader& reader, int version);
  void SaveToWriter(TWriter& writer) const;
  // The section's fields by format version; the tests encode old versions with it.
  static const FieldTable<TEigenschaft>& Fields();

  void CheckDates();

  // Day grid.
  void SetPositionenProTag(int32_t n);
  int32_t GetPositionStart(int32_t i) const;
  int32_t GetPositionEnde(int32_t i) const;
  void SetPositionStart(int32_t i, int32_t minuten);
  void SetPositionEnde(int32_t i, int32_t minuten);
  bool GetDoppelstunde(int32_t i) const;
  void SetDoppelstunde(int32_t i, bool flag);
  int32_t GetTrennlinie(int32_t i) const;
  void SetTrennlinie(int32_t i, int32_t farbe);
  int32_t GetEinheitenProTag() const { return StdProTag * EinheitenProStd; }
  int32_t GetTagesEinheiten() const { return GetEinheitenProTag(); }
  void ResetPositionszeiten();
  void FillPositionszeiten();

  // Supervision grid.
  void FillAufsichtszeiten();
  void SetAufsichtsbeginn(int32_t minuten);

  // Mark lines.
  const TMarkLine& GetMarkLine(int32_t i) const;
  int32_t GetMarkLineCount() const { return static_cast<int32_t>(MarkLines.size()); }
  void InsertMarkLine(int32_t i);
  void AddMarkLine(int32_t position, int32_t einheit, int32_t farbe);
  void DeleteMarkLine(int32_t i);
  void DeleteFirstMarkLine();

  void SetKommentar(const std::vector<std::string>& lines) { Kommentar = lines; }

  // Weeks.
  int32_t GetTageProWoche() const;
  void SetWocheAktiv(int32_t n, bool aktiv);
  bool IsWocheAktiv(int32_t n) const;
  int32_t GetWochenAnzahl() const;

  // Presets of the time-grid dialog.
  void SetRaster45Minuten();
  void SetRasterHochschule();
  void SetRaster10Minuten();
  void SetRaster15Minuten();
  void SetRaster5Minuten();

  // The write password is kept only as a salted hash; the field holds that hash.
  void SetSchreibkennwort(const std::string& kennwort);
  bool CheckSchreibkennwort(const std::string& kennwort) const;
  bool HatSchreibkennwort() const { return !Schreibkennwort.empty(); }

  static void FillStandardBezeichnungen(std::vector<std::string>& list);

  // Per-character shift of the stored identity and password texts (Windows-1252 codes).
  static std::string ScrambleText(const std::string& text);
  static std::string UnscrambleText(const std::string& text);

  std::string UserName, UserSite;
  std::string ProgrammVersion, ProgrammDatum;
  std::string Schreibkennwort;  // salted hash, see SetSchreibkennwort
  uint8_t VonWochentag = 1, BisWochentag = 6;
  TDateTime ZeitraumVon, ZeitraumBis, GueltigVon, GueltigBis;
  TDateTime Geaendert = 0;
  int32_t VormittagBis = 6;
  int32_t MinutenProStd = 45, EinheitenProStd = 1, StdProTag = 0, Stundenbeginn = 1,
          ErsteSpalte = 0;
  int32_t AufsichtPosDauer = 15, AufsichtEinheitenProPos = 1, AufsichtTagPos = 3,
          AufsichtPos1 = 1, AufsichtSpalte1 = 0;
  std::vector<int32_t> Aufsichtsbeginn, Aufsichtsende;
  uint8_t Zeitdauer = 0;
  bool MitWochenbezug = false;
  TWochenMaske Wochenmaske = 0;
  float Wochenanzahl = 40;
  bool SollWochenbezogen = false;
  int32_t StdSichtbar = 8;
  int32_t Nachkommastellen = 0;
  bool MitWertfaktoren = false;
  std::string Titel;
  std::vector<std::string> Kommentar;
  bool KommentarAnzeigen = true;
  int32_t KursMin = 5, KursMax = 25, KursDurch = 15;
  int32_t GKMin = 5, GKMax = 25, GKDurch = 15;
  int32_t LKMin = 5, LKMax = 25, LKDurch = 15;
  std::vector<TRowInfo> RowInfos;
  std::vector<TMarkLine> MarkLines;
  int32_t Terminfarbe = 0, Farbanzeige = 0;
  std::vector<std::string> Bezeichnungen;
  int32_t MinutenProAnzeigeStd = 45;
  bool Lehrersymbole = true, Pausenaufsichten = true;
  std::string Skript1, Skript2, Skript3;
  bool KursMerkmalUebernehmen = true;
  int32_t UVID = -1;
  bool NeueSollberechnung = false;

  // What an old file said about key directories; filled by LoadFromReader.
  TAltSchluesseldaten AltSchluesseldaten;

  // Fields without a meaning today, kept so that a save writes back what was read.
  struct Reserviert {
    uint8_t Byte1 = 0;
    std::array<uint8_t, 8> Zeitraum{};
    std::array<uint8_t, 2> Bytes2{};
    double Gleitwert = 1.0;
    std::array<uint8_t, 2> NachMerkmal{};
    std::string Text1 = "*";
    uint8_t Byte2 = 0;
    std::array<uint8_t, 12> Block12{};
    std::array<uint8_t, 22> Block22{0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 0, 1, 1, 2, 0, 6};
    std::array<uint8_t, 12> Werte12{10, 0, 0, 0, 10, 0, 0, 0, 0, 0, 0, 0};
    std::array<uint8_t, 20> Block20{};
    std::string Text2;
    int32_t Feld = 8;
    bool Schalter = false;
  } Reserve;
};

// The shift of the stored identity and password texts; it must never change, or stored files
// and registry values can no longer be read.
inline constexpr int ScrambleShift = 19;

}  // namespace tessera
