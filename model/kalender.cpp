/*
 * Answers whether positions of a day fall into free time, and carries the calendar to and from
 * files. GetDateInfo looks at the free weekdays first and then picks the entry of highest
 * Prioritaet that meets the positions asked for; IsFrei builds its answer on that result. Two
 * static field tables fix the byte layout: kalenderFields handles a whole calendar and relies on
 * freizeitFields for the single entries, also through the callbacks set in the TFreizeiten
 * constructor. The order of the fields in these tables is their order in the file, so changing it
 * breaks the reading of existing files.
 */
#include "model/kalender.h"

#include "foundation/io/atomicfile.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <iterator>

#include <fmt/printf.h>

#include "foundation/core/dates.h"
#include "foundation/core/errors.h"
#include "foundation/core/systemerror.h"
#include "foundation/io/filecontents.h"
#include "foundation/io/stream.h"
#include "foundation/core/userservices.h"
#include "foundation/io/fieldtable.h"
#include "model/zeitlib.h"
#include "model/zeittypen.h"

namespace tessera {

namespace {

// The second %s is the reason, the German system error text.
constexpr const char* MsgOpenError = "Datei \"%s\" konnte nicht geöffnet werden. %s";
constexpr const char* MsgSaveError = "Datei \"%s\" konnte nicht gespeichert werden. %s";
constexpr int32_t DayEnd = 1440;

// Cuts toward zero, where floor would go down: -1.25 becomes -1, not -2.
TDateTime day(TDateTime date) { return std::trunc(date); }

bool inside(int32_t x, int32_t lo, int32_t hi) { return lo <= x && x <= hi; }

std::vector<uint8_t> readFile(const std::string& fileName) {
  std::string bytes;
  if (int err = ReadFileContents(fileName, bytes))
    throw EStreamError(fmt::sprintf(MsgOpenError, fileName, SystemErrorText(err)));
  return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

// A failure midway leaves the old file as it was.
void replaceFile(const std::string& fileName, const std::vector<uint8_t>& bytes) {
  std::string_view view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  if (int err = tessera::ReplaceFileContents(fileName, view))
    throw EStreamError(fmt::sprintf(MsgSaveError, fileName, SystemErrorText(err)));
}

// Days 1.1.0001 to 31.12.9999, the range the date functions handle, or the empty date.
TDateTime checkedDate(double date) {
  // Written as a negated range test so that NaN, which fails both comparisons, is refused as well.
  if (!(date >= tessera::dates::FirstDay && date < tessera::dates::EndDay) && date != LeeresDatum)
    throw EReadError(tessera::msg::InvalidPropertyValue);
  return date;
}

}  // namespace

namespace {

// Calendar files and the plan file's calendar section have one layout, never versioned.
constexpr int CalendarLayout = 1;

const FieldTable<TFreizeit>& freizeitFields() {
  static const FieldTable<TFreizeit> table = [] {
    FieldTable<TFreizeit> t(CalendarLayout);
    t.Add<filer::Double>(&TFreizeit::VonDatum).Decode(checkedDate);
    t.Add<filer::Double>(&TFreizeit::BisDatum).Decode(checkedDate);
    t.Add<filer::Int32>(&TFreizeit::VonPosition);
    t.Add<filer::Int32>(&TFreizeit::BisPosition);
    t.Add<filer::Byte>(&TFreizeit::Art);
    t.Add<filer::String>(&TFreizeit::Name);
    return t;
  }();
  return table;
}

// The periods, then one byte per weekday.
const FieldTable<TKalender>& kalenderFields() {
  static const FieldTable<TKalender> table = [] {
    FieldTable<TKalender> t(CalendarLayout);
    // Reading appends through the container's OnReadItem, while writing puts out the count and the
    // entries itself; the two must stay in step.
    t.Custom(
        Versions::All(), [](TReader& r, TKalender& k, int) { k.Freizeiten.LoadFromReader(r); },
        [](TWriter& w, const TKalender& k, int) {
          w.WriteInteger(k.Freizeiten.Count());
          for (const TFreizeit* f : k.Freizeiten) freizeitFields().Write(w, *f);
        },
        filer::Integer::MinBytes);
    t.Add<filer::Bytes<8>>(&TKalender::FreieWochentage)
        .Decode([](std::array<uint8_t, 8> days) {
          std::array<bool, 8> frei{};
          // Any byte but 0 means free. Saving writes 1 for it, so a stored 7 goes back as 1.
          for (size_t i = 0; i < 8; ++i) frei[i] = days[i] != 0;
          return frei;
        })
        .Encode([](const std::array<bool, 8>& frei) {
          std::array<uint8_t, 8> days{};
          for (size_t i = 0; i < 8; ++i) days[i] = frei[i] ? 1 : 0;
          return days;
        });
    return t;
  }();
  return table;
}

}  // namespace

TFreizeiten::TFreizeiten() {
  OnReadItem = [](TReader& reader) {
    auto f = std::make_unique<TFreizeit>();
    freizeitFields().Read(reader, *f, CalendarLayout);
    return f;
  };
  OnWriteItem = [](TWriter& writer, TFreizeit& f) { freizeitFields().Write(writer, f); };
}

TKalender::TKalender() { FreieWochentage[6] = true; }

int TKalender::Prioritaet(uint8_t art) {
  // Indexed by TTagesart, so the order must follow the enum: taFeiertag is 3 and gets 5, the
  // highest. A kind beyond the table, as a file may hold, ranks like taKeine.
  static constexpr int table[] = {0, 4, 3, 5, 1, 2};
  return art < std::size(table) ? table[art] : 0;
}

TFreizeit* TKalender::FindFreizeit(TDateTime von, TDateTime bis) const {
  TFreizeit* best = nullptr;
  for (TFreizeit* f : Freizeiten) {
    bool overlaps = (von <= f->VonDatum && f->VonDatum <= bis) ||
                    (von <= f->BisDatum && f->BisDatum <= bis) ||
                    (f->VonDatum <= von && bis <= f->BisDatum);
    // Strictly greater, so among equals the first in the list stays.
    if (overlaps && (!best || Prioritaet(f->Art) > Prioritaet(best->Art))) best = f;
  }
  return best;
}

bool TKalender::GetDateInfo(int32_t a, int32_t b, TDateTime date, bool exactStart,
                            TDateInfo& info) const {
  // The empty date is no day at all, so nothing on it is free.
  if (date == LeeresDatum) return false;
  date = day(date);
  // A free weekday ends the search: even a public holiday on it is reported as taWochenende, and
  // info.Name keeps what the caller had in it.
  if (FreieWochentage[static_cast<size_t>(zeitlib::GetWochentagIndex(date))]) {
    info.VonPosition = -1;
    info.BisPosition = -1;
    info.Art = taWochenende;
    return true;
  }
  info.Art = taKeine;
  bool taken = false;
  for (const TFreizeit* f : Freizeiten) {
    TDateTime von = day(f->VonDatum), bis = day(f->BisDatum);
    if (date < von || bis < date) continue;
    bool startsToday = von == date, endsToday = bis == date;
    int32_t s = startsToday && f->VonPosition > 0 ? f->VonPosition : 1;
    int32_t e = endsToday && f->BisPosition > 0 ? f->BisPosition : DayEnd;
    // An entry of positions 3 to 5 on this day, asked for 1 to 4, passes because 3 lies in 1 to 4;
    // with exactStart it passes only for a = 3.
    bool pass = exactStart ? s == a
                           : inside(a, s, e) || inside(b, s, e) || inside(s, a, b) || a == 0;
    // On a day strictly inside a longer entry s is 1, so exactStart with a = 0 misses the test
    // above; this lets it through.
    if (!pass && !(von < date && date < bis && a <= 1)) continue;
    if (taken && Prioritaet(info.Art) >= Prioritaet(f->Art)) continue;
    taken = true;
    // Reports the stored positions, not s and e; -1 also stands for a start on an earlier day or
    // an end on a later one.
    info.VonPosition = startsToday ? f->VonPosition : -1;
    info.BisPosition = endsToday ? f->BisPosition : -1;
    info.Art = f->Art;
    info.Name = f->Name;
  }
  return taken;
}

bool TKalender::IsFrei(int32_t a, int32_t b, TDateTime date) const {
  TDateInfo info;
  if (!GetDateInfo(a, b, date, false, info)) return false;
  int32_t c = info.VonPosition, d = info.BisPosition;
  // A negative start needs no look at d: for a above 0, GetDateInfo has already dropped entries
  // that end before a. One shared position is enough to count as free.
  if (c < 0 || inside(c, a, b)) return true;
  if (d <= 0) return c <= b;
  return inside(d, a, b) || (c <= a && b <= d);
}

void TKalender::LoadFromReader(TReader& reader) {
  kalenderFields().Read(reader, *this, CalendarLayout);
}

void TKalender::SaveToWriter(TWriter& writer) const { kalenderFields().Write(writer, *this); }

void TKalender::LoadFromFile(const std::string& fileName) {
  if (fileName.empty()) return;
  tessera::BusyScope busy;
  TMemoryStream stream(readFile(fileName));
  // LoadFromReader appends and may throw midway, so it fills a calendar of its own; a damaged file
  // then costs only this local one.
  TKalender loaded;
  {
    TReader reader(stream);
    loaded.LoadFromReader(reader);
  }
  Freizeiten.FreeAll();
  Freizeiten.TakeAll(loaded.Freizeiten);
  FreieWochentage = loaded.FreieWochentage;
}

void TKalender::SaveToFile(const std::string& fileName) {
  if (fileName.empty()) return;
  tessera::BusyScope busy;
  TMemoryStream stream;
  {
    TWriter writer(stream);
    SaveToWriter(writer);
  }
  replaceFile(fileName, stream.Bytes());
}

}  // namespace tessera
