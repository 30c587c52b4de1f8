/*
 * Presents one master-data list of the plan as a record source, reading and writing the items in
 * place. The callbacks turn a row position into an item through Liste and Item, which give null
 * without a plan, so such a source shows no records. Field 0 carries the item's node ID;
 * beforePost uses it to find the item again and normally lets an edit through only with a valid
 * short name.
 */
#include "courseshell/stammdatenquelle.h"

#include "courseshell/plansitzung.h"
#include "model/auswahllisten.h"
#include "model/plan.h"
#include "model/stammdaten.h"
#include "model/stammdaten_lehrer.h"
#include "model/zeitlib.h"

namespace tessera {

namespace {

std::string TrimBlanks(const std::string& s) {
  size_t a = s.find_first_not_of(' ');
  if (a == std::string::npos) return {};
  // For "  5a " the first character kept is at 2 and the last at 3, so the length is 2.
  return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

}  // namespace

MessageBoxRequest stammdaten::FehlerKuerzelBox() { return kursplan::FehlerBox(); }

// Blanks around the name do not count: " 5a" is looked up as "5a", and a name of blanks alone is
// invalid.
bool KuerzelGueltig(const TStammdaten& list, const TStammdatum* record, const std::string& text) {
  const std::string k = TrimBlanks(text);
  return !k.empty() && !list.KuerzelExists(k, record);
}

TStammdatenQuelle::TStammdatenQuelle(TStammdatenArt art, TLookupModul* lookup)
    : art_(art), lookup_(lookup) {
  declareFields();
  data_.OnCountRecords = [this](TVirtualData&, int& count) {
    TStammdaten* list = Liste();
    count = list ? list->Count() : 0;
  };
  data_.OnGetFieldValue = [this](TVirtualData&, int pos, const TField& field, Variant& value) {
    TStammdatum* item = Item(pos);
    if (!item) return;
    // The qualified call takes the node's own ID, the number ItemOfHandle looks up in the plan's
    // net.
    if (field.Index() == 0)
      value = int64_t{item->TNode::ID()};
    else
      value = StammdatenFeldWert(art_, *item, field.Index());
  };
  data_.OnSetFieldValue = [this](TVirtualData&, int pos, const TField& field,
                                 const Variant& value) {
    if (TStammdatum* item = Item(pos)) SetStammdatenFeldWert(art_, *item, field.Index(), value);
  };
  // An open edit follows its item while other windows change the list.
  data_.OnGetRecordHandle = [this](TVirtualData&, int pos) -> const void* { return Item(pos); };
  data_.OnInsertRecord = [this](TVirtualData&, int pos) {
    TStammdaten* list = Liste();
    // Without a plan there is no list to insert into, so the insertion is abandoned.
    if (!list) throw EAbort();
    list->Insert(std::min(pos, list->Count()), list->CreateNeu());
  };
  data_.OnDeleteRecord = [this](TVirtualData&, int pos) {
    if (TStammdatum* item = Item(pos)) Liste()->DeleteStammdatum(item);
  };
  data_.BeforePost = [this](TVirtualData&) { beforePost(); };
  data_.AfterEdit = [this](TVirtualData&) {
    if (Geaendert) Geaendert();
  };
  // Copies the handler, so it has to come after the assignment of AfterEdit.
  data_.AfterInsert = data_.AfterEdit;
  data_.AfterPost = [this](TVirtualData&) {
    if (Geaendert) Geaendert();
    if (Gepostet) Gepostet();
  };
}

void TStammdatenQuelle::declareFields() {
  for (const TStammdatenFeld& f : StammdatenFelder(art_)) {
    TField& field = data_.AddField(f.Name, f.Typ, f.Groesse,
                                   f.IsLookup() ? TFieldKind::fkLookup : TFieldKind::fkData);
    field.ReadOnly = f.Index == 0 || f.Editor == TFeldEditor::Lesen;
    field.Visible = false;
    // A text that is no number of the column is refused as typed, so the cell keeps its value.
    if (f.Fehler) field.OnValidate = TextPruefung(f.Fehler);
    if (f.IsLookup()) {
      field.KeyFields = f.Schluesselfeld;
      field.LookupKeyFields = "_RecID";
      field.LookupResultField = "_Kuerzel";
      if (lookup_) field.LookupDataSet = &lookup_->Dataset(static_cast<TLookupModul::Liste>(f.Auswahl));
    }
  }
  for (const TStammdatenSpalteDef& c : StammdatenSpalten(art_)) {
    TField& field = data_.FieldByName(c.Feld);
    field.DisplayLabel = c.Titel;
  }
}

TStammdaten* TStammdatenQuelle::Liste() const {
  return plan_ ? &StammdatenListe(*plan_, art_) : nullptr;
}

TStammdatum* TStammdatenQuelle::Item(int pos) const {
  TStammdaten* list = Liste();
  return list && pos >= 0 && pos < list->Count() ? list->Items(pos) : nullptr;
}

// A record still being inserted counts as none. RecNo starts at 1 and item positions at 0, hence
// the subtraction.
TStammdatum* TStammdatenQuelle::Aktuell() const {
  if (!data_.Active() || data_.IsEmpty() || data_.State() == TDataSetState::dsInsert)
    return nullptr;
  return Item(data_.RecNo() - 1);
}

TStammdatum* TStammdatenQuelle::ItemOfHandle(const Variant& handle) const {
  auto id = std::get_if<int64_t>(&handle);
  if (!id || !plan_) return nullptr;
  TStammdaten* list = Liste();
  // The lookup covers the whole net, so the result must prove to be a master-data item and also be
  // known to this page's list.
  TStammdatum* item = dynamic_cast<TStammdatum*>(plan_->Net().Find(static_cast<int32_t>(*id)));
  return item && list->IndexToVariant(item) ? item : nullptr;
}

// True only when an open edit or insertion was posted; beforePost can refuse that post with
// EAbort.
bool TStammdatenQuelle::EingabeUebernehmen() {
  if (!data_.Active()) return false;
  const TDataSetState s = data_.State();
  if (s != TDataSetState::dsEdit && s != TDataSetState::dsInsert) return false;
  data_.Post();
  return true;
}

void TStammdatenQuelle::beforePost() {
  // When Schliesst answers true, the post goes on without the name check and its message.
  if (Schliesst && Schliesst()) return;
  TStammdaten* list = Liste();
  if (!list) throw EAbort();
  const std::string k = data_.FieldByName("_Kuerzel").AsString();
  TStammdatum* item = ItemOfHandle(data_.Fields(0).Value());
  if (KuerzelGueltig(*list, item, k)) {
    // A teacher key gets its change time only once its short name has passed.
    if (art_ == TStammdatenArt::LehrerSchluessel && item)
      static_cast<TLehrerSchluessel*>(item)->Geaendert = zeitlib::Now();
    return;
  }
  ShowMessageFmt(stammdaten::FehlerKuerzelBox(), stammdaten::FehlerKuerzel, TrimBlanks(k));
  if (KuerzelAbgelehnt) KuerzelAbgelehnt();
  throw EAbort();
}

}  // namespace tessera
