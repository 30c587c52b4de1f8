// The course planner's blocks view: the blocks of the year group with their courses, as a
// list with one row per block and as a course-by-block matrix whose cells mark clashes and
// where a course may go. Courses are put into blocks by double-click, drag and drop or the
// block menu's commands.
#pragma once

#include <QTableWidget>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "courseplanning/ui/kursplanhost.h"
#include "foundation/ui/plusdrawgrid.h"

class QAction;
class QLabel;
class QMenu;
class QStackedWidget;
class QTabWidget;

namespace tessera {

class TBlock;
class TBlockMatrix;
class TKlasse;
class TPlusLabel;
class TVeranstaltung;

// The list page's grid: a course cell is dragged onto a cell of a block row.
class TBloeckeListe : public QTableWidget {
  Q_OBJECT
 public:
  explicit TBloeckeListe(QWidget* parent = nullptr);
  // From the dragged cell to the cell under the pointer.
  std::function<void(int fromRow, int fromCol, int toRow, int toCol)> OnDrop;
  static constexpr const char* MimeTyp = "application/x-tessera-kurszelle";

 protected:
  QMimeData* mimeData(const QList<QTableWidgetItem*>& items) const override;
  QStringList mimeTypes() const override;
  void dragEnterEvent(QDragEnterEvent* e) override;
  void dragMoveEvent(QDragMoveEvent* e) override;
  void dropEvent(QDropEvent* e) override;
};

// The matrix page's grid: a double-click reports its cell, and a move of the cursor is
// reported once the cursor stands on its new cell.
class TBloeckeMatrixGrid : public TPlusDrawGrid {
  Q_OBJECT
 public:
  using TPlusDrawGrid::TPlusDrawGrid;
  std::function<void(int col, int row)> OnDoubleClick;
  std::function<void()> OnCursorMoved;

 protected:
  bool SelectCell(int col, int row) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
};

class TBloeckeFenster : public QWidget, public TKursView {
  Q_OBJECT
 public:
  explicit TBloeckeFenster(TKursplanHost& host, QWidget* parent = nullptr);
  ~TBloeckeFenster() override;

  void FillListe();
  void BuildMatrix();
  void UpdateMatrixSpalte(int column);
  void UpdateCommands();
  void UpdateInfo();
  void Aktualisieren();

  TKlasse* Jahrgang() const { return klasse_; }
  int BlockCount() const { return int(bloecke_.size()); }
  TBlock* GetBlock(int i) const;
  // The selection of the page on show.
  TBlock* SelectedBlock() const;
  TVeranstaltung* SelectedKurs() const;
  bool IsMatrixSeite() const;
  const TBlockMatrix* Matrix() const { return matrix_.get(); }
  // The list's font of a course cell: the option font for another year group's course, bold
  // for a course of the selected course's subject and kind.
  QFont ListenFont(TVeranstaltung& kurs, const QFont& base) const;
  bool IsKorrespondierend(TVeranstaltung& kurs) const;

  // The commands of the popup and of the main window's block menu.
  void ZuordnungSetzen();
  void ZuordnungLoeschen();
  void KursVerteilungLoeschen();
  void BlockVerteilungLoeschen();
  void BlockAufloesen();
  void Exportieren();
  void SchuelerAnzeigen();
  void KursEigenschaften();
  void BloeckeErstellen();

  // The mouse actions, as the grids report them.
  void MatrixDoppelklick(int col, int row);
  void ListeDoppelklick(int row, int col);
  void ListeDrop(int fromRow, int fromCol, int toRow, int toCol);

  // TKursView
  void PlanGeaendert(QObject* sender) override;
  void AuswahlGeaendert(QObject* selection) override;
  void DropPlan() override;

  QTabWidget* PageControl = nullptr;
  QWidget *tshListe = nullptr, *tshMatrix = nullptr;
  TBloeckeListe* grdListe = nullptr;
  TBloeckeMatrixGrid* grdMatrix = nullptr;
  TPlusLabel *lblListeInfo1 = nullptr, *lblListeInfo2 = nullptr, *lblMatrixInfo = nullptr;
  QLabel *lblListeLeer = nullptr, *lblMatrixLeer = nullptr;
  QMenu* PopupMenu = nullptr;
  QAction* Popup(const std::string& name) const;

 private:
  void buildPages();
  void buildPopup();
  void selectionChanged();
  void modified();
  bool fragen(const char* vorlage, const std::string& name) const;
  TVeranstaltung* listeKurs(int row, int col) const;
  TVeranstaltung* matrixKurs(int row) const;
  TBlock* matrixBlock(int col) const;
  void setzen(TVeranstaltung& kurs, TBlock& block);
  void matrixZelle(int col, int row, QString& text, int& bild) const;

  TKursplanHost& host_;
  TKlasse* klasse_ = nullptr;
  std::vector<TBlock*> bloecke_;
  // The courses of each list row.
  std::vector<std::vector<TVeranstaltung*>> listeKurse_;
  std::unique_ptr<TBlockMatrix> matrix_;
  std::vector<int> matrixAnzahl_;
  bool fuellen_ = false;
  std::map<std::string, QAction*> popup_;
};

// The one blocks view, none while it is closed.
TBloeckeFenster* BloeckeFenster();
void ShowBloeckeFenster(TKursplanHost& host, QWidget* container);
// The block menu's commands and the blocks view (F7) for a table of commands.
void RegisterBloeckeBefehle(const std::function<void(const char*, std::function<void()>)>& reg,
                            TKursplanHost& host, QWidget* container);

}  // namespace tessera
