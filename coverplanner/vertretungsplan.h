// The week plans' direct edits, plain: the one mark of every week-plan frame of the program,
// which commands the focused slot allows, and marking, moving, swapping, swapping teachers or
// rooms, taking back and releasing, with the change records they write. The dialogs that
// confirm a move or swap are asked through TPlanFragen.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "model/zeittypen.h"

namespace tessera {
class Plan;
class TEigenschaft;
class TLehrerVE;
class TPlanStammdatum;
class TTermin;
}  // namespace tessera

namespace tessera::coverdesk {

inline constexpr const char* NichtsMarkiert =
    "Es wurde keine Position markiert. Markieren Sie zuerst die gewünschte Position.";
inline constexpr const char* KeinTerminMarkiert =
    "Es wurde kein Termin markiert. Markieren Sie zuerst den gewünschten Termin.";
inline constexpr const char* FrageEntfernen =
    "Möchten Sie diese Vertauschung/Verschiebung wirklich zurücksetzen?";
inline constexpr const char* VorziehenNichtMoeglich =
    "Verschieben auf %s erzeugt Doppelbelegung, da Lehrer, Klasse bzw. Raum bereits anderen "
    "Unterricht zu dieser Zeit haben.";
inline constexpr const char* VertauschenNichtMoeglich =
    "Vertauschen der Lehrer bzw. Räume zwischen %s und %s ist nicht möglich, da Lehrer bzw. "
    "Raum bereits anderen Unterricht zu dieser Zeit haben.";
inline constexpr const char* TextAnstatt = "anstatt";
inline constexpr const char* TextGetauschtMit = "getauscht mit";

// The slot marked last in any week-plan frame. Cleared, the first four are empty and the
// appointment of a course event stays until the next mark.
struct TMarkierung {
  TDateTime MarkDatum = 0;
  int32_t MarkPosition = 0;  // unit index from 1
  TPlanStammdatum* MarkElement = nullptr;
  TTermin* MarkTermin = nullptr;  // the lesson there when it takes place as planned
  TTermin* MarkVeranstaltungTermin = nullptr;
  void Clear();
};
// The program's one mark.
TMarkierung& Markierung();

// The frame's focused cell as the grid shows it.
struct TPlanFokus {
  TPlanStammdatum* Element = nullptr;  // the element shown
  int Woche = 0;                       // the plan week shown, 0 none
  TDateTime Datum = 0;
  int32_t Position = 0;                // unit index from 1
  TTermin* Termin = nullptr;           // the appointment of the focused item
  bool Aenderungssymbol = false;       // the item carries the change symbol
  // The focused appointment when it belongs to a course event.
  TTermin* Lesson() const;
};

struct TPlanAktionen {
  bool Markieren = false, Verschieben = false, LehrerRaumVertauschen = false,
       Zuruecksetzen = false, Freistellen = false;
};
TPlanAktionen PlanAktionen(const TPlanFokus& f, const TMarkierung& m);

struct TZusatzAktionen {
  bool Einfuegen = false, Bearbeiten = false, Entfernen = false;
};
TZusatzAktionen ZusatzAktionen(const TPlanFokus& f, int ausgewaehlteWoche);

// The period number of a unit index: the period it lies in, counted from the plan's first.
int PeriodenNummer(const TEigenschaft& e, int32_t unit);
// "<short name>, <date>, <weekday>, <period>" of a slot.
std::string SlotText(const TEigenschaft& e, const TPlanStammdatum* element, TDateTime date,
                     int32_t unit);

// The confirmations; each false when cancelled. The flags come in as offered and go out as
// chosen.
struct TPlanFragen {
  std::function<bool(const std::string& von, const std::string& auf, bool blockAngeboten,
                     bool& block)>
      Verschieben;
  std::function<bool(const std::string& von, const std::string& auf, bool blockAngeboten,
                     bool& block, bool& lehrer, bool& raum)>
      Vertauschen;
  std::function<bool(const std::string& von, const std::string& auf, bool& lehrer, bool& raum)>
      LehrerRaumVertauschen;
};

// The edits; each true when it changed the change list. A refused or cancelled edit leaves
// the list as it was.
void Markieren(const TPlanFokus& f, TMarkierung& m);
bool Verschieben(Plan& plan, const TPlanFokus& f, TMarkierung& m, const TPlanFragen& fragen);
bool LehrerRaumVertauschen(Plan& plan, const TPlanFokus& f, TMarkierung& m,
                           const TPlanFragen& fragen);
bool Zuruecksetzen(Plan& plan, const TPlanFokus& f, TMarkierung& m);
bool Freistellen(Plan& plan, const TPlanFokus& f);
// The extra lesson or cover at the focused slot that involves the shown element.
TLehrerVE* GetZusatzVE(const TPlanFokus& f);

}  // namespace tessera::coverdesk
