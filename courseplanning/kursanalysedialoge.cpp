/*
 * Gathers what the course-analysis dialogs show, reading a plan and returning plain values:
 * counters, warning lines, column tables, entry lists and finished cell texts. For the overlap
 * views, SchnittmengeEintraege builds entries for subjects or courses, and PasstZuEintrag decides
 * whether a student matches one; the result list and the matrix cells both rest on that test. For
 * the student-by-block view, captions and rows are built separately and must agree on the column
 * order. Results hold raw pointers into the plan, so they are usable only while the plan's objects
 * exist.
 */
#include "courseplanning/kursanalysedialoge.h"

#include <algorithm>
#include <fmt/printf.h>

#include "courseplanning/bloeckefenster.h"
#include "courseplanning/fachwahlscript.h"
#include "courseplanning/kursanalyse.h"
#include "foundation/core/text.h"
#include "model/bloecke.h"
#include "model/elementhilfen.h"
#include "model/namentabellen.h"
#include "model/plan.h"
#include "model/plandaten.h"
#include "model/stammdaten_faecher.h"
#include "model/stammdaten_klassen.h"
#include "model/stammdaten_lehrer.h"
#include "model/zeitlib.h"

namespace tessera {

// With a class, the counters are for that class alone; with null, the plan-wide variants are used.
TDiagnoseZahlen DiagnoseZahlen(Plan& plan, TKlasse* j) {
  TDiagnoseZahlen z;
  z.KeinKurs = j ? CountWahlOhneKurs(*j) : CountWahlOhneKursAlle(plan);
  z.ZuvieleFaecher = j ? CountZuVieleWahlen(*j) : CountZuVieleWahlenAlle(plan);
  z.NichtVerteilt = j ? CountNichtVerteilt(*j) : CountNichtVerteiltAlle(plan);
  // Takes the null class itself, so no plan-wide variant is needed; the same goes for
  // CountKurseAusserhalbRahmen below.
  z.NichtGeblockt = CountUngeblockteKurse(plan, j);
  z.UmwahlUeberschneidung = j ? CountSchuelerKonflikte(*j) : CountSchuelerKonflikteAlle(plan);
  z.AnzahlUeberschritten = CountKurseAusserhalbRahmen(plan, j);
  return z;
}

namespace {

// Course mode 2 stores choices as kind 1 or 2, other modes as kind 0, so each class is asked only
// for the kinds its mode uses. One choice in one class is enough.
bool wirdFuerFachwahlVerwendet(Plan& plan, const TFach& fach) {
  for (TKlasse* k : plan.Klassen()) {
    if (k->Kursmodus == 2) {
      if (fach.CountKurswahlen(k, 1) > 0 || fach.CountKurswahlen(k, 2) > 0) return true;
    } else if (fach.CountKurswahlen(k, 0) > 0) {
      return true;
    }
  }
  return false;
}

std::string warnung(const std::string& text) { return "[Warnung]\t" + text; }

}  // namespace

// Messages come out in a fixed order: the plan-wide hint, then classes, then subjects, each group
// in plan order. A class or subject can yield more than one line.
std::vector<std::string> PruefenMeldungen(Plan& plan) {
  std::vector<std::string> out;
  bool oberstufe = false, klassen = false;
  for (TKlasse* k : plan.Klassen()) {
    klassen = true;
    oberstufe = oberstufe || k->IsOberstufe();
  }
  // A plan without classes gets no hint here; the warning needs at least one class and no
  // upper-school class among them.
  if (klassen && !oberstufe)
    out.push_back(warnung("Jahrgänge bzw. Klassen vorhanden, aber keine Oberstufe (\"Stufe\" 11, 12, 13) angegeben."));
  for (TKlasse* k : plan.Klassen()) {
    // Course mode and script matter only once there are students, so an empty class yields no
    // warnings.
    if (k->Schueler.Empty()) continue;
    if (k->Kursmodus == 0)
      out.push_back(warnung(fmt::sprintf("Jahrgang \"%s\" hat Schüler, aber falschen Kursmodus.", k->GetName())));
    // Only the class's own grade level runs a script for its students.
    if (k->IsOberstufe() && GetFachwahlSkriptName(plan, k->Stufe).empty())
      out.push_back(warnung(fmt::sprintf(
          "Oberstufenjahrgang \"%s\" hat Schüler, aber kein Fachwahlskript (siehe \"Optionen|Fachwahl\").",
          k->GetName())));
  }
  for (TFach* f : plan.Faecher()) {
    if (f->Kategorie == 0 && wirdFuerFachwahlVerwendet(plan, *f))
      out.push_back(warnung(
          fmt::sprintf("Fach \"%s\" wird für Schülerfachwahl verwendet, aber hat keine Kategorie.", f->GetName())));
    // Kinds are told apart by the case of the short name (upper for LK, lower for GK), so two
    // subjects differing only in case would produce the same entry texts. The last argument keeps
    // the subject from finding itself.
    if (TFach* other = plan.Faecher().FindByKuerzel(f->Kuerzel, false, f))
      out.push_back(warnung(fmt::sprintf("Fach \"%s\" entspricht bis auf Gross-/Kleinschreibung dem Fach \"%s\", "
                                         "d.h. keine LK/GK-Unterscheidung möglich.",
                                         f->Kuerzel, other->Kuerzel)));
  }
  return out;
}

int CountFachwahlenFuerEintrag(TFach& fach, const std::string& eintrag) {
  TKlasse* j = fach.GetPlan().GetJahrgang();
  if (!j) return 0;
  if (j->Kursmodus != 2) return fach.CountKurswahlen(j, 0);
  // For a subject "Ma", the entry "ma" equals the lower-case form and counts kind 1, while "MA"
  // counts kind 2. Any other text also falls to kind 2.
  return fach.CountKurswahlen(j, eintrag != text::lowerCase(fach.Kuerzel) ? 2 : 1);
}

// Subjects are listed only if someone in the current year group chose them; courses are listed by
// kind, even with no students. Without a current year group the list is empty.
std::vector<TSchnittEintrag> SchnittmengeEintraege(Plan& plan, bool nurFaecher) {
  std::vector<TSchnittEintrag> out;
  TKlasse* j = plan.GetJahrgang();
  if (!j) return out;
  if (nurFaecher) {
    for (TFach* f : plan.Faecher()) {
      if (j->Kursmodus == 2) {
        // Counted by the kind each entry stands for, not by its text.
        if (f->CountKurswahlen(j, 2) > 0) out.push_back({text::upperCase(f->Kuerzel), f, nullptr, 2});
        if (f->CountKurswahlen(j, 1) > 0) out.push_back({text::lowerCase(f->Kuerzel), f, nullptr, 1});
      } else if (f->CountKurswahlen(j, 0) > 0) {
        // Without an LK/GK split the case of the short name carries no meaning, so the subject's
        // name is shown and the kind is 0.
        out.push_back({f->GetName(), f, nullptr, 0});
      }
    }
  } else {
    for (TVeranstaltung* v : KurseDesJahrgangs(*j)) {
      if (!v->GetFach()) continue;
      const int code = v->GetUnterrichtsartCode();
      // The course kind must suit the mode: plain courses for mode 1, GK and LK for mode 2. In any
      // other mode no course passes, so the list stays empty.
      const bool passt = (j->Kursmodus == 1 && code == 0) || (j->Kursmodus == 2 && (code == 1 || code == 2));
      if (passt) out.push_back({v->GetKursKuerzel(), v->GetFach(), v, code});
    }
  }
  // The stable sort keeps the LK entry, added first, ahead of the GK entry of the same subject
  // when their texts compare equal.
  std::stable_sort(out.begin(), out.end(), [](const TSchnittEintrag& a, const TSchnittEintrag& b) {
    return text::compareNames(a.Text, b.Text) < 0;
  });
  return out;
}

// A course reports its own student count, whatever the year group; a subject counts the choices of
// its kind within the year group.
int SchnittEintragSchueler(const TSchnittEintrag& e, TKlasse* j) {
  if (e.Kurs) return e.Kurs->GetSchuelerAnzahl();
  return e.Fach ? e.Fach->CountKurswahlen(j, e.Kursart) : 0;
}

const TSpalten<TSchnittListeSpalte, TSchnittListenZeile>& SchnittListeSpalten() {
  using S = TSchnittListeSpalte;
  using Z = TSchnittListenZeile;
  // Built once on first call and kept, so the returned reference stays valid. The row holds its
  // entry by reference, so the entry list must outlive the rows shown.
  static const TSpalten<S, Z> spalten = {
      {S::Name, "Name", 90, [](const Z& z) { return namen::TruncateText(z.Eintrag.Text, 100); }},
      {S::Schueler, "Schüler", 55,
       [](const Z& z) { return std::to_string(SchnittEintragSchueler(z.Eintrag, z.Jahrgang)); },
       TAusrichtung::Rechts},
      {S::Fachbezeichnung, "Fachbezeichnung", 150,
       [](const Z& z) {
         return namen::TruncateText(z.Eintrag.Fach ? z.Eintrag.Fach->GetLangname() : std::string(), 100);
       }},
      {S::Klassen, "Klassen", 0,
       [](const Z& z) {
         return namen::TruncateText(z.Eintrag.Kurs ? GetElementKlassenText(z.Eintrag.Kurs) : std::string(),
                                    100);
       }},
  };
  return spalten;
}

const TSpalten<TSchnittErgebnisSpalte, TSchueler>& SchnittErgebnisSpalten() {
  using S = TSchnittErgebnisSpalte;
  static const TSpalten<S, TSchueler> spalten = {
      {S::Name, "Name", 200, [](const TSchueler& s) { return namen::TruncateText(s.GetName(), 200); }},
      {S::SchulNr, "SchulNr.", 0, [](const TSchueler& s) { return namen::TruncateText(s.SchulNr, 100); }},
      {S::Klasse, "Klasse", 0,
       [](const TSchueler& s) {
         return namen::TruncateText(s.GetKlasse() ? s.GetKlasse()->GetName() : std::string(), 100);
       }},
  };
  return spalten;
}

const TSpalten<TSchnittMatrixSpalte, TSchnittEintrag>& SchnittMatrixSpalten(bool nurFaecher) {
  using S = TSchnittMatrixSpalte;
  // This lambda hides the namespace of the same name for the rest of the function.
  auto text = [](const TSchnittEintrag& e) { return e.Text; };
  static const TSpalten<S, TSchnittEintrag> kurse = {{S::Eintrag, "Kurse", 90, text}};
  static const TSpalten<S, TSchnittEintrag> faecher = {{S::Eintrag, "Fächer", 90, text}};
  return nurFaecher ? faecher : kurse;
}

// A course entry needs that very course among the student's choices. A subject entry compares the
// kind only in course mode 2; otherwise, or without a year group, any choice of the subject
// matches.
bool PasstZuEintrag(TSchueler& s, const TSchnittEintrag& e, TKlasse* j) {
  if (e.Kurs) return s.Kurswahlen.HasVeranstaltung(e.Kurs);
  if (!e.Fach) return false;
  if (j && j->Kursmodus == 2) return s.Kurswahlen.FindByFachKursart(e.Fach, e.Kursart) != nullptr;
  return s.Kurswahlen.FindByFach(e.Fach) != nullptr;
}

namespace {

// The comparison is exact and case-sensitive, which keeps "MA" and "ma" apart as different picks.
bool istGewaehlt(const std::vector<std::string>& gewaehlt, const std::string& text) {
  return std::find(gewaehlt.begin(), gewaehlt.end(), text) != gewaehlt.end();
}

}  // namespace

std::vector<TSchueler*> SchnittmengeErgebnis(const std::vector<TSchnittEintrag>& eintraege,
                                             const std::vector<std::string>& gewaehlt,
                                             const std::vector<TKlasse*>& klassen, TKlasse* j) {
  std::vector<const TSchnittEintrag*> pruefen;
  for (const TSchnittEintrag& e : eintraege)
    if (istGewaehlt(gewaehlt, e.Text)) pruefen.push_back(&e);
  std::vector<TSchueler*> out;
  // Needed because all_of over an empty list is true: without this return, every student of the
  // classes would land in the result.
  if (pruefen.empty()) return out;
  for (TKlasse* k : klassen)
    for (TSchueler* s : k->Schueler) {
      // Each student once: two students of one name both stay.
      if (std::find(out.begin(), out.end(), s) != out.end()) continue;
      if (std::all_of(pruefen.begin(), pruefen.end(), [&](const TSchnittEintrag* e) { return PasstZuEintrag(*s, *e, j); }))
        out.push_back(s);
    }
  std::stable_sort(out.begin(), out.end(), [](TSchueler* a, TSchueler* b) {
    return text::compareNames(a->GetName(), b->GetName()) < 0;
  });
  return out;
}

// Walks the entries rather than the picks, so the title follows the list's sorting. Entries that
// share a text appear once, and picks without an entry are dropped.
std::string SchnittmengeTitel(const std::vector<TSchnittEintrag>& eintraege, const std::vector<std::string>& gewaehlt) {
  std::vector<std::string> teile;
  for (const TSchnittEintrag& e : eintraege)
    if (istGewaehlt(gewaehlt, e.Text) && !istGewaehlt(teile, e.Text)) teile.push_back(e.Text);
  std::string out;
  for (const std::string& t : teile) out += (out.empty() ? "" : ", ") + t;
  return out;
}

// A subject without a year group brings no classes; empty class slots of a course are skipped.
std::vector<TKlasse*> SchnittEintragKlassen(const TSchnittEintrag& e, TKlasse* j) {
  std::vector<TKlasse*> out;
  if (!e.Kurs) {
    if (j) out.push_back(j);
    return out;
  }
  for (int32_t i = 0; i < e.Kurs->GetKlassenCount(); ++i)
    if (TKlasse* k = e.Kurs->GetKlasse(i)) out.push_back(k);
  return out;
}

// Names stand in the order of the year group's student list, unsorted. Swapping row and column
// gives the same text.
std::string SchnittmengeZelle(TKlasse* j, const TSchnittEintrag& zeile, const TSchnittEintrag& spalte,
                              bool diagonale) {
  std::string out;
  if (diagonale || !j) return out;
  for (TSchueler* s : j->Schueler)
    if (PasstZuEintrag(*s, zeile, j) && PasstZuEintrag(*s, spalte, j)) out += (out.empty() ? "" : "\n") + s->GetName();
  return out;
}

// The number of columns here is also the offset of the first block column in schuelerBlockSpalte,
// so a column added here moves the blocks along with it.
const TSpalten<TSchuelerBlockSpalte, TSchueler>& SchuelerBlockFesteSpalten() {
  using S = TSchuelerBlockSpalte;
  static const TSpalten<S, TSchueler> spalten = {
      {S::Name, "Name", 0, [](const TSchueler& s) { return s.GetName(); }},
      {S::ID, "ID", 0, [](const TSchueler& s) { return zeitlib::IntToStrNichtNegativ(s.ID); }},
      {S::SchulNr, "SchulNr.", 0, [](const TSchueler& s) { return s.SchulNr; }},
      {S::Tutor, "Tutor", 0, [](const TSchueler& s) { return GetKuerzelText(s.GetTutor()); }},
      {S::Schluessel, "Schl.", 0, [](const TSchueler& s) { return s.Schluessel; }},
  };
  return spalten;
}

// Block captions follow the order of BloeckeDesJahrgangs, which must match the positions
// schuelerBlockSpalte computes, or course texts would stand under the wrong block.
std::vector<std::string> SchuelerBlockSpalten(const TKlasse& j) {
  std::vector<std::string> out;
  for (const auto& s : SchuelerBlockFesteSpalten()) out.emplace_back(s.Caption);
  for (TBlock* b : BloeckeDesJahrgangs(j)) out.push_back(b->GetName());
  return out;
}

namespace {

// The grid column of a course's block, -1 when the block is not one of the year group's shown.
int schuelerBlockSpalte(const TKlasse& j, TBlock* block) {
  if (!block) return -1;
  const int art = block->Blockart;
  // The block kind is checked first, so GetBloecke is asked for kinds up to 2 only; a larger kind
  // counts as not found.
  const int platz = art <= 2 ? j.GetBloecke(art).IndexOfNode(block) : -1;
  if (platz < 0) return -1;
  const bool lkgk = j.GetBlockmodus() == 2;
  // In block mode 2 only kinds 1 and 2 have columns, in other modes only kind 0. A block of the
  // wrong group is refused even if the year group has it.
  if (lkgk != (art != 0)) return -1;
  // Blocks of kind 2 come first, then those of kind 1. With five fixed columns and three blocks of
  // kind 2, the kind 1 block at place 1 gets column 5 + 1 + 3 = 9.
  return int(SchuelerBlockFesteSpalten().size()) + platz + (art == 1 ? j.GetBloecke(2).Count() : 0);
}

}  // namespace

std::vector<std::vector<std::string>> SchuelerBlockZeilen(TKlasse& j) {
  std::vector<std::vector<std::string>> out;
  const size_t bloecke = BloeckeDesJahrgangs(j).size();
  // Cells follow the block mode, as the columns do.
  const bool lkgk = j.GetBlockmodus() == 2;
  for (TSchueler* s : j.Schueler) {
    std::vector<std::string> zeile = SpaltenWerte(SchuelerBlockFesteSpalten(), *s);
    // Appends one empty cell per block, so each row is as long as the caption list even for a
    // student without courses.
    zeile.resize(zeile.size() + bloecke);
    for (TKurswahl* w : s->Kurswahlen) {
      std::vector<TVeranstaltung*> kurse;
      // A choice is looked up once per block kind, so in block mode 2 it can fill one cell among
      // the kind 2 blocks and another among the kind 1 blocks.
      for (int art : lkgk ? std::vector<int>{2, 1} : std::vector<int>{0})
        if (TVeranstaltung* v = w->FindVeranstaltungInBlockart(art)) kurse.push_back(v);
      for (TVeranstaltung* v : kurse) {
        const int c = schuelerBlockSpalte(j, v->GetBlock());
        // A course without a block, or in a block not shown for this year group, leaves no trace
        // in the row.
        if (c < 0) continue;
        std::string& zelle = zeile[size_t(c)];
        // Two courses in one block are a clash: both show.
        zelle += (zelle.empty() ? "" : ", ") + w->GetKursText();
      }
    }
    out.push_back(std::move(zeile));
  }
  return out;
}

}  // namespace tessera
