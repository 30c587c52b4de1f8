/*
 * Reads an ASD-BW XML document into a plan. A run loads the document, then has ImportAufKopie work
 * on a copy of the plan, with either the 21 ordered steps of the standard package or the one
 * correction table. TWerteTabelle gives cells by row and column name; TESTATLauf holds what the
 * steps share and finds or creates records by the numbers in the file. Later steps look up what
 * earlier ones stored, so their order counts. A missing table only writes a line to the status
 * window, while an unreadable cell is raised as a conversion error.
 */
#include "exchange/estatimport.h"

#include <map>

#include <fmt/printf.h>

#include "exchange/meldungen.h"
#include "exchange/statusfenster.h"
#include "exchange/xmldaten.h"
#include "foundation/core/text.h"
#include "model/namentabellen.h"
#include "model/plan.h"
#include "model/schluesselestat.h"
#include "model/stammdaten_lehrer.h"

namespace tessera {

namespace {

constexpr const char* ESTATBanner =
    "*** Tessera-Import gemäß ASD-BW Spezifikation vom 15. Oktober 2005 ***";
constexpr const char* TypSpalte = "WL_WT_WERTE_TYP_ID";

// One value table of the file: its columns by name and its rows.
class TWerteTabelle {
 public:
  // The table keeps pugi node handles into the document, not copies of the cells, so doc has to
  // outlive it. If the name is not found, table_ stays empty and Vorhanden gives false.
  TWerteTabelle(const TXmlDatei& doc, const char* name) : name_(name), datei_(doc.Name()) {
    xml::FuerAlleElemente(doc.Dokument(), [&](const pugi::xml_node& n) {
      if (xml::NameIst(n, "table") && text::sameAscii(xml::Attribut(n, "name").value(), name)) {
        table_ = n;
        return false;
      }
      return true;
    });
    if (!table_) return;
    xml::FuerAlleElemente(table_, [&](const pugi::xml_node& n) {
      // A column is kept by its place among its sibling elements, which is also the place of its
      // cell in a row: the third column gets index 2, and Text takes the third element of the row.
      // Of two columns with the same name the later one wins.
      if (xml::NameIst(n, "column")) spalten_[xml::Text(n)] = elementIndex(n);
      return true;
    });
    // A table without rows has none; its columns may still be asked for.
    if (pugi::xml_node rows = xml::Kind(table_, "rows"))
      xml::FuerAlleElemente(rows, [&](const pugi::xml_node& n) {
        if (xml::NameIst(n, "row")) rows_.push_back(n);
        return true;
      });
  }

  bool Vorhanden() const { return bool(table_); }
  bool HatSpalte(const char* name) const { return spalten_.count(name) > 0; }
  int Anzahl() const { return static_cast<int>(rows_.size()); }
  const std::string& Name() const { return name_; }

  std::string Text(int row, const char* spalte) const {
    auto it = spalten_.find(spalte);
    // An unknown column and a row with too few cells both give an empty text, not an error; the
    // typed readers below decide whether empty is allowed.
    if (it == spalten_.end()) return {};
    int i = 0;
    for (pugi::xml_node c = rows_[static_cast<size_t>(row)].first_child(); c; c = c.next_sibling()) {
      // Whitespace and comments between the cells can be nodes too; counting them would shift the
      // columns.
      if (c.type() != pugi::node_element) continue;
      if (i++ == it->second) return xml::Text(c);
    }
    return {};
  }
  int Strikt(int row, const char* spalte) const {
    std::string t = Text(row, spalte);
    int v = 0;
    // For cells that must hold a whole number: empty is an error here, also when the column itself
    // is missing.
    if (!xml::AlsGanzzahl(t, v))
      xml::Konvertierungsfehler(stelle(row, spalte), t, t.empty() ? "leer statt einer ganzen Zahl" : msg::KeineGanzeZahl);
    return v;
  }
  int Nachsichtig(int row, const char* spalte) const {
    // -1 stands for a blank cell, and callers pass it on to a lookup like any other number. Text
    // that is present but no number still fails in Strikt.
    if (Text(row, spalte).empty()) return -1;
    return Strikt(row, spalte);
  }
  double Zahl(int row, const char* spalte) const {
    std::string t = Text(row, spalte);
    double v = 0;
    // A blank amount counts as 0, unlike a blank in Strikt.
    if (t.empty()) return 0;
    if (!xml::AlsZahl(t, v)) xml::Konvertierungsfehler(stelle(row, spalte), t, msg::KeineZahl);
    return v;
  }
  double Datum(int row, const char* spalte) const {
    std::string t = Text(row, spalte);
    double v = 0;
    // A blank date has no shortcut: the empty text goes to AlsDatum, which decides on it.
    if (!xml::AlsDatum(t, v)) xml::Konvertierungsfehler(stelle(row, spalte), t, "kein Datum (TT.MM.JJJJ)");
    return v;
  }

 private:
  static int elementIndex(const pugi::xml_node& n) {
    int i = 0;
    // Counts the elements before n under the same parent and skips other nodes just as Text does;
    // the two counts have to agree.
    for (pugi::xml_node c = n.parent().first_child(); c && c != n; c = c.next_sibling())
      if (c.type() == pugi::node_element) ++i;
    return i;
  }
  xml::TFundstelle stelle(int row, const char* spalte) const {
    // Rows count from 0 in the code and from 1 in messages.
    return {datei_, name_, row + 1, spalte};
  }

  std::string name_, datei_;
  pugi::xml_node table_;
  std::map<std::string, int> spalten_;
  std::vector<pugi::xml_node> rows_;
};

// One directory load, described as data for KD. The field names differ from their targets: `code`
// names the column for Kuerzel, `kuerzel` the one for Schluessel. A null `kuerzel` leaves
// Schluessel empty. The directory is not owned.
struct TKDSchritt {
  const char* tabelle;
  const char* typ;  // empty: every row
  TSchluesselVerzeichnis* dir;
  const char *nummer, *code, *kuerzel, *bezeichnung;
};

// One run over a loaded document. It keeps references, so plan, document and window must outlive
// it, and a single memory guard, set up from the document's bytes and the allowance, that watches
// across the steps.
class TESTATLauf {
 public:
  TESTATLauf(Plan& p, TXmlDatei& doc, TStatusFenster& f, size_t freibetrag)
      : p_(p), doc_(doc), f_(f), speicher_(doc.Bytes(), freibetrag) {}

  // Each row read asks the memory bound.
  void Speicher(const TWerteTabelle& t, int i) {
    // The exception leaves the rows already taken over in the plan, so the caller has to work on
    // one it can throw away.
    if (speicher_.Ueberschritten())
      throw EConvertError(speicher_.Ablehnung(doc_.Name(), t.Name(), i + 1));
  }

  void Fehlt(const std::string& name) {
    f_.Zeile(fmt::sprintf("Die Wertetabelle \"%s\" existiert nicht.", name));
  }
  void Gezaehlt(const std::string& label, int n) {
    f_.Zeile(fmt::sprintf("Die Wertetabelle \"%s\" mit %d Einträgen importiert.", label, n));
  }
  // The rows of the key type, or nothing with its message when table or type column lack.
  std::optional<std::vector<int>> TypZeilen(const TWerteTabelle& t, const char* typ) {
    // An empty typ asks for the whole table and needs no type column. nullopt means that something
    // is missing and has been reported; an empty vector means the table is there but no row
    // matches, which KD reports as 0 entries.
    if (!t.Vorhanden() || (*typ && !t.HatSpalte(TypSpalte))) {
      if (*typ)
        f_.Zeile(fmt::sprintf("Die Wertetabelle \"%s\" bzw. der Schlüsseltyp \"%s\" existiert nicht.",
                              t.Name(), typ));
      else
        Fehlt(t.Name());
      return std::nullopt;
    }
    std::vector<int> rows;
    for (int i = 0; i < t.Anzahl(); ++i)
      if (!*typ || t.Text(i, TypSpalte) == typ) rows.push_back(i);
    return rows;
  }

  void KD(const TKDSchritt& s) {
    TWerteTabelle t(doc_, s.tabelle);
    auto rows = TypZeilen(t, s.typ);
    if (!rows) return;
    for (int i : *rows) {
      Speicher(t, i);
      int nr = t.Strikt(i, s.nummer);
      // Entries are matched by number, so a repeated import updates them in place. Entries the
      // file does not name stay, and of two rows with the same number the later one wins.
      TSchluesselEintrag* e = s.dir->FindNummer(nr);
      if (!e) {
        e = s.dir->Append();
        e->Nummer = nr;
      }
      e->Kuerzel = t.Text(i, s.code);
      e->Schluessel = s.kuerzel ? t.Text(i, s.kuerzel) : std::string();
      e->Bezeichnung = t.Text(i, s.bezeichnung);
    }
    Gezaehlt(std::string(s.tabelle) + " " + s.typ, static_cast<int>(rows->size()));
  }

  TLehrerSchluessel* Lehrerschluessel(int idExtern) {
    // Vorgangsarten and Reduktionsarten share this directory, and the external id alone decides
    // whether a key exists already. A new key carries just its id; the caller fills in the rest.
    TLehrerSchluessel* k = p_.LehrerSchluessel().FindByIDExtern(idExtern);
    if (!k) {
      k = p_.LehrerSchluessel().AddNew();
      k->IDExtern = idExtern;
    }
    return k;
  }

  void Vorgangsarten() {
    TWerteTabelle t(doc_, "SVN_SD_WERTELISTE");
    auto rows = TypZeilen(t, "1");
    if (!rows) return;
    for (int i : *rows) {
      Speicher(t, i);
      // Id 7 of the value list is stored as external id 1007, because Reduktionsarten puts its own
      // ids unshifted into the same directory. Buchungen adds the same 1000 when it looks a key
      // up.
      TLehrerSchluessel* k = Lehrerschluessel(t.Strikt(i, "WL_WERTELISTE_ID") + 1000);
      k->Kuerzel = "V" + t.Text(i, "WL_KUERZEL");
      k->Langname = "V " + t.Text(i, "WL_KURZ_BEZEICHNUNG");
      k->Typ = namen::ParseSchluesselTypZeichen("#");
    }
    Gezaehlt("SVN_SD_WERTELISTE", static_cast<int>(rows->size()));
  }

  // The table's rows in turn, or its missing line.
  template <class F>
  void Tabelle(const char* name, F&& f) {
    // The callback gets the table and a row index and may return early to pass over a row; the
    // closing line still counts the rows read.
    TWerteTabelle t(doc_, name);
    if (!t.Vorhanden()) {
      Fehlt(name);
      return;
    }
    for (int i = 0; i < t.Anzahl(); ++i) {
      Speicher(t, i);
      f(t, i);
    }
    Gezaehlt(name, t.Anzahl());
  }

  void Reduktionsarten() {
    Tabelle("SVN_SD_REDUKTION", [&](const TWerteTabelle& t, int i) {
      // This id is stored as it stands, without the 1000; steps 15 and 21 look it up the same way.
      TLehrerSchluessel* k = Lehrerschluessel(t.Strikt(i, "RKT_REDUKTION_ID"));
      k->Kuerzel = t.Text(i, "RKT_KUERZEL");
      k->Langname = t.Text(i, "RKT_KURZ_BEZEICHNUNG");
      k->Typ = namen::ParseSchluesselTypZeichen("-");
    });
  }

  void Lehrer() {
    Tabelle("SVN_LEHRER", [&](const TWerteTabelle& t, int i) {
      int id = t.Strikt(i, "LEH_LEHRER_ID");
      std::string kuerzel = t.Text(i, "LEH_KUERZEL");
      // The external id comes first, so a teacher whose Kuerzel changed in the file is still
      // found. The Kuerzel is the second try, for teachers not yet tied to an external id; they
      // get it below.
      TLehrer* l = p_.Lehrer().FindByIDExtern(id);
      if (!l) l = p_.Lehrer().FindByKuerzel(kuerzel, true);
      if (!l) l = p_.Lehrer().AddNew();
      l->IDExtern = id;
      // A teacher without a Kuerzel gets the id in its place: id 4711 gives "4711".
      l->Kuerzel = kuerzel.empty() ? std::to_string(id) : kuerzel;
      l->Nachname = t.Text(i, "LEH_NACHNAME");
      l->Vorname = t.Text(i, "LEH_VORNAME");
    });
  }

  template <class T>
  static T* nachNummer(TBS_Schluesselverzeichnis<T>& list, int nr) {
    // Finds the entry or appends one that carries the number, so a row either updates or creates.
    // The caller then sets the other fields.
    T* e = list.FindNummer(nr);
    if (!e) {
      e = list.Append();
      e->Nummer = nr;
    }
    return e;
  }

  // Steps 15 to 19, one by one.
  void Statistik(int schritt) {
    // The lists build on each other: 17 points to the Bildungsgaenge of 16, 18 to the
    // Jahrgangsstufen of 17, and 19 to the Kategorien of 18. Run out of order, the lookups would
    // miss entries that are still to come.
    TESTATSchluessel& s = p_.ESTATSchluessel();
    TSchluessel& k = p_.SchluesselVerzeichnisse();
    if (schritt == 15) Tabelle("SVN_DIENSTSTELLE_REDUKTION", [&](const TWerteTabelle& t, int i) {
      TDienststellenReduktion* r = nachNummer(s.Reduktionen, t.Strikt(i, "DSR_DIENSTSTELLE_REDUKTION_ID"));
      // Needs the keys from Reduktionsarten, which is step 13.
      r->SetStammdatum(p_.LehrerSchluessel().FindByIDExtern(t.Strikt(i, "DSR_RKT_REDUKTION_ID")));
      r->Stunden = t.Zahl(i, "DSR_ANZAHL_STUNDEN_GESAMT");
      r->Von = t.Datum(i, "DSR_GUELTIGKEIT_VON");
      r->Bis = t.Datum(i, "DSR_GUELTIGKEIT_BIS");
    });
    if (schritt == 16) Tabelle("SVN_SD_BSST_BLDG", [&](const TWerteTabelle& t, int i) {
      TBS_Bildungsgang* b = nachNummer(s.Bildungsgaenge, t.Strikt(i, "BB_BSST_BLDG_ID"));
      b->SetBildungsgangSchluessel(k.Bildungsgaenge().FindNummer(t.Strikt(i, "BB_BDG_BILDUNGSGANG_ID")));
      b->SetProfil(k.Profile().FindNummer(t.Strikt(i, "BB_WL_PROFIL_ID")));
      b->IstSchulversuch = t.Strikt(i, "BB_IST_SCHULVERSUCH") != 0;
      b->Von = t.Datum(i, "BB_VON");
      b->Bis = t.Datum(i, "BB_BIS");
    });
    if (schritt == 17) Tabelle("SVN_SD_BSST_JGSTUFE", [&](const TWerteTabelle& t, int i) {
      TBS_Jahrgangsstufe* j = nachNummer(s.Jahrgangsstufen, t.Strikt(i, "JS_BSST_JGSTUFE_ID"));
      j->SetBildungsgang(s.Bildungsgaenge.FindNummer(t.Strikt(i, "JS_BB_BSST_BLDG_ID")));
      j->Jahrgangsstufe = t.Strikt(i, "JS_JAHRGANGSSTUFE");
      j->Min = t.Zahl(i, "JS_SUMME_JG_MIN");
      j->Max = t.Zahl(i, "JS_SUMME_JG_MAX");
      j->IstOberstufe = t.Strikt(i, "JS_IST_OBERSTUFE") != 0;
    });
    if (schritt == 18) Tabelle("SVN_SD_BSST_UKATEGORIE", [&](const TWerteTabelle& t, int i) {
      TBS_Unterrichtskategorie* c = nachNummer(s.Kategorien, t.Strikt(i, "UK_BSST_UKATEGORIE_ID"));
      // The references of this table may be blank, unlike those of steps 16, 17 and 19: the lookup
      // then runs with -1, and its result is stored.
      c->SetJahrgangsstufe(s.Jahrgangsstufen.FindNummer(t.Nachsichtig(i, "UK_JS_BSST_JGSTUFE_ID")));
      c->SetKategorieSchluessel(k.Unterrichtskategorien().FindNummer(t.Nachsichtig(i, "UK_WL_UKATEGORIE_ID")));
      c->SetUnterrichtsform(k.Unterrichtsformen().FindNummer(t.Nachsichtig(i, "UK_WL_UNTERRICHTSFORM_ID")));
      c->LfdNr = t.Nachsichtig(i, "UK_LFD_NR");
      c->Min = t.Zahl(i, "UK_BLOCKSUMME_MIN");
      c->Max = t.Zahl(i, "UK_BLOCKSUMME_MAX");
    });
    if (schritt == 19) Tabelle("SVN_SD_BSST_UFACH", [&](const TWerteTabelle& t, int i) {
      TBS_Unterrichtsfach* u = nachNummer(s.Faecher, t.Strikt(i, "BF_BSST_UFACH_ID"));
      u->SetKategorie(s.Kategorien.FindNummer(t.Strikt(i, "BF_UK_BSST_UKATEGORIE_ID")));
      // The subject keys come from s, filled by step 9, not from the general directories in k.
      u->SetFachSchluessel(s.Faecherschluessel.FindNummer(t.Strikt(i, "BF_UF_UNTERRICHTSFACH_ID")));
      u->Min = t.Zahl(i, "BF_S_SOLL_MIN");
      u->Max = t.Zahl(i, "BF_S_SOLL_MAX");
    });
  }

  TLehrerSollEintrag* SollEintrag(TLehrer& l, int id) {
    // The id is sought among this teacher's entries alone. A new entry passes into the teacher's
    // ownership; the returned pointer serves to fill in its fields.
    TLehrerSollEintrag* e = l.FindSollEintragByID(id);
    if (!e) {
      e = l.AddSollEintrag(std::make_unique<TLehrerSollEintrag>(p_.Net()));
      e->ID = id;
    }
    return e;
  }

  // Steps 20 and 21.
  void Buchungen(int schritt) {
    TSchluessel& k = p_.SchluesselVerzeichnisse();
    if (schritt == 20) Tabelle("SVN_VORGANG", [&](const TWerteTabelle& t, int i) {
      TLehrer* l = p_.Lehrer().FindByIDExtern(t.Nachsichtig(i, "VO_LEH_LEHRER_ID"));
      // A row whose teacher cannot be found is passed over. The return ends the lambda for this
      // row, not the table.
      if (!l) return;
      TLehrerSollEintrag* e = SollEintrag(*l, t.Strikt(i, "VO_VORGANG_ID"));
      e->SetDienststelle(k.Dienststellen().FindNummer(t.Nachsichtig(i, "VO_DST_DIENSTSTELLE_ID")));
      int art = t.Nachsichtig(i, "VO_WL_VORGANG_ART_ID");
      // Undoes nothing but repeats the shift of Vorgangsarten: art 7 finds key 1007. The two
      // places have to change together.
      e->SetSchluessel(p_.LehrerSchluessel().FindByIDExtern(art + 1000));
      e->IstImport = t.Nachsichtig(i, "VO_IST_IMPORT") != 0;
      e->Von = t.Datum(i, "VO_VON");
      e->Bis = t.Datum(i, "VO_BIS");
      e->Stunden = t.Zahl(i, "VO_ANZAHL_STUNDEN");
    });
    TESTATSchluessel& s = p_.ESTATSchluessel();
    if (schritt == 21) Tabelle("SVN_LEHRER_REDUKTION", [&](const TWerteTabelle& t, int i) {
      TLehrer* l = p_.Lehrer().FindByIDExtern(t.Nachsichtig(i, "LR_LEH_LEHRER_ID"));
      if (!l) return;
      TLehrerSollEintrag* e = SollEintrag(*l, t.Strikt(i, "LR_LEHRER_REDUKTION_ID"));
      e->SetSchluessel(p_.LehrerSchluessel().FindByIDExtern(t.Nachsichtig(i, "LR_RKT_REDUKTION_ID")));
      e->SetReduktionsgrund(k.SollIstGruende().FindNummer(t.Nachsichtig(i, "LR_RG_REDUKTIONSGRUND_ID")));
      e->IstDienststellenReduktion = t.Nachsichtig(i, "LR_IST_DIENSTST_REDUKTION") != 0;
      e->SetSchulzweig(k.Schulzweige().FindNummer(t.Nachsichtig(i, "LR_SZW_SCHULZWEIG_ID")));
      // Schultypen was filled by step 4 and Reduktionen, used next, by step 15.
      e->SetSchultyp(s.Schultypen.FindNummer(t.Nachsichtig(i, "LR_WL_SCHULTYP_ID")));
      e->SetDienststellenReduktion(s.Reduktionen.FindNummer(t.Nachsichtig(i, "LR_DSR_REDUKTION_ID")));
      e->Stunden = t.Zahl(i, "LR_ANZAHL_STUNDEN");
      e->Von = t.Datum(i, "LR_BEFRISTUNG_VON");
      e->Bis = t.Datum(i, "LR_BEFRISTUNG_BIS");
    });
  }

  void Korrektur() {
    Tabelle("SVN_KORREKTUR", [&](const TWerteTabelle& t, int i) {
      std::string tabelle = t.Text(i, "KRR_TABELLENNAME");
      // Both numbers are read before the table name is looked at, so a bad number is an error even
      // in a row for another table.
      int alt = t.Strikt(i, "KRR_WERT_ALT");
      int neu = t.Strikt(i, "KRR_WERT_NEU");
      if (tabelle != "SVN_VORGANG" && tabelle != "SVN_LEHRER_REDUKTION") return;
      // The first teacher with an entry of the old id is taken, and the return ends the row. Rows
      // act in file order on ids already changed: 5 to 6 followed by 6 to 7 can carry one entry
      // from 5 to 7. An id that no teacher has changes nothing.
      for (TLehrer* l : p_.Lehrer())
        if (TLehrerSollEintrag* e = l->SollEintragByID(alt)) {
          e->ID = neu;
          return;
        }
    });
  }

 private:
  Plan& p_;
  TXmlDatei& doc_;
  TStatusFenster& f_;
  TSpeicherWache speicher_;
};

}  // namespace

TESTATImportModule::TESTATImportModule(Plan& plan) : plan_(plan) {}

void TESTATImportModule::ImportWerteTabellen(Plan& p, TXmlDatei& doc, TStatusFenster& f) {
  TESTATLauf lauf(p, doc, f, SpeicherFreibetrag);
  TSchluessel& k = p.SchluesselVerzeichnisse();
  TESTATSchluessel& s = p.ESTATSchluessel();
  f.Zeile(ESTATBanner);
  // Steps 1 to 11, ahead of the others because those refer to these directories by number. The
  // first four read the same table and differ in the key type they pick.
  const TKDSchritt kd[] = {
      {"SVN_SD_WERTELISTE", "64", &k.Profile(), "WL_WERTELISTE_ID", "WL_KUERZEL", "WL_SCHLUESSEL", "WL_KURZ_BEZEICHNUNG"},
      {"SVN_SD_WERTELISTE", "42", &k.Unterrichtsformen(), "WL_WERTELISTE_ID", "WL_KUERZEL", "WL_SCHLUESSEL", "WL_KURZ_BEZEICHNUNG"},
      {"SVN_SD_WERTELISTE", "68", &k.Unterrichtskategorien(), "WL_WERTELISTE_ID", "WL_KUERZEL", "WL_SCHLUESSEL", "WL_KURZ_BEZEICHNUNG"},
      {"SVN_SD_WERTELISTE", "65", &s.Schultypen, "WL_WERTELISTE_ID", "WL_KUERZEL", "WL_SCHLUESSEL", "WL_KURZ_BEZEICHNUNG"},
      {"SVN_SD_BILDUNGSGANG", "", &k.Bildungsgaenge(), "BDG_BILDUNGSGANG_ID", "BDG_KUERZEL", "BDG_SCHLUESSEL", "BDG_KURZ_BEZEICHNUNG"},
      {"SVN_SD_LEHRBEREICH", "", &k.Lehrbereiche(), "LBE_LEHRBEREICH_ID", "LBE_KUERZEL", "LBE_SCHLUESSEL", "LBE_KURZ_BEZEICHNUNG"},
      {"SVN_SD_REDUKTIONSGRUND", "", &k.SollIstGruende(), "RG_REDUKTIONSGRUND_ID", "RG_KUERZEL", "RG_SCHLUESSEL", "RG_KURZ_BEZEICHNUNG"},
      {"SVN_SD_SCHULZWEIG", "", &k.Schulzweige(), "SZW_SCHULZWEIG_ID", "SZW_KUERZEL", "SZW_SCHLUESSEL", "SZW_KURZ_BEZEICHNUNG"},
      {"SVN_SD_UNTERRICHTSFACH", "", &s.Faecherschluessel, "UF_UNTERRICHTSFACH_ID", "UF_KUERZEL", "UF_SCHLUESSEL", "UF_KURZ_BEZEICHNUNG"},
      {"SVN_SCHULSTELLE", "", &k.Schulstellen(), "SST_SCHULSTELLEN_ID", "SST_LFD_NR", nullptr, "SST_NAME_OFFIZIELL"},
      {"SVN_DIENSTSTELLE", "", &k.Dienststellen(), "DST_DIENSTSTELLE_ID", "DST_KURZ", "DST_SCHLUESSEL", "DST_INOFFIZIELL_1"},
  };
  std::vector<std::function<void()>> schritte;
  // st is copied into the function; lauf is held by reference and lives until this method returns.
  for (const TKDSchritt& st : kd) schritte.push_back([&lauf, st] { lauf.KD(st); });
  schritte.push_back([&] { lauf.Vorgangsarten(); });
  schritte.push_back([&] { lauf.Reduktionsarten(); });
  schritte.push_back([&] { lauf.Lehrer(); });
  // The numbers are places in the step list: 11 directories and the three steps above make 14, so
  // this goes on with 15. n is captured by value because the loop is over when the step runs.
  for (int n = 15; n <= 19; ++n) schritte.push_back([&lauf, n] { lauf.Statistik(n); });
  for (int n = 20; n <= 21; ++n) schritte.push_back([&lauf, n] { lauf.Buchungen(n); });
  for (auto& st : schritte) {
    // Asked before each step, so 21 times in a full run, the count that run gives to
    // ImportAufKopie. False ends the import with the earlier steps already in p and nothing
    // sorted.
    if (!f.Schritt()) return;
    st();
  }
  // Sorts once, after the last step has appended and looked up its entries.
  k.Sort();
}

void TESTATImportModule::ImportKorrekturTabellen(Plan& p, TXmlDatei& doc, TStatusFenster& f) {
  TESTATLauf(p, doc, f, SpeicherFreibetrag).Korrektur();
}

bool TESTATImportModule::run(const std::string& fileName, const std::string& anzeige,
                             bool korrektur) {
  Meldungen.clear();
  const std::string& name = anzeige.empty() ? fileName : anzeige;
  TXmlDatei doc;
  try {
    // Ends with the try block, before ImportAufKopie starts.
    BusyScope busy;
    doc.Laden(fileName, name);
  } catch (const Exception& x) {
    // A document that cannot be loaded ends the run before the plan is touched.
    Meldungen.push_back(x.what());
    ZeigeAustauschFehler("Importieren", x.what());
    return false;
  }
  // Inside the lambda p is the plan to fill; writing to plan_ there would bypass the copy.
  return ImportAufKopie(plan_, name, 21, Meldungen, [&](Plan& p, TStatusFenster& f) {
    for (const std::string& h : doc.Hinweise()) f.Zeile(h);
    if (korrektur)
      ImportKorrekturTabellen(p, doc, f);
    else
      ImportWerteTabellen(p, doc, f);
  });
}

bool TESTATImportModule::ImportStandard(const std::string& fileName, const std::string& anzeige) {
  return run(fileName, anzeige, false);
}
bool TESTATImportModule::ImportKorrektur(const std::string& fileName, const std::string& anzeige) {
  return run(fileName, anzeige, true);
}

bool ImportESTATStandard(Plan& plan, const std::string& fileName, const std::string& anzeige) {
  // The module is a temporary, so its Meldungen are gone on return; a caller that wants them has
  // to use the class.
  return TESTATImportModule(plan).ImportStandard(fileName, anzeige);
}

bool ImportESTATKorrektur(Plan& plan, const std::string& fileName, const std::string& anzeige) {
  return TESTATImportModule(plan).ImportKorrektur(fileName, anzeige);
}

}  // namespace tessera
