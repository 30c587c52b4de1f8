/*
 * Asks the user for a file's password in a small modal dialog. AskPassword runs TPasswordDlg
 * through runModal and either returns the typed text or throws ENoPassword. The dialog keeps OK
 * disabled while the edit is empty, so an accepted prompt normally carries at least one character.
 */
#include "foundation/ui/passworddlg.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QProxyStyle>
#include <QPushButton>
#include <QVBoxLayout>

#include "foundation/ui/modal.h"

namespace tessera {

namespace {

// The edit shows '*' for every character, as the users know it.
class StarStyle : public QProxyStyle {
 public:
  // Only the password character is answered here; every other hint goes to the base style, so the
  // edit otherwise looks like the rest.
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* ret) const override {
    if (hint == SH_LineEdit_PasswordCharacter) return '*';
    return QProxyStyle::styleHint(hint, option, widget, ret);
  }
};

// Draws the key in a 48 by 48 coordinate system on a pixmap of 96 by 96 device pixels, which keeps
// it sharp on dense screens. The ratio is set before the painter starts, so that the coordinates
// below are the logical ones.
QPixmap keyPicture() {
  const qreal dpr = 2.0;
  QPixmap pm(QSize(48, 48) * dpr);
  pm.setDevicePixelRatio(dpr);
  // A new pixmap has undefined content, so it is cleared before drawing.
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  // Shifting the centre to the origin and back makes the key turn around its middle instead of the
  // top left corner.
  p.translate(24, 24);
  p.rotate(-40);
  p.translate(-24, -24);
  const QColor gold(0xd4, 0xa0, 0x17), edge(0x7a, 0x5a, 0x06);
  p.setPen(QPen(edge, 1.5));
  p.setBrush(gold);
  QPainterPath key;
  key.addEllipse(QRectF(4, 14, 20, 20));
  key.addRect(QRectF(22, 21, 22, 6));
  key.addRect(QRectF(36, 27, 4, 7));
  key.addRect(QRectF(29, 27, 4, 5));
  // Merging the parts first removes the edges where they overlap. The small circle comes after
  // that, so the path's odd-even filling leaves it open as the hole of the key.
  key = key.simplified();
  key.addEllipse(QRectF(9, 20, 8, 8));
  p.drawPath(key);
  return pm;
}

}  // namespace

TPasswordDlg::TPasswordDlg(QWidget* parent, const std::string& datei) : QDialog(parent) {
  setObjectName("PasswordDlg");
  setWindowTitle(QStringLiteral("Kennwort - Eingabe"));
  auto* picture = new QLabel(this);
  picture->setPixmap(keyPicture());
  picture->setAlignment(Qt::AlignTop);
  const QString text = datei.empty()
                           ? QStringLiteral("Die Datei ist kennwortgeschützt.")
                           : QStringLiteral("Die Datei \"%1\" ist kennwortgeschützt.")
                                 .arg(QString::fromStdString(datei));
  lblText = new QLabel(text + QStringLiteral(" Bitte geben Sie das korrekte Kennwort ein."), this);
  lblText->setWordWrap(true);
  edtPassword = new QLineEdit(this);
  edtPassword->setObjectName("edtPassword");
  auto* style = new StarStyle;
  // setStyle does not take ownership; as a child of the edit the style is deleted with it.
  style->setParent(edtPassword);
  edtPassword->setStyle(style);
  edtPassword->setEchoMode(QLineEdit::Password);
  edtPassword->setMaxLength(MaxPasswordLength);

  auto* buttons = new QDialogButtonBox(this);
  btnOK = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
  btnOK->setObjectName("btnOK");
  btnCancel = buttons->addButton(QStringLiteral("Abbrechen"), QDialogButtonBox::RejectRole);
  btnCancel->setObjectName("btnCancel");
  btnOK->setDefault(true);
  // textChanged does not fire for the initially empty edit, so the starting state is set by hand.
  btnOK->setEnabled(false);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(edtPassword, &QLineEdit::textChanged, this, &TPasswordDlg::edtPasswordChange);

  auto* right = new QVBoxLayout;
  right->addWidget(lblText);
  right->addSpacing(6);
  right->addWidget(edtPassword);
  auto* top = new QHBoxLayout;
  top->addWidget(picture);
  top->addSpacing(8);
  top->addLayout(right, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addSpacing(8);
  layout->addWidget(buttons);
  // The height is known only once all widgets are in the layout, so this has to stay behind the
  // layout code.
  setFixedSize(380, sizeHint().height());
  edtPassword->setFocus();
}

// Spaces count as input. While OK is disabled, Enter does not accept the dialog either.
void TPasswordDlg::edtPasswordChange() { btnOK->setEnabled(!edtPassword->text().isEmpty()); }

std::string AskPassword(const std::string& datei) {
  TPasswordDlg dlg(tessera::ui::mainWindow(), datei);
  if (tessera::ui::runModal(dlg) != QDialog::Accepted) throw ENoPassword();
  // The text is copied out as UTF-8 before the edit is emptied. The limit of 40 counts characters,
  // so the string can have more than 40 bytes.
  std::string password = dlg.edtPassword->text().toStdString();
  dlg.edtPassword->clear();
  return password;
}

}  // namespace tessera
