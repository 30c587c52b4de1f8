/*
 * Draws people from fixed name lists and derives short teacher codes from last names.
 * MakePersonName depends only on the state of the random source, so the same seed and the same
 * order of calls give the same people. MakeTeacherKuerzel uses no randomness: its result depends
 * on the name and on the codes already in the caller's set, so the order in which teachers are
 * added decides who gets the plain code.
 */
#include "samples/samplenames.h"

#include <array>
#include <cctype>
#include <string_view>

namespace tessera::samples {

namespace {

// Names are picked by index, so reordering or resizing a list changes the people that a seed
// produces. The declared size must match the entries: with too few, the rest would be empty views
// and could be drawn as empty names.
constexpr std::array<std::string_view, 60> Jungen = {
    "Alexander", "Ben",     "Christian", "David",   "Elias",   "Felix",    "Finn",    "Florian",
    "Frederik",  "Georg",   "Hannes",    "Henrik",  "Jakob",   "Jan",      "Jonas",   "Julian",
    "Kai",       "Karl",    "Konstantin", "Leon",   "Linus",   "Luca",     "Lukas",   "Malte",
    "Marius",    "Mats",    "Max",       "Maximilian", "Moritz", "Nico",   "Niklas",  "Noah",
    "Ole",       "Oskar",   "Pascal",    "Paul",    "Philipp", "Quirin",   "Rafael",  "Robin",
    "Samuel",    "Sebastian", "Simon",   "Stefan",  "Theo",    "Thomas",   "Tim",     "Tobias",
    "Valentin",  "Vincent", "Wolfgang",  "Yannick", "Jörg",    "Björn",    "Sören",   "Jürgen",
    "Matthias",  "Andreas", "Markus",    "Emil"};
constexpr std::array<std::string_view, 60> Maedchen = {
    "Amelie",  "Anna",     "Antonia",  "Carla",   "Charlotte", "Clara",   "Emilia",  "Emma",
    "Eva",     "Franziska", "Frieda",  "Greta",   "Hanna",     "Helena",  "Ida",     "Isabel",
    "Johanna", "Julia",    "Katharina", "Lara",   "Laura",     "Lea",     "Lena",    "Lina",
    "Luisa",   "Lotta",    "Maja",     "Marie",   "Mathilda",  "Mia",     "Nele",    "Nora",
    "Paula",   "Pia",      "Rebecca",  "Ronja",   "Sarah",     "Sophie",  "Stella",  "Svenja",
    "Theresa", "Tessa",    "Ulrike",   "Vanessa", "Victoria",  "Wiebke",  "Zoe",     "Jördis",
    "Mareike", "Sabine",   "Claudia",  "Petra",   "Birgit",    "Monika",  "Susanne", "Kerstin",
    "Annika",  "Merle",    "Jule",     "Käthe"};
constexpr std::array<std::string_view, 100> Nachnamen = {
    "Albrecht", "Arnold",   "Bauer",    "Baumann",   "Beck",      "Becker",    "Berger",
    "Böhm",     "Brandt",   "Braun",    "Busch",     "Dietrich",  "Ebert",     "Engel",
    "Fischer",  "Frank",    "Franke",   "Friedrich", "Fuchs",     "Graf",      "Groß",
    "Günther",  "Haas",     "Hahn",     "Hartmann",  "Heinrich",  "Herrmann",  "Hoffmann",
    "Hofmann",  "Horn",     "Huber",    "Jäger",     "Jung",      "Kaiser",    "Keller",
    "Klein",    "Koch",     "König",    "Köhler",    "Krämer",    "Kraus",     "Krüger",
    "Kuhn",     "Kühn",     "Lang",     "Lange",     "Lehmann",   "Lorenz",    "Ludwig",
    "Maier",    "Martin",   "Mayer",    "Meier",     "Meyer",     "Möller",    "Müller",
    "Neumann",  "Otto",     "Peters",   "Pohl",      "Richter",   "Roth",      "Sauer",
    "Schäfer",  "Scholz",   "Schmid",   "Schmidt",   "Schmitt",   "Schneider", "Schröder",
    "Schubert", "Schulte",  "Schulz",   "Schumacher", "Schwarz",  "Seidel",    "Simon",
    "Sommer",   "Stein",    "Thomas",   "Vogel",     "Vogt",      "Voigt",     "Wagner",
    "Walter",   "Weber",    "Weiß",     "Werner",    "Wolf",      "Wolff",     "Winter",
    "Ziegler",  "Zimmermann", "Brinkmann", "Lindner", "Kemper",   "Overbeck",  "Terhorst",
    "Wessel",   "Uhlmann"};

// Expects UTF-8, where the German umlauts and ß are two bytes starting with 0xC3. "Groß" becomes
// "GROSS" and "Müller" becomes "MUELLER"; hyphens, spaces and other accented letters are dropped.
std::string asciiUpper(std::string_view name) {
  std::string out;
  for (size_t i = 0; i < name.size(); ++i) {
    // Plain char may be signed: a byte such as 0xC3 would then be negative, fail the comparison
    // below and be invalid input for std::isalpha.
    const unsigned char c = static_cast<unsigned char>(name[i]);
    if (c == 0xC3 && i + 1 < name.size()) {
      // The increment consumes the second byte, so the loop does not look at it again as a letter.
      switch (static_cast<unsigned char>(name[++i])) {
        case 0xA4: case 0x84: out += "AE"; break;  // ä Ä
        case 0xB6: case 0x96: out += "OE"; break;  // ö Ö
        case 0xBC: case 0x9C: out += "UE"; break;  // ü Ü
        case 0x9F: out += "SS"; break;             // ß
        default: break;
      }
    } else if (std::isalpha(c)) {
      out += static_cast<char>(std::toupper(c));
    }
  }
  return out;
}

}  // namespace

// Takes three draws in a fixed order: sex, first name, last name. Nothing prevents repeats; there
// are 60 x 100 = 6000 pairs for each sex.
PersonName MakePersonName(SampleRandom& random) {
  PersonName p;
  p.Geschlecht = random.Chance(50) ? 1 : 2;
  const auto& first = p.Geschlecht == 1 ? Jungen : Maedchen;
  p.Vorname = first[static_cast<size_t>(random.Below(static_cast<int>(first.size())))];
  p.Nachname = Nachnamen[static_cast<size_t>(random.Below(static_cast<int>(Nachnamen.size())))];
  return p;
}

std::string MakeTeacherKuerzel(const std::string& nachname, std::set<std::string>& taken) {
  // The padding gives even an empty or very short name three characters, and offers X as a last
  // letter before numbers are tried.
  const std::string up = asciiUpper(nachname) + "XXX";
  // First the first three letters, then the first two with each later letter.
  std::string candidate = up.substr(0, 3);
  for (size_t i = 3; taken.count(candidate) && i < up.size(); ++i)
    candidate = up.substr(0, 2) + up[i];
  // Numbers follow once the letters are used up. Successive teachers called Müller get MUE, MUL,
  // MUR, MUX, MU2, MU3 and so on; from 10 on the code has four characters. The loop ends because
  // the set is finite.
  for (int n = 2; taken.count(candidate); ++n) candidate = up.substr(0, 2) + std::to_string(n);
  taken.insert(candidate);
  return candidate;
}

}  // namespace tessera::samples
