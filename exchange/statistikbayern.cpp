/*
 * Turns the placed lessons of a plan into quoted, comma-separated rows. Export runs fixed steps
 * over the shared vector Zeilen: collect a row per lesson, class and week, fold the weeks, join
 * blocks, fold equal rows into summed hours, number the groups, write. The order matters because
 * Slot changes its meaning on the way, from the cell of origin to the cell shared by a block to a
 * negative group number. The merges compare texts by address, which works because text() keeps
 * them in a set whose elements do not move when it grows.
 */
#include "exchange/statistikbayern.h"

#include <algorithm>
#include <map>
#include <tuple>
#include <unordered_map>

#include <fmt/printf.h>

#include "exchange/meldungen.h"
#include "exchange/terminzellen.h"
#include "foundation/core/userservices.h"
#include "foundation/system/toolbox.h"
#include "model/bloecke.h"
#include "model/kalender.h"
#include "model/plan.h"
#include "model/plandaten.h"
#include "model/plandaten_termin.h"
#include "model/stammdaten_faecher.h"
#include "model/stammdaten_klassen.h"
#include "model/zeitlib.h"

namespace tessera {

namespace {

using BayernZeile = TStatistikBayernZeile;

// The block's name followed by one mark per member: x if it takes place in the week, - if not or
// if the place is empty. Block "B" with three members, the second pausing, gives "Bx-x". Weeks
// with different attendance get different texts and so stay apart in the merges. A course without
// a block gives an empty text, which BloeckeVerbinden skips.
std::string bayernBlocktext(TVeranstaltung& v, int woche) {
  TBlock* b = v.GetBlock();
  if (!b) return "";
  std::string s = v.GetBlockName();
  for (int i = 0; i < b->VeranstaltungCount(); ++i) {
    TVeranstaltung* w = b->GetVeranstaltung(i);
    s += w && w->IsInWoche(woche) ? 'x' : '-';
  }
  return s;
}

// A quote inside the value is doubled, so a"b becomes "a""b"; the surrounding quotes keep a comma
// in the value from ending the field.
std::string bayernQuote(const std::string& value) {
  std::string out = "\"";
  for (char c : value) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
  return out;
}

// Drops the rows marked for removal, keeping the order of the others.
void bayernEntfernen(std::vector<BayernZeile>& rows, const std::vector<bool>& weg) {
  size_t j = 0;
  for (size_t i = 0; i < rows.size(); ++i)
    if (!weg[i]) {
      if (i != j) rows[j] = std::move(rows[i]);
      ++j;
    }
  rows.resize(j);
}

}  // namespace

// The first digit of a positive number is 1 to 9, so the letter lies between a and i and the other
// digits stay: 9 gives "i", 10 gives "a0", 27 gives "b7". Zero gives an empty text, which is how a
// row without a group is written.
std::string BayernGruppenCode(int gruppe) {
  if (gruppe <= 0) return "";
  std::string s = std::to_string(gruppe);
  s[0] = static_cast<char>('a' + (s[0] - '1'));
  return s;
}

void TStatistikBayernmodul::StatusFensterUserAbort(bool& abort) {
  abort = ShowMessageBox(msg::Bestaetigen, msg::KonvertierungAbbrechen, 0) ==
          idYes;
}

// Goes through the calendar by week, day and unit and adds rows for the lessons that start there.
// `record` is the timetable being read; `klasse` matters only when `integriert` is set and is then
// the class named in the row. Cells outside the planning period are skipped by date.
void TStatistikBayernmodul::sammeln(TPlanStammdatum& record, TKlasse& klasse, bool integriert) {
  const TEigenschaft& e = plan_.Eigenschaft();
  const TKalender& kalender = plan_.Kalender();
  const int einheiten = e.GetTagesEinheiten();
  std::vector<TTermin*> termine;
  const TTerminZellen zellen(record);
  for (int w = 1; w <= 56; ++w)
    for (int d = 1; d <= 7; ++d) {
      TDateTime datum = zeitlib::GetPlanDatum(e, w, d);
      if (datum < e.ZeitraumVon || datum > e.ZeitraumBis) continue;
      for (int t = 1; t <= einheiten; ++t) {
        int p = 0, u = 0;
        zeitlib::EinheitenToPositionCeil(e, t, p, u);
        // The calendar is asked by position, so the unit is converted first. A position that is
        // free on this date yields no row, and the lesson's week count is lower by that week.
        if (kalender.IsFrei(p, p, datum)) continue;
        if (!zellen.GetTermine(d, t, w, termine)) continue;
        // A lesson of several units is counted at its start only, once a week.
        std::erase_if(termine, [t](TTermin* a) { return a->GetStartSlot() != t; });
        if (termine.empty()) continue;
        // Lessons starting in the same cell of a record share this number. It counts on over weeks
        // and records and starts at 1, which leaves 0 for rows without a group.
        ++slot_;
        for (TTermin* a : termine) {
          TVeranstaltung* v = a->GetVeranstaltung();
          if (!v || v->GetKlassenCount() == 0 || !v->GetFach()) continue;
          if (!schulnummer_.empty() && !v->HasKlasseMitJahrgang(schulnummer_)) continue;
          // Rows arise only where the record is the course's first class, and the plain pass then
          // makes them for each of its classes; without this test a shared course would be
          // collected again from its other classes.
          if (v->GetKlasse(0) != &record || !a->GetLehrer() || !a->IsPlaced()) continue;
          TFach* f = v->GetFach();
          const std::string* block = text(bayernBlocktext(*v, w));
          auto zeile = [&](TKlasse& k) {
            // The texts are looked up once per appointment and class, and later weeks copy the
            // finished row. Block text, slot and row number can differ from week to week, so they
            // are set on the copy and not on the template.
            auto [it, neu] = vorlagen_.try_emplace({a, &k});
            BayernZeile& z = it->second;
            if (neu) {
              z.Termin = a;
              z.Klasse = text(k.Kuerzel);
              z.Fach = text(f->Schluessel.empty() ? f->Kuerzel : f->Schluessel);
              z.Lehrer = text(a->GetLehrerKuerzel());
              z.Raum = text(a->GetRaumKuerzel());
              // The low seven bits are written, so a value of 0x8A appears as 10.
              z.Stufe = text(std::to_string(k.GetStufe() & 0x7F));
              z.Schulnummer = text(k.SchulNr);
              z.Fachstatus = text(v->GetFachstatusKuerzel());
              z.Stunden = zeitlib::DauerToStunden(e, a->Dauer);
              z.Tag = d;
              z.Start = a->GetStartSlot();
            }
            Zeilen.push_back(z);
            BayernZeile& neue = Zeilen.back();
            neue.Zeile = ++nummer_;
            neue.Blocktext = block;
            neue.Slot = slot_;
          };
          if (integriert) {
            // One row for the integrating class, however many classes the lesson has.
            zeile(klasse);
          } else {
            for (int j = 0; j < v->GetKlassenCount(); ++j)
              if (TKlasse* k = v->GetKlasse(j)) zeile(*k);
          }
        }
      }
    }
}

bool TStatistikBayernmodul::Sammeln(ProgressJob* job) {
  Zeilen.clear();
  vorlagen_.clear();
  slot_ = nummer_ = 0;
  for (TKlasse* c : plan_.Klassen()) {
    if (job) {
      job->StepIt();
      if (job->Aborted()) return false;
    }
    sammeln(*c, *c, false);
    // Lessons of the linked class are added under the short name of c. A class linked to itself is
    // left out, as its lessons were collected just before.
    if (TKlasse* i = c->GetIntegrKlasse(); i && i != c) sammeln(*i, *c, true);
  }
  return true;
}

// Each merge compares a row with the later ones of the same key; the first row of a key
// takes the later ones found in another cell, so one keyed pass gives the pairwise result.
void TStatistikBayernmodul::ZusammenfassenWochen() {
  using T = const std::string*;
  using Key = std::tuple<T, T, T, T, T, int, int, const TTermin*, T>;
  // The appointment is part of the key, so a row merges with the same lesson in other weeks and
  // not with a similar lesson. Held in 38 weeks with the same block text, it ends as one row with
  // Wochen 38, while Stunden stays that of a single week.
  std::map<Key, size_t> erste;
  std::vector<bool> weg(Zeilen.size());
  for (size_t i = 0; i < Zeilen.size(); ++i) {
    const BayernZeile& q = Zeilen[i];
    Key k{q.Klasse, q.Fach, q.Lehrer, q.Raum, q.Fachstatus, q.Tag, q.Start, q.Termin, q.Blocktext};
    auto [it, neu] = erste.emplace(k, i);
    if (!neu && Zeilen[it->second].Slot != q.Slot) {
      weg[i] = true;
      ++Zeilen[it->second].Wochen;
    }
  }
  bayernEntfernen(Zeilen, weg);
}

// Slots are counted per record, so lessons of one block collected from different classes carry
// different numbers; here they take the slot of the first row with the same block text, day and
// start. This has to follow ZusammenfassenWochen: done earlier, it would give the weeks of a block
// one slot, and that merge needs differing slots.
void TStatistikBayernmodul::BloeckeVerbinden() {
  std::map<std::tuple<const std::string*, int, int>, size_t> erste;
  for (size_t i = 0; i < Zeilen.size(); ++i) {
    BayernZeile& q = Zeilen[i];
    if (q.Blocktext->empty()) continue;
    auto [it, neu] = erste.emplace(std::make_tuple(q.Blocktext, q.Tag, q.Start), i);
    if (neu) continue;
    q.Slot = Zeilen[it->second].Slot;
    q.Zeile = 0;
  }
}

void TStatistikBayernmodul::ZusammenfassenStunden() {
  using T = const std::string*;
  using Key = std::tuple<T, T, T, T, T, T, int>;
  // Day, start and appointment are left out of this key, so a Monday lesson of 2 hours and a
  // Thursday lesson of 1 hour with equal texts become one row of 3. Wochen is part of it: rows of
  // 38 and 19 weeks stay separate, since their hours cannot be added. Rows sharing a slot are
  // parallel lessons and are not added up either.
  std::map<Key, size_t> erste;
  std::vector<bool> weg(Zeilen.size());
  for (size_t i = 0; i < Zeilen.size(); ++i) {
    const BayernZeile& q = Zeilen[i];
    Key k{q.Klasse, q.Fach, q.Lehrer, q.Raum, q.Fachstatus, q.Blocktext, q.Wochen};
    auto [it, neu] = erste.emplace(k, i);
    if (!neu && Zeilen[it->second].Slot != q.Slot) {
      weg[i] = true;
      Zeilen[it->second].Stunden += q.Stunden;
    }
  }
  bayernEntfernen(Zeilen, weg);
}

// A slot with a single row is no group and becomes 0. The first row met of a larger slot gives its
// number to the whole slot as -g, so the later members are no longer positive and are passed over.
// Slots 5, 7, 5 become -1, 0, -1. Row numbers are set here too, because the merges have left gaps.
void TStatistikBayernmodul::GruppenNummerieren() {
  std::unordered_map<int, std::vector<size_t>> proSlot;
  for (size_t i = 0; i < Zeilen.size(); ++i) proSlot[Zeilen[i].Slot].push_back(i);
  int g = 0;
  for (size_t i = 0; i < Zeilen.size(); ++i) {
    BayernZeile& p = Zeilen[i];
    if (p.Slot > 0 && proSlot[p.Slot].size() == 1) p.Slot = 0;
    if (p.Slot > 0) {
      ++g;
      for (size_t j : proSlot[p.Slot]) Zeilen[j].Slot = -g;
    }
    p.Zeile = static_cast<int>(i + 1);
  }
}

void TStatistikBayernmodul::Schreiben() {
  const TEigenschaft& e = plan_.Eigenschaft();
  Datei.Leeren();
  for (const BayernZeile& z : Zeilen) {
    std::string stunden = zeitlib::FormatSumme1(e, z.Stunden);
    // The hours are written with a decimal point: 2,5 becomes 2.5.
    std::replace(stunden.begin(), stunden.end(), ',', '.');
    // The order here is the column order of the file. The two nameless entries are written as
    // empty quotes and keep Wochen in the thirteenth column.
    const std::pair<const char*, std::string> felder[] = {
        {"Nummer", std::to_string(z.Zeile)}, {"Klasse", *z.Klasse},
        {"Fach", *z.Fach},                   {"Lehrer", *z.Lehrer},
        {"Stunden", stunden},                {"Gruppe", BayernGruppenCode(-z.Slot)},
        {"Raum", *z.Raum},                   {"Fachstatus", *z.Fachstatus},
        {"Stufe", *z.Stufe},                 {"Schulnummer", *z.Schulnummer},
        {"", ""},                            {"", ""},
        {"Wochen", std::to_string(z.Wochen)}};
    Datei.Element(fmt::sprintf("Klasse %s, Fach %s", *z.Klasse, *z.Fach));
    bool erstes = true;
    for (const auto& [name, value] : felder) {
      if (!erstes) Datei.Roh(",");
      erstes = false;
      Datei.Feld(name, bayernQuote(value));
    }
    Datei.Ende();
  }
  // The rows are used up by writing; a second call without Sammeln in between would leave Datei
  // empty.
  Zeilen.clear();
  vorlagen_.clear();
}

int TStatistikBayernmodul::Export(const std::string& fileName) {
  auto job = StartStatistikFortschritt(fileName, plan_.Klassen().Count() + 3,
                                       &TStatistikBayernmodul::StatusFensterUserAbort);
  if (!Sammeln(job.get())) return -1;
  ZusammenfassenWochen();
  job->StepIt();
  BloeckeVerbinden();
  job->StepIt();
  ZusammenfassenStunden();
  job->StepIt();
  GruppenNummerieren();
  job->StepIt();
  Schreiben();
  Datei.Speichern(fileName);
  return 0;
}

int ExportStatistikBayern(Plan& plan, int, const std::string& schulnummer,
                          const std::string& fileName) {
  TStatistikBayernmodul m(plan, schulnummer);
  return m.Export(fileName);
}

}  // namespace tessera
