/*
 * Decrypts a package into a private folder, loads its XML and merges the tables into a plan.
 * Import obtains the passphrase, runs gpg and loads the document; ImportDokument then takes plan
 * and window from ImportAufKopie and calls the table methods of one TLUSDLauf in order. Later
 * tables look up what earlier ones created, so keys come before classes, classes before students,
 * and courses before whatever is assigned to them. Rows find their entry by external id, short
 * name or course number; a match is updated, a miss creates an entry or skips the row.
 */
#include "exchange/lusdimport.h"

#include <fmt/printf.h>

#include "exchange/meldungen.h"
#include "exchange/statusfenster.h"
#include "exchange/xmldaten.h"
#include "exchange/zahltext.h"
#include "foundation/basalt/basaltstrings.h"
#include "foundation/core/text.h"
#include "model/bloecke.h"
#include "model/namentabellen.h"
#include "model/plan.h"
#include "model/plandaten.h"
#include "model/plandatenoperationen.h"
#include "model/stammdaten_faecher.h"
#include "model/stammdaten_klassen.h"
#include "model/stammdaten_lehrer.h"
#include "model/stammdaten_perioden.h"
#include "model/stammdaten_raeume.h"
#include "model/stammdatenindex.h"
#include "model/zeitlib.h"

namespace tessera {

namespace {

using namespace zeitlib;

constexpr const char* LUSDImportBanner = "*** LUSD-Import gemäß LUSD-Spezifikation vom 12. Juni 2007 *** ";

// One table: its rows, and the reading of their fields by the four kinds.
struct TLUSDTabelle {
  std::string name;
  // The name shown in messages, which is the package and not the decrypted file.
  std::string datei;
  std::vector<pugi::xml_node> rows;
  int zeile = 0;  // the row being read, from 1

  // A missing table and one without rows look the same; the importers then return without a count
  // line, leaving the plan's entries as they are.
  bool Vorhanden() const { return !rows.empty(); }

  xml::TFundstelle stelle(const char* feld) const { return {datei, name, zeile, feld}; }
  // For text of blanks alone find_first_not_of returns npos, and that case must be caught before
  // the substr. " 12 " gives a = 1 and b = 2, hence "12".
  static std::string trim(std::string s) {
    size_t a = s.find_first_not_of(" \t\r\n");
    size_t b = s.find_last_not_of(" \t\r\n");
    return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
  }
  // A missing element reads as empty text, so callers cannot tell it from an empty one. Unlike the
  // other three readers it does not trim.
  std::string Text(const pugi::xml_node& row, const char* feld) const {
    pugi::xml_node n = xml::Kind(row, feld);
    return n ? xml::Text(n) : std::string();
  }
  // A missing element counts as 0, while text that is present but no integer is a conversion error
  // naming file, table, row and field. The row number comes from zeile, so that must be set before
  // reading.
  int Ganzzahl(const pugi::xml_node& row, const char* feld) const {
    pugi::xml_node n = xml::Kind(row, feld);
    if (!n) return 0;
    std::string t = trim(xml::Text(n));
    int v = 0;
    if (!xml::AlsGanzzahl(t, v)) xml::Konvertierungsfehler(stelle(feld), t, msg::KeineGanzeZahl);
    return v;
  }
  // Same rule as for integers: missing is 0, unreadable is an error.
  double Zahl(const pugi::xml_node& row, const char* feld) const {
    pugi::xml_node n = xml::Kind(row, feld);
    if (!n) return 0;
    std::string t = trim(xml::Text(n));
    double v = 0;
    if (!xml::AlsZahl(t, v)) xml::Konvertierungsfehler(stelle(feld), t, msg::KeineZahl);
    return v;
  }
  // A missing element means true. Otherwise the first letter decides, in either case: "true" and
  // "Yes" are true, "false" and "no" are false, while "1", "0" or an empty element is a conversion
  // error.
  bool Wahrheitswert(const pugi::xml_node& row, const char* feld) const {
    pugi::xml_node n = xml::Kind(row, feld);
    if (!n) return true;
    std::string t = trim(xml::Text(n));
    // toupper is undefined for negative values, which a plain char can hold for bytes above 127,
    // hence the cast to unsigned char.
    char c = t.empty() ? '\0' : static_cast<char>(std::toupper(static_cast<unsigned char>(t[0])));
    if (c == 'T' || c == 'Y') return true;
    if (c == 'F' || c == 'N') return false;
    xml::Konvertierungsfehler(stelle(feld), t, "kein Wahrheitswert (true/false)");
  }
};

// The state of one import run. It holds references to plan, keys and window and a node handle into
// the document, so all of them must outlive it.
class TLUSDLauf {
 public:
  // `datei` is the package the messages name, not the private file it was decrypted into.
  TLUSDLauf(Plan& p, TXmlDatei& doc, const std::string& datei, TStatusFenster& fenster,
            size_t freibetrag)
      : p_(p), k_(p.SchluesselVerzeichnisse()), root_(doc.Wurzel()), datei_(datei),
        fenster_(fenster), speicher_(doc.Bytes(), freibetrag) {}

  // Collects the rows afresh on each call, so one table can be read more than once for different
  // targets, as StufeSemester is for both its columns.
  TLUSDTabelle Tabelle(const char* name) const {
    TLUSDTabelle t{name, datei_, xml::Kinder(root_, name)};
    return t;
  }

  // n is the number of rows in the table, including those an importer passed over; neu counts the
  // entries created.
  void Zaehlzeile(const std::string& label, int n, int neu) {
    if (neu > 0)
      fenster_.Zeile(fmt::sprintf("Die Tabelle \"%s\" mit %d Einträgen importiert (%d davon NEU).",
                                  label, n, neu));
    else
      fenster_.Zeile(fmt::sprintf("Die Tabelle \"%s\" mit %d Einträgen importiert.", label, n));
  }

  // Each row in turn, with the row number set for the conversion errors.
  template <class F>
  int Zeilen(TLUSDTabelle& t, F&& f) {
    // The callback returns 1 when it created an entry and 0 otherwise, so the sum is the number of
    // new ones.
    int neu = 0;
    for (size_t i = 0; i < t.rows.size(); ++i) {
      t.zeile = static_cast<int>(i) + 1;
      // Tested before each row, so a package that exceeds the memory allowance ends with an error
      // naming the row reached instead of growing further.
      if (speicher_.Ueberschritten())
        throw EConvertError(speicher_.Ablehnung(datei_, t.name, t.zeile));
      neu += f(t.rows[i]);
    }
    return neu;
  }

  void ImportExportDaten() {
    TLUSDTabelle t = Tabelle("ImportExportDaten");
    if (!t.Vorhanden()) return;
    // Only the first row is read, outside Zeilen, so the row number for a conversion error is set
    // by hand.
    t.zeile = 1;
    p_.Eigenschaft().UVID = t.Ganzzahl(t.rows[0], "UVID");
  }

  // Rules K and KA.
  void Schluessel(const char* tabelle, const char* schluesselFeld, const char* textFeld,
                  TSchluesselVerzeichnis& dir, bool kursart) {
    TLUSDTabelle t = Tabelle(tabelle);
    if (!t.Vorhanden()) return;
    int neu = Zeilen(t, [&](const pugi::xml_node& row) {
      std::string wert = t.Text(row, schluesselFeld);
      // For course kinds "G" is looked up as "GK" and "L" as "LK"; other values are looked up
      // unchanged. A new entry made from "G" thus gets the Schluessel "GK" but keeps the Kuerzel
      // "G".
      std::string suche = wert;
      if (kursart && wert == "G") suche = "GK";
      if (kursart && wert == "L") suche = "LK";
      int n = 0;
      TSchluesselEintrag* e = dir.FindKuerzel(suche);
      if (!e) {
        e = dir.Append();
        // Under the mapped name, so that the next import finds the entry again.
        e->Schluessel = suche;
        n = 1;
      }
      // Runs for found entries too, so the package's wording replaces the one in the plan.
      e->Kuerzel = wert;
      e->Bezeichnung = t.Text(row, textFeld);
      return n;
    });
    Zaehlzeile(dir.Caption + " <- " + tabelle, static_cast<int>(t.rows.size()), neu);
  }

  void Frequenz() {
    TLUSDTabelle t = Tabelle("Frequenz");
    if (!t.Vorhanden()) return;
    // Built once before the loop. New periods are added through the index and not directly to the
    // list, so that a later row with the same name can find them.
    TStammdatenIndexListe<TPeriode> index(p_.Perioden());
    int neu = Zeilen(t, [&](const pugi::xml_node& row) {
      std::string k = t.Text(row, "Kuerzel");
      int n = 0;
      TPeriode* per = index.FindByKuerzel(k);
      if (!per) {
        per = index.AddNew(k);
        n = 1;
      }
      per->Langname = t.Text(row, "Langtext");
      return n;
    });
    Zaehlzeile("Perioden <- Frequenz", static_cast<int>(t.rows.size()), neu);
  }

  void Raum() {
    TLUSDTabelle t = Tabelle("Raum");
    if (!t.Vorhanden()) return;
    // A package may name thousands of rooms: each row looks its room up in a map.
    TStammdatenIndexListe<TRaum> index(p_.Raeume());
    int neu = Zeilen(t, [&](const pugi::xml_node& row) {
      std::string k = t.Text(row, "Kuerzel");
      // "NN" is the export's mark for a lesson without a room. The row creates nothing, though it
      // still counts in the total.
      if (k == "NN") return 0;
      int n = 0;
      TRaum* r = index.FindByKuerzel(k);
      if (!r) {
        r = index.AddNew(k);
        n = 1;
      }
      r->Langname = t.Text(row, "Bezeichnung");
      return n;
    });
    Zaehlzeile("Raum", static_cast<int>(t.rows.size()), neu);
  }

  void Fach() {
    TLUSDTabelle t = Tabelle("Fach");
    if (!t.Vorhanden()) return;
    int neu = Zeilen(t, [&](const pugi::xml_node& row) {
      int id = t.Ganzzahl(row, "HkmFachID");
      int n = 0;
      // Matched by external id, not by name, so a subject renamed in the package updates its entry
      // instead of creating a second one.
      TFach* f = p_.Faecher().FindByIDExtern(id);
      if (!f) {
        f = p_.Faecher().AddNew();
        f->IDExtern = id;
        n = 1;
      }
      f->Kuerzel = t.Text(row, "FachKuerzel");
      f->Schluessel = t.Text(row, "HkmFachKuerzel");
      f->Langname = t.Text(row, "FachBezeichnung");
      return n;
    });
    Zaehlzeile("Fach", static_cast<int>(t.rows.size()), neu);
  }

  // Finds or creates. An entry that already exists is returned untouched; typ and langname apply
  // to a new one only.
  TLehrerSchluessel* Lehrerschluessel(const char* kuerzel, int typ, const char* langname) {
    TLehrerSchluessel* s = p_.LehrerSchluessel().FindByKuerzel(kuerzel, false);
    if (s) return s;
    s = p_.LehrerSchluessel().AddNew();
    s->Kuerzel = kuerzel;
    s->Typ = typ;
    s->Langname = langname;
    return s;
  }

  void Lehrer() {
    TLUSDTabelle t = Tabelle("Lehrer");
    if (!t.Vorhanden()) return;
    // The three keys are fetched before the rows because each teacher's target entries refer to
    // them.
    TLehrerSchluessel* p = Lehrerschluessel("P", namen::ParseSchluesselTypZeichen("P"), "");
    TLehrerSchluessel* an = Lehrerschluessel("AN", 0, "SummeAnrechnungen");
    TLehrerSchluessel* ab = Lehrerschluessel("AB", 0, "SummeAbordnungen");
    int neu = Zeilen(t, [&](const pugi::xml_node& row) {
      int id = t.Ganzzahl(row, "LehrerID");
      int n = 0;
      TLehrer* l = p_.Lehrer().FindByIDExtern(id);
      if (!l) {
        l = p_.Lehrer().AddNew();
        l->IDExtern = id;
        n = 1;
      }
      l->Kuerzel = t.Text(row, "LehrerKuerzel");
      l->Nachname = t.Text(row, "Nachname");
      l->Vorname = t.Text(row, "Vorname");
      struct Soll { const char* feld; TLehrerSchluessel* key; const char* bemerkung; };
      const Soll soll[] = {{"SummeAnrechnungen", an, "LUSD: SummeAnrechnungen"},
                           {"SummeAbordnungen", ab, "LUSD: SummeAbordnungen"},
                           {"Sollstunden", p, "LUSD: SollStunden"}};
      // Each teacher ends up with one entry per key. It is searched by the key's short name first,
      // so a repeated import overwrites the hours instead of adding a further entry. A field
      // missing from the row gives an entry of 0 hours.
      for (const Soll& s : soll) {
        double h = t.Zahl(row, s.feld);
        TLehrerSollEintrag* e = l->FindSollEintragByKuerzel(s.key->Kuerzel);
        // Ownership passes to the teacher; the returned pointer is used only to fill the entry in.
        if (!e) e = l->AddSollEintrag(std::make_unique<TLehrerSollEintrag>(p_.Net()));
        e->Stunden = h;
        e->SetSchluessel(s.key);
        e->Bemerkung = s.bemerkung;
      }
      return n;
    });
    Zaehlzeile("Lehrer", static_cast<int>(t.rows.size()), neu);
  }

  void Klasse() {
    TLUSDTabelle t = Tabelle("Klasse");
    if (!t.Vorhanden()) return;
    TStammdatenIndexListe<TKlasse> index(p_.Klassen());
    int neu = Zeilen(t, [&](const pugi::xml_node& row) {
      std::string name = t.Text(row, "Klassenname");
      int n = 0;
      TKlasse* c = index.FindByKuerzel(name);
      if (!c) {
        c = index.AddNew(name);
        n = 1;
      }
      c->Langname = t.Text(row, "KlassenZusatz");
      c->Schuelerzahl = t.Ganzzahl(row, "AnzahlSchueler");
      // Needs the teachers to be imported already. The result of the lookup is set in any case, so
      // the package's value replaces an earlier one; the two key lookups below work the same way
      // and need the key tables first.
      c->SetLehrer1(p_.Lehrer().FindByIDExtern(t.Ganzzahl(row, "HauptlehrerID")));
      c->SetSchulform(k_.Schulformen().FindKuerzel(t.Text(row, "UsfBkName")));
      std::string stufe = t.Text(row, "StufeSemesterBezeichnung");
      c->SetKursMerkmal(k_.Unterrichtsmerkmale().FindKuerzel(stufe));
      // Exactly the four names Q1 to Q4 give course mode 2; every other text, an empty one
      // included, gives 1.
      bool q = stufe == "Q1" || stufe == "Q2" || stufe == "Q3" || stufe == "Q4";
      c->SetKursmodus(q ? 2 : 1);
      return n;
    });
    Zaehlzeile("Klasse", static_cast<int>(t.rows.size()), neu);
  }

  void Schueler() {
    TLUSDTabelle t = Tabelle("Schueler");
    if (!t.Vorhanden()) return;
    int neu = Zeilen(t, [&](const pugi::xml_node& row) {
      // A row whose class is not in the plan is passed over without a message, so Klasse must run
      // first.
      TKlasse* c = p_.Klassen().FindByKuerzel(t.Text(row, "KlassenName"), true);
      if (!c) return 0;
      int id = t.Ganzzahl(row, "SchuelerID");
      int n = 0;
      // The search covers only the class the row names.
      TSchueler* s = c->Schueler.FindByIDExtern(id);
      if (!s) {
        s = c->Schueler.AddNew();
        s->IDExtern = id;
        n = 1;
      }
      s->Nachname = t.Text(row, "Nachname");
      s->Vorname = t.Text(row, "Vorname");
      return n;
    });
    Zaehlzeile("Schueler", static_cast<int>(t.rows.size()), neu);
  }

  // A key entry by code for a course, or the "Fehler:" line naming the field.
  void KursSchluessel(TVeranstaltung& v, const std::string& wert, TSchluesselVerzeichnis& dir,
                      const char* was, void (TVeranstaltung::*set)(TSchluesselEintrag*)) {
    // An empty value or "-" means none: nothing is reported and the course keeps what it has. An
    // unknown value is reported, and the import goes on. The setter comes as a member pointer, so
    // one routine serves feature, school form and category.
    if (wert.empty() || wert == "-") return;
    if (TSchluesselEintrag* e = dir.FindSchluessel(wert))
      (v.*set)(e);
    else
      fenster_.Zeile(fmt::sprintf("Fehler: Bei %s konnte %s \"%s\" nicht zugeordnet werden.",
                                  v.GetText(), was, wert));
  }

  void Kurs() {
    TLUSDTabelle t = Tabelle("Kurs");
    if (!t.Vorhanden()) return;
    int neu = Zeilen(t, [&](const pugi::xml_node& row) {
      std::string nr = t.Text(row, "KursBezeichnung");
      int n = 0;
      TVeranstaltung* v = p_.Elementliste().FindByNr(nr);
      // Subject, feature and school form are set for new courses only; a course already in the
      // plan keeps its own. They must be set before KursKlassen, which compares the classes with
      // form and feature.
      if (!v) {
        v = p_.Elementliste().AddVeranstaltung();
        v->NummerText = nr;
        if (TFach* f = p_.Faecher().FindByKuerzel(t.Text(row, "FachKuerzel"), true)) v->SetFach(f);
        KursSchluessel(*v, t.Text(row, "StufeSemesterBezeichnung"), k_.Unterrichtsmerkmale(),
                       "Merkmal (StufeSemester)", &TVeranstaltung::SetUnterrichtsmerkmal);
        KursSchluessel(*v, t.Text(row, "UsfBkName"), k_.Schulformen(), "Schulform (UsfBkName)",
                       &TVeranstaltung::SetSchulform);
        n = 1;
      }
      KursKlassen(*v, t.Text(row, "KlassenName"));
      if (v->GetKlassenCount() == 0)
        fenster_.Zeile(fmt::sprintf("Hinweis: Kurs \"%s\" ist keiner Klasse zugeordnet.", nr));
      KursStunden(*v, t.Zahl(row, "Stunden"));
      // From here on the values are taken over for existing courses as well.
      v->SetUnterrichtsart(k_.Unterrichtsarten().FindSchluessel(t.Text(row, "KursArtKuerzel")));
      std::string diff = t.Text(row, "KursDifferenzierungsKuerzel");
      v->DifferenzierungsKuerzel = diff == "-" ? "" : diff;
      KursSchluessel(*v, t.Text(row, "KursOptionsKuerzel"), k_.Unterrichtskategorien(),
                     "Kategorie (Kurs-Option)", &TVeranstaltung::SetUnterrichtskategorie);
      v->SchuelerVorgabe = t.Ganzzahl(row, "AnzahlSchueler");
      v->SetWochenTyp(ParseWochenTyp("Y"));
      return n;
    });
    Zaehlzeile("Kurs", static_cast<int>(t.rows.size()), neu);
  }

  // A known class name joins just that class. An empty or unknown name falls through to the loop,
  // which joins every class agreeing in school form and feature; a criterion the course lacks is
  // not tested, so with neither set every class matches. Classes are only added, never removed.
  void KursKlassen(TVeranstaltung& v, const std::string& name) {
    if (TKlasse* c = p_.Klassen().FindByKuerzel(name, true)) {
      if (v.IndexOfKlasse(c) < 0) v.AddKlasse(c);
      return;
    }
    TSchluesselEintrag* form = v.GetSchulform();
    TSchluesselEintrag* merkmal = v.GetUnterrichtsmerkmal();
    for (TKlasse* c : p_.Klassen()) {
      if (v.IndexOfKlasse(c) >= 0) continue;
      // Comparing pointers is enough, since course and class take their entries from the same key
      // directories.
      if (form && c->GetSchulform() != form) continue;
      if (merkmal && c->GetKursMerkmal() != merkmal) continue;
      v.AddKlasse(c);
    }
  }

  // Whole hours become week units directly. Otherwise the units are whole and the class factor
  // carries the rest, so that their product is h again: 3.2 hours give 3 units with factor 3.2/3,
  // about 1.067, and 0.4 hours give 1 unit with factor 0.4.
  static void KursStunden(TVeranstaltung& v, double h) {
    int r = static_cast<int>(RundeGerade(h));
    if (h == r) {
      v.SetWochenDauerEinheiten(r);
      return;
    }
    v.VFlags &= static_cast<uint16_t>(~TVeranstaltung::FlagKlassenFaktorPeriode);
    // From 1 hour up the rounded r is at least 1 and can be divided by. Below that r may be 0, so
    // one unit is used and h itself becomes the factor.
    if (h >= 1) {
      v.KlassenFaktor = {static_cast<float>(h / r), 1};
      v.SetWochenDauerEinheiten(r);
    } else {
      v.KlassenFaktor = {static_cast<float>(h), 1};
      v.SetWochenDauerEinheiten(1);
    }
  }

  // Scans all elements because several may carry the number with different teachers, while
  // FindByNr returns just one of them.
  TVeranstaltung* KursMitLehrer(const std::string& nr, TLehrer* l) {
    if (!l) return nullptr;
    for (TElement* e : p_.Elementliste())
      if (e->IsVeranstaltung()) {
        auto* v = static_cast<TVeranstaltung*>(e);
        if (v->NummerText == nr && v->GetLehrer() == l) return v;
      }
    return nullptr;
  }

  // Handles three cases: a course that already has this teacher gets its role updated, a course
  // without a teacher receives this one, and a course held by someone else is copied for the
  // additional teacher. Rows for unknown courses are passed over. The new count is thus the number
  // of copies, not of assignments.
  void LehrerKursZuordnung() {
    TLUSDTabelle t = Tabelle("LehrerKursZuordnung");
    if (!t.Vorhanden()) return;
    int neu = Zeilen(t, [&](const pugi::xml_node& row) {
      TLehrer* l = p_.Lehrer().FindByIDExtern(t.Ganzzahl(row, "LehrerID"));
      std::string nr = t.Text(row, "KursBezeichnung");
      const char* rolle = t.Wahrheitswert(row, "IstHauptLehrer") ? "Hauptlehrer" : "KeinHauptlehrer";
      if (TVeranstaltung* v = KursMitLehrer(nr, l)) {
        v->Lehrerrolle = rolle;
        return 0;
      }
      TVeranstaltung* v = p_.Elementliste().FindByNr(nr);
      if (!v) return 0;
      int n = 0;
      if (v->GetLehrer()) {
        TBlock* b = v->GetBlock();
        // The original must be in a block before it is copied, so that both elements become
        // partners in it. For "M1" with two teachers, the first row fills the original and the
        // second creates the block and the copy; a third row reuses that block.
        if (!b) {
          b = p_.Blockliste().AddNew(nullptr, static_cast<uint8_t>(v->GetUnterrichtsartCode()));
          v->SetBlock(b);
        }
        v = CopyVeranstaltung(*v, b, true, false, false, false);
        v->Bemerkung = "dupliziert";
        n = 1;
      }
      // v is now either the original without a teacher or the fresh copy.
      v->SetLehrer(l);
      v->Lehrerrolle = rolle;
      return n;
    });
    Zaehlzeile("LehrerKursZuordnung", static_cast<int>(t.rows.size()), neu);
  }

  void Unterrichtsverteilung() {
    TLUSDTabelle t = Tabelle("Unterrichtsverteilung");
    if (!t.Vorhanden()) return;
    static const char* const tage[] = {"Mo", "Di", "Mi", "Do", "Fr", "Sa", "So"};
    const TEigenschaft& e = p_.Eigenschaft();
    Zeilen(t, [&](const pugi::xml_node& row) {
      std::string nr = t.Text(row, "KursBezeichnung");
      std::string wt = t.Text(row, "Wochentag");
      int stunde = t.Ganzzahl(row, "Stunde");
      TVeranstaltung* v = p_.Elementliste().FindByNr(nr);
      if (!v) {
        fenster_.Zeile(fmt::sprintf("Fehler: Für Unterricht %s konnte kein Kurs gefunden werden.", nr));
        return 0;
      }
      // 0 means the text matched no weekday; "Mi" gives 3. The comparison is exact, so another
      // spelling is reported as invalid.
      int tag = 0;
      for (int i = 0; i < 7; ++i)
        if (wt == tage[i]) tag = i + 1;
      // Day and hour are checked against this plan's week before a position is computed from them:
      // "Sa" gives 6 and is refused in a five-day week.
      if (tag == 0 || tag > e.GetTageProWoche()) {
        fenster_.Zeile(fmt::sprintf(
            "Fehler: Für Unterricht %s ist der Wochentag \"%s\" ungültig; die Zeile wurde übergangen.",
            nr, wt));
        return 0;
      }
      if (stunde < 1 || stunde > e.StdProTag) {
        fenster_.Zeile(fmt::sprintf(
            "Fehler: Für Unterricht %s liegt die Stunde %d nicht im Tag; die Zeile wurde übergangen.",
            nr, stunde));
        return 0;
      }
      // The room is looked up and not created here, so Raum must have run for new rooms to be
      // found.
      TRaum* raum = p_.Raeume().FindByKuerzel(t.Text(row, "RaumKuerzel"), true);
      // The lesson is placed for the block's partners, not just the course found by number,
      // because additional teachers hold copies of it. This is why the teacher assignments have to
      // be imported first.
      for (TElement* c : v->BlockPartner()) {
        auto* kurs = static_cast<TVeranstaltung*>(c);
        // Each row uses up one unplaced appointment per course: once the position is set, the next
        // row gets another. When none is left, that course is reported and the loop goes on with
        // the next partner.
        TTermin* termin = kurs->FindUnplacedTermin();
        if (!termin) {
          fenster_.Zeile(fmt::sprintf("Fehler: Bei %s konnte kein Termin erzeugt werden.", kurs->GetText()));
          continue;
        }
        termin->SetLehrer(kurs->GetLehrer());
        termin->SetRaum(raum);
        termin->SetDauerRec(MakeDauer(e, 1, 0));
        termin->SetTagPosition(MakeTagPosition(e, tag, stunde, 0));
        termin->SetVorgabe(true);
      }
      return 0;
    });
    Zaehlzeile("Unterrichtsverteilung", static_cast<int>(t.rows.size()), 0);
  }

  // Takes the number from the digits at the end of the course text: "M12" gives 12. Without
  // trailing digits the result is 0 and the number already stored stays.
  void Kursnummern() {
    for (TElement* e : p_.Elementliste()) {
      if (!e->IsVeranstaltung()) continue;
      auto* v = static_cast<TVeranstaltung*>(e);
      if (v->NummerText.empty()) continue;
      int n = StrToIntDef0(ExtractTrailingChars(v->NummerText, "0123456789"));
      if (n > 0) v->Kursnummer = n;
    }
  }

  // Searches class by class and returns the first match, or null when no class has the id.
  TSchueler* SchuelerMitID(int id) const {
    for (TKlasse* c : p_.Klassen())
      if (TSchueler* s = c->Schueler.FindByIDExtern(id)) return s;
    return nullptr;
  }

  void SchuelerKursZuordnung() {
    TLUSDTabelle t = Tabelle("SchuelerKursZuordnung");
    if (!t.Vorhanden()) return;
    int neu = Zeilen(t, [&](const pugi::xml_node& row) {
      int id = t.Ganzzahl(row, "SchuelerID");
      TSchueler* s = SchuelerMitID(id);
      if (!s) {
        fenster_.Zeile(fmt::sprintf("Fehler: Schüler \"%d\" nicht gefunden.", id));
        return 0;
      }
      std::string nr = t.Text(row, "KursBezeichnung");
      TVeranstaltung* v = p_.Elementliste().FindByNr(nr);
      if (!v) {
        fenster_.Zeile(fmt::sprintf("Fehler: Bei \"%s\" konnte Kurswahl \"%s\" nicht erzeugt werden.",
                                    s->GetName(), nr));
        return 0;
      }
      // A choice already assigned to this course only has its subject and number refreshed, which
      // keeps a repeated import from adding it twice.
      if (TKurswahl* w = s->Kurswahlen.FindByZuweisung(v)) {
        w->SetFach(v->GetFach());
        w->SetKursnummer(v->Kursnummer);
        return 0;
      }
      auto neueWahl = std::make_unique<TKurswahl>(*s);
      // The raw pointer is taken before the move. It stays valid because only the ownership passes
      // to the list, not the object.
      TKurswahl* w = neueWahl.get();
      // Choices of the kind LK go to the front, the others to the end: rows A (LK), B (other), C
      // (LK) end up as C, A, B. The first test keeps a course without a kind from matching when no
      // LK entry exists.
      if (v->GetUnterrichtsart() && v->GetUnterrichtsart() == k_.GetUnterrichtsartLK())
        s->Kurswahlen.Insert(0, std::move(neueWahl));
      else
        s->Kurswahlen.Add(std::move(neueWahl));
      w->SetFach(v->GetFach());
      w->SetKursart(v->GetUnterrichtsartCode());
      w->SetKursnummer(v->Kursnummer);
      // Assigned, so that the next import of the package finds the choice again.
      w->SetVeranstaltung(v);
      return 1;
    });
    Zaehlzeile("SchuelerKursZuordnung", static_cast<int>(t.rows.size()), neu);
  }

  void Sortieren() {
    k_.Sort();
    for (TKlasse* c : p_.Klassen())
      c->SortElemente([](TNodeLink& a, TNodeLink& b) {
        auto* x = a.GetNodeAs<TVeranstaltung>();
        auto* y = b.GetNodeAs<TVeranstaltung>();
        if (!x || !y) return 0;
        return text::compareNames(x->NummerText, y->NummerText, text::Case::Sensitive);
      });
  }

 private:
  Plan& p_;
  TSchluessel& k_;
  // A handle into the document, not a copy of it.
  pugi::xml_node root_;
  std::string datei_;
  TStatusFenster& fenster_;
  // Created with the document's size and the allowance, and consulted by Zeilen before each row.
  TSpeicherWache speicher_;
};

}  // namespace

// The five switches stand, in order, for master data, courses, teacher assignments, student
// assignments and lessons.
TLUSDImportModule::TLUSDImportModule(Plan& plan, const std::array<bool, 5>& optionen)
    : plan_(plan), optionen_(optionen) {}

// Returns false when the user gives no passphrase, which leaves no message, and when decryption or
// loading fails, which leaves one in Meldungen. Otherwise the result is that of ImportDokument.
bool TLUSDImportModule::Import(const std::string& fileName) {
  Meldungen.clear();
  std::string passphrase = Einstellungen.Passphrase;
  if (passphrase.empty()) {
    std::optional<std::string> eingabe = Services().AskPassword();
    if (!eingabe) return false;
    passphrase = std::move(*eingabe);
  }
  // Declared outside the try block because it is used after the private folder, and with it the
  // plain text file, has been removed.
  TXmlDatei doc;
  try {
    BusyScope busy;
    TPrivaterOrdner ordner("tsl");
    const std::string klartext = ordner.Pfad() + "/paket.xml";
    TGnuPG(Einstellungen.GnuPG, Einstellungen.Schluesselbund)
        .Entschluesseln(fileName, klartext, passphrase);
    doc.Laden(klartext);
  } catch (const Exception& x) {
    // Kept in the list for the caller as well as shown to the user.
    Meldungen.push_back(x.what());
    ZeigeAustauschFehler("Importieren", x.what());
    return false;
  }
  return ImportDokument(doc, fileName);
}

// Works on a document already loaded, so it needs neither gpg nor a passphrase; name serves only
// the messages.
bool TLUSDImportModule::ImportDokument(TXmlDatei& doc, const std::string& name) {
  return ImportAufKopie(plan_, name, 18, Meldungen, [&](Plan& p, TStatusFenster& fenster) {
    TLUSDLauf lauf(p, doc, name, fenster, SpeicherFreibetrag);
    TSchluessel& k = p.SchluesselVerzeichnisse();
    fenster.Zeile(LUSDImportBanner);
    for (const std::string& h : doc.Hinweise()) fenster.Zeile(h);
    const bool stamm = optionen_[0], kurse = optionen_[1], lehrerKurse = optionen_[2],
               schuelerKurse = optionen_[3], termine = optionen_[4];
    struct Teil { bool an; std::function<void()> f; };
    // The order is binding. Key tables precede the classes and courses that look them up, teachers
    // precede classes, classes precede students and courses, and teacher assignments precede
    // lessons. The lambdas capture locals by reference and must be run within this function.
    const Teil teile[] = {
        {stamm, [&] { lauf.ImportExportDaten(); }},
        {stamm, [&] { lauf.Schluessel("StufeSemester", "StufeSemesterBezeichnung", "StufeSemesterBezeichnung", k.Unterrichtsmerkmale(), false); }},
        {stamm, [&] { lauf.Schluessel("StufeSemester", "UsfBkName", "UsfBkName", k.Schulformen(), false); }},
        {stamm, [&] { lauf.Schluessel("Unterrichtsausfallgrund", "Kuerzel", "Langtext", k.FehlgruendeLehrer(), false); }},
        {stamm, [&] { lauf.Schluessel("VertretungsArt", "Kuerzel", "Langtext", k.Vertretungslehrerarten(), false); }},
        {stamm, [&] { lauf.Schluessel("LehrerArt", "Kuerzel", "Langname", k.Lehrerarten(), false); }},
        {stamm, [&] { lauf.Schluessel("KursArt", "Kuerzel", "Langtext", k.Unterrichtsarten(), true); }},
        {stamm, [&] { lauf.Schluessel("KursDifferenzierung", "Kuerzel", "Langtext", k.Unterrichtsformen(), false); }},
        {stamm, [&] { lauf.Schluessel("KursOption", "Kuerzel", "Langtext", k.Unterrichtskategorien(), false); }},
        {stamm, [&] { lauf.Frequenz(); }},
        {stamm, [&] { lauf.Raum(); }},
        {stamm, [&] { lauf.Fach(); }},
        {stamm, [&] { lauf.Lehrer(); }},
        {stamm, [&] { lauf.Klasse(); }},
        {stamm, [&] { lauf.Schueler(); }},
        {kurse, [&] { lauf.Kurs(); }},
        {lehrerKurse, [&] { lauf.LehrerKursZuordnung(); }},
        {termine, [&] { lauf.Unterrichtsverteilung(); }},
    };
    for (const Teil& t : teile) {
      // A part switched off takes no step in the window. A cancel leaves the loop before the next
      // part starts.
      if (!t.an) continue;
      if (!fenster.Schritt()) break;
      t.f();
    }
    // Student choices copy the course number, so the numbers must be derived before them. That is
    // why this table is not in the list above.
    lauf.Kursnummern();
    if (schuelerKurse && fenster.Schritt()) lauf.SchuelerKursZuordnung();
    if (!fenster.Abgebrochen()) lauf.Sortieren();
  });
}

bool ImportLUSD(Plan& plan, const std::string& fileName, const std::array<bool, 5>& optionen) {
  TLUSDImportModule m(plan, optionen);
  return m.Import(fileName);
}

}  // namespace tessera
