/*
 * Drives a Lua sandbox from the host's side: names are bound to host variables and functions, a
 * script is compiled and run, and then the host's values, the error text and the stop flags are
 * checked. The tests pursue three aims: a script reaches only what is bound and a reduced library,
 * the library gives the results of Lua's own, and limits on instructions, memory, time and depth
 * hold inside library calls and protected calls too. The script file tests cover how a source is
 * read from a folder before it goes to the sandbox.
 */
#include "foundation/script/scriptsandbox.h"

#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <span>

#include <gtest/gtest.h>

#include "foundation/tempdir.h"

namespace tessera {
namespace {

// A host with one name of each kind: a read value, a written integer and text, a function.
struct Host {
  // Tests that expect a script to fail look for these starting values, 7 and "vorher", to see that
  // nothing was written.
  int32_t Modus = 1, LKAnzahl = 7;
  std::string ResultString = "vorher";
  std::vector<int> values{10, 20, 30};
  // Declared last, the box is destroyed before the variables it is bound to.
  ScriptSandbox box;

  // The bindings refer to the members and the function captures this, so a Host has to stay where
  // it was built.
  explicit Host(ScriptLimits limits = {}) : box(limits) {
    box.BindInteger("Modus", Modus, ScriptAccess::Read);
    box.BindInteger("LKAnzahl", LKAnzahl, ScriptAccess::Write);
    box.BindText("ResultString", ResultString, ScriptAccess::Write);
    box.AddFunction("Wert", [this](ScriptCall& call) {
      // The index counts from 0, unlike Lua's own lists, and is checked as a 64-bit number before
      // the cast, so a negative or huge one cannot wrap into range.
      int64_t i = call.Integer(1);
      if (i < 0 || i >= static_cast<int64_t>(values.size()))
        throw EScriptError("Wert: Index außerhalb der Liste");
      // A field is made in two steps, a push and then SetField, which names the value just pushed.
      // Wert(2) gives Zahl = 30 and Name = "Nr 2".
      call.BeginRecord(2);
      call.PushInteger(values[static_cast<size_t>(i)]);
      call.SetField("Zahl");
      call.PushText("Nr " + std::to_string(i));
      call.SetField("Name");
    });
  }
  bool run(const std::string& source) {
    // False stands for a compile error as well as a run-time error; Error() tells which it was.
    if (!box.Compile(source, "test.lua")) return false;
    return box.Run();
  }
};

// A call and what Lua's own library returns for it, the results joined by commas.
struct LuaCall {
  const char* call;
  const char* expected;
};

void expectLuasResults(std::span<const LuaCall> cases) {
  for (const LuaCall& c : cases) {
    Host h;
    // The C++ raw string ends right after the opening parenthesis of show, so the call becomes its
    // argument list and all results of the last call arrive. table.pack counts nil results in n,
    // and tostring is needed because table.concat refuses nil and booleans.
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

TEST(ScriptSandbox, HostNamesReadWriteAndCall) {
  Host h;
  // Wert(2).Zahl is 30 and Modus is 1, so LKAnzahl becomes 31. Reading it back in the same script
  // must already give the new value.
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
  // The second script does not mention LKAnzahl, and the host's variable is not reset for it.
  ASSERT_TRUE(h.run("ResultString = 'nur Text'"));
  EXPECT_EQ(h.LKAnzahl, 3);
  EXPECT_EQ(h.ResultString, "nur Text");
}

TEST(ScriptSandbox, EveryRunHasAFreshEnvironment) {
  Host h;
  // Compiled once and run twice: a global left over from the first run would make the count 2.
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
  // Nothing is converted on assignment: the text '2' is refused for an integer, and so is 2^40,
  // which is a float in Lua and also beyond 32 bits. rawset skips metamethods, so it must not get
  // a value past the check that a plain assignment goes through.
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
  // getmetatable returns the __metatable field where one is set. The value false, not nil, means
  // that a metatable exists but the script cannot get at it and change it.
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
    // Reading an unknown global gives nil without an error, so type() can be asked about a name
    // that does not exist.
    ASSERT_TRUE(h.run(std::string("ResultString = type(") + name + ")")) << name;
    EXPECT_EQ(h.ResultString, "nil") << name;
  }
  Host h;
  // Here nil is indexed, which raises an error and ends the run.
  EXPECT_FALSE(h.run("os.execute('touch x')"));
  EXPECT_FALSE(h.run("io.open('x', 'w')"));
}

TEST(ScriptSandbox, RequireReadsNothing) {
  TempDir dir;
  // If this file were run, LKAnzahl would be 99. require exists but returns nil, so a script that
  // calls it carries on.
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
  // A failed compile leaves no program, and Run then reports failure instead of doing nothing
  // successfully.
  EXPECT_FALSE(h.box.HasProgram());
  EXPECT_FALSE(h.box.Run());
  // A precompiled chunk is refused.
  EXPECT_FALSE(h.box.Compile("\x1bLua", "bin.lua"));
}

// The sandbox's own pattern functions give Lua's results; each expected text is what Lua's
// string library gives for the same call.
TEST(ScriptSandbox, PatternFunctionsMatchLuasOwn) {
  // The calls contain quotes and parentheses, hence the longer raw string delimiter. Some results
  // are easy to get wrong: an empty pattern matches before, between and after the letters, so
  // gsub("", "-") on "abc" counts 4; a callback that returns nil keeps the matched text but still
  // counts; a $ that is not at the end is an ordinary character; and gmatch takes ^ literally, so
  // "^%a" finds "^b" in "a^b" once.
  const LuaCall cases[] = {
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
  // An error in a pattern is an ordinary Lua error that pcall catches with its message, unlike a
  // stop at a limit, which ends the script.
  expectLuasResults(cases);
}

// The library functions whose work the sandbox meters give Lua's results; each expected text
// is what Lua's own library gives for the same call.
TEST(ScriptSandbox, MeteredLibraryFunctionsMatchLuasOwn) {
  // table.move must mind overlapping ranges: moving 1 to 3 onto 2 in {1, 2, 3, 4, 5} gives
  // 1;1;2;3;5 only when copied from the end, while copying forwards would give 1;1;1;1;5. rep puts
  // the separator between the copies, so three empty strings give "--". upper works on single
  // bytes and leaves the ß as it is.
  const LuaCall cases[] = {
      {R"_(("ab"):rep(3, ","))_", R"_(ab,ab,ab)_"},
      {R"_(("ab"):rep(1, ","))_", R"_(ab)_"},
      {R"_(("ab"):rep(0))_", R"_()_"},
      {R"_(("x"):rep(5))_", R"_(xxxxx)_"},
      {R"_((""):rep(3, "-"))_", R"_(--)_"},
      {R"_(("ab"):rep(-1))_", R"_()_"},
      {R"_(pcall(string.rep, "x", math.maxinteger))_", R"_(false,resulting string too large)_"},
      {R"_((function() local t = {1, 2, 3} table.insert(t, 2, "x") table.insert(t, "y") return table.concat(t, ";") end)())_", R"_(1;x;2;3;y)_"},
      {R"_(pcall(table.insert, {1, 2}, 5, "x"))_", R"_(false,bad argument #2 to 'table.insert' (position out of bounds))_"},
      {R"_(pcall(table.insert, {1}, 1, 2, 3))_", R"_(false,wrong number of arguments to 'insert')_"},
      {R"_((function() local t = {1, 2, 3} local r = table.remove(t, 1) return r, table.concat(t, ";"), #t end)())_", R"_(1,2;3,2)_"},
      {R"_((function() local t = {1, 2, 3} return table.remove(t), #t end)())_", R"_(3,2)_"},
      {R"_((function() local t = {} return table.remove(t), #t end)())_", R"_(nil,0)_"},
      {R"_(pcall(table.remove, {1, 2}, 5))_", R"_(false,bad argument #1 to 'table.remove' (position out of bounds))_"},
      {R"_((function() local t = {1, 2, 3, 4, 5} table.move(t, 1, 3, 2) return table.concat(t, ";") end)())_", R"_(1;1;2;3;5)_"},
      {R"_((function() local t = {1, 2, 3, 4, 5} table.move(t, 2, 5, 1) return table.concat(t, ";") end)())_", R"_(2;3;4;5;5)_"},
      {R"_((function() local a, b = {1, 2, 3}, {} return table.move(a, 1, 3, 2, b) == b, b[1], b[4] end)())_", R"_(true,nil,3)_"},
      {R"_(pcall(table.move, {}, 1, math.maxinteger, 2))_", R"_(false,bad argument #4 to 'table.move' (destination wrap around))_"},
      {R"_((function() local t = {5, 2, 8, 1} table.sort(t) return table.concat(t, ";") end)())_", R"_(1;2;5;8)_"},
      {R"_((function() local t = {"b", "a", "c"} table.sort(t, function(x, y) return x > y end) return table.concat(t, ";") end)())_", R"_(c;b;a)_"},
      {R"_(pcall(table.sort, {3, 1, 2}, 7))_", R"_(false,bad argument #2 to 'table.sort' (function expected, got number))_"},
      {R"_(pcall(table.sort, {3, "a", 2}))_", R"_(false,attempt to compare string with number)_"},
      {R"_((function() local t = {3, 1, 2} table.sort(t, rawequal) return #t end)())_", R"_(3)_"},
      {R"_(("Straße"):upper(), ("ABC"):lower(), ("abc"):reverse(), ("abcdef"):sub(2, -2))_", R"_(STRAßE,abc,cba,bcde)_"},
      {R"_(("abc"):byte(1, -1))_", R"_(97,98,99)_"},
      {R"_(string.char(72, 105), string.format("%5.1f|%s", 2.25, "x"))_", R"_(Hi,  2.2|x)_"},
      {R"_(utf8.len("Grüße"), utf8.char(228, 8364), utf8.codepoint("äb", 1, -1), utf8.offset("Grüße", 4))_", R"_(5,ä€,228,5)_"},
      {R"_(select("#", 1, 2, 3), select(2, "a", "b", "c"), tonumber("  0x1F "), tonumber("z", 36))_", R"_(3,b,31,35)_"},
      {R"_(table.unpack({1, 2, 3}, 2), table.pack(1, nil, 3).n, table.concat({1, 2, 3}, "-", 2))_", R"_(2,3,2-3)_"},
      {R"_(pcall(string.upper))_", R"_(false,bad argument #1 to 'string.upper' (string expected, got no value))_"},
  };
  // Calls that are not last in a list give only their first result: codepoint("äb", 1, -1)
  // contributes 228 and not the 98 of the b.
  expectLuasResults(cases);
}

TEST(ScriptSandbox, LimitsStopTheScript) {
  ScriptLimits limits;
  // The limits are low enough for a case to end quickly, yet leave room for the short script that
  // runs afterwards. The word in reason tells which of the two has to stop the case.
  limits.maxInstructions = 2'000'000;
  limits.maxMemoryBytes = 4 << 20;
  // pcall and xpcall catch ordinary errors, so a stop must not be catchable, or the loops around
  // them would go on for ever. The plain find shows the cost inside one call: about 900000
  // starting points with 100000 comparisons at each, far above 2 million.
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
    // In the case "find in pcall" an assignment follows the protected call; the 7 proves that it
    // was not reached.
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
  // 0 switches the clock off, so only the instruction count can end these loops.
  limits.maxMilliseconds = 0;
  for (const char* source : {"local f = function() end while true do pcall(f) Zaehle() end",
                             "local f = function() end while true do xpcall(f, f) Zaehle() end",
                             "while true do Zaehle() Zaehle() end"}) {
    Host h(limits);
    int aufrufe = 0;
    h.box.AddFunction("Zaehle", [&aufrufe](ScriptCall&) { ++aufrufe; });
    EXPECT_FALSE(h.run(source)) << source;
    EXPECT_TRUE(h.box.StoppedAtLimit()) << source;
    // Fewer than 3000 calls for 200000 units means that a round costs well over the few
    // instructions it shows: more than 66 units for each call of Zaehle.
    EXPECT_LT(aufrufe, 3000) << source;
  }
}

TEST(ScriptSandbox, DeepRecursionStops) {
  // No time limit: on a busy machine the clock would stop the recursion before its depth does.
  Host h(ScriptLimits{.maxMilliseconds = 0});
  // The addition after the call matters: "return f(n + 1)" alone would be a tail call, which
  // reuses its stack frame and would loop without getting deeper.
  EXPECT_FALSE(h.run("local function f(n) return 1 + f(n + 1) end f(1)"));
  EXPECT_NE(h.box.Error().find("zu tief"), std::string::npos) << h.box.Error();
  // Recursion through a library function that calls back.
  EXPECT_FALSE(h.run("local function f(s) return (s:gsub('.', f)) end f('ab')"));
  // The same box has been stopped twice by now and must still run a normal script.
  EXPECT_TRUE(h.run("LKAnzahl = 2"));
}

TEST(ScriptSandbox, WallTimeStopsTheScript) {
  ScriptLimits limits;
  // With the instruction limit out of reach, the clock is what stops the loop.
  limits.maxInstructions = UINT64_MAX;
  limits.maxMilliseconds = 50;
  Host h(limits);
  EXPECT_FALSE(h.run("while true do end"));
  EXPECT_EQ(h.box.Error(), "Das Skript wurde nach 50 Millisekunden Laufzeit angehalten.");
  // Also inside the pattern matcher.
  EXPECT_FALSE(h.run("string.rep('a', 100000):find('(.-)(.-)(.-)(.-)b')"));
  EXPECT_EQ(h.box.Error(), "Das Skript wurde nach 50 Millisekunden Laufzeit angehalten.");
  // The largest unit that fits is used: 90000 stays "90 Sekunden" because it is no whole number of
  // minutes, and 1500 becomes "1,5 Sekunden" with a decimal comma. Exactly one takes the singular.
  const std::pair<int, const char*> durations[] = {
      {1, "1 Millisekunde"}, {999, "999 Millisekunden"}, {1000, "1 Sekunde"},
      {1500, "1,5 Sekunden"}, {59000, "59 Sekunden"}, {60000, "1 Minute"},
      {90000, "90 Sekunden"}, {120000, "2 Minuten"}};
  for (const auto& [ms, text] : durations) EXPECT_EQ(DurationText(ms), text) << ms;
}

// Library calls work in C, where the count hook sees nothing of them: a loop over calls that
// each work long, or one call that would work for ever, stops all the same soon after the
// limit of time or a cancel.
// The processor time of this thread: a busy machine stretches the wall clock of a run, but not
// the work the run does before its limit or its cancel stops it.
static std::chrono::nanoseconds ThreadTime() {
  timespec t{};
  ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return std::chrono::seconds(t.tv_sec) + std::chrono::nanoseconds(t.tv_nsec);
}

TEST(ScriptSandbox, WallTimeAndCancelHoldInLibraryCalls) {
  using Clock = std::chrono::steady_clock;
  // About a million entries here and 16 MiB of text below make a single library call take
  // noticeable time, so a check made only between calls would come late.
  const std::string table = "local t = {} for i = 1, 1 << 20 do t[i] = i end\n";
  const std::string text = "local s = ('x'):rep(1 << 24)\n";
  // __len claims a length close to the largest integer, so inserting or removing at position 1 has
  // to shift that many elements: one call that would practically not end.
  const std::string endless = "setmetatable({}, {__len = function() return math.maxinteger - 1 end})";
  // rawequal as comparator is itself a C function, so during that sort no Lua instruction runs at
  // which a count hook could step in.
  struct Case {
    const char* name;
    std::string source;
  } cases[] = {
      {"sort", table + "while true do table.sort(t) end"},
      {"sort with a library comparator", table + "while true do table.sort(t, rawequal) end"},
      {"upper", text + "while true do local u = s:upper() end"},
      {"rep", "while true do local r = ('x'):rep(1 << 24) end"},
      {"gsub", text + "while true do local r = s:gsub('x', 'y') end"},
      {"concatenation", text + "while true do local r = s .. s end"},
      {"unpack", table + "while true do local n = select('#', table.unpack(t, 1, 100000)) end"},
      {"empty rep", "while true do local r = (''):rep(math.maxinteger) end"},
      {"move", "local t = {} table.move(t, 1, math.maxinteger - 1, 2)"},
      {"insert", "table.insert(" + endless + ", 1, 'x')"},
      {"remove", "table.remove(" + endless + ", 1)"},
  };
  ScriptLimits limits;
  limits.maxInstructions = UINT64_MAX;
  limits.maxMilliseconds = 100;
  // Room for the 16 MiB texts and their doubled copies, so that the memory limit does not end a
  // case before the clock.
  limits.maxMemoryBytes = size_t(256) << 20;
  // Far more than the limit needs; the loops ran for minutes.
  const auto soon = std::chrono::seconds(2);
  for (const Case& c : cases) {
    Host h(limits);
    std::chrono::nanoseconds worked = ThreadTime();
    EXPECT_FALSE(h.run(c.source)) << c.name;
    EXPECT_LT(ThreadTime() - worked, soon) << c.name;
    EXPECT_EQ(h.box.Error(), "Das Skript wurde nach 100 Millisekunden Laufzeit angehalten.")
        << c.name;

    // The second half repeats the case with the clock off, so only the pump can end it. The limit
    // is then set back, since the next case uses the same variable.
    limits.maxMilliseconds = 0;
    Host cancelled(limits);
    limits.maxMilliseconds = 100;
    const Clock::time_point start = Clock::now();
    // The pump returns true to go on; after 100 milliseconds it returns false, which cancels the
    // run.
    cancelled.box.SetPump([&] { return Clock::now() - start < std::chrono::milliseconds(100); },
                          1'000'000);
    worked = ThreadTime();
    EXPECT_FALSE(cancelled.run(c.source)) << c.name;
    EXPECT_LT(ThreadTime() - worked, soon) << c.name;
    // A cancel is told apart from a limit by its own flag.
    EXPECT_TRUE(cancelled.box.Cancelled()) << c.name << ": " << cancelled.box.Error();
  }
}

TEST(ScriptFile, ReadsOnlyPlainFilesOfTheFolder) {
  TempDir dir;
  std::filesystem::create_directory(dir / "Fachwahl");
  std::string folder = dir / "Fachwahl";
  std::ofstream(dir / "geheim.lua") << "LKAnzahl = 1";
  std::ofstream(folder + "/gut.lua") << "-- ok";
  std::ofstream(folder + "/gross.lua") << std::string(3000, '-');
  std::filesystem::create_directory(folder + "/ordner.lua");
  // Opening a pipe for reading normally waits for a writer, so a reader that did not guard against
  // it would hang here.
  ASSERT_EQ(::mkfifo((folder + "/fifo.lua").c_str(), 0600), 0);
  // Refused are names that lead out of the folder (".." or an absolute path), a name with a
  // backslash, things that are no plain file, and gross.lua, whose 3000 bytes exceed the 2048
  // allowed below.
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
    // A refusal carries a reason, so the caller has something to show.
    if (!c.ok) {
      EXPECT_FALSE(t.reason.empty()) << c.name;
    }
  }
}

TEST(ScriptFile, NonUtf8IsWindows1252AndTheBomGoes) {
  TempDir dir;
  // A lone 0xFC is not valid UTF-8, which marks the file as Windows-1252, where it is ü. The
  // literal is split because a hex escape takes in all hex digits after it, and the f of "fung" is
  // one.
  std::ofstream(dir / "ansi.lua") << "ResultString = 'Pr\xfc" "fung'";
  // Left in the text, the three bytes of the mark would reach the compiler ahead of the first
  // name.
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
  // The script asks whether io and os exist before it uses them, so it runs to its end without
  // them and the run succeeds.
  std::ofstream(dir / "s.lua") << R"(
    local f = io and io.open and io.open('neu.txt', 'w')
    if os then os.remove('s.lua') end
    LKAnzahl = 1
  )";
  std::string cwd = std::filesystem::current_path().string();
  // The script uses relative names, so the temporary folder becomes the working folder and a file
  // written or removed would show in it.
  std::filesystem::current_path(dir.path());
  Host h;
  ScriptFileText t = ReadScriptFile(dir.path(), "s.lua", 4096);
  bool ok = h.run(t.text);
  // The old folder is restored before the checks and before the temporary one is cleared away.
  std::filesystem::current_path(cwd);
  EXPECT_TRUE(ok) << h.box.Error();
  int files = 0;
  for (auto& e : std::filesystem::directory_iterator(dir.path())) (void)e, ++files;
  // Only s.lua may be there: a file written by the script would make it two, its removal none.
  EXPECT_EQ(files, 1);
}

}  // namespace
}  // namespace tessera
