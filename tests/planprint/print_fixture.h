// A print job on a fake office printer (A4, 600 dpi) with the fixed text measurer and
// scripted user services; helpers to read the recorded pages.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "foundation/core/userservices.h"
#include "planprint/lumenfakeprinter.h"
#include "planprint/lumeninterface.h"

namespace tessera {

class PrintTest : public ::testing::Test {
 protected:
  PrintTest() : printer(TFakePrinterSystem::Office()) {
    oldServices_ = InstallUserServices(&ui);
    oldMeasurer_ = InstallTextMeasurer(nullptr);
  }
  ~PrintTest() override {
    InstallUserServices(oldServices_);
    InstallTextMeasurer(oldMeasurer_);
  }

  static std::vector<const TlumenPageOp*> OpsOf(const TlumenPage& page, TlumenOpKind kind) {
    std::vector<const TlumenPageOp*> out;
    for (const TlumenPageOp& op : page.Ops)
      if (op.Kind == kind) out.push_back(&op);
    return out;
  }
  static const TlumenPageOp* TextOp(const TlumenPage& page, const std::string& text) {
    for (const TlumenPageOp& op : page.Ops)
      if (op.Kind == TlumenOpKind::Text && op.Text == text) return &op;
    return nullptr;
  }
  static bool HasText(const TlumenPage& page, const std::string& text) {
    return TextOp(page, text) != nullptr;
  }

  ScopedFakePrinter printer;
  ScriptedUserServices ui;

 private:
  UserServices* oldServices_ = nullptr;
  const TlumenTextMeasurer* oldMeasurer_ = nullptr;
};

}  // namespace tessera
