// Classes (also the year groups of the course planner) with their students and the students'
// course choices.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "foundation/io/containers.h"
#include "model/schluessel.h"
#include "model/stammdaten.h"
#include "model/typedlinks.h"

namespace tessera {

class TAbteilung;
class TBlock;
class TElement;
class TFach;
class TGebaeude;
class TKlasse;
class TLehrer;
class TPeriode;
class TRaum;
class TSchueler;
class TStundentafel;
class TVeranstaltung;

// One course choice of a student: the subject, its status and lesson kind, and the course it
// is assigned to, by course number or by course element.
class TKurswahl {
 public:
  explicit TKurswahl(TSchueler& schueler);
  virtual ~TKurswahl() = default;
  TKurswahl(const TKurswahl&) = delete;
  TKurswahl& operator=(const TKurswahl&) = delete;

  int32_t Kursnummer = -1;  // -1: not assigned to a course number
  uint8_t Flags = 0;
  std::string Merkmale;

  TSchueler* GetSchueler() const { return schueler_; }
  TKlasse* GetKlasse() const;

  TFach* GetFach() const { return fach_.Get(); }
  void SetFach(TFach* fach);
  TSchluesselEintrag* GetFachstatus() const { return fachstatus_.Get(); }
  void SetFachstatus(TSchluesselEintrag* entry) { fachstatus_.Set(entry); }
  TSchluesselEintrag* GetUnterrichtsart() const { return unterrichtsart_.Get(); }
  void SetUnterrichtsart(TSchluesselEintrag* entry) { unterrichtsart_.Set(entry); }
  // The assigned course element, as a node of the net; empty = assignment by subject, course
  // kind and course number.
  TNode* GetVeranstaltungNode() const { return veranstaltung_.Get(); }
  void SetVeranstaltungNode(TNode* element) { veranstaltung_.Set(element); }
  TVeranstaltung* GetVeranstaltung() const;
  void SetVeranstaltung(TVeranstaltung* element);
  // The course element of the class with the choice's subject, number and course kind.
  TVeranstaltung* FindVeranstaltung() const;
  TVeranstaltung* FindVeranstaltungInBlockart(int kind) const;
  bool MatchesVeranstaltung(TVeranstaltung* element) const;
  // The course's features when the plan takes them from the courses, else the choice's own.
  std::string GetMerkmale() const;
  std::string GetKursbezeichnung() const { return GetMerkmale(); }
  // The focus area: an entry of "Fachschwerpunkte".
  TSchluesselEintrag* GetFachschwerpunkt() const { return zusatzverweis_.Get(); }
  void SetFachschwerpunkt(TSchluesselEintrag* entry) { zusatzverweis_.Set(entry); }
  int32_t GetZusatzverweisID() const { return zusatzverweis_.ID(); }
  int32_t GetVeranstaltungID() const { return veranstaltung_.ID(); }

  // 0 plain course, 1 GK, 2 LK, by the position of the lesson kind in "Unterrichtsarten".
  int GetKursart() const;
  void SetKursart(int kind);
  void ClearKurs();
  // The one way to give the choice a course number: a link to a course element that does not
  // carry that number (or no longer fits the choice) goes, since the counts follow the link.
  void SetKursnummer(int32_t number);
  // The subject's short name in the case of the course kind, then the course number above 0.
  std::string GetKursText() const;

  virtual void LoadFromReader(TReader& reader, int version);
  virtual void SaveToWriter(TWriter& writer) const;
  static const FieldTable<TKurswahl>& Fields();

 private:
  friend class TKurswahlen;
  TSchueler* schueler_;
  TLinkTo<TFach> fach_;
  TLinkTo<TSchluesselEintrag> fachstatus_;
  TLinkTo<TSchluesselEintrag> unterrichtsart_;
  TLinkTo<TNode> veranstaltung_;
  TLinkTo<TSchluesselEintrag> zusatzverweis_;
};

// The owning list of one student's choices, in choice order.
class TKurswahlen : public TObjectContainer<TKurswahl> {
 public:
  explicit TKurswahlen(TSchueler& schueler) : schueler_(&schueler) {}

  TSchueler& GetSchueler() const { return *schueler_; }
  // A new choice of this student, appended.
  TKurswahl* AddNew();

  TKurswahl* FindByFach(const TFach* fach) const;
  TKurswahl* FindByFachKursart(const TFach* fach, int kind) const;
  // Frees every choice of the subject.
  void DeleteFach(const TNode* fach);
  TKurswahl* FindByVeranstaltung(TVeranstaltung* element) const;
  bool HasVeranstaltung(TVeranstaltung* element) const { return FindByVeranstaltung(element); }
  TKurswahl* FindByZuweisung(const TVeranstaltung* element) const;
  // Course kinds fitting the class's mode: in LK/GK mode the first lkCount choices without
  // kind become LK, the others GK; a number without a fitting course becomes -1.
  void UpdateKursarten(int lkCount);

 private:
  friend class TSchueler;
  TSchueler* schueler_;
};

// A student of a class; he owns his course choices.
class TSchueler {
 public:
  explicit TSchueler(TKlasse& klasse);
  TSchueler(const TSchueler&) = delete;
  TSchueler& operator=(const TSchueler&) = delete;

  int32_t ID = -1;
  int32_t IDExtern = -1;
  std::string Nachname, Vorname;
  std::string Zusatz;
  int32_t Wert1 = 0, Wert2 = -1;  // stored only
  std::string Schluessel;
  // The last message of the choice check; stored after the key text.
  std::string Bemerkung;
  std::string SchulNr;
  TKurswahlen Kurswahlen;

  TKlasse* GetKlasse() const { return klasse_; }
  // "Nachname, Vorname", or the one that is set.
  std::string GetName() const;

  TStundentafel* GetStundentafel() const { return stundentafel_.Get(); }
  void SetStundentafel(TStundentafel* table) { stundentafel_.Set(table); }
  TLehrer* GetTutor() const { return tutor_.Get(); }
  void SetTutor(TLehrer* teacher) { tutor_.Set(teacher); }

  void RemoveReferences(const TNode* obj) { Kurswahlen.DeleteFach(obj); }
  // Moves the student to another class's list, without copying, and fits his choices to it.
  void Versetzen(TKlasse* neueKlasse, int lkCount);

  void LoadFromReader(TReader& reader, int version);
  void SaveToWriter(TWriter& writer) const;
  static const FieldTable<TSchueler>& Fields();

 private:
  friend class TSchuelerliste;
  friend class TKlasse;
  TKlasse* klasse_;
  TLinkTo<TStundentafel> stundentafel_;
  TLinkTo<TLehrer> tutor_;
};

// The owning student list of one class.
class TSchuelerliste : public TObjectContainer<TSchueler> {
 public:
  explicit TSchuelerliste(TKlasse& klasse) : klasse_(&klasse) {}

  TKlasse& GetKlasse() const { return *klasse_; }
  // A new student of the class, appended.
  TSchueler* AddNew();

  TSchueler* FindByName(std::string_view text) const;
  TSchueler* FindByIDExtern(int32_t value) const;
  void RemoveReferences(const TNode* obj);

 private:
  TKlasse* klasse_;
};

// A range of positions whose row headers the class plan shows in a colour.
struct TBlockInfo {
  int32_t Start = 0;
  int32_t Anzahl = 0;
  tessera::TColor Farbe = KeineFarbe;
  static const FieldTable<TBlockInfo>& Fields();
};

class TBlockInfos : public TObjectContainer<TBlockInfo> {
 public:
  int IndexOfPosition(int32_t position) const;
  tessera::TColor GetFarbe(int32_t position) const;
};

class TKlasse : public TPlanStammdatum {
 public:
  explicit TKlasse(ObjectNet& net);

  std::string Merkmale;
  uint8_t Kursmodus = 0;  // 0 no course blocks, 1 courses in blocks, 2 LK and GK blocks
  TSchuelerliste Schueler;
  int32_t Schuelerzahl = 0;  // entered by hand for classes without student records
  TBlockInfos Blockinformationen;
  uint8_t Stufe = 0;
  uint8_t Flags = 0;
  std::array<int32_t, 6> Zeitrahmen{6, 1, 16, 0, 0, 0};
  std::string SchulNr;

  // Block kind 0 plain, 1 GK, 2 LK.
  TLinkSetOf<TBlock>& GetBloecke(int kind);
  const TLinkSetOf<TBlock>& GetBloecke(int kind) const;
  int BlockCount() const;
  int GetBlockmodus() const;
  std::string GetBlockinformationen() const;
  bool IsSchuelerlisteLeer() const { return Schueler.Empty(); }
  bool IsOberstufe() const { return Stufe >= 11 && Stufe <= 13; }
  // Rebuilds the block sets for the new mode first.
  void SetKursmodus(uint8_t mode);
  // Files up to version 57 knew fewer modes. Their conversion needs the class's course
  // elements, which the file holds after the classes: the plan file calls this once the whole
  // plan is read.
  void KonvertiereKursmodus();
  bool HatAltenKursmodus() const { return kursmodusAlt_; }
  uint8_t GetStufe() const { return Stufe; }
  void SetStufe(uint8_t stufe) { Stufe = stufe; }

  TLehrer* GetLehrer1() const { return lehrer1_.Get(); }
  void SetLehrer1(TLehrer* t) { lehrer1_.Set(t); }
  TLehrer* GetLehrer2() const { return lehrer2_.Get(); }
  void SetLehrer2(TLehrer* t) { lehrer2_.Set(t); }
  TRaum* GetRaum() const { return raum_.Get(); }
  void SetRaum(TRaum* room);
  TAbteilung* GetAbteilung() const { return abteilung_.Get(); }
  void SetAbteilung(TAbteilung* a) { abteilung_.Set(a); }
  TKlasse* GetIntegrKlasse() const { return integrKlasse_.Get(); }
  void SetIntegrKlasse(TKlasse* k) { integrKlasse_.Set(k); }
  TKlasse* GetMasterKlasse() const { return masterKlasse_.Get(); }
  void SetMasterKlasse(TKlasse* k) { masterKlasse_.Set(k); }
  TStundentafel* GetStundentafel() const { return stundentafel_.Get(); }
  void SetStundentafel(TStundentafel* t) { stundentafel_.Set(t); }
  TPeriode* GetPeriode() const { return periode_.Get(); }
  void SetPeriode(TPeriode* period);
  TGebaeude* GetGebaeude() const { return gebaeude_.Get(); }
  void SetGebaeude(TGebaeude* g) { gebaeude_.Set(g); }
  TSchluesselEintrag* GetBildungsgang() const { return bildungsgang_.Get(); }
  void SetBildungsgang(TSchluesselEintrag* e) { bildungsgang_.Set(e); }
  TSchluesselEintrag* GetSchulform() const { return schulform_.Get(); }
  void SetSchulform(TSchluesselEintrag* e) { schulform_.Set(e); }
  TSchluesselEintrag* GetSchulstelle() const { return schulstelle_.Get(); }
  void SetSchulstelle(TSchluesselEintrag* e) { schulstelle_.Set(e); }
  TSchluesselEintrag* GetKursMerkmal() const { return kursMerkmal_.Get(); }
  void SetKursMerkmal(TSchluesselEintrag* e) { kursMerkmal_.Set(e); }

  void RemoveReferences(const TNode* obj) override { Schueler.RemoveReferences(obj); }

  using TPlanStammdatum::LoadFromReader;
  void LoadFromReader(TReader& reader, int version) override;
  void SaveToWriter(TWriter& writer) const override;
  static const FieldTable<TKlasse>& Fields();

 private:
  bool kursmodusAlt_ = false;
  std::array<TLinkSetOf<TBlock>, 3> bloecke_;
  TLinkTo<TLehrer> lehrer1_, lehrer2_;
  TLinkTo<TRaum> raum_;
  TLinkTo<TAbteilung> abteilung_;
  TLinkTo<TKlasse> integrKlasse_, masterKlasse_;
  TLinkTo<TStundentafel> stundentafel_;
  TLinkTo<TPeriode> periode_;
  TLinkTo<TGebaeude> gebaeude_;
  TLinkTo<TSchluesselEintrag> bildungsgang_, schulform_, schulstelle_, kursMerkmal_;
};

}  // namespace tessera
