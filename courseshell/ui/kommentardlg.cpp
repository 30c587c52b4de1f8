/*
 * Shows the plan's comment lines in a read-only field and leaves editing to the host's
 * EditDateiInfo. The text is a copy taken from the plan, filled once at construction and again
 * after each edit the host reports as done.
 */
#include "courseshell/ui/kommentardlg.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "courseshell/meldungen.h"
#include "courseshell/ui/planerhost.h"
#include "foundation/ui/contexthelp.h"
#include "foundation/ui/modal.h"
#include "model/plan.h"
#include "model/plandatei.h"

namespace tessera {

TKommentarDialog::TKommentarDialog(TPlanerHost& host, QWidget* parent)
    : QDialog(parent), host_(host) {
  ui::setHelpContext(this, 88751);
  setObjectName("KommentarDialog");
  setWindowTitle("Kommentar");
  auto* v = new QVBoxLayout(this);
  memKommentar = new QPlainTextEdit(this);
  memKommentar->setObjectName("memKommentar");
  memKommentar->setReadOnly(true);
  v->addWidget(memKommentar);
  auto* row = new QHBoxLayout;
  btnEditieren = new QPushButton("&Editieren...", this);
  btnEditieren->setObjectName("btnEditieren");
  // Tested once, at construction; a handler installed while the dialog is open does not enable the
  // button.
  btnEditieren->setEnabled(static_cast<bool>(host_.EditDateiInfo));
  btnSchliessen = new QPushButton(kursplan::Schliessen, this);
  btnSchliessen->setObjectName("btnSchliessen");
  row->addWidget(btnEditieren);
  row->addStretch();
  row->addWidget(btnSchliessen);
  v->addLayout(row);
  resize(420, 300);
  connect(btnEditieren, &QPushButton::clicked, this, [this] { btnEditierenClick(); });
  connect(btnSchliessen, &QPushButton::clicked, this, &QDialog::reject);
  FillKommentar();
}

void TKommentarDialog::FillKommentar() {
  QStringList lines;
  for (const std::string& l : host_.Plandatei().GetPlan().Eigenschaft().Kommentar)
    lines << QString::fromStdString(l);
  // Replaces the whole text: the lines "a" and "b" become "a\nb", and a plan without comment lines
  // empties the field.
  memKommentar->setPlainText(lines.join('\n'));
}

void TKommentarDialog::btnEditierenClick() {
  // The handler is tested before the call because it may be unset; when it returns false, the
  // shown text stays as it is.
  if (host_.EditDateiInfo && host_.EditDateiInfo(this)) FillKommentar();
}

void ShowKommentar(TPlanerHost& host, QWidget* parent) {
  TKommentarDialog dlg(host, parent);
  ui::runModal(dlg);
}

}  // namespace tessera
