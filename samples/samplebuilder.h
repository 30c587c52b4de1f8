// Builds one sample plan from its spec: master data, the upper school's blocks, courses and
// choices, the placed timetable, the fill-up phases, absences and teacher change records.
// Placement keeps its own table of busy slots per teacher, room and class, by plan week, so
// that no teacher, room or class is placed twice at a slot (a block's courses share their
// year group by design).
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "samples/sampleplans.h"
#include "samples/samplerandom.h"

namespace tessera {
class Plan;
class TElement;
class TFach;
class TKlasse;
class TLehrer;
class TRaum;
class TTermin;
class TVeranstaltung;
}  // namespace tessera

namespace tessera::samples {

class SampleBuilder {
 public:
  static constexpr int Tage = 5;
  static constexpr int Positionen = 11;
  static constexpr int Slots = Tage * Positionen;

  explicit SampleBuilder(const SampleSpec& spec);
  ~SampleBuilder();
  std::unique_ptr<Plan> Build();

 private:
  // Busy plan weeks (bit n = week n) per slot of one record.
  using Belegung = std::array<uint64_t, Slots>;
  enum class Pool { Allgemein, Sport, Physik, Chemie, Biologie, Kunst, Musik, Informatik };
  struct Block {
    std::vector<TVeranstaltung*> kurse;
  };
  struct Jahrgang {
    TKlasse* klasse = nullptr;
    std::vector<Block> bloecke;
  };
  struct Stunde {  // a placed appointment as the substitution records see it
    TTermin* termin;
    TVeranstaltung* element;
    uint64_t wochen;
  };

  void setupProperties();
  void makeSubjects();
  void makeRooms();
  void makeTeachers();
  void makeLowerClasses();
  void makeUpperSchool();
  void makeChoices(Jahrgang& jahrgang, const OberstufenJahrgang& def);
  void placeLowerSchool();
  void makeLocks();
  void fillUp();
  void makeAbsences();
  void makeClassAndRoomAbsences();
  void collectStunden();

  TVeranstaltung* newLesson(TFach* fach, TKlasse* klasse, TLehrer* lehrer, TRaum* raum, int hours);
  // Places one appointment of the element; nothing when no slot is free.
  TTermin* place(TVeranstaltung& v, int len, uint64_t wochen, TKlasse* klasse, TLehrer* lehrer,
                 TRaum* raum, Pool pool, int firstPos, int lastPos, std::set<int>& usedDays);
  TRaum* freeRoom(Pool pool, int slot, int len, uint64_t wochen, TRaum* preferred);
  TLehrer* pickTeacher(TFach* fach, const std::vector<int>& slots, const std::vector<int>& lens,
                       uint64_t wochen, const std::set<TLehrer*>& exclude);
  bool isFree(const Belegung& b, int slot, int len, uint64_t wochen) const;
  void occupy(Belegung& b, int slot, int len, uint64_t wochen);
  Belegung& of(TLehrer* t) { return lehrerBelegung_[lehrerIndex_.at(t)]; }
  Belegung& of(TRaum* r) { return raumBelegung_[raumIndex_.at(r)]; }
  Belegung& of(TKlasse* k) { return klassenBelegung_[klassenIndex_.at(k)]; }
  Pool poolOf(TFach* fach) const;

  const SampleSpec& spec_;
  SampleRandom people_;     // names
  SampleRandom choices_;    // the upper school's choices
  SampleRandom timetable_;  // placement and records
  std::unique_ptr<Plan> plan_;
  TDateTime stamp_;

  std::map<std::string, TFach*> faecher_;
  std::map<TFach*, Pool> faecherPool_;
  std::vector<TRaum*> raeume_;
  std::map<Pool, std::vector<TRaum*>> raumPools_;
  std::vector<TLehrer*> lehrer_;
  std::map<TFach*, std::vector<TLehrer*>> lehrerFuer_;
  std::map<TLehrer*, int> last_;  // hours a week
  std::vector<TKlasse*> unterstufe_;
  std::map<TKlasse*, int> stufe_;
  std::map<TKlasse*, TRaum*> klassenraum_;
  std::vector<Jahrgang> oberstufe_;

  std::map<TLehrer*, size_t> lehrerIndex_;
  std::map<TRaum*, size_t> raumIndex_;
  std::map<TKlasse*, size_t> klassenIndex_;
  std::vector<Belegung> lehrerBelegung_, raumBelegung_, klassenBelegung_;

  // Per teacher and plan day: the placed lessons.
  std::map<TLehrer*, std::array<std::vector<Stunde>, Tage + 1>> stunden_;
};

}  // namespace tessera::samples
