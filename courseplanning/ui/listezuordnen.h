// The two-list assignment dialog: the chosen entries in their order on the left, the entries
// still available on the right; entries move between them and up and down.
#pragma once

#include <QDialog>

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

  void SetUeberschriften(const std::string& gewaehlt, const std::string& verfuegbar);
  // The entries by their texts; the chosen ones as indexes into them, in order.
  void SetEintraege(const std::vector<std::string>& eintraege, const std::vector<int>& gewaehlt);
  std::vector<int> Gewaehlt() const;

  // Moves the selected entries.
  void Hinzufuegen();
  void Entfernen();
  void Verschieben(int delta);

  QLabel *lblGewaehlt, *lblVerfuegbar;
  QListWidget *lstGewaehlt, *lstVerfuegbar;
  QPushButton *btnHinzufuegen, *btnEntfernen, *btnAuf, *btnAb, *btnOK, *btnAbbrechen;

 private:
  void fill(const std::vector<int>& gewaehlt);
  std::vector<std::string> eintraege_;
};

// True on OK; `gewaehlt` then holds the chosen indexes in their order.
bool ShowListeZuordnen(QWidget* parent, const std::string& caption, const std::string& gewaehltTitel,
                       const std::string& verfuegbarTitel, const std::vector<std::string>& eintraege,
                       std::vector<int>& gewaehlt);

}  // namespace tessera
