// The computation of the annual totals: walks day by day through a period of at most 400
// days, loads for each day the plan file of the folder that is valid then, and either counts
// per teacher or class the lesson units that pass the filters under one of four counting
// rules, or hands the day's cancelled, added and credited lessons on as change rows.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "annualtotals/terminindex.h"
#include "foundation/core/errors.h"
#include "model/zeittypen.h"

namespace tessera {

class Plan;
class TPlanStammdatum;
class TStammdaten;
class TTermin;
class TLehrerVE;
class TSchluesselEintrag;
class ProgressJob;

inline constexpr int MaxZeitraumTage = 400;

// One plan file of the folder.
struct TDateiInfo {
  std::string Datei;  // without folder
  std::string Titel;
  TDateTime GueltigVon = 0, GueltigBis = 0;
};

// Negative when a comes first: the latest validity start (to the nearest whole day) first.
int CompareDateiInfo(const TDateiInfo& a, const TDateiInfo& b);

// The counting rules, as the hours-kind choice lists them.
enum TStundenart : int32_t {
  saAenderungen = 0,      // "Ausfall-/Zusatzstunden": change rows, nothing counted
  saMitVertretungen = 1,  // "Std. inkl. Vertretungen"
  saOhneVertretungen = 2, // "Std. ohne Vertretungen"
  saAusfall = 3,          // "Ausfallstd"
  saZusatz = 4,           // "Zusatzstd"
};

struct TFilter {
  uint8_t Liste = 0;  // 0 teachers, 1 classes
  TDateTime Von = 0, Bis = 0;
  std::string Klasse, Lehrer, Fach, Fachschluessel, Abteilung, Unterrichtsart, Fachstatus;
  std::string Fehlgrund;  // description of a teacher absence reason, exact
  int32_t Stundenart = saAenderungen;
};

// One result row. Slot 0 of every array is the total; slot k the k-th day, week or calendar
// month of the period.
struct TZeile {
  std::string Name;  // short name; rows are matched by it across plan files
  std::array<int32_t, 16> TageProMonat{};
  std::array<int32_t, 59> TageProWoche{};
  std::array<int32_t, 16> StundenProMonat{};
  std::array<int32_t, 59> StundenProWoche{};
  std::array<int32_t, MaxZeitraumTage + 1> StundenProTag{};
};

// One change row as the computation reports it.
struct TAenderung {
  std::string Art;
  TDateTime Datum = 0;
  int32_t Pos = 0;
  std::string Details, Bemerkung;
  int32_t Std = 0, Anrechnen = 0;
};

// The period indexes of a date in the period starting at von, weeks starting on the plan's
// first weekday (1 = Monday).
int CalcMonatsAbstand(TDateTime d, TDateTime von);

// The computation's texts.
namespace berechnen {
inline constexpr const char* Caption = "Berechne Summen";
inline constexpr const char* StatusText1 = "Berechne Summen in Datei";
inline constexpr const char* StatusText1Abort = "Möchten Sie den Export wirklich abbrechen?";
inline constexpr const char* StatusText1Ready = "Berechnung beendet!";
inline constexpr const char* MessageListTitle = "Hinweise";
inline constexpr const char* AusfallStd = "AusfallStd";
inline constexpr const char* ZusatzStd = "ZusatzStd";
inline constexpr const char* Zusatzunterricht = "Zusatzunterricht";
inline constexpr const char* Freistunde = "Freistunde";
inline constexpr const char* Klasse = "Klasse";
inline constexpr const char* Fehlt = "fehlt";
inline constexpr const char* ZeitraumZuLang =
    "Der Zeitraum beträgt %d Tage. Mehr als %d Tage sind unzulässig. Bitte verkleinern Sie den "
    "Zeitraum.";
inline constexpr const char* DateiUnlesbar = "Die Plandatei \"%s\" kann nicht gelesen werden.";
inline constexpr const char* ZeitraumUnzulaessig =
    "Zeitraum unzulässig. Bitte verändern Sie die Datumsangabe.";
}  // namespace berechnen

// A plan file of the folder that could not be read; the text names the file.
class EPlanDateiFehler : public Exception { using Exception::Exception; };
// The load error's text, with the file named when the text does not name it.
std::string PlanDateiFehlerText(const std::string& message, const std::string& path);

class TBerechnenModul {
 public:
  // Reads one plan file (full path) into a new plan; raises when it cannot.
  using PlanLoader = std::function<std::unique_ptr<Plan>(const std::string& path)>;
  // Receives each change row with the teacher or class it belongs to (valid during the call).
  using AenderungSink = std::function<void(TPlanStammdatum& item, const TAenderung& row)>;

  explicit TBerechnenModul(PlanLoader loader);
  ~TBerechnenModul();
  TBerechnenModul(const TBerechnenModul&) = delete;
  TBerechnenModul& operator=(const TBerechnenModul&) = delete;

  // The folder of the plan files, set before each scan.
  std::string Ordner;
  // The plan files, newest validity start first once sorted.
  std::vector<std::unique_ptr<TDateiInfo>> Dateien;
  // The rows of the last run, in order of creation.
  std::vector<std::unique_ptr<TZeile>> Zeilen;
  AenderungSink OnAenderung;

  // Runs the computation for the filter; raises EAbort after an abort and the load
  // error of a plan file that cannot be read. Totals are formed in every case.
  void Berechnen(const TFilter& filter);
  const TFilter& Filter() const { return filter_; }

  // Loads the first (newest) file covering the date; false when none does.
  bool LoadPlanFuerDatum(TDateTime date);
  // Loads the file of the folder unless it is the one loaded.
  void LoadPlanDatei(const std::string& datei);
  void SortDateien();

  TZeile* FindZeile(const std::string& name) const;
  TZeile* GetZeile(const std::string& name);
  void CalcSummen();

  // The plan loaded last (an empty plan before the first load or after a failed one).
  Plan& GetPlan() const { return *plan_; }
  const std::string& LoadedFile() const { return loaded_; }
  // How many files were read so far: each change of the covering file reads it once.
  int LoadCount() const { return loadCount_; }
  // Frees the loaded plan.
  void ClearPlan();

  // The filters' tests, on the plan loaded.
  bool MatchesStammdatum(TPlanStammdatum& item) const;
  bool MatchesTermin(TTermin* termin) const;
  bool HasMatchingTermin(const std::vector<TTermin*>& list) const;
  std::string GetTermineText(const std::vector<TTermin*>& list) const;
  TLehrerVE* FindVertretung(TPlanStammdatum& item, int32_t position, TDateTime date) const;
  bool IsLehrerAbwesend(TPlanStammdatum& lehrer, int32_t position, TDateTime date) const;
  bool HasEntfall(TPlanStammdatum& klasse, int32_t position, TDateTime date) const;

 private:
  void calcZeilen();
  void calcTag(TDateTime date, int tagIndex, ProgressJob& job);
  bool zaehlt(int index, TPlanStammdatum& item, int32_t position, TDateTime date, int32_t tag,
              int32_t woche);
  void aenderungenLehrer(int index, TPlanStammdatum& item, int32_t position, TDateTime date, int32_t tag,
                         int32_t woche);
  void aenderungenKlasse(int index, TPlanStammdatum& item, int32_t position, TDateTime date, int32_t tag,
                         int32_t woche);
  void melde(TPlanStammdatum& item, TAenderung row);
  // The lessons of the list's record at `index` at the slot, into termine_.
  bool termine(int index, int32_t position, int32_t tag, int32_t woche);
  TStammdaten& liste() const;

  PlanLoader loader_;
  std::unique_ptr<Plan> plan_;
  std::string loaded_;
  int loadCount_ = 0;
  TFilter filter_;
  // The absence reason of the day's plan; set when the filter names one.
  TSchluesselEintrag* grund_ = nullptr;
  std::vector<TTermin*> termine_;
  // The timetable of the loaded plan's list in use; built on the first day that needs it.
  TTerminIndex index_;
  int indexListe_ = -1;
  std::vector<char> frei_;  // per unit of the day: free in the calendar
};

}  // namespace tessera
