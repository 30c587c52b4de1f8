// The one script sandbox of the programs: Lua 5.4 with the base, string, table, math and utf8
// libraries only, and the names a host declares. A program is compiled once and run any number
// of times, each run in a fresh global environment and under limits of instructions, wall
// time and memory, so a script from elsewhere can neither touch files nor hang the program.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/core/errors.h"

struct lua_State;

namespace tessera {

struct ScriptResultItem;

struct ScriptLimits {
  uint64_t maxInstructions = 20'000'000;
  int maxMilliseconds = 3000;  // 0: no limit of time
  size_t maxMemoryBytes = size_t(32) << 20;
  size_t maxFileBytes = size_t(1) << 20;
};

// Raised by a host function or a typed host variable: the run fails with this text.
class EScriptError : public Exception {
  using Exception::Exception;
};

enum class ScriptValueKind { None, Boolean, Integer, Number, Text, Other };

// The arguments of one call of a host function, and its results.
class ScriptCall {
 public:
  ScriptCall(lua_State* state, const char* name, std::vector<ScriptResultItem>* items)
      : L_(state), name_(name), items_(items) {}
  int Count() const;
  // Arguments are numbered from 1; a missing or wrongly typed one raises EScriptError.
  int64_t Integer(int index) const;
  std::string Text(int index) const;
  // Any number (an integer too).
  double Number(int index) const;
  // What the argument is (None also for a missing one), and a boolean's value.
  ScriptValueKind Kind(int index) const;
  bool Boolean(int index) const;

  void PushInteger(int64_t value);
  void PushText(std::string_view text);
  void PushBoolean(bool value);
  void PushNumber(double value);
  void PushNil();
  // A record: BeginRecord, then for every field a push followed by SetField.
  void BeginRecord(int fields);
  void SetField(const char* name);
  int Results() const { return results_; }

 private:
  lua_State* L_;
  const char* name_;
  std::vector<ScriptResultItem>* items_;
  int results_ = 0;
};

using ScriptFunction = std::function<void(ScriptCall&)>;

enum class ScriptAccess { Read, Write };

// What the sandbox reads of a script file before it compiles it.
struct ScriptFileText {
  bool ok = false;
  std::string text;    // UTF-8
  std::string reason;  // German, when not ok
};

// Reads `name` from `folder`: a plain file name only (no separator, not "." or ".."), a
// regular file of at most maxBytes; bytes that are not UTF-8 are read as Windows-1252.
ScriptFileText ReadScriptFile(const std::string& folder, const std::string& name,
                              size_t maxBytes);
// A limit of time as the messages name it: "100 Millisekunden", "1 Sekunde", "2,5 Sekunden",
// "1 Minute".
std::string DurationText(int milliseconds);
// True when the name stays inside its folder when joined to it.
bool IsPlainScriptName(std::string_view name);

class ScriptSandbox {
 public:
  explicit ScriptSandbox(ScriptLimits limits = {});
  ~ScriptSandbox();
  ScriptSandbox(const ScriptSandbox&) = delete;
  ScriptSandbox& operator=(const ScriptSandbox&) = delete;

  // Host names, declared before the first run. A Read variable cannot be assigned by the
  // script; a Write variable is stored into the field on every assignment, checked for its
  // type, and reads give the field.
  void BindInteger(const std::string& name, int32_t& field, ScriptAccess access);
  void BindText(const std::string& name, std::string& field, ScriptAccess access);
  void AddFunction(const std::string& name, ScriptFunction function);

  // Called about every `interval` instructions of a run and at least every tenth of a second
  // (to keep the window alive and ask the user); returning false ends the run as cancelled.
  void SetPump(std::function<bool()> pump, uint64_t interval);
  // Memory that host functions hold for the run (a script's buffers) counts against the
  // memory limit: false, and the run then fails at the limit, when it does not fit.
  bool ReserveMemory(size_t bytes);
  void ReleaseMemory(size_t bytes);

  // Compiles the text as the current program (the previous one goes); false with the reason
  // in Error(). The chunk name appears in the messages.
  bool Compile(std::string_view source, const std::string& chunkName);
  bool HasProgram() const { return hasProgram_; }
  // Runs the program; false with the German reason in Error() on an error or a limit.
  bool Run();
  const std::string& Error() const { return error_; }
  // True when the last run was stopped at a limit of instructions, time or memory.
  bool StoppedAtLimit() const { return stoppedAtLimit_; }
  // True when the pump ended the last run.
  bool Cancelled() const { return cancelled_; }
  // The script line at which the last run was stopped at a limit or cancelled; 0 unknown.
  int StopLine() const { return stopLine_; }

  const ScriptLimits& Limits() const { return limits_; }
  void SetLimits(const ScriptLimits& limits) { limits_ = limits; }

  struct State;

 private:
  void buildEnvironment();
  ScriptLimits limits_;
  std::unique_ptr<State> state_;
  bool hasProgram_ = false;
  bool stoppedAtLimit_ = false;
  bool cancelled_ = false;
  int stopLine_ = 0;
  std::string error_;
};

}  // namespace tessera
