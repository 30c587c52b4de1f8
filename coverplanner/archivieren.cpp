/*
 * Picks the plan records that lie before a date, writes them as text lines to an archive file and
 * then deletes exactly those records. Archivieren works in three phases: it builds the lines of
 * four record lists in one buffer and notes the list indexes, hands the buffer to archivAnhaengen
 * in one piece, and deletes by the noted indexes. The lists must not change between the first and
 * the last phase, or the indexes would hit other records. A return in the first two phases leaves
 * the plan as it was. The start-up check shares none of this and only decides whether to ask.
 */
#include "coverplanner/archivieren.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <fmt/printf.h>

#include "foundation/core/systemerror.h"
#include "foundation/core/text.h"
#include "foundation/core/userservices.h"
#include "foundation/system/toolbox.h"
#include "model/bloecke.h"
#include "model/eigenschaften.h"
#include "model/covermodel/velisten.h"
#include "model/fehlzeiten.h"
#include "model/lokaleoptionen.h"
#include "model/plan.h"
#include "model/zeitlib.h"

namespace tessera::coverdesk {

namespace {

// Shared frame of the error messages in Archivieren; the message text and its arguments are passed
// separately to ShowMessageFmt.
MessageBoxRequest archivFehlerBox() {
  MessageBoxRequest box;
  box.caption = "Fehler";
  box.icon = mbiError;
  box.buttons = mbbOK;
  return box;
}

std::string archivYmd(TDateTime d) { return zeitlib::DateToStrYMD(d); }

// The row label without the blanks that align it in a grid.
std::string archivPosition(const TEigenschaft& e, int n) {
  // A label made of blanks only gives npos for both searches and becomes an empty field instead of
  // an invalid substr call.
  std::string s = zeitlib::PositionToStr(e, n);
  const size_t a = s.find_first_not_of(' '), b = s.find_last_not_of(' ');
  return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

// One line per record: a control character other than the tab is written as "\r", "\n" or
// "\xHH", so that a remark holding a line break stays on its line and reads back as it was.
// A backslash is doubled only where it would start such a sign, so that texts like "A\B" stay
// as earlier archives hold them.
bool archivSteuerzeichen(char c) { return static_cast<unsigned char>(c) < 0x20 && c != '\t'; }

// Escapes one value and appends it to the line `z`. All record fields go through here, since a raw
// line break inside a remark would split the record in two.
void archivFeld(std::string& z, std::string_view text) {
  std::string s;
  s.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\\') {
      const char n = i + 1 < text.size() ? text[i + 1] : '\0';
      // The text C:\neu is written as C:\\neu, because a single backslash before the n would read
      // back as a line break. A backslash before a raw control character is doubled too, as that
      // character itself turns into a sign starting with a backslash. A backslash at the end of
      // the text stays single.
      const bool escape = i + 1 < text.size() && (n == '\\' || n == 'r' || n == 'n' || n == 'x' || archivSteuerzeichen(n));
      s += escape ? "\\\\" : "\\";
    } else if (c == '\r') {
      s += "\\r";
    } else if (c == '\n') {
      s += "\\n";
    } else if (archivSteuerzeichen(c)) {
      s += fmt::sprintf("\\x%02X", static_cast<unsigned char>(c));
    } else {
      s += c;
    }
  }
  AddField(z, s);
}

// The comparison is strict, so a record dated on `datum` itself stays in the plan. ArchivAlleDaten
// is tested first because as a plain date, -1 would let hardly a record through.
bool archivVorDatum(TDateTime wert, TDateTime datum) {
  return datum == ArchivAlleDaten || wert < datum;
}

// write may take only part of the bytes, so the loop goes on from `done` until nothing is left. An
// interrupted call is repeated; a result of 0 counts as failure, which also keeps the loop from
// spinning.
bool archivSchreibeAlles(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += size_t(n);
  }
  // fsync reports EINVAL for targets that cannot be synced, such as a pipe; the bytes were
  // accepted there, so this is no failure.
  return ::fsync(fd) == 0 || errno == EINVAL;
}

// Appends the bytes whole or not at all: a failure cuts the file back to its old length and
// removes a file the run created. The errno text on failure, else empty.
std::string archivAnhaengen(const std::string& name, const std::string& bytes) {
  struct stat st{};
  // Must be asked before open, because O_CREAT makes the file exist and the run could no longer
  // tell its own file from an older one.
  const bool neu = ::stat(name.c_str(), &st) != 0;
  const int fd = ::open(name.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) return SystemErrorText(errno);
  struct stat vorher{};
  ::fstat(fd, &vorher);
  // Cleared so that a write returning 0, which sets no errno, is reported as EIO and not with a
  // leftover code.
  errno = 0;
  bool ok = archivSchreibeAlles(fd, bytes);
  // Saved here because ftruncate, fsync and close below may overwrite errno.
  const int fehler = errno ? errno : EIO;
  // With 500 bytes in the file before the run and 200 of 300 new ones written, the file is cut
  // back to 500. If fstat failed, st_mode is still 0, the test for a regular file fails and
  // nothing is cut to a wrong length.
  if (!ok && S_ISREG(vorher.st_mode) && ::ftruncate(fd, vorher.st_size) == 0) ::fsync(fd);
  if (::close(fd) != 0 && ok) {
    ok = false;
  }
  if (ok) return {};
  if (neu) ::unlink(name.c_str());
  return SystemErrorText(fehler);
}

}  // namespace

// The plan and its file name are fetched through the functions at each use, so a change of either
// is seen. The options are held by reference and must outlive the module.
TArchivierenModule::TArchivierenModule(std::function<Plan&()> plan,
                                       std::function<std::string()> planDatei,
                                       const TOptLokal& optionen)
    : plan_(std::move(plan)), planDatei_(std::move(planDatei)), optionen_(optionen) {}

// The option wins over the plan's name. Without it, a plan file "schule.xyz" leads to "schule.tra"
// in the same folder.
std::string TArchivierenModule::Archivdatei() const {
  if (!optionen_.VertretungsArchivdatei.empty()) return optionen_.VertretungsArchivdatei;
  const std::string datei = planDatei_ ? planDatei_() : std::string();
  if (datei.empty()) return {};
  return RemoveFileExt(datei) + ".tra";
}

// Builds the line of a teacher change. The order of the calls is the file format, so a field for a
// missing appointment is passed as empty text and not skipped; otherwise the later fields would
// move forward.
std::string TArchivierenModule::ZeileV1(const Plan& plan, TLehrerVE& ve) {
  const TEigenschaft& e = plan.Eigenschaft();
  std::string z = "V1";
  archivFeld(z, std::to_string(ve.Typ));
  archivFeld(z, std::to_string(ve.Merkmal));
  archivFeld(z, archivYmd(ve.GetZielDatum()));
  archivFeld(z, archivPosition(e, ve.GetZielPosition()));
  TTermin* t = ve.GetTermin();
  TBlock* block = t ? t->GetBlock() : nullptr;
  archivFeld(z, block ? block->GetName() : std::string());
  archivFeld(z, t ? GetKuerzel(t->GetLehrer()) : std::string());
  archivFeld(z, t ? GetKuerzel(t->GetFach()) : std::string());
  archivFeld(z, t ? GetKuerzel(t->GetRaum()) : std::string());
  archivFeld(z, t && t->GetElement() ? t->GetElement()->GetKlassenText() : std::string());
  archivFeld(z, GetKuerzel(ve.GetVLehrer()));
  archivFeld(z, GetKuerzel(ve.GetVFach()));
  archivFeld(z, GetKuerzel(ve.GetVRaum()));
  TTermin* t2 = ve.GetTermin2();
  archivFeld(z, t2 && t2->GetElement() ? t2->GetElement()->GetKlassenText() : std::string());
  // The second date is written in any case, its position only when there is a second appointment.
  archivFeld(z, archivYmd(ve.Datum2));
  archivFeld(z, t2 ? archivPosition(e, ve.Position2) : std::string());
  archivFeld(z, ve.Info);
  archivFeld(z, ve.Bemerkung);
  archivFeld(z, GetSchluesselCode(ve.GetGrund()));
  archivFeld(z, GetSchluesselCode(ve.GetArt()));
  archivFeld(z, GetSchluesselCode(ve.GetQualitaet()));
  return z;
}

std::string TArchivierenModule::ZeileV2(const Plan& plan, TKlassenVE& ve) {
  const TEigenschaft& e = plan.Eigenschaft();
  std::string z = "V2";
  archivFeld(z, archivYmd(ve.VonDatum));
  archivFeld(z, archivPosition(e, ve.VonPosition));
  archivFeld(z, archivYmd(ve.BisDatum));
  archivFeld(z, archivPosition(e, ve.BisPosition));
  archivFeld(z, GetKuerzel(ve.GetKlasse()));
  archivFeld(z, ve.Info);
  archivFeld(z, ve.Bemerkung);
  return z;
}

std::string TArchivierenModule::ZeileV3(TZurueckVE& ve) {
  std::string z = "V3";
  archivFeld(z, archivYmd(ve.Datum));
  archivFeld(z, GetKuerzel(ve.GetLehrer()));
  archivFeld(z, std::to_string(ve.Stunden));
  archivFeld(z, std::to_string(ve.Monat));
  TKlassenVE* absenz = ve.GetKlassenVE();
  archivFeld(z, absenz ? GetKuerzel(absenz->GetKlasse()) : std::string());
  archivFeld(z, ve.Info);
  archivFeld(z, ve.Bemerkung);
  return z;
}

// The position goes out as a plain number here, not as the row label the V1 and V2 lines use,
// which is why no plan is needed.
std::string TArchivierenModule::ZeileV4(TAnrechenStd& ve) {
  std::string z = "V4";
  archivFeld(z, archivYmd(ve.Datum));
  archivFeld(z, std::to_string(ve.Position));
  archivFeld(z, GetKuerzel(ve.GetLehrer()));
  archivFeld(z, std::to_string(ve.Stunden));
  return z;
}

bool TArchivierenModule::Archivieren(TDateTime datum) {
  Plan& plan = plan_();
  std::string datei = Archivdatei();
  if (datei.empty()) {
    // An untitled plan: the archive goes where the user says, never into the working folder.
    std::optional<std::string> wahl = AskArchivdatei ? AskArchivdatei() : std::nullopt;
    if (!wahl || wahl->empty()) return false;
    datei = *wahl;
  }
  // Set up only after the file question, so that the user does not answer it in the busy state.
  BusyScope busy;

  // Which records go, and their lines; nothing leaves the plan yet.
  std::vector<int> lehrer, klassen, zurueck, anrechnung;
  std::string bytes;
  // Appends one line in Windows-1252 with CR LF. It returns false when a character has no place in
  // that code page, and the caller then ends the whole run before the file is touched.
  auto zeile = [&bytes](const std::string& utf8) {
    std::optional<std::string> ansi = text::toCp1252(utf8);
    if (!ansi) return false;
    bytes += *ansi;
    bytes += "\r\n";
    return true;
  };
  auto zeichenFehler = [](const std::string& z) {
    ShowMessageFmt(archivFehlerBox(), msg::ArchivZeichen, z);
    return false;
  };
  TLehrerVEListe& lve = plan.LehrerVEListe();
  // Both dates must lie before the limit: a lesson moved from last week to next week stays in the
  // plan until the later date has passed too.
  for (int i = 0; i < lve.Count(); ++i)
    if (archivVorDatum(lve[i]->Datum, datum) && archivVorDatum(lve[i]->Datum2, datum)) {
      const std::string z = ZeileV1(plan, *lve[i]);
      if (!zeile(z)) return zeichenFehler(z);
      lehrer.push_back(i);
    }
  TKlassenVEListe& kve = plan.KlassenVEListe();
  for (int i = 0; i < kve.Count(); ++i)
    if (archivVorDatum(kve[i]->BisDatum, datum)) {
      const std::string z = ZeileV2(plan, *kve[i]);
      if (!zeile(z)) return zeichenFehler(z);
      klassen.push_back(i);
    }
  TZurueckVEListe& zve = plan.ZurueckVEListe();
  for (int i = 0; i < zve.Count(); ++i)
    if (archivVorDatum(zve[i]->Datum, datum)) {
      const std::string z = ZeileV3(*zve[i]);
      if (!zeile(z)) return zeichenFehler(z);
      zurueck.push_back(i);
    }
  TAnrechenStunden& ast = plan.AnrechenStunden();
  for (int i = 0; i < ast.Count(); ++i)
    if (archivVorDatum(ast[i]->Datum, datum)) {
      const std::string z = ZeileV4(*ast[i]);
      if (!zeile(z)) return zeichenFehler(z);
      anrechnung.push_back(i);
    }

  // With no record to archive, the file is neither opened nor created, but the run goes on and
  // still counts as done.
  if (!bytes.empty()) {
    const std::string fehler = archivAnhaengen(datei, bytes);
    if (!fehler.empty()) {
      ShowMessageFmt(archivFehlerBox(), msg::ArchivNichtGeschrieben, datei, fehler);
      return false;
    }
  }

  // The lines are on disk: now the records leave the plan, the last first so that the
  // indexes hold.
  auto entferne = [](auto& liste, const std::vector<int>& idx) {
    // With the indexes 1 and 3, record 3 goes first; deleting 1 first would move it to place 2.
    for (auto it = idx.rbegin(); it != idx.rend(); ++it) liste.Delete(*it);
  };
  // The resets are deleted before the class absences, to which they can refer through
  // GetKlassenVE.
  entferne(ast, anrechnung);
  entferne(zve, zurueck);
  entferne(lve, lehrer);
  entferne(kve, klassen);
  const TDateTime start = plan.Eigenschaft().ZeitraumVon;
  // The limit is the planning start, not `datum`, and this step also runs when no record was
  // archived.
  for (TLehrer* l : plan.Lehrer()) DeleteFehlzeitenVor(l->Fehlzeiten, start);
  return true;
}

// Moves nothing itself: the result is the answer of `frage`, and false when no function was given.
// The search through the plan comes last in the condition, so it is skipped when the option or a
// read-only plan already decides.
bool TArchivierenModule::ArchivierenBeimStart(bool readOnly,
                                              const std::function<bool()>& frage) const {
  // A read-only plan could not keep the run: its records would go to the archive again.
  if (optionen_.ArchivierenNichtFragen || readOnly || !HasArchivierbareDaten(plan_())) return false;
  return frage && frage();
}

// Uses the same strict comparison as Archivieren with today as the limit and stops at the first
// hit.
bool HasArchivierbareDaten(const Plan& plan) {
  const TDateTime heute = zeitlib::Today();
  for (const TLehrerVE* ve : plan.LehrerVEListe())
    if (ve->Datum < heute && ve->Datum2 < heute) return true;
  for (const TKlassenVE* ve : plan.KlassenVEListe())
    if (ve->BisDatum < heute) return true;
  for (const TZurueckVE* ve : plan.ZurueckVEListe())
    if (ve->Datum < heute) return true;
  return false;
}

}  // namespace tessera::coverdesk
