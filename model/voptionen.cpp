#include "model/voptionen.h"

#include <array>

#include "foundation/io/fieldtable.h"
#include "model/planversion.h"
#include "model/schluessel.h"

namespace tessera {

namespace {

constexpr int OldReasons = 12;

// The section as stored: the options, and in old files the absence reasons that the key
// directories hold today.
struct Abschnitt : TVOptionen {
  std::vector<std::string> AlteTexte;
  std::array<tessera::TColor, OldReasons> AlteFarben{};
};

constexpr int oldColourCount(int version) { return version <= 67 ? 8 : 12; }

// Twelve texts (fewer in a file that has none) and eight or twelve colours.
void readOldAbsenceReasons(TReader& reader, Abschnitt& a, int version) {
  std::vector<std::string> texts = filer::Strings::Read(reader);
  bool stored = !texts.empty();
  // Old files keep the first ten texts and the last one.
  if (version < 27 && texts.size() > 11) texts.erase(texts.begin() + 10, texts.end() - 1);
  while (stored && texts.size() < OldReasons) texts.emplace_back();
  for (int i = 0; i < oldColourCount(version); ++i)
    a.AlteFarben[static_cast<size_t>(i)] = filer::Int32::Read(reader);
  a.AlteTexte = std::move(texts);
}

void writeOldAbsenceReasons(TWriter& writer, const Abschnitt& a, int version) {
  filer::Strings::Write(writer, a.AlteTexte);
  for (int i = 0; i < oldColourCount(version); ++i)
    filer::Int32::Write(writer, a.AlteFarben[static_cast<size_t>(i)]);
}

// The stored texts follow those present.
template <std::vector<std::string> TVOptionen::*List>
void addTexts(FieldTable<Abschnitt>& t) {
  t.Add<filer::Strings>(List).Decode([](std::vector<std::string> stored, const Abschnitt& a) {
    std::vector<std::string> all = a.*List;
    all.insert(all.end(), std::make_move_iterator(stored.begin()),
               std::make_move_iterator(stored.end()));
    return all;
  });
}

const FieldTable<Abschnitt>& fields() {
  static const FieldTable<Abschnitt> table = [] {
    using V = Versions;
    FieldTable<Abschnitt> t(PlanFileVersion);
    addTexts<&TVOptionen::LehrerInfos>(t);
    addTexts<&TVOptionen::KlassenInfos>(t);
    addTexts<&TVOptionen::RaumInfos>(t);
    t.Custom(V::Between(26, 109), readOldAbsenceReasons, writeOldAbsenceReasons,
             filer::Integer::MinBytes);
    t.Add<filer::Int32>(&TVOptionen::RaumFarbe, V::From(40));
    t.Add<filer::Int32>(&TVOptionen::KlassenFarbe, V::From(40));
    return t;
  }();
  return table;
}

// Old reasons are numbered from 0 and go to the teacher absence reasons present.
void applyOldAbsenceReasons(const Abschnitt& a, int version, TSchluessel& keys) {
  if (a.AlteTexte.empty()) return;
  TSchluesselVerzeichnis& dir = keys.FehlgruendeLehrer();
  for (int i = 0; i < OldReasons && i < dir.Count(); ++i) {
    TSchluesselEintrag* e = dir[i];
    e->Kuerzel = e->Schluessel = std::to_string(i);
    e->Bezeichnung = a.AlteTexte[static_cast<size_t>(i)];
    if (i < oldColourCount(version))
      if (auto* f = dynamic_cast<TFarbSchluesselEintrag*>(e)) f->Farbe = a.AlteFarben[static_cast<size_t>(i)];
  }
}

}  // namespace

void TVOptionen::LoadFromReader(TReader& reader, int version, TSchluessel& keys) {
  Abschnitt a;
  static_cast<TVOptionen&>(a) = *this;
  fields().Read(reader, a, version);
  *this = static_cast<TVOptionen&>(a);
  applyOldAbsenceReasons(a, version, keys);
}

void TVOptionen::SaveToWriter(TWriter& writer) const { SaveToWriter(writer, PlanFileVersion); }

void TVOptionen::SaveToWriter(TWriter& writer, int version) const {
  Abschnitt a;
  static_cast<TVOptionen&>(a) = *this;
  fields().WriteVersion(writer, a, version);
}

}  // namespace tessera
