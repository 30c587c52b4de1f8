/*
 * Starts child processes with posix_spawn and offers three waits: none, a limited one, or one
 * until the child ends. Spawn builds the pipes and the argument vector and hands back a Child
 * whose open descriptors the caller must close; the entry points send the optional input line
 * before they look at the child's state. A child that outlives the wait goes to a detached thread,
 * which collects its exit status so that it does not stay a zombie.
 */
#include "foundation/system/process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <thread>

#include "foundation/core/userservices.h"

extern char** environ;

namespace tessera {

namespace {

struct Child {
  pid_t pid = -1;
  int stdinFd = -1;  // our end of the child's stdin, or -1
  int stderrFd = -1;  // our end of the child's error output, or -1
};

constexpr size_t MaxErrorOutput = 64 * 1024;

// Takes what the pipe holds now; the rest is dropped once the cap is reached so that a
// chatty program never blocks on a full pipe.
void Drain(int fd, std::string& out) {
  char buf[4096];
  for (;;) {
    // The descriptor is non-blocking, so an empty pipe gives -1 with EAGAIN and ends the loop just
    // as end of file (0) does.
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    // With 65,000 bytes kept the room is 536, so a read of 4096 adds 536 and later reads add
    // nothing.
    size_t room = MaxErrorOutput - std::min(out.size(), MaxErrorOutput);
    out.append(buf, std::min(room, static_cast<size_t>(n)));
  }
}

Child Spawn(const ProgramStart& start) {
  Child child;
  if (start.program.empty()) return child;
  int pipeFds[2] = {-1, -1};
  int errFds[2] = {-1, -1};
  // O_CLOEXEC keeps the pipe ends out of the started program; the copies made by dup2 below lose
  // the flag and survive the exec.
  if (start.stdinLine && ::pipe2(pipeFds, O_CLOEXEC) != 0) return child;
  if (start.errorOutput && ::pipe2(errFds, O_CLOEXEC) != 0) {
    if (start.stdinLine) {
      ::close(pipeFds[0]);
      ::close(pipeFds[1]);
    }
    return child;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (start.stdinLine) {
    posix_spawn_file_actions_adddup2(&actions, pipeFds[0], STDIN_FILENO);
  }
  if (start.errorOutput) posix_spawn_file_actions_adddup2(&actions, errFds[1], STDERR_FILENO);
  if (!start.folder.empty()) posix_spawn_file_actions_addchdir_np(&actions, start.folder.c_str());

  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(start.program.c_str()));
  for (const auto& a : start.args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);

  pid_t pid = -1;
  bool search = start.program.find('/') == std::string::npos;
  int rc = search ? ::posix_spawnp(&pid, start.program.c_str(), &actions, nullptr, argv.data(), environ)
                  : ::posix_spawn(&pid, start.program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // Our copies of the child's ends must go: with the read end still open here, writing to a child
  // that has ended would not fail with EPIPE but could block on a full pipe.
  if (start.stdinLine) ::close(pipeFds[0]);
  if (start.errorOutput) ::close(errFds[1]);
  if (rc != 0) {
    if (start.stdinLine) ::close(pipeFds[1]);
    if (start.errorOutput) ::close(errFds[0]);
    return child;
  }
  child.pid = pid;
  child.stdinFd = start.stdinLine ? pipeFds[1] : -1;
  if (start.errorOutput) {
    ::fcntl(errFds[0], F_SETFL, ::fcntl(errFds[0], F_GETFL) | O_NONBLOCK);
    child.stderrFd = errFds[0];
  }
  return child;
}

// Writes the line with SIGPIPE held back: a child that does not read must not end us.
void WriteLine(int fd, std::string line) {
  line += '\n';
  sigset_t pipeSet, old;
  sigemptyset(&pipeSet);
  sigaddset(&pipeSet, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipeSet, &old);
  size_t done = 0;
  while (done < line.size()) {
    ssize_t n = ::write(fd, line.data() + done, line.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  ::close(fd);
  // A SIGPIPE held back by the mask stays pending and would strike once the old mask returns, so
  // it is taken off first; the zero timeout makes this a poll.
  timespec zero{0, 0};
  while (sigtimedwait(&pipeSet, nullptr, &zero) == SIGPIPE) {
  }
  pthread_sigmask(SIG_SETMASK, &old, nullptr);
}

void ReapLater(pid_t pid) {
  std::thread([pid] {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
}

int ExitCodeOf(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  // Signal 9 gives 128 + 9 = 137. Exit statuses have 8 bits, so no result here equals
  // StillActiveExitCode (259).
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

}  // namespace

bool StartProgram(const ProgramStart& start) {
  ProgramStart noCapture = start;
  noCapture.errorOutput = nullptr;  // nobody would read it
  Child child = Spawn(noCapture);
  if (child.pid < 0) return false;
  if (child.stdinFd >= 0) WriteLine(child.stdinFd, *start.stdinLine);
  ReapLater(child.pid);
  return true;
}

int StartProgramAndWaitBriefly(const ProgramStart& start, int ms) {
  ProgramStart noCapture = start;
  noCapture.errorOutput = nullptr;
  Child child = Spawn(noCapture);
  if (child.pid < 0) return -1;
  if (child.stdinFd >= 0) WriteLine(child.stdinFd, *start.stdinLine);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  for (;;) {
    int status = 0;
    // Asked before the deadline is tested, so even ms = 0 looks once and finds a child that has
    // already ended.
    pid_t done = ::waitpid(child.pid, &status, WNOHANG);
    if (done == child.pid) return ExitCodeOf(status);
    if (done < 0 && errno != EINTR) return -1;
    if (std::chrono::steady_clock::now() >= deadline) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ReapLater(child.pid);
  return StillActiveExitCode;
}

int RunProgramAndWait(const ProgramStart& start) {
  Child child = Spawn(start);
  if (child.pid < 0) return -1;
  if (child.stdinFd >= 0) WriteLine(child.stdinFd, *start.stdinLine);
  if (start.errorOutput) start.errorOutput->clear();
  // Takes what the child wrote between the last pass and its end, then closes our end; the returns
  // after a good start go through here.
  auto finish = [&](int code) {
    if (child.stderrFd >= 0) {
      Drain(child.stderrFd, *start.errorOutput);
      ::close(child.stderrFd);
    }
    return code;
  };
  for (;;) {
    // Emptied on each pass, since a child facing a full pipe would stop in its write and never
    // end.
    if (child.stderrFd >= 0) Drain(child.stderrFd, *start.errorOutput);
    int status = 0;
    pid_t done = ::waitpid(child.pid, &status, WNOHANG);
    if (done == child.pid) return finish(ExitCodeOf(status));
    if (done < 0 && errno != EINTR) return finish(-1);
    Services().Pump();
    if (Services().Terminating()) {
      ReapLater(child.pid);
      return finish(StillActiveExitCode);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

}  // namespace tessera
