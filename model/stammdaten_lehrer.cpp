/*
 * Keeps a teacher's subjects and target-hours account, computes target and actual hours from them,
 * and maps teachers, keys and entries to versioned streams. An entry gets its meaning from the
 * type letter of its key, so the letters and the order of the entries decide the target figure. A
 * new teacher receives a default entry from the plan's first "P" key, which loading discards
 * before it reads the stored account. GetSollIst picks a subject's entry, walks the account from
 * it and asks the statistics for the actual hours. Static field tables describe the stream forms,
 * and the order of calls in them is the file layout.
 */
#include "model/stammdaten_lehrer.h"

#include <algorithm>

#include "foundation/core/errors.h"
#include "foundation/io/fieldtable.h"
#include "model/namentabellen.h"
#include "model/stammdaten_felder.h"
#include "model/stundenstatistik.h"
#include "model/plan.h"
#include "model/zeitlib.h"

namespace tessera {

namespace {

// Lets DeleteFach compare ids without dereferencing a null node; null stands for NoNodeID.
int32_t nodeId(const TNode* n) { return n ? n->ID() : NoNodeID; }

using V = Versions;

}  // namespace

// ---- TLehrerSchluessel ----

TLehrerSchluessel::TLehrerSchluessel(ObjectNet& net)
    : TStammdatum(net), Geaendert(zeitlib::Now()) {}

std::string TLehrerSchluessel::GetTypKuerzel() const { return namen::GetSchluesselTypZeichen(Typ); }

int32_t TLehrerSchluessel::TypFromKuerzel(const std::string& text) {
  return namen::ParseSchluesselTypZeichen(text);
}

// Kuerzel is the key's own short name and not its type letter: key "1" has type 1, letter "P", and
// key "2" has type 5, letter "S". New teachers depend on the "P" key, because AddStandardSoll
// looks for that letter.
void CreateStandardLehrerSchluessel(TStammdatenListe<TLehrerSchluessel>& list) {
  struct Spec {
    const char* kuerzel;
    const char* langname;
    int32_t typ;
  };
  static constexpr Spec specs[] = {{"1", "Pflichtstunden", 1},
                                   {"2", "Soll-Stunden", 5},
                                   {"3", "Ist-Stunden", 6},
                                   {"4", "Differenz", 4}};
  for (const Spec& s : specs) {
    TLehrerSchluessel* key = list.AddNew();
    key->Kuerzel = s.kuerzel;
    key->Langname = s.langname;
    key->Typ = s.typ;
  }
}

// ---- subject entries and account entries ----

void TLehrerFachListe::DeleteFach(const TNode* fach) {
  // Runs backwards because a deletion shifts the later entries down; a forward loop would skip the
  // one after each hit. With a null fach, the entries whose link id is NoNodeID go.
  for (int i = Count() - 1; i >= 0; --i)
    if (Items(i)->Fach.ID() == nodeId(fach)) Delete(i);
}

TLehrerSollEintrag::TLehrerSollEintrag(ObjectNet& net)
    : schluessel_(net),
      reduktionsgrund_(net),
      schulzweig_(net),
      dienststelle_(net),
      verweis1_(net),
      verweis2_(net),
      dienststellenReduktion_(net),
      schultyp_(net) {}

std::string TLehrerSollEintrag::GetTypKuerzel() const {
  TLehrerSchluessel* key = GetSchluessel();
  return key ? key->GetTypKuerzel() : std::string();
}

// Entries without a key are kept even when key is null, since the first test demands a key before
// the pointers are compared.
void TSollEintraege::DeleteSchluessel(const TNode* key) {
  for (int i = Count() - 1; i >= 0; --i)
    if (Items(i)->GetSchluessel() && Items(i)->GetSchluessel() == key) Delete(i);
}

// Entries start with ID -1, so a search for -1 returns the first entry that was never given an id.
TLehrerSollEintrag* TSollEintraege::FindByID(int32_t id) const {
  for (TLehrerSollEintrag* e : *this)
    if (e->ID == id) return e;
  return nullptr;
}

// Compares the key's short name, not its type letter: in a plan with the standard keys, "1" finds
// the "P" entry and "P" finds nothing.
TLehrerSollEintrag* TSollEintraege::FindByKuerzel(const std::string& text) const {
  for (TLehrerSollEintrag* e : *this)
    if (e->GetSchluessel() && e->GetSchluessel()->Kuerzel == text) return e;
  return nullptr;
}

// ---- TLehrer ----

TLehrer::TLehrer(ObjectNet& net)
    : TPlanStammdatum(net),
      Abteilungen(net),
      Fehlzeiten(net),
      Termine(net, nullptr),
      raum_(net),
      lehrerart_(net) {
  // Runs when all members exist, and needs the net to know its plan already; without a plan the
  // account starts empty.
  AddStandardSoll();
}

TLehrer::~TLehrer() = default;

// Without a plan, without keys or without a "P" key the account is left as it is. The first "P"
// key wins here, whereas FindSchluesselByTyp returns the last match. Each call adds another entry,
// as nothing checks for an existing one.
void TLehrer::AddStandardSoll() {
  Plan* plan = Net().GetPlan();
  if (!plan || plan->LehrerSchluessel().Empty()) return;
  TLehrerSchluessel* key = nullptr;
  for (TLehrerSchluessel* k : plan->LehrerSchluessel())
    if (k->GetTypKuerzel() == "P") {
      key = k;
      break;
    }
  if (!key) return;
  AddSoll(key, "", zeitlib::StrToFloatDef0(plan->Optionen.StandardPflichtstunden));
}

std::string TLehrer::GetName() const {
  if (Nachname.empty() && Vorname.empty()) return Kuerzel;
  if (Nachname.empty()) return Vorname;
  if (Vorname.empty()) return Nachname;
  return Nachname + ", " + Vorname;
}

namespace {

// The first character of a UTF-8 text.
std::string firstChar(const std::string& s) {
  if (s.empty()) return s;
  // Bytes of the form 10xxxxxx continue a UTF-8 character, so the cut moves past them. For "Äb",
  // stored as C3 84 62, n goes from 1 to 2 and the first two bytes are returned.
  size_t n = 1;
  while (n < s.size() && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) ++n;
  return s.substr(0, n);
}

// Puts the space in only when both parts have text, so an empty title leaves no leading blank.
std::string joinSet(const std::string& a, const std::string& b) {
  if (a.empty()) return b;
  if (b.empty()) return a;
  return a + " " + b;
}

}  // namespace

// If either name is missing, the result is the plain Nachname, without title or salutation,
// whatever the options say.
std::string TLehrer::GetLangname() const {
  if (Nachname.empty() || Vorname.empty()) return Nachname;
  Plan* plan = Net().GetPlan();
  // Declared outside the conditional so that o can refer to it for the rest of the method when
  // there is no plan.
  TModellOptionen defaults;
  const TModellOptionen& o = plan ? plan->Optionen : defaults;
  std::string result;
  // For the names Berg and Eva, 0 gives "Berg, Eva", 1 "Berg, E.", 3 "Eva Berg" and 4 "E. Berg".
  // Value 2 and unknown values fall to the default, "Berg".
  switch (o.LehrerLangnameArt) {
    case 0: result = Nachname + ", " + Vorname; break;
    case 1: result = Nachname + ", " + firstChar(Vorname) + "."; break;
    case 3: result = Vorname + " " + Nachname; break;
    case 4: result = firstChar(Vorname) + "." + " " + Nachname; break;
    default: result = Nachname; break;
  }
  // The title goes on before the salutation, because both are put in front: "Berg" becomes "Dr.
  // Berg" and then "Herr Dr. Berg". A Geschlecht other than 1 or 2 gets no salutation.
  if (o.LehrerLangnameTitel) result = joinSet(Titel, result);
  if (o.LehrerLangnameAnrede) {
    if (Geschlecht == 1) result = "Herr " + result;
    else if (Geschlecht == 2) result = "Frau " + result;
  }
  return result;
}

// Drops the subject entries, account entries and appointments that point to obj. A null obj still
// reaches the two lists, which treat it differently, but the appointments need a real id and are
// skipped.
void TLehrer::RemoveReferences(const TNode* obj) {
  Faecher.DeleteFach(obj);
  SollEintraege.DeleteSchluessel(obj);
  if (!obj) return;
  for (int i = Termine.Count() - 1; i >= 0; --i)
    if (Termine[i]->BereichLink().ID() == obj->ID()) Termine.Delete(i);
}

TLehrerFachEintrag* TLehrer::AddFach(TFach* fach) { return InsertFach(FachCount(), fach, 0); }

// The list takes ownership, so the plain pointer is fetched before the move. It is valid only
// while the entry stays in Faecher.
TLehrerFachEintrag* TLehrer::InsertFach(int index, TFach* fach, int32_t wert) {
  auto e = std::make_unique<TLehrerFachEintrag>(Net());
  e->Fach.Set(fach);
  e->Wert = wert;
  TLehrerFachEintrag* p = e.get();
  Faecher.Insert(index, std::move(e));
  return p;
}

TLehrerFachEintrag* TLehrer::FindFach(const TFach* fach) const {
  for (TLehrerFachEintrag* e : Faecher)
    if (e->Fach.Get() == fach) return e;
  return nullptr;
}

std::string TLehrer::GetFaecherText() const {
  std::string out;
  for (int i = 0; i < FachCount(); ++i) {
    if (i) out += ", ";
    out += GetKuerzelText(GetFach(i));
  }
  return out;
}

void TLehrer::AddAbteilung(TAbteilung* a) { Abteilungen.Add(a); }

void TLehrer::InsertAbteilung(int index, TAbteilung* a) { Abteilungen.Insert(index, a); }

bool TLehrer::HasAbteilung(const TAbteilung* a) const { return Abteilungen.Contains(a); }

std::string TLehrer::GetAbteilungenText() const { return JoinKuerzel(Abteilungen); }

TLehrerSollEintrag* TLehrer::AddSollEintrag(std::unique_ptr<TLehrerSollEintrag> entry) {
  TLehrerSollEintrag* p = entry.get();
  SollEintraege.Add(std::move(entry));
  return p;
}

// The new entry keeps its default ID of -1; a caller that wants to find it by id must set one.
TLehrerSollEintrag* TLehrer::AddSoll(TLehrerSchluessel* key, const std::string& text,
                                     double hours) {
  auto e = std::make_unique<TLehrerSollEintrag>(Net());
  e->SetSchluessel(key);
  e->Bemerkung = text;
  e->Stunden = hours;
  return AddSollEintrag(std::move(e));
}

// A subject with its own account key is matched against that key only: if the teacher has no such
// entry the result is -1, with no fallback to the "P" entry. A null subject, or one without an
// account key, uses the first "P" entry.
int TLehrer::IndexOfSollKonto(const TFach* fach) const {
  if (fach && fach->GetSollKonto()) {
    for (int i = 0; i < SollEintragCount(); ++i)
      if (GetSollEintrag(i)->GetSchluessel() == fach->GetSollKonto()) return i;
    return -1;
  }
  for (int i = 0; i < SollEintragCount(); ++i)
    if (GetSollEintrag(i)->GetTypKuerzel() == "P") return i;
  return -1;
}

TLehrerSollEintrag* TLehrer::GetSollKonto(const TFach* fach) const {
  int i = IndexOfSollKonto(fach);
  return i < 0 ? nullptr : GetSollEintrag(i);
}

// The walk adds the start entry and every "+" entry, subtracts every "-" entry, and ends after
// an "S", "K" or "A" entry. A start entry of type "S", "K" or "A" is added and ends the walk:
// it is the account's own figure.
double TLehrer::CalcSoll(const TLehrerSollEintrag* entry) const {
  if (SollEintraege.Empty()) return 0;
  // A null entry starts the walk at the first "P" entry; if there is no start, the target is 0.
  int start = entry ? SollEintraege.IndexOf(entry) : IndexOfSollKonto(nullptr);
  if (start < 0) return 0;
  double soll = 0;
  // With P 25, + 2, - 3, S 20 the walk from P gives 25 + 2 - 3 = 24 and stops at S without adding
  // its 20; started at S it gives 20. A "-" entry is subtracted even as the start, because its
  // test comes first. Other letters, such as "=" or a second "P", change nothing after the start.
  for (int i = start; i < SollEintragCount(); ++i) {
    const TLehrerSollEintrag* e = GetSollEintrag(i);
    std::string typ = e->GetTypKuerzel();
    if (typ == "-") {
      soll -= e->Stunden;
    } else if (typ == "+" || i == start) {
      soll += e->Stunden;
    }
    if (typ == "S" || typ == "K" || typ == "A") break;
  }
  return soll;
}

// A "K" key with a positive factor takes its hours from the first "P" entry: factor 0.5 and 24
// hours give 12, whatever the entry itself holds. It uses that entry's plain hours, not the
// CalcSoll result. Without a "P" entry the entry's own hours count.
double TLehrer::CalcSollStunden(const TLehrerSollEintrag* entry) const {
  if (!entry) return 0;
  const TLehrerSchluessel* key = entry->GetSchluessel();
  if (key && key->GetTypKuerzel() == "K" && key->Faktor > 0) {
    const TLehrerSollEintrag* pflicht = GetSollKonto(nullptr);
    if (pflicht) return key->Faktor * pflicht->Stunden;
  }
  return entry->Stunden;
}

double TLehrer::CalcIst(const TLehrerSollEintrag* entry) {
  return CalcStammdatumStunden(*this, nullptr, 0, entry ? entry->GetSchluessel() : nullptr, 1);
}

bool TLehrer::GetSollIst(const TFach* fach, double& stunden, double& soll, double& ist) {
  const TLehrerSollEintrag* entry = GetSollKonto(fach);
  if (!entry) {
    stunden = soll = ist = 0;
    return false;
  }
  stunden = entry->Stunden;
  soll = CalcSoll(entry);
  ist = CalcIst(entry);
  return true;
}

TLehrerSchluessel* TLehrer::FindSchluesselByTyp(const std::string& text) const {
  TLehrerSchluessel* found = nullptr;
  // There is no break, so a later match replaces an earlier one.
  for (TLehrerSchluessel* k : GetPlan().LehrerSchluessel())
    if (k->GetTypKuerzel() == text) found = k;
  return found;
}

// The arrays have 13 slots, so the month is the index itself, and the range test keeps slot 0 out
// of use.
int32_t TLehrer::GetAusfallstunden(int month) const {
  return month >= 1 && month <= 12 ? Ausfallstunden[static_cast<size_t>(month)] : 0;
}

int32_t TLehrer::GetVertretungsstunden(int month) const {
  return month >= 1 && month <= 12 ? Vertretungsstunden[static_cast<size_t>(month)] : 0;
}

void TLehrer::SetVertretungsstunden(int month, int32_t value) {
  if (month >= 1 && month <= 12) Vertretungsstunden[static_cast<size_t>(month)] = std::max(0, value);
}

void TLehrer::SetAusfallstunden(int month, int32_t value) {
  if (month >= 1 && month <= 12) Ausfallstunden[static_cast<size_t>(month)] = std::max(0, value);
}

}  // namespace tessera

namespace tessera {

// ---- stream forms ----

const FieldTable<TLehrerSchluessel>& TLehrerSchluessel::Fields() {
  // Built once, on the first call, and shared by all keys. Inserting or moving a line changes the
  // stream layout, so a new field needs a version condition of its own.
  static const FieldTable<TLehrerSchluessel> table = [] {
    FieldTable<TLehrerSchluessel> t(PlanFileVersion);
    t.Include(TStammdatum::Fields());
    t.Add<filer::Integer>(&TLehrerSchluessel::Typ);
    t.Add<filer::Float>(&TLehrerSchluessel::Faktor);
    t.Add<filer::Date>(&TLehrerSchluessel::Datum1, V::After(100));
    t.Add<filer::Date>(&TLehrerSchluessel::Datum2, V::After(100));
    t.Add<filer::Integer>(&TLehrerSchluessel::Zahl, V::After(100));
    // Files up to version 120 do not hold this date; a key loaded from them has the time at which
    // it was constructed.
    t.Add<filer::Date>(&TLehrerSchluessel::Geaendert, V::After(120));
    return t;
  }();
  return table;
}

void TLehrerSchluessel::LoadFromReader(TReader& reader, int version) {
  Fields().Read(reader, *this, version);
}

void TLehrerSchluessel::SaveToWriter(TWriter& writer) const { Fields().Write(writer, *this); }

const FieldTable<TLehrerFachEintrag>& TLehrerFachEintrag::Fields() {
  static const FieldTable<TLehrerFachEintrag> table = [] {
    FieldTable<TLehrerFachEintrag> t(PlanFileVersion);
    // The auto& parameter binds to a const or a mutable entry, so one accessor can serve writing
    // and reading.
    felder::Link(t, [](auto& e) -> auto& { return e.Fach; });
    t.Add<filer::Integer>(&TLehrerFachEintrag::Wert);
    return t;
  }();
  return table;
}

const FieldTable<TLehrerSollEintrag>& TLehrerSollEintrag::Fields() {
  static const FieldTable<TLehrerSollEintrag> table = [] {
    using E = TLehrerSollEintrag;
    FieldTable<E> t(PlanFileVersion);
    t.Add<filer::Float>(&E::Stunden);
    felder::Link(t, [](auto& e) -> auto& { return e.schluessel_; });
    t.Add<filer::String>(&E::Statistikschluessel, V::After(21));
    t.Add<filer::String>(&E::Bemerkung);
    t.Add<filer::Integer>(&E::ID, V::After(100));
    felder::Link(t, [](auto& e) -> auto& { return e.reduktionsgrund_; }, V::After(100));
    felder::Link(t, [](auto& e) -> auto& { return e.schulzweig_; }, V::After(100));
    felder::Link(t, [](auto& e) -> auto& { return e.dienststelle_; }, V::After(100));
    t.Add<filer::Boolean>(&E::IstDienststellenReduktion, V::After(100));
    t.Add<filer::Boolean>(&E::IstImport, V::After(100));
    t.Add<filer::Date>(&E::Von, V::After(100));
    t.Add<filer::Date>(&E::Bis, V::After(100));
    felder::Link(t, [](auto& e) -> auto& { return e.verweis1_; }, V::After(100));
    felder::Link(t, [](auto& e) -> auto& { return e.verweis2_; }, V::After(100));
    // These two links came in at an earlier version than the fields above them but stand behind
    // them in the stream. In a version 90 file they follow Bemerkung directly, so the lines must
    // not be sorted by version.
    felder::Link(t, [](auto& e) -> auto& { return e.dienststellenReduktion_; }, V::After(79));
    felder::Link(t, [](auto& e) -> auto& { return e.schultyp_; }, V::After(79));
    return t;
  }();
  return table;
}

void TLehrerSollEintrag::LoadFromReader(TReader& reader, int version) {
  Fields().Read(reader, *this, version);
}

void TLehrerSollEintrag::SaveToWriter(TWriter& writer) const { Fields().Write(writer, *this); }

namespace {

// Twelve months of raw 32-bit values, or the first `months` of them.
void monthArray(FieldTable<TLehrer>& t, std::array<int32_t, 13> TLehrer::*member, int months,
                Versions in) {
  // Starts at 1 to leave slot 0 out of the stream; months may be 12 at most. The lambda captures m
  // by value because the table outlives the loop.
  for (int m = 1; m <= months; ++m)
    t.Add<filer::Int32>([member, m](auto& l) -> auto& { return (l.*member)[static_cast<size_t>(m)]; },
                        in);
}

}  // namespace

const FieldTable<TLehrer>& TLehrer::Fields() {
  static const FieldTable<TLehrer> table = [] {
    FieldTable<TLehrer> t(PlanFileVersion);
    t.Include(TPlanStammdatum::Fields());
    t.Add<filer::String>(&TLehrer::Nachname, V::From(25));
    t.Add<filer::String>(&TLehrer::Vorname, V::From(25));
    // Old files kept the whole name as the long name.
    t.Step(V::Before(25), [](TLehrer& l, int) {
      // The included base fields have already filled Langname, so this step must stay behind them.
      // Vorname is empty in such files, and GetLangname then returns the whole name unchanged.
      l.Nachname = l.Langname;
      l.Langname.clear();
    });
    t.Add<filer::String>(&TLehrer::Titel, V::After(102));
    t.Add<filer::Byte>(&TLehrer::Geschlecht, V::After(111));
    t.Add<filer::Byte>(&TLehrer::Kategorie, V::After(119));
    // Before the subject entries had values, the subjects were a plain link set.
    t.Custom(
        V::Before(22),
        [](TReader& r, TLehrer& l, int) {
          // A link takes 4 bytes here, so the count is checked against the stream before the loop
          // creates entries. The product is formed in 64 bits: a count of 2^30 would overflow 32
          // bits. Wert is not in this form and stays 0.
          int32_t n = r.ReadInteger();
          if (n < 0) throw EReadError(tessera::msg::ReadError);
          r.CheckAvailable(int64_t{n} * 4);
          for (int32_t i = 0; i < n; ++i) {
            auto e = std::make_unique<TLehrerFachEintrag>(l.Net());
            e->Fach.LoadFromReader(r);
            l.Faecher.Add(std::move(e));
          }
        },
        [](TWriter& w, const TLehrer& l, int) {
          w.WriteInteger(l.Faecher.Count());
          for (const TLehrerFachEintrag* e : l.Faecher) e->Fach.SaveToWriter(w);
        },
        filer::Integer::MinBytes);
    // Takes over where the plain link set ends: a version below 22 uses the form above, version 22
    // and later this one, so the subjects are never read twice.
    felder::Owned(
        t, [](auto& l) -> auto& { return l.Faecher; },
        [](TLehrer& l) { return std::make_unique<TLehrerFachEintrag>(l.Net()); },
        &TLehrerFachEintrag::Fields, V::From(22));
    felder::LinkSet(t, [](auto& l) -> auto& { return l.Abteilungen; });
    // A new teacher starts with the default entry; a stored account replaces it.
    t.Step(V::All(), [](TLehrer& l, int) { l.SollEintraege.FreeAll(); });
    felder::Owned(
        t, [](auto& l) -> auto& { return l.SollEintraege; },
        [](TLehrer& l) { return std::make_unique<TLehrerSollEintrag>(l.Net()); },
        &TLehrerSollEintrag::Fields);
    felder::Link(t, [](auto& l) -> auto& { return l.raum_; });
    for (size_t i = 0; i < 7; ++i)
      t.Add<filer::Int32>([i](auto& l) -> auto& { return l.Zeitrahmen[i]; });
    // The callback receives a const teacher, and const is cast away just for the SaveToWriter call
    // of Fehlzeiten.
    t.Custom(
        V::After(25), [](TReader& r, TLehrer& l, int v) { l.Fehlzeiten.LoadFromReader(r, v); },
        [](TWriter& w, const TLehrer& l, int) { const_cast<TLehrer&>(l).Fehlzeiten.SaveToWriter(w); },
        filer::Integer::MinBytes);
    // The version ranges of this line and the next two do not overlap, so one form applies at
    // most. Versions 27 to 67 store eight months, leaving September to December at 0; versions 6
    // to 26 hold a single value at this place, which is read past.
    monthArray(t, &TLehrer::Monatswerte, 12, V::From(68));
    monthArray(t, &TLehrer::Monatswerte, 8, V::Between(27, 67));
    t.Skip<filer::Int32>(V::Between(6, 26));
    monthArray(t, &TLehrer::Vertretungsstunden, 12, V::After(5));
    monthArray(t, &TLehrer::Ausfallstunden, 12, V::After(5));
    t.Custom(
        V::After(6), [](TReader& r, TLehrer& l, int v) { l.Termine.LoadFromReader(r, v); },
        [](TWriter& w, const TLehrer& l, int v) { l.Termine.SaveToWriter(w, v); },
        filer::Integer::MinBytes);
    t.Add<filer::String>(&TLehrer::SchulNr, V::After(66));
    felder::Link(t, [](auto& l) -> auto& { return l.lehrerart_; }, V::After(100));
    // The picture's size is checked against the stream before anything is allocated.
    t.Custom(
        V::After(100),
        [](TReader& r, TLehrer& l, int) {
          int64_t n = r.ReadInt64();
          if (n < 0) throw EReadError(tessera::msg::ReadError);
          r.CheckAvailable(n);
          // The negative test must come first, since a negative length would turn into a huge
          // size_t. A length of 0 empties the picture and reads nothing.
          l.Symbol.resize(static_cast<size_t>(n));
          if (n > 0) r.Read(l.Symbol.data(), l.Symbol.size());
        },
        [](TWriter& w, const TLehrer& l, int) {
          // The cast makes the length a 64-bit value, matching ReadInt64 on the reading side; the
          // subject count above is a 32-bit one.
          w.WriteInteger(static_cast<int64_t>(l.Symbol.size()));
          if (!l.Symbol.empty()) w.Write(l.Symbol.data(), l.Symbol.size());
        },
        filer::Integer::MinBytes);
    return t;
  }();
  return table;
}

void TLehrer::LoadFromReader(TReader& reader, int version) {
  Fields().Read(reader, *this, version);
}

// Write takes no version; the table itself was built with PlanFileVersion.
void TLehrer::SaveToWriter(TWriter& writer) const { Fields().Write(writer, *this); }

}  // namespace tessera
