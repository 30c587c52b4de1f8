// The records of the plan transfer file declared as tables of fields: each field with the
// layouts it belongs to, how it is written and how it is read. The exporter and the importer
// walk the same tables, so the two sides cannot drift apart. Only exchange/ includes this.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "exchange/ptdimport.h"
#include "foundation/core/errors.h"
#include "foundation/system/toolbox.h"
#include "model/stammdatenindex.h"
#include "model/zeittypen.h"

namespace tessera {

class Plan;
class TEigenschaft;
class TSchluesselEintrag;
class TSchluesselVerzeichnis;
class TStammdatum;

namespace ptd {

// The layouts a field belongs to: the transfer file, the LATTICE file (written only) and the
// administration product's layout (read only).
enum Layout : uint8_t { Normal = 1, Lattice = 2, Verwaltung = 4 };
inline constexpr uint8_t NL = Normal | Lattice;
inline constexpr uint8_t NV = Normal | Verwaltung;
inline constexpr uint8_t Alle = Normal | Lattice | Verwaltung;

// An import refused as a whole: the message names file and line.
class EImportFehler : public Exception { using Exception::Exception; };
// An export refused as a whole: the message names item and field.
class EExportFehler : public Exception { using Exception::Exception; };

// Upper bounds of what a line may hold.
inline constexpr int MaxGruppen = 100000;

// Builds the lines of one file.
class TSchreiber {
 public:
  TSchreiber(Plan& plan, uint8_t layout);

  Plan& GetPlan() const { return *plan_; }
  const TEigenschaft& Eigenschaft() const;
  bool IsLattice() const { return layout_ == Lattice; }
  uint8_t GetLayout() const { return layout_; }

  // Starts a record; `item` names it where a text holds a character the code page lacks:
  // the export stops with EExportFehler, or with Ersetzen the text is written replaced
  // (text::fittedToCp1252) and Meldungen names it.
  void Begin(std::string_view code, std::string_view item);
  void Add(std::string_view value);
  void AddInt(int64_t value);
  void AddLeer0(int64_t value);  // empty for 0
  void AddID(int32_t id);        // empty below 1, left out in the LATTICE file
  void AddSumme(double value);
  void AddDatum(TDateTime date);
  void AddZeit(int minuten);  // empty for a time outside the day
  void AddDauer(const TDauer& d, bool nullAlsText);
  void AddCode(const TSchluesselEintrag* entry);
  void AddKuerzel(const TStammdatum* record);
  void End();

  std::vector<std::string> Zeilen;
  bool Ersetzen = false;
  // A line per text written with a character replaced, naming record and field.
  std::vector<std::string> Meldungen;

 private:
  Plan* plan_;
  uint8_t layout_;
  std::string line_, item_;
  int field_ = 0;
};

// A field's text as the plan takes it: without blanks at its ends and without control
// characters. `meldung` gets a line (without the place) when controls went, and when a
// character stands there that a transfer export will have to replace.
std::string Feldtext(std::string_view feld, const std::function<void(const std::string&)>& meldung);

// Reads the fields of one line after the other.
class TLeser {
 public:
  TLeser(Plan& plan, std::string fileName, std::vector<std::string>& meldungen);

  Plan& GetPlan() const { return *plan_; }
  TEigenschaft& Eigenschaft() const;

  void Start(int zeile, std::string_view line, char sep);
  int Zeile() const { return zeile_; }
  // The index of the field read last (0 = the record code).
  int Feld() const { return feld_; }

  std::string Text();
  // The field as integer; `def` when empty, and with a warning when it is not a number.
  int Zahl(int def);
  double Summe(double def);
  TDateTime Datum();
  // Minutes after midnight; false for an empty or invalid time.
  bool Zeit(int& minuten);
  void Ueberspringen(int n = 1);

  // A count of groups of `groesse` fields; every group must start in the line, the last one
  // may be cut short.
  int Gruppen(int n, int groesse);

  void Meldung(const std::string& text);  // "[Zeile n]  text"
  // "[Zeile n]  Feld m: text" for the field read last; `mitDatei` names the file before it.
  void FeldMeldung(const std::string& text, bool mitDatei = false);
  void Warnung(const std::string& text);  // "[Warnung]  text"
  [[noreturn]] void Fehler(const std::string& text) const;
  // The same naming the field `feld` of the line.
  [[noreturn]] void FeldFehler(const std::string& text, int feld) const;
  // Where the record and its fields stand in the user's file (TPTDImportModule::Herkunft).
  THerkunft Herkunft;

  TSchluesselEintrag* Code(TSchluesselVerzeichnis& dir);

  // The run's index of a list of its plan: a file of many records looks each name up once
  // per reference, so the run answers from maps; its renames go through the index.
  template <class T>
  TStammdatenIndexListe<T>& Index(TStammdatenListe<T>& list) {
    auto& slot = indexe_[&list];
    if (!slot) slot = std::make_unique<TStammdatenIndexListe<T>>(list);
    return static_cast<TStammdatenIndexListe<T>&>(*slot);
  }
  // A reference by short name: exact through the index, else without case by the list.
  template <class T>
  T* Finde(TStammdatenListe<T>& list, std::string_view kuerzel, bool caseSensitive = true) {
    return caseSensitive ? Index(list).FindByKuerzel(kuerzel) : list.FindByKuerzel(kuerzel, false);
  }

 private:
  std::unordered_map<const TStammdaten*, std::unique_ptr<TStammdatenIndex>> indexe_;
  Plan* plan_;
  std::string fileName_;
  std::vector<std::string>* meldungen_;
  TFeldOrt ort(int feld) const;

  std::string_view line_;
  TFieldCursor cursor_{"", ';'};
  char sep_ = ';';
  int zeile_ = 0, feld_ = 0, felder_ = 0;
};

// One field (or a run of fields) of a record of kind R.
template <class R>
struct TFeld {
  uint8_t in = Alle;
  std::function<void(TSchreiber&, R&)> write;
  std::function<void(TLeser&, R&)> read;
};
template <class R>
using TFelder = std::vector<TFeld<R>>;

template <class R>
void SchreibeFelder(const TFelder<R>& felder, TSchreiber& w, R& rec) {
  for (const auto& f : felder)
    if ((f.in & w.GetLayout()) && f.write) f.write(w, rec);
}

template <class R>
void LiesFelder(const TFelder<R>& felder, TLeser& l, R& rec, uint8_t layout) {
  for (const auto& f : felder) {
    if (!(f.in & layout)) continue;
    if (f.read)
      f.read(l, rec);
    else
      l.Ueberspringen();
  }
}

// Field helpers of the tables.
template <class R, class G, class S>
TFeld<R> Text(uint8_t in, G get, S set) {
  return {in, [get](TSchreiber& w, R& r) { w.Add(get(r)); },
          [set](TLeser& l, R& r) { set(r, l.Text()); }};
}
template <class R>
TFeld<R> Text(uint8_t in, std::string R::*m) {
  return {in, [m](TSchreiber& w, R& r) { w.Add(r.*m); },
          [m](TLeser& l, R& r) { r.*m = l.Text(); }};
}
template <class R, class G, class S>
TFeld<R> Zahl(uint8_t in, G get, S set, int def) {
  return {in, [get](TSchreiber& w, R& r) { w.AddInt(get(r)); },
          [set, def](TLeser& l, R& r) { set(r, l.Zahl(def)); }};
}
template <class R, class G, class S>
TFeld<R> Leer0(uint8_t in, G get, S set, int def) {
  return {in, [get](TSchreiber& w, R& r) { w.AddLeer0(get(r)); },
          [set, def](TLeser& l, R& r) { set(r, l.Zahl(def)); }};
}
template <class R, class G, class S>
TFeld<R> Summe(uint8_t in, G get, S set, double def) {
  return {in, [get](TSchreiber& w, R& r) { w.AddSumme(get(r)); },
          [set, def](TLeser& l, R& r) { set(r, l.Summe(def)); }};
}
template <class R, class G, class S>
TFeld<R> Datum(uint8_t in, G get, S set) {
  return {in, [get](TSchreiber& w, R& r) { w.AddDatum(get(r)); },
          [set](TLeser& l, R& r) { set(r, l.Datum()); }};
}
// A key-directory entry by its code; `dir` gives the directory of the record's plan.
template <class R, class G, class S, class D>
TFeld<R> Code(uint8_t in, G get, S set, D dir) {
  return {in, [get](TSchreiber& w, R& r) { w.AddCode(get(r)); },
          [set, dir](TLeser& l, R& r) { set(r, l.Code(dir(l.GetPlan()))); }};
}
// A master-data reference by short name in the list `list` of the plan.
template <class R, class G, class S, class L>
TFeld<R> Ref(uint8_t in, G get, S set, L list, bool caseSensitive = true) {
  return {in, [get](TSchreiber& w, R& r) { w.AddKuerzel(get(r)); },
          [set, list, caseSensitive](TLeser& l, R& r) {
            std::string k = l.Text();
            set(r, l.Finde(list(l.GetPlan()), k, caseSensitive));
          }};
}
// A field written empty and read and dropped.
template <class R>
TFeld<R> Leer(uint8_t in) {
  return {in, [](TSchreiber& w, R&) { w.Add(""); }, {}};
}
// A field read and dropped in a layout that does not carry it.
template <class R>
TFeld<R> Ignoriert(uint8_t in) {
  return {in, {}, {}};
}
template <class R>
TFeld<R> Custom(uint8_t in, std::function<void(TSchreiber&, R&)> write,
                std::function<void(TLeser&, R&)> read) {
  return {in, std::move(write), std::move(read)};
}

}  // namespace ptd
}  // namespace tessera
