// The blocking and distribution passes pinned on generated year groups: each one's blocks,
// course numbers and choices must stay as stored in tests/fixtures/courseplanning. The year
// groups come from a fixed generator, not from the sample plans, so that the samples may
// change. The improvement is left out: it has its own tests and may change on its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "courseplanning/automatik.h"
#include "foundation/core/userservices.h"
#include "kursfixture.h"

namespace tessera {

using test::Kursfixture;

namespace {

// A year group of one kind mix: LK and GK courses of several subjects, blocks of both kinds,
// students whose choices lean towards the first subjects, some fixed parts.
struct ErzeugterJahrgang : Kursfixture {
  struct Vorgabe {
    const char* name;
    uint64_t seed;
    int faecher, gkBloecke, lkBloecke, schueler, gkWahlen, lkWahlen;
    int32_t gkMax, lkMax;
    bool extras;  // teachers, a locked and a pre-blocked course, fixed choices, appointments
  };

  uint64_t zustand;
  std::vector<TFach*> fs;
  std::vector<TBlock*> gk, lk;

  int zufall(int n) {
    zustand = zustand * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<int>((zustand >> 33) % static_cast<uint64_t>(n));
  }

  explicit ErzeugterJahrgang(const Vorgabe& v) : zustand(v.seed) {
    plan.Eigenschaft().GKMax = v.gkMax;
    plan.Eigenschaft().LKMax = v.lkMax;
    plan.Eigenschaft().GKMin = plan.Eigenschaft().LKMin = 1;
    fs = faecher(v.faecher);
    std::vector<TLehrer*> lehrer;
    if (v.extras)
      for (int i = 0; i < 4; ++i) lehrer.push_back(this->lehrer("L" + std::to_string(i)));
    std::vector<TVeranstaltung*> kurse;
    for (size_t f = 0; f < fs.size(); ++f) {
      const int lks = f < fs.size() / 2 ? 1 + zufall(2) : zufall(2);
      const int gks = 1 + zufall(3);
      for (int k = 1; k <= lks; ++k) kurse.push_back(kurs(fs[f], 2, k));
      for (int k = 1; k <= gks; ++k) kurse.push_back(kurs(fs[f], 1, k));
    }
    for (TVeranstaltung* k : kurse) {
      k->SetWochenDauerEinheiten(k->GetUnterrichtsartCode() == 2 ? 5 : 3 + zufall(2));
      if (zufall(5) == 0) k->SchuelerMax = (k->GetUnterrichtsartCode() == 2 ? v.lkMax : v.gkMax) - 2;
      if (!lehrer.empty() && zufall(3) == 0) k->SetLehrer(lehrer[static_cast<size_t>(zufall(4))]);
    }
    for (int b = 0; b < v.gkBloecke; ++b) gk.push_back(block(1));
    for (int b = 0; b < v.lkBloecke; ++b) lk.push_back(block(2));
    if (v.extras) {
      kurse[1]->SetGesperrt(true);
      for (TVeranstaltung* k : kurse)
        if (k->GetUnterrichtsartCode() == 1 && !k->IsGesperrt()) {
          gk.back()->AddVeranstaltung(k);
          break;
        }
      // Two courses at the same time, neither of them blocked.
      setze(kurse[kurse.size() - 1], 1, 1);
      setze(kurse[kurse.size() - 3], 1, 1);
    }
    for (int s = 0; s < v.schueler; ++s) {
      TSchueler* st = schueler();
      std::vector<TFach*> gewaehlt;
      auto waehle = [&](int kind, int anzahl) {
        for (int n = 0; n < anzahl;) {
          // The lower subjects are chosen more often, as the core subjects are.
          const auto f = static_cast<size_t>(std::min(zufall(v.faecher), zufall(v.faecher)));
          if (std::find(gewaehlt.begin(), gewaehlt.end(), fs[f]) != gewaehlt.end()) continue;
          if (kind == 2 && fs[f]->GetKurse(q1, 2).empty()) continue;
          gewaehlt.push_back(fs[f]);
          TKurswahl* w = wahl(st, fs[f], kind);
          if (v.extras && s % 17 == 3 && n == 0) w->Kursnummer = 1;
          ++n;
        }
      };
      waehle(2, v.lkWahlen);
      waehle(1, v.gkWahlen);
    }
  }
};

const ErzeugterJahrgang::Vorgabe Vorgaben[] = {
    // Room enough: the strict pass goes through.
    {"weit", 11, 12, 11, 3, 90, 8, 2, 24, 22, false},
    // Few blocks for the choices: the strict pass goes back and gives up, the relaxed one
    // places every course, and the distribution falls back for some students.
    {"eng", 23, 14, 8, 2, 110, 8, 2, 14, 14, true},
    // Teachers, a locked course, a course already in a block, fixed choices, appointments.
    {"gemischt", 37, 13, 10, 3, 100, 7, 2, 18, 16, true},
};

struct StillServices {
  ScriptedUserServices services;
  UserServices* previous = InstallUserServices(&services);
  ~StillServices() { InstallUserServices(previous); }
};

std::string ergebnisText(ErzeugterJahrgang& j, const TAutomatik& a) {
  std::ostringstream out;
  for (int kind = 0; kind < 3; ++kind) {
    const TLinkSetOf<TBlock>& set = j.q1->GetBloecke(kind);
    for (int32_t i = 0; i < set.Count(); ++i) {
      TBlock* b = set.Get(i);
      out << "Block " << kind << " " << b->GetName() << " MaxDauer " << b->MaxDauer << ":";
      for (int32_t e = 0; e < b->VeranstaltungCount(); ++e)
        if (TVeranstaltung* v = b->GetVeranstaltung(e)) out << " " << v->GetKursKuerzel();
      out << "\n";
    }
  }
  for (TElement* e : j.plan.Elementliste())
    if (auto* v = dynamic_cast<TVeranstaltung*>(e))
      out << "Kurs " << v->GetKursKuerzel() << " " << v->Kursnummer << " " << v->GetBlockName()
          << "\n";
  int n = 0;
  for (TSchueler* s : j.q1->Schueler) {
    out << "Schueler " << n++ << ":";
    for (TKurswahl* w : s->Kurswahlen) out << " " << w->Kursnummer;
    out << "\n";
  }
  const TAutomatik::Statistik& st = a.GetStatistik();
  out << "Streng " << st.StrengeDurchlaeufe << " erfolgreich " << st.StrengErfolgreich
      << " Aufrufe " << st.StrengeAufrufe << " echte Knotenabbrueche " << st.EchteKnotenabbrueche
      << "\n";
  out << "Bewertungen " << a.Bewertungszaehler << " Konflikte " << a.BesteKonflikte
      << " Ueberbelegungen " << a.BesteUeberbelegungen << "\n";
  out << "Gefunden " << a.SchuelerGefunden << a.WahlenGefunden << a.BloeckeGefunden
      << a.KurseGefunden << "\n";
  return out.str();
}

std::string lies(const std::filesystem::path& pfad) {
  std::ifstream in(pfad, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The first line where the two differ, for the failure message.
std::string ersterUnterschied(const std::string& soll, const std::string& ist) {
  std::istringstream a(soll), b(ist);
  std::string x, y;
  for (int zeile = 1;; ++zeile) {
    const bool hatA = static_cast<bool>(std::getline(a, x));
    const bool hatB = static_cast<bool>(std::getline(b, y));
    if (!hatA && !hatB) return {};
    if (!hatA || !hatB || x != y)
      return "Zeile " + std::to_string(zeile) + ": erwartet \"" + (hatA ? x : "") +
             "\", ist \"" + (hatB ? y : "") + "\"";
  }
}

}  // namespace

// The stored results were made by this code; after a wanted change of the passes the test
// writes each new result beside its temporary files, to be copied over the stored one.
TEST(AutomatikErgebnis, PassesGiveTheStoredResultOnEveryNumberOfThreads) {
  const std::filesystem::path ordner =
      std::filesystem::path(TESSERA_FIXTURES_DIR) / "courseplanning";
  for (const ErzeugterJahrgang::Vorgabe& v : Vorgaben) {
    const std::string soll = lies(ordner / (std::string("automatik_") + v.name + ".txt"));
    for (unsigned threads : {1u, 2u, 0u}) {
      ErzeugterJahrgang j(v);
      TAutomatik a(j.plan);
      a.Jahrgang = j.q1;
      a.Kursart = 0;
      a.Verbessern = false;
      a.Threads = threads;
      StillServices still;
      std::unique_ptr<ProgressJob> job = Services().StartProgress(ProgressSettings{});
      a.Run(*job);
      const std::string ist = ergebnisText(j, a);
      if (ist == soll) continue;
      const std::filesystem::path neu =
          std::filesystem::path(::testing::TempDir()) / (std::string("automatik_") + v.name + ".txt");
      std::ofstream(neu, std::ios::binary) << ist;
      ADD_FAILURE() << v.name << ", " << threads << " threads: " << ersterUnterschied(soll, ist)
                    << "\nresult written to " << neu.string();
    }
  }
}

}  // namespace tessera
