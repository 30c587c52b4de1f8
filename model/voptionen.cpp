#include "model/voptionen.h"

#include "model/rawio.h"
#include "model/schluessel.h"

namespace tessera {

namespace {

void readTexts(TReader& reader, std::vector<std::string>& texts) {
  int32_t n = reader.ReadInteger();
  // Every stored text takes at least two bytes.
  reader.CheckAvailable(n < 0 ? n : int64_t(n) * 2);
  for (int32_t i = 0; i < n; ++i) texts.push_back(reader.ReadString());
}

void writeTexts(TWriter& writer, const std::vector<std::string>& texts) {
  writer.WriteInteger(static_cast<int64_t>(texts.size()));
  for (const std::string& t : texts) writer.WriteString(t);
}

constexpr int OldReasons = 12;

// The absence reasons of old files: twelve texts and their colours, numbered from 0.
void readOldAbsenceReasons(TReader& reader, int version, TSchluessel& keys) {
  std::vector<std::string> texts;
  readTexts(reader, texts);
  bool stored = !texts.empty();
  // Old files keep the first ten texts and the last one.
  if (version < 27 && texts.size() > 11) texts.erase(texts.begin() + 10, texts.end() - 1);
  while (texts.size() < OldReasons) texts.emplace_back();
  int colours = version <= 67 ? 8 : 12;
  tessera::TColor farben[OldReasons] = {};
  for (int i = 0; i < colours; ++i) farben[i] = rawio::ReadInt32(reader);
  if (!stored) return;
  TSchluesselVerzeichnis& dir = keys.FehlgruendeLehrer();
  for (int i = 0; i < OldReasons && i < dir.Count(); ++i) {
    TSchluesselEintrag* e = dir[i];
    e->Kuerzel = e->Schluessel = std::to_string(i);
    e->Bezeichnung = texts[static_cast<size_t>(i)];
    if (i < colours)
      if (auto* f = dynamic_cast<TFarbSchluesselEintrag*>(e)) f->Farbe = farben[i];
  }
}

}  // namespace

void TVOptionen::LoadFromReader(TReader& reader, int version, TSchluessel& keys) {
  readTexts(reader, LehrerInfos);
  readTexts(reader, KlassenInfos);
  readTexts(reader, RaumInfos);
  if (version > 25 && version < 110) readOldAbsenceReasons(reader, version, keys);
  if (version >= 40) {
    RaumFarbe = rawio::ReadInt32(reader);
    KlassenFarbe = rawio::ReadInt32(reader);
  }
}

void TVOptionen::SaveToWriter(TWriter& writer) const {
  writeTexts(writer, LehrerInfos);
  writeTexts(writer, KlassenInfos);
  writeTexts(writer, RaumInfos);
  rawio::WriteInt32(writer, RaumFarbe);
  rawio::WriteInt32(writer, KlassenFarbe);
}

}  // namespace tessera
