/*
 * Holds the fuzz targets: a run function that feeds raw bytes to one of the project's readers,
 * paired with a seed function that supplies well-formed input for it. A run wraps the bytes in a
 * memory stream or a scratch file, reads them, and in many cases writes the result or searches it
 * afterwards. It returns false when the input is refused, while a crash, a foreign exception or a
 * call to fehler ends the process as a finding. Leading selector and version bytes belong to the
 * input, so both functions of a pair must change together.
 */
#include "fuzz/targets.h"

#include "fuzz/oldplans.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "foundation/basalt/basaltarrays.h"
#include "foundation/basalt/basaltboxed.h"
#include "foundation/basalt/basaltlists.h"
#include "foundation/basalt/basaltmaps.h"
#include "foundation/basalt/basaltpersistence.h"
#include "foundation/core/errors.h"
#include "foundation/io/containers.h"
#include "foundation/io/filer.h"
#include "foundation/io/securefilestream.h"
#include "foundation/io/stream.h"
#include "foundation/settings/kvstorage.h"
#include "foundation/settings/registry.h"
#include "coverplanner/archivieren.h"
#include "coverplanner/plnkonverter.h"
#include "coverplanner/untisimport.h"
#include "coverplanner/vertretungsrahmen.h"
#include "exchange/lusdexport.h"
#include "exchange/lusdimport.h"
#include "exchange/ptdexport.h"
#include "exchange/ptdimport.h"
#include "exchange/statusfenster.h"
#include "exchange/xmldaten.h"
#include "foundation/core/text.h"
#include "foundation/system/toolbox.h"
#include "model/lokaleoptionen.h"
#include "planprint/druckformate.h"
#include "planprint/screenlayouts.h"
#include "foundation/io/textlines.h"
#include "model/covermodel/velisten.h"
#include "model/plan.h"
#include "model/plandatei.h"
#include "model/planversion.h"
#include "tests/coverplanner/plnschreiber.h"

namespace tessera::fuzz {

namespace {

// Runs a read; the project's errors are the refusals a reader may give.
template <class F>
bool guarded(F read) {
  // Only Exception counts as a refusal. An error of another type, such as one from the standard
  // library, passes through and stops the fuzzer.
  try {
    read();
    return true;
  } catch (const Exception&) {
    return false;
  }
}

TMemoryStream streamOf(const uint8_t* data, size_t size) {
  // The stream gets a copy, since the fuzzer's buffer is const and belongs to libFuzzer.
  return TMemoryStream(Bytes(data, data + size));
}

Bytes written(const std::function<void(TWriter&)>& write) {
  TMemoryStream stream;
  {
    // The writer is destroyed before the stream's bytes are taken, so whatever it writes on
    // closing is included.
    TWriter writer(stream);
    write(writer);
  }
  return stream.Bytes();
}

// A version in the first two bytes, then the stream.
Bytes versioned(uint16_t version, const Bytes& bytes) {
  // Low byte first, as splitVersion reads it: version 300 becomes 2C 01.
  Bytes out{static_cast<uint8_t>(version), static_cast<uint8_t>(version >> 8)};
  out.insert(out.end(), bytes.begin(), bytes.end());
  return out;
}

// Moves the caller's pointer and size past the version. Input under two bytes is refused and
// leaves both as they were. The version is capped: FF FF gives 65535 and arrives as 200, so many
// inputs share that value.
bool splitVersion(const uint8_t*& data, size_t& size, int& version) {
  if (size < 2) return false;
  version = std::min(data[0] | (data[1] << 8), 200);
  data += 2;
  size -= 2;
  return true;
}

// A file for the readers that only open files, in a folder of its own inside the temporary
// folder: removed with whatever the reader put beside it (a damaged file set aside, a lock).
class ScratchFile {
 public:
  explicit ScratchFile(const char* name) {
    std::string pattern = (std::filesystem::temp_directory_path() / "tessera-fuzz-XXXXXX").string();
    // mkdtemp replaces the six X in place, so the pattern must be writable and holds the folder's
    // name afterwards. Without a folder no input can be judged, so the process stops instead of
    // reporting a refusal.
    if (!::mkdtemp(pattern.data())) {
      std::perror("tessera fuzz: no scratch folder");
      std::abort();
    }
    dir_ = pattern;
    path_ = dir_ + "/" + name;
  }
  ~ScratchFile() {
    // The form with an error code doesn't throw, which a destructor must not do while a refusal is
    // on its way out.
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  // A copy would remove the same folder a second time, and the first to go would take the file
  // from the other.
  ScratchFile(const ScratchFile&) = delete;
  ScratchFile& operator=(const ScratchFile&) = delete;
  const std::string& Write(const uint8_t* data, size_t size) {
    std::ofstream out(path_, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    // The stream closes as the function returns, so the content is complete before a reader opens
    // the path. The reference is good only as long as this object.
    return path_;
  }
  const std::string& Path() const { return path_; }
  // Another file in the same folder.
  std::string Beside(const char* name) const { return dir_ + "/" + name; }
  // A file that does not exist reads as empty bytes.
  Bytes Read() const {
    std::ifstream in(path_, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }

 private:
  std::string dir_, path_;
};

// --- filer

void readValues(TReader& r) {
  // NextValue only tells the type of what comes next, and the chosen branch has to consume it. A
  // branch that read nothing would loop here for good. The loop ends at the end of the data or
  // with the reader's refusal.
  while (r.Remaining() > 0) {
    switch (r.NextValue()) {
      case TValueType::vaInt8:
      case TValueType::vaInt16:
      case TValueType::vaInt32: r.ReadInteger(); break;
      case TValueType::vaInt64: r.ReadInt64(); break;
      case TValueType::vaExtended: r.ReadFloat(); break;
      case TValueType::vaSingle: r.ReadSingle(); break;
      case TValueType::vaCurrency: r.ReadCurrency(); break;
      case TValueType::vaDate: r.ReadDate(); break;
      case TValueType::vaString:
      case TValueType::vaLString:
      case TValueType::vaWString:
      case TValueType::vaUTF8String: r.ReadString(); break;
      case TValueType::vaBinary: r.ReadBinary(); break;
      case TValueType::vaSet: r.ReadSet(); break;
      case TValueType::vaIdent:
      case TValueType::vaFalse:
      case TValueType::vaTrue:
      case TValueType::vaNil: r.ReadIdent(); break;
      // Lists, collections and types without a case are skipped as whole values, nested content
      // included.
      default: r.SkipValue(); break;
    }
  }
}

bool runFiler(const uint8_t* data, size_t size) {
  TMemoryStream stream = streamOf(data, size);
  return guarded([&] {
    TReader reader(stream);
    readValues(reader);
  });
}

void seedFiler(const SeedSink& sink) {
  sink("values", written([](TWriter& w) {
         // The four integers need 8, 16, 32 and 64 bits, so each width has an example. The string
         // of 300 characters below is longer than a one-byte length can tell.
         w.WriteInteger(7);
         w.WriteInteger(-300);
         w.WriteInteger(70000);
         w.WriteInteger(int64_t{1} << 40);
         w.WriteString("Stundenplan");
         w.WriteString("Grüße aus der Schule");
         w.WriteString(std::string(300, 'x'));
         w.WriteBoolean(true);
         w.WriteFloat(2.5);
         w.WriteSingle(0.25f);
         w.WriteDate(45292.5);
         w.WriteCurrency(123456);
         w.WriteBinary("\1\2\3", 3);
         w.WriteIdent("taFerien");
         w.WriteSet({"Rot", "Blau"});
       }));
  sink("lists", written([](TWriter& w) {
         w.WriteListBegin();
         w.WriteInteger(1);
         w.WriteListBegin();
         w.WriteString("innen");
         w.WriteListEnd();
         w.WriteListEnd();
         w.WriteCollectionBegin();
         w.WriteListBegin();
         w.WriteStr("Name");
         w.WriteString("Punkt");
         w.WriteListEnd();
         w.WriteListEnd();
       }));
}

// --- containers

bool runContainers(const uint8_t* data, size_t size) {
  if (size < 1) return false;
  // The first byte chooses among an object list, an array in one piece and an array read as named
  // properties: a 4 gives mode 1.
  const uint8_t mode = data[0] % 3;
  TMemoryStream stream = streamOf(data + 1, size - 1);
  return guarded([&] {
    TReader reader(stream);
    if (mode == 0) {
      TObjectContainer<std::string> list;
      // The container does not know how to make its items, so this must be set before loading. The
      // seed's OnWriteItem is the counterpart and must write the same single string.
      list.OnReadItem = [](TReader& r) { return std::make_unique<std::string>(r.ReadString()); };
      list.LoadFromReader(reader);
    } else if (mode == 1) {
      TIntArray values;
      values.LoadFromReader(reader);
    } else {
      TIntArray values;
      while (reader.Remaining() > 0) {
        std::string name = reader.ReadStr();
        // An unknown name has its value skipped, so the next ReadStr starts at a name again.
        if (!values.ReadProperty(reader, name)) reader.SkipValue();
      }
    }
  });
}

void seedContainers(const SeedSink& sink) {
  TObjectContainer<std::string> list;
  list.OnWriteItem = [](TWriter& w, std::string& s) { w.WriteString(s); };
  for (const char* s : {"Mathe", "Deutsch", "Sport"}) list.Add(std::make_unique<std::string>(s));
  TIntArray values;
  values.SetDefaultValue(-1);
  values.SetSize(5);
  values.SetValue(2, 300);
  // Puts the mode byte in front; the numbers passed below must agree with the branches in
  // runContainers.
  auto withMode = [](uint8_t mode, Bytes bytes) {
    bytes.insert(bytes.begin(), mode);
    return bytes;
  };
  sink("list", withMode(0, written([&](TWriter& w) { list.SaveToWriter(w); })));
  sink("intarray", withMode(1, written([&](TWriter& w) { values.SaveToWriter(w); })));
  sink("properties", withMode(2, written([&](TWriter& w) { values.WriteProperties(w, ""); })));
}

// --- object streams

Bytes objectBytes(TBasaltPersistent* object) {
  TMemoryStream stream;
  {
    // The object writer goes first, then the stream writer, and only then are the bytes taken. The
    // 64 matches the size given to the reader in readObject.
    TBasaltStreamWriter writer(stream, 64);
    TBasaltObjectWriter objects(writer);
    objects.WriteObject(object);
  }
  return stream.Bytes();
}

std::unique_ptr<TBasaltPersistent> readObject(TStream& stream) {
  TBasaltStreamReader reader(stream, 64);
  TBasaltObjectReader objects(reader);
  // ReadObject hands over a raw pointer, which is owned from here on; a null object comes back as
  // an empty pointer.
  return std::unique_ptr<TBasaltPersistent>(objects.ReadObject());
}

bool runObjectStream(const uint8_t* data, size_t size) {
  TMemoryStream stream = streamOf(data, size);
  return guarded([&] {
    std::unique_ptr<TBasaltPersistent> object = readObject(stream);
    // A stream may hold just a null object, and there is nothing to write back then.
    if (!object) return;
    // What was read must write and read again.
    TMemoryStream again(objectBytes(object.get()));
    readObject(again);
  });
}

void seedObjectStream(const SeedSink& sink) {
  TBasaltArrayList list;
  auto* shared = new TBasaltString("Raum 12");
  list.Add(shared);
  // The same string sits in the list twice and in the inner list once more, so the stream has to
  // carry repeated references to one object. A null entry stands between them.
  list.Add(shared);
  list.Add(new TBasaltDouble(4.5));
  list.Add(nullptr);
  auto* inner = new TBasaltLinkedList(false);
  inner->Add(shared);
  list.Add(inner);
  sink("arraylist", objectBytes(&list));

  // One map mixes string and integer keys and has a null value, so a single seed covers both kinds
  // of key.
  TBasaltHashMap map(64, 0.5);
  map.PutString("Mathe", new TBasaltDouble(4.5));
  map.PutInteger(7, new TBasaltString("sieben"));
  map.PutString("leer", nullptr);
  sink("hashmap", objectBytes(&map));

  TBasaltHashSet set(4, 2.0);
  set.Add(new TBasaltLongInt(1));
  set.Add(new TBasaltString("zwei"));
  sink("hashset", objectBytes(&set));

  TBasaltShortIntMatrix matrix(3, 4);
  matrix.Put(1, 2, -5);
  sink("matrix", objectBytes(&matrix));

  TBasaltStringArray strings(8);
  strings.Put(0, "a");
  strings.Put(3, "d");
  sink("stringarray", objectBytes(&strings));
  TBasaltIntegerArray integers(4);
  integers.Put(1, 42);
  sink("integerarray", objectBytes(&integers));

  TBasaltStack stack;
  stack.List().Add(new TBasaltString("oben"));
  sink("stack", objectBytes(&stack));
  TBasaltQueue queue;
  queue.List().Add(new TBasaltLongInt(3));
  sink("queue", objectBytes(&queue));

  TBasaltArrayList nested;
  TBasaltArrayList* level = &nested;
  // Each list is put into the one before it, giving five levels below the outermost for the
  // reader's recursion.
  for (int i = 0; i < 5; ++i) {
    auto* next = new TBasaltArrayList();
    level->Add(next);
    level = next;
  }
  sink("nested", objectBytes(&nested));
}

// --- settings store

bool runSettingsStore(const uint8_t* data, size_t size) {
  TMemoryStream stream = streamOf(data, size);
  return guarded([&] {
    TkvStorage storage;
    // The section holds a value already, so loading meets existing content rather than an empty
    // store.
    storage.WriteInteger("Ziel\\Alt", 1);
    storage.LoadSectionFromStream("Ziel", stream);
    TMemoryStream out;
    storage.SaveSectionToStream("Ziel", out);
    // Writing leaves the position at the end; without the rewind the second store would have
    // nothing to read.
    out.SetPosition(0);
    TkvStorage again;
    // An empty section name loads at the root, where the run above loaded into "Ziel".
    again.LoadSectionFromStream("", out);
  });
}

void seedSettingsStore(const SeedSink& sink) {
  TkvStorage s;
  s.WriteString("Q\\Text", "Grüße");
  // The length is passed because the bytes start with a zero, at which a C string would end.
  s.WriteBinary("Q\\Bytes", "\0\1\2", 3);
  s.WriteInteger("Q\\Unter\\Zahl", 7);
  s.WriteFloat("Q\\Unter\\Wert", 0.5);
  s.WriteDateTime("Q\\Unter\\Datum", 45292.5);
  s.WritePoint("Q\\Punkt", {1, 2});
  s.WriteInt64("Q\\Gross", -5);
  s.CreateSection("Q\\Leer");
  TMemoryStream out;
  s.SaveSectionToStream("Q", out);
  sink("section", out.Bytes());
}

// --- registry file

void walkRegistry(const Registry& r, RegRoot root, const std::string& key, int depth) {
  // Bounds the recursion, so a file with very deep keys can't use up the stack in this helper
  // itself.
  if (depth > 64) return;
  for (const std::string& name : r.ValueNames(root, key)) r.Read(root, key, name);
  // The root has the empty key, so its children get no leading backslash: "" and "A" give "A",
  // then "A" and "B" give "A\B".
  for (const std::string& sub : r.SubKeys(root, key))
    walkRegistry(r, root, key.empty() ? sub : key + "\\" + sub, depth + 1);
}

// Opens the same bytes twice, first as the machine's file and then as the user's, and walks each
// tree so that every value found is also read. A refusal of the first ends the run before the
// second.
bool runRegistryFile(const uint8_t* data, size_t size) {
  ScratchFile file("registry");
  const std::string& path = file.Write(data, size);
  return guarded([&] {
    // Without a user file of its own the registry would lock one in the working folder.
    auto machine = Registry::OpenFiles(file.Beside("user.reg"), path);
    walkRegistry(*machine, RegRoot::LocalMachine, "", 0);
    auto user = Registry::OpenFiles(path, "");
    walkRegistry(*user, RegRoot::CurrentUser, "", 0);
    user->TakeProblems();
  });
}

void seedRegistryFile(const SeedSink& sink) {
  auto r = Registry::InMemory();
  r->WriteString(RegRoot::CurrentUser, "Software\\Tessera\\Optionen", "Name", "Grüße");
  r->WriteInteger(RegRoot::CurrentUser, "Software\\Tessera\\Optionen", "Zahl", -7);
  r->WriteBinary(RegRoot::CurrentUser, "Software\\Tessera\\Fenster", "Lage", RegBinary{1, 2, 255});
  r->CreateKey(RegRoot::CurrentUser, "Software\\Tessera\\Leer");
  ScratchFile file("registry-seed");
  // The export goes to a scratch file and is read back from there, since the seed has to be the
  // file's bytes.
  r->ExportTree(RegRoot::CurrentUser, file.Path());
  sink("tree", file.Read());
}

// --- protected file

constexpr const char* kPassword = "Stundenplan";

// Reads in the order in which seedProtectedFile writes: time stamps, lock byte, password check,
// values. The password has to be set before the check, and any lock byte other than 0 asks for it.
bool runProtectedFile(const uint8_t* data, size_t size) {
  ScratchFile file("protected");
  const std::string& path = file.Write(data, size);
  return guarded([&] {
    TSecureFileStream s(path, FileMode::fmOpenRead | FileMode::fmShareDenyNone);
    s.ReadTimeStamps();
    uint8_t locked = 0;
    s.ReadBuffer(&locked, 1);
    if (locked) s.SetKennwort(kPassword);
    s.CheckPassword();
    TReader reader(s);
    readValues(reader);
  });
}

void seedProtectedFile(const SeedSink& sink) {
  // The locked seed gives the fuzzer a check block that fits kPassword, which random changes would
  // hardly hit on.
  for (bool locked : {false, true}) {
    ScratchFile file(locked ? "protected-seed-locked" : "protected-seed");
    {
      // The inner block closes the stream and its writer before the file is read back as a seed.
      TSecureFileStream s(file.Path(), FileMode::fmCreate);
      s.WriteTimeStamps(false);
      uint8_t flag = locked ? 1 : 0;
      s.WriteBuffer(&flag, 1);
      if (locked) s.SetKennwort(kPassword);
      s.WritePasswordCheck();
      TWriter writer(s);
      writer.WriteString("Stundenplan der Schule");
      writer.WriteInteger(2024);
    }
    sink(locked ? "locked" : "open", file.Read());
  }
}

// --- model streams

template <class F>
bool runModel(const uint8_t* data, size_t size, F read) {
  TMemoryStream stream = streamOf(data, size);
  return guarded([&] {
    // Every input gets a new plan, so no run depends on the one before and a finding can be
    // repeated from its input alone. The plan is declared before the reader and so outlives it.
    Plan plan;
    TReader reader(stream);
    read(plan, reader);
  });
}

template <class F>
bool runVersioned(const uint8_t* data, size_t size, F read) {
  int version = 0;
  // The version is taken off first, so the reader's stream starts right behind it.
  if (!splitVersion(data, size, version)) return false;
  return runModel(data, size, [&](Plan& plan, TReader& r) { read(plan, r, version); });
}

Bytes modelBytes(const std::function<void(Plan&)>& fill,
                 const std::function<void(Plan&, TWriter&)>& write) {
  // The plan is filled and written in one call and lives only as long as that, so the callbacks
  // must not keep references to it.
  Plan plan;
  fill(plan);
  return written([&](TWriter& w) { write(plan, w); });
}

bool runKalender(const uint8_t* data, size_t size) {
  return runModel(data, size, [](Plan& p, TReader& r) {
    p.Kalender().LoadFromReader(r);
    // Every date read must be usable by the date arithmetic.
    TDateInfo info;
    for (TFreizeit* f : p.Kalender().Freizeiten) {
      // GetDateInfo gets the start and IsFrei the end of each period as they were read, including
      // dates no calendar would hold.
      p.Kalender().GetDateInfo(0, 0, f->VonDatum, false, info);
      p.Kalender().IsFrei(1, 3, f->BisDatum);
    }
  });
}

void seedKalender(const SeedSink& sink) {
  sink("calendar", modelBytes(
                       [](Plan& p) {
                         auto f = std::make_unique<TFreizeit>();
                         f->VonDatum = 45292;
                         f->BisDatum = 45296;
                         f->Art = taFerien;
                         f->Name = "Weihnachtsferien";
                         p.Kalender().AddFreizeit(std::move(f));
                         auto g = std::make_unique<TFreizeit>();
                         // A single day with a first and last position, next to the period of five
                         // days above and a free weekday below.
                         g->VonDatum = g->BisDatum = 45300;
                         g->VonPosition = 3;
                         g->BisPosition = 4;
                         g->Art = taEreignis;
                         g->Name = "Sportfest";
                         p.Kalender().AddFreizeit(std::move(g));
                         p.Kalender().FreieWochentage[5] = true;
                       },
                       [](Plan& p, TWriter& w) { p.Kalender().SaveToWriter(w); }));
}

bool runVOptionen(const uint8_t* data, size_t size) {
  return runVersioned(data, size, [](Plan& p, TReader& r, int version) {
    // The options are read with the key directories as a parameter, so these are filled
    // beforehand.
    p.SchluesselVerzeichnisse().SetDefaultFehlgruendeLehrerAlt(true);
    p.VOptionen().LoadFromReader(r, version, p.SchluesselVerzeichnisse());
  });
}

void seedVOptionen(const SeedSink& sink) {
  Bytes bytes = modelBytes(
      [](Plan& p) {
        p.VOptionen().LehrerInfos = {"krank", "Fortbildung"};
        p.VOptionen().RaumInfos = {"Wasserschaden"};
      },
      [](Plan& p, TWriter& w) { p.VOptionen().SaveToWriter(w); });
  sink("current", versioned(VersionsInfo.Version, bytes));
}

bool runSchluessel(const uint8_t* data, size_t size) {
  return runVersioned(data, size, [](Plan& p, TReader& r, int version) {
    p.SchluesselVerzeichnisse().LoadFromReader(r, version);
    p.Net().RenumberNegativeIDs();
  });
}

void seedSchluessel(const SeedSink& sink) {
  sink("defaults",
       versioned(VersionsInfo.Version,
                 modelBytes([](Plan& p) { p.SchluesselVerzeichnisse().SetDefaults(); },
                            [](Plan& p, TWriter& w) { p.SchluesselVerzeichnisse().SaveToWriter(w); })));
}

bool runEigenschaften(const uint8_t* data, size_t size) {
  return runVersioned(data, size,
                      [](Plan& p, TReader& r, int version) { p.Eigenschaft().LoadFromReader(r, version); });
}

void seedEigenschaften(const SeedSink& sink) {
  sink("defaults",
       versioned(VersionsInfo.Version,
                 modelBytes([](Plan&) {}, [](Plan& p, TWriter& w) { p.Eigenschaft().SaveToWriter(w); })));
}

bool runActions(const uint8_t* data, size_t size) {
  if (size < 1) return false;
  // Only the lowest bit of the first byte counts: odd values load the redone actions, even ones
  // the ordinary list. The seed puts a 0 in front and so starts with the latter.
  const bool redone = data[0] & 1;
  return runModel(data + 1, size - 1, [redone](Plan& p, TReader& r) {
    if (redone)
      p.RedoneActions().LoadFromReader(r);
    else
      p.Actions().LoadFromReader(r);
  });
}

void seedActions(const SeedSink& sink) {
  Plan plan;
  TNode target(plan.Net());
  auto a = std::make_unique<TAction>(plan.Net());
  a->Art1 = 1;
  a->Element.SetNode(&target);
  a->Links1.Add(&target);
  a->Vorher[0] = 5;
  plan.Actions().Add(std::move(a));
  Bytes bytes = written([&](TWriter& w) { plan.Actions().SaveToWriter(w); });
  bytes.insert(bytes.begin(), 0);
  sink("actions", bytes);
}

// Nodes read their ids, links and a set their targets; then the ids are renumbered and the
// nodes freed, so that every link must end up resolving to a live node or to none.
bool runObjectNet(const uint8_t* data, size_t size) {
  if (size < 1) return false;
  // Between 0 and 15 nodes: a first byte of 18 makes 2. With no nodes the link and the set can
  // only hold ids that lead nowhere.
  const size_t nodes = data[0] % 16;
  return runModel(data + 1, size - 1, [nodes](Plan& p, TReader& r) {
    ObjectNet& net = p.Net();
    TNodeLink link(net);
    TNodeLinkSet set(net);
    std::vector<std::unique_ptr<TNode>> made;
    auto check = [&] {
      // Only the lookup matters here, not its result: a link to a freed node would show up as a
      // bad memory access.
      link.GetNode();
      for (int32_t i = 0; i < set.Count(); ++i) set.GetNode(i);
    };
    for (size_t i = 0; i < nodes; ++i) {
      made.push_back(std::make_unique<TNode>(net));
      made.back()->LoadFromReader(r);
    }
    link.LoadFromReader(r);
    set.LoadFromReader(r);
    // The link goes through all nodes and ends on the last one, so replacing a target is exercised
    // too.
    for (auto& n : made) link.SetNode(n.get());
    check();
    net.RenumberNegativeIDs();
    check();
    while (!made.empty()) {
      // Freed from the front, so the link's target goes last. The lookups run after each step, and
      // finally with no node left.
      made.erase(made.begin());
      check();
    }
  });
}

void seedObjectNet(const SeedSink& sink) {
  Bytes bytes = written([](TWriter& w) {
    ObjectNet net;
    TNode a(net), b(net);
    // Negative ids, so that RenumberNegativeIDs in the run has something to change.
    a.SetID(-1);
    a.SaveToWriter(w);
    b.SetID(-2);
    b.SaveToWriter(w);
    TNodeLink link(net);
    link.SetNode(&b);
    link.SaveToWriter(w);
    TNodeLinkSet set(net);
    set.Add(&a);
    set.Add(&b);
    set.SaveToWriter(w);
  });
  // The count byte must equal the number of nodes written; otherwise the run would read the link
  // as a node or a node as the link.
  bytes.insert(bytes.begin(), 2);
  sink("nodes", bytes);
}

// A plan with a record of each kind of master data, so that links read from a stream have
// something to find; every plan made this way hands out the same ids.
void fillSample(Plan& p) {
  p.SchluesselVerzeichnisse().SetDefaults();
  p.Klassen().AddNew()->Kuerzel = "11";
  p.Lehrer().AddNew()->Kuerzel = "MUE";
  p.Raeume().AddNew()->Kuerzel = "R1";
  p.Faecher().AddNew()->Kuerzel = "PH";
  p.Perioden().AddNew();
  p.Abteilungen().AddNew();
  p.Gebaeude().AddNew();
  p.Bereiche().AddNew();
  p.LehrerSchluessel().AddNew();
  p.Stundentafeln().AddNew();
  p.Fachkombinationen().AddNew();
  // The block is made for the first class, so the classes have to be added before it.
  p.Blockliste().AddNew(p.Klassen()[0], 0);
}

TStammdaten& masterList(Plan& p, uint8_t which) {
  // The position in this array is the selector in the input: 13 modulo 11 gives 2, the subjects.
  // Changing the order gives existing seeds and saved inputs another meaning.
  TStammdaten* lists[] = {&p.Klassen(),     &p.Lehrer(),    &p.Faecher(),
                          &p.Raeume(),      &p.Abteilungen(), &p.Gebaeude(),
                          &p.Bereiche(),    &p.LehrerSchluessel(), &p.Perioden(),
                          &p.Stundentafeln(), &p.Fachkombinationen()};
  return *lists[which % std::size(lists)];
}

// A list selector, a version, then the stream.
bool runStammdaten(const uint8_t* data, size_t size) {
  if (size < 1) return false;
  const uint8_t which = data[0];
  return runVersioned(data + 1, size - 1, [which](Plan& p, TReader& r, int version) {
    // The plan is filled before loading, so the list is read on top of a record that is already
    // there.
    fillSample(p);
    masterList(p, which).LoadFromReader(r, version);
  });
}

void seedStammdaten(const SeedSink& sink) {
  // The bound is the length of the array in masterList and has to grow with it, or a new list gets
  // no seed.
  for (uint8_t which = 0; which < 11; ++which) {
    Plan plan;
    fillSample(plan);
    Bytes bytes = versioned(PlanFileVersion,
                            written([&](TWriter& w) { masterList(plan, which).SaveToWriter(w); }));
    // The selector goes in front of the version, so the input is selector, two version bytes,
    // stream.
    bytes.insert(bytes.begin(), which);
    sink("list" + std::to_string(which), bytes);
  }
}

bool runBloecke(const uint8_t* data, size_t size) {
  return runVersioned(data, size, [](Plan& p, TReader& r, int version) {
    fillSample(p);
    p.Blockliste().LoadFromReader(r, version);
  });
}

void seedBloecke(const SeedSink& sink) {
  Plan plan;
  fillSample(plan);
  // A block without a class, beside the one fillSample makes for the first class.
  plan.Blockliste().AddNew(nullptr, 1);
  sink("blocks", versioned(PlanFileVersion,
                           written([&](TWriter& w) { plan.Blockliste().SaveToWriter(w); })));
}

bool runElemente(const uint8_t* data, size_t size) {
  // Elements refer to classes, teachers and rooms by id, and a plan from fillSample has the same
  // ids as the one the seed was written from.
  return runVersioned(data, size, [](Plan& p, TReader& r, int version) {
    fillSample(p);
    p.Elementliste().LoadFromReader(r, version);
  });
}

void seedElemente(const SeedSink& sink) {
  Plan plan;
  fillSample(plan);
  TSperrung* lock = plan.Raeume()[0]->GetSperrung();
  lock->AddTerminAt(TTagPosition{5, 1, 0}, TDauer{3, 0}, false, nullptr, nullptr)->WochenNr = 8;
  sink("elements", versioned(PlanFileVersion,
                             written([&](TWriter& w) { plan.Elementliste().SaveToWriter(w); })));
}

// --- whole plan files

constexpr const char* kPlanPassword = "Kursplan";

bool runPlandatei(const uint8_t* data, size_t size) {
  ScratchFile file("plandatei");
  const std::string& path = file.Write(data, size);
  return guarded([&] {
    // The callback gives the password used for the locked seed, so that file opens and the fuzzer
    // gets behind its check.
    auto plan = LoadPlanFile(path, [] { return std::optional<std::string>(kPlanPassword); });
    // What was read must write again.
    ScratchFile out("plandatei-out");
    // The copy goes to a second scratch folder, so the input file isn't overwritten.
    TSecureFileStream s(out.Path(), FileMode::fmCreate);
    WritePlan(s, *plan, {}, TZeitstempel{});
  });
}

// A plan with a grid, placed, unplaced and missing appointments and substitution records,
// written as each version that changes the plan file's tables stored it.
void seedOldPlanFiles(const SeedSink& sink) {
  Plan plan;
  fillSample(plan);
  plan.Eigenschaft().SetRaster45Minuten();
  TKlasse* klasse = plan.Klassen()[0];
  TLehrer* lehrer = plan.Lehrer()[0];
  TRaum* raum = plan.Raeume()[0];
  raum->GetSperrung()->AddTerminAt(TTagPosition{2, 3, 0}, TDauer{2, 0}, false, nullptr, nullptr);
  TVeranstaltung* v = plan.Elementliste().AddVeranstaltung();
  v->AddKlasse(klasse);
  v->SetFach(plan.Faecher()[0]);
  v->SetLehrer(lehrer);
  v->SetRaum(raum);
  // The weekly length of 3 is met by the two appointments below, a placed one of 2 and an unplaced
  // one of 1. The second course gets a length of 2 and no appointment at all.
  v->WochenDauer = TDauer{3, 0};
  v->AddTerminAt(TTagPosition{1, 2, 0}, TDauer{2, 0}, false, raum, lehrer);
  v->AddTermin(TDauer{1, 0});
  // Old files leave the appointments to the repair.
  TVeranstaltung* leer = plan.Elementliste().AddVeranstaltung();
  leer->AddKlasse(klasse);
  leer->SetLehrer(lehrer);
  leer->WochenDauer = TDauer{2, 0};
  auto absence = plan.KlassenVEListe().NewVE();
  absence->SetKlasse(klasse);
  absence->VonDatum = absence->BisDatum = 46001;
  plan.KlassenVEListe().Add(std::move(absence));
  auto r = plan.LehrerVEListe().NewVE();
  r->Datum = 46001;
  r->Position = 2;
  r->SetVLehrer(lehrer);
  r->SetKlasse(klasse);
  plan.LehrerVEListe().Add(std::move(r));
  // One plan serves for all versions, so the seeds differ only by what each format stores; they
  // run from v11 to v124.
  for (int version : PlanVersionBoundaries)
    sink("v" + std::to_string(version), PlanFileOfVersion(plan, version));
}

void seedPlandatei(const SeedSink& sink) {
  seedOldPlanFiles(sink);
  // The current format comes from WritePlan, once without and once with the password that
  // runPlandatei gives.
  for (bool locked : {false, true}) {
    Plan plan;
    fillSample(plan);
    TSperrung* lock = plan.Raeume()[0]->GetSperrung();
    lock->AddTerminAt(TTagPosition{2, 3, 0}, TDauer{2, 0}, false, nullptr, nullptr);
    TVeranstaltung* v = plan.Elementliste().AddVeranstaltung();
    v->AddKlasse(plan.Klassen()[0]);
    v->SetFach(plan.Faecher()[0]);
    v->SetLehrer(plan.Lehrer()[0]);
    v->AddTermin(TDauer{1, 0});
    ScratchFile file(locked ? "plandatei-seed-locked" : "plandatei-seed");
    {
      TSecureFileStream s(file.Path(), FileMode::fmCreate);
      WritePlan(s, plan, locked ? kPlanPassword : "", TZeitstempel{});
    }
    sink(locked ? "locked" : "open", file.Read());
  }
}

// A plan transfer file read into a small plan; what the import took must save again.
bool runTransferdatei(const uint8_t* data, size_t size) {
  ScratchFile file("transferdatei");
  const std::string& path = file.Write(data, size);
  return guarded([&] {
    Plan plan;
    fillSample(plan);
    // A refusal reported by a return value is turned into an exception, so that guarded returns
    // false for it as for the reader's own refusals.
    if (ImportPTD(plan, path, true, true, true, true) != ieFertig) throw EReadError("refused");
    // The export writes over the scratch file, which the import has finished with by now.
    ExportPTDKomplett(plan, path);
    SavePlanImage(plan);
  });
}

void seedTransferdatei(const SeedSink& sink) {
  Plan plan;
  fillSample(plan);
  plan.Eigenschaft().SetRaster45Minuten();
  TSperrung* lock = plan.Klassen()[0]->GetSperrung();
  lock->AddTerminAt(TTagPosition{2, 3, 0}, TDauer{1, 0}, false, nullptr, nullptr);
  TVeranstaltung* v = plan.Elementliste().AddVeranstaltung();
  v->AddKlasse(plan.Klassen()[0]);
  v->SetFach(plan.Faecher()[0]);
  v->SetLehrer(plan.Lehrer()[0]);
  v->AddTerminAt(TTagPosition{1, 2, 0}, TDauer{2, 0}, true, nullptr, plan.Lehrer()[0]);
  v->AddTermin(TDauer{1, 0});
  TExportEinstellungen e;
  // All parts are switched on, so one seed reaches every section these switches control.
  e.Stammdaten = e.Fachkombinationen = e.Schueler = e.Veranstaltungen = true;
  std::vector<std::string> lines;
  TPTDExportModule(plan, e).Export(true, lines);
  // The lines are joined in Windows-1252, so umlauts are single bytes in the seed.
  std::string bytes = JoinTextLines(lines, TCodePage::Windows1252);
  sink("transfer", Bytes(bytes.begin(), bytes.end()));
}

// The substitution sections of a plan file; every teacher record read must then be usable by
// the searches at its dates.
bool runVertretungsdaten(const uint8_t* data, size_t size) {
  return runVersioned(data, size, [](Plan& p, TReader& r, int version) {
    fillSample(p);
    LoadVertretungsdaten(r, version, p);
    // Renumbering comes after all sections are read and before the searches, so these work with
    // the final ids.
    p.Net().RenumberNegativeIDs();
    TLehrerVEListe& list = p.LehrerVEListe();
    // The searches below run on the sorted list, with dates and positions straight from the input.
    // The teacher is the one from fillSample, so there is one even when no record was read.
    list.SortVE();
    TLehrer* teacher = p.Lehrer()[0];
    for (TLehrerVE* rec : list) {
      list.FindBelegung(teacher, rec->Position, rec->Datum);
      list.FindLehrerBelegung(teacher, rec->Position2, true, rec->Datum2);
      list.IsTerminVerschoben(rec->Position, rec->GetTermin(), rec->Datum);
    }
    for (TKlassenVE* a : p.KlassenVEListe()) p.KlassenVEListe().FindKlasseAbwesend(a->GetKlasse(), 1, a->VonDatum);
    for (TRaumVE* a : p.RaumVEListe()) p.RaumVEListe().FindRaumAbwesend(a->GetRaum(), 1, a->BisDatum);
  });
}

void seedVertretungsdaten(const SeedSink& sink) {
  Plan plan;
  fillSample(plan);
  plan.Eigenschaft().StdProTag = 8;
  auto absence = plan.KlassenVEListe().NewVE();
  absence->SetKlasse(plan.Klassen()[0]);
  absence->VonDatum = 46000;
  absence->BisDatum = 46002;
  absence->VonPosition = 3;
  // Taken before the move, which leaves the unique_ptr empty. The list owns the absence
  // afterwards, and the two records below refer to it through this pointer.
  TKlassenVE* klassenVE = absence.get();
  plan.KlassenVEListe().Add(std::move(absence));
  auto r = plan.LehrerVEListe().NewVE();
  r->Merkmal = vemerkmal::Vertretung;
  r->Datum = 46001;
  r->Position = 2;
  // A second date and position differing from the first, so the searches by either find different
  // values.
  r->Datum2 = 46002;
  r->Position2 = 4;
  r->Stunden = 1;
  r->Info = "Vertretung";
  r->SetVLehrer(plan.Lehrer()[0]);
  r->SetVRaum(plan.Raeume()[0]);
  r->SetKlasse(plan.Klassen()[0]);
  r->SetKlassenVE(klassenVE);
  plan.LehrerVEListe().Add(std::move(r));
  auto room = plan.RaumVEListe().NewVE();
  room->SetRaum(plan.Raeume()[0]);
  room->VonDatum = room->BisDatum = 46001;
  plan.RaumVEListe().Add(std::move(room));
  auto reset = plan.ZurueckVEListe().NewVE();
  reset->SetLehrer(plan.Lehrer()[0]);
  reset->SetKlassenVE(klassenVE);
  reset->Datum = 46001;
  reset->Monat = 12;
  reset->Stunden = 2;
  plan.ZurueckVEListe().Add(std::move(reset));
  auto credit = plan.AnrechenStunden().NewVE();
  credit->SetLehrer(plan.Lehrer()[0]);
  credit->Datum = 46001;
  credit->Stunden = 1;
  plan.AnrechenStunden().Add(std::move(credit));
  sink("records", versioned(PlanFileVersion,
                            written([&](TWriter& w) { SaveVertretungsdaten(w, plan); })));
}

// The earlier program's plan files, read into a new plan.
bool runAltplan(const uint8_t* data, size_t size) {
  try {
    Plan plan;
    // Only EFremdDatei counts as a refusal of the conversion. Any other exception, the project's
    // own included, leaves the run and is a finding; guarded covers just the saving.
    coverdesk::ConvertPlnBytes(plan, std::string_view(reinterpret_cast<const char*>(data), size),
                               "fuzz.pln");
    return guarded([&] { SavePlanImage(plan); });
  } catch (const coverdesk::EFremdDatei&) {
    return false;
  }
}

void seedAltplan(const SeedSink& sink) {
  auto bytes = [](const std::string& s) { return Bytes(s.begin(), s.end()); };
  // The test helper builds a complete file, and single fields are then set by hand before it is
  // turned into bytes. The second seed differs in the argument and in the version character.
  testing_pln::Datei neu = testing_pln::GrosseDatei(2);
  neu.klassen[0].sperren[1] = 0x0C;
  neu.lehrer[0].soll = {{2.5, 0}};
  neu.schluessel = {{"S", "Soll", 1, 's'}};
  neu.elemente[0].flags = 0x08;
  neu.elemente[0].naechstes = 1;
  sink("schule", bytes(neu.Bytes()));
  testing_pln::Datei alt = testing_pln::GrosseDatei(1);
  alt.version = '%';
  sink("alt", bytes(alt.Bytes()));
}

// The DOS edition's timetable text, converted and imported.
bool runUntisdatei(const uint8_t* data, size_t size) {
  ScratchFile file("untisdatei");
  const std::string& path = file.Write(data, size);
  Plan plan;
  try {
    // A return of false and EFremdDatei are both refusals; other exceptions from the import end
    // the run as a finding. Saving is guarded separately.
    if (!coverdesk::ImportUntisDatei(plan, path)) return false;
  } catch (const coverdesk::EFremdDatei&) {
    return false;  // refused with its message
  }
  return guarded([&] { SavePlanImage(plan); });
}

void seedUntisdatei(const SeedSink& sink) {
  // The byte 0x81 is ü in the DOS code pages 437 and 850. The escape ends at the l because that is
  // no hex digit; a letter from a to f behind it would be taken into the number.
  const std::string text =
      "B3 508\r\nM0SI   Sek I\r\nF0M    Mathematik\r\nK05a   Klasse            SCH\r\n"
      "K1                   SI\r\nL0MUE  M\x81ller           Dr.\r\nL1           3       SI\r\n"
      "R0101  Raum\r\nR1        030        SI\r\nU0  1  2\r\nU1   5a   MUE  M    101\r\n"
      "U1        SCH  M\r\nPL103R1   205\r\n";
  sink("stunden", Bytes(text.begin(), text.end()));
}

// --- imports of other programs' files

constexpr std::array<bool, 5> kLusdAlles{true, true, true, true, true};

// The decrypted data set of a state school database package, read into a small plan; what
// the import took must save again.
bool runLusd(const uint8_t* data, size_t size) {
  return guarded([&] {
    Plan plan;
    fillSample(plan);
    plan.Eigenschaft().SetRaster45Minuten();
    TXmlDatei doc;
    doc.LadenAus(std::string(reinterpret_cast<const char*>(data), size), "fuzz.xml");
    TLUSDImportModule m(plan, kLusdAlles);
    // The import reports refusal by returning false, which becomes an exception for guarded. A
    // plan that was only partly filled is then not saved.
    if (!m.ImportDokument(doc, "fuzz.xml")) throw EReadError("refused");
    SavePlanImage(plan);
  });
}

void seedLusd(const SeedSink& sink) {
  // What the export writes is a data set the import reads.
  Plan plan;
  fillSample(plan);
  // Names with umlauts make the export write characters beyond ASCII.
  plan.Lehrer()[0]->Nachname = "Müller";
  plan.Klassen()[0]->Schueler.AddNew()->Nachname = "Özdemir";
  TStatusFenster fenster(ExportFensterEinstellungen("LUSD", "fuzz.xml", 1, nullptr));
  const std::string satz = TLUSDExportModule(plan).Datensatz(fenster);
  sink("export", Bytes(satz.begin(), satz.end()));
  // The records hang together by ids and short names: teacher 501 leads the class and gives course
  // D-GK1, pupil 9001 attends it, and its lesson is in room R101. Changing one of these in a
  // single place breaks the link that the import follows.
  const std::string paket =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<StplExportImportDS>\n"
      "<ImportExportDaten><UVID>4711</UVID></ImportExportDaten>\n"
      "<StufeSemester><StufeSemesterBezeichnung>Q1</StufeSemesterBezeichnung><UsfBkName>GYM</UsfBkName></StufeSemester>\n"
      "<KursArt><Kuerzel>G</Kuerzel><Langtext>Grundkurs</Langtext></KursArt>\n"
      "<Frequenz><Kuerzel>W</Kuerzel><Langtext>wöchentlich</Langtext></Frequenz>\n"
      "<Raum><Kuerzel>R101</Kuerzel><Bezeichnung>Raum 101</Bezeichnung></Raum>\n"
      "<Fach><HkmFachID>10</HkmFachID><FachKuerzel>D</FachKuerzel><FachBezeichnung>Deutsch</FachBezeichnung></Fach>\n"
      "<Lehrer><LehrerID>501</LehrerID><LehrerKuerzel>MÜL</LehrerKuerzel><Nachname>Müller</Nachname>"
      "<Sollstunden>25,5</Sollstunden></Lehrer>\n"
      "<Klasse><Klassenname>Q1</Klassenname><AnzahlSchueler>1</AnzahlSchueler><HauptlehrerID>501</HauptlehrerID>"
      "<StufeSemesterBezeichnung>Q1</StufeSemesterBezeichnung></Klasse>\n"
      "<Schueler><SchuelerID>9001</SchuelerID><KlassenName>Q1</KlassenName><Nachname>Özdemir</Nachname></Schueler>\n"
      "<Kurs><KursBezeichnung>D-GK1</KursBezeichnung><Stunden>2,5</Stunden><KursArtKuerzel>G</KursArtKuerzel>"
      "<FachKuerzel>D</FachKuerzel><KlassenName>Q1</KlassenName><StufeSemesterBezeichnung>Q1</StufeSemesterBezeichnung></Kurs>\n"
      "<LehrerKursZuordnung><LehrerID>501</LehrerID><KursBezeichnung>D-GK1</KursBezeichnung>"
      "<IstHauptLehrer>true</IstHauptLehrer></LehrerKursZuordnung>\n"
      "<Unterrichtsverteilung><KursBezeichnung>D-GK1</KursBezeichnung><Wochentag>Mo</Wochentag><Stunde>1</Stunde>"
      "<Frequenz>W</Frequenz><RaumKuerzel>R101</RaumKuerzel></Unterrichtsverteilung>\n"
      "<SchuelerKursZuordnung><SchuelerID>9001</SchuelerID><KursBezeichnung>D-GK1</KursBezeichnung></SchuelerKursZuordnung>\n"
      "</StplExportImportDS>\n";
  sink("paket", Bytes(paket.begin(), paket.end()));
}

// A key list: the first byte chooses the separator, the list or a key directory.
bool runSchluesselliste(const uint8_t* data, size_t size) {
  if (size < 1) return false;
  const uint8_t wahl = data[0];
  ScratchFile file("schluesselliste");
  const std::string& path = file.Write(data + 1, size - 1);
  return guarded([&] {
    Plan plan;
    fillSample(plan);
    // One byte holds three choices. For 52: 52 % 4 is 0, the separator; 52 / 4 is 13 and 13 % 7 is
    // 6, the type; 52 / 28 is 1, the directory modulo their number. Only type 6 reads into a key
    // directory; the others pass null.
    const int typ = (wahl / 4) % 7;
    TSchluesselVerzeichnis* dir =
        typ == 6 ? &plan.SchluesselVerzeichnisse().Verzeichnis((wahl / 28) % TSchluessel::Anzahl) : nullptr;
    TPTDImportModule m(plan);
    // Switched off because nobody is there to answer a message during a run.
    m.FehlerZeigen = false;
    if (m.Import(path, true, false, false, false, false, wahl % 4, dir, true, typ) != ieFertig)
      throw EReadError("refused");
    SavePlanImage(plan);
  });
}

void seedSchluesselliste(const SeedSink& sink) {
  // The selector is written as separator + 4 * type + 28 * directory: 2 + 12 means separator 2 and
  // type 3. The texts use semicolon, tab, comma and space for the separators 0 to 3.
  const struct {
    const char* name;
    uint8_t wahl;
    std::string text;
  } listen[] = {
      {"klassen", 0, "5a;Klasse 5a\r\n\"5b\";\"Klasse \"\"b\"\"\"\r\n"},
      {"lehrer", 1 + 4, "MUE\tMüller\tJörg\r\nSCH\tSchmidt\r\n"},
      {"faecher", 2 + 12, "D,Deutsch\r\nM,\"Mathe, Kurs\"\r\n"},
      {"sollist", 3 + 20, "S1 ERM Ermäßigung\r\nX1 nicht\r\n"},
      {"verzeichnis", 24 + 28, "K;Krank;Krankheit\r\n"},
  };
  for (const auto& l : listen) {
    // The conversion gives an optional, taken without a check because these fixed texts hold only
    // characters of Windows-1252. A new text must keep to that.
    const std::string bytes = *text::toCp1252(l.text);
    Bytes b{l.wahl};
    b.insert(b.end(), bytes.begin(), bytes.end());
    sink(l.name, b);
  }
}

// --- the substitution archive

// The archive file as it stands holds anything; a run appends its records' lines and leaves
// every byte before them, and each line reads back into the texts it was made of. The first
// byte gives the length of the file's old content; the rest are a class's short name, the
// Info and the remark of a class absence.
void fehler(const char* was) {
  std::fprintf(stderr, "tessera fuzz: %s\n", was);
  // Aborting instead of throwing keeps guarded from taking a broken rule for a refusal, and makes
  // libFuzzer save the input.
  std::abort();
}

// Undoes the escapes of one archive field: a doubled backslash, \r, \n, and \x with two hex
// digits. The text a\x3Bb becomes a;b. A backslash at the end, or before anything else, stays as
// it is, and the next character is then read normally.
std::string archivText(std::string_view feld) {
  std::string out;
  for (size_t i = 0; i < feld.size(); ++i) {
    if (feld[i] != '\\' || i + 1 >= feld.size()) {
      out += feld[i];
      continue;
    }
    const char n = feld[i + 1];
    if (n == '\\' || n == 'r' || n == 'n') {
      out += n == '\\' ? '\\' : n == 'r' ? '\r' : '\n';
      // Skips the escape's letter; the loop's own step passes the backslash.
      ++i;
    } else if (n == 'x' && i + 3 < feld.size() && std::isxdigit(static_cast<unsigned char>(feld[i + 2])) &&
               std::isxdigit(static_cast<unsigned char>(feld[i + 3]))) {
      out += static_cast<char>(std::stoi(std::string(feld.substr(i + 2, 2)), nullptr, 16));
      i += 3;
    } else {
      out += '\\';
    }
  }
  return out;
}

bool runArchiv(const uint8_t* data, size_t size) {
  if (size < 1) return false;
  // Limited to the bytes there are: a first byte of 200 in an input of 10 gives 9 bytes of old
  // content and three empty texts.
  const size_t alt = std::min<size_t>(data[0], size - 1);
  const std::string_view rest(reinterpret_cast<const char*>(data) + 1 + alt, size - 1 - alt);
  const std::string vorher(reinterpret_cast<const char*>(data) + 1, alt);
  // The division rounds down and the remark takes the remainder: 10 bytes split into 3, 3 and 4.
  const size_t drittel = rest.size() / 3;
  const std::string kuerzel(rest.substr(0, drittel)), info(rest.substr(drittel, drittel)),
      bemerkung(rest.substr(2 * drittel));
  ScratchFile file("archiv.tra");
  file.Write(data + 1, alt);
  // Made once and kept for all runs, the registry first because the options are built on it. Only
  // the archive path changes, and it must be set anew each time as the scratch folder is gone
  // after a run.
  static const auto registry = Registry::InMemory();
  static TOptLokal optionen(*registry);
  optionen.VertretungsArchivdatei = file.Path();
  Plan plan;
  fillSample(plan);
  plan.Klassen()[0]->Kuerzel = kuerzel;
  auto absenz = plan.KlassenVEListe().NewVE();
  absenz->SetKlasse(plan.Klassen()[0]);
  absenz->VonDatum = absenz->BisDatum = 46001;
  absenz->Info = info;
  absenz->Bemerkung = bemerkung;
  plan.KlassenVEListe().Add(std::move(absenz));
  coverdesk::TArchivierenModule modul([&]() -> Plan& { return plan; }, [] { return std::string(); }, optionen);
  const bool archiviert = modul.Archivieren(coverdesk::ArchivAlleDaten);
  const Bytes nachher = file.Read();
  const std::string jetzt(nachher.begin(), nachher.end());
  // This check has to come first: the substr below needs the file to be at least as long as the
  // old content. A shortened file fails here too.
  if (jetzt.compare(0, vorher.size(), vorher) != 0) fehler("the archive's old content changed");
  if (!archiviert) {
    // A refusal must leave both sides alone, the file and the record in the plan; otherwise data
    // would be lost or archived twice.
    if (jetzt != vorher) fehler("a refused run wrote");
    if (plan.KlassenVEListe().Count() != 1) fehler("a refused run took the record");
    return false;
  }
  if (plan.KlassenVEListe().Count() != 0) fehler("the archived record stayed");
  const std::string zeile = jetzt.substr(vorher.size());
  // The first line break has to be the closing pair itself, so a CR or LF from one of the texts
  // that got through unescaped is caught here.
  if (zeile.size() < 2 || !zeile.ends_with("\r\n") || zeile.find_first_of("\r\n") != zeile.size() - 2)
    fehler("a record is not one line");
  const std::string utf8 = text::fromCp1252(std::string_view(zeile).substr(0, zeile.size() - 2));
  TFieldCursor c(utf8, ';');
  std::vector<std::string> felder;
  // The line has eight fields: the first is the mark V2 and the last three are the texts. AtEnd
  // then makes sure no unescaped semicolon has produced a ninth.
  for (int i = 0; i < 8; ++i) felder.push_back(c.Next());
  if (felder[0] != "V2" || archivText(felder[5]) != kuerzel || archivText(felder[6]) != info ||
      archivText(felder[7]) != bemerkung || !c.AtEnd())
    fehler("a line does not read back into its texts");
  return true;
}

void seedArchiv(const SeedSink& sink) {
  const std::string alt = "V4;20260901;3;MUE;1\r\n", texte = "5a;krank\\1;Raum\r\n\"B\"";
  // The length byte is 21 here, so the old content is exactly the V4 line. The other 20 bytes
  // split into 6, 6 and 8, which puts a semicolon, a backslash, a line break and quotes into the
  // three texts.
  Bytes b{static_cast<uint8_t>(alt.size())};
  b.insert(b.end(), alt.begin(), alt.end());
  b.insert(b.end(), texte.begin(), texte.end());
  sink("absenz", b);
}

// --- print formats and screen layouts

// A tree read from the file writes bytes that read into a tree writing the same bytes. The
// file leaves an empty text out, which then reads as the constructor's text: the bytes come
// to rest after the second write.
template <class T>
bool runFormatbaum(const uint8_t* data, size_t size) {
  return guarded([&] {
    T tree;
    tree.FromBytes(Bytes(data, data + size));
    T zweiter;
    zweiter.FromBytes(tree.ToBytes());
    const Bytes bytes = zweiter.ToBytes();
    T dritter;
    dritter.FromBytes(bytes);
    // Compares the second tree's bytes with the third's, not with the first's, for the reason
    // given above. A difference aborts and is not swallowed by guarded.
    if (dritter.ToBytes() != bytes) fehler("a format tree does not write what it read");
  });
}

void seedDruckformate(const SeedSink& sink) {
  // An untouched object gives the smallest valid file; the second seed carries the supplied
  // formats.
  TDruckformate leer;
  sink("leer", leer.ToBytes());
  TDruckformate f;
  f.AddMitgelieferteFormate();
  f.Vorhanden = true;
  sink("mitgeliefert", f.ToBytes());
}

void seedBildschirmlayouts(const SeedSink& sink) {
  TScreenLayouts l;
  l.Glance.AddDefaults();
  l.Standard.AddDefaults();
  l.VPlan.AddDefaults();
  l.Vorhanden = true;
  sink("standard", l.ToBytes());
}

// The name serves twice: the build gives it to FindTarget, and the seed program uses it as the
// folder name. It therefore has to be unique and usable as a folder, and a renamed target no
// longer finds its old seeds.
constexpr Target kTargets[] = {
    {"filer", runFiler, seedFiler},
    {"containers", runContainers, seedContainers},
    {"objectstream", runObjectStream, seedObjectStream},
    {"settingsstore", runSettingsStore, seedSettingsStore},
    {"registryfile", runRegistryFile, seedRegistryFile},
    {"protectedfile", runProtectedFile, seedProtectedFile},
    {"kalender", runKalender, seedKalender},
    {"voptionen", runVOptionen, seedVOptionen},
    {"schluessel", runSchluessel, seedSchluessel},
    {"eigenschaften", runEigenschaften, seedEigenschaften},
    {"actions", runActions, seedActions},
    {"objectnet", runObjectNet, seedObjectNet},
    {"stammdaten", runStammdaten, seedStammdaten},
    {"bloecke", runBloecke, seedBloecke},
    {"elemente", runElemente, seedElemente},
    {"plandatei", runPlandatei, seedPlandatei},
    {"vertretungsdaten", runVertretungsdaten, seedVertretungsdaten},
    {"transferdatei", runTransferdatei, seedTransferdatei},
    {"altplan", runAltplan, seedAltplan},
    {"untisdatei", runUntisdatei, seedUntisdatei},
    {"lusd", runLusd, seedLusd},
    {"schluesselliste", runSchluesselliste, seedSchluesselliste},
    {"archiv", runArchiv, seedArchiv},
    {"druckformate", runFormatbaum<TDruckformate>, seedDruckformate},
    {"bildschirmlayouts", runFormatbaum<TScreenLayouts>, seedBildschirmlayouts},
};

}  // namespace

std::span<const Target> Targets() { return kTargets; }

// The name must match exactly, including case; an unknown one gives null, which the caller has to
// check.
const Target* FindTarget(std::string_view name) {
  for (const Target& t : kTargets)
    if (name == t.Name) return &t;
  return nullptr;
}

}  // namespace tessera::fuzz
