/*
 * Both dialogs only collect input and leave every decision to a form object, which they hold by
 * reference and which must outlive them. Entered text goes to the form as UTF-8, and OK closes a
 * dialog only when the form accepts it. The outcome of the write-password prompt is read from the
 * form and not from the dialog's return code, whereas the dialog for new passwords reports through
 * Accepted.
 */
#include "courseshell/ui/kennwortdlg.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "courseshell/kennwortformen.h"
#include "courseshell/plansitzung.h"
#include "foundation/ui/contexthelp.h"
#include "foundation/ui/modal.h"

namespace tessera {

namespace {

QLineEdit* passwordEdit(const char* name, QWidget* parent) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(name);
  e->setEchoMode(QLineEdit::Password);
  return e;
}

QLabel* wrapped(const char* text, QWidget* parent) {
  auto* l = new QLabel(QString::fromUtf8(text), parent);
  l->setWordWrap(true);
  return l;
}

std::string utf8(const QLineEdit* e) { return e->text().toStdString(); }

}  // namespace

TPassword2Dlg::TPassword2Dlg(TKennwortEingabe& form, QWidget* parent)
    : QDialog(parent), form_(form) {
  ui::setHelpContext(this, 88711);
  setObjectName("Password2Dlg");
  setWindowTitle("Kennwort - Eingabe");
  auto* v = new QVBoxLayout(this);
  lblText = wrapped(kennwort::EingabeText, this);
  v->addWidget(lblText);
  edtPassword = passwordEdit("edtPassword", this);
  v->addWidget(edtPassword);
  auto* box = new QDialogButtonBox(this);
  btnOK = box->addButton("OK", QDialogButtonBox::AcceptRole);
  btnCancel = box->addButton("Abbrechen", QDialogButtonBox::RejectRole);
  btnSchreibschutz = box->addButton("&Schreibschutz", QDialogButtonBox::ActionRole);
  btnOK->setObjectName("btnOK");
  btnCancel->setObjectName("btnCancel");
  btnSchreibschutz->setObjectName("btnSchreibschutz");
  btnOK->setDefault(true);
  // The field starts empty and textChanged fires only on a change, so the initial state is set by
  // hand; from then on OkEnabled decides after each edit.
  btnOK->setEnabled(false);
  v->addWidget(box);
  setMinimumWidth(380);
  connect(edtPassword, &QLineEdit::textChanged, this, [this](const QString& t) {
    btnOK->setEnabled(TKennwortEingabe::OkEnabled(t.toStdString()));
  });
  connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
  connect(btnSchreibschutz, &QPushButton::clicked, this, [this] { btnSchreibschutzClick(); });
  // Goes through this class's reject, so the button and Escape record the cancel in the same way.
  connect(btnCancel, &QPushButton::clicked, this, [this] { reject(); });
}

void TPassword2Dlg::btnOKClick() {
  // The method is public and can be called without the button, so the enabled state is checked
  // again here.
  if (!btnOK->isEnabled()) return;
  if (form_.OK(utf8(edtPassword))) {
    QDialog::accept();
  } else {
    // A refused password keeps the dialog open with the text selected, so the next typing replaces
    // it.
    edtPassword->selectAll();
    edtPassword->setFocus();
  }
}

void TPassword2Dlg::btnSchreibschutzClick() {
  // This path and a correct password both end in accept; only the answer stored in the form tells
  // them apart.
  form_.SetSchreibschutz();
  QDialog::accept();
}

void TPassword2Dlg::reject() {
  // Only an open answer becomes a cancel, so a result the form already holds is not overwritten.
  if (form_.Result() == TKennwortEingabe::Offen) form_.Abbrechen();
  QDialog::reject();
}

TNewPasswordDlg::TNewPasswordDlg(TKennwortVergabe& form, QWidget* parent)
    : QDialog(parent), form_(form) {
  setObjectName("NewPasswordDlg");
  setWindowTitle("Kennwort vergeben");
  ui::setHelpContext(this, kennwort::VergebenHilfe);
  auto* v = new QVBoxLayout(this);
  v->addWidget(wrapped(kennwort::VergebenHinweis1, this));
  v->addWidget(wrapped(kennwort::VergebenHinweis2, this));
  // The edit pointers are passed by reference, so one builder fills the members of both groups:
  // the first call sets edtPassword1 and edtPassword1B, the second edtPassword2 and edtPassword2B.
  auto group = [&](const char* title, QLineEdit*& a, const char* na, QLineEdit*& b,
                   const char* nb) {
    auto* g = new QGroupBox(title, this);
    auto* f = new QFormLayout(g);
    a = passwordEdit(na, g);
    b = passwordEdit(nb, g);
    f->addRow("Neues Kennwort", a);
    f->addRow("Kennwortbestätigung", b);
    v->addWidget(g);
  };
  group("Kennwort für Lese-/Schreibzugriff:", edtPassword1, "edtPassword1", edtPassword1B,
        "edtPassword1B");
  group("Kennwort zum Aufheben des Schreibschutzes:", edtPassword2, "edtPassword2",
        edtPassword2B, "edtPassword2B");
  auto* box = new QDialogButtonBox(this);
  btnOK = box->addButton("OK", QDialogButtonBox::AcceptRole);
  btnCancel = box->addButton("Abbrechen", QDialogButtonBox::RejectRole);
  btnOK->setObjectName("btnOK");
  btnCancel->setObjectName("btnCancel");
  btnOK->setDefault(true);
  v->addWidget(box);
  setMinimumWidth(420);
  connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TNewPasswordDlg::btnOKClick() {
  // The order is password, confirmation, password, confirmation. When the form returns false, the
  // dialog stays open and the entries are kept.
  if (form_.OK(utf8(edtPassword1), utf8(edtPassword1B), utf8(edtPassword2), utf8(edtPassword2B)))
    accept();
}

void ShowKennwortEingabe(TKennwortEingabe& form, QWidget* parent) {
  TPassword2Dlg dlg(form, parent);
  ui::runModal(dlg);
  // However the prompt ended, an open answer is a cancel.
  if (form.Result() == TKennwortEingabe::Offen) form.Abbrechen();
}

bool ShowKennwortVergeben(TPlanSitzung& sitzung, QWidget* parent) {
  // The session decides whether and when the dialog appears, because it is built only inside this
  // callback. The callback yields true only after the form has accepted the entries, since
  // btnOKClick is the path that leads to accept.
  return sitzung.KennwortVergeben([parent](TKennwortVergabe& form) {
    TNewPasswordDlg dlg(form, parent);
    return ui::runModal(dlg) == QDialog::Accepted;
  });
}

}  // namespace tessera
