// Break supervisions: a teacher's supervision at a lesson position, and the copy of an area's
// supervisions from one plan week to another.
#pragma once

namespace tessera {

class TBereich;
class TLehrer;
class TTermin;

// The first own appointment of the teacher on plan day `day` with week number `week` or 0,
// whose supervision slot exists and lies at the start of lesson position `position` (the
// break before it). Null when none.
TTermin* FindAufsichtTermin(TLehrer* teacher, int day, int week, int position);

// Copies the area's supervisions of week `from` to week `to` where the teacher's slot of that
// week is still free; nothing when the weeks are equal.
void CopyBereichAufsichten(TBereich& area, int from, int to);

}  // namespace tessera
