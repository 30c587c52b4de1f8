// The print-format and HTML-format dialogs of the substitution lists. Each loads its format
// when shown and writes it back, and saves the print-format file, only on OK.
#pragma once

#include <QDialog>

#include "planprint/druckformate.h"

class QCheckBox;
class QComboBox;
class QFontComboBox;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QSpinBox;
class QTabWidget;

namespace tessera {

class FontField;
class TPlusColorBtn;

// The 14 column check boxes and the two teacher-naming boxes both dialogs share.
struct TSpaltenAuswahl {
  QListWidget* lbxSpalten = nullptr;
  QComboBox* cbxInhaltVLehrer = nullptr;
  QComboBox* cbxInhaltLehrer = nullptr;
  QGroupBox* Build(QWidget* parent);
  void Show(TVESpalten spalten, TInhaltName vlehrer, TInhaltName lehrer);
  void Take(TVESpalten& spalten, TInhaltName& vlehrer, TInhaltName& lehrer) const;
};

// The absent teachers and classes lines both dialogs share.
struct TFehlendeAuswahl {
  QCheckBox* cbxFehlendeLehrer = nullptr;
  QLineEdit* edtFehlendeLehrer = nullptr;
  QCheckBox* cbxFehlendeKlassen = nullptr;
  QLineEdit* edtFEhlendeKlassen = nullptr;
  QGroupBox* Build(QWidget* parent);
  void Update();
  void Show(bool lehrer, const TInfozeile& lehrerText, bool klassen, const TInfozeile& klassenText);
  void Take(bool& lehrer, TInfozeile& lehrerText, bool& klassen, TInfozeile& klassenText) const;
};

class TVertretungsDruckformatDlg : public QDialog {
  Q_OBJECT
 public:
  explicit TVertretungsDruckformatDlg(TVListeDruckformat& format, QWidget* parent = nullptr);
  QTabWidget* tabs;
  QLineEdit* edtName;
  QWidget* edtSeitenrand[4];  // links, rechts, oben, unten
  QComboBox* cbxSeitenausrichtung;
  QCheckBox* cbxNeueSeite;
  FontField *edtUeberschriftSchriftart, *edtDetailbereichSchriftart;
  TSpaltenAuswahl spalten;
  TFehlendeAuswahl fehlende;
  FontField *edtKopfzeileSchriftart, *edtFusszeileSchriftart, *edtBemerkungSchriftart;
  QLineEdit *edtKopfzeileText, *edtFusszeileText;
  QComboBox *cbxKopfzeileAusrichtung, *cbxFusszeileAusrichtung, *cbxBemerkungAusrichtung;
  QPlainTextEdit* edtBemerkungText;
  void Load();
  void Store();

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  TVListeDruckformat& format_;
};

class TVertretungsHTMLformatDlg : public QDialog {
  Q_OBJECT
 public:
  explicit TVertretungsHTMLformatDlg(TVertretungsHTMLformat& format, QWidget* parent = nullptr);
  QTabWidget* tabs;
  QWidget* zusatzinfos;
  QLineEdit *edtName, *edtAuswahlLink, *edtIndexUeberschrift, *edtIndexBemerkung;
  QCheckBox* cbxAufteilungAufBildschirme;
  QSpinBox *edtMaxVZeilen, *edtMaxVZeilenDelay;
  QCheckBox* cbxLoopNextDay;
  TSpaltenAuswahl spalten;
  TPlusColorBtn *edtHeaderFarbe, *edtHintergrundfarbe;
  QFontComboBox *cbxHeaderFont, *cbxDefaultFont, *cbxBemerkungFont;
  QSpinBox *edtHeaderFontSize, *edtDefaultFontSize, *edtBemerkungFontSize;
  QComboBox *cbxTitleAlignment, *cbxBemerkungAlignment;
  QCheckBox *cbxMitDatum, *cbxMitUhrzeit;
  TFehlendeAuswahl fehlende;
  QPlainTextEdit* edtBemerkungText;
  void Load();
  void Store();
  void UpdateControls();

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  TVertretungsHTMLformat& format_;
};

// Modal; true on OK, when the format is changed and the print-format file saved.
bool EditVertretungsDruckformat(TVListeDruckformat& format);
bool EditVertretungsHTMLformat(TVertretungsHTMLformat& format);

// The print-format manager's two substitution-list buttons.
void InstallVertretungsformatEditoren();

}  // namespace tessera
