/*
 * Turns a plan into lines of text and writes them as a Windows-1252 file. The Export that fills a
 * list chooses by export type: type 1 goes to raumbelegungen, the others through a ptd::TSchreiber
 * in the LATTICE or normal layout. The Export that takes a file name calls it first and writes
 * afterwards, so an exception while the lines are built leaves an existing file as it was.
 * BeginRecord, EndRecord and Speichern are a separate path for other writers: they collect lines
 * in the object's own list, which the exports do not touch.
 */
#include "exchange/ptdexport.h"

#include <fmt/printf.h>

#include <vector>

#include "exchange/meldungen.h"
#include "exchange/ptdsaetze.h"
#include "foundation/core/text.h"
#include "foundation/core/userservices.h"
#include "foundation/io/textlines.h"
#include "foundation/system/toolbox.h"
#include "model/covermodel/raumaenderungen.h"
#include "model/elementhilfen.h"
#include "model/plan.h"
#include "model/terminraster.h"
#include "model/zeitlib.h"

namespace tessera {

int TPTDExportModule::Export(bool komplett, std::vector<std::string>& zeilen) {
  BusyScope busy;
  Meldungen.clear();
  // Room bookings take no notice of komplett or of the selection flags below.
  if (einstellungen_.Exporttyp == 1) return raumbelegungen(zeilen);
  ptd::TSchreiber w(plan_, einstellungen_.Exporttyp == 2 ? ptd::Lattice : ptd::Normal);
  // Without this, the first text that does not fit the code page would end the export with
  // EExportFehler.
  w.Ersetzen = true;
  ptd::TExportAuswahl a;
  a.Stammdaten = einstellungen_.Stammdaten;
  a.Fachkombinationen = einstellungen_.Fachkombinationen;
  a.Veranstaltungen = einstellungen_.Veranstaltungen;
  a.Schueler = einstellungen_.Schueler;
  a.Komplett = komplett;
  a.Schulnummer = einstellungen_.Schulnummer;
  ptd::SchreibePlan(w, a);
  zeilen = std::move(w.Zeilen);
  Meldungen = std::move(w.Meldungen);
  return 0;
}

int TPTDExportModule::Export(bool komplett, const std::string& fileName) {
  std::vector<std::string> zeilen;
  int result = Export(komplett, zeilen);
  WriteTextFileLines(fileName, zeilen, TCodePage::Windows1252);
  if (!Meldungen.empty()) {
    // The replaced texts stay on screen until the user closes their window.
    ProgressSettings ps;
    ps.caption = "Exportieren";
    ps.statusText1 = msg::ExportiereDatei;
    ps.statusText2 = fileName;
    ps.statusText1Ready = msg::ExportBeendet;
    ps.messageListTitle = "Hinweise";
    ps.messageListVisible = true;
    ps.immediateAbort = false;
    ps.max = 1;
    auto fenster = Services().StartProgress(ps);
    // The work is already done, so the window opens at its end position and serves just to show
    // the messages.
    fenster->SetPosition(ps.max);
    for (const std::string& m : Meldungen) fenster->AddMessage(m);
    fenster->Finish();
    fenster->Close();
  }
  return result;
}

int TPTDExportModule::ExportAll(const std::string& fileName) {
  // This changes the module's own settings, so a later Export on the same object uses them as
  // well. The school number stays as it was given.
  einstellungen_.Veranstaltungen = einstellungen_.Fachkombinationen = einstellungen_.Schueler =
      einstellungen_.Stammdaten = true;
  einstellungen_.Exporttyp = 0;
  return Export(true, fileName);
}

// Called once per field, not once per record: the first call starts the line with the record code,
// each later one appends a field until EndRecord. The value is checked before the line changes, so
// a refused one leaves the begun record intact. The error counts the code as field 0: after the
// code and one field, the next value is field 2.
void TPTDExportModule::BeginRecord(const std::string& value) {
  if (!text::fitsCp1252(value))
    throw ptd::EExportFehler(fmt::sprintf(
        "Der Text \"%s\" (Satz \"%s\", Feld %d) enthält ein Zeichen, das die Datei "
        "(Windows-1252) nicht aufnehmen kann.",
        value, begonnen_ ? zeile_.substr(0, 2) : value, begonnen_ ? GetFieldCount(zeile_) : 0));
  // The flag is asked, not whether zeile_ is empty, because an empty first value also begins a
  // record.
  if (!begonnen_)
    zeile_ = value;
  else
    AddField(zeile_, value, ';');
  begonnen_ = true;
}

// The flag is reset so that the next value starts a line again. Without a BeginRecord before it,
// this adds an empty line.
void TPTDExportModule::EndRecord() {
  zeilen_.push_back(std::move(zeile_));
  zeile_.clear();
  begonnen_ = false;
}

void TPTDExportModule::Speichern(const std::string& fileName) const {
  WriteTextFileLines(fileName, zeilen_, TCodePage::Windows1252);
}

namespace {

// "U8", the room's short name and its ID: the fields every booking of the room starts with.
std::string raumKopf(Plan& plan, const TRaum& raum, std::vector<std::string>& meldungen) {
  // A writer of its own gives the short name the same replacement and messages as the other
  // exports. The layout has to be the normal one, since AddID writes nothing for LATTICE.
  ptd::TSchreiber w(plan, ptd::Normal);
  w.Ersetzen = true;
  w.Begin("U8", raum.Kuerzel);
  w.Add(raum.Kuerzel);
  w.AddID(raum.ID);
  w.End();
  meldungen.insert(meldungen.end(), w.Meldungen.begin(), w.Meldungen.end());
  // The one End above put exactly one line into Zeilen, so back() exists.
  return std::move(w.Zeilen.back());
}

}  // namespace

// Goes through rooms, dates and units of the day, and writes at most one line for each
// combination, for the longest event found there.
int TPTDExportModule::raumbelegungen(std::vector<std::string>& zeilen) {
  using namespace zeitlib;
  const TEigenschaft& e = plan_.Eigenschaft();
  ProgressSettings ps;
  ps.caption = "Exportieren";
  ps.statusText1 = msg::ExportiereDatei;
  ps.statusText2 = einstellungen_.Dateiname;
  ps.statusText1Ready = msg::ExportBeendet;
  ps.max = plan_.Raeume().Count();
  auto job = Services().StartProgress(ps);
  const int einheiten = e.GetEinheitenProTag();
  // Per date of the year its plan day and week, where its substitutions may change a room, and
  // its field in the file.
  struct Datum {
    TDateTime datum;
    int planTag, planWoche;
    TRaumAenderungen geaendert;
    std::string text;
  };
  // Worked out once before the rooms, as each room needs the same dates and substitutions.
  std::vector<Datum> daten;
  for (int woche = 1; woche <= MaxPlanWochen; ++woche)
    for (int tag = 1; tag <= MaxTageProWoche; ++tag) {
      const TDateTime datum = GetPlanDatum(e, woche, tag);
      // The plan day comes from the date's weekday, not from tag; the index counts from 0 and the
      // plan day from 1, hence the + 1.
      daten.push_back({datum, WochentagToTagIndex(e, GetWochentagNr(datum)) + 1,
                       GetPlanWocheVonDatum(e, datum), RaumAenderungenAmDatum(plan_, datum),
                       DateToStrYMD(datum)});
    }
  std::vector<std::string> belegungen;
  std::vector<TTermin*> list;
  int result = 0;
  for (TRaum* raum : plan_.Raeume()) {
    job->StepIt();
    // The room's timetable is read once for all dates; the dates' substitutions still count.
    TTerminRaster raster(*raum);
    // Made at the room's first booking: a room without one is never named for its code page.
    std::string kopf;
    for (const Datum& d : daten) {
      const TDateTime datum = d.datum;
      for (int u = 1; u <= einheiten; ++u) {
        raster.GetTermine(d.planTag, u, d.planWoche, list);
        TVerfuegbarkeit out;
        GetRaumVerfuegbarkeitMitTerminen(raum, u, true, datum, d.geaendert, list, out);
        int m = 0;
        TTermin* termin = nullptr;
        for (TTermin* t : list) {
          if (!t->GetVeranstaltung() || !IsTerminAmDatum(t, u, datum)) continue;
          // The strict comparison keeps the first of equally long events: durations 1, 2, 2 give
          // the second entry. An event of duration 0 cannot win, so m stays 0 when nothing fits.
          if (t->GetDauer() > m) {
            m = t->GetDauer();
            termin = t;
          }
        }
        if (m <= 0) continue;
        if (kopf.empty()) kopf = raumKopf(plan_, *raum, Meldungen);
        // Start and end follow the event's own position and unit, not u.
        const std::string start = PositionStartToStr(e, termin->Position, termin->Einheit);
        const std::string ende = PositionEndeToStr(e, termin->Position, termin->Einheit, m);
        std::string& z = belegungen.emplace_back();
        // The 3 is for the separators of the three fields added below.
        z.reserve(kopf.size() + d.text.size() + start.size() + ende.size() + 3);
        z = kopf;
        AddField(z, d.text, ';');
        AddField(z, start, ';');
        AddField(z, ende, ';');
      }
    }
    // Asked after a room is finished, so a cancelled list ends with a whole room.
    if (job->Aborted()) {
      result = 1;
      break;
    }
  }
  job->Close();
  zeilen = std::move(belegungen);
  return result;
}

int ExportPTD(Plan& plan, const std::string& fileName, const TExportEinstellungen& einstellungen) {
  TPTDExportModule m(plan, einstellungen);
  return m.Export(false, fileName);
}

int ExportPTDKomplett(Plan& plan, const std::string& fileName,
                      const TExportEinstellungen& einstellungen) {
  TPTDExportModule m(plan, einstellungen);
  // ExportAll changes the module's copy of the settings; the caller's stay as they are.
  return m.ExportAll(fileName);
}

}  // namespace tessera
