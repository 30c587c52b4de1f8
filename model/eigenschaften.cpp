/*
 * Holds a plan's settings: its dates, labels, active weeks, time grid and supervision times.
 * RowInfos carries a row per position of the day and StdProTag is the count that goes with it, so
 * SetPositionenProTag changes both together. The SetRaster methods load ready-made grids in a
 * fixed order: applyPreset sets size and lesson length, then the position times follow, then
 * finishSupervision brings the supervision slots into line. Times are minutes after midnight.
 */
#include "model/eigenschaften.h"

#include <algorithm>

#include "foundation/io/passwordhash.h"
#include "foundation/core/text.h"
#include "model/zeitlib.h"

namespace tessera {

namespace {

constexpr const char* kStandardBezeichnungen[] = {
    "Klasse", "Klassen", "Lehrer", "Lehrer", "Raum", "Räume", "Fach", "Fächer", "Schüler",
    "Schüler", "Pos", "Dauer/W", "Dauer/J", "Klassenleiter(in)", "Klassenraum", "VLehrer",
    "VFach", "VRaum"};

bool inRange(const std::vector<TRowInfo>& rows, int32_t i) {
  return i >= 0 && i < static_cast<int32_t>(rows.size());
}

// Scrambling works on the Windows-1252 code of each character, as the stored files do;
// a character that code page cannot hold passes unchanged, so the text still round-trips.
std::string shiftText(const std::string& text, int shift) {
  std::string out;
  size_t i = 0;
  while (i < text.size()) {
    unsigned char lead = static_cast<unsigned char>(text[i]);
    // Length of the UTF-8 character, taken from its first byte; substr stops at the end of the
    // text if the last character is cut short.
    size_t len = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    std::string ch = text.substr(i, len);
    i += len;
    auto code = tessera::text::toCp1252(ch);
    if (!code || code->size() != 1) {
      out += ch;
      continue;
    }
    unsigned char b = static_cast<unsigned char>((*code)[0]);
    // Adding 256 keeps the sum from going negative when unscrambling. With a shift of 10, byte 250
    // becomes 4, and back again 4 - 10 + 256 gives 250.
    out += tessera::text::fromCp1252(std::string(1, static_cast<char>((b + shift + 256) % 256)));
  }
  return out;
}

}  // namespace

TEigenschaft::TEigenschaft() {
  ZeitraumVon = zeitlib::Today();
  ZeitraumBis = ZeitraumVon + 365;
  GueltigVon = ZeitraumVon;
  GueltigBis = ZeitraumBis;
  FillStandardBezeichnungen(Bezeichnungen);
}

void TEigenschaft::CheckDates() {
  // An empty start replaces the end as well, even one that was set. The Gueltig dates stay as they
  // are.
  if (ZeitraumVon == LeeresDatum) {
    ZeitraumVon = zeitlib::Today();
    ZeitraumBis = ZeitraumVon + 365;
  }
}

void TEigenschaft::SetPositionenProTag(int32_t n) {
  if (n == StdProTag) return;
  StdProTag = n;
  // Rows that remain keep their times, so a new count alone does not lay out the day.
  RowInfos.resize(static_cast<size_t>(std::max(0, n)));
}

// Needs both the count and a stored row; -1 stands for no such position, since 0 is a valid time,
// midnight.
int32_t TEigenschaft::GetPositionStart(int32_t i) const {
  return i < StdProTag && inRange(RowInfos, i) ? RowInfos[i].Start : -1;
}
int32_t TEigenschaft::GetPositionEnde(int32_t i) const {
  return i < StdProTag && inRange(RowInfos, i) ? RowInfos[i].Ende : -1;
}
void TEigenschaft::SetPositionStart(int32_t i, int32_t m) {
  if (inRange(RowInfos, i)) RowInfos[i].Start = m;
}
void TEigenschaft::SetPositionEnde(int32_t i, int32_t m) {
  if (inRange(RowInfos, i)) RowInfos[i].Ende = m;
}
bool TEigenschaft::GetDoppelstunde(int32_t i) const {
  return inRange(RowInfos, i) && RowInfos[i].Doppelstunde != 0;
}
void TEigenschaft::SetDoppelstunde(int32_t i, bool flag) {
  if (inRange(RowInfos, i)) RowInfos[i].Doppelstunde = flag ? 1 : 0;
}
int32_t TEigenschaft::GetTrennlinie(int32_t i) const {
  return inRange(RowInfos, i) ? RowInfos[i].Trennlinie : 0;
}
void TEigenschaft::SetTrennlinie(int32_t i, int32_t farbe) {
  if (inRange(RowInfos, i)) RowInfos[i].Trennlinie = farbe;
}

void TEigenschaft::ResetPositionszeiten() {
  if (RowInfos.size() < 2) return;
  for (size_t i = 1; i < RowInfos.size(); ++i) RowInfos[i].Start = RowInfos[i].Ende = RowInfos[0].Start;
}

void TEigenschaft::FillPositionszeiten() {
  if (RowInfos.empty()) return;
  // Lays the positions end to end from the first start, without breaks: 480 with 45 minutes gives
  // 480, 525, 570. Start times set by hand in later rows are overwritten.
  RowInfos[0].Ende = RowInfos[0].Start + MinutenProStd;
  for (size_t i = 1; i < RowInfos.size(); ++i) {
    RowInfos[i].Start = RowInfos[i - 1].Start + MinutenProStd;
    RowInfos[i].Ende = RowInfos[i].Start + MinutenProStd;
  }
}

void TEigenschaft::FillAufsichtszeiten() {
  size_t n = static_cast<size_t>(std::max(0, AufsichtTagPos));
  Aufsichtsbeginn.resize(n, 0);
  Aufsichtsende.resize(n, 0);
  if (n < 2) return;
  // An end is filled when it is 0 or lies before its start: start 480, end 0 and a length of 15
  // give 495. Other ends are kept.
  for (size_t i = 0; i < n; ++i)
    if (Aufsichtsende[i] == 0 || Aufsichtsende[i] < Aufsichtsbeginn[i])
      Aufsichtsende[i] = Aufsichtsbeginn[i] + AufsichtPosDauer;
}

void TEigenschaft::SetAufsichtsbeginn(int32_t m) {
  if (!Aufsichtsbeginn.empty()) Aufsichtsbeginn[0] = m;
}

// at() throws std::out_of_range for a bad index, while DeleteMarkLine ignores one.
const TMarkLine& TEigenschaft::GetMarkLine(int32_t i) const { return MarkLines.at(i); }

void TEigenschaft::InsertMarkLine(int32_t i) {
  i = std::clamp<int32_t>(i, 0, GetMarkLineCount());
  MarkLines.insert(MarkLines.begin() + i, TMarkLine{});
}

void TEigenschaft::AddMarkLine(int32_t position, int32_t einheit, int32_t farbe) {
  MarkLines.push_back(TMarkLine{position, einheit, farbe});
}

void TEigenschaft::DeleteMarkLine(int32_t i) {
  if (i >= 0 && i < GetMarkLineCount()) MarkLines.erase(MarkLines.begin() + i);
}

void TEigenschaft::DeleteFirstMarkLine() {
  if (!MarkLines.empty()) MarkLines.erase(MarkLines.begin());
}

int32_t TEigenschaft::GetTageProWoche() const {
  // Both end days count: 1 to 5 gives 5. A week that wraps, 6 to 2, gives -3 and with 7 added 4.
  int32_t n = BisWochentag - VonWochentag + 1;
  return BisWochentag < VonWochentag ? n + 7 : n;
}

void TEigenschaft::SetWocheAktiv(int32_t n, bool aktiv) { zeitlib::SetWochenBit(n, aktiv, Wochenmaske); }
bool TEigenschaft::IsWocheAktiv(int32_t n) const { return zeitlib::IsWocheInMaske(n, Wochenmaske); }
int32_t TEigenschaft::GetWochenAnzahl() const {
  // The stored number acts as a lower limit for the count taken from the mask.
  return std::max(zeitlib::CountWochen(Wochenmaske), static_cast<int32_t>(Wochenanzahl));
}

namespace {

struct Preset {
  int32_t positionen, sichtbar, vormittagBis, minuten, anzeigeMinuten, einheiten;
  uint8_t zeitdauer;
  int32_t ersteSpalte, start;
};

}  // namespace

static void applyPreset(TEigenschaft& e, const Preset& p) {
  e.SetPositionenProTag(p.positionen);
  e.StdSichtbar = p.sichtbar;
  e.VormittagBis = p.vormittagBis;
  e.MinutenProStd = p.minuten;
  // 0 leaves the display length as it was.
  if (p.anzeigeMinuten > 0) e.MinutenProAnzeigeStd = p.anzeigeMinuten;
  e.EinheitenProStd = p.einheiten;
  e.Zeitdauer = p.zeitdauer;
  e.ErsteSpalte = p.ersteSpalte;
  e.Stundenbeginn = 1;
  e.Nachkommastellen = 0;
}

// Needs applyPreset first, because the times are chained from row 0 with the new MinutenProStd.
static void layOutStarts(TEigenschaft& e, int32_t start) {
  e.ResetPositionszeiten();
  e.SetPositionStart(0, start);
  e.FillPositionszeiten();
}

static void finishSupervision(TEigenschaft& e, int32_t start) {
  size_t n = static_cast<size_t>(std::max(0, e.AufsichtTagPos));
  // Sized before the start is set, as SetAufsichtsbeginn ignores an empty list.
  e.Aufsichtsbeginn.resize(n, 0);
  e.Aufsichtsende.resize(n, 0);
  e.SetAufsichtsbeginn(start);
  e.FillAufsichtszeiten();
}

void TEigenschaft::SetRaster45Minuten() {
  applyPreset(*this, {11, 11, 6, 45, 0, 1, 0, 0, 8 * 60});
  MitWochenbezug = false;
  for (int32_t i = 0; i < StdProTag; ++i) SetDoppelstunde(i, i < StdProTag - 1);
  for (int32_t i : {1, 3, 5}) SetDoppelstunde(i, false);
  // Pairs of position index and start. Other positions follow on without a gap: index 1 runs 525
  // to 570, then index 2 starts at 585, a break of 15 minutes.
  const int32_t fixed[][2] = {{0, 8 * 60}, {2, 9 * 60 + 45}, {4, 11 * 60 + 30}, {7, 14 * 60}};
  int32_t next = 0;
  for (int32_t i = 0; i < StdProTag; ++i) {
    int32_t start = next;
    for (const auto& f : fixed)
      if (f[0] == i) start = f[1];
    SetPositionStart(i, start);
    SetPositionEnde(i, start + 45);
    next = start + 45;
  }
  finishSupervision(*this, 8 * 60);
}

void TEigenschaft::SetRasterHochschule() {
  // Units of 15 minutes, 60 divided by 4; twelve positions from 8:00 end at 20:00.
  applyPreset(*this, {12, 11, 6, 60, 60, 4, 0, 1, 8 * 60});
  MitWochenbezug = false;
  layOutStarts(*this, 8 * 60);
  finishSupervision(*this, 8 * 60);
}

void TEigenschaft::SetRaster10Minuten() {
  // 32 positions of 10 minutes run from 7:50 to 13:10.
  applyPreset(*this, {32, 32, 32, 10, 0, 1, 2, 1, 7 * 60 + 50});
  layOutStarts(*this, 7 * 60 + 50);
  finishSupervision(*this, 7 * 60 + 50);
}

void TEigenschaft::SetRaster15Minuten() {
  applyPreset(*this, {21, 21, 21, 15, 0, 1, 2, 1, 7 * 60 + 45});
  layOutStarts(*this, 7 * 60 + 45);
  finishSupervision(*this, 7 * 60 + 45);
}

void TEigenschaft::SetRaster5Minuten() {
  // Nine hours of twelve 5-minute units, 7:00 to 16:00.
  applyPreset(*this, {9, 9, 60, 60, 60, 12, 3, 1, 7 * 60});
  layOutStarts(*this, 7 * 60);
  finishSupervision(*this, 7 * 60);
  DeleteFirstMarkLine();
  const int32_t lines[][2] = {{1, 12}, {2, 10}, {3, 8}, {4, 10}, {5, 8}, {7, 6}, {8, 3}};
  for (const auto& l : lines) AddMarkLine(l[0], l[1], 33023);
}

void TEigenschaft::SetSchreibkennwort(const std::string& kennwort) {
  // Keeps a hash instead of the password itself; an empty password clears the field.
  Schreibkennwort = kennwort.empty() ? std::string() : tessera::passwordhash::make(kennwort);
}

bool TEigenschaft::CheckSchreibkennwort(const std::string& kennwort) const {
  // With no password set, a non-empty entry is refused.
  if (Schreibkennwort.empty()) return kennwort.empty();
  return tessera::passwordhash::verify(kennwort, Schreibkennwort);
}

void TEigenschaft::FillStandardBezeichnungen(std::vector<std::string>& list) {
  list.assign(std::begin(kStandardBezeichnungen), std::end(kStandardBezeichnungen));
}

std::string TEigenschaft::ScrambleText(const std::string& text) { return shiftText(text, ScrambleShift); }
std::string TEigenschaft::UnscrambleText(const std::string& text) { return shiftText(text, -ScrambleShift); }

}  // namespace tessera
