// The master-data view of coursedesk: the master-data window narrowed to classes, teachers,
// rooms, subjects and subject combinations, shown in the main window's client panel, with
// its grid layouts in the registry.
#pragma once

#include "courseshell/ui/fensterstammdaten.h"

class QWidget;

namespace tessera::coursedesk {

inline constexpr const char* StammdatenCLayoutKey =
    "\\Software\\ORVANE SOFTWARE\\Tessera 5\\Fenster\\StammdatenC\\";

class TStammdatenCFenster : public TStammdatenFenster {
  Q_OBJECT
 public:
  TStammdatenCFenster(TAppFenster& app, QWidget* parent = nullptr);
  ~TStammdatenCFenster() override;

  void UpdateCommands() override;
  void Aktivieren() override;

 protected:
  std::string LayoutKey(TStammdatenArt art) const override;
  void NachPost(TStammdatenArt art) override;
};

// Shows the view in the main window's panel; nothing when a master-data window is open.
void ShowStammdatenFenster(TAppFenster& app, QWidget* container);

}  // namespace tessera::coursedesk
