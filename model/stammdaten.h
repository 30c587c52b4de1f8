// Master data: the named, long-lived records of a school that the timetable is built from, the
// base of the records that take part in the timetable, and the owning list of one kind.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/core/colors.h"
#include "foundation/io/containers.h"
#include "model/objectnet.h"
#include "model/typedlinks.h"
#include "model/planversion.h"
#include "model/zeittypen.h"

namespace tessera {

class Plan;
class TSperrung;
class TBlock;
class TElement;
class TFach;
class TKlasse;
class TSchluesselEintrag;
class TTermin;
class TVeranstaltung;
struct TElementTagIndex;
class TReader;
class TWriter;
template <class R>
class FieldTable;

// The platform's value for "no colour".
inline constexpr tessera::TColor KeineFarbe = static_cast<tessera::TColor>(0x1FFFFFFF);

class TStammdatum : public TNode {
 public:
  explicit TStammdatum(ObjectNet& net) : TNode(net) {}

  int32_t ID = -1;        // the school's own number of the record; not the node id
  int32_t IDExtern = -1;  // the record's number in an external system
  std::string Kuerzel;
  std::string Langname;

  virtual std::string GetName() const { return Kuerzel; }
  // The long name unless it is blank, else the display name.
  virtual std::string GetBezeichnung() const;
  virtual std::string GetLangname() const { return Langname; }
  // Drops every reference the record holds to obj.
  virtual void RemoveReferences(const TNode* obj) { (void)obj; }

  // The plan the record belongs to.
  Plan& GetPlan() const;

  virtual void LoadFromReader(TReader& reader, int version);
  void LoadFromReader(TReader& reader) override { LoadFromReader(reader, PlanFileVersion); }
  void SaveToWriter(TWriter& writer) const override;
  static const FieldTable<TStammdatum>& Fields();
};

// The short name of a record; empty for none.
std::string GetKuerzelText(const TStammdatum* record);

// A record that takes part in the timetable: classes, teachers, rooms, subjects and areas. Its
// element set links the plan elements that use it, course elements first, locks last.
class TPlanStammdatum : public TStammdatum {
 public:
  explicit TPlanStammdatum(ObjectNet& net);

  std::string Bemerkung;
  TDateTime Geaendert;                  // set at creation
  TDateTime Zusatzdatum = LeeresDatum;  // stored only
  tessera::TColor Farbe = KeineFarbe;
  TNodeLinkSet Elemente;

  bool IsVerborgen() const { return !Kuerzel.empty() && Kuerzel[0] == '_'; }
  virtual bool IsSichtbar() const { return !IsVerborgen(); }

  void AddElement(TNode* element);
  void InsertElement(int32_t index, TNode* element);
  void DeleteElement(int32_t index) { Elemente.Delete(index); }
  void RemoveElement(TNode* element) { Elemente.Remove(element); }
  void MoveElement(int32_t curIndex, int32_t newIndex) { Elemente.Move(curIndex, newIndex); }
  int32_t IndexOfElement(TNode* element) { return Elemente.IndexOf(element); }
  int32_t ElementCount() const { return Elemente.Count(); }
  void SortElemente(const TNodeLinkSet::Compare& compare) { Elemente.Sort(compare); }

  // The lock group: the trailing links to lock elements (model/stammdaten_sperrung.cpp).
  // -1 when there is none; AddElement inserts before it.
  int32_t GetSperrungIndex();
  // The links before the lock group.
  int32_t VeranstaltungCount();
  // The record's lock element, made and linked when it has none.
  TSperrung* GetSperrung();
  // Takes a lock element without appointments out of the set; it stays in the element list.
  void UnlinkLeereSperrung();
  // Where a copy of the element goes: after the last course of the same block.
  int32_t IndexOfBlockElement(TBlock* block, TElement* element);

  // The appointments of the linked elements (model/stammdaten_termine.cpp), locks included;
  // `woche` is a plan week, 0 for every week; the record filters by teacher or room.
  bool FindTermin(const TTagPosition& slot, int32_t woche, bool exact, TTermin*& termin);
  // `filter`, when given, keeps only course elements that have that class.
  bool CollectTermine(int32_t tag, int32_t einheit, int32_t woche, bool exact,
                      TKlasse* filter, std::vector<TTermin*>& list);
  bool GetTermine(int32_t tag, int32_t einheit, int32_t woche, bool exact, TKlasse* filter,
                  std::vector<TTermin*>& list);
  TTermin* FindVeranstaltungsTermin(int32_t tag, int32_t einheit);
  // The first appointment in record's set, scanned from the last link, that collides with the
  // slot for owner (model/stammdaten_kollision.cpp). Element is the one to be placed; except
  // is a record whose appointments do not count.
  static bool FindKollisionsTermin(TPlanStammdatum* owner, TPlanStammdatum* record,
                                   TPlanStammdatum* except, const TTerminPosition& slot,
                                   TWochenMaske week, TElement* element, bool skipOwnBlock,
                                   TTermin*& termin);
  // The same in the record's own set, and for a class then in its integrated class's set.
  bool FindKollision(const TTerminPosition& slot, TElement* element, TWochenMaske week,
                     TPlanStammdatum* except, bool skipOwnBlock, TTermin*& termin);

  // Course queries over the course elements before the lock group.
  TVeranstaltung* FindKurs(TFach* fach, int32_t kursnummer, TSchluesselEintrag* unterrichtsart);
  TVeranstaltung* FindVeranstaltungByFach(TFach* fach);
  int32_t CountGleicheVorher(int32_t index);
  int32_t CountVeranstaltungenByKursart(int32_t kursart);

  using TStammdatum::LoadFromReader;
  void LoadFromReader(TReader& reader, int version) override;
  void SaveToWriter(TWriter& writer) const override;
  static const FieldTable<TPlanStammdatum>& Fields();

 private:
  // The elements by the days of their appointments, for the collision searches
  // (model/stammdaten_kollision.cpp); null while links are freed en masse or one of them is no
  // element, when the searches read the whole set.
  TElementTagIndex* tagIndex();
  // The index takes an element the set took at its end or before the locks, when that was
  // the set's only change since (`vorher` its change count before).
  void tagIndexAnfuegen(TNode* element, uint64_t vorher);
  std::shared_ptr<TElementTagIndex> tagIndex_;
};

namespace kollision_testing {
// Set, the collision searches read the record's whole set rather than its day index: the tests
// compare both.
extern bool OhneTagIndex;
}  // namespace kollision_testing

// The owning list of the records of one kind. Records are made by the kind's factory, also
// when read: the stream carries no class tag.
class TStammdaten : public TObjectContainer<TStammdatum> {
 public:
  using ItemClass = std::function<std::unique_ptr<TStammdatum>(ObjectNet&)>;

  TStammdaten(Plan& plan, ItemClass itemClass);
  virtual ~TStammdaten() = default;

  Plan& GetPlan() const { return *plan_; }

  // A new record of the list's kind, not added to the list.
  std::unique_ptr<TStammdatum> CreateItem() const;
  // The same, named with the first free "Neu<n>".
  std::unique_ptr<TStammdatum> CreateNeu() const;

  TStammdatum* FindByID(int32_t id) const;
  TStammdatum* FindByIDExtern(int32_t id) const;
  // Never matches skip; nothing for an empty text. Without case, both sides are compared in
  // upper case.
  TStammdatum* FindByKuerzel(std::string_view text, bool caseSensitive,
                             const TStammdatum* skip = nullptr) const;
  // By the plan's case option.
  bool KuerzelExists(std::string_view text, const TStammdatum* skip = nullptr) const;
  // The record's index; nothing when it is not in the list.
  std::optional<int32_t> IndexToVariant(const TStammdatum* record) const;

  virtual void RemoveReferences(const TNode* obj);
  // Makes the other lists drop what refers to the record, then frees it.
  virtual void DeleteStammdatum(TStammdatum* record);

  void LoadFromReader(TReader& reader, int version);
  void LoadFromReader(TReader& reader) override { LoadFromReader(reader, PlanFileVersion); }

 private:
  Plan* plan_;
  ItemClass itemClass_;
};

// The item at the index held by value; nothing for no value or an index outside the list.
template <class List>
auto GetListItemByVariant(const std::optional<int32_t>& value, const List& list)
    -> decltype(list.Items(0)) {
  if (!value || *value < 0 || *value >= list.Count()) return nullptr;
  return list.Items(*value);
}

// A master-data list that hands out its records as their own kind.
template <class T>
class TStammdatenListe : public TStammdaten {
 public:
  explicit TStammdatenListe(Plan& plan);

  T* Items(int index) const { return static_cast<T*>(TStammdaten::Items(index)); }
  T* operator[](int index) const { return Items(index); }

  std::unique_ptr<T> CreateItem() const {
    return std::unique_ptr<T>(static_cast<T*>(TStammdaten::CreateItem().release()));
  }
  std::unique_ptr<T> CreateNeu() const {
    return std::unique_ptr<T>(static_cast<T*>(TStammdaten::CreateNeu().release()));
  }
  // Appends a new record and hands it back.
  T* AddNew() {
    auto item = CreateItem();
    T* p = item.get();
    Add(std::move(item));
    return p;
  }
  T* FindByID(int32_t id) const { return static_cast<T*>(TStammdaten::FindByID(id)); }
  T* FindByIDExtern(int32_t id) const { return static_cast<T*>(TStammdaten::FindByIDExtern(id)); }
  T* FindByKuerzel(std::string_view text, bool caseSensitive,
                   const TStammdatum* skip = nullptr) const {
    return static_cast<T*>(TStammdaten::FindByKuerzel(text, caseSensitive, skip));
  }

  // The records in list order, as their own kind.
  class Iterator {
   public:
    using Base = decltype(std::declval<const TStammdaten&>().begin());
    explicit Iterator(Base it) : it_(it) {}
    T* operator*() const { return static_cast<T*>(*it_); }
    Iterator& operator++() {
      ++it_;
      return *this;
    }
    bool operator!=(const Iterator& o) const { return it_ != o.it_; }

   private:
    Base it_;
  };
  Iterator begin() const { return Iterator(TStammdaten::begin()); }
  Iterator end() const { return Iterator(TStammdaten::end()); }
};

template <class T>
TStammdatenListe<T>::TStammdatenListe(Plan& plan)
    : TStammdaten(plan, [](ObjectNet& net) -> std::unique_ptr<TStammdatum> {
        return std::make_unique<T>(net);
      }) {}

}  // namespace tessera
