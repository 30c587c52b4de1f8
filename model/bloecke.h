// Course blocks: course elements of the upper school that run in parallel, and the plan's
// owning list of all blocks.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "foundation/io/containers.h"
#include "model/objectnet.h"
#include "model/stammdaten.h"
#include "model/typedlinks.h"

namespace tessera {

class Plan;
class TKlasse;
class TElement;
class TVeranstaltung;

class TBlock : public TNode {
 public:
  // Named with the lowest free number; the caller adds it to the block list and, for a class
  // block, to the class's block set of its kind.
  TBlock(ObjectNet& net, TKlasse* klasse, uint8_t blockart);

  // The course elements of the block, in block order.
  TNodeLinkSet Elemente;
  uint8_t Blockart = 0;  // 0 plain, 1 GK, 2 LK
  // Largest weekly duration of the courses seen so far, in time units; not stored.
  int32_t MaxDauer = 0;
  std::string Name;
  int32_t Nummer = 0;  // scratch value of copy operations; not stored

  TKlasse* GetKlasse() const { return klasse_.Get(); }
  void SetKlasse(TKlasse* klasse) { klasse_.Set(klasse); }
  int32_t GetKlasseID() const { return klasse_.ID(); }

  void DeleteVeranstaltung(int32_t index) { Elemente.Delete(index); }
  int32_t IndexOfVeranstaltung(TNode* element) { return Elemente.IndexOf(element); }
  int32_t VeranstaltungCount() const { return Elemente.Count(); }

  // Membership of course elements (model/bloecke_elemente.cpp): an element joins at most one
  // block, and its own block link follows the set.
  void AddVeranstaltung(TElement* element);
  void InsertVeranstaltung(int32_t index, TElement* element);
  void RemoveVeranstaltung(TElement* element);
  void ClearVeranstaltungen();
  TVeranstaltung* GetVeranstaltung(int32_t index);
  // Raises MaxDauer to the largest weekly duration of the members; never lowers it.
  int32_t CalcMaxDauer();
  // No member has a placed appointment.
  bool IsUngesetzt();

  // With a class the kind's format filled with the block's place in the class's set of that
  // kind; without a class the stored name.
  std::string GetName() const;
  std::string GetBezeichnung() const;
  // Refused silently when another block already goes by that designation.
  void SetName(const std::string& text);

  virtual void LoadFromReader(TReader& reader, int version);
  void LoadFromReader(TReader& reader) override { LoadFromReader(reader, PlanFileVersion); }
  void SaveToWriter(TWriter& writer) const override;
  static const FieldTable<TBlock>& Fields();

 private:
  int32_t altNummer_ = 0;  // the number that named blocks in old files
  TLinkTo<TKlasse> klasse_;
};

class TBlockliste : public TObjectContainer<TBlock> {
 public:
  explicit TBlockliste(Plan& plan) : plan_(&plan) {}
  // Frees the blocks with the net's link upkeep, so that classes and elements lose them.
  ~TBlockliste() override = default;

  // A new block appended to the list and, for a class block, to the class's set of its kind.
  TBlock* AddNew(TKlasse* klasse, uint8_t blockart);

  // 1 while a plan file is read; otherwise the smallest n >= 1 no block goes by.
  int32_t GetFreieNummer() const;
  TBlock* FindBlock(const std::string& text) const;
  TBlock* FindLeerenBlock() const;
  void DeleteLeereBloecke();
  std::optional<int32_t> IndexToVariant(const TBlock* block) const;

  void LoadFromReader(TReader& reader, int version);
  void LoadFromReader(TReader& reader) override { LoadFromReader(reader, PlanFileVersion); }
  // Drops the empty blocks without class first.
  void SaveToWriter(TWriter& writer) override;

 private:
  Plan* plan_;
};

}  // namespace tessera
