#include "foundation/script/scriptsandbox.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "foundation/tempdir.h"

namespace tessera {
namespace {

// A host with one name of each kind: a read value, a written integer and text, a function.
struct Host {
  int32_t Modus = 1, LKAnzahl = 7;
  std::string ResultString = "vorher";
  std::vector<int> values{10, 20, 30};
  ScriptSandbox box;

  explicit Host(ScriptLimits limits = {}) : box(limits) {
    box.BindInteger("Modus", Modus, ScriptAccess::Read);
    box.BindInteger("LKAnzahl", LKAnzahl, ScriptAccess::Write);
    box.BindText("ResultString", ResultString, ScriptAccess::Write);
    box.AddFunction("Wert", [this](ScriptCall& call) {
      int64_t i = call.Integer(1);
      if (i < 0 || i >= static_cast<int64_t>(values.size()))
        throw EScriptError("Wert: Index außerhalb der Liste");
      call.BeginRecord(2);
      call.PushInteger(values[static_cast<size_t>(i)]);
      call.SetField("Zahl");
      call.PushText("Nr " + std::to_string(i));
      call.SetField("Name");
    });
  }
  bool run(const std::string& source) {
    if (!box.Compile(source, "test.lua")) return false;
    return box.Run();
  }
};

TEST(ScriptSandbox, HostNamesReadWriteAndCall) {
  Host h;
  ASSERT_TRUE(h.run(R"(
    local r = Wert(2)
    LKAnzahl = Modus + r.Zahl
    ResultString = r.Name .. "/" .. tostring(LKAnzahl)
  )")) << h.box.Error();
  EXPECT_EQ(h.LKAnzahl, 31);
  EXPECT_EQ(h.ResultString, "Nr 2/31");
}

TEST(ScriptSandbox, UnassignedVariableKeepsTheLastRunsValue) {
  Host h;
  ASSERT_TRUE(h.run("LKAnzahl = 3"));
  ASSERT_TRUE(h.run("ResultString = 'nur Text'"));
  EXPECT_EQ(h.LKAnzahl, 3);
  EXPECT_EQ(h.ResultString, "nur Text");
}

TEST(ScriptSandbox, EveryRunHasAFreshEnvironment) {
  Host h;
  ASSERT_TRUE(h.box.Compile(R"(
    if zaehler == nil then zaehler = 0 end
    zaehler = zaehler + 1
    LKAnzahl = zaehler
    string.upper = nil
    table.insert = nil
  )", "t.lua"));
  ASSERT_TRUE(h.box.Run()) << h.box.Error();
  ASSERT_TRUE(h.box.Run()) << h.box.Error();
  EXPECT_EQ(h.LKAnzahl, 1);
  // The library the first run took apart is whole again.
  ASSERT_TRUE(h.run("ResultString = string.upper('ab') .. ('cd'):upper()")) << h.box.Error();
  EXPECT_EQ(h.ResultString, "ABCD");
}

// Scripts that must fail at run time, with a word of the German reason; the host keeps its
// values.
TEST(ScriptSandbox, RunTimeErrorsAndWrongTypes) {
  struct Case {
    const char* source;
    const char* reason;
  } cases[] = {
      {"LKAnzahl = 1.5", "ganze Zahl"},
      {"LKAnzahl = '2'", "ganze Zahl"},
      {"LKAnzahl = 2^40", "ganze Zahl"},
      {"ResultString = 5", "Text"},
      {"ResultString = nil", "Text"},
      {"Modus = 0", "nur gelesen"},
      {"local r = Wert(3)", "außerhalb"},
      {"local r = Wert(1.5)", "ganze Zahl"},
      {"local r = Wert('1')", "ganze Zahl"},
      {"error('eigener Fehler')", "eigener Fehler"},
      {"rawset(_ENV, 'LKAnzahl', 1.5)", "rawset"},
      {"rawset(_G, 'LKAnzahl', 1.5)", "rawset"},
      {"setmetatable(_ENV, nil)", "protected"},
      {"setmetatable({}, {__gc = function() end})", "__gc"},
  };
  for (const Case& c : cases) {
    Host h;
    EXPECT_FALSE(h.run(c.source)) << c.source;
    EXPECT_NE(h.box.Error().find(c.reason), std::string::npos) << c.source << ": " << h.box.Error();
    EXPECT_EQ(h.LKAnzahl, 7) << c.source;
    EXPECT_EQ(h.ResultString, "vorher") << c.source;
  }
}

TEST(ScriptSandbox, MetatableOfTheEnvironmentIsHidden) {
  Host h;
  ASSERT_TRUE(h.run(R"(
    ResultString = tostring(getmetatable(_ENV)) .. tostring(getmetatable(""))
  )")) << h.box.Error();
  EXPECT_EQ(h.ResultString, "falsefalse");
}

TEST(ScriptSandbox, AbsentLibrariesAndFunctions) {
  const char* names[] = {"os", "io", "package", "load", "loadfile", "dofile", "debug",
                         "collectgarbage", "coroutine", "print", "string.dump", "loadstring"};
  for (const char* name : names) {
    Host h;
    ASSERT_TRUE(h.run(std::string("ResultString = type(") + name + ")")) << name;
    EXPECT_EQ(h.ResultString, "nil") << name;
  }
  Host h;
  EXPECT_FALSE(h.run("os.execute('touch x')"));
  EXPECT_FALSE(h.run("io.open('x', 'w')"));
}

TEST(ScriptSandbox, RequireReadsNothing) {
  TempDir dir;
  std::ofstream(dir / "modul.lua") << "LKAnzahl = 99";
  Host h;
  ASSERT_TRUE(h.run("local m = require('" + dir.path() + "/modul') ResultString = type(m)"))
      << h.box.Error();
  EXPECT_EQ(h.LKAnzahl, 7);
  EXPECT_EQ(h.ResultString, "nil");
}

TEST(ScriptSandbox, CompileErrorNamesTheChunk) {
  Host h;
  // A script written for the former Pascal-like engine.
  EXPECT_FALSE(h.box.Compile("uses MyUnit;\nbegin\n  LKAnzahl := 2;\nend.", "11.lua"));
  EXPECT_NE(h.box.Error().find("Syntaxfehler: 11.lua:1"), std::string::npos) << h.box.Error();
  EXPECT_FALSE(h.box.HasProgram());
  EXPECT_FALSE(h.box.Run());
  // A precompiled chunk is refused.
  EXPECT_FALSE(h.box.Compile("\x1bLua", "bin.lua"));
}

// The sandbox's own pattern functions give Lua's results; each expected text is what Lua's
// string library gives for the same call.
TEST(ScriptSandbox, PatternFunctionsMatchLuasOwn) {
  struct Case {
    const char* call;
    const char* expected;
  } cases[] = {
      {R"_(("hello world"):find("o", 6))_", R"_(8,8)_"},
      {R"_(("a.b"):find(".", 1, true))_", R"_(2,2)_"},
      {R"_(("a+b"):find("+", 2, true))_", R"_(2,2)_"},
      {R"_(("abc"):find("b", -1))_", R"_(nil)_"},
      {R"_(("abc"):find("", 10))_", R"_(nil)_"},
      {R"_(("2024-05-17"):find("(%d+)-(%d+)"))_", R"_(1,7,2024,05)_"},
      {R"_(("key = value"):match("(%w+)%s*=%s*(%w+)"))_", R"_(key,value)_"},
      {R"_(("hello"):match("()ll()"))_", R"_(3,5)_"},
      {R"_(("  trim me  "):match("^%s*(.-)%s*$"))_", R"_(trim me)_"},
      {R"_(("abcabc"):match("b.", -3))_", R"_(bc)_"},
      {R"_(('say "hi" now'):match('(["\'])(.-)%1'))_", R"_(",hi)_"},
      {R"_(("x = 0x1F;"):match("0x(%x+)"))_", R"_(1F)_"},
      {R"_(("[a] [b]"):match("%[(.-)%]"))_", R"_(a)_"},
      {R"_(("Größe 12 cm"):match("%d+"))_", R"_(12)_"},
      {R"_(("abc"):find("^b"))_", R"_(nil)_"},
      {R"_(("abc"):find("c$"))_", R"_(3,3)_"},
      {R"_(("a$c"):find("$c"))_", R"_(2,3)_"},
      {R"_(("f(a(b)c) d"):match("%b()"))_", R"_((a(b)c))_"},
      {R"_(("THE (quick) fox"):gsub("%f[%a]%a+", "W"))_", R"_(W (W) W,3)_"},
      {R"_(("hello world"):gsub("(%w+)", "<%1>"))_", R"_(<hello> <world>,2)_"},
      {R"_(("abc"):gsub("b", "[%0%%]"))_", R"_(a[b%]c,1)_"},
      {R"_(("abc"):gsub("", "-"))_", R"_(-a-b-c-,4)_"},
      {R"_(("aaa"):gsub("a", "b", 2))_", R"_(bba,2)_"},
      {R"_(("aaa"):gsub("^a", "b"))_", R"_(baa,1)_"},
      {R"_(("hello"):gsub("l+", 7))_", R"_(he7o,1)_"},
      {R"_(("$name ist $alter"):gsub("%$(%w+)", {name = "Anna", alter = 17}))_", R"_(Anna ist 17,2)_"},
      {R"_(("1 2 3"):gsub("%d", function(d) return d * 2 end))_", R"_(2 4 6,3)_"},
      {R"_(("abc"):gsub("%w", function(c) if c == "b" then return "B" end end))_", R"_(aBc,3)_"},
      {R"_(("abc"):gsub("()", "%1"))_", R"_(1a2b3c4,4)_"},
      {R"_((function() local t = {} for k, v in ("a=1, b=2"):gmatch("(%w+)=(%w+)") do t[#t + 1] = k .. v end return table.concat(t, ";") end)())_", R"_(a1;b2)_"},
      {R"_((function() local t = {} for w in ("one two three"):gmatch("%a+", 5) do t[#t + 1] = w end return table.concat(t, ";") end)())_", R"_(two;three)_"},
      {R"_((function() local t = {} for a in ("abc"):gmatch("%w*") do t[#t + 1] = "<" .. a .. ">" end return table.concat(t) end)())_", R"_(<abc>)_"},
      {R"_(pcall(string.find, "a", "%"))_", R"_(false,malformed pattern (ends with '%'))_"},
      {R"_(pcall(string.gsub, "a", "a", "%2"))_", R"_(false,invalid capture index %2)_"},
      {R"_(pcall(string.match, "a", "%f"))_", R"_(false,missing '[' after '%f' in pattern)_"},
      {R"_(pcall(string.match, "a", ("()"):rep(40)))_", R"_(false,too many captures)_"},
      {R"_(pcall(string.match, ("a"):rep(300), ("a?"):rep(300)))_", R"_(false,pattern too complex)_"},
      {R"_((function() local n = 0 for _ in ("a^b"):gmatch("^%a") do n = n + 1 end return n end)())_", R"_(1)_"},
  };
  for (const Case& c : cases) {
    Host h;
    ASSERT_TRUE(h.run(std::string(R"(
      local function show(...)
        local t = table.pack(...)
        for i = 1, t.n do t[i] = tostring(t[i]) end
        return table.concat(t, ',')
      end
      ResultString = show()") + c.call + ")"))
        << c.call << ": " << h.box.Error();
    EXPECT_EQ(h.ResultString, c.expected) << c.call;
  }
}

TEST(ScriptSandbox, LimitsStopTheScript) {
  ScriptLimits limits;
  limits.maxInstructions = 2'000'000;
  limits.maxMemoryBytes = 4 << 20;
  struct Case {
    const char* name;
    const char* source;
    const char* reason;
  } cases[] = {
      {"endless", "while true do end", "Anweisungen"},
      {"endless in pcall", "while true do pcall(function() while true do end end) end",
       "Anweisungen"},
      {"endless in xpcall",
       "while true do xpcall(function() while true do end end, function(e) return e end) end",
       "Anweisungen"},
      {"string.rep", "local s = string.rep('x', 100 * 1024 * 1024)", "Speicher"},
      {"growing table", "local t = {} local i = 0 while true do i = i + 1 t[i] = {i} end",
       "Speicher"},
      {"memory in pcall", "local t = {} while true do pcall(function() t[#t+1] = ('x'):rep(1e5) .. #t end) end",
       "Speicher"},
      // The matcher runs inside C, out of reach of the count hook: it counts its own steps.
      {"find", "string.rep('a', 100000):find('(.-)(.-)(.-)(.-)b')", "Anweisungen"},
      {"match", "LKAnzahl = #(('a'):rep(3e4):match('.-.-.-.-$x') or '')", "Anweisungen"},
      {"gmatch", "for x in ('a'):rep(1e5):gmatch('.-.-.-b') do end", "Anweisungen"},
      {"gsub", "local s = ('a'):rep(1e5):gsub('.-.-.-b', '')", "Anweisungen"},
      {"balance", "local s = ('('):rep(1e5):find('%b()')", "Anweisungen"},
      {"plain find", "local s = ('a'):rep(1e6):find(('a'):rep(1e5) .. 'b', 1, true)",
       "Anweisungen"},
      {"find in pcall",
       "pcall(string.find, ('a'):rep(1e5), '(.-)(.-)(.-)(.-)b') LKAnzahl = 1", "Anweisungen"},
      {"gsub in pcall",
       "while true do pcall(string.gsub, ('a'):rep(1e5), '.-.-.-b', '') end", "Anweisungen"},
  };
  for (const Case& c : cases) {
    Host h(limits);
    EXPECT_FALSE(h.run(c.source)) << c.name;
    EXPECT_NE(h.box.Error().find(c.reason), std::string::npos) << c.name << ": " << h.box.Error();
    EXPECT_TRUE(h.box.StoppedAtLimit()) << c.name;
    EXPECT_EQ(h.LKAnzahl, 7) << c.name;
    // The host can run again after a stop.
    EXPECT_TRUE(h.run("LKAnzahl = 1")) << c.name << ": " << h.box.Error();
  }
}

// A protected call and a host call are work the count hook does not see: each is charged,
// so a loop of such calls stops after a bounded number of them.
TEST(ScriptSandbox, ProtectedAndHostCallsCountAgainstTheLimit) {
  ScriptLimits limits;
  limits.maxInstructions = 200'000;
  limits.maxMilliseconds = 0;
  for (const char* source : {"local f = function() end while true do pcall(f) Zaehle() end",
                             "local f = function() end while true do xpcall(f, f) Zaehle() end",
                             "while true do Zaehle() Zaehle() end"}) {
    Host h(limits);
    int aufrufe = 0;
    h.box.AddFunction("Zaehle", [&aufrufe](ScriptCall&) { ++aufrufe; });
    EXPECT_FALSE(h.run(source)) << source;
    EXPECT_TRUE(h.box.StoppedAtLimit()) << source;
    EXPECT_LT(aufrufe, 3000) << source;
  }
}

TEST(ScriptSandbox, DeepRecursionStops) {
  // No time limit: on a busy machine the clock would stop the recursion before its depth does.
  Host h(ScriptLimits{.maxMilliseconds = 0});
  EXPECT_FALSE(h.run("local function f(n) return 1 + f(n + 1) end f(1)"));
  EXPECT_NE(h.box.Error().find("zu tief"), std::string::npos) << h.box.Error();
  // Recursion through a library function that calls back.
  EXPECT_FALSE(h.run("local function f(s) return (s:gsub('.', f)) end f('ab')"));
  EXPECT_TRUE(h.run("LKAnzahl = 2"));
}

TEST(ScriptSandbox, WallTimeStopsTheScript) {
  ScriptLimits limits;
  limits.maxInstructions = UINT64_MAX;
  limits.maxMilliseconds = 50;
  Host h(limits);
  EXPECT_FALSE(h.run("while true do end"));
  EXPECT_NE(h.box.Error().find("50 ms"), std::string::npos) << h.box.Error();
  // Also inside the pattern matcher.
  EXPECT_FALSE(h.run("string.rep('a', 100000):find('(.-)(.-)(.-)(.-)b')"));
  EXPECT_NE(h.box.Error().find("50 ms"), std::string::npos) << h.box.Error();
}

TEST(ScriptFile, ReadsOnlyPlainFilesOfTheFolder) {
  TempDir dir;
  std::filesystem::create_directory(dir / "Fachwahl");
  std::string folder = dir / "Fachwahl";
  std::ofstream(dir / "geheim.lua") << "LKAnzahl = 1";
  std::ofstream(folder + "/gut.lua") << "-- ok";
  std::ofstream(folder + "/gross.lua") << std::string(3000, '-');
  std::filesystem::create_directory(folder + "/ordner.lua");
  ASSERT_EQ(::mkfifo((folder + "/fifo.lua").c_str(), 0600), 0);
  struct Case {
    std::string name;
    bool ok;
  } cases[] = {
      {"gut.lua", true},        {"../geheim.lua", false},       {dir / "geheim.lua", false},
      {"..", false},            {".", false},                   {"", false},
      {"sub\\x.lua", false},    {"fehlt.lua", false},           {"ordner.lua", false},
      {"fifo.lua", false},      {"gross.lua", false},
  };
  for (const Case& c : cases) {
    ScriptFileText t = ReadScriptFile(folder, c.name, 2048);
    EXPECT_EQ(t.ok, c.ok) << c.name;
    if (!c.ok) {
      EXPECT_FALSE(t.reason.empty()) << c.name;
    }
  }
}

TEST(ScriptFile, NonUtf8IsWindows1252AndTheBomGoes) {
  TempDir dir;
  std::ofstream(dir / "ansi.lua") << "ResultString = 'Pr\xfc" "fung'";
  std::ofstream(dir / "bom.lua") << "\xEF\xBB\xBFResultString = 'Prüfung'";
  for (const char* name : {"ansi.lua", "bom.lua"}) {
    ScriptFileText t = ReadScriptFile(dir.path(), name, 4096);
    ASSERT_TRUE(t.ok) << name;
    Host h;
    ASSERT_TRUE(h.run(t.text)) << h.box.Error();
    EXPECT_EQ(h.ResultString, "Prüfung") << name;
  }
}

TEST(ScriptSandbox, FileWritingScriptLeavesItsFolderAsItWas) {
  TempDir dir;
  std::ofstream(dir / "s.lua") << R"(
    local f = io and io.open and io.open('neu.txt', 'w')
    if os then os.remove('s.lua') end
    LKAnzahl = 1
  )";
  std::string cwd = std::filesystem::current_path().string();
  std::filesystem::current_path(dir.path());
  Host h;
  ScriptFileText t = ReadScriptFile(dir.path(), "s.lua", 4096);
  bool ok = h.run(t.text);
  std::filesystem::current_path(cwd);
  EXPECT_TRUE(ok) << h.box.Error();
  int files = 0;
  for (auto& e : std::filesystem::directory_iterator(dir.path())) (void)e, ++files;
  EXPECT_EQ(files, 1);
}

}  // namespace
}  // namespace tessera
