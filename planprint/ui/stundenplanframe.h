// TStundenplanFrame: the panel that shows one week plan in a schedule grid and steps through
// the list the shown item belongs to. The planners' timetable windows embed it; the
// substitution planner derives its own frame from it.
#pragma once

#include <QFrame>

#include <map>
#include <memory>
#include <vector>

#include "gridcontrols/ui/schedgrd.h"
#include "planprint/wochenplan.h"

class QAction;
class QMenu;
class QSplitter;

namespace tessera {

class Plan;
class TSchueler;
class TSchuelerliste;
class TStammdaten;
class TStammdatum;
class TPlanStammdatum;

// The symbols of the week plans (indices of plansymbol) and the grid's hatching patterns,
// drawn by us.
void FillPlanSymbole(TImageList& list);
void FillSchraffuren(TImageList& list);

class TStundenplanFrame : public QFrame {
  Q_OBJECT

 public:
  TStundenplanFrame(Plan& plan, QWidget* parent = nullptr);
  ~TStundenplanFrame() override;

  // The program's state the fills read: selected week, screen layouts, colours.
  void SetUmgebung(const TWochenplanUmgebung& env, bool useTextComplementColor);

  virtual void Init(int visibleRows);
  virtual void Redraw();
  void RedrawIfChanged();

  // A class, teacher, room, subject or area; also picks the list of its kind.
  void SetStammdatum(TStammdatum* item);
  // A student steps through the students of his class.
  void SetStammdatum(TSchueler* student);
  // Stores a new week for the next redraw.
  void SetWoche(int week);

  void ListePos1();
  void ListeZurueck();
  void ListeVor();
  void ListeEnde();

  // The width that shows `tage` days with their dates ("Mo 14.09.") whole: the row header, the
  // grid's reserve and the frame's button bar besides.
  int WochenBreite(int tage) const;

  TStammdatum* Stammdatum() const { return stammdatum_; }
  TSchueler* Schueler() const { return schueler_; }
  int Woche() const { return woche_; }
  int WochenTyp() const { return wochenTyp_; }
  bool Neuzeichnen() const { return neuzeichnen_; }
  int AnzeigeZeilen() const { return anzeigeZeilen_; }

  TScheduleGrid* grdPlan = nullptr;
  TImageList ImageList{11, 10};
  TImageList ImageListSchraffur{8, 8};
  QAction* actListeVor = nullptr;
  QAction* actListeZurueck = nullptr;
  QAction* actListePos1 = nullptr;
  QAction* actListeEnde = nullptr;
  QMenu* PopupMenu = nullptr;

 public slots:
  void actListePos1Execute();
  void actListeEndeExecute();
  void actListeVorExecute();
  void actListeZurueckExecute();
  void actKlasseAnzeigenExecute() { Redraw(); }
  void actLehrerAnzeigenExecute() { Redraw(); }
  void actRaumAnzeigenExecute() { Redraw(); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  // The grid's next- and previous-data buttons; a derived frame steps its week there.
  virtual void grdPlanGotoNextData() {}
  virtual void grdPlanGotoPrevData() {}
  void grdPlanTabSetChange(int newTab, bool& allowChange);

  Plan& plan_;
  TWochenplanUmgebung env_;
  TWochenTabs tabs_;
  bool useTextComplementColor_ = true;
  int woche_ = 0;
  int wochenTyp_ = -1;
  bool neuzeichnen_ = true;
  int anzeigeZeilen_ = 5;

 private:
  // The navigation list: a master-data list or the students of one class.
  int listCount() const;
  void* listItem(int i) const;
  int listIndex() const;
  void showListItem(int i);
  void* shown() const;
  const TBitmap* lehrerSymbol(TLehrer& t);
  // A student's rows are numbered like his class's.
  TPlanStammdatum* headerItem() const;

  TStammdatum* stammdatum_ = nullptr;
  TSchueler* schueler_ = nullptr;
  TStammdaten* liste_ = nullptr;
  TSchuelerliste* schuelerListe_ = nullptr;
  std::map<const TLehrer*, std::unique_ptr<TQtBitmap>> symbole_;
};

// Until a width is saved, the side of a splitter that holds a week-plan frame gets the frame's
// WochenBreite: when the splitter shows, and as the window is placed, maximised or resized, until
// the user moves the handle. Given `andereSeite`, the other side keeps that width where the
// window has room for both, and the plan side takes what is left beyond. A width from the
// settings wins: the window calls Gespeichert when its property saver sets one.
class TWochenBreite : public QObject {
 public:
  TWochenBreite(QSplitter& split, const TStundenplanFrame& frame, int tage, int andereSeite = 0);
  void Gespeichert() { aktiv_ = false; }
  bool Aktiv() const { return aktiv_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void anwenden();
  QSplitter& split_;
  const TStundenplanFrame& frame_;
  int tage_, andereSeite_;
  bool aktiv_ = true;
};

}  // namespace tessera
