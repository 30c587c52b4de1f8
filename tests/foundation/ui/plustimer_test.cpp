#include "foundation/ui/plustimer.h"

#include <QMessageBox>
#include <QElapsedTimer>
#include <QTest>
#include <gtest/gtest.h>
#include <stdexcept>

#include "foundation/ui/plusanimate.h"
#include "modal_hooks.h"

namespace tessera {

namespace {

TEST(PlusTimer, RunsOnlyWithIntervalEnabledAndHandler) {
  TPlusTimer timer;
  EXPECT_FALSE(timer.isRunning());  // no handler yet
  timer.SetOnTimer([](TPlusTimer*) {});
  EXPECT_TRUE(timer.isRunning());
  timer.SetInterval(0);
  EXPECT_FALSE(timer.isRunning());
  timer.SetInterval(50);
  timer.SetEnabled(false);
  EXPECT_FALSE(timer.isRunning());
  timer.SetEnabled(true);
  timer.SetThreaded(false);
  EXPECT_TRUE(timer.isRunning());
  timer.SetOnTimer(nullptr);
  EXPECT_FALSE(timer.isRunning());
}

TEST(PlusTimer, TicksReachTheCurrentHandler) {
  TPlusTimer timer;
  timer.SetInterval(5);
  int first = 0, second = 0;
  timer.SetOnTimer([&](TPlusTimer*) { ++first; });
  EXPECT_TRUE(QTest::qWaitFor([&] { return first > 0; }, 2000));
  timer.SetOnTimer([&](TPlusTimer*) { ++second; });
  EXPECT_TRUE(timer.isRunning());
  const int firstSoFar = first;
  EXPECT_TRUE(QTest::qWaitFor([&] { return second > 0; }, 2000));
  EXPECT_EQ(first, firstSoFar);
}

TEST(PlusTimer, ErrorOfATickIsShownAndTheTimerGoesOn) {
  QString shown;
  ScopedModalRunner runner({[&](QDialog& d) {
    shown = dynamic_cast<QMessageBox&>(d).text();
    return 0;
  }, {}});
  TPlusTimer timer;
  timer.SetInterval(1);
  int ticks = 0;
  timer.SetOnTimer([&](TPlusTimer*) {
    if (++ticks == 1) throw std::runtime_error("Datei gesperrt");
  });
  EXPECT_TRUE(QTest::qWaitFor([&] { return ticks >= 2; }, 2000));
  EXPECT_EQ(shown, "Datei gesperrt");
}

TEST(PlusTimer, DestroyedTimerCallsNoHandler) {
  int ticks = 0;
  auto* timer = new TPlusTimer;
  timer->SetInterval(1);
  timer->SetOnTimer([&](TPlusTimer*) { ++ticks; });
  QTest::qWait(5);
  delete timer;
  const int before = ticks;
  QTest::qWait(10);
  EXPECT_EQ(ticks, before);
}

TEST(PlusTimer, HandlerMayDestroyItsTimer) {
  auto* timer = new TPlusTimer;
  bool gone = false;
  timer->SetInterval(1);
  timer->SetOnTimer([&](TPlusTimer* t) {
    delete t;
    gone = true;
  });
  EXPECT_TRUE(QTest::qWaitFor([&] { return gone; }, 2000));
}

QImage strip(int w, int h) {
  QImage img(w, h, QImage::Format_RGB32);
  img.fill(Qt::darkGreen);
  return img;
}

TEST(PlusAnimation, FramesFollowTheStrip) {
  struct Case { int w, h; TGlyphOrientation o; int frames; QSize frame; };
  const Case cases[] = {{160, 32, goHorizontal, 5, {32, 32}},
                        {100, 32, goHorizontal, 1, {100, 32}},
                        {32, 96, goVertical, 3, {32, 32}},
                        {32, 96, goHorizontal, 1, {32, 96}}};
  for (const auto& c : cases) {
    TPlusAnimation anim;
    anim.SetOrientation(c.o);
    anim.SetGlyph(strip(c.w, c.h));
    EXPECT_EQ(anim.NumGlyphs(), c.frames) << c.w << "x" << c.h;
    EXPECT_EQ(anim.frameSize(), c.frame);
    EXPECT_EQ(anim.size(), c.frame);  // auto-size
  }
}

TEST(PlusAnimation, RunningSkipsTheInactiveFrameAndStoppingShowsIt) {
  QWidget parent;
  auto* anim = new TPlusAnimation(&parent);
  anim->SetGlyph(strip(128, 32));
  ASSERT_EQ(anim->NumGlyphs(), 4);
  anim->SetInactiveGlyph(0);
  anim->SetGlyphNum(7);  // out of range: ignored
  EXPECT_EQ(anim->GlyphNum(), 0);
  parent.show();
  std::vector<std::string> events;
  anim->OnFrameChanged = [&](TPlusAnimation* a) {
    events.push_back("frame " + std::to_string(a->GlyphNum()));
  };
  anim->OnStop = [&](TPlusAnimation*) { events.push_back("stop"); };
  anim->SetActive(true);
  EXPECT_TRUE(anim->Active());
  for (int i = 0; i < 6; ++i) anim->FrameStep();
  anim->SetActive(false);
  EXPECT_EQ(events, (std::vector<std::string>{"frame 1", "frame 2", "frame 3", "frame 1",
                                              "frame 2", "frame 3", "frame 0", "stop"}));
}

TEST(PlusAnimation, AdvancesAtTheEventPumpOfALongJob) {
  QWidget parent;
  auto* anim = new TPlusAnimation(&parent);
  anim->SetGlyph(strip(64, 32));
  anim->SetInterval(1);
  parent.show();
  anim->SetActive(true);
  int frames = 0;
  anim->OnFrameChanged = [&](TPlusAnimation*) { ++frames; };
  // A busy job that only pumps now and then.
  QElapsedTimer clock;
  clock.start();
  while (frames < 2 && clock.elapsed() < 2000) {
    QTest::qSleep(2);
    QCoreApplication::processEvents();
  }
  EXPECT_GE(frames, 2);
}

}  // namespace

}  // namespace tessera
