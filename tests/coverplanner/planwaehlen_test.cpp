/*
 * Checks that the plan chooser sorts its entries without regard to case, moves its selection as
 * text is typed, and offers a new window or OK depending on the plan kind and its entries.
 */
#include "coverplanner/planwaehlen.h"

#include <gtest/gtest.h>

#include "model/plan.h"

namespace tessera::coverdesk {
namespace {

TEST(PlanWaehlenTest, ListsAreSortedAndTypingFindsTheFirstBeginningInUpperCase) {
  Plan plan;
  for (const char* name : {"SCH", "mey", "ÖZT", "MUE", "Abe"}) plan.Lehrer().AddNew()->Kuerzel = name;
  plan.Bereiche().AddNew()->Kuerzel = "HOF";
  TPlanWaehlenForm form;
  form.Fuellen(plan);
  std::vector<std::string> names;
  for (const TPlanEintrag& e : form.Eintraege) names.push_back(e.Text);
  EXPECT_EQ(names, (std::vector<std::string>{"Abe", "mey", "MUE", "ÖZT", "SCH"}));
  EXPECT_EQ(form.Auswahl, 0);
  struct Fall {
    const char* Getippt;
    const char* Gewaehlt;
  };
  // The cases share one form and run in order: "m" stops at "mey", which sorts before "MUE", while
  // "x" and the empty text leave the earlier hit "ÖZT" selected.
  const Fall faelle[] = {{"m", "mey"}, {"MU", "MUE"}, {"öz", "ÖZT"}, {"x", "ÖZT"}, {"", "ÖZT"}};
  for (const Fall& x : faelle) {
    form.Tippen(x.Getippt);
    EXPECT_EQ(form.Eintraege[size_t(form.Auswahl)].Text, x.Gewaehlt) << x.Getippt;
  }
  EXPECT_EQ(form.Gewaehlt()->Kuerzel, "ÖZT");
  EXPECT_TRUE(form.NeuesFensterErlaubt());
  form.Art = TPlanWaehlenForm::ArtFuer(3, TPlanArt::Lehrer);
  form.Fuellen(plan);
  EXPECT_FALSE(form.NeuesFensterErlaubt());
  EXPECT_EQ(form.Eintraege.size(), 1u);
  // The plan has no classes, so the refilled list is empty and OK must be off.
  form.Art = TPlanArt::Klassen;
  form.Fuellen(plan);
  EXPECT_FALSE(form.OkErlaubt());
  EXPECT_EQ(TPlanWaehlenForm::ArtFuer(-1, TPlanArt::Raeume), TPlanArt::Raeume);
  EXPECT_EQ(TPlanWaehlenForm::ArtFuer(4, TPlanArt::Klassen), TPlanArt::Klassen);
  EXPECT_EQ(TPlanWaehlenForm::ArtFuer(0, TPlanArt::Klassen), TPlanArt::Lehrer);
}

}  // namespace
}  // namespace tessera::coverdesk
