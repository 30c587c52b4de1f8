// Shows one recorded page scaled into the control, centred, with a shadow.
#pragma once

#include <QColor>
#include <QWidget>

#include "planprint/lumenmetafile.h"

namespace tessera {

class TlumenMetafileControl : public QWidget {
  Q_OBJECT
 public:
  explicit TlumenMetafileControl(QWidget* parent = nullptr);

  QColor BackgroundColor;
  int ShadowWidth = 5;
  QColor ShadowColor = Qt::black;

  const TlumenPage* Metafile() const { return page_; }
  // Another page replaces the shown one and repaints; nullptr shows the background only.
  void SetMetafile(const TlumenPage* page);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  const TlumenPage* page_ = nullptr;
};

}  // namespace tessera
