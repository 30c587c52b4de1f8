/*
 * Builds a frameless modal box around a picture that is drawn in code. The constructor lays out
 * the picture, the version, the part name and the button; the picture's events pass through the
 * box's event filter, so that a click on it ends the dialog with the same result as the button.
 * The version text is set on construction and again whenever the box is shown.
 */
#include "foundation/ui/infowindow.h"

#include <QDialogButtonBox>
#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "foundation/core/version.h"
#include "foundation/ui/contexthelp.h"
#include "foundation/ui/drawgradient.h"
#include "foundation/ui/modal.h"

namespace tessera {

namespace {

QPixmap picture(const QString& partName) {
  QImage img(360, 150, QImage::Format_RGB32);
  QPainter p(&img);
  DrawGradient(p, img.rect(), RGB(40, 70, 140), RGB(200, 215, 240), 9, 0, 0);
  p.setPen(Qt::white);
  QFont f("DejaVu Sans", 26, QFont::Bold);
  p.setFont(f);
  p.drawText(QRect(20, 20, 320, 60), Qt::AlignLeft | Qt::AlignVCenter, msg::Produktname);
  f.setPointSize(16);
  f.setBold(false);
  p.setFont(f);
  p.drawText(QRect(22, 80, 320, 40), Qt::AlignLeft | Qt::AlignVCenter, partName);
  return QPixmap::fromImage(img);
}

}  // namespace

TInfoWindow::TInfoWindow(QWidget* parent, const QString& partName) : QDialog(parent) {
  setObjectName("InfoWindow");
  setWindowTitle("Programminfo");
  setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
  setCursor(Qt::PointingHandCursor);
  image_ = new QLabel(this);
  image_->setPixmap(picture(partName));
  // QLabel has no click signal, so the box watches the label's events itself.
  image_->installEventFilter(this);
  lblVersion_ = new QLabel(this);
  lblVersion_->setObjectName("lblVersion");
  auto* part = new QLabel(partName, this);
  // A box without a title bar needs a button to close it, beside Esc and the click on the picture.
  auto* buttons = new QDialogButtonBox(this);
  btnOK = buttons->addButton("OK", QDialogButtonBox::AcceptRole);
  btnOK->setObjectName("btnOK");
  btnOK->setDefault(true);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(image_);
  layout->addWidget(lblVersion_);
  layout->addWidget(part);
  layout->addWidget(buttons);
  ui::setHelpContext(this, HilfeProgramminfo);
  UpdateVersion();
}

QString TInfoWindow::VersionText() const { return lblVersion_->text(); }

void TInfoWindow::UpdateVersion() {
  // The build's own version: an installation key could name another one, or none at all.
  lblVersion_->setText(QString("Version %1").arg(QString::fromLatin1(ProjectVersion)));
}

void TInfoWindow::showEvent(QShowEvent* e) {
  UpdateVersion();
  // Puts middle on middle: with the parent window's centre at (500, 400) and a box of 400 x 300,
  // rect().center() is (199, 149) and the box moves to (301, 251).
  if (parentWidget())
    move(parentWidget()->window()->geometry().center() - rect().center());
  QDialog::showEvent(e);
}

bool TInfoWindow::eventFilter(QObject* watched, QEvent* e) {
  // True keeps the release from the label, as the dialog is already closing.
  if (watched == image_ && e->type() == QEvent::MouseButtonRelease) {
    accept();
    return true;
  }
  return QDialog::eventFilter(watched, e);
}

void ShowInfoWindow(QWidget* parent, const QString& partName) {
  TInfoWindow box(parent, partName);
  ui::runModal(box);
}

}  // namespace tessera
