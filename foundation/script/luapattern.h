// Lua's pattern functions string.find, match, gmatch and gsub, with a matcher that reports
// its steps: Lua's own run inside C, out of reach of the count hook, and a pathological
// pattern on a long text would run for hours.
#pragma once

#include <cstddef>

struct lua_State;

namespace tessera::luapattern {

// Receives the steps of the matcher in batches of a few thousand, and at the end of every
// call the rest; raises a Lua error to stop the match.
using StepHook = void (*)(lua_State* L, size_t steps);

// Replaces find, match, gmatch and gsub in the string library table at `index`.
void Install(lua_State* L, int index, StepHook hook);

}  // namespace tessera::luapattern
