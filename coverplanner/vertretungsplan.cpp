/*
 * Edits the week plans by adding change records to the plan's LehrerVEListe or taking them out. A
 * move or swap needs two steps: Markieren stores one slot in a TMarkierung, then Verschieben or
 * LehrerRaumVertauschen joins it with the focused slot. Both ask for confirmation, test the slots
 * for conflicts through vpPruefe, and only then add records and clear the mark. Zuruecksetzen
 * removes such records again, together with a linked partner. PlanAktionen and ZusatzAktionen tell
 * which commands to enable, and their conditions are partly stricter than the checks in the edits
 * themselves.
 */
#include "coverplanner/vertretungsplan.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "coverplanner/vertretungserstellung.h"
#include "foundation/core/dates.h"
#include "foundation/core/userservices.h"
#include "model/covermodel/velisten.h"
#include "model/covermodel/verfuegbarkeit.h"
#include "model/fehlzeiten.h"
#include "model/namentabellen.h"
#include "model/plan.h"
#include "model/zeitlib.h"

namespace tessera::coverdesk {

namespace {

// Returns the id of the button pressed; callers that show only OK ignore it.
int vpFrage(const std::string& text, TMessageBoxBtns buttons, TMessageBoxIcon icon) {
  MessageBoxRequest box;
  box.caption = "Tessera";
  box.buttons = buttons;
  box.icon = icon;
  return ShowMessageText(box, text);
}

// A missing appointment or element counts as not being in a block, so callers need no null test.
bool vpImBlock(TTermin* t) {
  TElement* el = t ? t->GetElement() : nullptr;
  return el && el->HasBlock();
}

// " <day> <period> [<dd.mm.>]" of a slot, as the Info texts carry it.
std::string vpInfo(const TEigenschaft& e, const char* wort, TDateTime date, int32_t unit) {
  return std::string(wort) + " " + TagKurzname(date) + " " +
         std::to_string(PeriodenNummer(e, unit)) + " [" + zeitlib::DateToStrTagMonat(date) + "]";
}

// Compares whole days, as the focused date may carry a time. The element is not compared, so
// callers who care must test it themselves.
bool vpGleicherSlot(const TPlanFokus& f, const TMarkierung& m) {
  return std::floor(double(f.Datum)) == std::floor(double(m.MarkDatum)) &&
         f.Position == m.MarkPosition;
}

// The two results are independent: KlassenVE can be set without a conflict, and the edits then
// store it in the new record.
struct TPruefung {
  bool Konflikt = false;
  TKlassenVE* KlassenVE = nullptr;  // an absence that freed the slot
};

// Whether lesson L can take the slot with the teacher and room it has there (none: not
// tested), the other lesson of the edit being O.
TPruefung vpPruefe(TTermin* L, TTermin* O, TDateTime d, int32_t p, TLehrer* lehrer, TRaum* raum,
                   bool klassen) {
  // Tests the teacher, the room and the classes in turn. Once something is occupied, the remaining
  // tests are skipped; an absence alone sets Konflikt but lets them go on.
  TPruefung res;
  std::vector<TTermin*> list;
  bool belegt = false;
  auto test = [&](TPlanStammdatum* item) {
    TVerfuegbarkeit out;
    GetVerfuegbarkeitAmDatum(item, p, nullptr, false, d, list, out);
    if (out.KlassenVE) res.KlassenVE = out.KlassenVE;
    if (out.Fehlzeit || out.RaumVE) res.Konflikt = true;
    for (TTermin* t : list) {
      TElement* el = t->GetElement();
      // Neither lesson of the edit counts as occupying the slot, since both are part of the
      // exchange. Without this, swapping two lessons of one class would collide with itself.
      if (t != L && t != O && el && el->IsVeranstaltung()) belegt = true;
    }
    // An extra lesson arrives as a change record, not as an appointment in the list, so it is
    // tested separately.
    if (out.Aenderung && out.Aenderung->Typ == vetyp::Zusatz) belegt = true;
  };
  if (lehrer) test(lehrer);
  if (!belegt && raum) test(raum);
  if (!belegt && klassen)
    if (TElement* el = L->GetElement()) {
      TKlassenVEListe& absences = L->GetPlan().KlassenVEListe();
      for (int i = 0; i < el->GetKlassenCount() && !belegt; ++i) {
        TKlasse* k = el->GetKlasse(i);
        if (!k) continue;
        // An absent class is a conflict even when nothing else occupies it.
        if (absences.FindKlasseAbwesend(k, p, d)) res.Konflikt = true;
        test(k);
      }
    }
  res.Konflikt = res.Konflikt || belegt;
  return res;
}

std::unique_ptr<TLehrerVE> vpRecord(Plan& plan, TTermin* t, TDateTime d, int32_t p,
                                    TDateTime d2, int32_t p2, uint8_t merkmal) {
  // Datum and Position name the slot the lesson has in the plan, Datum2 and Position2 the other
  // slot of the edit. The record is not in the list until Add takes it over.
  auto r = plan.LehrerVEListe().NewVE();
  r->SetTermin(t);
  r->Datum = d;
  r->Position = p;
  r->Datum2 = d2;
  r->Position2 = p2;
  r->Merkmal = merkmal;
  return r;
}

// The teacher or room a swapped lesson has at its new slot: the other lesson's where the box
// swaps it and the other lesson has one, else its own (a record without one keeps the own).
template <class T>
T* vpZiel(bool getauscht, T* anderer, T* eigener) {
  // Null when neither lesson has one; vpPruefe then skips that test.
  return getauscht && anderer ? anderer : eigener;
}

// The same lesson on the same day: a swap with itself, as with the two units of one double
// lesson.
bool vpSelbst(TTermin* L, const TPlanFokus& f, const TMarkierung& m) {
  // Uses MarkVeranstaltungTermin because MarkTermin is null for a lesson that does not take place
  // as planned. That pointer outlives Clear, but the date is 0 by then and matches no day of a
  // plan.
  return L && L == m.MarkVeranstaltungTermin &&
         std::floor(double(f.Datum)) == std::floor(double(m.MarkDatum));
}

// Adds both records linked as partners of each other.
void vpPaar(Plan& plan, std::unique_ptr<TLehrerVE> a, std::unique_ptr<TLehrerVE> b) {
  // The links are set before the list takes ownership. Moving a unique_ptr leaves the record at
  // its address, so they stay valid.
  a->SetPartner(b.get());
  b->SetPartner(a.get());
  TLehrerVEListe& list = plan.LehrerVEListe();
  list.Add(std::move(a));
  list.Add(std::move(b));
}

}  // namespace

// Date 0 and position 0 stand for "nothing marked": PlanAktionen tests the date, the edits test
// the position.
void TMarkierung::Clear() {
  MarkDatum = 0;
  MarkPosition = 0;
  MarkElement = nullptr;
  MarkTermin = nullptr;
}

TMarkierung& Markierung() {
  static TMarkierung mark;
  return mark;
}

TTermin* TPlanFokus::Lesson() const {
  // Other kinds of appointments give null, so the edits treat such a cell as one without a lesson.
  TElement* el = Termin ? Termin->GetElement() : nullptr;
  return el && el->IsVeranstaltung() ? Termin : nullptr;
}

TPlanAktionen PlanAktionen(const TPlanFokus& f, const TMarkierung& m) {
  TPlanAktionen a;
  TTermin* lesson = f.Lesson();
  const bool woche = f.Woche > 0;
  a.Markieren = woche && !f.Aenderungssymbol;
  const int s = GetTerminStatus(lesson, f.Position, f.Datum);
  const int mStatus = GetTerminStatus(m.MarkTermin, m.MarkPosition, m.MarkDatum);
  // Common condition for moving and for swapping teachers or rooms: something is marked, a week is
  // shown, neither lesson is in a block, and the two are not the same lesson on one day.
  const bool tausch = m.MarkDatum != 0 && woche && IsTerminRegulaer(lesson, f.Position, f.Datum) &&
                      !vpImBlock(lesson) && !vpImBlock(m.MarkTermin) && s == 0 &&
                      (mStatus == 0 || mStatus == 1) && !vpSelbst(lesson, f, m);
  // Teachers and rooms of two lessons in one period may change places; a lesson moved onto
  // its own slot would be swapped with itself. Two lessons of one teacher in one room have
  // nothing to exchange.
  TTermin* o = m.MarkTermin;
  // Stays enabled when the mark holds no lesson; LehrerRaumVertauschen then answers with
  // KeinTerminMarkiert.
  a.LehrerRaumVertauschen =
      tausch && (!o || o->GetLehrer() != lesson->GetLehrer() || o->GetRaum() != lesson->GetRaum());
  // A move also needs the mark to come from the same element's plan, a condition that swapping
  // teachers or rooms does not have.
  a.Verschieben = tausch && m.MarkElement == f.Element && !vpGleicherSlot(f, m);
  a.Zuruecksetzen = lesson && (s == 2 || s == 3);
  a.Freistellen = lesson && lesson->GetLehrer();
  return a;
}

TZusatzAktionen ZusatzAktionen(const TPlanFokus& f, int ausgewaehlteWoche) {
  TZusatzAktionen a;
  a.Einfuegen = ausgewaehlteWoche > 0;
  if (TLehrerVE* r = GetZusatzVE(f)) {
    a.Bearbeiten = r->Typ == vetyp::Zusatz;
    // A cover can be removed here but not edited; an extra lesson allows both.
    a.Entfernen = r->Typ == vetyp::Zusatz || r->Merkmal == vemerkmal::Vertretung;
  }
  return a;
}

int PeriodenNummer(const TEigenschaft& e, int32_t unit) {
  // With Stundenbeginn 1 and two units per period, units 1 and 2 give period 1, and unit 5 gives 1
  // + 4 / 2 = 3. The lower limit of 1 avoids a division by zero.
  return e.Stundenbeginn + (unit - 1) / std::max(1, e.EinheitenProStd);
}

std::string SlotText(const TEigenschaft& e, const TPlanStammdatum* element, TDateTime date,
                     int32_t unit) {
  // Without an element the name stays empty and the text begins with the comma.
  return (element ? element->Kuerzel : std::string()) + ", " + dates::DateText(date) + ", " +
         namen::GetWochentagName(zeitlib::GetWochentagNr(date)) + ", " +
         std::to_string(PeriodenNummer(e, unit));
}

void Markieren(const TPlanFokus& f, TMarkierung& m) {
  TTermin* lesson = f.Lesson();
  // Drops the time of day, so that the mark holds a plain date for the records and comparisons.
  m.MarkDatum = std::floor(double(f.Datum));
  m.MarkPosition = f.Position;
  m.MarkElement = f.Element;
  m.MarkVeranstaltungTermin = lesson;
  // Null when the lesson does not take place as planned. Verschieben then treats the marked slot
  // as having no lesson to swap with.
  m.MarkTermin = IsTerminRegulaer(lesson, f.Position, f.Datum) ? lesson : nullptr;
}

bool Verschieben(Plan& plan, const TPlanFokus& f, TMarkierung& m, const TPlanFragen& fragen) {
  // Both slots must belong to the same element; a mark set in another element's plan counts as
  // none.
  if (m.MarkElement != f.Element || m.MarkPosition < 1) {
    vpFrage(NichtsMarkiert, mbbOK, mbiError);
    return false;
  }
  TTermin* L = f.Lesson();
  if (!L || vpGleicherSlot(f, m) || vpSelbst(L, f, m)) return false;
  const TEigenschaft& e = plan.Eigenschaft();
  const std::string von = SlotText(e, f.Element, f.Datum, f.Position);
  const std::string auf = SlotText(e, m.MarkElement, m.MarkDatum, m.MarkPosition);
  TTermin* O = m.MarkTermin;
  const bool blockAngeboten = vpImBlock(L);
  bool block = blockAngeboten;
  const TDateTime d = std::floor(double(f.Datum));
  // Shows the message and returns true on a conflict, so the caller only has to leave. The slot
  // passed is the one that could not be taken.
  auto konflikt = [&](const TPruefung& p, const std::string& slot) {
    if (!p.Konflikt) return false;
    vpFrage(FormatTemplate(VorziehenNichtMoeglich, slot), mbbOK, mbiExclamation);
    return true;
  };
  // Under the enabled rule the block option is never offered; a move changes one lesson.
  if (O && GetTerminStatus(O, m.MarkPosition, m.MarkDatum) != 1) {
    // The boxes start ticked only where the lessons differ. The dialog may change them, and its
    // answer steers both the checks and the records.
    bool lehrer = L->GetLehrer() != O->GetLehrer();
    bool raum = L->GetRaum() != O->GetRaum();
    if (!fragen.Vertauschen || !fragen.Vertauschen(von, auf, blockAngeboten, block, lehrer, raum))
      return false;
    // Each lesson is checked with the teacher and room it has at its new slot: the other
    // lesson's where the box is ticked, else its own.
    const TPruefung erste = vpPruefe(L, O, m.MarkDatum, m.MarkPosition,
                                     vpZiel(lehrer, O->GetLehrer(), L->GetLehrer()),
                                     vpZiel(raum, O->GetRaum(), L->GetRaum()), true);
    if (konflikt(erste, auf)) return false;
    // The opposite direction: the marked lesson has to fit into the focused slot as well.
    const TPruefung zweite = vpPruefe(O, L, d, f.Position,
                                      vpZiel(lehrer, L->GetLehrer(), O->GetLehrer()),
                                      vpZiel(raum, L->GetRaum(), O->GetRaum()), true);
    if (konflikt(zweite, von)) return false;
    // Written only after both checks have passed. Example: L is on Monday with teacher A, O on
    // Tuesday with teacher B. With the teacher box ticked, L goes to Tuesday with B and O to
    // Monday with A, so the teachers keep their times and the lessons change places.
    auto a = vpRecord(plan, L, d, f.Position, m.MarkDatum, m.MarkPosition, vemerkmal::Tausch);
    if (lehrer) a->SetVLehrer(O->GetLehrer());
    if (raum) a->SetVRaum(O->GetRaum());
    a->SetKlassenVE(erste.KlassenVE);
    a->Info = vpInfo(e, TextGetauschtMit, m.MarkDatum, m.MarkPosition);
    // When MarkTermin is set, Markieren has stored the same lesson in both pointers, so this is O.
    auto b = vpRecord(plan, m.MarkVeranstaltungTermin, m.MarkDatum, m.MarkPosition, d,
                      f.Position, vemerkmal::Tausch);
    if (lehrer) b->SetVLehrer(L->GetLehrer());
    if (raum) b->SetVRaum(L->GetRaum());
    b->SetKlassenVE(zweite.KlassenVE);
    b->Info = vpInfo(e, TextGetauschtMit, d, f.Position);
    vpPaar(plan, std::move(a), std::move(b));
  } else {
    if (!fragen.Verschieben || !fragen.Verschieben(von, auf, blockAngeboten, block)) return false;
    // The lesson keeps its own teacher and room. O may be null here; otherwise it is ignored as an
    // occupant.
    const TPruefung p =
        vpPruefe(L, O, m.MarkDatum, m.MarkPosition, L->GetLehrer(), L->GetRaum(), true);
    if (konflikt(p, auf)) return false;
    auto r = vpRecord(plan, L, d, f.Position, m.MarkDatum, m.MarkPosition, vemerkmal::Verschoben);
    r->SetKlassenVE(p.KlassenVE);
    // Names the slot the lesson leaves, not the one it moves to.
    r->Info = vpInfo(e, TextAnstatt, d, f.Position);
    plan.LehrerVEListe().Add(std::move(r));
  }
  // Reached only on success, so a cancelled or refused move keeps the mark for another try.
  m.Clear();
  return true;
}

bool LehrerRaumVertauschen(Plan& plan, const TPlanFokus& f, TMarkierung& m,
                           const TPlanFragen& fragen) {
  // Needs a lesson that takes place as planned, where a move also accepts an empty slot. The
  // marked element may differ from the focused one.
  if (m.MarkPosition < 1 || !m.MarkTermin) {
    vpFrage(KeinTerminMarkiert, mbbOK, mbiError);
    return false;
  }
  TTermin* L = f.Lesson();
  TTermin* O = m.MarkTermin;
  if (!L || L == O) return false;
  const TEigenschaft& e = plan.Eigenschaft();
  const std::string von = SlotText(e, f.Element, f.Datum, f.Position);
  const std::string auf = SlotText(e, m.MarkElement, m.MarkDatum, m.MarkPosition);
  bool lehrer = L->GetLehrer() != O->GetLehrer();
  bool raum = L->GetRaum() != O->GetRaum();
  // Same teacher and same room: there is nothing to ask about.
  if (!lehrer && !raum) return false;
  if (!fragen.LehrerRaumVertauschen || !fragen.LehrerRaumVertauschen(von, auf, lehrer, raum))
    return false;
  // Only what differs can be exchanged; with neither box ticked nothing changes.
  lehrer = lehrer && L->GetLehrer() != O->GetLehrer();
  raum = raum && L->GetRaum() != O->GetRaum();
  if (!lehrer && !raum) return false;
  const TDateTime d = std::floor(double(f.Datum));
  // Each lesson's teacher and room, where swapped, go to the other lesson's slot.
  const TPruefung erste = vpPruefe(L, O, m.MarkDatum, m.MarkPosition,
                                   lehrer ? L->GetLehrer() : nullptr,
                                   raum ? L->GetRaum() : nullptr, false);
  // Tested only if the first direction is free. Classes are left out of both checks, and a teacher
  // or room that is not swapped is passed as null and skipped.
  const TPruefung zweite =
      erste.Konflikt ? erste
                     : vpPruefe(O, L, d, f.Position, lehrer ? O->GetLehrer() : nullptr,
                                raum ? O->GetRaum() : nullptr, false);
  if (erste.Konflikt || zweite.Konflikt) {
    vpFrage(FormatTemplate(VertauschenNichtMoeglich, von, auf), mbbOK, mbiError);
    return false;
  }
  auto a = vpRecord(plan, L, d, f.Position, m.MarkDatum, m.MarkPosition, vemerkmal::Getauscht);
  // Example: L is on Monday with teacher A, O on Tuesday with teacher B. L receives B and O
  // receives A, so the checks above asked whether A is free on Tuesday and B on Monday.
  if (lehrer) a->SetVLehrer(O->GetLehrer());
  if (raum) a->SetVRaum(O->GetRaum());
  a->SetKlassenVE(erste.KlassenVE);
  // Each record also names the other lesson, which the records written by Verschieben do not.
  a->SetTermin2(O);
  a->Info = vpInfo(e, TextGetauschtMit, m.MarkDatum, m.MarkPosition);
  auto b = vpRecord(plan, O, m.MarkDatum, m.MarkPosition, d, f.Position, vemerkmal::Getauscht);
  if (lehrer) b->SetVLehrer(L->GetLehrer());
  if (raum) b->SetVRaum(L->GetRaum());
  b->SetKlassenVE(zweite.KlassenVE);
  b->SetTermin2(L);
  b->Info = vpInfo(e, TextGetauschtMit, d, f.Position);
  vpPaar(plan, std::move(a), std::move(b));
  m.Clear();
  return true;
}

bool Zuruecksetzen(Plan& plan, const TPlanFokus& f, TMarkierung& m) {
  // Asked before anything is looked up, so the question appears even if no record is found
  // afterwards.
  if (vpFrage(FrageEntfernen, mbbYesNo, mbiQuestion) != idYes) return false;
  TTermin* lesson = f.Lesson();
  if (!lesson) return false;
  TLehrerVEListe& list = plan.LehrerVEListe();
  const TDateTime d = std::floor(double(f.Datum));
  TLehrerVE* r = list.FindAenderung(f.Position, lesson, d);
  // Second attempt, for a change that the first search does not find under this slot.
  if (!r) r = list.FindLehrerAenderung(f.Position, lesson, d);
  // The mark goes once the user has agreed, also when there is no record to remove.
  m.Clear();
  if (!r) return false;
  // Read before r leaves the list, because the list owns the record and r must not be used
  // afterwards.
  TLehrerVE* partner = r->GetPartner();
  list.ResetVE(r);
  list.Remove(r);
  // Both halves of a swap go together, or one lesson would stay changed without its counterpart.
  // The search in the list guards against a partner that is already gone.
  if (partner && list.IndexOf(partner) >= 0) {
    list.ResetVE(partner);
    list.Remove(partner);
  }
  return true;
}

bool Freistellen(Plan&, const TPlanFokus& f) {
  TTermin* lesson = f.Lesson();
  TLehrer* teacher = lesson ? lesson->GetLehrer() : nullptr;
  // Without a lesson or teacher there is nobody to release, so no question is asked.
  if (!teacher) return false;
  if (vpFrage(FormatTemplate(LehrerFreistellen, teacher->Kuerzel), mbbYesNo, mbiQuestion) != idYes)
    return false;
  // A lesson released already is not found again, so a second release writes nothing.
  return CreateFreistellung(teacher, f.Position, nullptr, std::floor(double(f.Datum))) != nullptr;
}

TLehrerVE* GetZusatzVE(const TPlanFokus& f) {
  // Null when nothing fits; ZusatzAktionen then leaves editing and removing disabled.
  return FindZusatzBelegungVE(f.Element, f.Position, std::floor(double(f.Datum)));
}

}  // namespace tessera::coverdesk
