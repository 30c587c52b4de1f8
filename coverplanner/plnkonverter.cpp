/*
 * Converts the bytes of a binary plan file into a Plan. ConvertPlnFile loads the file and passes
 * it to ConvertPlnBytes, which runs one TPlnKonverter and turns its two internal exceptions into
 * EFremdDatei. TPlnLeser moves forward through the bytes, so the order of the reads in Run and its
 * helpers is the file's layout. Records refer to each other by list index; these indexes wait in
 * elemente_ and verweise_ until the lists are read, and aufloesen and veranstaltungen then turn
 * them into pointers. Nothing is rolled back on failure: the plan keeps what was converted so far.
 */
#include "coverplanner/plnkonverter.h"

#include <array>
#include <cmath>
#include <cstring>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <fmt/printf.h>

#include "coverplanner/meldungen.h"
#include "coverplanner/vertretungsrahmen.h"
#include "foundation/core/text.h"
#include "foundation/core/userservices.h"
#include "foundation/core/version.h"
#include "foundation/io/filecontents.h"
#include "model/bloecke.h"
#include "model/eigenschaften.h"
#include "model/plan.h"
#include "model/plandaten.h"
#include "model/schluessel.h"
#include "model/stammdaten_faecher.h"
#include "model/stammdaten_klassen.h"
#include "model/stammdaten_lehrer.h"
#include "model/stammdaten_raeume.h"
#include "model/stammdaten_stundentafeln.h"
#include "model/zeitlib.h"

namespace tessera::coverdesk {

namespace {

// The file does not hold what its layout says: it ends early or names what is not there.
struct EPlnDefekt {};
// The user stopped the conversion in the progress window.
struct EPlnAbbruch {};

// A lock field holds one 16-bit word per day with one bit per position, 12 bytes in all.
constexpr int PlnLockTage = 6, PlnLockPositionen = 16;

// A week mask of the file: bit i-1 for week i; `gesetzt` false for the two "not set" forms.
struct TPlnWochen {
  uint64_t bits = 0;
  bool gesetzt = false;
  // Valid for i from 1 up, since 0 would shift by a negative count; week 3 tests bit 2.
  bool woche(int i) const { return (bits >> (i - 1)) & 1u; }
};

// A little-endian cursor over bytes it does not own, so the buffer must outlive it. Each read
// checks the remaining length first and throws EPlnDefekt when the file is too short.
class TPlnLeser {
 public:
  explicit TPlnLeser(std::string_view b) : b_(b) {}

  size_t Rest() const { return b_.size() - pos_; }
  void Braucht(size_t n) const {
    if (Rest() < n) throw EPlnDefekt{};
  }
  void Skip(size_t n) {
    Braucht(n);
    pos_ += n;
  }
  uint8_t Byte() {
    Braucht(1);
    return static_cast<uint8_t>(b_[pos_++]);
  }
  uint16_t Word() {
    // The low byte gets a statement of its own because C++ leaves the order of two calls within
    // one expression open. The bytes 34 12 give 0x1234.
    const uint16_t lo = Byte();
    return uint16_t(lo | (uint16_t(Byte()) << 8));
  }
  // Signed on purpose: the stored 0xFFFF becomes -1, which eintrag treats as no reference.
  int16_t Index() { return static_cast<int16_t>(Word()); }
  int32_t Int32() {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= uint32_t(Byte()) << (8 * i);
    return static_cast<int32_t>(v);
  }
  std::string Text() {
    const uint16_t n = Word();
    Braucht(n);
    std::string_view s = b_.substr(pos_, n);
    // The cursor moves by the stored length before the trailing blanks are cut, so trimming does
    // not shift the next field.
    pos_ += n;
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return text::fromCp1252(s);
  }
  // Reads the six-byte Pascal real: exponent byte with bias 129, 39 bits of fraction with an
  // implied leading 1, and the sign in the top bit of the last byte. The bytes 82 00 00 00 00 40
  // give 1.5 * 2^1 = 3. An exponent byte of 0 means zero whatever the other bytes hold.
  double Real() {
    Braucht(6);
    const auto* p = reinterpret_cast<const unsigned char*>(b_.data() + pos_);
    pos_ += 6;
    if (p[0] == 0) return 0;
    uint64_t frac = 0;
    for (int i = 1; i <= 5; ++i) frac |= uint64_t(i == 5 ? p[i] & 0x7F : p[i]) << (8 * (i - 1));
    const double v = std::ldexp(1.0 + double(frac) / double(uint64_t{1} << 39), int(p[0]) - 129);
    return (p[5] & 0x80) ? -v : v;
  }
  TPlnWochen Wochen() {
    Braucht(7);
    TPlnWochen w;
    // Both flags fall at the first byte that differs from their form. The bits are filled in even
    // for a "not set" form, so callers must test gesetzt before they use them.
    bool alleNull = true, leerForm = true;
    static constexpr unsigned char leer[7] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x03};
    for (int i = 0; i < 7; ++i) {
      const auto c = static_cast<unsigned char>(b_[pos_ + i]);
      w.bits |= uint64_t(c) << (8 * i);
      alleNull = alleNull && c == 0;
      leerForm = leerForm && c == leer[i];
    }
    pos_ += 7;
    w.gesetzt = !alleNull && !leerForm;
    return w;
  }
  std::array<uint16_t, PlnLockTage> Sperren() {
    std::array<uint16_t, PlnLockTage> a{};
    for (uint16_t& w : a) w = Word();
    return a;
  }
  // A collection's head: its count, checked against the bytes left at `minItem` each.
  uint16_t Sammlung(size_t minItem) {
    // The head is eight bytes with the count in the middle. The check below stops a damaged count
    // before the caller reserves or creates that many items. It is only a lower bound, as items
    // may be longer than minItem, so the reads of the items still check for themselves.
    Skip(2);
    const uint16_t n = Word();
    Skip(4);
    if (size_t(n) * minItem > Rest()) throw EPlnDefekt{};
    return n;
  }
  std::vector<int16_t> Indexe() {
    const uint16_t n = Word();
    Braucht(size_t(n) * 2);
    std::vector<int16_t> v(n);
    for (int16_t& i : v) i = Index();
    return v;
  }
  // Passes over the layout that Indexe reads: a count word, then two bytes per index.
  void IndexeUeberspringen() { Skip(size_t(Word()) * 2); }
  // The ID field: 0 means none.
  int32_t Id() {
    const int32_t id = Int32();
    return id == 0 ? -1 : id;
  }

 private:
  std::string_view b_;
  size_t pos_ = 0;
};

// One place of an element in the week. Day and position count from 1; raum is an index into the
// room list, -1 for none.
struct TPlnPlatz {
  int tag = 0, position = 0;
  int16_t raum = -1;
  bool fixiert = false;
};

// An element as the file holds it. Its references stay list indexes because the elements precede
// the master data in the file; naechstes is the index of the next element in a block's chain.
struct TPlnElement {
  std::string kurs, kommentar;
  int16_t klasse = -1, lehrer = -1, naechstes = -1;
  std::vector<int16_t> raeume;
  uint8_t dauer = 0, schueler = 0, flags = 0;
  TPlnWochen wochen;
  int zaehler = 1, nenner = 1;
  std::vector<TPlnPlatz> plaetze;
};

// A target entry that the teacher already has, with the index of its key, which is read only
// later. The pointer is good until aufloesen deletes entries.
struct TPlnSoll {
  TLehrerSollEintrag* eintrag = nullptr;
  int32_t schluessel = -1;
};

// The references of the master data, as list indexes, until every list is read.
struct TPlnVerweise {
  struct Klasse {
    int16_t abteilung, lehrer1, raum, stundentafel, integr;
  };
  struct Lehrer {
    int16_t abteilung;
    std::vector<int16_t> faecher;
    std::vector<TPlnSoll> soll;
  };
  struct Raum {
    int16_t abteilung, gebaeude;
  };
  // Each vector runs parallel to the plan's list of the same records, and aufloesen uses one index
  // for both. The plan must therefore hold none of these records when the conversion starts.
  std::vector<Klasse> klassen;
  std::vector<Lehrer> lehrer;
  std::vector<Raum> raeume;
  std::vector<std::vector<int16_t>> fachraeume;
};

// Good for one Run. It refers to the plan and the bytes without owning them.
class TPlnKonverter {
 public:
  TPlnKonverter(Plan& plan, std::string_view bytes, std::string name)
      : plan_(plan), e_(plan.Eigenschaft()), in_(bytes), name_(std::move(name)) {}

  void Run() {
    e_.SetRaster45Minuten();
    // The default key lists must stand before the master data is read: raeume looks up room kinds
    // by index and stundentafeln needs the lesson kinds.
    TSchluessel& s = plan_.SchluesselVerzeichnisse();
    s.SetDefaultRaumarten(true);
    s.SetDefaultUnterrichtsarten(true);
    s.SetDefaultFachstatus(true);
    kopf();
    // An element takes at least 64 bytes of the file.
    const uint16_t n = in_.Sammlung(64);
    elemente_.reserve(n);
    for (uint16_t i = 0; i < n; ++i) elemente_.push_back(element());
    // The events stand first in the element list, ahead of the locks the lists bring.
    events_.reserve(n);
    for (uint16_t i = 0; i < n; ++i) events_.push_back(plan_.Elementliste().AddVeranstaltung());

    ProgressSettings ps;
    ps.caption = msg::Produktname;
    ps.statusText1 = "Konvertiere...";
    ps.statusText2 = name_;
    // One step per element in veranstaltungen plus the eleven direct calls of schritt below; a
    // further call needs a higher number here.
    ps.max = int(elemente_.size()) + 11;
    job_ = Services().StartProgress(ps);
    schritt();
    klassen();
    schritt();
    lehrer();
    schritt();
    raeume();
    schritt();
    faecher();
    schritt();
    stundentafeln();
    schritt();
    abteilungen();
    schritt();
    gebaeude();
    schritt();
    schluessel();
    schritt();
    aufloesen();
    schritt();
    veranstaltungen();
    // Needs the finished events, because a block takes its class and lesson kind from its first
    // event.
    bloecke();
    schritt();
    job_->Close();
  }

  // Also runs when Run throws, so damage or an abort does not leave the progress window open.
  ~TPlnKonverter() {
    if (job_) job_->Close();
  }

 private:
  // Usable only once job_ is started. Messages are pumped before the test, so that an abort
  // arriving with them takes effect at once.
  void schritt() {
    Services().Pump();
    if (job_->Aborted()) throw EPlnAbbruch{};
    job_->StepIt();
  }

  // An index into a list of `count` items: none below 0, a file error beyond the list.
  template <class List>
  auto eintrag(const List& list, int idx) -> decltype(list.Items(0)) {
    if (idx < 0) return nullptr;
    if (idx >= list.Count()) throw EPlnDefekt{};
    return list.Items(idx);
  }

  void kopf() {
    in_.Skip(2);
    // The version is a character and is compared by its code, so '%' (37) comes before the
    // apostrophe (39) and that before '2' (50).
    version_ = char(in_.Byte());
    in_.Text();
    in_.Text();
    const int positionen = in_.Byte();
    // At most 16, because the lock words have 16 bits and a place stores its position in four.
    if (positionen < 1 || positionen > PlnLockPositionen) throw EPlnDefekt{};
    e_.SetPositionenProTag(positionen);
    e_.StdSichtbar = std::max(e_.StdSichtbar, positionen);
    e_.VormittagBis = in_.Byte();
    in_.Skip(19);
    e_.MitWochenbezug = in_.Byte() != 0;
    if (const int wochen = in_.Byte(); wochen != 0) e_.Wochenanzahl = float(wochen);
    in_.Skip(1);
    const TPlnWochen plan = in_.Wochen();
    // A set bit here switches the week off, the reverse of the elements' masks in veranstaltungen.
    // Weeks 53 to 56 are switched off in both cases.
    if (plan.gesetzt) {
      for (int i = 1; i <= 52; ++i) e_.SetWocheAktiv(i, !plan.woche(i));
      for (int i = 53; i <= 56; ++i) e_.SetWocheAktiv(i, false);
    }
    // Declarators are evaluated one after the other, so day, month and year are read in this
    // order.
    const int tag = in_.Byte(), monat = in_.Byte(), jahr = in_.Word();
    TDateTime start = 0;
    if (!zeitlib::TryEncodeDate(jahr, monat, tag, start)) throw EPlnDefekt{};
    e_.ZeitraumVon = start;
    e_.ZeitraumBis = start;
    // The skipped lengths, including those that depend on the version, must bring the cursor
    // exactly to the element list; one byte off would garble everything after it.
    in_.Skip(16 * 256);
    in_.Skip(7 + 4 + 20 + 2);
    if (version_ > '%') in_.Skip(10 + 4);
    if (version_ >= '2') {
      const int von = in_.Byte(), bis = in_.Byte();
      if (von < 1 || von > 7 || bis < von || bis > 7) throw EPlnDefekt{};
      e_.VonWochentag = uint8_t(von);
      e_.BisWochentag = uint8_t(bis);
      in_.Skip(11 + 2 + 21 + 16);
    }
  }

  TPlnElement element() {
    TPlnElement el;
    in_.Skip(2);
    el.kurs = in_.Text();
    el.klasse = in_.Index();
    el.lehrer = in_.Index();
    in_.Index();
    const uint16_t raeume = in_.Sammlung(2);
    for (uint16_t i = 0; i < raeume; ++i) el.raeume.push_back(in_.Index());
    el.naechstes = in_.Index();
    el.kommentar = in_.Text();
    el.dauer = in_.Byte();
    // More than the week holds cannot be planned: such a file is damaged.
    if (el.dauer > e_.StdProTag * e_.GetTageProWoche()) throw EPlnDefekt{};
    el.schueler = in_.Byte();
    in_.Skip(5);
    el.flags = in_.Byte();
    // bloecke starts a block at each element with this flag, so an element without a successor
    // must lose it.
    if (el.naechstes == -1) el.flags &= uint8_t(~0x08);
    in_.Skip(1);
    el.wochen = in_.Wochen();
    el.zaehler = in_.Word();
    el.nenner = in_.Word();
    // The two words are in the file for every version and must be read, but before the apostrophe
    // version they do not count and the factor is 1/1.
    if (version_ < '\'') el.zaehler = el.nenner = 1;
    in_.Skip(14);
    const uint16_t plaetze = in_.Sammlung(5);
    for (uint16_t i = 0; i < plaetze; ++i) {
      in_.Skip(2);
      // The high four bits hold the day and the low four the position, both from 0: 0x23 is day 3,
      // position 4. veranstaltungen checks them against the plan's week.
      const uint8_t tp = in_.Byte();
      TPlnPlatz p;
      p.tag = (tp >> 4) + 1;
      p.position = (tp & 0x0F) + 1;
      p.raum = in_.Index();
      p.fixiert = in_.Byte() != 0;
      el.plaetze.push_back(p);
    }
    return el;
  }

  // The number an item made from the class list on takes in the earlier program's count: its
  // name for an item without one, the same whatever the plan held before.
  std::string nummerName() const { return "+" + std::to_string(knoten_) + "+"; }

  // Short name, and the ID where the version has it (`abVersion`: the first that does).
  void kopfDaten(TStammdatum& s, char abVersion, bool leerErlaubt = false) {
    // Counted before a name is made, so a nameless first class becomes "+1+".
    ++knoten_;
    in_.Skip(2);
    s.Kuerzel = in_.Text();
    // Older versions have no ID field in the record; reading one would shift the fields that
    // follow.
    s.ID = version_ >= abVersion ? in_.Id() : -1;
    if (!leerErlaubt && s.Kuerzel.empty()) s.Kuerzel = nummerName();
  }

  void sperren(TPlanStammdatum& item, const std::array<uint16_t, PlnLockTage>& bits) {
    for (int d = 1; d <= PlnLockTage; ++d)
      for (int p = 1; p <= PlnLockPositionen; ++p) {
        // Bit p-1 of the day's word locks position p: 0x0005 for day 1 locks positions 1 and 3.
        if (!((bits[size_t(d - 1)] >> (p - 1)) & 1u)) continue;
        if (d > e_.GetTageProWoche() || p > e_.StdProTag) throw EPlnDefekt{};
        // Must be asked before GetSperrung below. The counts feed nummerName: a first class with
        // two locks takes 1 for itself, 1 for the lock element and 2 for the locks, so a nameless
        // second class becomes "+5+".
        if (item.GetSperrungIndex() < 0) ++knoten_;  // the lock element
        ++knoten_;
        item.GetSperrung()->AddTerminAt(zeitlib::MakeTagPosition(e_, d, p, 0),
                                        zeitlib::MakeDauer(e_, 1, 0), false, nullptr, nullptr);
      }
  }

  void klassen() {
    const uint16_t n = in_.Sammlung(2);
    for (uint16_t i = 0; i < n; ++i) {
      TKlasse* k = plan_.Klassen().AddNew();
      kopfDaten(*k, '2');
      in_.IndexeUeberspringen();
      k->Langname = in_.Text();
      TPlnVerweise::Klasse v{};
      v.abteilung = in_.Index();
      const auto bits = in_.Sperren();
      in_.Skip(4);
      v.lehrer1 = in_.Index();
      v.raum = in_.Index();
      v.stundentafel = in_.Index();
      v.integr = in_.Index();
      k->Zeitrahmen[0] = in_.Byte();
      k->Schuelerzahl = in_.Byte();
      const std::string& kz = k->Kuerzel;
      // Names that begin with 11, 12 or 13 give the level and course mode 2: "12b" becomes level
      // 12. kurs later tests that mode to choose the lesson kind.
      if (kz.size() >= 2 && (kz.compare(0, 2, "11") == 0 || kz.compare(0, 2, "12") == 0 ||
                             kz.compare(0, 2, "13") == 0)) {
        k->Stufe = uint8_t((kz[0] - '0') * 10 + (kz[1] - '0'));
        k->SetKursmodus(2);
      } else {
        k->SetKursmodus(0);
      }
      verweise_.klassen.push_back(std::move(v));
      sperren(*k, bits);
    }
  }

  void lehrer() {
    const uint16_t n = in_.Sammlung(2);
    for (uint16_t i = 0; i < n; ++i) {
      TLehrer* l = plan_.Lehrer().AddNew();
      kopfDaten(*l, '2');
      in_.IndexeUeberspringen();
      l->Bemerkung = in_.Text();
      TPlnVerweise::Lehrer v;
      v.abteilung = in_.Index();
      const auto bits = in_.Sperren();
      in_.Skip(4);
      l->Nachname = in_.Text();
      l->Zeitrahmen[6] = in_.Byte();
      in_.Skip(2);
      // An item is exactly 12 bytes: two skipped, six for the real and four for the key. The key
      // list comes later in the file, so the entry is made without its key.
      const uint16_t soll = in_.Sammlung(12);
      for (uint16_t s = 0; s < soll; ++s) {
        in_.Skip(2);
        const double stunden = in_.Real();
        const int32_t key = in_.Int32();
        v.soll.push_back({l->AddSoll(nullptr, "", stunden), key});
      }
      v.faecher = in_.Indexe();
      in_.Skip(24 + 8);
      // The record ends with 16 bytes that contain a length word, followed by as many bytes as
      // that word says.
      in_.Braucht(16);
      in_.Skip(10);
      const uint16_t rest = in_.Word();
      in_.Skip(4);
      in_.Skip(rest);
      verweise_.lehrer.push_back(std::move(v));
      sperren(*l, bits);
    }
  }

  void raeume() {
    const uint16_t n = in_.Sammlung(2);
    const TSchluesselVerzeichnis& arten = plan_.SchluesselVerzeichnisse().Raumarten();
    for (uint16_t i = 0; i < n; ++i) {
      TRaum* r = plan_.Raeume().AddNew();
      kopfDaten(*r, '2');
      in_.IndexeUeberspringen();
      r->Langname = in_.Text();
      TPlnVerweise::Raum v{};
      v.abteilung = in_.Index();
      // Stays at none up to version '2', where four other bytes stand in place of the building's
      // index. The 0 from v{} would mean the first building.
      v.gebaeude = -1;
      const auto bits = in_.Sperren();
      in_.Skip(4);
      const int art = in_.Byte();
      // The old program's room kinds beyond today's defaults have no entry.
      r->SetRaumart(art < arten.Count() ? arten[art] : nullptr);
      if (version_ <= '2')
        in_.Skip(4);
      else
        v.gebaeude = in_.Index();
      r->Kapazitaet = in_.Byte();
      verweise_.raeume.push_back(v);
      sperren(*r, bits);
    }
  }

  void faecher() {
    const uint16_t n = in_.Sammlung(2);
    for (uint16_t i = 0; i < n; ++i) {
      TFach* f = plan_.Faecher().AddNew();
      kopfDaten(*f, '2');
      // Treated like a subject without a name. knoten_ has not moved since kopfDaten, so the
      // number is still this subject's own.
      if (f->Kuerzel == "N.N.") f->Kuerzel = nummerName();
      in_.IndexeUeberspringen();
      f->Langname = in_.Text();
      verweise_.fachraeume.push_back(in_.Indexe());
    }
    // The first subject of each short name without case, as FindByKuerzel finds it.
    for (TFach* f : plan_.Faecher()) faecherOhneFall_.emplace(text::upperCase(f->Kuerzel), f);
  }

  TFach* fach(const std::string& kuerzel) const {
    if (kuerzel.empty()) return nullptr;
    auto it = faecherOhneFall_.find(text::upperCase(kuerzel));
    return it == faecherOhneFall_.end() ? nullptr : it->second;
  }

  void stundentafeln() {
    const uint16_t n = in_.Sammlung(2);
    const TSchluessel& s = plan_.SchluesselVerzeichnisse();
    for (uint16_t i = 0; i < n; ++i) {
      TStundentafel* t = plan_.Stundentafeln().AddNew();
      kopfDaten(*t, '2');
      // An item takes at least ten bytes: two skipped, two for the length of an empty text and six
      // for the real.
      const uint16_t m = in_.Sammlung(10);
      for (uint16_t j = 0; j < m; ++j) {
        in_.Skip(2);
        const std::string code = in_.Text();
        const double soll = in_.Real();
        TFach* f = fach(code);
        // The item's bytes are already consumed, so an unknown subject can be dropped without
        // upsetting the next read.
        if (!f) continue;
        // The spelling selects the lesson kind, and the exact one is tested first. For a subject
        // "Bio", "Bio" gives Kurs, "BIO" LK, "bio" GK and "bIO" the first kind in the list. A
        // subject named "D" thus never reaches LK, since "D" is already the exact match.
        TSchluesselEintrag* art = code == f->Kuerzel                   ? s.GetUnterrichtsartKurs()
                                  : code == text::upperCase(f->Kuerzel) ? s.GetUnterrichtsartLK()
                                  : code == text::lowerCase(f->Kuerzel) ? s.GetUnterrichtsartGK()
                                  : s.Unterrichtsarten().Count() > 0  ? s.Unterrichtsarten()[0]
                                                                       : nullptr;
        t->AddEintragWerte(f, art, soll, 0, 1, "");
      }
    }
  }

  void abteilungen() {
    const uint16_t n = in_.Sammlung(2);
    for (uint16_t i = 0; i < n; ++i) {
      TAbteilung* a = plan_.Abteilungen().AddNew();
      kopfDaten(*a, '2');
      a->Langname = in_.Text();
    }
  }

  void gebaeude() {
    const uint16_t n = in_.Sammlung(2);
    for (uint16_t i = 0; i < n; ++i) {
      TGebaeude* g = plan_.Gebaeude().AddNew();
      // A building may stay without a name, but it still counts in knoten_.
      kopfDaten(*g, '2', true);
      g->Langname = in_.Text();
      g->Wegzeit = in_.Byte();
    }
  }

  void schluessel() {
    const uint16_t n = in_.Sammlung(2);
    for (uint16_t i = 0; i < n; ++i) {
      TLehrerSchluessel* k = plan_.LehrerSchluessel().AddNew();
      kopfDaten(*k, '2');
      k->Langname = in_.Text();
      static constexpr char typen[] = "p+-=si";
      const char c = char(in_.Byte());
      // Typ is the place in the string counted from 1, so '=' gives 4, and 0 when the character is
      // not in it. A zero byte is excluded first because strchr would find the string's terminator
      // and yield 7.
      const char* p = c ? std::strchr(typen, c) : nullptr;
      k->Typ = p ? int32_t(p - typen) + 1 : 0;
    }
  }

  // Runs after the last list is read, because classes, teachers and rooms point to lists that
  // follow them in the file. An index beyond its list ends the conversion through eintrag.
  void aufloesen() {
    for (int i = 0; i < plan_.Klassen().Count(); ++i) {
      TKlasse* k = plan_.Klassen()[i];
      const auto& v = verweise_.klassen[size_t(i)];
      k->SetAbteilung(eintrag(plan_.Abteilungen(), v.abteilung));
      k->SetLehrer1(eintrag(plan_.Lehrer(), v.lehrer1));
      k->SetRaum(eintrag(plan_.Raeume(), v.raum));
      k->SetStundentafel(eintrag(plan_.Stundentafeln(), v.stundentafel));
      k->SetIntegrKlasse(eintrag(plan_.Klassen(), v.integr));
    }
    const auto& keys = plan_.LehrerSchluessel();
    for (int i = 0; i < plan_.Lehrer().Count(); ++i) {
      TLehrer* l = plan_.Lehrer()[i];
      const auto& v = verweise_.lehrer[size_t(i)];
      if (TAbteilung* a = eintrag(plan_.Abteilungen(), v.abteilung)) l->AddAbteilung(a);
      for (int16_t f : v.faecher)
        if (TFach* fach = eintrag(plan_.Faecher(), f)) l->AddFach(fach);
      // An entry with a key that is not in the list keeps no key.
      for (const TPlnSoll& s : v.soll)
        if (s.schluessel >= 0 && s.schluessel < keys.Count()) s.eintrag->SetSchluessel(keys[s.schluessel]);
      // Drops the first entry of each of these types, at most one per type. The type comes from
      // the key, so the keys must be set before. The break is needed because a deletion shifts the
      // entries behind it.
      for (const char* typ : {"S", "I", "="})
        for (int e = 0; e < l->SollEintraege.Count(); ++e) {
          TLehrerSchluessel* key = l->SollEintraege[e]->GetSchluessel();
          if (key && key->GetTypKuerzel() == typ) {
            l->DeleteSollEintrag(e);
            break;
          }
        }
    }
    for (int i = 0; i < plan_.Raeume().Count(); ++i) {
      TRaum* r = plan_.Raeume()[i];
      const auto& v = verweise_.raeume[size_t(i)];
      r->SetAbteilung(eintrag(plan_.Abteilungen(), v.abteilung));
      r->SetGebaeude(eintrag(plan_.Gebaeude(), v.gebaeude));
    }
    for (int i = 0; i < plan_.Faecher().Count(); ++i)
      for (int16_t r : verweise_.fachraeume[size_t(i)])
        if (TRaum* raum = eintrag(plan_.Raeume(), r)) plan_.Faecher()[i]->AddFachraum(raum);
  }

  // Splits a course name into mark, subject and number. "BIO-2+" in a class of course mode 2 sets
  // Beifach, matches no subject as "BIO-2", takes the number 2, drops the dash, finds "BIO" and
  // ends with code 2.
  void kurs(TVeranstaltung& v, std::string label) {
    if (label.empty()) return;
    if (label.back() == '+') {
      v.SetBeifach(true);
      label.pop_back();
    }
    std::string nennt = label;
    // The whole label is tried first, so a subject whose own name ends in digits is not split, and
    // Kursnummer is then left as it was.
    TFach* fach = this->fach(label);
    if (!fach) {
      size_t end = label.size();
      while (end > 0 && label[end - 1] >= '0' && label[end - 1] <= '9') --end;
      if (end < label.size()) {
        const std::string ziffern = label.substr(end);
        // Nine digits still fit an int; std::stoi would throw on a number too large, so longer
        // ones give 0.
        v.Kursnummer = ziffern.size() <= 9 ? std::stoi(ziffern) : 0;
      } else {
        v.Kursnummer = -1;
      }
      while (end > 0 && (label[end - 1] == '-' || label[end - 1] == '/')) --end;
      nennt = label.substr(0, end);
      fach = this->fach(nennt);
    }
    if (fach) v.SetFach(fach);
    int code = 0;
    // Only course mode 2 looks at the letters: a lower-case letter in the name as written in the
    // file gives 1, otherwise 2. The subject's own spelling plays no part.
    if (TKlasse* k = v.GetKlasse(0); k && k->Kursmodus == 2)
      code = text::upperCase(nennt) != nennt ? 1 : 2;
    v.SetUnterrichtsartCode(code);
  }

  void veranstaltungen() {
    for (size_t k = 0; k < elemente_.size(); ++k) {
      schritt();
      const TPlnElement& el = elemente_[k];
      TVeranstaltung* v = events_[k];
      // The class must be added before kurs, which reads its course mode.
      if (TKlasse* kl = eintrag(plan_.Klassen(), el.klasse)) v->AddKlasse(kl);
      v->SetLehrer(eintrag(plan_.Lehrer(), el.lehrer));
      kurs(*v, el.kurs);
      for (int16_t r : el.raeume)
        if (TRaum* raum = eintrag(plan_.Raeume(), r)) v->AddMoeglicherRaum(raum);
      v->SetWochenDauer(zeitlib::MakeDauer(e_, el.dauer, 0));
      v->SchuelerVorgabe = el.schueler;
      v->Bemerkung = el.kommentar;
      if (el.wochen.gesetzt) {
        for (int w = 1; w <= 52; ++w) v->SetWocheAktiv(w, el.wochen.woche(w));
        for (int w = 53; w <= 56; ++w) v->SetWocheAktiv(w, false);
      }
      const int n = el.zaehler, d = el.nenner == 0 ? 1 : el.nenner;
      TBruch faktor{float(n), float(d)};
      // With this flag the factor is taken as the fraction n/d. Without it, a factor other than
      // 1/1 is multiplied by the event's share of weeks, and 1/1 leaves VFlags untouched.
      if (el.flags & 0x02) {
        v->VFlags &= uint16_t(~TVeranstaltung::FlagKlassenFaktorPeriode);
      } else if (n != 1 || d != 1) {
        v->VFlags &= uint16_t(~TVeranstaltung::FlagKlassenFaktorPeriode);
        // Uses the event's week mask, so the weeks must be set above first. A factor of 3/2 with a
        // week fraction of 1/2 gives 3 * 1 / (2 * 2) = 0.75, stored over 1.
        const TBruch w = zeitlib::GetWochenBruch(e_, v->Wochenmaske);
        const double teiler = double(d) * w.Nenner;
        faktor = {float(teiler != 0 ? double(n) * w.Zaehler / teiler : 0), 1};
      }
      v->KlassenFaktor = faktor;
      v->LehrerFaktor = faktor;
      for (const TPlnPlatz& p : el.plaetze) {
        if (p.tag > e_.GetTageProWoche() || p.position > e_.StdProTag) throw EPlnDefekt{};
        // Set anew for each place before its appointment is placed; null where the place names no
        // room.
        v->SetRaum(eintrag(plan_.Raeume(), p.raum));
        TTermin* frei = v->FindUnplacedTermin();
        // Places beyond the event's unplaced appointments are dropped, but the loop goes on and
        // still checks their day, position and room.
        if (!frei) continue;
        const auto platz =
            zeitlib::MakeTerminPosition(e_, p.tag, p.position, 0, frei->GetDauer(), 0, 0);
        if (TTermin* t = v->PlaceTermin(platz, nullptr, false)) t->SetFixiert(p.fixiert);
      }
    }
  }

  void bloecke() {
    int nummer = 0;
    const int n = int(elemente_.size());
    for (int k = 0; k < n; ++k) {
      if (!(elemente_[size_t(k)].flags & 0x08)) continue;
      TVeranstaltung* v = events_[size_t(k)];
      TKlasse* kl = v->GetKlasse(0);
      const auto art = uint8_t(v->GetUnterrichtsartCode());
      // The first event alone decides: its class is passed only if IsOberstufe holds, and its
      // lesson kind goes to the block.
      TBlock* b = plan_.Blockliste().AddNew(kl && kl->IsOberstufe() ? kl : nullptr, art);
      b->SetName(std::to_string(++nummer));
      // The chain ends at -1, outside the list or at any element it has passed already.
      std::unordered_set<int> gesehen;
      for (int i = k; i >= 0 && i < n && gesehen.insert(i).second;
           i = elemente_[size_t(i)].naechstes)
        b->AddVeranstaltung(events_[size_t(i)]);
    }
  }

  Plan& plan_;
  TEigenschaft& e_;
  TPlnLeser in_;
  std::string name_;
  char version_ = '1';
  int32_t knoten_ = 0;  // items made since the class list began
  std::vector<TPlnElement> elemente_;
  // Parallel to elemente_: events_[i] is made from elemente_[i], and bloecke follows the chain by
  // these indexes.
  std::vector<TVeranstaltung*> events_;
  TPlnVerweise verweise_;
  std::unordered_map<std::string, TFach*> faecherOhneFall_;
  // Null until Run has read the header and the elements, hence the test in the destructor.
  std::unique_ptr<ProgressJob> job_;
};

}  // namespace

void ConvertPlnBytes(Plan& plan, std::string_view bytes, const std::string& fileName) {
  BusyScope busy;
  try {
    // The temporary is destroyed while the exception unwinds, so the progress window is closed
    // before a handler builds its message. Other exceptions pass through unchanged.
    TPlnKonverter(plan, bytes, fileName).Run();
  } catch (const EPlnAbbruch&) {
    throw EFremdDatei(fmt::sprintf("Die Umwandlung der Datei \"%s\" wurde abgebrochen.", fileName));
  } catch (const EPlnDefekt&) {
    throw EFremdDatei(fmt::sprintf(PlnFehler, fileName));
  }
}

void ConvertPlnFile(Plan& plan, const std::string& fileName) {
  // An empty name is no error: the plan stays as it is.
  if (fileName.empty()) return;
  std::string bytes;
  // A file that cannot be read is reported with the same text as a damaged one.
  if (ReadFileContents(fileName, bytes) != 0) throw EFremdDatei(fmt::sprintf(PlnFehler, fileName));
  ConvertPlnBytes(plan, bytes, fileName);
}

}  // namespace tessera::coverdesk
