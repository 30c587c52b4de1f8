#include "foundation/ui/plustimer.h"

#include <QPointer>
#include <QTimer>

#include "foundation/ui/msgbox.h"

namespace tessera {

TPlusTimer::TPlusTimer(QObject* owner) : QObject(owner), timer_(new QTimer(this)) {
  connect(timer_, &QTimer::timeout, this, &TPlusTimer::Timer);
}

TPlusTimer::~TPlusTimer() {
  // A tick runs on this thread, so none is in flight here and nothing has to be waited for.
  destroying_ = true;
  enabled_ = false;
  onTimer_ = nullptr;
  timer_->stop();
}

void TPlusTimer::SetEnabled(bool value) {
  if (value == enabled_) return;
  enabled_ = value;
  reconfigure();
}

void TPlusTimer::SetInterval(unsigned ms) {
  if (ms == interval_) return;
  interval_ = ms;
  reconfigure();
}

void TPlusTimer::SetThreaded(bool value) {
  if (value == threaded_) return;
  threaded_ = value;
  reconfigure();
}

void TPlusTimer::SetOnTimer(std::function<void(TPlusTimer*)> handler) {
  const bool changesKind = static_cast<bool>(handler) != static_cast<bool>(onTimer_);
  onTimer_ = std::move(handler);
  if (changesKind) reconfigure();
}

bool TPlusTimer::isRunning() const { return timer_->isActive(); }

void TPlusTimer::reconfigure() {
  if (interval_ > 0 && enabled_ && onTimer_ && !destroying_)
    timer_->start(static_cast<int>(interval_));
  else
    timer_->stop();
}

void TPlusTimer::Timer() {
  // An event pump inside the handler (or its error box) must not start the handler again.
  if (!enabled_ || destroying_ || !onTimer_ || inTick_) return;
  QPointer<TPlusTimer> self(this);
  inTick_ = true;
  auto handler = onTimer_;
  try {
    handler(this);
  } catch (const std::exception& e) {
    ShowErrorBox(QString::fromUtf8(e.what()));
  }
  if (self) inTick_ = false;
}

}  // namespace tessera
