// The print-format manager: the formats of each kind on their own tab, with adding, editing,
// duplicating, deleting and importing.
#pragma once

#include <QDialog>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>

#include <functional>
#include <memory>

#include "planprint/druckformatemanager.h"

namespace tessera {

class TEigenschaft;

// What the programs fill in: the substitution planner's change-list format dialogs (empty in
// the course planner, so their buttons do nothing), the fixed list formats' dialog, and how a
// file to import is chosen.
struct DruckformateDlgHooks {
  std::function<bool(TVListeDruckformat&)> btnAenderungslisteAendernClick;
  std::function<bool(TVertretungsHTMLformat&)> btnHtmlAenderungslisteAendernClick;
  std::function<bool(TListeDruckformat&, const std::string& caption)> editListeDruckformat;
  std::function<std::string(QWidget* parent)> chooseImportFile;
  const TEigenschaft* eigenschaft = nullptr;  // the open plan's positions
};
DruckformateDlgHooks& DruckformateHooks();

class TDruckformateDlg : public QDialog {
  Q_OBJECT
 public:
  TDruckformateDlg(TDruckformate& root, unsigned tabs, QWidget* parent = nullptr);

  struct TabControls {
    FormatList list;
    QWidget* page = nullptr;
    QListWidget* box = nullptr;
    QPushButton *add = nullptr, *edit = nullptr, *remove = nullptr, *duplicate = nullptr;
  };
  TabControls* Controls(FormatList list);
  // Empties and fills every list box from the formats.
  void Refill();
  void UpdateButtons();
  DruckformateManager& Manager() { return manager_; }

  QTabWidget* tabs;
  QPushButton *importieren, *schliessen;

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  void AddTab(DruckformateTab tab);
  void Fill(TabControls& c);
  void OnAdd(TabControls& c);
  void OnEdit(TabControls& c);
  void OnDuplicate(TabControls& c);
  void OnDelete(TabControls& c);
  void OnImport();

  TDruckformate& root_;
  DruckformateManager manager_;
  std::vector<std::unique_ptr<TabControls>> controls_;
};

// Shows the manager with the tabs of the set (1 lists, 2 lesson lists, 4 plans, 8 substitution
// lists, 16 HTML plans, 32 HTML substitution lists), modally.
void ShowDruckformateDialog(unsigned tabs);

}  // namespace tessera
