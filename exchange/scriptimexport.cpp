/*
 * Runs a user's Lua script inside a bounded sandbox and writes its output once the run has
 * succeeded. RunScript reads the script text, builds a fresh Lauf, registers the script functions
 * on its sandbox, compiles, and runs under a progress window. Script calls work on line buffers
 * reached by integer handles; loading fills a buffer from a file, and saving only puts the encoded
 * bytes into a map, which RunScript writes after a good run. Buffers and saved bytes are charged
 * by hand to the sandbox's memory budget, so whatever adds or removes lines must reserve or
 * release the same amount. Ordinary file trouble goes into an error list that the script can
 * query, while a forbidden name or exhausted memory throws.
 */
#include "exchange/scriptimexport.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <map>

#include <cstdint>
#include <cstring>

#include <fmt/printf.h>

#include "exchange/meldungen.h"
#include "foundation/core/errors.h"
#include "foundation/core/systemerror.h"
#include "foundation/core/text.h"
#include "foundation/core/userservices.h"
#include "foundation/io/atomicfile.h"
#include "foundation/io/filecontents.h"
#include "foundation/io/textlines.h"
#include "foundation/system/toolbox.h"
#include "model/zeitlib.h"
#include "exchange/statistikdatei.h"
#include "exchange/zahltext.h"
#include "foundation/system/filesystem.h"

namespace tessera {

namespace {

// What a line costs the run beside its characters.
constexpr size_t SkriptZeilenKosten = 32;
constexpr size_t SkriptPufferKosten = 64;
constexpr uint64_t SkriptPumpIntervall = 1'000'000;

using SkriptPuffer = std::vector<std::string>;

// Must equal the sum of what was reserved for the buffer: neu charges this total, adding or
// deleting a line moves it by the line's length plus 32, and destroying gives back the total. A
// buffer holding just "abc" counts 64 + 3 + 32 = 99.
size_t skriptPufferBytes(const SkriptPuffer& b) {
  size_t n = SkriptPufferKosten;
  for (const std::string& l : b) n += l.size() + SkriptZeilenKosten;
  return n;
}

// "31.12.2026" or "1.2.26": the day count, 0 when it is no date.
double skriptDatum(const std::string& text) {
  int d = 0, m = 0, y = 0, n = 0;
  // %n stores how many characters were read and does not count in the result, hence the 3. The
  // next line uses it to refuse anything but blanks after the year.
  if (std::sscanf(text.c_str(), " %2d.%2d.%4d%n", &d, &m, &y, &n) != 3) return 0;
  if (text.find_first_not_of(' ', static_cast<size_t>(n)) != std::string::npos) return 0;
  // Two-digit years pivot at 50: 26 becomes 2026, 49 becomes 2049 and 50 becomes 1950.
  if (y < 100) y += y < 50 ? 2000 : 1900;
  TDateTime date = 0;
  return zeitlib::TryEncodeDate(y, m, d, date) ? date : 0;
}

// "08:15" or "08:15:30": the part of a day, 0 when it is no time.
double skriptUhrzeit(const std::string& text) {
  int h = 0, m = 0, s = 0, n = 0;
  // The first %n is overwritten by the second only when seconds were read: "08:15" leaves n at 5,
  // "08:15:30" at 8. With "08:15:" n stays 5, so the leftover colon makes the text no time.
  int got = std::sscanf(text.c_str(), " %2d:%2d%n:%2d%n", &h, &m, &n, &s, &n);
  if (got < 2) return 0;
  if (text.find_first_not_of(' ', static_cast<size_t>(n)) != std::string::npos) return 0;
  if (h < 0 || h > 23 || m < 0 || m > 59 || s < 0 || s > 59) return 0;
  // 08:15 is 29700 seconds, which gives 0.34375. Midnight gives 0 as well, the same value as text
  // that is no time.
  return (h * 3600 + m * 60 + s) / 86400.0;
}

// A nil value becomes an empty field, so a script can append a gap to a line; kinds without a text
// form raise a script error.
std::string skriptWertText(ScriptCall& c, int index) {
  switch (c.Kind(index)) {
    case ScriptValueKind::None: return "";
    case ScriptValueKind::Boolean: return c.Boolean(index) ? "True" : "False";
    case ScriptValueKind::Integer: return std::to_string(c.Integer(index));
    case ScriptValueKind::Number: return FloatToStr(c.Number(index));
    case ScriptValueKind::Text: return c.Text(index);
    case ScriptValueKind::Other: break;
  }
  throw EScriptError("sdtf_AddFieldValue: der Wert muss ein Text, eine Zahl oder ein "
                     "Wahrheitswert sein");
}

}  // namespace

struct TImExportScript::Lauf {
  ScriptSandbox sandbox;
  std::string benutzerDatei, tempDatei;
  // A handle is the index in this table plus one; a destroyed buffer leaves its slot empty.
  std::vector<std::unique_ptr<SkriptPuffer>> puffer;
  // Holds at most MaxFehler messages. Once it is full each new one pushes out the oldest, so index
  // 0 is then no longer the first error of the run.
  std::deque<std::string> fehler;
  // What the script saved, written to the files only when it ran to its end: a script that
  // fails midway leaves both files as they were.
  std::map<std::string, std::string> gespeichert;

  Lauf(const ScriptLimits& limits, std::string user, std::string temp)
      : sandbox(limits), benutzerDatei(std::move(user)), tempDatei(std::move(temp)) {}
  ~Lauf() {
    for (auto& b : puffer)
      if (b) sandbox.ReleaseMemory(skriptPufferBytes(*b));
    for (auto& [name, bytes] : gespeichert) sandbox.ReleaseMemory(bytes.size());
  }

  // Turns a script's handle into its buffer: handle 1 is slot 0. Null comes back for 0, negative,
  // too large and destroyed handles alike, so every caller has to test the result.
  SkriptPuffer* get(int64_t handle) {
    if (handle < 1 || handle > static_cast<int64_t>(puffer.size())) return nullptr;
    return puffer[static_cast<size_t>(handle - 1)].get();
  }
  void fehlerMerken(const std::string& text) {
    if (text.empty()) return;
    if (fehler.size() >= MaxFehler) fehler.pop_front();
    fehler.push_back(text);
  }
  void reservieren(size_t bytes) {
    if (!sandbox.ReserveMemory(bytes)) throw EScriptError(msg::NichtGenugSpeicher);
  }
  // Only the two files of the run: a script cannot reach anything else.
  void pruefeDatei(const char* function, const std::string& name) const {
    // The names are compared as plain text, so another spelling of the same path is refused too.
    // The empty name is refused even if one of the run's own names is empty.
    if (name.empty() || (name != benutzerDatei && name != tempDatei))
      throw EScriptError(fmt::sprintf(
          "%s: \"%s\" ist nicht erlaubt; Skripte lesen und schreiben nur Filename und TempFile",
          function, name));
  }
  // Reserves before it stores, so a refused reservation leaves the table as it was. Slots are only
  // appended, which means a handle is never given out twice in a run, and 0 stays free as the sign
  // of a failed load.
  int64_t neu(SkriptPuffer lines) {
    reservieren(skriptPufferBytes(lines));
    puffer.push_back(std::make_unique<SkriptPuffer>(std::move(lines)));
    return static_cast<int64_t>(puffer.size());
  }

  int64_t laden(const std::string& name) {
    pruefeDatei("sdtf_LoadFromFile", name);
    // A file the script has already saved in this run is read back from memory, since the disk
    // still holds the old contents. The kept bytes are Windows-1252 because speichern encoded them
    // so.
    if (auto it = gespeichert.find(name); it != gespeichert.end())
      return neu(SplitTextLines(it->second, TCodePage::Windows1252));
    struct stat st {};
    if (::stat(name.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
      fehlerMerken(fmt::sprintf(msg::TextFileIsFolder, name));
      return 0;
    }
    std::string bytes;
    // The file's size is charged before reading, so a file beyond the budget is refused before it
    // fills memory. The charge is dropped after the read because neu charges the decoded lines
    // instead.
    if (::stat(name.c_str(), &st) == 0) reservieren(static_cast<size_t>(st.st_size));
    int err = ReadFileContents(name, bytes);
    if (::stat(name.c_str(), &st) == 0) sandbox.ReleaseMemory(static_cast<size_t>(st.st_size));
    if (err) {
      fehlerMerken(fmt::sprintf(msg::TextFileNotReadable, name, SystemErrorText(err)));
      return 0;
    }
    // Read as the transfer import reads: UTF-16 and UTF-8 by their marks (which the script
    // does not see), UTF-8 without one, Windows-1252 else. The run's memory bound has taken
    // the size already, and a script may read lines of any length.
    TTextFileLimits grenzen;
    grenzen.MaxLineLength = SIZE_MAX;
    try {
      return neu(DecodeTextLines(std::move(bytes), name, TCodePage::Windows1252, grenzen));
    } catch (const EFOpenError& e) {
      fehlerMerken(e.what());
      return 0;
    }
  }

  void speichern(const std::string& name, int64_t handle) {
    pruefeDatei("sdtf_SaveToFile", name);
    SkriptPuffer* b = get(handle);
    if (!b) {
      fehlerMerken(fmt::sprintf("Der Puffer %d ist nicht vorhanden; die Datei \"%s\" wurde "
                                "nicht geschrieben.", handle, name));
      return;
    }
    // The whole buffer is encoded before the saved copy is touched, so a character that cannot be
    // encoded leaves an earlier save of the same name intact. Every line gets a line end, the last
    // one too: "ab" and "c" make 7 bytes, and an empty buffer makes an empty file.
    std::string bytes;
    for (size_t i = 0; i < b->size(); ++i) {
      std::optional<std::string> line = text::toCp1252((*b)[i]);
      if (!line) {
        // The message counts lines from 1, whereas the script's buffer functions count from 0.
        fehlerMerken(fmt::sprintf("Zeile %d enthält ein Zeichen, das Windows-1252 nicht "
                                  "darstellen kann; die Datei \"%s\" wurde nicht geschrieben.",
                                  static_cast<int>(i + 1), name));
        return;
      }
      bytes += *line;
      bytes += "\r\n";
    }
    std::string folder = TBasaltFilePath::ExtractDirectory(name);
    // Tests the folder now, though the writing comes later, so that the script can still see the
    // problem in its error list.
    if (::access(folder.empty() ? "." : folder.c_str(), W_OK) != 0) {
      fehlerMerken(fmt::sprintf(msg::TextFileNotWritten, name, SystemErrorText(errno)));
      return;
    }
    // The first save of a name creates an empty slot and releases 0 bytes. A later save replaces
    // the earlier one, and its charge is given back first so that the two are not added up.
    std::string& slot = gespeichert[name];
    sandbox.ReleaseMemory(slot.size());
    slot.clear();
    reservieren(bytes.size());
    slot = std::move(bytes);
  }

  void registrieren(std::string& filename, std::string& tempFile);
};

// Must run before Compile and Run. The strings bound here are separate from the names in Lauf that
// pruefeDatei compares with, so the permitted files do not depend on the bound variables.
void TImExportScript::Lauf::registrieren(std::string& filename, std::string& tempFile) {
  ScriptSandbox& s = sandbox;
  s.BindText("Filename", filename, ScriptAccess::Read);
  s.BindText("TempFile", tempFile, ScriptAccess::Read);
  // Lua has no include directive; loading other code is what the sandbox keeps out.
  s.AddFunction("require", [](ScriptCall&) {
    throw EScriptError("require: Skripte können keine weiteren Dateien laden");
  });
  s.AddFunction("sdtf_LoadFromFile",
                [this](ScriptCall& c) { c.PushInteger(laden(c.Text(1))); });
  s.AddFunction("sdtf_SaveToFile", [this](ScriptCall& c) { speichern(c.Text(1), c.Integer(2)); });
  s.AddFunction("sdtf_CreateBuffer", [this](ScriptCall& c) { c.PushInteger(neu({})); });
  s.AddFunction("sdtf_DestroyBuffer", [this](ScriptCall& c) {
    int64_t h = c.Integer(1);
    // Destroying a handle a second time finds an empty slot and does nothing, so its memory is not
    // released twice.
    if (SkriptPuffer* b = get(h)) {
      sandbox.ReleaseMemory(skriptPufferBytes(*b));
      puffer[static_cast<size_t>(h - 1)].reset();
    }
  });
  s.AddFunction("sdtf_GetBufferLineCount", [this](ScriptCall& c) {
    SkriptPuffer* b = get(c.Integer(1));
    c.PushInteger(b ? static_cast<int64_t>(b->size()) : 0);
  });
  s.AddFunction("sdtf_GetBufferLine", [this](ScriptCall& c) {
    SkriptPuffer* b = get(c.Integer(1));
    int64_t i = c.Integer(2);
    // Lines count from 0. An index outside the buffer or an unknown handle gives an empty text
    // instead of an error.
    c.PushText(b && i >= 0 && i < static_cast<int64_t>(b->size()) ? (*b)[size_t(i)] : "");
  });
  s.AddFunction("sdtf_AddBufferLine", [this](ScriptCall& c) {
    SkriptPuffer* b = get(c.Integer(1));
    std::string line = c.Text(2);
    if (!b) return;
    reservieren(line.size() + SkriptZeilenKosten);
    b->push_back(std::move(line));
  });
  s.AddFunction("sdtf_DeleteBufferLine", [this](ScriptCall& c) {
    SkriptPuffer* b = get(c.Integer(1));
    int64_t i = c.Integer(2);
    if (!b || i < 0 || i >= static_cast<int64_t>(b->size())) return;
    sandbox.ReleaseMemory((*b)[size_t(i)].size() + SkriptZeilenKosten);
    // The lines behind the deleted one move down by one index, so a script that deletes while
    // looping should go from the last line to the first.
    b->erase(b->begin() + i);
  });
  s.AddFunction("sdtf_GetFieldCount",
                [](ScriptCall& c) { c.PushInteger(GetFieldCount(c.Text(1))); });
  // Shared by the typed field getters, which take the line first and the field index second. The
  // range is tested before narrowing to int; otherwise an index such as 4294967296 would turn into
  // 0 and fetch a wrong field.
  auto feld = [](ScriptCall& c) {
    int64_t i = c.Integer(2);
    return i < 0 || i > INT32_MAX ? std::string() : GetField(static_cast<int>(i), c.Text(1));
  };
  s.AddFunction("sdtf_GetFieldAsText", [feld](ScriptCall& c) { c.PushText(feld(c)); });
  s.AddFunction("sdtf_GetFieldAsInt", [feld](ScriptCall& c) {
    int64_t def = c.Integer(3);
    int n = 0;
    // The script's third argument is returned when the field does not parse as a whole number. The
    // date and time getters take no such default and give 0.
    c.PushInteger(zeitlib::TryStrToInt(feld(c), n) ? n : def);
  });
  s.AddFunction("sdtf_GetFieldAsFloat", [feld](ScriptCall& c) {
    double def = c.Number(3), x = 0;
    c.PushNumber(zeitlib::TryStrToFloat(feld(c), x) ? x : def);
  });
  s.AddFunction("sdtf_GetFieldAsDate",
                [feld](ScriptCall& c) { c.PushNumber(skriptDatum(feld(c))); });
  s.AddFunction("sdtf_GetFieldAsTime",
                [feld](ScriptCall& c) { c.PushNumber(skriptUhrzeit(feld(c))); });
  s.AddFunction("sdtf_AddFieldValue", [](ScriptCall& c) {
    std::string line = c.Text(1);
    // Works on a copy of the script's text, so the script has to keep the returned line.
    AddField(line, skriptWertText(c, 2));
    c.PushText(line);
  });
  // True as long as any message is held, not just after a failed last call; a script calls
  // sdtf_ClearErrors before a step it wants to test by itself.
  s.AddFunction("odbc_IsError", [this](ScriptCall& c) { c.PushBoolean(!fehler.empty()); });
  s.AddFunction("sdtf_GetErrorCount",
                [this](ScriptCall& c) { c.PushInteger(static_cast<int64_t>(fehler.size())); });
  s.AddFunction("sdtf_GetErrorMessage", [this](ScriptCall& c) {
    int64_t i = c.Integer(1);
    // Index -1 stands for the newest message; other indexes outside the list give an empty text.
    if (i == -1 && !fehler.empty())
      c.PushText(fehler.back());
    else if (i >= 0 && i < static_cast<int64_t>(fehler.size()))
      c.PushText(fehler[size_t(i)]);
    else
      c.PushText("");
  });
  s.AddFunction("sdtf_ClearErrors", [this](ScriptCall&) { fehler.clear(); });
}

TImExportScript::TImExportScript(std::string benutzerDatei, std::string tempDatei, int sekunden)
    : benutzerDatei_(std::move(benutzerDatei)), tempDatei_(std::move(tempDatei)),
      limits_(Grenzen(sekunden)) {}

TImExportScript::~TImExportScript() = default;

// A negative time counts as 0, that is no limit, and 60 seconds become 60000 milliseconds. Memory
// is bounded at 512 MiB for the run, and the script's own text at 4 MiB, which RunScript passes to
// ReadScriptFile.
ScriptLimits TImExportScript::Grenzen(int sekunden) {
  ScriptLimits l;
  l.maxInstructions = 4'000'000'000;
  l.maxMilliseconds = std::max(0, sekunden) * 1000;
  l.maxMemoryBytes = size_t(512) << 20;
  l.maxFileBytes = size_t(4) << 20;
  return l;
}

void TImExportScript::zeige(const std::string& text, bool fehler) {
  // Stored before any box opens, so Meldung() has the text whichever kind of box is shown.
  meldung_ = text;
  if (fehler) {
    ShowErrorBox(text);
    return;
  }
  MessageBoxRequest box;
  box.caption = "Tessera";
  box.icon = mbiExclamation;
  box.text = text;
  Services().ShowMessageBox(box);
}

bool TImExportScript::RunScript(const std::string& scriptFile) {
  meldung_.clear();
  size_t slash = scriptFile.rfind('/');
  // The folder keeps its slash: "/a/b.lua" splits into "/a/" and "b.lua". A bare name is looked up
  // in the current folder.
  std::string folder = slash == std::string::npos ? "." : scriptFile.substr(0, slash + 1);
  std::string name = slash == std::string::npos ? scriptFile : scriptFile.substr(slash + 1);
  struct stat st {};
  if (::stat(scriptFile.c_str(), &st) != 0) {
    zeige(fmt::sprintf(msg::SkriptNichtGefunden, scriptFile), false);
    return false;
  }
  ScriptFileText source = ReadScriptFile(folder, name, limits_.maxFileBytes);
  // The message formats end in a full stop of their own, so a reason such as "file is empty."
  // loses its dots first and the sentence does not end in two.
  auto ohnePunkt = [](std::string t) {
    while (!t.empty() && t.back() == '.') t.pop_back();
    return t;
  };
  if (!source.ok) {
    zeige(fmt::sprintf(msg::SkriptFehler, scriptFile, ohnePunkt(source.reason)), true);
    return false;
  }
  std::unique_ptr<Lauf> lauf;
  try {
    lauf = std::make_unique<Lauf>(limits_, benutzerDatei_, tempDatei_);
  } catch (const EScriptError&) {
    zeige(msg::SkriptIntern, true);
    return false;
  }
  std::string filename = benutzerDatei_, tempFile = tempDatei_;
  lauf->registrieren(filename, tempFile);
  if (!lauf->sandbox.Compile(source.text, name)) {
    zeige(fmt::sprintf(msg::SkriptFehler, scriptFile, ohnePunkt(lauf->sandbox.Error())), true);
    return false;
  }

  ProgressSettings ps;
  ps.caption = "Tessera";
  ps.statusText1 = fmt::sprintf(msg::SkriptLaeuft, name);
  ps.immediateAbort = true;
  ps.onUserAbort = [](bool& aborted) {
    aborted = ShowMessageBox(msg::Bestaetigen, msg::SkriptAbbrechen, 0) == idYes;
  };
  std::unique_ptr<ProgressJob> job = Services().StartProgress(ps);
  // Returning false asks the sandbox to stop, which is how the user's cancel reaches the script.
  // The lambda refers to the local job, so job has to outlive Run.
  lauf->sandbox.SetPump(
      [&job] {
        job->StepIt();
        return !job->Aborted();
      },
      SkriptPumpIntervall);
  bool ok = lauf->sandbox.Run();
  // Closed before the result is handled, so no message box opens over a running progress window.
  job->Close();
  if (ok) {
    try {
      // The only place where script output reaches the disk. A script that saved nothing passes an
      // empty list here and still counts as successful.
      SpeichereDateienZusammen({lauf->gespeichert.begin(), lauf->gespeichert.end()});
      return true;
    } catch (const Exception& e) {
      zeige(fmt::sprintf(msg::SkriptFehler, scriptFile, ohnePunkt(e.what())), true);
      return false;
    }
  }
  const ScriptSandbox& s = lauf->sandbox;
  std::string reason = ohnePunkt(s.Error());
  // The line is named only when the sandbox reports one.
  if (s.StopLine() > 0)
    zeige(fmt::sprintf(msg::SkriptFehlerZeile, scriptFile, s.StopLine(), reason), true);
  else
    zeige(fmt::sprintf(msg::SkriptFehler, scriptFile, reason), true);
  return false;
}

bool RunImExportScript(const std::string& scriptFile, const std::string& tempFile,
                       const std::string& userFile, int sekunden) {
  // The constructor takes the user's file first, the reverse of this function's parameters. All
  // are strings, so the compiler would not notice a swap.
  TImExportScript script(userFile, tempFile, sekunden);
  return script.RunScript(scriptFile);
}

}  // namespace tessera
