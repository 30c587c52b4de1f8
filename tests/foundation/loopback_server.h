// Starts one of the loopback test servers of tests/fixtures/servers and stops it at the end.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

namespace tessera {

class LoopbackServer {
 public:
  explicit LoopbackServer(std::vector<std::string> args) {
    std::string script = std::string(std::getenv("TESSERA_FIXTURES")) + "/servers/serve.py";
    int fds[2];
    if (pipe(fds) != 0) throw std::runtime_error("pipe");
    pid_ = fork();
    if (pid_ == 0) {
      // The child's standard output becomes the pipe, so the first line it prints, the port
      // number, reaches the parent.
      dup2(fds[1], 1);
      close(fds[0]);
      std::vector<char*> argv{const_cast<char*>("/usr/bin/python3"), script.data()};
      for (auto& a : args) argv.push_back(a.data());
      argv.push_back(nullptr);
      execv(argv[0], argv.data());
      // Reached only if execv fails. _exit skips the exit handlers and buffers copied from the
      // parent.
      _exit(127);
    }
    // The parent must give up its own write end, or read would never see the end of the pipe when
    // the child dies without printing.
    close(fds[1]);
    std::string line;
    char c;
    while (read(fds[0], &c, 1) == 1 && c != '\n') line.push_back(c);
    close(fds[0]);
    port_ = line.empty() ? 0 : std::stoi(line);
    if (port_ == 0) throw std::runtime_error("test server did not start");
  }
  ~LoopbackServer() {
    kill(pid_, SIGTERM);
    // Collects the ended child so that it does not stay behind as a zombie.
    waitpid(pid_, nullptr, 0);
  }
  int port() const { return port_; }

 private:
  pid_t pid_ = -1;
  int port_ = 0;
};

}  // namespace tessera
