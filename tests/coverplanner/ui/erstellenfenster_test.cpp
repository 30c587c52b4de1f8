// The substitution-creation window in the real main window offscreen: an absence added through
// the model, F3, every lesson covered with the top candidate through the menu command, the
// accounts, and the plan saved and reopened.
#include <QAction>
#include <QCheckBox>
#include <QDateEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

#include "coverfenster_fixture.h"
#include "coverplanner/ui/erstellungsdialoge.h"
#include "coverplanner/ui/fenstererstellen.h"
#include "foundation/ui/datagrid.h"
#include "model/covermodel/velisten.h"
#include "model/fehlzeiten.h"

namespace tessera {

using namespace testing_cover;
using coverdesk::TErstellenFenster;

namespace {

int32_t summeVStd(Plan& plan) {
  int32_t sum = 0;
  for (TLehrer* t : plan.Lehrer())
    for (int m = 1; m <= 12; ++m) sum += t->Vertretungsstunden[size_t(m)];
  return sum;
}

TEST_F(CoverFensterTest, ErstellenCoversAnAbsentTeachersDayAndTheSavedPlanKeepsIt) {
  options.WillkommenFenster = false;
  window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  QTRY_COMPARE(QString::fromStdString(datei.FileName), QString::fromStdString(sample));
  EXPECT_FALSE(Befehl("cmdVertretungEinsetzen")->isEnabled());
  Plan& plan = datei.GetPlan();
  const TDateTime heute = zeitlib::Today();

  // A teacher who has lessons today, and who has no change yet, falls ill.
  coverdesk::TVertretungserstellung probe(plan);
  probe.Zustand.Datum = heute;
  TLehrer* krank = nullptr;
  for (TLehrer* t : plan.Lehrer()) {
    TFehlzeit* f = t->Fehlzeiten.Add();
    f->VonDatum = heute;
    f->BisDatum = heute;
    std::vector<coverdesk::TXTermin> items;
    probe.CollectTermine(t, items);
    const bool frei = std::none_of(items.begin(), items.end(),
                                   [](const auto& x) { return x.Aenderung || x.IsAufsicht(); });
    if (items.size() >= 2 && frei) {
      krank = t;
      break;
    }
    t->Fehlzeiten.Remove(f);
  }
  ASSERT_NE(krank, nullptr);

  Befehl("cmdAnsichtVertretungserstellung")->trigger();
  TErstellenFenster* w = TErstellenFenster::Instance();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->windowTitle(), "Vertretungserstellung");
  EXPECT_EQ(window->SichtbaresBearbeitenMenue(), "BearbeitenVertretung");
  EXPECT_EQ(w->edtDatum->date(), QDate(2026, 9, 15));
  const auto& fehlend = w->Modell().FehlendeLehrer;
  const auto it = std::find(fehlend.begin(), fehlend.end(), krank);
  ASSERT_NE(it, fehlend.end());
  w->lstLehrer->setCurrentRow(int(it - fehlend.begin()));
  ASSERT_EQ(w->Modell().Zustand.Lehrer, krank);
  const size_t count = w->Modell().TermineListe.size();
  ASSERT_GE(count, 2u);

  const int32_t vorher = summeVStd(plan);
  int stunden = 0;
  for (size_t i = 0; i < count; ++i) {
    SCOPED_TRACE(i);
    w->grdTermine2->setCurrentIndex(w->grdTermine2->model()->index(int(i), 1));
    const coverdesk::TXTermin* item = w->Modell().GetTermin();
    ASSERT_NE(item, nullptr);
    if (item->Aenderung) continue;  // covered with its block
    ASSERT_FALSE(w->Modell().VertreterListe.empty());
    w->grdVertreter->setCurrentIndex(w->grdVertreter->model()->index(0, 0));
    const coverdesk::TVertreter top = *w->Modell().GetVertreter();
    ASSERT_TRUE(Befehl("cmdVertretungEinsetzen")->isEnabled());
    ASSERT_TRUE(w->btnEinsetzen->isEnabled());
    // The booking dialog (or the bring-forward dialog) is confirmed as it opens; a room
    // question keeps the room.
    dialogs.steps.push_back([](QDialog& d) {
      d.accept();
      return int(QDialog::Accepted);
    });
    services.AnswerButton(idNo);
    Befehl("cmdVertretungEinsetzen")->trigger();
    const coverdesk::TXTermin* done = w->Modell().GetTermin();
    ASSERT_NE(done, nullptr);
    ASSERT_NE(done->Aenderung, nullptr);
    if (top.Art == coverdesk::vertreterart::Vorziehen) {
      EXPECT_EQ(done->Aenderung->GetTermin2(), top.Termin);
    } else {
      EXPECT_EQ(done->Aenderung->GetVLehrerGesetzt(), top.Lehrer);
      stunden += done->Aenderung->Stunden - done->Aenderung->Verrechnet;
    }
    EXPECT_FALSE(Befehl("cmdVertretungEinsetzen")->isEnabled());
    EXPECT_TRUE(Befehl("cmdVertretungLoeschen")->isEnabled());
  }
  EXPECT_EQ(summeVStd(plan), vorher + stunden);
  EXPECT_TRUE(datei.Modified);
  int records = plan.LehrerVEListe().Count();

  // Saved and reopened, the covers and the accounts are there.
  QTest::keyClick(window.get(), Qt::Key_S, Qt::ControlModifier);
  EXPECT_FALSE(datei.Modified);
  window->CheckAndOpenDatei(sample);
  EXPECT_EQ(TErstellenFenster::Instance(), nullptr);
  EXPECT_FALSE(Befehl("cmdVertretungEinsetzen")->isEnabled());
  EXPECT_EQ(datei.GetPlan().LehrerVEListe().Count(), records);
  EXPECT_EQ(summeVStd(datei.GetPlan()), vorher + stunden);
}

TEST_F(CoverFensterTest, ErstellenCancelledBookingChangesNothingAndDeleteTakesBack) {
  window->StartupMessage();
  Plan& plan = datei.GetPlan();
  const TDateTime heute = zeitlib::Today();
  TErstellenFenster* w = coverdesk::ShowErstellenFenster(*window);
  ASSERT_EQ(coverdesk::ShowErstellenFenster(*window), w) << "one window only";
  coverdesk::TVertretungserstellung& m = w->Modell();
  TLehrer* krank = nullptr;
  for (TLehrer* t : plan.Lehrer()) {
    TFehlzeit* f = t->Fehlzeiten.Add();
    f->VonDatum = heute;
    f->BisDatum = heute;
    w->Aktualisieren();
    m.Zustand.Lehrer = t;
    w->AuswahlAktualisieren();
    if (!m.TermineListe.empty() && !m.TermineListe[0].Aenderung && !m.TermineListe[0].IsAufsicht() &&
        !m.VertreterListe.empty() && m.VertreterListe[0].Art != coverdesk::vertreterart::Vorziehen) {
      krank = t;
      break;
    }
    t->Fehlzeiten.Remove(f);
  }
  ASSERT_NE(krank, nullptr);
  w->grdTermine2->setCurrentIndex(w->grdTermine2->model()->index(0, 1));
  w->grdVertreter->setCurrentIndex(w->grdVertreter->model()->index(0, 0));
  const int records = plan.LehrerVEListe().Count();
  const int32_t vstd = summeVStd(plan);
  dialogs.shown.clear();
  w->btnEinsetzen->click();  // the booking dialog is cancelled
  EXPECT_EQ(dialogs.shown, std::vector<QString>{"Verbuchen"});
  EXPECT_EQ(plan.LehrerVEListe().Count(), records);
  EXPECT_EQ(summeVStd(plan), vstd);
  EXPECT_EQ(m.Zustand.Lehrer, krank);

  dialogs.steps.push_back([](QDialog& d) {
    auto& v = dynamic_cast<coverdesk::TVerbuchenDialog&>(d);
    v.rbVertretung->setChecked(true);
    d.accept();
    return int(QDialog::Accepted);
  });
  w->grdVertreter->setCurrentIndex(w->grdVertreter->model()->index(0, 0));
  w->btnEinsetzen->click();
  EXPECT_EQ(plan.LehrerVEListe().Count(), records + 1);
  EXPECT_EQ(summeVStd(plan), vstd + 1);
  EXPECT_EQ(w->grdTermine2->model()->index(0, 4).data().toString().toStdString(),
            m.TerminText(0, 4));
  w->btnLoeschen->click();
  EXPECT_EQ(plan.LehrerVEListe().Count(), records);
  EXPECT_EQ(summeVStd(plan), vstd);
}

}  // namespace
}  // namespace tessera
