/*
 * Answers the selection lists from fixed tables and the current plan, without storing their
 * records. The constructor gives each dataset handlers that call back into the module with the
 * list they serve. Counting and text lookup then search the sources in the same order: fixed
 * lists, master data, key directories, and last a few lists held elsewhere in the plan. A new list
 * needs an answer in both, or its count and texts disagree. Opening is a separate step; the notice
 * of a loaded plan sets the plan and reopens every dataset.
 */
#include "model/auswahllisten.h"

#include "model/namentabellen.h"
#include "model/plan.h"
#include "model/zeitlib.h"

namespace tessera {

namespace {

// Must keep the order of the enum Liste: Name indexes this table by the enum value, and
// FindDataset uses the place of a match as the index of the dataset.
constexpr std::string_view Namen[TLookupModul::Anzahl] = {
    "mdLehrer", "mdAbteilung", "mdRaum", "mdStundentafel", "mdGebaeude", "mdFachstatus",
    "mdSchluessel", "mdKlasse", "mdSchluesselTyp", "mdRaumart", "mdBlock", "mdSchiene",
    "mdPeriode", "mdUnterrichtsart", "mdFach", "mdAufgabenbereich", "mdKategorie",
    "mdKursmodus", "mdBildungsgang", "mdProfil", "mdSchulform", "mdSchulstelle", "mdSchultyp",
    "mdReduktion", "mdLehrerarten", "mdVLehrerQualitaeten", "mdVLehrerarten", "mdGeschlecht",
    "mdLehrerkategorie", "mdUnterrichtsmerkmal", "mdSchwerpunkt"};

// The week kinds of mdSchiene start at Y (-2).
constexpr int ErsteSchiene = -2;

// The size of a list that does not depend on a plan. -1 means the list is not fixed and its size
// has to come from the plan; 0 would count as a fixed, empty list.
int fixedCount(TLookupModul::Liste liste) {
  switch (liste) {
    case TLookupModul::mdSchluesselTyp: return 10;
    case TLookupModul::mdSchiene: return 7;
    case TLookupModul::mdAufgabenbereich: return 6;
    case TLookupModul::mdKategorie: return 33;
    case TLookupModul::mdKursmodus: return 3;
    case TLookupModul::mdGeschlecht: return 3;
    case TLookupModul::mdLehrerkategorie: return 8;
    default: return -1;
  }
}

// Covers five of the seven fixed lists. mdSchluesselTyp and mdSchiene have no name table, so
// Kuerzel answers them before it asks here.
const std::vector<std::string>* fixedNames(TLookupModul::Liste liste) {
  switch (liste) {
    case TLookupModul::mdAufgabenbereich: return &namen::AufgabenbereichNamen;
    case TLookupModul::mdKategorie: return &namen::KategorieNamen;
    case TLookupModul::mdKursmodus: return &namen::KursmodusNamen;
    case TLookupModul::mdGeschlecht: return &namen::GeschlechtNamen;
    case TLookupModul::mdLehrerkategorie: return &namen::LehrerkategorieNamen;
    default: return nullptr;
  }
}

// The key directory behind a list and the text it shows of an entry; none for other lists.
struct Verzeichnis {
  // Stays -1 for a list without a directory; callers test for index >= 0 before they use the
  // entry.
  int index = -1;
  enum { Kuerzel, Bezeichnung, SchluesselBezeichnung } text = Kuerzel;
};

Verzeichnis verzeichnisOf(TLookupModul::Liste liste) {
  using L = TLookupModul;
  using S = TSchluessel;
  switch (liste) {
    case L::mdFachstatus: return {S::iFachstatus, Verzeichnis::Kuerzel};
    case L::mdRaumart: return {S::iRaumarten, Verzeichnis::Bezeichnung};
    case L::mdUnterrichtsart: return {S::iUnterrichtsarten, Verzeichnis::Kuerzel};
    case L::mdBildungsgang: return {S::iBildungsgaenge, Verzeichnis::SchluesselBezeichnung};
    case L::mdProfil: return {S::iProfile, Verzeichnis::Bezeichnung};
    case L::mdSchulform: return {S::iSchulformen, Verzeichnis::Bezeichnung};
    case L::mdSchulstelle: return {S::iSchulstellen, Verzeichnis::Bezeichnung};
    case L::mdLehrerarten: return {S::iLehrerarten, Verzeichnis::Bezeichnung};
    case L::mdVLehrerQualitaeten: return {S::iVertretungsqualitaeten, Verzeichnis::Bezeichnung};
    case L::mdVLehrerarten: return {S::iVertretungslehrerarten, Verzeichnis::Bezeichnung};
    case L::mdUnterrichtsmerkmal: return {S::iUnterrichtsmerkmale, Verzeichnis::Kuerzel};
    case L::mdSchwerpunkt: return {S::iFachschwerpunkte, Verzeichnis::Kuerzel};
    default: return {};
  }
}

// Null tells the caller that the list is not master data and that it should try the next source.
const TStammdaten* stammdatenOf(const Plan& plan, TLookupModul::Liste liste) {
  using L = TLookupModul;
  switch (liste) {
    case L::mdLehrer: return &plan.Lehrer();
    case L::mdAbteilung: return &plan.Abteilungen();
    case L::mdRaum: return &plan.Raeume();
    case L::mdStundentafel: return &plan.Stundentafeln();
    case L::mdGebaeude: return &plan.Gebaeude();
    case L::mdSchluessel: return &plan.LehrerSchluessel();
    case L::mdKlasse: return &plan.Klassen();
    case L::mdPeriode: return &plan.Perioden();
    case L::mdFach: return &plan.Faecher();
    default: return nullptr;
  }
}

std::string eintragText(const TSchluesselEintrag& e, const Verzeichnis& v) {
  switch (v.text) {
    case Verzeichnis::Kuerzel: return e.Kuerzel;
    case Verzeichnis::Bezeichnung: return e.Bezeichnung;
    // The only form that joins two fields; the blank is written even when one of them is empty.
    case Verzeichnis::SchluesselBezeichnung: return e.Schluessel + " " + e.Bezeichnung;
  }
  return {};
}

// Skips empty parts, so that a missing value leaves no stray separator: "A", "" and "B" give "A,
// B".
void append(std::string& text, const std::string& part) {
  if (part.empty()) return;
  if (!text.empty()) text += ", ";
  text += part;
}

}  // namespace

std::string GetReduktionText(const Plan& plan, const TDienststellenReduktion& r) {
  // The leading part stays empty, so that the hours are not shown twice.
  std::string text;
  // A reduction without a teacher key simply begins with its hours.
  if (const TLehrerSchluessel* key = r.GetStammdatum()) append(text, key->GetBezeichnung());
  append(text, zeitlib::FormatSumme1(plan.Eigenschaft(), r.Stunden));
  append(text, zeitlib::DateToStrLeer(r.Von));
  append(text, zeitlib::DateToStrLeer(r.Bis));
  return text;
}

// The handlers keep the module's address, which is why it can't be copied. The subscription is
// declared as the last member: it is set up after the datasets and destroyed before them, and its
// handler uses them.
TLookupModul::TLookupModul(PlanNotice& notice)
    : subscription_(notice, [this](Plan& plan) {
        plan_ = &plan;
        RefreshLookups();
      }) {
  for (int i = 0; i < Anzahl; ++i) {
    const auto liste = static_cast<Liste>(i);
    auto data = std::make_unique<TVirtualData>();
    data->AutoRefreshLookups = true;
    data->AddField("_RecID", TFieldType::ftInteger);
    data->AddField("_Kuerzel", TFieldType::ftString, 200);
    // The list is captured by value, since the loop variable is gone by the time the handler runs.
    data->OnCountRecords = [this, liste](TVirtualData&, int& count) { count = CountRecords(liste); };
    data->OnGetFieldValue = [this, liste](TVirtualData&, int pos, const TField& field,
                                          Variant& value) {
      // Relies on the order of the AddField calls above: _RecID was added first and has index 0,
      // anything else is answered as the text.
      if (field.Index() == 0)
        value = int64_t{RecID(liste, pos)};
      else
        value = Kuerzel(liste, pos);
    };
    datasets_[static_cast<size_t>(i)] = std::move(data);
  }
}

TLookupModul::~TLookupModul() = default;

void TLookupModul::LookupModulCreate() {
  for (auto& d : datasets_) d->Open();
}

// Also opens datasets that were still closed, so a plan notice that arrives before
// LookupModulCreate opens them all.
void TLookupModul::RefreshLookups() {
  for (auto& d : datasets_) {
    d->Close();
    d->Open();
  }
}

std::string_view TLookupModul::Name(Liste liste) { return Namen[liste]; }

// Compares the exact spelling, including case.
TVirtualData* TLookupModul::FindDataset(std::string_view name) const {
  for (int i = 0; i < Anzahl; ++i)
    if (Namen[i] == name) return datasets_[static_cast<size_t>(i)].get();
  return nullptr;
}

int TLookupModul::CountRecords(Liste liste) const {
  // Asked before the plan is tested, so that the fixed lists keep their records while no plan is
  // set. Below the null test the plan may be dereferenced freely.
  if (int fixed = fixedCount(liste); fixed >= 0) return fixed;
  if (!plan_) return 0;
  if (const TStammdaten* list = stammdatenOf(*plan_, liste)) return list->Count();
  if (Verzeichnis v = verzeichnisOf(liste); v.index >= 0)
    return plan_->SchluesselVerzeichnisse().Verzeichnis(v.index).Count();
  switch (liste) {
    case mdBlock: return plan_->Blockliste().Count();
    case mdSchultyp: return plan_->ESTATSchluessel().Schultypen.Count();
    case mdReduktion: return plan_->ESTATSchluessel().Reduktionen.Count();
    default: return 0;
  }
}

// The record number is the position itself except for mdSchiene, where positions 0 to 6 become -2
// to 4.
int TLookupModul::RecID(Liste liste, int pos) const {
  return liste == mdSchiene ? pos + ErsteSchiene : pos;
}

std::string TLookupModul::Kuerzel(Liste liste, int pos) const {
  // Also stands in for a test of the plan: without one the model-backed lists count 0, so every
  // position is turned away here before plan_ is dereferenced below.
  if (pos < 0 || pos >= CountRecords(liste)) return {};
  if (liste == mdSchluesselTyp) return namen::GetSchluesselTypZeichen(pos);
  // Needs the same shift as RecID, so that number and letter of a record belong together.
  if (liste == mdSchiene) return zeitlib::GetWochenTypBuchstabe(pos + ErsteSchiene);
  if (const auto* names = fixedNames(liste)) return namen::NameAt(*names, pos);
  if (const TStammdaten* list = stammdatenOf(*plan_, liste)) return list->Items(pos)->Kuerzel;
  if (Verzeichnis v = verzeichnisOf(liste); v.index >= 0)
    return eintragText(*plan_->SchluesselVerzeichnisse().Verzeichnis(v.index)[pos], v);
  switch (liste) {
    case mdBlock: return plan_->Blockliste()[pos]->GetBezeichnung();
    case mdSchultyp: return plan_->ESTATSchluessel().Schultypen[pos]->Bezeichnung;
    case mdReduktion: return GetReduktionText(*plan_, *plan_->ESTATSchluessel().Reduktionen[pos]);
    default: return {};
  }
}

}  // namespace tessera
