/*
 * Builds the main window and leads the user from a folder of plan files to a computed table and
 * its export. A scan fills the module's file list, the fields of the selection page become a
 * TFilter, and the module computes with it. Totals are then read from the module's rows into a
 * grid, while single changes arrive through a callback during the computation and are grouped into
 * a tree afterwards. Which result tab is visible also serves as state: the export and its action
 * go by it. UpdateAktionen therefore has to run after the files, the result or the shown page
 * change.
 */
#include "annualtotals/ui/fensterapplikation.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <filesystem>

#include "annualtotals/ui/filteredits.h"
#include "foundation/core/dates.h"
#include "foundation/core/userservices.h"
#include "foundation/core/version.h"
#include "foundation/net/basaltupdatechecker.h"
#include "foundation/settings/kvstorage.h"
#include "foundation/ui/basaltbutton.h"
#include "foundation/ui/basaltimagelist.h"
#include "foundation/ui/contexthelp.h"
#include "foundation/ui/filedialogs.h"
#include "foundation/ui/frozencolumns.h"
#include "foundation/ui/infowindow.h"
#include "foundation/ui/kvpropsaver.h"
#include "foundation/ui/modal.h"
#include "foundation/ui/qtext.h"
#include "model/lokaleoptionen.h"
#include "model/plan.h"
#include "planprint/export.h"

namespace tessera {

namespace {

// Base request for the error boxes of this window; the caller supplies the text. The beep is used
// where a computation is refused because of the period entered.
MessageBoxRequest fehlerBox(bool beep = false) {
  MessageBoxRequest box;
  box.caption = "Fehler";
  box.icon = mbiError;
  box.buttons = mbbOK;
  if (beep) box.options = mboBeep;
  return box;
}


QIcon warnIcon() { return QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning); }

// Paints a red cross on a transparent ground. The fill comes first because a new pixmap has
// undefined content.
QPixmap clearIcon() {
  QPixmap px(16, 16);
  px.fill(Qt::transparent);
  QPainter p(&px);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(170, 30, 30), 2));
  p.drawLine(4, 4, 12, 12);
  p.drawLine(12, 4, 4, 12);
  return px;
}

}  // namespace

// The steps depend on each other: the images must exist before the button that shows one, the
// folder field comes from buildMenus, and the settings can be restored only once the widgets they
// go into are there. The defaults follow the settings so that they fill just what was left open.
TAppFenster::TAppFenster(TBerechnenModul& modul, TkvStorage* storage, TOptLokal* options,
                         const std::string& sampleFolder, QWidget* parent)
    : QMainWindow(parent),
      modul_(modul),
      storage_(storage),
      options_(options),
      sampleFolder_(sampleFolder) {
  setObjectName("AppFenster");
  setMinimumSize(800, 600);
  resize(1000, 700);
  images_ = new TBasaltImageList(16, 16, this);
  // The order gives the index: the warning sign is 0 and the cross is 1, which buildAuswahl names
  // by number for its button.
  images_->Add(warnIcon().pixmap(16, 16));
  images_->Add(clearIcon());
  buildMenus();
  pages = new QTabWidget(this);
  pages->setObjectName("pgcSeiten");
  tshAuswahl = buildAuswahl();
  tshErgebnis = buildErgebnis();
  tshAenderungen = buildAenderungen();
  pages->addTab(tshAuswahl, "Auswahl");
  pages->addTab(tshErgebnis, "Ergebnis");
  // Two tabs may share this caption because showPage makes at most one of them visible.
  pages->addTab(tshAenderungen, "Ergebnis");
  setCentralWidget(pages);
  statusPanel = new QLabel(this);
  statusPanel->setFixedWidth(500);
  statusPanel->setAlignment(Qt::AlignCenter);
  statusBar()->addWidget(statusPanel);
  // The callback captures this window, so the destructor has to take it back.
  modul_.OnAenderung = [this](TPlanStammdatum& item, const TAenderung& row) { AddAenderung(item, row); };

  // FormCreate
  buildSettings();
  // A combo box left without a selection after the settings were loaded falls back to its first
  // entry.
  for (QComboBox* c : {cbxListe, cbxStundenart, cbxSummentyp})
    if (c->currentIndex() < 0) c->setCurrentIndex(0);
  // Runs after the settings, so a stored folder wins over the sample folder.
  if (cmdAnsichtOrdner->text().isEmpty()) cmdAnsichtOrdner->setText(q(sampleFolder_));
  setWindowTitle(tally::Titel);
  ui::setHelpContext(this, tally::HilfeFenster);
  ui::setHelpContext(edtZeitraumVon, tally::HilfeZeitraumVon);
  ui::setHelpContext(edtZeitraumBis, tally::HilfeZeitraumBis);
  auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
  connect(f1, &QShortcut::activated, this, [this] { ShowHilfe(); });
  UpdateAktionen();
}

// Shows the help of the field with the focus, or of the window itself if no widget has it.
void TAppFenster::ShowHilfe() {
  QWidget* focus = focusWidget();
  ui::showHelpContext(ui::helpContextOf(focus ? focus : this));
}

// The module is held by reference and can live longer than the window. A callback left in place
// would then reach into a destroyed object.
TAppFenster::~TAppFenster() { modul_.OnAenderung = nullptr; }

// Menu and toolbar share the same action objects, so a single setEnabled in UpdateAktionen
// switches both places at once.
void TAppFenster::buildMenus() {
  auto action = [this](const char* name, const QString& text, QKeySequence key) {
    auto* a = new QAction(text, this);
    a->setObjectName(name);
    if (!key.isEmpty()) a->setShortcut(key);
    return a;
  };
  cmdDateiSuchen = action("cmdDateiSuchen", "&Suchen", Qt::Key_F3);
  cmdDateiAktualisieren = action("cmdDateiAktualisieren", "&Auswahl aktualisieren", Qt::Key_F8);
  cmdAnsichtBerechnen = action("cmdAnsichtBerechnen", "&Berechnen", Qt::Key_F9);
  cmdAnsichtExportieren = action("cmdAnsichtExportieren", "E&xportieren", Qt::Key_F5);
  cmdDateiBeenden = action("cmdDateiBeenden", "&Beenden", {});
  cmdHilfeUpdate = action("cmdHilfeUpdate", "Auf &Update prüfen", {});
  cmdHelpInfo = action("cmdHelpInfo", "&Info über...", {});
  connect(cmdDateiSuchen, &QAction::triggered, this, [this] { cmdAnsichtSuchenClick(); });
  connect(cmdDateiAktualisieren, &QAction::triggered, this, [this] { ScanOrdner(); });
  connect(cmdAnsichtBerechnen, &QAction::triggered, this, [this] { cmdAnsichtBerechnenClick(); });
  connect(cmdAnsichtExportieren, &QAction::triggered, this, [this] { cmdAnsichtExportierenClick(); });
  connect(cmdDateiBeenden, &QAction::triggered, this, &QWidget::close);
  connect(cmdHilfeUpdate, &QAction::triggered, this, [this] { cmdHilfeUpdateClick(); });
  connect(cmdHelpInfo, &QAction::triggered, this, [this] { ShowInfoWindow(this, "Jahressummen"); });

  QMenu* datei = menuBar()->addMenu("&Datei");
  datei->addAction(cmdDateiSuchen);
  datei->addSeparator();
  datei->addAction(cmdDateiBeenden);
  menuBar()->addMenu("&Ansicht");
  QMenu* extras = menuBar()->addMenu("&Extras");
  extras->addAction(cmdAnsichtBerechnen);
  extras->addAction(cmdAnsichtExportieren);
  extras->addSeparator();
  extras->addAction(cmdDateiAktualisieren);
  QMenu* hilfe = menuBar()->addMenu("&Hilfe");
  hilfe->addAction(cmdHilfeUpdate);
  hilfe->addAction(cmdHelpInfo);

  QToolBar* bar = addToolBar("Werkzeuge");
  bar->setObjectName("barWerkzeuge");
  bar->setMovable(false);
  auto* label = new QLabel("&Ordner:", bar);
  cmdAnsichtOrdner = new QLineEdit(bar);
  cmdAnsichtOrdner->setObjectName("cmdAnsichtOrdner");
  cmdAnsichtOrdner->setFixedWidth(389);
  label->setBuddy(cmdAnsichtOrdner);
  // Typing alone changes nothing in the module; the folder is read when Return is pressed, or by
  // the actions that start a scan.
  connect(cmdAnsichtOrdner, &QLineEdit::returnPressed, this, [this] { ScanOrdner(); });
  bar->addWidget(label);
  bar->addWidget(cmdAnsichtOrdner);
  bar->addAction(cmdDateiSuchen);
  bar->addAction(cmdAnsichtBerechnen);
  bar->addAction(cmdAnsichtExportieren);
}

QWidget* TAppFenster::buildAuswahl() {
  auto* page = new QWidget;
  page->setObjectName("tshAuswahl");
  auto* row = new QHBoxLayout(page);

  auto* left = new QVBoxLayout;
  grdDateien = new QTableWidget(0, 5, page);
  grdDateien->setObjectName("grdDateien");
  grdDateien->setHorizontalHeaderLabels({"W", "Datei", "Von", "Bis", "Titel"});
  grdDateien->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grdDateien->setSelectionBehavior(QAbstractItemView::SelectRows);
  grdDateien->verticalHeader()->hide();
  // The title takes the room the other columns leave; the whole title is its tool tip.
  QHeaderView* dateiKopf = grdDateien->horizontalHeader();
  dateiKopf->setSectionResizeMode(QHeaderView::ResizeToContents);
  dateiKopf->setSectionResizeMode(4, QHeaderView::Stretch);
  lblDateienHinweis = new QLabel(tally::OrdnerHinweis, page);
  lblDateienHinweis->setWordWrap(true);
  lblDateienHinweis->setAlignment(Qt::AlignCenter);
  left->addWidget(grdDateien);
  left->addWidget(lblDateienHinweis);
  // The file grid takes what the choices on the right leave.
  row->addLayout(left, 1);

  auto* right = new QVBoxLayout;
  auto* ergebnis = new QGroupBox("Ergebnis", page);
  auto* ef = new QFormLayout(ergebnis);
  cbxListe = new QComboBox(ergebnis);
  cbxListe->setObjectName("cbxListe");
  cbxListe->addItems({"Lehrer", "Klassen"});
  cbxStundenart = new QComboBox(ergebnis);
  cbxStundenart->setObjectName("cbxStundenart");
  cbxStundenart->addItems({"Ausfall-/Zusatzstunden", "Std. inkl. Vertretungen",
                           "Std. ohne Vertretungen", "Ausfallstd", "Zusatzstd"});
  edtLehrerFehlgrund = new TMruEdit(ergebnis);
  edtLehrerFehlgrund->setObjectName("edtLehrerFehlgrund");
  edtLehrerFehlgrund->SetItems({"abwesend", "krank", "dienstlich", "Fortbildung", "Sonderurlaub"});
  edtLehrerFehlgrund->SetText("");
  btnClearFehlgrund = new TBasaltButton(ergebnis);
  btnClearFehlgrund->setObjectName("btnClearFehlgrund");
  btnClearFehlgrund->SetGroupIndex(0);
  btnClearFehlgrund->SetGradient(false);
  btnClearFehlgrund->SetImageMargin(2);
  btnClearFehlgrund->SetImageSpacing(2);
  btnClearFehlgrund->SetImageList(images_);
  btnClearFehlgrund->SetImageIndex(1);
  btnClearFehlgrund->SetColor(TBasaltButton::cPressedColor, clHighlight);
  btnClearFehlgrund->setToolTip("Fehlgrund-Liste löschen");
  btnClearFehlgrund->setFixedSize(24, 24);
  connect(btnClearFehlgrund, &TBasaltButton::clicked, this, [this] {
    // The text is saved and set again around emptying the list, so that clearing the remembered
    // reasons leaves the current entry as it was.
    const QString text = edtLehrerFehlgrund->Text();
    edtLehrerFehlgrund->SetItems({});
    edtLehrerFehlgrund->SetText(text);
  });
  auto* grundRow = new QHBoxLayout;
  grundRow->addWidget(edtLehrerFehlgrund, 1);
  grundRow->addWidget(btnClearFehlgrund);
  lblLehrerFehlgrund = new QLabel("Fehlgrund", ergebnis);
  ef->addRow("Liste der", cbxListe);
  ef->addRow("Inhalt", cbxStundenart);
  ef->addRow(lblLehrerFehlgrund, grundRow);
  // Connected after the entries were added: the first entry put into an empty combo box becomes
  // current, and the signal would run UpdateAktionen while widgets it uses are still missing.
  connect(cbxStundenart, &QComboBox::currentIndexChanged, this, [this] { UpdateAktionen(); });
  connect(cbxListe, &QComboBox::currentIndexChanged, this, [this] { cbxListeChange(); });

  auto* zeitraum = new QGroupBox("Zeitraum", page);
  auto* zf = new QFormLayout(zeitraum);
  edtZeitraumVon = new TDatumEdit(zeitraum);
  edtZeitraumVon->setObjectName("edtZeitraumVon");
  edtZeitraumBis = new TDatumEdit(zeitraum);
  edtZeitraumBis->setObjectName("edtZeitraumBis");
  zf->addRow("Von", edtZeitraumVon);
  zf->addRow("Bis", edtZeitraumBis);

  auto* filter = new QGroupBox("Filter", page);
  auto* fv = new QVBoxLayout(filter);
  auto* ff = new QFormLayout;
  fv->addLayout(ff);
  // Takes the member pointer by reference, so the caller's field is set here. The object names are
  // the same strings that buildSettings uses in its property paths; both places have to change
  // together.
  auto edit = [&](TMruEdit*& e, const char* name, const char* caption) {
    e = new TMruEdit(filter);
    e->setObjectName(name);
    ff->addRow(caption, e);
  };
  edit(edtKlasse, "edtKlasse", "Klasse");
  edtKlasse->ClearOnDelete = true;
  edit(edtLehrer, "edtLehrer", "Lehrer");
  edit(edtFach, "edtFach", "Fach/Kurs");
  edit(edtFachschluessel, "edtFachschluessel", "Fachschlüssel");
  edit(edtFachstatus, "edtFachstatus", "Fachstatus");
  edit(edtUnterrichtsart, "edtUnterrichtsart", "Unterrichtsart");
  edit(edtAbteilung, "edtAbteilung", "Abteilung");
  for (const char* hint :
       {"Tippen Sie ggf. Filtertexte ein und benutzen Sie ggf. die Sonderzeichen * (beliebige "
        "Zeichenfolge) und ? (beliebiges Zeichen), z.B. 8* für die Klassen 8a, 8b, usw.",
        "Wenn Sie ein Filtertext eingeben und Eingabe (Return) drücken, wird der Text in die "
        "Aufklappliste übernommen."}) {
    // Below the form rather than a row of it: a box layout gives wrapped text its height.
    auto* l = new QLabel(hint, filter);
    l->setWordWrap(true);
    fv->addWidget(l);
  }
  right->addWidget(ergebnis);
  right->addWidget(zeitraum);
  right->addWidget(filter);
  right->addStretch();
  // A low window scrolls the choices rather than squeezing their fields.
  auto* spalte = new QWidget;
  spalte->setObjectName("pnlAuswahl");
  spalte->setLayout(right);
  right->setContentsMargins(0, 0, 0, 0);
  auto* rolle = new QScrollArea(page);
  rolle->setObjectName("scrAuswahl");
  rolle->setFrameShape(QFrame::NoFrame);
  rolle->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  rolle->setWidgetResizable(true);
  rolle->setWidget(spalte);
  // The horizontal scroll bar is switched off, so the column needs room for its full content plus
  // a vertical scroll bar. With less, the right edge of the fields would be cut off and out of
  // reach.
  rolle->setMinimumWidth(spalte->sizeHint().width() +
                         rolle->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, rolle));
  row->addWidget(rolle, 0);
  return page;
}

QWidget* TAppFenster::buildErgebnis() {
  auto* page = new QWidget;
  page->setObjectName("tshErgebnis");
  auto* v = new QVBoxLayout(page);
  ergebnisKopf = new QWidget(page);
  auto* h = new QHBoxLayout(ergebnisKopf);
  h->setContentsMargins(0, 0, 0, 0);
  cbxSummentyp = new QComboBox(ergebnisKopf);
  cbxSummentyp->setObjectName("cbxSummentyp");
  for (const char* t : SummentypTexte) cbxSummentyp->addItem(t);
  h->addWidget(cbxSummentyp);
  h->addStretch();
  // Connected after the entries, since adding the first one would otherwise run UpdateErgebnis
  // before the grid below is created.
  connect(cbxSummentyp, &QComboBox::currentIndexChanged, this, [this] { UpdateErgebnis(); });
  grdErgebnis = new QTableWidget(page);
  grdErgebnis->setObjectName("grdErgebnis");
  grdErgebnis->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grdErgebnis->verticalHeader()->hide();
  // "Name" and "Summe" stay in view while the period's columns scroll.
  grdErgebnisFix = (new ui::FrozenColumns(grdErgebnis, 2))->View();
  lblKeineDaten = new QLabel(tally::KeineDaten, page);
  lblKeineDaten->setAlignment(Qt::AlignCenter);
  v->addWidget(ergebnisKopf);
  v->addWidget(grdErgebnis, 1);
  // Grid and label have the same stretch because UpdateErgebnis shows one and hides the other;
  // whichever is visible fills the page.
  v->addWidget(lblKeineDaten, 1);
  return page;
}

QWidget* TAppFenster::buildAenderungen() {
  auto* page = new QWidget;
  page->setObjectName("tshAenderungen");
  auto* v = new QVBoxLayout(page);
  btnExpand = new QToolButton(page);
  btnExpand->setObjectName("btnExpand");
  btnExpand->setText("+");
  btnExpand->setToolTip("Zeilen expandieren");
  grdAenderungen = new QTreeWidget(page);
  grdAenderungen->setObjectName("grdAenderungen");
  // fillAenderungen addresses these columns by number: 0 holds the group name, 1 to 5 describe the
  // change, and 6 and 7 are also summed per group.
  grdAenderungen->setHeaderLabels({"Name", "Art", "Datum", "Pos", "Details", "Bemerkung", "Std",
                                   "Anrechnen"});
  grdAenderungen->setSelectionMode(QAbstractItemView::ExtendedSelection);
  grdAenderungen->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grdAenderungen->setColumnWidth(0, 260);
  lblAenderungenFuss = new QLabel(page);
  // Without this a label does not paint its own background, and the grey set in the palette would
  // not appear.
  lblAenderungenFuss->setAutoFillBackground(true);
  QPalette pal = lblAenderungenFuss->palette();
  pal.setColor(QPalette::Window, QColor(0xE6, 0xE6, 0xE6));
  lblAenderungenFuss->setPalette(pal);
  connect(btnExpand, &QToolButton::clicked, grdAenderungen, &QTreeWidget::expandAll);
  v->addWidget(btnExpand);
  v->addWidget(grdAenderungen, 1);
  v->addWidget(lblAenderungenFuss);
  return page;
}

// Without a storage no saver is created. closeEvent relies on this: a saver that is set means that
// storage_ is set too.
void TAppFenster::buildSettings() {
  if (!storage_) return;
  saver_ = new TkvPropSaver(this);
  saver_->Storage = storage_;
  saver_->RootSection = tally::StoreSection;
  saver_->Options = 0;
  QStringList props = {"Width,\"\",\"Weite\",", "Height,\"\",\"Höhe\",",
                       "WindowState,\"\",\"Status\",", "Left", "Top", "cmdAnsichtOrdner.Text",
                       "cbxListe.ItemIndex", "cbxStundenart.ItemIndex", "cbxSummentyp.ItemIndex",
                       "edtZeitraumVon.Date", "edtZeitraumBis.Date"};
  // Each filter field gives two entries, its text and its drop-down list, for example
  // edtKlasse.Text and edtKlasse.Properties.LookupItems.
  for (const char* e : {"edtKlasse", "edtLehrer", "edtFach", "edtFachschluessel", "edtFachstatus",
                        "edtUnterrichtsart", "edtAbteilung"})
    props << QString("%1.Text").arg(e) << QString("%1.Properties.LookupItems").arg(e);
  // Just the list of reasons is kept, not the text, so the absence reason starts out empty with
  // each new window.
  props << "edtLehrerFehlgrund.Properties.LookupItems";
  saver_->Properties = props;
  // Loading can change the combo boxes and so run their connected handlers, UpdateErgebnis among
  // them. That is why pages, actions and status line must be finished by now.
  saver_->LoadProperties();
}

QString TAppFenster::Ordner() const { return cmdAnsichtOrdner->text(); }
void TAppFenster::SetOrdner(const QString& folder) { cmdAnsichtOrdner->setText(folder); }

// A window can be shown repeatedly, for instance after being hidden; started_ keeps the startup to
// the first time.
void TAppFenster::showEvent(QShowEvent* e) {
  QMainWindow::showEvent(e);
  if (started_) return;
  started_ = true;
  showPage(tshAuswahl);
  // A zero timer puts the startup behind the pending events, so this handler returns before the
  // update check and the scan open boxes or take time.
  QTimer::singleShot(0, this, [this] { WMStartup(); });
}

// The settings are taken from the widgets first and then written out by the storage. The update
// paths end in close() too and so save in the same way.
void TAppFenster::closeEvent(QCloseEvent* e) {
  if (saver_) {
    saver_->SaveProperties();
    storage_->Save();
  }
  modul_.ClearPlan();
  QMainWindow::closeEvent(e);
}

// Runs the update check before the first scan. If it returns true, the window closes and no plan
// file is read; with automatic updates off, or without options, the check is skipped.
void TAppFenster::WMStartup() {
  if (options_ && options_->AutoUpdate &&
      CheckForUpdate(options_->AutoUpdatePackage, false,
                     UpdateProduct{{}, ProjectVersion, msg::Produktname})) {
    close();
    return;
  }
  ScanOrdner();
  UpdateAktionen();
}

// The same check as at startup, but with true as second argument because the user asked for it,
// and regardless of the AutoUpdate option.
void TAppFenster::cmdHilfeUpdateClick() {
  const std::string location = options_ ? options_->AutoUpdatePackage : std::string();
  if (CheckForUpdate(location, true, UpdateProduct{{}, ProjectVersion, msg::Produktname})) close();
}

// A cancelled dialog gives an empty name and leaves folder and file list alone. The new folder has
// to be in the field before the scan, which reads it from there.
void TAppFenster::cmdAnsichtSuchenClick() {
  const QString folder = ui::askFolder(this, "Ordner wählen", Ordner());
  if (folder.isEmpty()) return;
  SetOrdner(folder);
  ScanOrdner();
}

void TAppFenster::setStatusText(const QString& text) {
  statusPanel->setText(text);
  Services().Pump();
}

// Loads one file as the module's plan and notes its validity and title for the grid. The name
// comes without its folder, so ScanOrdner sets modul_.Ordner beforehand. If loading throws,
// nothing is added to the list.
void TAppFenster::addPlanDatei(const std::string& datei) {
  modul_.LoadPlanDatei(datei);
  setStatusText(q(datei));
  const TEigenschaft& e = modul_.GetPlan().Eigenschaft();
  auto info = std::make_unique<TDateiInfo>();
  info->Datei = datei;
  info->GueltigVon = e.GueltigVon;
  info->GueltigBis = e.GueltigBis;
  info->Titel = e.Titel;
  modul_.Dateien.push_back(std::move(info));
}

// Reads the chosen folder anew: collects the names of plan files, loads each in turn for its key
// data, sorts the list and offers a period. The result tabs are hidden at the end, since they
// belong to the earlier files.
void TAppFenster::ScanOrdner() {
  const std::string folder = Ordner().toStdString();
  modul_.Ordner = folder;
  if (folder.empty()) {
    UpdateAktionen();
    return;
  }
  std::error_code ec;
  if (!std::filesystem::is_directory(folder, ec)) {
    ShowMessageFmt(fehlerBox(), tally::OrdnerFehler, folder);
    return;
  }
  modul_.Dateien.clear();
  modul_.ClearPlan();
  std::vector<std::string> names;
  // Given an error code, a folder that can't be opened yields an empty loop instead of an
  // exception.
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    const std::string name = entry.path().filename().string();
    // The test for an empty name must stand before the look at its first character. Names with a
    // leading dot, hidden files by convention, are skipped.
    if (!entry.is_regular_file(ec) || name.empty() || name[0] == '.') continue;
    if (IstPlanDateiName(name)) names.push_back(name);
  }
  // A directory is listed in no defined order; sorting makes the files load in the same sequence
  // on each scan.
  std::sort(names.begin(), names.end());
  BusyScope busy;
  for (const std::string& name : names) {
    try {
      addPlanDatei(name);
    } catch (const std::exception& e) {
      ShowMessageText(fehlerBox(), e.what());
      // The first file that fails ends the scan. Those read before it stay in the list and can be
      // computed.
      break;
    }
  }
  setStatusText("");
  // From here on the newest file is at the front and the oldest at the back. The grid rows, the
  // period check and the preset below rely on that order.
  modul_.SortDateien();
  fillDateien();
  if (!modul_.Dateien.empty()) {
    try {
      // The scan leaves the file it loaded last as the module's plan, which depends on the names;
      // this makes it the newest one.
      modul_.LoadPlanDatei(modul_.Dateien.front()->Datei);
    } catch (const std::exception& e) {
      ShowMessageText(fehlerBox(), e.what());
    }
    // A period that still fits the files is kept, such as one restored from the settings.
    // Otherwise the whole span is preset: files covering days 100 to 199 and 200 to 299 give 100
    // to 299.
    if (!CheckZeitraum()) {
      edtZeitraumBis->SetDate(modul_.Dateien.front()->GueltigBis);
      edtZeitraumVon->SetDate(modul_.Dateien.back()->GueltigVon);
    }
  }
  showPage(tshAuswahl);
  UpdateAktionen();
}

// Writes one row per file in list order, newest first. A file starting on day 200 expects its
// older neighbour to end on day 199; an end on 195 (gap) or 205 (overlap) both bring the warning
// sign. The last row has no older neighbour and gets none.
void TAppFenster::fillDateien() {
  const auto& files = modul_.Dateien;
  grdDateien->setRowCount(int(files.size()));
  for (size_t i = 0; i < files.size(); ++i) {
    const TDateiInfo& f = *files[i];
    auto* w = new QTableWidgetItem;
    // The newer file should start the day after the older one ends.
    if (i + 1 < files.size() && f.GueltigVon - 1 != files[i + 1]->GueltigBis) {
      w->setIcon(warnIcon());
      w->setData(Qt::UserRole, true);
    }
    grdDateien->setItem(int(i), 0, w);
    grdDateien->setItem(int(i), 1, new QTableWidgetItem(q(DateiFeldText(f.Datei))));
    grdDateien->setItem(int(i), 2, new QTableWidgetItem(q(dates::DateText(f.GueltigVon))));
    grdDateien->setItem(int(i), 3, new QTableWidgetItem(q(dates::DateText(f.GueltigBis))));
    auto* titel = new QTableWidgetItem(q(DateiFeldText(f.Titel)));
    titel->setToolTip(q(f.Titel));
    grdDateien->setItem(int(i), 4, titel);
  }
}

// Tells whether the entered period lies within the span of the files. With no files there is
// nothing to violate, so the answer is true; an empty date field makes it false.
bool TAppFenster::CheckZeitraum() const {
  const auto& files = modul_.Dateien;
  if (files.empty()) return true;
  if (edtZeitraumVon->IsEmpty() || edtZeitraumBis->IsEmpty()) return false;
  const double von = edtZeitraumVon->Date(), bis = edtZeitraumBis->Date();
  // For files covering days 100 to 199 and 200 to 299, 150 to 250 passes, while 90 to 250 and 250
  // to 150 fail. Gaps between the files are not looked at here.
  return bis <= files.front()->GueltigBis && von >= files.back()->GueltigVon && bis >= von;
}

// The combo box indexes go into the filter as they are, with no selection counted as the first
// entry. The order of the entries in buildAuswahl is thus part of the filter's meaning and can't
// be changed alone.
TFilter TAppFenster::filterAusFenster() const {
  TFilter f;
  f.Liste = uint8_t(std::max(0, cbxListe->currentIndex()));
  f.Von = edtZeitraumVon->Date();
  f.Bis = edtZeitraumBis->Date();
  f.Klasse = edtKlasse->Text().toStdString();
  f.Lehrer = edtLehrer->Text().toStdString();
  f.Fach = edtFach->Text().toStdString();
  f.Fachschluessel = edtFachschluessel->Text().toStdString();
  f.Abteilung = edtAbteilung->Text().toStdString();
  f.Unterrichtsart = edtUnterrichtsart->Text().toStdString();
  f.Fachstatus = edtFachstatus->Text().toStdString();
  f.Fehlgrund = edtLehrerFehlgrund->Text().toStdString();
  f.Stundenart = std::max(0, cbxStundenart->currentIndex());
  return f;
}

void TAppFenster::cmdAnsichtBerechnenClick() {
  if (modul_.Dateien.empty()) return;
  const TFilter f = filterAusFenster();
  // Both end days count and times of day are cut off: from 100 to 106 are 7 days.
  const int tage = int(std::lround(std::floor(f.Bis) - std::floor(f.Von))) + 1;
  // Tested before CheckZeitraum, so that a period that is too long gets the message with its
  // length, even if it also lies outside the files.
  if (tage > MaxZeitraumTage) {
    ShowMessageFmt(fehlerBox(true), berechnen::ZeitraumZuLang, tage, MaxZeitraumTage);
    return;
  }
  if (!CheckZeitraum()) {
    ShowMessageText(fehlerBox(true), berechnen::ZeitraumUnzulaessig);
    return;
  }
  // Must be emptied before the computation, because AddAenderung appends to this list while it
  // runs. Rows of the previous run would otherwise be counted again.
  aenderungen_.clear();
  grdAenderungen->clear();
  try {
    modul_.Berechnen(f);
  } catch (const EAbort&) {
    // An aborted computation ends without a message, unlike other exceptions, and the shown page
    // stays.
    return;
  } catch (const std::exception& e) {
    ShowMessageText(fehlerBox(), e.what());
    return;
  }
  // One kind of content lists single changes and goes to the tree; the others are totals per row
  // and go to the grid.
  if (f.Stundenart != saAenderungen) {
    UpdateErgebnis();
    showPage(tshErgebnis);
  } else {
    fillAenderungen();
    showPage(tshAenderungen);
  }
  // Needed although UpdateErgebnis calls it as well: at that point the result tab may still be
  // hidden, and the export action would stay disabled.
  UpdateAktionen();
}

// Shows the given page and hides the result tabs that are not it; passing tshAuswahl hides both.
// The selection tab itself stays visible throughout.
void TAppFenster::showPage(QWidget* page) {
  pages->setTabVisible(pages->indexOf(tshErgebnis), page == tshErgebnis);
  pages->setTabVisible(pages->indexOf(tshAenderungen), page == tshAenderungen);
  pages->setCurrentWidget(page);
}

// Asks whether the tab is available, not whether it is in front. The answer stays true while the
// user looks at the selection page, so the export still works from there.
bool TAppFenster::ErgebnisSichtbar() const {
  return pages->isTabVisible(pages->indexOf(tshErgebnis));
}
bool TAppFenster::AenderungenSichtbar() const {
  return pages->isTabVisible(pages->indexOf(tshAenderungen));
}

// Rebuilds the grid from the module's rows without computing again, which is why changing the kind
// of sum is enough to call it. The period comes from the module's filter and not from the date
// fields, which may have been edited since.
void TAppFenster::UpdateErgebnis() {
  const int s = std::max(0, cbxSummentyp->currentIndex());
  const TFilter& f = modul_.Filter();
  // Kept as a member because SichtbareTabelle needs the same bands for the export.
  bands_ = BuildErgebnisSpalten(modul_.GetPlan().Eigenschaft(), f.Von, f.Bis, s);
  int spalten = 0;
  for (const TErgebnisBand& b : bands_) spalten += int(b.Spalten.size());
  grdErgebnis->setUpdatesEnabled(false);
  // This also drops the header texts, so the captions are set again below.
  grdErgebnis->clear();
  grdErgebnis->setColumnCount(2 + spalten);
  grdErgebnis->setRowCount(int(modul_.Zeilen.size()));
  // The bands show as the first line of their first column's caption.
  const QString fix = cbxSummentyp->currentText() + " " + edtLehrerFehlgrund->Text();
  QStringList captions{fix + "\nName", "\nSumme"};
  // A band "A" with the columns 1 and 2 gives "A\n1" and "\n2". The leading line break keeps the
  // second line level in columns without a band text.
  for (const TErgebnisBand& b : bands_)
    for (size_t k = 0; k < b.Spalten.size(); ++k)
      captions << (k == 0 ? q(b.Caption) : QString()) + "\n" + q(b.Spalten[k]);
  grdErgebnis->setHorizontalHeaderLabels(captions);
  grdErgebnis->setColumnWidth(0, 170);
  // 40 pixels as a rule, wider where the caption ("33.KW", a month's band) needs it.
  const QHeaderView* kopf = grdErgebnis->horizontalHeader();
  for (int c = 2; c < 2 + spalten; ++c)
    grdErgebnis->setColumnWidth(c, std::max(40, kopf->sectionSizeHint(c)));
  for (size_t r = 0; r < modul_.Zeilen.size(); ++r) {
    const TZeile& z = *modul_.Zeilen[r];
    grdErgebnis->setItem(int(r), 0, new QTableWidgetItem(q(z.Name)));
    const std::vector<int32_t> werte = ErgebnisWerte(z, s, spalten);
    // The values start in grid column 1, under "Summe", and continue with the period's columns
    // from 2 on, hence k + 1.
    for (size_t k = 0; k < werte.size(); ++k) {
      auto* item = new QTableWidgetItem;
      // Stored as a number and not as text, so the cell keeps its integer value.
      item->setData(Qt::DisplayRole, werte[k]);
      item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      grdErgebnis->setItem(int(r), int(k) + 1, item);
    }
  }
  grdErgebnis->setUpdatesEnabled(true);
  const bool rows = !modul_.Zeilen.empty();
  ergebnisKopf->setVisible(rows);
  grdErgebnis->setVisible(rows);
  lblKeineDaten->setVisible(!rows);
  UpdateAktionen();
}

void TAppFenster::AddAenderung(TPlanStammdatum& item, const TAenderung& row) {
  // The target hours read the teacher's timetable: once per teacher and loaded plan.
  if (sollPlan_ != modul_.LoadCount()) {
    // The cache is keyed by the address of the record, and a newly loaded plan may reuse an
    // address for someone else. The load count shows that the old entries no longer hold.
    soll_.clear();
    sollPlan_ = modul_.LoadCount();
  }
  // Inserts a placeholder of 0.0 only for a record not yet known; neu then has the target hours
  // worked out once, and further rows of the same record reuse them.
  auto [it, neu] = soll_.try_emplace(&item, 0.0);
  if (neu) it->second = SollStunden(item);
  aenderungen_.push_back({AenderungName(item, it->second, modul_.GetPlan().Eigenschaft()), row});
}

void TAppFenster::fillAenderungen() {
  grdAenderungen->clear();
  // Grouped on the name, groups sorted ascending; rows keep their order in a group.
  SortiereAenderungen(aenderungen_);
  const QBrush gruppe(QColor(0xCA, 0xCA, 0xFF));
  QTreeWidgetItem* group = nullptr;
  std::string name;
  // Two running pairs of sums: the group's start again with each name, the overall ones do not.
  // Std values of 2 and 1 under one name and 3 under the next show 3 and 3 in the groups and 6 in
  // the footer.
  int stdGruppe = 0, anrGruppe = 0, stdAlle = 0, anrAlle = 0;
  // A group's sums are known only after its last row, so they are written when the next group
  // begins. On the first row there is no group yet and the call does nothing.
  auto closeGroup = [&] {
    if (!group) return;
    group->setText(6, QString::number(stdGruppe));
    group->setText(7, QString::number(anrGruppe));
  };
  for (const TAenderungsZeile& row : aenderungen_) {
    const TAenderungsZeile* z = &row;
    // Comparing with the previous name is enough because the rows are sorted; unsorted, a name
    // could open several groups. The test for a missing group covers a first row whose name is
    // empty.
    if (!group || z->Name != name) {
      closeGroup();
      group = new QTreeWidgetItem(grdAenderungen);
      group->setText(0, q(z->Name));
      for (int c = 0; c < 8; ++c) group->setBackground(c, gruppe);
      name = z->Name;
      stdGruppe = anrGruppe = 0;
    }
    const TAenderung& a = z->Zeile;
    auto* item = new QTreeWidgetItem(group);
    item->setText(1, q(a.Art));
    item->setText(2, q(DatumText(a.Datum)));
    item->setText(3, QString::number(a.Pos));
    item->setTextAlignment(3, Qt::AlignCenter);
    item->setText(4, q(a.Details));
    item->setText(5, q(a.Bemerkung));
    item->setText(6, QString::number(a.Std));
    item->setText(7, QString::number(a.Anrechnen));
    stdGruppe += a.Std;
    anrGruppe += a.Anrechnen;
    stdAlle += a.Std;
    anrAlle += a.Anrechnen;
  }
  // The last group has no successor to close it. With an empty list this does nothing and the
  // footer shows zeros.
  closeGroup();
  lblAenderungenFuss->setText(QString("Anzahl: %1    Std: %2    Anrechnen: %3")
                                  .arg(aenderungen_.size())
                                  .arg(stdAlle)
                                  .arg(anrAlle));
}

// Returns the totals if their tab is visible and the changes otherwise. UpdateAktionen enables the
// export action just when one of the two tabs can be exported.
TTabelle TAppFenster::SichtbareTabelle() const {
  if (ErgebnisSichtbar())
    return ErgebnisTabelle(modul_.Zeilen, bands_, std::max(0, cbxSummentyp->currentIndex()));
  return AenderungenTabelle(aenderungen_);
}

// The ending decides the format: .html and .htm give HTML, anything else a workbook. Write errors
// leave as exceptions, which the menu handler shows.
void TAppFenster::ExportTo(const std::string& fileName) {
  const TTabelle t = SichtbareTabelle();
  ExportTable table;
  table.Title = "Jahressummen";
  table.Captions = t.Captions;
  table.Rows = t.Rows;
  const std::string ext = std::filesystem::path(fileName).extension().string();
  const ExportKind kind = ext == ".html" || ext == ".htm" ? ExportKind::Html : ExportKind::Xlsx;
  ExportTableToFile(table, WithExportExtension(fileName, kind), kind);
}

void TAppFenster::cmdAnsichtExportierenClick() {
  QFileDialog dialog(this, ExportDialogTitle);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setNameFilter("Excel-Arbeitsmappe (*.xlsx);;HTML-Format (*.html)");
  ui::prepareFileDialog(dialog, {});
  if (ui::runModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  const QString name = dialog.selectedFiles().front();
  const QString selected = dialog.selectedNameFilter();
  if (name.isEmpty()) return;
  std::string file = name.toStdString();
  // An ending typed by the user takes precedence over the chosen filter. The lower-case search
  // matches the filter's pattern *.html, not its caption "HTML-Format".
  if (std::filesystem::path(file).extension().empty())
    file = WithExportExtension(file, selected.contains("html") ? ExportKind::Html : ExportKind::Xlsx);
  try {
    ExportTo(file);
  } catch (const std::exception& e) {
    ShowMessageText(fehlerBox(), e.what());
  }
}

// Makes the newest file the module's plan again when the kind of list changes. While the settings
// are restored the file list is still empty and nothing is loaded. A load error is shown, and the
// new selection stays.
void TAppFenster::cbxListeChange() {
  if (!modul_.Dateien.empty()) {
    try {
      modul_.LoadPlanDatei(modul_.Dateien.front()->Datei);
    } catch (const std::exception& e) {
      ShowMessageText(fehlerBox(), e.what());
    }
  }
  UpdateAktionen();
}

// Derives what is visible and enabled from the present state and changes no data, so it can be
// called at any time once the window is built.
void TAppFenster::UpdateAktionen() {
  const bool ordner = !Ordner().isEmpty();
  grdDateien->setVisible(ordner);
  lblDateienHinweis->setVisible(!ordner);
  cmdAnsichtBerechnen->setEnabled(!modul_.Dateien.empty());
  // Only a result on show is exported: after a new scan the file list is on show, and the last
  // result waits for the next computation.
  cmdAnsichtExportieren->setEnabled((ErgebnisSichtbar() && !modul_.Zeilen.empty()) ||
                                    AenderungenSichtbar());
  // The absence reason can be entered just for the entry of cbxStundenart whose index equals
  // saAusfall.
  const bool grund = cbxStundenart->currentIndex() == saAusfall;
  edtLehrerFehlgrund->setEnabled(grund);
  lblLehrerFehlgrund->setEnabled(grund);
}

}  // namespace tessera
