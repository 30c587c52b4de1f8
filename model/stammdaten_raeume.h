// Rooms, supervision areas, departments and buildings.
#pragma once

#include <cstdint>
#include <string>

#include "model/schluessel.h"
#include "model/stammdaten.h"
#include "model/typedlinks.h"

namespace tessera {

class TLehrer;

// Adds nothing to the base record, but being a type of its own lets typed links and casts tell a
// department from other records.
class TAbteilung : public TStammdatum {
 public:
  using TStammdatum::TStammdatum;
};

class TGebaeude : public TStammdatum {
 public:
  using TStammdatum::TStammdatum;

  int32_t Wegzeit = 0;  // minutes to reach the building

  using TStammdatum::LoadFromReader;
  void LoadFromReader(TReader& reader, int version) override;
  void SaveToWriter(TWriter& writer) const override;
  static const FieldTable<TGebaeude>& Fields();
};

// A room's capacity is a plain value, while its kind, department, building and caretaker are links
// that refer to records kept elsewhere in the plan.
class TRaum : public TPlanStammdatum {
 public:
  // Hands the net to the base and to each of the four links; a link added later needs the same.
  explicit TRaum(ObjectNet& net);

  int32_t Kapazitaet = 0;

  TSchluesselEintrag* GetRaumart() const { return raumart_.Get(); }
  void SetRaumart(TSchluesselEintrag* e) { raumart_.Set(e); }
  TAbteilung* GetAbteilung() const { return abteilung_.Get(); }
  void SetAbteilung(TAbteilung* a) { abteilung_.Set(a); }
  TGebaeude* GetGebaeude() const { return gebaeude_.Get(); }
  void SetGebaeude(TGebaeude* g) { gebaeude_.Set(g); }
  TLehrer* GetBetreuer() const { return betreuer_.Get(); }
  void SetBetreuer(TLehrer* t) { betreuer_.Set(t); }

  using TPlanStammdatum::LoadFromReader;
  void LoadFromReader(TReader& reader, int version) override;
  void SaveToWriter(TWriter& writer) const override;
  static const FieldTable<TRaum>& Fields();

 private:
  // Private, so outside code changes a link through its setter. The lambdas in Fields() still
  // reach them because Fields() is a member.
  TLinkTo<TSchluesselEintrag> raumart_;
  TLinkTo<TAbteilung> abteilung_;
  TLinkTo<TGebaeude> gebaeude_;
  TLinkTo<TLehrer> betreuer_;
};

// A break area whose supervision duties are planned per teacher.
class TBereich : public TPlanStammdatum {
 public:
  explicit TBereich(ObjectNet& net);

  // The order counts: rooms are addressed by index, and GetRaeumeText lists them in this order.
  TLinkSetOf<TRaum> Raeume;
  // The supervision appointments of the teachers' own appointment lists.
  TNodeLinkSet Aufsichten;

  void AddRaum(TRaum* room);
  void InsertRaum(int index, TRaum* room);
  void DeleteRaum(int index) { Raeume.Delete(index); }
  void ClearRaeume() { Raeume.Clear(); }
  TRaum* GetRaum(int index) const { return Raeume.Get(index); }
  int RaumCount() const { return Raeume.Count(); }
  // A null room gives false without asking the set.
  bool HasRaum(const TRaum* room) const { return room && Raeume.Contains(room); }
  std::string GetRaeumeText() const;
  // Returned as a plain node, so the caller has to cast it to the appointment type it expects.
  TNode* GetAufsicht(int index) { return Aufsichten.GetNode(index); }
  int AufsichtCount() const { return Aufsichten.Count(); }

  using TPlanStammdatum::LoadFromReader;
  void LoadFromReader(TReader& reader, int version) override;
  void SaveToWriter(TWriter& writer) const override;
  static const FieldTable<TBereich>& Fields();
};

// The short names of a set's records joined by ", ".
template <class T>
std::string JoinKuerzel(const TLinkSetOf<T>& set) {
  // The separator goes in front of every name but the first, so R1, R2 and R3 give "R1, R2, R3",
  // one record gives its bare name and an empty set an empty string.
  std::string out;
  for (int32_t i = 0; i < set.Count(); ++i) {
    if (i) out += ", ";
    out += GetKuerzelText(set.Get(i));
  }
  return out;
}

}  // namespace tessera
