// Reading a whole file into memory: the one reader of every unit that loads a file at once.
#pragma once

#include <string>

namespace tessera {

// Reads every byte of the file into `content`. Returns 0, or the errno of the step that failed
// (ENOENT for a missing file); `content` is then unspecified.
int ReadFileContents(const std::string& fileName, std::string& content);

}  // namespace tessera
