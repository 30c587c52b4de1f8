/*
 * Writes a plan as transfer records and reads such records back line by line. Each kind of master
 * data has a static table of its records and fields, which schreibeSatz and liesSatz walk; plan
 * header, course events and students have writers and readers of their own. SchreibePlan fixes the
 * order of the output, and LiesSatz picks the reader by record code and checks the switches of the
 * run. TImportLauf carries the current event and its number from a U1 to the U2, U4, U5 and U6
 * that follow, and the previous event for building blocks. References are resolved when their line
 * is read, so the order of records matters.
 */
#include "exchange/ptdsaetze.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include <fmt/printf.h>

#include "foundation/core/text.h"
#include "foundation/core/userservices.h"
#include "model/bloecke.h"
#include "model/elementhilfen.h"
#include "model/namentabellen.h"
#include "model/plan.h"
#include "model/plandaten.h"
#include "model/stundenstatistik.h"
#include "model/zeitlib.h"

namespace tessera::ptd {

namespace {

using namespace zeitlib;

// ---- helpers shared by several records ----

std::string wochenText(int n, const std::function<bool(int)>& aktiv) {
  // Week i stands at index i - 1: for n = 4 with weeks 1 and 3 active the text is "X-X-". The
  // readers take 'X' as active and any other character as not.
  std::string s(static_cast<size_t>(n), '-');
  for (int i = 1; i <= n; ++i)
    if (aktiv(i)) s[static_cast<size_t>(i - 1)] = 'X';
  return s;
}

TSperrung* findSperrung(TPlanStammdatum& s) {
  // Gives null when the item has no lock element, which zeitSatz uses to leave the record out.
  int i = s.GetSperrungIndex();
  return i < 0 ? nullptr : s.Elemente.GetNodeAs<TSperrung>(i);
}

TSchluessel& keys(Plan& p) { return p.SchluesselVerzeichnisse(); }

// The directory `d` of whichever plan a field is read into.
auto verzeichnis(TSchluesselVerzeichnis& (TSchluessel::*d)() const) {
  // The field tables are static and shared by all plans, so they store just the getter; the plan
  // comes in with each read.
  return [d](Plan& p) -> TSchluesselVerzeichnis& { return (keys(p).*d)(); };
}

// The day grid's units of a day, at least 1.
int einheitenProTag(const TEigenschaft& e) { return std::max(1, e.GetEinheitenProTag()); }

// A day, start unit and duration in units that the day grid holds; refuses the line otherwise.
void pruefeSlot(TLeser& l, int tag, int tagFeld, int start, int dauer, bool ungesetztErlaubt) {
  // Day 0 stands for an appointment without a place. Its start and duration are then not tested.
  if (ungesetztErlaubt && tag == 0) return;
  const int n = einheitenProTag(l.Eigenschaft());
  // The day's field number is passed in because the reader has moved on to later fields by the
  // time this test runs.
  if (tag < 1 || tag > 7) l.FeldFehler(fmt::sprintf("Der Tag %d liegt nicht zwischen 1 und 7.", tag), tagFeld);
  if (start < 1 || start > n)
    l.Fehler(fmt::sprintf("Die Anfangseinheit %d liegt nicht im Tagesraster (1 bis %d).", start, n));
  // The last unit is start + dauer - 1. In a day of 8 units, 2 units from unit 7 end on 8 and fit;
  // 3 units would end on 9 and refuse the file. A duration of 0 passes.
  if (dauer < 0 || start + dauer - 1 > n)
    l.Fehler(fmt::sprintf("Die Dauer von %d Einheiten ab Einheit %d reicht über das Tagesende.",
                          dauer, start));
}

// The placement of `dauer` units from the 1-based unit `start` of the day.
TTerminPosition terminPosition(const TEigenschaft& e, int tag, int start, int dauer, int woche, int art) {
  // Position and Einheit start as 0 and are filled by SlotToPosition, which splits the day-wide
  // unit number into the two.
  TTerminPosition slot{static_cast<uint8_t>(tag), 0, 0, dauer, woche, art};
  SlotToPosition(e, start, slot.Position, slot.Einheit);
  return slot;
}

// ---- master-data records ----

enum class Art { Definiert, NurKuerzel, Zeit, Bezug };

template <class T>
struct TStammSatz {
  const char* code;
  // Definiert and Bezug records start with ID and short name, NurKuerzel and Zeit records with the
  // short name alone. When reading finds no item, Definiert and NurKuerzel create one, while Zeit
  // and Bezug drop the line.
  Art art;
  int schalter;  // 0 master data, 1 locks, 2 events (for reading)
  // Decides on export whether an item gets this record; an empty function means it is written for
  // each item.
  std::function<bool(T&, TSchreiber&)> wann;
  TFelder<T> felder;
  // Set for a record that is written but not read back: registriere leaves it out of the reader
  // table.
  bool nurExport = false;
};

// A plain function pointer instead of a list reference, because the tables are built once while
// the plan differs from run to run.
template <class T>
using Liste = TStammdatenListe<T>& (*)(Plan&);

template <class T>
struct TStammGruppe {
  Liste<T> liste;
  std::vector<TStammSatz<T>> saetze;
};

// Matching of a defining record: by ID, else by short name, else a new item.
template <class T>
T* findeOderNeu(TStammdatenIndexListe<T>& index, int id, const std::string& kuerzel) {
  // An ID of 0 counts as none, like a negative one.
  if (id == 0) id = -1;
  if (id >= 1)
    if (T* t = index.FindByID(id)) {
      // The ID wins over the name: if the file has ID 7 with "Ma" and the plan's item 7 is called
      // "M", that item is renamed. The rename goes through the index so that later lookups find
      // the new name.
      index.SetKuerzel(*t, kuerzel);
      return t;
    }
  if (T* t = index.FindByKuerzel(kuerzel)) {
    // An item found by name takes over the ID of the file, also -1 when the file gives none.
    index.SetID(*t, id);
    return t;
  }
  return index.AddNew(kuerzel, id);
}

template <class T>
void schreibeSatz(const TStammSatz<T>& s, TSchreiber& w, T& item) {
  // Tested before Begin, so a record that is not wanted leaves no started line behind.
  if (s.wann && !s.wann(item, w)) return;
  w.Begin(s.code, item.Kuerzel);
  // The head written here must match the one liesSatz reads: ID only for Definiert and Bezug, then
  // the short name, then the table's fields.
  if (s.art == Art::Definiert || s.art == Art::Bezug) w.AddID(item.ID);
  w.Add(item.Kuerzel);
  SchreibeFelder(s.felder, w, item);
  w.End();
}

template <class T>
void liesSatz(const TStammSatz<T>& s, TStammdatenListe<T>& list, TLeser& l, uint8_t layout) {
  int id = -1;
  // The ID column is read only for the kinds that have one. Reading it for the others would take
  // the short name as a number and shift all later fields.
  if (s.art == Art::Definiert || s.art == Art::Bezug) id = l.Zahl(-1);
  std::string kuerzel = l.Text();
  T* item = nullptr;
  auto& index = l.Index(list);
  switch (s.art) {
    case Art::Definiert:
      if (kuerzel.empty()) return;
      item = findeOderNeu(index, id, kuerzel);
      break;
    case Art::NurKuerzel:
      if (kuerzel.empty()) return;
      item = index.FindByKuerzel(kuerzel);
      if (!item) item = index.AddNew(kuerzel);
      break;
    case Art::Bezug:
      // A record about a defined item finds it by ID first, as the defining record does.
      if (id >= 1) item = index.FindByID(id);
      if (!item) item = index.FindByKuerzel(kuerzel);
      if (!item) return;
      break;
    case Art::Zeit:
      // Lock times never create an item: a line for an unknown short name is dropped without a
      // message.
      item = index.FindByKuerzel(kuerzel);
      if (!item) return;
      break;
  }
  LiesFelder(s.felder, l, *item, layout);
}

// Locked times: R2, F2, L2, K2.
template <class T>
TStammSatz<T> zeitSatz(const char* code) {
  // Switch 1 ties these records to the lock option of the run, separately from the defining record
  // of the same item.
  TStammSatz<T> s{code, Art::Zeit, 1, {}, {}};
  // The LATTICE file gets the record even when the lock holds no times. The transfer file leaves
  // it out then.
  s.wann = [](T& item, TSchreiber& w) {
    TSperrung* sp = findSperrung(item);
    return sp && (w.IsLattice() || sp->GetTerminCount() > 0);
  };
  s.felder.push_back(Custom<T>(
      Normal,
      [](TSchreiber& w, T& item) {
        // Cannot be null here: `wann` has already made sure that the item has a lock.
        TSperrung* sp = findSperrung(item);
        w.AddInt(sp->GetTerminCount());
        for (TTermin* t : sp->Termine) {
          w.AddInt(t->Tag);
          w.AddInt(t->GetStartSlot());
          w.AddInt(t->GetDauer());
          w.AddInt(t->WochenNr);
          w.Add(GetWochenTypBuchstabe(t->WochenTyp));
        }
      },
      [](TLeser& l, T& item) {
        const int n = l.Gruppen(l.Zahl(0) & 0xFF, 5);
        const TEigenschaft& e = l.Eigenschaft();
        TSperrung* sp = item.GetSperrung();
        // The times of the file replace the item's earlier ones, they are not added to them. A
        // count of 0 leaves the lock empty.
        sp->ClearTermine();
        for (int i = 0; i < n; ++i) {
          // The declarators of one declaration are evaluated from left to right, so Feld() here
          // still gives the index of the day just read.
          const int tag = l.Zahl(1), tagFeld = l.Feld();
          const int start = l.Zahl(1), dauer = l.Zahl(1);
          int woche = l.Zahl(0) & 0xFF;
          int art = ParseWochenTyp(l.Text());
          pruefeSlot(l, tag, tagFeld, start, dauer, false);
          TTerminPosition slot = terminPosition(e, tag, start, dauer, woche, art);
          TTermin* kollision = nullptr;
          // A colliding time is dropped with a beep and the rest of the line goes on. All five
          // fields of the group have been read by then, so the next round starts at the right
          // field.
          if (item.FindKollision(slot, sp, 0, nullptr, false, kollision)) {
            Services().Beep();
            continue;
          }
          TTagPosition pos;
          pos.Tag = static_cast<uint8_t>(tag);
          SlotToPosition(e, start, pos.Position, pos.Einheit);
          TTermin* t = sp->AddTerminAt(pos, EinheitenToDauer(e, dauer), false, nullptr, nullptr);
          t->SetWochenNr(woche);
          // A negative result means the week type was not recognised; the appointment then keeps
          // the type it was created with.
          if (art >= 0) t->WochenTyp = art;
        }
      }));
  s.felder.push_back(Custom<T>(
      Lattice,
      [](TSchreiber& w, T& item) {
        TSperrung* sp = findSperrung(item);
        const TEigenschaft& e = w.Eigenschaft();
        for (int tag = 1; tag <= 7; ++tag) {
          // Each of the seven days becomes one text of 16 characters, one per position, whatever
          // the plan's own number of positions is.
          std::string day(16, ' ');
          for (int p = 1; p <= 16; ++p)
            for (TTermin* t : sp->Termine) {
              if (t->Tag != tag) continue;
              int von = t->GetStartSlot(), bis = von + t->GetDauer() - 1;
              // a and b are the first and last unit of position p. With 2 units per position and a
              // = 5, b is 6; a lock over units 6 to 8 marks the position because 6 <= 6 and 5 <=
              // 8, so a partly locked position counts as locked.
              int a = PositionToSlot(e, p, 0), b = a + std::max(1, e.EinheitenProStd) - 1;
              if (von <= b && a <= bis) day[static_cast<size_t>(p - 1)] = '-';
            }
          w.Add(day);
        }
      },
      {}));
  return s;
}

// A counted list of references: L3, L4, F3, B1, C2-C4.
template <class T, class R>
TFeld<T> refListe(uint8_t in, std::function<int(T&)> count, std::function<R*(T&, int)> get,
                  std::function<void(T&)> clear, std::function<void(T&, R*)> add,
                  TStammdatenListe<R>& (*list)(Plan&), bool caseSensitive,
                  std::function<void(TLeser&, T&, const std::string&)> missing = {}) {
  return Custom<T>(
      in,
      [count, get](TSchreiber& w, T& item) {
        int n = count(item);
        w.AddInt(n);
        for (int i = 0; i < n; ++i) w.AddKuerzel(get(item, i));
      },
      [clear, add, list, caseSensitive, missing](TLeser& l, T& item) {
        std::string text = l.Text();
        int n = 0;
        // An empty, unreadable, zero or negative count returns before the list is cleared, so such
        // a line leaves the existing references as they are.
        if (text.empty() || !TryStrToInt(text, n) || n <= 0) return;
        n = l.Gruppen(n, 1);
        // Tables that pass no `clear` add the references of the file to those already there.
        if (clear) clear(item);
        for (int i = 0; i < n; ++i) {
          std::string k = l.Text();
          R* r = l.Finde(list(l.GetPlan()), k, caseSensitive);
          // A name that is not found is skipped, and reported only if the table gave a `missing`
          // function. Its field has been read, so the following names stay in step.
          if (r)
            add(item, r);
          else if (missing)
            missing(l, item, k);
        }
      });
}

// Lambdas without captures, which convert to the function pointers of Liste. The same accessors
// serve as the list of a group and as the target of Ref and refListe.
Liste<TPeriode> perioden = [](Plan& p) -> TStammdatenListe<TPeriode>& { return p.Perioden(); };
Liste<TLehrerSchluessel> lschluessel = [](Plan& p) -> TStammdatenListe<TLehrerSchluessel>& {
  return p.LehrerSchluessel();
};
Liste<TAbteilung> abteilungen = [](Plan& p) -> TStammdatenListe<TAbteilung>& { return p.Abteilungen(); };
Liste<TRaum> raeume = [](Plan& p) -> TStammdatenListe<TRaum>& { return p.Raeume(); };
Liste<TFach> faecher = [](Plan& p) -> TStammdatenListe<TFach>& { return p.Faecher(); };
Liste<TLehrer> lehrer = [](Plan& p) -> TStammdatenListe<TLehrer>& { return p.Lehrer(); };
Liste<TStundentafel> stundentafeln = [](Plan& p) -> TStammdatenListe<TStundentafel>& {
  return p.Stundentafeln();
};
Liste<TBereich> bereiche = [](Plan& p) -> TStammdatenListe<TBereich>& { return p.Bereiche(); };
Liste<TKlasse> klassen = [](Plan& p) -> TStammdatenListe<TKlasse>& { return p.Klassen(); };
Liste<TFachkombination> kombis = [](Plan& p) -> TStammdatenListe<TFachkombination>& {
  return p.Fachkombinationen();
};
Liste<TGebaeude> gebaeude = [](Plan& p) -> TStammdatenListe<TGebaeude>& { return p.Gebaeude(); };

template <class T>
TFeld<T> langname() {
  return Text<T>(Alle, [](T& r) { return r.Langname; }, [](T& r, std::string s) { r.Langname = std::move(s); });
}

const TStammGruppe<TPeriode>& W1() {
  // Built at the first call and kept until the program ends. registriere stores pointers to the
  // records in it, so the group must stay static and must not be changed after that.
  static const TStammGruppe<TPeriode> g{perioden, {{"W1", Art::Definiert, 0, {}, [] {
    using T = TPeriode;
    TFelder<T> f{langname<T>()};
    // Numerator and denominator default to 1, so empty fields give the neutral factor 1/1.
    f.push_back(Summe<T>(Alle, [](T& r) { return r.Faktor.Zaehler; }, [](T& r, double v) { r.Faktor.Zaehler = float(v); }, 1));
    f.push_back(Summe<T>(Alle, [](T& r) { return r.Faktor.Nenner; }, [](T& r, double v) { r.Faktor.Nenner = float(v); }, 1));
    f.push_back(Summe<T>(Alle, [](T& r) { return r.Faktor2.Zaehler; }, [](T& r, double v) { r.Faktor2.Zaehler = float(v); }, 1));
    f.push_back(Summe<T>(Alle, [](T& r) { return r.Faktor2.Nenner; }, [](T& r, double v) { r.Faktor2.Nenner = float(v); }, 1));
    f.push_back(Custom<T>(
        Alle,
        [](TSchreiber& w, T& r) {
          w.Add(wochenText(MaxPlanWochen, [&](int i) { return IsWocheInMaske(i, r.Wochen); }));
        },
        [](TLeser& l, T& r) {
          std::string s = l.Text();
          TWochenMaske m = 0;
          // A text shorter than MaxPlanWochen turns the remaining weeks off: "X-X" leaves weeks 1
          // and 3 set and no others.
          for (int i = 1; i <= MaxPlanWochen; ++i)
            SetWochenBit(i, i <= int(s.size()) && s[size_t(i - 1)] == 'X', m);
          r.Wochen = m;
        }));
    return f;
  }()}}};
  return g;
}

const TStammGruppe<TLehrerSchluessel>& S1() {
  // These records have no ID column; the short name alone decides whether a key is updated or
  // created.
  static const TStammGruppe<TLehrerSchluessel> g{lschluessel, {{"S1", Art::NurKuerzel, 0, {}, [] {
    using T = TLehrerSchluessel;
    return TFelder<T>{langname<T>(),
                      Text<T>(Alle, [](T& r) { return r.GetTypKuerzel(); },
                              [](T& r, const std::string& s) { r.Typ = namen::ParseSchluesselTypZeichen(s); })};
  }()}}};
  return g;
}

const TStammGruppe<TAbteilung>& A1() {
  static const TStammGruppe<TAbteilung> g{abteilungen, {{"A1", Art::Definiert, 0, {}, {langname<TAbteilung>()}}}};
  return g;
}

const TStammGruppe<TRaum>& R1() {
  static const TStammGruppe<TRaum> g{raeume, {{"R1", Art::Definiert, 0, {}, [] {
    using T = TRaum;
    // The entries are columns, so their order is the file format. The Leer entry holds a column
    // open in every layout; without it the room kind and the supervising teacher would move one
    // field forward. Departments are looked up without regard to case, buildings and teachers with
    // it.
    return TFelder<T>{
        langname<T>(),
        Ref<T>(Alle, [](T& r) { return r.GetAbteilung(); }, [](T& r, TAbteilung* a) { r.SetAbteilung(a); }, abteilungen, false),
        Zahl<T>(Alle, [](T& r) { return r.Kapazitaet; }, [](T& r, int v) { r.Kapazitaet = v; }, 0),
        Ref<T>(Alle, [](T& r) { return r.GetGebaeude(); }, [](T& r, TGebaeude* x) { r.SetGebaeude(x); }, gebaeude),
        Leer<T>(Alle),
        Code<T>(Alle, [](T& r) { return r.GetRaumart(); }, [](T& r, TSchluesselEintrag* e) { r.SetRaumart(e); },
                verzeichnis(&TSchluessel::Raumarten)),
        Ref<T>(Alle, [](T& r) { return r.GetBetreuer(); }, [](T& r, TLehrer* x) { r.SetBetreuer(x); }, lehrer)};
  }()}, zeitSatz<TRaum>("R2")}};
  return g;
}

const TStammGruppe<TFach>& F1() {
  static const TStammGruppe<TFach> g{faecher, [] {
    using T = TFach;
    std::vector<TStammSatz<T>> s;
    TFelder<T> f{langname<T>(), Text<T>(Alle, &T::Schluessel)};
    // The file holds the value one lower than the plan, because 0 in the plan means none and is
    // written empty. Kategorie 3 is written as "2" and read back as 3; an empty or unreadable
    // field gives 0.
    f.push_back(Custom<T>(Alle, [](TSchreiber& w, T& r) { w.Add(r.Kategorie == 0 ? "" : std::to_string(r.Kategorie - 1)); },
                          [](TLeser& l, T& r) { std::string t = l.Text(); int v = 0; r.Kategorie = uint8_t(t.empty() || !TryStrToInt(t, v) ? 0 : v + 1); }));
    // The same shift by one as for Kategorie: 1 in the plan is "0" in the file, and 0 in the plan
    // is an empty field.
    f.push_back(Custom<T>(Alle, [](TSchreiber& w, T& r) { w.Add(r.Aufgabenbereich == 0 ? "" : std::to_string(r.Aufgabenbereich - 1)); },
                          [](TLeser& l, T& r) { std::string t = l.Text(); int v = 0; r.Aufgabenbereich = t.empty() || !TryStrToInt(t, v) ? 0 : v + 1; }));
    s.push_back({"F1", Art::Definiert, 0, {}, f});
    s.push_back(zeitSatz<T>("F2"));
    TStammSatz<T> f3{"F3", Art::Definiert, 0, [](T& r, TSchreiber&) { return r.FachraumCount() > 0; },
                     {refListe<T, TRaum>(Alle, [](T& r) { return r.FachraumCount(); }, [](T& r, int i) { return r.GetFachraum(i); },
                                         {}, [](T&, TRaum*) {}, raeume, true)}};
    // The field list needs a read half, but with this flag it is not reached: F3 is missing from
    // the reader table, and LiesSatz passes over such lines as unknown.
    f3.nurExport = true;
    s.push_back(f3);
    return s;
  }()};
  return g;
}

const TStammGruppe<TLehrer>& L1() {
  static const TStammGruppe<TLehrer> g{lehrer, [] {
    using T = TLehrer;
    std::vector<TStammSatz<T>> s;
    // A column exists in a layout only when its bit is set, so one list describes three different
    // lines. After the first name the transfer layout has remark, two time limits and room, while
    // the administration layout has four fields that are skipped; both then go on with SchulNr.
    // When adding a column, check its position for each layout separately. The LATTICE file gets
    // the full name in one field in place of last and first name.
    TFelder<T> f{
        Text<T>(NV, &T::Nachname),
        Text<T>(NV, &T::Vorname),
        Text<T>(Lattice, [](T& r) { return r.GetName(); }, [](T&, const std::string&) {}),
        Text<T>(NL, [](T& r) { return r.Bemerkung; }, [](T& r, std::string v) { r.Bemerkung = std::move(v); }),
        Zahl<T>(NL, [](T& r) { return r.Zeitrahmen[6]; }, [](T& r, int v) { r.Zeitrahmen[6] = v; }, 4),
        Zahl<T>(Normal, [](T& r) { return r.Zeitrahmen[0]; }, [](T& r, int v) { r.Zeitrahmen[0] = v; }, 6),
        Ref<T>(Normal, [](T& r) { return r.GetRaum(); }, [](T& r, TRaum* x) { r.SetRaum(x); }, raeume),
        Ignoriert<T>(Verwaltung), Ignoriert<T>(Verwaltung), Ignoriert<T>(Verwaltung), Ignoriert<T>(Verwaltung),
        Text<T>(NV, &T::SchulNr),
        Text<T>(NV, &T::Titel),
        Code<T>(Normal, [](T& r) { return r.GetLehrerart(); }, [](T& r, TSchluesselEintrag* e) { r.SetLehrerart(e); },
                verzeichnis(&TSchluessel::Lehrerarten)),
        Ignoriert<T>(Verwaltung),
        Zahl<T>(NV, [](T& r) { return r.Geschlecht; }, [](T& r, int v) { r.Geschlecht = uint8_t(v); }, 0)};
    s.push_back({"L1", Art::Definiert, 0, {}, f});
    s.push_back(zeitSatz<T>("L2"));
    // The subjects of the file replace the teacher's list, and a subject named twice is added
    // once. The lookup ignores case.
    s.push_back({"L3", Art::Definiert, 0, [](T& r, TSchreiber&) { return r.FachCount() > 0; },
                 {refListe<T, TFach>(Alle, [](T& r) { return r.FachCount(); }, [](T& r, int i) { return r.GetFach(i); },
                                     [](T& r) { r.ClearFaecher(); },
                                     [](T& r, TFach* x) { if (!r.FindFach(x)) r.AddFach(x); }, faecher, false)}});
    s.push_back({"L4", Art::Definiert, 0, [](T& r, TSchreiber&) { return r.AbteilungCount() > 0; },
                 {refListe<T, TAbteilung>(Alle, [](T& r) { return r.AbteilungCount(); }, [](T& r, int i) { return r.GetAbteilung(i); },
                                          [](T& r) { r.ClearAbteilungen(); },
                                          [](T& r, TAbteilung* x) { if (!r.HasAbteilung(x)) r.AddAbteilung(x); }, abteilungen, false)}});
    // Each group has four fields: key, type, hours and remark. Entries of the teacher are
    // replaced, but only when the line has a positive count.
    s.push_back({"L5", Art::Definiert, 0, [](T& r, TSchreiber&) { return r.SollEintragCount() > 0; },
                 {Custom<T>(
                     Alle,
                     [](TSchreiber& w, T& r) {
                       w.AddInt(r.SollEintragCount());
                       for (TLehrerSollEintrag* e : r.SollEintraege) {
                         w.AddKuerzel(e->GetSchluessel());
                         w.Add(e->GetTypKuerzel());
                         w.AddSumme(e->Stunden);
                         w.Add(e->Bemerkung);
                       }
                     },
                     [](TLeser& l, T& r) {
                       std::string t = l.Text();
                       int n = 0;
                       if (t.empty() || !TryStrToInt(t, n) || n <= 0) return;
                       n = l.Gruppen(n, 4);
                       r.ClearSollEintraege();
                       for (int i = 0; i < n; ++i) {
                         TLehrerSchluessel* key = l.Finde(l.GetPlan().LehrerSchluessel(), l.Text());
                         if (!key) {
                           // An unknown key drops its group; the other three fields must still be
                           // passed, or the next group would start at the type.
                           l.Ueberspringen(3);
                           continue;
                         }
                         // The type is written for the entry but not read back; the key found
                         // above is what the new entry gets.
                         l.Ueberspringen(1);
                         // Read in a statement of its own because hours stand before the remark.
                         // As two arguments of one call the reads could run in either order and
                         // swap the fields.
                         double h = l.Summe(0);
                         r.AddSoll(key, l.Text(), h);
                       }
                     })}});
    return s;
  }()};
  return g;
}

TSchluesselVerzeichnis& unterrichtsarten(Plan& p) { return keys(p).Unterrichtsarten(); }

TSchluesselEintrag* kursart(TLeser& l) {
  TSchluesselVerzeichnis& d = unterrichtsarten(l.GetPlan());
  std::string code = l.Text();
  TSchluesselEintrag* e = code.empty() ? nullptr : d.FindSchluessel(code);
  // A missing or unknown code falls back to the first entry of the directory. Null comes back only
  // when the directory is empty.
  return e ? e : (d.Count() ? d.Items(0) : nullptr);
}

// The hour table's counted entries of eleven fields: subject and kind, then `rest`.
template <class F>
void liesEintraege(TLeser& l, TStundentafel& r, F rest) {
  // Each entry takes two fields here and `rest` must take exactly nine more, otherwise the next
  // entry would start in the wrong column.
  int n = l.Gruppen(l.Zahl(0), 11);
  if (n <= 0) return;
  // Reached only with at least one group, so a line without entries keeps the hour table's old
  // ones.
  r.ClearEintraege();
  Plan& p = l.GetPlan();
  for (int i = 0; i < n; ++i) {
    auto e = std::make_unique<TStundentafelEintrag>(p.Net());
    e->SetFach(p.Faecher().FindByKuerzel(l.Text(), false));
    e->SetUnterrichtsart(l.Code(keys(p).Unterrichtsarten()));
    rest(l, p, *e);
    r.AddEintrag(std::move(e));
  }
}

const TStammGruppe<TStundentafel>& T1() {
  static const TStammGruppe<TStundentafel> g{stundentafeln, [] {
    using T = TStundentafel;
    TFelder<T> f{
        langname<T>(),
        Code<T>(NL, [](T& r) { return r.GetProfil(); }, [](T& r, TSchluesselEintrag* e) { r.SetProfil(e); }, verzeichnis(&TSchluessel::Profile)),
        Code<T>(NL, [](T& r) { return r.GetBildungsgang(); }, [](T& r, TSchluesselEintrag* e) { r.SetBildungsgang(e); }, verzeichnis(&TSchluessel::Bildungsgaenge)),
        Zahl<T>(NL, [](T& r) { return r.Stufe; }, [](T& r, int v) { r.Stufe = v; }, 0),
        Ignoriert<T>(Verwaltung), Ignoriert<T>(Verwaltung), Ignoriert<T>(Verwaltung)};
    f.push_back(Custom<T>(
        Normal | Lattice,
        [](TSchreiber& w, T& r) {
          // The LATTICE file gets the count and the subjects alone, one field per entry where the
          // transfer file has eleven.
          if (w.IsLattice()) {
            w.AddInt(r.EintragCount());
            for (TStundentafelEintrag* e : r.Eintraege) w.AddKuerzel(e->GetFach());
            return;
          }
          w.AddInt(r.EintragCount());
          for (TStundentafelEintrag* e : r.Eintraege) {
            w.AddKuerzel(e->GetFach());
            w.AddCode(e->GetUnterrichtsart());
            w.AddSumme(e->Soll);
            w.AddSumme(e->Min);
            w.AddSumme(e->Max);
            w.AddSumme(e->Differenz);
            w.AddSumme(e->Wertfaktor);
            w.Add(e->Bemerkung);
            w.AddCode(e->GetUnterrichtsform());
            w.AddCode(e->GetUnterrichtskategorie());
            w.AddCode(e->GetLehrbereich());
          }
        },
        [](TLeser& l, T& r) {
          liesEintraege(l, r, [](TLeser& l, Plan& p, TStundentafelEintrag& e) {
            e.Soll = l.Summe(0);
            e.Min = l.Summe(0);
            e.Max = l.Summe(0);
            e.Differenz = l.Summe(0);
            e.Wertfaktor = l.Summe(0);
            e.Bemerkung = l.Text();
            e.SetUnterrichtsform(l.Code(keys(p).Unterrichtsformen()));
            e.SetUnterrichtskategorie(l.Code(keys(p).Unterrichtskategorien()));
            e.SetLehrbereich(l.Code(keys(p).Lehrbereiche()));
          });
        }));
    // The administration layout is read only, hence no writer. Subject and kind are kept from each
    // entry, and the nine fields after them are passed over.
    f.push_back(Custom<T>(Verwaltung, {}, [](TLeser& l, T& r) {
      liesEintraege(l, r, [](TLeser& l, Plan&, TStundentafelEintrag&) { l.Ueberspringen(9); });
    }));
    // An hour table without entries is not written at all, so its name is missing from the file
    // too.
    return std::vector<TStammSatz<T>>{
        {"T1", Art::Definiert, 0, [](T& r, TSchreiber&) { return r.EintragCount() > 0; }, f}};
  }()};
  return g;
}

const TStammGruppe<TBereich>& B1() {
  static const TStammGruppe<TBereich> g{bereiche, [] {
    using T = TBereich;
    std::vector<TStammSatz<T>> s;
    s.push_back({"B1", Art::Definiert, 0, {},
                 {langname<T>(),
                  refListe<T, TRaum>(Alle, [](T& r) { return r.RaumCount(); }, [](T& r, int i) { return r.GetRaum(i); },
                                     [](T& r) { r.ClearRaeume(); }, [](T& r, TRaum* x) { r.AddRaum(x); }, raeume, true)}});
    // A Bezug record: it adds to an area that exists and does not create one. Switch 2 makes it
    // depend on the event option both when writing (schreibeGruppe) and when reading.
    s.push_back({"B2", Art::Bezug, 2, [](T& r, TSchreiber&) { return r.AufsichtCount() > 0; },
                 {Custom<T>(
                     Alle,
                     [](TSchreiber& w, T& r) {
                       w.AddInt(r.AufsichtCount());
                       for (int i = 0; i < r.AufsichtCount(); ++i) {
                         // The count is already written, so a supervision that is no TTermin still
                         // has to fill its five fields: four zeros and an empty teacher.
                         auto* t = dynamic_cast<TTermin*>(r.GetAufsicht(i));
                         w.AddInt(t ? t->Tag : 0);
                         w.AddInt(t ? t->GetStartSlot() : 0);
                         w.AddInt(t ? t->GetDauer() : 0);
                         w.AddInt(t ? t->WochenNr : 0);
                         w.AddKuerzel(t ? t->GetLehrer() : nullptr);
                       }
                     },
                     [](TLeser& l, T& r) {
                       int n = l.Gruppen(l.Zahl(0), 5);
                       Plan& p = l.GetPlan();
                       for (int i = 0; i < n; ++i) {
                         int tag = l.Zahl(0), start = l.Zahl(0), dauer = l.Zahl(0), woche = l.Zahl(0);
                         TLehrer* t = l.Finde(p.Lehrer(), l.Text());
                         // 0 is allowed for day and start and means the supervision has no place
                         // yet. Values beyond the bounds refuse the whole file.
                         if (tag < 0 || tag > 7 || start < 0 || start > MaxEinheitenProTag || dauer < 0 ||
                             dauer > MaxEinheitenProTag)
                           l.Fehler(fmt::sprintf("Die Aufsicht %d/%d/%d liegt nicht im Tagesraster.", tag, start, dauer));
                         if (!t) {
                           // A supervision lives in its teacher's list; without one the plan
                           // cannot hold it.
                           l.Meldung(fmt::sprintf("Aufsicht in \"%s\" ohne Lehrer übergangen.", r.Kuerzel));
                           continue;
                         }
                         TTagPosition slot;
                         slot.Tag = uint8_t(tag);
                         // Without a start unit the position keeps its initial value, since there
                         // is no unit to convert.
                         if (start > 0) SlotToPosition(l.Eigenschaft(), start, slot.Position, slot.Einheit);
                         AddNeuerTermin(t->Termine, slot, EinheitenToDauer(l.Eigenschaft(), dauer), &r, t, woche);
                       }
                     })}});
    return s;
  }()};
  return g;
}

const TStammGruppe<TKlasse>& K1() {
  static const TStammGruppe<TKlasse> g{klassen, [] {
    using T = TKlasse;
    // As in L1, the order of entries is the order of columns and the mask decides which layout has
    // them. Linked classes are looked up while the line is read, so they must already be in the
    // plan or come from an earlier line. Kursmodus has to be known before any U1 is read, as
    // blockZuordnung decides by it. Stufe is written without its top bit.
    TFelder<T> f{
        langname<T>(),
        Ref<T>(NL, [](T& r) { return r.GetAbteilung(); }, [](T& r, TAbteilung* x) { r.SetAbteilung(x); }, abteilungen, false),
        Ignoriert<T>(Verwaltung),
        Ref<T>(Alle, [](T& r) { return r.GetLehrer1(); }, [](T& r, TLehrer* x) { r.SetLehrer1(x); }, lehrer),
        Ref<T>(NV, [](T& r) { return r.GetLehrer2(); }, [](T& r, TLehrer* x) { r.SetLehrer2(x); }, lehrer),
        Ref<T>(NL, [](T& r) { return r.GetRaum(); }, [](T& r, TRaum* x) { r.SetRaum(x); }, raeume),
        Zahl<T>(NL, [](T& r) { return r.Zeitrahmen[0]; }, [](T& r, int v) { r.Zeitrahmen[0] = v & 0xFF; }, 0),
        Ignoriert<T>(Verwaltung), Ignoriert<T>(Verwaltung),
        Zahl<T>(Alle, [](T& r) { return r.Schuelerzahl; }, [](T& r, int v) { r.Schuelerzahl = v & 0xFF; }, 0),
        Ref<T>(NL, [](T& r) { return r.GetStundentafel(); }, [](T& r, TStundentafel* x) { r.SetStundentafel(x); }, stundentafeln),
        Ref<T>(NL, [](T& r) { return r.GetIntegrKlasse(); }, [](T& r, TKlasse* x) { r.SetIntegrKlasse(x); }, klassen),
        Ignoriert<T>(Verwaltung), Ignoriert<T>(Verwaltung),
        Zahl<T>(Alle, [](T& r) { return r.Stufe & 0x7F; }, [](T& r, int v) { r.Stufe = uint8_t(v); }, 0),
        Zahl<T>(Alle, [](T& r) { return r.Kursmodus; }, [](T& r, int v) { r.SetKursmodus(uint8_t(v)); }, 0),
        Ref<T>(NL, [](T& r) { return r.GetPeriode(); }, [](T& r, TPeriode* x) { r.SetPeriode(x); }, perioden),
        Ignoriert<T>(Verwaltung),
        Text<T>(Alle, &T::SchulNr),
        Text<T>(NL, &T::Merkmale),
        Ref<T>(NL, [](T& r) { return r.GetMasterKlasse(); }, [](T& r, TKlasse* x) { r.SetMasterKlasse(x); }, klassen),
        Ref<T>(NL, [](T& r) { return r.GetGebaeude(); }, [](T& r, TGebaeude* x) { r.SetGebaeude(x); }, gebaeude),
        Ignoriert<T>(Verwaltung), Ignoriert<T>(Verwaltung), Ignoriert<T>(Verwaltung),
        Code<T>(Alle, [](T& r) { return r.GetBildungsgang(); }, [](T& r, TSchluesselEintrag* e) { r.SetBildungsgang(e); }, verzeichnis(&TSchluessel::Bildungsgaenge)),
        Code<T>(Alle, [](T& r) { return r.GetSchulform(); }, [](T& r, TSchluesselEintrag* e) { r.SetSchulform(e); }, verzeichnis(&TSchluessel::Schulformen)),
        Code<T>(Alle, [](T& r) { return r.GetSchulstelle(); }, [](T& r, TSchluesselEintrag* e) { r.SetSchulstelle(e); }, verzeichnis(&TSchluessel::Schulstellen)),
        Code<T>(Alle, [](T& r) { return r.GetKursMerkmal(); }, [](T& r, TSchluesselEintrag* e) { r.SetKursMerkmal(e); }, verzeichnis(&TSchluessel::Unterrichtsmerkmale))};
    return std::vector<TStammSatz<T>>{{"K1", Art::Definiert, 0, {}, f}, zeitSatz<T>("K2")};
  }()};
  return g;
}

const TStammGruppe<TFachkombination>& C1() {
  static const TStammGruppe<TFachkombination> g{kombis, [] {
    using T = TFachkombination;
    std::vector<TStammSatz<T>> s{{"C1", Art::Definiert, 0, {}, {langname<T>()}}};
    const char* codes[] = {"C2", "C3", "C4"};
    // The sets run backwards against the codes: C2 carries set 2, C3 set 1 and C4 set 0.
    const int sets[] = {2, 1, 0};
    for (int i = 0; i < 3; ++i) {
      // Captured by value in the lambdas below, which live on in the static table long after the
      // loop has ended.
      int k = sets[i];
      s.push_back({codes[i], Art::Definiert, 0, [k](T& r, TSchreiber&) { return r.FachCount(k) > 0; },
                   {refListe<T, TFach>(
                       Alle, [k](T& r) { return r.FachCount(k); }, [k](T& r, int j) { return r.GetFach(j, k); }, {},
                       [k](T& r, TFach* x) { r.AddFach(x, k); }, faecher, false,
                       [](TLeser& l, T& r, const std::string& fach) {
                         l.Meldung(fmt::sprintf("Warnung: Fachkombination \"%s\" Fach \"%s\" nicht gefunden.",
                                                r.Kuerzel, fach));
                       })}});
    }
    return s;
  }()};
  return g;
}

template <class T>
void schreibeGruppe(const TStammGruppe<T>& g, TSchreiber& w, bool events) {
  // The outer loop runs over items, so all records of one item stand together: R1 and R2 of a
  // room, then those of the next.
  for (T* item : g.liste(w.GetPlan()))
    for (const auto& s : g.saetze)
      if (s.schalter != 2 || events) schreibeSatz(s, w, *item);
}

// ---- plan header ----

void schreibeU0(TSchreiber& w) {
  // The line has eight fixed fields, then one start time per position, then the end date. With 8
  // positions the times are fields 9 to 16 and the end date is field 17, so StdProTag must be
  // written before them.
  const TEigenschaft& e = w.Eigenschaft();
  w.Begin("U0", "Plan");
  w.AddDatum(e.ZeitraumVon);
  w.Add(e.MitWochenbezug ? "W" : "");
  w.Add(wochenText(MaxPlanWochen, [&](int i) { return e.IsWocheAktiv(i); }));
  w.AddInt(e.StdProTag);
  w.AddInt(e.EinheitenProStd);
  w.AddInt(e.VonWochentag);
  w.AddInt(e.BisWochentag);
  w.AddInt(e.MinutenProStd);
  for (int i = 0; i < e.StdProTag; ++i) w.AddZeit(e.GetPositionStart(i));
  w.AddDatum(e.ZeitraumBis);
  w.End();
  w.Begin("UA", "Plan");
  w.AddInt(e.AufsichtTagPos);
  w.AddInt(e.AufsichtEinheitenProPos);
  w.AddInt(e.AufsichtPosDauer);
  for (int i = 0; i < e.AufsichtTagPos; ++i) {
    // The time lists may be shorter than the number of positions; -1 lies outside the day and
    // makes AddZeit write an empty field, which keeps the pairs in step.
    w.AddZeit(i < int(e.Aufsichtsbeginn.size()) ? e.Aufsichtsbeginn[size_t(i)] : -1);
    w.AddZeit(i < int(e.Aufsichtsende.size()) ? e.Aufsichtsende[size_t(i)] : -1);
  }
  w.End();
}

void liesU0(TLeser& l) {
  TEigenschaft& e = l.Eigenschaft();
  TDateTime von = l.Datum();
  // The end is first set to the start, so the period is a valid single day if no usable end date
  // follows.
  if (von != LeeresDatum) {
    e.ZeitraumVon = von;
    e.ZeitraumBis = von;
  }
  e.MitWochenbezug = l.Text() == "W";
  std::string mask = l.Text();
  int pos = l.Zahl(8), einh = l.Zahl(1), vonTag = l.Zahl(1), bisTag = l.Zahl(6), len = l.Zahl(45);
  // Units and length are tested before the number of positions, whose test multiplies by both.
  if (einh < 1 || einh > MaxEinheitenProTag)
    l.Fehler(fmt::sprintf("Feld 5: %d Einheiten je Position sind nicht möglich (mindestens 1).", einh));
  if (len < 1 || len > 24 * 60)
    l.Fehler(fmt::sprintf("Feld 8: Eine Position von %d Minuten ist nicht möglich.", len));
  // Calculated in 64 bits so that a huge number cannot wrap round and pass. 10 positions of 45
  // minutes make 450 and fit; 40 make 1800, more than the 1440 minutes of a day.
  if (pos < 1 || int64_t(pos) * einh > MaxEinheitenProTag || int64_t(pos) * len > 24 * 60)
    l.Fehler(fmt::sprintf("Feld 4: %d Positionen zu %d Minuten passen nicht in einen Tag.", pos, len));
  if (vonTag < 1 || vonTag > 7 || bisTag < 1 || bisTag > 7)
    l.Fehler(fmt::sprintf("Felder 6 und 7: Die Wochentage %d bis %d liegen nicht zwischen 1 und 7.", vonTag, bisTag));
  // A mask of any other length is ignored and the active weeks stay as they were.
  if (mask.size() == size_t(MaxPlanWochen))
    for (int i = 1; i <= MaxPlanWochen; ++i) e.SetWocheAktiv(i, mask[size_t(i - 1)] == 'X');
  e.SetPositionenProTag(pos);
  e.EinheitenProStd = einh;
  e.VonWochentag = uint8_t(vonTag);
  e.BisWochentag = uint8_t(bisTag);
  e.MinutenProStd = len;
  for (int i = 0; i < pos; ++i) {
    int t;
    // `t` has a value only when Zeit returns true; an empty or invalid time leaves the start and
    // end of that position unchanged.
    if (l.Zeit(t)) {
      e.SetPositionStart(i, t);
      // The end follows from start and length but stays within the day: 465 + 45 gives 510, while
      // 1420 + 45 is cut to 1439.
      e.SetPositionEnde(i, std::min(t + len, 24 * 60 - 1));
    }
  }
  TDateTime bis = l.Datum();
  // An end date before the start is ignored.
  if (bis != LeeresDatum && e.ZeitraumVon <= bis) e.ZeitraumBis = bis;
  e.GueltigVon = e.ZeitraumVon;
  e.GueltigBis = e.ZeitraumBis;
}

void liesUA(TLeser& l) {
  TEigenschaft& e = l.Eigenschaft();
  int n = l.Zahl(3), einh = l.Zahl(1), len = l.Zahl(15);
  if (n < 0 || n > MaxEinheitenProTag || einh < 1 || einh > MaxEinheitenProTag || len < 1 || len > 24 * 60)
    l.Fehler(fmt::sprintf("Das Aufsichtsraster (%d Positionen, %d Einheiten, %d Minuten) ist nicht möglich.",
                          n, einh, len));
  e.AufsichtTagPos = n;
  e.AufsichtEinheitenProPos = einh;
  e.AufsichtPosDauer = len;
  // Shortens or extends both lists to n entries. Entries that remain keep their times, and new
  // ones start at 0.
  e.Aufsichtsbeginn.resize(size_t(n), 0);
  e.Aufsichtsende.resize(size_t(n), 0);
}

}  // namespace

// ---- course events ----

namespace {

// The element numbers of the exporter: each block once, then the elements as listed.
struct TElementSchreiber {
  TSchreiber& w;
  const TExportAuswahl& auswahl;
  // Counted up once per block and once per event outside a block. Events of one block share the
  // number, and this is how blockZuordnung recognises them as belonging together.
  int nummer = 0;

  void schreibe(TVeranstaltung& v, TKlasse* klasse, double lehrerStd, double klassenStd) {
    // The number has been counted up by then, so filtered events leave gaps. The reader compares
    // numbers only for equality and needs no unbroken count.
    if (!auswahl.Schulnummer.empty() && !v.HasKlasseMitJahrgang(auswahl.Schulnummer)) return;
    const TEigenschaft& e = w.Eigenschaft();
    Plan& p = w.GetPlan();
    const std::string item = v.GetKursKuerzel();
    // U1 names a single class. With two or more the field stays empty unless the caller gave a
    // class, and U6 lists them all.
    if (!klasse && v.GetKlassenCount() == 1) klasse = v.GetKlasse(0);
    w.Begin("U1", item);
    w.AddInt(nummer);
    w.AddKuerzel(klasse);
    w.AddKuerzel(v.GetLehrer());
    if (w.IsLattice()) {
      w.Add(item);
      w.Add("");
      w.Add(v.GetRaumText());
      w.AddInt(v.GetWochenDauer());
      w.Add(v.Bemerkung);
      for (int i = 0; i < 4; ++i) w.Add("");
      w.AddLeer0(v.GetSchuelerAnzahl());
      for (int i = 0; i < 10; ++i) w.Add("");
    } else {
      w.AddCode(v.GetUnterrichtsart());
      w.AddCode(v.GetFachstatus());
      w.Add(item);
      w.Add(v.GetRaumText());
      // From here the fields must keep step with liesU1, which reads them by position.
      w.AddDauer(v.WochenDauer, true);
      w.Add(v.Bemerkung);
      TBruch kf = v.GetKlassenFaktor(), lf = v.GetLehrerFaktor();
      w.AddSumme(kf.Zaehler);
      w.AddSumme(kf.Nenner);
      w.AddSumme(lf.Zaehler);
      w.AddSumme(lf.Nenner);
      w.AddLeer0(v.GetSchuelerAnzahl());
      w.AddLeer0(v.Zusatzwert2);
      w.AddLeer0(v.Zusatzwert1);
      w.AddKuerzel(v.GetPeriode());
      w.AddLeer0(v.Zusatzwert);
      w.Add(v.WochenTyp == 0 ? std::string() : GetWochenTypBuchstabe(v.WochenTyp));
      // "N" marks a flag that is not set; an empty field means set, and liesU1 reads it the same
      // way.
      w.Add(v.VFlags & TVeranstaltung::FlagKlassenFaktorPeriode ? "" : "N");
      w.Add(v.VFlags & TVeranstaltung::FlagLehrerFaktorPeriode ? "" : "N");
      w.Add(v.NummerText);
      w.Add(v.GetBlock() ? v.GetBlock()->GetName() : std::string());
      // This field and the two hour sums after it are passed over by liesU1, as is the subject's
      // short name further on. The subject comes from the course label instead.
      w.Add(v.GetFach() ? v.GetFach()->Schluessel : std::string());
      if (lehrerStd == 0) w.Add(""); else w.AddSumme(lehrerStd);
      if (klassenStd == 0) w.Add(""); else w.AddSumme(klassenStd);
      w.AddDatum(v.GueltigVon);
      w.AddDatum(v.GueltigBis);
      w.AddKuerzel(v.GetFach());
      w.Add(v.Zusatztext);
      w.Add(v.Merkmale);
      w.Add(v.DifferenzierungsKuerzel);
      w.Add(v.Lehrerrolle);
      w.AddCode(v.GetUnterrichtsform());
      w.AddCode(v.GetSchulform());
      w.AddCode(v.GetUnterrichtskategorie());
      w.AddCode(v.GetUnterrichtsmerkmal());
    }
    w.End();
    if (v.GetKlassenCount() >= 2) {
      w.Begin("U6", item);
      w.AddInt(nummer);
      w.AddInt(v.GetKlassenCount());
      for (int i = 0; i < v.GetKlassenCount(); ++i) w.AddKuerzel(v.GetKlasse(i));
      w.End();
    }
    if (!v.IsAlleWochen()) {
      w.Begin("U5", item);
      w.AddInt(nummer);
      if (w.IsLattice()) {
        w.Add("U");
        w.Add(wochenText(52, [&](int i) { return v.IsInWoche(i); }));
        TBruch kf = v.GetKlassenFaktor();
        w.AddLeer0(std::lround(kf.Zaehler));
        w.AddLeer0(std::lround(kf.Nenner));
      } else {
        w.Add(wochenText(MaxPlanWochen, [&](int i) { return v.IsInWoche(i); }));
      }
      w.End();
    }
    if (v.GetTerminCount() > 0) {
      w.Begin("U2", item);
      w.AddInt(nummer);
      if (w.IsLattice()) {
        // The LATTICE file has one group per unit, not per appointment: durations of 2 and 1 give
        // 3 groups. Negative durations count as 0 because the loop below writes nothing for them,
        // so count and groups agree.
        int groups = 0;
        for (TTermin* t : v.Termine) groups += std::max(0, t->GetDauer());
        w.AddInt(groups);
        for (TTermin* t : v.Termine)
          for (int k = 0; k < t->GetDauer(); ++k) {
            w.AddInt(t->Tag);
            w.AddInt(t->Position + k);
            w.AddKuerzel(t->GetRaum());
            w.Add(t->IsFixiert() ? "f" : "v");
          }
      } else {
        w.AddInt(v.GetTerminCount());
        for (TTermin* t : v.Termine) {
          if (t->IsPlaced()) {
            w.AddInt(t->Tag);
            w.AddInt(t->GetStartSlot());
          } else {
            // An unplaced appointment leaves day and start empty. liesU2 reads them as 0 and adds
            // it without a place.
            w.Add("");
            w.Add("");
          }
          w.AddDauer(t->Dauer, false);
          w.AddKuerzel(t->GetRaum());
          w.AddKuerzel(t->GetLehrer());
          w.Add(t->IsFixiert() ? "f" : "v");
        }
      }
      w.End();
    }
    if (v.GetMoeglicheRaeumeCount() > 0) {
      w.Begin("U4", item);
      w.AddInt(nummer);
      w.AddInt(v.GetMoeglicheRaeumeCount());
      for (int i = 0; i < v.GetMoeglicheRaeumeCount(); ++i) w.AddKuerzel(v.GetMoeglicherRaum(i));
      w.End();
    }
    (void)e;
    (void)p;
  }

  void alle() {
    Plan& p = w.GetPlan();
    // Blocks come first, and the loops after this one pass over events that have a block. What
    // remains is split by the number of classes: two or more, exactly one (through each class),
    // and none, so no event is left out or falls into two of these groups.
    for (TBlock* b : p.Blockliste()) {
      if (b->VeranstaltungCount() == 0) continue;
      ++nummer;
      for (int i = 0; i < b->VeranstaltungCount(); ++i) {
        TVeranstaltung* v = b->GetVeranstaltung(i);
        if (!v) continue;
        TKlasse* k = b->GetKlasse();
        double ks = 0, ls = 0;
        // Hours count once per block: if an earlier event of the block already has this class, 0
        // is kept, which is written as an empty field. The teacher's hours below follow the same
        // rule.
        if (k && !IsInFruehererBlockVeranstaltung(*v, i, k)) ks = CalcElementStunden(*k, *v, 0, false);
        if (TLehrer* t = v->GetLehrer(); t && !IsInFruehererBlockVeranstaltung(*v, i, t))
          ls = CalcElementStunden(*t, *v, 0, false);
        schreibe(*v, nullptr, ls, ks);
      }
    }
    for (TElement* el : p.Elementliste()) {
      auto* v = dynamic_cast<TVeranstaltung*>(el);
      if (!v || v->HasBlock() || v->GetKlassenCount() < 2) continue;
      ++nummer;
      schreibe(*v, nullptr, lehrerStunden(*v), CalcElementStunden(*v->GetKlasse(0), *v, 0, false));
    }
    for (TKlasse* k : p.Klassen()) {
      klasse(*k, *k);
      // In a complete export the events of the linked class are written once more under the name
      // of this class, each with a new number.
      if (auswahl.Komplett)
        if (TKlasse* ik = k->GetIntegrKlasse()) klasse(*ik, *k);
    }
    for (TElement* el : p.Elementliste()) {
      auto* v = dynamic_cast<TVeranstaltung*>(el);
      if (!v || v->HasBlock() || v->GetKlassenCount() > 0) continue;
      ++nummer;
      schreibe(*v, nullptr, lehrerStunden(*v), 0);
    }
  }

  double lehrerStunden(TVeranstaltung& v) {
    TLehrer* t = v.GetLehrer();
    return t ? CalcElementStunden(*t, v, 0, false) : 0;
  }

  void klasse(TKlasse& von, TKlasse& als) {
    const int n = von.VeranstaltungCount();
    for (int i = 0; i < n; ++i) {
      auto* v = von.Elemente.GetNodeAs<TVeranstaltung>(i);
      if (!v || v->HasBlock() || v->GetKlassenCount() >= 2) continue;
      ++nummer;
      // A class name is passed on only when the events are written for another class. The hours
      // are still those of the class that holds the event.
      schreibe(*v, &von == &als ? nullptr : &als, lehrerStunden(*v), CalcElementStunden(von, *v, 0, false));
    }
  }
};

void schreibeSchueler(TSchreiber& w) {
  Plan& p = w.GetPlan();
  for (TKlasse* k : p.Klassen())
    for (TSchueler* s : k->Schueler) {
      w.Begin("P1", s->GetName());
      w.AddID(s->ID);
      w.AddKuerzel(k);
      w.Add(s->Nachname);
      w.Add(s->Vorname);
      w.Add(s->Schluessel);
      w.Add(s->Bemerkung);
      w.Add(s->SchulNr);
      w.AddKuerzel(s->GetTutor());
      // Without choices the line ends after the tutor, with no count. liesP1 then finds an empty
      // field and leaves the student's choices alone.
      if (s->Kurswahlen.Count() > 0) {
        w.AddInt(s->Kurswahlen.Count());
        for (TKurswahl* c : s->Kurswahlen) {
          w.AddKuerzel(c->GetFach());
          w.Add(c->Kursnummer > 0 ? std::to_string(c->Kursnummer) : std::string());
          w.AddCode(c->GetUnterrichtsart());
          w.AddCode(c->GetFachstatus());
          w.Add(c->GetKursbezeichnung());
          // Null when no event belongs to the choice; its two event fields are then written empty.
          // These two and the hours after them are derived from elsewhere in the plan, and liesP1
          // skips all three.
          TVeranstaltung* v = c->FindVeranstaltung();
          w.Add(v ? v->Merkmale : std::string());
          w.AddCode(v ? v->GetFachschwerpunkt() : nullptr);
          w.AddSumme(GetStundentafelStunden(k, c->GetFach(), GetSchluesselCode(c->GetUnterrichtsart())));
        }
      }
      w.End();
    }
}

// ---- reading course events ----

void blockZuordnung(TLeser& l, TImportLauf& lauf, TVeranstaltung& v, const std::string& name) {
  Plan& p = l.GetPlan();
  TBlock* gefunden = nullptr;
  if (!name.empty())
    for (TBlock* b : p.Blockliste())
      if (b->GetBezeichnung() == name) {
        gefunden = b;
        break;
      }
  // With this option a block of the same name that has no place yet takes the event, whatever the
  // event's number is.
  if (lauf.GleicheBlockNr && gefunden && gefunden->IsUngesetzt()) {
    gefunden->AddVeranstaltung(&v);
    return;
  }
  // Same number as the event before means same block, so events of one block must stand one after
  // the other in the file.
  const bool gleich = lauf.Vorige && lauf.VorigeNummer == lauf.Nummer;
  TKlasse* k = v.GetKlasse(0);
  const bool kursKlasse = k && (k->Kursmodus == 1 || k->Kursmodus == 2);
  // An event with a number of its own gets a block only if its first class has Kursmodus 1 or 2;
  // otherwise it stays without one.
  if (!gleich && !(lauf.VorigeNummer != lauf.Nummer && kursKlasse)) return;
  if (kursKlasse) {
    int code = v.GetUnterrichtsartCode();
    // Kursmodus 2 knows only the codes 1 and 2 here; anything else becomes 1. This is done before
    // the block is created, because a new block takes over the code.
    if (k->Kursmodus == 2 && code != 1 && code != 2) code = 1;
    v.SetUnterrichtsartCode(code);
    TBlock* b = gleich ? lauf.Vorige->GetBlock() : nullptr;
    if (!b) b = p.Blockliste().AddNew(k, uint8_t(code));
    b->AddVeranstaltung(&v);
    return;
  }
  TBlock* b = lauf.Vorige->GetBlock();
  if (!b) {
    // The first event of a group stays without a block until the second arrives. With numbers 5,
    // 5, 5 the second U1 creates the block and puts both in, and the third just joins.
    b = p.Blockliste().AddNew(nullptr, uint8_t(std::clamp(lauf.Vorige->GetUnterrichtsartCode(), 0, 2)));
    b->AddVeranstaltung(lauf.Vorige);
    // The name is given only when no block bears it yet, so two blocks do not end up with the same
    // name.
    if (!gefunden && !name.empty()) b->SetName(name);
  }
  b->AddVeranstaltung(&v);
}

void liesU1(TLeser& l, TImportLauf& lauf) {
  Plan& p = l.GetPlan();
  lauf.Nummer = l.Zahl(0);
  // Cleared at once: if this U1 turns out unusable, the records after it must not attach to the
  // event before.
  lauf.Veranstaltung = nullptr;
  if (lauf.Nummer == 0) return;
  TVeranstaltung* v = p.Elementliste().AddVeranstaltung();
  // The text is read inside the condition, so the column is consumed even when no such class
  // exists.
  if (TKlasse* k = l.Finde(p.Klassen(), l.Text())) v->AddKlasse(k);
  if (TLehrer* t = l.Finde(p.Lehrer(), l.Text())) v->SetLehrer(t);
  v->SetUnterrichtsart(kursart(l));
  v->SetFachstatus(l.Code(keys(p).Fachstatus()));
  std::string label = l.Text();
  if (!label.empty()) SetKursKuerzel(*v, label);
  // Tested after the label, which can supply the subject. An event with neither class, teacher nor
  // subject is removed again, and number 0 makes aktuelle reject its follow-up records.
  if (v->GetKlassenCount() == 0 && !v->GetLehrer() && !v->GetFach()) {
    p.Elementliste().Remove(v);
    lauf.Nummer = 0;
    return;
  }
  v->SetRaumText(l.Text());
  TDauer d;
  if (StrToDauer(l.Eigenschaft(), l.Text(), d)) v->SetWochenDauer(d);
  v->Bemerkung = l.Text();
  v->KlassenFaktor.Zaehler = float(l.Summe(1));
  v->KlassenFaktor.Nenner = float(l.Summe(1));
  v->LehrerFaktor.Zaehler = float(l.Summe(1));
  v->LehrerFaktor.Nenner = float(l.Summe(1));
  v->SchuelerVorgabe = l.Zahl(0);
  v->Zusatzwert2 = uint8_t(l.Zahl(0));
  v->Zusatzwert1 = uint8_t(l.Zahl(0));
  v->SetPeriode(l.Finde(p.Perioden(), l.Text()));
  v->Zusatzwert = l.Zahl(0);
  v->SetWochenTyp(ParseWochenTyp(l.Text()));
  // Anything but "N" sets the flag, so an empty or missing field counts as set.
  auto flag = [&](uint16_t bit) {
    if (l.Text() != "N")
      v->VFlags |= bit;
    else
      v->VFlags &= uint16_t(~bit);
  };
  flag(TVeranstaltung::FlagKlassenFaktorPeriode);
  flag(TVeranstaltung::FlagLehrerFaktorPeriode);
  v->NummerText = l.Text();
  std::string block = l.Text();
  l.Ueberspringen(3);
  v->GueltigVon = l.Datum();
  v->GueltigBis = l.Datum();
  l.Ueberspringen(1);
  v->Zusatztext = l.Text();
  v->Merkmale = l.Text();
  v->DifferenzierungsKuerzel = l.Text();
  v->Lehrerrolle = l.Text();
  v->SetUnterrichtsform(l.Code(keys(p).Unterrichtsformen()));
  v->SetSchulform(l.Code(keys(p).Schulformen()));
  v->SetUnterrichtskategorie(l.Code(keys(p).Unterrichtskategorien()));
  v->SetUnterrichtsmerkmal(l.Code(keys(p).Unterrichtsmerkmale()));
  lauf.Veranstaltung = v;
  // Must run before Vorige is replaced below, since it compares this event with the one before it.
  blockZuordnung(l, lauf, *v, block);
  lauf.Vorige = v;
  lauf.VorigeNummer = lauf.Nummer;
}

TVeranstaltung* aktuelle(TLeser& l, TImportLauf& lauf) {
  // Reads the number that starts each follow-up record, so this has to be the first read of the
  // line. If it is 0 or not that of the latest U1, null comes back and the record is ignored.
  int n = l.Zahl(0);
  return n != 0 && n == lauf.Nummer ? lauf.Veranstaltung : nullptr;
}

void liesU6(TLeser& l, TImportLauf& lauf) {
  TVeranstaltung* v = aktuelle(l, lauf);
  if (!v) return;
  int n = l.Gruppen(l.Zahl(0), 1);
  // The class named in U1 may be in this list again; the index test keeps it from being added
  // twice.
  for (int i = 0; i < n; ++i)
    if (TKlasse* k = l.Finde(l.GetPlan().Klassen(), l.Text()))
      if (v->IndexOfKlasse(k) < 0) v->AddKlasse(k);
}

void liesU5(TLeser& l, TImportLauf& lauf) {
  TVeranstaltung* v = aktuelle(l, lauf);
  if (!v) return;
  std::string s = l.Text();
  // Each week is set on or off, so the text replaces the event's week choice completely. Weeks
  // beyond the end of the text are off.
  for (int i = 1; i <= MaxPlanWochen; ++i) v->SetWocheAktiv(i, i <= int(s.size()) && s[size_t(i - 1)] == 'X');
}

void liesU4(TLeser& l, TImportLauf& lauf) {
  TVeranstaltung* v = aktuelle(l, lauf);
  if (!v) return;
  int n = l.Gruppen(l.Zahl(0), 1);
  // Rooms that are not found are left out without a message.
  for (int i = 0; i < n; ++i)
    if (TRaum* r = l.Finde(l.GetPlan().Raeume(), l.Text())) v->AddMoeglicherRaum(r);
}

void liesU2(TLeser& l, TImportLauf& lauf) {
  TVeranstaltung* v = aktuelle(l, lauf);
  if (!v) return;
  int n = l.Zahl(0);
  if (n <= 0) return;
  n = l.Gruppen(n, 6);
  Plan& p = l.GetPlan();
  const TEigenschaft& e = l.Eigenschaft();
  // The loop sets teacher and room of the whole event for each appointment. Weekly duration,
  // teacher, room and their texts are therefore kept here and put back after it.
  const TDauer wochenDauer = v->WochenDauer;
  v->AdjustTermine(TDauer{0, 0});
  const std::string lehrerText = v->GetLehrerText(), raumText = v->GetRaumText();
  TLehrer* lehrer0 = v->GetLehrer();
  TRaum* raum0 = v->GetRaum();
  for (int i = 0; i < n; ++i) {
    int tag = l.Zahl(0);
    const int tagFeld = l.Feld();
    const int start = l.Zahl(0);
    // The default for a duration that is empty or cannot be read.
    TDauer d = MakeDauer(e, 1, 0);
    TDauer gelesen;
    if (StrToDauer(e, l.Text(), gelesen)) d = gelesen;
    TRaum* raum = l.Finde(p.Raeume(), l.Text());
    TLehrer* lehrer = l.Finde(p.Lehrer(), l.Text());
    bool fixiert = l.Text() == "f";
    const int dauer = DauerToEinheiten(e, d);
    pruefeSlot(l, tag, tagFeld, start, dauer, true);
    // The placement test gets just the event and the slot, so this appointment's teacher and room
    // must be on the event itself before it is asked.
    v->SetLehrer(lehrer);
    v->SetRaum(raum);
    if (tag != 0) {
      TTerminPosition slot = terminPosition(e, tag, start, dauer, 0, v->WochenTyp);
      if (!CanPlaceVeranstaltung(v, slot, nullptr, false, false)) {
        // The message names the position, not the unit: with 2 units per position, unit 5 gives (5
        // - 1) / 2 + 1 = 3.
        l.Meldung(fmt::sprintf("Überschneidung entfernt: %s %s, \"%s\" in \"%s\" bei \"%s\" in \"%s\"",
                               namen::GetTagName(e, tag), std::to_string((start - 1) / std::max(1, e.EinheitenProStd) + 1),
                               v->GetKursKuerzel(), v->GetKlassenText(), GetKuerzelText(lehrer),
                               GetKuerzelText(raum)));
        // The appointment is not lost: day 0 sends it to the branch below, which adds it without a
        // place but with its duration, room, teacher and fixed mark.
        tag = 0;
      }
    }
    TTermin* t;
    if (tag != 0) {
      TTagPosition pos;
      pos.Tag = uint8_t(tag);
      SlotToPosition(e, start, pos.Position, pos.Einheit);
      t = v->AddTerminAt(pos, d, fixiert, raum, lehrer);
    } else {
      t = v->AddTermin(d);
      if (raum) t->SetRaum(raum);
      if (lehrer) t->SetLehrer(lehrer);
      t->SetFixiert(fixiert);
    }
    t->WochenTyp = v->WochenTyp;
  }
  // First the references, then the texts, so that the wording of the U1 is what stands at the end.
  // The weekly duration comes last, after all appointments exist.
  v->SetLehrer(lehrer0);
  v->SetRaum(raum0);
  v->SetLehrerText(lehrerText);
  v->SetRaumText(raumText);
  v->SetWochenDauerRec(wochenDauer);
}

void liesP1(TLeser& l) {
  Plan& p = l.GetPlan();
  int id = l.Zahl(-1);
  TKlasse* k = l.Finde(p.Klassen(), l.Text());
  // A student lives in the list of a class, so a line with an unknown class is dropped.
  if (!k) return;
  std::string nach = l.Text(), vor = l.Text();
  // Put together for the comparison with GetName below: "Last, First" when both parts are there,
  // else the one that is.
  std::string name = !nach.empty() && !vor.empty() ? nach + ", " + vor : (nach.empty() ? vor : nach);
  // By ID first, then by name, but never a namesake who carries another ID: two students of
  // one name in a class are two records, not one.
  if (id == 0) id = -1;
  TSchueler* s = nullptr;
  if (id >= 1)
    for (TSchueler* x : k->Schueler)
      if (x->ID == id) {
        s = x;
        break;
      }
  if (!s)
    for (TSchueler* x : k->Schueler)
      if (x->GetName() == name && (id < 1 || x->ID < 1 || x->ID == id)) {
        s = x;
        break;
      }
  // Names are set only for a new student; one found by ID keeps the names he has in the plan.
  if (!s) {
    s = k->Schueler.AddNew();
    s->Nachname = nach;
    s->Vorname = vor;
  }
  s->ID = id;
  s->Schluessel = l.Text();
  s->Bemerkung = l.Text();
  s->SchulNr = l.Text();
  s->SetTutor(l.Finde(p.Lehrer(), l.Text()));
  std::string t = l.Text();
  int n = 0;
  if (t.empty() || !TryStrToInt(t, n) || n <= 0) return;
  n = l.Gruppen(n, 8);
  // The choices of the file replace the old ones. This is reached only with a positive count, so a
  // line without choices keeps them.
  s->Kurswahlen.FreeAll();
  TSchluessel& ks = keys(p);
  for (int i = 0; i < n; ++i) {
    TFach* fach = p.Faecher().FindByKuerzel(l.Text(), false);
    // An empty number is a choice not yet distributed (-1); the writer leaves 0 and below
    // empty, and taking it as 0 would put the student into a course numbered 0.
    int nummer = l.Zahl(-1);
    TSchluesselEintrag* art = kursart(l);
    TSchluesselEintrag* status = l.Code(ks.Fachstatus());
    std::string bez = l.Text();
    l.Ueberspringen(3);
    // Tested after all eight fields of the group have been read, so skipping it leaves the reader
    // at the start of the next one.
    if (!fach) {
      l.Meldung(fmt::sprintf("Warnung: Schüler \"%s\" (%s) Fach nicht gefunden.", s->GetName(), k->Kuerzel));
      continue;
    }
    TKurswahl* c = s->Kurswahlen.AddNew();
    c->SetFach(fach);
    c->SetUnterrichtsart(art);
    c->SetFachstatus(status);
    c->Merkmale = bez;
    // A number is accepted only if the class has a matching course event, which is why students
    // have to be read after the events. Otherwise the choice stays without a number.
    if (nummer >= 0 && FindKursVeranstaltungByArt(*k, k, fach, art, nummer)) c->Kursnummer = nummer;
    // Follows the rule of blockZuordnung: under Kursmodus 2 codes other than 1 and 2 become 1. It
    // comes after the search above, which needs the kind as it was read from the file.
    int code = ks.GetUnterrichtsartCode(art);
    if (k->Kursmodus == 2 && code != 1 && code != 2) code = 1;
    if (TSchluesselEintrag* norm = ks.GetUnterrichtsartByCode(code)) c->SetUnterrichtsart(norm);
  }
}

// The readers by record code.
using Leser = std::function<void(TLeser&, TImportLauf&)>;
struct TLeserEintrag {
  int schalter;  // 0 master data, 1 locks, 2 events, 3 students
  Leser lies;
};

template <class T>
void registriere(std::unordered_map<std::string, TLeserEintrag>& m, const TStammGruppe<T>& g) {
  for (const auto& s : g.saetze) {
    if (s.nurExport) continue;
    // Points into the static group, which outlives the reader table. The layout is not stored but
    // taken from the run at each call.
    const TStammSatz<T>* sp = &s;
    Liste<T> liste = g.liste;
    m[s.code] = {s.schalter, [sp, liste](TLeser& l, TImportLauf& lauf) {
                   liesSatz(*sp, liste(l.GetPlan()), l, lauf.Layout);
                 }};
  }
}

const std::unordered_map<std::string, TLeserEintrag>& leserTabelle() {
  // Built at the first record read and shared by all later runs; it holds nothing that belongs to
  // one plan or one import.
  static const auto table = [] {
    std::unordered_map<std::string, TLeserEintrag> m;
    registriere(m, W1());
    registriere(m, S1());
    registriere(m, A1());
    registriere(m, R1());
    registriere(m, F1());
    registriere(m, L1());
    registriere(m, T1());
    registriere(m, B1());
    registriere(m, K1());
    registriere(m, C1());
    // The plan header counts as part of the events, so an import of master data alone leaves the
    // time grid of the plan unchanged.
    m["U0"] = {2, [](TLeser& l, TImportLauf&) { liesU0(l); }};
    m["UA"] = {2, [](TLeser& l, TImportLauf&) { liesUA(l); }};
    m["U1"] = {2, liesU1};
    m["U2"] = {2, liesU2};
    m["U4"] = {2, liesU4};
    m["U5"] = {2, liesU5};
    m["U6"] = {2, liesU6};
    m["P1"] = {3, [](TLeser& l, TImportLauf&) { liesP1(l); }};
    return m;
  }();
  return table;
}

}  // namespace

void SchreibePlan(TSchreiber& w, const TExportAuswahl& a) {
  // Written whatever is selected, and first, because the readers of slots and durations work with
  // the day grid it sets.
  schreibeU0(w);
  if (a.Stammdaten) {
    // Much of the order follows the references: departments before rooms, keys and subjects before
    // teachers, teachers and hour tables before classes. A record moved ahead of those it names
    // would not find them when read into an empty plan.
    schreibeGruppe(W1(), w, a.Veranstaltungen);
    schreibeGruppe(S1(), w, a.Veranstaltungen);
    schreibeGruppe(A1(), w, a.Veranstaltungen);
    schreibeGruppe(R1(), w, a.Veranstaltungen);
    schreibeGruppe(F1(), w, a.Veranstaltungen);
    schreibeGruppe(L1(), w, a.Veranstaltungen);
    schreibeGruppe(T1(), w, a.Veranstaltungen);
    schreibeGruppe(B1(), w, a.Veranstaltungen);
    schreibeGruppe(K1(), w, a.Veranstaltungen);
  }
  if (a.Fachkombinationen) schreibeGruppe(C1(), w, a.Veranstaltungen);
  // Events need classes, teachers and rooms to be there, and students check their course numbers
  // against the events, so these two come last and in this order.
  if (a.Veranstaltungen) TElementSchreiber{w, a}.alle();
  if (a.Schueler) schreibeSchueler(w);
}

bool LiesSatz(TLeser& l, TImportLauf& lauf) {
  std::string code = l.Text();
  const auto& table = leserTabelle();
  auto it = table.find(code);
  // An unknown code is reported to the caller by false and not counted; the import goes on with
  // the next line.
  if (it == table.end()) return false;
  // Counted before the switches are looked at, so a record that is known but not wanted still
  // shows that the file holds transfer data.
  ++lauf.Saetze;
  switch (it->second.schalter) {
    case 0: if (!lauf.Stammdaten) return true; break;
    case 1: if (!lauf.Sperrungen) return true; break;
    case 2: if (!lauf.Veranstaltungen) return true; break;
    case 3: if (!lauf.Schueler) return true; break;
  }
  it->second.lies(l, lauf);
  return true;
}

}  // namespace tessera::ptd
