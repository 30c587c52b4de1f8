// The screen layouts: for each kind of plan on screen, in which text row of a lesson cell each
// piece of information stands, with which font and alignment. Read at start-up from the
// screen-layout file "Tessera.tsf" beside the programs; never written by them.
#pragma once

#include <string>
#include <vector>

#include "foundation/controls/pluscontrols.h"
#include "planprint/druckfont.h"
#include "planprint/druckformate.h"
#include "planprint/formatcollection.h"

namespace tessera {

class TOptLokal;

namespace names {
inline constexpr const char* const Alignment[] = {"taLeftJustify", "taRightJustify", "taCenter"};
}

// One label of a lesson cell. Assign copies alignment, font and row; the name stays.
class TLabelInfo : public TFormatPersistent {
 public:
  const char* ClassName() const override { return "TLabelInfo"; }
  void Assign(const TFormatPersistent& source) override;

  TLabelInfo(int32_t line, std::string name) : Line(line), Name(std::move(name)) {}

  TAlignment Alignment = taLeftJustify;
  TFormatFont Font{"Tahoma", 8};
  int32_t Line;  // 1-based text row; 0 or less leaves the row to the grid
  std::string Name;

  template <class V> void VisitProperties(V& v) {
    v.Enum("Alignment", Alignment, names::Alignment);
    v.Font("Font", Font);
    v.Int("Line", Line);
    v.String("Name", Name);
  }
};

// The nine labels of one plan kind.
class TScreenPlanLayout : public TFormatPersistent {
 public:
  const char* ClassName() const override { return "TScreenPlanLayout"; }
  void Assign(const TFormatPersistent& source) override;

  TScreenPlanLayout() = default;
  TScreenPlanLayout(const TScreenPlanLayout&) = delete;
  TScreenPlanLayout& operator=(const TScreenPlanLayout&) = delete;

  TLabelInfo LehrerKuerzel{2, msg::InfoLehrerKuerzel};
  TLabelInfo KlassenKuerzel{3, msg::InfoKlasseKuerzel};
  TLabelInfo RaumKuerzel{4, msg::InfoRaumKuerzel};
  TLabelInfo FachKuerzel{1, msg::InfoFachKuerzel};
  TLabelInfo Blocknummer{0, msg::InfoBlocknummer};
  TLabelInfo VeranstaltungsNr{0, msg::InfoVeranstaltungsnr};
  TLabelInfo Wochen{0, msg::InfoWochen};
  TLabelInfo Periode{0, msg::InfoPeriode};
  TLabelInfo Bemerkung{0, msg::InfoBemerkung};

  template <class V> void VisitProperties(V& v) {
    v.Object("LehrerKuerzel", LehrerKuerzel);
    v.Object("KlassenKuerzel", KlassenKuerzel);
    v.Object("RaumKuerzel", RaumKuerzel);
    v.Object("FachKuerzel", FachKuerzel);
    v.Object("Blocknummer", Blocknummer);
    v.Object("VeranstaltungsNr", VeranstaltungsNr);
    v.Object("Wochen", Wochen);
    v.Object("Periode", Periode);
    v.Object("Bemerkung", Bemerkung);
  }
};

// Item 0 serves class plans, 1 teacher plans, 2 room plans, 3 every other kind.
class TScreenPlanLayouts : public TFormatCollection<TScreenPlanLayout> {
 public:
  // Appends four default layouts.
  void AddDefaults();
};

class TScreenLayouts : public TFormatPersistent {
 public:
  const char* ClassName() const override { return "TScreenLayouts"; }
  void Assign(const TFormatPersistent& source) override;

  TScreenLayouts() = default;
  TScreenLayouts(const TScreenLayouts&) = delete;
  TScreenLayouts& operator=(const TScreenLayouts&) = default;
  TScreenLayouts& operator=(TScreenLayouts&&) noexcept = default;

  bool Vorhanden = false;
  TScreenPlanLayouts Glance;
  TScreenPlanLayouts Standard;
  TScreenPlanLayouts VPlan;

  // False when the file does not exist. A damaged file raises EReadError naming it and leaves
  // this tree as it was: the file is read whole into a fresh tree first.
  bool LoadFromFile(const std::string& fileName);
  // The start-up load from the installation folder. Without a readable file every set holds
  // the four default layouts (a damaged file still raises its error after that).
  bool LoadDefault(TOptLokal& options);

  std::vector<uint8_t> ToBytes() const;
  void FromBytes(const std::vector<uint8_t>& bytes);

  template <class V> void VisitProperties(V& v) {
    v.Bool("Vorhanden", Vorhanden);
    v.Collection("Glance", Glance);
    v.Collection("Standard", Standard);
    v.Collection("VPlan", VPlan);
  }
};

TScreenLayouts& ScreenLayouts();
extern std::string ScreenLayoutsDatei;

}  // namespace tessera
