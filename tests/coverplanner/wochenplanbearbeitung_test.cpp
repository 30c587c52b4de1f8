// The week plans' moves and swaps, read back as the user meets them: every plan of the week
// and every busy/free answer after each edit and after taking it back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "coverplanner/vertretungsliste.h"
#include "coverplanner/vertretungsplan.h"
#include "coverplanner/zusatzunterricht.h"
#include "gridcontrols/schedgrd_core.h"
#include "model/elementhilfen.h"
#include "model/covermodel/verfuegbarkeit.h"
#include "model/fehlzeiten.h"
#include "model/plandatei.h"
#include "planprint/screenlayouts.h"
#include "planprint/wochenplan.h"
#include "samples/sampleplans.h"
#include "tests/coverplanner/schulwoche.h"

namespace tessera::coverdesk {
namespace {

using testing_woche::add;

// What takes place at one slot: a lesson (or an extra lesson's record) with its teacher and
// room there.
struct Belegung {
  const void* Was = nullptr;
  TLehrer* Lehrer = nullptr;
  TRaum* Raum = nullptr;
  std::vector<TKlasse*> Klassen;
};
using Slot = std::pair<int, int32_t>;  // plan day, unit

// Monday of plan week 2 (2 February 2026), six periods; Tuesday is free:
//   1:   Ma 9c KLE R9 (double, to 2)    Ek 10d LIN A107    AG (no class) SCH R5
//   2:                                  Po 10d LIN R5
//   3:   En 10d LIN C104    Bi 9c KLE B110
//   4:   De 9c LIN B109     Ch 10d KLE C104
//   5:   De 9c LIN A107
//   6:   Mu 9c SCH R5
// Wednesday 2: Sp 9c+10d LIN R9. KLE is away on Monday at 5 and 6, where he has no lesson.
struct BearbeitungWoche : testing_woche::Schulwoche {
  TKlasse* k9c = add(plan.Klassen(), "9c");
  TKlasse* k10d = add(plan.Klassen(), "10d");
  TLehrer* lin = add(plan.Lehrer(), "LIN");
  TLehrer* kle = add(plan.Lehrer(), "KLE");
  TLehrer* sch = add(plan.Lehrer(), "SCH");
  TRaum* r9 = add(plan.Raeume(), "R9");
  TRaum* c104 = add(plan.Raeume(), "C104");
  TRaum* b110 = add(plan.Raeume(), "B110");
  TRaum* b109 = add(plan.Raeume(), "B109");
  TRaum* a107 = add(plan.Raeume(), "A107");
  TRaum* r5 = add(plan.Raeume(), "R5");
  TFach* ma = add(plan.Faecher(), "Ma");
  TFach* en = add(plan.Faecher(), "En");
  TFach* bi = add(plan.Faecher(), "Bi");
  TFach* de = add(plan.Faecher(), "De");
  TFach* ch = add(plan.Faecher(), "Ch");
  TFach* mu = add(plan.Faecher(), "Mu");
  TFach* ek = add(plan.Faecher(), "Ek");
  TFach* po = add(plan.Faecher(), "Po");
  TFach* agFach = add(plan.Faecher(), "AG");
  TFach* sp = add(plan.Faecher(), "Sp");
  TTermin* maDoppel = doppel();
  TTermin* ek10d = lesson({k10d}, lin, a107, 1, 1, ek);
  TTermin* ag = lesson({}, sch, r5, 1, 1, agFach);
  TTermin* po10d = lesson({k10d}, lin, r5, 1, 2, po);
  TTermin* en10d = lesson({k10d}, lin, c104, 1, 3, en);
  TTermin* bi9c = lesson({k9c}, kle, b110, 1, 3, bi);
  TTermin* deB109 = lesson({k9c}, lin, b109, 1, 4, de);
  TTermin* ch10d = lesson({k10d}, kle, c104, 1, 4, ch);
  TTermin* deA107 = lesson({k9c}, lin, a107, 1, 5, de);
  TTermin* mu9c = lesson({k9c}, sch, r5, 1, 6, mu);
  TTermin* sp9c10d = lesson({k9c, k10d}, lin, r9, 3, 2, sp);
  std::vector<TTermin*> termine{maDoppel, ek10d, ag,     po10d,  en10d,  bi9c,
                                deB109,   ch10d, deA107, mu9c,   sp9c10d};
  std::vector<TPlanStammdatum*> elemente{k9c, k10d, lin, kle, sch, r9, c104, b110, b109, a107, r5};
  TScreenPlanLayouts layouts;
  TWochenplanUmgebung env;
  TMarkierung m;
  bool lehrerGewollt = false, raumGewollt = false;
  TPlanFragen fragen;

  BearbeitungWoche() {
    TFehlzeit* weg = kle->Fehlzeiten.Add();
    weg->VonDatum = weg->BisDatum = mo;
    weg->VonPosition = 5;
    weg->BisPosition = 6;
    layouts.AddDefaults();
    env.Layouts = &layouts;
    SetAusgewaehlteWoche(e, env.AusgewaehlteWoche, 2);
    fragen.Verschieben = [](const std::string&, const std::string&, bool, bool&) { return true; };
    fragen.Vertauschen = [this](const std::string&, const std::string&, bool, bool&,
                                bool& lehrer, bool& raum) {
      lehrer = lehrer && lehrerGewollt;
      raum = raum && raumGewollt;
      return true;
    };
    fragen.LehrerRaumVertauschen = [this](const std::string&, const std::string&, bool& lehrer,
                                          bool& raum) {
      lehrer = lehrer && lehrerGewollt;
      raum = raum && raumGewollt;
      return true;
    };
  }

  TTermin* doppel() {
    TVeranstaltung* v = plan.Elementliste().AddVeranstaltung();
    v->AddKlasse(k9c);
    v->SetLehrer(kle);
    v->SetRaum(r9);
    v->SetFach(ma);
    return v->AddTerminAt(TTagPosition{1, 1, 0}, TDauer{2, 0}, false, r9, kle);
  }
  TDateTime datum(int day) const { return mo + day - 1; }
  TPlanStammdatum* element(const std::string& kuerzel) const {
    for (TPlanStammdatum* x : elemente)
      if (x->Kuerzel == kuerzel) return x;
    return nullptr;
  }
  // A lesson by its subject; the two De lessons as "DeB" and "DeA" by their rooms.
  TTermin* termin(const std::string& name) const {
    for (TTermin* t : termine) {
      std::string n = t->GetFach()->Kuerzel;
      if (n == "De") n += t == deB109 ? "B" : "A";
      if (n == name) return t;
    }
    return nullptr;
  }
  TPlanFokus fokus(TPlanStammdatum* element, int day, int32_t unit, TTermin* t) const {
    TPlanFokus f;
    f.Element = element;
    f.Woche = 2;
    f.Datum = datum(day);
    f.Position = unit;
    f.Termin = t;
    return f;
  }

  // Where each lesson unit and extra lesson takes place, as the stored records say.
  std::map<Slot, std::vector<Belegung>> wahrheit() const {
    std::map<Slot, std::vector<Belegung>> out;
    for (TTermin* t : termine) {
      for (int32_t u = t->GetStartSlot(); u < t->GetStartSlot() + t->GetDauer(); ++u) {
        Slot slot{t->Tag, u};
        Belegung b{t, t->GetLehrer(), t->GetRaum(), {}};
        for (TLehrerVE* r : records) {
          if (r->GetTermin() != t || r->Datum != datum(t->Tag) || r->Position != u) continue;
          if (r->Merkmal == vemerkmal::Verschoben || r->Merkmal == vemerkmal::Tausch)
            slot = {int(r->Datum2 - mo) + 1, r->Position2};
          if (r->GetVLehrerGesetzt()) b.Lehrer = r->GetVLehrerGesetzt();
          if (r->GetVRaumGesetzt()) b.Raum = r->GetVRaumGesetzt();
        }
        for (int32_t i = 0; i < t->GetElement()->GetKlassenCount(); ++i)
          b.Klassen.push_back(t->GetElement()->GetKlasse(i));
        out[slot].push_back(b);
      }
    }
    for (TLehrerVE* r : records)
      if (r->Typ == vetyp::Zusatz)
        out[{int(r->Datum - mo) + 1, r->Position}].push_back(
            {r, r->GetVLehrer(), r->GetVRaum(), {r->GetKlasse()}});
    return out;
  }
  static bool betrifft(const Belegung& b, const TPlanStammdatum* x) {
    return b.Lehrer == x || b.Raum == x ||
           std::find(b.Klassen.begin(), b.Klassen.end(), x) != b.Klassen.end();
  }
  std::map<Slot, int> anzahl(const TPlanStammdatum* x) const {
    std::map<Slot, int> n;
    for (const auto& [slot, list] : wahrheit())
      for (const Belegung& b : list) n[slot] += betrifft(b, x);
    return n;
  }

  // Each element's plan and availability against the records; `vorher` holds the counts of
  // the plan before the edit.
  void pruefe(const std::map<const TPlanStammdatum*, std::map<Slot, int>>& vorher) {
    const auto soll = wahrheit();
    for (TPlanStammdatum* x : elemente) {
      SCOPED_TRACE(x->Kuerzel);
      ScheduleGridCore grid;
      grid.SetRowCount(e.StdProTag);
      int kind = -1;
      FillStundenplan(grid, plan, x, kind, false, false, 2, env);
      // Every unstruck lesson or record box, by what it shows and where.
      std::map<const void*, std::multiset<Slot>> gezeigt;
      for (const auto& it : grid.Items())
        if (it->Data && it->Kind != KindKalender && !it->StrikeOut())
          for (int h = 0; h < it->Height(); ++h)
            gezeigt[it->Data].insert({it->Col() + 1, it->AbsRow() + 1 + h});
      std::map<const void*, std::multiset<Slot>> erwartet;
      for (int day = 1; day <= e.GetTageProWoche(); ++day) {
        for (int32_t u = 1; u <= e.StdProTag; ++u) {
          SCOPED_TRACE(testing::Message() << "Tag " << day << " Einheit " << u);
          std::vector<Belegung> hier;
          if (auto it = soll.find({day, u}); it != soll.end())
            for (const Belegung& b : it->second)
              if (betrifft(b, x)) hier.push_back(b);
          const int davor = vorher.at(x).count({day, u}) ? vorher.at(x).at({day, u}) : 0;
          EXPECT_LE(int(hier.size()), std::max(1, davor)) << "doppelt belegt";
          std::vector<TTermin*> list;
          TVerfuegbarkeit out;
          // An extra lesson has no timetable lesson: its record makes the slot busy.
          const bool belegt =
              GetVerfuegbarkeitAmDatum(x, u, nullptr, false, datum(day), list, out) ||
              (out.Aenderung && out.Aenderung->Typ == vetyp::Zusatz);
          EXPECT_EQ(belegt, !hier.empty());
          for (const Belegung& b : hier) {
            erwartet[b.Was].insert({day, u});
            const bool genannt = std::count(list.begin(), list.end(), b.Was) ||
                                 out.Termin == b.Was || out.Aenderung == b.Was;
            if (hier.size() == 1) EXPECT_TRUE(genannt);
          }
          if (hier.size() != 1) continue;
          // The box drawn there is that lesson, with its teacher and room there.
          TScheduleGridItem* drawn = grid.Items().FindItem(day - 1, 0, u - 1, 0, 0);
          ASSERT_TRUE(drawn);
          EXPECT_EQ(drawn->Data, hier[0].Was);
          EXPECT_FALSE(drawn->StrikeOut());
          std::set<std::string> texte;
          for (const auto& l : drawn->TextLines()) texte.insert(l->Text());
          auto zeigt = [&](TPlanStammdatum* soll, TPlanStammdatum* eigen) {
            if (!soll) return;
            EXPECT_TRUE(texte.count(soll->Kuerzel)) << soll->Kuerzel;
            if (eigen && eigen != soll) EXPECT_FALSE(texte.count(eigen->Kuerzel)) << eigen->Kuerzel;
          };
          auto lesson = std::find(termine.begin(), termine.end(), hier[0].Was);
          TTermin* t = lesson != termine.end() ? *lesson : nullptr;
          const bool termin = t != nullptr;
          if (!dynamic_cast<TLehrer*>(x) && hier[0].Lehrer != x)
            zeigt(hier[0].Lehrer, termin ? t->GetLehrer() : nullptr);
          if (!dynamic_cast<TRaum*>(x) && hier[0].Raum != x)
            zeigt(hier[0].Raum, termin ? t->GetRaum() : nullptr);
        }
      }
      EXPECT_EQ(gezeigt, erwartet) << "shown once each, where it takes place";
    }
  }
  std::map<const TPlanStammdatum*, std::map<Slot, int>> zaehle() const {
    std::map<const TPlanStammdatum*, std::map<Slot, int>> out;
    for (TPlanStammdatum* x : elemente) out[x] = anzahl(x);
    return out;
  }
};

enum class Art { Verschieben, LehrerRaum };

struct Bearbeitung {
  const char* Name;
  Art art;
  const char* MarkPlan;  // the plan the slot is marked in
  const char* Plan;      // the plan the edit is run in
  int MarkTag;
  int32_t MarkEinheit;
  const char* Mark;  // the lesson at the marked slot, or ""
  int32_t Einheit;   // the focused lesson's unit on Monday
  const char* Lesson;
  bool Lehrer, Raum;  // the boxes the user leaves ticked
  bool Angenommen;
};

TEST(WochenplanBearbeitungTest, EveryLessonShowsOnceAndIsBusyWhereItTakesPlace) {
  using W = BearbeitungWoche;
  const char* const kein = "";
  // clang-format off
  const Bearbeitung faelle[] = {
      {"move to a free slot", Art::Verschieben, "10d", "10d", 1, 6, kein, 3, "En", true, true, true},
      {"swap in LIN's plan, own rooms", Art::Verschieben, "LIN", "LIN", 1, 5, "DeA", 4, "DeB", true, false, true},
      {"swap in LIN's plan, rooms swapped", Art::Verschieben, "LIN", "LIN", 1, 5, "DeA", 4, "DeB", true, true, true},
      {"swap in 9c's plan, teachers and rooms swapped", Art::Verschieben, "9c", "9c", 1, 3, "Bi", 4, "DeB", true, true, true},
      {"swap in 9c's plan, own teachers and rooms", Art::Verschieben, "9c", "9c", 1, 6, "Mu", 5, "DeA", false, false, true},
      {"swap whose own teacher is busy there", Art::Verschieben, "9c", "9c", 1, 3, "Bi", 4, "DeB", false, true, false},
      {"swap whose own room is busy there", Art::Verschieben, "10d", "10d", 1, 1, "Ek", 2, "Po", true, false, false},
      {"swap taking the other lesson's room", Art::Verschieben, "10d", "10d", 1, 1, "Ek", 2, "Po", true, true, true},
      {"first unit of a double lesson moved", Art::Verschieben, "9c", "9c", 2, 1, kein, 1, "Ma", true, true, true},
      {"double lesson swapped with itself", Art::Verschieben, "9c", "9c", 1, 2, "Ma", 1, "Ma", true, true, false},
      {"teachers and rooms swapped in one period", Art::LehrerRaum, "9c", "10d", 1, 3, "Bi", 3, "En", true, true, true},
      {"teachers exchanged across periods", Art::LehrerRaum, "9c", "9c", 1, 6, "Mu", 5, "DeA", true, false, true},
      {"rooms exchanged across periods", Art::LehrerRaum, "9c", "9c", 1, 6, "Mu", 5, "DeA", false, true, true},
      {"an exchange with neither box ticked", Art::LehrerRaum, "9c", "9c", 1, 6, "Mu", 5, "DeA", false, false, false},
      {"nothing to exchange between two lessons of one teacher and room", Art::LehrerRaum, "SCH", "SCH", 1, 1, "AG", 6, "Mu", true, true, false},
      {"swap whose own teacher is away at the other slot", Art::Verschieben, "9c", "9c", 1, 5, "DeA", 3, "Bi", true, false, true},
  };
  // clang-format on
  for (const Bearbeitung& x : faelle) {
    SCOPED_TRACE(x.Name);
    W w;
    const auto vorher = w.zaehle();
    w.pruefe(vorher);
    TPlanStammdatum* element = w.element(x.Plan);
    TTermin* L = w.termin(x.Lesson);
    Markieren(w.fokus(w.element(x.MarkPlan), x.MarkTag, x.MarkEinheit, w.termin(x.Mark)), w.m);
    w.lehrerGewollt = x.Lehrer;
    w.raumGewollt = x.Raum;
    const TPlanFokus f = w.fokus(element, 1, x.Einheit, L);
    const TPlanAktionen aktionen = PlanAktionen(f, w.m);
    const bool ok = x.art == Art::Verschieben ? Verschieben(w.plan, f, w.m, w.fragen)
                                              : LehrerRaumVertauschen(w.plan, f, w.m, w.fragen);
    EXPECT_EQ(ok, x.Angenommen);
    if (x.art == Art::Verschieben && x.Angenommen) EXPECT_TRUE(aktionen.Verschieben);
    if (x.art == Art::LehrerRaum && x.Angenommen) EXPECT_TRUE(aktionen.LehrerRaumVertauschen);
    if (!x.Angenommen) {
      EXPECT_EQ(w.records.Count(), 0);
      continue;
    }
    w.pruefe(vorher);
    // Both lessons can be taken back wherever they now are.
    for (TLehrerVE* r : w.records) {
      const bool weg = r->VerlegtTermin();
      const TPlanFokus da = w.fokus(element, int((weg ? r->Datum2 : r->Datum) - w.mo) + 1,
                                    weg ? r->Position2 : r->Position, r->GetTermin());
      EXPECT_TRUE(PlanAktionen(da, w.m).Zuruecksetzen) << r->GetTermin()->GetKursKuerzel();
    }
    // Taken back from the slot the lesson left, the week is as before.
    w.services.AnswerButton(idYes);
    EXPECT_TRUE(Zuruecksetzen(w.plan, w.fokus(element, 1, x.Einheit, L), w.m));
    EXPECT_EQ(w.records.Count(), 0);
    w.pruefe(vorher);
  }
}

TEST(WochenplanBearbeitungTest, MovedLessonsOccupyTheirSlotForTheNextEditAndExtraLessons) {
  BearbeitungWoche w;
  const auto vorher = w.zaehle();
  Markieren(w.fokus(w.k10d, 1, 6, nullptr), w.m);
  ASSERT_TRUE(Verschieben(w.plan, w.fokus(w.k10d, 1, 3, w.en10d), w.m, w.fragen));
  // A second lesson of 10d onto the same slot would double-book the class and the room.
  Markieren(w.fokus(w.k10d, 1, 6, nullptr), w.m);
  EXPECT_FALSE(Verschieben(w.plan, w.fokus(w.k10d, 1, 4, w.ch10d), w.m, w.fragen));
  EXPECT_EQ(w.records.Count(), 1);
  // An extra lesson stands beside it, shown and busy in its own plans.
  TZusatzunterrichtForm form = TZusatzunterrichtForm::Fuer(w.plan, nullptr, w.sch, 2, w.mo + 1);
  form.Raum = 3;    // B110
  form.Klasse = 2;  // 10d
  TLehrerVE* extra = form.Anwenden(w.plan, nullptr);
  ASSERT_EQ(extra->GetVRaum(), w.b110);
  w.pruefe(vorher);
  w.records.Remove(extra);
  w.pruefe(vorher);
}

// A cancelled lesson leaves its room free: the room's plan strikes it, beside the lesson moved
// into that slot as when alone.
TEST(WochenplanBearbeitungTest, ARoomPlanStrikesACancelledLesson) {
  for (bool hinein : {false, true}) {
    SCOPED_TRACE(hinein ? "with a lesson moved in" : "alone");
    BearbeitungWoche w;
    auto frei = w.records.NewVE();
    frei->SetTermin(w.mu9c);
    frei->Datum = w.mo;
    frei->Position = 6;
    frei->Merkmal = vemerkmal::Frei;
    w.records.Add(std::move(frei));
    std::vector<TTermin*> list;
    TVerfuegbarkeit out;
    EXPECT_FALSE(GetVerfuegbarkeitAmDatum(w.r5, 6, nullptr, false, w.mo, list, out));
    if (hinein) {
      Markieren(w.fokus(w.k10d, 1, 6, nullptr), w.m);
      ASSERT_TRUE(Verschieben(w.plan, w.fokus(w.k10d, 1, 2, w.po10d), w.m, w.fragen));
    }
    ScheduleGridCore grid;
    grid.SetRowCount(w.e.StdProTag);
    int kind = -1;
    FillStundenplan(grid, w.plan, w.r5, kind, false, false, 2, w.env);
    std::map<const void*, bool> gestrichen;
    for (const auto& it : grid.Items())
      if (it->Col() == 0 && it->AbsRow() == 5) gestrichen[it->Data] = it->StrikeOut();
    EXPECT_EQ(gestrichen, (hinein ? std::map<const void*, bool>{{w.mu9c, true}, {w.po10d, false}}
                                  : std::map<const void*, bool>{{w.mu9c, true}}));
  }
}

// A lesson moved into its teacher's absence and covered there shows its substitute where it now
// takes place: in its class's and room's plans, and in the substitute's plan through the cover.
TEST(WochenplanBearbeitungTest, ACoveredLessonMovedIntoAnAbsenceShowsItsSubstitute) {
  // Both orders of the two records at that slot.
  for (bool coverZuerst : {false, true}) {
    SCOPED_TRACE(coverZuerst ? "cover first" : "move first");
    BearbeitungWoche w;
    auto verlegt = w.records.NewVE();
    verlegt->SetTermin(w.ch10d);
    verlegt->Datum = w.mo;
    verlegt->Position = 4;
    verlegt->Datum2 = w.mo;
    verlegt->Position2 = 5;
    verlegt->Merkmal = vemerkmal::Verschoben;
    auto cover = w.records.NewVE();
    cover->SetTermin(w.ch10d);
    cover->Datum = w.mo;
    cover->Position = 5;
    cover->Merkmal = vemerkmal::Vertretung;
    cover->SetVLehrer(w.sch);
    if (coverZuerst) std::swap(verlegt, cover);
    w.records.Add(std::move(verlegt));
    w.records.Add(std::move(cover));
    for (TPlanStammdatum* x : std::initializer_list<TPlanStammdatum*>{w.k10d, w.c104, w.sch}) {
      SCOPED_TRACE(x->Kuerzel);
      ScheduleGridCore grid;
      grid.SetRowCount(w.e.StdProTag);
      int kind = -1;
      FillStundenplan(grid, w.plan, x, kind, false, false, 2, w.env);
      TScheduleGridItem* drawn = grid.Items().FindItem(0, 0, 4, 0, 0);
      ASSERT_TRUE(drawn);
      EXPECT_EQ(drawn->Data, w.ch10d);
      EXPECT_FALSE(drawn->StrikeOut());
      std::set<std::string> texte;
      for (const auto& l : drawn->TextLines()) texte.insert(l->Text());
      if (x != w.sch) EXPECT_TRUE(texte.count("SCH"));
      EXPECT_FALSE(texte.count("KLE"));
    }
  }
}

// Where each lesson and extra lesson takes place and with whom, to tell an edit that did its
// work from one that wrote records without changing anything.
std::set<std::tuple<Slot, const void*, TLehrer*, TRaum*>> Lage(const BearbeitungWoche& w) {
  std::set<std::tuple<Slot, const void*, TLehrer*, TRaum*>> out;
  for (const auto& [slot, list] : w.wahrheit())
    for (const Belegung& b : list) out.insert({slot, b.Was, b.Lehrer, b.Raum});
  return out;
}

// The focus of every slot of the element's plan as the frame takes it from the drawn box there.
std::map<Slot, TPlanFokus> Fokusse(BearbeitungWoche& w, TPlanStammdatum* x) {
  ScheduleGridCore grid;
  grid.SetRowCount(w.e.StdProTag);
  int kind = -1;
  FillStundenplan(grid, w.plan, x, kind, false, false, 2, w.env);
  std::map<Slot, TPlanFokus> out;
  for (int day = 1; day <= w.e.GetTageProWoche(); ++day)
    for (int32_t u = 1; u <= w.e.StdProTag; ++u) {
      TPlanFokus f = w.fokus(x, day, u, nullptr);
      if (TScheduleGridItem* it = grid.Items().FindItem(day - 1, 0, u - 1, 0, 0)) {
        if (it->Kind != KindVEOhneTermin && it->Kind != KindKalender)
          f.Termin = static_cast<TTermin*>(it->Data);
        for (const auto& sym : it->Symbols())
          if (sym->Image() == plansymbol::Aenderung) f.Aenderungssymbol = true;
      }
      out[{day, u}] = f;
    }
  return out;
}

// One accepted edit and the records it wrote.
struct Schritt {
  std::string Name;
  std::vector<TLehrerVE*> Records;
  bool Zusatz = false;
};

// Every edit command of the week-plan window from every slot of a class's and of a teacher's
// week onto every slot, with each choice of the boxes, and an extra lesson at every free slot.
// Accepted edits stay for the next tries and are taken back in reverse, three at a time.
// After each step every plan shows each lesson once where its records put it, with the
// teacher and room it has there, the availability agrees, nobody is double-booked, every
// written record can be taken back from where its lesson now shows, and once all is taken
// back the plan's bytes are the original's.
TEST(WochenplanBearbeitungTest, EveryEditOfAWeekShowsItsLessonsOnceAndIsTakenBack) {
  using W = BearbeitungWoche;
  enum Befehl { Verschieben_, LehrerRaum_ };
  for (const char* plan : {"9c", "LIN"}) {
    SCOPED_TRACE(plan);
    W w;
    TPlanStammdatum* x = w.element(plan);
    const std::vector<uint8_t> original = SavePlanImage(w.plan);
    const auto vorher = w.zaehle();
    std::vector<Schritt> kette;
    int angenommen = 0, abgelehnt = 0;
    auto zuruecknehmen = [&] {
      while (!kette.empty()) {
        const Schritt s = kette.back();
        kette.pop_back();
        SCOPED_TRACE("zurück: " + s.Name);
        if (s.Zusatz) {
          TLehrerVE* r = s.Records.front();
          const TPlanFokus f = Fokusse(w, x)[{int(r->Datum - w.mo) + 1, r->Position}];
          EXPECT_TRUE(ZusatzAktionen(f, 2).Entfernen);
          EXPECT_EQ(GetZusatzVE(f), r);
          LehrerZeileLoeschen(w.plan, r);
        } else {
          // Each record can be taken back where its lesson now shows and where it left;
          // the first from its new slot, the other from its partner's.
          for (TLehrerVE* r : s.Records) {
            std::vector<Slot> slots{{int(r->Datum - w.mo) + 1, r->Position}};
            if (r->VerlegtTermin()) slots.push_back({int(r->Datum2 - w.mo) + 1, r->Position2});
            for (const Slot& slot : slots)
              EXPECT_TRUE(PlanAktionen(w.fokus(x, slot.first, slot.second, r->GetTermin()), w.m)
                              .Zuruecksetzen)
                  << r->GetTermin()->GetKursKuerzel() << " " << slot.first << "/" << slot.second;
          }
          TLehrerVE* r = s.Records[kette.size() % s.Records.size()];
          const Slot slot = r->VerlegtTermin() ? Slot{int(r->Datum2 - w.mo) + 1, r->Position2}
                                               : Slot{int(r->Datum - w.mo) + 1, r->Position};
          w.services.AnswerButton(idYes);
          const int davor = w.records.Count();
          EXPECT_TRUE(
              Zuruecksetzen(w.plan, w.fokus(x, slot.first, slot.second, r->GetTermin()), w.m));
          EXPECT_EQ(w.records.Count(), davor - int(s.Records.size()));
        }
        w.pruefe(vorher);
      }
      EXPECT_EQ(SavePlanImage(w.plan), original);
    };
    auto annehmen = [&](const std::string& name, bool zusatz,
                        const std::vector<TLehrerVE*>& davor) {
      ++angenommen;
      Schritt s{name, {}, zusatz};
      for (TLehrerVE* r : w.records)
        if (std::find(davor.begin(), davor.end(), r) == davor.end()) s.Records.push_back(r);
      EXPECT_FALSE(s.Records.empty()) << name;
      kette.push_back(s);
      SCOPED_TRACE(name);
      w.pruefe(vorher);
      if (kette.size() == 3) zuruecknehmen();
    };
    auto beruehrt = [&](std::initializer_list<TPlanFokus> slots) {
      for (const Schritt& s : kette)
        for (TLehrerVE* r : s.Records)
          for (const TPlanFokus& f : slots) {
            const TDateTime d = std::floor(double(f.Datum));
            if ((r->Datum == d && r->Position == f.Position) ||
                (r->Datum2 == d && r->Position2 == f.Position) ||
                (f.Termin && (r->GetTermin() == f.Termin || r->GetTermin2() == f.Termin)))
              return true;
          }
      return false;
    };
    const int tage = w.e.GetTageProWoche();
    const int32_t einheiten = w.e.StdProTag;
    for (int day = 1; day <= tage; ++day) {
      for (int32_t u = 1; u <= einheiten; ++u) {
        for (int mday = 1; mday <= tage; ++mday) {
          for (int32_t mu = 1; mu <= einheiten; ++mu) {
            for (Befehl befehl : {Verschieben_, LehrerRaum_}) {
              for (int boxen = 0; boxen < 4; ++boxen) {
                auto fokusse = Fokusse(w, x);
                // Edits that touch the two slots or their lessons are taken back first, so
                // that every pair is tried on its own lessons as the timetable has them.
                if (beruehrt({fokusse[{mday, mu}], fokusse[{day, u}]})) {
                  zuruecknehmen();
                  fokusse = Fokusse(w, x);
                }
                const TPlanFokus mf = fokusse[{mday, mu}];
                const TPlanFokus f = fokusse[{day, u}];
                if (!f.Lesson() || !PlanAktionen(mf, w.m).Markieren) continue;
                Markieren(mf, w.m);
                const TPlanAktionen a = PlanAktionen(f, w.m);
                if (!(befehl == Verschieben_ ? a.Verschieben : a.LehrerRaumVertauschen)) continue;
                std::ostringstream name;
                name << (befehl == Verschieben_ ? "verschieben " : "Lehrer/Räume ")
                     << f.Lesson()->GetKursKuerzel() << " " << day << "/" << u << " > " << mday
                     << "/" << mu << " Boxen " << boxen;
                SCOPED_TRACE(name.str());
                // A box the dialog does not offer cannot be ticked: that choice is not made.
                bool angeboten = true;
                auto boxenWahl = [&](bool& lehrer, bool& raum) {
                  angeboten = (lehrer || !(boxen & 1)) && (raum || !(boxen & 2));
                  lehrer = boxen & 1;
                  raum = boxen & 2;
                  return angeboten;
                };
                TPlanFragen fragen;
                fragen.Verschieben = [&](const std::string&, const std::string&, bool, bool&) {
                  angeboten = boxen == 0;
                  return angeboten;
                };
                fragen.Vertauschen = [&](const std::string&, const std::string&, bool, bool&,
                                         bool& lehrer, bool& raum) { return boxenWahl(lehrer, raum); };
                fragen.LehrerRaumVertauschen = [&](const std::string&, const std::string&,
                                                   bool& lehrer, bool& raum) {
                  return boxenWahl(lehrer, raum);
                };
                const auto lage = Lage(w);
                const std::vector<TLehrerVE*> davor(w.records.begin(), w.records.end());
                const bool ok = befehl == Verschieben_ ? Verschieben(w.plan, f, w.m, fragen)
                                                       : LehrerRaumVertauschen(w.plan, f, w.m, fragen);
                if (!ok) {
                  if (angeboten) ++abgelehnt;
                  EXPECT_EQ(std::vector<TLehrerVE*>(w.records.begin(), w.records.end()), davor);
                  continue;
                }
                EXPECT_NE(Lage(w), lage) << "wrote records without changing a lesson";
                annehmen(name.str(), false, davor);
              }
            }
          }
        }
        // An extra lesson of the shown element where it is free.
        if (beruehrt({Fokusse(w, x)[{day, u}]})) zuruecknehmen();
        const TPlanFokus f = Fokusse(w, x)[{day, u}];
        std::vector<TTermin*> list;
        TVerfuegbarkeit out;
        if (f.Termin || GetVerfuegbarkeitAmDatum(x, u, nullptr, false, f.Datum, list, out) ||
            out.Aenderung)
          continue;
        ASSERT_TRUE(ZusatzAktionen(f, 2).Einfuegen);
        const std::vector<TLehrerVE*> davor(w.records.begin(), w.records.end());
        TZusatzunterrichtForm form = TZusatzunterrichtForm::Fuer(w.plan, nullptr, x, u, f.Datum);
        ASSERT_TRUE(form.OkErlaubt());
        form.Anwenden(w.plan, nullptr);
        annehmen("Zusatzunterricht " + std::to_string(day) + "/" + std::to_string(u), true, davor);
      }
    }
    zuruecknehmen();
    EXPECT_GT(angenommen, 0);
    EXPECT_GT(abgelehnt, 0);
  }
}

// How many lessons give the item at (d, unit), as the timetable and the records at that date
// say: moves and swaps take a lesson to their second slot, a cancellation or the absence of
// all its classes drops it, a release takes its teacher away, and a new teacher or room stands
// for the lesson's own.
int Stattfindend(Plan& plan, TPlanStammdatum* x, TDateTime d, int32_t unit) {
  const TEigenschaft& e = plan.Eigenschaft();
  const int tag = zeitlib::WochentagToTagIndex(e, zeitlib::GetWochentagNr(d)) + 1;
  const int week = zeitlib::GetPlanWocheVonDatum(e, d);
  std::vector<TTermin*> kandidaten;
  x->GetTermine(tag, unit, week, false, nullptr, kandidaten);
  const TLehrerVEListe& list = plan.LehrerVEListe();
  std::vector<TLehrerVE*> records;
  for (int32_t i : list.IndizesAmDatum(d)) {
    records.push_back(list.Items(i));
    if (TTermin* t = list.Items(i)->GetTermin()) kandidaten.push_back(t);
  }
  std::sort(kandidaten.begin(), kandidaten.end());
  kandidaten.erase(std::unique(kandidaten.begin(), kandidaten.end()), kandidaten.end());
  auto mit = [&](TTermin* t, TLehrer* l, TRaum* r) {
    if (l == x || r == x) return true;
    auto* k = dynamic_cast<TKlasse*>(x);
    return k && t->GetElement()->IndexOfKlasse(k) >= 0;
  };
  int n = 0;
  for (TTermin* t : kandidaten) {
    TElement* el = t->GetElement();
    if (!el || !el->IsVeranstaltung()) continue;
    TLehrer* l = t->GetLehrer();
    TRaum* r = t->GetRaum();
    TKlassenVE* weg = nullptr;
    bool held = t->Tag == tag && unit >= t->GetStartSlot() &&
                unit < t->GetStartSlot() + t->GetDauer() &&
                IsTerminAmDatum(t, (unit - 1) / std::max(1, int(e.EinheitenProStd)) + 1, d) &&
                !plan.KlassenVEListe().IsElementAbwesend(el, unit, nullptr, weg, d);
    for (TLehrerVE* v : records) {
      if (v->Typ == vetyp::Aufsicht || v->GetTermin() != t) continue;
      if (v->Datum == d && v->Position == unit) {
        if (v->Merkmal == vemerkmal::Verschoben || v->Merkmal == vemerkmal::Tausch ||
            v->Merkmal == vemerkmal::Frei)
          held = false;
        if (v->Typ == vetyp::Freistellung) l = nullptr;
        if (v->Merkmal != vemerkmal::Verschoben && v->Merkmal != vemerkmal::Tausch) {
          if (v->GetVLehrerGesetzt()) l = v->GetVLehrerGesetzt();
          if (v->GetVRaumGesetzt()) r = v->GetVRaumGesetzt();
        }
      }
    }
    if (held && mit(t, l, r)) ++n;
    for (TLehrerVE* v : records)
      if (v->GetTermin() == t && v->Datum2 == d && v->Position2 == unit &&
          (v->Merkmal == vemerkmal::Verschoben || v->Merkmal == vemerkmal::Tausch) &&
          mit(t, v->GetVLehrerGesetzt() ? v->GetVLehrerGesetzt() : t->GetLehrer(),
              v->GetVRaumGesetzt() ? v->GetVRaumGesetzt() : t->GetRaum()))
        ++n;
  }
  return n;
}

// Every move and swap of one class's lessons within Friday 18 December 2026 of the large
// sample, with every choice of the boxes: what is accepted double-books nobody, and taking it
// back restores the records.
TEST(WochenplanBearbeitungTest, NoEditOfAClassWeekOnTheLargeSampleDoubleBooks) {
  std::unique_ptr<Plan> plan = samples::MakeLargePlan();
  ScriptedUserServices services;
  UserServices* old = InstallUserServices(&services);
  const TEigenschaft& e = plan->Eigenschaft();
  TKlasse* klasse = nullptr;
  for (TKlasse* k : plan->Klassen())
    if (k->Kuerzel == "9c") klasse = k;
  ASSERT_TRUE(klasse);
  const TDateTime d = zeitlib::EncodeDate(2026, 12, 18);
  const int week = zeitlib::GetPlanWocheVonDatum(e, d);
  ASSERT_GT(week, 0);
  const int vorher = plan->LehrerVEListe().Count();
  int angenommen = 0, abgelehnt = 0;
  bool lehrerGewollt = false, raumGewollt = false;
  TPlanFragen fragen;
  fragen.Verschieben = [](const std::string&, const std::string&, bool, bool&) { return true; };
  fragen.Vertauschen = [&](const std::string&, const std::string&, bool, bool&, bool& lehrer,
                           bool& raum) {
    lehrer = lehrer && lehrerGewollt;
    raum = raum && raumGewollt;
    return true;
  };
  auto fokus = [&](TDateTime d, int32_t unit, TTermin* t) {
    TPlanFokus f;
    f.Element = klasse;
    f.Woche = week;
    f.Datum = d;
    f.Position = unit;
    f.Termin = t;
    return f;
  };
  const int32_t upd = e.GetEinheitenProTag();
  {
    // The class's lessons of the day by unit; a free unit holds none.
    std::vector<std::vector<TTermin*>> tag(size_t(upd) + 1);
    for (int32_t u = 1; u <= upd; ++u) {
      uint8_t code = 0;
      GetTermineAmDatum(klasse, u, nullptr, code, tag[size_t(u)], d);
    }
    for (int32_t von = 1; von <= upd; ++von) {
      for (TTermin* L : tag[size_t(von)]) {
        for (int32_t auf = 1; auf <= upd; ++auf) {
          std::vector<TTermin*> ziele = tag[size_t(auf)];
          if (ziele.empty()) ziele.push_back(nullptr);
          for (TTermin* O : ziele) {
            for (int boxen = 0; boxen < 4; ++boxen) {
              // A box is offered only where the two lessons differ in it.
              if ((boxen & 1) && (!O || O->GetLehrer() == L->GetLehrer())) continue;
              if ((boxen & 2) && (!O || O->GetRaum() == L->GetRaum())) continue;
              TMarkierung m;
              Markieren(fokus(d, auf, O), m);
              const TPlanFokus f = fokus(d, von, L);
              // A lesson whose teacher is absent gives way to the lesson moved there.
              if (!PlanAktionen(f, m).Verschieben || GetTerminStatus(O, auf, d) == 1) continue;
              lehrerGewollt = boxen & 1;
              raumGewollt = boxen & 2;
              std::vector<TPlanStammdatum*> betroffen{klasse};
              for (TTermin* t : {L, O}) {
                if (!t) continue;
                betroffen.push_back(t->GetLehrer());
                betroffen.push_back(t->GetRaum());
                for (int32_t i = 0; i < t->GetElement()->GetKlassenCount(); ++i)
                  betroffen.push_back(t->GetElement()->GetKlasse(i));
              }
              std::map<std::pair<TPlanStammdatum*, int32_t>, int> davor;
              for (TPlanStammdatum* x : betroffen)
                if (x)
                  for (int32_t u : {von, auf}) davor[{x, u}] = Stattfindend(*plan, x, d, u);
              if (!Verschieben(*plan, f, m, fragen)) {
                ++abgelehnt;
                ASSERT_EQ(plan->LehrerVEListe().Count(), vorher);
                continue;
              }
              ++angenommen;
              for (const auto& [slot, n] : davor)
                EXPECT_LE(Stattfindend(*plan, slot.first, d, slot.second), std::max(1, n))
                    << slot.first->Kuerzel << " " << zeitlib::DateToStrTagMonat(d) << " "
                    << slot.second << " " << L->GetKursKuerzel() << " " << von << ">" << auf
                    << " boxes " << boxen;
              services.AnswerButton(idYes);
              ASSERT_TRUE(Zuruecksetzen(*plan, fokus(d, von, L), m));
              ASSERT_EQ(plan->LehrerVEListe().Count(), vorher);
            }
          }
        }
      }
    }
  }
  EXPECT_GT(angenommen, 0);
  EXPECT_GT(abgelehnt, 0);
  InstallUserServices(old);
}

}  // namespace
}  // namespace tessera::coverdesk
