// The vocational-school statistics keys: courses of education, their grade levels, lesson
// categories and subjects with hour ranges, the office reductions of teachers' hours and two
// value lists, imported from the state's value tables and kept in the plan.
#pragma once

#include <cstdint>
#include <memory>

#include "foundation/io/containers.h"
#include "model/schluessel.h"
#include "model/typedlinks.h"
#include "model/zeittypen.h"

namespace tessera {

// The forward declaration is enough here, since the header handles this class only by pointer.
class TLehrerSchluessel;

// The common base of the statistics entries; Nummer is the row id in the state's table.
class TBS_SchluesselEintrag : public TCustomSchluessel {
 public:
  using TCustomSchluessel::TCustomSchluessel;
};

// Adds an hour range to the common base. Courses derive from the base directly and so carry no
// range.
class TBS_Eintrag : public TBS_SchluesselEintrag {
 public:
  using TBS_SchluesselEintrag::TBS_SchluesselEintrag;

  double Min = 0, Max = 0;

  using TCustomSchluessel::LoadFromReader;
  // The using-declaration above keeps the one-argument overload callable; this override alone
  // would hide it by name. The same pattern recurs in the other entry classes.
  void LoadFromReader(TReader& reader, int version) override;
  // Takes no version, so an entry can be written only in the current layout, though it can be read
  // in older ones.
  void SaveToWriter(TWriter& writer) const override;
  static const FieldTable<TBS_Eintrag>& Fields();
};

class TBS_Bildungsgang : public TBS_SchluesselEintrag {
 public:
  // Needed because the link members must be given the net, which the inherited constructor could
  // not do. The same holds for the other classes with links.
  explicit TBS_Bildungsgang(ObjectNet& net);

  bool IstSchulversuch = false;
  // Both dates hold LeeresDatum until a caller or the loader sets them.
  TDateTime Von = LeeresDatum, Bis = LeeresDatum;

  TSchluesselEintrag* GetBildungsgangSchluessel() const { return bildungsgang_.Get(); }
  void SetBildungsgangSchluessel(TSchluesselEintrag* e) { bildungsgang_.Set(e); }
  TSchluesselEintrag* GetProfil() const { return profil_.Get(); }
  void SetProfil(TSchluesselEintrag* e) { profil_.Set(e); }

  using TCustomSchluessel::LoadFromReader;
  void LoadFromReader(TReader& reader, int version) override;
  void SaveToWriter(TWriter& writer) const override;
  static const FieldTable<TBS_Bildungsgang>& Fields();

 private:
  TLinkTo<TSchluesselEintrag> bildungsgang_, profil_;
};

// One grade level within a course. The classes build a chain of links: subject to category,
// category to grade level, grade level to course, so the course of a subject is reached in three
// steps, each of which may give null.
class TBS_Jahrgangsstufe : public TBS_Eintrag {
 public:
  explicit TBS_Jahrgangsstufe(ObjectNet& net);

  int32_t Jahrgangsstufe = 0;
  bool IstOberstufe = false;

  TBS_Bildungsgang* GetBildungsgang() const { return bildungsgang_.Get(); }
  void SetBildungsgang(TBS_Bildungsgang* b) { bildungsgang_.Set(b); }

  using TCustomSchluessel::LoadFromReader;
  void LoadFromReader(TReader& reader, int version) override;
  void SaveToWriter(TWriter& writer) const override;
  static const FieldTable<TBS_Jahrgangsstufe>& Fields();

 private:
  TLinkTo<TBS_Bildungsgang> bildungsgang_;
};

// Links to plain key entries for the category and the lesson form, and to a statistics entry for
// the grade level.
class TBS_Unterrichtskategorie : public TBS_Eintrag {
 public:
  explicit TBS_Unterrichtskategorie(ObjectNet& net);

  int32_t LfdNr = 0;

  TSchluesselEintrag* GetKategorieSchluessel() const { return kategorie_.Get(); }
  void SetKategorieSchluessel(TSchluesselEintrag* e) { kategorie_.Set(e); }
  TBS_Jahrgangsstufe* GetJahrgangsstufe() const { return jahrgangsstufe_.Get(); }
  void SetJahrgangsstufe(TBS_Jahrgangsstufe* j) { jahrgangsstufe_.Set(j); }
  TSchluesselEintrag* GetUnterrichtsform() const { return unterrichtsform_.Get(); }
  void SetUnterrichtsform(TSchluesselEintrag* e) { unterrichtsform_.Set(e); }

  using TCustomSchluessel::LoadFromReader;
  void LoadFromReader(TReader& reader, int version) override;
  void SaveToWriter(TWriter& writer) const override;
  static const FieldTable<TBS_Unterrichtskategorie>& Fields();

 private:
  TLinkTo<TSchluesselEintrag> kategorie_;
  TLinkTo<TBS_Jahrgangsstufe> jahrgangsstufe_;
  TLinkTo<TSchluesselEintrag> unterrichtsform_;
};

class TBS_Unterrichtsfach : public TBS_Eintrag {
 public:
  explicit TBS_Unterrichtsfach(ObjectNet& net);

  TBS_Unterrichtskategorie* GetKategorie() const { return kategorie_.Get(); }
  void SetKategorie(TBS_Unterrichtskategorie* k) { kategorie_.Set(k); }
  // An entry of the statistics subject list.
  TSchluesselEintrag* GetFachSchluessel() const { return fach_.Get(); }
  void SetFachSchluessel(TSchluesselEintrag* e) { fach_.Set(e); }

  using TCustomSchluessel::LoadFromReader;
  void LoadFromReader(TReader& reader, int version) override;
  void SaveToWriter(TWriter& writer) const override;
  static const FieldTable<TBS_Unterrichtsfach>& Fields();

 private:
  TLinkTo<TBS_Unterrichtskategorie> kategorie_;
  TLinkTo<TSchluesselEintrag> fach_;
};

// Derives from TCustomSchluessel directly, beside the TBS classes, but offers the same
// constructor, Fields() and stream methods, which is what TBS_Schluesselverzeichnis asks of its
// entry class.
class TDienststellenReduktion : public TCustomSchluessel {
 public:
  explicit TDienststellenReduktion(ObjectNet& net);

  double Stunden = 0;
  TDateTime Von = LeeresDatum, Bis = LeeresDatum;

  // The teacher key of the reduction.
  TLehrerSchluessel* GetStammdatum() const;
  void SetStammdatum(TLehrerSchluessel* key);

  using TCustomSchluessel::LoadFromReader;
  void LoadFromReader(TReader& reader, int version) override;
  void SaveToWriter(TWriter& writer) const override;
  static const FieldTable<TDienststellenReduktion>& Fields();

 private:
  // Held as a plain TNode, so the type is checked on reading, in GetStammdatum, and not by the
  // link.
  TLinkTo<TNode> stammdatum_;
};

// A list of statistics entries of one class.
template <class T>
class TBS_Schluesselverzeichnis : public TObjectContainer<T> {
 public:
  explicit TBS_Schluesselverzeichnis(ObjectNet& net) : net_(&net) {}

  T* Append() {
    auto e = std::make_unique<T>(*net_);
    // The raw pointer is taken before the move, which leaves e empty. The list owns the entry; the
    // caller gets a borrowed pointer to fill in, and the entry is already in the list with its
    // default values.
    T* p = e.get();
    this->Add(std::move(e));
    return p;
  }
  // By node id.
  T* FindEintrag(int32_t id) const {
    // The qualified call picks the node id of TNode, whatever a derived class may declare under
    // the name ID.
    for (T* e : *this)
      if (e->TNode::ID() == id) return e;
    return nullptr;
  }
  // Looks for the state's row number, not the node id. The first match wins: with the numbers 7,
  // 12, 12 a search for 12 returns the second entry. Entries not yet numbered hold -1, so a search
  // for -1 finds the first of those.
  T* FindNummer(int32_t nummer) const {
    for (T* e : *this)
      if (e->Nummer == nummer) return e;
    return nullptr;
  }

  // Appends to the present entries. A negative count raises EReadError, and a count of 0 adds
  // nothing.
  void LoadFromReader(TReader& reader, int version);
  // Writes the count first, since the loader relies on it to know how many entries follow.
  void SaveToWriter(TWriter& writer) override;

 private:
  // Set from a reference and so not null. Append and the loader create entries with it, so the net
  // must still exist when they are called.
  ObjectNet* net_;
};

using TDienststellenReduktionen = TBS_Schluesselverzeichnis<TDienststellenReduktion>;

// Owns the statistics lists of one plan and streams them as a unit. The net passed in must outlive
// this object, because the destructor still uses it.
class TESTATSchluessel {
 public:
  explicit TESTATSchluessel(ObjectNet& net);
  // Frees the entries in one mass free of the net.
  ~TESTATSchluessel();
  TESTATSchluessel(const TESTATSchluessel&) = delete;
  TESTATSchluessel& operator=(const TESTATSchluessel&) = delete;

  // The declaration order also sets the order of construction. Lists that others link to stand
  // before the lists that hold those links, and the destructor empties them the other way round.
  TSchluesselVerzeichnis Faecherschluessel;
  TBS_Schluesselverzeichnis<TBS_Bildungsgang> Bildungsgaenge;
  TBS_Schluesselverzeichnis<TBS_Jahrgangsstufe> Jahrgangsstufen;
  TBS_Schluesselverzeichnis<TBS_Unterrichtskategorie> Kategorien;
  TBS_Schluesselverzeichnis<TBS_Unterrichtsfach> Faecher;
  TDienststellenReduktionen Reduktionen;
  TSchluesselVerzeichnis Schultypen;

  // Entries of the first six lists; the school types do not count.
  int CountEintraege() const;
  // Compares pointers, not texts or numbers, and both must match. A null profil therefore finds a
  // course whose profile link gives null, not a course with just any profile. The first match is
  // returned, or null if there is none.
  TBS_Bildungsgang* FindBildungsgang(const TSchluesselEintrag* bildungsgang,
                                     const TSchluesselEintrag* profil) const;

  void LoadFromReader(TReader& reader, int version);
  // Not const, because the SaveToWriter of the TBS lists is not const either.
  void SaveToWriter(TWriter& writer);

 private:
  ObjectNet& net_;
};

}  // namespace tessera
