/*
 * Turns the counted rows and the change rows into captions and cell texts. BuildErgebnisSpalten
 * walks the period day by day and opens columns grouped in bands, ErgebnisWerte picks the counters
 * for the sum type, and ErgebnisTabelle joins the two. Column k stands for slot k of the counters,
 * so bands and table must be made for the period of the run and for the same sum type. Change rows
 * take a separate path through SortiereAenderungen and AenderungenTabelle.
 */
#include "annualtotals/ergebnistabelle.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "foundation/controls/virtualdata.h"
#include "foundation/core/dates.h"
#include "foundation/core/text.h"
#include "model/plan.h"
#include "model/zeitlib.h"

namespace tessera {

namespace {

constexpr const char* kMonate[] = {"Januar", "Februar", "März",     "April",   "Mai",      "Juni",
                                   "Juli",   "August",  "September", "Oktober", "November", "Dezember"};
constexpr const char* kMonateKurz[] = {"Jan", "Feb", "Mrz", "Apr", "Mai", "Jun",
                                       "Jul", "Aug", "Sep", "Okt", "Nov", "Dez"};

struct Tag {
  int y, m, d;
};
Tag decode(TDateTime date) {
  Tag t{};
  zeitlib::DecodeDate(date, t.y, t.m, t.d);
  return t;
}

// Null means that the sum type is not a monthly one; ErgebnisWerte relies on this to go on to the
// weekly and then the daily counters.
const std::array<int32_t, 16>* monat(const TZeile& z, int s) {
  return s == stStundenProMonat ? &z.StundenProMonat : s == stTageProMonat ? &z.TageProMonat : nullptr;
}
const std::array<int32_t, 59>* woche(const TZeile& z, int s) {
  return s == stStundenProWoche ? &z.StundenProWoche : s == stTageProWoche ? &z.TageProWoche : nullptr;
}

}  // namespace

std::vector<TErgebnisBand> BuildErgebnisSpalten(const TEigenschaft& e, TDateTime von,
                                                TDateTime bis, int s) {
  std::vector<TErgebnisBand> bands;
  von = std::floor(von);
  // Both ends count, so equal dates give one day; an end before the start gives no bands.
  const int tage = int(std::lround(std::floor(bis) - von)) + 1;
  Tag prev{};
  int prevWeek = 0, prevWeekYear = 0;
  for (int i = 0; i < tage && i <= MaxZeitraumTage; ++i) {
    const TDateTime d = von + i;
    const Tag t = decode(d);
    int weekYear = 0;
    const int week = zeitlib::GetKalenderwoche(e, d, weekYear);
    const bool first = i == 0;
    bool column = first, band = first;
    std::string bandCaption;
    switch (s) {
      case stStundenProTag:
        column = true;
        // By day, 30 January to 2 February 2024 gives the band "Januar 2024" with "30." and "31."
        // and the band "Februar 2024" with "01." and "02.".
        band = first || t.m != prev.m || t.y != prev.y;
        bandCaption = std::string(kMonate[t.m - 1]) + " " + std::to_string(t.y);
        break;
      case stStundenProMonat:
      case stTageProMonat:
        // By month, the same four days give one band "2024" with "Jan." and "Feb.".
        column = first || t.m != prev.m || t.y != prev.y;
        band = first || t.y != prev.y;
        bandCaption = std::to_string(t.y);
        break;
      default:
        // The band shows the year the week belongs to, which near New Year can differ from that of
        // the date, so a week across the turn of the year stays one column.
        column = first || week != prevWeek || weekYear != prevWeekYear;
        band = first || weekYear != prevWeekYear;
        bandCaption = std::to_string(weekYear);
        break;
    }
    // The first day opens a band for every sum type, so bands.back() below has an element.
    if (band) bands.push_back({bandCaption, {}});
    if (column || band) {
      std::string caption;
      if (s == stStundenProTag)
        caption = (t.d < 10 ? "0" : "") + std::to_string(t.d) + ".";
      else if (s == stStundenProMonat || s == stTageProMonat)
        caption = std::string(kMonateKurz[t.m - 1]) + ".";
      else
        caption = std::to_string(week) + ".KW";
      bands.back().Spalten.push_back(caption);
    }
    prev = t;
    prevWeek = week;
    prevWeekYear = weekYear;
  }
  return bands;
}

std::vector<int32_t> ErgebnisWerte(const TZeile& z, int s, int spalten) {
  std::vector<int32_t> out;
  auto take = [&](const auto& slots) {
    // Slot 0, the total, comes first, so 3 columns give four values; the array's size caps the
    // count.
    for (int k = 0; k <= spalten && k < int(slots.size()); ++k) out.push_back(slots[size_t(k)]);
  };
  if (const auto* m = monat(z, s))
    take(*m);
  else if (const auto* w = woche(z, s))
    take(*w);
  else
    take(z.StundenProTag);
  return out;
}

TTabelle ErgebnisTabelle(const std::vector<std::unique_ptr<TZeile>>& zeilen,
                         const std::vector<TErgebnisBand>& bands, int s) {
  TTabelle t;
  t.Captions = {"Name", "Summe"};
  t.TextSpalten = {true};
  int spalten = 0;
  for (const TErgebnisBand& b : bands)
    for (const std::string& c : b.Spalten) {
      // The flat table has no band row, so the band moves into the caption: "01." becomes "01.
      // Februar 2024".
      t.Captions.push_back(b.Caption.empty() ? c : c + " " + b.Caption);
      ++spalten;
    }
  for (const auto& z : zeilen) {
    std::vector<std::string> row{z->Name};
    for (int32_t v : ErgebnisWerte(*z, s, spalten)) row.push_back(std::to_string(v));
    t.Rows.push_back(std::move(row));
  }
  return t;
}

double SollStunden(TPlanStammdatum& item) {
  auto* lehrer = dynamic_cast<TLehrer*>(&item);
  double stunden = 0, soll = 0, ist = 0;
  if (!lehrer || !lehrer->GetSollIst(nullptr, stunden, soll, ist)) return 0;
  return soll;
}

std::string AenderungName(TPlanStammdatum& item, double soll, const TEigenschaft& e) {
  // The target hours are part of the grouping name, so a teacher's rows form one group as long as
  // this figure stays the same.
  if (dynamic_cast<TLehrer*>(&item))
    return item.GetName() + "   (" + "Soll" + " = " + zeitlib::FormatSumme1(e, soll) + ") ";
  return item.GetName();
}

std::string DatumText(TDateTime d) { return dates::DateText(d); }

TTabelle AenderungenTabelle(const std::vector<TAenderungsZeile>& zeilen) {
  TTabelle t;
  t.Captions = {"Name", "Art", "Datum", "Pos", "Details", "Bemerkung", "Std", "Anrechnen"};
  // These marks, the captions and the cells below share one order; a new column has to go into all
  // three.
  t.TextSpalten = {true, true, false, false, true, true, false, false};
  for (const TAenderungsZeile& z : zeilen) {
    const TAenderung& a = z.Zeile;
    t.Rows.push_back({z.Name, a.Art, DatumText(a.Datum), std::to_string(a.Pos), a.Details,
                      a.Bemerkung, std::to_string(a.Std), std::to_string(a.Anrechnen)});
  }
  return t;
}

void SortiereAenderungen(std::vector<TAenderungsZeile>& zeilen) {
  std::stable_sort(zeilen.begin(), zeilen.end(), [](const auto& a, const auto& b) {
    // Names equal but for case stay apart, so that each forms one group.
    const int c = text::compareNames(a.Name, b.Name);
    // Where the collation sees no difference, plain character order decides: "Meier" comes before
    // "meier", and their rows do not mix.
    return c != 0 ? c < 0 : a.Name < b.Name;
  });
}

std::string DateiFeldText(const std::string& text) {
  constexpr int width = 200;
  // The cut itself measures the length, in characters and not bytes. A text of 200 characters
  // comes back whole; one of 201 becomes 196 plus the 4 of the ending.
  if (data::CutToCharacters(text, width) == text) return text;
  return data::CutToCharacters(text, width - 4) + " ...";
}

bool IstPlanDateiName(const std::string& name) {
  // The last dot decides, so "a.tsr.bak" is refused; a file named just ".tsr" has no extension for
  // std::filesystem and is refused as well.
  return text::sameAscii(std::filesystem::path(name).extension().string(), ".tsr");
}

}  // namespace tessera
