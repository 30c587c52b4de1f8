// Replaces the modal runner for one test, so that no dialog ever runs a modal loop.
#pragma once

#include "foundation/ui/modal.h"

namespace tessera {

class ScopedModalRunner {
 public:
  explicit ScopedModalRunner(tessera::ui::ModalRunner runner)
      : old_(tessera::ui::setModalRunner(std::move(runner))) {}
  ~ScopedModalRunner() { tessera::ui::setModalRunner(std::move(old_)); }

 private:
  tessera::ui::ModalRunner old_;
};

}  // namespace tessera
