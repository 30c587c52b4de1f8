// Lua 5.4's library functions that can work long inside C, where the count hook sees nothing
// of them: each reports its work, so that the limits of a run and a cancel hold there too.
#pragma once

#include <cstddef>

struct lua_State;

namespace tessera::luawork {

// Receives work in units of about one instruction; raises a Lua error to stop the call.
using WorkHook = void (*)(lua_State* L, size_t units);

// Replaces the long-working functions of the string, table and utf8 library tables and of the
// table of base names at the given indexes (the pattern functions are luapattern's).
void Install(lua_State* L, int stringLib, int tableLib, int utf8Lib, int baseNames,
             WorkHook hook);

}  // namespace tessera::luawork
