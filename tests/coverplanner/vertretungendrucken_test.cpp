// The rows of the substitution lists on a hand-made week: selection by list kind, the cell
// texts of every row kind, the orders, blanked repeats and the absent teachers and classes.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "coverplanner/vertretungendrucken.h"
#include "coverplanner/vertretungslisten_woche.h"
#include "model/stammdaten.h"

namespace tessera {

namespace {

using vlistentest::Woche;

// The row's texts of Pos, Lehrer, Fach, Raum, Klasse, VLehrer, VRaum, Merkmal and Info.
std::string Zeile(const TOutElement& z) {
  // Joins ten cell texts with "|", beginning with the day. A separator is written only once the
  // string holds something, so an empty first text would lose its separator and shift the row; the
  // rows compared here have a day. A trailing "|" therefore means an empty Info.
  std::string out;
  for (TVESpalte s : {vesTag, vesPos, vesLehrer, vesFach, vesRaum, vesKlasse, vesVLehrer, vesVRaum,
                      vesMerkmal, vesInfo}) {
    if (!out.empty()) out += "|";
    out += z.GetText(s);
  }
  return out;
}

// Keeps the module's own row order, so one comparison with an expected list checks selection,
// order and cell texts together.
std::vector<std::string> Zeilen(const TVertretungenDruckenModul& m) {
  std::vector<std::string> out;
  for (const auto& z : m.Zeilen) out.push_back(Zeile(*z));
  return out;
}

// One list to collect and the rows it must give. The element and the day are functions of the week
// because each case builds its own Woche, and its pointers and dates exist only from then on.
struct ListenFall {
  const char* name;
  uint8_t art;
  std::function<TStammdatum*(Woche&)> element;
  std::function<TDateTime(Woche&)> tag;
  const char* filter;
  std::vector<std::string> rows;
};

}  // namespace

// The same records are put through the different list kinds, so the cases differ in what is
// selected and in the leading sort key. By class, 5a must come before 10a, which a plain text
// comparison would reverse, and the supervision without a class comes first.
TEST(VertretungslistenZeilen, EachListSelectsOrdersAndTextsItsRows) {
  // The daily lists are not about one class or teacher and pass null as their element.
  const auto none = [](Woche&) -> TStammdatum* { return nullptr; };
  const auto mo = [](Woche& w) { return w.mo; };
  const auto di = [](Woche& w) { return w.di; };
  // To read a row, take "Mo| 4|B&<|DE|R2|10a|*Frei||Frei|": day Mo, period 4, teacher B&<, subject
  // DE, room R2, class 10a, then *Frei in the substitute's place, no substitute room, the mark
  // Frei and an empty Info. An empty list of rows means that nothing may be selected.
  const ListenFall cases[] = {
      {"daily by period: a move within the day twice, a move to Tuesday with its target",
       laTagesvertretungen, none, mo, "*",
       {"Mo| 1|MUE|*Aufsicht|Hof||Krämer||Aufsicht|",
        "Mo| 1|MUE|||5a|Müller|||Elternsprechtag",
        "Mo| 2|MUE|PH|R1|5a|Schmidt|||",
        "Mo| 3|SCH|DE|R2|5b|||fällt aus|verschoben auf Di  6 [08.09.]",
        "Mo| 4|B&<|DE|R2|10a|*Frei||Frei|",
        "Mo| 5|KRA|PH|R1|5a,5b|||fällt aus|verschoben auf Mo  7 [07.09.]",
        "Mo| 6||||5b|Krämer|R2|Zusatzunterricht|",
        "Mo| 7|KRA|PH|R1|5a,5b|||verschoben|"}},
      {"daily by period: swap, room change, lesson brought forward, silent work, moved in",
       laTagesvertretungen, none, di, "*",
       {"Di| 2|MUE|PH|R1|5a|Schmidt|R2|getauscht|",
        "Di| 2|MUE|PH|R1|5a||||",
        "Di| 3|SCH|DE|R2|5b|Raumänderung|R1||",
        "Di| 4|KRA|PH|R1|5a,5b|Müller|R1|anstatt|",
        "Di| 5|KRA|PH|R1|5a,5b|*Stillarbeit||Stillarbeit|",
        "Di| 6|SCH|DE|R2|5b||||anstatt Mo  3 [07.09.]"}},
      {"daily by period: the lesson brought forward is dropped on its own day",
       laTagesvertretungen, none, [](Woche& w) { return w.mi; }, "*",
       {"Mi| 2|MUE|PH|R1|5a|||fällt aus|verschoben auf Di  4 [08.09.]"}},
      {"daily by substitute: empty first, then *Frei, then the names",
       laTagesvertretungenLehrer, none, mo, "*",
       {"Mo| 3|SCH|DE|R2|5b|||fällt aus|verschoben auf Di  6 [08.09.]",
        "Mo| 5|KRA|PH|R1|5a,5b|||fällt aus|verschoben auf Mo  7 [07.09.]",
        "Mo| 7|KRA|PH|R1|5a,5b|||verschoben|",
        "Mo| 4|B&<|DE|R2|10a|*Frei||Frei|",
        "Mo| 1|MUE|*Aufsicht|Hof||Krämer||Aufsicht|",
        "Mo| 6||||5b|Krämer|R2|Zusatzunterricht|",
        "Mo| 1|MUE|||5a|Müller|||Elternsprechtag",
        "Mo| 2|MUE|PH|R1|5a|Schmidt|||"}},
      {"daily by class: 5a before 10a", laTagesvertretungenKlasse, none, mo, "*",
       {"Mo| 1|MUE|*Aufsicht|Hof||Krämer||Aufsicht|",
        "Mo| 1|MUE|||5a|Müller|||Elternsprechtag",
        "Mo| 2|MUE|PH|R1|5a|Schmidt|||",
        "Mo| 5|KRA|PH|R1|5a,5b|||fällt aus|verschoben auf Mo  7 [07.09.]",
        "Mo| 7|KRA|PH|R1|5a,5b|||verschoben|",
        "Mo| 3|SCH|DE|R2|5b|||fällt aus|verschoben auf Di  6 [08.09.]",
        "Mo| 6||||5b|Krämer|R2|Zusatzunterricht|",
        "Mo| 4|B&<|DE|R2|10a|*Frei||Frei|"}},
      {"daily, filter on one teacher: info lines and extra lessons stay", laTagesvertretungen,
       none, mo, "SCH",
       {"Mo| 1|MUE|||5a|Müller|||Elternsprechtag",
        "Mo| 3|SCH|DE|R2|5b|||fällt aus|verschoben auf Di  6 [08.09.]",
        "Mo| 6||||5b|Krämer|R2|Zusatzunterricht|"}},
      {"daily by class: the filter matches the lesson's classes", laTagesvertretungenKlasse,
       none, mo, "5?",
       {"Mo| 1|MUE|||5a|Müller|||Elternsprechtag",
        "Mo| 2|MUE|PH|R1|5a|Schmidt|||",
        "Mo| 5|KRA|PH|R1|5a,5b|||fällt aus|verschoben auf Mo  7 [07.09.]",
        "Mo| 7|KRA|PH|R1|5a,5b|||verschoben|",
        "Mo| 3|SCH|DE|R2|5b|||fällt aus|verschoben auf Di  6 [08.09.]",
        "Mo| 6||||5b|Krämer|R2|Zusatzunterricht|"}},
      {"class 5a: its lessons and its info line", laKlassenvertretungen,
       [](Woche& w) { return w.k5a; }, mo, "*",
       {"Mo| 1|MUE|||5a|Müller|||Elternsprechtag",
        "Mo| 2|MUE|PH|R1|5a|Schmidt|||",
        "Mo| 5|KRA|PH|R1|5a,5b|||fällt aus|verschoben auf Mo  7 [07.09.]",
        "Mo| 7|KRA|PH|R1|5a,5b|||verschoben|"}},
      {"class 5b: a lesson moved in from Monday", laKlassenvertretungen,
       [](Woche& w) { return w.k5b; }, di, "*",
       {"Di| 3|SCH|DE|R2|5b|Raumänderung|R1||",
        "Di| 4|KRA|PH|R1|5a,5b|Müller|R1|anstatt|",
        "Di| 5|KRA|PH|R1|5a,5b|*Stillarbeit||Stillarbeit|",
        "Di| 6|SCH|DE|R2|5b||||anstatt Mo  3 [07.09.]"}},
      {"teacher of the lesson: swaps and releases without substitute are left out",
       laLehrervertretungen, [](Woche& w) { return w.mue; }, di, "*", {}},
      {"teacher of the lesson: cover, supervision and the info line he is named in",
       laLehrervertretungen, [](Woche& w) { return w.mue; }, mo, "*",
       {"Mo| 1|MUE|*Aufsicht|Hof||Krämer||Aufsicht|",
        "Mo| 1|MUE|||5a|Müller|||Elternsprechtag",
        "Mo| 2|MUE|PH|R1|5a|Schmidt|||"}},
      {"teacher of the lesson: a moved lesson is not his row", laLehrervertretungen,
       [](Woche& w) { return w.sch; }, mo, "*", {}},
      {"substitute: supervision, extra lesson and his own lesson moved", laVertretungslehrer,
       [](Woche& w) { return w.kra; }, mo, "*",
       {"Mo| 1|MUE|*Aufsicht|Hof||Krämer||Aufsicht|",
        "Mo| 5|KRA|PH|R1|5a,5b|||fällt aus|verschoben auf Mo  7 [07.09.]",
        "Mo| 6||||5b|Krämer|R2|Zusatzunterricht|",
        "Mo| 7|KRA|PH|R1|5a,5b|||verschoben|"}},
      {"substitute: the swap, the room change of his lesson and his moved lesson",
       laVertretungslehrer, [](Woche& w) { return w.sch; }, di, "*",
       {"Di| 2|MUE|PH|R1|5a|Schmidt|R2|getauscht|",
        "Di| 3|SCH|DE|R2|5b|Raumänderung|R1||",
        "Di| 6|SCH|DE|R2|5b||||anstatt Mo  3 [07.09.]"}},
  };
  // A new week and a new module per case keep rows from piling up, since collecting adds to the
  // rows already there.
  for (const ListenFall& c : cases) {
    Woche w;
    TVertretungenDruckenModul m(w.plan);
    // List kind and filter are set before SammleZeilen, because the rows it gathers depend on
    // both.
    m.Listenart = c.art;
    m.FilterText = c.filter;
    m.SammleZeilen(c.element(w), c.tag(w));
    EXPECT_EQ(Zeilen(m), c.rows) << c.name;
  }
}

// The info line without a period is kept apart in Infozeilen instead of becoming a row. The list
// kind is not set for the first pass, so this also relies on the module starting out with a daily
// list.
TEST(VertretungslistenZeilen, InfoLinesWithoutPeriodGoAboveTheDailyListsOnly) {
  Woche w;
  TVertretungenDruckenModul m(w.plan);
  m.SammleZeilen(nullptr, w.mo);
  EXPECT_EQ(m.Infozeilen, std::vector<std::string>{"Wandertag der 10a"});
  // The rows of the first pass have to go before the second, or the class list would be appended
  // to the daily one. Infozeilen was filled by the first pass and must be empty after the second.
  m.ClearZeilen();
  m.Listenart = laKlassenvertretungen;
  m.SammleZeilen(w.k10a, w.mo);
  EXPECT_TRUE(m.Infozeilen.empty());
  EXPECT_EQ(Zeilen(m), std::vector<std::string>{"Mo| 4|B&<|DE|R2|10a|*Frei||Frei|"});
}

TEST(VertretungslistenZeilen, PerElementListsSortDaysBeforeLatePositions) {
  // An info line late on Monday (position 1200) still comes before Tuesday's first period.
  Woche w;
  // The info record has no lesson, so the class set here is what brings it into the list of 5b.
  w.ve(vetyp::Info, vemerkmal::Keine, w.mo, 1200, nullptr, [&](TLehrerVE& r) {
    r.SetKlasse(w.k5b);
    r.Info = "Spät";
  });
  w.ve(vetyp::Info, vemerkmal::Keine, w.di, 1, nullptr, [&](TLehrerVE& r) {
    r.SetKlasse(w.k5b);
    r.Info = "Früh";
  });
  TVertretungenDruckenModul m(w.plan);
  m.Listenart = laKlassenvertretungen;
  m.SammleZeilen(w.k5b, w.mo);
  // Collected without clearing, so both days end up in one list and the order has to hold across
  // the two calls.
  m.SammleZeilen(w.k5b, w.di);
  std::vector<std::string> infos;
  for (const auto& z : m.Zeilen) infos.push_back(z->GetText(vesTag) + " " + z->GetText(vesInfo));
  // Gives the index of a text, or the size of the list when it is missing, so a lost row fails the
  // comparison as well.
  const auto at = [&](const char* text) {
    return std::find(infos.begin(), infos.end(), text) - infos.begin();
  };
  // On Monday 5b has rows at periods 3, 5, 6 and 7, indexes 0 to 3. "Spät" follows at 4 and "Früh"
  // opens Tuesday at 5, although its position 1 is far below 1200. Sorting by position first would
  // swap them.
  EXPECT_EQ(at("Mo Spät"), 4);
  EXPECT_EQ(at("Di Früh"), 5);
  EXPECT_EQ(infos.back(), "Di anstatt Mo  3 [07.09.]");
}

// A cell counts as a repeat only while the cells to its left repeat too. Row 2 still repeats the
// day of row 1 but has period 2 instead of 1, so blanking stops at the period column.
TEST(VertretungslistenZeilen, RepeatsAreBlankedFromTheFirstColumnOn) {
  Woche w;
  TVertretungenDruckenModul m(w.plan);
  m.SammleZeilen(nullptr, w.mo);
  // Rows 0 and 1 share date, day, period and the teacher's short name.
  EXPECT_FALSE(m.IsWiederholung(0, 0));
  for (int c = 0; c <= vesLehrer; ++c) EXPECT_TRUE(m.IsWiederholung(1, c)) << c;
  EXPECT_FALSE(m.IsWiederholung(1, vesFach));
  EXPECT_FALSE(m.IsWiederholung(1, vesInfo));
  EXPECT_FALSE(m.IsWiederholung(2, vesPos));
  EXPECT_TRUE(m.IsWiederholung(2, vesTag));
  // The teachers' daily list leads with the substitute.
  m.ClearZeilen();
  m.Listenart = laTagesvertretungenLehrer;
  m.SammleZeilen(nullptr, w.mo);
  // Row 7 is Schmidt's cover at period 2. Table column 0 shows logical column 7, the substitute,
  // and table column 1 shows logical column 0, the date.
  EXPECT_EQ(m.GetZellText(7, 0), "Schmidt");
  EXPECT_EQ(m.GetZellText(7, 1), "07.09.2026");
  EXPECT_EQ(m.GetZellText(7, 8), "");
  // Rows 1 and 2 both have an empty substitute, which counts as a repeat. Table column 3 is the
  // period here, 5 against 7, so it is printed.
  EXPECT_TRUE(m.IsWiederholung(2, 0));
  EXPECT_FALSE(m.IsWiederholung(2, 3));
}

// In the two reordered tables one logical column moves to the front, 7 for the teachers and 6 for
// the classes. The columns before it shift right by one and those after it keep their place. The
// substitute's own list stays in the plain order.
TEST(VertretungslistenZeilen, TableColumnsMapToLogicalColumns) {
  const int stunden[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};
  const int lehrer[] = {7, 0, 1, 2, 3, 4, 5, 6, 8, 9, 10, 11, 12, 13};
  const int klasse[] = {6, 0, 1, 2, 3, 4, 5, 7, 8, 9, 10, 11, 12, 13};
  // The three arrays hold 14 entries, so VESpaltenCount may not grow beyond that without extending
  // them.
  for (int c = 0; c < VESpaltenCount; ++c) {
    EXPECT_EQ(LogischeSpalte(laTagesvertretungen, c), stunden[c]);
    EXPECT_EQ(LogischeSpalte(laVertretungslehrer, c), stunden[c]);
    EXPECT_EQ(LogischeSpalte(laTagesvertretungenLehrer, c), lehrer[c]);
    EXPECT_EQ(LogischeSpalte(laTagesvertretungenKlasse, c), klasse[c]);
  }
}

TEST(VertretungslistenZeilen, CaptionsComeFromThePlansDesignations) {
  Woche w;
  // The designations are changed before SetSpaltenBezeichnungen runs, since that call carries them
  // into the captions. "Merkmal" is not among them and keeps its fixed caption.
  w.e.Bezeichnungen[2] = "Lehrkraft";
  w.e.Bezeichnungen[15] = "Vertretung";
  w.e.Bezeichnungen[0] = "Lerngruppe";
  TVertretungenDruckenModul m(w.plan);
  m.SetSpaltenBezeichnungen();
  EXPECT_EQ(m.TableStunden.Columns.Items(vesLehrer).Caption, "Lehrkraft");
  EXPECT_EQ(m.TableStunden.Columns.Items(vesMerkmal).Caption, "Merkmal");
  EXPECT_EQ(m.TableLehrer.Columns.Items(0).Caption, "Vertretung");
  // The teacher is logical column 3, and the substitute in front pushes it to table column 4.
  EXPECT_EQ(m.TableLehrer.Columns.Items(4).Caption, "Lehrkraft");
  EXPECT_EQ(m.TableKlasse.Columns.Items(0).Caption, "Lerngruppe");
  for (TlumenTable* t : {&m.TableStunden, &m.TableLehrer, &m.TableKlasse}) {
    EXPECT_EQ(t->AutoWidthCol, 13);
    EXPECT_TRUE(t->Columns.Items(13).WordWrap);
    EXPECT_FALSE(t->Columns.Items(12).WordWrap);
  }
  m.Listenart = laTagesvertretungenKlasse;
  EXPECT_EQ(&m.GetTabelle(), &m.TableKlasse);
  // A list for one class uses the plain table; the class table belongs to the daily list by class.
  m.Listenart = laKlassenvertretungen;
  EXPECT_EQ(&m.GetTabelle(), &m.TableStunden);
}

TEST(VertretungslistenZeilen, AbsentClassesAndTeachersOfADayAndOfARange) {
  Woche w;
  TVertretungenDruckenModul m(w.plan);
  m.SammleZeilen(nullptr, w.mo);
  // Separate absences of one class on the same day are joined behind its name, here periods 1 to 3
  // and period 5 alone.
  EXPECT_EQ(m.FehlendeKlassenText, "10a  ( 1- 3), ( 5- 5)");
  EXPECT_EQ(m.FehlendeLehrerText, "MUE  ( 1- 8)");
  // Collecting another day replaces both texts instead of adding to them.
  m.SammleZeilen(nullptr, w.di);
  EXPECT_EQ(m.FehlendeKlassenText, "");
  EXPECT_EQ(m.FehlendeLehrerText, "");
  // A range names everyone away at some time in it, without periods.
  m.InhaltLehrer = ihName;
  m.SammleFehlendeImZeitraum(w.mo, w.di);
  EXPECT_EQ(m.FehlendeKlassenText, "10a");
  EXPECT_EQ(m.FehlendeLehrerText, "Müller");
  m.SammleFehlendeImZeitraum(w.di, w.mi);
  EXPECT_EQ(m.FehlendeKlassenText, "");
}

// One class in the department is enough, so the lessons of 5a and 5b together stay. Rows of 5b or
// 10a alone drop out, and so does the supervision, which has no class to match.
TEST(VertretungslistenZeilen, DepartmentKeepsRecordsThatTouchIt) {
  Woche w;
  TAbteilung* unterstufe = Woche::add(w.plan.Abteilungen(), "US");
  w.k5a->SetAbteilung(unterstufe);
  TVertretungenDruckenModul m(w.plan);
  m.AbteilungFilter = unterstufe;
  m.SammleZeilen(nullptr, w.mo);
  // Records without a substitute, class or room of their own count by their lesson alone.
  EXPECT_EQ(Zeilen(m), (std::vector<std::string>{
                           "Mo| 1|MUE|||5a|Müller|||Elternsprechtag",
                           "Mo| 2|MUE|PH|R1|5a|Schmidt|||",
                           "Mo| 5|KRA|PH|R1|5a,5b|||fällt aus|verschoben auf Mo  7 [07.09.]",
                           "Mo| 7|KRA|PH|R1|5a,5b|||verschoben|"}));
  // The per-element lists test the element itself.
  m.Listenart = laKlassenvertretungen;
  EXPECT_TRUE(m.ElementPasst(w.k5a));
  EXPECT_FALSE(m.ElementPasst(w.k5b));
}

}  // namespace tessera
