// The list print jobs of the course planner: the student list (one row per student with his
// course choices), the course list (the participants of each chosen course or subject) and the
// master-data list (the visible columns of the master-data window). Each job is built for one
// print and freed afterwards; the dialogs in ui/ choose what it prints.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "model/stammdatenfelder.h"
#include "planprint/druckformate.h"
#include "planprint/infotexte.h"
#include "planprint/lumentableoutput.h"

namespace tessera {

class Plan;
class TFach;
class TKlasse;
class TKurswahl;
class TSchluessel;
class TSchueler;
class TStammdaten;
class TStammdatum;
class TVeranstaltung;

inline constexpr const char* DruckvorschauKey =
    "Software\\Orvane Software\\Tessera 5\\Fenster\\Druckvorschau";

// The print dialog of the program (ExecutePrintDlg in ui/): true on OK.
using TPrintDialogFn = std::function<bool(TlumenOutput&)>;

TlumenFont LumenFont(const TFormatFont& font);
TlumenParagraphLayout InfozeileLayout(const TInfozeile& line, bool fromBottom);

// What the three jobs share: the output, the table, the format applied to both, the page header
// and footer, and the block before the first page of each table.
class TListenDruckModul {
 public:
  TListenDruckModul(const TListeDruckformat& format, const std::string& planFileName);
  virtual ~TListenDruckModul() = default;
  TListenDruckModul(const TListenDruckModul&) = delete;
  TListenDruckModul& operator=(const TListenDruckModul&) = delete;

  TlumenOutput Output;
  TlumenTable TableOutput;

  // Preview, or the print dialog and on OK the print.
  void Finish(bool preview, const TPrintDialogFn& printDialog);

 protected:
  // Caption fonts get the extra style on top of the format's Detailbereich.
  void ApplyFormat(TFontStyles captionStyle);
  void AddColumn(const std::string& caption);
  // The heading and the lines below it, drawn above the table's first page and, the heading
  // marked as continued, above every further page of the table.
  std::string Heading;
  std::vector<std::string> HeadingLines;
  // The remark typed in a dialog, printed below the format's Bemerkung.
  std::string Remark;
  const TListeDruckformat& Format;

 private:
  void drawHeaderFooter(TlumenRect& r);
  void drawBeforeTable(const TlumenTable& table, TlumenRect& r);
  // Header and footer go on a page once, however many tables it holds.
  int headerPage_ = -1;
  int headerBottom_ = 0, footerTop_ = 0;
};

// "%d." of the row + 1.
std::string RowNumberText(int row);
// The course text of a choice with the codes of an unusual lesson kind and subject status.
std::string KurswahlText(const TKurswahl& wahl, const TSchluessel& schluessel);

class TSchuelerlisteDruckenModul : public TListenDruckModul {
 public:
  TSchuelerlisteDruckenModul(const TListeDruckformat& format, const std::string& planFileName);
  // BeginDoc, the table of the students in the given order, EndDoc.
  void BuildDocument(const std::vector<TSchueler*>& students, const std::string& yearGroup);

 private:
  std::vector<TSchueler*> students_;
};

// One line of the course-list dialog: a course event or, with subjects shown, a subject.
struct TKurslistenEintrag {
  TVeranstaltung* Veranstaltung = nullptr;
  TFach* Fach = nullptr;
};

class TKurslisteDruckenModul : public TListenDruckModul {
 public:
  TKurslisteDruckenModul(const TListeDruckformat& format, const std::string& planFileName);
  // BeginDoc, one table per line in order, EndDoc.
  void BuildDocument(const std::vector<TKurslistenEintrag>& items, TKlasse& yearGroup);

 private:
  void startTable(const TKurslistenEintrag& item, TKlasse& yearGroup);
  TTeilnehmerListe participants_;  // of the table being printed
};

// A visible column of the master-data grid.
struct TStammdatenSpalte {
  std::string Caption;
  std::string FieldName;
  int FieldIndex = 0;
};

// The printed text of a field is the master-data table's (StammdatenFeldText).
const char* StammdatenHeading(TStammdatenArt art);

class TStammdatenDruckenModul : public TListenDruckModul {
 public:
  TStammdatenDruckenModul(const TListeDruckformat& format, const std::string& planFileName);
  void BuildDocument(TStammdatenArt art, TStammdaten& list,
                     const std::vector<TStammdatenSpalte>& columns, const std::string& remark);

 private:
  std::vector<int> fields_;
};

// The runners of the dialogs. The student list in print mode asks the print dialog before
// building too; cancelling it ends the job.
void PrintSchuelerliste(const std::vector<TSchueler*>& students, const std::string& yearGroup,
                        bool preview, const TListeDruckformat& format,
                        const std::string& planFileName, const TPrintDialogFn& printDialog);
void PrintKursliste(const std::vector<TKurslistenEintrag>& items, TKlasse& yearGroup,
                    bool preview, const TListeDruckformat& format,
                    const std::string& planFileName, const TPrintDialogFn& printDialog);
void PrintStammdatenliste(const TListeDruckformat& format, bool preview,
                          const std::vector<TStammdatenSpalte>& columns,
                          const std::string& remark, TStammdatenArt art, TStammdaten& list,
                          const std::string& planFileName, const TPrintDialogFn& printDialog);

}  // namespace tessera
