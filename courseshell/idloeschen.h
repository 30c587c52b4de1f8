// Clearing the school-administration IDs of chosen kinds of records, so that the next
// transfer matches them by short name again.
#pragma once

namespace tessera {

class Plan;

struct TIDLoeschenWahl {
  bool Klassen = false, Lehrer = false, Faecher = false, Stundentafeln = false, Schueler = false;
  bool Irgendeine() const { return Klassen || Lehrer || Faecher || Stundentafeln || Schueler; }
};

// Every record of a chosen kind gets ID -1; names and links stay. Students of every class.
void IDsLoeschen(Plan& plan, const TIDLoeschenWahl& wahl);

}  // namespace tessera
