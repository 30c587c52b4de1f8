// A year group of the upper school kept as text, for the automatic's tests and benchmarks:
// its blocks, courses (a course over two blocks is two lines of one subject and number),
// teachers, students with their choices, the bounds its result can reach and, where known,
// a clash-free blocking and distribution that proves them. One line each:
//   Jahrgang <short name> Kursmodus <0|1|2>
//   Rahmen <min> <max>                      students per course, every kind
//   Bloecke <kind> <count>
//   Kurs <subject> <kind> <number> [L=<teacher>] [B=<block>] [Z=<block>]
//       B: in that block before the run (fixed); Z: its block in the witness
//   Schueler <subject>:<kind>[=<number>] ...  the number: the course in the witness
//   Schranke Konflikte <n> SpreizungMax <n> SpreizungMittel <x>
//   Erreichbar Konflikte <n> SpreizungMax <n> SpreizungMittel <x>   what a long run reached: the witness
// Blocks count from 1 within their kind; '#' starts a comment line.
#pragma once

#include <memory>
#include <string>

namespace tessera {
class Plan;
class TKlasse;
}  // namespace tessera

namespace tessera::samples {

struct Jahrgangsdatei {
  std::unique_ptr<Plan> plan;
  TKlasse* jahrgang = nullptr;
  // What a result can reach at best: students with a clash, the largest spread of a subject's
  // parallel courses and its mean over the subjects with several courses.
  int schrankeKonflikte = 0, schrankeSpreizungMax = 0;
  double schrankeSpreizungMittel = 0;
  // What the witness reaches, where the file has it (-1: not given).
  int erreichbarKonflikte = -1, erreichbarSpreizungMax = -1;
  double erreichbarSpreizungMittel = -1;
  bool hatZeugen = false;
};

// With `zeuge`, every course stands in its witness block and every choice names its witness
// course; else only the fixed courses are in blocks and every choice is open. Throws
// std::runtime_error on a line it cannot read.
Jahrgangsdatei LadeJahrgangsdatei(const std::string& pfad, bool zeuge = false);

// The file again, with the year group's blocks and course numbers as they stand as its witness
// (a line of what it reaches left out).
std::string JahrgangsdateiMitZeugen(const std::string& pfad, TKlasse& jahrgang);

}  // namespace tessera::samples
