/*
 * Turns the lines of an hour table into editable rows of two grids and writes them back as new
 * lines. Laden splits the existing lines between the grids, Vorbesetzen builds rows from the state
 * statistics instead, and Speichern replaces the table's lines with what the grids then hold. The
 * grids code category and form differently, as directory positions in Faecher and as key IDs in
 * Statistik, and Laden, Auswahl and Speichern have to agree on this. The unit in einheit_
 * describes the number texts in Faecher, so SetEinheit changes both together.
 */
#include "courseshell/stundentafelform.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include <fmt/printf.h>

#include "courseshell/stundentafeldauer.h"
#include "foundation/core/decimalcomma.h"
#include "foundation/system/toolbox.h"
#include "model/eigenschaften.h"
#include "model/plan.h"
#include "model/schluesselestat.h"
#include "model/stammdaten_faecher.h"
#include "model/stammdaten_stundentafeln.h"
#include "model/zeitlib.h"

namespace tessera {

namespace {

// Position + 1 of an entry, 0 for none.
int PositionWert(const TSchluesselVerzeichnis& dir, const TSchluesselEintrag* e) {
  return e ? dir.IndexOf(e) + 1 : 0;
}
// Inverse of PositionWert. With three entries, 1 to 3 give the indexes 0 to 2, while 0 and 4 give
// null instead of reading outside the directory.
TSchluesselEintrag* EintragAn(const TSchluesselVerzeichnis& dir, int wert) {
  return wert >= 1 && wert <= dir.Count() ? dir[wert - 1] : nullptr;
}
int IdWert(const TSchluesselEintrag* e) { return e ? e->ID() : -1; }

// Several categories or subjects can share one key, so a value already in the list is skipped and
// its first text stays.
void AddEinmal(std::vector<TAuswahlEintrag>& list, int wert, std::string text) {
  for (const TAuswahlEintrag& a : list)
    if (a.Wert == wert) return;
  list.push_back({wert, std::move(text)});
}

}  // namespace

// The indexes 0, 1, 2 become the units 0, 2, 3; any other index falls back to hours.
// StundentafelEinheitIndex mirrors this, so the two must change together.
int StundentafelEinheit(int index) { return index == 1 ? 2 : index == 2 ? 3 : 0; }
int StundentafelEinheitIndex(int einheit) { return einheit == 2 ? 1 : einheit == 3 ? 2 : 0; }

// Plan and table are kept as references and must outlive the form. The mode is decided once here;
// key lists loaded into the plan later do not switch it.
TStundentafelForm::TStundentafelForm(Plan& plan, TStundentafel& tafel)
    : plan_(plan), tafel_(tafel), statistik_(plan.ESTATSchluessel().CountEintraege() > 0) {
  if (statistik_) bildungsgang_ = plan.ESTATSchluessel().FindBildungsgang(tafel.GetBildungsgang(), tafel.GetProfil());
  einheit_ = tafel.Zeitdauer;
}

std::string TStundentafelForm::Caption() const { return "Stundentafel \"" + tafel_.Kuerzel + "\""; }

std::string TStundentafelForm::Kopf() const {
  auto text = [](const TSchluesselEintrag* e) { return e ? e->Bezeichnung : std::string(); };
  std::string s = ConcatWithSeparator(text(tafel_.GetBildungsgang()), text(tafel_.GetProfil()), ", ");
  if (tafel_.Stufe != 0) s = ConcatWithSeparator(s, "Stufe " + std::to_string(tafel_.Stufe), ", ");
  return s;
}

std::string TStundentafelForm::Kopf2() const {
  if (!bildungsgang_) return "Keine ESTAT-Stundentafel gefunden.";
  const TBS_Bildungsgang& b = *bildungsgang_;
  std::string s;
  // "Gültig" appears as soon as one of the two dates is set; each date then adds its own part, so
  // a period may be open at either end.
  if (b.Von != LeeresDatum || b.Bis != LeeresDatum) s = "Gültig";
  if (b.Von != LeeresDatum) s += " von " + zeitlib::DateToStrLeer(b.Von);
  if (b.Bis != LeeresDatum) s += " bis  " + zeitlib::DateToStrLeer(b.Bis);
  if (b.IstSchulversuch) s += " >>> Schulversuch";
  return s;
}

std::string TStundentafelForm::KopfFaecher() const { return statistik_ ? "Zusatzfächer" : "Fächer"; }

std::string TStundentafelForm::zahl(double x) const { return zeitlib::FloatToSummeStr(plan_.Eigenschaft(), x); }

// Laden has to run first because it clears both grids and takes over the table's unit. If no
// course matches, Vorbesetzen returns at once and the grids stay empty.
void TStundentafelForm::Aktivieren() {
  Laden();
  if (statistik_ && tafel_.EintragCount() == 0) Vorbesetzen();
}

void TStundentafelForm::Laden() {
  einheit_ = tafel_.Zeitdauer;
  Statistik.clear();
  Faecher.clear();
  const TSchluessel& dirs = plan_.SchluesselVerzeichnisse();
  for (int i = 0; i < tafel_.EintragCount(); ++i) {
    const TStundentafelEintrag& e = *tafel_.GetEintrag(i);
    TStundentafelZeile z;
    // A list index of 4 is kept as 5; a subject without an index gives -1 + 1 = 0, the value for
    // none.
    z.Fach = e.GetFach() ? plan_.Faecher().IndexToVariant(e.GetFach()).value_or(-1) + 1 : 0;
    z.Unterrichtsart = PositionWert(dirs.Unterrichtsarten(), e.GetUnterrichtsart());
    z.Soll = zahl(e.Soll);
    z.Differenz = zahl(e.Differenz);
    z.Wertfaktor = zahl(e.Wertfaktor);
    z.Bemerkung = e.Bemerkung;
    z.Lehrbereich = PositionWert(dirs.Lehrbereiche(), e.GetLehrbereich());
    // Only unflagged lines in statistics mode go to the statistics grid. Without that mode every
    // line lands in Faecher, whatever its flag.
    if (statistik_ && !e.Kennzeichen) {
      z.Min = zahl(e.Min);
      z.Max = zahl(e.Max);
      z.Kategorie = IdWert(e.GetUnterrichtskategorie());
      z.Form = IdWert(e.GetUnterrichtsform());
      z.Stundentafelfach = IdWert(e.GetStundentafelfach());
      Statistik.push_back(std::move(z));
    } else {
      z.Kategorie = PositionWert(dirs.Unterrichtskategorien(), e.GetUnterrichtskategorie());
      z.Form = PositionWert(dirs.Unterrichtsformen(), e.GetUnterrichtsform());
      Faecher.push_back(std::move(z));
    }
  }
}

void TStundentafelForm::Vorbesetzen() {
  // Past this check bildungsgang_ is not null, so a grade without a course cannot match below by
  // comparing null with null.
  if (!KannVorbesetzen()) return;
  einheit_ = tafel_.Zeitdauer;
  Statistik.clear();
  Faecher.clear();
  const TESTATSchluessel& estat = plan_.ESTATSchluessel();
  const TSchluessel& dirs = plan_.SchluesselVerzeichnisse();
  const int kurs = PositionWert(dirs.Unterrichtsarten(), dirs.GetUnterrichtsartKurs());
  for (TBS_Jahrgangsstufe* stufe : estat.Jahrgangsstufen) {
    if (stufe->GetBildungsgang() != bildungsgang_ || stufe->Jahrgangsstufe != tafel_.Stufe) continue;
    for (TBS_Unterrichtskategorie* kat : estat.Kategorien) {
      // Grade, category and subject are joined by comparing pointers. The rows therefore follow
      // the order of the categories and, within one, that of the subjects.
      if (kat->GetJahrgangsstufe() != stufe) continue;
      for (TBS_Unterrichtsfach* fach : estat.Faecher) {
        if (fach->GetKategorie() != kat) continue;
        TStundentafelZeile z;
        z.Unterrichtsart = kurs;
        // Starting values for a subject without a key; a key replaces Soll, Min and Max below,
        // with Soll set to the maximum.
        z.Soll = zahl(1.0);
        z.Min = zahl(0);
        z.Max = zahl(0);
        z.Differenz = zahl(0);
        z.Wertfaktor = zahl(1.0);
        // The statistics key is looked up by ID in the plan's own directory, so an ID that the
        // directory does not find is stored as -1.
        z.Kategorie = IdWert(kat->GetKategorieSchluessel()
                                 ? dirs.Unterrichtskategorien().FindByID(kat->GetKategorieSchluessel()->ID())
                                 : nullptr);
        z.Form = IdWert(kat->GetUnterrichtsform()
                            ? dirs.Unterrichtsformen().FindByID(kat->GetUnterrichtsform()->ID())
                            : nullptr);
        if (TSchluesselEintrag* key = fach->GetFachSchluessel()) {
          z.Stundentafelfach = key->ID();
          // Exact comparison: a key "d" does not take the subject "D".
          TFach* f = plan_.Faecher().FindByKuerzel(GetSchluesselCode(key), true);
          // Without a subject of that short name the row keeps 0 here but still carries the key's
          // ID in Stundentafelfach.
          z.Fach = f ? plan_.Faecher().IndexToVariant(f).value_or(-1) + 1 : 0;
          z.Min = zahl(fach->Min);
          z.Max = zahl(fach->Max);
          z.Soll = zahl(fach->Max);
        }
        Statistik.push_back(std::move(z));
      }
    }
  }
}

void TStundentafelForm::SetEinheit(int einheit) {
  // Returning early also keeps the typed texts from being parsed and formatted again when the unit
  // stays the same.
  if (einheit == einheit_) return;
  const TEigenschaft& e = plan_.Eigenschaft();
  for (TStundentafelZeile& z : Faecher) {
    z.Soll = WandleDauerText(e, z.Soll, einheit_, einheit);
    z.Differenz = WandleDauerText(e, z.Differenz, einheit_, einheit);
  }
  // Set only after the loop, because the conversions above need the old unit as their source.
  einheit_ = einheit;
}

// Rebuilds the lines completely instead of updating them. The rows hold values and no pointers
// into the table, so the old lines can be cleared before the new ones are created.
void TStundentafelForm::Speichern() {
  const TSchluessel& dirs = plan_.SchluesselVerzeichnisse();
  auto fach = [this](int wert) {
    return wert >= 1 && wert <= plan_.Faecher().Count() ? plan_.Faecher()[wert - 1] : nullptr;
  };
  auto add = [&](const TStundentafelZeile& z, bool zusatz) {
    auto e = std::make_unique<TStundentafelEintrag>(plan_.Net());
    e->SetFach(fach(z.Fach));
    e->SetUnterrichtsart(EintragAn(dirs.Unterrichtsarten(), z.Unterrichtsart));
    e->Soll = zeitlib::StrToFloatDef0(z.Soll);
    e->Differenz = zeitlib::StrToFloatDef0(z.Differenz);
    // Limits the factor to 0 to 9999: -2 is stored as 0 and 12000 as 9999.
    e->Wertfaktor = std::clamp(zeitlib::StrToFloatDef0(z.Wertfaktor), 0.0, 9999.0);
    e->Bemerkung = z.Bemerkung;
    e->SetLehrbereich(EintragAn(dirs.Lehrbereiche(), z.Lehrbereich));
    // This flag is what Laden reads in statistics mode to send the line back to the same grid.
    e->Kennzeichen = zusatz;
    if (zusatz) {
      e->SetUnterrichtskategorie(EintragAn(dirs.Unterrichtskategorien(), z.Kategorie));
      e->SetUnterrichtsform(EintragAn(dirs.Unterrichtsformen(), z.Form));
    } else {
      e->Min = zeitlib::StrToFloatDef0(z.Min);
      e->Max = zeitlib::StrToFloatDef0(z.Max);
      e->SetUnterrichtskategorie(dirs.Unterrichtskategorien().FindByID(z.Kategorie));
      e->SetUnterrichtsform(dirs.Unterrichtsformen().FindByID(z.Form));
      e->SetStundentafelfach(plan_.ESTATSchluessel().Faecherschluessel.FindByID(z.Stundentafelfach));
    }
    tafel_.AddEintrag(std::move(e));
  };
  tafel_.Zeitdauer = static_cast<uint8_t>(einheit_);
  // Has to come before the first add, or the new lines would be appended to the old ones.
  tafel_.ClearEintraege();
  if (statistik_)
    for (const TStundentafelZeile& z : Statistik) add(z, false);
  for (const TStundentafelZeile& z : Faecher) add(z, true);
}

// The value of each choice must use the same coding as the cell it is for: positions for the first
// three columns in both grids, and for the others positions or IDs depending on the grid.
std::vector<TAuswahlEintrag> TStundentafelForm::Auswahl(TStundentafelSpalte spalte, bool statistik) const {
  const TSchluessel& dirs = plan_.SchluesselVerzeichnisse();
  std::vector<TAuswahlEintrag> list;
  auto positionen = [&list](const TSchluesselVerzeichnis& dir, bool code) {
    for (int i = 0; i < dir.Count(); ++i) list.push_back({i + 1, code ? GetSchluesselCode(dir[i]) : dir[i]->Bezeichnung});
  };
  using S = TStundentafelSpalte;
  switch (spalte) {
    case S::Fach:
      for (int i = 0; i < plan_.Faecher().Count(); ++i) list.push_back({i + 1, plan_.Faecher()[i]->Kuerzel});
      return list;
    case S::Unterrichtsart: positionen(dirs.Unterrichtsarten(), true); return list;
    case S::Lehrbereich: positionen(dirs.Lehrbereiche(), false); return list;
    default: break;
  }
  // In the subjects grid the Stundentafelfach column matches neither case and gets an empty list.
  if (!statistik) {
    if (spalte == S::Kategorie) positionen(dirs.Unterrichtskategorien(), false);
    if (spalte == S::Form) positionen(dirs.Unterrichtsformen(), false);
    return list;
  }
  if (!bildungsgang_) return list;
  const TESTATSchluessel& estat = plan_.ESTATSchluessel();
  for (TBS_Unterrichtskategorie* kat : estat.Kategorien) {
    const TBS_Jahrgangsstufe* stufe = kat->GetJahrgangsstufe();
    // Offers only keys used by the table's own course and grade, not the whole directory.
    if (!stufe || stufe->GetBildungsgang() != bildungsgang_ || stufe->Jahrgangsstufe != tafel_.Stufe) continue;
    if (spalte == S::Kategorie)
      if (const TSchluesselEintrag* k = kat->GetKategorieSchluessel()) AddEinmal(list, k->ID(), k->Bezeichnung);
    if (spalte == S::Form)
      if (const TSchluesselEintrag* k = kat->GetUnterrichtsform()) AddEinmal(list, k->ID(), k->Bezeichnung);
    if (spalte == S::Stundentafelfach)
      for (TBS_Unterrichtsfach* fach : estat.Faecher)
        if (fach->GetKategorie() == kat)
          if (const TSchluesselEintrag* k = fach->GetFachSchluessel()) AddEinmal(list, k->ID(), GetSchluesselCode(k));
  }
  return list;
}

// The member pointer picks the column, so one function serves Soll and Differenz of either grid.
std::string TStundentafelForm::Summe(const std::vector<TStundentafelZeile>& rows,
                                     std::string TStundentafelZeile::*cell) {
  double sum = 0;
  for (const TStundentafelZeile& z : rows) sum += zeitlib::StrToFloatDef0(z.*cell);
  // Removes binary remainders before printing: 0.1 + 0.2 becomes exactly the double nearest to
  // 0.3. A sum of 1.75 is then printed as "1.750" before the comma and the trailing zeros are
  // dealt with.
  sum = std::round(sum * 1000) / 1000;
  return zeitlib::TrimNachkommaNullen(WithDecimalComma(fmt::sprintf("%.3f", sum)));
}

}  // namespace tessera
