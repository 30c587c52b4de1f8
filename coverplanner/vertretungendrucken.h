// The substitution lists: one engine selects the change records of a day (and of a class or
// teacher), turns each into its output rows, computes every cell text, sorts the rows, blanks
// repeats and collects the absent teachers and classes and the day's info lines. The print run
// of the lists lays the rows out as blocks of tables on the print library's output; the HTML
// export (htmlvertretungen.h) writes the same rows as pages.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "model/zeittypen.h"
#include "planprint/druckformate.h"
#include "planprint/lumentableoutput.h"

namespace tessera {

class Plan;
class TAbteilung;
class TLehrer;
class TLehrerVE;
class TStammdatum;

// The six lists, by their index in the print and HTML dialogs.
enum TListenart : uint8_t {
  laTagesvertretungen,         // daily, by period
  laTagesvertretungenLehrer,   // daily, by substitute
  laTagesvertretungenKlasse,   // daily, by class
  laKlassenvertretungen,       // one block per class
  laLehrervertretungen,        // one block per teacher of the lesson
  laVertretungslehrer,         // one block per substitute
};
inline constexpr int ListenartCount = 6;
inline constexpr bool IsTagesliste(int art) { return art >= 0 && art <= 2; }
// The captions of the lists in the dialogs.
extern const char* const ListenartTexte[ListenartCount];
// The list's format in the print-format root.
TVListeDruckformat& ListenDruckformat(TDruckformate& root, int art);
TVertretungsHTMLformat& ListenHTMLformat(TDruckformate& root, int art);

inline constexpr int VESpaltenCount = 14;
// The logical column shown in a table column of the list's table.
int LogischeSpalte(int listenart, int tabellenSpalte);

class TVertretungenDruckenModul;

// One output row: a change record listed on a day, as one of its row kinds.
class TOutElement {
 public:
  TOutElement(const TVertretungenDruckenModul& modul, TDateTime datum, uint8_t zeilenart,
              TLehrerVE* ve)
      : Datum(datum), Zeilenart(zeilenart), VE(ve), modul_(&modul) {}

  TDateTime Datum;
  uint8_t Zeilenart;  // the record's Merkmal, or 4 for a second row and in teacher lists
  TLehrerVE* VE;      // not owned

  std::string GetText(TVESpalte spalte) const;
  // The texts are asked many times while repeats are blanked; each is computed once.
  const std::string& Text(int spalte) const;
  int SortPosition() const;
  std::string SortLehrer() const;

 private:
  std::string computeText(TVESpalte spalte) const;
  const TVertretungenDruckenModul* modul_;
  mutable std::array<std::string, VESpaltenCount> texte_;
  mutable uint32_t berechnet_ = 0;
};

// The print dialog of the program; true when printing was confirmed.
using TVertretungenPrintDialogFn = std::function<bool(TlumenOutput&)>;

class TVertretungenDruckenModul {
 public:
  explicit TVertretungenDruckenModul(Plan& plan);
  virtual ~TVertretungenDruckenModul();
  TVertretungenDruckenModul(const TVertretungenDruckenModul&) = delete;
  TVertretungenDruckenModul& operator=(const TVertretungenDruckenModul&) = delete;

  Plan& GetPlan() const { return plan_; }

  // Run parameters.
  const TVListeDruckformat* ListenFormat = nullptr;
  uint8_t Listenart = laTagesvertretungen;
  TDateTime VonDatum = 0, BisDatum = 0;
  std::string FilterText = "*";
  const TAbteilung* AbteilungFilter = nullptr;
  std::vector<std::string> ZusatzBemerkung;
  bool Vorschau = false;
  TVertretungenPrintDialogFn PrintDialog;

  // Sets the run parameters the print and the HTML export share.
  void SetLauf(uint8_t listenart, const std::string& filterText,
               const std::vector<std::string>& bemerkung, TDateTime vonDatum, TDateTime bisDatum,
               const TAbteilung* abteilung);

  // The format's settings that the texts read, taken at the start of each run.
  TVESpalten Spalten = DefaultVESpalten;
  TInhaltName InhaltLehrer = ihKuerzel;
  TInhaltName InhaltVLehrer = ihName;

  std::vector<std::unique_ptr<TOutElement>> Zeilen;
  std::vector<std::string> Infozeilen;
  std::string FehlendeLehrerText, FehlendeKlassenText;

  TlumenOutput Output;
  TlumenTable TableStunden, TableLehrer, TableKlasse;

  void SetSpaltenBezeichnungen();
  TlumenTable& GetTabelle();
  // Appends the rows of the day (for the per-element lists those of the element; the daily
  // lists pass none), refills the info lines and the absent lists of the day, and sorts.
  void SammleZeilen(TStammdatum* element, TDateTime tag);
  void SammleFehlendeImZeitraum(TDateTime von, TDateTime bis);
  void ClearZeilen() { Zeilen.clear(); }
  void SortZeilen();

  std::string GetZellText(int row, int tabellenSpalte) const;
  bool IsWiederholung(int row, int tabellenSpalte) const;

  // The elements of a per-element list that the filter and the department let through, in
  // list order; the daily lists have none.
  std::vector<TStammdatum*> ListenElemente() const;
  int ListenElementeCount() const;
  bool ElementPasst(TStammdatum* element) const;

  // Row orders; negative when a comes first.
  static int CompareNachStunden(const TOutElement& a, const TOutElement& b);
  static int CompareNachLehrern(const TOutElement& a, const TOutElement& b);
  static int CompareNachKlassen(const TOutElement& a, const TOutElement& b);

  // The print run: blocks of the list on Output, then preview or print.
  void Execute();
  void SetupTabelle();
  // The tables' events of the printout (the HTML export reads the tables without them).
  void SetTabellenEreignisse();
  // The pages alone, without the preview or print at the end.
  void BuildDocument();

  std::string LehrerText(const TLehrer* lehrer, TInhaltName inhalt) const;
  std::string TagKurzname(TDateTime d) const;
  std::string PositionText(int position) const;

 protected:
  void TakeSettings(TVESpalten spalten, TInhaltName lehrer, TInhaltName vlehrer);
  // The caption of a block's title in the printout and of a page in the HTML export.
  std::string ElementTitel(TStammdatum* element) const;

 private:
  bool touches(const TLehrerVE& ve) const;
  bool filterPasst(const TLehrerVE& ve) const;
  void addRows(TDateTime tag, TStammdatum* element, TLehrerVE* ve);
  void addRow(TDateTime tag, uint8_t art, TLehrerVE* ve);
  void sammleFehlende(TDateTime tag);
  void printBlock(int tagNummer, TStammdatum* element);
  void drawBeforeTable(const TlumenTable& table, TlumenRect& r);
  void drawHeaderFooter(TlumenRect& r);
  int lineWidth(int row) const;

  Plan& plan_;
  // The absent lists of a day do not depend on the element: each day is computed once a run.
  std::unordered_map<int64_t, std::pair<std::string, std::string>> fehlendeCache_;
  // Page state of the print run.
  int position_ = 0;
  bool blockGedruckt_ = false;
  int kopfSeite_ = -1;
  int kopfUnten_ = 0, fussOben_ = 0;
  int blockTag_ = 0;
  TStammdatum* blockElement_ = nullptr;
};

// Prints or previews a list under the wait cursor. The plan file's name goes into the text
// variables; printDialog asks before printing (the print library's dialog in the program).
void DruckeVertretungslisten(Plan& plan, const TVListeDruckformat& format, uint8_t listenart,
                             const std::string& filterText,
                             const std::vector<std::string>& bemerkung, TDateTime bisDatum,
                             TDateTime vonDatum, bool vorschau, const TAbteilung* abteilung,
                             const std::string& planFileName,
                             const TVertretungenPrintDialogFn& printDialog);

}  // namespace tessera
