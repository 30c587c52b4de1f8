// The new-plan wizard of the course planner: an empty plan, or a copy of an existing plan for
// the new half-year or school year, then the first steps of the new plan.
#pragma once

#include <QDialog>

#include <functional>
#include <optional>
#include <string>

#include "courseshell/planvorbereitung.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;

namespace tessera {

namespace coursedesk {
class TAppFenster;
}

class TPlanvorbereitungDialog : public QDialog {
  Q_OBJECT
 public:
  explicit TPlanvorbereitungDialog(coursedesk::TAppFenster& app, QWidget* parent = nullptr);

  TPlanvorbereitung& Form() { return form_; }
  void Weiter();
  void Zurueck();
  void UpdateButtons();
  // The form's page with its texts and buttons.
  void ZeigeSeite();

  // The open dialog of the browse button; tests answer it here.
  std::function<std::optional<std::string>()> AskFile;

  QStackedWidget* Seiten;
  QRadioButton *rbOhneUebernahme, *rbMitUebernahme, *rbNeuesSchuljahr, *rbPlanwechsel, *rbLoeschen,
      *rbBeibehalten;
  QLabel *lblDatei, *lblSchritt3;
  QLineEdit* edtDatei;
  QPushButton *btnDurchsuchen, *btnZeitrahmen, *btnTitel, *btnZurueck, *btnWeiter, *btnAbbrechen;

 private:
  coursedesk::TAppFenster& app_;
  TPlanvorbereitung form_;
};

namespace coursedesk {
// The wizard of "Neu"; the views are refreshed when it closes.
void ShowPlanvorbereitung(TAppFenster& app);
}  // namespace coursedesk

}  // namespace tessera
