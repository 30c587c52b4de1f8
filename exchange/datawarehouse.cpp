/*
 * Exports the plan as text rows of six kinds, D1 to D6: teachers, classes, dated lessons, courses
 * by class, the teachers' target entries, and courses by teacher followed by hour-table entries
 * without a course. Zeilen runs the sections in that order through one DWSchreiber, whose writer w
 * collects the rows, and Export writes them as Windows-1252. A row is opened by Begin, filled by
 * one Add per field and closed by End, so the order of the Add calls is the layout and an absent
 * value needs an empty field. D4 and D6 number their rows with running counters, so the order of
 * their loops decides the numbers.
 */
#include "exchange/datawarehouse.h"

#include <fmt/printf.h>

#include "exchange/ptdfelder.h"
#include "exchange/statistiknrw.h"
#include "exchange/terminzellen.h"
#include "exchange/zahltext.h"
#include "foundation/core/userservices.h"
#include "foundation/io/textlines.h"
#include "model/bloecke.h"
#include "model/plan.h"
#include "model/plandaten.h"
#include "model/plandaten_termin.h"
#include "model/schluessel.h"
#include "model/stammdaten_faecher.h"
#include "model/stammdaten_klassen.h"
#include "model/stammdaten_lehrer.h"
#include "model/stammdaten_stundentafeln.h"
#include "model/stundenstatistik.h"
#include "model/zeitlib.h"

namespace tessera {

// Gives the hour fields of D2, D3, D4 and D6 one common format; D5 uses FormatSumme1 instead.
std::string DWStunden(double hours) { return FormatFest(hours, 5, 5); }

namespace {

std::string dwID(const TStammdatum* r) {
  // A missing record or a negative ID gives an empty field, while ID 0 is written as "0".
  return r && r->ID >= 0 ? std::to_string(r->ID) : std::string();
}

std::string dwKuerzel(const TStammdatum* r) { return r ? r->Kuerzel : std::string(); }

std::string dwSchluessel(TFach* f) { return f ? f->Schluessel : std::string(); }

std::string dwBeifach(TVeranstaltung& v) { return v.IsBeifach() ? "Beifach" : ""; }

// Null when the class has no hour table, the course has no subject or the table has no matching
// entry; the callers then write an empty remark.
TStundentafelEintrag* dwEintrag(TKlasse& k, TVeranstaltung& v) {
  TStundentafel* t = k.GetStundentafel();
  return t && v.GetFach() ? t->FindEintrag(v.GetFach(), v.GetUnterrichtsartKuerzel()) : nullptr;
}

// Whether another member of the block has the same default teacher in an overlapping week;
// `nurFruehere` looks at the members before the element only.
bool dwTeiltLehrer(TBlock& b, TVeranstaltung& v, bool nurFruehere) {
  // Take members A and B with teacher X and C with teacher Y, all in the same weeks. Over the
  // whole block A and B give true and C false; with nurFruehere only B gives true. Teachers are
  // compared as pointers, so two members without a teacher count as sharing one.
  const TEigenschaft& e = v.Eigenschaft();
  for (int i = 0; i < b.VeranstaltungCount(); ++i) {
    TVeranstaltung* w = b.GetVeranstaltung(i);
    if (w == &v) {
      if (nurFruehere) return false;
      continue;
    }
    if (w && w->GetLehrer() == v.GetLehrer() &&
        zeitlib::WochenUeberschneiden(e, w->Wochenmaske, v.Wochenmaske))
      return true;
  }
  return false;
}

struct DWSchreiber {
  Plan& plan;
  ptd::TSchreiber w{plan, ptd::Normal};

  void d1(TLehrer& t) {
    w.Begin("D1", t.Kuerzel);
    w.Add(dwID(&t));
    w.Add(t.Kuerzel);
    w.Add(t.Nachname);
    w.Add(t.Vorname);
    w.End();
  }

  void d2(TKlasse& k) {
    double h = CalcStammdatumStunden(k, nullptr, 0, nullptr, 1);
    // Adds the hours of the integrated class; a class that names itself as integrated would
    // otherwise be counted twice.
    if (TKlasse* i = k.GetIntegrKlasse(); i && i != &k)
      h += CalcStammdatumStunden(*i, nullptr, 0, nullptr, 1);
    w.Begin("D2", k.Kuerzel);
    w.Add(dwID(&k));
    w.Add(k.Kuerzel);
    w.Add(DWStunden(h));
    w.Add(k.Merkmale);
    w.End();
  }

  void d3(TKlasse& k) {
    const TEigenschaft& e = plan.Eigenschaft();
    const int units = e.GetTagesEinheiten();
    // Kept at 1 or more because the minutes are divided by it; as a double it also keeps
    // fractions, so 90 minutes at 45 per lesson give 2 and 60 give 1.33.
    const double laenge = std::max(1, e.MinutenProStd);
    std::vector<TTermin*> termine;
    // Lessons of an integrated class are written under the ID of the class k that integrates it.
    for (TPlanStammdatum* r : KlasseUndIntegrierte(k)) {
      const TTerminZellen zellen(*r);
      for (int woche = 1; woche <= 56; ++woche)
        for (int tag = 1; tag <= 7; ++tag) {
          TDateTime datum = zeitlib::GetPlanDatum(e, woche, tag);
          for (int u = 1; u <= units; ++u) {
            if (!zellen.GetTermine(tag, u, woche, termine)) continue;
            for (TTermin* a : termine) {
              TVeranstaltung* v = a->GetVeranstaltung();
              if (!v || !v->GetFach()) continue;
              int p = 0, pu = 0;
              zeitlib::EinheitenToPositionCeil(e, u, p, pu);
              int minuten = a->GetEndMinute() - a->GetStartMinute();
              w.Begin("D3", k.Kuerzel);
              w.AddDatum(datum);
              w.Add(zeitlib::PositionStartToStr(e, p, pu));
              w.Add(DWStunden(minuten / laenge));
              w.AddInt(minuten);
              w.Add(dwID(&k));
              w.Add(dwID(a->GetLehrer()));
              w.Add(v->GetFach()->Kuerzel);
              w.Add(v->GetFach()->Schluessel);
              w.Add(v->GetUnterrichtsartKuerzel());
              w.Add(v->IsBeifach() ? std::string("Beifach") : v->GetFachstatusKuerzel());
              w.AddInt(v->Kursnummer);
              w.Add(v->NummerText);
              w.End();
            }
          }
        }
    }
  }

  // Fields 1 to 11 of the rows of D4 and D6: class, teacher, course, the hour-table target
  // and difference (when `mitSoll`), the hours of the class and of the teacher (when
  // `mitLehrer`). `werte` is the class the element belongs to, `klasse` the one it is
  // written for (the integrating class for a lesson of its integrated class).
  void kursFelder(const char* code, TVeranstaltung& v, TKlasse& klasse, TKlasse& werte,
                  TLehrer* t, bool mitSoll, bool mitLehrer) {
    double diff = 0;
    // Has to run before the fields are added, as it also fills diff. A negative value means there
    // is no target, and both target fields then become 0.
    double wert = GetStundentafelWert(werte, v, diff);
    mitSoll = mitSoll && wert >= 0;
    w.Begin(code, v.GetKursKuerzel());
    w.Add(dwID(&klasse));
    w.Add(dwID(t));
    w.Add(dwKuerzel(v.GetFach()));
    w.Add(dwSchluessel(v.GetFach()));
    w.Add(v.GetUnterrichtsartKuerzel());
    w.Add(v.GetFachstatusKuerzel());
    w.AddInt(v.Kursnummer);
    w.Add(DWStunden(mitSoll ? wert : 0));
    w.Add(DWStunden(mitSoll ? diff : 0));
    // The hours are worked out for werte, the class the course really belongs to, although the row
    // carries the ID of klasse.
    w.Add(DWStunden(CalcVeranstaltungStunden(werte, v, 0, false)));
    w.Add(DWStunden(mitLehrer && t ? CalcVeranstaltungStunden(*t, v, 0, false) : 0));
  }

  void d4(TVeranstaltung& v, TKlasse& klasse, TKlasse& werte, int zeile, int gruppe) {
    kursFelder("D4", v, klasse, werte, v.GetLehrer(), true, true);
    TStundentafelEintrag* eintrag = dwEintrag(werte, v);
    w.AddInt(zeile);
    w.AddInt(gruppe);
    w.Add(eintrag ? eintrag->Bemerkung : std::string());
    w.Add(v.Bemerkung);
    w.Add(dwBeifach(v));
    w.End();
  }

  void d4Alle() {
    int zaehler = 0;
    for (TBlock* b : plan.Blockliste()) {
      if (b->VeranstaltungCount() == 0) continue;
      const int g = ++zaehler;
      int eigene = 0;
      for (int i = 0; i < b->VeranstaltungCount(); ++i) {
        TVeranstaltung* v = b->GetVeranstaltung(i);
        if (!v) continue;
        // Members that share a teacher take the block's number, the others one of their own. With
        // g = 1 and three members, two of them sharing, the rows get 1, 1 and 2; the counter then
        // stands at 2 and the next block becomes 3.
        int zeile = dwTeiltLehrer(*b, *v, false) ? g : g + ++eigene;
        for (int j = 0; j < v->GetKlassenCount(); ++j)
          if (TKlasse* k = v->GetKlasse(j)) d4(*v, *k, *k, zeile, g);
      }
      zaehler += eigene;
    }
    for (TElement* el : plan.Elementliste()) {
      auto* v = dynamic_cast<TVeranstaltung*>(el);
      if (!v || v->HasBlock() || v->GetKlassenCount() < 2) continue;
      // Raised once per course, so the rows of all its classes carry the same number.
      ++zaehler;
      for (int j = 0; j < v->GetKlassenCount(); ++j)
        if (TKlasse* k = v->GetKlasse(j)) d4(*v, *k, *k, zaehler, zaehler);
    }
    std::vector<const TKlasse*> integriert;
    // Collects the classes that appear below through their integrating class. A link to itself is
    // ignored, or the class would be skipped and its courses would be missing.
    for (TKlasse* k : plan.Klassen())
      if (TKlasse* i = k->GetIntegrKlasse(); i && i != k) integriert.push_back(i);
    for (TKlasse* k : plan.Klassen()) {
      if (std::find(integriert.begin(), integriert.end(), k) != integriert.end()) continue;
      for (TPlanStammdatum* r : KlasseUndIntegrierte(*k)) {
        // The cast relies on KlasseUndIntegrierte returning nothing but classes.
        auto& werte = static_cast<TKlasse&>(*r);
        const int n = r->VeranstaltungCount();
        for (int i = 0; i < n; ++i) {
          TVeranstaltung* v = KursAn(*r, i);
          // Courses in a block or with several classes have been written by the two loops above.
          if (!v || v->HasBlock() || v->GetKlassenCount() >= 2) continue;
          ++zaehler;
          d4(*v, *k, werte, zaehler, zaehler);
        }
      }
    }
    // Elements without classes take a number too, so the numbers match the plan's order.
    for (TElement* el : plan.Elementliste())
      if (el->IsVeranstaltung() && !el->HasBlock() && el->GetKlassenCount() == 0) ++zaehler;
  }

  void d5(TLehrer& t) {
    for (int i = 0; i < t.SollEintragCount(); ++i) {
      TLehrerSollEintrag* s = t.GetSollEintrag(i);
      // The key may be missing; its two fields then stay empty so that the later ones keep their
      // places.
      TLehrerSchluessel* key = s->GetSchluessel();
      w.Begin("D5", t.Kuerzel);
      w.Add(dwID(&t));
      w.Add(t.Kuerzel);
      w.AddInt(i);
      w.Add(key ? key->Kuerzel : std::string());
      w.Add(key ? key->GetTypKuerzel() : std::string());
      w.Add(zeitlib::FormatSumme1(plan.Eigenschaft(), s->Stunden));
      w.Add(s->Bemerkung);
      w.End();
    }
  }

  void d6(TVeranstaltung& v, TLehrer* t, TKlasse& k, int zeile, bool erste) {
    // Target and difference are filled only in the row of the course's own teacher. Under another
    // teacher they are 0, so a sum over the rows does not count the target again for each of them.
    kursFelder("D6", v, k, k, t, v.GetLehrer() == t, erste);
    TStundentafelEintrag* eintrag = dwEintrag(k, v);
    int schueler = v.GetSchuelerAnzahl();
    w.AddInt(zeile);
    w.Add(v.GetBlockName());
    w.Add(eintrag ? eintrag->Bemerkung : std::string());
    w.Add(v.Bemerkung);
    w.Add(dwBeifach(v));
    w.Add(GetSchluesselCode(v.GetUnterrichtsform()));
    // A count of 0 is written as an empty field.
    w.Add(schueler == 0 ? std::string() : std::to_string(schueler));
    w.Add(GetSchluesselKuerzel(v.GetUnterrichtskategorie()));
    w.End();
  }

  void d6Element(TVeranstaltung& v, TLehrer* t, int& n, int& b) {
    // A course with exactly this remark is left out of D6; D4 does not test for it.
    if (v.Bemerkung == "/N") return;
    if (TBlock* block = v.GetBlock()) {
      // Only the first of the members that share a teacher carries the teacher's hours; the later
      // ones get 0, since the teacher gives these lessons at the same time.
      bool erste = !dwTeiltLehrer(*block, v, true);
      int zeile = n;
      // Block rows leave n unchanged. With n = 7 and b = 10000, a member that shares its teacher
      // gets 7, the next one with a teacher of its own 7 + 10001 = 10008.
      if (!dwTeiltLehrer(*block, v, false)) zeile = n + ++b;
      for (int j = 0; j < v.GetKlassenCount(); ++j)
        if (TKlasse* k = v.GetKlasse(j)) d6(v, t, *k, zeile, erste);
      return;
    }
    // Outside a block each class gets a number of its own, unlike in D4.
    for (int j = 0; j < v.GetKlassenCount(); ++j)
      if (TKlasse* k = v.GetKlasse(j)) d6(v, t, *k, ++n, true);
  }

  void d6Fehlend(TKlasse& k, TStundentafelEintrag& s, int zeile) {
    w.Begin("D6", k.Kuerzel);
    w.Add(dwID(&k));
    // There is no course and so no teacher; the empty fields keep the target, difference and hours
    // in the same places as in d6.
    w.Add("");
    w.Add(dwKuerzel(s.GetFach()));
    w.Add(dwSchluessel(s.GetFach()));
    w.Add(GetSchluesselKuerzel(s.GetUnterrichtsart()));
    w.Add("");
    w.Add("");
    w.Add(DWStunden(s.Soll));
    w.Add(DWStunden(s.Differenz));
    w.Add(DWStunden(0));
    w.Add(DWStunden(0));
    w.AddInt(zeile);
    w.Add("");
    w.Add(s.Bemerkung);
    w.Add("");
    w.Add("");
    w.End();
  }

  void d6Alle() {
    // b starts high to keep the numbers of single block members apart from the plain count in n.
    int n = 0, b = 10000;
    for (TLehrer* t : plan.Lehrer()) {
      const int count = t->VeranstaltungCount();
      for (int i = 0; i < count; ++i)
        if (TVeranstaltung* v = KursAn(*t, i)) d6Element(*v, t, n, b);
    }
    // Courses without a teacher are in no teacher's list, so they are picked up here.
    for (TElement* el : plan.Elementliste())
      if (auto* v = dynamic_cast<TVeranstaltung*>(el); v && !v->GetLehrer())
        d6Element(*v, nullptr, n, b);
    for (TKlasse* k : plan.Klassen()) {
      TStundentafel* tafel = k->GetStundentafel();
      if (!tafel) continue;
      for (int i = 0; i < tafel->EintragCount(); ++i) {
        TStundentafelEintrag* s = tafel->GetEintrag(i);
        if (!s->GetFach()) continue;
        std::string art = GetSchluesselKuerzel(s->GetUnterrichtsart());
        // An entry is written only if the class has no course with this subject and kind. Its
        // number continues n, so this loop has to come last.
        if (FindFachVeranstaltung(*k, s->GetFach(), art)) continue;
        d6Fehlend(*k, *s, ++n);
      }
    }
  }
};

}  // namespace

std::vector<std::string> TDataWarehouseModul::Zeilen() {
  ProgressSettings ps;
  ps.caption = "Tessera";
  ps.statusText1 = "Extrahiere Daten...";
  ps.statusText1Ready = "Fertig!";
  ps.statusText1Abort = "Vom Benutzer abgebrochen!";
  ps.messageListTitle = "Meldungen";
  ps.min = 0;
  auto job = Services().StartProgress(ps);
  DWSchreiber s{plan_};
  // Starts the progress bar afresh for a section, with one step per teacher or class. D4 and D6
  // run without steps of their own.
  auto abschnitt = [&job](int max) {
    job->SetMax(max);
    job->SetPosition(0);
  };
  abschnitt(plan_.Lehrer().Count());
  for (TLehrer* t : plan_.Lehrer()) {
    s.d1(*t);
    job->StepIt();
  }
  abschnitt(plan_.Klassen().Count());
  for (TKlasse* k : plan_.Klassen()) {
    s.d2(*k);
    job->StepIt();
  }
  abschnitt(plan_.Klassen().Count());
  for (TKlasse* k : plan_.Klassen()) {
    s.d3(*k);
    job->StepIt();
  }
  s.d4Alle();
  abschnitt(plan_.Lehrer().Count());
  for (TLehrer* t : plan_.Lehrer()) {
    s.d5(*t);
    job->StepIt();
  }
  s.d6Alle();
  // Zeilen is a member of the local s and would be copied without the explicit move.
  return std::move(s.w.Zeilen);
}

void TDataWarehouseModul::Export(const std::string& fileName) {
  // All rows are built before the file is written, so an exception in Zeilen leaves an existing
  // file as it was.
  WriteTextFileLines(fileName, Zeilen(), TCodePage::Windows1252);
}

bool ExportDataWarehouse(Plan& plan, const std::string& fileName) {
  TDataWarehouseModul m(plan);
  m.Export(fileName);
  // True says only that Export came back without an exception.
  return true;
}

}  // namespace tessera
