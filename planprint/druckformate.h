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
#include "planprint/meldungen.h"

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

  // No stored fields of its own: where the fields of a class begin.
  template <class V> void VisitProperties(V&) {}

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

// The stored fields of a format class, each named once in a list of rows
//   X(kind, type, member, default, names of the enumeration or set)
// in the order of the file. The default may be left empty (the type's own); one with commas
// is written as a constructor call in parentheses. TESSERA_FORMAT_FIELDS declares the members
// and VisitProperties, which visits Base's fields first and then each row as
// v.kind("member", member, names).
// An empty default leaves the member without initializer: "{}" would zero a whole sub-object
// before its constructor runs.
#define TESSERA_FORMAT_INIT(...) __VA_OPT__({__VA_ARGS__})
#define TESSERA_FORMAT_MEMBER(kind, type, member, init, ...) \
  type member TESSERA_FORMAT_INIT(init);
#define TESSERA_FORMAT_VISIT(kind, type, member, init, ...) \
  v.kind(#member, member __VA_OPT__(, ) __VA_ARGS__);
#define TESSERA_FORMAT_FIELDS(Base, FIELDS)       \
 public:                                          \
  FIELDS(TESSERA_FORMAT_MEMBER)                   \
  template <class V> void VisitProperties(V& v) { \
    Base::VisitProperties(v);                     \
    FIELDS(TESSERA_FORMAT_VISIT)                  \
  }

// Page margins in tenths of a millimetre.
class TSeitenraender : public TFormatPersistent {
  TESSERA_FORMAT_CLASS(TSeitenraender, TFormatPersistent)
#define TESSERA_SEITENRAENDER_FIELDS(X) \
  X(Int, int32_t, LinkerRand, 200)      \
  X(Int, int32_t, RechterRand, 100)     \
  X(Int, int32_t, ObererRand, 100)      \
  X(Int, int32_t, UntererRand, 100)
  TESSERA_FORMAT_FIELDS(TFormatPersistent, TESSERA_SEITENRAENDER_FIELDS)
};

// A text line: a header, a footer or a comment.
class TInfozeile : public TFormatPersistent {
  TESSERA_FORMAT_CLASS(TInfozeile, TFormatPersistent)
  TInfozeile() = default;
  explicit TInfozeile(std::string text) : Text(std::move(text)) {}
#define TESSERA_INFOZEILE_FIELDS(X)                                       \
  X(Enum, TlumenHorzAlignment, Ausrichtung, haLeft, names::HorzAlignment) \
  X(Font, TFormatFont, Schriftart, TFormatFont("Arial", 8))               \
  X(String, std::string, Text, )
  TESSERA_FORMAT_FIELDS(TFormatPersistent, TESSERA_INFOZEILE_FIELDS)
};

// Look of one part of a printed plan: legend, position column, title.
class TElementLayout : public TFormatPersistent {
  TESSERA_FORMAT_CLASS(TElementLayout, TFormatPersistent)
#define TESSERA_ELEMENTLAYOUT_FIELDS(X)                                   \
  X(Enum, TlumenHorzAlignment, Ausrichtung, haLeft, names::HorzAlignment) \
  X(Color, TColor, Hintergrund, clWhite)                                  \
  X(Font, TFormatFont, Schriftart, TFormatFont("Arial", 8))
  TESSERA_FORMAT_FIELDS(TFormatPersistent, TESSERA_ELEMENTLAYOUT_FIELDS)
};

// The day headers.
class TTageLayout : public TElementLayout {
  TESSERA_FORMAT_CLASS(TTageLayout, TElementLayout)
  TTageLayout();
#define TESSERA_TAGELAYOUT_FIELDS(X)  \
  X(Bool, bool, TageLangnamen, false) \
  X(Strings, std::vector<std::string>, Bezeichnungen, /* Monday first */)
  TESSERA_FORMAT_FIELDS(TElementLayout, TESSERA_TAGELAYOUT_FIELDS)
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

#define TESSERA_TERMININFOLAYOUT_FIELDS(X)                                \
  X(Enum, TlumenHorzAlignment, Ausrichtung, haLeft, names::HorzAlignment) \
  X(Int, int32_t, Breite, 10)                                             \
  X(Int, int32_t, Hoehe, 0)                                               \
  X(Bool, bool, Sichtbar, false)                                          \
  X(Font, TFormatFont, Schriftart, TFormatFont("Arial", 8))               \
  X(Int, int32_t, XPos, 0)                                                \
  X(Int, int32_t, YPos, 0)
  TESSERA_FORMAT_FIELDS(TFormatPersistent, TESSERA_TERMININFOLAYOUT_FIELDS)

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

#define TESSERA_TERMINLAYOUT_FIELDS(X)                                                               \
  X(Object, TTerminInfoLayout, LehrerKuerzel, TTerminInfoLayout(this, msg::InfoLehrerKuerzel))       \
  X(Object, TTerminInfoLayout, LehrerLangname, TTerminInfoLayout(this, msg::InfoLehrerLangname))     \
  X(Object, TTerminInfoLayout, KlasseKuerzel, TTerminInfoLayout(this, msg::InfoKlasseKuerzel))       \
  X(Object, TTerminInfoLayout, KlasseLangname, TTerminInfoLayout(this, "Klasse - Bemerkung"))        \
  X(Object, TTerminInfoLayout, RaumKuerzel, TTerminInfoLayout(this, msg::InfoRaumKuerzel))           \
  X(Object, TTerminInfoLayout, RaumLangname, TTerminInfoLayout(this, msg::InfoRaumLangname))         \
  X(Object, TTerminInfoLayout, FachKuerzel, TTerminInfoLayout(this, msg::InfoFachKuerzel))           \
  X(Object, TTerminInfoLayout, FachLangname, TTerminInfoLayout(this, msg::InfoFachLangname))         \
  X(Object, TTerminInfoLayout, Blocknummer, TTerminInfoLayout(this, msg::InfoBlocknummer))           \
  X(Object, TTerminInfoLayout, VeranstaltungsNr, TTerminInfoLayout(this, msg::InfoVeranstaltungsnr)) \
  X(Object, TTerminInfoLayout, Wochen, TTerminInfoLayout(this, msg::InfoWochen))                     \
  X(Object, TTerminInfoLayout, Periode, TTerminInfoLayout(this, msg::InfoPeriode))                   \
  X(Object, TTerminInfoLayout, Bemerkung, TTerminInfoLayout(this, msg::InfoBemerkung))               \
  X(Object, TTerminInfoLayout, SchuelerAnzahl, TTerminInfoLayout(this, "Studentenanzahl"))           \
  X(Color, TColor, LeerTerminfarbe, 14803425)                                                        \
  X(Color, TColor, Hintergrund, clWhite)                                                             \
  X(Bool, bool, HintergrundAusPlan, false)                                                           \
  X(Int, int32_t, Hoehe, 20)                                                                         \
  X(Int, int32_t, Breite, 30)
  TESSERA_FORMAT_FIELDS(TFormatPersistent, TESSERA_TERMINLAYOUT_FIELDS)

  // The info field of a TTerminAngabe value.
  TTerminInfoLayout& Info(TTerminAngabe angabe);
  const TTerminInfoLayout& Info(TTerminAngabe angabe) const;
};

// Layout of a printed timetable.
class TPlanLayout : public TFormatPersistent {
 public:
  const char* ClassName() const override { return "TPlanLayout"; }
  void Assign(const TFormatPersistent& source) override;

  TPlanLayout() = default;
  TPlanLayout(const TPlanLayout&) = delete;
  TPlanLayout& operator=(const TPlanLayout&) = default;

#define TESSERA_PLANLAYOUT_FIELDS(X)                                   \
  X(Object, TElementLayout, Legende, )                                 \
  X(Enum, TPlanLayoutTyp, PlanTyp, ptEinzelplan, names::PlanLayoutTyp) \
  X(Object, TElementLayout, Positionen, )                              \
  X(Object, TTageLayout, Tage, )                                       \
  X(Object, TTerminLayout, Termine, )                                  \
  X(Object, TElementLayout, Ueberschrift, )
  TESSERA_FORMAT_FIELDS(TFormatPersistent, TESSERA_PLANLAYOUT_FIELDS)
};

// The common part of a timetable print format and an HTML timetable format.
class TPlanBasisFormat : public TFormatPersistent {
 public:
  const char* ClassName() const override { return "TPlanBasisFormat"; }
  void Assign(const TFormatPersistent& source) override;

#define TESSERA_PLANBASISFORMAT_FIELDS(X)                                               \
  X(String, std::string, Name, msg::NeuesFormat)                                        \
  X(Enum, TDruckformatTyp, Typ, dftKlassenplan, names::DruckformatTyp)                  \
  X(Object, TInfozeile, Bemerkung, )                                                    \
  X(Set, TPlanDruckformatOptionen, Optionen, 0, names::PlanDruckformatOption)           \
  X(UInt8, uint8_t, TagVon, 0)                                                          \
  X(UInt8, uint8_t, TagBis, 5)                                                          \
  X(Pos, TPos, PosVon, 1)                                                               \
  X(Pos, TPos, PosBis, 16)                                                              \
  X(Pos, TPos, PosMin, 10)                                                              \
  X(Pos, TPos, PositionenZusammenfassen, 1)                                             \
  X(Bool, bool, BezVerwenden, false)                                                    \
  X(Strings, std::vector<std::string>, Bezeichnungen, /* line i labels position i+1 */) \
  X(Font, TFormatFont, AufsichtenSchriftart, TFormatFont("Arial", 8))                   \
  X(Color, TColor, AufsichtHintergrundFarbe, 8454143)
  TESSERA_FORMAT_FIELDS(TFormatPersistent, TESSERA_PLANBASISFORMAT_FIELDS)

  // The label of a position (1-based): "%d." counted from the plan's first position number,
  // or the own label when own labels are on and that line is not empty.
  std::string GetPositionsBezeichnung(int position, const TEigenschaft& eigenschaft) const;
  std::string GetPositionsBezeichnung(int position, int stundenbeginn) const;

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

#define TESSERA_PLANDRUCKFORMAT_FIELDS(X)                                             \
  X(Enum, TSeitenausrichtung, Seitenausrichtung, saVorgabe, names::Seitenausrichtung) \
  X(Object, TSeitenraender, Seitenraender, )                                          \
  X(Object, TInfozeile, Kopfzeile, )                                                  \
  X(Object, TInfozeile, Fusszeile, )                                                  \
  X(Pos, TPos, MittagNachPos, 6)                                                      \
  X(Color, TColor, Sperrungenfarbe, clSilver)                                         \
  X(Int, int32_t, TrennlinienIntervall, 0)                                            \
  X(Color, TColor, Trennlinienfarbe, clBlue)                                          \
  X(Color, TColor, TagesTrennlinienfarbe, clBlue)                                     \
  X(Enum, TBlockausrichtung, Blockausrichtung, baHorizontal, names::Blockausrichtung) \
  X(Int, int32_t, BlockungselementeMin, 1)                                            \
  X(Int, int32_t, BlockungselementeMax, 4)                                            \
  X(Object, TPlanLayout, PlanLayout, )                                                \
  X(String, std::string, VADruckformat, )                                             \
  X(Bool, bool, LehrerSollBerechnung, false)
  TESSERA_FORMAT_FIELDS(TPlanBasisFormat, TESSERA_PLANDRUCKFORMAT_FIELDS)
};

// Values with which a new timetable format prints readable plans: cells of 3 x 1.2 cm with
// the course, the subject's name, the teacher and the room, whole day names, times beside
// the positions.
void SetDruckbareVorgaben(TPlanDruckformat& format);

// One column of the lesson entry of an HTML timetable.
class THtmlPlanEintrag : public TFormatPersistent {
  TESSERA_FORMAT_CLASS(THtmlPlanEintrag, TFormatPersistent)
  THtmlPlanEintrag() = default;
  THtmlPlanEintrag(TTerminAngabe content, int32_t width) : Content(content), Width(width) {}
#define TESSERA_HTMLPLANEINTRAG_FIELDS(X)                             \
  X(Enum, TTerminAngabe, Content, taFachKuerzel, names::TerminAngabe) \
  X(Int, int32_t, Width, 0)                                           \
  X(Bool, bool, Zeilenwechsel, false)
  TESSERA_FORMAT_FIELDS(TFormatPersistent, TESSERA_HTMLPLANEINTRAG_FIELDS)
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

#define TESSERA_PLANHTMLFORMAT_FIELDS(X)                                      \
  X(String, std::string, SelectLink, msg::LinkAuswahl)                        \
  X(String, std::string, NextLink, msg::LinkNaechster)                        \
  X(String, std::string, PrevLink, msg::LinkVorheriger)                       \
  X(String, std::string, WochenLink, msg::LinkKalenderwochen)                 \
  X(String, std::string, IndexUeberschrift, "Index")                          \
  X(String, std::string, IndexBemerkung, )                                    \
  X(Color, TColor, HintergrundFarbe, 16764108)                                \
  X(Color, TColor, SperrungenFarbe, 16764108)                                 \
  X(Color, TColor, TageStundenFarbe, 16751001)                                \
  X(Color, TColor, EintragFarbe, clWhite)                                     \
  X(Color, TColor, RahmenFarbe, clWhite)                                      \
  X(Collection, THtmlPlanEintraege, Eintraege, )                              \
  X(Bool, bool, Bildschirmfarben, true)                                       \
  X(Int, int32_t, PositionsWeite, 50)                                         \
  X(Int, int32_t, TagesWeite, 100)                                            \
  X(String, std::string, HeaderFont, "Tahoma")                                \
  X(Enum, THtmlAlignment, HeaderAlignment, htmlLeft, names::HtmlAlignment)    \
  X(Int, int32_t, HeaderFontSize, 16)                                         \
  X(String, std::string, DefaultFont, "Tahoma")                               \
  X(Int, int32_t, DefaultFontSize, 12)                                        \
  X(Enum, THtmlAlignment, TitleAlignment, htmlRight, names::HtmlAlignment)    \
  X(Bool, bool, MitDatum, true)                                               \
  X(Bool, bool, MitUhrzeit, false)                                            \
  X(Bool, bool, FlatStyle, false)                                             \
  X(String, std::string, BemerkungFont, "Tahoma")                             \
  X(Enum, THtmlAlignment, BemerkungAlignment, htmlLeft, names::HtmlAlignment) \
  X(Int, int32_t, BemerkungFontSize, 12)                                      \
  X(Bool, bool, TageLangnamen, false)                                         \
  X(Bool, bool, KuerzelAlsDateiname, false)
  TESSERA_FORMAT_FIELDS(TPlanBasisFormat, TESSERA_PLANHTMLFORMAT_FIELDS)
};

// One lesson-list print format.
class TVAListeDruckformat : public TFormatPersistent {
  TESSERA_FORMAT_CLASS(TVAListeDruckformat, TFormatPersistent)
#define TESSERA_VALISTEDRUCKFORMAT_FIELDS(X)                                          \
  X(Object, TInfozeile, Bemerkung, )                                                  \
  X(Font, TFormatFont, Detailbereich, TFormatFont("Arial", 8))                        \
  X(Object, TInfozeile, Fusszeile, )                                                  \
  X(Object, TInfozeile, Kopfzeile, )                                                  \
  X(String, std::string, Name, msg::NeuesFormat)                                      \
  X(Enum, TSeitenausrichtung, Seitenausrichtung, saVorgabe, names::Seitenausrichtung) \
  X(Object, TSeitenraender, Seitenraender, )                                          \
  X(Set, TVASpalten, Spalten, 0, names::VASpalte)                                     \
  X(Font, TFormatFont, Ueberschrift, TFormatFont("Arial", 10, fsBold))
  TESSERA_FORMAT_FIELDS(TFormatPersistent, TESSERA_VALISTEDRUCKFORMAT_FIELDS)
};

// The print format of one fixed list.
class TListeDruckformat : public TFormatPersistent {
  TESSERA_FORMAT_CLASS(TListeDruckformat, TFormatPersistent)
  explicit TListeDruckformat(std::string name) : Name(std::move(name)) {}
#define TESSERA_LISTEDRUCKFORMAT_FIELDS(X)                                            \
  X(String, std::string, Name, )                                                      \
  X(Bool, bool, NeueSeite, false)                                                     \
  X(Font, TFormatFont, Ueberschrift, TFormatFont("Arial", 10, fsBold))                \
  X(Font, TFormatFont, Detailbereich, TFormatFont("Arial", 8))                        \
  X(Enum, TSeitenausrichtung, Seitenausrichtung, saVorgabe, names::Seitenausrichtung) \
  X(Object, TSeitenraender, Seitenraender, )                                          \
  X(Object, TInfozeile, Kopfzeile, )                                                  \
  X(Object, TInfozeile, Fusszeile, )                                                  \
  X(Object, TInfozeile, Bemerkung, )
  TESSERA_FORMAT_FIELDS(TFormatPersistent, TESSERA_LISTEDRUCKFORMAT_FIELDS)
};

// The print format of a substitution list.
class TVListeDruckformat : public TListeDruckformat {
  TESSERA_FORMAT_CLASS(TVListeDruckformat, TListeDruckformat)
  explicit TVListeDruckformat(std::string name) : TListeDruckformat(std::move(name)) {}
#define TESSERA_VLISTEDRUCKFORMAT_FIELDS(X)                        \
  X(Set, TVESpalten, Spalten, DefaultVESpalten, names::VESpalte)   \
  X(Enum, TInhaltName, InhaltVLehrer, ihName, names::InhaltName)   \
  X(Enum, TInhaltName, InhaltLehrer, ihKuerzel, names::InhaltName) \
  X(Bool, bool, FehlendeLehrerAnzeigen, true)                      \
  X(Bool, bool, FehlendeKlassenAnzeigen, true)                     \
  X(Object, TInfozeile, FehlendeLehrer, msg::FehlendeLehrer)       \
  X(Object, TInfozeile, FehlendeKlassen, msg::FehlendeKlassen)
  TESSERA_FORMAT_FIELDS(TListeDruckformat, TESSERA_VLISTEDRUCKFORMAT_FIELDS)
};

// The HTML format of a substitution list.
class TVertretungsHTMLformat : public TFormatPersistent {
  TESSERA_FORMAT_CLASS(TVertretungsHTMLformat, TFormatPersistent)
  explicit TVertretungsHTMLformat(std::string name) : Name(std::move(name)) {}
#define TESSERA_VERTRETUNGSHTMLFORMAT_FIELDS(X)                               \
  X(String, std::string, SelectLink, )                                        \
  X(String, std::string, IndexUeberschrift, "Index")                          \
  X(String, std::string, IndexBemerkung, )                                    \
  X(Bool, bool, AufteilungAufBildschirme, false)                              \
  X(Bool, bool, LoopNextDay, false)                                           \
  X(Int, int32_t, MaxVZeilen, 12)                                             \
  X(Int, int32_t, MaxVZeilenDelay, 6)                                         \
  X(Color, TColor, HintergrundFarbe, 16764108)                                \
  X(Color, TColor, HeaderFarbe, 16751001)                                     \
  X(String, std::string, HeaderFont, "Tahoma")                                \
  X(Int, int32_t, HeaderFontSize, 18)                                         \
  X(String, std::string, DefaultFont, "Tahoma")                               \
  X(Int, int32_t, DefaultFontSize, 12)                                        \
  X(String, std::string, BemerkungFont, "Tahoma")                             \
  X(Enum, THtmlAlignment, BemerkungAlignment, htmlLeft, names::HtmlAlignment) \
  X(Int, int32_t, BemerkungFontSize, 12)                                      \
  X(Object, TInfozeile, Bemerkung, )                                          \
  X(String, std::string, Name, )                                              \
  X(Set, TVESpalten, Spalten, DefaultVESpalten, names::VESpalte)              \
  X(Enum, TInhaltName, InhaltVLehrer, ihName, names::InhaltName)              \
  X(Enum, TInhaltName, InhaltLehrer, ihKuerzel, names::InhaltName)            \
  X(Enum, THtmlAlignment, TitleAlignment, htmlRight, names::HtmlAlignment)    \
  X(Bool, bool, MitDatum, true)                                               \
  X(Bool, bool, MitUhrzeit, false)                                            \
  X(Bool, bool, FehlendeLehrerAnzeigen, true)                                 \
  X(Bool, bool, FehlendeKlassenAnzeigen, true)                                \
  X(Object, TInfozeile, FehlendeLehrer, msg::FehlendeLehrer)                  \
  X(Object, TInfozeile, FehlendeKlassen, msg::FehlendeKlassen)
  TESSERA_FORMAT_FIELDS(TFormatPersistent, TESSERA_VERTRETUNGSHTMLFORMAT_FIELDS)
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

#define TESSERA_DRUCKFORMATE_FIELDS(X) \
  X(Bool, bool, Vorhanden, false) \
  X(Collection, TPlanDruckformate, Stundenplaene, ) \
  X(Collection, TPlanHTMLFormate, HtmlPlaene, ) \
  X(Collection, TVAListeDruckformate, VAListen, ) \
  X(Object, TListeDruckformat, Konferenzliste, msg::FormatKonferenzliste) \
  X(Object, TListeDruckformat, Klassenlehrerliste, msg::FormatKlassenlehrerliste) \
  X(Object, TListeDruckformat, LehrerSollIstSchluessel, msg::FormatLehrerSollIstSchluessel) \
  X(Object, TListeDruckformat, LehrerSollIstVergleich, msg::FormatLehrerSollIstVergleich) \
  X(Object, TListeDruckformat, FachSollIstVergleich, msg::FormatFachSollIstVergleich) \
  X(Object, TListeDruckformat, Schuelerliste, msg::FormatSchuelerliste) \
  X(Object, TListeDruckformat, Kursliste, msg::FormatListeDerKurse) \
  X(Object, TListeDruckformat, Stammdatenliste, msg::FormatStammdatenliste) \
  X(Object, TListeDruckformat, Aufsichtsplan, msg::FormatAufsichtsplan) \
  X(Object, TVListeDruckformat, Klassenvertretungen, msg::FormatKlassenvertretungen) \
  X(Object, TVListeDruckformat, Lehrervertretungen, msg::FormatLehrervertretungen) \
  X(Object, TVListeDruckformat, Tagesvertretungen, msg::FormatTagesvertretungenNachStunden) \
  X(Object, TVListeDruckformat, TagesvertretungenLehrer, msg::FormatTagesvertretungenNachLehrern) \
  X(Object, TVListeDruckformat, TagesvertretungenKlasse, msg::FormatTagesvertretungenNachKlassen) \
  X(Object, TVListeDruckformat, Vertretungslehrer, msg::FormatVertretungslehrer) \
  X(Object, TVertretungsHTMLformat, HTMLKlassenvertretungen, msg::FormatKlassenvertretungen) \
  X(Object, TVertretungsHTMLformat, HTMLLehrervertretungen, msg::FormatLehrervertretungen) \
  X(Object, TVertretungsHTMLformat, HTMLTagesvertretungen, msg::FormatTagesvertretungenNachStunden) \
  X(Object, TVertretungsHTMLformat, HTMLTagesvertretungenLehrer, msg::FormatTagesvertretungenNachLehrern) \
  X(Object, TVertretungsHTMLformat, HTMLTagesvertretungenKlasse, msg::FormatTagesvertretungenNachKlassen) \
  X(Object, TVertretungsHTMLformat, HTMLVertretungslehrer, msg::FormatVertretungslehrer)
  TESSERA_FORMAT_FIELDS(TFormatPersistent, TESSERA_DRUCKFORMATE_FIELDS)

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

  // The formats the installation's file brings: a student timetable format.
  void AddMitgelieferteFormate();

  // The file's bytes.
  std::vector<uint8_t> ToBytes() const;
  // Reads the bytes into this tree as LoadFromFile reads a file (all or nothing).
  void FromBytes(const std::vector<uint8_t>& bytes);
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
