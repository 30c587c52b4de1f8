/*
 * Moves students' subject choices between the model and the rows of the choice dialog, and applies
 * changes to whole groups of students. Choices are turned into rows, edited or filled from a
 * subject combination, checked by the plan's script and written back by rebuilding the student's
 * list. Mode 2 splits the rows into LK (kind 2) and GK (kind 1); in other modes the gk list
 * carries all rows and the lk list is unused. Reading and saving share one visibility rule, so
 * choices the dialog cannot show survive a save.
 */
#include "courseplanning/schuelerdialoge.h"

#include <algorithm>
#include <memory>

#include "courseplanning/fachwahlscript.h"
#include "foundation/core/text.h"
#include "model/plan.h"
#include "model/plandaten.h"
#include "model/schluessel.h"
#include "model/stammdaten.h"
#include "model/stammdaten_faecher.h"
#include "model/stammdaten_klassen.h"

namespace tessera {

// FachwahlZeilen and SaveKurswahlen must both go by this rule. If they differed, a choice that was
// not shown would be deleted on saving, or a shown one would be kept and added a second time.
bool IsKurswahlImDialog(const TKurswahl& wahl, int kursmodus) {
  if (kursmodus != 2) return true;
  const int art = wahl.GetKursart();
  return art == 1 || art == 2;
}

std::vector<TFachwahlZeileDaten> FachwahlZeilen(const TSchueler& schueler, int kursmodus, bool lk) {
  std::vector<TFachwahlZeileDaten> out;
  for (const TKurswahl* w : schueler.Kurswahlen) {
    if (!IsKurswahlImDialog(*w, kursmodus)) continue;
    // In mode 2 a visible choice belongs to exactly one of the two calls, lk true or lk false. In
    // other modes the lk call yields no rows, so nothing appears twice.
    if (kursmodus == 2 && (w->GetKursart() == 2) != lk) continue;
    if (kursmodus != 2 && lk) continue;
    TFachwahlZeileDaten z;
    z.Fach = w->GetFach();
    z.Kursnummer = w->Kursnummer;
    z.Fachstatus = w->GetFachstatus();
    z.Unterrichtsart = w->GetUnterrichtsart();
    // The row carries both the displayed course label and the choice's own features, because
    // SaveKurswahlen needs the latter when the column was read-only.
    z.Merkmale = w->GetKursbezeichnung();
    z.EigeneMerkmale = w->Merkmale;
    z.Schwerpunkt = w->GetFachschwerpunkt();
    out.push_back(std::move(z));
  }
  return out;
}

const TSpalten<TFachwahlSpalte, TFachwahlZeileDaten>& GewaehlteFachSpalten() {
  using S = TFachwahlSpalte;
  using Z = TFachwahlZeileDaten;
  // A negative course number shows as a blank cell, while 0 is shown as a number.
  static const TSpalten<S, Z> spalten = {
      {S::Fach, "Fach", 60, [](const Z& z) { return z.Fach ? z.Fach->Kuerzel : std::string(); }},
      {S::KursNr, "KursNr", 55,
       [](const Z& z) { return z.Kursnummer < 0 ? std::string() : std::to_string(z.Kursnummer); },
       TAusrichtung::Links, true},
      {S::Unterrichtsart, "Unterrichtsart", 90},
      {S::Fachstatus, "Fachstatus", 80},
      {S::Merkmale, "Merkmale", 0, [](const Z& z) { return z.Merkmale; }, TAusrichtung::Links, true},
      {S::Schwerpunkt, "Schwerpunkt"},
  };
  return spalten;
}

const TSpalten<TFachwahlSpalte, TFach>& VerfuegbareFachSpalten() {
  using S = TFachwahlSpalte;
  static const TSpalten<S, TFach> spalten = {
      {S::Fach, "Fach", 0, [](const TFach& f) { return f.Kuerzel; }},
      {S::Fachstatus, "Fachstatus", 0, [](const TFach& f) { return GetSchluesselCode(f.GetFachstatus()); }},
  };
  return spalten;
}

TFachwahlZeileDaten NeueFachwahlZeile(TFach* fach) {
  TFachwahlZeileDaten z;
  z.Fach = fach;
  z.Fachstatus = fach ? fach->GetFachstatus() : nullptr;
  return z;
}

void SaveKurswahlen(TSchueler& schueler, int kursmodus, bool merkmaleReadOnly,
                    const std::vector<TFachwahlZeileDaten>& lk,
                    const std::vector<TFachwahlZeileDaten>& gk) {
  TKurswahlen& wahlen = schueler.Kurswahlen;
  // The choices the grids do not show stay, after the rebuilt ones.
  std::vector<std::unique_ptr<TKurswahl>> unsichtbar;
  // Walking backwards keeps the indexes valid while choices are extracted, and inserting at the
  // front restores their original order. This has to happen before FreeAll, which would destroy
  // them with the rest.
  for (int i = wahlen.Count() - 1; i >= 0; --i)
    if (!IsKurswahlImDialog(*wahlen[i], kursmodus)) unsichtbar.insert(unsichtbar.begin(), wahlen.Extract(i));
  wahlen.FreeAll();
  auto add = [&](const TFachwahlZeileDaten& z, int code) {
    TKurswahl* w = wahlen.AddNew();
    w->SetFach(z.Fach);
    // In mode 2 the list a row stands in decides its kind. Otherwise the row's own Unterrichtsart
    // wins, and code 0 only serves rows without one, such as newly added subjects.
    if (kursmodus == 2 || !z.Unterrichtsart)
      w->SetKursart(code);
    else
      w->SetUnterrichtsart(z.Unterrichtsart);
    w->Kursnummer = z.Kursnummer;
    w->SetFachstatus(z.Fachstatus);
    // With a read-only column the cell holds the derived label, and saving that would overwrite
    // the student's own features with it.
    w->Merkmale = merkmaleReadOnly ? z.EigeneMerkmale : z.Merkmale;
    w->SetFachschwerpunkt(z.Schwerpunkt);
  };
  if (kursmodus == 2)
    for (const TFachwahlZeileDaten& z : lk) add(z, 2);
  for (const TFachwahlZeileDaten& z : gk) add(z, kursmodus == 2 ? 1 : 0);
  for (auto& w : unsichtbar) wahlen.Add(std::move(w));
}

// Replaces both lists, even when the combination is empty. Outside mode 2 the subjects of kind 0
// land in gk, matching what FachwahlZeilen and SaveKurswahlen expect.
void FachkombinationZeilen(const TFachkombination& kombi, int kursmodus,
                           std::vector<TFachwahlZeileDaten>& lk,
                           std::vector<TFachwahlZeileDaten>& gk) {
  lk.clear();
  gk.clear();
  auto fill = [&](std::vector<TFachwahlZeileDaten>& rows, int kind) {
    for (int i = 0; i < kombi.FachCount(kind); ++i)
      if (TFach* f = kombi.GetFach(i, kind)) rows.push_back(NeueFachwahlZeile(f));
  };
  if (kursmodus == 2) {
    fill(lk, 2);
    fill(gk, 1);
  } else {
    fill(gk, 0);
  }
}

std::string FachwahlPruefText(TKlasse& klasse, const std::vector<TFachwahlZeileDaten>& lk,
                              const std::vector<TFachwahlZeileDaten>& gk) {
  const Plan& plan = klasse.GetPlan();
  auto zeilen = [&](const std::vector<TFachwahlZeileDaten>& rows) {
    std::vector<TFachwahlZeile> out;
    // The check works with places in the plan's lists instead of pointers; a row without status
    // passes -1.
    for (const TFachwahlZeileDaten& z : rows)
      out.push_back({plan.Faecher().IndexOf(z.Fach),
                     z.Fachstatus ? plan.SchluesselVerzeichnisse().Fachstatus().IndexOf(z.Fachstatus) : -1});
    return out;
  };
  std::string key, message;
  const bool lkgk = klasse.Kursmodus == 2;
  bool gelaufen = false;
  // In mode 2 the rows go in as LK and GK and the plain list stays empty; in other modes it is the
  // reverse, with gk as the plain list.
  PruefeDialogFachwahl(klasse, lkgk ? zeilen(lk) : std::vector<TFachwahlZeile>{},
                       lkgk ? zeilen(gk) : std::vector<TFachwahlZeile>{}, message, key, klasse.GetStufe(),
                       lkgk ? std::vector<TFachwahlZeile>{} : zeilen(gk), &gelaufen);
  // A check that did not run has covered nothing.
  if (!gelaufen) {
    // The reasons are tried from the simplest to the most general: no subjects at all, then no
    // script for this level, then any other cause.
    if (lk.empty() && gk.empty()) return fachwahlpruefung::KeineFaecher;
    if (GetFachwahlSkriptName(plan, klasse.GetStufe()).empty()) return fachwahlpruefung::KeinSkript;
    return fachwahlpruefung::NichtGelaufen;
  }
  std::string text;
  if (!key.empty()) text = "Schlüssel : " + key + "\n";
  // At this point the check did run, so an empty message means that no category is missing.
  return text + (message.empty() ? "Alle Kategorien abgedeckt." : message);
}

// Fills the lists of the other mode too, so that a combination can still be read after a change of
// mode. In mode 2, LK subjects A and B with GK subject C store A, B, C under kind 0, A and B under
// 2, and C under 1. In other modes the plain subjects are stored under both 0 and 1, and kind 2
// stays empty.
void SaveFachkombination(TFachkombination& kombi, int mode, const std::vector<TFach*>& plain,
                         const std::vector<TFach*>& lk, const std::vector<TFach*>& gk) {
  for (int kind = 0; kind < 3; ++kind) kombi.ClearFaecher(kind);
  auto add = [&](const std::vector<TFach*>& faecher, int kind) {
    for (TFach* f : faecher) kombi.AddFach(f, kind);
  };
  if (mode == 2) {
    add(lk, 0);
    add(gk, 0);
    add(lk, 2);
    add(gk, 1);
  } else {
    add(plain, 0);
    add(plain, 1);
  }
}

void Mehrfachzuweisung(const std::vector<TSchueler*>& schueler, TFach* fach,
                       TVeranstaltung* kurs, TSchluesselEintrag* status, int kindCode) {
  // A given course overrides the passed subject, so the choice and its course cannot disagree.
  // Without either, no student is changed.
  if (kurs) fach = kurs->GetFach();
  if (!fach) return;
  for (TSchueler* s : schueler) {
    // An existing choice of the subject is changed rather than joined by a second one. Its status
    // is overwritten in any case, also with null.
    TKurswahl* w = s->Kurswahlen.FindByFach(fach);
    if (!w) {
      w = s->Kurswahlen.AddNew();
      w->SetFach(fach);
    }
    w->SetFachstatus(status);
    if (kurs) {
      w->SetKursart(kurs->GetUnterrichtsartCode());
      w->SetKursnummer(kurs->Kursnummer);
    } else {
      w->SetKursart(kindCode);
      // Assigning only a subject takes the student out of a course chosen earlier for it.
      w->ClearKurs();
    }
  }
}

// A null filter lets everyone pass; with both set, a student must meet both.
std::vector<TSchueler*> GefilterteSchueler(const TKlasse& klasse, const TFach* fach,
                                           TVeranstaltung* kurs) {
  std::vector<TSchueler*> out;
  for (TSchueler* s : klasse.Schueler) {
    if (fach && !s->Kurswahlen.FindByFach(fach)) continue;
    if (kurs && !s->Kurswahlen.HasVeranstaltung(kurs)) continue;
    out.push_back(s);
  }
  return out;
}

void SchuelerVersetzen(const std::vector<TSchueler*>& schueler, TKlasse* ziel, bool loeschen) {
  for (TSchueler* s : schueler) {
    TKlasse* alt = s->GetKlasse();
    // Deleting takes precedence and ignores the target; the student is not touched after the
    // removal.
    if (loeschen) {
      alt->Schueler.Remove(s);
      continue;
    }
    if (!ziel || ziel == alt) continue;
    // The course records are shared between calls and GetLKAnzahl is not handed the student, so
    // they are filled for this student just before it. Clearing them on both sides keeps one
    // student's courses out of the next one's count.
    ClearKursRecs();
    AddSchuelerKursRecsGeordnet(*s);
    const int lk = GetLKAnzahl(ziel->GetPlan(), ziel->GetStufe());
    ClearKursRecs();
    s->Versetzen(ziel, lk);
  }
}

std::string VersetzenZeile(const TSchueler& schueler) {
  std::string text = schueler.GetName();
  if (!schueler.Zusatz.empty()) text += ", " + schueler.Zusatz;
  return text;
}

std::string SchuelerSortKey(const TSchueler& s, TSchuelerSortierung feld) {
  switch (feld) {
    case TSchuelerSortierung::Namen: return s.GetName();
    case TSchuelerSortierung::Vornamen: return s.Vorname;
    // The name after the # orders students with equal values: ID 12 gives "12#Arndt", and a
    // negative ID gives "#Arndt".
    case TSchuelerSortierung::ID: return (s.ID < 0 ? std::string() : std::to_string(s.ID)) + "#" + s.GetName();
    case TSchuelerSortierung::SchulNr: return s.SchulNr + "#" + s.GetName();
    case TSchuelerSortierung::Tutor: return GetKuerzelText(s.GetTutor()) + "#" + s.GetName();
  }
  return {};
}

void SchuelerSortieren(TSchuelerliste& liste, TSchuelerSortierung feld, bool abwaerts) {
  // Names sort by collation, as the master data do: "Ärger" beside "Arndt", "de Vries" by D.
  const auto mode = liste.GetKlasse().GetPlan().Optionen.GrossKleinschreibung ? text::Case::Sensitive
                                                                              : text::Case::Insensitive;
  liste.Sort([&](const TSchueler& a, const TSchueler& b) {
    const int cmp = text::compareNames(SchuelerSortKey(a, feld), SchuelerSortKey(b, feld), mode);
    // Both directions compare strictly, so equal keys count as neither before nor after each
    // other; a sort predicate that returned true for equal keys would be invalid.
    return abwaerts ? cmp > 0 : cmp < 0;
  });
}

}  // namespace tessera
