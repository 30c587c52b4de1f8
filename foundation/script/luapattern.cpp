// The pattern matching of Lua 5.4's string library (lstrlib.c), with every step of the matcher
// reported to a hook so that the sandbox's limits hold inside a match too. Semantics and
// messages are Lua's own.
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
#include "foundation/script/luapattern.h"

#include <cctype>
#include <cstddef>
#include <cstring>

#include <lua.hpp>

namespace tessera::luapattern {
namespace {

// Errors leave through longjmp: nothing here may own anything with a destructor.

constexpr int MaxCalls = 200;  // depth of the matcher's recursion
constexpr int MaxCaptures = 32;
constexpr int CapUnfinished = -1;
constexpr int CapPosition = -2;
constexpr char Esc = '%';
constexpr const char* Specials = "^$*+?.([%-";
// Steps are handed to the hook in batches of this many.
constexpr size_t StepBatch = 4096;
// A comparison of this many bytes counts as one step.
constexpr size_t CompareBytesPerStep = 64;

struct MatchState {
  const char* srcInit;
  const char* srcEnd;
  const char* pEnd;
  lua_State* L;
  StepHook hook;
  size_t steps;
  int matchdepth;
  unsigned char level;
  struct {
    const char* init;
    ptrdiff_t len;
  } capture[MaxCaptures];
};

inline int uchar(char c) { return static_cast<unsigned char>(c); }

inline void step(MatchState* ms, size_t n = 1) {
  ms->steps += n;
  if (ms->steps >= StepBatch) {
    size_t all = ms->steps;
    ms->steps = 0;
    ms->hook(ms->L, all);
  }
}

// The rest of the steps, at the end of a call.
inline void flushSteps(MatchState* ms) {
  size_t n = ms->steps;
  ms->steps = 0;
  if (n) ms->hook(ms->L, n);
}

const char* match(MatchState* ms, const char* s, const char* p);

int checkCapture(MatchState* ms, int l) {
  l -= '1';
  if (l < 0 || l >= ms->level || ms->capture[l].len == CapUnfinished)
    return luaL_error(ms->L, "invalid capture index %%%d", l + 1);
  return l;
}

int captureToClose(MatchState* ms) {
  int level = ms->level;
  for (level--; level >= 0; level--)
    if (ms->capture[level].len == CapUnfinished) return level;
  return luaL_error(ms->L, "invalid pattern capture");
}

const char* classEnd(MatchState* ms, const char* p) {
  switch (*p++) {
    case Esc:
      if (p == ms->pEnd) luaL_error(ms->L, "malformed pattern (ends with '%%')");
      return p + 1;
    case '[':
      if (*p == '^') p++;
      do {  // look for a ']'
        if (p == ms->pEnd) luaL_error(ms->L, "malformed pattern (missing ']')");
        if (*(p++) == Esc && p < ms->pEnd) p++;  // skip escapes (e.g. '%]')
      } while (*p != ']');
      return p + 1;
    default:
      return p;
  }
}

bool matchClass(int c, int cl) {
  int res;
  switch (std::tolower(cl)) {
    case 'a': res = std::isalpha(c); break;
    case 'c': res = std::iscntrl(c); break;
    case 'd': res = std::isdigit(c); break;
    case 'g': res = std::isgraph(c); break;
    case 'l': res = std::islower(c); break;
    case 'p': res = std::ispunct(c); break;
    case 's': res = std::isspace(c); break;
    case 'u': res = std::isupper(c); break;
    case 'w': res = std::isalnum(c); break;
    case 'x': res = std::isxdigit(c); break;
    default: return cl == c;
  }
  if (std::isupper(cl)) return !res;
  return res != 0;
}

bool matchBracketClass(int c, const char* p, const char* ec) {
  bool sig = true;
  if (*(p + 1) == '^') {
    sig = false;
    p++;  // skip the '^'
  }
  while (++p < ec) {
    if (*p == Esc) {
      p++;
      if (matchClass(c, uchar(*p))) return sig;
    } else if (*(p + 1) == '-' && p + 2 < ec) {
      p += 2;
      if (uchar(*(p - 2)) <= c && c <= uchar(*p)) return sig;
    } else if (uchar(*p) == c) {
      return sig;
    }
  }
  return !sig;
}

bool singleMatch(MatchState* ms, const char* s, const char* p, const char* ep) {
  if (s >= ms->srcEnd) return false;
  int c = uchar(*s);
  switch (*p) {
    case '.': return true;  // matches any char
    case Esc: return matchClass(c, uchar(*(p + 1)));
    case '[': return matchBracketClass(c, p, ep - 1);
    default: return uchar(*p) == c;
  }
}

const char* matchBalance(MatchState* ms, const char* s, const char* p) {
  if (p >= ms->pEnd - 1) luaL_error(ms->L, "malformed pattern (missing arguments to '%%b')");
  if (*s != *p) return nullptr;
  int b = *p;
  int e = *(p + 1);
  int cont = 1;
  while (++s < ms->srcEnd) {
    step(ms);
    if (*s == e) {
      if (--cont == 0) return s + 1;
    } else if (*s == b) {
      cont++;
    }
  }
  return nullptr;  // string ends out of balance
}

const char* maxExpand(MatchState* ms, const char* s, const char* p, const char* ep) {
  ptrdiff_t i = 0;  // counts maximum expand for item
  while (singleMatch(ms, s + i, p, ep)) {
    step(ms);
    i++;
  }
  // keeps trying to match with the maximum repetitions
  while (i >= 0) {
    const char* res = match(ms, s + i, ep + 1);
    if (res) return res;
    i--;  // else didn't match; reduce 1 repetition to try again
  }
  return nullptr;
}

const char* minExpand(MatchState* ms, const char* s, const char* p, const char* ep) {
  for (;;) {
    const char* res = match(ms, s, ep + 1);
    if (res != nullptr) return res;
    if (singleMatch(ms, s, p, ep))
      s++;  // try with one more repetition
    else
      return nullptr;
  }
}

const char* startCapture(MatchState* ms, const char* s, const char* p, int what) {
  int level = ms->level;
  if (level >= MaxCaptures) luaL_error(ms->L, "too many captures");
  ms->capture[level].init = s;
  ms->capture[level].len = what;
  ms->level = static_cast<unsigned char>(level + 1);
  const char* res = match(ms, s, p);
  if (res == nullptr) ms->level--;  // undo capture
  return res;
}

const char* endCapture(MatchState* ms, const char* s, const char* p) {
  int l = captureToClose(ms);
  ms->capture[l].len = s - ms->capture[l].init;  // close capture
  const char* res = match(ms, s, p);
  if (res == nullptr) ms->capture[l].len = CapUnfinished;  // undo capture
  return res;
}

const char* matchCapture(MatchState* ms, const char* s, int l) {
  l = checkCapture(ms, l);
  size_t len = static_cast<size_t>(ms->capture[l].len);
  step(ms, len / CompareBytesPerStep);
  if (static_cast<size_t>(ms->srcEnd - s) >= len && std::memcmp(ms->capture[l].init, s, len) == 0)
    return s + len;
  return nullptr;
}

const char* match(MatchState* ms, const char* s, const char* p) {
  if (ms->matchdepth-- == 0) luaL_error(ms->L, "pattern too complex");
init:  // using goto to optimize tail recursion
  step(ms);
  if (p != ms->pEnd) {
    switch (*p) {
      case '(':  // start capture
        if (*(p + 1) == ')')  // position capture?
          s = startCapture(ms, s, p + 2, CapPosition);
        else
          s = startCapture(ms, s, p + 1, CapUnfinished);
        break;
      case ')':  // end capture
        s = endCapture(ms, s, p + 1);
        break;
      case '$':
        if (p + 1 != ms->pEnd)  // is the '$' the last char in pattern?
          goto dflt;
        s = (s == ms->srcEnd) ? s : nullptr;  // check end of string
        break;
      case Esc:  // escaped sequences not in the format class[*+?-]?
        switch (*(p + 1)) {
          case 'b':  // balanced string?
            s = matchBalance(ms, s, p + 2);
            if (s != nullptr) {
              p += 4;
              goto init;
            }
            break;
          case 'f': {  // frontier?
            p += 2;
            if (*p != '[') luaL_error(ms->L, "missing '[' after '%%f' in pattern");
            const char* ep = classEnd(ms, p);
            char previous = (s == ms->srcInit) ? '\0' : *(s - 1);
            if (!matchBracketClass(uchar(previous), p, ep - 1) &&
                matchBracketClass(uchar(*s), p, ep - 1)) {
              p = ep;
              goto init;
            }
            s = nullptr;  // match failed
            break;
          }
          case '0': case '1': case '2': case '3': case '4':
          case '5': case '6': case '7': case '8': case '9':  // capture results (%0-%9)?
            s = matchCapture(ms, s, uchar(*(p + 1)));
            if (s != nullptr) {
              p += 2;
              goto init;
            }
            break;
          default:
            goto dflt;
        }
        break;
      default:
      dflt: {  // pattern class plus optional suffix
        const char* ep = classEnd(ms, p);  // points to optional suffix
        if (!singleMatch(ms, s, p, ep)) {
          if (*ep == '*' || *ep == '?' || *ep == '-') {  // accept empty?
            p = ep + 1;
            goto init;
          }
          s = nullptr;  // fail
        } else {  // matched once
          switch (*ep) {
            case '?': {  // optional
              const char* res = match(ms, s + 1, ep + 1);
              if (res != nullptr) {
                s = res;
              } else {
                p = ep + 1;
                goto init;
              }
              break;
            }
            case '+':  // 1 or more repetitions
              s = maxExpand(ms, s + 1, p, ep);
              break;
            case '*':  // 0 or more repetitions
              s = maxExpand(ms, s, p, ep);
              break;
            case '-':  // 0 or more repetitions (minimum)
              s = minExpand(ms, s, p, ep);
              break;
            default:  // no suffix
              s++;
              p = ep;
              goto init;
          }
        }
        break;
      }
    }
  }
  ms->matchdepth++;
  return s;
}

const char* lmemfind(MatchState* ms, const char* s1, size_t l1, const char* s2, size_t l2) {
  if (l2 == 0) return s1;      // empty strings are everywhere
  if (l2 > l1) return nullptr;  // avoids a negative 'l1'
  const char* init;  // to search for a '*s2' inside 's1'
  l2--;              // 1st char will be checked by 'memchr'
  l1 = l1 - l2;      // 's2' cannot be found after that
  while (l1 > 0 && (init = static_cast<const char*>(std::memchr(s1, *s2, l1))) != nullptr) {
    step(ms, 1 + l2 / CompareBytesPerStep);
    init++;  // 1st char is already checked
    if (std::memcmp(init, s2 + 1, l2) == 0) return init - 1;
    l1 -= static_cast<size_t>(init - s1);  // correct 'l1' and 's1' to try again
    s1 = init;
  }
  return nullptr;  // not found
}

// The capture i, or the whole match when there are none; pushes a position capture.
ptrdiff_t getOneCapture(MatchState* ms, int i, const char* s, const char* e, const char** cap) {
  if (i >= ms->level) {
    if (i != 0) luaL_error(ms->L, "invalid capture index %%%d", i + 1);
    *cap = s;
    return e - s;
  }
  ptrdiff_t capl = ms->capture[i].len;
  *cap = ms->capture[i].init;
  if (capl == CapUnfinished)
    luaL_error(ms->L, "unfinished capture");
  else if (capl == CapPosition)
    lua_pushinteger(ms->L, (ms->capture[i].init - ms->srcInit) + 1);
  return capl;
}

void pushOneCapture(MatchState* ms, int i, const char* s, const char* e) {
  const char* cap;
  ptrdiff_t l = getOneCapture(ms, i, s, e, &cap);
  if (l != CapPosition) lua_pushlstring(ms->L, cap, static_cast<size_t>(l));
}

int pushCaptures(MatchState* ms, const char* s, const char* e) {
  int nlevels = (ms->level == 0 && s) ? 1 : ms->level;
  luaL_checkstack(ms->L, nlevels, "too many captures");
  for (int i = 0; i < nlevels; i++) pushOneCapture(ms, i, s, e);
  return nlevels;
}

bool noSpecials(const char* p, size_t l) {
  size_t upto = 0;
  do {
    if (std::strpbrk(p + upto, Specials)) return false;
    upto += std::strlen(p + upto) + 1;  // may have more after \0
  } while (upto <= l);
  return true;
}

void prepState(MatchState* ms, lua_State* L, StepHook hook, const char* s, size_t ls,
               const char* p, size_t lp) {
  ms->L = L;
  ms->hook = hook;
  ms->steps = 0;
  ms->matchdepth = MaxCalls;
  ms->srcInit = s;
  ms->srcEnd = s + ls;
  ms->pEnd = p + lp;
}

// A match stopped by an error leaves its depth behind; gmatch's next call starts afresh.
void reprepState(MatchState* ms) {
  ms->level = 0;
  ms->matchdepth = MaxCalls;
}

size_t posrelatI(lua_Integer pos, size_t len) {
  if (pos > 0) return static_cast<size_t>(pos);
  if (pos == 0) return 1;
  if (pos < -static_cast<lua_Integer>(len)) return 1;  // clip to 1
  return len + static_cast<size_t>(pos) + 1;
}

StepHook hookOf(lua_State* L) {
  return reinterpret_cast<StepHook>(lua_touserdata(L, lua_upvalueindex(1)));
}

int findAux(lua_State* L, bool find) {
  size_t ls, lp;
  const char* s = luaL_checklstring(L, 1, &ls);
  const char* p = luaL_checklstring(L, 2, &lp);
  size_t init = posrelatI(luaL_optinteger(L, 3, 1), ls) - 1;
  if (init > ls) {  // start after string's end?
    luaL_pushfail(L);
    return 1;
  }
  MatchState ms;
  // explicit request or no special characters?
  if (find && (lua_toboolean(L, 4) || noSpecials(p, lp))) {
    prepState(&ms, L, hookOf(L), s, ls, p, lp);
    const char* s2 = lmemfind(&ms, s + init, ls - init, p, lp);
    flushSteps(&ms);
    if (s2) {
      lua_pushinteger(L, (s2 - s) + 1);
      lua_pushinteger(L, static_cast<lua_Integer>((s2 - s) + lp));
      return 2;
    }
  } else {
    const char* s1 = s + init;
    bool anchor = (*p == '^');
    if (anchor) {
      p++;
      lp--;  // skip anchor character
    }
    prepState(&ms, L, hookOf(L), s, ls, p, lp);
    do {
      reprepState(&ms);
      if (const char* res = match(&ms, s1, p)) {
        flushSteps(&ms);
        if (find) {
          lua_pushinteger(L, (s1 - s) + 1);  // start
          lua_pushinteger(L, res - s);       // end
          return pushCaptures(&ms, nullptr, nullptr) + 2;
        }
        return pushCaptures(&ms, s1, res);
      }
    } while (s1++ < ms.srcEnd && !anchor);
    flushSteps(&ms);
  }
  luaL_pushfail(L);  // not found
  return 1;
}

int strFind(lua_State* L) { return findAux(L, true); }
int strMatch(lua_State* L) { return findAux(L, false); }

struct GMatchState {
  const char* src;        // current position
  const char* p;          // pattern
  const char* lastmatch;  // end of last match
  MatchState ms;
};

int gmatchAux(lua_State* L) {
  auto* gm = static_cast<GMatchState*>(lua_touserdata(L, lua_upvalueindex(3)));
  gm->ms.L = L;
  for (const char* src = gm->src; src <= gm->ms.srcEnd; src++) {
    reprepState(&gm->ms);
    const char* e = match(&gm->ms, src, gm->p);
    if (e != nullptr && e != gm->lastmatch) {
      flushSteps(&gm->ms);
      gm->src = gm->lastmatch = e;
      return pushCaptures(&gm->ms, src, e);
    }
  }
  flushSteps(&gm->ms);
  return 0;  // not found
}

int gmatch(lua_State* L) {
  size_t ls, lp;
  const char* s = luaL_checklstring(L, 1, &ls);
  const char* p = luaL_checklstring(L, 2, &lp);
  size_t init = posrelatI(luaL_optinteger(L, 3, 1), ls) - 1;
  StepHook hook = hookOf(L);
  lua_settop(L, 2);  // keep strings on closure to avoid being collected
  auto* gm = static_cast<GMatchState*>(lua_newuserdatauv(L, sizeof(GMatchState), 0));
  if (init > ls) init = ls + 1;  // start after string's end
  prepState(&gm->ms, L, hook, s, ls, p, lp);
  gm->src = s + init;
  gm->p = p;
  gm->lastmatch = nullptr;
  lua_pushcclosure(L, gmatchAux, 3);
  return 1;
}

void addString(MatchState* ms, luaL_Buffer* b, const char* s, const char* e) {
  size_t l;
  lua_State* L = ms->L;
  const char* news = lua_tolstring(L, 3, &l);
  const char* p;
  while ((p = static_cast<const char*>(std::memchr(news, Esc, l))) != nullptr) {
    luaL_addlstring(b, news, static_cast<size_t>(p - news));
    p++;  // skip ESC
    if (*p == Esc) {  // '%%'
      luaL_addchar(b, *p);
    } else if (*p == '0') {  // '%0'
      luaL_addlstring(b, s, static_cast<size_t>(e - s));
    } else if (std::isdigit(uchar(*p))) {  // '%n'
      const char* cap;
      ptrdiff_t resl = getOneCapture(ms, *p - '1', s, e, &cap);
      if (resl == CapPosition)
        luaL_addvalue(b);  // add position to accumulated result
      else
        luaL_addlstring(b, cap, static_cast<size_t>(resl));
    } else {
      luaL_error(L, "invalid use of '%c' in replacement string", Esc);
    }
    l -= static_cast<size_t>(p + 1 - news);
    news = p + 1;
  }
  luaL_addlstring(b, news, l);
}

// Adds the replacement of one match; false when the original text stays.
bool addValue(MatchState* ms, luaL_Buffer* b, const char* s, const char* e, int tr) {
  lua_State* L = ms->L;
  switch (tr) {
    case LUA_TFUNCTION: {
      lua_pushvalue(L, 3);
      int n = pushCaptures(ms, s, e);
      lua_call(L, n, 1);
      break;
    }
    case LUA_TTABLE:
      pushOneCapture(ms, 0, s, e);
      lua_gettable(L, 3);
      break;
    default:  // LUA_TNUMBER or LUA_TSTRING
      addString(ms, b, s, e);
      return true;
  }
  if (!lua_toboolean(L, -1)) {  // nil or false?
    lua_pop(L, 1);
    luaL_addlstring(b, s, static_cast<size_t>(e - s));  // keep original text
    return false;
  }
  if (!lua_isstring(L, -1))
    luaL_error(L, "invalid replacement value (a %s)", luaL_typename(L, -1));
  luaL_addvalue(b);  // add result to accumulator
  return true;
}

int strGsub(lua_State* L) {
  size_t srcl, lp;
  const char* src = luaL_checklstring(L, 1, &srcl);
  const char* p = luaL_checklstring(L, 2, &lp);
  const char* lastmatch = nullptr;
  int tr = lua_type(L, 3);
  lua_Integer maxS = luaL_optinteger(L, 4, static_cast<lua_Integer>(srcl) + 1);
  bool anchor = (*p == '^');
  lua_Integer n = 0;
  bool changed = false;
  MatchState ms;
  luaL_Buffer b;
  luaL_argexpected(L, tr == LUA_TNUMBER || tr == LUA_TSTRING || tr == LUA_TFUNCTION ||
                          tr == LUA_TTABLE,
                   3, "string/function/table");
  StepHook hook = hookOf(L);
  luaL_buffinit(L, &b);
  if (anchor) {
    p++;
    lp--;  // skip anchor character
  }
  prepState(&ms, L, hook, src, srcl, p, lp);
  while (n < maxS) {
    reprepState(&ms);
    const char* e = match(&ms, src, p);
    if (e != nullptr && e != lastmatch) {  // match?
      n++;
      changed = addValue(&ms, &b, src, e, tr) || changed;
      src = lastmatch = e;
    } else if (src < ms.srcEnd) {  // otherwise, skip one character
      luaL_addchar(&b, *src++);
    } else {
      break;  // end of subject
    }
    if (anchor) break;
  }
  flushSteps(&ms);
  if (!changed) {
    lua_pushvalue(L, 1);  // return original string
  } else {
    luaL_addlstring(&b, src, static_cast<size_t>(ms.srcEnd - src));
    luaL_pushresult(&b);
  }
  lua_pushinteger(L, n);  // number of substitutions
  return 2;
}

}  // namespace

void Install(lua_State* L, int index, StepHook hook) {
  index = lua_absindex(L, index);
  const luaL_Reg functions[] = {
      {"find", strFind}, {"match", strMatch}, {"gmatch", gmatch}, {"gsub", strGsub}};
  for (const luaL_Reg& f : functions) {
    lua_pushlightuserdata(L, reinterpret_cast<void*>(hook));
    lua_pushcclosure(L, f.func, 1);
    lua_setfield(L, index, f.name);
  }
}

}  // namespace tessera::luapattern
