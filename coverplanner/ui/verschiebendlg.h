// The four small dialogs of the week plans: the confirmations of a move, a swap and a swap of
// teachers or rooms (they change nothing themselves), and the extra-lesson dialog over its
// form (zusatzunterricht.h).
#pragma once

#include <QDialog>

#include <string>

#include "coverplanner/vertretungsplan.h"
#include "coverplanner/zusatzunterricht.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace tessera {
class TkvPropSaver;
}

namespace tessera::coverdesk {

inline constexpr int HilfeDialogOK = 28443;
inline constexpr int HilfeDialogAbbrechen = 28444;

// The common shape of the three confirmations: an image, a heading, the two slot texts, the
// check boxes and OK/Abbrechen; the placement is kept in the dialog's section.
class TBestaetigenDialog : public QDialog {
  Q_OBJECT
 public:
  TBestaetigenDialog(const char* caption, const char* section, QWidget* parent);
  ~TBestaetigenDialog() override;
  QLabel *lblVon = nullptr, *lblAuf = nullptr;

 protected:
  void setTexte(const char* kopf, const char* zwischen, const QString& von, const QString& auf);
  QCheckBox* addCheck(const char* text);
  TkvPropSaver* saver_ = nullptr;

 private:
  class QVBoxLayout* checks_ = nullptr;
  QLabel *kopf_ = nullptr, *zwischen_ = nullptr;
};

class TVerschiebenDialog : public TBestaetigenDialog {
  Q_OBJECT
 public:
  TVerschiebenDialog(const std::string& von, const std::string& auf, bool block,
                     QWidget* parent = nullptr);
  QCheckBox* cbxAlleTermine = nullptr;
};

class TVertauschenDialog : public TBestaetigenDialog {
  Q_OBJECT
 public:
  TVertauschenDialog(const std::string& von, const std::string& auf, bool block, bool lehrer,
                     bool raum, QWidget* parent = nullptr);
  QCheckBox *cbxAlleTermine = nullptr, *cbxLehrer = nullptr, *cbxRaum = nullptr;
};

class TLehrerRaumVertauschenDialog : public TBestaetigenDialog {
  Q_OBJECT
 public:
  TLehrerRaumVertauschenDialog(const std::string& von, const std::string& auf, bool lehrer,
                               bool raum, QWidget* parent = nullptr);
  QCheckBox *cbxLehrer = nullptr, *cbxRaum = nullptr;
};

class TZusatzunterrichtDialog : public QDialog {
  Q_OBJECT
 public:
  TZusatzunterrichtDialog(const Plan& plan, const TZusatzunterrichtForm& form,
                          QWidget* parent = nullptr);
  // The form as the controls hold it.
  const TZusatzunterrichtForm& Form();
  QDateEdit* edtDatum = nullptr;
  QSpinBox* edtPosition = nullptr;
  QComboBox *cbxLehrer = nullptr, *cbxKlasse = nullptr, *cbxFach = nullptr, *cbxRaum = nullptr,
            *cbxUnterrichtsart = nullptr;
  QLineEdit *edtInfo = nullptr, *edtBemerkung = nullptr;
  QPushButton* btnOK = nullptr;

 private:
  void updateOK();
  const Plan& plan_;
  TZusatzunterrichtForm form_;
};

// Each true when closed with OK; the flags go out as chosen.
bool ShowVerschieben(const std::string& von, const std::string& auf, bool blockAngeboten,
                     bool& block);
bool ShowVertauschen(const std::string& von, const std::string& auf, bool blockAngeboten,
                     bool& block, bool& lehrer, bool& raum);
bool ShowLehrerRaumVertauschen(const std::string& von, const std::string& auf, bool& lehrer,
                               bool& raum);
// The three as the week-plan frame asks them.
TPlanFragen PlanDialoge();
// Creates or edits an extra lesson; true on OK.
bool EditZusatzunterricht(Plan& plan, TLehrerVE* record, TPlanStammdatum* element, int32_t unit,
                          TDateTime date);

}  // namespace tessera::coverdesk
