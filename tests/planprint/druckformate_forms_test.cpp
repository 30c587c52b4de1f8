/*
 * Checks the form models that edit print formats and the manager that lists, adds, copies, deletes
 * and imports them. A form model takes its values from a format with Load, is changed as a user
 * would change its controls, and writes back with Store, after which the format itself is
 * examined. The manager tests share a fixture: root holds the formats, the editor callbacks take
 * their answers from a queue, and a counter records the saves. Where a test changes root directly
 * and then names lines by index, it calls Fill in between, because the lines are built from root
 * there.
 */
#include "planprint/druckformate_forms.h"
#include "planprint/druckformatemanager.h"

#include <gtest/gtest.h>

#include <fstream>

#include "foundation/core/errors.h"
#include "../foundation/tempdir.h"
#include "support/spaltenpruefung.h"

namespace tessera {
namespace {

TEST(FormatForms, FontTextBothWays) {
  TFormatFont f("Arial", 8, fsBold);
  EXPECT_EQ(FontToText(f), "Arial, 8");
  TextToFont("Liberation Serif, 12", f);
  EXPECT_EQ(f.Name, "Liberation Serif");
  EXPECT_EQ(f.Size(), 12);
  EXPECT_EQ(f.Style, fsBold);  // style is the box's business
  // Text without a comma is ignored silently, while a comma followed by something that is no
  // number throws. After both throws the name is still "Liberation Serif" although the text said
  // Arial, so the name is not taken over unless the size can be read.
  TextToFont("ohne Komma", f);
  EXPECT_EQ(f.Name, "Liberation Serif");
  EXPECT_THROW(TextToFont("Arial, zwölf", f), EConvertError);
  EXPECT_THROW(TextToFont("Arial, ", f), EConvertError);
  EXPECT_EQ(f.Name, "Liberation Serif");
  // A stored font that is not installed is shown as stored.
  TFormatFont tahoma("Tahoma", 8);
  EXPECT_EQ(FontToText(tahoma), "Tahoma, 8");
}

TEST(FormatForms, CentimetresAndTenths) {
  // Surplus decimals are cut off, not rounded: 1.999 gives 199. Yet 0.29 and 0.57 must give 29 and
  // 57, although multiplying them by 100 in binary floating point lands just below
  // (28.999999999999996 and 56.99999999999999), so a bare cast to an integer would lose one. The
  // stored unit is a hundredth of a centimetre: 250 is 2.5 cm.
  const std::pair<double, int32_t> cases[] = {
      {1.999, 199}, {2.0, 200}, {0.29, 29}, {0.57, 57}, {1.005, 100}, {0, 0}, {-0.29, -29}};
  for (auto [cm, tenths] : cases) EXPECT_EQ(CmToTenths(cm), tenths) << cm;
  EXPECT_DOUBLE_EQ(TenthsToCm(250), 2.5);
}

TEST(PlanDruckformatForm, LoadStoreAndTheRulesBetweenControls) {
  TVAListeDruckformate va;
  va.Add()->Name = "Kurse";
  va.Add()->Name = "Alle";
  TPlanDruckformat f;
  f.VADruckformat = "Alle";
  f.Optionen = SetOf(pdoKlasseninfosDrucken) | SetOf(pdoZellenuebergreifend) |
               SetOf(pdoSperrungenDrucken);
  PlanDruckformatForm form;
  form.Load(f, va);
  // The choice begins with an empty entry for "no lesson list", so a format's index here is its
  // place in the list plus one: "Alle" stands at place 1 and is selected as 2.
  EXPECT_EQ(form.vaFormate, (std::vector<std::string>{"", "Kurse", "Alle"}));
  EXPECT_EQ(form.vaFormat, 2);
  EXPECT_TRUE(form.sperrungen);
  EXPECT_DOUBLE_EQ(form.raender.links, 2.0);

  // Store does not keep a reversed range: an end before the start is raised to the start, so 8 to
  // 5 becomes 8 to 8.
  form.posVon = 8;
  form.posBis = 5;
  form.raender.links = 1.999;
  form.name = "Klassen";
  form.Store(f);
  EXPECT_EQ(f.PosVon, 8);
  EXPECT_EQ(f.PosBis, 8);
  EXPECT_EQ(f.Seitenraender.LinkerRand, 199);
  EXPECT_EQ(f.Name, "Klassen");
  // Options without a check box are cleared.
  EXPECT_EQ(f.Optionen, SetOf(pdoSperrungenDrucken));

  // A deleted lesson-list format shows the empty entry and stores an empty name.
  f.VADruckformat = "Gelöscht";
  form.Load(f, va);
  EXPECT_EQ(form.vaFormat, 0);
  form.Store(f);
  EXPECT_EQ(f.VADruckformat, "");
}

TEST(PlanDruckformatForm, DependentControls) {
  // No Load is needed here, since the rules are worked out from the form's public fields at the
  // moment of the call. A change of typ, layout or name takes effect at once.
  PlanDruckformatForm form;
  EXPECT_FALSE(form.OkEnabled());
  form.name = "x";
  EXPECT_TRUE(form.OkEnabled());
  struct Case {
    int typ, layout;
    bool layout3, zusatz, lehrer;
  };
  // In these rows the third layout group follows the layout alone: it shows for the two
  // single-plan layouts and hides for the overall ones. The extra information is missing just for
  // the subject plan. The teacher groups need both conditions, a teacher plan and a single-plan
  // layout, as the fourth row shows by failing the second.
  const Case cases[] = {
      {dftKlassenplan, ptEinzelplan, true, true, false},
      {dftLehrerplan, ptEinzelplan, true, true, true},
      {dftLehrerplan, ptWocheneinzelplan, true, true, true},
      {dftLehrerplan, ptGesamtplanTageLinks, false, true, false},
      {dftFachplan, ptEinzelplan, true, false, false},
      {dftRaumplan, ptWochengesamtplan, false, true, false},
  };
  for (const auto& c : cases) {
    form.typ = c.typ;
    form.layout = c.layout;
    EXPECT_EQ(form.Layout3Visible(), c.layout3) << c.typ << "/" << c.layout;
    EXPECT_EQ(form.ZusatzinfosVisible(), c.zusatz) << c.typ << "/" << c.layout;
    EXPECT_EQ(form.LehrerGroupsVisible(), c.lehrer) << c.typ << "/" << c.layout;
  }
  form.blockZusammenfassen = true;
  EXPECT_FALSE(form.BlockMinMaxEnabled());
}

// Store writes field by field and does not roll back. When the header font text cannot be read,
// the fields handled before it have already reached the format, so a caller that catches the error
// must not take the format for unchanged.
TEST(PlanDruckformatForm, FontWithoutSizeIsRefusedAfterTheFieldsBefore) {
  TPlanDruckformat f;
  PlanDruckformatForm form;
  form.Load(f, {});
  form.name = "Neu";
  form.kopfzeile.font = "Arial, groß";
  EXPECT_THROW(form.Store(f), EConvertError);
  EXPECT_EQ(f.Name, "Neu");  // written before the font
}

TEST(PlanHTMLFormatForm, EntriesAreEditedOnACopyUntilOk) {
  TPlanHTMLformat f;
  // A new format already carries four default entries. They are removed so that the test starts
  // with two and can watch the form fill up the rest.
  f.Eintraege.Clear();
  f.Eintraege.Add()->Content = taSchuelerAnzahl;
  f.Eintraege.Add()->Content = taWochen;
  PlanHTMLFormatForm form;
  form.Load(f);
  // Load completes the missing rows up to four in the form's own copy; the format keeps its two
  // until Store is called.
  EXPECT_EQ(f.Eintraege.Count(), 2);  // cancelling leaves the format as it was
  // The value -1 means that the stored content is not among the choices. Store has to leave such a
  // row's content alone, otherwise merely opening and confirming the form would lose
  // taSchuelerAnzahl.
  EXPECT_EQ(form.eintraege[0].ausgabe, -1);  // cannot be chosen: no selection
  EXPECT_EQ(form.eintraege[1].ausgabe, taWochen);
  EXPECT_EQ(form.eintraege[2].ausgabe, taLehrerKuerzel);
  EXPECT_EQ(form.eintraege[2].weite, 0);
  form.eintraege[1].ausgabe = taBemerkung;
  form.posVon = 10;
  form.posBis = 4;
  form.Store(f);
  ASSERT_EQ(f.Eintraege.Count(), 4);
  EXPECT_EQ(f.Eintraege[0].Content, taSchuelerAnzahl);  // kept
  EXPECT_EQ(f.Eintraege[1].Content, taBemerkung);
  EXPECT_EQ(f.Eintraege[2].Content, taLehrerKuerzel);
  EXPECT_EQ(f.PosBis, 10);
}

TEST(PlanHTMLFormatForm, OptionsAndRules) {
  TPlanHTMLformat f;
  // Of these three options just pdoKuerzelDrucken comes back from Store. The option set is built
  // anew from the form, so the other two are dropped although nobody touched them.
  f.Optionen = SetOf(pdoTagestrennlinie) | SetOf(pdoAufsichtenDrucken) | SetOf(pdoKuerzelDrucken);
  // The format separates lines with carriage return and line feed, the form with a line feed
  // alone. Load removes the carriage return and Store puts it back, so an unedited remark stays
  // the same text.
  f.Bemerkung.Text = "Zeile 1\r\nZeile 2";
  PlanHTMLFormatForm form;
  form.Load(f);
  EXPECT_TRUE(form.kuerzel);
  EXPECT_EQ(form.bemerkung, "Zeile 1\nZeile 2");
  // Both fields are indexes of a two-way choice; index 1 becomes true in FlatStyle and
  // TageLangnamen.
  form.rahmen = 1;
  form.tagbezeichnungen = 1;
  form.Store(f);
  EXPECT_EQ(f.Optionen, SetOf(pdoKuerzelDrucken));
  EXPECT_TRUE(f.FlatStyle);
  EXPECT_TRUE(f.TageLangnamen);
  EXPECT_EQ(f.Bemerkung.Text, "Zeile 1\r\nZeile 2");
  form.typ = dftLehrerplan;
  EXPECT_TRUE(form.LangnameEnabled());
  form.typ = dftFachplan;
  EXPECT_FALSE(form.LangnameEnabled());
  EXPECT_FALSE(form.ZusatzinfosEnabled());
  form.name.clear();
  EXPECT_FALSE(form.OkEnabled());
}

TEST(VAListeForm, ColumnsMarginsAndAnEmptyName) {
  TVAListeDruckformat f;
  // The check boxes are indexed by the enumeration value that also names the member in the stored
  // set, so a box and its column need no table between them.
  f.Spalten = SetOf(vasNr) | SetOf(vasBemerkung);
  VAListeForm form;
  form.Load(f);
  EXPECT_TRUE(form.spalten[vasNr]);
  EXPECT_FALSE(form.spalten[vasRest]);
  EXPECT_TRUE(form.spalten[vasBemerkung]);
  form.spalten[vasRest] = true;
  // Store does not refuse an empty name; it reaches the format as it is.
  form.name.clear();
  form.raender.oben = 1.5;
  form.Store(f);
  EXPECT_EQ(f.Spalten, SetOf(vasRest) | SetOf(vasNr) | SetOf(vasBemerkung));
  EXPECT_EQ(f.Name, "");
  EXPECT_EQ(f.Seitenraender.ObererRand, 150);
  // The size is asserted first because an index past the end would be undefined behaviour and
  // could end the whole test program. The same guard stands before the indexed accesses further
  // down.
  ASSERT_GT(captions::VASpalten().size(), 7u);
  EXPECT_EQ(captions::VASpalten()[7], "Spalte \"Räume\"");
}

TEST(TermineForm, ListedFieldsSizesAndTexts) {
  TTerminLayout l;
  l.RaumKuerzel.Sichtbar = true;
  l.RaumKuerzel.XPos = 50;
  l.RaumKuerzel.Breite = 125;
  l.RaumKuerzel.Ausrichtung = haRight;
  TermineForm form;
  form.Load(l);
  EXPECT_TRUE(form.sichtbar[4]);  // Raum - Kürzel is the fifth line
  // Listed fixes which field stands on which line of the form, so the indexes into sichtbar follow
  // its order: 0 is "Klasse - Kürzel" and 4 is "Raum - Kürzel".
  EXPECT_EQ(l.Info(TermineForm::Listed[0]).Caption(), "Klasse - Kürzel");
  auto texts = TermineForm::LineTexts(l.RaumKuerzel);
  ASSERT_FALSE(texts.empty());
  EXPECT_EQ(texts[0], "Raum - Kürzel");
  ASSERT_GT(texts.size(), 1u);
  // Stored lengths are shown in centimetres with two decimals and a decimal comma: XPos 50 becomes
  // 0,50 and Breite 125 becomes 1,25.
  EXPECT_EQ(texts[1], "X: 0,50 cm, Y: 0,00 cm, B: 1,25 cm, H: 0,00 cm");
  ASSERT_GT(texts.size(), 2u);
  EXPECT_EQ(texts[2], "Rechtsbündig");
  ASSERT_GT(texts.size(), 3u);
  EXPECT_EQ(texts[3], "Arial, 8");
  form.sichtbar[4] = false;
  form.sichtbar[0] = true;
  form.breite = 0.4;
  form.Store(l);
  EXPECT_FALSE(l.RaumKuerzel.Sichtbar);
  EXPECT_TRUE(l.KlasseKuerzel.Sichtbar);
  EXPECT_EQ(l.Breite, 40);
  EXPECT_EQ(TerminInfoForm::Caption(l.Wochen), "Eigenschaften von \"Wochen\"");
  TerminInfoForm info;
  info.Load(l.Wochen);
  info.x = 0.3;
  info.hoehe = 0.15;
  info.Store(l.Wochen);
  EXPECT_EQ(l.Wochen.XPos, 30);
  EXPECT_EQ(l.Wochen.Hoehe, 15);
}

TEST(PositionenForm, OneRowPerPositionOfTheDay) {
  TPlanDruckformat f;
  f.Bezeichnungen = {"Früh"};
  PositionenForm form;
  // Three positions are shown with numbering from 0, hence "0." to "2.". The single stored label
  // is padded with empty texts so that each position has a row.
  form.Load(f, 3, 0);
  EXPECT_EQ(form.nummern, (std::vector<std::string>{"0.", "1.", "2."}));
  EXPECT_EQ(form.texte, (std::vector<std::string>{"Früh", "", ""}));
  form.texte[2] = "Spät";
  form.verwenden = true;
  form.Store(f);
  // The empty middle label is stored too. A label belongs to its position by index, so dropping
  // the gap would move "Spät" to the second position.
  EXPECT_EQ(f.Bezeichnungen, (std::vector<std::string>{"Früh", "", "Spät"}));
  EXPECT_TRUE(f.BezVerwenden);
}

TEST(PositionenForm, EveryGridColumnShowsTheValueOfItsName) {
  TPlanDruckformat f;
  f.Bezeichnungen = {"Früh", "Mittag"};
  PositionenForm form;
  form.Load(f, 3, 1);
  const auto& spalten = PositionstextSpalten();
  // Row index 1 with numbering from 1 is position "2.", whose label is the second one, "Mittag".
  const TPositionstextZeile zeile{form, 1};
  const test::Spaltenansicht ansicht{
      int(spalten.size()), [&](int c) { return std::string(spalten[size_t(c)].Caption); },
      [&](int c) { return spalten[size_t(c)].Wert(zeile); }, nullptr};
  using S = TPositionstextSpalte;
  // The expected values are keyed by column identifier instead of place, so a column that shows
  // another column's caption or value is noticed wherever it stands.
  test::PruefeSpalten(spalten,
                      std::map<S, test::Spaltenwert>{{S::Nummer, {"Position", TAusrichtung::Links, "2."}},
                                                     {S::Text, {"Bezeichnung", TAusrichtung::Links, "Mittag"}}},
                      ansicht);
  // Only the label is typed into.
  EXPECT_FALSE(spalten[size_t(SpaltenIndex(spalten, S::Nummer))].Editierbar);
  EXPECT_TRUE(spalten[size_t(SpaltenIndex(spalten, S::Text))].Editierbar);
}

// ------------------------------------------------------------ the manager

struct ManagerFixture : ::testing::Test {
  TDruckformate root;
  int saves = 0;
  std::vector<bool> answers;  // what the next editors answer
  std::string renameTo;
  DruckformateManager::Editors editors() {
    DruckformateManager::Editors e;
    // One generic lambda serves all three format types, since Name is all it needs from them. Each
    // call uses up one answer, and an empty queue counts as cancel. renameTo is applied on OK
    // alone and stays in force until the test changes it.
    auto answer = [this](auto& f) {
      bool ok = !answers.empty() && answers.front();
      if (!answers.empty()) answers.erase(answers.begin());
      if (ok && !renameTo.empty()) f.Name = renameTo;
      return ok;
    };
    e.plan = answer;
    e.html = answer;
    e.va = answer;
    return e;
  }
  // Declared last on purpose: members are constructed in declaration order and destroyed in
  // reverse, so root, the answers and the counter exist for the manager's whole life.
  DruckformateManager manager{root, editors(), [this] { ++saves; }};
  std::vector<std::string> Texts(FormatList l) {
    std::vector<std::string> t;
    for (const auto& line : manager.Lines(l)) t.push_back(line.text);
    return t;
  }
};

TEST_F(ManagerFixture, FixedListsAreSortedAndCarryTheirFormats) {
  manager.Fill();
  auto listen = Texts(FormatList::Listen);
  ASSERT_EQ(listen.size(), 9u);
  EXPECT_EQ(listen.front(), "Aufsichtsplan");
  EXPECT_EQ(listen.back(), "Stammdatenliste");
  ASSERT_FALSE(manager.Lines(FormatList::Listen).empty());
  // A line points at the format object inside root, not at a copy, so editing through the line
  // changes the tree that is saved.
  EXPECT_EQ(manager.Lines(FormatList::Listen).front().format, &root.Aufsichtsplan);
  ASSERT_FALSE(Texts(FormatList::HTMLAenderungslisten).empty());
  EXPECT_EQ(Texts(FormatList::HTMLAenderungslisten).front(), "Klassenvertretungen");
  ASSERT_FALSE(manager.Lines(FormatList::HTMLAenderungslisten).empty());
  EXPECT_EQ(manager.Lines(FormatList::HTMLAenderungslisten).front().format,
            &root.HTMLKlassenvertretungen);
}

TEST_F(ManagerFixture, TabsInPageOrder) {
  // The argument is a bit mask with one bit per tab. 5 is 1 + 4 and shows the first and third tab;
  // 40 is 8 + 32 and shows the fourth and sixth. An empty mask leaves no first tab, reported as
  // -1.
  EXPECT_TRUE(DruckformateManager::ShownTabs(0).empty());
  EXPECT_EQ(DruckformateManager::FirstTab(0), -1);
  EXPECT_EQ(DruckformateManager::ShownTabs(5),
            (std::vector<DruckformateTab>{tabPlaene, tabListen}));
  EXPECT_EQ(DruckformateManager::ShownTabs(40),
            (std::vector<DruckformateTab>{tabAenderungslisten, tabHTMLAenderungslisten}));
}

TEST_F(ManagerFixture, ButtonRules) {
  using M = DruckformateManager;
  // The arguments are the list, a line index and the number of selected lines. Editing and
  // duplicating timetable formats are refused for two lines, while deleting accepts several but
  // needs at least one. For the lesson lists a valid line index is enough even with a count of 0;
  // an index of -1 means no line.
  EXPECT_FALSE(M::EditEnabled(FormatList::Plaene, 0, 2));
  EXPECT_TRUE(M::EditEnabled(FormatList::Plaene, 0, 1));
  EXPECT_TRUE(M::DeleteEnabled(FormatList::HTML, 0, 3));
  EXPECT_FALSE(M::DeleteEnabled(FormatList::HTML, 0, 0));
  EXPECT_FALSE(M::DuplicateEnabled(FormatList::Plaene, 0, 2));
  EXPECT_TRUE(M::EditEnabled(FormatList::VAListen, 0, 0));
  EXPECT_FALSE(M::EditEnabled(FormatList::Listen, -1, 0));
  EXPECT_TRUE(M::EditEnabled(FormatList::Aenderungslisten, 2, 1));
}

TEST_F(ManagerFixture, AddKeepsOnOkAndFreesOnCancel) {
  manager.Fill();
  answers = {false};
  // The new format is already handed to the editor when the answer comes, so a cancel has to leave
  // no trace of it in root. Add returns the line index after sorting, or -1.
  EXPECT_EQ(manager.Add(FormatList::Plaene), -1);
  EXPECT_EQ(root.Stundenplaene.Count(), 0);
  answers = {true};
  renameTo = "Lehrer";
  EXPECT_EQ(manager.Add(FormatList::Plaene), 0);
  renameTo = "Klassen";
  answers = {true};
  EXPECT_EQ(manager.Add(FormatList::Plaene), 0);  // sorted before "Lehrer"
  EXPECT_EQ(Texts(FormatList::Plaene), (std::vector<std::string>{"Klassen", "Lehrer"}));
  EXPECT_EQ(root.Stundenplaene.Count(), 2);
  // A new timetable format prints readable cells: the course, teacher and room in a cell of
  // centimetres, not the tiny empty cell of the stored defaults.
  const TTerminLayout& cell = root.Stundenplaene[1].PlanLayout.Termine;
  EXPECT_GE(cell.Breite, 250);
  EXPECT_GE(cell.Hoehe, 100);
  // Each of the three fields must end inside the cell: in a cell 250 wide, a field starting at 50
  // may be 200 wide at most.
  for (TTerminAngabe a : {taFachKuerzel, taLehrerKuerzel, taRaumKuerzel}) {
    EXPECT_TRUE(cell.Info(a).Sichtbar) << int(a);
    EXPECT_LE(cell.Info(a).XPos + cell.Info(a).Breite, cell.Breite) << int(a);
    EXPECT_LE(cell.Info(a).YPos + cell.Info(a).Hoehe, cell.Hoehe) << int(a);
  }
  EXPECT_TRUE(root.Stundenplaene[1].PlanLayout.Tage.TageLangnamen);
  // Returning from an editor shows no line twice.
  manager.Fill();
  EXPECT_EQ(Texts(FormatList::Plaene).size(), 2u);
}

TEST_F(ManagerFixture, DuplicateCopiesUnderTheSameNameAndSaves) {
  root.Stundenplaene.Add()->Name = "A";
  root.Stundenplaene[0].PosVon = 4;
  manager.Fill();
  answers = {true};
  // Both lines read "A", so either place in the sorted list is right; just -1 would mean that
  // nothing was copied.
  EXPECT_GE(manager.Duplicate(FormatList::Plaene, 0), 0);
  ASSERT_EQ(root.Stundenplaene.Count(), 2);
  EXPECT_EQ(root.Stundenplaene[1].Name, "A");
  EXPECT_EQ(root.Stundenplaene[1].PosVon, 4);
  EXPECT_EQ(saves, 1);
  answers = {false};
  EXPECT_EQ(manager.Duplicate(FormatList::Plaene, 0), -1);
  EXPECT_EQ(root.Stundenplaene.Count(), 2);
}

TEST_F(ManagerFixture, DeletingThreeAdjacentFormatsRemovesExactlyThose) {
  for (const char* n : {"A", "B", "C", "D", "E"}) root.HtmlPlaene.Add()->Name = n;
  manager.Fill();
  // Removing lines one after another shifts those behind them. Taking 1, 2 and 3 naively in
  // ascending order would remove B, then D, and then miss the end. The whole deletion counts as
  // one save.
  manager.Delete(FormatList::HTML, {1, 2, 3});
  EXPECT_EQ(Texts(FormatList::HTML), (std::vector<std::string>{"A", "E"}));
  ASSERT_EQ(root.HtmlPlaene.Count(), 2);
  EXPECT_EQ(root.HtmlPlaene[1].Name, "E");
  EXPECT_EQ(saves, 1);
}

TEST_F(ManagerFixture, ALineSelectedTwiceIsDeletedOnce) {
  // A repeated index must not act twice: with {1, 1} a second removal at 1 would take C, which has
  // moved into the place of B.
  struct Case {
    std::vector<int> selected;
    std::vector<std::string> left;
  } cases[] = {
      {{1, 1}, {"A", "C", "D", "E"}},
      {{3, 1, 3}, {"A", "C", "E"}},
      {{0, 0, 4, 9, -1}, {"B", "C", "D"}},  // lines outside the list are passed over
  };
  for (const Case& c : cases) {
    root.HtmlPlaene.Clear();
    for (const char* n : {"A", "B", "C", "D", "E"}) root.HtmlPlaene.Add()->Name = n;
    manager.Fill();
    manager.Delete(FormatList::HTML, c.selected);
    EXPECT_EQ(Texts(FormatList::HTML), c.left);
    EXPECT_EQ(root.HtmlPlaene.Count(), static_cast<int>(c.left.size()));
  }
}

TEST_F(ManagerFixture, EditFollowsTheNewNameAndLeavesChangeListsToTheProgram) {
  root.VAListen.Add()->Name = "Alt";
  manager.Fill();
  answers = {true};
  renameTo = "Neu";
  // The line shows the new name without another Fill, so Edit refreshes the list itself.
  EXPECT_TRUE(manager.Edit(FormatList::VAListen, 0));
  EXPECT_EQ(Texts(FormatList::VAListen), std::vector<std::string>{"Neu"});
  EXPECT_FALSE(manager.Edit(FormatList::Aenderungslisten, 0));  // no handler set
}

TEST_F(ManagerFixture, ImportTakesNewNamesOnceAndOnlyTheFirstOfTwins) {
  TempDir dir;
  TDruckformate other;
  other.Stundenplaene.Add()->Name = "Neu";
  other.Stundenplaene.Add()->Name = "Neu";
  other.Stundenplaene.Add()->Name = "Da";
  other.VAListen.Add()->Name = "Liste";
  other.Konferenzliste.NeueSeite = true;
  other.SaveToFile(dir / "import.tpf");
  root.Stundenplaene.Add()->Name = "Da";
  manager.Fill();
  // Names are compared with what root holds at that moment: the first "Neu" is added, the second
  // then finds its name taken, and "Da" was there before. The second import below therefore adds
  // nothing, yet it still saves, which makes two saves.
  manager.Import(dir / "import.tpf");
  EXPECT_EQ(Texts(FormatList::Plaene), (std::vector<std::string>{"Da", "Neu"}));
  EXPECT_EQ(Texts(FormatList::VAListen), std::vector<std::string>{"Liste"});
  EXPECT_FALSE(root.Konferenzliste.NeueSeite);  // fixed formats are not taken over
  manager.Import(dir / "import.tpf");
  EXPECT_EQ(root.Stundenplaene.Count(), 2);
  EXPECT_EQ(saves, 2);
  // A damaged file changes nothing.
  std::ofstream(dir / "bad.tpf", std::ios::binary) << "\x01\x09Vorhanden";
  // The file opens a list, announces a name of nine characters and ends right after it, so the
  // value is missing. The temporary output stream is destroyed at the end of its statement, which
  // puts the bytes on disk before Import reads them.
  EXPECT_THROW(manager.Import(dir / "bad.tpf"), EReadError);
  EXPECT_EQ(root.Stundenplaene.Count(), 2);
}

}  // namespace
}  // namespace tessera
