// A timer component firing OnTimer every Interval milliseconds. Ticks always come from a
// QTimer on the GUI thread, which also fires at the event pumps of long jobs; Threaded,
// ThreadPriority and SyncEvent are kept for the forms that set them.
#pragma once

#include <QObject>
#include <functional>

class QTimer;

namespace tessera {

enum TThreadPriority { tpIdle, tpLowest, tpLower, tpNormal, tpHigher, tpHighest, tpTimeCritical };

class TPlusTimer : public QObject {
  Q_OBJECT
 public:
  explicit TPlusTimer(QObject* owner = nullptr);
  ~TPlusTimer() override;

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool value);
  unsigned Interval() const { return interval_; }
  void SetInterval(unsigned ms);
  bool Threaded() const { return threaded_; }
  void SetThreaded(bool value);
  TThreadPriority ThreadPriority() const { return priority_; }
  void SetThreadPriority(TThreadPriority value) { priority_ = value; }
  bool SyncEvent = true;

  const std::function<void(TPlusTimer*)>& OnTimer() const { return onTimer_; }
  void SetOnTimer(std::function<void(TPlusTimer*)> handler);

  // The tick: fires OnTimer when enabled. An exception from the handler is shown to the
  // user through the error box and the timer keeps running.
  void Timer();
  // Runs the method on the GUI thread; ticks already run there.
  void Synchronize(const std::function<void()>& method) { method(); }

  bool isRunning() const;

 private:
  void reconfigure();

  QTimer* timer_;
  bool enabled_ = true;
  unsigned interval_ = 1000;
  bool threaded_ = true;
  TThreadPriority priority_ = tpNormal;
  bool destroying_ = false;
  bool inTick_ = false;
  std::function<void(TPlusTimer*)> onTimer_;
};

}  // namespace tessera
