/*
 * Streams the statistics key lists to and from a plan by means of one field table per entry class.
 * Each table starts with the fields of TCustomSchluessel and adds the class's own values and
 * links, and reading and writing both go through it. A TBS_Schluesselverzeichnis stores its entry
 * count and then the entries, and TESTATSchluessel hands the reader or writer from list to list in
 * one fixed order. Loading appends, so the lists must be empty beforehand if they are to hold just
 * the stored entries.
 */
#include "model/schluesselestat.h"

#include "foundation/core/errors.h"
#include "foundation/io/fieldtable.h"
#include "model/planversion.h"
#include "model/stammdaten_felder.h"
#include "model/plan.h"

namespace tessera {

namespace {

using V = Versions;

// Puts the common fields in front of the table of TBS_Eintrag and of the classes derived from it,
// so that they all store the range in the same place. The template keyword is needed because the
// type of t depends on R.
template <class R>
void entryPart(FieldTable<R>& t) {
  t.Include(TCustomSchluessel::Fields());
  t.template Add<filer::Double>(&R::Min);
  t.template Add<filer::Double>(&R::Max);
}

}  // namespace

const FieldTable<TBS_Eintrag>& TBS_Eintrag::Fields() {
  // Built on the first call and then shared; the language runs this initialisation once, even when
  // threads race for it.
  static const FieldTable<TBS_Eintrag> table = [] {
    FieldTable<TBS_Eintrag> t(PlanFileVersion);
    entryPart(t);
    return t;
  }();
  return table;
}

TBS_Bildungsgang::TBS_Bildungsgang(ObjectNet& net)
    : TBS_SchluesselEintrag(net), bildungsgang_(net), profil_(net) {}

const FieldTable<TBS_Bildungsgang>& TBS_Bildungsgang::Fields() {
  static const FieldTable<TBS_Bildungsgang> table = [] {
    using B = TBS_Bildungsgang;
    FieldTable<B> t(PlanFileVersion);
    // Includes the base fields directly instead of calling entryPart, because this class has no
    // Min and Max.
    t.Include(TCustomSchluessel::Fields());
    // The link members are private, so the table gets lambdas, which may reach them from inside a
    // member function. The auto parameter accepts const entries for writing as well as mutable
    // ones for reading, and the auto& result hands out the link itself, not a copy.
    felder::Link(t, [](auto& b) -> auto& { return b.bildungsgang_; });
    felder::Link(t, [](auto& b) -> auto& { return b.profil_; });
    t.Add<filer::Boolean>(&B::IstSchulversuch);
    t.Add<filer::Date>(&B::Von);
    t.Add<filer::Date>(&B::Bis);
    return t;
  }();
  return table;
}

TBS_Jahrgangsstufe::TBS_Jahrgangsstufe(ObjectNet& net) : TBS_Eintrag(net), bildungsgang_(net) {}

const FieldTable<TBS_Jahrgangsstufe>& TBS_Jahrgangsstufe::Fields() {
  static const FieldTable<TBS_Jahrgangsstufe> table = [] {
    using J = TBS_Jahrgangsstufe;
    FieldTable<J> t(PlanFileVersion);
    entryPart(t);
    felder::Link(t, [](auto& j) -> auto& { return j.bildungsgang_; });
    t.Add<filer::Integer>(&J::Jahrgangsstufe);
    t.Add<filer::Boolean>(&J::IstOberstufe);
    return t;
  }();
  return table;
}

TBS_Unterrichtskategorie::TBS_Unterrichtskategorie(ObjectNet& net)
    : TBS_Eintrag(net), kategorie_(net), jahrgangsstufe_(net), unterrichtsform_(net) {}

const FieldTable<TBS_Unterrichtskategorie>& TBS_Unterrichtskategorie::Fields() {
  static const FieldTable<TBS_Unterrichtskategorie> table = [] {
    using K = TBS_Unterrichtskategorie;
    FieldTable<K> t(PlanFileVersion);
    entryPart(t);
    felder::Link(t, [](auto& k) -> auto& { return k.kategorie_; });
    felder::Link(t, [](auto& k) -> auto& { return k.jahrgangsstufe_; });
    felder::Link(t, [](auto& k) -> auto& { return k.unterrichtsform_; });
    t.Add<filer::Integer>(&K::LfdNr);
    return t;
  }();
  return table;
}

TBS_Unterrichtsfach::TBS_Unterrichtsfach(ObjectNet& net)
    : TBS_Eintrag(net), kategorie_(net), fach_(net) {}

const FieldTable<TBS_Unterrichtsfach>& TBS_Unterrichtsfach::Fields() {
  static const FieldTable<TBS_Unterrichtsfach> table = [] {
    FieldTable<TBS_Unterrichtsfach> t(PlanFileVersion);
    entryPart(t);
    felder::Link(t, [](auto& f) -> auto& { return f.kategorie_; });
    felder::Link(t, [](auto& f) -> auto& { return f.fach_; });
    return t;
  }();
  return table;
}

TDienststellenReduktion::TDienststellenReduktion(ObjectNet& net)
    : TCustomSchluessel(net), stammdatum_(net) {}

TLehrerSchluessel* TDienststellenReduktion::GetStammdatum() const {
  // The link is typed as TNode, so a node of another class yields null here instead of a wrongly
  // typed pointer.
  return dynamic_cast<TLehrerSchluessel*>(stammdatum_.Get());
}

// Defined here because converting the key to TNode needs the complete class, which the header only
// forward-declares.
void TDienststellenReduktion::SetStammdatum(TLehrerSchluessel* key) { stammdatum_.Set(key); }

const FieldTable<TDienststellenReduktion>& TDienststellenReduktion::Fields() {
  static const FieldTable<TDienststellenReduktion> table = [] {
    using D = TDienststellenReduktion;
    FieldTable<D> t(PlanFileVersion);
    t.Include(TCustomSchluessel::Fields());
    felder::Link(t, [](auto& d) -> auto& { return d.stammdatum_; });
    // Goes through the Float codec, while Min and Max, also double fields, use Double.
    t.Add<filer::Float>(&D::Stunden);
    t.Add<filer::Date>(&D::Von);
    t.Add<filer::Date>(&D::Bis);
    return t;
  }();
  return table;
}

// Fields() is static and resolves to the table of the class the body is written in, so each class
// needs its own pair. A TBS_Jahrgangsstufe without it would inherit the pair of TBS_Eintrag and
// lose its link, grade and flag.
#define TESSERA_TABLE_STREAM(T)                                                 \
  void T::LoadFromReader(TReader& reader, int version) {                        \
    Fields().Read(reader, *this, version);                                      \
  }                                                                             \
  void T::SaveToWriter(TWriter& writer) const { Fields().Write(writer, *this); }

TESSERA_TABLE_STREAM(TBS_Eintrag)
TESSERA_TABLE_STREAM(TBS_Bildungsgang)
TESSERA_TABLE_STREAM(TBS_Jahrgangsstufe)
TESSERA_TABLE_STREAM(TBS_Unterrichtskategorie)
TESSERA_TABLE_STREAM(TBS_Unterrichtsfach)
TESSERA_TABLE_STREAM(TDienststellenReduktion)
#undef TESSERA_TABLE_STREAM

template <class T>
void TBS_Schluesselverzeichnis<T>::LoadFromReader(TReader& reader, int version) {
  int32_t count = reader.ReadInteger();
  if (count < 0) throw EReadError(tessera::msg::ReadError);
  // Rejects an implausible count before any entry is created. The product is formed in 64 bits:
  // 500,000,000 entries of at least 10 bytes would make 5,000,000,000, too much for 32 bits.
  reader.CheckAvailable(int64_t{count} * T::Fields().MinBytes(version));
  for (int32_t i = 0; i < count; ++i) {
    // The entry joins the list only once it is fully read. If reading throws, this one is freed,
    // while those added earlier stay in the list.
    auto e = std::make_unique<T>(*net_);
    e->LoadFromReader(reader, version);
    this->Add(std::move(e));
  }
}

template <class T>
void TBS_Schluesselverzeichnis<T>::SaveToWriter(TWriter& writer) {
  writer.WriteInteger(this->Count());
  for (T* e : *this) e->SaveToWriter(writer);
}

// The stream bodies live in this file, so the list classes used elsewhere must be instantiated
// here, after the definitions. A list of a new entry class needs a line here.
template class TBS_Schluesselverzeichnis<TBS_Bildungsgang>;
template class TBS_Schluesselverzeichnis<TBS_Jahrgangsstufe>;
template class TBS_Schluesselverzeichnis<TBS_Unterrichtskategorie>;
template class TBS_Schluesselverzeichnis<TBS_Unterrichtsfach>;
template class TBS_Schluesselverzeichnis<TDienststellenReduktion>;

// The lists take the parameter net, not net_: members are initialised in declaration order, and
// net_ is declared last.
TESTATSchluessel::TESTATSchluessel(ObjectNet& net)
    : Faecherschluessel(net),
      Bildungsgaenge(net),
      Jahrgangsstufen(net),
      Kategorien(net),
      Faecher(net),
      Reduktionen(net),
      Schultypen(net),
      net_(net) {}

TESTATSchluessel::~TESTATSchluessel() {
  // The lists are emptied by hand because their own destructors run only after this body, when the
  // scope has already ended. The order is the reverse of the declaration, so subjects go before
  // the categories they link to, and those before their grade levels and courses.
  BulkFreeScope bulk(net_);
  Schultypen.FreeAll();
  Reduktionen.FreeAll();
  Faecher.FreeAll();
  Kategorien.FreeAll();
  Jahrgangsstufen.FreeAll();
  Bildungsgaenge.FreeAll();
  Faecherschluessel.FreeAll();
}

int TESTATSchluessel::CountEintraege() const {
  // Lists of 100, 20, 60, 80, 150 and 5 entries give 415, whatever Schultypen holds.
  return Faecherschluessel.Count() + Bildungsgaenge.Count() + Jahrgangsstufen.Count() +
         Kategorien.Count() + Faecher.Count() + Reduktionen.Count();
}

TBS_Bildungsgang* TESTATSchluessel::FindBildungsgang(const TSchluesselEintrag* bildungsgang,
                                                     const TSchluesselEintrag* profil) const {
  for (TBS_Bildungsgang* b : Bildungsgaenge)
    if (b->GetBildungsgangSchluessel() == bildungsgang && b->GetProfil() == profil) return b;
  return nullptr;
}

void TESTATSchluessel::LoadFromReader(TReader& reader, int version) {
  Faecherschluessel.LoadFromReader(reader, version);
  Bildungsgaenge.LoadFromReader(reader, version);
  Jahrgangsstufen.LoadFromReader(reader, version);
  Kategorien.LoadFromReader(reader, version);
  Faecher.LoadFromReader(reader, version);
  // Version 79 ends after the subjects, and the last two lists then stay as they were; from 80 on
  // both follow.
  if (version >= 80) {
    Reduktionen.LoadFromReader(reader, version);
    Schultypen.LoadFromReader(reader, version);
  }
}

// Writes all seven lists without a version test, in the order LoadFromReader expects from version
// 80 on. A change of order must be made in both methods.
void TESTATSchluessel::SaveToWriter(TWriter& writer) {
  Faecherschluessel.SaveToWriter(writer);
  Bildungsgaenge.SaveToWriter(writer);
  Jahrgangsstufen.SaveToWriter(writer);
  Kategorien.SaveToWriter(writer);
  Faecher.SaveToWriter(writer);
  Reduktionen.SaveToWriter(writer);
  Schultypen.SaveToWriter(writer);
}

}  // namespace tessera
