// The course planner's students view: the students of the year group with their names,
// numbers, tutor, the result of the choice check and one column per course choice, typed as
// course codes. It drives the tool window and the timetable window and opens the student
// dialogs.
#pragma once

#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "courseplanning/schuelerwahlen.h"
#include "courseplanning/ui/kursplanhost.h"
#include "foundation/controls/virtualdata.h"

class QAction;
class QMenu;
class QPainter;
class QStyleOptionViewItem;

namespace tessera {

class TDataGrid;
class TKlasse;
class TKurswahl;
class TLookupModul;
class TSchueler;

inline constexpr const char* SchuelerLayoutKey =
    "\\Software\\ORVANE SOFTWARE\\Tessera 5\\Fenster\\Schueler";

class TSchuelerFenster : public QWidget, public TKursView {
  Q_OBJECT
 public:
  TSchuelerFenster(TKursplanHost& host, QWidget* parent = nullptr);
  ~TSchuelerFenster() override;

  void BuildSpalten();
  void UpdateCommands();
  void UpdateArbeitsfenster();
  void FachwahlenPruefen();
  // Writes a pending cell edit into the plan.
  bool PostEdit();

  TSchueler* GetSchueler() const;
  TKurswahl* GetKurswahl() const;
  TKlasse* Jahrgang() const { return klasse_; }
  int SpaltenAnzahl() const { return spalten_; }
  // The choice column of a grid column, -1 for another column.
  int KurswahlSpalte(int column) const;

  // The commands of the students menu.
  void SchuelerEinfuegen();
  void SchuelerLoeschen();
  void FachwahlBearbeiten();
  void Mehrfachzuweisung();
  void SchuelerVersetzen();
  void SchuelerSortieren();
  void StundenplanAnzeigen();
  void PassendeKurseAnzeigen();
  void SchuelerAnzeigen();
  void FachwahlenLoeschen();
  void FachstatusSortieren();
  void SchluesselAktualisieren();
  void Exportieren();

  // TKursView
  void PlanGeaendert(QObject* sender) override;
  void AuswahlGeaendert(QObject* selection) override;
  void PostPendingEdits() override { PostEdit(); }
  void DropPlan() override;

  TVirtualData vdSchueler;
  TDataGrid* grdSchueler = nullptr;
  QMenu* PopupMenu = nullptr;
  QAction* Popup(const std::string& name) const;

 protected:
  void hideEvent(QHideEvent* e) override;

 private:
  // The view leaves the client panel.
  void schliessen();
  void declareFields();
  void getValue(int pos, const TField& field, Variant& value);
  void setValue(int pos, const TField& field, const Variant& value);
  void beforePost();
  void deleteLeereKurswahl();
  bool drawCell(QPainter& p, const QStyleOptionViewItem& option, int kurswahl, int record);
  void selectionChanged();
  // The plan changed here: with a student only his choices, else many students' (checked
  // again when `pruefen`).
  void modified(TSchueler* nur = nullptr, bool pruefen = true);
  TSchueler* schuelerAt(int pos) const;
  void buildPopup();
  void storeLayout() const;

  TKursplanHost& host_;
  // Goes before the record source its model is linked to.
  std::unique_ptr<TDataGrid> grid_;
  TKlasse* klasse_ = nullptr;
  TPruefCache cache_;
  int spalten_ = 0;
  bool kurswahlenUebergehen_ = false;
  bool layoutRestored_ = false;
  std::unique_ptr<TLookupModul> eigenesLookup_;
  std::map<std::string, QAction*> popup_;
};

// The one students view, none while it is closed.
TSchuelerFenster* SchuelerFenster();
void ShowSchuelerFenster(TKursplanHost& host, QWidget* container);
// The students menu's commands, the students view (F5) and the timetable choice for a table
// of commands; `reg` registers one handler by command name.
void RegisterSchuelerBefehle(const std::function<void(const char*, std::function<void()>)>& reg,
                             TKursplanHost& host, QWidget* container);

}  // namespace tessera
