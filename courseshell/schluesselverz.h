// The key-directory dialogs without widgets: the 19 listed directories, and one directory's
// entries as a record source whose edits reach the entries at once.
#pragma once

#include <string>
#include <vector>

#include "foundation/controls/virtualdata.h"

namespace tessera {

class TSchluessel;
class TSchluesselVerzeichnis;

// The directory indexes (TSchluessel::Index) of the list's lines in order; room-change
// reasons and class absence reasons are not listed.
const std::vector<int>& SchluesselVerzListe();
// "Caption (count)" of a line.
std::string SchluesselVerzZeile(const TSchluessel& s, int line);

class TSchluesselDS {
 public:
  // The first three lesson kinds are the course kinds addressed by position: they stay.
  explicit TSchluesselDS(TSchluesselVerzeichnis& dir, bool unterrichtsarten);
  TSchluesselDS(const TSchluesselDS&) = delete;
  TSchluesselDS& operator=(const TSchluesselDS&) = delete;

  TVirtualData& Daten() { return data_; }
  TSchluesselVerzeichnis& Verzeichnis() const { return dir_; }
  bool MitFarbe() const;
  bool Sortierbar() const { return !unterrichtsarten_; }
  // Inserting before and deleting row `row` (-1 for none) are allowed.
  bool KannAendern(int row) const { return !unterrichtsarten_ || row >= 3; }
  // A new empty entry before row `row` (at the end past the last row).
  void Einfuegen(int row);
  // Frees the entry of row `row`; false when it must stay.
  bool Loeschen(int row);

 private:
  TSchluesselVerzeichnis& dir_;
  bool unterrichtsarten_;
  TVirtualData data_;
};

}  // namespace tessera
