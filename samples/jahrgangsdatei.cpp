/*
 * Reads a year group from its text form into a new plan, and writes the text again with the plan's
 * present blocks and course numbers as witness. Loading goes line by line: subjects and teachers
 * are created when first named, while blocks and the year group must stand above the lines that
 * use them. Writing walks the same file and pairs its course and student lines with the plan's
 * objects purely by order, so the plan has to come from that file.
 */
#include "samples/jahrgangsdatei.h"

#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "model/bloecke.h"
#include "model/plan.h"
#include "model/plandaten.h"
#include "model/stammdaten_faecher.h"
#include "model/stammdaten_klassen.h"
#include "model/stammdaten_lehrer.h"

namespace tessera::samples {

namespace {

std::vector<std::string> zeilenAus(const std::string& pfad) {
  std::ifstream in(pfad);
  if (!in) throw std::runtime_error("Datei nicht gefunden: " + pfad);
  std::vector<std::string> out;
  for (std::string z; std::getline(in, z);) out.push_back(z);
  return out;
}

std::vector<std::string> woerter(const std::string& zeile) {
  std::istringstream in(zeile);
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

// "<subject>:<kind>[=<number>]"
struct Wahlangabe {
  std::string fach;
  int art = 0;
  int nummer = -1;
};

Wahlangabe wahlAus(const std::string& w) {
  Wahlangabe a;
  const size_t doppel = w.find(':');
  if (doppel == std::string::npos) throw std::runtime_error("Wahl ohne Kursart: " + w);
  a.fach = w.substr(0, doppel);
  const size_t gleich = w.find('=', doppel);
  // In "D:2=1" the colon is at 1 and the equals sign at 3, so one character is read as kind 2 and
  // the rest as number 1. A missing number leaves -1; text that is no number makes stoi throw.
  a.art = std::stoi(w.substr(doppel + 1, gleich == std::string::npos ? std::string::npos : gleich - doppel - 1));
  if (gleich != std::string::npos) a.nummer = std::stoi(w.substr(gleich + 1));
  return a;
}

}  // namespace

Jahrgangsdatei LadeJahrgangsdatei(const std::string& pfad, bool zeuge) {
  Jahrgangsdatei d;
  d.plan = std::make_unique<Plan>();
  Plan& plan = *d.plan;
  plan.SchluesselVerzeichnisse().SetDefaults();
  std::map<std::string, TFach*> faecher;
  std::map<std::string, TLehrer*> lehrer;
  std::map<int, std::vector<TBlock*>> bloecke;
  const auto fach = [&](const std::string& k) {
    // The reference goes into the map, so a subject created here is found again by the next course
    // or choice that names it.
    TFach*& f = faecher[k];
    if (!f) {
      f = plan.Faecher().AddNew();
      f->Kuerzel = k;
    }
    return f;
  };
  const auto block = [&](int art, int nummer) -> TBlock* {
    // A kind without blocks gets an empty list here and ends in the same error as a number beyond
    // the list.
    auto& liste = bloecke[art];
    if (nummer < 1 || nummer > static_cast<int>(liste.size()))
      throw std::runtime_error("Block " + std::to_string(nummer) + " fehlt");
    return liste[static_cast<size_t>(nummer - 1)];
  };
  int nr = 0;
  for (const std::string& zeile : zeilenAus(pfad)) {
    ++nr;
    const std::vector<std::string> w = woerter(zeile);
    if (w.empty() || w[0][0] == '#') continue;
    try {
      if (w[0] == "Jahrgang" && w.size() >= 4) {
        d.jahrgang = plan.Klassen().AddNew();
        d.jahrgang->Kuerzel = w[1];
        // The short name alone decides the grade: EF is 10, Q1 is 11, and anything else becomes
        // 12.
        d.jahrgang->Stufe = w[1] == "EF" ? 10 : w[1] == "Q1" ? 11 : 12;
        d.jahrgang->Kursmodus = static_cast<uint8_t>(std::stoi(w[3]));
        plan.Optionen.Jahrgang = w[1];
      } else if (w[0] == "Rahmen" && w.size() >= 3) {
        TEigenschaft& e = plan.Eigenschaft();
        e.KursMin = e.GKMin = e.LKMin = std::stoi(w[1]);
        e.KursMax = e.GKMax = e.LKMax = std::stoi(w[2]);
      } else if (w[0] == "Bloecke" && w.size() >= 3 && d.jahrgang) {
        // Taken only after a Jahrgang line, because blocks belong to the year group; without one
        // the line falls through to the error at the end. The same holds for courses and students.
        const int art = std::stoi(w[1]);
        for (int i = std::stoi(w[2]); i > 0; --i)
          bloecke[art].push_back(plan.Blockliste().AddNew(d.jahrgang, static_cast<uint8_t>(art)));
      } else if (w[0] == "Kurs" && w.size() >= 4 && d.jahrgang) {
        TVeranstaltung* v = plan.Elementliste().AddVeranstaltung();
        v->AddKlasse(d.jahrgang);
        v->SetFach(fach(w[1]));
        const int art = std::stoi(w[2]);
        v->SetUnterrichtsartCode(art);
        v->Kursnummer = std::stoi(w[3]);
        // Kind 2 gets five units a week, other kinds three.
        v->SetWochenDauerEinheiten(art == 2 ? 5 : 3);
        for (size_t i = 4; i < w.size(); ++i) {
          const std::string wert = w[i].substr(2);
          if (w[i].rfind("L=", 0) == 0) {
            TLehrer*& t = lehrer[wert];
            if (!t) {
              t = plan.Lehrer().AddNew();
              t->Kuerzel = wert;
            }
            v->SetLehrer(t);
          } else if (w[i].rfind("B=", 0) == 0) {
            block(art, std::stoi(wert))->AddVeranstaltung(v);
          } else if (w[i].rfind("Z=", 0) == 0 && zeuge) {
            d.hatZeugen = true;
            // A course that already has a block, through a B= before this word, stays there; the
            // witness block is only for courses still without one.
            if (!v->GetBlock()) block(art, std::stoi(wert))->AddVeranstaltung(v);
          }
        }
      } else if (w[0] == "Schueler" && d.jahrgang) {
        TSchueler* s = d.jahrgang->Schueler.AddNew();
        for (size_t i = 1; i < w.size(); ++i) {
          const Wahlangabe a = wahlAus(w[i]);
          TKurswahl* c = s->Kurswahlen.AddNew();
          c->SetFach(fach(a.fach));
          c->SetKursart(a.art);
          c->Kursnummer = zeuge ? a.nummer : -1;
        }
      } else if (w[0] == "Schranke" && w.size() >= 7) {
        // The values are words 2, 4 and 6; the labels between them are skipped unchecked.
        d.schrankeKonflikte = std::stoi(w[2]);
        d.schrankeSpreizungMax = std::stoi(w[4]);
        d.schrankeSpreizungMittel = std::stod(w[6]);
      } else if (w[0] == "Erreichbar" && w.size() >= 7) {
        d.erreichbarKonflikte = std::stoi(w[2]);
        d.erreichbarSpreizungMax = std::stoi(w[4]);
        d.erreichbarSpreizungMittel = std::stod(w[6]);
      } else {
        throw std::runtime_error("unbekannt");
      }
    } catch (const std::logic_error&) {
      // The conversions of the standard library report bad numbers as logic_error, whose text
      // would not help, so the line itself is shown. The runtime errors thrown above keep their
      // own message.
      throw std::runtime_error(pfad + ", Zeile " + std::to_string(nr) + ": " + zeile);
    } catch (const std::runtime_error& e) {
      throw std::runtime_error(pfad + ", Zeile " + std::to_string(nr) + ": " + e.what());
    }
  }
  if (!d.jahrgang) throw std::runtime_error(pfad + ": kein Jahrgang");
  return d;
}

std::string JahrgangsdateiMitZeugen(const std::string& pfad, TKlasse& jahrgang) {
  // The courses in file order are the class's course elements in plan order.
  std::vector<TVeranstaltung*> kurse;
  // Elements without a subject are left out, so that the list matches the Kurs lines one to one.
  for (int32_t i = 0; i < jahrgang.VeranstaltungCount(); ++i)
    if (auto* v = dynamic_cast<TVeranstaltung*>(jahrgang.Elemente.GetNode(i)); v && v->GetFach()) kurse.push_back(v);
  size_t k = 0, s = 0;
  std::string out;
  for (const std::string& zeile : zeilenAus(pfad)) {
    std::vector<std::string> w = woerter(zeile);
    if (!w.empty() && w[0] == "Erreichbar") continue;
    if (!w.empty() && w[0] == "Kurs" && k < kurse.size()) {
      std::string z;
      // Old witness words are dropped before the present block is added, so repeated writing does
      // not pile them up.
      for (const std::string& x : w)
        if (x.rfind("Z=", 0) != 0) z += (z.empty() ? "" : " ") + x;
      TVeranstaltung* v = kurse[k++];
      if (TBlock* b = v->GetBlock()) {
        const TLinkSetOf<TBlock>& set = jahrgang.GetBloecke(b->Blockart);
        // The block number is the place in the year group's list of that kind, counted from 1 as
        // the loader reads it.
        for (int32_t i = 0; i < set.Count(); ++i)
          if (set.Get(i) == b) z += " Z=" + std::to_string(i + 1);
      }
      out += z + "\n";
    } else if (!w.empty() && w[0] == "Schueler" && s < static_cast<size_t>(jahrgang.Schueler.Count())) {
      TSchueler* st = jahrgang.Schueler.Items(static_cast<int>(s++));
      std::string z = "Schueler";
      for (size_t i = 1; i < w.size(); ++i) {
        const Wahlangabe a = wahlAus(w[i]);
        // Choices are paired by position in the line. The number in the text is not carried over:
        // a choice without a course in the plan is written without one.
        const TKurswahl* c = i - 1 < static_cast<size_t>(st->Kurswahlen.Count()) ? st->Kurswahlen.Items(static_cast<int>(i - 1)) : nullptr;
        z += " " + a.fach + ":" + std::to_string(a.art);
        if (c && c->Kursnummer >= 0) z += "=" + std::to_string(c->Kursnummer);
      }
      out += z + "\n";
    } else {
      out += zeile + "\n";
    }
  }
  return out;
}

}  // namespace tessera::samples
