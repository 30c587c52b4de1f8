// The plan-properties section of the plan file, read by format version and written in the
// current layout.
#include <fmt/printf.h>

#include "foundation/core/errors.h"
#include "foundation/io/filer.h"
#include "foundation/io/passwordhash.h"
#include "model/eigenschaften.h"
#include "model/rawio.h"

namespace tessera {

namespace {

template <size_t N>
void readBytes(TReader& r, std::array<uint8_t, N>& a) {
  r.Read(a.data(), N);
}

template <size_t N>
void writeBytes(TWriter& w, const std::array<uint8_t, N>& a) {
  w.Write(a.data(), N);
}

void skip(TReader& r, size_t n) {
  uint8_t buf[64];
  while (n > 0) {
    size_t k = std::min(n, sizeof buf);
    r.Read(buf, k);
    n -= k;
  }
}

int32_t readCount(TReader& r, int64_t bytesPerItem) {
  int32_t n = r.ReadInteger();
  if (n < 0) throw EReadError(tessera::msg::ReadError);
  r.CheckAvailable(int64_t{n} * bytesPerItem);
  return n;
}

std::vector<int32_t> readIntArray(TReader& r) {
  std::vector<int32_t> values(static_cast<size_t>(readCount(r, 1)));
  for (auto& v : values) v = r.ReadInteger();
  return values;
}

void writeIntArray(TWriter& w, const std::vector<int32_t>& values) {
  w.WriteInteger(static_cast<int64_t>(values.size()));
  for (int32_t v : values) w.WriteInteger(v);
}

std::vector<std::string> readStrings(TReader& r) {
  std::vector<std::string> list(static_cast<size_t>(readCount(r, 1)));
  for (auto& s : list) s = r.ReadString();
  return list;
}

std::vector<std::string> splitLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t i = 0;
  while (i < text.size()) {
    size_t end = text.find_first_of("\r\n", i);
    if (end == std::string::npos) {
      lines.push_back(text.substr(i));
      break;
    }
    lines.push_back(text.substr(i, end - i));
    i = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
  }
  return lines;
}

// Old files hold the password itself; it is turned into a hash as soon as it is read.
std::string storedKennwort(const std::string& text) {
  if (text.empty() || tessera::passwordhash::isHash(text)) return text;
  return tessera::passwordhash::make(text);
}

void readDayGrid(TReader& r, TEigenschaft& e, size_t bytes) {
  int32_t* day[] = {&e.MinutenProStd, &e.EinheitenProStd, &e.StdProTag, &e.Stundenbeginn};
  for (int32_t* f : day) *f = rawio::ReadInt32(r);
  e.ErsteSpalte = bytes == 20 ? rawio::ReadInt32(r) : rawio::ReadByte(r);
  int32_t* sup[] = {&e.AufsichtPosDauer, &e.AufsichtEinheitenProPos, &e.AufsichtTagPos,
                    &e.AufsichtPos1};
  for (int32_t* f : sup) *f = rawio::ReadInt32(r);
  e.AufsichtSpalte1 = bytes == 20 ? rawio::ReadInt32(r) : rawio::ReadByte(r);
}

template <class E>
auto presets(E& e, int i) {
  decltype(&e.KursMin) p[] = {&e.KursMin, &e.KursMax, &e.KursDurch, &e.GKMin, &e.GKMax,
                              &e.GKDurch, &e.LKMin,   &e.LKMax,    &e.LKDurch};
  return p[i];
}

// A grid the date arithmetic cannot work with: refused rather than divided by.
void checkGrid(const TEigenschaft& e) {
  auto bad = [](const char* what, int32_t value) {
    throw EReadError(fmt::sprintf(
        "Die Plandatei ist beschädigt: ungültiger Wert %d für \"%s\".", value, what));
  };
  if (e.MinutenProStd <= 0) bad("Minuten pro Stunde", e.MinutenProStd);
  if (e.EinheitenProStd <= 0) bad("Einheiten pro Stunde", e.EinheitenProStd);
  if (e.AufsichtEinheitenProPos <= 0) bad("Einheiten pro Aufsicht", e.AufsichtEinheitenProPos);
  if (e.StdProTag < 0) bad("Stunden pro Tag", e.StdProTag);
  if (static_cast<int64_t>(e.RowInfos.size()) < e.StdProTag)
    throw EReadError(fmt::sprintf(
        "Die Plandatei ist beschädigt: %d Stundenzeiten für %d Stunden pro Tag.",
        static_cast<int>(e.RowInfos.size()), e.StdProTag));
}

void read(TReader& r, TEigenschaft& e, int v) {
  if (v > 11) e.UserName = TEigenschaft::UnscrambleText(r.ReadString());
  if (v > 100) e.UserSite = TEigenschaft::UnscrambleText(r.ReadString());
  if (v > 54) e.Schreibkennwort = storedKennwort(TEigenschaft::UnscrambleText(r.ReadString()));
  if (v >= 100) {
    e.ProgrammVersion = r.ReadString();
    e.ProgrammDatum = r.ReadString();
  }
  e.Reserve.Byte1 = rawio::ReadByte(r);
  e.VonWochentag = static_cast<uint8_t>(r.ReadInteger());
  e.BisWochentag = static_cast<uint8_t>(r.ReadInteger());
  e.ZeitraumVon = rawio::ReadDouble(r);
  e.ZeitraumBis = rawio::ReadDouble(r);
  if (v < 77) {
    e.GueltigVon = e.ZeitraumVon;
    e.GueltigBis = e.ZeitraumBis;
  } else {
    e.GueltigVon = rawio::ReadDouble(r);
    e.GueltigBis = rawio::ReadDouble(r);
  }
  if (v > 50) readBytes(r, e.Reserve.Zeitraum);
  if (v > 116) e.Geaendert = rawio::ReadDouble(r);
  e.MitWochenbezug = r.ReadBoolean();
  if (v > 58)
    e.Wochenanzahl = static_cast<float>(r.ReadFloat());
  else if (v >= 19)
    e.Wochenanzahl = static_cast<float>(r.ReadInteger());
  if (v > 18) e.SollWochenbezogen = r.ReadBoolean();
  if (v >= 64) e.MitWertfaktoren = r.ReadBoolean();
  e.VormittagBis = r.ReadInteger();
  if (v >= 9) {
    readDayGrid(r, e, 20);
    r.ReadInteger();
  } else if (v < 6) {
    e.MinutenProStd = r.ReadInteger();
    e.EinheitenProStd = r.ReadInteger();
    e.StdProTag = r.ReadInteger();
    e.Stundenbeginn = r.ReadInteger();
  } else {
    readDayGrid(r, e, 17);
    r.ReadInteger();
  }
  if (v > 72) e.MinutenProAnzeigeStd = r.ReadInteger();
  if (v > 7) e.Aufsichtsbeginn = readIntArray(r);
  if (v < 109) {
    e.Aufsichtsende = e.Aufsichtsbeginn;
    for (auto& end : e.Aufsichtsende) end += e.AufsichtPosDauer;
  } else {
    e.Aufsichtsende = readIntArray(r);
  }
  e.Zeitdauer = rawio::ReadByte(r);
  if (v < 3)
    skip(r, 7);
  else
    e.Wochenmaske = rawio::ReadUInt64(r);
  e.StdSichtbar = r.ReadInteger();
  if (v < 6) e.ErsteSpalte = r.ReadBoolean() ? 1 : 0;
  if (v > 100) readBytes(r, e.Reserve.Bytes2);
  if (v > 3) {
    e.Reserve.Gleitwert = r.ReadFloat();
    e.Nachkommastellen = r.ReadInteger();
  }
  if (v > 114) {
    e.KursMerkmalUebernehmen = r.ReadBoolean();
    readBytes(r, e.Reserve.NachMerkmal);
  }
  e.Titel = r.ReadString();
  e.Kommentar = splitLines(r.ReadString());
  e.KommentarAnzeigen = r.ReadBoolean();

  const bool full = v >= 64;
  e.RowInfos.assign(static_cast<size_t>(readCount(r, full ? 14 : 10)), TRowInfo{});
  for (auto& row : e.RowInfos) {
    row.Start = rawio::ReadInt32(r);
    row.Ende = rawio::ReadInt32(r);
    row.Doppelstunde = rawio::ReadByte(r);
    row.Reserviert = rawio::ReadByte(r);
    if (full)
      row.Trennlinie = rawio::ReadInt32(r);
    else
      row.Ende = row.Start + e.MinutenProStd;
  }
  if (v >= 60) {
    e.MarkLines.assign(static_cast<size_t>(readCount(r, 3)), TMarkLine{});
    for (auto& line : e.MarkLines) {
      line.Position = r.ReadInteger();
      line.Einheit = r.ReadInteger();
      line.Farbe = r.ReadInteger();
    }
  }

  e.AltSchluesseldaten = TAltSchluesseldaten{};
  e.AltSchluesseldaten.StandardRaumarten = v < 105;
  e.AltSchluesseldaten.StandardSchluessel = v <= 50;
  if (v >= 51 && v <= 100) {
    e.AltSchluesseldaten.HatUnterrichtsarten = true;
    e.AltSchluesseldaten.Unterrichtsarten = readStrings(r);
    e.AltSchluesseldaten.Fachstatus = readStrings(r);
  }
  if (v > 64) {
    auto names = readStrings(r);
    if (names.size() > e.Bezeichnungen.size()) e.Bezeichnungen.resize(names.size());
    for (size_t i = 0; i < names.size(); ++i) e.Bezeichnungen[i] = names[i];
  }
  if (v >= 22 && v <= 101) r.ReadString();
  for (int i = 0; i < 9; ++i) *presets(e, i) = rawio::ReadInt32(r);
  if (v < 32) {
    r.ReadString();
    skip(r, 1 + 1 + 12 + 4 + 4 + 14 + 5);
  } else {
    e.Reserve.Text1 = r.ReadString();
    e.Reserve.Byte2 = rawio::ReadByte(r);
    readBytes(r, e.Reserve.Block12);
    readBytes(r, e.Reserve.Block22);
    if (v > 53) readBytes(r, e.Reserve.Werte12);
  }
  readBytes(r, e.Reserve.Block20);
  e.Reserve.Text2 = r.ReadString();
  if (v > 4)
    for (int i = 0; i < 9; ++i) *presets(e, i) = r.ReadInteger();
  if (v > 42) e.Reserve.Feld = r.ReadInteger();
  if (v > 52) {
    e.Terminfarbe = r.ReadInteger();
    e.Farbanzeige = r.ReadInteger();
  }
  if (v > 101) {
    e.Reserve.Schalter = r.ReadBoolean();
    e.Lehrersymbole = r.ReadBoolean();
    e.Pausenaufsichten = r.ReadBoolean();
  }
  if (v > 104) {
    e.Skript1 = r.ReadString();
    e.Skript2 = r.ReadString();
    e.Skript3 = r.ReadString();
  }
  if (v > 121) e.UVID = r.ReadInteger();
  if (v > 122) e.NeueSollberechnung = r.ReadBoolean();
}

}  // namespace

void TEigenschaft::LoadFromReader(TReader& reader, int version) {
  // Read into a copy, so that a refused section leaves these properties as they were.
  TEigenschaft next = *this;
  read(reader, next, version);
  checkGrid(next);
  *this = std::move(next);
}

void TEigenschaft::SaveToWriter(TWriter& w) const {
  w.WriteString(ScrambleText(UserName));
  w.WriteString(ScrambleText(UserSite));
  w.WriteString(ScrambleText(Schreibkennwort));
  w.WriteString(ProgrammVersion);
  w.WriteString(ProgrammDatum);
  rawio::WriteByte(w, Reserve.Byte1);
  w.WriteInteger(VonWochentag);
  w.WriteInteger(BisWochentag);
  for (double d : {ZeitraumVon, ZeitraumBis, GueltigVon, GueltigBis}) rawio::WriteDouble(w, d);
  writeBytes(w, Reserve.Zeitraum);
  rawio::WriteDouble(w, Geaendert);
  w.WriteBoolean(MitWochenbezug);
  w.WriteFloat(Wochenanzahl);
  w.WriteBoolean(SollWochenbezogen);
  w.WriteBoolean(MitWertfaktoren);
  w.WriteInteger(VormittagBis);
  for (int32_t f : {MinutenProStd, EinheitenProStd, StdProTag, Stundenbeginn, ErsteSpalte,
                    AufsichtPosDauer, AufsichtEinheitenProPos, AufsichtTagPos, AufsichtPos1,
                    AufsichtSpalte1})
    rawio::WriteInt32(w, f);
  w.WriteInteger(0);
  w.WriteInteger(MinutenProAnzeigeStd);
  writeIntArray(w, Aufsichtsbeginn);
  writeIntArray(w, Aufsichtsende);
  rawio::WriteByte(w, Zeitdauer);
  rawio::WriteUInt64(w, Wochenmaske);
  w.WriteInteger(StdSichtbar);
  writeBytes(w, Reserve.Bytes2);
  w.WriteFloat(Reserve.Gleitwert);
  w.WriteInteger(Nachkommastellen);
  w.WriteBoolean(KursMerkmalUebernehmen);
  writeBytes(w, Reserve.NachMerkmal);
  w.WriteString(Titel);
  std::string kommentar;
  for (const auto& line : Kommentar) kommentar += line + "\r\n";
  w.WriteString(kommentar);
  w.WriteBoolean(KommentarAnzeigen);
  w.WriteInteger(static_cast<int64_t>(RowInfos.size()));
  for (const auto& row : RowInfos) {
    rawio::WriteInt32(w, row.Start);
    rawio::WriteInt32(w, row.Ende);
    rawio::WriteByte(w, row.Doppelstunde);
    rawio::WriteByte(w, row.Reserviert);
    rawio::WriteInt32(w, row.Trennlinie);
  }
  w.WriteInteger(static_cast<int64_t>(MarkLines.size()));
  for (const auto& line : MarkLines) {
    w.WriteInteger(line.Position);
    w.WriteInteger(line.Einheit);
    w.WriteInteger(line.Farbe);
  }
  w.WriteInteger(static_cast<int64_t>(Bezeichnungen.size()));
  for (const auto& name : Bezeichnungen) w.WriteString(name);
  for (int i = 0; i < 9; ++i) rawio::WriteInt32(w, *presets(*this, i));
  w.WriteString(Reserve.Text1);
  rawio::WriteByte(w, Reserve.Byte2);
  writeBytes(w, Reserve.Block12);
  writeBytes(w, Reserve.Block22);
  writeBytes(w, Reserve.Werte12);
  writeBytes(w, Reserve.Block20);
  w.WriteString(Reserve.Text2);
  for (int i = 0; i < 9; ++i) w.WriteInteger(*presets(*this, i));
  w.WriteInteger(Reserve.Feld);
  w.WriteInteger(Terminfarbe);
  w.WriteInteger(Farbanzeige);
  w.WriteBoolean(Reserve.Schalter);
  w.WriteBoolean(Lehrersymbole);
  w.WriteBoolean(Pausenaufsichten);
  w.WriteString(Skript1);
  w.WriteString(Skript2);
  w.WriteString(Skript3);
  w.WriteInteger(UVID);
  w.WriteBoolean(NeueSollberechnung);
}

}  // namespace tessera
