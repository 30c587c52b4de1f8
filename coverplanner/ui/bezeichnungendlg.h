// "Bezeichnungen anpassen": the plan's 18 designations that name columns and labels, each
// beside its default word; OK writes them into the plan and tells every window.
#pragma once

#include <QDialog>
#include <functional>

class QPushButton;
class QTableWidget;

namespace tessera {

class TEigenschaft;

class TBezeichnungenAnpassenDialog : public QDialog {
  Q_OBJECT
 public:
  TBezeichnungenAnpassenDialog(TEigenschaft& eigenschaft, std::function<void()> planGeaendert,
                               QWidget* parent = nullptr);
  QTableWidget* Grid;
  QPushButton *btnZuruecksetzen, *btnOK, *btnAbbrechen;
  void Zuruecksetzen();
  void accept() override;

 private:
  // The column of the words typed in.
  static int ersatz();
  TEigenschaft& eigenschaft_;
  std::function<void()> planGeaendert_;
};

// Modal; true when closed with OK.
bool ShowBezeichnungenAnpassen(TEigenschaft& eigenschaft, std::function<void()> planGeaendert);

}  // namespace tessera
