// The master-data pages' record sources, the short-name check, deleting, colours, the week
// series and the command states.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <random>

#include "courseshell/stammdatenbefehle.h"
#include "courseshell/stammdatenquelle.h"
#include "model/auswahllisten.h"
#include "model/eigenschaften.h"
#include "model/namentabellen.h"
#include "model/plan.h"
#include "model/plandaten.h"
#include "model/stammdaten_faecher.h"
#include "model/stammdaten_klassen.h"
#include "model/stammdaten_lehrer.h"
#include "model/stammdaten_perioden.h"
#include "model/stammdaten_raeume.h"
#include "model/zeitlib.h"
#include "samples/sampleplans.h"
#include "tests/courseshell/sitzung_fixture.h"

namespace tessera {
namespace {

using A = TStammdatenArt;
using testing_sitzung::TestScope;

// Holds the small sample plan, the lookup module working on it and the scripted services. Tests
// change the plan directly or through an opened source and then compare the two. The member order
// matters: the scope is built first and goes last, so registry and services are in place for the
// whole life of the plan and the lookup.
class StammdatenTest : public ::testing::Test {
 protected:
  // The lookup gets its plan before LookupModulCreate runs. A test that adds records to be shown
  // through lookups calls LookupModulCreate again.
  StammdatenTest() : plan(samples::MakeSmallPlan()) {
    lookup.SetPlan(plan.get());
    lookup.LookupModulCreate();
  }
  // The body runs before the members are destroyed, so the lookup lets go of the plan while the
  // plan still exists.
  ~StammdatenTest() override { lookup.SetPlan(nullptr); }

  // An open source of the page.
  std::unique_ptr<TStammdatenQuelle> Quelle(A art) {
    // The source works with the fixture's plan and lookup without owning them, so it must not
    // outlive the test. The plan is set before the dataset is opened.
    auto q = std::make_unique<TStammdatenQuelle>(art, &lookup);
    q->SetPlan(plan.get());
    q->Daten().Open();
    return q;
  }
  // Types the values into record pos and posts them.
  static void Schreibe(TStammdatenQuelle& q, int pos,
                       const std::vector<std::pair<const char*, Variant>>& values) {
    // Positions count from 0 as in the plan's lists, record numbers from 1, hence the + 1.
    q.Daten().SetRecNo(pos + 1);
    q.Daten().Edit();
    // A refused value throws here, before Post, and leaves the dataset in edit mode; the caller
    // must then post or correct it. Values set earlier in the same call stay pending.
    for (const auto& [name, v] : values) q.Daten().FieldByName(name).SetValue(v);
    q.Daten().Post();
  }
  static std::string Text(TStammdatenQuelle& q, const char* field) {
    return q.Daten().FieldByName(field).AsString();
  }
  // Copies the texts of the message boxes so far, oldest first, so back() is the latest.
  std::vector<std::string> Meldungen() const {
    std::vector<std::string> t;
    for (const auto& b : scope.services.MessageBoxes()) t.push_back(b.text);
    return t;
  }

  TestScope scope;
  std::unique_ptr<Plan> plan;
  TLookupModul lookup;
};

// Picks fields from several pages and looks them up by number. A field put in the middle of a list
// would shift the ones after it and break these numbers.
TEST_F(StammdatenTest, FieldOrderIsThePrintedIndexes) {
  struct Case { A art; int index; const char* name; };
  const Case cases[] = {{A::Klassen, 1, "_ID"},           {A::Klassen, 2, "_Kuerzel"},
                        {A::Klassen, 17, "_Blockinformationen"}, {A::Klassen, 25, "_Lehrer1"},
                        {A::Klassen, 38, "_KursMerkmal"},  {A::Lehrer, 10, "_Faecher"},
                        {A::Lehrer, 20, "_Kategorie"},    {A::Raeume, 14, "_Betreuer"},
                        {A::Faecher, 16, "_Aufgabenbereich"}, {A::Stundentafeln, 9, "_Profil"},
                        {A::LehrerSchluessel, 5, "_Typ"}, {A::Perioden, 6, "_Wochen"},
                        {A::Gebaeude, 4, "_Wegzeit"},     {A::Fachkombinationen, 4, "_Faecher"}};
  for (const Case& c : cases) {
    const TStammdatenFeld* f = FindStammdatenFeld(c.art, c.index);
    ASSERT_NE(f, nullptr) << c.name;
    EXPECT_STREQ(f->Name, c.name);
    EXPECT_EQ(f->Index, c.index);
  }
  // Every column names a field of its page, every lookup a key field.
  for (int a = 0; a < StammdatenArten; ++a) {
    // StammdatenArten is the number of pages, so the cast walks through each of them without
    // naming them.
    const auto art = static_cast<A>(a);
    for (const auto& c : StammdatenSpalten(art))
      EXPECT_NE(FindStammdatenFeld(art, c.Feld), nullptr) << c.Name;
    // A lookup such as "_Lehrer1" gets its text through a second field that holds the position,
    // here "_IDLehrer1". That key field has to be on the same page.
    for (const auto& f : StammdatenFelder(art))
      if (f.IsLookup()) EXPECT_NE(FindStammdatenFeld(art, f.Schluesselfeld), nullptr) << f.Name;
  }
}

TEST_F(StammdatenTest, EveryFieldStandsAtItsPrintedIndex) {
  // The print finds a field by its index, the record source by its place: they must agree.
  for (int a = 0; a < StammdatenArten; ++a) {
    // Places count from 0: "_ID" with index 1 must be the second entry of its list. Anyone who
    // inserts a field has to renumber those that follow.
    const auto& felder = StammdatenFelder(static_cast<A>(a));
    for (size_t i = 0; i < felder.size(); ++i)
      EXPECT_EQ(felder[i].Index, int(i)) << "list " << a << ": " << felder[i].Name;
  }
}

// Works in three stages: fill the records in the plan, rebuild the lookups, then open each page
// and compare type, text and title column by column.
TEST_F(StammdatenTest, EveryColumnShowsTheValueOfItsName) {
  // One record of each list with every column set to a value of its own, so that a column
  // shown under another's name shows the wrong text.
  auto eintrag = [](TSchluesselVerzeichnis& v, const char* kuerzel, const char* schluessel,
                    const char* bezeichnung) {
    // Gives the entry three different texts, because the columns don't agree on which one they
    // show: a subject status shows the short name "PF", a room type the name "Fachraum", an
    // education programme key and name together, "120 Gymnasium".
    TSchluesselEintrag* e = v.Append();
    e->Kuerzel = kuerzel;
    e->Schluessel = schluessel;
    e->Bezeichnung = bezeichnung;
    return e;
  };
  const TSchluessel& sv = plan->SchluesselVerzeichnisse();
  TRaum* raum = plan->Raeume()[0];
  TRaum* raum2 = plan->Raeume()[1];
  // The department and the building are made first, since the room, the class and the teacher link
  // to them.
  TAbteilung* abteilung = plan->Abteilungen().AddNew();
  abteilung->Kuerzel = "OS";
  abteilung->ID = 9;
  abteilung->Langname = "Oberstufe";
  TGebaeude* gebaeude = plan->Gebaeude().AddNew();
  gebaeude->Kuerzel = "NORD";
  gebaeude->ID = 4;
  gebaeude->Langname = "Nordbau";
  gebaeude->Wegzeit = 5;
  TLehrer* betreuer = plan->Lehrer()[0];
  raum->Kuerzel = "R101";
  raum->ID = 17;
  raum->Farbe = 0x123456;
  raum->Langname = "Physiksaal";
  raum->Kapazitaet = 32;
  raum->SetRaumart(eintrag(sv.Raumarten(), "FR", "07", "Fachraum"));
  raum->SetAbteilung(abteilung);
  raum->SetGebaeude(gebaeude);
  raum->SetBetreuer(betreuer);
  // Each "Geaendert" date in this test is different, so a page that showed another record's date
  // would be noticed. Year, month, day here come out as "14.09.2026".
  raum->Geaendert = zeitlib::EncodeDate(2026, 9, 14);

  TPeriode* periode = plan->Perioden().AddNew();
  periode->Kuerzel = "HJ1";
  periode->Langname = "Erstes Halbjahr";
  // The two factors differ, so swapped columns would show up as "3/4" and "1/2".
  periode->Faktor = TBruch{1, 2};
  periode->Faktor2 = TBruch{3, 4};
  // Bits 0, 1 and 3 are set; the gap gives a weeks text that differs from that of a full or an
  // empty mask.
  periode->Wochen = 0b1011;
  TStundentafel* tafel = plan->Stundentafeln().AddNew();
  tafel->Kuerzel = "ST-Q";
  tafel->ID = 31;
  tafel->Langname = "Tafel der Oberstufe";
  tafel->Stufe = 12;
  tafel->SetBildungsgang(eintrag(sv.Bildungsgaenge(), "BG", "120", "Gymnasium"));
  tafel->SetProfil(eintrag(sv.Profile(), "PR", "P5", "Sprachlich"));
  // Two different existing classes, so that the master class and the integrated class can't be
  // taken for each other.
  TKlasse* master = plan->Klassen()[0];
  TKlasse* integr = plan->Klassen()[1];
  TKlasse* klasse = plan->Klassen().AddNew();
  klasse->Kuerzel = "Q9";
  klasse->ID = 23;
  klasse->Farbe = 0x00AB12;
  klasse->Langname = "Vorkurs";
  klasse->Merkmale = "bilingual";
  klasse->SetLehrer1(plan->Lehrer()[1]);
  klasse->SetLehrer2(plan->Lehrer()[2]);
  klasse->SetRaum(raum2);
  klasse->SetStundentafel(tafel);
  // The class is in year 11 while its Stundentafel is for year 12, so the column has to show the
  // class's own value.
  klasse->SetStufe(11);
  // The new class has no student records, so the typed 27 is what the column shows; with records
  // their count would win.
  klasse->Schuelerzahl = 27;
  klasse->SetAbteilung(abteilung);
  klasse->SetPeriode(periode);
  klasse->SetIntegrKlasse(integr);
  klasse->SchulNr = "4455";
  // Stored as a number and shown by its name: 1 appears as "Kurse".
  klasse->SetKursmodus(1);
  klasse->SetMasterKlasse(master);
  klasse->SetSchulstelle(eintrag(sv.Schulstellen(), "SS", "S1", "Hauptstelle"));
  klasse->SetBildungsgang(eintrag(sv.Bildungsgaenge(), "BG2", "130", "Berufskolleg"));
  klasse->SetSchulform(eintrag(sv.Schulformen(), "SF", "F1", "Gesamtschule"));
  klasse->SetGebaeude(gebaeude);
  klasse->SetKursMerkmal(eintrag(sv.Unterrichtsmerkmale(), "UM", "M1", "Merkmal eins"));
  klasse->Geaendert = zeitlib::EncodeDate(2026, 8, 3);

  TLehrerSchluessel* konto = plan->LehrerSchluessel().AddNew();
  konto->Kuerzel = "SOLL";
  konto->ID = 6;
  konto->Langname = "Sollstunden";
  // Shown as a letter: type 5 appears as "S" in the column.
  konto->Typ = 5;
  konto->Geaendert = zeitlib::EncodeDate(2026, 7, 1);
  TFach* fach = plan->Faecher().AddNew();
  fach->Kuerzel = "INF";
  fach->ID = 41;
  fach->Farbe = 0x0000FF;
  fach->Hintergrund = true;
  fach->Langname = "Informatik";
  fach->Schluessel = "IF";
  fach->SetFachstatus(eintrag(sv.Fachstatus(), "PF", "X", "Pflichtfach"));
  // Both numbers point into fixed lists: category 4 appears as "Mathematik", and 3 as the long
  // name of the mathematical and scientific field.
  fach->Kategorie = 4;
  fach->Aufgabenbereich = 3;
  fach->SetSollKonto(konto);
  // Two rooms, so that the joined text has to deal with more than one entry.
  fach->AddFachraum(raum);
  fach->AddFachraum(raum2);
  fach->Geaendert = zeitlib::EncodeDate(2026, 6, 2);
  // Comes this late because the subject has to exist first. Without the entry the tafel would have
  // no subjects and its text would be empty.
  tafel->AddEintragWerte(fach, nullptr, 3, 0, 1, "");

  TLehrer* lehrer = plan->Lehrer().AddNew();
  lehrer->Kuerzel = "KRA";
  lehrer->ID = 12;
  lehrer->Farbe = 0x445566;
  lehrer->Nachname = "Kramer";
  lehrer->Vorname = "Ida";
  lehrer->Titel = "Dr.";
  // Number codes again: 2 is shown as "w", and category 3 below as "Extern".
  lehrer->Geschlecht = 2;
  lehrer->Kategorie = 3;
  lehrer->AddFach(fach);
  lehrer->AddAbteilung(abteilung);
  lehrer->SetLehrerart(eintrag(sv.Lehrerarten(), "LA", "L1", "Beamtet"));
  lehrer->SetRaum(raum);
  lehrer->SchulNr = "7788";
  lehrer->Bemerkung = "Fachleitung";
  lehrer->Geaendert = zeitlib::EncodeDate(2026, 5, 4);
  lehrer->IDExtern = 4711;

  TBereich* bereich = plan->Bereiche().AddNew();
  bereich->Kuerzel = "HOF";
  bereich->ID = 2;
  bereich->Langname = "Pausenhof";
  bereich->AddRaum(raum);
  TFachkombination* kombination = plan->Fachkombinationen().AddNew();
  kombination->Kuerzel = "MINT";
  kombination->ID = 8;
  kombination->Langname = "Mathematik und Informatik";
  kombination->AddFach(fach, 1);
  // The fixture filled the lookups before these records existed. They are built anew here, before
  // the first page is opened.
  lookup.LookupModulCreate();
  // The texts the records put together themselves: the test asks only that the column shows
  // them, and that they tell the columns apart.
  const std::string lehrerFaecher = lehrer->GetFaecherText(), fachraeume = fach->GetFachraeumeText(),
                    tafelFaecher = tafel->GetFaecherText(), wochen = periode->GetWochenText(),
                    bereichRaeume = bereich->GetRaeumeText(),
                    kombiFaecher = kombination->GetFaecherText(true);
  // An empty text would also match a column that shows nothing, so the comparison below would be
  // worth little.
  for (const std::string* t : {&lehrerFaecher, &fachraeume, &tafelFaecher, &wochen, &bereichRaeume,
                               &kombiFaecher})
    EXPECT_FALSE(t->empty());

  using T = TFieldType;
  struct Erwartet {
    std::string titel;
    T typ;
    std::string text;
  };
  // Opens a source of its own for the page, finds the record's position and checks the columns
  // there. An ASSERT in a lambda leaves only the lambda, so after a failure the remaining pages
  // are still checked.
  auto pruefe = [&](A art, const TStammdatum* record, const std::map<std::string, Erwartet>& erwartet) {
    auto q = Quelle(art);
    // A record missing from its list becomes -1 and stops at the next line, before it could be
    // used as a record number.
    const int pos = StammdatenListe(*plan, art).IndexToVariant(record).value_or(-1);
    ASSERT_GE(pos, 0);
    q->Daten().SetRecNo(pos + 1);
    const auto& spalten = StammdatenSpalten(art);
    // Equal sizes here and the lookup by name below work together: a column too many, one missing
    // or one renamed fails.
    ASSERT_EQ(spalten.size(), erwartet.size()) << "list " << int(art);
    for (const TStammdatenSpalteDef& c : spalten) {
      const auto e = erwartet.find(c.Feld);
      ASSERT_NE(e, erwartet.end()) << c.Name;
      const TField& field = q->Daten().FieldByName(c.Feld);
      EXPECT_EQ(field.DataType(), e->second.typ) << c.Name;
      EXPECT_EQ(field.AsString(), e->second.text) << c.Name;
      EXPECT_EQ(c.Titel, e->second.titel) << c.Name;
      // The title is kept in two places, the column definition and the field's label; both must
      // give the same text.
      EXPECT_EQ(field.DisplayLabel, e->second.titel) << c.Name;
    }
  };
  // Colours are compared as decimal text: 0x00AB12 is "43794". The block information reads zero
  // twice because the class has neither students nor blocks.
  pruefe(A::Klassen, klasse,
         {
             {"_Kuerzel", {"Kürzel", T::ftString, "Q9"}},
             {"_ID", {"ID", T::ftString, "23"}},
             {"_Farbe", {"F", T::ftInteger, std::to_string(0x00AB12)}},
             {"_Langname", {"Bemerkung", T::ftString, "Vorkurs"}},
             {"_Merkmale", {"Merkmale", T::ftString, "bilingual"}},
             {"_Lehrer1", {"Lehrer 1", T::ftString, plan->Lehrer()[1]->Kuerzel}},
             {"_Lehrer2", {"Lehrer 2", T::ftString, plan->Lehrer()[2]->Kuerzel}},
             {"_Raum", {"Raum", T::ftString, raum2->Kuerzel}},
             {"_Stundentafel", {"Stundentafel", T::ftString, "ST-Q"}},
             {"_Stufe", {"Stufe", T::ftInteger, "11"}},
             {"_Schuelerzahl", {"Schüler", T::ftInteger, "27"}},
             {"_Abteilung", {"Abteilung", T::ftString, "OS"}},
             {"_Periode", {"Periode", T::ftString, "HJ1"}},
             {"_IntegrKlasse", {"Integr. Klasse", T::ftString, integr->Kuerzel}},
             {"_SchulNr", {"SchulNr", T::ftString, "4455"}},
             {"_Kursmodus", {"Kursmodus", T::ftString, "Kurse"}},
             {"_Blockinformationen",
              {"Blockinformationen", T::ftString, "Schüler: 0 - Anzahl der Blöcke: 0"}},
             {"_MasterKlasse", {"Masterklasse", T::ftString, master->Kuerzel}},
             {"_Schulstelle", {"Schulstelle", T::ftString, "Hauptstelle"}},
             {"_Bildungsgang", {"Bildungsgang", T::ftString, "130 Berufskolleg"}},
             {"_Schulform", {"Schulform", T::ftString, "Gesamtschule"}},
             {"_Gebaeude", {"Gebäude", T::ftString, "NORD"}},
             {"_KursMerkmal", {"Unterrichtsmerkmal", T::ftString, "UM"}},
             {"_Modified", {"Geändert", T::ftString, "03.08.2026"}},
         });
  // The symbol is expected empty because nothing above sets one. IDs are numbers in the record but
  // text fields on the page, so "12" and "4711" are strings.
  pruefe(A::Lehrer, lehrer,
         {
             {"_Kuerzel", {"Kürzel", T::ftString, "KRA"}},
             {"_ID", {"ID", T::ftString, "12"}},
             {"_Farbe", {"F", T::ftInteger, std::to_string(0x445566)}},
             {"_Symbol", {"S", T::ftString, ""}},
             {"_Nachname", {"Nachname", T::ftString, "Kramer"}},
             {"_Vorname", {"Vorname", T::ftString, "Ida"}},
             {"_Titel", {"Titel", T::ftString, "Dr."}},
             {"_Geschlecht", {"G", T::ftString, "w"}},
             {"_Kategorie", {"Kategorie", T::ftString, "Extern"}},
             {"_Faecher", {"Fächer", T::ftString, lehrerFaecher}},
             {"_Abteilungen", {"Abteilungen", T::ftString, "OS"}},
             {"_Lehrerart", {"Lehrerart", T::ftString, "Beamtet"}},
             {"_Raum", {"Raum", T::ftString, "R101"}},
             {"_SchulNr", {"SchulNr", T::ftString, "7788"}},
             {"_Bemerkung", {"Bemerkung", T::ftString, "Fachleitung"}},
             {"_Modified", {"Geändert", T::ftString, "04.05.2026"}},
             {"_IDExtern", {"Externe ID", T::ftString, "4711"}},
         });
  pruefe(A::Raeume, raum,
         {
             {"_Kuerzel", {"Kürzel", T::ftString, "R101"}},
             {"_ID", {"ID", T::ftString, "17"}},
             {"_Farbe", {"F", T::ftInteger, std::to_string(0x123456)}},
             {"_Bezeichnung", {"Bezeichnung", T::ftString, "Physiksaal"}},
             {"_Kapazitaet", {"Kapazität", T::ftInteger, "32"}},
             {"_Raumart", {"Raumart", T::ftString, "Fachraum"}},
             {"_Abteilung", {"Abteilung", T::ftString, "OS"}},
             {"_Gebaeude", {"Gebäude", T::ftString, "NORD"}},
             {"_Betreuer", {"Betreuer", T::ftString, betreuer->Kuerzel}},
             {"_Modified", {"Geändert", T::ftString, "14.09.2026"}},
         });
  // Room type and subject status both come from key directories, yet this page shows the status by
  // its short name "PF" and not by "Pflichtfach".
  pruefe(A::Faecher, fach,
         {
             {"_Kuerzel", {"Kürzel", T::ftString, "INF"}},
             {"_ID", {"ID", T::ftString, "41"}},
             {"_Farbe", {"F", T::ftInteger, std::to_string(0x0000FF)}},
             {"_Hintergrund", {"H", T::ftBoolean, "Wahr"}},
             {"_Bezeichnung", {"Bezeichnung", T::ftString, "Informatik"}},
             {"_Schluessel", {"Schlüssel", T::ftString, "IF"}},
             {"_Fachstatus", {"Fachstatus", T::ftString, "PF"}},
             {"_Kategorie", {"Kategorie", T::ftString, "Mathematik"}},
             {"_Aufgabenbereich",
              {"Aufgabenbereich", T::ftString, "Mathematisch-naturwissenschaftl.-technisch"}},
             {"_SollKonto", {"Soll-Konto", T::ftString, "SOLL"}},
             {"_Fachraeume", {"Fachräume", T::ftString, fachraeume}},
             {"_Modified", {"Geändert", T::ftString, "02.06.2026"}},
         });
  pruefe(A::Stundentafeln, tafel,
         {
             {"_Kuerzel", {"Kürzel", T::ftString, "ST-Q"}},
             {"_ID", {"ID", T::ftString, "31"}},
             {"_Bezeichnung", {"Bezeichnung", T::ftString, "Tafel der Oberstufe"}},
             {"_Faecher", {"Fächer", T::ftString, tafelFaecher}},
             {"_Stufe", {"Stufe", T::ftInteger, "12"}},
             {"_Bildungsgang", {"Bildungsgang", T::ftString, "120 Gymnasium"}},
             {"_Profil", {"Profil", T::ftString, "Sprachlich"}},
         });
  pruefe(A::Bereiche, bereich,
         {
             {"_Kuerzel", {"Kürzel", T::ftString, "HOF"}},
             {"_ID", {"ID", T::ftString, "2"}},
             {"_Bezeichnung", {"Bezeichnung", T::ftString, "Pausenhof"}},
             {"_Raeume", {"Räume", T::ftString, bereichRaeume}},
         });
  pruefe(A::LehrerSchluessel, konto,
         {
             {"_Kuerzel", {"Kürzel", T::ftString, "SOLL"}},
             {"_ID", {"ID", T::ftString, "6"}},
             {"_Bezeichnung", {"Bezeichnung", T::ftString, "Sollstunden"}},
             {"_Typ", {"Typ", T::ftString, "S"}},
             {"_Modified", {"Geändert", T::ftString, "01.07.2026"}},
         });
  // This page has no ID column, which is why the map holds none.
  pruefe(A::Perioden, periode,
         {
             {"_Kuerzel", {"Kürzel", T::ftString, "HJ1"}},
             {"_Bezeichnung", {"Bezeichnung", T::ftString, "Erstes Halbjahr"}},
             {"_Faktor", {"Faktor", T::ftString, "1/2"}},
             {"_Faktor2", {"Faktor 2", T::ftString, "3/4"}},
             {"_Wochen", {"Wochen", T::ftString, wochen}},
         });
  pruefe(A::Gebaeude, gebaeude,
         {
             {"_Kuerzel", {"Kürzel", T::ftString, "NORD"}},
             {"_ID", {"ID", T::ftString, "4"}},
             {"_Bezeichnung", {"Bezeichnung", T::ftString, "Nordbau"}},
             {"_Wegzeit", {"Wegzeit", T::ftInteger, "5"}},
         });
  pruefe(A::Abteilungen, abteilung,
         {
             {"_Kuerzel", {"Kürzel", T::ftString, "OS"}},
             {"_ID", {"ID", T::ftString, "9"}},
             {"_Bezeichnung", {"Bezeichnung", T::ftString, "Oberstufe"}},
         });
  pruefe(A::Fachkombinationen, kombination,
         {
             {"_Kuerzel", {"Kürzel", T::ftString, "MINT"}},
             {"_ID", {"ID", T::ftString, "8"}},
             {"_Bezeichnung", {"Bezeichnung", T::ftString, "Mathematik und Informatik"}},
             {"_Faecher", {"Fächer", T::ftString, kombiFaecher}},
         });
}

// The cases build on each other, since a refused text keeps the ID of the case before: "-3" and
// "abc" leave 12, the empty text clears it to -1, " 7 " is trimmed to 7, and "7b" leaves 7.
TEST_F(StammdatenTest, IdsAreShownEmptyWhenNegativeAndBadTextIsRefused) {
  auto q = Quelle(A::Raeume);
  TRaum* raum = plan->Raeume()[0];
  // -1 for a text that is refused: the ID before it stays.
  const std::pair<const char*, int> cases[] = {{"12", 12}, {"-3", -1}, {"abc", -1}, {"", -1},
                                               {" 7 ", 7}, {"7b", -1}};
  for (const auto& [typed, stored] : cases) {
    const int vorher = raum->ID;
    q->Daten().SetRecNo(1);
    q->Daten().Edit();
    // The empty text also carries -1 in the table but is accepted, so a test for the negative
    // number alone would not do.
    if (stored < 0 && *typed) {
      EXPECT_THROW(q->Daten().FieldByName("_ID").SetValue(std::string(typed)), Exception) << typed;
    } else {
      q->Daten().FieldByName("_ID").SetValue(std::string(typed));
    }
    // Posting after a refused value ends the edit without touching the ID.
    q->Daten().Post();
    const int id = stored < 0 && *typed ? vorher : stored;
    EXPECT_EQ(raum->ID, id) << typed;
    EXPECT_EQ(Text(*q, "_ID"), id < 0 ? "" : std::to_string(id)) << typed;
  }
}

// Follows a factor through three inputs: one that is corrected, one that is taken as typed and one
// that is refused.
TEST_F(StammdatenTest, FactorsParseAsFractionsAndBadTextIsRefused) {
  TPeriode* p = plan->Perioden().AddNew();
  p->Kuerzel = "P";
  auto q = Quelle(A::Perioden);
  const int pos = plan->Perioden().Count() - 1;
  // A zero denominator is replaced by 1, so "3/0" is stored as 3/1 and shown as "3".
  Schreibe(*q, pos, {{"_Faktor", std::string("3/0")}});
  EXPECT_EQ(p->Faktor, (TBruch{3, 1}));
  EXPECT_EQ(Text(*q, "_Faktor"), "3");
  Schreibe(*q, pos, {{"_Faktor", std::string("1/2")}});
  try {
    // SetValue throws, so the helper never gets to Post. The message quotes the text without its
    // surrounding blanks.
    Schreibe(*q, pos, {{"_Faktor", std::string(" drei ")}});
    ADD_FAILURE() << "a factor that is no number is refused";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "\"drei\" ist in der Spalte \"Faktor\" nicht möglich: Dort steht eine "
                           "Zahl, ein Bruch wie 1/2 oder nichts.");
  }
  // The source is still in edit mode after the exception; posting now closes it and keeps the 1/2
  // from before.
  q->Daten().Post();
  EXPECT_EQ(p->Faktor, (TBruch{1, 2}));
  EXPECT_EQ(Text(*q, "_Faktor"), "1/2");
  // The page has no ID: a write is ignored.
  Schreibe(*q, pos, {{"_ID", std::string("5")}});
  EXPECT_EQ(p->ID, -1);
}

TEST_F(StammdatenTest, LinksFixedListsAndKeyEntriesGoByPosition) {
  auto q = Quelle(A::Klassen);
  TKlasse* k = plan->Klassen()[0];
  // The numbers are positions counted from 0, not IDs: 2 links the third teacher of the list.
  Schreibe(*q, 0, {{"_IDLehrer1", int64_t{2}}, {"_IDKursmodus", int64_t{1}}});
  EXPECT_EQ(k->GetLehrer1(), plan->Lehrer()[2]);
  EXPECT_EQ(k->Kursmodus, 1);
  EXPECT_EQ(Text(*q, "_Lehrer1"), plan->Lehrer()[2]->Kuerzel);
  EXPECT_EQ(Text(*q, "_Kursmodus"), lookup.Kuerzel(TLookupModul::mdKursmodus, 1));
  // Clearing the cell drops the link; a position outside the list links nothing.
  Schreibe(*q, 0, {{"_IDLehrer1", Variant()}});
  EXPECT_EQ(k->GetLehrer1(), nullptr);
  EXPECT_TRUE(q->Daten().FieldByName("_Lehrer1").IsNull());
  Schreibe(*q, 0, {{"_IDLehrer2", int64_t{9999}}});
  EXPECT_EQ(k->GetLehrer2(), nullptr);

  auto l = Quelle(A::Lehrer);
  // For fixed lists an unknown position falls back to 0 and not to an empty link: 99 is stored as
  // category 0, while 2 is valid and stays.
  Schreibe(*l, 0, {{"_IDGeschlecht", int64_t{2}}, {"_IDKategorie", int64_t{99}}});
  EXPECT_EQ(plan->Lehrer()[0]->Geschlecht, 2);
  EXPECT_EQ(plan->Lehrer()[0]->Kategorie, 0);
}

TEST_F(StammdatenTest, StudentsColumnShowsTheRecordsOverTheTypedCount) {
  // Makes sure that a class without student records exists beside those of the sample.
  plan->Klassen().AddNew()->Kuerzel = "ohne";
  auto q = Quelle(A::Klassen);
  int mit = -1, ohne = -1;
  // Remembers the last class of each kind; a kind that doesn't occur stays at -1 and stops the
  // test below.
  for (int i = 0; i < plan->Klassen().Count(); ++i)
    (plan->Klassen()[i]->IsSchuelerlisteLeer() ? ohne : mit) = i;
  ASSERT_GE(mit, 0);
  ASSERT_GE(ohne, 0);
  // The typed 3 is accepted, but the column goes on showing the number of student records.
  Schreibe(*q, mit, {{"_Schuelerzahl", int64_t{3}}});
  EXPECT_EQ(q->Daten().FieldByName("_Schuelerzahl").AsInteger(),
            plan->Klassen()[mit]->Schueler.Count());
  Schreibe(*q, ohne, {{"_Schuelerzahl", int64_t{31}}});
  EXPECT_EQ(q->Daten().FieldByName("_Schuelerzahl").AsInteger(), 31);
}

TEST_F(StammdatenTest, LongTextsComeWholeAndAnUnchangedCellIsNotWrittenBack) {
  auto q = Quelle(A::Klassen);
  TKlasse* k = plan->Klassen()[0];
  const std::string lang(45, 'x');
  // Changed in the record itself, past the source, which therefore has to be refreshed before it
  // shows the new text.
  k->Kuerzel = lang;
  q->Daten().Refresh();
  EXPECT_EQ(Text(*q, "_Kuerzel"), lang);
  // The field's size limits only the shortened text: 36 characters and the four of " ..." make 40,
  // while the field itself still gives back 45.
  EXPECT_EQ(namen::TruncateText(lang, q->Daten().FieldByName("_Kuerzel").Size()),
            std::string(36, 'x') + " ...");
  // Posting another column must leave the long short name alone; a write-back of a shortened cell
  // would cost it nine characters.
  Schreibe(*q, 0, {{"_Langname", std::string("neu")}});
  EXPECT_EQ(k->Kuerzel, lang);
  EXPECT_EQ(k->Langname, "neu");
}

// The second teacher is given the first one's short name in lower case. Whether that is a
// duplicate depends on the plan's option alone.
TEST_F(StammdatenTest, ShortNameCheckFollowsTheCaseOption) {
  auto q = Quelle(A::Lehrer);
  const std::string first = plan->Lehrer()[0]->Kuerzel;
  std::string lower = first;
  // The cast to unsigned char is needed because std::tolower is undefined for negative values,
  // which a plain char can have with umlauts.
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // The first short name must contain a capital letter, or both spellings would be equal and the
  // option would make no difference.
  ASSERT_NE(lower, first);
  int refused = 0;
  q->KuerzelAbgelehnt = [&refused] { ++refused; };

  plan->Optionen.GrossKleinschreibung = false;
  q->Daten().SetRecNo(2);
  q->Daten().Edit();
  q->Daten().FieldByName("_Kuerzel").SetAsString(lower);
  // A refusal shows its message, calls KuerzelAbgelehnt once and ends with EAbort. The edit stays
  // open, so the typed text isn't lost.
  EXPECT_THROW(q->Daten().Post(), EAbort);
  EXPECT_EQ(q->Daten().State(), TDataSetState::dsEdit);
  EXPECT_EQ(refused, 1);
  ASSERT_FALSE(Meldungen().empty());
  EXPECT_EQ(Meldungen().back(), "Das eingetippte Kürzel \"" + lower +
                                    "\" existiert bereits oder ist leer.");

  // The same pending edit is posted again without retyping; with case taken into account the name
  // is no longer a duplicate.
  plan->Optionen.GrossKleinschreibung = true;
  q->Daten().Post();
  EXPECT_EQ(plan->Lehrer()[1]->Kuerzel, lower);
}

TEST_F(StammdatenTest, ShortNameCheckRefusesBlankAndPaddedDuplicatesAndInsertsAtTheRow) {
  auto q = Quelle(A::Raeume);
  const int count = plan->Raeume().Count();
  const std::string existing = plan->Raeume()[3]->Kuerzel;
  // Inserting at record 2 puts the new record before the old second one, at position 1 of the
  // list.
  q->Daten().SetRecNo(2);
  q->Daten().Insert();
  // Three blanks count as empty, and the blanks around an existing name are ignored when names are
  // compared.
  for (const std::string typed : {std::string("   "), "  " + existing + " "}) {
    q->Daten().FieldByName("_Kuerzel").SetAsString(typed);
    EXPECT_THROW(q->Daten().Post(), EAbort) << typed;
    EXPECT_EQ(q->Daten().State(), TDataSetState::dsInsert);
  }
  // The plan gets the new room only on a successful Post, so two refused attempts leave its count
  // as it was.
  EXPECT_EQ(plan->Raeume().Count(), count);
  // Typed into the insert that is still open after the refusals.
  q->Daten().FieldByName("_Kuerzel").SetAsString("X");
  q->Daten().FieldByName("_Kapazitaet").SetAsInteger(30);
  q->Daten().Post();
  ASSERT_EQ(plan->Raeume().Count(), count + 1);
  EXPECT_EQ(plan->Raeume()[1]->Kuerzel, "X");
  EXPECT_EQ(plan->Raeume()[1]->Kapazitaet, 30);
  EXPECT_EQ(q->Aktuell(), plan->Raeume()[1]);
}

TEST_F(StammdatenTest, TeacherKeyPostStampsItsChangeDate) {
  TLehrerSchluessel* key = plan->LehrerSchluessel().AddNew();
  key->Kuerzel = "NEU";
  // Starts at zero, so that any value above it must come from the post.
  key->Geaendert = 0;
  auto q = Quelle(A::LehrerSchluessel);
  Schreibe(*q, plan->LehrerSchluessel().Count() - 1, {{"_Bezeichnung", std::string("x")}});
  EXPECT_GT(key->Geaendert, 0);
}

// The confirmation answers as given.
TLoeschenSchritte Antwort(bool ja, bool unterricht, std::vector<std::string>* log = nullptr) {
  // Stands in for the two dialogs of a deletion. The lambdas hold copies of the answers but only
  // the pointer to the log, so the log has to live as long as the steps.
  TLoeschenSchritte s;
  // The third parameter is an output: it says whether the lessons go too, and it is set even when
  // the answer is no. The log notes whether that option was offered.
  s.Bestaetigen = [=](TStammdatum& r, bool option, bool& mit) {
    if (log) log->push_back(r.Kuerzel + (option ? " mit Option" : ""));
    mit = unterricht;
    return ja;
  };
  s.Ankuendigen = [log](TStammdatum& r) {
    if (log) log->push_back("Hinweis " + r.Kuerzel);
  };
  return s;
}

// Gives the position of the first teacher with lessons, or -1 if there is none; a caller must not
// use -1 as a record number.
int TeacherWithLessons(const Plan& plan) {
  for (int i = 0; i < plan.Lehrer().Count(); ++i)
    if (plan.Lehrer()[i]->VeranstaltungCount() > 0) return i;
  return -1;
}

TEST_F(StammdatenTest, DeletingATeacherWithLessonsDeletesThem) {
  auto q = Quelle(A::Lehrer);
  const int pos = TeacherWithLessons(*plan);
  ASSERT_GE(pos, 0);
  TLehrer* t = plan->Lehrer()[pos];
  // The numbers and the name are taken before deleting, because the teacher's record is gone once
  // the second call succeeds.
  const int elements = plan->Elementliste().Count();
  const int lessons = t->ElementCount();
  q->Daten().SetRecNo(pos + 1);
  std::vector<std::string> log;
  const std::string name = t->Kuerzel;
  // A refused confirmation leaves the teacher in place and brings no announcement, so this call
  // adds one line to the log.
  EXPECT_FALSE(Loeschen(*q, Antwort(false, true, &log)));
  EXPECT_EQ(plan->Lehrer()[pos], t);
  EXPECT_TRUE(Loeschen(*q, Antwort(true, true, &log)));
  // One confirmation from the refused call, one from the accepted call and then the announcement:
  // it comes after the yes.
  EXPECT_EQ(log, (std::vector<std::string>{name + " mit Option", name + " mit Option",
                                           "Hinweis " + name}));
  EXPECT_EQ(plan->Lehrer().FindByKuerzel(name, true), nullptr);
  EXPECT_EQ(plan->Elementliste().Count(), elements - lessons);
  // The record number stays the same and now belongs to the teacher who followed.
  EXPECT_EQ(q->Daten().RecNo(), pos + 1);
}

TEST_F(StammdatenTest, DeletingWithoutLessonsKeepsThemWithoutTheTeacher) {
  auto q = Quelle(A::Lehrer);
  const int pos = TeacherWithLessons(*plan);
  TLehrer* t = plan->Lehrer()[pos];
  // Kept so that this very element can be looked for afterwards, since an equal count alone would
  // not show that it survived.
  TNode* element = t->Elemente.GetNode(0);
  const int elements = plan->Elementliste().Count();
  q->Daten().SetRecNo(pos + 1);
  // Confirmed, but without the lessons: the teacher goes, the elements stay in the plan.
  EXPECT_TRUE(Loeschen(*q, Antwort(true, false)));
  EXPECT_EQ(plan->Elementliste().Count(), elements);
  EXPECT_GE(plan->Elementliste().IndexOf(static_cast<TElement*>(element)), 0);
}

TEST_F(StammdatenTest, DeleteRefusesAClassWithStudentsAndAChosenSubject) {
  auto k = Quelle(A::Klassen);
  // The search relies on the sample having a class with students, just as the one for subjects
  // below relies on one that has been chosen.
  int mit = 0;
  while (plan->Klassen()[mit]->IsSchuelerlisteLeer()) ++mit;
  k->Daten().SetRecNo(mit + 1);
  const int classes = plan->Klassen().Count();
  // The scripted answer would be yes, so the refusal comes from the check on the class and not
  // from the user.
  EXPECT_FALSE(Loeschen(*k, Antwort(true, true)));
  EXPECT_EQ(plan->Klassen().Count(), classes);
  ASSERT_FALSE(Meldungen().empty());
  EXPECT_EQ(Meldungen().back(), "Jahrgang \"" + plan->Klassen()[mit]->Kuerzel +
                                    "\" enthält bereits Schüler bzw. Kurse und kann daher "
                                    "nicht gelöscht werden.");
  auto f = Quelle(A::Faecher);
  int gewaehlt = 0;
  while (!plan->Faecher()[gewaehlt]->HasKurswahlen()) ++gewaehlt;
  f->Daten().SetRecNo(gewaehlt + 1);
  EXPECT_FALSE(Loeschen(*f, Antwort(true, true)));
  ASSERT_FALSE(scope.services.MessageBoxes().empty());
  EXPECT_EQ(scope.services.MessageBoxes().back().caption, "Hinweis");
  EXPECT_NE(Meldungen().back().find("von Schülern gewählt"), std::string::npos);
}

TEST_F(StammdatenTest, DeletingTheLastRecordLeavesTheCursorOnTheNewLast) {
  auto q = Quelle(A::Abteilungen);
  // Appended to the plan while the source is already open, hence the Refresh before moving to the
  // last record.
  for (const char* name : {"A", "B", "C"}) plan->Abteilungen().AddNew()->Kuerzel = name;
  q->Daten().Refresh();
  q->Daten().Last();
  // "C" is deleted and its record number no longer exists, so the cursor moves back to "B".
  EXPECT_TRUE(Loeschen(*q, Antwort(true, false)));
  EXPECT_EQ(q->Aktuell()->Kuerzel, "B");
  // In the middle the record number stays.
  q->Daten().SetRecNo(plan->Abteilungen().Count() - 1);
  // The list now ends with "A", "B". Deleting "A" keeps the number, and "B" moves up into it.
  EXPECT_EQ(q->Aktuell()->Kuerzel, "A");
  EXPECT_TRUE(Loeschen(*q, Antwort(true, false)));
  EXPECT_EQ(q->Aktuell()->Kuerzel, "B");
}

TEST(ZufallsFarbe, IsAlwaysLight) {
  // The fixed seed gives the same 2000 colours on each run, so a failure can be repeated.
  std::mt19937 random(7);
  for (int i = 0; i < 2000; ++i) {
    const auto c = static_cast<uint32_t>(ZufallsFarbe(random));
    // Red is in the lowest byte, green in the next, blue in the third; the highest byte must stay
    // zero.
    const int r = c & 0xFF, g = (c >> 8) & 0xFF, b = (c >> 16) & 0xFF;
    ASSERT_EQ(c >> 24, 0u);
    ASSERT_GE(std::min({r, g, b}), 1);
    // Brightness is weighted with green counting most. A grey of 128 in each channel gives 8 * 128
    // = 1024 and is just too dark, 129 gives 1032 and passes.
    ASSERT_GT(2 * r + 5 * g + b, 1024);
  }
}

TEST_F(StammdatenTest, PresetColoursTouchOnlyPagesWithColours) {
  std::mt19937 random(1);
  // With true the colours are set back to 0, with false they are drawn at random. A drawn colour
  // is never 0, as each of its channels is at least 1.
  FarbenSetzen(plan->Faecher(), A::Faecher, true, random);
  for (TFach* f : plan->Faecher()) EXPECT_EQ(f->Farbe, 0);
  FarbenSetzen(plan->Faecher(), A::Faecher, false, random);
  for (TFach* f : plan->Faecher()) EXPECT_NE(f->Farbe, 0);
}

TEST(MarkiereSerie, MarksEveryNthWeekAndSkipsHolidaysUnlessCounted) {
  TEigenschaft e;
  e.Wochenmaske = 0;
  TWochenMaske mask = 0;
  // An interval of 2 starting at 1 takes the odd weeks: 1 and 55 are in, 2 is not.
  MarkiereSerie(e, mask, 2, 1, false);
  EXPECT_TRUE(zeitlib::IsWocheInMaske(1, mask));
  EXPECT_FALSE(zeitlib::IsWocheInMaske(2, mask));
  EXPECT_TRUE(zeitlib::IsWocheInMaske(55, mask));
  // A start of 4 lies beyond the interval of 3 and fits no week. The marks of the call before are
  // gone too, so a series replaces the old one.
  MarkiereSerie(e, mask, 3, 4, false);
  for (int w = 1; w <= 56; ++w) EXPECT_FALSE(zeitlib::IsWocheInMaske(w, mask)) << w;

  // Week 2 is a holiday: it keeps its bit and does not advance the count.
  zeitlib::SetWochenBit(2, false, e.Wochenmaske);
  // Without the holiday the count is 1 for week 1 and 2 for week 3, so week 3 is the second one
  // and is marked. Week 2 keeps the cleared bit from the previous call.
  MarkiereSerie(e, mask, 2, 2, false);
  EXPECT_FALSE(zeitlib::IsWocheInMaske(2, mask));
  EXPECT_TRUE(zeitlib::IsWocheInMaske(3, mask));
  // Now the holiday counts as well: week 2 is the second one and takes the mark, and week 3 loses
  // it.
  MarkiereSerie(e, mask, 2, 2, true);
  EXPECT_TRUE(zeitlib::IsWocheInMaske(2, mask));
  EXPECT_FALSE(zeitlib::IsWocheInMaske(3, mask));
}

// Keeps apart two answers per command: the page decides whether it is visible, and the current
// record, the number of records and the copy source decide whether it can be used.
TEST(BerechneKommandos, PageAndCurrentRecordDecide) {
  TKommandoLage l;
  l.Art = A::Lehrer;
  l.Aktuell = true;
  l.Anzahl = 3;
  auto z = BerechneKommandos(l);
  EXPECT_TRUE(z["cmdStammSollBerechnung"].Aktiv);
  EXPECT_TRUE(z["cmdStammFaecherKopieren"].Aktiv);
  EXPECT_FALSE(z["cmdStammFaecherEinfuegen"].Aktiv);  // nothing copied yet
  EXPECT_FALSE(z["cmdStammRaeumeKopieren"].Sichtbar);
  EXPECT_FALSE(z["cmdStammSchuelerVersetzen"].Sichtbar);
  // Only this changes between the two calls, so pasting subjects depends on there being something
  // copied.
  l.KopierQuelle = true;
  EXPECT_TRUE(BerechneKommandos(l)["cmdStammFaecherEinfuegen"].Aktiv);

  l.Art = A::Klassen;
  // An empty page: with no current record and a count of zero, deleting and sorting are off.
  l.Aktuell = false;
  l.Anzahl = 0;
  z = BerechneKommandos(l);
  EXPECT_FALSE(z["cmdStammLoeschen"].Aktiv);
  EXPECT_FALSE(z["cmdStammSortieren"].Aktiv);
  // Moving students up belongs to the class page and so stays visible there, although without a
  // current class it can't be used.
  EXPECT_TRUE(z["cmdStammSchuelerVersetzen"].Sichtbar);
  EXPECT_FALSE(z["cmdStammSchuelerVersetzen"].Aktiv);
  EXPECT_FALSE(z["cmdStammSollBerechnung"].Sichtbar);
  // Departments have no colour column, so the colour command is hidden for them.
  l.Art = A::Abteilungen;
  EXPECT_FALSE(BerechneKommandos(l)["cmdStammFarbe"].Sichtbar);
}

}  // namespace
}  // namespace tessera

#include "model/schluesselestat.h"

namespace tessera {
namespace {

// Checks the choice of profiles for one education programme, first without statistics entries and
// then with them.
TEST_F(StammdatenTest, ProfileChooserOffersEachStatisticsProfileOnce) {
  TSchluessel& dirs = plan->SchluesselVerzeichnisse();
  TSchluesselEintrag* a = dirs.Profile().Append();
  TSchluesselEintrag* b = dirs.Profile().Append();
  TSchluesselEintrag* gang = dirs.Bildungsgaenge().Append();
  // Without statistics key lists: the whole directory.
  EXPECT_EQ(ProfilListe(*plan, gang).size(), static_cast<size_t>(dirs.Profile().Count()));
  TESTATSchluessel& estat = plan->ESTATSchluessel();
  // Profile "a" is linked to the programme twice, but the chooser may offer it only once.
  for (TSchluesselEintrag* p : {a, a, b}) {
    TBS_Bildungsgang* s = estat.Bildungsgaenge.Append();
    s->SetBildungsgangSchluessel(gang);
    s->SetProfil(p);
  }
  // An entry with no programme set; it must not bring "b" into the list a second time.
  TBS_Bildungsgang* other = estat.Bildungsgaenge.Append();
  other->SetProfil(b);
  // The comparison includes the order: "a" was linked first and comes first.
  EXPECT_EQ(ProfilListe(*plan, gang), (std::vector<TSchluesselEintrag*>{a, b}));
}

}  // namespace
}  // namespace tessera
