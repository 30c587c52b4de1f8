/*
 * Keeps the one pointer to the program's host and passes four kinds of notice on to the main
 * views, each as a direct call in the order of TKursViewArt.
 */
#include "courseplanning/ui/kursplanhost.h"

namespace tessera {

namespace {
TKursplanHost*& hostRef() {
  static TKursplanHost* host = nullptr;
  return host;
}

template <class F>
void forEachView(const TKursplanHost& host, F f) {
  // The view is asked for anew on each pass, so a kind with none registered (null) is skipped.
  for (int a = 0; a < kvAnzahl; ++a)
    if (TKursView* v = host.View(TKursViewArt(a))) f(*v);
}
}  // namespace

TKursplanHost* KursplanHost() { return hostRef(); }
void SetKursplanHost(TKursplanHost* host) { hostRef() = host; }

void SendPlanGeaendert(const TKursplanHost& host, QObject* sender) {
  forEachView(host, [&](TKursView& v) { v.PlanGeaendert(sender); });
}
void SendAuswahlGeaendert(const TKursplanHost& host, QObject* selection) {
  forEachView(host, [&](TKursView& v) { v.AuswahlGeaendert(selection); });
}
void SendPostPendingEdits(const TKursplanHost& host) {
  forEachView(host, [](TKursView& v) { v.PostPendingEdits(); });
}
void SendDropPlan(const TKursplanHost& host) {
  forEachView(host, [](TKursView& v) { v.DropPlan(); });
}

}  // namespace tessera
