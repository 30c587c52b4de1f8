/*
 * Checks how change records, class absences and reset hours appear as rows of the three list tabs,
 * how cells are edited, which commands a selection allows, and what deleting a row undoes. The
 * fixture builds records on top of the shared week from AenderungenWoche and turns typed cell
 * values into text, so a whole row can be compared as one string. Expected cells follow the column
 * table returned by ListenSpalten, so a change to that table has to be matched here. The deletion
 * tests set the hour counters by hand before they delete, because records built directly here book
 * nothing themselves.
 */
#include "coverplanner/vertretungsliste.h"

#include <gtest/gtest.h>

#include "coverplanner/fehlendfenster.h"
#include "model/schluessel.h"
#include "tests/coverplanner/aenderungen_woche.h"

namespace tessera::coverdesk {
namespace {

using testing_aenderungen::AenderungenWoche;

class VertretungslisteTest : public ::testing::Test, public AenderungenWoche {
 protected:
  // The list takes ownership on Add, and the returned pointer is valid only while the record stays
  // in the list. The date is Monday unless the caller changes it afterwards.
  TLehrerVE* neu(uint8_t typ, uint8_t merkmal, int32_t pos, TTermin* t) {
    auto r = records.NewVE();
    r->Typ = typ;
    r->Merkmal = merkmal;
    r->Datum = mo;
    r->Position = pos;
    r->SetTermin(t);
    return records.Add(std::move(r));
  }
  // The entry at index i, made when the directory is shorter.
  static TSchluesselEintrag* eintrag(TSchluesselVerzeichnis& dir, int i, const char* kuerzel) {
    // Each entry appended on the way gets the same short name, so index 1 in an empty directory
    // yields two entries called "Krank". An entry that already exists keeps its own name and the
    // argument is ignored.
    while (dir.Count() <= i) {
      TSchluesselEintrag* x = dir.Append();
      x->Kuerzel = kuerzel;
      x->Bezeichnung = kuerzel;
    }
    return dir[i];
  }
  // The "#" marks an integer cell, so the number 2 ("#2") can't be mistaken for the text "2". An
  // empty cell and an empty string both become "".
  static std::string wert(const Variant& v) {
    if (auto s = std::get_if<std::string>(&v)) return *s;
    if (auto i = std::get_if<int64_t>(&v)) return "#" + std::to_string(*i);
    if (auto x = std::get_if<double>(&v)) return dates::DateText(*x);
    return "";
  }
  // The bar goes between cells only, so n columns give n - 1 bars and empty cells at the end still
  // show. A row of 19 columns has 18 bars.
  template <class F>
  static std::string zeile(int columns, F f) {
    std::string s;
    for (int i = 0; i < columns; ++i) s += (i ? "|" : "") + wert(f(i));
    return s;
  }
  // The width comes from the column table, so a column added there lengthens each row and breaks
  // the expected strings until they are updated.
  std::string lehrerZeile(const TLehrerVE* r) const {
    return zeile(int(ListenSpalten(TListenTab::Lehrer).size()),
                 [&](int i) { return LehrerWert(plan, *r, i); });
  }
  static int lehrer(const char* name) { return ListenSpalte(TListenTab::Lehrer, name); }
  // The value's kind fits the column's type; an empty cell fits every type.
  static bool passt(TFieldType typ, const Variant& v) {
    if (std::holds_alternative<std::monostate>(v)) return true;
    switch (typ) {
      case TFieldType::ftInteger: return std::holds_alternative<int64_t>(v);
      case TFieldType::ftDate: return std::holds_alternative<double>(v);
      case TFieldType::ftString: return std::holds_alternative<std::string>(v);
      // A column of another type fails as soon as it shows a value, so a new column type needs its
      // own case here.
      default: return false;
    }
  }
  struct Erwartet {
    const char* Name;
    std::string Wert;
  };
  // Every column of the tab, found by its name, shows the value expected under that name, of
  // its type; a column without an expectation here fails too.
  template <class F>
  static void spaltenPruefen(TListenTab tab, const std::vector<Erwartet>& erwartet, F wertVon) {
    const std::vector<TListenSpalte>& spalten = ListenSpalten(tab);
    // Together with the lookup by name below, equal sizes mean that no column is left out, as long
    // as the expected names differ from each other.
    EXPECT_EQ(spalten.size(), erwartet.size());
    for (const Erwartet& e : erwartet) {
      SCOPED_TRACE(e.Name);
      const int i = ListenSpalte(tab, e.Name);
      // A missing name has to stop here, since a negative index cast to size_t would read far
      // outside the vector. ASSERT leaves only this helper; the calling test goes on with its next
      // tab.
      ASSERT_GE(i, 0);
      const Variant v = wertVon(i);
      EXPECT_EQ(wert(v), e.Wert);
      EXPECT_TRUE(passt(spalten[size_t(i)].Typ, v));
    }
  }
};

TEST_F(VertretungslisteTest, EveryColumnShowsTheValueOfItsName) {
  TSchluessel& keys = plan.SchluesselVerzeichnisse();
  // The cells come from two sources: Lehrer, Fach, Raum and Klasse from lesson c (KRA, Ma, R2,
  // 5a), the V columns from what is set on the record below.
  TLehrerVE* r = neu(vetyp::Raum, vemerkmal::Raumvertretung, 3, c);
  r->SetVLehrer(sch);
  r->SetVFach(de);
  r->SetVRaum(r3);
  // Grund shows the entry's place in its directory, not its name, so the entry at index 1 reads
  // "#1". Art and Qualitaet show the short name instead.
  r->SetGrund(eintrag(keys.FehlgruendeLehrer(), 1, "Krank"));
  r->SetArt(eintrag(keys.Vertretungslehrerarten(), 0, "VL"));
  r->SetQualitaet(eintrag(keys.Vertretungsqualitaeten(), 0, "Q1"));
  r->Widerspruch = true;
  r->Info = "Beamer";
  r->Bemerkung = "Schlüssel";
  // VRaum is a zero-based index into the rooms R1, R2, R3, so R3 reads "#2". W reads "#2" because
  // the record is flagged as a contradiction, and the period is padded to two characters.
  spaltenPruefen(TListenTab::Lehrer,
                 {{"Typ", "#1"}, {"W", "#2"}, {"Datum", "02.02.2026"}, {"Tag", "Mo"},
                  {"Pos", " 3"}, {"Block", ""}, {"Lehrer", "KRA"}, {"Fach", "Ma"},
                  {"Raum", "R2"}, {"Klasse", "5a"}, {"VLehrer", "SCH"}, {"VFach", "De"},
                  {"VRaum", "#2"}, {"Merkmal", ""}, {"Info", "Beamer"},
                  {"Bemerkung", "Schlüssel"}, {"Grund", "#1"}, {"Art", "VL"}, {"Qualitaet", "Q1"}},
                 [&](int i) { return LehrerWert(plan, *r, i); });

  dienstag5a->VonPosition = 2;
  // Monday is 2 February 2026, so mo + 2 gives Wednesday the 4th as the last day.
  dienstag5a->BisDatum = mo + 2;
  dienstag5a->BisPosition = 4;
  dienstag5a->Info = "Ausflug";
  dienstag5a->Bemerkung = "Bus";
  spaltenPruefen(TListenTab::Klassen,
                 {{"VonDatum", "03.02.2026"}, {"VonTag", "Di"}, {"VonPos", " 2"},
                  {"BisDatum", "04.02.2026"}, {"BisTag", "Mi"}, {"BisPos", " 4"},
                  {"Klasse", "5a"}, {"Info", "Ausflug"}, {"Bemerkung", "Bus"}},
                 [&](int i) { return KlassenWert(plan, *dienstag5a, i); });

  auto z = plan.ZurueckVEListe().NewVE();
  z->Datum = mo;
  z->Monat = 3;
  z->Stunden = 2;
  z->SetLehrer(kra);
  z->Info = "Klasse fehlt";
  // The raw pointer has to be taken before the move, because z is null afterwards.
  TZurueckVE* reset = z.get();
  plan.ZurueckVEListe().Add(std::move(z));
  spaltenPruefen(TListenTab::Zurueckgesetzt,
                 {{"Datum", "02.02.2026"}, {"Tag", "Mo"}, {"Lehrer", "KRA"}, {"Dauer", "#2"},
                  {"Monat", "März"}, {"Info", "Klasse fehlt"}},
                 [&](int i) { return ZurueckWert(*reset, i); });
}

TEST_F(VertretungslisteTest, TeacherTabShowsEveryColumnOfEveryKind) {
  TSchluessel& keys = plan.SchluesselVerzeichnisse();
  // Without a lesson the teacher can only come from SetVLehrer, and the row shows MUE under both
  // Lehrer and VLehrer. The extra lesson below leaves Lehrer empty instead.
  TLehrerVE* info = neu(vetyp::Info, vemerkmal::Keine, 2, nullptr);
  info->SetVLehrer(mue);
  info->SetKlasse(k5a);
  info->Info = "Konferenz";
  TLehrerVE* zusatz = neu(vetyp::Zusatz, vemerkmal::Vertretung, 6, nullptr);
  zusatz->SetVLehrer(sch);
  zusatz->SetVRaum(r3);
  zusatz->SetKlasse(k5b);
  zusatz->SetVFach(de);
  TLehrerVE* frei = neu(vetyp::Freistellung, vemerkmal::Entfall, 1, a);
  TLehrerVE* raum = neu(vetyp::Raum, vemerkmal::Raumvertretung, 3, c);
  raum->SetVRaum(r3);
  raum->SetGrund(eintrag(keys.FehlgruendeLehrer(), 1, "Krank"));
  raum->Bemerkung = "Beamer";
  TLehrerVE* aufsichtVE = neu(vetyp::Aufsicht, vemerkmal::Vertretung, 3, aufsicht);
  aufsichtVE->SetVLehrer(kra);
  aufsichtVE->SetArt(eintrag(keys.Vertretungslehrerarten(), 0, "VL"));
  aufsichtVE->Widerspruch = true;
  // A moved lesson is listed where it goes, not where it came from: the record starts on Monday,
  // period 2, but its row reads Thursday 05.02.2026, period 5.
  TLehrerVE* verschoben = neu(vetyp::Lehrer, vemerkmal::Verschoben, 2, b);
  verschoben->Datum2 = mo + 3;
  verschoben->Position2 = 5;
  TMarkierung m;
  Markieren(fokus(k5a, 3, c), m);
  // The swap is made by the real command rather than by hand, so its row also proves what
  // Verschieben writes: R2 as "#1" and the partner's place in the Info text.
  ASSERT_TRUE(Verschieben(plan, fokus(k5a, 1, a), m, fragen));
  TLehrerVE* tausch = records.FindAenderung(3, a, mo);
  ASSERT_NE(tausch, nullptr);
  // The short name is read back from the directory, since eintrag leaves an existing entry's name
  // alone. It must not be empty, or the supervision row would look the same without any Art.
  const std::string grund = "#1", art = keys.Vertretungslehrerarten()[0]->Kuerzel;
  ASSERT_FALSE(art.empty());
  struct Fall {
    const char* Name;
    TLehrerVE* Record;
    std::string Zeile;
  };
  const Fall faelle[] = {
      {"info", info, "#3||02.02.2026|Mo| 2||MUE|||5a|MUE||||Konferenz||||"},
      {"extra lesson", zusatz, "#4||02.02.2026|Mo| 6|||||5b|SCH|De|#2|Zusatzunterricht|||||"},
      {"release", frei, "#0||02.02.2026|Mo| 1||MUE|De|R1|5a|||||||||"},
      {"room change", raum, "#1||02.02.2026|Mo| 3||KRA|Ma|R2|5a|||#2|||Beamer|" + grund + "||"},
      {"supervision", aufsichtVE,
       "|#2|02.02.2026|Mo| 3||MUE|*Aufsicht|HOF||KRA|||Aufsicht||||" + art + "|"},
      {"move", verschoben, "||05.02.2026|Do| 5||MUE|Ma|R1|5a||||verschoben|||||"},
      {"swap", tausch,
       "||02.02.2026|Mo| 1||MUE|De|R1|5a|KRA|Ma|#1|getauscht|getauscht mit Mo 3 [02.02.]||||"},
  };
  for (const Fall& x : faelle) {
    SCOPED_TRACE(x.Name);
    EXPECT_EQ(lehrerZeile(x.Record), x.Zeile);
  }
}

TEST_F(VertretungslisteTest, EditColumnsStoreAndClear) {
  TLehrerVE* r = neu(vetyp::Raum, vemerkmal::Raumvertretung, 3, c);
  // The cell takes the index of the room, the same number the column shows: 2 selects R3.
  EXPECT_TRUE(SetLehrerWert(plan, *r, lehrer("VRaum"), Variant(int64_t{2})));
  EXPECT_EQ(r->GetVRaum(), r3);
  EXPECT_TRUE(SetLehrerWert(plan, *r, lehrer("Grund"), Variant(int64_t{0})));
  EXPECT_EQ(r->GetGrund(), plan.SchluesselVerzeichnisse().FehlgruendeLehrer()[0]);
  EXPECT_TRUE(SetLehrerWert(plan, *r, lehrer("Info"), Variant(std::string("Lehrer fehlt"))));
  EXPECT_EQ(r->Info, "Lehrer fehlt");
  EXPECT_TRUE(SetLehrerWert(plan, *r, lehrer("Bemerkung"), Variant(std::string("Hinweis"))));
  EXPECT_EQ(r->Bemerkung, "Hinweis");
  // An empty Variant is the way to clear a cell. It counts as a successful edit, so the setter
  // returns true.
  for (const char* column : {"VRaum", "Info", "Bemerkung", "Grund"})
    EXPECT_TRUE(SetLehrerWert(plan, *r, lehrer(column), Variant()));
  EXPECT_EQ(r->GetVRaumGesetzt(), nullptr);
  EXPECT_EQ(r->GetGrund(), nullptr);
  EXPECT_EQ(r->Info, "");
  EXPECT_EQ(r->Bemerkung, "");
  // An index past the list clears too; the read-only columns refuse.
  EXPECT_TRUE(SetLehrerWert(plan, *r, lehrer("VRaum"), Variant(int64_t{7})));
  EXPECT_EQ(r->GetVRaumGesetzt(), nullptr);
  // Every column that the table does not mark editable refuses.
  const std::vector<TListenSpalte>& spalten = ListenSpalten(TListenTab::Lehrer);
  // The loop takes the flag from the column table, so a column newly marked read-only is covered
  // without a change here. The column's name is printed on failure.
  for (size_t i = 0; i < spalten.size(); ++i)
    if (!spalten[i].Editierbar)
      EXPECT_FALSE(SetLehrerWert(plan, *r, int(i), Variant(std::string("KRA")))) << spalten[i].Name;
  // The offered names stand in the order of the room indexes, so the position of a chosen name is
  // the value to store in VRaum.
  EXPECT_EQ(RaumAngebote(plan), (std::vector<std::string>{"R1", "R2", "R3"}));
}

TEST_F(VertretungslisteTest, ClassAndResetTabs) {
  dienstag5a->VonPosition = 2;
  dienstag5a->BisDatum = mo + 2;
  dienstag5a->Info = "Ausflug";
  // No last period is set here, which leaves the cell between "Mi" and "5a" empty; the bar at the
  // end stands before the still empty Bemerkung.
  EXPECT_EQ(zeile(9, [&](int i) { return KlassenWert(plan, *dienstag5a, i); }),
            "03.02.2026|Di| 2|04.02.2026|Mi||5a|Ausflug|");
  EXPECT_TRUE(SetKlassenWert(*dienstag5a, ListenSpalte(TListenTab::Klassen, "Bemerkung"),
                             Variant(std::string("Bus"))));
  EXPECT_FALSE(SetKlassenWert(*dienstag5a, ListenSpalte(TListenTab::Klassen, "Klasse"),
                              Variant(std::string("5b"))));
  EXPECT_EQ(dienstag5a->Bemerkung, "Bus");
  auto z = plan.ZurueckVEListe().NewVE();
  z->Datum = mo;
  z->Monat = 3;
  z->Stunden = 2;
  z->SetLehrer(kra);
  TZurueckVE* reset = z.get();
  plan.ZurueckVEListe().Add(std::move(z));
  // The hours stand before the month.
  EXPECT_EQ(zeile(6, [&](int i) { return ZurueckWert(*reset, i); }), "02.02.2026|Mo|KRA|#2|März|");
  EXPECT_TRUE(SetZurueckWert(*reset, ListenSpalte(TListenTab::Zurueckgesetzt, "Info"),
                             Variant(std::string("Klasse fehlt"))));
  EXPECT_EQ(reset->Info, "Klasse fehlt");
}

TEST_F(VertretungslisteTest, CommandsByTabAndSelection) {
  TLehrerVE* info = neu(vetyp::Info, vemerkmal::Keine, 2, nullptr);
  TLehrerVE* zusatz = neu(vetyp::Zusatz, vemerkmal::Vertretung, 6, nullptr);
  zusatz->Widerspruch = true;
  struct Fall {
    TListenTab Tab;
    TLehrerVE* Record;
    bool Widerspruch, Einfuegen, InfoBearbeiten, ZusatzBearbeiten;
  };
  // Inserting needs only the teacher tab, even with no row selected. The other commands depend on
  // the record: its contradiction flag, or its type for the two edit commands. On the other two
  // tabs the flagged extra lesson enables nothing.
  const Fall faelle[] = {{TListenTab::Lehrer, nullptr, false, true, false, false},
                         {TListenTab::Lehrer, info, false, true, true, false},
                         {TListenTab::Lehrer, zusatz, true, true, false, true},
                         {TListenTab::Klassen, zusatz, false, false, false, false},
                         {TListenTab::Zurueckgesetzt, zusatz, false, false, false, false}};
  for (const Fall& x : faelle) {
    const TListenAktionen a = ListenAktionen(x.Tab, x.Record);
    EXPECT_EQ(a.Widerspruch, x.Widerspruch);
    EXPECT_EQ(a.Einfuegen, x.Einfuegen);
    EXPECT_EQ(a.InfoBearbeiten, x.InfoBearbeiten);
    EXPECT_EQ(a.ZusatzBearbeiten, x.ZusatzBearbeiten);
  }
  // The result tells whether there was a flag to clear, so the second call on the same record
  // returns false.
  EXPECT_TRUE(WiderspruchLoeschen(zusatz));
  EXPECT_FALSE(WiderspruchLoeschen(zusatz));
}

TEST_F(VertretungslisteTest, DeletingRowsOfASharedBookingGivesTheHoursBackOnce) {
  // KRA covers A; a second record of the lesson carries the same booking.
  TLehrerVE* erste = neu(vetyp::Lehrer, vemerkmal::Vertretung, 1, a);
  TLehrerVE* zweite = neu(vetyp::Lehrer, vemerkmal::Vertretung, 1, a);
  for (TLehrerVE* r : {erste, zweite}) {
    r->SetVLehrer(kra);
    r->Stunden = 1;
  }
  // Counters are indexed by month number, so 2 is February, the month of the records. Both records
  // stand for this one hour: the first deletion leaves it at 1 because the other record still
  // carries the booking, and the second brings it to 0.
  kra->Vertretungsstunden[2] = 1;
  LehrerZeileLoeschen(plan, erste);
  EXPECT_EQ(kra->Vertretungsstunden[2], 1);
  EXPECT_EQ(records.Count(), 1);
  LehrerZeileLoeschen(plan, zweite);
  EXPECT_EQ(kra->Vertretungsstunden[2], 0);
  EXPECT_EQ(records.Count(), 0);
}

TEST_F(VertretungslisteTest, DeletingOneRowOfASwapTakesItsPartner) {
  TMarkierung m;
  Markieren(fokus(k5a, 2, b), m);
  ASSERT_TRUE(Verschieben(plan, fokus(k5a, 1, a), m, fragen));
  // Deleting the first record alone must empty the list, since half a swap would leave a lesson
  // pointing at an exchange that no longer exists.
  LehrerZeileLoeschen(plan, records[0]);
  EXPECT_EQ(records.Count(), 0);
}

TEST_F(VertretungslisteTest, DeletingAClassAbsenceUndoesWhatItBooked) {
  // The raw pointer is kept for the links below. Nothing owns the absence between release and the
  // Add that follows, and after LoescheKlassenVE the pointer must not be used.
  TKlassenVE* absence = plan.KlassenVEListe().NewVE().release();
  absence->SetKlasse(k5b);
  absence->VonDatum = mo;
  absence->BisDatum = mo;
  plan.KlassenVEListe().Add(std::unique_ptr<TKlassenVE>(absence));
  // The absence freed KRA of E (period 4) and SCH of D and F; KRA's two missed hours were reset.
  kra->Ausfallstunden[2] = 3;
  sch->Ausfallstunden[2] = 2;
  auto z = plan.ZurueckVEListe().NewVE();
  z->Datum = mo;
  z->Monat = 2;
  z->Stunden = 2;
  z->SetLehrer(kra);
  // This link is how the deletion finds the reset that belongs to the absence: the reset goes and
  // its two hours return to KRA.
  z->SetKlassenVE(absence);
  plan.ZurueckVEListe().Add(std::move(z));
  TLehrerVE* frei = neu(vetyp::Freistellung, vemerkmal::Entfall, 4, eL);
  frei->SetKlassenVE(absence);
  LoescheKlassenVE(plan, absence);
  ASSERT_EQ(services.MessageBoxes().size(), 1u);
  EXPECT_EQ(services.MessageBoxes()[0].icon, mbiInformation) << "the flagged changes are told";
  // The one left is not the absence made here but one that the week already held.
  EXPECT_EQ(plan.KlassenVEListe().Count(), 1);
  EXPECT_EQ(plan.ZurueckVEListe().Count(), 0);
  EXPECT_TRUE(frei->Widerspruch);
  EXPECT_EQ(frei->GetKlassenVE(), nullptr);  // no link to the freed absence
  // KRA: 3 + 2 given back, his released lesson E not counted; SCH: 2 − 2 lessons with 5b.
  EXPECT_EQ(kra->Ausfallstunden[2], 5);
  EXPECT_EQ(sch->Ausfallstunden[2], 0);
  EXPECT_EQ(mue->Ausfallstunden[2], 0);
}

TEST_F(VertretungslisteTest, DeletingAResetGivesItsHoursBack) {
  auto z = plan.ZurueckVEListe().NewVE();
  z->Monat = 11;
  z->Stunden = 3;
  z->SetLehrer(sch);
  TZurueckVE* reset = z.get();
  plan.ZurueckVEListe().Add(std::move(z));
  // The reset carries no date here, so Monat alone picks the counter: 1 + 3 = 4 in month 11.
  sch->Ausfallstunden[11] = 1;
  ZurueckZeileLoeschen(plan, reset);
  EXPECT_EQ(sch->Ausfallstunden[11], 4);
  EXPECT_EQ(plan.ZurueckVEListe().Count(), 0);
}

}  // namespace
}  // namespace tessera::coverdesk
