/*
 * Lets the user print or preview student lists, course or subject lists and master-data lists, and
 * edit the layout each of them uses. Plan, file name, settings storage and print dialog come from
 * one shared environment object whose callbacks may be unset. The two list dialogs refill
 * themselves from the plan on being shown, keep raw pointers to plan objects beside the visible
 * rows, and turn the selected rows back into those pointers when printing. The format buttons
 * change the shared formats in place, so a later print or preview from the same open dialog picks
 * up the new layout.
 */
#include "planprint/ui/listendruckdlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "foundation/core/userservices.h"
#include "foundation/ui/contexthelp.h"
#include "foundation/ui/kvpropsaver.h"
#include "foundation/ui/modal.h"
#include "model/plan.h"
#include "model/stammdaten_faecher.h"
#include "model/stammdaten_klassen.h"
#include "planprint/druckformate_forms.h"
#include "planprint/meldungen.h"
#include "planprint/ui/formatcontrols.h"
#include "planprint/ui/lumenprintdlg.h"

namespace tessera {

namespace {

// The visible text is just three dots, so the tooltip and the accessible name have to carry the
// meaning.
QToolButton* FormatButton(QWidget* parent) {
  auto* b = new QToolButton(parent);
  b->setText("...");
  b->setToolTip(msg::DruckformatBearbeiten);
  b->setAccessibleName(msg::DruckformatBearbeiten);
  return b;
}

QListWidget* MultiList(QWidget* parent) {
  auto* l = new QListWidget(parent);
  // Extended selection permits several rows at once; the "mark all" buttons depend on it, because
  // selectAll does nothing in a single-selection list.
  l->setSelectionMode(QAbstractItemView::ExtendedSelection);
  l->setMinimumHeight(220);
  return l;
}

// The buttons column on the right of the selection dialogs.
QVBoxLayout* ButtonColumn(std::initializer_list<QWidget*> widgets) {
  // Created without a parent; the caller's addLayout takes ownership. The trailing stretch keeps
  // the buttons at the top when the dialog grows.
  auto* col = new QVBoxLayout;
  for (QWidget* w : widgets) col->addWidget(w);
  col->addStretch();
  return col;
}

// Matches by pointer identity against the item data stored by FillJahrgaenge, so the box must be
// filled first. Without a match the selection stays as it was, which after a fresh fill is the
// first entry.
void SelectJahrgang(QComboBox& box, const Plan& plan) {
  const TKlasse* current = plan.GetJahrgang();
  for (int i = 0; i < box.count(); ++i)
    if (box.itemData(i).value<void*>() == current) box.setCurrentIndex(i);
}

}  // namespace

// Returns a reference to one function-local object, created on the first call. Whatever a caller
// sets in it is seen by all the dialogs here.
TListenDruckUmgebung& ListenDruckUmgebung() {
  static TListenDruckUmgebung env;
  return env;
}

// Asks the callback afresh on each call and caches nothing. Null is a normal result when no
// callback is set, so callers have to test before dereferencing.
Plan* ListenDruckPlan() {
  return ListenDruckUmgebung().plan ? ListenDruckUmgebung().plan() : nullptr;
}

std::string ListenDruckDateiname() {
  return ListenDruckUmgebung().planFileName ? ListenDruckUmgebung().planFileName() : std::string();
}

TPrintDialogFn ListenDruckDialog() {
  // A dialog function set in the environment takes precedence; otherwise the standard print dialog
  // is used. The lambda looks up the main window when it runs, not when it is created.
  if (ListenDruckUmgebung().printDialog) return ListenDruckUmgebung().printDialog;
  return [](TlumenOutput& out) { return ExecutePrintDlg(out, ui::mainWindow()); };
}

// Stores each class pointer as untyped item data, so the entries are valid only as long as the
// plan's class objects live. Clearing and adding move the current index, so callers with a
// connected box block its signals around this call.
void FillJahrgaenge(QComboBox& box, const Plan& plan) {
  box.clear();
  for (int i = 0; i < plan.Klassen().Count(); ++i) {
    TKlasse* k = plan.Klassen()[i];
    box.addItem(Q(k->Kuerzel), QVariant::fromValue<void*>(k));
  }
}

TKlasse* SelectedKlasse(const QComboBox& box) {
  // An empty box has index -1 and yields null. The cast is valid only for boxes filled by
  // FillJahrgaenge, which stored a TKlasse pointer as void*.
  return box.currentIndex() < 0 ? nullptr : static_cast<TKlasse*>(box.currentData().value<void*>());
}

void FillSchueler(QListWidget& list, TKlasse* klasse) {
  list.clear();
  // With no class chosen the list stays empty, since the old rows have already been cleared.
  if (!klasse) return;
  for (int i = 0; i < klasse->Schueler.Count(); ++i) {
    TSchueler* s = klasse->Schueler[i];
    // Passing the list as parent both appends the item and gives the list ownership, so the next
    // clear deletes it. The student behind it belongs to the class and is not touched.
    auto* item = new QListWidgetItem(Q(s->GetName()), &list);
    item->setData(Qt::UserRole, QVariant::fromValue<void*>(s));
  }
}

// Walks the rows from top to bottom, so the students come out in list order, not in the order they
// were clicked.
std::vector<TSchueler*> SelectedSchueler(const QListWidget& list) {
  std::vector<TSchueler*> out;
  for (int i = 0; i < list.count(); ++i)
    if (list.item(i)->isSelected())
      out.push_back(static_cast<TSchueler*>(list.item(i)->data(Qt::UserRole).value<void*>()));
  return out;
}

// Student list.

TListendruckDlg::TListendruckDlg(QWidget* parent) : QDialog(parent) {
  ui::setHelpContext(this, 89020);
  setWindowTitle("Schülerliste drucken");
  cbxJahrgang = new QComboBox(this);
  lbxSchueler = MultiList(this);
  btnAlle = new QPushButton("&Alle Schüler markieren", this);
  btnDrucken = new QPushButton("Drucken...", this);
  btnDrucken->setDefault(true);
  btnVorschau = new QPushButton("&Seitenvorschau", this);
  btnFormat = FormatButton(this);
  auto* btnAbbrechen = new QPushButton("Abbrechen", this);
  auto* left = new QVBoxLayout;
  auto* lblJahrgang = new QLabel("&Jahrgang", this);
  lblJahrgang->setBuddy(cbxJahrgang);
  auto* lblListe = new QLabel(msg::ListeDerSchueler, this);
  lblListe->setBuddy(lbxSchueler);
  auto* top = new QHBoxLayout;
  top->addWidget(lblJahrgang);
  top->addWidget(cbxJahrgang, 1);
  top->addWidget(btnFormat);
  left->addLayout(top);
  left->addWidget(lblListe);
  left->addWidget(lbxSchueler, 1);
  left->addWidget(btnAlle);
  auto* main = new QHBoxLayout(this);
  main->addLayout(left, 1);
  main->addLayout(ButtonColumn({btnDrucken, btnVorschau, btnAbbrechen}));
  // A change of year replaces all student rows, which drops the selection, so the buttons have to
  // be evaluated again.
  connect(cbxJahrgang, &QComboBox::currentIndexChanged, this, [this] {
    FillSchueler(*lbxSchueler, SelectedKlasse(*cbxJahrgang));
    UpdateButtons();
  });
  connect(lbxSchueler, &QListWidget::itemSelectionChanged, this, &TListendruckDlg::UpdateButtons);
  connect(btnAlle, &QPushButton::clicked, lbxSchueler, &QListWidget::selectAll);
  connect(btnDrucken, &QPushButton::clicked, this, [this] {
    // Closing first takes this dialog off the screen before the print dialog opens. Run can still
    // read the controls, because accept only hides the dialog and doesn't destroy it.
    accept();
    Run(false);
  });
  // Preview leaves the dialog open, so the user can change the selection and preview again.
  connect(btnVorschau, &QPushButton::clicked, this, [this] { Run(true); });
  connect(btnAbbrechen, &QPushButton::clicked, this, &QDialog::reject);
  connect(btnFormat, &QToolButton::clicked, this,
          [] { EditListeDruckformat(msg::FormatSchuelerliste, Druckformate().Schuelerliste); });
  UpdateButtons();
}

// Refilling here rather than in the constructor makes the rows reflect the plan at the moment of
// display. It also discards any selection made before.
void TListendruckDlg::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  Activate();
}

void TListendruckDlg::Activate() {
  if (!ListenDruckPlan()) return;
  // Without the blocker, clear, the first addItem and the selection of the current year could each
  // trigger the connected lambda and refill the student list. The list is therefore filled once,
  // explicitly, after the year is settled.
  const QSignalBlocker block(cbxJahrgang);
  FillJahrgaenge(*cbxJahrgang, *ListenDruckPlan());
  SelectJahrgang(*cbxJahrgang, *ListenDruckPlan());
  FillSchueler(*lbxSchueler, SelectedKlasse(*cbxJahrgang));
  UpdateButtons();
}

void TListendruckDlg::UpdateButtons() {
  // Printing and preview need at least one selected row. Run tests the same condition again before
  // it prints.
  const bool any = !lbxSchueler->selectedItems().isEmpty();
  btnDrucken->setEnabled(any);
  btnVorschau->setEnabled(any);
}

// Reads year, students and format at the time of the call, so edits made through the format button
// take effect at once. Does nothing without a year or a selected student.
void TListendruckDlg::Run(bool preview) {
  TKlasse* k = SelectedKlasse(*cbxJahrgang);
  const std::vector<TSchueler*> students = SelectedSchueler(*lbxSchueler);
  if (!k || students.empty()) return;
  PrintSchuelerliste(students, k->GetName(), preview, Druckformate().Schuelerliste,
                     ListenDruckDateiname(), ListenDruckDialog());
}

// Course list.

TKurselistendruckDlg::TKurselistendruckDlg(QWidget* parent) : QDialog(parent) {
  ui::setHelpContext(this, 89021);
  setWindowTitle("Kurslisten drucken");
  cbxJahrgang = new QComboBox(this);
  cbxFaecher = new QCheckBox("F&ächer anstatt Kurse anzeigen", this);
  lbxListe = MultiList(this);
  lblListe = new QLabel("Kurseliste", this);
  lblListe->setBuddy(lbxListe);
  btnAlle = new QPushButton(msg::AlleKurseMarkieren, this);
  btnDrucken = new QPushButton("Drucken", this);
  btnDrucken->setDefault(true);
  btnVorschau = new QPushButton("&Seitenvorschau", this);
  btnFormat = FormatButton(this);
  auto* btnAbbrechen = new QPushButton("Abbrechen", this);
  auto* lblJahrgang = new QLabel("&Jahrgang", this);
  lblJahrgang->setBuddy(cbxJahrgang);
  auto* top = new QHBoxLayout;
  top->addWidget(lblJahrgang);
  top->addWidget(cbxJahrgang, 1);
  top->addWidget(btnFormat);
  auto* left = new QVBoxLayout;
  left->addLayout(top);
  left->addWidget(cbxFaecher);
  left->addWidget(lblListe);
  left->addWidget(lbxListe, 1);
  left->addWidget(btnAlle);
  auto* main = new QHBoxLayout(this);
  main->addLayout(left, 1);
  main->addLayout(ButtonColumn({btnDrucken, btnVorschau, btnAbbrechen}));
  // Both the year and the course/subject switch change which rows apply, so they share one slot
  // that rebuilds the list from scratch.
  connect(cbxJahrgang, &QComboBox::currentIndexChanged, this, &TKurselistendruckDlg::Refill);
  connect(cbxFaecher, &QCheckBox::toggled, this, &TKurselistendruckDlg::Refill);
  connect(lbxListe, &QListWidget::itemSelectionChanged, this, &TKurselistendruckDlg::UpdateButtons);
  connect(btnAlle, &QPushButton::clicked, lbxListe, &QListWidget::selectAll);
  connect(btnDrucken, &QPushButton::clicked, this, [this] {
    accept();
    Run(false);
  });
  connect(btnVorschau, &QPushButton::clicked, this, [this] { Run(true); });
  connect(btnAbbrechen, &QPushButton::clicked, this, &QDialog::reject);
  connect(btnFormat, &QToolButton::clicked, this,
          [] { EditListeDruckformat(msg::FormatListeDerKurse, Druckformate().Kursliste); });
  UpdateButtons();
}

void TKurselistendruckDlg::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  Activate();
}

void TKurselistendruckDlg::Activate() {
  if (!ListenDruckPlan()) return;
  {
    // The blocker lives only in this inner scope. The suppressed index changes would have called
    // Refill, so it is called once below, when the final year is selected.
    const QSignalBlocker block(cbxJahrgang);
    FillJahrgaenge(*cbxJahrgang, *ListenDruckPlan());
    SelectJahrgang(*cbxJahrgang, *ListenDruckPlan());
  }
  Refill();
}

// Rebuilds the rows for the selected year as courses or as subjects, keeping only those that at
// least one student of the year has chosen. Row i of lbxListe and lines_[i] must describe the same
// entry, so both are cleared together and grow in step.
void TKurselistendruckDlg::Refill() {
  BusyScope busy;
  const bool faecher = cbxFaecher->isChecked();
  lblListe->setText(faecher ? "Fächerliste ohne Kurszuordung" : "Kurseliste");
  btnAlle->setText(faecher ? "Alle Fächer markieren" : msg::AlleKurseMarkieren);
  lbxListe->clear();
  lines_.clear();
  if (TKlasse* k = SelectedKlasse(*cbxJahrgang)) {
    // Applies a test to the course choices of each student in the year and stops at the first hit.
    // With no students it returns false, so the list stays empty.
    auto chosen = [k](auto&& test) {
      for (int s = 0; s < k->Schueler.Count(); ++s)
        if (test(k->Schueler[s]->Kurswahlen)) return true;
      return false;
    };
    if (!faecher) {
      for (int i = 0; i < k->VeranstaltungCount(); ++i) {
        // The year's nodes may be of other types; the cast gives null for those and they are
        // skipped before the test uses the pointer.
        auto* v = dynamic_cast<TVeranstaltung*>(k->Elemente.GetNode(i));
        if (!v || !chosen([v](TKurswahlen& w) { return w.HasVeranstaltung(v); })) continue;
        // A course entry sets the first member and leaves the subject null; the subject branch
        // does the reverse.
        lines_.push_back({v, nullptr});
        // The tab separates the course name from the subject's long name. A course without a
        // subject ends right after the tab.
        lbxListe->addItem(Q(v->GetKursBezeichnung() + "\t" +
                            (v->GetFach() ? v->GetFach()->Langname : std::string())));
      }
    } else {
      Plan& plan = *ListenDruckPlan();
      // Starts from the subjects of the whole plan and filters them by the year's choices, so a
      // subject appears once however many courses it has in that year.
      for (int i = 0; i < plan.Faecher().Count(); ++i) {
        TFach* f = plan.Faecher()[i];
        if (!chosen([f](TKurswahlen& w) { return w.FindByFach(f) != nullptr; })) continue;
        lines_.push_back({nullptr, f});
        lbxListe->addItem(Q(f->Kuerzel + "\t" + f->Langname));
      }
    }
  }
  // The rebuilt list has no selection, so this disables both buttons until the user marks
  // something. It also runs when no year is selected.
  UpdateButtons();
}

void TKurselistendruckDlg::UpdateButtons() {
  const bool any = !lbxListe->selectedItems().isEmpty();
  btnDrucken->setEnabled(any);
  btnVorschau->setEnabled(any);
}

// Translates selected rows into entries by position, in list order. The second loop condition
// keeps the index inside lines_ should the list ever hold more rows.
std::vector<TKurslistenEintrag> TKurselistendruckDlg::SelectedItems() const {
  std::vector<TKurslistenEintrag> out;
  for (int i = 0; i < lbxListe->count() && std::size_t(i) < lines_.size(); ++i)
    if (lbxListe->item(i)->isSelected()) out.push_back(lines_[std::size_t(i)]);
  return out;
}

// Hands over the selected entries together with the year, which the print function needs besides
// the courses or subjects. Returns silently if either is absent.
void TKurselistendruckDlg::Run(bool preview) {
  TKlasse* k = SelectedKlasse(*cbxJahrgang);
  const std::vector<TKurslistenEintrag> items = SelectedItems();
  if (!k || items.empty()) return;
  PrintKursliste(items, *k, preview, Druckformate().Kursliste,
                 ListenDruckDateiname(), ListenDruckDialog());
}

// Master-data list.

TStammdatenDruckenDlg::TStammdatenDruckenDlg(TStammdatenArt art, TStammdaten& list,
                                             std::vector<TStammdatenSpalte> columns,
                                             QWidget* parent)
    : QDialog(parent), art_(art), list_(list), columns_(std::move(columns)) {
  ui::setHelpContext(this, 89022);
  setObjectName("StammdatenDruckenDlg");
  setWindowTitle("Stammdatenliste drucken");
  auto* group = new QGroupBox("Druckausgabe", this);
  edtBemerkung = new QPlainTextEdit(group);
  // The saved property entry further down begins with this same name, so rename both together.
  edtBemerkung->setObjectName("edtBemerkung");
  auto* lbl = new QLabel("&Bemerkung", group);
  lbl->setBuddy(edtBemerkung);
  btnFormat = FormatButton(group);
  auto* g = new QVBoxLayout(group);
  auto* row = new QHBoxLayout;
  row->addWidget(lbl);
  row->addStretch();
  row->addWidget(btnFormat);
  g->addLayout(row);
  g->addWidget(edtBemerkung);
  btnDrucken = new QPushButton("Drucken", this);
  btnDrucken->setDefault(true);
  btnVorschau = new QPushButton("&Seitenvorschau", this);
  auto* btnAbbrechen = new QPushButton("Abbrechen", this);
  auto* main = new QHBoxLayout(this);
  main->addWidget(group, 1);
  main->addLayout(ButtonColumn({btnDrucken, btnVorschau, btnAbbrechen}));
  connect(btnDrucken, &QPushButton::clicked, this, [this] {
    accept();
    Run(false);
  });
  // Unlike in the student and course dialogs, preview closes this dialog too; the remark and
  // columns are fixed once a button is pressed.
  connect(btnVorschau, &QPushButton::clicked, this, [this] {
    accept();
    Run(true);
  });
  connect(btnAbbrechen, &QPushButton::clicked, this, &QDialog::reject);
  connect(btnFormat, &QToolButton::clicked, this,
          [] { EditListeDruckformat(msg::FormatStammdatenliste, Druckformate().Stammdatenliste); });
  PropSaver = new TkvPropSaver(this);
  PropSaver->Storage = ListenDruckUmgebung().storage;
  // Without a storage in the environment the saver stays inactive, and neither the load below nor
  // the save in the destructor takes place.
  PropSaver->Active = PropSaver->Storage != nullptr;
  PropSaver->Options = 0;
  PropSaver->RootSection = "StammdatenDruckenDialog";
  PropSaver->Properties = {"edtBemerkung.Text,\"\",\"Bemerkung\",EPD"};
  // Must come last: the storage, section and property list have to be set, and the remark field
  // has to exist, before its text can be restored.
  if (PropSaver->Active) PropSaver->LoadProperties();
}

TStammdatenDruckenDlg::~TStammdatenDruckenDlg() {
  // The remark is saved however the dialog was closed, including by cancelling. This works in the
  // destructor body because child widgets are deleted later, by the base class destructor.
  if (PropSaver->Active) PropSaver->SaveProperties();
}

// Prints the full list without any row selection, so there is no empty check here. The remark is
// read from the control even though the dialog is already hidden by then.
void TStammdatenDruckenDlg::Run(bool preview) {
  PrintStammdatenliste(Druckformate().Stammdatenliste, preview, columns_,
                       S(edtBemerkung->toPlainText()), art_, list_,
                       ListenDruckDateiname(), ListenDruckDialog());
}

// List format.

TListenDruckformatDlg::TListenDruckformatDlg(const std::string& name, TListeDruckformat& format,
                                             QWidget* parent)
    : QDialog(parent), format_(format) {
  ui::setHelpContext(this, 89023);
  setWindowTitle(Q(FormatTemplate("Druckformat für \"%s\"", name)));
  auto* tabs = new QTabWidget(this);

  auto* allgemein = new QWidget(tabs);
  auto* fonts = new QGroupBox("Schriftarten", allgemein);
  auto* ff = new QFormLayout(fonts);
  edtUeberschrift = new FontField(fonts);
  edtDetailbereich = new FontField(fonts);
  ff->addRow(msg::Ueberschrift, edtUeberschrift);
  ff->addRow("Detailbereich", edtDetailbereich);
  auto* margins = new QGroupBox(msg::Seitenraender, allgemein);
  auto* mf = new QFormLayout(margins);
  // The order left, right, top, bottom is repeated in the rand arrays of this constructor and of
  // Store. All three must agree, or margins end up on the wrong side.
  const char* captions[] = {msg::LinkerRand, msg::RechterRand, msg::ObererRand, msg::UntererRand};
  for (int i = 0; i < 4; ++i) {
    edtRand[i] = NewCmSpin(margins);
    mf->addRow(captions[i], edtRand[i]);
  }
  auto* orient = new QGroupBox("Seitenausrichtung", allgemein);
  auto* of = new QFormLayout(orient);
  // The entry index is stored directly as the enum value, so the caption order has to follow the
  // enum. The same holds for the alignment boxes.
  cbxAusrichtung = NewCombo(orient, captions::Seitenausrichtung);
  cbxNeueSeite = new QCheckBox("Neue Seite je Liste", orient);
  of->addRow("Ausrichtung", cbxAusrichtung);
  of->addRow(cbxNeueSeite);
  // Compares addresses, not contents: the option is hidden only when the shared student-list
  // format itself is edited, while a copy of it would show the box. Store still reads the hidden
  // box, which simply returns the loaded value.
  cbxNeueSeite->setVisible(&format != &Druckformate().Schuelerliste);
  auto* al = new QVBoxLayout(allgemein);
  al->addWidget(fonts);
  al->addWidget(margins);
  al->addWidget(orient);
  al->addStretch();
  tabs->addTab(allgemein, "Allgemein");

  auto* kf = new QWidget(tabs);
  auto* kl = new QVBoxLayout(kf);
  // Builds one group for a header or footer line. The pointers are passed by reference so that the
  // new controls land in the dialog's members, where loading and Store find them.
  auto line = [&](const char* title, FontField*& font, QPlainTextEdit*& text, QComboBox*& align) {
    auto* g = new QGroupBox(title, kf);
    auto* f = new QFormLayout(g);
    font = new FontField(g);
    text = new QPlainTextEdit(g);
    text->setMaximumHeight(60);
    align = NewCombo(g, captions::Ausrichtung);
    f->addRow("&Schriftart", font);
    f->addRow("&Text", text);
    f->addRow("&Ausrichtung", align);
    kl->addWidget(g);
  };
  line("Kopfzeile", edtKopfFont, edtKopfText, cbxKopfAusrichtung);
  line(msg::Fusszeile, edtFussFont, edtFussText, cbxFussAusrichtung);
  kl->addStretch();
  tabs->addTab(kf, msg::KopfUndFusszeile);

  auto* bem = new QWidget(tabs);
  auto* bf = new QFormLayout(bem);
  edtBemerkung = new QPlainTextEdit(bem);
  cbxBemerkungAusrichtung = NewCombo(bem, captions::Ausrichtung);
  edtBemerkungFont = new FontField(bem);
  bf->addRow(edtBemerkung);
  bf->addRow("&Ausrichtung", cbxBemerkungAusrichtung);
  bf->addRow("&Schriftart", edtBemerkungFont);
  tabs->addTab(bem, "Bemerkung");
  tabs->setCurrentIndex(0);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Cancel)->setText("Abbrechen");
  connect(buttons, &QDialogButtonBox::accepted, this, [this] {
    // The only place where the controls are written back. Cancelling skips it, so the caller's
    // format stays as it was.
    Store();
    accept();
  });
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* main = new QVBoxLayout(this);
  main->addWidget(tabs);
  main->addWidget(buttons);

  edtUeberschrift->SetFont(format.Ueberschrift);
  edtDetailbereich->SetFont(format.Detailbereich);
  const int32_t* rand[] = {&format.Seitenraender.LinkerRand, &format.Seitenraender.RechterRand,
                           &format.Seitenraender.ObererRand, &format.Seitenraender.UntererRand};
  // Margins are held as integers in hundredths of the displayed unit: a stored 150 appears as 1.5.
  // The division by 100.0 keeps the fraction that an integer division would lose.
  for (int i = 0; i < 4; ++i) static_cast<QDoubleSpinBox*>(edtRand[i])->setValue(*rand[i] / 100.0);
  cbxAusrichtung->setCurrentIndex(format.Seitenausrichtung);
  cbxNeueSeite->setChecked(format.NeueSeite);
  edtKopfFont->SetFont(format.Kopfzeile.Schriftart);
  edtKopfText->setPlainText(Q(format.Kopfzeile.Text));
  cbxKopfAusrichtung->setCurrentIndex(format.Kopfzeile.Ausrichtung);
  edtFussFont->SetFont(format.Fusszeile.Schriftart);
  edtFussText->setPlainText(Q(format.Fusszeile.Text));
  cbxFussAusrichtung->setCurrentIndex(format.Fusszeile.Ausrichtung);
  edtBemerkung->setPlainText(Q(format.Bemerkung.Text));
  cbxBemerkungAusrichtung->setCurrentIndex(format.Bemerkung.Ausrichtung);
  edtBemerkungFont->SetFont(format.Bemerkung.Schriftart);
}

// Mirror image of the loading code at the end of the constructor: a new field has to be added in
// both places. Writes straight into the caller's object through the stored reference.
void TListenDruckformatDlg::Store() {
  TListeDruckformat& f = format_;
  edtUeberschrift->TakeFont(f.Ueberschrift);
  edtDetailbereich->TakeFont(f.Detailbereich);
  // The small addend below offsets binary rounding before the cut: 0.29 * 100.0 gives
  // 28.999999999999996, which would be stored as 28, but with 1e-9 added it becomes 29.
  int32_t* rand[] = {&f.Seitenraender.LinkerRand, &f.Seitenraender.RechterRand,
                     &f.Seitenraender.ObererRand, &f.Seitenraender.UntererRand};
  // Centimetres times 100, truncated towards zero.
  for (int i = 0; i < 4; ++i)
    *rand[i] = int32_t(static_cast<QDoubleSpinBox*>(edtRand[i])->value() * 100.0 + 1e-9);
  // A box without a selection reports -1; max turns that into 0, the first enum value, instead of
  // casting a negative number. The alignments below are treated alike.
  f.Seitenausrichtung = TSeitenausrichtung(std::max(0, cbxAusrichtung->currentIndex()));
  f.NeueSeite = cbxNeueSeite->isChecked();
  edtKopfFont->TakeFont(f.Kopfzeile.Schriftart);
  f.Kopfzeile.Text = S(edtKopfText->toPlainText());
  f.Kopfzeile.Ausrichtung = TlumenHorzAlignment(std::max(0, cbxKopfAusrichtung->currentIndex()));
  edtFussFont->TakeFont(f.Fusszeile.Schriftart);
  f.Fusszeile.Text = S(edtFussText->toPlainText());
  f.Fusszeile.Ausrichtung = TlumenHorzAlignment(std::max(0, cbxFussAusrichtung->currentIndex()));
  f.Bemerkung.Text = S(edtBemerkung->toPlainText());
  f.Bemerkung.Ausrichtung =
      TlumenHorzAlignment(std::max(0, cbxBemerkungAusrichtung->currentIndex()));
  edtBemerkungFont->TakeFont(f.Bemerkung.Schriftart);
}

// The dialog lives on the stack and is destroyed when the modal loop returns, so each call starts
// with a new one.
void ShowSchuelerlisteDrucken() {
  TListendruckDlg dialog(ui::mainWindow());
  ui::runModal(dialog);
}

void ShowKurslistenDrucken() {
  TKurselistendruckDlg dialog(ui::mainWindow());
  ui::runModal(dialog);
}

void ShowStammdatenDrucken(TStammdatenArt art, TStammdaten& list,
                           const std::vector<TStammdatenSpalte>& columns) {
  // The constructor takes the columns by value and moves them into its member, so the dialog has
  // its own copy and the caller's vector stays unchanged.
  TStammdatenDruckenDlg dialog(art, list, columns, ui::mainWindow());
  ui::runModal(dialog);
}

// Edits the given format in place and returns true only if the user pressed OK. By then Store has
// already updated the object, so saving follows directly. The return value says nothing about
// whether the save succeeded.
bool EditListeDruckformat(const std::string& name, TListeDruckformat& format) {
  TListenDruckformatDlg dialog(name, format, ui::mainWindow());
  if (ui::runModal(dialog) != QDialog::Accepted) return false;
  SaveDruckformateShowingErrors();
  return true;
}

}  // namespace tessera
