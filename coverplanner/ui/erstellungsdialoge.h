// The companions of the substitution-creation window: the booking dialog, the bring-forward
// dialog, the info dialog and the list of teachers who could take over a supervision. Each
// dialog binds its controls to its form model and is shown modally through the runner.
#pragma once

#include <QDate>
#include <QDialog>
#include <QTreeWidget>

#include "coverplanner/erstellungsdialoge.h"
#include "foundation/ui/qdatum.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QListWidget;
class QRadioButton;
class QSpinBox;

namespace tessera {
class TkvStorage;
}

namespace tessera::coverdesk {

// The booking and bring-forward dialogs keep their placement in the settings store (sections
// "Verbuchen" and "Vorziehen") when one is given.
class TVerbuchenDialog : public QDialog {
  Q_OBJECT
 public:
  TVerbuchenDialog(const TVerbuchenForm& form, TkvStorage* storage = nullptr,
                   QWidget* parent = nullptr);
  TVerbuchenForm Form;
  QRadioButton *rbAusfall = nullptr, *rbVertretung = nullptr, *rbKeine = nullptr;
  int Auswahl() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;
};

class TVorziehenDialog : public QDialog {
  Q_OBJECT
 public:
  TVorziehenDialog(const TVorziehenForm& form, TkvStorage* storage = nullptr,
                   QWidget* parent = nullptr);
  TVorziehenForm Form;
  QListWidget* lstDaten = nullptr;
};

// Opens centred on the screen.
class TVBemerkungenDialog : public QDialog {
  Q_OBJECT
 public:
  TVBemerkungenDialog(const Plan& plan, const TInfoForm& form, QWidget* parent = nullptr);
  // The form as the controls hold it.
  TInfoForm Form() const;
  QComboBox *cbxLehrer = nullptr, *cbxKlasse = nullptr, *cbxFach = nullptr, *cbxRaum = nullptr;
  QDateEdit* edtDatum = nullptr;
  QSpinBox* edtPosition = nullptr;
  QCheckBox* cbxGanzerTag = nullptr;
  QLineEdit *edtInfo = nullptr, *edtBemerkung = nullptr;
};


// -1 cancelled, 0 as missed hour, 1 as substitution hour, 2 none.
int ShowVerbuchenDialog(TLehrer& teacher, int month, TkvStorage* storage, QWidget* parent);
// True on OK; the date comes back moved to the chosen week.
bool ShowVorziehenDialog(Plan& plan, TLehrer* teacher, TElement* event, int32_t period,
                         TDateTime& date, int32_t tageVorziehbar, TkvStorage* storage,
                         QWidget* parent);
// True on OK; creates the record when none is given.
bool ShowInfoDialog(Plan& plan, TLehrerVE* record, int32_t period, TDateTime date,
                    QWidget* parent);

// The supervision-substitute list: teacher, own supervisions, reason.
class TAufsichtslehrerFrame : public QTreeWidget {
  Q_OBJECT
 public:
  explicit TAufsichtslehrerFrame(QWidget* parent = nullptr);
  void SetAufsicht(const TAufsichtsSlot& slot) { slot_ = slot; }
  void Fill(Plan& plan, const TAusgewaehlteWoche& sel);
  void Leeren();
  // The teacher of the selected row; none without selection.
  TLehrer* GetLehrer() const;
  const std::vector<TAufsichtslehrerZeile>& Zeilen() const { return rows_; }

 private:
  TAufsichtsSlot slot_;
  std::vector<TAufsichtslehrerZeile> rows_;
};

}  // namespace tessera::coverdesk
