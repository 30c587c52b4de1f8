// List-box dialogs that edit sets of subjects: the base moves subjects between the available
// list and the chosen list (or the advanced and basic lists); the subclass edits the three
// sets of a subject combination.
#pragma once

#include <QDialog>

#include <vector>

class QLabel;
class QListWidget;
class QPushButton;
class QSplitter;
class QVBoxLayout;

namespace tessera {

class Plan;
class TFach;
class TFachkombination;

// The arrow buttons between the subject lists ("Fächer einfügen", "Fächer entfernen") and
// their column beside a list.
QPushButton* FachPfeil(QWidget* parent, const char* name, const char* text, const char* hint);
QVBoxLayout* FachPfeilPaar(QPushButton* einfuegen, QPushButton* entfernen);

class TFachwahlDialog : public QDialog {
  Q_OBJECT
 public:
  TFachwahlDialog(Plan& plan, int mode, QWidget* parent = nullptr);

  // Fills the lists, then Aktualisieren; run when the dialog is activated.
  void Aktivieren();
  // Moves the selected items of `von` to the end of `nach`, top to bottom.
  void MoveSelected(QListWidget* von, QListWidget* nach);
  virtual void LoadFaecher() = 0;
  virtual void SaveFaecher() = 0;
  virtual void Aktualisieren() {}

  // The subjects of a list in its order.
  std::vector<TFach*> Faecher(const QListWidget* list) const;
  void AddFach(QListWidget* list, TFach* fach);
  int Mode() const { return mode_; }

  QListWidget *lbxGewaehlt = nullptr, *lbxGewaehltL = nullptr, *lbxGewaehltG = nullptr,
              *lbxVerfuegbar = nullptr;
  QPushButton *btnEinfuegen = nullptr, *btnEntfernen = nullptr, *btnLEinfuegen = nullptr,
              *btnLEntfernen = nullptr, *btnGEinfuegen = nullptr, *btnGEntfernen = nullptr,
              *btnOK = nullptr, *btnAbbrechen = nullptr;
  QWidget *pnlGewaehlt = nullptr, *pnlLG = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;
  void showEvent(QShowEvent* e) override;
  Plan& plan_;

 private:
  int mode_;
  bool aktiviert_ = false;
};

class TFachwahlKombiDialog : public TFachwahlDialog {
  Q_OBJECT
 public:
  TFachwahlKombiDialog(Plan& plan, TFachkombination& kombi, QWidget* parent = nullptr);
  void LoadFaecher() override;
  void SaveFaecher() override;

 private:
  TFachkombination& kombi_;
};

// Edits the combination's sets, always with advanced and basic lists; true on OK.
bool ShowFachwahlKombi(Plan& plan, TFachkombination& kombi, QWidget* parent = nullptr);

}  // namespace tessera
