/*
 * Works out the kind and colour of calendar days and carries out the dialogs' commands on a
 * calendar held by reference. TKalenderForm changes that calendar directly and notes it in
 * Geaendert; new and edited periods go through the Bearbeiten callback, and without one those two
 * commands do nothing. TKalenderBearbeitenForm keeps one period's fields apart from the period and
 * writes them back in OK, so dropping the form leaves the period as it was.
 */
#include "courseshell/kalender.h"

#include <cmath>

#include "courseshell/plansitzung.h"
#include "foundation/core/errors.h"
#include "foundation/core/strtools.h"
#include "foundation/core/userservices.h"
#include "gridcontrols/jahresansicht.h"
#include "model/eigenschaften.h"
#include "model/lokaleoptionen.h"
#include "model/zeitlib.h"

namespace tessera {

namespace {

constexpr const char* MsgKalenderLesen = "Datei \"%s\" konnte nicht gelesen werden. %s";

MessageBoxRequest frage() {
  MessageBoxRequest box;
  box.caption = "Tessera";
  box.icon = mbiQuestion;
  box.buttons = mbbYesNo;
  return box;
}

// The legend's option fields in the order of the kinds.
constexpr std::array<int32_t TOptLokal::*, 5> farbFelder = {
    &TOptLokal::StundenplanWochenende, &TOptLokal::StundenplanFerien,
    &TOptLokal::StundenplanFeiertage, &TOptLokal::StundenplanFrei, &TOptLokal::StundenplanEreignis};

}  // namespace

uint8_t KalenderTagesart(const TKalender& k, TDateTime date) {
  TDateInfo info;
  return k.GetDateInfo(0, 0, date, false, info) ? info.Art : uint8_t(taKeine);
}

// Kind 2 becomes entry 1; whatever lies outside the first four kinds is taken as an event, entry
// 4. Malen therefore asks only for days whose kind is not taKeine.
int KalenderLegende(uint8_t art) { return art >= taWochenende && art <= taFrei ? art - 1 : 4; }

// Reading and writing both go through farbFelder, whose order must stay that of the entries
// KalenderLegende returns.
std::array<TColor, 5> KalenderFarben(const TOptLokal& o) {
  std::array<TColor, 5> farben{};
  for (size_t i = 0; i < farben.size(); ++i) farben[i] = o.*farbFelder[i];
  return farben;
}

void SetKalenderFarben(TOptLokal& o, const std::array<TColor, 5>& farben) {
  for (size_t i = 0; i < farben.size(); ++i) o.*farbFelder[i] = farben[i];
}

TKalenderForm::TKalenderForm(TKalender& kalender, const TEigenschaft& e,
                             const std::array<TColor, 5>& farben)
    : Kalender(kalender), Farben(farben), e_(e) {}

int TKalenderForm::StartJahr(TDateTime today) const {
  // Only a day after the planning end falls back to the start; a day before the planning period
  // keeps its own year.
  const TDateTime tag = today > e_.ZeitraumBis ? e_.ZeitraumVon : today;
  int y, m, d;
  zeitlib::DecodeDate(tag, y, m, d);
  return y;
}

void TKalenderForm::Malen(TJahresansichtCore& view) const {
  view.ClearColors();
  for (int m = 1; m <= 12; ++m)
    for (int t = 1; t <= 31; ++t) {
      // The loop asks for 31 days in every month, 30 February included; cells without a positive
      // date are skipped.
      const double date = view.CellDate(m, t);
      if (date <= 0) continue;
      // Index 6 is Sunday. Its colour is set first, so that the kind the calendar gives the same
      // date can take its place.
      if (zeitlib::GetWochentagIndex(date) == 6) view.SetColor(date, view.WeekendColor);
      const uint8_t art = KalenderTagesart(Kalender, date);
      if (art != taKeine) view.SetColor(date, Farben[size_t(KalenderLegende(art))]);
    }
}

TFreizeit* TKalenderForm::FreizeitAm(TDateTime date) const {
  const TDateTime d = std::floor(date);
  return Kalender.FindFreizeit(d, d);
}

void TKalenderForm::Neu(TDateTime von, TDateTime bis) {
  auto f = std::make_unique<TFreizeit>();
  f->VonDatum = std::floor(von);
  f->BisDatum = std::floor(bis);
  // A negative position means that no slot is set; the edit form shows it as an empty text.
  f->VonPosition = f->BisPosition = -1;
  f->Art = taFrei;
  // The period joins the calendar only once the callback has accepted it. Otherwise the unique_ptr
  // frees it and the calendar stays unchanged.
  if (!Bearbeiten || !Bearbeiten(*f, true)) return;
  Kalender.AddFreizeit(std::move(f));
  Geaendert = true;
}

void TKalenderForm::BearbeitenAm(TDateTime von) {
  TFreizeit* f = FreizeitAm(von);
  // The callback works on the calendar's own period, so it must leave the period untouched when it
  // returns false.
  if (f && Bearbeiten && Bearbeiten(*f, false)) Geaendert = true;
}

void TKalenderForm::Loeschen(TDateTime von, TDateTime bis) {
  // Each day is looked up afresh, so a period removed on its first selected day is not met again
  // on the following ones.
  for (TDateTime d = std::floor(von); d <= std::floor(bis); d += 1) {
    TFreizeit* f = FreizeitAm(d);
    if (!f) continue;
    if (ShowMessageFmt(frage(), MsgKalenderLoeschen, zeitlib::DateToStrLeer(f->VonDatum),
                       zeitlib::DateToStrLeer(f->BisDatum)) != idYes)
      continue;
    Kalender.Freizeiten.Remove(f);
    Geaendert = true;
  }
}

void TKalenderForm::Wochenende(TDateTime von) {
  // A reference into the calendar's weekday flags: the switch applies to this weekday in every
  // week, not just to the selected day.
  bool& frei = Kalender.FreieWochentage[size_t(zeitlib::GetWochentagIndex(std::floor(von)))];
  frei = !frei;
  Geaendert = true;
}

void TKalenderForm::AllesLoeschen() {
  if (ShowMessageText(frage(), MsgKalenderAllesLoeschen) != idYes) return;
  // Counted before the list is emptied, so that a calendar without periods is not marked as
  // changed. The free weekdays set by Wochenende stay.
  if (Kalender.Freizeiten.Count() > 0) Geaendert = true;
  Kalender.Freizeiten.FreeAll();
}

// An EFilerError is reported together with the file name, another Exception by its own text alone.
// Geaendert is set only after a load that threw nothing.
bool TKalenderForm::Laden(const std::string& fileName) {
  try {
    Kalender.LoadFromFile(fileName);
  } catch (const EFilerError& e) {
    ShowMessageFmt(kursplan::FehlerBox(), MsgKalenderLesen, fileName, e.what());
    return false;
  } catch (const Exception& e) {
    ShowMessageText(kursplan::FehlerBox(), e.what());
    return false;
  }
  Geaendert = true;
  return true;
}

// The stored kind 1 to 5 becomes the box entry 0 to 4, so kind 3 gives 2. A kind outside that
// range is clamped, and OK then stores the clamped one.
TKalenderBearbeitenForm::TKalenderBearbeitenForm(TFreizeit& period, const TEigenschaft& e)
    : VonDatum(period.VonDatum),
      BisDatum(period.BisDatum),
      Bemerkung(period.Name),
      ArtIndex(std::clamp(int(period.Art), 1, 5) - 1),
      f_(period),
      e_(e) {
  // Filled in the body because slotText uses e_, which is declared after the text fields and so
  // initialised later.
  VonStunde = slotText(period.VonPosition);
  BisStunde = slotText(period.BisPosition);
}

std::string TKalenderBearbeitenForm::slotText(int32_t slot) const {
  if (slot < 0) return {};
  return TrimSpaces(zeitlib::DauerToStr(e_, zeitlib::EinheitenToDauer(e_, slot), false));
}

int32_t TKalenderBearbeitenForm::slotOf(const std::string& text, int32_t old) const {
  TDauer d;
  if (!zeitlib::StrToDauer(e_, text, d)) return old;
  return zeitlib::DauerToEinheiten(e_, d);
}

void TKalenderBearbeitenForm::OK() {
  f_.VonDatum = std::floor(VonDatum);
  // With a first date of 12 and a second of 10 the period becomes 12 to 12.
  f_.BisDatum = BisDatum < VonDatum ? f_.VonDatum : std::floor(BisDatum);
  f_.VonPosition = slotOf(VonStunde, f_.VonPosition);
  f_.BisPosition = slotOf(BisStunde, f_.BisPosition);
  f_.Name = Bemerkung;
  f_.Art = uint8_t(std::clamp(ArtIndex, 0, 4) + 1);
}

}  // namespace tessera
