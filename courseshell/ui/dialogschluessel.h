// The key directories of a plan: the list of 19 directories with their entry counts, and one
// directory's entries in a grid whose edits reach the plan at once. Both planners open them.
#pragma once

#include <QDialog>

#include <functional>
#include <memory>
#include <string>

class QListWidget;
class QPushButton;

namespace tessera {

class TDataGrid;
class TPlanerHost;
class TSchluesselDS;
class TSchluesselVerzeichnis;

class TSchluesselVerzAuswahlDialog : public QDialog {
  Q_OBJECT
 public:
  TSchluesselVerzAuswahlDialog(TPlanerHost& host, QWidget* parent = nullptr);

  // The 19 lines again, none selected.
  void Fuellen();
  void UpdateCommands();
  void Bearbeiten();
  // The import dialog for the selected directory and, on OK, the import.
  void Importieren();
  // Runs the import dialog; tests answer it here.
  std::function<int(QDialog&)> RunImportDialog;

  QListWidget* lstVerzeichnisse;
  QPushButton *btnBearbeiten, *btnImportieren, *btnSchliessen;

 private:
  TPlanerHost& host_;
};

class TSchluesselVerzDialog : public QDialog {
  Q_OBJECT
 public:
  TSchluesselVerzDialog(TPlanerHost& host, const std::string& caption, TSchluesselVerzeichnis& dir,
                        QWidget* parent = nullptr);
  ~TSchluesselVerzDialog() override;

  TSchluesselDS& Quelle() { return *quelle_; }
  void UpdateCommands();
  void ZeileEinfuegen();
  void ZeileLoeschen();

  TDataGrid* grdSchluessel;
  QPushButton *btnEinfuegen, *btnLoeschen, *btnExportieren, *btnSchliessen;

  void done(int result) override;

 private:
  int zeile() const;
  TPlanerHost& host_;
  std::unique_ptr<TSchluesselDS> quelle_;
};

void ShowSchluesselVerzeichnisse(TPlanerHost& host, QWidget* parent = nullptr);
void ShowSchluesselVerzeichnis(TPlanerHost& host, const std::string& caption, TSchluesselVerzeichnis& dir,
                               QWidget* parent = nullptr);

}  // namespace tessera
