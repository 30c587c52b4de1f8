/*
 * Collects the plan's data as rows ESTAT1 to ESTAT8 in memory and then writes them as
 * semicolon-separated lines in Windows-1252. Erzeugen runs the steps in a fixed order: estat1
 * numbers the timetable lines, estat234 and estat8 refer to those numbers, and estat3Anzahl
 * finally adds counts to the ESTAT1 rows. Incomplete master data leads to warnings in the status
 * window and not to an abort. A cancel while the rows are built ends with -1 before the file is
 * saved. Some steps store ids in the plan itself.
 */
#include "exchange/estatexport.h"

#include <algorithm>
#include <map>
#include <set>

#include <fmt/printf.h>

#include "exchange/statistikdatei.h"
#include "exchange/statusfenster.h"
#include "exchange/zahltext.h"
#include "foundation/core/dates.h"
#include "foundation/system/toolbox.h"
#include "model/bloecke.h"
#include "model/elementhilfen.h"
#include "model/plan.h"
#include "model/plandaten.h"
#include "model/schluesselestat.h"
#include "model/stammdaten_faecher.h"
#include "model/stammdaten_klassen.h"
#include "model/stammdaten_lehrer.h"
#include "model/stammdaten_stundentafeln.h"
#include "model/zeitlib.h"

namespace tessera {

namespace {

using namespace zeitlib;
using TESTATZeile = std::vector<std::string>;

constexpr const char* ESTATExportBanner = "*** ASD-BW Spezifikation vom 03.2.2006 > 23:10 ***";

// Keys without a number of their own are identified by their negated node ID: Nummer 12 gives
// "12", while Nummer -1 with node ID 345 gives "-345". A missing key gives an empty field.
std::string estatId(const TCustomSchluessel* e) {
  if (!e) return {};
  return std::to_string(e->Nummer == -1 ? -e->TNode::ID() : e->Nummer);
}
// An ID of -1 is not filtered here; callers that must leave out such records test for it first.
std::string stammId(const TStammdatum* s) { return s ? std::to_string(s->ID) : std::string(); }
std::string lessonId(const TNode& n) { return std::to_string(-n.ID()); }
std::string estatDatum(TDateTime d) { return d == LeeresDatum ? std::string() : dates::DateText(d); }

// Lives for one run and borrows the plan, the window and the row list. Rows are remembered by
// index because appending to the vector can move them; the indices hold as long as rows are
// appended and not inserted or removed.
class TESTATSchreiber {
 public:
  TESTATSchreiber(Plan& p, TStatusFenster& f, std::vector<TESTATZeile>& out)
      : p_(p), s_(p.ESTATSchluessel()), k_(p.SchluesselVerzeichnisse()), f_(f), out_(out) {}

  bool abgebrochen() {
    // Messages are pumped on every 256th call, often enough for the cancel button to work without
    // slowing the loops. The counter is unsigned, so its overflow is harmless.
    if (++pumpen_ % 256 == 0) Services().Pump();
    return f_.Abgebrochen();
  }
  void warnung(const std::string& text) { f_.Zeile("[Warnung] " + text, false); }
  void zaehlen(int n, const char* code) { f_.Zeile(fmt::sprintf("%d %s-Zeilen erzeugt.", n, code)); }

  // Gives warnings and changes nothing; incomplete lines are still handled by the later steps
  // under their own conditions.
  void pruefen() {
    for (TStundentafel* t : p_.Stundentafeln()) {
      if (!t->GetBildungsgang() || !t->GetProfil())
        warnung(fmt::sprintf("Stundentafel \"%s\" unvollständig (Bildungsgang, Profil müssen "
                             "angegeben sein).", t->Kuerzel));
      const bool mitBildungsgang = s_.FindBildungsgang(t->GetBildungsgang(), t->GetProfil());
      for (TStundentafelEintrag* l : t->Eintraege) {
        TFach* fach = l->GetFach();
        if (fach && fach->ID == -1)
          warnung(fmt::sprintf("Stundentafel \"%s\": Fach \"%s\" hat keine ID.", t->Kuerzel, fach->Kuerzel));
        // Lines without a subject ID or a known Bildungsgang get no ESTAT1 row either, so missing
        // details in them are not reported.
        if (!fach || fach->ID == -1 || !mitBildungsgang) continue;
        if (!l->GetUnterrichtskategorie() || !l->GetUnterrichtsform() || !l->GetLehrbereich())
          warnung(fmt::sprintf("Stundentafel \"%s\": %s\"%s\" unvollständig (Fach, "
                               "Unterrichtskategorie, Unterrichtsform, Lehrbereich müssen "
                               "angegeben sein).",
                               t->Kuerzel, l->Kennzeichen ? "Zusatzfächer Zeile " : "Zeile ",
                               fach->Kuerzel));
      }
    }
    for (TKlasse* c : p_.Klassen())
      if (c->ID != -1 && (!c->GetStundentafel() || !c->GetSchulstelle()))
        warnung(fmt::sprintf("\"%s\" unvollständig (Stundentafel und Schulstelle müssen angegeben sein).",
                             c->Kuerzel));
  }

  // The grade level and category of the line (rule E1, 2).
  void stufeUndKategorie(TBS_Bildungsgang* b, TStundentafel& t, TStundentafelEintrag& l,
                         TBS_Jahrgangsstufe*& stufe, TBS_Unterrichtskategorie*& kat) {
    // The search goes on past a matching grade level that has no fitting category. If none has
    // one, `stufe` keeps the last matching level and `kat` is null, which leaves the category
    // field empty.
    stufe = nullptr;
    kat = nullptr;
    for (TBS_Jahrgangsstufe* j : s_.Jahrgangsstufen) {
      if (j->GetBildungsgang() != b || j->Jahrgangsstufe != t.Stufe) continue;
      stufe = j;
      if ((kat = kategorie(j, l))) return;
    }
  }
  TBS_Unterrichtskategorie* kategorie(TBS_Jahrgangsstufe* j, TStundentafelEintrag& l) {
    TSchluesselEintrag* statFach = l.GetStundentafelfach();
    for (TBS_Unterrichtskategorie* c : s_.Kategorien) {
      if (c->GetJahrgangsstufe() != j || c->GetKategorieSchluessel() != l.GetUnterrichtskategorie())
        continue;
      // Without a Stundentafelfach, grade level and category key decide alone, provided the
      // directory holds subjects at all. With one, the category must also contain that subject.
      if (!statFach) {
        if (s_.Faecher.Count() > 0) return c;
        continue;
      }
      for (TBS_Unterrichtsfach* u : s_.Faecher)
        if (u->GetKategorie() == c && u->GetFachSchluessel() == statFach) return c;
    }
    return nullptr;
  }

  bool estat1() {
    int n = 0;
    int k = 0;
    for (int ci = 0; ci < p_.Klassen().Count(); ++ci) {
      TKlasse* c = p_.Klassen()[ci];
      TStundentafel* t = c->GetStundentafel();
      // Classes without an ID or a Stundentafel produce no rows.
      if (c->ID == -1 || !t) continue;
      TBS_Bildungsgang* b = s_.FindBildungsgang(t->GetBildungsgang(), t->GetProfil());
      std::set<int64_t> schluessel;
      int zusatz = 0;
      for (TStundentafelEintrag* l : t->Eintraege) {
        if (abgebrochen()) return false;
        TFach* fach = l->GetFach();
        if (!fach || fach->ID == -1 || !b) continue;
        ++k;
        // The numbers run on across classes and start at -2, since -1 stands for a line without an
        // ID.
        const int zeilenId = -(k + 1);
        // With a shared table this field ends up holding the number given for the last class, so
        // estat8 looks in zeilenIds_ first.
        l->ID = zeilenId;
        // Classes sharing the table keep their own number of the line.
        zeilenIds_[{c, l}] = zeilenId;
        TBS_Jahrgangsstufe* stufe = nullptr;
        TBS_Unterrichtskategorie* kat = nullptr;
        stufeUndKategorie(b, *t, *l, stufe, kat);
        // Packs class, category and form into one number: class index 4, category index 2 and form
        // index 3 give 2003004. The parts stay distinct while class and form indices are below
        // 1000.
        const int64_t key = ci + 1000000LL * k_.Unterrichtskategorien().IndexOf(l->GetUnterrichtskategorie()) +
                            1000LL * k_.Unterrichtsformen().IndexOf(l->GetUnterrichtsform());
        std::string zKey, zNr;
        // Regular lines register their key. An additional line without an earlier regular line of
        // the same key gets the negated key, such as -2003004, and a running number within the
        // class. The order of the table's lines therefore matters.
        if (!l->Kennzeichen) {
          schluessel.insert(key);
        } else if (!schluessel.count(key)) {
          zKey = std::to_string(-key);
          zNr = std::to_string(++zusatz);
        }
        // Later steps read this row by position: 1 is the class, 3 the line number and 11 the
        // subject. Moving a field means changing estat1Zeile and estat3Anzahl too.
        out_.push_back({"ESTAT1", stammId(c), estatId(b), std::to_string(zeilenId),
                        estatId(l->GetStundentafelfach()), estatId(kat), estatId(l->GetUnterrichtsform()),
                        estatId(l->GetUnterrichtskategorie()), estatId(stufe), estatId(l->GetLehrbereich()),
                        fach->Kuerzel, stammId(fach), FormatHoechstens(l->Soll, 1), zKey, zNr});
        estat1_.push_back(out_.size() - 1);
        ++n;
        if (l->Soll > 0 && !HasStammdatumElement(fach, c))
          warnung(fmt::sprintf("\"%s\" hat keine Veranstaltung für das Stundentafel-Fach \"%s\".",
                               c->Kuerzel, fach->Kuerzel));
      }
    }
    zaehlen(n, "ESTAT1");
    return true;
  }

  // The first row for the class and subject wins if the table lists the subject more than once. An
  // empty result means there is no such line.
  std::string estat1Zeile(TKlasse* c, TFach* fach) const {
    const std::string cid = stammId(c), fid = stammId(fach);
    for (size_t i : estat1_)
      if (out_[i][1] == cid && out_[i][11] == fid) return out_[i][3];
    return {};
  }

  // Lessons not held in all weeks count by their share: 40 weeks with a factor of 1/2 give 20.
  int wochen(TVeranstaltung& e) {
    const double w = p_.Eigenschaft().Wochenanzahl;
    if (e.IsAlleWochen()) return static_cast<int>(RundeGerade(w));
    return static_cast<int>(RundeGerade(BruchToFloat(e.GetKlassenFaktor()) * w));
  }

  bool estat234() {
    int n2 = 0, n3 = 0, n4 = 0;
    // Both sets span all classes. A lesson shared by two classes gets an ESTAT2 and an ESTAT3 row
    // for each, but one ESTAT4 row per teacher.
    std::set<std::pair<std::string, int32_t>> e3, e4;
    for (TKlasse* c : p_.Klassen()) {
      if (c->ID == -1) continue;
      std::map<std::string, int> labels;
      std::vector<TVeranstaltung*> vorher;
      int i = 0;
      const int count = c->VeranstaltungCount();
      for (int x = 0; x < count; ++x) {
        if (abgebrochen()) return false;
        auto* e = c->Elemente.GetNodeAs<TVeranstaltung>(x);
        if (!e || !e->GetFach()) continue;
        // Position and label count advance before the ID checks below, so skipped lessons leave
        // gaps. The third lesson of class "10A", being the second labelled "MA", is named
        // "10A_MA_3" with count 2.
        ++i;
        const std::string label = e->GetKursKuerzel();
        const int o = ++labels[label];
        TFach* fach = e->GetFach();
        TLehrer* lehrer = e->GetLehrer();
        vorher.push_back(e);
        if (fach->ID == -1 || !lehrer || lehrer->ID == -1) continue;
        TVeranstaltung* partner = nullptr;
        // Lessons of one block with the same label are treated as one course. If A and B are such
        // a pair, A gets the ESTAT2 row, B gets none, and the ESTAT4 rows of both teachers refer
        // to A.
        if (TBlock* b = e->GetBlock())
          for (TVeranstaltung* q : vorher)
            if (q != e && q->GetBlock() == b && q->GetKursKuerzel() == label) {
              partner = q;
              break;
            }
        if (!partner) {
          out_.push_back({"ESTAT2", lessonId(*e), estatId(c->GetSchulstelle()),
                          c->Kuerzel + "_" + label + "_" + std::to_string(i), std::to_string(o),
                          std::to_string(wochen(*e)),
                          FormatHoechstens(DauerToStunden(p_.Eigenschaft(), e->WochenDauer), 1),
                          stammId(fach), stammId(c), stammId(lehrer), label});
          ++n2;
          if (e3.insert({stammId(c), e->ID()}).second) {
            std::string zeile = estat1Zeile(c, fach);
            // The ESTAT3 row is written even so, with an empty line number.
            if (zeile.empty())
              warnung(fmt::sprintf("Veranstaltung \"%s\": Fach \"%s\" hat keinen entsprechenden "
                                   "Stundentafeleintrag.", e->GetText(), label));
            ++n3;
            out_.push_back({"ESTAT3", std::to_string(-n3), stammId(c), lessonId(*e), zeile, stammId(fach)});
            estat3_.push_back(out_.size() - 1);
          }
        }
        TVeranstaltung* ziel = partner ? partner : e;
        if (e4.insert({stammId(lehrer), ziel->ID()}).second) {
          ++n4;
          out_.push_back({"ESTAT4", std::to_string(-n4), stammId(lehrer), lessonId(*ziel)});
        }
      }
    }
    zaehlen(n2, "ESTAT2");
    zaehlen(n3, "ESTAT3");
    zaehlen(n4, "ESTAT4");
    return true;
  }

  // Entries without id get one below every stored id, kept in the plan.
  int32_t eintragId(TLehrerSollEintrag& e, bool& geaendert) {
    if (e.ID != -1) return e.ID;
    // The plan is scanned once for its smallest ID, and each new one goes one lower: after a
    // stored -5 come -6 and -7. Without negative IDs below -1 the first is -2, because -1 means no
    // ID.
    if (!zaehlerBereit_) {
      zaehler_ = -1;
      for (TLehrer* l : p_.Lehrer())
        for (TLehrerSollEintrag* x : l->SollEintraege) zaehler_ = std::min(zaehler_, x->ID);
      zaehlerBereit_ = true;
    }
    e.ID = --zaehler_;
    geaendert = true;
    return e.ID;
  }

  bool estat56(bool& geaendert) {
    int n5 = 0, n6 = 0;
    for (TLehrer* l : p_.Lehrer())
      for (TLehrerSollEintrag* e : l->SollEintraege) {
        if (abgebrochen()) return false;
        TLehrerSchluessel* key = e->GetSchluessel();
        if (!key) continue;
        const std::string typ = key->GetTypKuerzel();
        // Other key types are left out before eintragId is called, so they get no ID and do not
        // mark the plan as changed.
        if (typ != "-" && typ != "#") continue;
        const std::string id = std::to_string(eintragId(*e, geaendert));
        if (typ == "-") {
          // The cast is unchecked: the entry must hold a TDienststellenReduktion or null here.
          auto* dr = static_cast<TDienststellenReduktion*>(e->GetDienststellenReduktion());
          out_.push_back({"ESTAT5", id, stammId(l),
                          std::to_string(key->IDExtern != -1 ? key->IDExtern : -key->TNode::ID()),
                          estatId(e->GetReduktionsgrund()), FormatHoechstens(e->Stunden, 2),
                          e->IstDienststellenReduktion ? "1" : "0", estatId(e->GetSchulzweig()),
                          estatDatum(e->Von), estatDatum(e->Bis),
                          dr ? std::to_string(dr->Nummer) : std::string(), estatId(e->GetSchultyp())});
          ++n5;
        } else {
          // Unlike in ESTAT5, an external number is written less 1000, so 1012 becomes 12. Without
          // one, both use the negated node ID.
          out_.push_back({"ESTAT6", id, stammId(l), GetSchluesselKuerzel(e->GetDienststelle()),
                          std::to_string(key->IDExtern != -1 ? key->IDExtern - 1000 : -key->TNode::ID()),
                          e->IstImport ? "1" : "0", estatDatum(e->Von), estatDatum(e->Bis),
                          FormatHoechstens(e->Stunden, 1)});
          ++n6;
        }
      }
    zaehlen(n5, "ESTAT5");
    zaehlen(n6, "ESTAT6");
    return true;
  }

  bool estat7() {
    int n = 0;
    for (TKlasse* c : p_.Klassen()) {
      if (abgebrochen()) return false;
      // Only classes that have an ID and a master class are linked; the row number is a negative
      // count.
      if (c->ID == -1 || !c->GetMasterKlasse()) continue;
      ++n;
      out_.push_back({"ESTAT7", std::to_string(-n), stammId(c), stammId(c->GetMasterKlasse())});
    }
    zaehlen(n, "ESTAT7");
    return true;
  }

  bool estat8() {
    int n = 0;
    for (TKlasse* c : p_.Klassen()) {
      TStundentafel* t = c->GetStundentafel();
      if (c->ID == -1 || !t) continue;
      for (TSchueler* s : c->Schueler) {
        // Collects the line numbers used by one student; a repeated number gives a warning, but
        // the row is still written.
        std::set<int32_t> ids;
        for (TKurswahl* w : s->Kurswahlen) {
          if (abgebrochen()) return false;
          TFach* fach = w->GetFach();
          const std::string fk = fach ? fach->Kuerzel : std::string();
          // A choice outside the class's table has no line to refer to, so it is reported and
          // dropped.
          if (!fach || !t->HasFach(fach)) {
            warnung(fmt::sprintf("\"%s\": Fach \"%s\" ist nicht in der Stundentafel des Jahrgangs "
                                 "\"%s\" enthalten.", s->GetName(), fk, c->Kuerzel));
            continue;
          }
          TESTATZeile z{"ESTAT8", std::to_string(s->ID), stammId(fach),
                        w->Kursnummer < 0 ? std::string() : std::to_string(w->Kursnummer)};
          // If no entry is found, the row ends after the course number, one field shorter than the
          // others.
          TStundentafelEintrag* l = t->FindEintrag(fach, "");
          if (l) {
            // The number given for this very class comes first. The fallback serves lines that
            // estat1 did not number; an ID of -1 becomes an empty field.
            auto it = zeilenIds_.find({c, l});
            const int32_t id = it != zeilenIds_.end() ? it->second : l->ID;
            z.push_back(id == -1 ? std::string() : std::to_string(id));
            const std::string name = "\"" + s->GetName() + "\"";
            if (!c->FindVeranstaltungByFach(fach))
              warnung(fmt::sprintf("%s: Für Fach \"%s\" ist kein Kurs in \"%s\" vorhanden.", name, fk, c->Kuerzel));
            if (l->Soll == 0)
              warnung(fmt::sprintf("%s: Fach \"%s\" hat einen 0-Stunden Stundentafel-Eintrag.", name, fk));
            if (id == -1)
              warnung(fmt::sprintf("%s: Fach \"%s\" hat keine Stundentafel-Eintrag-ID.", name, fk));
            else if (!ids.insert(id).second)
              warnung(fmt::sprintf("%s: Fach \"%s\" doppelt.", name, fk));
          }
          out_.push_back(std::move(z));
          ++n;
        }
      }
    }
    zaehlen(n, "ESTAT8");
    return true;
  }

  // Appends to each ESTAT1 row the number of ESTAT3 rows with the same line number and subject, so
  // two lessons on line -2 add "2". It must run after estat234, which creates those rows.
  void estat3Anzahl() {
    for (size_t i : estat1_) {
      int n = 0;
      for (size_t j : estat3_)
        if (out_[j][4] == out_[i][3] && out_[j][5] == out_[i][11]) ++n;
      out_[i].push_back(std::to_string(n));
    }
  }

 private:
  Plan& p_;
  TESTATSchluessel& s_;
  TSchluessel& k_;
  TStatusFenster& f_;
  std::vector<TESTATZeile>& out_;
  // Indices into out_ of the ESTAT1 and ESTAT3 rows, kept for the lookups by class, line and
  // subject.
  std::vector<size_t> estat1_, estat3_;
  // The line number by class and table line, filled by estat1 and read by estat8.
  std::map<std::pair<TKlasse*, TStundentafelEintrag*>, int32_t> zeilenIds_;
  int32_t zaehler_ = -1;
  bool zaehlerBereit_ = false;
  unsigned pumpen_ = 0;
};

}  // namespace

TESTATExportModule::TESTATExportModule(Plan& plan) : plan_(plan) {}

void TESTATExportModule::StatusFensterUserAbort(bool& abort) { FrageExportUnterbrechen(abort); }

bool TESTATExportModule::Erzeugen(TStatusFenster& f) {
  // The rows of an earlier run are cleared, so the module can be used again.
  Zeilen.clear();
  TESTATSchreiber s(plan_, f, Zeilen);
  f.Zeile(ESTATExportBanner);
  // Each step first asks the window whether to go on, and the && chain stops at the first refusal
  // or cancel. Seven steps here and two in Export make up the 9 given to the window, so a new step
  // must change that number too.
  auto schritt = [&](auto&& g) { return f.Schritt() && g(); };
  return schritt([&] { s.pruefen(); return true; }) && schritt([&] { return s.estat1(); }) &&
         schritt([&] { return s.estat234(); }) &&
         schritt([&] { return s.estat56(PlanGeaendert); }) && schritt([&] { return s.estat7(); }) &&
         schritt([&] { return s.estat8(); }) && schritt([&] { s.estat3Anzahl(); return true; });
}

int TESTATExportModule::Export(const std::string& fileName) {
  TStatusFenster f(ExportFensterEinstellungen("E-Stat-Daten für Kestrel exportieren", fileName, 9,
                                              &StatusFensterUserAbort));
  if (!Erzeugen(f) || !f.Schritt()) return -1;
  TStatistikDatei datei(TZeichensatz::Windows1252);
  for (const TESTATZeile& z : Zeilen) {
    std::string line;
    for (const std::string& v : z) AddField(line, v, ';');
    datei.Element(z[0] + " " + (z.size() > 1 ? z[1] : std::string()));
    datei.Feld(z[0], line);
    datei.Ende();
  }
  // Saving comes after all rows have been added, so a row that raises an error stops the export
  // before this call.
  datei.Speichern(fileName);
  if (!f.Schritt()) return -1;
  f.Fertig(9);
  return 0;
}

int ExportESTAT(Plan& plan, const std::string& fileName, bool* planGeaendert) {
  TESTATExportModule m(plan);
  int r = m.Export(fileName);
  // Reported after a cancel as well, because IDs given by estat56 stay in the plan even when no
  // file is written.
  if (planGeaendert) *planGeaendert = m.PlanGeaendert;
  return r;
}

}  // namespace tessera
