// Appointments: one scheduled occurrence of a plan element, with its start, length, week kind,
// plan week, room, teacher and supervision area. An element owns its appointments.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "foundation/io/containers.h"
#include "model/objectnet.h"
#include "model/zeittypen.h"

namespace tessera {

class Plan;
class TEigenschaft;
class TElement;
class TVeranstaltung;
class TRaum;
class TLehrer;
class TBereich;
class TFach;
class TBlock;
template <class R>
class FieldTable;

class TTermin : public TNode {
 public:
  static constexpr uint8_t FlagFixiert = 1 << 0;
  static constexpr uint8_t FlagSperrVariante = 1 << 2;
  static constexpr uint8_t FlagVorgabe = 1 << 3;

  // An appointment of the element (or, for supervisions, of none) in the element's plan.
  TTermin(ObjectNet& net, TElement* element);

  // Plan day index, 0 = unplaced. Read-only: SetTag changes it, so that the element's index
  // of the days it is on follows.
  const uint8_t& Tag = tag_;
  int32_t Position = 0;
  int32_t Einheit = 0;
  TDauer Dauer{1, 0};
  int32_t WochenTyp = 0;
  int32_t WochenNr = 0;  // 0 = every week
  uint8_t Flags = 0;     // bits not named here are kept as read

  Plan& GetPlan() const;
  const TEigenschaft& Eigenschaft() const;

  // Placement and length.
  bool IsPlaced() const { return Tag != 0; }
  bool IsUnplaced() const { return Tag == 0; }
  void SetTag(uint8_t tag);
  TTagPosition GetTagPosition() const { return {Tag, Position, Einheit}; }
  void SetTagPosition(const TTagPosition& p);
  void ClearPosition();
  int32_t GetStartSlot() const;
  void SetStartSlot(int32_t n);
  int32_t GetStartMinute() const;
  int32_t GetEndMinute() const;
  int32_t GetDauer() const;  // in units
  void SetDauer(int32_t n);
  void SetDauerRec(const TDauer& d) { Dauer = d; }
  bool Overlaps(TTermin& other);

  // Weeks.
  TWochenMaske GetWochenMaske();
  int32_t GetWochenTyp();
  std::string GetWochenTypText();
  void SetWochenNr(int32_t n);
  bool IsForWoche(int32_t w);
  bool IsInWoche(int32_t w, int32_t tag);
  bool IsInWocheAmTag(int32_t w, int32_t tag) { return IsInWoche(w, tag) && tag == Tag; }

  // Owner and links.
  TElement* GetElement();
  void SetElement(TElement* element);
  TVeranstaltung* GetVeranstaltung();
  std::string GetVeranstaltungText();
  TFach* GetFach();
  // The class text of a lesson, empty for an appointment without subject (locks, events).
  std::string GetAnzeigeText();
  TBlock* GetBlock();
  int32_t GetKlassenCount();
  TRaum* GetRaum();
  void SetRaum(TRaum* raum);
  TLehrer* GetLehrer();
  void SetLehrer(TLehrer* lehrer);
  TBereich* GetBereich();
  void SetBereich(TBereich* bereich);
  std::string GetRaumKuerzel();
  std::string GetLehrerKuerzel();
  std::string GetKursKuerzel();
  TNodeLink& RaumLink() { return raum_; }
  TNodeLink& LehrerLink() { return lehrer_; }
  TNodeLink& BereichLink() { return bereich_; }
  TNodeLink& ElementLink() { return element_; }

  // Flags; pinning and presetting reach the matching appointments of the block partners.
  bool IsFixiert() const { return Flags & FlagFixiert; }
  bool IsSperrVariante() const { return Flags & FlagSperrVariante; }
  bool IsVorgabe() const { return Flags & FlagVorgabe; }
  void SetFixiert(bool v) { SetFlagBit(0, v); }
  void SetVorgabe(bool v) { SetFlagBit(3, v); }
  void SetFlagBit(int bit, bool v);

  // Reads the fields as plan-file format `version` has them.
  void LoadFromReader(TReader& reader, int version);
  void LoadFromReader(TReader& reader) override;
  void SaveToWriter(TWriter& writer) const override;
  // The record's fields by format version; the tests encode old versions with it.
  static const FieldTable<TTermin>& Fields();

 private:
  void tagGeaendert();

  uint8_t tag_ = 0;
  TNodeLink raum_, lehrer_, bereich_, element_;
};

// The owning list of one element's appointments.
class TTermine : public TObjectContainer<TTermin> {
 public:
  TTermine(ObjectNet& net, TElement* element);

  TTermin* Append();  // a new appointment of the element, appended
  TElement* Element() const { return element_; }
  ObjectNet& Net() const { return *net_; }

  // Counts are checked against what the stream can hold before anything is made.
  void LoadFromReader(TReader& reader, int version);
  void LoadFromReader(TReader& reader) override;
  // Writes the list as format `version` stored it; the writer of plans writes the current one.
  void SaveToWriter(TWriter& writer, int version) const;
  using TObjectContainer::SaveToWriter;

 private:
  ObjectNet* net_;
  TElement* element_;
};

}  // namespace tessera
