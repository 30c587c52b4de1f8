// Subjects and the admissible combinations of basic- and advanced-course subjects.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "model/schluessel.h"
#include "model/stammdaten.h"
#include "model/typedlinks.h"

namespace tessera {

class TKlasse;
class TVeranstaltung;
class TLehrerSchluessel;
class TRaum;

class TFach : public TPlanStammdatum {
 public:
  explicit TFach(ObjectNet& net);

  uint8_t Kategorie = 0;        // index into the category names; 0 none
  int32_t Aufgabenbereich = 0;  // index into the task-field names; 0 none
  bool Hintergrund = false;
  int32_t Zahl1 = 0, Zahl2 = 0, Zahl3 = 0;  // stored only
  TLinkSetOf<TRaum> Fachraeume;
  std::string Schluessel;

  TSchluesselEintrag* GetFachstatus() const { return fachstatus_.Get(); }
  void SetFachstatus(TSchluesselEintrag* e) { fachstatus_.Set(e); }
  TLehrerSchluessel* GetSollKonto() const { return sollKonto_.Get(); }
  void SetSollKonto(TLehrerSchluessel* key) { sollKonto_.Set(key); }

  // The subject's course elements of the class with that course kind; the caller owns the
  // list, not the elements.
  std::vector<TVeranstaltung*> GetKurse(TKlasse* klasse, int kind);
  int CountKurse(TKlasse* klasse, int kind) { return static_cast<int>(GetKurse(klasse, kind).size()); }
  // Over all students of the class: the choices of this subject of that course kind.
  int CountKurswahlen(const TKlasse* klasse, int kind) const;
  // Whether any student of any class has chosen the subject.
  bool HasKurswahlen() const;

  void AddFachraum(TRaum* room);
  void InsertFachraum(int index, TRaum* room);
  void DeleteFachraum(int index) { Fachraeume.Delete(index); }
  void ClearFachraeume() { Fachraeume.Clear(); }
  TRaum* GetFachraum(int index) const { return Fachraeume.Get(index); }
  int FachraumCount() const { return Fachraeume.Count(); }
  std::string GetFachraeumeText() const;

  using TPlanStammdatum::LoadFromReader;
  void LoadFromReader(TReader& reader, int version) override;
  void SaveToWriter(TWriter& writer) const override;
  static const FieldTable<TFach>& Fields();

 private:
  TLinkTo<TSchluesselEintrag> fachstatus_;
  TLinkTo<TLehrerSchluessel> sollKonto_;
};

// The subject's short name in lower case for a basic course, in upper case for an advanced
// course, unchanged otherwise; empty without subject.
std::string GetFachKuerzelFuerKursart(const TFach* fach, const TSchluesselEintrag* unterrichtsart);

class TFachkombination : public TStammdatum {
 public:
  explicit TFachkombination(ObjectNet& net);

  // Course kind 0 plain, 1 GK, 2 LK.
  void AddFach(TFach* fach, int kind);
  void DeleteFach(int index, int kind) { set(kind).Delete(index); }
  bool ContainsFach(const TFach* fach, int kind) const;
  bool HasFach(const TFach* fach) const;
  TFach* GetFach(int index, int kind) const { return set(kind).Get(index); }
  int FachCount(int kind) const { return set(kind).Count(); }
  void ClearFaecher(int kind) { set(kind).Clear(); }
  // With lkgk the LK subjects in upper case, then the GK subjects in lower case; otherwise
  // the plain set.
  std::string GetFaecherText(bool lkgk) const;

  using TStammdatum::LoadFromReader;
  void LoadFromReader(TReader& reader, int version) override;
  void SaveToWriter(TWriter& writer) const override;
  static const FieldTable<TFachkombination>& Fields();

 private:
  TLinkSetOf<TFach>& set(int kind);
  const TLinkSetOf<TFach>& set(int kind) const;
  std::array<TLinkSetOf<TFach>, 3> faecher_;
};

}  // namespace tessera
