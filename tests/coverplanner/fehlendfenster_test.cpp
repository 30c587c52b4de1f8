// The absences window's model: the parts a changed period gives up, the default period, the
// command states, the dialogs' checks and numbering, and entering, changing and deleting the
// absences of teachers, classes and rooms with their change records and hour accounts.
#include <gtest/gtest.h>

#include <random>

#include "coverplanner/fehlendfenster.h"
#include "coverplanner/stundenkontendialoge.h"
#include "erstellung_fixture.h"
#include "gridcontrols/xplanner_core.h"
#include "model/voptionen.h"
#include "model/covermodel/stundenkonten.h"
#include "samples/sampleplans.h"

namespace tessera::coverdesk {

namespace {

using testing_erstellung::Woche;

TDateTime fwTag(int month, int day) { return zeitlib::EncodeDate(2026, month, day); }

std::string fwText(const std::vector<TVEZeitraum>& teile) {
  std::string out;
  for (const TVEZeitraum& z : teile) {
    int y, m, d, y2, m2, d2;
    zeitlib::DecodeDate(z.VonDatum, y, m, d);
    zeitlib::DecodeDate(z.BisDatum, y2, m2, d2);
    out += (out.empty() ? "" : " ") + std::to_string(d) + "/" + std::to_string(z.VonPosition) +
           "-" + std::to_string(d2) + "/" + std::to_string(z.BisPosition);
  }
  return out;
}

TEST(WegfallendeZeitraeume, AreTheOldRangeLessTheNew) {
  TEigenschaft e;
  e.StdProTag = 6;
  e.EinheitenProStd = 1;
  struct Fall {
    const char* Name;
    int AltVon, AltVonPos, AltBis, AltBisPos, NeuVon, NeuVonPos, NeuBis, NeuBisPos;
    const char* Teile;  // day/period-day/period in February 2026
  };
  const Fall faelle[] = {
      {"new after the old start", 2, 1, 6, 6, 5, 1, 6, 6, "2/1-4/6"},
      {"new before the old end", 2, 1, 6, 6, 2, 1, 4, 6, "5/1-6/6"},
      {"inside", 2, 1, 6, 6, 3, 3, 5, 2, "2/1-3/2 5/3-6/6"},
      {"covering", 2, 1, 6, 6, 1, 1, 7, 6, ""},
      {"disjoint later", 2, 1, 3, 6, 9, 1, 10, 6, "2/1-3/6"},
      {"disjoint earlier", 9, 1, 10, 6, 2, 1, 3, 6, "9/1-10/6"},
      // Moved from Mon-Tue to Thu-Fri: Wednesday is not the old absence's.
      {"moved", 2, 1, 3, 6, 5, 1, 6, 6, "2/1-3/6"},
      {"one day", 2, 1, 2, 6, 2, 3, 2, 4, "2/1-2/2 2/5-2/6"},
      {"first period", 2, 1, 2, 6, 2, 2, 2, 6, "2/1-2/1"},
      {"last period", 2, 1, 2, 6, 2, 1, 2, 5, "2/6-2/6"},
      // The periods before the new start on its own day are no longer covered.
      {"new start later in a day", 2, 1, 6, 6, 4, 3, 6, 6, "2/1-4/2"},
      {"new end earlier in a day", 2, 1, 6, 6, 2, 1, 4, 3, "4/4-6/6"},
      {"period 0 is the whole day", 2, 0, 6, 0, 2, 1, 6, 6, ""},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.Name);
    const TVEZeitraum alt{fwTag(2, f.AltVon), f.AltVonPos, fwTag(2, f.AltBis), f.AltBisPos};
    const TVEZeitraum neu{fwTag(2, f.NeuVon), f.NeuVonPos, fwTag(2, f.NeuBis), f.NeuBisPos};
    EXPECT_EQ(fwText(BerechneWegfallendeZeitraeume(e, alt, neu)), f.Teile);
  }
}

TEST(WegfallendeZeitraeume, DefaultPeriodOfANewRecord) {
  TEigenschaft e;
  e.StdProTag = 4;
  e.EinheitenProStd = 2;
  // Three selected days run from the first to the last unit of the last day.
  EXPECT_EQ(fwText({DefaultZeitraum(e, fwTag(2, 3), fwTag(2, 5), fwTag(2, 9), 4)}), "3/1-5/8");
  // One day: the grid cell's day from its row on.
  EXPECT_EQ(fwText({DefaultZeitraum(e, fwTag(2, 3), fwTag(2, 3), fwTag(2, 4), 2)}), "4/3-4/8");
}

// The hand-made week with KRA's lessons Monday 4, Tuesday 1 and Thursday and Friday 2, and
// the window's model on the teachers' page; the dialogs answer through `edit`.
struct FehlendWoche : Woche {
  TFehlendModell m{plan};
  std::function<void(TFehlzeitForm&)> edit;
  int dialoge = 0;
  TTermin *kraDo = lesson({k5a}, kra, r3, 4, 2, ma), *kraFr = lesson({k5a}, kra, r3, 5, 2, ma);
  TTermin *kraMo5 = lesson({k5a}, kra, r3, 1, 5, ma), *kraMo6 = lesson({k5a}, kra, r3, 1, 6, ma);

  FehlendWoche() {
    m.Fragen.Zeitraum = [this](TFehlzeitForm& f) {
      ++dialoge;
      if (edit) edit(f);
      return f.Ok();
    };
    m.Fragen.Verrechnen = [this](TKlasse* k, TKlassenVE* a) {
      TVerrechnenForm::Fuer(plan, k, a).Ok();
      return true;
    };
    m.Item = kra;
  }
  // A cover of KRA's lesson by FRE.
  TLehrerVE* vertretung(TTermin* t, TDateTime d) {
    auto r = records.NewVE();
    r->Typ = vetyp::Lehrer;
    r->Merkmal = vemerkmal::Vertretung;
    r->Datum = d;
    r->Position = t->Position;
    r->SetTermin(t);
    r->SetVLehrer(fre);
    return records.Add(std::move(r));
  }
  // The cell of the date (a weekday of the fixture's weeks) and unit.
  void zelle(TDateTime d, int unit) {
    m.Datum = d;
    m.WocheVonDatum();
    m.Spalte = zeitlib::GetWochentagNr(d) - 1;
    m.Zeile = unit - 1;
    m.AuswahlVon = m.AuswahlBis = d;
  }
  int boxes(const char* text) const {
    int n = 0;
    for (const MessageBoxRequest& b : services.MessageBoxes()) n += b.text == text;
    return n;
  }
};

TEST(FehlendModell, EnteringTakesTheSelectionOrTheCellAndTheDialogsValues) {
  FehlendWoche w;
  // Three days selected in the planner.
  w.zelle(fwTag(2, 10), 1);
  w.m.AuswahlVon = fwTag(2, 10);
  w.m.AuswahlBis = fwTag(2, 12);
  ASSERT_TRUE(w.m.ZeitraumEintragen());
  ASSERT_EQ(w.kra->Fehlzeiten.Count(), 1);
  TFehlzeit* f = w.kra->Fehlzeiten[0];
  EXPECT_EQ(fwText({{f->VonDatum, f->VonPosition, f->BisDatum, f->BisPosition}}), "10/1-12/6");
  // One grid cell in period 3 of a day.
  w.zelle(fwTag(2, 18), 3);
  ASSERT_TRUE(w.m.ZeitraumEintragen());
  f = w.kra->Fehlzeiten[1];
  EXPECT_EQ(fwText({{f->VonDatum, f->VonPosition, f->BisDatum, f->BisPosition}}), "18/3-18/6");
  EXPECT_EQ(w.m.AuswahlVon, fwTag(2, 18)) << "the planner selects the period";
  // Cancelled: nothing is recorded.
  w.zelle(fwTag(2, 19), 1);
  w.m.Fragen.Zeitraum = [](TFehlzeitForm&) { return false; };
  EXPECT_FALSE(w.m.ZeitraumEintragen());
  EXPECT_EQ(w.kra->Fehlzeiten.Count(), 2);
}

TEST(FehlendModell, CommandStatesFollowItemAndRecord) {
  FehlendWoche w;
  w.m.Item = nullptr;
  TZeitraumBefehle b = w.m.UpdateZeitraumBefehle();
  EXPECT_FALSE(b.PlanAnzeigen || b.Eintragen || b.Aendern || b.Loeschen || b.Anrechenstunde);
  w.m.Item = w.kra;
  w.zelle(fwTag(2, 10), 2);
  b = w.m.UpdateZeitraumBefehle();
  EXPECT_TRUE(b.PlanAnzeigen && b.Eintragen && b.Anrechenstunde);
  EXPECT_FALSE(b.Aendern || b.Loeschen);
  ASSERT_TRUE(w.m.ZeitraumEintragen());
  b = w.m.UpdateZeitraumBefehle();
  EXPECT_TRUE(b.Aendern && b.Loeschen);
  EXPECT_FALSE(b.Eintragen);
  EXPECT_FALSE(w.m.ZeitraumEintragen()) << "no second record on the cell";
  // The rooms page offers no credit hours.
  w.m.Seite = TFehlendSeite::Raeume;
  w.m.Item = w.r1;
  b = w.m.UpdateZeitraumBefehle();
  EXPECT_TRUE(b.Eintragen && !b.Anrechenstunde);
}

TEST(FehlendModell, ShorteningATeacherAbsenceClearsTheRecordsItGivesUp) {
  FehlendWoche w;
  TFehlzeit* f = w.kra->Fehlzeiten.Add();
  f->VonDatum = fwTag(2, 9);
  f->BisDatum = fwTag(2, 13);
  f->VonPosition = 1;
  f->BisPosition = 6;
  TLehrerVE* montag = w.vertretung(w.k, fwTag(2, 9));
  w.vertretung(w.kraDo, fwTag(2, 12));
  w.vertretung(w.kraFr, fwTag(2, 13));
  const int vorher = w.records.Count();
  w.zelle(fwTag(2, 9), 1);
  w.edit = [](TFehlzeitForm& form) { form.BisDatum = fwTag(2, 11); };
  ASSERT_TRUE(w.m.ZeitraumAendern());
  EXPECT_EQ(w.records.Count(), vorher - 2);
  EXPECT_GE(w.records.IndexOf(montag), 0);
  EXPECT_EQ(w.boxes(TextElementeEntfernt), 1) << "one box for both parts";
  EXPECT_EQ(f->BisDatum, fwTag(2, 11));

  // Within one day from period 6 to period 4: periods 5 and 6 lose their records.
  w.services.Clear();
  TLehrerVE* p5 = w.vertretung(w.kraMo5, fwTag(2, 9));
  TLehrerVE* p6 = w.vertretung(w.kraMo6, fwTag(2, 9));
  f->BisDatum = fwTag(2, 9);
  w.edit = [](TFehlzeitForm& form) { form.Bis = 4; };
  ASSERT_TRUE(w.m.ZeitraumAendern());
  EXPECT_LT(w.records.IndexOf(p5), 0);
  EXPECT_LT(w.records.IndexOf(p6), 0);
  EXPECT_GE(w.records.IndexOf(montag), 0);
  EXPECT_EQ(w.boxes(TextElementeEntfernt), 1);
}

TEST(FehlendModell, ChangingACountedAbsenceHoldsTheNewPeriodOnce) {
  FehlendWoche w;
  w.m.Verrechnen = true;
  w.zelle(fwTag(2, 16), 1);  // Monday: KRA's periods 4, 5, 6
  ASSERT_TRUE(w.m.ZeitraumEintragen());
  EXPECT_EQ(w.kra->Ausfallstunden[2], 3);
  w.edit = [](TFehlzeitForm& form) { form.BisDatum = fwTag(2, 17); };  // and Tuesday's 1
  ASSERT_TRUE(w.m.ZeitraumAendern());
  EXPECT_EQ(w.kra->Ausfallstunden[2], 4);
  ASSERT_TRUE(w.m.ZeitraumLoeschen());
  EXPECT_EQ(w.kra->Ausfallstunden[2], 0);
  EXPECT_EQ(w.kra->Fehlzeiten.Count(), 0);
}

TEST(FehlendModell, NewAbsenceFlagsTheTeachersCoversAsContradictions) {
  FehlendWoche w;
  // FRE covers KRA on Thursday; FRE falls ill that day.
  TLehrerVE* r = w.vertretung(w.kraDo, fwTag(2, 12));
  w.m.Item = w.fre;
  w.zelle(fwTag(2, 12), 1);
  ASSERT_TRUE(w.m.ZeitraumEintragen());
  EXPECT_TRUE(r->Widerspruch);
  EXPECT_EQ(w.boxes(TextWiderspruecheMarkiert), 1);
}

TEST(FehlendModell, ClassAbsenceIsRecordedOnlyWhenItsAccountingIsConfirmed) {
  FehlendWoche w;
  w.m.Seite = TFehlendSeite::Klassen;
  w.m.Item = w.k5a;
  w.zelle(fwTag(2, 16), 1);
  const int vorher = w.plan.KlassenVEListe().Count();
  w.m.Fragen.Verrechnen = [](TKlasse*, TKlassenVE*) { return false; };
  EXPECT_FALSE(w.m.ZeitraumEintragen());
  EXPECT_EQ(w.plan.KlassenVEListe().Count(), vorher);
  EXPECT_EQ(w.kra->Ausfallstunden[2], 0);
  // Confirmed, it removes the class's covers in its period and books the missed lessons.
  TLehrerVE* r = w.vertretung(w.k, fwTag(2, 16));
  w.m.Fragen.Verrechnen = [&w](TKlasse* k, TKlassenVE* a) {
    TVerrechnenForm::Fuer(w.plan, k, a).Ok();
    return true;
  };
  ASSERT_TRUE(w.m.ZeitraumEintragen());
  EXPECT_EQ(w.plan.KlassenVEListe().Count(), vorher + 1);
  EXPECT_LT(w.records.IndexOf(r), 0);
  EXPECT_EQ(w.boxes(TextElementeEntfernt), 1);
  EXPECT_EQ(w.kra->Ausfallstunden[2], 3);
  // Changed to the Tuesday too: the account follows; deleted: back to nothing.
  w.edit = [](TFehlzeitForm& form) { form.BisDatum = fwTag(2, 17); };
  ASSERT_TRUE(w.m.ZeitraumAendern());
  EXPECT_EQ(w.kra->Ausfallstunden[2], 4);
  ASSERT_TRUE(w.m.ZeitraumLoeschen());
  EXPECT_EQ(w.kra->Ausfallstunden[2], 0);
  EXPECT_EQ(w.plan.KlassenVEListe().Count(), vorher);
}

TEST(FehlzeitForm, TimeAndOverlapChecksKeepTheDialogOpen) {
  FehlendWoche w;
  TFehlzeit* other = w.kra->Fehlzeiten.Add();
  other->VonDatum = other->BisDatum = fwTag(2, 20);
  other->VonPosition = 2;
  other->BisPosition = 3;
  TFehlzeit neu(w.plan.Net());
  neu.VonDatum = neu.BisDatum = fwTag(2, 19);
  TFehlzeitForm f = TFehlzeitForm::FuerLehrer(w.plan, w.kra, neu, nullptr);
  EXPECT_EQ(f.Caption(), "KRA - Zeitraum neu eintragen");
  f.Von = 4;
  f.Bis = 3;
  EXPECT_FALSE(f.Ok());
  EXPECT_EQ(w.boxes(TextZeitfehler), 1);
  f.Von = 3;
  EXPECT_TRUE(f.Ok());
  // One shared period with the other absence is refused.
  f.BisDatum = fwTag(2, 20);
  f.Bis = 2;
  EXPECT_FALSE(f.Ok());
  EXPECT_EQ(w.boxes(TextUeberschneidung), 1);
  ASSERT_FALSE(w.services.MessageBoxes().empty());
  EXPECT_EQ(w.services.MessageBoxes().back().caption, "Fehler");
  // The absence being changed may cover its own former range.
  TFehlzeitForm g = TFehlzeitForm::FuerLehrer(w.plan, w.kra, *other, other);
  EXPECT_EQ(g.Caption(), "KRA - Zeitraum ändern");
  g.VonDatum = fwTag(2, 19);
  g.Bis = 6;
  EXPECT_TRUE(g.Ok());
}

TEST(FehlzeitForm, DisplayNumberingAndTheStartBeforeThePlan) {
  FehlendWoche w;
  for (int erste : {0, 1}) {
    SCOPED_TRACE(erste);
    w.e.Stundenbeginn = erste;
    TFehlzeit a(w.plan.Net());
    a.VonDatum = a.BisDatum = fwTag(2, 10);
    TFehlzeitForm f = TFehlzeitForm::FuerLehrer(w.plan, w.kra, a, nullptr);
    EXPECT_EQ(f.Minimum, erste);
    EXPECT_EQ(f.Maximum, erste + 5);
    EXPECT_EQ(f.Von, erste) << "period 0 shows as the first";
    EXPECT_EQ(f.Bis, erste + 5);
    f.Von = erste;
    f.Bis = erste + 2;
    f.Anwenden(a);
    EXPECT_EQ(a.VonPosition, 1);
    EXPECT_EQ(a.BisPosition, 3);
  }
  // Before the plan's start: today for a new period, the stored date for a change.
  TFehlzeit lang(w.plan.Net());
  lang.VonDatum = fwTag(1, 5);
  lang.BisDatum = fwTag(2, 27);
  EXPECT_EQ(TFehlzeitForm::FuerLehrer(w.plan, w.kra, lang, nullptr).VonDatum, fwTag(2, 2));
  EXPECT_EQ(TFehlzeitForm::FuerLehrer(w.plan, w.kra, lang, &lang).VonDatum, fwTag(1, 5));
  // An end before the start shows as the start.
  lang.BisDatum = fwTag(1, 1);
  EXPECT_EQ(TFehlzeitForm::FuerLehrer(w.plan, w.kra, lang, &lang).BisDatum, fwTag(1, 5));
}

TEST(FehlendModell, RoomAbsenceDeleteClearsTheRoomsChanges) {
  FehlendWoche w;
  w.m.Seite = TFehlendSeite::Raeume;
  w.m.Item = w.r3;
  w.m.RaumInfo = "Wasserschaden";
  w.zelle(fwTag(2, 16), 1);
  ASSERT_TRUE(w.m.ZeitraumEintragen());
  TRaumVE* a = w.m.RaumRecord();
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->Info, "Wasserschaden");
  TLehrerVE* r = w.vertretung(w.k, fwTag(2, 16));
  w.zelle(fwTag(2, 16), 4);
  ASSERT_TRUE(w.m.ZeitraumLoeschen());
  EXPECT_LT(w.records.IndexOf(r), 0);
  EXPECT_EQ(w.m.RaumRecord(), nullptr);
  EXPECT_EQ(w.boxes(TextElementeEntfernt), 1);
}

TEST(FehlendModell, PlannerBarsAreCutToTheShownDays) {
  FehlendWoche w;
  TFehlzeit* weit = w.kra->Fehlzeiten.Add();
  weit->VonDatum = zeitlib::EncodeDate(1900, 1, 1);
  weit->BisDatum = zeitlib::EncodeDate(9000, 1, 1);
  TFehlzeit* spaeter = w.fre->Fehlzeiten.Add();
  spaeter->VonDatum = spaeter->BisDatum = fwTag(6, 1);
  XPlannerCore p;
  p.SetStartDate(w.mo);
  p.SetStopDate(w.mo + 13);
  p.SetRowCount(w.plan.Lehrer().Count());
  FillPlaner(p, w.plan, TFehlendSeite::Lehrer);
  ASSERT_EQ(p.Elements().Count(), 2) << "MUE's day and KRA's endless absence";
  EXPECT_EQ(p.Elements()[0].Row(), 0);
  EXPECT_EQ(p.Elements()[1].Row(), 1);
  EXPECT_EQ(p.Elements()[1].StartDate(), w.mo);
  EXPECT_EQ(p.Elements()[1].StopDate(), w.mo + 13);
  // The classes' page: 6b's Monday in the class colour.
  FillPlaner(p, w.plan, TFehlendSeite::Klassen);
  ASSERT_EQ(p.Elements().Count(), 1);
  EXPECT_EQ(p.Elements()[0].Row(), 3);
  EXPECT_EQ(p.Elements()[0].Color(), w.plan.VOptionen().KlassenFarbe);
}

TEST(FehlendModell, PlannerDaysShareTheWidthButNeverGetNarrowerThanTheMinimum) {
  struct Case {
    int breite, tage, expected;
  };
  const Case cases[] = {
      {494, 15, 32},  // the 14 days after today at the window's default size
      {300, 15, 24},  // a narrow page: the minimum, the planner scrolls
      {1500, 15, 100},
      {494, 0, 24},   // no days
      {0, 15, 24},
  };
  for (const auto& c : cases)
    EXPECT_EQ(PlanerTagesbreite(c.breite, c.tage, 24), c.expected) << c.breite << "/" << c.tage;
}

// Every teacher's accounts and the record counts, to compare before and after.
std::string fwStand(Plan& plan) {
  std::string s;
  for (TLehrer* t : plan.Lehrer()) {
    s += t->Kuerzel + ":" + std::to_string(t->Fehlzeiten.Count());
    for (size_t m = 1; m <= 12; ++m)
      s += "," + std::to_string(t->Ausfallstunden[m]) + "/" + std::to_string(t->Vertretungsstunden[m]);
    s += ";";
  }
  return s + std::to_string(plan.LehrerVEListe().Count()) + " " +
         std::to_string(plan.KlassenVEListe().Count()) + " " +
         std::to_string(plan.RaumVEListe().Count()) + " " +
         std::to_string(plan.ZurueckVEListe().Count());
}

TEST(FehlendModell, SeededEnterChangeDeleteLeavesTheSamplePlanAsItWas) {
  std::unique_ptr<Plan> plan = samples::MakeSmallPlan();
  ScriptedUserServices services;
  UserServices* old = InstallUserServices(&services);
  zeitlib::SetUhr(zeitlib::EncodeDate(2026, 10, 5) + 0.3);
  const std::string anfang = fwStand(*plan);
  std::mt19937 random(4217);
  TFehlendModell m(*plan);
  TVEZeitraum neu;
  m.Fragen.Zeitraum = [&](TFehlzeitForm& f) {
    if (!f.Neu) {
      f.VonDatum = neu.VonDatum;
      f.BisDatum = neu.BisDatum;
      f.Von = f.Anzeige(neu.VonPosition);
      f.Bis = f.Anzeige(neu.BisPosition);
    }
    return f.Ok();
  };
  m.Fragen.Verrechnen = [&](TKlasse* k, TKlassenVE* a) {
    TVerrechnenForm v = TVerrechnenForm::Fuer(*plan, k, a);
    for (size_t row = 0; row < v.Lehrer.size(); ++row)
      if (v.ZuruecksetzenFrei(int(row), v.EndMonat)) {
        TZuruecksetzenForm r = v.ResetForm(int(row), v.EndMonat);
        r.SetStunden(1);
        v.Zuruecksetzen(int(row), r);
        break;
      }
    v.Ok();
    return true;
  };
  const int u = zeitlib::EinheitenProTag(plan->Eigenschaft());
  auto tag = [&](int from, int span) {
    return zeitlib::EncodeDate(2026, 10, 5) + from + int(random() % unsigned(span));
  };
  for (int round = 0; round < 12; ++round) {
    SCOPED_TRACE(round);
    m.Seite = TFehlendSeite(round % 3);
    if (m.Seite == TFehlendSeite::Lehrer)
      m.Item = plan->Lehrer()[int(random() % unsigned(plan->Lehrer().Count()))];
    else if (m.Seite == TFehlendSeite::Klassen)
      m.Item = plan->Klassen()[int(random() % unsigned(plan->Klassen().Count()))];
    else
      m.Item = plan->Raeume()[int(random() % unsigned(plan->Raeume().Count()))];
    m.Verrechnen = true;
    const TDateTime von = tag(0, 20);
    m.AuswahlVon = von;
    m.AuswahlBis = von + int(random() % 3u);
    m.Datum = von;
    m.WocheVonDatum();
    m.Spalte = int(von - zeitlib::GetWochenbeginn(plan->Eigenschaft(), von));
    m.Zeile = int(random() % unsigned(u));
    ASSERT_TRUE(m.ZeitraumEintragen());
    ASSERT_TRUE(m.HasRecord());
    neu = {von + int(random() % 3u) - 1, 1 + int(random() % unsigned(u)), 0, u};
    neu.BisDatum = neu.VonDatum + int(random() % 4u);
    // A class's reset needs its hours to stay within the changed period.
    if (m.Seite == TFehlendSeite::Klassen) neu = {von - 1, 1, m.AuswahlBis + 2, u};
    ASSERT_TRUE(m.ZeitraumAendern());
    m.Datum = neu.VonDatum;
    m.WocheVonDatum();
    m.Spalte = int(neu.VonDatum - zeitlib::GetWochenbeginn(plan->Eigenschaft(), neu.VonDatum));
    m.Zeile = neu.VonPosition - 1;
    ASSERT_TRUE(m.ZeitraumLoeschen());
    EXPECT_EQ(fwStand(*plan), anfang);
  }
  zeitlib::ResetUhr();
  InstallUserServices(old);
}

}  // namespace

}  // namespace tessera::coverdesk
