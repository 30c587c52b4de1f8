// Hour tables: the hours per subject and lesson kind that a class or student must receive.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "foundation/io/containers.h"
#include "model/schluessel.h"
#include "model/stammdaten.h"
#include "model/typedlinks.h"

namespace tessera {

class TFach;

// One line of an hour table: a subject with its lesson kind and the hours due. It is not a
// master-data record, exists inside a TStundentafel and is owned by that table.
class TStundentafelEintrag {
 public:
  explicit TStundentafelEintrag(ObjectNet& net);
  // Not copyable: a table holds each entry through a unique_ptr and hands out raw pointers to it,
  // so an entry is built anew with its net instead.
  TStundentafelEintrag(const TStundentafelEintrag&) = delete;
  TStundentafelEintrag& operator=(const TStundentafelEintrag&) = delete;

  int32_t ID = -1;  // not stored
  // A new entry counts with 1 until a value is set, so code that adds an entry without setting
  // Soll raises the sums by 1.
  double Soll = 1.0;
  // Min and Max are stored only above version 100, Differenz above 55.
  double Min = 0, Max = 0, Differenz = 0;
  double Wertfaktor = 1.0;
  std::string Bemerkung;
  // True for lines entered on the subjects page, false for lines taken from the statistics.
  bool Kennzeichen = false;

  TFach* GetFach() const { return fach_.Get(); }
  void SetFach(TFach* fach) { fach_.Set(fach); }
  TSchluesselEintrag* GetUnterrichtsart() const { return unterrichtsart_.Get(); }
  void SetUnterrichtsart(TSchluesselEintrag* e) { unterrichtsart_.Set(e); }
  TSchluesselEintrag* GetUnterrichtsform() const { return unterrichtsform_.Get(); }
  void SetUnterrichtsform(TSchluesselEintrag* e) { unterrichtsform_.Set(e); }
  TSchluesselEintrag* GetUnterrichtskategorie() const { return unterrichtskategorie_.Get(); }
  void SetUnterrichtskategorie(TSchluesselEintrag* e) { unterrichtskategorie_.Set(e); }
  TSchluesselEintrag* GetLehrbereich() const { return lehrbereich_.Get(); }
  void SetLehrbereich(TSchluesselEintrag* e) { lehrbereich_.Set(e); }
  TSchluesselEintrag* GetStundentafelfach() const { return stundentafelfach_.Get(); }
  void SetStundentafelfach(TSchluesselEintrag* e) { stundentafelfach_.Set(e); }
  // These two return the ID of the target and not the object, unlike the getters above. There is
  // no setter; within this class only the field table touches these links.
  int32_t GetVerweis1() const { return verweis1_.ID(); }
  int32_t GetVerweis2() const { return verweis2_.ID(); }

  double GetSoll() const { return Soll; }
  void SetSoll(double v) { Soll = v; }
  double GetMin() const { return Min; }
  void SetMin(double v) { Min = v; }
  double GetMax() const { return Max; }
  void SetMax(double v) { Max = v; }
  double GetDifferenz() const { return Differenz; }
  void SetDifferenz(double v) { Differenz = v; }
  double GetWertfaktor() const { return Wertfaktor; }
  void SetWertfaktor(double v) { Wertfaktor = v; }
  const std::string& GetBemerkung() const { return Bemerkung; }
  void SetBemerkung(const std::string& text) { Bemerkung = text; }
  bool GetKennzeichen() const { return Kennzeichen; }
  void SetKennzeichen(bool b) { Kennzeichen = b; }

  void LoadFromReader(TReader& reader, int version);
  void SaveToWriter(TWriter& writer) const;
  static const FieldTable<TStundentafelEintrag>& Fields();

 private:
  // The container needs this access because DeleteFach compares the ID held in fach_ directly.
  friend class TStundentafel;
  friend class TStundentafelEintraege;
  TLinkTo<TFach> fach_;
  TLinkTo<TSchluesselEintrag> unterrichtsart_;
  TLinkTo<TSchluesselEintrag> unterrichtsform_, unterrichtskategorie_, lehrbereich_,
      stundentafelfach_;
  // Typed as plain nodes, so the class does not fix what kind of object they point to.
  TLinkTo<TNode> verweis1_, verweis2_;
};

// Adds to the owning container only the removal by subject.
class TStundentafelEintraege : public TObjectContainer<TStundentafelEintrag> {
 public:
  // Does nothing for null. Pointers to the removed entries must not be used afterwards.
  void DeleteFach(const TNode* fach);
};

// A master-data record that owns an ordered list of entries. The order matters, because the
// searches return the first entry that fits and GetFaecherText lists the subjects in this order.
class TStundentafel : public TStammdatum {
 public:
  explicit TStundentafel(ObjectNet& net);

  TStundentafelEintraege Eintraege;
  int32_t Stufe = 0;
  uint8_t Zeitdauer = 0;  // duration mode of the hours: 0, 2 or 3

  // Takes ownership and returns the same entry for further filling.
  TStundentafelEintrag* AddEintrag(std::unique_ptr<TStundentafelEintrag> entry);
  TStundentafelEintrag* AddEintragWerte(TFach* fach, TSchluesselEintrag* unterrichtsart,
                                        double soll, double differenz, double wertfaktor,
                                        const std::string& text);
  // Ends the life of the entry, so pointers from GetEintrag or FindEintrag to it become invalid,
  // and later entries move down by one index.
  void DeleteEintrag(int index) { Eintraege.Delete(index); }
  void ClearEintraege() { Eintraege.FreeAll(); }
  // The entry stays owned by the table. The method is const, yet the entry it returns can be
  // changed.
  TStundentafelEintrag* GetEintrag(int index) const { return Eintraege[index]; }
  int EintragCount() const { return Eintraege.Count(); }
  TSchluesselEintrag* GetBildungsgang() const { return bildungsgang_.Get(); }
  void SetBildungsgang(TSchluesselEintrag* e) { bildungsgang_.Set(e); }
  TSchluesselEintrag* GetProfil() const { return profil_.Get(); }
  void SetProfil(TSchluesselEintrag* e) { profil_.Set(e); }

  std::string GetFaecherText() const;
  bool HasFach(const TFach* fach) const;
  // Returns -1 when no entry fits; GetEintragByFach turns that into null.
  int IndexOfFach(const TFach* fach, const TSchluesselEintrag* unterrichtsart) const;
  TStundentafelEintrag* GetEintragByFach(const TFach* fach,
                                         const TSchluesselEintrag* unterrichtsart) const;
  // Picks the lesson kind by its short name, where IndexOfFach compares the directory entry itself
  // and also accepts the general course kind.
  TStundentafelEintrag* FindEintrag(const TFach* fach, const std::string& kuerzel) const;
  // Writes both sums into the reference parameters, overwriting what they held.
  void CalcSummen(const TFach* fach, const std::string& kuerzel, double& soll,
                  double& differenz) const;
  double GetSollSumme() const;

  // Removes whole lines whose subject is obj, so no line is left behind without its subject. Any
  // node may be passed, since only IDs are compared.
  void RemoveReferences(const TNode* obj) override { Eintraege.DeleteFach(obj); }

  using TStammdatum::LoadFromReader;
  void LoadFromReader(TReader& reader, int version) override;
  void SaveToWriter(TWriter& writer) const override;
  static const FieldTable<TStundentafel>& Fields();

 private:
  TLinkTo<TSchluesselEintrag> bildungsgang_, profil_;
};

}  // namespace tessera
