// The two-list assignment dialog: the chosen entries in their order on the left, the entries
// still available on the right; entries move between them by buttons, double-clicks and drag
// and drop, and up and down.
#pragma once

#include <QDialog>

#include <functional>
#include <string>
#include <vector>

class QLabel;
class QListWidget;
class QPushButton;

namespace tessera {

class TListeZuordnenDialog : public QDialog {
  Q_OBJECT
 public:
  explicit TListeZuordnenDialog(QWidget* parent = nullptr);

  // A control of a subclass, below the lists.
  void AddZusatz(QWidget* widget);
  void SetUeberschriften(const std::string& gewaehlt, const std::string& verfuegbar);
  // The entries by their texts; the chosen ones as indexes into them, in order.
  void SetEintraege(const std::vector<std::string>& eintraege, const std::vector<int>& gewaehlt);
  std::vector<int> Gewaehlt() const { return gewaehlt_; }
  // Which entries the available list offers; the list is filled again.
  void SetAngebot(std::function<bool(int)> angebot);

  // Moves the selected entries.
  void Hinzufuegen();
  void Entfernen();
  void Verschieben(int delta);
  // The selected entries of `von` go into `nach` before the row (-1: the selected row of
  // `nach`, or its end).
  void Verschieben(QListWidget* von, QListWidget* nach, int row = -1);
  // A drop on the other list needs a selection, one within a list exactly one entry.
  bool DropErlaubt(QListWidget* von, QListWidget* nach) const;
  // A drop at the row under the pointer (-1 below the last).
  void Drop(QListWidget* von, QListWidget* nach, int row);

  QLabel *lblGewaehlt, *lblVerfuegbar;
  QListWidget *lstGewaehlt, *lstVerfuegbar;
  QPushButton *btnHinzufuegen, *btnEntfernen, *btnAuf, *btnAb, *btnOK, *btnAbbrechen;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void show(QListWidget* list, const std::vector<int>& entries);
  std::vector<int>& entriesOf(QListWidget* list);
  std::vector<std::string> eintraege_;
  std::vector<int> gewaehlt_, verfuegbar_;
  std::function<bool(int)> angebot_;
};

// True on OK; `gewaehlt` then holds the chosen indexes in their order.
bool ShowListeZuordnen(QWidget* parent, const std::string& caption, const std::string& gewaehltTitel,
                       const std::string& verfuegbarTitel, const std::vector<std::string>& eintraege,
                       std::vector<int>& gewaehlt);

}  // namespace tessera
