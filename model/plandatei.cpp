/*
 * Reads and writes plan files and keeps the program's current plan together with the stream that
 * locks its file. A file is a header, a password record, time stamps and then the model's
 * sections, which readSections and writeSections handle in one fixed order. The same sections
 * without anything before them form the in-memory image used to restore or copy a plan. Loading
 * builds a separate plan and swaps it in only when it is complete. Saving writes a temporary file,
 * renames it over the old one and keeps the new stream as the lock.
 */
#include "model/plandatei.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <optional>

#include <fmt/printf.h>

#include "foundation/core/dates.h"
#include "foundation/core/systemerror.h"
#include "foundation/core/userservices.h"
#include "foundation/io/atomicfile.h"
#include "foundation/io/filecontents.h"
#include "foundation/io/filer.h"
#include "foundation/system/sysinfo.h"
#include "model/covermodel/velisten.h"
#include "model/exitfenster.h"
#include "model/plan.h"
#include "model/plandatenoperationen.h"
#include "model/plannotice.h"
#include "model/planreparatur.h"
#include "model/planversion.h"
#include "model/stammdaten_lehrer.h"
#include "model/zeitlib.h"

namespace tessera {

namespace {

constexpr const char* kProgrammVersion = "5.0";

// Bytes between the header and the filer data, by format version.
size_t recordBytesAfterHeader(int version) {
  // Version 10 has nothing here, version 20 only the time stamps, version 30 also the protection
  // byte and the password check block. Before version 12 the time stamps are part of the filer
  // data.
  size_t n = 0;
  if (version > 23) n += 1 + TSecureFileStream::PasswordCheckBlock.size();
  if (version >= 12) n += TZeitstempel::Size;
  return n;
}

// A header no plan file of any version has: the identification holds at most 10 characters,
// and a version above ours must still carry the date of a format version.
bool isForeignHeader(const uint8_t* bytes, const TVersionsInfo& kopf) {
  if (bytes[0] > 10 || kopf.Version == 0) return true;
  // A higher version with a plausible date is not foreign, so readPlan can report it as a newer
  // file. The finite test comes first because comparisons with NaN are false and would let it
  // through.
  if (kopf.Version > PlanFileVersion)
    return !std::isfinite(kopf.Datum) || kopf.Datum < VersionsInfo.Datum || kopf.Datum > 100000;
  return false;
}

// Old files kept lesson kinds and subject states as "code;short name" texts.
void replaceByTexts(TSchluesselVerzeichnis& dir, const std::vector<std::string>& texts) {
  dir.FreeAll();
  for (const std::string& t : texts) {
    TSchluesselEintrag* e = dir.Append();
    e->SetID(-e->ID());
    size_t sep = t.find(';');
    // Without a semicolon substr takes the whole text as Kuerzel, and Schluessel stays empty.
    e->Kuerzel = t.substr(0, sep);
    e->Schluessel = sep == std::string::npos ? std::string() : t.substr(sep + 1);
  }
}

void applyAltSchluesseldaten(Plan& plan) {
  const TAltSchluesseldaten& alt = plan.Eigenschaft().AltSchluesseldaten;
  TSchluessel& s = plan.SchluesselVerzeichnisse();
  // Defaults go first: where the file also brings its own texts, replaceByTexts empties those two
  // directories again and the texts win.
  if (alt.StandardRaumarten) s.SetDefaultRaumarten(true);
  if (alt.StandardSchluessel) {
    s.SetDefaultUnterrichtsarten(true);
    s.SetDefaultFachstatus(true);
    s.SetDefaultFehlgruendeLehrer(true);
  }
  if (alt.HatUnterrichtsarten) {
    replaceByTexts(s.Unterrichtsarten(), alt.Unterrichtsarten);
    replaceByTexts(s.Fachstatus(), alt.Fachstatus);
  }
}

// The order of the calls is the file format. Links hold ids and resolve later, so a section may
// refer to nodes of a section that is read after it.
void readSections(TReader& reader, int v, Plan& plan) {
  // Only version 29 has this string; it is read and dropped to reach the next section.
  if (v == 29) reader.ReadString();
  plan.Eigenschaft().LoadFromReader(reader, v);
  applyAltSchluesseldaten(plan);
  // Up to version 100 the file has no sections for these, and the directories keep what
  // applyAltSchluesseldaten gave them.
  if (v > 100) {
    plan.SchluesselVerzeichnisse().LoadFromReader(reader, v);
    plan.ESTATSchluessel().LoadFromReader(reader, v);
  }
  if (v < 110) plan.SchluesselVerzeichnisse().SetDefaultFehlgruendeLehrerAlt(true);
  plan.Kalender().LoadFromReader(reader);
  plan.Klassen().LoadFromReader(reader, v);
  plan.Lehrer().LoadFromReader(reader, v);
  plan.Raeume().LoadFromReader(reader, v);
  plan.Faecher().LoadFromReader(reader, v);
  plan.Blockliste().LoadFromReader(reader, v);
  plan.Abteilungen().LoadFromReader(reader, v);
  plan.Gebaeude().LoadFromReader(reader, v);
  plan.Bereiche().LoadFromReader(reader, v);
  plan.LehrerSchluessel().LoadFromReader(reader, v);
  plan.Perioden().LoadFromReader(reader, v);
  plan.Stundentafeln().LoadFromReader(reader, v);
  plan.Elementliste().LoadFromReader(reader, v);
  if (v > 4) plan.Fachkombinationen().LoadFromReader(reader, v);
  LoadVertretungsdaten(reader, v, plan);
}

// Must match the order in readSections for the current version. A section added here needs its
// counterpart there, behind a version test so that older files still load.
void writeSections(TWriter& writer, Plan& plan) {
  plan.Eigenschaft().SaveToWriter(writer);
  plan.SchluesselVerzeichnisse().SaveToWriter(writer);
  plan.ESTATSchluessel().SaveToWriter(writer);
  plan.Kalender().SaveToWriter(writer);
  plan.Klassen().SaveToWriter(writer);
  plan.Lehrer().SaveToWriter(writer);
  plan.Raeume().SaveToWriter(writer);
  plan.Faecher().SaveToWriter(writer);
  plan.Blockliste().SaveToWriter(writer);
  plan.Abteilungen().SaveToWriter(writer);
  plan.Gebaeude().SaveToWriter(writer);
  plan.Bereiche().SaveToWriter(writer);
  plan.LehrerSchluessel().SaveToWriter(writer);
  plan.Perioden().SaveToWriter(writer);
  plan.Stundentafeln().SaveToWriter(writer);
  plan.Elementliste().SaveToWriter(writer);
  plan.Fachkombinationen().SaveToWriter(writer);
  SaveVertretungsdaten(writer, plan);
}

// The rest of the file in the writer's 1024-byte calls, as the cipher needs them. Parsed from
// memory, the reader's checks of what is left cost no system call each.
std::vector<uint8_t> readFilerData(TSecureFileStream& stream) {
  // The lower bound of 0 keeps a negative remainder from turning into a huge unsigned size.
  std::vector<uint8_t> data(static_cast<size_t>(std::max<int64_t>(0, stream.Remaining())));
  size_t got = 0;
  while (got < data.size()) {
    // With 2500 bytes left the calls ask for 1024, 1024 and 452 bytes. A read of 0 ends the loop
    // early, and the resize below cuts off the part that was never filled.
    size_t n = stream.Read(data.data() + got, std::min(FilerBufferSize, data.size() - got));
    if (n == 0) break;
    got += n;
  }
  data.resize(got);
  return data;
}

[[noreturn]] void throwDamaged(const std::string& name, const char* what) {
  // A read past the end says so in words, not by the filer's name for it.
  if (std::strcmp(what, tessera::msg::ReadError) == 0) what = msg::DateiEndetVorzeitig;
  throw EReadError(fmt::sprintf(msg::PlanFileDamaged, name, what));
}

std::unique_ptr<Plan> readPlan(TSecureFileStream& stream, const std::string& name,
                               const KennwortAbfrage& ask, PlanDateiInfo& info,
                               const TModellOptionen& optionen) {
  const int64_t size = stream.Remaining();
  if (size == 0) throw EReadError(fmt::sprintf(msg::PlanFileEmpty, name));
  uint8_t head[TVersionsInfo::Size];
  if (stream.Read(head, sizeof head) != sizeof head) throwDamaged(name, tessera::msg::ReadError);
  info.Kopf = TVersionsInfo::Unpack(head);
  // Tested before the version, so that a file of some other kind is not reported as a plan from a
  // newer program.
  if (isForeignHeader(head, info.Kopf)) throw EReadError(fmt::sprintf(msg::NotAPlanFile, name));
  const int v = info.Kopf.Version;
  if (v > PlanFileVersion) throw EVersionError(msg::FileNewerVersion);
  // A file cut short of its records is damaged, whatever the password.
  if (stream.Remaining() < static_cast<int64_t>(recordBytesAfterHeader(v)))
    throwDamaged(name, tessera::msg::ReadError);

  // The caller may pass a used info; nothing of an earlier file's password may remain in it.
  info.Kennwortschutz = 0;
  info.Kennwort.clear();
  if (v > 23) {
    stream.ReadBuffer(&info.Kennwortschutz, 1);
    if (info.Kennwortschutz > 1) throwDamaged(name, tessera::msg::InvalidPropertyValue);
    if (info.Kennwortschutz) {
      // A missing callback counts like a cancelled prompt: both end in ENoPasswordInput.
      std::optional<std::string> pw = ask ? ask() : std::nullopt;
      if (!pw) throw ENoPasswordInput(msg::NoPasswordInput);
      stream.SetKennwort(*pw);
      info.Kennwort = std::move(*pw);
    }
    // Runs for unprotected files too, since the check block is in the record whether or not a
    // password is set.
    stream.CheckPassword();
  }

  auto plan = std::make_unique<Plan>();
  // Set before the sections are read, because the master data consult these options.
  plan->Optionen = optionen;
  if (v >= 12) {
    stream.ReadTimeStamps();
    info.Zeitstempel = stream.Zeitstempel;
  }
  {
    TMemoryStream data(readFilerData(stream));
    TReader reader(data);
    // Has to come before readSections: in these old files the record stands at the start of the
    // filer data.
    if (v < 12) ReadTimeStampRecord(reader, info.Zeitstempel);
    plan->Net().Loading = true;
    readSections(reader, v, *plan);
    plan->Net().Loading = false;
  }
  // Waits until all sections are in, so that every link holding a negative id is there to be
  // rewritten.
  plan->Net().RenumberNegativeIDs();
  plan->Eigenschaft().CheckDates();
  // A file of version 48 gets both conversions, one of version 50 only the second, one of version
  // 58 neither.
  if (v <= 48) RepairPlan(*plan);
  if (v <= 57) KonvertiereAlteKursmodi(*plan);
  return plan;
}

}  // namespace

std::string LadefehlerUrsache(const std::exception& e) {
  if (dynamic_cast<const EPasswordError*>(&e)) return msg::KennwortFalsch;
  if (dynamic_cast<const ENoPasswordInput*>(&e)) return msg::KeinKennwort;
  if (dynamic_cast<const EVersionError*>(&e)) return msg::DateiNeuer;
  return e.what();
}

std::unique_ptr<Plan> ReadPlan(TSecureFileStream& stream, const std::string& name,
                               const KennwortAbfrage& ask, PlanDateiInfo& info,
                               const TModellOptionen& optionen) {
  // The destructor clears the key on return and on every throw, since the caller may keep the
  // stream open as its file lock.
  struct ClearKey {
    TSecureFileStream& s;
    ~ClearKey() { s.SetKennwort(""); }
  } clearKey{stream};
  try {
    return readPlan(stream, name, ask, info, optionen);
  } catch (const EVersionError&) {
    // This and the next two kinds pass unchanged, because LadefehlerUrsache tells them apart by
    // type. Their handlers must stay above the general ones, which would turn them into
    // EReadError.
    throw;
  } catch (const ENoPasswordInput&) {
    throw;
  } catch (const EPasswordError&) {
    throw;
  } catch (const EReadError& e) {
    // Our own messages already name the file.
    if (std::strstr(e.what(), name.c_str())) throw;
    throwDamaged(name, e.what());
  } catch (const std::bad_alloc&) {
    // A damaged count can ask for more memory than there is, so this is reported as a damaged
    // file.
    throwDamaged(name, tessera::msg::ReadError);
  } catch (const std::exception& e) {
    // Whatever a model reader refuses in a damaged file (an index, a value, a count).
    throwDamaged(name, e.what());
  }
}

std::unique_ptr<Plan> LoadPlanFile(const std::string& fileName, const KennwortAbfrage& ask,
                                   PlanDateiInfo* info, const TModellOptionen& optionen) {
  // The stream lives only for this call, so the file is not held afterwards.
  TSecureFileStream stream(fileName, FileMode::fmOpenRead | FileMode::fmShareDenyNone);
  PlanDateiInfo local;
  return ReadPlan(stream, fileName, ask, info ? *info : local, optionen);
}

void WritePlan(TSecureFileStream& stream, Plan& plan, const std::string& kennwort,
               const TZeitstempel& zeitstempel) {
  // The header and the protection byte are written without a key, because readPlan needs them
  // before it can ask for the password.
  stream.SetKennwort("");
  auto head = VersionsInfo.Pack();
  stream.WriteBuffer(head.data(), head.size());
  const uint8_t schutz = kennwort.empty() ? 0 : 1;
  stream.WriteBuffer(&schutz, 1);
  stream.SetKennwort(kennwort);
  try {
    // Written for an empty password as well; readPlan expects the block in each file above version
    // 23.
    stream.WritePasswordCheck();
    stream.Zeitstempel = zeitstempel;
    stream.WriteTimeStamps(false);
    TWriter writer(stream);
    writeSections(writer, plan);
    // Flushed while the key is still set, so that the last buffered bytes are written under it
    // like the rest.
    writer.FlushBuffer();
  } catch (...) {
    stream.SetKennwort("");
    throw;
  }
  stream.SetKennwort("");
}

// The image carries no version, password or time stamps. It is meant for readImage in the same
// program, which assumes the current format.
std::vector<uint8_t> SavePlanImage(Plan& plan) {
  TMemoryStream stream;
  {
    TWriter writer(stream);
    writeSections(writer, plan);
    writer.FlushBuffer();
  }
  return stream.TakeBytes();
}

namespace {

void readImage(Plan& plan, const std::vector<uint8_t>& image) {
  TByteReadStream data(image);
  TReader reader(data);
  plan.Net().Loading = true;
  readSections(reader, PlanFileVersion, plan);
  plan.Net().Loading = false;
  plan.Net().RenumberNegativeIDs();
  plan.Eigenschaft().CheckDates();
}

}  // namespace

void LoadPlanImage(Plan& plan, const std::vector<uint8_t>& image) {
  TModellOptionen optionen = plan.Optionen;
  // Plan and lists stay the same objects, so holders of a list see the restored contents, but
  // pointers to nodes do not survive.
  plan.Clear();
  plan.Optionen = optionen;
  readImage(plan, image);
}

std::unique_ptr<Plan> CopyPlan(Plan& plan) {
  auto copy = std::make_unique<Plan>();
  copy->Optionen = plan.Optionen;
  // The copied nodes keep their ids. Raising the counter first makes ids created later in the copy
  // start above all those the original has handed out, even for nodes deleted since.
  copy->Net().RaiseIDCounter(plan.Net().IDCounter());
  readImage(*copy, SavePlanImage(plan));
  return copy;
}

TZeitstempel StampZeitstempel(TZeitstempel record, double now) {
  // A first time of -1 marks a plan never saved. Otherwise time only moves forward: with 100 and
  // 200 stored, a clock at 150 changes nothing, while 250 becomes the new last time.
  if (record.ErstGespeichert == -1.0) {
    record.ErstGespeichert = now;
    record.ZuletztGespeichert = now;
  } else if (now > record.ErstGespeichert && now > record.ZuletztGespeichert) {
    record.ZuletztGespeichert = now;
  }
  return record;
}

std::string GetProgramDateText() {
  std::string exe = TBasaltSystemInfo::GetApplicationFileName();
  if (exe.empty()) return {};
  double when = TSecureFileStream::GetModificationTime(exe);
  return when == 0 ? std::string() : dates::DateText(when);
}

// ---- TPlandatei ----

TPlandatei::TPlandatei() : plan_(std::make_unique<Plan>()) {}

TPlandatei::~TPlandatei() = default;

void TPlandatei::closeStream() { stream_.reset(); }

void TPlandatei::SetFileName(const std::string& name) {
  // An absolute name keeps its meaning when the working directory changes. If it can't be formed,
  // the name stays as given.
  std::error_code ec;
  auto full = std::filesystem::absolute(name, ec);
  FileName = ec ? name : full.lexically_normal().string();
}

void TPlandatei::SetDefaultFileName() {
  closeStream();
  SetFileName(std::string(msg::NeuerPlan) + PlanFileExtension);
  // With no loaded name, Save neither backs up an existing file of this name nor takes its lock
  // for granted.
  GeladenAls.clear();
  OpenMode = omNoFile;
}

int TPlandatei::GetPlanFileAccess(const std::string& name) {
  struct stat st {};
  if (::stat(name.c_str(), &st) != 0) return omNoFile;
  try {
    // The probe closes at the end of the try block, so the answer holds for that moment only and
    // reserves nothing.
    TSecureFileStream probe(name, FileMode::fmOpenReadWrite | FileMode::fmShareDenyWrite);
  } catch (const Exception&) {
    return omReadOnly;
  }
  return omReadWrite;
}

void TPlandatei::SetOpenMode(int mode) {
  if (FileName.empty() || mode == OpenMode) return;
  closeStream();
  try {
    // Each mode but omReadOnly opens for writing and keeps other writers out.
    unsigned how = mode == omReadOnly ? FileMode::fmOpenRead | FileMode::fmShareDenyNone
                                      : FileMode::fmOpenReadWrite | FileMode::fmShareDenyWrite;
    stream_ = std::make_unique<TSecureFileStream>(FileName, how);
  } catch (...) {
    // The lock is gone with the closed stream: never claim to hold it.
    if (OpenMode == omReadWrite) OpenMode = omReadOnly;
    throw;
  }
  OpenMode = mode;
}

void TPlandatei::Clear() {
  BusyScope busy;
  std::optional<ExitFensterScope> exitFenster;
  // Optional, so that the window appears only for a plan with elements, yet stays until the
  // function ends.
  if (!plan_->Elementliste().Empty()) exitFenster.emplace();
  plan_->Clear();
  Modified = false;
  Zeitstempel = TZeitstempel{};
  // A plan without its file shows no file's size or times.
  Dateigroesse = 0;
  DateiErstellt = DateiGeaendert = 0;
  Kennwort.clear();
  Kennwortschutz = 0;
  // FileName, GeladenAls and the stream are left alone. Load relies on the name staying; it and
  // NewPlan close the stream beforehand.
  OpenMode = omNoFile;
}

void TPlandatei::NewPlan() {
  closeStream();
  Clear();
  GeladenAls.clear();
  OpenMode = omNoFile;
  // The defaults must follow Clear, which builds the properties and key directories anew.
  plan_->Eigenschaft().SetRaster45Minuten();
  CreateStandardLehrerSchluessel(plan_->LehrerSchluessel());
  plan_->SchluesselVerzeichnisse().SetDefaults();
}

void TPlandatei::ClearVertretungslisten() {
  // The net lives on with the rest of the plan, so there is no TeardownScope here as in
  // Plan::Clear. Modified is left to the caller.
  plan_->KlassenVEListe().FreeAll();
  plan_->LehrerVEListe().FreeAll();
  plan_->RaumVEListe().FreeAll();
  plan_->ZurueckVEListe().FreeAll();
  plan_->AnrechenStunden().FreeAll();
}

void TPlandatei::SetModified() {
  Modified = true;
  plan_->Eigenschaft().Geaendert = zeitlib::Now();
}

void TPlandatei::UpdateWriterInfo() {
  ProgrammVersion = kProgrammVersion;
  ProgrammDatum = GetProgramDateText();
}

void TPlandatei::Load(bool readOnly) {
  closeStream();
  Clear();
  if (FileName.empty()) return;
  BusyScope busy;
  try {
    OpenMode = readOnly ? omReadOnly : GetPlanFileAccess(FileName);
    unsigned how = OpenMode == omReadOnly
                       ? FileMode::fmOpenRead | FileMode::fmShareDenyNone
                       : FileMode::fmOpenReadWrite | FileMode::fmShareDenyWrite;
    stream_ = std::make_unique<TSecureFileStream>(FileName, how);
    GeladenAls = FileName;
    DateiErstellt = TSecureFileStream::GetCreationTime(FileName);
    DateiGeaendert = TSecureFileStream::GetModificationTime(FileName);
    int64_t size = stream_->Size();
    // Sizes beyond 32 bits are capped: a file of 5 GB shows as 4294967295 bytes.
    Dateigroesse = static_cast<uint32_t>(std::min<int64_t>(size, UINT32_MAX));

    PlanDateiInfo info;
    const std::string name = std::filesystem::path(FileName).filename().string();
    auto next = ReadPlan(
        *stream_, FileName, [&name] { return Services().AskPassword(name); }, info, Optionen);
    // The file's details are taken over only now that ReadPlan has succeeded.
    Kopf = info.Kopf;
    Kennwortschutz = info.Kennwortschutz;
    Kennwort = std::move(info.Kennwort);
    Zeitstempel = info.Zeitstempel;
    ReplacePlan(plan_, std::move(next));
    plan_->Optionen = Optionen;
    // Reading only needs no lock, so the file is released once its contents are in memory.
    if (OpenMode == omReadOnly) closeStream();
  } catch (...) {
    closeStream();
    // Leaves a usable plan with defaults instead of the failed one. FileName stays, but GeladenAls
    // is cleared.
    NewPlan();
    throw;
  }
  // Outside the try block, so an exception from a listener does not throw away the loaded plan.
  NotifyPlanLoaded(*plan_);
}

void TPlandatei::writeBackup() {
  std::string bytes;
  const std::string bak = FileName + ".bak";
  // The copy is made only if the read succeeded. A failure of either ends Save before the
  // temporary file exists, with the plan file untouched.
  int err = ReadFileContents(FileName, bytes);
  if (err == 0) err = ReplaceFileContents(bak, bytes);
  if (err != 0) throw EFCreateError(fmt::sprintf(msg::BackupFailed, bak, SystemErrorText(err)));
}

void TPlandatei::Save() {
  if (FileName.empty()) return;
  UpdateWriterInfo();
  BusyScope busy;

  struct stat st {};
  const bool exists = ::stat(FileName.c_str(), &st) == 0;
  if (exists && S_ISDIR(st.st_mode))
    throw EFCreateError(fmt::sprintf(tessera::msg::FCreateError, FileName, SystemErrorText(EISDIR)));
  // Unless our own stream holds the file, hold it against other writers until it is replaced:
  // a plan another program has open read-write is never written over.
  std::unique_ptr<TSecureFileStream> guard;
  // All three must hold: after a change of FileName the stream still locks the earlier file, not
  // the target.
  const bool ownLock = stream_ && OpenMode == omReadWrite && GeladenAls == FileName;
  if (exists && !ownLock) {
    if (stream_ && GeladenAls == FileName) closeStream();  // our read-only stream
    try {
      guard = std::make_unique<TSecureFileStream>(
          FileName, FileMode::fmOpenReadWrite | FileMode::fmShareDenyWrite);
    } catch (const EFOpenError&) {
      throw EPlanLocked(fmt::sprintf(msg::PlanHeldByOther, FileName));
    }
  }
  // Only the file this plan came from is backed up, not another one that is overwritten under a
  // new name.
  if (exists && Backup && FileName == GeladenAls) writeBackup();

  static std::atomic<unsigned> counter{0};
  // Process id and counter keep names apart between programs and between saves. The file lies
  // beside the target because rename works only within one file system.
  const std::string temp = FileName + ".tmp-" + std::to_string(::getpid()) + "-" +
                           std::to_string(counter++);
  // The new file is locked from its creation on, so the plan is never without a lock.
  auto next = std::make_unique<TSecureFileStream>(
      temp, FileMode::fmCreate | FileMode::fmShareDenyWrite);
  // The new file takes over the old permissions; the mask drops the file type, so 0100644 becomes
  // 0644.
  if (exists) ::chmod(temp.c_str(), st.st_mode & 07777);

  TEigenschaft& e = plan_->Eigenschaft();
  // These four are saved as part of the plan's properties, so they must be set in the plan itself
  // and put back if saving fails.
  const std::string oldUser = e.UserName, oldSite = e.UserSite, oldVersion = e.ProgrammVersion,
                    oldDatum = e.ProgrammDatum;
  const TZeitstempel stamped = StampZeitstempel(Zeitstempel, zeitlib::Now());
  try {
    e.UserName = InstallationUserName;
    e.UserSite = InstallationUserSite;
    e.ProgrammVersion = ProgrammVersion;
    e.ProgrammDatum = ProgrammDatum;
    WritePlan(*next, *plan_, Kennwort, stamped);
    // The data must be on disk before the rename, or a crash could leave the plan's name on an
    // incomplete file.
    next->Sync();
    // If this callback throws, the save is cancelled: the handlers below remove the temporary file
    // and the old plan file remains.
    if (BeforeRename) BeforeRename();
    if (::rename(temp.c_str(), FileName.c_str()) != 0) {
      // Taken at once, before another call can change errno.
      int err = errno;
      throw EFCreateError(fmt::sprintf(msg::PlanSaveFailed, FileName, SystemErrorText(err)));
    }
  } catch (const EWriteError& x) {
    e.UserName = oldUser, e.UserSite = oldSite, e.ProgrammVersion = oldVersion,
    e.ProgrammDatum = oldDatum;
    next.reset();
    ::unlink(temp.c_str());
    throw EWriteError(fmt::sprintf(msg::PlanSaveFailed, FileName, x.what()));
  } catch (...) {
    e.UserName = oldUser, e.UserSite = oldSite, e.ProgrammVersion = oldVersion,
    e.ProgrammDatum = oldDatum;
    next.reset();
    ::unlink(temp.c_str());
    throw;
  }
  // The rename must reach the disk too.
  std::string dir = std::filesystem::path(FileName).parent_path().string();
  // A name without a directory means the current one. Failure here is not reported, as the new
  // file is already in place.
  int dfd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  // Held the replaced file until now; from here the lock of next takes over, which the rename did
  // not disturb.
  guard.reset();
  stream_ = std::move(next);  // the old stream held the replaced file
  // Together with OpenMode below, this lets the next Save recognise the lock as its own.
  GeladenAls = FileName;
  Kopf = VersionsInfo;
  Zeitstempel = stamped;
  Kennwortschutz = Kennwort.empty() ? 0 : 1;
  Modified = false;
  OpenMode = omReadWrite;
  DateiGeaendert = TSecureFileStream::GetModificationTime(FileName);
}

}  // namespace tessera
