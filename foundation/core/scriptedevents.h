// The events that the scripted user services of the tests let the user interface process:
// wherever the Qt services pump (a progress window shown or stepped, a pump, a message box,
// the password prompt, the wait window), the scripted ones run this hook, so that a test meets
// a deferred delete where the program meets it. The window tests' environment installs it;
// tests without a user interface have none.
#pragma once

#include <functional>

namespace tessera {

void SetScriptedEventHook(std::function<void()> hook);
// Off: the scripted services process no events; returns the previous setting.
bool SetScriptedEventsEnabled(bool on);
// Runs the hook when one is installed and switched on.
void RunScriptedEvents();

// For the few tests that hold a window's state between two scripted steps.
class NoScriptedEvents {
 public:
  NoScriptedEvents() : old_(SetScriptedEventsEnabled(false)) {}
  ~NoScriptedEvents() { SetScriptedEventsEnabled(old_); }
  NoScriptedEvents(const NoScriptedEvents&) = delete;
  NoScriptedEvents& operator=(const NoScriptedEvents&) = delete;

 private:
  bool old_;
};

}  // namespace tessera
