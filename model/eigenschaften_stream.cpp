// The plan-properties section of the plan file, read by format version and written in the
// current layout.
#include "foundation/core/errors.h"
#include "foundation/io/fieldtable.h"
#include "foundation/io/filer.h"
#include "foundation/io/passwordhash.h"
#include "model/eigenschaften.h"
#include "model/ladewerte.h"
#include "model/meldungen.h"
#include "model/planversion.h"
#include "model/zeitlib.h"

namespace tessera {

namespace {

// Cuts at CRLF, a lone CR or a lone LF. Empty lines inside the text stay: "a\r\n\r\nb" gives "a",
// "" and "b". A break at the very end adds no further line, so text written by joinLines comes
// back as the same list, and empty text gives an empty list.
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
    // CRLF must be passed over as one break, or each one would add an empty line. A CR as the last
    // character compares unequal, because only one character is left, and is stepped over singly.
    i = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
  }
  return lines;
}

// Every line gets a break, the last one too, so a single empty line is stored as "\r\n" and
// differs from no comment at all. A line that itself holds a break comes back as several lines.
std::string joinLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& line : lines) text += line + "\r\n";
  return text;
}

// Old files hold the password itself; it is turned into a hash as soon as it is read.
std::string storedKennwort(const std::string& text) {
  // Empty must stay empty, since HatSchreibkennwort takes any text as a set password. A finished
  // hash passes unchanged; hashing it again would make the real password fail.
  if (text.empty() || tessera::passwordhash::isHash(text)) return text;
  // A text that claims to be a hash but is not a valid one is refused here. Further down it would
  // be hashed as if it were an old plain password.
  if (tessera::passwordhash::claimsHash(text))
    throw tessera::EReadError("Die Plandatei ist beschädigt: ungültiges Schreibkennwort.");
  return tessera::passwordhash::make(text);
}

using E = TEigenschaft;
using V = Versions;

// The order of the Add calls is the order of the fields within each stored row, so a new field
// needs its own version range, as Trennlinie has.
FieldTable<TRowInfo> rowFields() {
  FieldTable<TRowInfo> t(PlanFileVersion);
  t.Add<filer::Int32>(&TRowInfo::Start);
  t.Add<filer::Int32>(&TRowInfo::Ende);
  t.Add<filer::Byte>(&TRowInfo::Doppelstunde);
  t.Add<filer::Byte>(&TRowInfo::Reserviert);
  t.Add<filer::Int32>(&TRowInfo::Trennlinie, V::From(64));
  return t;
}

FieldTable<TMarkLine> markLineFields() {
  FieldTable<TMarkLine> t(PlanFileVersion);
  t.Add<filer::Integer>(&TMarkLine::Position);
  t.Add<filer::Integer>(&TMarkLine::Einheit);
  t.Add<filer::Integer>(&TMarkLine::Farbe);
  return t;
}

// The day and supervision grid: four-byte fields from version 9 on, the two first-column
// fields one byte wide in versions 6 to 8, and four tagged integers before.
void addDayGrid(FieldTable<E>& t) {
  // From includes the version it names. This loop and the last one in this function list the same
  // four members for ranges that meet at 6, so each version reads them exactly once.
  for (auto m : {&E::MinutenProStd, &E::EinheitenProStd, &E::StdProTag, &E::Stundenbeginn})
    t.Add<filer::Int32>(m, V::From(6));
  // ErsteSpalte has three forms: four bytes from version 9, one byte in 6 to 8, and a Boolean
  // before 6, which propertyFields adds much later because it stands at another place in those
  // files.
  t.Add<filer::Int32>(&E::ErsteSpalte, V::From(9));
  t.Add<filer::Byte>(&E::ErsteSpalte, V::Between(6, 8));
  for (auto m : {&E::AufsichtPosDauer, &E::AufsichtEinheitenProPos, &E::AufsichtTagPos,
                 &E::AufsichtPos1})
    t.Add<filer::Int32>(m, V::From(6));
  t.Add<filer::Int32>(&E::AufsichtSpalte1, V::From(9));
  t.Add<filer::Byte>(&E::AufsichtSpalte1, V::Between(6, 8));
  t.Skip<filer::Integer>(V::From(6), 0);
  for (auto m : {&E::MinutenProStd, &E::EinheitenProStd, &E::StdProTag, &E::Stundenbeginn})
    t.Add<filer::Integer>(m, V::Before(6));
}

// Pointers to members, so that propertyFields can add the nine values in two loops. Their order
// here is their order in the file; swapping two entries would swap the values of stored plans.
constexpr int32_t E::*Presets[] = {&E::KursMin, &E::KursMax, &E::KursDurch,
                                   &E::GKMin,   &E::GKMax,   &E::GKDurch,
                                   &E::LKMin,   &E::LKMax,   &E::LKDurch};

// The calls follow the order of the section in the file, for reading and writing alike. Steps and
// fallbacks run at their place in that order, so they can use only fields added above them. Moving
// a call shifts what is read for all fields after it.
FieldTable<E> propertyFields() {
  FieldTable<E> t(PlanFileVersion);
  t.Add<filer::String>(&E::UserName, V::After(11))
      .Decode(&E::UnscrambleText).Encode(&E::ScrambleText);
  t.Add<filer::String>(&E::UserSite, V::After(100))
      .Decode(&E::UnscrambleText).Encode(&E::ScrambleText);
  // The shift is undone first, because storedKennwort has to see the plain text to tell a hash
  // from an old password. Writing shifts the hash again.
  t.Add<filer::String>(&E::Schreibkennwort, V::After(54))
      .Decode([](std::string s) { return storedKennwort(E::UnscrambleText(s)); })
      .Encode(&E::ScrambleText);
  t.Add<filer::String>(&E::ProgrammVersion, V::From(100));
  t.Add<filer::String>(&E::ProgrammDatum, V::From(100));
  t.Add<filer::Byte>([](auto& e) -> auto& { return e.Reserve.Byte1; });
  t.Add<filer::Integer>(&E::VonWochentag);
  t.Add<filer::Integer>(&E::BisWochentag);
  t.Add<filer::Double>(&E::ZeitraumVon);
  t.Add<filer::Double>(&E::ZeitraumBis);
  // Files before version 77 hold no validity dates. The fallbacks copy the planning period, which
  // is why both ZeitraumVon and ZeitraumBis are read before this point.
  t.Add<filer::Double>(&E::GueltigVon, V::From(77))
      .Otherwise([](E& e, int) { e.GueltigVon = e.ZeitraumVon; });
  t.Add<filer::Double>(&E::GueltigBis, V::From(77))
      .Otherwise([](E& e, int) { e.GueltigBis = e.ZeitraumBis; });
  t.Add<filer::Bytes<8>>([](auto& e) -> auto& { return e.Reserve.Zeitraum; }, V::After(50));
  t.Add<filer::Double>(&E::Geaendert, V::After(116));
  t.Add<filer::Boolean>(&E::MitWochenbezug);
  // The ranges of the two entries meet without overlap: version 58 still reads an integer, version
  // 59 the float.
  t.Add<filer::Float>(&E::Wochenanzahl, V::After(58));
  t.Add<filer::Integer>(&E::Wochenanzahl, V::Between(19, 58));
  t.Add<filer::Boolean>(&E::SollWochenbezogen, V::After(18));
  t.Add<filer::Boolean>(&E::MitWertfaktoren, V::From(64));
  t.Add<filer::Integer>(&E::VormittagBis);
  addDayGrid(t);
  t.Add<filer::Integer>(&E::MinutenProAnzeigeStd, V::After(72));
  t.Add<filer::Integers>(&E::Aufsichtsbeginn, V::After(7));
  // Before version 109 each end is computed from its start: a start at 585 with a length of 15
  // ends at 600. This needs both the starts and AufsichtPosDauer, which addDayGrid has added
  // above.
  t.Add<filer::Integers>(&E::Aufsichtsende, V::From(109)).Otherwise([](E& e, int) {
    e.Aufsichtsende = e.Aufsichtsbeginn;
    for (auto& end : e.Aufsichtsende) end += e.AufsichtPosDauer;
  });
  t.Add<filer::Byte>(&E::Zeitdauer);
  // Before version 3 seven bytes stand where the eight-byte week mask stands later. They are
  // passed over so that StdSichtbar is read from the right place.
  t.Skip<filer::Bytes<7>>(V::Before(3));
  t.Add<filer::UInt64>(&E::Wochenmaske, V::From(3));
  t.Add<filer::Integer>(&E::StdSichtbar);
  // The old form knows only whether the column is zero: true is read as 1, and a column of 3 would
  // be encoded as true and come back as 1.
  t.Add<filer::Boolean>(&E::ErsteSpalte, V::Before(6))
      .Decode([](bool b) { return b ? 1 : 0; })
      .Encode([](int32_t spalte) { return spalte != 0; });
  t.Add<filer::Bytes<2>>([](auto& e) -> auto& { return e.Reserve.Bytes2; }, V::After(100));
  t.Add<filer::Float>([](auto& e) -> auto& { return e.Reserve.Gleitwert; }, V::After(3));
  t.Add<filer::Integer>(&E::Nachkommastellen, V::After(3));
  t.Add<filer::Boolean>(&E::KursMerkmalUebernehmen, V::After(114));
  t.Add<filer::Bytes<2>>([](auto& e) -> auto& { return e.Reserve.NachMerkmal; }, V::After(114));
  t.Add<filer::String>(&E::Titel);
  t.Add<filer::String>(&E::Kommentar).Decode(splitLines).Encode(joinLines);
  t.Add<filer::Boolean>(&E::KommentarAnzeigen);
  t.List(&E::RowInfos, rowFields());
  // Old files kept no ends: each position ends its length after its start, within a day.
  t.Step(V::Before(64), [](E& e, int) {
    constexpr int day = zeitlib::MaxEinheitenProTag;
    // Both values are checked before they are added, so the sum is formed only from numbers within
    // the day limit.
    CheckWert(msg::MinutenProStunde, e.MinutenProStd, 1, day);
    for (auto& row : e.RowInfos) {
      CheckWert("Stundenbeginn", row.Start, -day, day);
      // Replaces whatever Ende the row was read with: a start at 480 and a lesson of 45 minutes
      // give 525.
      row.Ende = row.Start + e.MinutenProStd;
    }
  });
  t.List(&E::MarkLines, markLineFields(), V::From(60));

  // Must stand before the two lists below. It clears what an earlier load left in the copied
  // object; run after them, it would wipe the lists just read. Version 50 sets the first two
  // flags, version 100 the first and third, version 103 only the first, version 105 none.
  t.Step(V::All(), [](E& e, int v) {
    e.AltSchluesseldaten = TAltSchluesseldaten{};
    e.AltSchluesseldaten.StandardRaumarten = v < 105;
    e.AltSchluesseldaten.StandardSchluessel = v <= 50;
    e.AltSchluesseldaten.HatUnterrichtsarten = v >= 51 && v <= 100;
  });
  t.Add<filer::Strings>([](auto& e) -> auto& { return e.AltSchluesseldaten.Unterrichtsarten; },
                        V::Between(51, 100));
  t.Add<filer::Strings>([](auto& e) -> auto& { return e.AltSchluesseldaten.Fachstatus; },
                        V::Between(51, 100));
  // Stored names replace the defaults from the front; defaults beyond them stay.
  t.Add<filer::Strings>(&E::Bezeichnungen, V::After(64))
      .Decode([](std::vector<std::string> names, const E& e) {
        std::vector<std::string> list = e.Bezeichnungen;
        // The list grows when the file holds more names than it does; otherwise the move below
        // would write past its end. With three names held and two stored, the third stays; with
        // five stored, all five are taken.
        if (names.size() > list.size()) list.resize(names.size());
        std::move(names.begin(), names.end(), list.begin());
        return list;
      });
  t.Skip<filer::String>(V::Between(22, 101));
  for (auto m : Presets) t.Add<filer::Int32>(m);
  t.Skip<filer::String>(V::Before(32));
  // Together with the string above, these 41 bytes fill the place that Text1 to Block22 take from
  // version 32 on.
  t.Skip<filer::Bytes<1 + 1 + 12 + 4 + 4 + 14 + 5>>(V::Before(32));
  t.Add<filer::String>([](auto& e) -> auto& { return e.Reserve.Text1; }, V::From(32));
  t.Add<filer::Byte>([](auto& e) -> auto& { return e.Reserve.Byte2; }, V::From(32));
  t.Add<filer::Bytes<12>>([](auto& e) -> auto& { return e.Reserve.Block12; }, V::From(32));
  t.Add<filer::Bytes<22>>([](auto& e) -> auto& { return e.Reserve.Block22; }, V::From(32));
  t.Add<filer::Bytes<12>>([](auto& e) -> auto& { return e.Reserve.Werte12; }, V::After(53));
  t.Add<filer::Bytes<20>>([](auto& e) -> auto& { return e.Reserve.Block20; });
  t.Add<filer::String>([](auto& e) -> auto& { return e.Reserve.Text2; });
  // The presets again, as tagged integers; they win over the raw copy.
  for (auto m : Presets) t.Add<filer::Integer>(m, V::After(4));
  t.Add<filer::Integer>([](auto& e) -> auto& { return e.Reserve.Feld; }, V::After(42));
  t.Add<filer::Integer>(&E::Terminfarbe, V::After(52));
  t.Add<filer::Integer>(&E::Farbanzeige, V::After(52));
  t.Add<filer::Boolean>([](auto& e) -> auto& { return e.Reserve.Schalter; }, V::After(101));
  t.Add<filer::Boolean>(&E::Lehrersymbole, V::After(101));
  t.Add<filer::Boolean>(&E::Pausenaufsichten, V::After(101));
  for (auto m : {&E::Skript1, &E::Skript2, &E::Skript3}) t.Add<filer::String>(m, V::After(104));
  t.Add<filer::Integer>(&E::UVID, V::After(121));
  t.Add<filer::Boolean>(&E::NeueSollberechnung, V::After(122));
  return t;
}

}  // namespace

// The table is built on the first call and then shared by loading and saving, so both follow one
// description of the layout.
const FieldTable<TEigenschaft>& TEigenschaft::Fields() {
  static const FieldTable<TEigenschaft> table = propertyFields();
  return table;
}

void TEigenschaft::LoadFromReader(TReader& reader, int version) {
  // Read into a copy, so that a refused section leaves these properties as they were.
  TEigenschaft next = *this;
  Fields().Read(reader, next, version);
  // The check waits for the whole section, as the lengths stand near its start and the row infos
  // much further down. An exception here leaves this object untouched, because the move comes
  // after it.
  CheckTagesraster(next);
  *this = std::move(next);
}

void TEigenschaft::SaveToWriter(TWriter& writer) const { Fields().Write(writer, *this); }

}  // namespace tessera
