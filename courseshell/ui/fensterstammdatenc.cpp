/*
 * Adapts the general master-data window to the course planner by hiding columns and page tabs that
 * the base constructor has built, then starting the creation steps. The base reaches this class
 * through its virtual methods: LayoutKey names the settings of a page's grid, NachPost follows a
 * posted record, and the overrides of Aktivieren and UpdateCommands run the base version first and
 * then adjust its outcome. ShowStammdatenFenster empties the panel, creates the view, registers it
 * with the main window and activates it; the destructor undoes that registration.
 */
#include "courseshell/ui/fensterstammdatenc.h"

#include <QAction>
#include <QLayout>
#include <QMenu>
#include <QTabWidget>

#include "courseshell/ui/fensterapplikation.h"
#include "courseshell/ui/welcomeform.h"
#include "foundation/core/userservices.h"
#include "foundation/ui/datagrid.h"

namespace tessera::coursedesk {

namespace {

using A = TStammdatenArt;

// Indexed by int(TStammdatenArt), so the order must follow the enum. The names become part of the
// stored layout keys; a renamed entry no longer finds the layout saved under its old name.
constexpr const char* LayoutNamen[StammdatenArten] = {
    "Klassen", "Lehrer",    "Räume",   "Fächer",  "Stundentafeln", "Bereiche", "SollSchlüssel",
    "Perioden", "Gebäude", "Abteilungen", "Fachkombinationen"};

void hideColumns(TDataGrid& grid, std::initializer_list<const char*> columns) {
  for (const char* c : columns) grid.SetColumnVisible(c, false);
}

}  // namespace

TStammdatenCFenster::TStammdatenCFenster(TAppFenster& app, QWidget* parent)
    : TStammdatenFenster(app, parent) {
  setObjectName("StammdatenCFenster");
  hideColumns(Grid(A::Klassen),
       {"grdKlassenLehrer1", "grdKlassenLehrer2", "grdKlassenRaum", "grdKlassenStundentafel",
        "grdKlassenAbteilung", "grdKlassenIntegrKlasse", "grdKlassenFarbe", "grdKlassenSchueler",
        "grdKlassenPeriode", "grdKlassenSchulform", "grdKlassenBildungsgang", "grdKlassenMasterKlasse",
        "grdKlassenSchulstelle", "grdKlassenGebaeude", "grdKlassenKursMerkmal"});
  TDataGrid& klassen = Grid(A::Klassen);
  klassen.setColumnWidth(klassen.ColumnIndex("grdKlassenKursmodus"), 200);
  klassen.setColumnWidth(klassen.ColumnIndex("grdKlassenBlockinformationen"), 300);
  hideColumns(Grid(A::Lehrer), {"grdLehrerFarbe", "grdLehrerRaum", "grdLehrerAbteilungen", "grdLehrerLehrerart"});
  hideColumns(Grid(A::Raeume), {"grdRaeumeFarbe", "grdRaeumeRaumart", "grdRaeumeAbteilung", "grdRaeumeGebaeude",
                         "grdRaeumeKapazitaet", "grdRaeumeBetreuer"});
  hideColumns(Grid(A::Faecher),
       {"grdFaecherFarbe", "grdFaecherHintergrund", "grdFaecherFachraeume", "grdFaecherSollKonto"});
  // The pages the course planner does not need.
  for (A a : {A::Stundentafeln, A::Bereiche, A::LehrerSchluessel, A::Perioden, A::Gebaeude, A::Abteilungen})
    PageControl->setTabVisible(int(a), false);
  // Must stay in this constructor: during the base constructor a call of LayoutKey would still
  // reach the base version, which returns an empty key.
  Erzeugen();
}

TStammdatenCFenster::~TStammdatenCFenster() {
  // The pending edit is posted and the layouts are stored here, while the grids exist and
  // LayoutKey still resolves to this class. The loop includes the pages whose tabs are hidden.
  EingabeUebernehmen();
  for (int i = 0; i < StammdatenArten; ++i) Grid(A(i)).StoreLayout(LayoutKey(A(i)));
  // Clears the registration only if it is still this view, so a view registered in the meantime
  // keeps its place.
  if (App().View(kvStammdaten) == this) App().SetView(kvStammdaten, nullptr);
}

std::string TStammdatenCFenster::LayoutKey(A art) const {
  return std::string(StammdatenCLayoutKey) + LayoutNamen[int(art)];
}

void TStammdatenCFenster::Aktivieren() {
  TStammdatenFenster::Aktivieren();
  for (const char* m : {"BearbeitenKurse", "BearbeitenSchueler", "BearbeitenBloecke", "BearbeitenPlan"})
    if (QMenu* menu = App().Menue(m)) menu->menuAction()->setVisible(false);
}

void TStammdatenCFenster::UpdateCommands() {
  TStammdatenFenster::UpdateCommands();
  // Only the classes page shows it.
  if (QAction* a = App().Befehl("cmdStammSchuelerVersetzen")) {
    a->setVisible(AktiveArt() == A::Klassen);
    // Needs the classes page, a current record and a registered handler together; an empty class
    // list therefore leaves the command visible but disabled.
    a->setEnabled(AktiveArt() == A::Klassen && Aktuell() && App().HasHandler("cmdStammSchuelerVersetzen"));
  }
}

void TStammdatenCFenster::NachPost(A art) {
  if (art == A::Klassen) App().FillJahrgangCombo();
}

void ShowStammdatenFenster(TAppFenster& app, QWidget* container) {
  if (StammdatenFenster()) return;
  BusyScope busy;
  // Painting stays off until the new view is in place, so the emptied panel is not shown in
  // between.
  container->setUpdatesEnabled(false);
  CloseWelcomeForm();
  // The panel shows one view at a time.
  for (QWidget* w : container->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) delete w;
  auto* view = new TStammdatenCFenster(app, container);
  app.SetView(kvStammdaten, view);
  container->layout()->addWidget(view);
  view->show();
  view->Aktivieren();
  view->setFocus();
  container->setUpdatesEnabled(true);
}

}  // namespace tessera::coursedesk
