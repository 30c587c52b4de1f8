// Replacing a file so that a failure midway leaves the old one as it was.
#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>

namespace tessera {

// Writes the bytes to a temporary file beside the target, syncs it and renames it over the
// target. Returns 0, or the errno of the step that failed (the temporary file is removed then).
// beforeRename runs between writing and renaming (tests use it to simulate a crash there).
int ReplaceFileContents(const std::string& fileName, std::string_view bytes, mode_t mode = 0666,
                        void (*beforeRename)() = nullptr);

}  // namespace tessera
