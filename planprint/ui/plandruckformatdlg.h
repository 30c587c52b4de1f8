// The timetable print-format editor and the small dialogs for parts of its plan layout.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>

#include <memory>

#include "planprint/druckformate.h"
#include "planprint/druckformate_forms.h"
#include "planprint/ui/formatcontrols.h"

namespace tessera {

// Only pointers to this type appear in this header, so the forward declaration is enough and its
// own header stays out.
class TEigenschaft;

// A header, footer or comment: text, alignment, font.
struct InfozeileControls {
  QLineEdit* text = nullptr;        // single-line parts
  QPlainTextEdit* lines = nullptr;  // the comment
  QComboBox* ausrichtung = nullptr;
  FontField* font = nullptr;
  // multiLine tells a one-line part from the comment, which have different edit widgets. Both
  // pointers start as null, so code that handles either kind can test which one exists.
  QGroupBox* Build(QWidget* parent, const QString& title, bool multiLine);
  void Show(const InfozeileForm& f);
  void Take(InfozeileForm& f) const;
};

struct MarginControls {
  // Unlike the pointers in InfozeileControls these have no initial value, so nothing may read
  // them, and neither Show nor Take may run, before they have been assigned.
  QDoubleSpinBox *links, *rechts, *oben, *unten;
  QGroupBox* Build(QWidget* parent, const QString& title);
  void Show(const MarginsForm& f);
  void Take(MarginsForm& f) const;
};

// OK and Cancel of every editor.
QDialogButtonBox* NewOkCancel(QDialog* dialog);
QPushButton* OkButton(QDialogButtonBox* box);

// Edits a format that belongs to the caller. Values travel between controls and format through a
// PlanDruckformatForm, while the part dialogs work on the layouts directly.
class TPlanDruckformatDlg : public QDialog {
  Q_OBJECT
 public:
  TPlanDruckformatDlg(TPlanDruckformat& format, const TVAListeDruckformate& vaListen,
                      const TEigenschaft* eigenschaft, QWidget* parent = nullptr);
  ~TPlanDruckformatDlg() override;

  // The controls into the format; false (with the message shown) when an entry is refused.
  bool Apply();
  // Shows, hides, enables what depends on name, type, layout and block options.
  void UpdateControls();

  // QDialog's accept() and reject() both end in done(), so this one override sees OK and Cancel
  // alike and tells them apart by result.
  void done(int result) override;

  // The control pointers do not own anything: Qt deletes a widget together with its parent.
  QTabWidget* tabs;
  QLineEdit* name;
  QComboBox *typ, *seitenausrichtung, *vaFormat, *tagVon, *tagBis, *layout, *blockausrichtung;
  MarginControls raender;
  QSpinBox *posVon, *posBis, *posMin, *trennIntervall, *mittag, *zusammenfassen, *blockMin,
      *blockMax;
  TPlusColorBtn *trennFarbe, *tagesTrennFarbe, *sperrFarbe, *aufsichtFarbe;
  QCheckBox *tagestrennlinie, *anfangszeiten, *endzeiten, *sperrungen, *positionenNicht,
      *nurUnterrichtstage, *blockZusammenfassen, *ganzeBlockungen, *zusatzinfos, *kuerzel,
      *langname, *bezeichnung, *aufsichten, *lehrerSoll;
  QLabel *blockMinLabel, *blockMaxLabel;
  QLabel* preview;
  QGroupBox *aufsichtenGroup, *weitereGroup;
  FontField* aufsichtenFont;
  // The part editors take their layout by reference, so a change accepted there does not wait for
  // this dialog's OK. That is why original_ is needed for Cancel.
  QPushButton *btnLegende, *btnTermine, *btnTage, *btnPositionen, *btnUeberschrift;
  InfozeileControls kopfzeile, fusszeile, bemerkung;
  QPushButton* ok;

 private:
  void Show(const PlanDruckformatForm& f);
  // Const because it only reads the controls; the result goes into the form passed in, not into
  // form_ by itself.
  void Take(PlanDruckformatForm& f) const;
  QWidget* AllgemeinTab();
  QWidget* Layout1Tab();
  QWidget* Layout2Tab();
  QWidget* Layout3Tab();
  QWidget* KopfFussTab();
  QWidget* BemerkungTab();

  // A reference to the caller's object, which must therefore outlive the dialog.
  TPlanDruckformat& format_;
  // May be null: EditPlanDruckformat passes nullptr by default, so check it before use.
  const TEigenschaft* eigenschaft_;
  PlanDruckformatForm form_;
  // Cancel undoes what the part dialogs changed, too.
  std::unique_ptr<TPlanDruckformat> original_;
  QWidget* layout3Page_;
};

// "Plan-Layout: Legende" and "Plan-Layout: Überschrift": the font only.
class TPlanDruckformatElementDlg : public QDialog {
  Q_OBJECT
 public:
  // One class serves both elements because each is a TElementLayout; caption is what tells the
  // user which one is open.
  TPlanDruckformatElementDlg(TElementLayout& layout, const QString& caption,
                             QWidget* parent = nullptr);
  void done(int result) override;
  FontField* font;

 private:
  TElementLayout& layout_;
};

class TPlanDruckformatTageDlg : public QDialog {
  Q_OBJECT
 public:
  explicit TPlanDruckformatTageDlg(TTageLayout& layout, QWidget* parent = nullptr);
  void done(int result) override;
  QComboBox* ausrichtung;
  TPlusColorBtn* hintergrund;
  FontField* font;
  // Radio buttons exclude each other only within the same parent or button group, so keep these
  // two together when rearranging the page.
  QRadioButton *kurz, *lang;

 private:
  TTageLayout& layout_;
};

class TPlanDruckformatPositionenDlg : public QDialog {
  Q_OBJECT
 public:
  // Takes the whole format, not just one layout part as its sibling dialogs do, plus two plain
  // numbers in place of a TEigenschaft.
  TPlanDruckformatPositionenDlg(TPlanDruckformat& format, int stdProTag, int stundenbeginn,
                                QWidget* parent = nullptr);
  void done(int result) override;
  QComboBox* ausrichtung;
  TPlusColorBtn* hintergrund;
  FontField* font;
  QCheckBox* verwenden;
  QTableWidget* grid;

 private:
  TPlanDruckformat& format_;
  PositionenForm form_;
};

class TPlanDruckformatTermineDlg : public QDialog {
  Q_OBJECT
 public:
  explicit TPlanDruckformatTermineDlg(TTerminLayout& layout, QWidget* parent = nullptr);
  void done(int result) override;
  // Opens the info-field dialog of the selected line.
  void EditSelected();
  // Takes the line number explicitly, so it does not depend on the current selection as
  // EditSelected does.
  void RefreshLine(int line);

  TPlusColorBtn *termin, *keinTermin;
  QCheckBox* ausPlan;
  QDoubleSpinBox *breite, *hoehe;
  QTreeWidget* infos;
  QPushButton* eigenschaften;

 private:
  TTerminLayout& layout_;
};

class TTerminInfoDlg : public QDialog {
  Q_OBJECT
 public:
  explicit TTerminInfoDlg(TTerminInfoLayout& info, QWidget* parent = nullptr);
  void done(int result) override;
  QComboBox* ausrichtung;
  FontField* font;
  QDoubleSpinBox *x, *y, *breite, *hoehe;

 private:
  // Refers to one info field in place; whatever holds that field must not move or remove it while
  // the dialog is open.
  TTerminInfoLayout& info_;
};

// The editors, modal; true on OK.
bool EditPlanDruckformat(TPlanDruckformat& format, const TEigenschaft* eigenschaft = nullptr);
bool EditPlanLegende(TElementLayout& layout);
bool EditPlanUeberschrift(TElementLayout& layout);
bool EditPlanTage(TTageLayout& layout);
// Has no default for eigenschaft, unlike EditPlanDruckformat, so a caller without one must pass
// nullptr explicitly.
bool EditPlanPositionen(TPlanDruckformat& format, const TEigenschaft* eigenschaft);
bool EditPlanTermine(TTerminLayout& layout);
bool EditTerminInfo(TTerminInfoLayout& info);

}  // namespace tessera
