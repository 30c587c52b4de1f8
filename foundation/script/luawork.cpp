// The library functions of Lua 5.4 that can work long inside C, with their work reported:
// rep, insert, remove, move and sort are Lua's own (lstrlib.c, ltablib.c) with their loops and
// comparisons metered, and the functions whose work is about the size of what they return or
// of what they scan are Lua's own, charged at each call.
// Semantics and messages are Lua's.
/******************************************************************************
* Copyright (C) 1994-2022 Lua.org, PUC-Rio.
*
* Permission is hereby granted, free of charge, to any person obtaining
* a copy of this software and associated documentation files (the
* "Software"), to deal in the Software without restriction, including
* without limitation the rights to use, copy, modify, merge, publish,
* distribute, sublicense, and/or sell copies of the Software, and to
* permit persons to whom the Software is furnished to do so, subject to
* the following conditions:
*
* The above copyright notice and this permission notice shall be
* included in all copies or substantial portions of the Software.
*
* THE SOFTWARE IS PROVIDED "AS IS", WITHOUT WARRANTY OF ANY KIND,
* EXPRESS OR IMPLIED, INCLUDING BUT NOT LIMITED TO THE WARRANTIES OF
* MERCHANTABILITY, FITNESS FOR A PARTICULAR PURPOSE AND NONINFRINGEMENT.
* IN NO EVENT SHALL THE AUTHORS OR COPYRIGHT HOLDERS BE LIABLE FOR ANY
* CLAIM, DAMAGES OR OTHER LIABILITY, WHETHER IN AN ACTION OF CONTRACT,
* TORT OR OTHERWISE, ARISING FROM, OUT OF OR IN CONNECTION WITH THE
* SOFTWARE OR THE USE OR OTHER DEALINGS IN THE SOFTWARE.
******************************************************************************/
#include "foundation/script/luawork.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <ctime>
#include <utility>

#include <lua.hpp>

namespace tessera::luawork {

namespace {

// Bytes copied, converted or scanned per unit of work.
constexpr size_t BytesPerUnit = 16;
// Elements a loop moves before it reports them.
constexpr size_t Batch = 1024;
// What a comparison of the sort costs.
constexpr size_t CompareUnits = 2;
// The longest string the string library makes.
constexpr size_t MaxSize = sizeof(size_t) < sizeof(int) ? ~size_t(0) : size_t(INT_MAX);

// Own functions keep the hook as their first upvalue; wrappers keep Lua's function first and
// the hook second.
WorkHook ownHook(lua_State* L) {
  return reinterpret_cast<WorkHook>(lua_touserdata(L, lua_upvalueindex(1)));
}
WorkHook wrapperHook(lua_State* L) {
  return reinterpret_cast<WorkHook>(lua_touserdata(L, lua_upvalueindex(2)));
}
lua_CFunction original(lua_State* L) { return lua_tocfunction(L, lua_upvalueindex(1)); }

// The work of a loop, reported in batches. Trivially destructible: a stop unwinds past it.
struct Meter {
  lua_State* L;
  WorkHook hook;
  size_t pending = 0;
  void add(size_t units) {
    pending += units;
    if (pending >= Batch) flush();
  }
  void flush() {
    size_t n = pending;
    pending = 0;
    if (n) hook(L, n);
  }
};

size_t stringUnits(lua_State* L, int from, int to) {
  size_t units = 0;
  for (int i = from; i <= to; ++i)
    if (lua_type(L, i) == LUA_TSTRING) units += lua_rawlen(L, i) / BytesPerUnit;
  return units;
}

// Lua's function, charged by what it returned.
int chargedByResults(lua_State* L) {
  int n = original(L)(L);
  int top = lua_gettop(L);
  wrapperHook(L)(L, 1 + static_cast<size_t>(n) + stringUnits(L, top - n + 1, top));
  return n;
}

// Lua's function, charged before it scans its arguments.
int chargedByArguments(lua_State* L) {
  int top = lua_gettop(L);
  wrapperHook(L)(L, 1 + static_cast<size_t>(top) + stringUnits(L, 1, top));
  return original(L)(L);
}

int strRep(lua_State* L) {
  size_t l, lsep;
  const char* s = luaL_checklstring(L, 1, &l);
  lua_Integer n = luaL_checkinteger(L, 2);
  const char* sep = luaL_optlstring(L, 3, "", &lsep);
  // Lua would copy nothing n times: for ever, for a large n.
  if (n <= 0 || l + lsep == 0) {
    lua_pushliteral(L, "");
    return 1;
  }
  if (l + lsep < l || l + lsep > MaxSize / static_cast<size_t>(n))
    return luaL_error(L, "resulting string too large");
  const size_t unit = l + lsep;
  const size_t total = static_cast<size_t>(n) * l + static_cast<size_t>(n - 1) * lsep;
  // The first n - 1 copies, each followed by the separator: one, then what is there copied
  // again, a few large copies in place of n small ones.
  const size_t repeated = total - l;
  luaL_Buffer b;
  char* p = luaL_buffinitsize(L, &b, total);
  if (repeated > 0) {
    std::memcpy(p, s, l);
    std::memcpy(p + l, sep, lsep);
    WorkHook hook = ownHook(L);
    for (size_t done = unit; done < repeated;) {
      size_t chunk = std::min(done, repeated - done);
      std::memcpy(p + done, p, chunk);
      done += chunk;
      hook(L, 1 + chunk / BytesPerUnit);
    }
  }
  std::memcpy(p + repeated, s, l);
  luaL_pushresultsize(&b, total);
  return 1;
}

constexpr int TabR = 1, TabW = 2, TabL = 4;

bool checkField(lua_State* L, const char* key, int n) {
  lua_pushstring(L, key);
  return lua_rawget(L, -n) != LUA_TNIL;
}

// A table, or an object whose metatable gives what the function needs.
void checkTab(lua_State* L, int arg, int what) {
  if (lua_type(L, arg) != LUA_TTABLE) {
    int n = 1;
    if (lua_getmetatable(L, arg) && (!(what & TabR) || checkField(L, "__index", ++n)) &&
        (!(what & TabW) || checkField(L, "__newindex", ++n)) &&
        (!(what & TabL) || checkField(L, "__len", ++n))) {
      lua_pop(L, n);
    } else {
      luaL_checktype(L, arg, LUA_TTABLE);
    }
  }
}

lua_Integer auxGetn(lua_State* L, int arg, int what) {
  checkTab(L, arg, what | TabL);
  return luaL_len(L, arg);
}

int tinsert(lua_State* L) {
  lua_Integer e = auxGetn(L, 1, TabR | TabW);
  e = luaL_intop(+, e, 1);  // first empty element
  lua_Integer pos;
  switch (lua_gettop(L)) {
    case 2:
      pos = e;
      break;
    case 3: {
      pos = luaL_checkinteger(L, 2);
      luaL_argcheck(L, static_cast<lua_Unsigned>(pos) - 1u < static_cast<lua_Unsigned>(e), 2,
                    "position out of bounds");
      Meter meter{L, ownHook(L)};
      for (lua_Integer i = e; i > pos; i--) {
        lua_geti(L, 1, i - 1);
        lua_seti(L, 1, i);
        meter.add(1);
      }
      meter.flush();
      break;
    }
    default:
      return luaL_error(L, "wrong number of arguments to 'insert'");
  }
  lua_seti(L, 1, pos);
  return 0;
}

int tremove(lua_State* L) {
  lua_Integer size = auxGetn(L, 1, TabR | TabW);
  lua_Integer pos = luaL_optinteger(L, 2, size);
  if (pos != size)
    luaL_argcheck(L, static_cast<lua_Unsigned>(pos) - 1u <= static_cast<lua_Unsigned>(size), 1,
                  "position out of bounds");  // Lua's own argument number
  lua_geti(L, 1, pos);
  Meter meter{L, ownHook(L)};
  for (; pos < size; pos++) {
    lua_geti(L, 1, pos + 1);
    lua_seti(L, 1, pos);
    meter.add(1);
  }
  meter.flush();
  lua_pushnil(L);
  lua_seti(L, 1, pos);
  return 1;
}

int tmove(lua_State* L) {
  lua_Integer f = luaL_checkinteger(L, 2);
  lua_Integer e = luaL_checkinteger(L, 3);
  lua_Integer t = luaL_checkinteger(L, 4);
  int tt = !lua_isnoneornil(L, 5) ? 5 : 1;  // destination table
  checkTab(L, 1, TabR);
  checkTab(L, tt, TabW);
  if (e >= f) {
    luaL_argcheck(L, f > 0 || e < LUA_MAXINTEGER + f, 3, "too many elements to move");
    lua_Integer n = e - f + 1;
    luaL_argcheck(L, t <= LUA_MAXINTEGER - n + 1, 4, "destination wrap around");
    Meter meter{L, ownHook(L)};
    if (t > e || t <= f || (tt != 1 && !lua_compare(L, 1, tt, LUA_OPEQ))) {
      for (lua_Integer i = 0; i < n; i++) {
        lua_geti(L, 1, f + i);
        lua_seti(L, tt, t + i);
        meter.add(1);
      }
    } else {
      for (lua_Integer i = n - 1; i >= 0; i--) {
        lua_geti(L, 1, f + i);
        lua_seti(L, tt, t + i);
        meter.add(1);
      }
    }
    meter.flush();
  }
  lua_pushvalue(L, tt);
  return 1;
}

// Intervals longer than this take a pivot at random once their partitions come out uneven.
constexpr unsigned RanLimit = 100;

bool sortLess(lua_State* L, Meter& meter, int a, int b) {
  meter.add(CompareUnits);
  if (lua_isnil(L, 2)) return lua_compare(L, a, b, LUA_OPLT);
  lua_pushvalue(L, 2);
  lua_pushvalue(L, a - 1);  // -1 for the function
  lua_pushvalue(L, b - 2);  // -2 for the function and a
  lua_call(L, 2, 1);
  bool less = lua_toboolean(L, -1);
  lua_pop(L, 1);
  return less;
}

void set2(lua_State* L, unsigned i, unsigned j) {
  lua_seti(L, 1, i);
  lua_seti(L, 1, j);
}

// The pivot P is at up - 1 and on the stack; a[lo .. i] <= P <= a[j .. up].
unsigned partition(lua_State* L, Meter& meter, unsigned lo, unsigned up) {
  unsigned i = lo, j = up - 1;
  for (;;) {
    while (lua_geti(L, 1, ++i), sortLess(L, meter, -1, -2)) {
      if (i == up - 1) luaL_error(L, "invalid order function for sorting");
      lua_pop(L, 1);
    }
    while (lua_geti(L, 1, --j), sortLess(L, meter, -3, -1)) {
      if (j < i) luaL_error(L, "invalid order function for sorting");
      lua_pop(L, 1);
    }
    if (j < i) {
      lua_pop(L, 1);
      set2(L, up - 1, i);
      return i;
    }
    set2(L, i, j);
  }
}

unsigned choosePivot(unsigned lo, unsigned up, unsigned rnd) {
  unsigned r4 = (up - lo) / 4;
  return rnd % (r4 * 2) + (lo + r4);
}

unsigned randomPivot() {
  return static_cast<unsigned>(std::clock()) + static_cast<unsigned>(std::time(nullptr));
}

void auxsort(lua_State* L, Meter& meter, unsigned lo, unsigned up, unsigned rnd) {
  while (lo < up) {  // the loop is the tail call of the longer interval
    lua_geti(L, 1, lo);
    lua_geti(L, 1, up);
    if (sortLess(L, meter, -1, -2))
      set2(L, lo, up);
    else
      lua_pop(L, 2);
    if (up - lo == 1) break;
    unsigned p = up - lo < RanLimit || rnd == 0 ? (lo + up) / 2 : choosePivot(lo, up, rnd);
    lua_geti(L, 1, p);
    lua_geti(L, 1, lo);
    if (sortLess(L, meter, -2, -1)) {
      set2(L, p, lo);
    } else {
      lua_pop(L, 1);
      lua_geti(L, 1, up);
      if (sortLess(L, meter, -1, -2))
        set2(L, p, up);
      else
        lua_pop(L, 2);
    }
    if (up - lo == 2) break;
    lua_geti(L, 1, p);  // the median is the pivot
    lua_pushvalue(L, -1);
    lua_geti(L, 1, up - 1);
    set2(L, p, up - 1);
    p = partition(L, meter, lo, up);
    unsigned n;
    if (p - lo < up - p) {
      auxsort(L, meter, lo, p - 1, rnd);
      n = p - lo;
      lo = p + 1;
    } else {
      auxsort(L, meter, p + 1, up, rnd);
      n = up - p;
      up = p - 1;
    }
    if ((up - lo) / 128 > n) rnd = randomPivot();
  }
}

int tsort(lua_State* L) {
  lua_Integer n = auxGetn(L, 1, TabR | TabW);
  if (n > 1) {
    luaL_argcheck(L, n < INT_MAX, 1, "array too big");
    if (!lua_isnoneornil(L, 2)) luaL_checktype(L, 2, LUA_TFUNCTION);
    lua_settop(L, 2);
    Meter meter{L, ownHook(L)};
    auxsort(L, meter, 1, static_cast<unsigned>(n), 0);
    meter.flush();
  }
  return 0;
}

void setOwn(lua_State* L, int lib, const char* name, lua_CFunction f, WorkHook hook) {
  lua_pushlightuserdata(L, reinterpret_cast<void*>(hook));
  lua_pushcclosure(L, f, 1);
  lua_setfield(L, lib, name);
}

void wrap(lua_State* L, int lib, const char* name, lua_CFunction wrapper, WorkHook hook) {
  lua_getfield(L, lib, name);
  lua_pushlightuserdata(L, reinterpret_cast<void*>(hook));
  lua_pushcclosure(L, wrapper, 2);
  lua_setfield(L, lib, name);
}

}  // namespace

void Install(lua_State* L, int stringLib, int tableLib, int utf8Lib, int baseNames,
             WorkHook hook) {
  stringLib = lua_absindex(L, stringLib);
  tableLib = lua_absindex(L, tableLib);
  utf8Lib = lua_absindex(L, utf8Lib);
  baseNames = lua_absindex(L, baseNames);
  setOwn(L, stringLib, "rep", strRep, hook);
  setOwn(L, tableLib, "insert", tinsert, hook);
  setOwn(L, tableLib, "remove", tremove, hook);
  setOwn(L, tableLib, "move", tmove, hook);
  setOwn(L, tableLib, "sort", tsort, hook);
  const std::pair<int, const char*> byResults[] = {
      {stringLib, "byte"},    {stringLib, "char"},   {stringLib, "format"},
      {stringLib, "lower"},   {stringLib, "upper"},  {stringLib, "reverse"},
      {stringLib, "sub"},     {stringLib, "pack"},   {stringLib, "unpack"},
      {tableLib, "concat"},   {tableLib, "unpack"},  {utf8Lib, "char"},
      {utf8Lib, "codepoint"}, {baseNames, "select"}};
  for (const auto& [lib, name] : byResults) wrap(L, lib, name, chargedByResults, hook);
  const std::pair<int, const char*> byArguments[] = {
      {utf8Lib, "len"}, {utf8Lib, "offset"}, {tableLib, "pack"}, {baseNames, "tonumber"}};
  for (const auto& [lib, name] : byArguments) wrap(L, lib, name, chargedByArguments, hook);
}

}  // namespace tessera::luawork
