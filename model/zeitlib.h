// The time model of a plan: plan days and weekdays, plan weeks and week masks, positions and
// units of the day grid, durations in the four duration modes, and numbers and dates as text.
// Routines that depend on the plan read its properties, passed as the first argument.
#pragma once

#include <cstdint>
#include <string>

#include "model/zeittypen.h"

namespace tessera {

class TEigenschaft;

namespace zeitlib {

// Mask with the bits of plan weeks 1..56 set.
inline constexpr TWochenMaske AlleWochenMaske = ((uint64_t{1} << 57) - 1) & ~uint64_t{1};
inline constexpr int MaxPlanWochen = 56;
inline constexpr int MaxTageProWoche = 7;
// A day holds at most one unit per minute. Positions, units and lengths read from a file are
// held to this bound, so that the unit arithmetic of the day grid cannot overflow.
inline constexpr int MaxEinheitenProTag = 24 * 60;

// Dates. "Today" and "now" come from the system clock unless a test has set the clock.
TDateTime Today();
void SetUhr(TDateTime now);  // from now on Now() is `now` and Today() its day
void ResetUhr();             // back to the system clock
// Today with the local time of day as the fraction.
TDateTime Now();
TDateTime EncodeDate(int year, int month, int day);
void DecodeDate(TDateTime date, int& year, int& month, int& day);
bool TryEncodeDate(int year, int month, int day, TDateTime& date);

// Weekdays and plan weeks.
int TagToWochentag(const TEigenschaft& e, int tag);
int CalcTagIndex(const TEigenschaft& e, int wochentag);
int WochentagToTagIndex(const TEigenschaft& e, int wochentag);
int GetWochentagIndex(TDateTime date);  // 0 = Monday
int GetWochentagNr(TDateTime date);     // 1 = Monday
TDateTime GetWochenbeginn(const TEigenschaft& e, TDateTime date);
int GetKalenderwoche(const TEigenschaft& e, TDateTime date, int& year);
int CalcWochenAbstand(const TEigenschaft& e, TDateTime a, TDateTime b);
int GetPlanWocheVonDatum(const TEigenschaft& e, TDateTime date);
void GetWocheInfoAb(const TEigenschaft& e, int n, int& year, int& week, TDateTime& start,
                    TDateTime from);
void GetPlanWocheInfo(const TEigenschaft& e, int n, int& year, int& week, TDateTime& start);
TDateTime GetPlanWocheStart(const TEigenschaft& e, int n);
TDateTime GetPlanDatum(const TEigenschaft& e, int woche, int tag);
void GetAktuelleWoche(const TEigenschaft& e, int& year, int& week, TDateTime& start);
int FindPlanWocheAb(const TEigenschaft& e, int year, int week, TDateTime from);
int GetPlanWocheVonKW(const TEigenschaft& e, int year, int week);
std::string GetPlanWocheText(const TEigenschaft& e, int n);
int GetMonat(TDateTime date);

// Dates as text.
std::string DateToStrYMD(TDateTime date);
TDateTime StrYMDToDate(const std::string& text);
std::string DateToStrLeer(TDateTime date);
std::string DateToStrTagMonat(TDateTime date);

// Week kinds: -2 Y, -1 X, 0 A ... 4 E.
std::string GetWochenTypBuchstabe(int kind);
int ParseWochenTyp(const std::string& text);

// Positions, units and durations.
int EinheitenProTag(const TEigenschaft& e);
int PositionToEinheiten(const TEigenschaft& e, int p, int u);
void EinheitenToPosition(const TEigenschaft& e, int n, int& p, int& u);
void EinheitenToPositionCeil(const TEigenschaft& e, int n, int& p, int& u);
TDauer MakeDauer(const TEigenschaft& e, int p, int u);
int DauerToEinheiten(const TEigenschaft& e, const TDauer& d);
TDauer EinheitenToDauer(const TEigenschaft& e, int n);
TDauer DivEinheiten(const TEigenschaft& e, int n);
int PositionToSlot(const TEigenschaft& e, int p, int u);
void SlotToPosition(const TEigenschaft& e, int n, int& p, int& u);
TTagPosition MakeTagPosition(const TEigenschaft& e, int tag, int p, int u);
TTerminPosition MakeTerminPosition(const TEigenschaft& e, int tag, int p, int u, int dauer,
                                   int wochenNr, int wochenTyp);
TTerminPosition MakeTerminPositionEinheiten(const TEigenschaft& e, int tag, int n, int dauer,
                                            int wochenNr, int wochenTyp);
int AufsichtPositionToEinheiten(const TEigenschaft& e, int p, int u);
void NormalizeAufsichtPosition(const TEigenschaft& e, int& p, int& u);
int AufsichtDauerToEinheiten(const TEigenschaft& e, const TDauer& d);

// Times of the day grid, in minutes after midnight.
int GetPositionStartStamp(const TEigenschaft& e, int p, int u);
int GetPositionEndeStamp(const TEigenschaft& e, int p, int u, int len);
std::string PositionStartToStr(const TEigenschaft& e, int p, int u);
std::string PositionEndeToStr(const TEigenschaft& e, int p, int u, int len);
int TimeStampToMinuten(TDateTime t);
int GetPause(const TEigenschaft& e, int i);
TDateTime EinheitenToZeit(const TEigenschaft& e, int n, TDateTime date);
std::string MinutenToZeitStr(int minuten);  // raises EConvertError from 24:00 on
std::string MinutenToStr(int minuten);
bool StrToMinuten(const std::string& text, int& minuten);
double StrToMinutenFloat(const std::string& text);

// Duration values with their mode: 0 positions, 1 time, 2 units (E), 3 minutes (M).
void ParseDauerEingabe(const TEigenschaft& e, const std::string& text, double& value, int& mode);
double DauerWertToMinuten(const TEigenschaft& e, int mode, double x);
double MinutenToDauerWert(const TEigenschaft& e, int mode, double x);
std::string DauerWertToStr(const TEigenschaft& e, int mode, double x);

// Durations as text in the plan's duration mode.
bool StrToDauer(const TEigenschaft& e, const std::string& text, TDauer& d);
std::string DauerToStr(const TEigenschaft& e, const TDauer& d, bool suppressZero);
std::string DauerToStrPositionen(const TEigenschaft& e, int p, int u);
std::string DauerToStrEinheiten(const TEigenschaft& e, int p, int u);
std::string DauerToStrZeit(const TEigenschaft& e, int p, int u);
std::string DauerToStrMinuten(const TEigenschaft& e, int p, int u);
std::string PositionToStr(const TEigenschaft& e, int n);
double DauerToStunden(const TEigenschaft& e, const TDauer& d);
double PositionenToStunden(const TEigenschaft& e, double x);

// Numbers as text, with the decimal separator ",".
std::string FormatSumme(const TEigenschaft& e, int width, double x);
std::string FormatSumme1(const TEigenschaft& e, double x);
std::string FloatToSummeStr(const TEigenschaft& e, double x);
std::string TrimNachkommaNullen(const std::string& text);
std::string BruchToStr(const TEigenschaft& e, const TBruch& f);
bool StrToBruch(const std::string& text, TBruch& f);
double BruchToFloat(const TBruch& f);
std::string IntToStrPositiv(int n);
std::string IntToStrOhneNull(int n);
std::string IntToStrNichtNegativ(int n);
std::string IntToStrLeerNegativ(int n);
int StrToIntDef0(const std::string& text);
int StrToIntDefMinus1(const std::string& text);
double StrToFloatDef0(const std::string& text);
bool TryStrToFloat(const std::string& text, double& value);
bool TryStrToInt(const std::string& text, int& value);

// Week masks.
void SetWochenBit(int n, bool clear, TWochenMaske& mask);
bool IsWocheInMaske(int n, TWochenMaske mask);
int CountWochen(TWochenMaske mask);
TWochenMaske AndWochenMasken(TWochenMaske a, TWochenMaske b);
TWochenMaske OrWochenMasken(TWochenMaske a, TWochenMaske b);
bool IsWocheAktivInMaske(const TEigenschaft& e, int n, TWochenMaske mask);
bool WochenUeberschneiden(const TEigenschaft& e, TWochenMaske a, TWochenMaske b);
TBruch GetWochenBruch(const TEigenschaft& e, TWochenMaske mask);
std::string WochenMaskeToText(const TEigenschaft& e, int limit, TWochenMaske mask);

// The plan position (1-based) that supervision slot `slot` (1-based) belongs to.
int GetAufsichtPosition(const TEigenschaft& e, int slot);

// Captions of the change lists: "Montag 07.09.2026", and "... bis ..." for a span of days.
std::string GetTagDatumText(TDateTime date);
std::string DatumVonBisText(TDateTime von, TDateTime bis);
int GetJahr(TDateTime date);

// The change grid's cursor: today's weekday (1 = Monday), the minutes since midnight and the
// unit of the day (1-based) the current time falls into; 0 before the first position, -1 after
// the last.
int GetHeutigerWochentag();
int GetMinutenJetzt();
int GetAktuellePosition(const TEigenschaft& e);

// The caption of the 1-based position n: counted from the plan's first period number.
std::string GetPositionNummerText(const TEigenschaft& e, int n);
// A supervision slot with the whole positions carried out of its unit.
TTagPosition NormalizePositionEinheit(const TEigenschaft& e, int tag, int position, int einheit);

}  // namespace zeitlib

}  // namespace tessera
