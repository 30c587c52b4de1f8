#include "foundation/script/scriptsandbox.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <limits>

#include <fmt/printf.h>
#include <lua.hpp>

#include "foundation/core/decimalcomma.h"
#include "foundation/core/errors.h"
#include "foundation/core/text.h"
#include "foundation/script/luapattern.h"
#include "foundation/script/luawork.h"
#include "foundation/system/toolbox.h"

namespace tessera {

struct ScriptResultItem {
  enum Kind { Integer, Text, Boolean, Nil, Record, Field, Number } kind;
  int64_t number = 0;
  std::string text;
  const char* field = nullptr;
  double real = 0;
};

namespace {

using ResultItem = ScriptResultItem;

using Clock = std::chrono::steady_clock;

// The count hook fires after this many instructions. An instruction may be a long library
// call, a comparison or a concatenation of long texts: the clock is read at every firing.
constexpr int HookInterval = 100;
// Work between two readings of the clock (the hook's, the library's, the matcher's steps).
constexpr uint64_t ClockStep = HookInterval;
// Memory a run takes between two readings of the clock: what a library call allocates is
// work the hook may not see.
constexpr size_t ClockBytes = size_t(1) << 20;
// The pump runs at least this often, however the run spends its time.
constexpr auto PumpPeriod = std::chrono::milliseconds(100);
// What a protected call or a call of a host function costs beyond its own instructions: the
// call itself is work the count hook never sees.
constexpr int CallCost = 100;
// Calls this deep when the memory runs out mean a recursion without end.
constexpr int DeepCalls = 10000;

enum class Limit { None, Instructions, Time, Memory, Cancelled };

// Keys of the registry slots the sandbox keeps; their addresses are unique.
char envMetaKey, varsKey, protosKey;

constexpr const char* BaseNames[] = {"assert", "error",  "getmetatable", "ipairs",
                                     "next",   "pairs",  "rawequal",     "rawget",
                                     "rawlen", "select", "tonumber",     "tostring",
                                     "type",   "_VERSION"};

}  // namespace

struct ScriptSandbox::State {
  lua_State* L = nullptr;
  size_t used = 0;
  size_t memoryLimit = std::numeric_limits<size_t>::max();
  uint64_t instructions = 0, maxInstructions = 0;
  Clock::time_point deadline, nextPumpTime;
  uint64_t unclocked = 0;
  size_t allocatedUnclocked = 0;
  bool running = false;
  Limit hit = Limit::None;
  bool deep = false;
  bool timeLimit = true;
  int line = 0;
  int programRef = LUA_NOREF;
  std::function<bool()> pump;
  uint64_t pumpInterval = 0, nextPump = 0;

  struct Variable {
    std::string name;
    bool integer = true;
    int32_t* number = nullptr;
    std::string* text = nullptr;
    ScriptAccess access = ScriptAccess::Read;
  };
  struct Function {
    std::string name;
    ScriptFunction function;
  };
  std::vector<std::unique_ptr<Variable>> variables;
  std::vector<std::unique_ptr<Function>> functions;
  // The results of the host function being called; kept here so that nothing C++ owns is
  // alive on the stack when Lua unwinds with an error.
  std::vector<ResultItem> results;
  char error[512] = {};

  static State& Of(lua_State* L) { return **static_cast<State**>(lua_getextraspace(L)); }
};

namespace {

using State = ScriptSandbox::State;

// The line of the innermost script function that runs; 0 when none does.
int currentLine(lua_State* L) {
  lua_Debug ar;
  for (int level = 0; level < 8 && lua_getstack(L, level, &ar); ++level)
    if (lua_getinfo(L, "l", &ar) && ar.currentline > 0) return ar.currentline;
  return 0;
}

// True when a run that takes more memory is past its time: the allocation then fails.
bool pastDeadline(State* s, size_t growth) {
  if (!s->running || !s->timeLimit) return false;
  s->allocatedUnclocked += growth;
  if (s->allocatedUnclocked < ClockBytes) return false;
  s->allocatedUnclocked = 0;
  if (s->hit == Limit::None && Clock::now() > s->deadline) {
    s->hit = Limit::Time;
    s->line = currentLine(s->L);
  }
  return s->hit == Limit::Time;
}

void* allocate(void* ud, void* ptr, size_t osize, size_t nsize) {
  auto* s = static_cast<State*>(ud);
  size_t old = ptr ? osize : 0;
  if (nsize == 0) {
    std::free(ptr);
    s->used -= old;
    return nullptr;
  }
  if (nsize > old && s->used - old + nsize > s->memoryLimit) {
    // A recursion without end fills the memory with its frames: say so.
    lua_Debug ar;
    if (s->L && lua_getstack(s->L, DeepCalls, &ar)) s->deep = true;
    if (s->L && s->line == 0) s->line = currentLine(s->L);
    return nullptr;
  }
  if (nsize > old && pastDeadline(s, nsize - old)) return nullptr;
  void* p = std::realloc(ptr, nsize);
  if (p) s->used = s->used - old + nsize;
  return p;
}

// The limit of time, and the pump when it is due.
Limit checkClock(State& s) {
  Clock::time_point now = Clock::now();
  if (s.timeLimit && now > s.deadline) return Limit::Time;
  if (!s.pump || (s.instructions < s.nextPump && now < s.nextPumpTime)) return Limit::None;
  s.nextPump = s.instructions + s.pumpInterval;
  s.nextPumpTime = now + PumpPeriod;
  bool go = false;
  try {
    go = s.pump();
  } catch (const std::exception&) {
    go = false;
  }
  return go ? Limit::None : Limit::Cancelled;
}

// Charges work to the run and stops it at a limit.
void charge(lua_State* L, uint64_t work) {
  State& s = State::Of(L);
  s.instructions += work;
  // Once stopped, a script stays stopped: every later check fails again, also inside pcall.
  if (s.hit == Limit::None) {
    if (s.instructions > s.maxInstructions) {
      s.hit = Limit::Instructions;
    } else if ((s.unclocked += work) >= ClockStep) {
      s.unclocked = 0;
      s.hit = checkClock(s);
    }
    if (s.hit != Limit::None) s.line = currentLine(L);
  }
  if (s.hit != Limit::None) luaL_error(L, "Grenze erreicht");
}

void countHook(lua_State* L, lua_Debug*) { charge(L, HookInterval); }

// A step of the pattern matcher or a unit of a library function's work counts as an
// instruction.
void chargeSteps(lua_State* L, size_t steps) { charge(L, steps); }

// pcall and xpcall that do not catch a stop at a limit or a memory error.
int finishPcall(lua_State* L, int status, int extra) {
  State& s = State::Of(L);
  if (status != LUA_OK) {
    if (s.hit != Limit::None || status == LUA_ERRMEM) return lua_error(L);
    lua_pushboolean(L, 0);
    lua_pushvalue(L, -2);
    return 2;
  }
  return lua_gettop(L) - extra;
}

int safePcall(lua_State* L) {
  charge(L, CallCost);
  luaL_checkany(L, 1);
  lua_pushboolean(L, 1);
  lua_insert(L, 1);
  int status = lua_pcall(L, lua_gettop(L) - 2, LUA_MULTRET, 0);
  return finishPcall(L, status, 0);
}

int safeXpcall(lua_State* L) {
  charge(L, CallCost);
  int n = lua_gettop(L);
  luaL_checktype(L, 2, LUA_TFUNCTION);
  lua_pushboolean(L, 1);
  lua_pushvalue(L, 1);
  lua_rotate(L, 3, 2);
  int status = lua_pcall(L, n - 2, LUA_MULTRET, 2);
  return finishPcall(L, status, 2);
}

bool isEnvironment(lua_State* L, int index) {
  if (!lua_getmetatable(L, index)) return false;
  lua_rawgetp(L, LUA_REGISTRYINDEX, &envMetaKey);
  bool same = lua_rawequal(L, -1, -2);
  lua_pop(L, 2);
  return same;
}

// rawset would put a host name beside its host field: refused on the environment.
int safeRawset(lua_State* L) {
  luaL_checktype(L, 1, LUA_TTABLE);
  if (isEnvironment(L, 1))
    return luaL_error(L, "rawset auf die globale Umgebung ist nicht erlaubt");
  luaL_checkany(L, 2);
  luaL_checkany(L, 3);
  lua_settop(L, 3);
  lua_rawset(L, 1);
  return 1;
}

// A finaliser would run outside the run and its limits.
int safeSetmetatable(lua_State* L) {
  if (lua_type(L, 2) == LUA_TTABLE) {
    lua_pushliteral(L, "__gc");
    bool gc = lua_rawget(L, 2) != LUA_TNIL;
    lua_pop(L, 1);
    if (gc) return luaL_error(L, "__gc ist in Skripten nicht erlaubt");
  }
  lua_pushvalue(L, lua_upvalueindex(1));
  lua_insert(L, 1);
  lua_call(L, lua_gettop(L) - 1, 1);
  return 1;
}

// Includes of the scripts compile to nothing and read nothing.
int emptyRequire(lua_State*) { return 0; }

State::Variable* hostVariable(lua_State* L, int key) {
  if (lua_type(L, key) != LUA_TSTRING) return nullptr;
  lua_rawgetp(L, LUA_REGISTRYINDEX, &varsKey);
  lua_pushvalue(L, key);
  lua_rawget(L, -2);
  auto* v = static_cast<State::Variable*>(lua_touserdata(L, -1));
  lua_pop(L, 2);
  return v;
}

// A shallow copy of the table at index, pushed.
void pushCopy(lua_State* L, int index) {
  index = lua_absindex(L, index);
  lua_createtable(L, 0, 32);
  lua_pushnil(L);
  while (lua_next(L, index)) {
    lua_pushvalue(L, -2);
    lua_insert(L, -2);
    lua_rawset(L, -4);
  }
}

// A host variable, or the run's own copy of a library name, taken on first use: a run pays
// only for the names it uses, and what it changes of a library is gone with its environment.
int envIndex(lua_State* L) {
  if (State::Variable* v = hostVariable(L, 2)) {
    if (v->integer)
      lua_pushinteger(L, *v->number);
    else
      lua_pushlstring(L, v->text->data(), v->text->size());
    return 1;
  }
  lua_rawgetp(L, LUA_REGISTRYINDEX, &protosKey);
  lua_pushvalue(L, 2);
  if (lua_rawget(L, -2) == LUA_TNIL) return 1;
  if (lua_type(L, -1) == LUA_TTABLE) {
    pushCopy(L, -1);
    lua_remove(L, -2);
  }
  lua_pushvalue(L, 2);
  lua_pushvalue(L, -2);
  lua_rawset(L, 1);
  return 1;
}

int envNewindex(lua_State* L) {
  State::Variable* v = hostVariable(L, 2);
  if (!v) {
    lua_rawset(L, 1);
    return 0;
  }
  if (v->access == ScriptAccess::Read)
    return luaL_error(L, "die Variable %s kann nur gelesen werden", v->name.c_str());
  if (v->integer) {
    int isInteger = 0;
    lua_Integer n = lua_type(L, 3) == LUA_TNUMBER ? lua_tointegerx(L, 3, &isInteger) : 0;
    if (!isInteger || n < std::numeric_limits<int32_t>::min() ||
        n > std::numeric_limits<int32_t>::max())
      return luaL_error(L, "der Variablen %s muss eine ganze Zahl zugewiesen werden",
                        v->name.c_str());
    *v->number = static_cast<int32_t>(n);
    return 0;
  }
  if (lua_type(L, 3) != LUA_TSTRING)
    return luaL_error(L, "der Variablen %s muss ein Text zugewiesen werden", v->name.c_str());
  size_t len = 0;
  const char* p = lua_tolstring(L, 3, &len);
  bool stored = true;
  try {
    v->text->assign(p, len);
  } catch (const std::bad_alloc&) {
    stored = false;
  }
  if (!stored) return luaL_error(L, "nicht genug Speicher");
  return 0;
}

void pushResults(lua_State* L, const std::vector<ResultItem>& items) {
  for (const ResultItem& item : items) {
    switch (item.kind) {
      case ResultItem::Integer: lua_pushinteger(L, item.number); break;
      case ResultItem::Text: lua_pushlstring(L, item.text.data(), item.text.size()); break;
      case ResultItem::Boolean: lua_pushboolean(L, item.number != 0); break;
      case ResultItem::Nil: lua_pushnil(L); break;
      case ResultItem::Number: lua_pushnumber(L, item.real); break;
      case ResultItem::Record: lua_createtable(L, 0, static_cast<int>(item.number)); break;
      case ResultItem::Field: lua_setfield(L, -2, item.field); break;
    }
  }
}

int callHost(lua_State* L) {
  // Before anything C++ owns is alive: a stop at a limit unwinds from here.
  charge(L, CallCost);
  State& s = State::Of(L);
  auto* f = static_cast<State::Function*>(lua_touserdata(L, lua_upvalueindex(1)));
  int results = -1;
  s.results.clear();
  try {
    ScriptCall call(L, f->name.c_str(), &s.results);
    f->function(call);
    results = call.Results();
  } catch (const std::exception& e) {
    std::snprintf(s.error, sizeof s.error, "%s", e.what());
  } catch (...) {
    std::snprintf(s.error, sizeof s.error, "%s: unbekannter Fehler", f->name.c_str());
  }
  if (results < 0) return luaL_error(L, "%s", s.error);
  lua_settop(L, 0);
  pushResults(L, s.results);
  return results;
}

// Runs inside the protected call: a fresh environment for the program, then the program.
int runProgram(lua_State* L) {
  State& s = State::Of(L);
  lua_createtable(L, 0, 16);
  int env = lua_gettop(L);
  lua_pushvalue(L, env);
  lua_setfield(L, env, "_G");
  lua_rawgetp(L, LUA_REGISTRYINDEX, &envMetaKey);
  lua_setmetatable(L, env);
  lua_rawgeti(L, LUA_REGISTRYINDEX, s.programRef);
  lua_pushvalue(L, env);
  lua_setupvalue(L, -2, 1);
  lua_call(L, 0, 0);
  return 0;
}

std::string errorText(lua_State* L) {
  const char* text = lua_tostring(L, -1);
  return text ? text : "(Fehler ohne Text)";
}

}  // namespace

int ScriptCall::Count() const { return lua_gettop(L_); }

int64_t ScriptCall::Integer(int index) const {
  int isInteger = 0;
  lua_Integer n = lua_type(L_, index) == LUA_TNUMBER ? lua_tointegerx(L_, index, &isInteger) : 0;
  if (!isInteger)
    throw EScriptError(
        fmt::sprintf("%s: Argument %d muss eine ganze Zahl sein", name_, index));
  return n;
}

std::string ScriptCall::Text(int index) const {
  if (lua_type(L_, index) != LUA_TSTRING)
    throw EScriptError(fmt::sprintf("%s: Argument %d muss ein Text sein", name_, index));
  size_t len = 0;
  const char* p = lua_tolstring(L_, index, &len);
  return std::string(p, len);
}

double ScriptCall::Number(int index) const {
  if (lua_type(L_, index) != LUA_TNUMBER)
    throw EScriptError(fmt::sprintf("%s: Argument %d muss eine Zahl sein", name_, index));
  return lua_tonumber(L_, index);
}

ScriptValueKind ScriptCall::Kind(int index) const {
  switch (lua_type(L_, index)) {
    case LUA_TNONE:
    case LUA_TNIL: return ScriptValueKind::None;
    case LUA_TBOOLEAN: return ScriptValueKind::Boolean;
    case LUA_TNUMBER:
      return lua_isinteger(L_, index) ? ScriptValueKind::Integer : ScriptValueKind::Number;
    case LUA_TSTRING: return ScriptValueKind::Text;
    default: return ScriptValueKind::Other;
  }
}

bool ScriptCall::Boolean(int index) const { return lua_toboolean(L_, index) != 0; }

void ScriptCall::PushNumber(double value) {
  ResultItem item{ResultItem::Number, 0, {}, nullptr};
  item.real = value;
  items_->push_back(std::move(item));
  ++results_;
}

void ScriptCall::PushInteger(int64_t value) {
  items_->push_back({ResultItem::Integer, value, {}, nullptr});
  ++results_;
}
void ScriptCall::PushText(std::string_view text) {
  items_->push_back({ResultItem::Text, 0, std::string(text), nullptr});
  ++results_;
}
void ScriptCall::PushBoolean(bool value) {
  items_->push_back({ResultItem::Boolean, value ? 1 : 0, {}, nullptr});
  ++results_;
}
void ScriptCall::PushNil() {
  items_->push_back({ResultItem::Nil, 0, {}, nullptr});
  ++results_;
}
void ScriptCall::BeginRecord(int fields) {
  items_->push_back({ResultItem::Record, fields, {}, nullptr});
  ++results_;
}
void ScriptCall::SetField(const char* name) {
  items_->push_back({ResultItem::Field, 0, {}, name});
  --results_;
}

std::string DurationText(int ms) {
  if (ms < 1000) return fmt::sprintf("%d %s", ms, ms == 1 ? "Millisekunde" : "Millisekunden");
  if (ms % 60000 == 0)
    return fmt::sprintf("%d %s", ms / 60000, ms == 60000 ? "Minute" : "Minuten");
  if (ms % 1000 == 0) return fmt::sprintf("%d %s", ms / 1000, ms == 1000 ? "Sekunde" : "Sekunden");
  return WithDecimalComma(fmt::sprintf("%.1f", ms / 1000.0)) + " Sekunden";
}

bool IsPlainScriptName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  return name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

ScriptFileText ReadScriptFile(const std::string& folder, const std::string& name,
                              size_t maxBytes) {
  ScriptFileText out;
  if (!IsPlainScriptName(name)) {
    out.reason = "Der Skriptname darf keinen Ordner enthalten.";
    return out;
  }
  std::string path = JoinPath(folder, name);
  // Non-blocking, so that a FIFO in the folder cannot hold the program.
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    out.reason = "Die Datei ist nicht vorhanden oder nicht lesbar.";
    return out;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    out.reason = "Das ist keine gewöhnliche Datei.";
    return out;
  }
  if (static_cast<uint64_t>(st.st_size) > maxBytes) {
    ::close(fd);
    out.reason = fmt::sprintf(msg::FileLargerThanKB, maxBytes / 1024);
    return out;
  }
  std::string bytes;
  char buffer[16384];
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0) {
      ::close(fd);
      out.reason = "Die Datei kann nicht gelesen werden.";
      return out;
    }
    if (n == 0) break;
    bytes.append(buffer, static_cast<size_t>(n));
    // The file may have grown since fstat.
    if (bytes.size() > maxBytes) {
      ::close(fd);
      out.reason = fmt::sprintf(msg::FileLargerThanKB, maxBytes / 1024);
      return out;
    }
  }
  ::close(fd);
  if (bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) bytes.erase(0, 3);
  out.text = text::isValidUtf8(bytes) ? std::move(bytes) : text::fromCp1252(bytes);
  out.ok = true;
  return out;
}

ScriptSandbox::ScriptSandbox(ScriptLimits limits)
    : limits_(limits), state_(std::make_unique<State>()) {
  State& s = *state_;
  s.L = lua_newstate(allocate, &s);
  if (!s.L) throw EScriptError("Die Skriptumgebung kann nicht angelegt werden.");
  lua_State* L = s.L;
  *static_cast<State**>(lua_getextraspace(L)) = &s;
  buildEnvironment();
}

ScriptSandbox::~ScriptSandbox() {
  if (state_->L) lua_close(state_->L);
}

void ScriptSandbox::buildEnvironment() {
  lua_State* L = state_->L;
  luaL_requiref(L, "_G", luaopen_base, 1);
  int base = lua_gettop(L);
  lua_newtable(L);
  int protos = lua_gettop(L);
  for (const char* name : BaseNames) {
    lua_getfield(L, base, name);
    lua_setfield(L, protos, name);
  }
  lua_pushcfunction(L, safePcall);
  lua_setfield(L, protos, "pcall");
  lua_pushcfunction(L, safeXpcall);
  lua_setfield(L, protos, "xpcall");
  lua_pushcfunction(L, safeRawset);
  lua_setfield(L, protos, "rawset");
  lua_getfield(L, base, "setmetatable");
  lua_pushcclosure(L, safeSetmetatable, 1);
  lua_setfield(L, protos, "setmetatable");
  lua_pushcfunction(L, emptyRequire);
  lua_setfield(L, protos, "require");

  const std::pair<const char*, lua_CFunction> libraries[] = {
      {LUA_STRLIBNAME, luaopen_string}, {LUA_TABLIBNAME, luaopen_table},
      {LUA_MATHLIBNAME, luaopen_math}, {LUA_UTF8LIBNAME, luaopen_utf8}};
  for (const auto& [name, open] : libraries) {
    luaL_requiref(L, name, open, 0);
    lua_setfield(L, protos, name);
  }
  lua_getfield(L, protos, LUA_STRLIBNAME);
  lua_pushnil(L);
  lua_setfield(L, -2, "dump");
  luapattern::Install(L, -1, chargeSteps);
  lua_getfield(L, protos, LUA_TABLIBNAME);
  lua_getfield(L, protos, LUA_UTF8LIBNAME);
  luawork::Install(L, -3, -2, -1, protos, chargeSteps);
  lua_pop(L, 3);
  // The strings' metatable leads to the library table itself: keep it out of reach.
  lua_pushliteral(L, "");
  lua_getmetatable(L, -1);
  lua_pushboolean(L, 0);
  lua_setfield(L, -2, "__metatable");
  lua_pop(L, 2);
  lua_rawsetp(L, LUA_REGISTRYINDEX, &protosKey);

  lua_newtable(L);
  lua_rawsetp(L, LUA_REGISTRYINDEX, &varsKey);

  lua_newtable(L);
  lua_pushcfunction(L, envIndex);
  lua_setfield(L, -2, "__index");
  lua_pushcfunction(L, envNewindex);
  lua_setfield(L, -2, "__newindex");
  lua_pushboolean(L, 0);
  lua_setfield(L, -2, "__metatable");
  lua_rawsetp(L, LUA_REGISTRYINDEX, &envMetaKey);
  lua_settop(L, 0);
  lua_sethook(L, countHook, LUA_MASKCOUNT, HookInterval);
}

namespace {

void registerVariable(lua_State* L, State::Variable* v) {
  lua_rawgetp(L, LUA_REGISTRYINDEX, &varsKey);
  lua_pushlightuserdata(L, v);
  lua_setfield(L, -2, v->name.c_str());
  lua_pop(L, 1);
}

}  // namespace

void ScriptSandbox::BindInteger(const std::string& name, int32_t& field, ScriptAccess access) {
  auto v = std::make_unique<State::Variable>(State::Variable{name, true, &field, nullptr, access});
  registerVariable(state_->L, v.get());
  state_->variables.push_back(std::move(v));
}

void ScriptSandbox::BindText(const std::string& name, std::string& field, ScriptAccess access) {
  auto v =
      std::make_unique<State::Variable>(State::Variable{name, false, nullptr, &field, access});
  registerVariable(state_->L, v.get());
  state_->variables.push_back(std::move(v));
}

void ScriptSandbox::SetPump(std::function<bool()> pump, uint64_t interval) {
  state_->pump = std::move(pump);
  state_->pumpInterval = std::max<uint64_t>(interval, HookInterval);
}

bool ScriptSandbox::ReserveMemory(size_t bytes) {
  State& s = *state_;
  if (s.used + bytes > s.memoryLimit) {
    if (s.hit == Limit::None) {
      s.hit = Limit::Memory;
      s.line = currentLine(s.L);
    }
    return false;
  }
  s.used += bytes;
  return true;
}

void ScriptSandbox::ReleaseMemory(size_t bytes) {
  State& s = *state_;
  s.used -= std::min(bytes, s.used);
}

void ScriptSandbox::AddFunction(const std::string& name, ScriptFunction function) {
  auto f = std::make_unique<State::Function>();
  f->name = name;
  f->function = std::move(function);
  lua_State* L = state_->L;
  lua_rawgetp(L, LUA_REGISTRYINDEX, &protosKey);
  lua_pushlightuserdata(L, f.get());
  lua_pushcclosure(L, callHost, 1);
  lua_setfield(L, -2, name.c_str());
  lua_pop(L, 1);
  state_->functions.push_back(std::move(f));
}

bool ScriptSandbox::Compile(std::string_view source, const std::string& chunkName) {
  State& s = *state_;
  lua_State* L = s.L;
  luaL_unref(L, LUA_REGISTRYINDEX, s.programRef);
  s.programRef = LUA_NOREF;
  hasProgram_ = false;
  error_.clear();
  if (source.substr(0, 3) == "\xEF\xBB\xBF") source.remove_prefix(3);
  s.memoryLimit = s.used + limits_.maxMemoryBytes;
  std::string chunk = "=" + chunkName;
  // Text only: a precompiled chunk could break the interpreter.
  int status = luaL_loadbufferx(L, source.data(), source.size(), chunk.c_str(), "t");
  s.memoryLimit = std::numeric_limits<size_t>::max();
  if (status != LUA_OK) {
    error_ = status == LUA_ERRMEM ? std::string("Das Skript ist zu groß.")
                                  : "Syntaxfehler: " + errorText(L);
    lua_settop(L, 0);
    return false;
  }
  s.programRef = luaL_ref(L, LUA_REGISTRYINDEX);
  hasProgram_ = true;
  return true;
}

bool ScriptSandbox::Run() {
  error_.clear();
  stoppedAtLimit_ = false;
  cancelled_ = false;
  stopLine_ = 0;
  if (!hasProgram_) {
    error_ = "Kein Skript geladen.";
    return false;
  }
  State& s = *state_;
  lua_State* L = s.L;
  lua_settop(L, 0);
  s.instructions = 0;
  s.maxInstructions = limits_.maxInstructions;
  s.timeLimit = limits_.maxMilliseconds > 0;
  const Clock::time_point start = Clock::now();
  s.deadline = start + std::chrono::milliseconds(limits_.maxMilliseconds);
  s.hit = Limit::None;
  s.deep = false;
  s.line = 0;
  s.nextPump = s.pumpInterval;
  s.nextPumpTime = start + PumpPeriod;
  s.unclocked = 0;
  s.allocatedUnclocked = 0;
  s.memoryLimit = s.used + limits_.maxMemoryBytes;
  lua_pushcfunction(L, runProgram);
  s.running = true;
  int status = lua_pcall(L, 0, 0, 0);
  s.running = false;
  s.memoryLimit = std::numeric_limits<size_t>::max();
  if (status == LUA_OK) {
    lua_settop(L, 0);
    return true;
  }
  if (s.hit == Limit::Instructions)
    error_ = fmt::sprintf("Das Skript wurde nach %d Anweisungen angehalten (Endlosschleife?).",
                          limits_.maxInstructions);
  else if (s.hit == Limit::Time)
    error_ = fmt::sprintf("Das Skript wurde nach %s Laufzeit angehalten.",
                          DurationText(limits_.maxMilliseconds));
  else if (s.hit == Limit::Cancelled)
    error_ = "Das Skript wurde vom Benutzer abgebrochen.";
  else if (s.hit == Limit::Memory)
    error_ = fmt::sprintf(msg::ScriptOutOfMemory,
                          limits_.maxMemoryBytes >> 20);
  else if (status == LUA_ERRMEM && s.deep)
    error_ = msg::ScriptTooDeep;
  else if (status == LUA_ERRMEM)
    error_ = fmt::sprintf(msg::ScriptOutOfMemory,
                          limits_.maxMemoryBytes >> 20);
  else if (std::string text = errorText(L); text.find("stack overflow") != std::string::npos)
    error_ = msg::ScriptTooDeep;
  else
    error_ = "Laufzeitfehler: " + text;
  stoppedAtLimit_ = s.hit != Limit::None || status == LUA_ERRMEM;
  cancelled_ = s.hit == Limit::Cancelled;
  stopLine_ = stoppedAtLimit_ ? s.line : 0;
  s.hit = Limit::None;
  lua_settop(L, 0);
  // What a stopped script built is garbage now; give it back at once.
  lua_gc(L, LUA_GCCOLLECT);
  return false;
}

}  // namespace tessera
