// The fuzz targets: each feeds one reader with arbitrary bytes. A reader may refuse bad input
// with one of the project's errors; a crash, a hang, a sanitizer report or any other
// exception is a fault. The same entry points replay kept inputs in the normal tests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tessera::fuzz {

using Bytes = std::vector<uint8_t>;
// Receives the seeds of a target, as the project's writers make them.
using SeedSink = std::function<void(const std::string& name, const Bytes& bytes)>;

struct Target {
  const char* Name;
  // True when the reader took the input without an error.
  bool (*Run)(const uint8_t* data, size_t size);
  void (*Seeds)(const SeedSink& sink);
};

std::span<const Target> Targets();
const Target* FindTarget(std::string_view name);

}  // namespace tessera::fuzz
