// The base of the course planner's child windows (the area-plan windows): a child window of
// the main window's area whose kind and identifier the window desktop records.
#pragma once

#include "gridcontrols/ui/mdivorfahre.h"

namespace tessera {

class TKursMDIFenster : public TMDIFenster {
  Q_OBJECT
 public:
  TKursMDIFenster(TMDIHost& host, uint8_t winType) : TMDIFenster(host, winType) {}
  TKursMDIFenster(TMDIHost& host, const std::string& desktopKey, const std::string& desktopSection,
                  uint8_t winType, const std::string& winID)
      : TMDIFenster(host, desktopKey, desktopSection, winType, winID) {}

  void SetFensterText(const QString& text) { SetWindowCaption(this, text); }
  QString FensterText() const { return windowTitle(); }

  void FormCloseQuery(bool& canClose) override { canClose = true; }
  void FormClose(TCloseAction& action) override { action = caFree; }
};

}  // namespace tessera
