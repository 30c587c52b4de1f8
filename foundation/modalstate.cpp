#include "foundation/modalstate.h"

#include <atomic>

namespace tessera {

namespace {
std::atomic<int> depth{0};
}

ModalScope::ModalScope() { ++depth; }
ModalScope::~ModalScope() { --depth; }

bool modalStepActive() { return depth.load() > 0; }

}  // namespace tessera
