// The course planner's tool window: for the course or choice selected in the current view it
// lists the fitting teachers, blocks, students and courses and assigns them with one click.
// It remembers the element by its id and the student and choice by address, each checked
// against the plan before use, so a record deleted elsewhere reads as none.
#pragma once

#include <QWidget>

#include <array>
#include <cstdint>

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;
class QTabWidget;
class QTreeWidget;

namespace tessera {

class Plan;
class TKursplanHost;
class TKurswahl;
class TkvPropSaver;
class TSchueler;
class TVeranstaltung;

class TArbeitsfenster : public QWidget {
  Q_OBJECT
 public:
  explicit TArbeitsfenster(TKursplanHost& host, QWidget* parent = nullptr);
  ~TArbeitsfenster() override;

  void SetAnsicht(int ansicht);
  void ShowSeite(int seite);
  void SetElement(TVeranstaltung* element);
  void SetKurswahl(TKurswahl* wahl);
  void UpdatePages();
  // Every list refilled from the plan, after each change notice of the main window.
  void Refresh();

  int Ansicht() const { return ansicht_; }
  int Seite(int ansicht) const;
  TVeranstaltung* Element() const;
  TKurswahl* Kurswahl() const;

  // The commands of the pages' buttons.
  void BlockZuweisenClick();
  void BlockEntfernenClick();
  void LehrerZuweisenClick();
  void LehrerEntfernenClick();
  void KursZuweisenClick();
  void KursEntfernenClick();
  void SchuelerEntfernenClick();
  void AlternativkursClick();

  QLabel* lblHeader = nullptr;
  QTabWidget* PageControl = nullptr;
  QTreeWidget *lvwLehrer = nullptr, *lvwBloecke = nullptr, *lvwKurse = nullptr;
  QListWidget* lbxSchueler = nullptr;
  QCheckBox *cbxAlleLehrer = nullptr, *cbxAlleBloecke = nullptr, *cbxAlleJahrgaenge = nullptr,
            *cbxAlleKurse = nullptr;
  QPushButton *btnLehrerZuweisen = nullptr, *btnLehrerEntfernen = nullptr,
              *btnBlockZuweisen = nullptr, *btnBlockEntfernen = nullptr,
              *btnSchuelerEntfernen = nullptr, *btnAlternativkurs = nullptr,
              *btnKursZuweisen = nullptr, *btnKursEntfernen = nullptr;

 protected:
  void closeEvent(QCloseEvent* e) override;
  void showEvent(QShowEvent* e) override;

 private:
  Plan& plan() const;
  void buildPages();
  void updateHeader();
  void fillLehrer();
  void fillBloecke();
  void fillSchueler();
  void fillKurse();
  void updateButtons();
  void fillPage(int seite);
  void broadcast();

  TKursplanHost& host_;
  int ansicht_ = 0;
  std::array<int, 17> seiten_{};
  int32_t elementId_ = -1;
  TSchueler* schueler_ = nullptr;
  TKurswahl* wahl_ = nullptr;
  bool updating_ = false;
  bool entfernenLehrer_ = false, entfernenBlock_ = false, entfernenKurs_ = false;
  TkvPropSaver* propSaver_ = nullptr;
};

// The one tool window of the program, none before it was made.
TArbeitsfenster* Arbeitsfenster();

}  // namespace tessera
