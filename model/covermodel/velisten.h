// The five owning lists of substitution records in a plan, with their searches, range
// deletions and upkeep. Searches compare dates exactly; unless said otherwise they scan from
// the last record to the first, so the record added or sorted last wins. The teacher records'
// searches at one date go through an index by date, built again after any change of the list
// or of a record's date; like the rest of a plan, a list is used by one thread at a time.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "foundation/io/containers.h"
#include "model/covermodel/velemente.h"

namespace tessera {

class TEigenschaft;
class TElement;
class TPlanStammdatum;

// A range of slots, from (VonDatum, VonPosition) to (BisDatum, BisPosition); period 0 is the
// whole day at that end.
struct TVEZeitraum {
  TDateTime VonDatum = 0;
  int32_t VonPosition = 0;
  TDateTime BisDatum = 0;
  int32_t BisPosition = 0;
};

// The record order: by shown day, then shown period; at one slot the records of a lesson by
// the lesson teachers' short names, then by kind, with the records without lesson by kind
// before (kinds of a lesson) or after (the other kinds) them. Each is a strict weak order,
// also for the positions and dates of a damaged file.
int CompareLehrerVE(const TLehrerVE& a, const TLehrerVE& b);
int CompareKlassenVE(const TKlassenVE& a, const TKlassenVE& b);
int CompareZurueckVE(const TZurueckVE& a, const TZurueckVE& b);

// Whether an occupation search counts the lessons moved or swapped to the slot. The week plan
// draws those as lessons and asks for the other records there, which a moved lesson found
// last would hide.
enum class MovedIn : uint8_t { Count, Skip };

class TLehrerVEListe : public TObjectContainer<TLehrerVE> {
 public:
  explicit TLehrerVEListe(ObjectNet& net);

  // A new record, not yet in the list.
  std::unique_ptr<TLehrerVE> NewVE() const { return std::make_unique<TLehrerVE>(*net_); }
  // The only way in: adds the record and sorts the list again.
  TLehrerVE* Add(std::unique_ptr<TLehrerVE> record);
  void SortVE();

  TLehrerVE* FindByTermin(int32_t p, TTermin* lesson, TDateTime d) const;
  TLehrerVE* FindAnstatt(int32_t p, TTermin* lesson, TDateTime d) const;
  TLehrerVE* FindBelegung(TPlanStammdatum* item, int32_t p, TDateTime d) const;
  TLehrerVE* FindLehrerAenderung(int32_t p, TTermin* lesson, TDateTime d) const;
  TLehrerVE* FindRaumAenderung(int32_t p, TTermin* lesson, TDateTime d) const;
  TLehrerVE* FindStammdatumAenderung(TPlanStammdatum* item, int32_t p, TDateTime d) const;
  // The move or swap that brings a lesson of the item (its teacher, room or class there) to
  // (p, d).
  TLehrerVE* FindVerlegungAm(TPlanStammdatum* item, int32_t p, TDateTime d) const;
  TLehrerVE* FindAenderung(int32_t p, TTermin* lesson, TDateTime d) const;
  // The exchange of teachers or rooms that gives the lesson at its own slot (p, d) the other
  // lesson's.
  TLehrerVE* FindGetauscht(int32_t p, TTermin* lesson, TDateTime d) const;
  // A release of the lesson at (p, d), wherever its own slot is.
  TLehrerVE* FindTerminFreigestellt(TTermin* lesson, int32_t p, TDateTime d) const;
  // The record of a substitution, release, cancellation or other change of the lesson at
  // (p, d), not a move or exchange of the week plans.
  TLehrerVE* FindVertretungAm(int32_t p, TTermin* lesson, TDateTime d) const;
  // The lessons moved or swapped to (p, d) and those whose teacher or room was exchanged
  // there, each with the teacher, room and classes it has there, less those released there.
  std::vector<TLehrerVE*> GetVerlegungenAm(int32_t p, TDateTime d) const;
  TLehrerVE* FindAenderungInDauer(int32_t p, TTermin* lesson, TDateTime d) const;
  TLehrerVE* FindRaumVertretung(int32_t p, TTermin* lesson, TDateTime d) const;
  TLehrerVE* FindAufsicht(TTermin* appointment, TDateTime d) const;
  TLehrerVE* FindAufsichtAmDatum(TTermin* appointment, TDateTime d) const {
    return FindAufsicht(appointment, d);
  }
  TLehrerVE* FindAufsichtVertreter(TLehrer* teacher, int32_t p, TDateTime d) const;
  TLehrerVE* FindFreistellung(int32_t p, TLehrer* teacher, TDateTime d) const;
  // A release of one of the teacher's lessons on d, or with `ab` on d or later.
  TLehrerVE* FindFreistellungAb(TLehrer* teacher, TDateTime d, bool ab) const;
  TLehrerVE* FindTerminFreistellung(TTermin* lesson, int32_t p, TLehrer* teacher,
                                    TDateTime d) const;
  TLehrerVE* FindZusatzBelegung(TPlanStammdatum* item, int32_t p, TDateTime d) const;
  TLehrerVE* FindKlasseVE(TKlasse* klasse, int32_t p, bool withExtra, TDateTime d,
                          MovedIn moved = MovedIn::Count) const;
  TLehrerVE* FindRaumBelegung(TRaum* room, int32_t p, bool withExtra, TDateTime d,
                              MovedIn moved = MovedIn::Count) const;
  TLehrerVE* FindLehrerBelegung(TLehrer* teacher, int32_t p, bool withExtra, TDateTime d,
                                MovedIn moved = MovedIn::Count) const;
  TLehrerVE* GetLehrerBelegungen(TLehrer* teacher, int32_t p, std::vector<TLehrerVE*>& list,
                                 bool withExtra, TDateTime d,
                                 MovedIn moved = MovedIn::Count) const;
  void GetTerminVerlegungen(int32_t week, TTermin* lesson, std::vector<TLehrerVE*>& list,
                            int32_t p) const;
  bool HasRaumAenderung(TTermin* lesson, int32_t p, TDateTime d) const;
  // Moved or swapped away from (p, d); a lesson whose teacher or room was exchanged with
  // another's stays where it is.
  bool IsTerminVerlegt(int32_t p, TTermin* lesson, TDateTime d) const;
  bool IsTerminVerschoben(int32_t p, TTermin* lesson, TDateTime d) const;
  TLehrerVE* FindEntfall(TPlanStammdatum* item, int32_t p, const std::string& text,
                         TDateTime d) const;
  int32_t CountPartnerVerweise(const TLehrerVE* record) const;

  bool DeletePartner(TLehrerVE* record);
  void ResetVE(TLehrerVE* record);
  bool DeleteLehrerImZeitraum(TLehrer* teacher, const TVEZeitraum& range);
  bool DeleteKlasseImZeitraum(TKlasse* klasse, const TVEZeitraum& range);
  bool DeleteRaumImZeitraum(TRaum* room, const TVEZeitraum& range);
  bool MarkWiderspruchLehrer(TLehrer* teacher, const TVEZeitraum& range);

  // The searches at one date use the date index unless it is switched off; they return the
  // same either way, and a full scan is the measure to compare the index with.
  void SetDatumsindex(bool on) { indexed_ = on; }
  // The indexes of the records whose Datum or Datum2 is d, in list order.
  const std::vector<int32_t>& IndizesAmDatum(TDateTime d) const { return amDatum(d); }

  // True when the slot (d, p) lies in the range.
  bool LiegtImZeitraum(TDateTime d, int32_t p, const TVEZeitraum& range) const;

  // Counts are checked against what the stream can hold before anything is made.
  void LoadFromReader(TReader& reader, int version);
  void LoadFromReader(TReader& reader) override;

 private:
  // The indexes of the records with Datum or Datum2 at d, in list order.
  const std::vector<int32_t>& amDatum(TDateTime d) const;
  // Visits the records that may lie at d from the last to the first, until visit says stop.
  template <class Visit>
  void rueckwaerts(TDateTime d, Visit visit) const;
  template <class Match>
  TLehrerVE* findLast(TDateTime d, Match match) const;
  // Resets and removes, in list order, every record that matches.
  template <class Match>
  bool resetAndDeleteWhere(Match match);
  const TEigenschaft& eigenschaft() const;
  ObjectNet* net_;
  struct DatumIndex {
    uint64_t changes = ~uint64_t{0};
    uint64_t edits = ~uint64_t{0};
    std::unordered_map<TDateTime, std::vector<int32_t>> byDate;
  };
  mutable DatumIndex index_;
  bool indexed_ = true;
};

class TKlassenVEListe : public TObjectContainer<TKlassenVE> {
 public:
  explicit TKlassenVEListe(ObjectNet& net);

  std::unique_ptr<TKlassenVE> NewVE() const { return std::make_unique<TKlassenVE>(*net_); }

  TKlassenVE* FindKlasseAbwesend(TKlasse* klasse, int32_t p, TDateTime d) const;
  bool IsElementAbwesend(TElement* element, int32_t p, TKlasse* except, TKlassenVE*& absence,
                         TDateTime d) const;
  bool HasUeberschneidung(const TKlassenVE* absence, TKlasse* klasse,
                          const TVEZeitraum& range) const;
  TKlassenVE* FindImZeitraum(TKlasse* klasse, bool exact, TDateTime from, TDateTime to) const;
  TKlassenVE* FindElementImZeitraum(TElement* element, bool exact, TDateTime from,
                                    TDateTime to) const;
  // Marks the plan's teacher change records that the absence caused and that lie in the range.
  bool MarkWiderspruch(const TKlassenVE* absence, const TVEZeitraum& range) const;
  // Gives the teachers the missed hours back that the plan's reset records of the absence
  // took, and removes those records; true when any was found.
  bool RestoreZurueckgesetzte(const TKlassenVE* absence) const;
  void SortVE();

  void LoadFromReader(TReader& reader, int version);
  void LoadFromReader(TReader& reader) override;

 private:
  const TEigenschaft& eigenschaft() const;
  ObjectNet* net_;
};

class TRaumVEListe : public TObjectContainer<TRaumVE> {
 public:
  explicit TRaumVEListe(ObjectNet& net);

  std::unique_ptr<TRaumVE> NewVE() const { return std::make_unique<TRaumVE>(*net_); }

  TRaumVE* FindRaumAbwesend(TRaum* room, int32_t p, TDateTime d) const;
  bool HasUeberschneidung(const TRaumVE* absence, TRaum* room, const TVEZeitraum& range) const;
  TRaumVE* FindImZeitraum(TRaum* room, bool exact, TDateTime from, TDateTime to) const;

  void LoadFromReader(TReader& reader, int version);
  void LoadFromReader(TReader& reader) override;

 private:
  const TEigenschaft& eigenschaft() const;
  ObjectNet* net_;
};

class TZurueckVEListe : public TObjectContainer<TZurueckVE> {
 public:
  explicit TZurueckVEListe(ObjectNet& net);

  std::unique_ptr<TZurueckVE> NewVE() const { return std::make_unique<TZurueckVE>(*net_); }
  void SortVE();

  void LoadFromReader(TReader& reader, int version);
  void LoadFromReader(TReader& reader) override;

 private:
  ObjectNet* net_;
};

class TAnrechenStunden : public TObjectContainer<TAnrechenStd> {
 public:
  explicit TAnrechenStunden(ObjectNet& net);

  std::unique_ptr<TAnrechenStd> NewVE() const { return std::make_unique<TAnrechenStd>(*net_); }
  // The first record of the teacher whose slot overlaps (d, p); period 0 on either side
  // stands for the whole day.
  TAnrechenStd* FindAnrechenStd(TLehrer* teacher, int32_t p, TDateTime d) const;

  void LoadFromReader(TReader& reader, int version);
  void LoadFromReader(TReader& reader) override;

 private:
  ObjectNet* net_;
};

// How the lesson at (p, d) is changed, as the week plan of `item` shows it.
struct TTerminAenderung {
  TLehrer* NeuerLehrer = nullptr;
  std::string FachText;
  TRaum* NeuerRaum = nullptr;
  int32_t Markierung = 0;
  int32_t Art = vemerkmal::Keine;
  TDateTime AndererTag = 0;
  int32_t AnderePosition = 0;
  TTermin* AndererTermin = nullptr;
  TLehrerVE* Record = nullptr;
};
TTerminAenderung GetTerminAenderungInfo(Plan& plan, TPlanStammdatum* item, int32_t p,
                                        TTermin* lesson, TDateTime d);

// The substitution sections at the end of the plan file (from version 26 on): the
// substitution options, then the class absences, teacher changes, room absences, resets (from
// version 45) and credited hours (from version 75).
void LoadVertretungsdaten(TReader& reader, int version, Plan& plan);
// The five lists alone, after the options.
void LoadVertretungslisten(TReader& reader, int version, Plan& plan);
void SaveVertretungsdaten(TWriter& writer, Plan& plan);

}  // namespace tessera
