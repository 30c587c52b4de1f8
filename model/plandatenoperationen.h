// Operations that change larger parts of the plan in one step: copying courses between year
// groups, rebuilding a year group's blocks, removing what belongs to a master-data record
// before it is deleted, and copying the details of one record into another.
#pragma once

#include <cstdint>
#include <string>

namespace tessera {

class Plan;
class TBlock;
class TKlasse;
class TLehrerSchluessel;
class TPlanStammdatum;
class TStammdatum;
class TVeranstaltung;

// Part n (1-based) of the text split at the separator; empty for n <= 0 or too few parts.
std::string GetTextTeil(const std::string& text, int32_t n, char separator);
// Whether some class has the record as its integrated class.
bool IsVerknuepfteKlasse(Plan& plan, const TStammdatum* record);
int32_t CountAlleSchueler(Plan& plan);
// The first teacher key of that type letter.
TLehrerSchluessel* FindLehrerSchluessel(Plan& plan, const std::string& text);

// A new course with the source's data, placed after the block's courses in the sets of its
// records, appended to the element list. Without teacher or room the appointments carry none.
TVeranstaltung* CopyVeranstaltung(TVeranstaltung& source, TBlock* block, bool withPlacement,
                                  bool noRoom, bool noTeacher, bool noClasses);
// Copies the course elements of the source class to the target class. Block mode 2 gives the
// target blocks of its own, 1 keeps the source blocks while unplaced, 0 copies without
// blocks. False when a course lost its block because that block was placed.
bool CopyKlassenVeranstaltungen(TKlasse& source, TKlasse& target, bool noRoom, bool noTeacher,
                                uint8_t blockMode);

// Rebuilds the class's three block sets from the blocks of its course elements for the new
// course mode (the old mode plays no part); in LK/GK mode plain-kind courses take the kind
// of their block.
void ResetKlassenBlockung(TKlasse& klasse, int oldMode, int newMode);

// The course modes of files up to version 57, converted once the whole plan is read.
void KonvertiereAlteKursmodi(Plan& plan);

// Frees the record's course elements (those before its lock group).
void DeleteStammdatumElemente(TPlanStammdatum& record);
// Frees every element linked to the record, locks included.
void DeleteAlleStammdatumElemente(TPlanStammdatum& record);
inline void DeleteStammdatumSperrungen(TPlanStammdatum& record) {
  DeleteAlleStammdatumElemente(record);
}
// Takes a class, teacher, room or subject out of every course element; the elements' own
// teacher and room links clear when the record is freed.
void ClearStammdatumReferenzen(TStammdatum& record);
// Copies the details of one record into another of the same kind; nothing for other kinds
// or when source and target are the same.
void CopyStammdatumDetails(TStammdatum& source, TStammdatum& target);
// Frees every teacher's supervision duties.
void ClearLehrerAufsichten(Plan& plan);
// Frees every course choice of every student.
void DeleteAllFachwahlen(Plan& plan);

}  // namespace tessera
