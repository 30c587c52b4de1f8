/*
 * Keeps the print formats of the program in one shared root object, gives new formats their
 * defaults, copies formats into one another and moves the whole set to and from a file.
 * LoadDefault settles the path in DruckformateDatei, and Save later writes to that path, wherever
 * the formats were read from. The Assign methods form a chain: each class copies a source of its
 * own type and hands anything else to its base, until TFormatPersistent refuses it with an
 * exception.
 */
#include "planprint/druckformate.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

#include <fmt/printf.h>

#include "foundation/core/errors.h"
#include "foundation/core/userservices.h"
#include "foundation/io/stream.h"
#include "foundation/system/filesystem.h"
#include "foundation/system/installpaths.h"
#include "foundation/system/toolbox.h"
#include "model/eigenschaften.h"
#include "model/lokaleoptionen.h"
#include "planprint/formatfile.h"
#include "planprint/propertylist.h"

namespace tessera {

namespace {
constexpr const char* DruckformateName = "Tessera.tpf";
}

// Starts as a bare file name. LoadDefault replaces it with a full path, and Save completes it if
// it is still relative.
std::string DruckformateDatei = DruckformateName;

TDruckformate& Druckformate() {
  // Built on the first call and shared from then on; callers get a reference, so their changes are
  // seen by all others.
  static TDruckformate root;
  return root;
}

// A relative xdgDataHome is ignored. With "data" and the home "/home/x" the result is
// "/home/x/.local/share/tessera". The passwd entry counts only when home is empty.
std::string UserFormatFolder(std::string_view xdgDataHome, std::string_view home,
                             std::string_view passwdHome) {
  if (xdgDataHome.starts_with('/')) return JoinPath(xdgDataHome, "tessera");
  if (home.empty()) home = passwdHome;
  // A shared folder such as /tmp would let other users read and replace the formats.
  if (home.empty())
    throw EFCreateError(
        "Für Ihr Benutzerkonto ist kein Benutzerordner bekannt. Die Druckformate können "
        "nicht gespeichert werden.");
  return JoinPath(JoinPath(home, ".local/share"), "tessera");
}

std::string UserFormatFolder() {
  auto env = [](const char* name) {
    const char* value = std::getenv(name);
    return std::string(value ? value : "");
  };
  std::string passwdHome;
  if (env("HOME").empty()) {
    // getpwuid_r places the strings of the entry in this buffer, so pw_dir has to be copied before
    // the block ends.
    std::vector<char> buffer(16384);
    passwd entry{}, *found = nullptr;
    // A return value of 0 with found still null means that the user has no entry. passwdHome then
    // stays empty and the other overload raises the error, unless XDG_DATA_HOME is usable.
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
        found->pw_dir)
      passwdHome = found->pw_dir;
  }
  return UserFormatFolder(env("XDG_DATA_HOME"), env("HOME"), passwdHome);
}

// End of the Assign chain: reached when no class on the way recognised the source's type.
void TFormatPersistent::Assign(const TFormatPersistent& source) {
  throw EConvertError(
      fmt::sprintf("%s kann nicht zu %s zugewiesen werden", source.ClassName(), ClassName()));
}

TTageLayout::TTageLayout() : Bezeichnungen{"Mo", "Di", "Mi", "Do", "Fr", "Sa", "So"} {}

TTerminInfoLayout& TTerminInfoLayout::operator=(const TTerminInfoLayout& other) {
  // The stored fields only: caption and owner stay with this object.
#define TESSERA_COPY_FIELD(kind, type, member, ...) member = other.member;
  // Expands to one assignment per entry of the field list, so a member missing from that list is
  // not copied.
  TESSERA_TERMININFOLAYOUT_FIELDS(TESSERA_COPY_FIELD)
#undef TESSERA_COPY_FIELD
  return *this;
}

void TTerminInfoLayout::Assign(const TFormatPersistent& source) {
  if (auto* same = dynamic_cast<const TTerminInfoLayout*>(&source))
    *this = *same;
  else
    TFormatPersistent::Assign(source);
}

TTerminLayout::TTerminLayout() = default;

TTerminInfoLayout& TTerminLayout::Info(TTerminAngabe angabe) {
  // The order must follow the enumeration, because angabe is used directly as the index.
  TTerminInfoLayout* fields[TerminAngabeCount] = {
      &LehrerKuerzel, &LehrerLangname, &KlasseKuerzel, &KlasseLangname, &RaumKuerzel,
      &RaumLangname,  &FachKuerzel,    &FachLangname,  &Blocknummer,    &VeranstaltungsNr,
      &Wochen,        &Periode,        &Bemerkung,     &SchuelerAnzahl};
  if (angabe >= TerminAngabeCount) throw EListError(fmt::sprintf(msg::ListIndexError, angabe));
  return *fields[angabe];
}

// Shares the table of the other overload, which modifies nothing; the result is const again.
const TTerminInfoLayout& TTerminLayout::Info(TTerminAngabe angabe) const {
  return const_cast<TTerminLayout*>(this)->Info(angabe);
}

// Sets only what is named here. Name, type and every appointment field outside the table keep
// their values, so this suits a newly created format rather than resetting an edited one.
void SetDruckbareVorgaben(TPlanDruckformat& f) {
  f.TagVon = 0;
  f.TagBis = 4;
  SetElement(f.Optionen, pdoZeitangabenDrucken, true);
  SetElement(f.Optionen, pdoZusatzinfosDrucken, true);
  f.Seitenausrichtung = saHochformat;
  TPlanLayout& l = f.PlanLayout;
  l.Ueberschrift.Schriftart = TFormatFont("Arial", 14, fsBold);
  l.Legende.Schriftart = TFormatFont("Arial", 9);
  l.Tage.Schriftart = TFormatFont("Arial", 10, fsBold);
  l.Tage.Ausrichtung = haCenter;
  l.Tage.Hintergrund = clSilver;
  l.Tage.TageLangnamen = true;
  l.Positionen.Schriftart = TFormatFont("Arial", 9);
  TTerminLayout& t = l.Termine;
  t.Breite = 300;
  t.Hoehe = 120;
  t.LeerTerminfarbe = clWhite;
  t.HintergrundAusPlan = true;
  struct Feld {
    TTerminAngabe angabe;
    int x, y, breite, hoehe, groesse;
    TFontStyles stil;
    TlumenHorzAlignment ausrichtung;
  };
  // Columns are field, x, y, width, height, point size, style and alignment. The rows stack
  // without overlap inside the 300 by 120 cell: 4 + 42 = 46, 46 + 34 = 80, 80 + 34 = 114. The last
  // two share a row, the second starting at 10 + 135 = 145 and ending at 290 like the wide fields.
  const Feld felder[] = {{taFachKuerzel, 10, 4, 280, 42, 10, fsBold, haLeft},
                         {taFachLangname, 10, 46, 280, 34, 8, 0, haLeft},
                         {taLehrerKuerzel, 10, 80, 135, 34, 8, 0, haLeft},
                         {taRaumKuerzel, 145, 80, 145, 34, 8, 0, haRight}};
  for (const Feld& d : felder) {
    TTerminInfoLayout& info = t.Info(d.angabe);
    info.Sichtbar = true;
    info.XPos = d.x;
    info.YPos = d.y;
    info.Breite = d.breite;
    info.Hoehe = d.hoehe;
    info.Schriftart = TFormatFont("Arial", d.groesse, d.stil);
    info.Ausrichtung = d.ausrichtung;
  }
}

void TTerminLayout::Assign(const TFormatPersistent& source) {
  if (auto* same = dynamic_cast<const TTerminLayout*>(&source)) {
    if (same != this) *this = *same;
  } else {
    TFormatPersistent::Assign(source);
  }
}

void TPlanLayout::Assign(const TFormatPersistent& source) {
  if (auto* same = dynamic_cast<const TPlanLayout*>(&source)) {
    if (same != this) *this = *same;
  } else {
    TFormatPersistent::Assign(source);
  }
}

void TPlanBasisFormat::Assign(const TFormatPersistent& source) {
  if (auto* same = dynamic_cast<const TPlanBasisFormat*>(&source)) {
    // The qualified call copies the base part alone. This lets two different kinds of plan format
    // exchange their common settings while the target keeps its own fields.
    if (same != this) TPlanBasisFormat::operator=(*same);
  } else {
    TFormatPersistent::Assign(source);
  }
}

std::string TPlanBasisFormat::GetPositionsBezeichnung(int position, int stundenbeginn) const {
  // Positions count from 1. An own label is used only if labels are switched on and this one is
  // not empty; otherwise the number is built from the first period, so position 3 with a first
  // period of 0 gives "2.".
  if (BezVerwenden && position >= 1 && position <= static_cast<int>(Bezeichnungen.size()) &&
      !Bezeichnungen[static_cast<size_t>(position - 1)].empty())
    return Bezeichnungen[static_cast<size_t>(position - 1)];
  return fmt::sprintf("%d.", stundenbeginn + position - 1);
}

std::string TPlanBasisFormat::GetPositionsBezeichnung(int position,
                                                      const TEigenschaft& eigenschaft) const {
  return GetPositionsBezeichnung(position, eigenschaft.Stundenbeginn);
}

void TPlanDruckformat::Assign(const TFormatPersistent& source) {
  if (auto* same = dynamic_cast<const TPlanDruckformat*>(&source)) {
    if (same != this) *this = *same;
  } else {
    TPlanBasisFormat::Assign(source);
  }
}

void AddDefaultHtmlEintraege(THtmlPlanEintraege& eintraege, int upTo) {
  static const THtmlPlanEintrag defaults[] = {{taFachKuerzel, 70}, {taRaumKuerzel, 30},
                                              {taLehrerKuerzel, 0}, {taKlasseKuerzel, 0}};
  // The current count selects the next default, so existing entries stay and only the gap is
  // filled: a list of two gets the third and fourth default. The 4 must match the size of the
  // table. Beyond it, blank entries are added.
  while (eintraege.Count() < upTo && eintraege.Count() < 4) {
    const auto& d = defaults[eintraege.Count()];
    eintraege.Add()->Assign(d);
  }
  while (eintraege.Count() < upTo) eintraege.Add();
}

TPlanHTMLformat::TPlanHTMLformat() { AddDefaultHtmlEintraege(Eintraege, 4); }

void TPlanHTMLformat::Assign(const TFormatPersistent& source) {
  if (auto* same = dynamic_cast<const TPlanHTMLformat*>(&source)) {
    if (same != this) *this = *same;
  } else {
    TPlanBasisFormat::Assign(source);
  }
}

void TDruckformate::Assign(const TFormatPersistent& source) {
  if (auto* same = dynamic_cast<const TDruckformate*>(&source)) {
    if (same != this) *this = *same;
  } else {
    TFormatPersistent::Assign(source);
  }
}

// ---------------------------------------------------------------- the file


void TDruckformate::AddMitgelieferteFormate() {
  // Add has already put the format into the list, and it is filled in place. Each call appends
  // another one.
  TPlanDruckformat& schueler = *Stundenplaene.Add();
  SetDruckbareVorgaben(schueler);
  schueler.Name = "Schülerplan";
  schueler.Typ = dftSchuelerplan;
}

std::vector<uint8_t> TDruckformate::ToBytes() const {
  TMemoryStream stream;
  {
    // The inner scope destroys the writer before the bytes are taken, so nothing it does on
    // destruction can come too late.
    TWriter writer(stream);
    proplist::Writer::WriteList(writer, *this);
  }
  return stream.Bytes();
}

void TDruckformate::FromBytes(const std::vector<uint8_t>& bytes) {
  // Reading goes into a new object that replaces this one only at the end. If ReadList throws, the
  // current formats stay as they were, and values the data does not mention come from the
  // defaults, not from the previous state.
  auto fresh = std::make_unique<TDruckformate>();
  {
    TMemoryStream stream(bytes);
    TReader reader(stream);
    proplist::Reader::ReadList(reader, *fresh);
  }
  *this = std::move(*fresh);
}

bool TDruckformate::LoadFromFile(const std::string& fileName) {
  return formatfile::LoadInto(*this, fileName);
}

bool TDruckformate::LoadDefault(TOptLokal& options) {
  // The installation folder is not the user's to write: the formats are saved in the user's
  // own folder, and as long as it holds no file the ones installed beside the programs are
  // read, at every start.
  if (options.Druckformateordner.empty()) options.Druckformateordner = UserFormatFolder();
  // Set before loading and kept even if the installed formats are the ones read, so a later Save
  // goes to the user's folder. The second file is tried only when the first load returns false.
  DruckformateDatei = JoinPath(options.Druckformateordner, DruckformateName);
  return LoadFromFile(DruckformateDatei) || LoadFromFile(JoinPath(BinFolder, DruckformateName));
}

void TDruckformate::SaveToFile(const std::string& fileName) const {
  BusyScope busy;
  // ToBytes finishes before WriteAll is entered, so an error while serialising leaves the existing
  // file untouched.
  formatfile::WriteAll(fileName, ToBytes());
}

void TDruckformate::Save() const {
  // Never beside whatever folder the program was started in.
  if (!TBasaltFilePath::IsAbsolute(DruckformateDatei))
    DruckformateDatei = JoinPath(UserFormatFolder(), DruckformateDatei);
  SaveToFile(DruckformateDatei);
}

}  // namespace tessera
