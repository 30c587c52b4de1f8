// The school calendar: free weekdays and the periods without regular lessons (holidays,
// public holidays, free days, events), stored in the plan and in calendar files (*.cal).
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "foundation/io/containers.h"
#include "foundation/io/filer.h"
#include "model/zeittypen.h"

namespace tessera {

// Kinds of day; the names are those of the calendar dialog.
enum TTagesart : uint8_t { taKeine, taWochenende, taFerien, taFeiertag, taFrei, taEreignis };

class TFreizeit {
 public:
  TDateTime VonDatum = 0;
  TDateTime BisDatum = 0;
  int32_t VonPosition = -1;  // -1: from the start of the day
  int32_t BisPosition = -1;  // -1: to the end of the day
  uint8_t Art = taFrei;
  std::string Name;
};

class TFreizeiten : public TObjectContainer<TFreizeit> {
 public:
  TFreizeiten();
};

struct TDateInfo {
  int32_t VonPosition = -1;
  int32_t BisPosition = -1;
  uint8_t Art = taKeine;
  std::string Name;
};

class TKalender {
 public:
  TKalender();

  TFreizeiten Freizeiten;
  // Indexed Monday = 0 ... Sunday = 6; index 7 belongs to no day and is stored with them.
  std::array<bool, 8> FreieWochentage{};

  void AddFreizeit(std::unique_ptr<TFreizeit> item) { Freizeiten.Add(std::move(item)); }

  // The period of the highest kind priority that overlaps [von, bis]; nothing when none does.
  TFreizeit* FindFreizeit(TDateTime von, TDateTime bis) const;
  // Free time on the date that concerns positions a to b (a = 0: any); false when none.
  bool GetDateInfo(int32_t a, int32_t b, TDateTime date, bool exactStart, TDateInfo& info) const;
  // Whether the positions a to b of the date lie in free time.
  bool IsFrei(int32_t a, int32_t b, TDateTime date) const;

  // Appends the stored periods to those present.
  void LoadFromReader(TReader& reader);
  void SaveToWriter(TWriter& writer) const;

  // Replaces the calendar by the file's, and only once the whole file was read.
  void LoadFromFile(const std::string& fileName);
  // Writes a temporary file beside the target and renames it over the target.
  void SaveToFile(const std::string& fileName);

  // Higher wins: public holidays, weekends, holidays, events, free days.
  static int Prioritaet(uint8_t art);
};

}  // namespace tessera
