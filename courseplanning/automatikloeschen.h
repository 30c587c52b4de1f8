// Undoing the automatic: the blockings, the distribution onto courses and the duplicate
// course elements of one year group or of all, for one course kind or all.
#pragma once

namespace tessera {

class Plan;
class TKlasse;

// Every course element in a block, of the kind (0: any) and with the year group (none: any
// class), leaves its block and loses all its slots, pinned ones too. Lessons outside blocks,
// such as those of the lower school, keep their timetable.
void LoescheBlockungen(Plan& plan, TKlasse* jahrgang, int kursart);
// Every choice of the kind (0: any) of the year group's students (none: every class) loses
// its course number and its course.
void LoescheVerteilung(Plan& plan, TKlasse* jahrgang, int kursart);
// In the year group, or every class of course mode 1 or 2: every course element gets preset
// student number 0, and a later element with the subject, course number and kind code of an
// earlier one is deleted.
void LoescheDoppelte(Plan& plan, TKlasse* jahrgang, int kursart);

struct TLoeschAuftrag {
  TKlasse* Jahrgang = nullptr;
  int Kursart = 0;
  bool Blockungen = true, Verteilung = false, Doppelte = true;
};
// The delete dialog's steps in their order; duplicates only go with the blockings.
void LoescheAutomatik(Plan& plan, const TLoeschAuftrag& auftrag);

}  // namespace tessera
