/*
 * Drives the commands of a substitution plan against a small school week and checks what they
 * write, ask and report. A command takes a focus, built by fokus, and the ones that move or swap
 * also take a mark, which markiere sets beforehand. Results are compared through liste(), which
 * renders the records as one string, through the questions collected in gefragt and through the
 * message boxes. Mark, records and collected questions live in the fixture, so the steps inside
 * one test build on each other and their order matters. The extra-lesson tests go through a form
 * instead, which is filled for a slot or a record and then applied.
 */
#include "coverplanner/vertretungsplan.h"

#include <gtest/gtest.h>

#include "coverplanner/zusatzunterricht.h"
#include "model/covermodel/verfuegbarkeit.h"
#include "model/fehlzeiten.h"
#include "model/schluessel.h"
#include "tests/coverplanner/aenderungen_woche.h"

namespace tessera::coverdesk {
namespace {

using testing_aenderungen::AenderungenWoche;

class VertretungsplanTest : public ::testing::Test, public AenderungenWoche {
 protected:
  // Shared by markiere and the commands. A completed move or swap empties it, while a refused or
  // cancelled one leaves it for another try.
  TMarkierung m;
  // Sets the mark through Markieren itself, so the tests start from the state the real command
  // leaves. A null lesson marks a free slot; with day left at 0 the slot falls on Monday,
  // 02.02.2026.
  void markiere(TPlanStammdatum* element, int32_t pos, TTermin* t, TDateTime day = 0) {
    Markieren(fokus(element, pos, t, day), m);
  }
  std::vector<std::string> boxen() const {
    std::vector<std::string> out;
    for (const MessageBoxRequest& box : services.MessageBoxes()) out.push_back(box.text);
    return out;
  }
};

TEST_F(VertretungsplanTest, EnabledCommandsFollowTheStatusOfBothLessons) {
  struct Fall {
    // 0 is an untouched lesson, 1 one whose teacher is absent, 2 one with a teacher cover and 3
    // one with a room cover; setze below produces each of them.
    int s, mStatus;
    // The first flag is expected of moving and of swapping teacher and room alike. Resetting
    // depends on the focused lesson alone, so {0, 2} does not offer it although the marked lesson
    // has a record.
    bool verschieben, zuruecksetzen;
  };
  // S of the focused lesson C (KRA), M of the marked lesson B (MUE).
  const Fall faelle[] = {{0, 0, true, false},  {0, 1, true, false},  {0, 2, false, false},
                         {0, 3, false, false}, {1, 0, false, false}, {2, 0, false, true},
                         {3, 0, false, true}};
  for (const Fall& x : faelle) {
    // A week of its own for each row keeps absences and records from leaking into the next one.
    AenderungenWoche w;
    TMarkierung mark;
    Markieren(w.fokus(w.k5a, 2, w.b), mark);
    // Whatever records and absences the week comes with are removed, so that both lessons start at
    // status 0.
    w.records.FreeAll();
    for (TLehrer* t : w.plan.Lehrer()) t->Fehlzeiten.Clear();
    // The statuses are set after the mark, as a later absence or cover would.
    auto setze = [&](TTermin* t, int s) {
      if (s == 1) {
        // The two lessons have different teachers, so an absence given for one leaves the status
        // of the other alone.
        TFehlzeit* fz = t->GetLehrer()->Fehlzeiten.Add();
        fz->VonDatum = w.mo;
        fz->BisDatum = w.mo;
      } else if (s >= 2) {
        auto r = w.records.NewVE();
        r->SetTermin(t);
        r->Datum = w.mo;
        r->Position = t->Position;
        r->Typ = s == 2 ? vetyp::Lehrer : vetyp::Raum;
        r->Merkmal = s == 2 ? vemerkmal::Vertretung : vemerkmal::Raumvertretung;
        // The record is handed over to the list here, so its fields have to be complete before; r
        // is not used afterwards.
        w.records.Add(std::move(r));
      }
    };
    setze(w.c, x.s);
    setze(w.b, x.mStatus);
    // Confirms that the setup really gives the intended statuses. Without that the expectations
    // below would say nothing about the row.
    ASSERT_EQ(GetTerminStatus(w.c, 3, w.mo), x.s);
    ASSERT_EQ(GetTerminStatus(w.b, 2, w.mo), x.mStatus);
    const TPlanAktionen a = PlanAktionen(w.fokus(w.k5a, 3, w.c), mark);
    SCOPED_TRACE(testing::Message() << "S " << x.s << " M " << x.mStatus);
    EXPECT_EQ(a.Verschieben, x.verschieben);
    EXPECT_EQ(a.LehrerRaumVertauschen, x.verschieben);
    EXPECT_EQ(a.Zuruecksetzen, x.zuruecksetzen);
    EXPECT_TRUE(a.Freistellen);
    EXPECT_TRUE(a.Markieren);
  }
}

TEST_F(VertretungsplanTest, CommandsNeedAWeekAMarkOfTheShownElementAndNoBlock) {
  EXPECT_FALSE(PlanAktionen(fokus(k5a, 1, a), m).Verschieben);  // no mark
  markiere(k5a, 6, nullptr);
  TPlanFokus x = fokus(k5a, 1, a);
  EXPECT_TRUE(PlanAktionen(x, m).Verschieben);
  // Another element's plan may swap teachers and rooms with the mark, not move onto it.
  TPlanAktionen other = PlanAktionen(fokus(mue, 1, a), m);
  EXPECT_FALSE(other.Verschieben);
  EXPECT_TRUE(other.LehrerRaumVertauschen);
  x.Aenderungssymbol = true;
  EXPECT_FALSE(PlanAktionen(x, m).Markieren);
  x.Woche = 0;
  EXPECT_FALSE(PlanAktionen(fokus(k5a, 1, a), m).Zuruecksetzen);
  // The change symbol alone already forbids marking, so it is switched off again to leave week 0
  // as the reason for the next two refusals.
  x.Aenderungssymbol = false;
  EXPECT_FALSE(PlanAktionen(x, m).Markieren);
  EXPECT_FALSE(PlanAktionen(x, m).Verschieben);
  // The marked slot itself.
  EXPECT_FALSE(PlanAktionen(fokus(k5a, 6, nullptr), m).Verschieben);
  markiere(k5a, 1, a);
  EXPECT_FALSE(PlanAktionen(fokus(k5a, 1, a), m).Verschieben);
  // A lesson of a block is neither moved nor swapped.
  TBlock* blk = plan.Blockliste().AddNew(k5a, 0);
  // The cast is unchecked and relies on the element of this lesson being a TVeranstaltung.
  blk->AddVeranstaltung(static_cast<TVeranstaltung*>(c->GetElement()));
  // The same free slot accepted a move of lesson A above, which leaves the block as the reason for
  // refusing this one.
  markiere(k5a, 6, nullptr);
  EXPECT_FALSE(PlanAktionen(fokus(k5a, 3, c), m).Verschieben);
  EXPECT_FALSE(PlanAktionen(fokus(k5a, 3, c), m).LehrerRaumVertauschen);
}

TEST_F(VertretungsplanTest, AMoveToAFreeSlotWritesOneMovedRecord) {
  markiere(k5a, 6, nullptr);
  EXPECT_EQ(m.MarkTermin, nullptr);
  ASSERT_TRUE(Verschieben(plan, fokus(k5a, 1, a), m, fragen));
  ASSERT_EQ(gefragt.size(), 1u);
  EXPECT_EQ(gefragt[0], "verschieben 5a, 02.02.2026, Montag, 1 / 5a, 02.02.2026, Montag, 6");
  // One record takes the lesson from period 1 to period 6. The teacher and room fields are empty
  // because neither changes, and the field that holds P in a swap is a dash.
  EXPECT_EQ(liste(), "0/3/DeMUE@02.02.1>02.02.6///-/-/anstatt Mo 1 [02.02.];");
  EXPECT_EQ(m.MarkDatum, 0.0);
  EXPECT_EQ(m.MarkElement, nullptr);
  // The lesson now stands at the marked slot: MUE is busy there, and free at its old slot.
  std::vector<TTermin*> list;
  TVerfuegbarkeit out;
  EXPECT_TRUE(GetVerfuegbarkeitAmDatum(mue, 6, nullptr, false, mo, list, out));
}

TEST_F(VertretungsplanTest, SwapsWriteTwoPartnersWithTeacherAndRoomOnlyWhereTheyDiffer) {
  struct Fall {
    int32_t Auf;
    TTermin* Lesson;
    const char* Frage;
    // Both records in one string. With C, A goes 1>3 and takes KRA and R2, while C goes 3>1 and
    // takes MUE and R1; with B those fields stay empty.
    const char* Liste;
  };
  // B has A's teacher and room, C has others.
  const Fall faelle[] = {
      {2, b, "vertauschen 5a, 02.02.2026, Montag, 1 / 5a, 02.02.2026, Montag, 2",
       "0/11/DeMUE@02.02.1>02.02.2///P/-/getauscht mit Mo 2 [02.02.];"
       "0/11/MaMUE@02.02.2>02.02.1///P/-/getauscht mit Mo 1 [02.02.];"},
      {3, c, "vertauschen 5a, 02.02.2026, Montag, 1 / 5a, 02.02.2026, Montag, 3 lehrer raum",
       "0/11/DeMUE@02.02.1>02.02.3/KRA/R2/P/-/getauscht mit Mo 3 [02.02.];"
       "0/11/MaKRA@02.02.3>02.02.1/MUE/R1/P/-/getauscht mit Mo 1 [02.02.];"},
  };
  for (const Fall& x : faelle) {
    // The previous row has already moved A away from period 1, so its records must go before A can
    // be focused there again.
    records.FreeAll();
    gefragt.clear();
    markiere(k5a, x.Auf, x.Lesson);
    EXPECT_EQ(m.MarkTermin, x.Lesson);
    ASSERT_TRUE(Verschieben(plan, fokus(k5a, 1, a), m, fragen));
    EXPECT_EQ(gefragt, std::vector<std::string>{x.Frage});
    EXPECT_EQ(liste(), x.Liste);
  }
}

TEST_F(VertretungsplanTest, TeacherAndRoomSwapWorksAcrossElements) {
  // Marked in 5a's plan, run in 5b's: a move reports the missing mark there.
  markiere(k5a, 3, c);
  EXPECT_FALSE(Verschieben(plan, fokus(k5b, 1, d), m, fragen));
  EXPECT_EQ(boxen(), std::vector<std::string>{NichtsMarkiert});
  EXPECT_EQ(records.Count(), 0);
  ASSERT_TRUE(LehrerRaumVertauschen(plan, fokus(k5b, 1, d), m, fragen));
  // Index 0 is the question of the swap, which shows that the refused move before it asked
  // nothing.
  EXPECT_EQ(gefragt.at(0), "lehrer/raum 5b, 02.02.2026, Montag, 1 / 5a, 02.02.2026, Montag, 3 "
                           "lehrer raum");
  // Here the field after P repeats the incoming teacher, where a swap within one plan has a dash.
  EXPECT_EQ(liste(),
            "0/1/DeSCH@02.02.1>02.02.3/KRA/R2/P/KRA/getauscht mit Mo 3 [02.02.];"
            "0/1/MaKRA@02.02.3>02.02.1/SCH/R3/P/SCH/getauscht mit Mo 1 [02.02.];");
  EXPECT_EQ(m.MarkDatum, 0.0);
}

TEST_F(VertretungsplanTest, WithoutMarkedLessonTheTeacherAndRoomSwapAsksForOne) {
  // A marked free slot is enough to enable the command but not to run it: there is no lesson to
  // trade with, and the run stops before the question.
  markiere(k5a, 6, nullptr);
  EXPECT_FALSE(LehrerRaumVertauschen(plan, fokus(k5a, 1, a), m, fragen));
  EXPECT_EQ(boxen(), std::vector<std::string>{KeinTerminMarkiert});
  EXPECT_TRUE(gefragt.empty());
}

TEST_F(VertretungsplanTest, ConflictsLeaveTheListUnchanged) {
  struct Fall {
    const char* Name;
    TTermin* Lesson;
    int32_t Von, Auf;
    // Day of the marked slot only; the focused lesson stays on Monday. Dates count in days, so mo
    // + 1 is Tuesday.
    TDateTime Tag;
    const char* Slot;
  };
  // KRA teaches E at 4, R1 holds F at 5, 5a is away on Tuesday.
  const Fall faelle[] = {
      {"teacher", c, 3, 4, mo, "5a, 02.02.2026, Montag, 4"},
      {"room", a, 1, 5, mo, "5a, 02.02.2026, Montag, 5"},
      {"class absence", a, 1, 2, mo + 1, "5a, 03.02.2026, Dienstag, 2"},
  };
  for (const Fall& x : faelle) {
    SCOPED_TRACE(x.Name);
    // Boxes pile up over the rows, and the comparison below expects exactly one.
    services.Clear();
    markiere(k5a, x.Auf, nullptr, x.Tag);
    EXPECT_FALSE(Verschieben(plan, fokus(k5a, x.Von, x.Lesson), m, fragen));
    EXPECT_EQ(boxen(), std::vector<std::string>{FormatTemplate(VorziehenNichtMoeglich, x.Slot)});
    EXPECT_EQ(records.Count(), 0);
    EXPECT_EQ(m.MarkPosition, x.Auf);  // the mark stays for another try
  }
  // Swapping teachers with F: SCH teaches D at period 1.
  markiere(k5b, 5, f);
  services.Clear();
  EXPECT_FALSE(LehrerRaumVertauschen(plan, fokus(k5a, 1, a), m, fragen));
  EXPECT_EQ(boxen(), std::vector<std::string>{FormatTemplate(
                         VertauschenNichtMoeglich, "5a, 02.02.2026, Montag, 1",
                         "5b, 02.02.2026, Montag, 5")});
  EXPECT_EQ(records.Count(), 0);
}

TEST_F(VertretungsplanTest, CancelledDialogsChangeNothing) {
  antwort = false;
  markiere(k5a, 6, nullptr);
  EXPECT_FALSE(Verschieben(plan, fokus(k5a, 1, a), m, fragen));
  markiere(k5a, 3, c);
  EXPECT_FALSE(Verschieben(plan, fokus(k5a, 1, a), m, fragen));
  EXPECT_FALSE(LehrerRaumVertauschen(plan, fokus(k5a, 1, a), m, fragen));
  // Three questions prove that each command got as far as its dialog and was stopped by the
  // answer, not by an earlier check.
  EXPECT_EQ(gefragt.size(), 3u);
  EXPECT_EQ(records.Count(), 0);
  EXPECT_EQ(m.MarkTermin, c);
}

TEST_F(VertretungsplanTest, ALessonMovedOntoItsOwnSlotIsLeftAlone) {
  markiere(k5a, 1, a);
  EXPECT_FALSE(Verschieben(plan, fokus(k5a, 1, a), m, fragen));
  EXPECT_FALSE(LehrerRaumVertauschen(plan, fokus(k5a, 1, a), m, fragen));
  EXPECT_TRUE(gefragt.empty());
  EXPECT_EQ(records.Count(), 0);
}

TEST_F(VertretungsplanTest, TakingBackOneSwapRecordRemovesBoth) {
  markiere(k5a, 3, c);
  ASSERT_TRUE(Verschieben(plan, fokus(k5a, 1, a), m, fragen));
  ASSERT_EQ(records.Count(), 2);
  // "Nein" keeps both.
  services.AnswerButton(idNo);
  EXPECT_FALSE(Zuruecksetzen(plan, fokus(k5a, 3, a), m));
  EXPECT_EQ(records.Count(), 2);
  // After the swap lesson A stands at period 3 of 5a's plan.
  EXPECT_EQ(PlanAktionen(fokus(k5a, 3, a), m).Zuruecksetzen, true);
  services.AnswerButton(idYes);
  EXPECT_TRUE(Zuruecksetzen(plan, fokus(k5a, 3, a), m));
  // Only A was focused, yet the partner record of C is gone too. Half a swap would leave one
  // lesson displaced.
  EXPECT_EQ(liste(), "");
  ASSERT_FALSE(services.MessageBoxes().empty());
  EXPECT_EQ(services.MessageBoxes().back().text, FrageEntfernen);
}

TEST_F(VertretungsplanTest, ReleasingTwiceWritesOneRelease) {
  services.AnswerButton(idYes);
  services.AnswerButton(idYes);
  EXPECT_TRUE(Freistellen(plan, fokus(k5a, 2, b)));
  // A second Yes is available, but the existing release keeps this call from writing another
  // record.
  EXPECT_FALSE(Freistellen(plan, fokus(k5a, 2, b)));
  EXPECT_EQ(liste(), "2/6/MaMUE@02.02.2>-///-/-/;");
  ASSERT_FALSE(services.MessageBoxes().empty());
  EXPECT_EQ(services.MessageBoxes().front().text, "Soll Lehrer \"MUE\" freigestellt werden?");
  services.AnswerButton(idNo);
  EXPECT_FALSE(Freistellen(plan, fokus(k5a, 1, a)));
  EXPECT_EQ(records.Count(), 1);
}

TEST_F(VertretungsplanTest, PeriodNumbersCountFromThePlansFirstPeriod) {
  // The first position shows the number in Stundenbeginn, here 0.
  e.Stundenbeginn = 0;
  EXPECT_EQ(SlotText(e, k5a, mo, 1), "5a, 02.02.2026, Montag, 0");
  e.Stundenbeginn = 1;
  // With two units to a period, positions 1 and 2 both belong to period 1 and position 3 begins
  // period 2.
  e.EinheitenProStd = 2;
  EXPECT_EQ(PeriodenNummer(e, 1), 1);
  EXPECT_EQ(PeriodenNummer(e, 2), 1);
  EXPECT_EQ(PeriodenNummer(e, 3), 2);
}

class ZusatzunterrichtTest : public VertretungsplanTest {};

TEST_F(ZusatzunterrichtTest, AnExtraLessonForARoomOnly) {
  // A null record asks for a new lesson. The date comes with a time of day, 0.6, which the form
  // cuts off.
  TZusatzunterrichtForm form = TZusatzunterrichtForm::Fuer(plan, nullptr, r3, 6, mo + 0.6);
  EXPECT_EQ(form.Raum, 3);
  EXPECT_EQ(form.Lehrer, 0);
  EXPECT_EQ(form.Datum, mo);
  EXPECT_EQ(form.Position, 6);
  EXPECT_EQ(form.Unterrichtsart, 0);
  EXPECT_TRUE(form.OkErlaubt());
  // The room was the only thing chosen; without it the lesson would occupy nothing, and OK is
  // refused.
  form.Raum = 0;
  EXPECT_FALSE(form.OkErlaubt());
  form.Raum = 3;
  // Without a record to edit, a new one is added to the list. The pointer returned is that same
  // record, as the lookup by slot confirms.
  TLehrerVE* r = form.Anwenden(plan, nullptr);
  EXPECT_EQ(liste(), "4/4/-@02.02.6>-//R3/-/-/;");
  EXPECT_EQ(FindZusatzBelegungVE(r3, 6, mo), r);
  TPlanFokus x = fokus(r3, 6, nullptr);
  const TZusatzAktionen z = ZusatzAktionen(x, 2);
  EXPECT_TRUE(z.Bearbeiten && z.Entfernen && z.Einfuegen);
  EXPECT_FALSE(ZusatzAktionen(fokus(r3, 5, nullptr), 0).Einfuegen);
}

TEST_F(ZusatzunterrichtTest, ANewLessonPreselectsTheShownElementAndHoldsTheUnitToTheDay) {
  struct Fall {
    TPlanStammdatum* Element;
    // Positions in the plan's lists counted from 1, with 0 for the empty entry. The last row shows
    // an element that preselects nothing.
    int Lehrer, Klasse, Fach, Raum;
  };
  const Fall faelle[] = {{kra, 2, 0, 0, 0}, {k5b, 0, 2, 0, 0}, {ma, 0, 0, 2, 0},
                         {r1, 0, 0, 0, 1}, {hof, 0, 0, 0, 0}};
  for (const Fall& x : faelle) {
    // Position 99 lies beyond the day and is held to its last unit, 6.
    const TZusatzunterrichtForm form = TZusatzunterrichtForm::Fuer(plan, nullptr, x.Element, 99, mo);
    EXPECT_EQ(form.Lehrer, x.Lehrer);
    EXPECT_EQ(form.Klasse, x.Klasse);
    EXPECT_EQ(form.Fach, x.Fach);
    EXPECT_EQ(form.Raum, x.Raum);
    EXPECT_EQ(form.Position, 6);
  }
}

TEST_F(ZusatzunterrichtTest, EditingOnlyTheInfoKeepsSubjectKindAndNumber) {
  TSchluesselVerzeichnis& arten = plan.SchluesselVerzeichnisse().Unterrichtsarten();
  ASSERT_GE(arten.Count(), 2);
  TZusatzunterrichtForm neu = TZusatzunterrichtForm::Fuer(plan, nullptr, sch, 4, mo);
  neu.WaehleFach(plan, 2);
  TLehrerVE* r = neu.Anwenden(plan, nullptr);
  // Number and kind are set on the record behind the form's back. They are what a later edit could
  // lose.
  r->VKursNummer = 2;
  r->SetVKursart(arten[1]);
  const std::string vorher = r->GetVFachText();
  // With a record given, the position 1 and the day mo + 3 are ignored in favour of the record's
  // own 4 and Monday.
  TZusatzunterrichtForm form = TZusatzunterrichtForm::Fuer(plan, r, nullptr, 1, mo + 3);
  EXPECT_EQ(form.Position, 4);
  EXPECT_EQ(form.Datum, mo);
  EXPECT_EQ(form.Lehrer, 3);
  EXPECT_EQ(form.Fach, 2);
  EXPECT_EQ(form.Unterrichtsart, 1);
  form.Info = "Förderkurs";
  // Applying to an existing record changes it in place, so the count stays at one.
  EXPECT_EQ(form.Anwenden(plan, r), r);
  EXPECT_EQ(r->GetVFach(), ma);
  EXPECT_EQ(r->VKursNummer, 2);
  EXPECT_EQ(r->GetVKursart(), arten[1]);
  EXPECT_EQ(r->GetVFachText(), vorher);
  EXPECT_EQ(r->Info, "Förderkurs");
  EXPECT_EQ(records.Count(), 1);
  // Choosing another subject takes it, and the empty entry clears it.
  form.WaehleFach(plan, 1);
  form.Anwenden(plan, r);
  EXPECT_EQ(r->GetVFach(), de);
  form.WaehleFach(plan, 0);
  form.Anwenden(plan, r);
  EXPECT_EQ(r->GetVFach(), nullptr);
}

}  // namespace
}  // namespace tessera::coverdesk
