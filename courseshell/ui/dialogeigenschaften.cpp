/*
 * Shows the properties of a plan file on three pages and writes the editable texts back to the
 * plan. The constructor copies all values into widgets once, so the dialog does not follow later
 * changes to the plan. Only title, comment and the show-comment box can be edited, and they stay
 * in the widgets until Uebernehmen runs. ShowEigenschaften controls the order: choose the page,
 * run the dialog, and only after OK take over the texts and mark the file as modified.
 */
#include "courseshell/ui/dialogeigenschaften.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "courseshell/eigenschaftenform.h"
#include "courseshell/ui/dialogknoepfe.h"
#include "foundation/ui/contexthelp.h"
#include "foundation/ui/modal.h"
#include "foundation/ui/qtext.h"
#include "model/plandatei.h"

namespace tessera {

// The file is kept as a reference and must outlive the dialog. The widgets created here with new
// get a Qt parent, which deletes them along with the dialog.
TEigenschaftenDialog::TEigenschaftenDialog(TPlandatei& datei, QWidget* parent) : QDialog(parent), datei_(datei) {
  ui::setHelpContext(this, 88750);
  setObjectName("EigenschaftenDialog");
  setWindowTitle("Eigenschaften");
  auto* layout = new QVBoxLayout(this);
  PageControl = new QTabWidget(this);
  PageControl->setObjectName("PageControl");
  layout->addWidget(PageControl);

  const TDateiAngaben a = DateiAngaben(datei);
  tshAllgemein = new QWidget(PageControl);
  tshAllgemein->setObjectName("tshAllgemein");
  auto* form = new QFormLayout(tshAllgemein);
  auto label = [this](const std::string& text, const char* name) {
    auto* l = new QLabel(q(text), this);
    l->setObjectName(name);
    // Lets the user mark and copy the values although they are plain labels.
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return l;
  };
  lblName = label(a.Name, "lblName");
  edtOrt = new QLineEdit(q(a.Ort), tshAllgemein);
  edtOrt->setObjectName("edtOrt");
  edtOrt->setReadOnly(true);
  lblGroesse = label(a.Groesse, "lblGroesse");
  lblErstellt = label(a.Erstellt, "lblErstellt");
  lblGeaendert = label(a.Geaendert, "lblGeaendert");
  lblDatenGeaendert = label(a.DatenGeaendert, "lblDatenGeaendert");
  lblVersion = label(a.Version, "lblVersion");
  lblGeaendertVon = label(a.GeaendertVon, "lblGeaendertVon");
  form->addRow("Name:", lblName);
  form->addRow("Ort:", edtOrt);
  form->addRow("Größe:", lblGroesse);
  form->addRow("Datei erstellt am:", lblErstellt);
  form->addRow("Datei geändert am:", lblGeaendert);
  form->addRow("Daten geändert am:", lblDatenGeaendert);
  form->addRow(lblVersion);
  form->addRow(lblGeaendertVon);
  PageControl->addTab(tshAllgemein, "Allgemein");
  // The file page exists only for a plan with a file.
  PageControl->setTabVisible(0, !a.Name.empty());

  const TEigenschaftenTexte t = LeseEigenschaftenTexte(datei.GetPlan());
  tshDateiInfo = new QWidget(PageControl);
  tshDateiInfo->setObjectName("tshDateiInfo");
  auto* info = new QVBoxLayout(tshDateiInfo);
  edtTitel = new QLineEdit(q(t.Titel), tshDateiInfo);
  edtTitel->setObjectName("edtTitel");
  auto* titel = new QLabel("&Titel", tshDateiInfo);
  // The buddy makes the access key in the label's caption move the focus to the edit field.
  titel->setBuddy(edtTitel);
  memKommentar = new QPlainTextEdit(tshDateiInfo);
  memKommentar->setObjectName("memKommentar");
  QStringList lines;
  for (const std::string& l : t.Kommentar) lines << q(l);
  memKommentar->setPlainText(lines.join('\n'));
  auto* kommentar = new QLabel("&Kommentar", tshDateiInfo);
  kommentar->setBuddy(memKommentar);
  cbxKommentarAnzeigen = new QCheckBox("Kommentar beim Öffnen der &Datei anzeigen", tshDateiInfo);
  cbxKommentarAnzeigen->setObjectName("cbxKommentarAnzeigen");
  cbxKommentarAnzeigen->setChecked(t.KommentarAnzeigen);
  for (QWidget* w : std::initializer_list<QWidget*>{titel, edtTitel, kommentar, memKommentar, cbxKommentarAnzeigen})
    info->addWidget(w);
  PageControl->addTab(tshDateiInfo, "Datei-Info");

  tshStatistik = new QWidget(PageControl);
  tshStatistik->setObjectName("tshStatistik");
  auto* grid = new QGridLayout(tshStatistik);
  const std::vector<TPlanAnzahl> zahlen = PlanAnzahlen(datei.GetPlan());
  // Master data and elements on the left, substitution records and keys on the right.
  constexpr int links = 14;
  for (int i = 0; i < int(zahlen.size()); ++i) {
    // Entries 0 to 13 fill the left pair of columns; entry 14 starts again in row 0 at column 2,
    // with its number in column 3.
    const int row = i < links ? i : i - links, col = i < links ? 0 : 2;
    grid->addWidget(new QLabel(q(zahlen[size_t(i)].Text + ":"), tshStatistik), row, col);
    auto* n = new QLabel(QString::number(zahlen[size_t(i)].Anzahl), tshStatistik);
    n->setAlignment(Qt::AlignRight);
    n->setObjectName(q("lblAnzahl" + std::to_string(i)));
    grid->addWidget(n, row, col + 1);
  }
  grid->setColumnMinimumWidth(2, 180);
  // Row 14, just below the left block, takes the spare height and keeps the counts together at the
  // top.
  grid->setRowStretch(links, 1);
  PageControl->addTab(tshStatistik, "Statistik");

  layout->addLayout(KnopfZeile(*this, btnOK, btnAbbrechen));
  resize(520, 460);
}

void TEigenschaftenDialog::Uebernehmen() {
  TEigenschaftenTexte t;
  t.Titel = edtTitel->text().toStdString();
  const QString text = memKommentar->toPlainText();
  // Splitting an empty text would give one empty line, so the check keeps an empty comment at zero
  // lines.
  if (!text.isEmpty())
    for (const QString& l : text.split('\n')) t.Kommentar.push_back(l.toStdString());
  t.KommentarAnzeigen = cbxKommentarAnzeigen->isChecked();
  SchreibeEigenschaftenTexte(datei_.GetPlan(), t);
}

bool ShowEigenschaften(TPlandatei& datei, bool dateiInfo, QWidget* parent) {
  TEigenschaftenDialog d(datei, parent);
  // With the file page hidden, the info page is chosen even if the caller did not ask for it.
  d.PageControl->setCurrentWidget(dateiInfo || !d.PageControl->isTabVisible(0) ? d.tshDateiInfo : d.tshAllgemein);
  // Cancelling leaves here, before the plan or its modified flag is touched.
  if (ui::runModal(d) != QDialog::Accepted) return false;
  d.Uebernehmen();
  datei.SetModified();
  return true;
}

}  // namespace tessera
