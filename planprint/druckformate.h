// The print formats of the planners: the timetable, HTML timetable and lesson-list formats the
// user defines, and the fixed formats of every list and HTML page the programs produce. The
// whole tree is stored in the print-format file "Tessera.tpf" as one property list.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/core/colors.h"
#include "planprint/druckfont.h"
#include "planprint/formatcollection.h"
#include "planprint/lumentypes.h"

namespace tessera {

class TEigenschaft;
class TOptLokal;

// Enumerations, stored by the names below.
enum TPlanLayoutTyp : uint8_t { ptGesamtplanTageLinks, ptGesamtplanTageOben, ptEinzelplan,
                                ptWochengesamtplan, ptWocheneinzelplan,
                                ptGesamtplanTageObenStdLinks };
enum TDruckformatTyp : uint8_t { dftKlassenplan, dftLehrerplan, dftRaumplan, dftFachplan,
                                 dftSchuelerplan };
enum TSeitenausrichtung : uint8_t { saVorgabe, saHochformat, saQuerformat };
enum TBlockausrichtung : uint8_t { baVertikal, baHorizontal };
enum THtmlAlignment : uint8_t { htmlLeft, htmlCenter, htmlRight };
enum TInhaltName : uint8_t { ihName, ihKuerzel };
enum TTerminAngabe : uint8_t { taLehrerKuerzel, taLehrerLangname, taKlasseKuerzel,
                               taKlasseLangname, taRaumKuerzel, taRaumLangname, taFachKuerzel,
                               taFachLangname, taBlocknummer, taVeranstaltungsNr, taWochen,
                               taPeriode, taBemerkung, taSchuelerAnzahl };
inline constexpr int TerminAngabeCount = 14;

enum TPlanDruckformatOption : uint8_t {
  pdoGanzeBlockungenDrucken, pdoKlasseninfosDrucken, pdoZeitangabenDrucken,
  pdoBezeichnungDrucken, pdoKuerzelBezeichnungDrucken, pdoBlockZusammenfassen,
  pdoZeitBeginnEndeDrucken, pdoTagestrennlinie, pdoSperrungenDrucken,
  pdoPositionenNichtDrucken, pdoZellenuebergreifend, pdoAufsichtenDrucken, pdoKuerzelDrucken,
  pdoLangnameDrucken, pdoZusatzinfosDrucken, pdoNurUnterrichtstage
};
enum TVASpalte : uint8_t { vasRest, vasNr, vasBlock, vasKlasse, vasLehrer, vasFach, vasRaum,
                           vasRaeume, vasSoll, vasDauerW, vasDauerJ, vasSchueler, vasSchiene,
                           vasPeriode, vasTermine, vasWochen, vasBemerkung };
enum TVESpalte : uint8_t { vesDatum, vesTag, vesPos, vesLehrer, vesFach, vesRaum, vesKlasse,
                           vesVLehrer, vesVFach, vesVRaum, vesVLehrerart, vesVQualitaet,
                           vesMerkmal, vesInfo };

// Sets are bit masks, bit n for element n.
using TPlanDruckformatOptionen = uint32_t;
using TVASpalten = uint32_t;
using TVESpalten = uint32_t;
template <class E>
constexpr uint32_t SetOf(E e) { return 1u << static_cast<unsigned>(e); }
template <class E>
constexpr bool InSet(uint32_t set, E e) { return (set & SetOf(e)) != 0; }
template <class E>
constexpr void SetElement(uint32_t& set, E e, bool on) {
  set = on ? (set | SetOf(e)) : (set & ~SetOf(e));
}

// A position number, 0 .. 1440.
using TPos = uint16_t;
inline constexpr int MaxPos = 1440;

// Every substitution-list column but the substitute's kind and qualification.
inline constexpr TVESpalten DefaultVESpalten = 0x33FF;

namespace names {
inline constexpr const char* const HorzAlignment[] = {"haLeft", "haCenter", "haRight"};
inline constexpr const char* const PlanLayoutTyp[] = {
    "ptGesamtplanTageLinks", "ptGesamtplanTageOben", "ptEinzelplan", "ptWochengesamtplan",
    "ptWocheneinzelplan", "ptGesamtplanTageObenStdLinks"};
inline constexpr const char* const DruckformatTyp[] = {"dftKlassenplan", "dftLehrerplan",
                                                       "dftRaumplan", "dftFachplan",
                                                       "dftSchuelerplan"};
inline constexpr const char* const Seitenausrichtung[] = {"saVorgabe", "saHochformat",
                                                          "saQuerformat"};
inline constexpr const char* const Blockausrichtung[] = {"baVertikal", "baHorizontal"};
inline constexpr const char* const HtmlAlignment[] = {"htmlLeft", "htmlCenter", "htmlRight"};
inline constexpr const char* const InhaltName[] = {"ihName", "ihKuerzel"};
inline constexpr const char* const TerminAngabe[] = {
    "taLehrerKuerzel", "taLehrerLangname", "taKlasseKuerzel", "taKlasseLangname",
    "taRaumKuerzel", "taRaumLangname", "taFachKuerzel", "taFachLangname", "taBlocknummer",
    "taVeranstaltungsNr", "taWochen", "taPeriode", "taBemerkung", "taSchuelerAnzahl"};
inline constexpr const char* const PlanDruckformatOption[] = {
    "pdoGanzeBlockungenDrucken", "pdoKlasseninfosDrucken", "pdoZeitangabenDrucken",
    "pdoBezeichnungDrucken", "pdoKuerzelBezeichnungDrucken", "pdoBlockZusammenfassen",
    "pdoZeitBeginnEndeDrucken", "pdoTagestrennlinie", "pdoSperrungenDrucken",
    "pdoPositionenNichtDrucken", "pdoZellenuebergreifend", "pdoAufsichtenDrucken",
    "pdoKuerzelDrucken", "pdoLangnameDrucken", "pdoZusatzinfosDrucken",
    "pdoNurUnterrichtstage"};
inline constexpr const char* const VASpalte[] = {
    "vasRest", "vasNr", "vasBlock", "vasKlasse", "vasLehrer", "vasFach", "vasRaum", "vasRaeume",
    "vasSoll", "vasDauerW", "vasDauerJ", "vasSchueler", "vasSchiene", "vasPeriode",
    "vasTermine", "vasWochen", "vasBemerkung"};
inline constexpr const char* const VESpalte[] = {
    "vesDatum", "vesTag", "vesPos", "vesLehrer", "vesFach", "vesRaum", "vesKlasse",
    "vesVLehrer", "vesVFach", "vesVRaum", "vesVLehrerart", "vesVQualitaet", "vesMerkmal",
    "vesInfo"};
}  // namespace names

// The root of every format class: Assign copies the stored fields of a source of the same
// class, takes the common part from a sibling, and refuses anything else.
class TFormatPersistent {
 public:
  virtual ~TFormatPersistent() = default;
  virtual const char* ClassName() const = 0;
  // EConvertError "… kann nicht zu … zugewiesen werden" at this level.
  virtual void Assign(const TFormatPersistent& source);

 protected:
  TFormatPersistent() = default;
  TFormatPersistent(const TFormatPersistent&) = default;
  TFormatPersistent& operator=(const TFormatPersistent&) = default;
  TFormatPersistent(TFormatPersistent&&) = default;
  TFormatPersistent& operator=(TFormatPersistent&&) = default;
};

// Assign for a class whose every stored field is a member: copies the whole object when the
// source is of class C, else hands on to Base.
#define TESSERA_FORMAT_CLASS(C, Base)                                            \
 public:                                                                        \
  const char* ClassName() const override { return #C; }                         \
  void Assign(const TFormatPersistent& source) override {                       \
    if (auto* same = dynamic_cast<const C*>(&source)) {                         \
      if (same != this) *this = *same;                                          \
    } else {                                                                    \
      Base::Assign(source);                                                     \
    }                                                                           \
  }

// Page margins in tenths of a millimetre.
class TSeitenraender : public TFormatPersistent {
  TESSERA_FORMAT_CLASS(TSeitenraender, TFormatPersistent)
  int32_t LinkerRand = 200, RechterRand = 100, ObererRand = 100, UntererRand = 100;

  template <class V> void VisitProperties(V& v) {
    v.Int("LinkerRand", LinkerRand);
    v.Int("RechterRand", RechterRand);
    v.Int("ObererRand", ObererRand);
    v.Int("UntererRand", UntererRand);
  }
};

// A text line: a header, a footer or a comment.
class TInfozeile : public TFormatPersistent {
  TESSERA_FORMAT_CLASS(TInfozeile, TFormatPersistent)
  TInfozeile() = default;
  explicit TInfozeile(std::string text) : Text(std::move(text)) {}
  TlumenHorzAlignment Ausrichtung = haLeft;
  TFormatFont Schriftart{"Arial", 8};
  std::string Text;

  template <class V> void VisitProperties(V& v) {
    v.Enum("Ausrichtung", Ausrichtung, names::HorzAlignment);
    v.Font("Schriftart", Schriftart);
    v.String("Text", Text);
  }
};

// Look of one part of a printed plan: legend, position column, title.
class TElementLayout : public TFormatPersistent {
  TESSERA_FORMAT_CLASS(TElementLayout, TFormatPersistent)
  TlumenHorzAlignment Ausrichtung = haLeft;
  TColor Hintergrund = clWhite;
  TFormatFont Schriftart{"Arial", 8};

  template <class V> void VisitProperties(V& v) {
    v.Enum("Ausrichtung", Ausrichtung, names::HorzAlignment);
    v.Color("Hintergrund", Hintergrund);
    v.Font("Schriftart", Schriftart);
  }
};

// The day headers.
class TTageLayout : public TElementLayout {
  TESSERA_FORMAT_CLASS(TTageLayout, TElementLayout)
  TTageLayout();
  bool TageLangnamen = false;
  std::vector<std::string> Bezeichnungen;  // Monday first

  template <class V> void VisitProperties(V& v) {
    TElementLayout::VisitProperties(v);
    v.Bool("TageLangnamen", TageLangnamen);
    v.Strings("Bezeichnungen", Bezeichnungen);
  }
};

class TTerminLayout;

// One info field inside a lesson cell. Its caption and owner are not stored and not copied.
class TTerminInfoLayout : public TFormatPersistent {
 public:
  const char* ClassName() const override { return "TTerminInfoLayout"; }
  void Assign(const TFormatPersistent& source) override;

  TTerminInfoLayout(TTerminLayout* owner, std::string caption)
      : caption_(std::move(caption)), owner_(owner) {}
  TTerminInfoLayout(const TTerminInfoLayout&) = delete;
  TTerminInfoLayout& operator=(const TTerminInfoLayout& other);

  const std::string& Caption() const { return caption_; }
  TTerminLayout* Owner() const { return owner_; }

  TlumenHorzAlignment Ausrichtung = haLeft;
  int32_t Breite = 10;
  int32_t Hoehe = 0;
  bool Sichtbar = false;
  TFormatFont Schriftart{"Arial", 8};
  int32_t XPos = 0;
  int32_t YPos = 0;

  template <class V> void VisitProperties(V& v) {
    v.Enum("Ausrichtung", Ausrichtung, names::HorzAlignment);
    v.Int("Breite", Breite);
    v.Int("Hoehe", Hoehe);
    v.Bool("Sichtbar", Sichtbar);
    v.Font("Schriftart", Schriftart);
    v.Int("XPos", XPos);
    v.Int("YPos", YPos);
  }

 private:
  std::string caption_;
  TTerminLayout* owner_;
};

// Content and look of a lesson cell: one info field per TTerminAngabe, in its order.
class TTerminLayout : public TFormatPersistent {
 public:
  const char* ClassName() const override { return "TTerminLayout"; }
  void Assign(const TFormatPersistent& source) override;

  TTerminLayout();
  TTerminLayout(const TTerminLayout&) = delete;
  TTerminLayout& operator=(const TTerminLayout&) = default;

  TTerminInfoLayout LehrerKuerzel{this, "Lehrer - Kürzel"};
  TTerminInfoLayout LehrerLangname{this, "Lehrer - Langname"};
  TTerminInfoLayout KlasseKuerzel{this, "Klasse - Kürzel"};
  TTerminInfoLayout KlasseLangname{this, "Klasse - Bemerkung"};
  TTerminInfoLayout RaumKuerzel{this, "Raum - Kürzel"};
  TTerminInfoLayout RaumLangname{this, "Raum - Langname"};
  TTerminInfoLayout FachKuerzel{this, "Fach - Kürzel"};
  TTerminInfoLayout FachLangname{this, "Fach - Langname"};
  TTerminInfoLayout Blocknummer{this, "Blocknummer"};
  TTerminInfoLayout VeranstaltungsNr{this, "Veranstaltungsnr"};
  TTerminInfoLayout Wochen{this, "Wochen"};
  TTerminInfoLayout Periode{this, "Periode"};
  TTerminInfoLayout Bemerkung{this, "Bemerkung"};
  TTerminInfoLayout SchuelerAnzahl{this, "Studentenanzahl"};
  TColor LeerTerminfarbe = 14803425;
  TColor Hintergrund = clWhite;
  bool HintergrundAusPlan = false;
  int32_t Hoehe = 20;
  int32_t Breite = 30;

  // The info field of a TTerminAngabe value.
  TTerminInfoLayout& Info(TTerminAngabe angabe);
  const TTerminInfoLayout& Info(TTerminAngabe angabe) const;

  template <class V> void VisitProperties(V& v) {
    v.Object("LehrerKuerzel", LehrerKuerzel);
    v.Object("LehrerLangname", LehrerLangname);
    v.Object("KlasseKuerzel", KlasseKuerzel);
    v.Object("KlasseLangname", KlasseLangname);
    v.Object("RaumKuerzel", RaumKuerzel);
    v.Object("RaumLangname", RaumLangname);
    v.Object("FachKuerzel", FachKuerzel);
    v.Object("FachLangname", FachLangname);
    v.Object("Blocknummer", Blocknummer);
    v.Object("VeranstaltungsNr", VeranstaltungsNr);
    v.Object("Wochen", Wochen);
    v.Object("Periode", Periode);
    v.Object("Bemerkung", Bemerkung);
    v.Object("SchuelerAnzahl", SchuelerAnzahl);
    v.Color("LeerTerminfarbe", LeerTerminfarbe);
    v.Color("Hintergrund", Hintergrund);
    v.Bool("HintergrundAusPlan", HintergrundAusPlan);
    v.Int("Hoehe", Hoehe);
    v.Int("Breite", Breite);
  }
};

// Layout of a printed timetable.
class TPlanLayout : public TFormatPersistent {
 public:
  const char* ClassName() const override { return "TPlanLayout"; }
  void Assign(const TFormatPersistent& source) override;

  TPlanLayout() = default;
  TPlanLayout(const TPlanLayout&) = delete;
  TPlanLayout& operator=(const TPlanLayout&) = default;

  TElementLayout Legende;
  TPlanLayoutTyp PlanTyp = ptEinzelplan;
  TElementLayout Positionen;
  TTageLayout Tage;
  TTerminLayout Termine;
  TElementLayout Ueberschrift;

  template <class V> void VisitProperties(V& v) {
    v.Object("Legende", Legende);
    v.Enum("PlanTyp", PlanTyp, names::PlanLayoutTyp);
    v.Object("Positionen", Positionen);
    v.Object("Tage", Tage);
    v.Object("Termine", Termine);
    v.Object("Ueberschrift", Ueberschrift);
  }
};

// The common part of a timetable print format and an HTML timetable format.
class TPlanBasisFormat : public TFormatPersistent {
 public:
  const char* ClassName() const override { return "TPlanBasisFormat"; }
  void Assign(const TFormatPersistent& source) override;

  std::string Name = "Neues Format";
  TDruckformatTyp Typ = dftKlassenplan;
  TInfozeile Bemerkung;
  TPlanDruckformatOptionen Optionen = 0;
  uint8_t TagVon = 0;
  uint8_t TagBis = 5;
  TPos PosVon = 1;
  TPos PosBis = 16;
  TPos PosMin = 10;
  TPos PositionenZusammenfassen = 1;
  bool BezVerwenden = false;
  std::vector<std::string> Bezeichnungen;  // line i labels position i+1
  TFormatFont AufsichtenSchriftart{"Arial", 8};
  TColor AufsichtHintergrundFarbe = 8454143;

  // The label of a position (1-based): "%d." counted from the plan's first position number,
  // or the own label when own labels are on and that line is not empty.
  std::string GetPositionsBezeichnung(int position, const TEigenschaft& eigenschaft) const;
  std::string GetPositionsBezeichnung(int position, int stundenbeginn) const;

  template <class V> void VisitProperties(V& v) {
    v.String("Name", Name);
    v.Enum("Typ", Typ, names::DruckformatTyp);
    v.Object("Bemerkung", Bemerkung);
    v.Set("Optionen", Optionen, names::PlanDruckformatOption);
    v.UInt8("TagVon", TagVon);
    v.UInt8("TagBis", TagBis);
    v.Pos("PosVon", PosVon);
    v.Pos("PosBis", PosBis);
    v.Pos("PosMin", PosMin);
    v.Pos("PositionenZusammenfassen", PositionenZusammenfassen);
    v.Bool("BezVerwenden", BezVerwenden);
    v.Strings("Bezeichnungen", Bezeichnungen);
    v.Font("AufsichtenSchriftart", AufsichtenSchriftart);
    v.Color("AufsichtHintergrundFarbe", AufsichtHintergrundFarbe);
  }

 protected:
  TPlanBasisFormat() = default;
  TPlanBasisFormat(const TPlanBasisFormat&) = default;
  TPlanBasisFormat& operator=(const TPlanBasisFormat&) = default;
};

// One timetable print format.
class TPlanDruckformat : public TPlanBasisFormat {
 public:
  const char* ClassName() const override { return "TPlanDruckformat"; }
  void Assign(const TFormatPersistent& source) override;

  TPlanDruckformat() = default;
  TPlanDruckformat(const TPlanDruckformat&) = delete;
  TPlanDruckformat& operator=(const TPlanDruckformat&) = default;

  TSeitenausrichtung Seitenausrichtung = saVorgabe;
  TSeitenraender Seitenraender;
  TInfozeile Kopfzeile;
  TInfozeile Fusszeile;
  TPos MittagNachPos = 6;
  TColor Sperrungenfarbe = clSilver;
  int32_t TrennlinienIntervall = 0;
  TColor Trennlinienfarbe = clBlue;
  TColor TagesTrennlinienfarbe = clBlue;
  TBlockausrichtung Blockausrichtung = baHorizontal;
  int32_t BlockungselementeMin = 1;
  int32_t BlockungselementeMax = 4;
  TPlanLayout PlanLayout;
  std::string VADruckformat;
  bool LehrerSollBerechnung = false;

  template <class V> void VisitProperties(V& v) {
    TPlanBasisFormat::VisitProperties(v);
    v.Enum("Seitenausrichtung", Seitenausrichtung, names::Seitenausrichtung);
    v.Object("Seitenraender", Seitenraender);
    v.Object("Kopfzeile", Kopfzeile);
    v.Object("Fusszeile", Fusszeile);
    v.Pos("MittagNachPos", MittagNachPos);
    v.Color("Sperrungenfarbe", Sperrungenfarbe);
    v.Int("TrennlinienIntervall", TrennlinienIntervall);
    v.Color("Trennlinienfarbe", Trennlinienfarbe);
    v.Color("TagesTrennlinienfarbe", TagesTrennlinienfarbe);
    v.Enum("Blockausrichtung", Blockausrichtung, names::Blockausrichtung);
    v.Int("BlockungselementeMin", BlockungselementeMin);
    v.Int("BlockungselementeMax", BlockungselementeMax);
    v.Object("PlanLayout", PlanLayout);
    v.String("VADruckformat", VADruckformat);
    v.Bool("LehrerSollBerechnung", LehrerSollBerechnung);
  }
};

// One column of the lesson entry of an HTML timetable.
class THtmlPlanEintrag : public TFormatPersistent {
  TESSERA_FORMAT_CLASS(THtmlPlanEintrag, TFormatPersistent)
  THtmlPlanEintrag() = default;
  THtmlPlanEintrag(TTerminAngabe content, int32_t width) : Content(content), Width(width) {}
  TTerminAngabe Content = taFachKuerzel;
  int32_t Width = 0;
  bool Zeilenwechsel = false;

  template <class V> void VisitProperties(V& v) {
    v.Enum("Content", Content, names::TerminAngabe);
    v.Int("Width", Width);
    v.Bool("Zeilenwechsel", Zeilenwechsel);
  }
};

using THtmlPlanEintraege = TFormatCollection<THtmlPlanEintrag>;

// The four entries a new HTML timetable format starts with.
void AddDefaultHtmlEintraege(THtmlPlanEintraege& eintraege, int upTo);

// One HTML timetable format.
class TPlanHTMLformat : public TPlanBasisFormat {
 public:
  const char* ClassName() const override { return "TPlanHTMLformat"; }
  void Assign(const TFormatPersistent& source) override;

  TPlanHTMLformat();
  TPlanHTMLformat(const TPlanHTMLformat&) = delete;
  TPlanHTMLformat& operator=(const TPlanHTMLformat&) = default;

  std::string SelectLink = "Auswahl";
  std::string NextLink = "Nächster";
  std::string PrevLink = "Vorheriger";
  std::string WochenLink = "Kalenderwochen";
  std::string IndexUeberschrift = "Index";
  std::string IndexBemerkung;
  TColor HintergrundFarbe = 16764108;
  TColor SperrungenFarbe = 16764108;
  TColor TageStundenFarbe = 16751001;
  TColor EintragFarbe = clWhite;
  TColor RahmenFarbe = clWhite;
  THtmlPlanEintraege Eintraege;
  bool Bildschirmfarben = true;
  int32_t PositionsWeite = 50;
  int32_t TagesWeite = 100;
  std::string HeaderFont = "Tahoma";
  THtmlAlignment HeaderAlignment = htmlLeft;
  int32_t HeaderFontSize = 16;
  std::string DefaultFont = "Tahoma";
  int32_t DefaultFontSize = 12;
  THtmlAlignment TitleAlignment = htmlRight;
  bool MitDatum = true;
  bool MitUhrzeit = false;
  bool FlatStyle = false;
  std::string BemerkungFont = "Tahoma";
  THtmlAlignment BemerkungAlignment = htmlLeft;
  int32_t BemerkungFontSize = 12;
  bool TageLangnamen = false;
  bool KuerzelAlsDateiname = false;

  template <class V> void VisitProperties(V& v) {
    TPlanBasisFormat::VisitProperties(v);
    v.String("SelectLink", SelectLink);
    v.String("NextLink", NextLink);
    v.String("PrevLink", PrevLink);
    v.String("WochenLink", WochenLink);
    v.String("IndexUeberschrift", IndexUeberschrift);
    v.String("IndexBemerkung", IndexBemerkung);
    v.Color("HintergrundFarbe", HintergrundFarbe);
    v.Color("SperrungenFarbe", SperrungenFarbe);
    v.Color("TageStundenFarbe", TageStundenFarbe);
    v.Color("EintragFarbe", EintragFarbe);
    v.Color("RahmenFarbe", RahmenFarbe);
    v.Collection("Eintraege", Eintraege);
    v.Bool("Bildschirmfarben", Bildschirmfarben);
    v.Int("PositionsWeite", PositionsWeite);
    v.Int("TagesWeite", TagesWeite);
    v.String("HeaderFont", HeaderFont);
    v.Enum("HeaderAlignment", HeaderAlignment, names::HtmlAlignment);
    v.Int("HeaderFontSize", HeaderFontSize);
    v.String("DefaultFont", DefaultFont);
    v.Int("DefaultFontSize", DefaultFontSize);
    v.Enum("TitleAlignment", TitleAlignment, names::HtmlAlignment);
    v.Bool("MitDatum", MitDatum);
    v.Bool("MitUhrzeit", MitUhrzeit);
    v.Bool("FlatStyle", FlatStyle);
    v.String("BemerkungFont", BemerkungFont);
    v.Enum("BemerkungAlignment", BemerkungAlignment, names::HtmlAlignment);
    v.Int("BemerkungFontSize", BemerkungFontSize);
    v.Bool("TageLangnamen", TageLangnamen);
    v.Bool("KuerzelAlsDateiname", KuerzelAlsDateiname);
  }
};

// One lesson-list print format.
class TVAListeDruckformat : public TFormatPersistent {
  TESSERA_FORMAT_CLASS(TVAListeDruckformat, TFormatPersistent)
  TInfozeile Bemerkung;
  TFormatFont Detailbereich{"Arial", 8};
  TInfozeile Fusszeile;
  TInfozeile Kopfzeile;
  std::string Name = "Neues Format";
  TSeitenausrichtung Seitenausrichtung = saVorgabe;
  TSeitenraender Seitenraender;
  TVASpalten Spalten = 0;
  TFormatFont Ueberschrift{"Arial", 10, fsBold};

  template <class V> void VisitProperties(V& v) {
    v.Object("Bemerkung", Bemerkung);
    v.Font("Detailbereich", Detailbereich);
    v.Object("Fusszeile", Fusszeile);
    v.Object("Kopfzeile", Kopfzeile);
    v.String("Name", Name);
    v.Enum("Seitenausrichtung", Seitenausrichtung, names::Seitenausrichtung);
    v.Object("Seitenraender", Seitenraender);
    v.Set("Spalten", Spalten, names::VASpalte);
    v.Font("Ueberschrift", Ueberschrift);
  }
};

// The print format of one fixed list.
class TListeDruckformat : public TFormatPersistent {
  TESSERA_FORMAT_CLASS(TListeDruckformat, TFormatPersistent)
  explicit TListeDruckformat(std::string name) : Name(std::move(name)) {}
  std::string Name;
  bool NeueSeite = false;
  TFormatFont Ueberschrift{"Arial", 10, fsBold};
  TFormatFont Detailbereich{"Arial", 8};
  TSeitenausrichtung Seitenausrichtung = saVorgabe;
  TSeitenraender Seitenraender;
  TInfozeile Kopfzeile;
  TInfozeile Fusszeile;
  TInfozeile Bemerkung;

  template <class V> void VisitProperties(V& v) {
    v.String("Name", Name);
    v.Bool("NeueSeite", NeueSeite);
    v.Font("Ueberschrift", Ueberschrift);
    v.Font("Detailbereich", Detailbereich);
    v.Enum("Seitenausrichtung", Seitenausrichtung, names::Seitenausrichtung);
    v.Object("Seitenraender", Seitenraender);
    v.Object("Kopfzeile", Kopfzeile);
    v.Object("Fusszeile", Fusszeile);
    v.Object("Bemerkung", Bemerkung);
  }
};

// The print format of a substitution list.
class TVListeDruckformat : public TListeDruckformat {
  TESSERA_FORMAT_CLASS(TVListeDruckformat, TListeDruckformat)
  explicit TVListeDruckformat(std::string name) : TListeDruckformat(std::move(name)) {}
  TVESpalten Spalten = DefaultVESpalten;
  TInhaltName InhaltVLehrer = ihName;
  TInhaltName InhaltLehrer = ihKuerzel;
  bool FehlendeLehrerAnzeigen = true;
  bool FehlendeKlassenAnzeigen = true;
  TInfozeile FehlendeLehrer{"Fehlende Lehrer"};
  TInfozeile FehlendeKlassen{"Fehlende Klassen"};

  template <class V> void VisitProperties(V& v) {
    TListeDruckformat::VisitProperties(v);
    v.Set("Spalten", Spalten, names::VESpalte);
    v.Enum("InhaltVLehrer", InhaltVLehrer, names::InhaltName);
    v.Enum("InhaltLehrer", InhaltLehrer, names::InhaltName);
    v.Bool("FehlendeLehrerAnzeigen", FehlendeLehrerAnzeigen);
    v.Bool("FehlendeKlassenAnzeigen", FehlendeKlassenAnzeigen);
    v.Object("FehlendeLehrer", FehlendeLehrer);
    v.Object("FehlendeKlassen", FehlendeKlassen);
  }
};

// The HTML format of a substitution list.
class TVertretungsHTMLformat : public TFormatPersistent {
  TESSERA_FORMAT_CLASS(TVertretungsHTMLformat, TFormatPersistent)
  explicit TVertretungsHTMLformat(std::string name) : Name(std::move(name)) {}
  std::string SelectLink;
  std::string IndexUeberschrift = "Index";
  std::string IndexBemerkung;
  bool AufteilungAufBildschirme = false;
  bool LoopNextDay = false;
  int32_t MaxVZeilen = 12;
  int32_t MaxVZeilenDelay = 6;
  TColor HintergrundFarbe = 16764108;
  TColor HeaderFarbe = 16751001;
  std::string HeaderFont = "Tahoma";
  int32_t HeaderFontSize = 18;
  std::string DefaultFont = "Tahoma";
  int32_t DefaultFontSize = 12;
  std::string BemerkungFont = "Tahoma";
  THtmlAlignment BemerkungAlignment = htmlLeft;
  int32_t BemerkungFontSize = 12;
  TInfozeile Bemerkung;
  std::string Name;
  TVESpalten Spalten = DefaultVESpalten;
  TInhaltName InhaltVLehrer = ihName;
  TInhaltName InhaltLehrer = ihKuerzel;
  THtmlAlignment TitleAlignment = htmlRight;
  bool MitDatum = true;
  bool MitUhrzeit = false;
  bool FehlendeLehrerAnzeigen = true;
  bool FehlendeKlassenAnzeigen = true;
  TInfozeile FehlendeLehrer{"Fehlende Lehrer"};
  TInfozeile FehlendeKlassen{"Fehlende Klassen"};

  template <class V> void VisitProperties(V& v) {
    v.String("SelectLink", SelectLink);
    v.String("IndexUeberschrift", IndexUeberschrift);
    v.String("IndexBemerkung", IndexBemerkung);
    v.Bool("AufteilungAufBildschirme", AufteilungAufBildschirme);
    v.Bool("LoopNextDay", LoopNextDay);
    v.Int("MaxVZeilen", MaxVZeilen);
    v.Int("MaxVZeilenDelay", MaxVZeilenDelay);
    v.Color("HintergrundFarbe", HintergrundFarbe);
    v.Color("HeaderFarbe", HeaderFarbe);
    v.String("HeaderFont", HeaderFont);
    v.Int("HeaderFontSize", HeaderFontSize);
    v.String("DefaultFont", DefaultFont);
    v.Int("DefaultFontSize", DefaultFontSize);
    v.String("BemerkungFont", BemerkungFont);
    v.Enum("BemerkungAlignment", BemerkungAlignment, names::HtmlAlignment);
    v.Int("BemerkungFontSize", BemerkungFontSize);
    v.Object("Bemerkung", Bemerkung);
    v.String("Name", Name);
    v.Set("Spalten", Spalten, names::VESpalte);
    v.Enum("InhaltVLehrer", InhaltVLehrer, names::InhaltName);
    v.Enum("InhaltLehrer", InhaltLehrer, names::InhaltName);
    v.Enum("TitleAlignment", TitleAlignment, names::HtmlAlignment);
    v.Bool("MitDatum", MitDatum);
    v.Bool("MitUhrzeit", MitUhrzeit);
    v.Bool("FehlendeLehrerAnzeigen", FehlendeLehrerAnzeigen);
    v.Bool("FehlendeKlassenAnzeigen", FehlendeKlassenAnzeigen);
    v.Object("FehlendeLehrer", FehlendeLehrer);
    v.Object("FehlendeKlassen", FehlendeKlassen);
  }
};

using TPlanDruckformate = TFormatCollection<TPlanDruckformat>;
using TPlanHTMLFormate = TFormatCollection<TPlanHTMLformat>;
using TVAListeDruckformate = TFormatCollection<TVAListeDruckformat>;

// The root: three lists of the user's formats and the 21 fixed formats.
class TDruckformate : public TFormatPersistent {
 public:
  const char* ClassName() const override { return "TDruckformate"; }
  void Assign(const TFormatPersistent& source) override;

  TDruckformate() = default;
  TDruckformate(const TDruckformate&) = delete;
  TDruckformate& operator=(const TDruckformate&) = default;
  TDruckformate& operator=(TDruckformate&&) noexcept = default;

  bool Vorhanden = false;
  TPlanDruckformate Stundenplaene;
  TPlanHTMLFormate HtmlPlaene;
  TVAListeDruckformate VAListen;
  TListeDruckformat Konferenzliste{"Konferenzliste"};
  TListeDruckformat Klassenlehrerliste{"Klassenlehrerliste"};
  TListeDruckformat LehrerSollIstSchluessel{"Lehrer-Soll-Ist-Schlüssel"};
  TListeDruckformat LehrerSollIstVergleich{"Lehrer-Soll-Ist-Vergleich"};
  TListeDruckformat FachSollIstVergleich{"Fach-Soll-Ist-Vergleich"};
  TListeDruckformat Schuelerliste{"Schülerliste"};
  TListeDruckformat Kursliste{"Liste der Kurse"};
  TListeDruckformat Stammdatenliste{"Stammdatenliste"};
  TListeDruckformat Aufsichtsplan{"Aufsichtsplan"};
  TVListeDruckformat Klassenvertretungen{"Klassenvertretungen"};
  TVListeDruckformat Lehrervertretungen{"Lehrervertretungen"};
  TVListeDruckformat Tagesvertretungen{"Tagesvertretungen nach Stunden"};
  TVListeDruckformat TagesvertretungenLehrer{"Tagesvertretungen nach Lehrern"};
  TVListeDruckformat TagesvertretungenKlasse{"Tagesvertretungen nach Klassen"};
  TVListeDruckformat Vertretungslehrer{"Vertretungslehrer"};
  TVertretungsHTMLformat HTMLKlassenvertretungen{"Klassenvertretungen"};
  TVertretungsHTMLformat HTMLLehrervertretungen{"Lehrervertretungen"};
  TVertretungsHTMLformat HTMLTagesvertretungen{"Tagesvertretungen nach Stunden"};
  TVertretungsHTMLformat HTMLTagesvertretungenLehrer{"Tagesvertretungen nach Lehrern"};
  TVertretungsHTMLformat HTMLTagesvertretungenKlasse{"Tagesvertretungen nach Klassen"};
  TVertretungsHTMLformat HTMLVertretungslehrer{"Vertretungslehrer"};

  // False at once when the file does not exist. Otherwise the file is read whole into a fresh
  // tree, which replaces this one only when every byte was understood; a damaged file raises
  // EReadError naming the file and leaves this tree as it was.
  bool LoadFromFile(const std::string& fileName);
  // The start-up load: the folder of the option Druckformateordner, else the user's own
  // folder (which the option then names); while there is no file there, the one installed
  // beside the programs is read, and the first Save writes the user's own. Without a folder
  // for the user it raises EFCreateError with the message and changes nothing.
  bool LoadDefault(TOptLokal& options);
  // Writes the tree to DruckformateDatei through a temporary file renamed over the old one;
  // a bare file name is placed in the user's own folder first.
  void Save() const;
  void SaveToFile(const std::string& fileName) const;

  // The file's bytes.
  std::vector<uint8_t> ToBytes() const;
  // Reads the bytes into this tree as LoadFromFile reads a file (all or nothing).
  void FromBytes(const std::vector<uint8_t>& bytes);

  template <class V> void VisitProperties(V& v) {
    v.Bool("Vorhanden", Vorhanden);
    v.Collection("Stundenplaene", Stundenplaene);
    v.Collection("HtmlPlaene", HtmlPlaene);
    v.Collection("VAListen", VAListen);
    v.Object("Konferenzliste", Konferenzliste);
    v.Object("Klassenlehrerliste", Klassenlehrerliste);
    v.Object("LehrerSollIstSchluessel", LehrerSollIstSchluessel);
    v.Object("LehrerSollIstVergleich", LehrerSollIstVergleich);
    v.Object("FachSollIstVergleich", FachSollIstVergleich);
    v.Object("Schuelerliste", Schuelerliste);
    v.Object("Kursliste", Kursliste);
    v.Object("Stammdatenliste", Stammdatenliste);
    v.Object("Aufsichtsplan", Aufsichtsplan);
    v.Object("Klassenvertretungen", Klassenvertretungen);
    v.Object("Lehrervertretungen", Lehrervertretungen);
    v.Object("Tagesvertretungen", Tagesvertretungen);
    v.Object("TagesvertretungenLehrer", TagesvertretungenLehrer);
    v.Object("TagesvertretungenKlasse", TagesvertretungenKlasse);
    v.Object("Vertretungslehrer", Vertretungslehrer);
    v.Object("HTMLKlassenvertretungen", HTMLKlassenvertretungen);
    v.Object("HTMLLehrervertretungen", HTMLLehrervertretungen);
    v.Object("HTMLTagesvertretungen", HTMLTagesvertretungen);
    v.Object("HTMLTagesvertretungenLehrer", HTMLTagesvertretungenLehrer);
    v.Object("HTMLTagesvertretungenKlasse", HTMLTagesvertretungenKlasse);
    v.Object("HTMLVertretungslehrer", HTMLVertretungslehrer);
  }
};

// The program's print formats and the path of their file ("Tessera.tpf" until LoadDefault
// makes it a full path).
TDruckformate& Druckformate();
extern std::string DruckformateDatei;

// The folder where this user's own print formats are kept: $XDG_DATA_HOME/tessera when that
// is an absolute path, else .local/share/tessera in $HOME or, without it, in the home of the
// user's passwd entry. Without any home it raises EFCreateError with a message.
std::string UserFormatFolder();
std::string UserFormatFolder(std::string_view xdgDataHome, std::string_view home,
                             std::string_view passwdHome);

}  // namespace tessera
