// The new-plan wizard: the short-name rule, the take-over of the small sample and the pages'
// roads with their buttons.
#include "courseshell/planvorbereitung.h"

#include <unistd.h>

#include "model/covermodel/velisten.h"
#include "model/elementhilfen.h"
#include "model/plandaten.h"
#include "model/plandatenoperationen.h"
#include "model/stammdaten_klassen.h"
#include "model/stammdaten_lehrer.h"
#include "sitzung_fixture.h"

namespace tessera {

using namespace testing_sitzung;

namespace {

// The table pins the rule by example: a number of one or two digits followed by a letter goes up
// by one and keeps its width, so "05a" gives "06a". Other short names come back as they are: "5-"
// and "Q1", the three-letter ending in "10abc", and the edges "00a" and "14a". A bare "12" moves
// up to "13" while a bare "9" stays.
TEST(PlanvorbereitungKuerzel, NextSchoolYear) {
  const std::pair<const char*, const char*> cases[] = {
      {"13a", "14a"}, {"5b", "6b"}, {"8a", "9a"}, {"10b", "11b"}, {"05a", "06a"}, {"12", "13"},
      {"9", "9"},     {"EF", "EF"}, {"Q1", "Q1"}, {"10abc", "10abc"}, {"1x", "2x"}, {"5-", "5-"},
      {"00a", "00a"}, {"14a", "14a"}, {"", ""},
  };
  for (const auto& [from, to] : cases) EXPECT_EQ(NeuesKlassenKuerzel(from), to) << from;
}

// Runs a test in its own folder, which the wizard's "NeuerPlan.tsr" is expanded in.
struct OrdnerWechsel {
  // The old folder is read in the initialiser, before the body changes it; afterwards it could no
  // longer be asked for.
  explicit OrdnerWechsel(const std::string& folder) : old(std::filesystem::current_path()) {
    std::filesystem::current_path(folder);
  }
  ~OrdnerWechsel() { std::filesystem::current_path(old); }
  std::filesystem::path old;
};

class PlanvorbereitungTest : public SitzungTest {
 protected:
  // The small sample with a supervision duty, substitution records as built, and a "D" key
  // when asked.
  std::string Quelle(bool mitD) {
    // The change runs on the plan before it is written, so the file on disk already holds the duty
    // and the key.
    return WriteSample("quelle.tsr", {}, [mitD](Plan& p) {
      TLehrer* t = p.Lehrer()[0];
      // Exactly one duty goes to the first teacher; the take-over test later expects a count of 1
      // or 0 there.
      AddNeuerTermin(t->Termine, TTagPosition{1, 1, 0}, TDauer{1, 0}, nullptr, t, 0);
      if (mitD) {
        // The key is called "Bilanz" while its type is "D", so its name and its type letter can't
        // be mistaken for each other.
        TLehrerSchluessel* d = p.LehrerSchluessel().AddNew();
        d->Kuerzel = "Bilanz";
        d->Typ = TLehrerSchluessel::TypFromKuerzel("D");
      }
    });
  }
  // Walks the take-over road from page 0 to page 3.
  void Uebernehmen(TPlanvorbereitung& w, const std::string& file) {
    // Both fields are set after construction, because the constructor puts the open plan's file
    // name into Datei. The third Weiter leaves page 2 and does the loading, so Wahl has to be set
    // before this helper is called.
    w.Uebernehmen = true;
    w.Datei = file;
    w.Weiter();
    w.Weiter();
    w.Weiter();
  }
  // As a member of the derived class it is destroyed before the base class's dir, so the process
  // has left the temporary folder by the time that folder is removed.
  OrdnerWechsel ordner{dir.path()};
};

// Runs the eight combinations of key, new school year and clearing. The result is compared with a
// second, independent load of the same file, which stays unchanged as the reference.
TEST_F(PlanvorbereitungTest, TakeOverRenamesMovesUpAndClearsAsChosen) {
  for (bool mitD : {false, true})
    for (bool neuesSchuljahr : {false, true})
      for (bool loeschen : {false, true}) {
        SCOPED_TRACE(testing::Message() << mitD << neuesSchuljahr << loeschen);
        const std::string file = Quelle(mitD);
        const std::string bytes = ReadBytes(file);
        TPlandatei vorher;
        vorher.SetFileName(file);
        vorher.Load(true);
        Plan& alt = vorher.GetPlan();
        // Without substitution records in the source, the zero sum further down would prove
        // nothing.
        ASSERT_GT(alt.LehrerVEListe().Count() + alt.KlassenVEListe().Count(), 0);

        // Replaces the plan left by the round before, so no combination starts from another's
        // result.
        sitzung.NeuerPlan();
        TPlanvorbereitung w(sitzung);
        w.Wahl = {neuesSchuljahr, loeschen};
        Uebernehmen(w, file);
        EXPECT_EQ(w.Seite, 3);
        EXPECT_STREQ(w.Schritt3(), planvorbereitung::Schritt3Uebernahme);

        Plan& neu = datei.GetPlan();
        EXPECT_EQ(datei.FileName, (std::filesystem::current_path() / "NeuerPlan.tsr").string());
        EXPECT_EQ(sitzung.MRU.Items.front(), datei.FileName);
        EXPECT_TRUE(datei.Modified);
        // The source is let go and never written.
        EXPECT_EQ(datei.Stream(), nullptr);
        // Checked while the reference is still loaded: neither it nor the wizard keeps the source
        // from being opened for writing.
        EXPECT_EQ(TPlandatei::GetPlanFileAccess(file), TPlandatei::omReadWrite);
        EXPECT_EQ(ReadBytes(file), bytes);

        ASSERT_EQ(neu.Klassen().Count(), alt.Klassen().Count());
        for (int i = 0; i < neu.Klassen().Count(); ++i) {
          const TKlasse* a = alt.Klassen()[i];
          const TKlasse* n = neu.Klassen()[i];
          // For a new school year a class "5b" becomes "6b" and loses its ID, as -1 stands for
          // none. Otherwise both values are carried over.
          EXPECT_EQ(n->Kuerzel, neuesSchuljahr ? NeuesKlassenKuerzel(a->Kuerzel) : a->Kuerzel);
          EXPECT_EQ(n->ID, neuesSchuljahr ? -1 : a->ID);
        }
        // Counts can't be negative, so a sum of zero means that each of the five lists is empty,
        // whatever was chosen.
        EXPECT_EQ(neu.LehrerVEListe().Count() + neu.KlassenVEListe().Count() + neu.RaumVEListe().Count() +
                      neu.ZurueckVEListe().Count() + neu.AnrechenStunden().Count(),
                  0);
        int veranstaltungen = 0, sperrungen = 0, altSperrungen = 0;
        for (TElement* e : neu.Elementliste()) (e->IsVeranstaltung() ? veranstaltungen : sperrungen)++;
        for (TElement* e : alt.Elementliste()) altSperrungen += e->IsVeranstaltung() ? 0 : 1;
        EXPECT_EQ(sperrungen, altSperrungen);
        // Compares two truths: with clearing no lesson may be left, without it at least one must
        // be. The other elements survive in both cases.
        EXPECT_EQ(veranstaltungen == 0, loeschen);
        EXPECT_EQ(neu.Lehrer()[0]->TerminCount(), loeschen ? 0 : 1);

        int bilanzen = 0;
        for (int t = 0; t < alt.Lehrer().Count(); ++t) {
          TLehrer* a = alt.Lehrer()[t];
          TLehrer* n = neu.Lehrer()[t];
          double stunden, soll, ist;
          const bool konto = a->GetSollIst(nullptr, stunden, soll, ist);
          // The three numbers are read only for a teacher whose GetSollIst returned true. With 24
          // due and 25.5 given, the new last entry holds 1.5; a shortfall is negative.
          const bool neuerEintrag = mitD && konto;
          ASSERT_EQ(n->SollEintragCount(), a->SollEintragCount() + (neuerEintrag ? 1 : 0));
          if (!neuerEintrag) continue;
          ++bilanzen;
          const TLehrerSollEintrag* e = n->GetSollEintrag(n->SollEintragCount() - 1);
          EXPECT_EQ(e->GetTypKuerzel(), "D");
          EXPECT_EQ(e->Bemerkung, "");
          EXPECT_DOUBLE_EQ(e->Stunden, ist - soll);
        }
        if (mitD) {
          EXPECT_GT(bilanzen, 0);
        }
      }
}

TEST_F(PlanvorbereitungTest, FailedTakeOverStaysOnPage2AndKeepsThePlan) {
  const std::string good = Quelle(false);
  std::string newer = ReadBytes(good);
  // One changed byte is the only difference from the good file, and the load answers it with
  // VersionError.
  newer[11] = char(125);
  WriteBytes(dir / "neu.tsr", newer);
  struct Case {
    const char* name;
    std::string file;
    const char* pattern;
    bool loaded;  // the close question ran and the load replaced the plan
  } cases[] = {
      {"missing", dir / "fehlt.tsr", planvorbereitung::DateiExistiertNicht, false},
      {"empty name", "", planvorbereitung::DateiExistiertNicht, false},
      {"newer", dir / "neu.tsr", kursplan::VersionError, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sitzung.LoadPlanDatei(good);
    // Drops earlier messages, so the count of one below belongs to this case.
    services.Clear();
    TPlanvorbereitung w(sitzung);
    w.Seite = 2;
    w.Uebernehmen = true;
    w.Datei = c.file;
    w.Weiter();
    EXPECT_EQ(w.Seite, 2);
    ASSERT_EQ(services.MessageBoxes().size(), 1u);
    // Only the first 20 bytes of the filled-in template are compared, so the rest of the message
    // may differ.
    EXPECT_NE(services.MessageBoxes()[0].text.find(FormatTemplate(c.pattern, c.file).substr(0, 20)),
              std::string::npos)
        << services.MessageBoxes()[0].text;
    if (!c.loaded) {
      EXPECT_EQ(datei.FileName, good);
      EXPECT_FALSE(GetPlanEmpty(datei));
    }
    EXPECT_NE(datei.FileName, (std::filesystem::current_path() / "NeuerPlan.tsr").string());
  }
}

TEST_F(PlanvorbereitungTest, CancelledCloseQuestionStopsBothRoads) {
  const std::string file = Quelle(false);
  sitzung.LoadPlanDatei(file);
  // The plan must count as changed, or there would be no close question to cancel.
  datei.SetModified();
  for (bool uebernehmen : {false, true}) {
    services.AnswerButton(idCancel);
    TPlanvorbereitung w(sitzung);
    EXPECT_EQ(w.Datei, file);
    w.Uebernehmen = uebernehmen;
    // Each road asks at the step that replaces the plan: page 2 for the take-over, page 0 for the
    // empty plan.
    w.Seite = uebernehmen ? 2 : 0;
    w.Weiter();
    EXPECT_EQ(w.Seite, uebernehmen ? 2 : 0);
    EXPECT_EQ(datei.FileName, file);
    EXPECT_TRUE(datei.Modified);
  }
}

TEST_F(PlanvorbereitungTest, EmptyPlanRoadAndButtons) {
  sitzung.LoadPlanDatei(Quelle(false));
  TPlanvorbereitung w(sitzung);
  EXPECT_FALSE(w.ZurueckEnabled());
  EXPECT_TRUE(w.WeiterEnabled());
  EXPECT_FALSE(w.DateiEnabled());
  w.Uebernehmen = true;
  w.Datei.clear();
  EXPECT_TRUE(w.DateiEnabled());
  EXPECT_FALSE(w.WeiterEnabled());
  w.Uebernehmen = false;
  w.Weiter();
  EXPECT_EQ(w.Seite, 3);
  EXPECT_TRUE(GetPlanEmpty(datei));
  EXPECT_EQ(datei.FileName, (std::filesystem::current_path() / "NeuerPlan.tsr").string());
  // Unlike a taken-over plan, an empty one counts as unchanged.
  EXPECT_FALSE(datei.Modified);
  EXPECT_STREQ(w.Schritt3(), planvorbereitung::Schritt3Leer);
  EXPECT_TRUE(w.IstLetzteSeite());
  // The empty road skipped pages 1 and 2 on the way forward and skips them going back.
  w.Zurueck();
  EXPECT_EQ(w.Seite, 0);
  w.Seite = 3;
  int gezeigt = 0;
  w.ZeigeStammdaten = [&] { ++gezeigt; };
  // On the last page Weiter returns true and calls ZeigeStammdaten once.
  EXPECT_TRUE(w.Weiter());
  EXPECT_EQ(gezeigt, 1);

  // The take-over road goes back through its pages.
  TPlanvorbereitung u(sitzung);
  u.Uebernehmen = true;
  u.Seite = 3;
  // The second 0 shows that going back from the first page stays there.
  for (int seite : {2, 1, 0, 0}) {
    u.Zurueck();
    EXPECT_EQ(u.Seite, seite);
  }
}

TEST_F(PlanvorbereitungTest, NewPlanNameSavesThroughSaveAsAndSkipsAutosave) {
  const std::string file = Quelle(false);
  const std::string bytes = ReadBytes(file);
  sitzung.LoadPlanDatei(file);
  TPlanvorbereitung w(sitzung);
  Uebernehmen(w, file);
  options.AutoSicherung = true;
  // The plan is modified and autosave is on, yet nothing is saved while the plan still has its
  // provisional name.
  EXPECT_EQ(sitzung.TimerTimer(), TAutosave::Nichts);
  // A "NeuerPlan.tsr" lying in the folder is not written over unasked.
  WriteBytes(datei.FileName, "alt");
  // An empty answer stands for a cancelled dialog: saving fails and the file in the folder keeps
  // its bytes.
  host.saveNames.push_back(std::nullopt);
  EXPECT_FALSE(sitzung.Speichern());
  EXPECT_EQ(ReadBytes(datei.FileName), "alt");
  const std::string ziel = dir / "neu2027.tsr";
  host.saveNames.push_back(ziel);
  EXPECT_TRUE(sitzung.Speichern());
  EXPECT_EQ(datei.FileName, ziel);
  // From then on it is a plan like any other.
  host.calls.clear();
  EXPECT_TRUE(sitzung.Speichern());
  EXPECT_FALSE(host.called("SaveDialog"));
  EXPECT_EQ(ReadBytes(file), bytes);
}

}  // namespace
}  // namespace tessera
