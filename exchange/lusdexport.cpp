/*
 * Turns the plan's courses, teacher assignments, student choices and placed lessons into one XML
 * document and has gpg encrypt it into the target file. Export opens the status window and calls
 * Datensatz, which drives the row writer through the checks, the head and four tables, taking a
 * window step before each stage. A cancel ends that chain and yields an empty text, so Export asks
 * the window before it writes a file. Rows are linked by course number and external id; an id of
 * -1 means there is none, and such teachers and students get no rows.
 */
#include "exchange/lusdexport.h"

#include <cmath>
#include <set>

#include <fmt/printf.h>
#include <pugixml.hpp>

#include "exchange/statusfenster.h"
#include "exchange/zahltext.h"
#include <cstring>

#include "foundation/core/systemerror.h"
#include "foundation/core/text.h"
#include "foundation/io/atomicfile.h"
#include "foundation/system/toolbox.h"
#include "model/bloecke.h"
#include "model/plan.h"
#include "model/plandaten.h"
#include "model/stammdaten_faecher.h"
#include "model/stammdaten_klassen.h"
#include "model/stammdaten_lehrer.h"
#include "model/stammdaten_raeume.h"
#include "model/zeitlib.h"

namespace tessera {

namespace {

using namespace zeitlib;

constexpr const char* LUSDExportBanner = "*** LUSD-Export gemäß LUSD-Spezifikation vom 12. Juni 2007 *** ";

std::string lusdStundenText(double h) { return FormatFest(h, 4, 2, '.'); }

std::string erstellungsdatum(TDateTime jetzt) {
  int y = 0, m = 0, d = 0;
  DecodeDate(jetzt, y, m, d);
  double tag = std::floor(jetzt);
  auto ms = static_cast<int64_t>(std::llround((jetzt - tag) * 86400000.0));
  if (ms == 0) return fmt::sprintf("%.4d-%.2d-%.2d", y, m, d);
  // Rounding can reach the full day, which would print as 24:00:00.000 beside the old date;
  // 23:59:59.999 keeps date and time on the same day.
  if (ms >= 86400000) ms = 86399999;
  // LUSD reads local time with a literal Z.
  return fmt::sprintf("%.4d-%.2d-%.2dT%.2d:%.2d:%.2d.%.3dZ", y, m, d, int(ms / 3600000),
                      int(ms / 60000 % 60), int(ms / 1000 % 60), int(ms % 1000));
}

// pugixml copies the text and escapes markup characters on saving, so callers pass raw values.
void lusdFeld(pugi::xml_node& row, const char* name, const std::string& value) {
  row.append_child(name).text().set(value.c_str());
}

// Appends the rows of one export to the root element it is given. It keeps references to the plan,
// its properties and the window, so it must not outlive them.
class TLUSDSchreiber {
 public:
  TLUSDSchreiber(Plan& p, TStatusFenster& f) : p_(p), e_(p.Eigenschaft()), f_(f) {}

  // Pumps for elements 0, 256, 512 and so on, which keeps it rare in long loops, yet reads the
  // cancel flag on each call.
  bool abgebrochen(size_t i) {
    if (i % 256 == 0) Services().Pump();
    return f_.Abgebrochen();
  }

  // Callers test the entry for null first and leave the field out when it is missing; the same
  // holds for schulform.
  std::string merkmal(TVeranstaltung& v) { return GetSchluesselKuerzel(v.GetUnterrichtsmerkmal()); }
  std::string schulform(TVeranstaltung& v) { return GetSchluesselKuerzel(v.GetSchulform()); }

  // The caller picks the factor: kurse passes the class factor, lehrerKurse the teacher factor.
  // Two weekly hours with 1.25/1 give 2.5. The denominator must not be zero.
  double stunden(TVeranstaltung& v, const TBruch& faktor) {
    return DauerToStunden(e_, v.GetWochenDauerRec()) * faktor.Zaehler / faktor.Nenner;
  }

  // Several elements can carry one course number, for instance one per teacher. The element
  // FindByNr returns stands for the course, so kurse and verteilung write its rows once. Elements
  // without a number are left out.
  bool ersterKurs(TElement* el) {
    if (!el->IsVeranstaltung()) return false;
    auto* v = static_cast<TVeranstaltung*>(el);
    return !v->NummerText.empty() && p_.Elementliste().FindByNr(v->NummerText) == v;
  }

  // Only reports and never stops the export. The teachers and students named are ones lehrerKurse
  // and schuelerKurse will pass over for want of an external id.
  void pruefen() {
    if (e_.UVID == -1) {
      const std::string strich = "[Hinweis] " + std::string(101, '-');
      f_.Zeile(strich, false);
      f_.Zeile("[Hinweis] Daten für LUSD-Export sind unvollständig, da nicht mit LUSD abgeglichen!", false);
      f_.Zeile("[Hinweis] Sie müssen die Ausgangsdaten zuerst von LUSD importieren "
               "(\"Extras|Importieren\").", false);
      f_.Zeile(strich, false);
    }
    for (TLehrer* l : p_.Lehrer())
      if (l->VeranstaltungCount() > 0 && l->IDExtern == -1)
        f_.Zeile(fmt::sprintf("[Hinweis] Lehrer \"%s\" Kurs-Zuordnungen können nicht exportiert "
                              "werden, da keine externe ID bzw. Lehrer möglicherweise nicht in "
                              "LUSD existiert.", l->Kuerzel), false);
    for (TKlasse* c : p_.Klassen())
      for (TSchueler* s : c->Schueler)
        if (s->Kurswahlen.Count() > 0 && s->IDExtern == -1)
          f_.Zeile(fmt::sprintf("[Hinweis] Schüler \"%s\" (%s) Kurs-Zuordnungen können nicht "
                                "exportiert werden, da keine externe ID bzw. Schüler "
                                "möglicherweise nicht in LUSD existiert.", s->GetName(), c->Kuerzel),
                   false);
  }

  // The namespace declared on the root also covers the rows below it, so they are appended under
  // plain names.
  void kopf(pugi::xml_node& root, const std::string& host) {
    root.append_attribute("xmlns").set_value(("http://" + host + "/StplExportImportDS.xsd").c_str());
    pugi::xml_node d = root.append_child("ImportExportDaten");
    lusdFeld(d, "UVID", std::to_string(e_.UVID));
    lusdFeld(d, "Erstellungsdatum", erstellungsdatum(Now()));
  }

  // False after a cancel.
  bool kurse(pugi::xml_node& root) {
    int n = 0;
    size_t i = 0;
    for (TElement* el : p_.Elementliste()) {
      if (abgebrochen(i++)) return false;
      if (!ersterKurs(el)) continue;
      auto& v = static_cast<TVeranstaltung&>(*el);
      pugi::xml_node r = root.append_child("Kurs");
      lusdFeld(r, "KursBezeichnung", v.NummerText);
      lusdFeld(r, "Stunden", lusdStundenText(stunden(v, v.GetKlassenFaktor())));
      // This element is written even when the course has no kind, then empty, whereas subject,
      // class, school form and block below are dropped when missing.
      if (TSchluesselEintrag* art = v.GetUnterrichtsart())
        lusdFeld(r, "KursArtKuerzel", GetSchluesselCode(art));
      else
        r.append_child("KursArtKuerzel");
      // "-" stands for no value here and in the option below; the import treats it as none.
      lusdFeld(r, "KursDifferenzierungsKuerzel",
           v.DifferenzierungsKuerzel.empty() ? "-" : v.DifferenzierungsKuerzel);
      TSchluesselEintrag* kat = v.GetUnterrichtskategorie();
      std::string option = kat ? GetSchluesselKuerzel(kat) : "-";
      // Keeps what precedes the first underscore: "WP_2" becomes "WP". Without an underscore find
      // returns npos and substr keeps the whole text.
      lusdFeld(r, "KursOptionsKuerzel", option.substr(0, option.find('_')));
      if (TFach* fach = v.GetFach()) lusdFeld(r, "FachKuerzel", fach->Kuerzel);
      // Written only for exactly one class. With none or several the field is missing, and the
      // import then picks classes by school form and StufeSemester.
      if (v.GetKlassenCount() == 1) lusdFeld(r, "KlassenName", v.GetKlasse(0)->Kuerzel);
      lusdFeld(r, "AnzahlSchueler", std::to_string(v.SchuelerVorgabe));
      if (v.GetUnterrichtsmerkmal()) lusdFeld(r, "StufeSemesterBezeichnung", merkmal(v));
      if (v.GetSchulform()) lusdFeld(r, "UsfBkName", schulform(v));
      if (TBlock* b = v.GetBlock()) lusdFeld(r, "KursKopplung", b->GetName());
      ++n;
    }
    f_.Zeile(fmt::sprintf("%d Kurse exportiert.", n));
    return true;
  }

  // Visits every course element with a number, not just the first per course, because further
  // teachers sit on further elements: "M1" with teachers 17 and 18 gives two rows.
  bool lehrerKurse(pugi::xml_node& root) {
    int n = 0;
    size_t i = 0;
    std::set<std::pair<std::string, int32_t>> geschrieben;
    for (TElement* el : p_.Elementliste()) {
      if (abgebrochen(i++)) return false;
      if (!el->IsVeranstaltung()) continue;
      auto& v = static_cast<TVeranstaltung&>(*el);
      TLehrer* l = v.GetLehrer();
      if (v.NummerText.empty() || !l || l->IDExtern == -1) continue;
      // The pair of course number and teacher id is written once; a second element with the same
      // pair gets a warning instead of a row.
      if (!geschrieben.insert({v.NummerText, l->IDExtern}).second) {
        f_.Zeile(fmt::sprintf("[Warnung] Bei Kurs \"%s\" Lehrer-Kurs-Zuordnung mehrfach, wurde "
                              "nicht exportiert.", v.GetText()), false);
        continue;
      }
      pugi::xml_node r = root.append_child("LehrerKursZuordnung");
      lusdFeld(r, "LehrerID", std::to_string(l->IDExtern));
      lusdFeld(r, "KursWochenStunden", lusdStundenText(stunden(v, v.GetLehrerFaktor())));
      // Any role other than KeinHauptlehrer, an empty one included, is exported as main teacher.
      lusdFeld(r, "IstHauptlehrer", text::sameAscii(v.Lehrerrolle, "KeinHauptlehrer") ? "false" : "true");
      lusdFeld(r, "KursBezeichnung", v.NummerText);
      if (v.GetSchulform()) lusdFeld(r, "UsfBkName", schulform(v));
      if (v.GetUnterrichtsmerkmal()) lusdFeld(r, "StufeSemesterBezeichnung", merkmal(v));
      ++n;
    }
    f_.Zeile(fmt::sprintf("%d Lehrer-Kurs-Zuordnungen exportiert.", n));
    return true;
  }

  bool schuelerKurse(pugi::xml_node& root) {
    int n = 0;
    for (TKlasse* c : p_.Klassen())
      for (TSchueler* s : c->Schueler) {
        if (s->IDExtern == -1) continue;
        for (TKurswahl* w : s->Kurswahlen) {
          // After this test the assigned course counts and, failing that, the one
          // FindVeranstaltung looks up. A choice that leads to no course is dropped without a
          // message.
          if (w->Kursnummer == -1) continue;
          TVeranstaltung* v = w->GetVeranstaltung();
          if (!v) v = w->FindVeranstaltung();
          if (!v) continue;
          pugi::xml_node r = root.append_child("SchuelerKursZuordnung");
          lusdFeld(r, "SchuelerID", std::to_string(s->IDExtern));
          lusdFeld(r, "KursBezeichnung", v->NummerText);
          if (v->GetSchulform()) lusdFeld(r, "UsfBkName", schulform(*v));
          if (v->GetUnterrichtsmerkmal()) lusdFeld(r, "StufeSemesterBezeichnung", merkmal(*v));
          ++n;
        }
      }
    f_.Zeile(fmt::sprintf("%d Schüler-Kurs-Zuordnungen exportiert.", n));
    return true;
  }

  bool verteilung(pugi::xml_node& root) {
    static const char* const tage[] = {"Mo", "Di", "Mi", "Do", "Fr", "Sa", "So"};
    int n = 0;
    size_t i = 0;
    for (TElement* el : p_.Elementliste()) {
      if (abgebrochen(i++)) return false;
      if (!ersterKurs(el)) continue;
      auto& v = static_cast<TVeranstaltung&>(*el);
      for (TTermin* t : v.Termine) {
        // Days count from 1, so Tag 1 is "Mo" at index 0; the limit of 7 keeps the index inside
        // the table.
        if (!t->IsPlaced() || t->Tag > 7) continue;
        pugi::xml_node r = root.append_child("Unterrichtsverteilung");
        lusdFeld(r, "KursBezeichnung", v.NummerText);
        lusdFeld(r, "Wochentag", tage[t->Tag - 1]);
        lusdFeld(r, "Stunde", std::to_string(t->GetStartSlot()));
        lusdFeld(r, "Frequenz", "-");
        TRaum* raum = t->GetRaum();
        // "NN" stands for no room, and the import makes no room from it.
        lusdFeld(r, "RaumKuerzel", raum ? raum->Kuerzel : "NN");
        if (v.GetUnterrichtsmerkmal()) lusdFeld(r, "StufeSemesterBezeichnung", merkmal(v));
        if (v.GetSchulform()) lusdFeld(r, "UsfBkName", schulform(v));
        ++n;
      }
    }
    f_.Zeile(fmt::sprintf("%d Unterrichtsverteilungszeilen exportiert.", n));
    return true;
  }

 private:
  Plan& p_;
  const TEigenschaft& e_;
  TStatusFenster& f_;
};

// pugixml may hand over its output in several pieces, so each call appends.
struct TXmlText : pugi::xml_writer {
  std::string out;
  void write(const void* data, size_t size) override {
    out.append(static_cast<const char*>(data), size);
  }
};

}  // namespace

TLUSDExportModule::TLUSDExportModule(Plan& plan) : plan_(plan) {}

void TLUSDExportModule::StatusFensterUserAbort(bool& abort) { FrageExportUnterbrechen(abort); }

// Returns an empty string after a cancel, so no partly filled document gets out.
std::string TLUSDExportModule::Datensatz(TStatusFenster& f) {
  TLUSDSchreiber s(plan_, f);
  pugi::xml_document doc;
  // Because the document has a declaration of its own, pugixml adds no default one on saving.
  pugi::xml_node decl = doc.append_child(pugi::node_declaration);
  decl.append_attribute("version").set_value("1.0");
  decl.append_attribute("encoding").set_value("utf-8");
  pugi::xml_node root = doc.append_child("StplExportImportDS");
  bool weiter = f.Schritt();
  if (weiter) {
    f.Zeile(LUSDExportBanner);
    s.pruefen();
    s.kopf(root, Einstellungen.Host);
  }
  // The short-circuit keeps later steps and tables from running once one of them has reported a
  // cancel.
  weiter = weiter && f.Schritt() && s.kurse(root);
  weiter = weiter && f.Schritt() && s.lehrerKurse(root);
  weiter = weiter && f.Schritt() && s.schuelerKurse(root);
  weiter = weiter && f.Schritt() && s.verteilung(root);
  if (!weiter) return {};
  TXmlText text;
  doc.save(text, "  ", pugi::format_indent, pugi::encoding_utf8);
  return text.out;
}

int TLUSDExportModule::Export(const std::string& fileName) {
  TStatusFenster f(ExportFensterEinstellungen("Daten exportieren", fileName, 4, &StatusFensterUserAbort));
  std::string daten = Datensatz(f);
  if (f.Abgebrochen()) return -1;
  int ergebnis = 0;
  // The temporary folder lives inside the try block, so it is removed on success, on the cancel
  // return, and before the handler reports an error.
  try {
    // The plain data set names students: it never lies beside the target.
    TPrivaterOrdner ordner("tse");
    const std::string klartext = ordner.Pfad() + "/StplExportImportDS.xml";
    // The result is an error number, 0 for success; mode 0600 limits the file to its owner.
    if (int err = ReplaceFileContents(klartext, daten, 0600))
      throw EFCreateError(fmt::sprintf("Die Datei \"%s\" konnte nicht geschrieben werden: %s",
                                       klartext, SystemErrorText(err)));
    if (!f.Schritt()) return -1;
    TGnuPG(Einstellungen.GnuPG, Einstellungen.Schluesselbund)
        .Verschluesseln(klartext, fileName, Einstellungen.Empfaenger);
  } catch (const Exception& x) {
    f.Zeile(std::string("[Fehler] ") + x.what());
    ergebnis = 1;
  }
  f.Fertig(4);
  return ergebnis;
}

// The module is built per call, so the settings are read anew for each export.
int ExportLUSD(Plan& plan, const std::string& fileName) {
  TLUSDExportModule m(plan);
  return m.Export(fileName);
}

}  // namespace tessera
