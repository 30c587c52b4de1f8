// Wildcard matching for file and name filters: "*" any run of characters, "?" exactly one.
// Texts are UTF-8; positions count characters, 1-based.
#pragma once

#include <string>

namespace tessera {

bool MatchWildcard(const std::string& text, const std::string& pattern, bool ignoreCase);
// The first position where the pattern fits the text, "?" fitting any character; 0 when none.
int PosWildcard(const std::string& pattern, const std::string& text);
// The position of the first "*" (0 when none); when there is one, s is cut to the part before.
int CutAtAsterisk(std::string& s);

}  // namespace tessera
