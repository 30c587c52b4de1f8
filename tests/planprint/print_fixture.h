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

// One page of a table as its drawing operations show it: the heading above it (empty when the
// rows stand under none), the lines between heading and caption row, and the rows, the caption
// row first, each cell the text right of a column line ("" when nothing is drawn there).
struct PrintedTablePage {
  int page = 0;
  std::string heading;
  std::vector<std::string> lines;
  std::vector<std::vector<std::string>> rows;
};

// The tables of the pages in order; headings are the texts drawn in the given font size.
inline std::vector<PrintedTablePage> ReadTablePages(const TlumenMetafiles& pages,
                                                    int headingSize) {
  std::vector<PrintedTablePage> out;
  for (int p = 0; p < pages.GetCount(); ++p) {
    PrintedTablePage* current = nullptr;
    for (const TlumenPageOp& op : pages.Get(p)->Ops) {
      if (op.Kind == TlumenOpKind::Text && op.Layout.FontSize == headingSize) {
        current = &out.emplace_back(PrintedTablePage{p, op.Text, {}, {}});
      } else if (op.Kind == TlumenOpKind::Frame) {
        if (!current) current = &out.emplace_back(PrintedTablePage{p, "", {}, {}});
        current->rows.emplace_back();
      } else if (!current) {
        continue;  // the page's header and footer
      } else if (op.Kind == TlumenOpKind::Line && !current->rows.empty()) {
        current->rows.back().emplace_back();
      } else if (op.Kind == TlumenOpKind::Text && current->rows.empty()) {
        current->lines.push_back(op.Text);
      } else if (op.Kind == TlumenOpKind::Text && !current->rows.back().empty()) {
        current->rows.back().back() += op.Text;
      }
    }
  }
  return out;
}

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
