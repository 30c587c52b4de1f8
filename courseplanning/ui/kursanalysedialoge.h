// The course-analysis dialogs of the course planner: status counters, set-up hints, the
// student-by-block matrix, the course overlap and the course-by-course overlap matrix. They
// only read the plan.
#pragma once

#include <QAbstractTableModel>
#include <QDialog>

#include <functional>
#include <string>
#include <vector>

#include "courseplanning/kursanalysedialoge.h"

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;
class QStackedWidget;
class QTabWidget;
class QTableView;
class QTableWidget;
class QTreeWidget;
class QWidget;

namespace tessera {

class Plan;
class TKlasse;

class TDiagnoseDialog : public QDialog {
  Q_OBJECT
 public:
  TDiagnoseDialog(Plan& plan, const std::string& caption, bool aktuelleSeite, QWidget* parent = nullptr);

  QTabWidget* PageControl = nullptr;
  QWidget *tshAktuellerJahrgang = nullptr, *tshAlleJahrgaenge = nullptr;
  QPushButton* btnSchliessen = nullptr;
};
void ShowDiagnose(Plan& plan, const std::string& caption, bool aktuelleSeite, QWidget* parent = nullptr);

class TPruefenDialog : public QDialog {
  Q_OBJECT
 public:
  explicit TPruefenDialog(Plan& plan, QWidget* parent = nullptr);
  void Exportieren();
  // The lines as the list holds them, for the text file.
  std::vector<std::string> Zeilen() const;

  QListWidget* MessageList = nullptr;
  QPushButton *btnExportieren = nullptr, *btnSchliessen = nullptr;
};
void ShowPruefen(Plan& plan, QWidget* parent = nullptr);

class TSchuelerBlockMatrixDialog : public QDialog {
  Q_OBJECT
 public:
  explicit TSchuelerBlockMatrixDialog(Plan& plan, QWidget* parent = nullptr);

  QTableWidget* grdMatrix = nullptr;
  QPushButton *btnExportieren = nullptr, *btnSchliessen = nullptr;
};
void ShowSchuelerBlockMatrix(Plan& plan, QWidget* parent = nullptr);

class TKursSchnittmengeDlg : public QDialog {
  Q_OBJECT
 public:
  explicit TKursSchnittmengeDlg(Plan& plan, QWidget* parent = nullptr);

  // Rebuilds the entry list and the result (on activation and for the check box).
  void Aktivieren();
  // Adds the current entry; with `neu` the chosen entries are emptied first (double-click).
  void Hinzufuegen(bool neu = false);
  void Zuruecksetzen();
  void Berechnen();

  const std::vector<TSchnittEintrag>& Eintraege() const { return eintraege_; }
  const std::vector<std::string>& GewaehlteEintraege() const { return gewaehlt_; }
  const std::vector<TKlasse*>& GewaehlteKlassen() const { return klassen_; }
  const std::vector<TSchueler*>& Ergebnis() const { return ergebnis_; }

  QCheckBox* cbnNurFaecher = nullptr;
  QLabel* lblFaecherliste = nullptr;
  QTreeWidget *grdKurse = nullptr, *grdMatrix = nullptr;
  QPushButton *btnHinzufuegen = nullptr, *btnZuruecksetzen = nullptr, *btnSchuelerExportieren = nullptr,
              *btnListeExportieren = nullptr, *btnSchliessen = nullptr;

 protected:
  bool event(QEvent* e) override;
  void showEvent(QShowEvent* e) override;

 private:
  const TSchnittEintrag* aktuellerEintrag() const;
  Plan& plan_;
  std::vector<TSchnittEintrag> eintraege_;
  std::vector<std::string> gewaehlt_;
  std::vector<TKlasse*> klassen_;
  std::vector<TSchueler*> ergebnis_;
};
// True when the dialog ended with OK.
bool ShowKursSchnittmenge(Plan& plan, QWidget* parent = nullptr);

// The overlap matrix's rows: each cell asked for when the grid draws it.
class TSchuelerDataSource : public QAbstractTableModel {
  Q_OBJECT
 public:
  TSchuelerDataSource(TKlasse* jahrgang, const std::vector<TSchnittEintrag>& eintraege, bool nurFaecher,
                      QObject* parent = nullptr);
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation o, int role) const override;

 private:
  TKlasse* jahrgang_;
  const std::vector<TSchnittEintrag>& eintraege_;
  bool nurFaecher_;
};

class TSchnittmengeDialog : public QDialog {
  Q_OBJECT
 public:
  explicit TSchnittmengeDialog(Plan& plan, QWidget* parent = nullptr);
  ~TSchnittmengeDialog() override;
  void BuildSpalten();

  const std::vector<TSchnittEintrag>& Eintraege() const { return eintraege_; }

  QCheckBox* cbxNurFaecher = nullptr;
  QStackedWidget* pnlMatrix = nullptr;
  QTableView* grdMatrixView = nullptr;
  QLabel* lblKeineDaten = nullptr;
  QPushButton *btnExportieren = nullptr, *btnSchliessen = nullptr;

 private:
  Plan& plan_;
  std::vector<TSchnittEintrag> eintraege_;
  TSchuelerDataSource* quelle_ = nullptr;
};
void ShowSchnittmengeMatrix(Plan& plan, QWidget* parent = nullptr);

// The analysis commands of the "Übersichten" and "Extras" menus for a table of commands.
void RegisterAnalyseBefehle(const std::function<void(const char*, std::function<void()>)>& reg,
                            std::function<Plan&()> plan, QWidget* parent);

}  // namespace tessera
