// The calendar dialogs without their windows: the kind of each day, the colours of the year
// view, the commands on the selected days, and the edit of one free period.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "foundation/core/colors.h"
#include "model/kalender.h"

namespace tessera {

class TEigenschaft;
class TJahresansichtCore;
class TOptLokal;

// The names of the kinds 1 to 5, as the legend and the kind box show them.
inline constexpr std::array<const char*, 5> KalenderArtNamen = {"Wochenende", "Ferien", "Feiertag",
                                                                "Frei", "Ereignis"};
inline constexpr const char* MsgKalenderLoeschen = "Wollen Sie den Eintrag vom %s bis %s wirklich löschen?";
inline constexpr const char* MsgKalenderAllesLoeschen = "Wollen Sie wirklich alle Kalendereinträge löschen?";

// The kind of the day (taKeine when the calendar says nothing about it): a free weekday is a
// weekend, otherwise the overlapping period of highest priority decides.
uint8_t KalenderTagesart(const TKalender& k, TDateTime date);
// The legend entry (0 to 4) that colours a kind; kinds beyond the table are events.
int KalenderLegende(uint8_t art);

// The five legend colours, in the options' section "Farben\Stundenplan".
std::array<TColor, 5> KalenderFarben(const TOptLokal& o);
void SetKalenderFarben(TOptLokal& o, const std::array<TColor, 5>& farben);

class TKalenderForm {
 public:
  TKalenderForm(TKalender& kalender, const TEigenschaft& e, const std::array<TColor, 5>& farben);

  TKalender& Kalender;
  std::array<TColor, 5> Farben;
  // Set by every change of the calendar.
  bool Geaendert = false;
  // The edit dialog of one period (new or existing); true on OK.
  std::function<bool(TFreizeit& period, bool neu)> Bearbeiten;

  // The year of today, or of the planning start when today lies after the planning end.
  int StartJahr(TDateTime today) const;
  // Clears the view and colours Sundays and every day the calendar knows.
  void Malen(TJahresansichtCore& view) const;
  // The period covering the day, the one of highest priority; null when none does.
  TFreizeit* FreizeitAm(TDateTime date) const;
  bool KannBearbeiten(TDateTime selStart) const { return FreizeitAm(selStart) != nullptr; }

  // The commands on the selected days [von, bis].
  void Neu(TDateTime von, TDateTime bis);
  void BearbeitenAm(TDateTime von);
  void Loeschen(TDateTime von, TDateTime bis);
  void Wochenende(TDateTime von);
  void AllesLoeschen();
  // Replaces the calendar by the file's; a file that cannot be read leaves it as it was and
  // is reported. True when it was loaded.
  bool Laden(const std::string& fileName);

 private:
  const TEigenschaft& e_;
};

// The edit dialog of one free period: its fields as texts, and OK.
class TKalenderBearbeitenForm {
 public:
  TKalenderBearbeitenForm(TFreizeit& period, const TEigenschaft& e);

  TDateTime VonDatum, BisDatum;
  std::string VonStunde, BisStunde, Bemerkung;
  int ArtIndex;  // 0 .. 4

  // A second date before the first makes a one-day period; a slot text that is no duration
  // keeps the old slot.
  void OK();

 private:
  std::string slotText(int32_t slot) const;
  int32_t slotOf(const std::string& text, int32_t old) const;
  TFreizeit& f_;
  const TEigenschaft& e_;
};

}  // namespace tessera
