#include "model/stammdaten_lehrer.h"

#include "model/namentabellen.h"
#include "model/plan.h"
#include "model/zeitlib.h"

namespace tessera {

namespace {

int32_t nodeId(const TNode* n) { return n ? n->ID() : NoNodeID; }

}  // namespace

// ---- TLehrerSchluessel ----

TLehrerSchluessel::TLehrerSchluessel(ObjectNet& net)
    : TStammdatum(net), Geaendert(zeitlib::Now()) {}

std::string TLehrerSchluessel::GetTypKuerzel() const { return namen::GetSchluesselTypZeichen(Typ); }

int32_t TLehrerSchluessel::TypFromKuerzel(const std::string& text) {
  return namen::ParseSchluesselTypZeichen(text);
}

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

void TSollEintraege::DeleteSchluessel(const TNode* key) {
  for (int i = Count() - 1; i >= 0; --i)
    if (Items(i)->GetSchluessel() && Items(i)->GetSchluessel() == key) Delete(i);
}

TLehrerSollEintrag* TSollEintraege::FindByID(int32_t id) const {
  for (TLehrerSollEintrag* e : *this)
    if (e->ID == id) return e;
  return nullptr;
}

TLehrerSollEintrag* TSollEintraege::FindByKuerzel(const std::string& text) const {
  for (TLehrerSollEintrag* e : *this)
    if (e->GetSchluessel() && e->GetSchluessel()->Kuerzel == text) return e;
  return nullptr;
}

// ---- TLehrer ----

TLehrer::TLehrer(ObjectNet& net)
    : TPlanStammdatum(net), Abteilungen(net), raum_(net), lehrerart_(net) {
  AddStandardSoll();
}

TLehrer::~TLehrer() = default;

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
  size_t n = 1;
  while (n < s.size() && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) ++n;
  return s.substr(0, n);
}

std::string joinSet(const std::string& a, const std::string& b) {
  if (a.empty()) return b;
  if (b.empty()) return a;
  return a + " " + b;
}

}  // namespace

std::string TLehrer::GetLangname() const {
  if (Nachname.empty() || Vorname.empty()) return Nachname;
  Plan* plan = Net().GetPlan();
  TModellOptionen defaults;
  const TModellOptionen& o = plan ? plan->Optionen : defaults;
  std::string result;
  switch (o.LehrerLangnameArt) {
    case 0: result = Nachname + ", " + Vorname; break;
    case 1: result = Nachname + ", " + firstChar(Vorname) + "."; break;
    case 3: result = Vorname + " " + Nachname; break;
    case 4: result = firstChar(Vorname) + "." + " " + Nachname; break;
    default: result = Nachname; break;
  }
  if (o.LehrerLangnameTitel) result = joinSet(Titel, result);
  if (o.LehrerLangnameAnrede) {
    if (Geschlecht == 1) result = "Herr " + result;
    else if (Geschlecht == 2) result = "Frau " + result;
  }
  return result;
}

void TLehrer::RemoveReferences(const TNode* obj) {
  Faecher.DeleteFach(obj);
  SollEintraege.DeleteSchluessel(obj);
}

TLehrerFachEintrag* TLehrer::AddFach(TFach* fach) { return InsertFach(FachCount(), fach, 0); }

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

TLehrerSollEintrag* TLehrer::AddSoll(TLehrerSchluessel* key, const std::string& text,
                                     double hours) {
  auto e = std::make_unique<TLehrerSollEintrag>(Net());
  e->SetSchluessel(key);
  e->Bemerkung = text;
  e->Stunden = hours;
  return AddSollEintrag(std::move(e));
}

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
  int start = entry ? SollEintraege.IndexOf(entry) : IndexOfSollKonto(nullptr);
  if (start < 0) return 0;
  double soll = 0;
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

double TLehrer::CalcSollStunden(const TLehrerSollEintrag* entry) const {
  if (!entry) return 0;
  const TLehrerSchluessel* key = entry->GetSchluessel();
  if (key && key->GetTypKuerzel() == "K" && key->Faktor > 0) {
    const TLehrerSollEintrag* pflicht = GetSollKonto(nullptr);
    if (pflicht) return key->Faktor * pflicht->Stunden;
  }
  return entry->Stunden;
}

TLehrerSchluessel* TLehrer::FindSchluesselByTyp(const std::string& text) const {
  TLehrerSchluessel* found = nullptr;
  for (TLehrerSchluessel* k : GetPlan().LehrerSchluessel())
    if (k->GetTypKuerzel() == text) found = k;
  return found;
}

int32_t TLehrer::GetAusfallstunden(int month) const {
  return month >= 1 && month <= 12 ? Ausfallstunden[static_cast<size_t>(month)] : 0;
}

}  // namespace tessera
