// Substitution records: teacher change records, class and room absences, resets of missed
// hours and credited hours. They are stored in the plan file beside the timetable.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "model/objectnet.h"
#include "model/plandaten.h"
#include "model/planversion.h"
#include "model/schluessel.h"
#include "model/stammdaten_faecher.h"
#include "model/stammdaten_klassen.h"
#include "model/stammdaten_lehrer.h"
#include "model/stammdaten_raeume.h"
#include "model/typedlinks.h"
#include "model/zeittypen.h"

namespace tessera {

class Plan;
class TKlassenVE;
template <class R>
class FieldTable;

// The kinds of teacher change records (`Typ`).
namespace vetyp {
inline constexpr uint8_t Lehrer = 0;      // teacher change of a lesson
inline constexpr uint8_t Raum = 1;        // room change of a lesson
inline constexpr uint8_t Freistellung = 2;  // the lesson's teacher is released
inline constexpr uint8_t Info = 3;        // free-text line
inline constexpr uint8_t Zusatz = 4;      // extra lesson
inline constexpr uint8_t Aufsicht = 5;    // supervision cover
}  // namespace vetyp

// The change kinds (`Merkmal`).
namespace vemerkmal {
inline constexpr uint8_t Getauscht = 1;    // teacher and room exchanged between two lessons
inline constexpr uint8_t Stillarbeit = 2;
inline constexpr uint8_t Verschoben = 3;
inline constexpr uint8_t Vertretung = 4;   // direct cover
inline constexpr uint8_t Frei = 5;
inline constexpr uint8_t Entfall = 6;      // dropped: the teacher was released
inline constexpr uint8_t Raumvertretung = 8;
inline constexpr uint8_t Indirekt = 9;
inline constexpr uint8_t IndirektFrei = 10;
inline constexpr uint8_t Tausch = 11;      // swapped with Termin2
inline constexpr uint8_t Anstatt = 12;     // Termin2 held instead
inline constexpr uint8_t Keine = 13;
}  // namespace vemerkmal

class TVElement : public TNode {
 public:
  explicit TVElement(ObjectNet& net);

  std::string Info;
  std::string Bemerkung;

  Plan& GetPlan() const;

  // Reads the fields as plan-file format `version` has them.
  virtual void LoadFromReader(TReader& reader, int version) = 0;
  void LoadFromReader(TReader& reader) override { LoadFromReader(reader, PlanFileVersion); }
};

// A date of a teacher change record: reads and compares like a plain date; every write is
// counted, so that the date index of a record list knows when it must be built again.
class TVEDatum {
 public:
  TVEDatum() = default;
  TVEDatum(TDateTime d) : value_(d) {}  // NOLINT: a date where a date is expected
  TVEDatum(const TVEDatum& other) : value_(other.value_) {}
  TVEDatum& operator=(TDateTime d) {
    value_ = d;
    edits_.fetch_add(1, std::memory_order_relaxed);
    return *this;
  }
  TVEDatum& operator=(const TVEDatum& other) { return *this = other.value_; }
  TVEDatum& operator+=(TDateTime d) { return *this = value_ + d; }
  TVEDatum& operator-=(TDateTime d) { return *this = value_ - d; }
  operator TDateTime() const { return value_; }  // NOLINT

  // Writes of any record's dates so far, in this process.
  static uint64_t Edits() { return edits_.load(std::memory_order_relaxed); }

 private:
  TDateTime value_ = 0;
  static inline std::atomic<uint64_t> edits_{0};
};

class TLehrerVE : public TVElement {
 public:
  explicit TLehrerVE(ObjectNet& net);

  uint8_t Typ = vetyp::Lehrer;
  TVEDatum Datum = 0.0;
  int32_t Position = 0;
  uint8_t Merkmal = vemerkmal::Keine;
  int32_t Stunden = 0;
  int32_t Verrechnet = 0;  // part of Stunden offset against the substitute's missed hours
  int32_t VKursNummer = 0;
  bool Widerspruch = false;
  TVEDatum Datum2 = 0.0;
  int32_t Position2 = 0;

  // The stored links.
  TTermin* GetTermin() const { return termin_.Get(); }
  void SetTermin(TTermin* t) { termin_.Set(t); }
  TTermin* GetTermin2() const { return termin2_.Get(); }
  void SetTermin2(TTermin* t) { termin2_.Set(t); }
  TKlassenVE* GetKlassenVE() const;
  void SetKlassenVE(TKlassenVE* a);
  TLehrerVE* GetPartner() const { return partner_.Get(); }
  void SetPartner(TLehrerVE* p) { partner_.Set(p); }
  TKlasse* GetKlasse() const { return klasse_.Get(); }
  void SetKlasse(TKlasse* k) { klasse_.Set(k); }
  // The new subject, teacher and room as stored; displays use the derived getters below.
  TFach* GetVFachGesetzt() const { return vfach_.Get(); }
  void SetVFach(TFach* f) { vfach_.Set(f); }
  TLehrer* GetVLehrerGesetzt() const { return vlehrer_.Get(); }
  void SetVLehrer(TLehrer* l) { vlehrer_.Set(l); }
  TRaum* GetVRaumGesetzt() const { return vraum_.Get(); }
  void SetVRaum(TRaum* r) { vraum_.Set(r); }
  TSchluesselEintrag* GetVKursart() const { return vkursart_.Get(); }
  void SetVKursart(TSchluesselEintrag* e) { vkursart_.Set(e); }
  TSchluesselEintrag* GetGrund() const { return grund_.Get(); }
  void SetGrund(TSchluesselEintrag* e) { grund_.Set(e); }
  TSchluesselEintrag* GetArt() const { return art_.Get(); }
  void SetArt(TSchluesselEintrag* e) { art_.Set(e); }
  TSchluesselEintrag* GetQualitaet() const { return qualitaet_.Get(); }
  void SetQualitaet(TSchluesselEintrag* e) { qualitaet_.Set(e); }

  // Derived: a swap or a lesson held instead takes teacher, room and subject from the other
  // lesson when none is set.
  TLehrer* GetVLehrer() const;
  TRaum* GetVRaum() const;
  TFach* GetVFach() const;
  std::string GetVFachText() const;
  void SetVFachText(const std::string& text);
  void UpdateVFachText(const std::string& text);
  TDateTime GetZielDatum() const;
  int32_t GetZielPosition() const;
  TDateTime GetBelegDatum() const;  // when VLehrer/VRaum is occupied
  int32_t GetBelegPosition() const;
  TDateTime GetBezugsDatum() const;
  std::string GetMerkmalText() const;
  // A move or swap: the lesson takes place at (Datum2, Position2) instead of its own slot,
  // with the record's new teacher and room where set and else its own.
  bool VerlegtTermin() const;
  TLehrer* GetZielLehrer() const;
  TRaum* GetZielRaum() const;
  // The lesson has the item as its teacher, room or one of its classes where it now takes place.
  bool BelegtAmZiel(const TNode* item) const;

  using TVElement::LoadFromReader;
  void LoadFromReader(TReader& reader, int version) override;
  void SaveToWriter(TWriter& writer) const override;
  static const FieldTable<TLehrerVE>& Fields();

 private:
  TLinkTo<TTermin> termin_, termin2_;
  TLinkTo<TKlassenVE> klassenVE_;
  TLinkTo<TLehrerVE> partner_;
  TLinkTo<TKlasse> klasse_;
  TLinkTo<TFach> vfach_;
  TLinkTo<TLehrer> vlehrer_;
  TLinkTo<TRaum> vraum_;
  TLinkTo<TSchluesselEintrag> vkursart_, grund_, art_, qualitaet_;
};

// A class away from (VonDatum, VonPosition) to (BisDatum, BisPosition); period 0 = from the
// first / to the last period of the day.
class TKlassenVE : public TVElement {
 public:
  explicit TKlassenVE(ObjectNet& net);

  TDateTime VonDatum, BisDatum;
  int32_t VonPosition = 0, BisPosition = 0;
  TNodeLinkSet Verknuepfungen;  // kept and streamed

  TKlasse* GetKlasse() const { return klasse_.Get(); }
  void SetKlasse(TKlasse* k) { klasse_.Set(k); }

  using TVElement::LoadFromReader;
  void LoadFromReader(TReader& reader, int version) override;
  void SaveToWriter(TWriter& writer) const override;
  static const FieldTable<TKlassenVE>& Fields();

 private:
  TLinkTo<TKlasse> klasse_;
};

class TRaumVE : public TVElement {
 public:
  explicit TRaumVE(ObjectNet& net);

  TDateTime VonDatum, BisDatum;
  int32_t VonPosition = 0, BisPosition = 0;

  TRaum* GetRaum() const { return raum_.Get(); }
  void SetRaum(TRaum* r) { raum_.Set(r); }
  TSchluesselEintrag* GetGrund() const { return grund_.Get(); }
  void SetGrund(TSchluesselEintrag* e) { grund_.Set(e); }

  using TVElement::LoadFromReader;
  void LoadFromReader(TReader& reader, int version) override;
  void SaveToWriter(TWriter& writer) const override;
  static const FieldTable<TRaumVE>& Fields();

 private:
  TLinkTo<TRaum> raum_;
  TLinkTo<TSchluesselEintrag> grund_;
};

// Missed hours taken back from a teacher's account of one month because a class absence
// freed him.
class TZurueckVE : public TVElement {
 public:
  explicit TZurueckVE(ObjectNet& net);

  TDateTime Datum;
  uint8_t Monat = 1;
  int32_t Stunden = 0;

  TLehrer* GetLehrer() const { return lehrer_.Get(); }
  void SetLehrer(TLehrer* l) { lehrer_.Set(l); }
  TKlassenVE* GetKlassenVE() const { return klassenVE_.Get(); }
  void SetKlassenVE(TKlassenVE* a) { klassenVE_.Set(a); }

  using TVElement::LoadFromReader;
  void LoadFromReader(TReader& reader, int version) override;
  void SaveToWriter(TWriter& writer) const override;
  static const FieldTable<TZurueckVE>& Fields();

 private:
  TLinkTo<TLehrer> lehrer_;
  TLinkTo<TKlassenVE> klassenVE_;
};

// Hours credited to a teacher at a date and period; not a node.
class TAnrechenStd {
 public:
  explicit TAnrechenStd(ObjectNet& net);
  virtual ~TAnrechenStd() = default;
  TAnrechenStd(const TAnrechenStd&) = delete;
  TAnrechenStd& operator=(const TAnrechenStd&) = delete;

  TDateTime Datum;
  int32_t Position = 0;
  int32_t Stunden = 0;

  TLehrer* GetLehrer() const { return lehrer_.Get(); }
  void SetLehrer(TLehrer* l) { lehrer_.Set(l); }

  void LoadFromReader(TReader& reader, int version);
  void SaveToWriter(TWriter& writer) const;
  static const FieldTable<TAnrechenStd>& Fields();

 private:
  TLinkTo<TLehrer> lehrer_;
};

// The short name of a master-data record; empty for none.
std::string GetKuerzel(const TStammdatum* record);

}  // namespace tessera
