// "Schülern Alternativkurs zuweisen": the students of a course move to another course of the
// same subject and kind; the tool window opens it with the course's students.
#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;
class QTreeWidget;

namespace tessera {

class TKursplanHost;
class TkvPropSaver;
class TVeranstaltung;

class TKursZuweisenDialog : public QDialog {
  Q_OBJECT
 public:
  TKursZuweisenDialog(TKursplanHost& host, const QListWidget& schueler, TVeranstaltung& kurs,
                      QWidget* parent = nullptr);
  ~TKursZuweisenDialog() override;

  // Adds the courses not yet listed; run on every activation.
  void FillKurse();
  void UpdateButton();
  void MarkiereSchueler();
  void ZuweisenClick();

  QLabel* Label1 = nullptr;
  QTreeWidget* lvwKurse = nullptr;
  QListWidget* lbxSchueler = nullptr;
  QCheckBox* cbxAtomatischSchuelerMarkieren = nullptr;
  QPushButton *btnZuweisen = nullptr, *btnSchliessen = nullptr;

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  TVeranstaltung* alternative() const;
  TKursplanHost& host_;
  TVeranstaltung& kurs_;
  TkvPropSaver* propSaver_ = nullptr;
};

void ShowKursZuweisen(TKursplanHost& host, const QListWidget& schueler, TVeranstaltung& kurs,
                      QWidget* parent = nullptr);

}  // namespace tessera
