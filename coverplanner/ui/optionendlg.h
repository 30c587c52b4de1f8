// The substitution planner's options dialog over its form model: the per-user options and
// four display settings of the plan, written back only when it closes with OK.
#pragma once

#include <QDialog>
#include <functional>
#include <vector>

#include "coverplanner/vertretungsoptionen.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;

namespace tessera {
class TEigenschaft;
class TOptLokal;
}  // namespace tessera

namespace tessera::coverdesk {

inline constexpr int HilfeOptionen = 30114;

class TVertretungsOptionenDialog : public QDialog {
  Q_OBJECT
 public:
  TVertretungsOptionenDialog(TOptLokal& optionen, TEigenschaft& eigenschaft,
                             QWidget* parent = nullptr);

  // The values as the controls hold them now.
  TVertretungsOptionen Werte() const;

  QTabWidget* PageControl = nullptr;
  QCheckBox* cbtAutoSicherung = nullptr;
  QSpinBox* speAutoIntervall = nullptr;
  QLineEdit *edtStartdatei = nullptr, *edtStandardordner = nullptr, *edtDruckformate = nullptr,
            *edtArchivdatei = nullptr, *edtUpdatePackage = nullptr;
  QPushButton *btnOK = nullptr, *btnAbbrechen = nullptr, *btnUpdateDefault = nullptr;

  void cbtAutoSicherungClick();
  void btnUpdateDefaultClick();
  // OK: every control back into options and plan.
  void accept() override;

 private:
  QWidget* allgemein();
  QWidget* termineintraege();
  QWidget* einstellungen();
  QWidget* vertretungsplan();
  QWidget* autoUpdate();
  void bindCheck(QCheckBox* box, bool TVertretungsOptionen::*field);
  void bindSpin(QSpinBox* spin, int32_t TVertretungsOptionen::*field, TSpinBereich range);
  void bindEdit(QLineEdit* edit, std::string TVertretungsOptionen::*field);
  QWidget* colourButton(const char* name, int32_t TVertretungsOptionen::*field);
  QWidget* fileEdit(QLineEdit*& edit, const char* name, std::string TVertretungsOptionen::*field,
                    std::function<QString(const QString&)> choose);

  TOptLokal& optionen_;
  TEigenschaft& eigenschaft_;
  // The values read at creation; controls write theirs over a copy, the rest passes through.
  TVertretungsOptionen werte_;
  std::vector<std::function<void(TVertretungsOptionen&)>> store_;
};

// Shows the dialog modally; true when it closed with OK and the values were written.
bool ShowVertretungsOptionen(TOptLokal& optionen, TEigenschaft& eigenschaft, QWidget* parent);

}  // namespace tessera::coverdesk
