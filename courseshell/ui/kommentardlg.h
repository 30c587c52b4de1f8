// The plan comment, shown modally; "&Editieren..." opens the plan properties on their
// "Datei-Info" page once that dialog exists.
#pragma once

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

namespace tessera {

class TPlanerHost;

class TKommentarDialog : public QDialog {
  Q_OBJECT
 public:
  TKommentarDialog(TPlanerHost& host, QWidget* parent = nullptr);

  QPlainTextEdit* memKommentar = nullptr;
  QPushButton *btnEditieren = nullptr, *btnSchliessen = nullptr;

  void FillKommentar();
  void btnEditierenClick();

 private:
  TPlanerHost& host_;
};

void ShowKommentar(TPlanerHost& host, QWidget* parent);

}  // namespace tessera
