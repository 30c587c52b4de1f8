// Teachers with their subjects, departments, target-hours account, monthly hour arrays and
// symbol, and the teacher keys the account books hours on.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/io/containers.h"
#include "model/fehlzeiten.h"
#include "model/plandaten_termin.h"
#include "model/schluessel.h"
#include "model/stammdaten.h"
#include "model/typedlinks.h"

namespace tessera {

class TAbteilung;
class TFach;
class TRaum;

// A teacher key; its type letter decides how the account treats the hours booked on it.
class TLehrerSchluessel : public TStammdatum {
 public:
  explicit TLehrerSchluessel(ObjectNet& net);

  int32_t Typ = 0;  // 1 P, 2 +, 3 -, 4 =, 5 S, 6 I, 7 K, 8 A, 9 D
  double Faktor = 0;
  TDateTime Datum1 = LeeresDatum, Datum2 = LeeresDatum;
  int32_t Zahl = 0;
  TDateTime Geaendert;
  std::string ImportSchluessel;  // filled by the statistics import; not stored

  std::string GetTypKuerzel() const;
  // The type of a letter; independent of the key's own fields.
  static int32_t TypFromKuerzel(const std::string& text);

  using TStammdatum::LoadFromReader;
  void LoadFromReader(TReader& reader, int version) override;
  void SaveToWriter(TWriter& writer) const override;
  static const FieldTable<TLehrerSchluessel>& Fields();
};

template <class T>
class TStammdatenListe;
// Appends the four keys of a new plan.
void CreateStandardLehrerSchluessel(TStammdatenListe<TLehrerSchluessel>& list);

struct TLehrerFachEintrag {
  explicit TLehrerFachEintrag(ObjectNet& net) : Fach(net) {}
  TLinkTo<tessera::TFach> Fach;
  int32_t Wert = 0;
  static const FieldTable<TLehrerFachEintrag>& Fields();
};

class TLehrerFachListe : public TObjectContainer<TLehrerFachEintrag> {
 public:
  void DeleteFach(const TNode* fach);
};

// One entry of a teacher's target-hours account.
class TLehrerSollEintrag {
 public:
  explicit TLehrerSollEintrag(ObjectNet& net);
  TLehrerSollEintrag(const TLehrerSollEintrag&) = delete;
  TLehrerSollEintrag& operator=(const TLehrerSollEintrag&) = delete;

  int32_t ID = -1;
  double Stunden = 1.0;
  std::string Statistikschluessel;
  std::string Bemerkung;
  bool IstDienststellenReduktion = true;
  bool IstImport = false;
  TDateTime Von = LeeresDatum, Bis = LeeresDatum;

  TLehrerSchluessel* GetSchluessel() const { return schluessel_.Get(); }
  void SetSchluessel(TLehrerSchluessel* key) { schluessel_.Set(key); }
  TSchluesselEintrag* GetReduktionsgrund() const { return reduktionsgrund_.Get(); }
  void SetReduktionsgrund(TSchluesselEintrag* e) { reduktionsgrund_.Set(e); }
  TSchluesselEintrag* GetSchulzweig() const { return schulzweig_.Get(); }
  void SetSchulzweig(TSchluesselEintrag* e) { schulzweig_.Set(e); }
  TSchluesselEintrag* GetDienststelle() const { return dienststelle_.Get(); }
  void SetDienststelle(TSchluesselEintrag* e) { dienststelle_.Set(e); }
  TNode* GetDienststellenReduktion() const { return dienststellenReduktion_.Get(); }
  void SetDienststellenReduktion(TNode* e) { dienststellenReduktion_.Set(e); }
  TSchluesselEintrag* GetSchultyp() const { return schultyp_.Get(); }
  void SetSchultyp(TSchluesselEintrag* e) { schultyp_.Set(e); }
  int32_t GetVerweis1() const { return verweis1_.ID(); }
  int32_t GetVerweis2() const { return verweis2_.ID(); }

  double GetStunden() const { return Stunden; }
  void SetStunden(double h) { Stunden = h; }
  const std::string& GetBemerkung() const { return Bemerkung; }
  void SetBemerkung(const std::string& text) { Bemerkung = text; }
  const std::string& GetStatistikschluessel() const { return Statistikschluessel; }
  void SetStatistikschluessel(const std::string& text) { Statistikschluessel = text; }
  int32_t GetID() const { return ID; }
  void SetID(int32_t id) { ID = id; }
  TDateTime GetVon() const { return Von; }
  void SetVon(TDateTime d) { Von = d; }
  TDateTime GetBis() const { return Bis; }
  void SetBis(TDateTime d) { Bis = d; }
  bool GetIstDienststellenReduktion() const { return IstDienststellenReduktion; }
  void SetIstDienststellenReduktion(bool b) { IstDienststellenReduktion = b; }
  bool GetIstImport() const { return IstImport; }
  void SetIstImport(bool b) { IstImport = b; }

  // The type letter of the key, empty without key.
  std::string GetTypKuerzel() const;

  void LoadFromReader(TReader& reader, int version);
  void SaveToWriter(TWriter& writer) const;
  static const FieldTable<TLehrerSollEintrag>& Fields();

 private:
  TLinkTo<TLehrerSchluessel> schluessel_;
  TLinkTo<TSchluesselEintrag> reduktionsgrund_, schulzweig_, dienststelle_;
  TLinkTo<TNode> verweis1_, verweis2_;
  TLinkTo<TNode> dienststellenReduktion_;
  TLinkTo<TSchluesselEintrag> schultyp_;
};

class TSollEintraege : public TObjectContainer<TLehrerSollEintrag> {
 public:
  void DeleteSchluessel(const TNode* key);
  TLehrerSollEintrag* FindByID(int32_t id) const;
  TLehrerSollEintrag* FindByKuerzel(const std::string& text) const;
};

class TLehrer : public TPlanStammdatum {
 public:
  explicit TLehrer(ObjectNet& net);
  ~TLehrer() override;

  std::string Nachname, Vorname, Titel;
  uint8_t Geschlecht = 0;  // 1 male, 2 female
  uint8_t Kategorie = 0;
  TLehrerFachListe Faecher;
  TLinkSetOf<TAbteilung> Abteilungen;
  TSollEintraege SollEintraege;
  std::array<int32_t, 7> Zeitrahmen{7, 1, 16, 0, 0, 0, 4};
  // Index 1 = January; index 0 is unused.
  std::array<int32_t, 13> Monatswerte{}, Vertretungsstunden{}, Ausfallstunden{};
  TFehlzeiten Fehlzeiten;
  // The teacher's own appointments: supervision duties in the break areas.
  TTermine Termine;
  std::string SchulNr;
  // The picture as a bitmap file image; decoding it is for the windows.
  std::vector<uint8_t> Symbol;

  void AddStandardSoll();

  std::string GetName() const override;
  std::string GetLangname() const override;
  void RemoveReferences(const TNode* obj) override;
  bool IsSichtbar() const override { return !IsVerborgen(); }

  // Subjects.
  TLehrerFachEintrag* AddFach(TFach* fach);
  TLehrerFachEintrag* InsertFach(int index, TFach* fach, int32_t wert);
  void DeleteFach(int index) { Faecher.Delete(index); }
  void ClearFaecher() { Faecher.FreeAll(); }
  TLehrerFachEintrag* FindFach(const TFach* fach) const;
  TFach* GetFach(int index) const { return Faecher[index]->Fach.Get(); }
  TLehrerFachEintrag* GetFachEintrag(int index) const { return Faecher[index]; }
  int FachCount() const { return Faecher.Count(); }
  std::string GetFaecherText() const;

  // Departments.
  void AddAbteilung(TAbteilung* a);
  void InsertAbteilung(int index, TAbteilung* a);
  void DeleteAbteilung(int index) { Abteilungen.Delete(index); }
  void ClearAbteilungen() { Abteilungen.Clear(); }
  bool HasAbteilung(const TAbteilung* a) const;
  TAbteilung* GetAbteilung(int index) const { return Abteilungen.Get(index); }
  int AbteilungCount() const { return Abteilungen.Count(); }
  std::string GetAbteilungenText() const;

  // Target-hours account.
  TLehrerSollEintrag* AddSollEintrag(std::unique_ptr<TLehrerSollEintrag> entry);
  TLehrerSollEintrag* AddSoll(TLehrerSchluessel* key, const std::string& text, double hours);
  void DeleteSollEintrag(int index) { SollEintraege.Delete(index); }
  void ClearSollEintraege() { SollEintraege.FreeAll(); }
  TLehrerSollEintrag* GetSollEintrag(int index) const { return SollEintraege[index]; }
  int SollEintragCount() const { return SollEintraege.Count(); }
  TLehrerSollEintrag* FindSollEintragByID(int32_t id) const { return SollEintraege.FindByID(id); }
  TLehrerSollEintrag* SollEintragByID(int32_t id) const { return FindSollEintragByID(id); }
  TLehrerSollEintrag* FindSollEintragByKuerzel(const std::string& text) const {
    return SollEintraege.FindByKuerzel(text);
  }
  int IndexOfSollKonto(const TFach* fach) const;
  TLehrerSollEintrag* GetSollKonto(const TFach* fach) const;
  double CalcSoll(const TLehrerSollEintrag* entry) const;
  double CalcSollStunden(const TLehrerSollEintrag* entry) const;
  // The hours the timetable gives the teacher on the entry's key; every key without entry.
  double CalcIst(const TLehrerSollEintrag* entry);
  // Hours, target and actual hours of the subject's account; false and all 0 without one.
  bool GetSollIst(const TFach* fach, double& stunden, double& soll, double& ist);
  // The last key of the plan whose type letter is text.
  TLehrerSchluessel* FindSchluesselByTyp(const std::string& text) const;

  TRaum* GetRaum() const { return raum_.Get(); }
  void SetRaum(TRaum* room) { raum_.Set(room); }
  TSchluesselEintrag* GetLehrerart() const { return lehrerart_.Get(); }
  void SetLehrerart(TSchluesselEintrag* e) { lehrerart_.Set(e); }
  void ClearSymbol() { Symbol.clear(); }
  TTermin* GetTermin(int index) const { return Termine[index]; }
  int TerminCount() const { return Termine.Count(); }
  // Month 1..12; 0 outside.
  int32_t GetAusfallstunden(int month) const;
  int32_t GetVertretungsstunden(int month) const;
  // Month 1..12, a value below 0 is stored as 0; a month outside changes nothing.
  void SetVertretungsstunden(int month, int32_t value);
  void SetAusfallstunden(int month, int32_t value);

  using TPlanStammdatum::LoadFromReader;
  void LoadFromReader(TReader& reader, int version) override;
  void SaveToWriter(TWriter& writer) const override;
  static const FieldTable<TLehrer>& Fields();

 private:
  TLinkTo<TRaum> raum_;
  TLinkTo<TSchluesselEintrag> lehrerart_;
};

}  // namespace tessera
