// Starting programs with an argument vector (never through a shell, so no argument can change
// what is run), optionally handing them one line on standard input.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tessera {

struct ProgramStart {
  std::string program;            // a path, or a name looked up on PATH
  std::vector<std::string> args;  // without the program itself
  std::string folder;             // working folder; empty: ours
  std::optional<std::string> stdinLine;  // written with a line break, then stdin is closed
  // When set, receives what the program wrote to its error output (the first 64 KiB), so
  // that a failure can be told in the program's own words.
  std::string* errorOutput = nullptr;
};

// Exit code the wait returns when the application closes before the program ends.
inline constexpr int StillActiveExitCode = 259;

// Starts the program and returns at once; false when it could not be started.
bool StartProgram(const ProgramStart& start);
// Starts the program and waits, pumping the user services, until it ends or the application
// closes. Returns its exit code (128 + signal when a signal ended it), StillActiveExitCode
// when the application closed first, -1 when it could not be started.
int RunProgramAndWait(const ProgramStart& start);
// Starts the program and waits at most `ms` milliseconds for it: its exit code when it ended
// by then, StillActiveExitCode when it still runs (it goes on alone), -1 when it could not be
// started. For launchers that fail at once when they find nothing to hand their job to.
int StartProgramAndWaitBriefly(const ProgramStart& start, int ms);

}  // namespace tessera
