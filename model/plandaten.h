// Plan elements: course and lesson events and locked times, with their appointments, links to
// the master data and course labels. The element setters keep the master-data records'
// back-reference sets in step, so that a record finds its elements without a search.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/io/containers.h"
#include "model/objectnet.h"
#include "model/plandaten_termin.h"
#include "model/schluessel.h"
#include "model/zeittypen.h"

namespace tessera {

class TPlanStammdatum;
class TKlasse;
class TPeriode;
class TSchueler;
class TKurswahl;
class TElementliste;
struct TElementTagIndex;

// What the per-user options say about new appointments (`Terminblöcke`, `TerminblockSize`).
struct TTerminOptionen {
  bool Terminbloecke = false;
  int32_t TerminblockSize = 1;
};

class TElement : public TNode {
 public:
  TElement(ObjectNet& net, bool sperrung);
  ~TElement() override;

  const uint8_t IstSperrung;  // 1 for a lock; not streamed
  TTermine Termine;
  int32_t Zusatzwert = 0;
  TWochenMaske Wochenmaske = 0;  // weeks without the element; 0 = every week
  int32_t WochenTyp = 0;
  std::string Bemerkung;

  Plan& GetPlan() const;
  const TEigenschaft& Eigenschaft() const;
  bool IsVeranstaltung() const { return IstSperrung == 0; }

  // Weeks.
  bool IsInWoche(int32_t w) const;
  void SetWocheAktiv(int32_t w, bool aktiv);
  bool IsAlleWochen() const { return Wochenmaske == 0; }
  std::string GetWochenText() const;
  std::string GetWochenTypText() const;
  virtual void SetWochenTyp(int32_t k) { WochenTyp = k; }
  bool HasWochenTyp(int32_t k);

  // Classes.
  TKlasse* GetKlasse(int32_t i);
  int32_t GetKlassenCount() const { return klassen_.Count(); }
  int32_t IndexOfKlasse(TKlasse* k);
  bool HasGemeinsameKlasse(TElement& other);
  void AddKlasse(TKlasse* k);
  void DeleteKlasse(int32_t i);
  std::string GetKlassenText();
  std::string GetKlassenNamen();
  TNodeLinkSet& KlassenSet() { return klassen_; }

  // Subject, teacher, room, period, block.
  TFach* GetFach();
  void SetFach(TFach* f);
  TLehrer* GetLehrer();
  virtual void SetLehrer(TLehrer* t);
  virtual TRaum* GetRaum();
  virtual void SetRaum(TRaum* r);
  // Called by an appointment before it takes a new room or teacher: moves the element's
  // back-references and makes the new one the element's default.
  void ChangeTerminRaum(TRaum* r, TTermin& termin);
  void ChangeTerminLehrer(TLehrer* t, TTermin& termin);
  bool HasTerminMitRaum(TRaum* r, const TTermin* except);
  bool HasTerminMitLehrer(TLehrer* t, const TTermin* except);
  TPeriode* GetPeriode();
  void SetPeriode(TPeriode* p);
  std::string GetPeriodeKuerzel();
  TBlock* GetBlock();
  bool HasBlock() { return GetBlock() != nullptr; }
  void SetBlock(TBlock* b);
  std::string GetBlockName();
  std::string GetBlockVollname();
  std::string GetLehrerKuerzel();
  std::string GetRaumKuerzel();
  TNodeLink& FachLink() { return fach_; }
  TNodeLink& LehrerLink() { return lehrer_; }
  TNodeLink& RaumLink() { return raum_; }
  TNodeLink& PeriodeLink() { return periode_; }
  // The block's own upkeep sets this link without side effects.
  TNodeLink& BlockLink() { return block_; }

  // Appointments.
  TTermin* GetTermin(int32_t i) const;
  int32_t GetTerminCount() const { return Termine.Count(); }
  int32_t GetGesetzteDauer() const;  // units
  int32_t GetGesamtDauer() const;
  bool IsUnplaced() const;
  TTermin* FindUnplacedTermin() const;
  TTermin* AddTermin(const TDauer& d);
  TTermin* AddTerminAt(const TTagPosition& pos, const TDauer& d, bool pinned, TRaum* room,
                       TLehrer* teacher);
  void DeleteTermin(TTermin* t);
  void ClearTermine();
  void ClearPositions(bool all);
  TTermin* FindUnplacedTerminBis(const TTermin* except, int32_t maxLen) const;
  // With a teacher or room as filter, course appointments without it are skipped.
  TTermin* FindTermin(const TTagPosition& pos, int32_t w, bool exact, TPlanStammdatum* filter);
  TTermin* FindTerminAt(const TTagPosition& pos, int32_t w) {
    return FindTermin(pos, w, true, nullptr);
  }
  // `set`, when given, collects the placed appointments and, when it already holds some,
  // names the appointments to move.
  TTermin* PlaceTermin(const TTerminPosition& placement, std::vector<TTermin*>* set,
                       bool ohneRaum);
  void ClearTermineAt(const TTerminPosition& placement, bool unpin, std::vector<TTermin*>& set,
                      bool takeRoom);
  // The first own appointment that collides with the placement for the record, or without
  // one for any of the element's classes (model/stammdaten_kollision.cpp).
  TTermin* FindKlassenKollision(const TTerminPosition& placement, TPlanStammdatum* record,
                                TWochenMaske weekMask, TPlanStammdatum* except);

  // Whether an appointment of the element lies on plan day `tag` (0 = unplaced): the record
  // scans ask it before they look at an element's appointments. Kept from the appointments
  // and remade after a change of the list or of an appointment's day.
  bool HasTerminAmTag(uint8_t tag) const;
  // Called by an appointment whose day or element changes; tells the day indexes of the
  // records the element is in (model/stammdaten_kollision.cpp).
  void TermineGeaendert();

  // The elements that move together with this one: the block's members, or this alone.
  std::vector<TElement*> BlockPartner();

  // Reads the fields as plan-file format `version` has them.
  virtual void LoadFromReader(TReader& reader, int version);
  void LoadFromReader(TReader& reader) override;
  void SaveToWriter(TWriter& writer) const override;
  static const FieldTable<TElement>& Fields();

 protected:
  // Back-reference upkeep of one record kind.
  void leave(TPlanStammdatum* record);
  void join(TPlanStammdatum* record);

 private:
  TNodeLink fach_;
  TNodeLinkSet klassen_;
  TNodeLink lehrer_, raum_, periode_, block_;
  // One bit per day the appointments are on (days from 63 share the last bit), valid while
  // the list's change count and the day changes are those it was made at.
  mutable uint64_t tage_ = 0;
  mutable uint64_t tageListe_ = ~uint64_t{0};
  mutable uint64_t tageGemacht_ = ~uint64_t{0};
  uint64_t tageStand_ = 0;
  // The day indexes that list the element: each hears when its days change.
  friend class TPlanStammdatum;
  void meldeTagIndex(const std::shared_ptr<TElementTagIndex>& index);
  std::vector<std::weak_ptr<TElementTagIndex>> tagIndexe_;
};

// A blocked time of a class, teacher, room or subject; its appointments are the blocked slots.
class TSperrung : public TElement {
 public:
  explicit TSperrung(ObjectNet& net) : TElement(net, true) {}
};

class TVeranstaltung : public TElement {
 public:
  static constexpr uint16_t FlagKlassenFaktorPeriode = 1 << 1;
  static constexpr uint16_t FlagLehrerFaktorPeriode = 1 << 2;
  static constexpr uint16_t FlagWochenbezogen = 1 << 4;
  static constexpr uint16_t FlagBlockunabhaengig = 1 << 5;
  static constexpr uint16_t FlagBeifach = 1 << 6;
  static constexpr uint8_t StatusGesperrt = 1 << 1;

  explicit TVeranstaltung(ObjectNet& net);

  int32_t Kursnummer = 0;
  std::string DifferenzierungsKuerzel, Merkmale, Lehrerrolle, Zusatztext;
  TDauer WochenDauer{0, 0};  // for week-related events the total
  std::string LehrerText, RaumText;
  TNodeLinkSet MoeglicheRaeume;
  uint8_t Status = 0;
  int32_t SchuelerVorgabe = 0, SchuelerMin = 0, SchuelerMax = 0;
  TBruch KlassenFaktor, LehrerFaktor;
  uint16_t VFlags = FlagKlassenFaktorPeriode | FlagLehrerFaktorPeriode;
  uint8_t Zusatzwert1 = 0, Zusatzwert2 = 0;
  uint8_t TageErlaubt = 0x7F;  // bit d-1 = weekday d allowed
  std::string NummerText;
  TDateTime GueltigVon = LeeresDatum, GueltigBis = LeeresDatum;
  // Kept and streamed; without a meaning today.
  int32_t Reserviert1 = 0, Reserviert2 = 1, Reserviert3 = 6;
  TNodeLink ReserviertLink;

  // Teacher and room keep their short names as text.
  void SetLehrer(TLehrer* t) override;
  void SetRaum(TRaum* r) override;
  void SetLehrerText(const std::string& text);
  void SetRaumText(const std::string& text);
  std::string GetLehrerText();
  std::string GetRaumText();
  void SetWochenTyp(int32_t k) override;

  TBruch GetKlassenFaktor();
  TBruch GetLehrerFaktor();

  // Course kind: 1 basic course (GK), 2 advanced course (LK), 0 otherwise.
  int32_t GetUnterrichtsartCode();
  void SetUnterrichtsartCode(int32_t n);
  bool IsAufgestockt();
  std::string GetFachstatusKuerzel();
  std::string GetUnterrichtsartKuerzel();

  // Key-entry links.
  TSchluesselEintrag* GetFachstatus() { return entry(fachstatus_); }
  void SetFachstatus(TSchluesselEintrag* e) { fachstatus_.SetNode(e); }
  TSchluesselEintrag* GetUnterrichtsart() { return entry(unterrichtsart_); }
  void SetUnterrichtsart(TSchluesselEintrag* e) { unterrichtsart_.SetNode(e); }
  TSchluesselEintrag* GetUnterrichtsform() { return entry(unterrichtsform_); }
  void SetUnterrichtsform(TSchluesselEintrag* e) { unterrichtsform_.SetNode(e); }
  TSchluesselEintrag* GetUnterrichtskategorie() { return entry(unterrichtskategorie_); }
  void SetUnterrichtskategorie(TSchluesselEintrag* e) { unterrichtskategorie_.SetNode(e); }
  TSchluesselEintrag* GetSchulform() { return entry(schulform_); }
  void SetSchulform(TSchluesselEintrag* e) { schulform_.SetNode(e); }
  TSchluesselEintrag* GetFachschwerpunkt() { return entry(fachschwerpunkt_); }
  void SetFachschwerpunkt(TSchluesselEintrag* e) { fachschwerpunkt_.SetNode(e); }
  TSchluesselEintrag* GetUnterrichtsmerkmal() { return entry(unterrichtsmerkmal_); }
  void SetUnterrichtsmerkmal(TSchluesselEintrag* e) { unterrichtsmerkmal_.SetNode(e); }

  bool IsBeifach() const { return VFlags & FlagBeifach; }
  void SetBeifach(bool v) { setFlag(FlagBeifach, v); }
  bool IsWochenbezogen() const { return VFlags & FlagWochenbezogen; }
  void SetWochenbezogen(bool v) { setFlag(FlagWochenbezogen, v); }
  bool IsBlockunabhaengig() const { return VFlags & FlagBlockunabhaengig; }
  bool IsGesperrt() const { return Status & StatusGesperrt; }
  void SetGesperrt(bool v);
  // The names the course windows use for the same two bits.
  bool Gesperrt() const { return IsGesperrt(); }
  bool Beifach() const { return IsBeifach(); }
  void SetTagErlaubt(int32_t d, bool on);
  int32_t GetSchuelerVorgabe() const { return SchuelerVorgabe; }
  void AddMoeglicherRaum(TRaum* r);
  void DeleteMoeglicherRaum(int32_t i) { MoeglicheRaeume.Delete(i); }
  TRaum* GetMoeglicherRaum(int32_t i);
  int32_t GetMoeglicheRaeumeCount() const { return MoeglicheRaeume.Count(); }

  // Students.
  int32_t CountKurswahlen();
  int32_t CountFachwahlen();
  TKurswahl* FindKurswahl(TSchueler& schueler);
  int32_t GetSchuelerAnzahl();

  // Durations.
  int32_t GetWochenDauer() const;  // units
  TDauer GetWochenDauerRec() const;
  TDauer GetGesamtDauerRec() const;
  void SetWochenDauerRec(const TDauer& d) { WochenDauer = d; }
  void SetWochenDauer(const TDauer& d, const TTerminOptionen& opt = {});
  void SetWochenDauerEinheiten(int32_t n, const TTerminOptionen& opt = {});
  void ChangeWochenDauer(const TDauer& d, const TTerminOptionen& opt = {});
  void AdjustTermine(const TDauer& d, const TTerminOptionen& opt = {});
  void DeleteUnplacedTermine();
  // A copy made without teacher or room leaves them off the appointments as well, or they
  // would become the copy's teacher and room again.
  int32_t CopyTermine(TVeranstaltung& source, bool withPositions, bool ohneLehrer = false,
                      bool ohneRaum = false);

  // Texts.
  std::string GetKursKuerzel();
  std::string GetKursBezeichnung();
  std::string GetText();
  // The dates in the form that `datum` writes; the plain short date when none is given.
  std::string GetGueltigkeitText(std::string (*datum)(double) = nullptr) const;
  bool IsGueltigInWoche(int32_t w, int32_t tag);

  bool HasOberstufenKlasse();
  bool HasKlasseMitJahrgang(const std::string& text);

  TNodeLink& FachstatusLink() { return fachstatus_; }
  TNodeLink& UnterrichtsartLink() { return unterrichtsart_; }

  using TElement::LoadFromReader;
  void LoadFromReader(TReader& reader, int version) override;
  void SaveToWriter(TWriter& writer) const override;
  static const FieldTable<TVeranstaltung>& Fields();

 private:
  TSchluesselEintrag* entry(TNodeLink& link);
  uint8_t altZustand_ = 0;  // the state byte of files before version 46, while reading
  void setFlag(uint16_t flag, bool v) { VFlags = v ? (VFlags | flag) : (VFlags & ~flag); }

  TNodeLink fachstatus_, unterrichtsart_, unterrichtsform_, unterrichtskategorie_, schulform_,
      fachschwerpunkt_, unterrichtsmerkmal_;
};

// The plan's owning list of every element. Item stream: the kind (0 course event, 1 lock),
// then the element.
class TElementliste : public TObjectContainer<TElement> {
 public:
  explicit TElementliste(ObjectNet& net);
  ~TElementliste() override;

  // Kind 1 makes a lock, anything else a course event; appended and returned.
  TElement* AddElement(int32_t kind);
  TVeranstaltung* AddVeranstaltung();
  TSperrung* AddSperrung();
  TVeranstaltung* FindByNr(const std::string& text) const;
  // Among the record's course elements: class, kind code, number (-1 or -2: any), and with
  // skipClosed only open ones.
  TVeranstaltung* FindKursVeranstaltung(TKlasse* klasse, TPlanStammdatum& record,
                                        bool skipClosed, int32_t number, int32_t code);

  // An unknown kind makes the rest unreadable: the load fails.
  void LoadFromReader(TReader& reader, int version);
  void LoadFromReader(TReader& reader) override;
  void SaveToWriter(TWriter& writer) override;

 private:
  ObjectNet* net_;
};

// Parses a typed label; `kind` changes only between the GK and LK entries.
bool ParseKursKuerzel(Plan& plan, const std::string& text, TFach*& fach, bool& beifach,
                      int32_t& number, TSchluesselEintrag*& kind);
bool SetKursKuerzel(TVeranstaltung& event, const std::string& text);

// Course look-ups over a record's course elements.
bool IsKurswahlVeranstaltung(TVeranstaltung& event, TKurswahl& choice);
TVeranstaltung* FindKurswahlVeranstaltung(TPlanStammdatum& record, TKurswahl* choice);
bool IsKursVeranstaltungCode(TVeranstaltung& event, TKlasse* klasse, TFach* fach, int32_t code,
                             int32_t number);
bool IsKursVeranstaltungArt(TVeranstaltung& event, TKlasse* klasse, TFach* fach,
                            TSchluesselEintrag* art, int32_t number);
TVeranstaltung* FindKursVeranstaltung(TPlanStammdatum& record, TKlasse* klasse, TFach* fach,
                                      int32_t code, int32_t number);
TVeranstaltung* FindKursVeranstaltungByArt(TPlanStammdatum& record, TKlasse* klasse,
                                           TFach* fach, TSchluesselEintrag* art,
                                           int32_t number);
int32_t CountKursSchueler(TKlasse& klasse, TFach* fach, int32_t code, int32_t number);

}  // namespace tessera
