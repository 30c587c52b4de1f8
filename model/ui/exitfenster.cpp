#include "model/ui/exitfenster.h"

#include <QApplication>
#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QStyle>
#include <algorithm>

#include "foundation/ui/qtuserservices.h"
#include "model/exitfenster.h"

namespace tessera {

TExitFenster::TExitFenster()
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
  setObjectName("ExitFenster");
  setWindowTitle("Tessera");
  setFixedSize(298, 52);
  // Tahoma 8 of the form, in the face installed here for it.
  QFont font("DejaVu Sans Condensed");
  font.setPixelSize(11);
  setFont(font);

  auto* panel = new QFrame(this);
  panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
  panel->setLineWidth(1);
  panel->setGeometry(rect());

  QIcon icon = QApplication::windowIcon();
  // A program without an icon of its own still shows a picture beside the text.
  if (icon.isNull()) icon = QApplication::style()->standardIcon(QStyle::SP_MessageBoxInformation);
  setWindowIcon(icon);
  Image = new QLabel(panel);
  Image->setGeometry(12, 8, 33, 37);
  Image->setAlignment(Qt::AlignCenter);
  Image->setPixmap(icon.pixmap(QSize(32, 32)));

  Label = new QLabel(QString::fromUtf8(ExitFensterText), panel);
  Label->setWordWrap(true);
  Label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  // The installed face is wider than the one the form was laid out for: when the text needs
  // a third line, the label grows and stays centred instead of cutting the text off.
  const int needed = Label->heightForWidth(184);
  if (needed <= 26)
    Label->setGeometry(56, 12, 184, 26);
  else
    Label->setGeometry(56, std::max(0, (height() - needed) / 2), 184, std::min(needed, height()));
}

void InstallExitFenster(ui::QtUserServices& services) {
  services.SetWaitForm(ExitFensterText, [] { return std::make_unique<TExitFenster>(); });
}

}  // namespace tessera
