// The plan set-up rules: the seven time-grid presets, positions laid out back to back and
// clearing the school-administration IDs.
#include <gtest/gtest.h>

#include "courseshell/eigenschaftenform.h"
#include "courseshell/idloeschen.h"
#include "courseshell/optionenform.h"
#include "foundation/settings/registry.h"
#include "courseshell/schluesselverz.h"
#include "model/schluessel.h"
#include "courseshell/zeitraster.h"
#include "courseshell/zeitrahmenform.h"
#include "tests/courseshell/sitzung_fixture.h"
#include "model/eigenschaften.h"
#include "model/plan.h"
#include "model/plandatei.h"
#include "model/zeitlib.h"
#include "model/stammdaten_faecher.h"
#include "model/stammdaten_klassen.h"
#include "model/stammdaten_lehrer.h"
#include "model/stammdaten_stundentafeln.h"
#include "samples/sampleplans.h"

namespace tessera {
namespace {

// Exercises the rules behind the plan set-up dialogs directly on the model, from time grid and
// validity period to key lists, options and file information. Most tests prepare a TEigenschaft or
// the small sample plan, run a function or form on it and read the fields back. The time frame
// form works on the caller's properties in place, so direct changes to them and edits through the
// form affect each other until Verwerfen restores the old state. Where messages are expected, a
// TestScope has to exist first, because its services record them. Starts turns a grid into a plain
// vector, so that two grids compare in length and times at once.
std::vector<int> Starts(const TEigenschaft& e) {
  std::vector<int> s;
  for (int i = 0; i < e.StdProTag; ++i) s.push_back(e.GetPositionStart(i));
  return s;
}

TEST(Zeitraster, SevenPresetsInListOrder) {
  ASSERT_EQ(ZeitrasterTexte().size(), 7u);
  struct Case {
    int index;
    // The setter whose position times the preset is compared with; several presets can share one
    // and differ only in units, count or week relation.
    void (TEigenschaft::*model)();
    int minuten, einheiten, positionen;
    bool wochenbezug;
    int nachkommastellen;
  };
  const Case cases[] = {
      {0, &TEigenschaft::SetRaster45Minuten, 45, 1, 11, false, 0},
      {1, &TEigenschaft::SetRaster45Minuten, 45, 1, 16, true, 3},
      {2, &TEigenschaft::SetRaster45Minuten, 45, 2, 11, false, 0},
      {3, &TEigenschaft::SetRaster10Minuten, 10, 1, 32, false, 0},
      {4, &TEigenschaft::SetRaster15Minuten, 15, 1, 21, false, 0},
      {5, &TEigenschaft::SetRasterHochschule, 60, 4, 12, false, 0},
      {6, &TEigenschaft::SetRaster5Minuten, 60, 12, 9, false, 0},
  };
  for (const Case& c : cases) {
    TEigenschaft e, model;
    // 2 occurs in no row of the table, so a 0 or 3 afterwards proves that the preset wrote the
    // field itself.
    e.Nachkommastellen = 2;
    ZeitrasterVorbesetzen(e, c.index);
    (model.*c.model)();
    EXPECT_EQ(e.MinutenProStd, c.minuten) << c.index;
    EXPECT_EQ(e.EinheitenProStd, c.einheiten) << c.index;
    EXPECT_EQ(e.StdProTag, c.positionen) << c.index;
    EXPECT_EQ(e.MitWochenbezug, c.wochenbezug) << c.index;
    EXPECT_EQ(e.Nachkommastellen, c.nachkommastellen) << c.index;
    // Preset 1 has sixteen positions where its model has eleven, so its starts cannot match and
    // are checked separately below.
    if (c.index != 1) EXPECT_EQ(Starts(e), Starts(model)) << c.index;
  }
  // The week-related preset lays its sixteen positions back to back from 8:00.
  TEigenschaft e;
  ZeitrasterVorbesetzen(e, 1);
  for (int i = 0; i < 16; ++i) {
    // The last position, i = 15, runs from 480 + 675 = 1155 to 1200 minutes, that is from 19:15 to
    // 20:00.
    EXPECT_EQ(e.GetPositionStart(i), 8 * 60 + 45 * i) << i;
    EXPECT_EQ(e.GetPositionEnde(i), 8 * 60 + 45 * (i + 1)) << i;
  }
  // An index outside the list changes nothing.
  TEigenschaft unchanged, before;
  // The list has seven entries, 0 to 6, so 7 is the first index past its end.
  ZeitrasterVorbesetzen(unchanged, 7);
  EXPECT_EQ(Starts(unchanged), Starts(before));
}

TEST(ZeitenVorbesetzen, FromTheCurrentPositionOnKeepingTheOnesBefore) {
  TEigenschaft e;
  e.SetRaster45Minuten();
  const std::vector<int> before = Starts(e);
  // Position 3 now starts at minute 600 and is the anchor: position 4 must follow at 645 and
  // position 5 at 690, without the pauses of the old grid. The positions before it are not
  // adjusted to the new start.
  e.SetPositionStart(3, 10 * 60);
  ZeitenVorbesetzen(e, 3);
  const std::vector<int> after = Starts(e);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(after[size_t(i)], before[size_t(i)]);
  for (int i = 3; i < e.StdProTag; ++i) {
    EXPECT_EQ(e.GetPositionStart(i), 10 * 60 + 45 * (i - 3)) << i;
    EXPECT_EQ(e.GetPositionEnde(i), e.GetPositionStart(i) + 45) << i;
  }
  ZeitenVorbesetzen(e, e.StdProTag);  // past the last: nothing
  EXPECT_EQ(Starts(e), after);
}

TEST(IDsLoeschen, ClearsOnlyTheChosenKindsAndKeepsNames) {
  auto plan = samples::MakeSmallPlan();
  TStundentafel* tafel = plan->Stundentafeln().AddNew();
  int n = 1;
  // Takes the common base of the lists and shares one counter, so every record gets its own
  // positive ID and a later -1 can only come from the clearing.
  auto number = [&n](TStammdaten& list) {
    for (TStammdatum* r : list) r->ID = n++;
  };
  number(plan->Klassen());
  number(plan->Lehrer());
  number(plan->Faecher());
  number(plan->Stundentafeln());
  TSchueler* schueler = nullptr;
  // Only the outer loop looks at schueler, so all pupils of the first class that has any are
  // numbered and the last of them is kept for the checks.
  for (int i = 0; i < plan->Klassen().Count() && !schueler; ++i)
    for (TSchueler* s : plan->Klassen()[i]->Schueler) {
      s->ID = n++;
      schueler = s;
    }
  ASSERT_NE(schueler, nullptr);
  const std::string kuerzel = plan->Lehrer()[0]->Kuerzel;
  TIDLoeschenWahl wahl;
  // A fresh choice selects nothing; each kind has to be switched on explicitly.
  EXPECT_FALSE(wahl.Irgendeine());
  wahl.Lehrer = wahl.Schueler = true;
  IDsLoeschen(*plan, wahl);
  // -1 stands for no ID. The record itself and its short name stay as they were.
  EXPECT_EQ(plan->Lehrer()[0]->ID, -1);
  EXPECT_EQ(plan->Lehrer()[0]->Kuerzel, kuerzel);
  EXPECT_EQ(schueler->ID, -1);
  // The kinds that were not chosen still hold the positive numbers given above.
  EXPECT_GT(plan->Klassen()[0]->ID, 0);
  EXPECT_GT(plan->Faecher()[0]->ID, 0);
  EXPECT_GT(tafel->ID, 0);
  // Resetting the choice drops teachers and pupils, so the second call covers exactly the three
  // kinds the first one left alone.
  wahl = {};
  wahl.Klassen = wahl.Faecher = wahl.Stundentafeln = true;
  IDsLoeschen(*plan, wahl);
  EXPECT_EQ(plan->Klassen()[0]->ID, -1);
  EXPECT_EQ(plan->Faecher()[0]->ID, -1);
  EXPECT_EQ(tafel->ID, -1);
}

TEST(Zeitrahmen, DateChecksGiveBothMessagesInOrderAndCancelPutsEverythingBack) {
  testing_sitzung::TestScope scope;
  TEigenschaft e;
  e.ZeitraumVon = zeitlib::EncodeDate(2026, 8, 10);
  e.ZeitraumBis = zeitlib::EncodeDate(2027, 6, 25);
  e.GueltigVon = e.ZeitraumVon;
  e.GueltigBis = e.ZeitraumBis;
  e.SetRaster45Minuten();
  // Copied before the form exists, as the form changes e directly and e could not serve as its own
  // reference afterwards.
  const TEigenschaft before = e;
  TZeitrahmenForm form(e);
  EXPECT_TRUE(form.OK());
  struct Case { TDateTime planBis, gueltigVon; std::vector<std::string> errors; };
  // Only the planning end and the start of validity vary; planning still starts on 10 August 2026
  // and validity still ends on 25 June 2027. So 1 August 2026 lies before the planning start,
  // while 1 July 2027 puts the start of validity after its own end, which is a date error.
  const Case cases[] = {
      {zeitlib::EncodeDate(2027, 6, 25), zeitlib::EncodeDate(2026, 8, 10), {}},
      {zeitlib::EncodeDate(2027, 6, 25), zeitlib::EncodeDate(2026, 8, 1), {zeitrahmen::GueltigFehler}},
      {zeitlib::EncodeDate(2027, 6, 25), zeitlib::EncodeDate(2027, 7, 1), {zeitrahmen::DatumFehler}},
      // Planning end before its start, and the validity reaching past it: both, in order.
      {zeitlib::EncodeDate(2026, 8, 1), zeitlib::EncodeDate(2026, 8, 10), {zeitrahmen::DatumFehler, zeitrahmen::GueltigFehler}},
  };
  for (const Case& c : cases) {
    e.ZeitraumBis = c.planBis;
    e.GueltigVon = c.gueltigVon;
    EXPECT_EQ(form.Pruefen(), c.errors);
  }
  // e still holds the last case with its two errors, so OK must refuse and show one box for each.
  // Counting from the current size keeps the check independent of earlier boxes.
  const size_t shown = scope.services.MessageBoxes().size();
  EXPECT_FALSE(form.OK());
  EXPECT_EQ(scope.services.MessageBoxes().size(), shown + 2);

  // Live edits: fewer positions, a week excluded, a time typed; Cancel undoes them all.
  form.SetPositionen(6);
  EXPECT_EQ(e.StdProTag, 6);
  // Woche turns a cell of the week grid into a week index; the checks that follow rely on (1, 0)
  // being week 15.
  form.KlickWoche(TZeitrahmenForm::Woche(1, 0));
  EXPECT_FALSE(e.IsWocheAktiv(15));
  EXPECT_EQ(form.WochenText(15), "X");
  EXPECT_NE(form.WochenText(14), "X");
  form.KlickWoche(15);
  EXPECT_TRUE(e.IsWocheAktiv(15));
  // Each click toggles the week. This third one leaves it excluded, so that Cancel has a changed
  // mask to restore.
  form.KlickWoche(15);
  EXPECT_FALSE(form.SetBeginn(0, "25:99"));  // no time: the old value stays
  EXPECT_EQ(form.Beginn(0), "08:00");
  EXPECT_TRUE(form.SetBeginn(0, "07:55"));
  // At this point six positions, the excluded week 15 and the 07:55 start are all in e and must
  // all go.
  form.Verwerfen();
  EXPECT_EQ(e.StdProTag, before.StdProTag);
  EXPECT_EQ(e.Wochenmaske, before.Wochenmaske);
  EXPECT_EQ(e.GetPositionStart(0), before.GetPositionStart(0));
  EXPECT_EQ(e.GueltigVon, before.GueltigVon);
}

TEST(Zeitrahmen, PositionsGrowBackToBackPausesAndSupervisionEnds) {
  TEigenschaft e;
  e.SetRaster45Minuten();
  TZeitrahmenForm form(e);
  // 8:00-8:45, 8:45-9:30, then 9:45: a pause of 15 after the second position.
  EXPECT_EQ(form.Pause(0), "");
  // Pause(i) is the gap between the end of position i and the start of the next: 9:45 less 9:30
  // gives 15. No gap gives an empty text, and so does the last position, which has no successor.
  EXPECT_EQ(form.Pause(1), "15");
  EXPECT_EQ(form.Pause(e.StdProTag - 1), "");
  const int last = e.StdProTag;
  form.SetPositionen(last + 2);
  EXPECT_EQ(e.GetPositionStart(last), e.GetPositionEnde(last - 1));
  // Two positions of 45 minutes were added without a pause, so the new last one ends 90 minutes
  // after the old last one.
  EXPECT_EQ(e.GetPositionEnde(last + 1), e.GetPositionEnde(last - 1) + 90);
  form.SetAufsichtsPositionen(2);
  // The ends are zeroed so that the end checked below can only come from SetAufsichtBeginn, which
  // adds the supervision length to the typed start of 9:30.
  e.Aufsichtsende = {0, 0};
  ASSERT_TRUE(form.SetAufsichtBeginn(1, "09:30"));
  EXPECT_EQ(e.Aufsichtsbeginn[1], 9 * 60 + 30);
  EXPECT_EQ(e.Aufsichtsende[1], 9 * 60 + 30 + e.AufsichtPosDauer);
  // Two supervision positions have the indexes 0 and 1, so 2 is refused.
  EXPECT_FALSE(form.SetAufsichtBeginn(2, "10:00"));
}

TEST(Zeitrahmen, GuideLinesTypedInsertedColouredAndRemovedCancelPutsThemBack) {
  TEigenschaft e;
  e.SetRaster5Minuten();  // 9 positions of 12 units, seven guide lines
  // A copy, since the form edits e.MarkLines in place.
  const std::vector<TMarkLine> before = e.MarkLines;
  TZeitrahmenForm form(e);
  // Seven lines plus one empty row at the end for typing a new one; that row 7 reads as empty and
  // does not count as a line.
  ASSERT_EQ(form.HilfslinienZeilen(), 8);
  EXPECT_EQ(form.HilfslinieText(0, THilfslinienSpalte::Position), "1");
  EXPECT_EQ(form.HilfslinieText(0, THilfslinienSpalte::Einheit), "12");
  EXPECT_EQ(form.HilfslinieText(7, THilfslinienSpalte::Position), "");
  EXPECT_FALSE(form.IstHilfslinie(7));
  // Positions are shown counted from the first position number.
  e.Stundenbeginn = 0;
  EXPECT_EQ(form.HilfslinieText(0, THilfslinienSpalte::Position), "0");
  EXPECT_TRUE(form.SetHilfslinie(0, THilfslinienSpalte::Position, "3"));
  // The stored position counts from 1, the typed one from Stundenbeginn: with a beginning of 0,
  // the typed 3 is stored as 3 - 0 + 1 = 4.
  EXPECT_EQ(e.MarkLines[0].Position, 4);
  // Back to 1, so that typed and stored numbers agree in the cases below.
  e.Stundenbeginn = 1;
  using H = THilfslinienSpalte;
  struct Case { H column; const char* text; bool ok; };
  // The grid has 9 positions of 12 units, so 9 and 12 are the last values accepted and 10 and 13
  // the first refused. The whole text must be a number, which rules out 2a, and a colour cannot be
  // typed at all.
  const Case cases[] = {{H::Position, "9", true}, {H::Position, "10", false}, {H::Position, "0", false},
                        {H::Position, "x", false}, {H::Position, "2a", false}, {H::Einheit, "12", true},
                        {H::Einheit, "13", false}, {H::Einheit, "", false}, {H::Farbe, "5", false}};
  for (const Case& c : cases) {
    const TMarkLine old = e.MarkLines[1];
    EXPECT_EQ(form.SetHilfslinie(1, c.column, c.text), c.ok) << int(c.column) << c.text;
    // Position and unit are packed into one number, such as 412 for position 4, unit 12. Units
    // stay below 100, so two different lines cannot give the same value.
    if (!c.ok) EXPECT_EQ(e.MarkLines[1].Position * 100 + e.MarkLines[1].Einheit, old.Position * 100 + old.Einheit);
  }
  // Typing into the empty row adds a line; inserting puts a default line before the row.
  EXPECT_TRUE(form.SetHilfslinie(7, THilfslinienSpalte::Position, "2"));
  ASSERT_EQ(e.GetMarkLineCount(), 8);
  EXPECT_EQ(e.MarkLines[7].Position, 2);
  // The existing lines move down by one, so index 0 now holds the new default line and the colour
  // set next applies to it alone.
  form.HilfslinieEinfuegen(0);
  EXPECT_EQ(e.GetMarkLineCount(), 9);
  EXPECT_EQ(e.MarkLines[0].Position, 1);
  EXPECT_EQ(e.MarkLines[0].Farbe, 255);
  form.SetHilfslinienFarbe(0, 0x00FF00);
  EXPECT_EQ(e.MarkLines[0].Farbe, 0x00FF00);
  // With nine lines the indexes end at 8; row 9 is the empty one and cannot be removed.
  EXPECT_FALSE(form.HilfslinieEntfernen(9));
  EXPECT_TRUE(form.HilfslinieEntfernen(0));
  EXPECT_EQ(e.GetMarkLineCount(), 8);
  // Takes back the typed values as well as the added line, so both the number of lines and their
  // contents must match the copy.
  form.Verwerfen();
  ASSERT_EQ(e.MarkLines.size(), before.size());
  for (size_t i = 0; i < before.size(); ++i)
    EXPECT_EQ(e.MarkLines[i].Position * 100 + e.MarkLines[i].Einheit, before[i].Position * 100 + before[i].Einheit);
}

TEST(SchluesselVerz, NineteenLinesWithCountsAndTheCourseKindsStay) {
  auto plan = samples::MakeSmallPlan();
  TSchluessel& s = plan->SchluesselVerzeichnisse();
  ASSERT_EQ(SchluesselVerzListe().size(), 19u);
  for (int i = 0; i < 19; ++i) {
    // The list translates a row of the dialog into the index of a key list; these two key lists
    // must not be offered there.
    const int index = SchluesselVerzListe()[size_t(i)];
    EXPECT_NE(index, TSchluessel::iRaumaenderungsgruende);
    EXPECT_NE(index, TSchluessel::iFehlgruendeKlassen);
  }
  // Emptied on purpose, so that the expected count in the text is a known 0.
  s.Schulzweige().FreeAll();
  EXPECT_EQ(SchluesselVerzZeile(s, 12), "Schulzweige (0)");
  EXPECT_EQ(SchluesselVerzZeile(s, 13), "Unterrichtsarten (" + std::to_string(s.Unterrichtsarten().Count()) + ")");

  TSchluesselVerzeichnis& arten = s.Unterrichtsarten();
  ASSERT_GE(arten.Count(), 3);
  // With true as the second argument the first three entries are locked: they cannot be edited,
  // deleted or pushed down by an insertion, and the list offers neither sorting nor a colour.
  TSchluesselDS ds(arten, true);
  EXPECT_FALSE(ds.Sortierbar());
  EXPECT_FALSE(ds.MitFarbe());
  for (int row : {-1, 0, 1, 2}) EXPECT_FALSE(ds.KannAendern(row)) << row;
  EXPECT_TRUE(ds.KannAendern(3));
  const int n = arten.Count();
  EXPECT_FALSE(ds.Loeschen(2));
  // Inserting before a locked row is ignored without an error, so only the unchanged count shows
  // it. Row 3 is the first place where an insertion works.
  ds.Einfuegen(1);
  EXPECT_EQ(arten.Count(), n);
  ds.Einfuegen(3);
  ASSERT_EQ(arten.Count(), n + 1);
  EXPECT_EQ(arten[3]->Kuerzel, "");
  // Edits reach the entry at once: code, short name, description.
  ds.Daten().Open();
  // Record numbers count from 1 and list indexes from 0, so record 4 is arten[3], the entry just
  // inserted.
  ds.Daten().SetRecNo(4);
  ds.Daten().Edit();
  ds.Daten().FieldByName("Kuerzel").SetAsString("9");
  ds.Daten().FieldByName("Schluessel").SetAsString("AG");
  ds.Daten().FieldByName("Bezeichnung").SetAsString("Arbeitsgemeinschaft");
  ds.Daten().Post();
  EXPECT_EQ(arten[3]->Kuerzel, "9");
  EXPECT_EQ(arten[3]->Schluessel, "AG");
  EXPECT_EQ(arten[3]->Bezeichnung, "Arbeitsgemeinschaft");
  EXPECT_TRUE(ds.Loeschen(3));
  EXPECT_EQ(arten.Count(), n);

  TSchluesselDS gruende(s.FehlgruendeLehrer(), false);
  EXPECT_TRUE(gruende.MitFarbe());
  // Without the lock even -1, meaning no current row, is accepted, and Einfuegen(-1) appends at
  // the end of the list.
  EXPECT_TRUE(gruende.KannAendern(-1));
  gruende.Einfuegen(-1);
  // The list hands out the general entry type; the colour exists only in the derived one, so the
  // cast also proves that the right kind of entry was created.
  auto* neu = dynamic_cast<TFarbSchluesselEintrag*>(s.FehlgruendeLehrer()[s.FehlgruendeLehrer().Count() - 1]);
  ASSERT_NE(neu, nullptr);
  EXPECT_EQ(neu->Farbe, tessera::TColor(0x008000));
  gruende.Daten().Open();
  gruende.Daten().Last();
  EXPECT_EQ(gruende.Daten().FieldByName("Farbe").AsInteger(), 0x008000);
}

TEST(Optionen, RoundTripIntervalZeroAndScriptsWithoutFolder) {
  testing_sitzung::TestScope scope;
  TOptLokal o(TheRegistry());
  TEigenschaft e;
  o.AutoSicherung = true;
  o.AutoIntervall = 0;
  o.Fachstatus[4].Font.Name = "Courier";
  TOptionenWerte w = LeseOptionen(o, e);
  EXPECT_FALSE(w.AutoSicherung);  // a stored interval of 0 is no automatic saving
  EXPECT_EQ(w.AutoIntervall, 1);
  EXPECT_EQ(w.Fachstatus[4].Font.Name, "Courier");
  // Writing the values back unchanged also settles the stored contradiction: the switch that was
  // on with an interval of 0 is now off in the options too.
  ASSERT_TRUE(SchreibeOptionen(w, o, e));
  EXPECT_FALSE(o.AutoSicherung);

  w.AutoSicherung = true;
  w.AutoIntervall = 15;
  // The empty middle script must keep its place, otherwise the third name would end up in Skript2.
  w.Skripte = {"oberstufe11.dws", "", "q2.dws"};
  w.MerkmalUebernehmen = false;
  w.Kestrel5 = false;
  w.Fachstatus[0].Kuerzel = "LK";
  ASSERT_TRUE(SchreibeOptionen(w, o, e));
  EXPECT_TRUE(o.AutoSicherung);
  EXPECT_EQ(o.AutoIntervall, 15);
  EXPECT_EQ(e.Skript1, "oberstufe11.dws");
  EXPECT_EQ(e.Skript3, "q2.dws");
  EXPECT_FALSE(e.KursMerkmalUebernehmen);
  EXPECT_FALSE(o.SyncKestrel5);
  EXPECT_EQ(o.Fachstatus[0].Kuerzel, "LK");
  EXPECT_EQ(LeseOptionen(o, e).Skripte, w.Skripte);

  // One name for each form of folder part: going up, a subfolder and a Windows drive path.
  for (const char* bad : {"../x.dws", "skripte/x.dws", "C:\\x.dws"}) {
    TOptionenWerte b = w;
    b.Skripte[1] = bad;
    // A valid change alongside the bad script name. It must not arrive either, which shows that
    // the names are checked before anything is written.
    b.Startdatei = "anders.tsr";
    const size_t before = scope.services.MessageBoxes().size();
    EXPECT_FALSE(SchreibeOptionen(b, o, e)) << bad;
    EXPECT_EQ(scope.services.MessageBoxes().size(), before + 1);
    EXPECT_EQ(e.Skript2, "");
    EXPECT_NE(o.Startdatei, "anders.tsr");
  }
  // Cuts a full path down to the bare file name, the form SchreibeOptionen accepts; a name without
  // a folder passes through unchanged.
  EXPECT_EQ(SkriptDateiname("/opt/tessera/Skripte/Fachwahl/q1.dws"), "q1.dws");
  EXPECT_EQ(SkriptDateiname("q1.dws"), "q1.dws");
}

TEST(Eigenschaften, CountsFileInformationAndTexts) {
  auto plan = samples::MakeSmallPlan();
  const std::vector<TPlanAnzahl> zahlen = PlanAnzahlen(*plan);
  ASSERT_EQ(zahlen.size(), 20u);
  // The counts come in a fixed order, so they are checked by place as well as by text.
  EXPECT_EQ(zahlen[0], (TPlanAnzahl{"Klassen/Jahrgänge", plan->Klassen().Count()}));
  // Pupils belong to their classes, so the expected total is summed over all classes.
  int schueler = 0;
  for (int i = 0; i < plan->Klassen().Count(); ++i) schueler += plan->Klassen()[i]->Schueler.Count();
  EXPECT_EQ(zahlen[3], (TPlanAnzahl{"Schüler", schueler}));
  EXPECT_GT(schueler, 0);
  EXPECT_EQ(zahlen.back().Text, "in versteckten Verzeichnissen");

  // The time of day is the fraction of a day: 21:55 is minute 1315 of 1440, about 0.913.
  EXPECT_EQ(DatumZeitLang(zeitlib::EncodeDate(2026, 12, 16) + (21 * 60 + 55) / 1440.0), "Mittwoch, 16. Dezember 2026, 21:55:00");
  EXPECT_EQ(DatumZeitLang(-1), "");

  TPlandatei datei;
  datei.NewPlan();
  datei.FileName = "/schule/plaene/Plan 2026.tsr";
  datei.Dateigroesse = 2048;
  // A negative time means unknown; DatumZeitLang gives an empty text for it and the file
  // information says so in words.
  datei.DateiErstellt = -1;
  datei.DateiGeaendert = zeitlib::EncodeDate(2026, 8, 3);
  TEigenschaft& e = datei.GetPlan().Eigenschaft();
  e.ProgrammVersion = "5.0";
  // Without a program date the version text shows the day of the file's last change, here 3 August
  // 2026.
  e.ProgrammDatum.clear();
  e.UserName = "Frau Berg";
  // With no site the text ends after the user name, without a separator.
  e.UserSite = "";
  const TDateiAngaben a = DateiAngaben(datei);
  EXPECT_EQ(a.Name, "Plan 2026.tsr");
  EXPECT_EQ(a.Ort, "/schule/plaene");
  EXPECT_EQ(a.Erstellt, "(Unbekannt)");
  EXPECT_EQ(a.Geaendert, "Montag, 3. August 2026, 00:00:00");
  EXPECT_EQ(a.Version, "Geändert mit Version: 5.0    (03.08.2026)");
  EXPECT_EQ(a.GeaendertVon, "Geändert von: Frau Berg");

  SchreibeEigenschaftenTexte(datei.GetPlan(), {"Stundenplan 2026/27", {"Zeile 1", "Zeile 2"}, false});
  const TEigenschaftenTexte t = LeseEigenschaftenTexte(datei.GetPlan());
  EXPECT_EQ(t.Titel, "Stundenplan 2026/27");
  EXPECT_EQ(t.Kommentar, (std::vector<std::string>{"Zeile 1", "Zeile 2"}));
  EXPECT_FALSE(t.KommentarAnzeigen);
}

}  // namespace
}  // namespace tessera
