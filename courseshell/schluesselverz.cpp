/*
 * Lets key directories be listed and edited as table rows. SchluesselVerzListe maps the lines of
 * the list to directory indexes, and SchluesselVerzZeile builds a line's text through that map.
 * TSchluesselDS holds no copy of the entries: its callbacks read and write the directory by row
 * position, so the directory has to outlive it. Einfuegen and Loeschen change the directory
 * directly and then refresh the record source.
 */
#include "courseshell/schluesselverz.h"

#include "model/schluessel.h"

namespace tessera {

const std::vector<int>& SchluesselVerzListe() {
  using S = TSchluessel;
  static const std::vector<int> lines = {
      S::iBildungsgaenge,      S::iDienststellen,  S::iFachstatus,         S::iFachschwerpunkte,
      S::iFehlgruendeLehrer,   S::iLehrerarten,    S::iLehrbereiche,       S::iSollIstGruende,
      S::iProfile,             S::iRaumarten,      S::iSchulformen,        S::iSchulstellen,
      S::iSchulzweige,         S::iUnterrichtsarten, S::iUnterrichtsformen, S::iUnterrichtskategorien,
      S::iUnterrichtsmerkmale, S::iVertretungslehrerarten, S::iVertretungsqualitaeten};
  return lines;
}

std::string SchluesselVerzZeile(const TSchluessel& s, int line) {
  // at() throws std::out_of_range for a line outside the list; a negative line becomes a huge
  // size_t and throws too.
  const TSchluesselVerzeichnis& dir = s.Verzeichnis(SchluesselVerzListe().at(size_t(line)));
  return dir.Caption + " (" + std::to_string(dir.Count()) + ")";
}

TSchluesselDS::TSchluesselDS(TSchluesselVerzeichnis& dir, bool unterrichtsarten)
    : dir_(dir), unterrichtsarten_(unterrichtsarten) {
  data_.AddField("Kuerzel", TFieldType::ftString).DisplayLabel = "Kürzel";
  data_.AddField("Schluessel", TFieldType::ftString).DisplayLabel = "Schlüssel";
  data_.AddField("Bezeichnung", TFieldType::ftString).DisplayLabel = "Bezeichnung";
  data_.AddField("Farbe", TFieldType::ftInteger).DisplayLabel = "Farbe";
  data_.OnCountRecords = [this](TVirtualData&, int& n) { n = dir_.Count(); };
  data_.OnGetFieldValue = [this](TVirtualData&, int pos, const TField& f, Variant& v) {
    const TSchluesselEintrag* e = dir_[pos];
    switch (f.Index()) {
      case 0: v = GetSchluesselCode(e); break;
      case 1: v = GetSchluesselKuerzel(e); break;
      case 2: v = e->Bezeichnung; break;
      default:
        // An entry without a colour leaves the value as it came in.
        if (auto* c = dynamic_cast<const TFarbSchluesselEintrag*>(e)) v = int64_t{c->Farbe};
    }
  };
  data_.OnSetFieldValue = [this](TVirtualData&, int pos, const TField& f, const Variant& v) {
    TSchluesselEintrag* e = dir_[pos];
    // Any value that is not a string is stored as empty text.
    const auto* s = std::get_if<std::string>(&v);
    const std::string text = s ? *s : std::string();
    // By stored position: the code is the first text, the short name the second.
    switch (f.Index()) {
      case 0: e->Kuerzel = text; break;
      case 1: e->Schluessel = text; break;
      case 2: e->Bezeichnung = text; break;
      default:
        if (auto* c = dynamic_cast<TFarbSchluesselEintrag*>(e))
          if (auto* i = std::get_if<int64_t>(&v)) c->Farbe = static_cast<tessera::TColor>(*i);
    }
  };
  data_.OnInsertRecord = [this](TVirtualData&, int pos) { dir_.Insert(std::min(pos, dir_.Count()), dir_.NewEintrag()); };
  data_.OnDeleteRecord = [this](TVirtualData&, int pos) { dir_.Delete(pos); };
}

bool TSchluesselDS::MitFarbe() const { return dir_.HasFarbEintraege(); }

void TSchluesselDS::Einfuegen(int row) {
  if (!KannAendern(row)) return;
  // With 5 entries, row 2 inserts before the third, while -1 and 7 both append. For lesson kinds
  // KannAendern has already turned -1 away, since it is below 3.
  const int at = row < 0 || row > dir_.Count() ? dir_.Count() : row;
  dir_.Insert(at, dir_.NewEintrag());
  // The change went past the record source, so it has to read the rows again.
  if (data_.Active()) data_.Refresh();
}

bool TSchluesselDS::Loeschen(int row) {
  if (row < 0 || row >= dir_.Count() || !KannAendern(row)) return false;
  dir_.Delete(row);
  if (data_.Active()) data_.Refresh();
  return true;
}

}  // namespace tessera
