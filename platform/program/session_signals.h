#pragma once

#include <optional>

// The end of the operator's session as the system announces it to a process: SIGTERM (the
// system shutting down, `kill`) and SIGHUP (the terminal or the login session gone). The
// handler only writes the signal's number into a pipe; the program's event loop watches
// the pipe's reading end and ends the session there, where anything may run.
namespace tarvex::Program {

class SessionSignals {
 public:
  // Catches SIGTERM and SIGHUP from now on. Only one catcher exists at a time; a second
  // one is inert (Fd() -1).
  SessionSignals();
  // Gives the two signals back the handling they had before.
  ~SessionSignals();
  SessionSignals(const SessionSignals&) = delete;
  SessionSignals& operator=(const SessionSignals&) = delete;

  // The pipe's reading end, readable once a signal arrived; -1 when not catching.
  int Fd() const { return readFd_; }
  // The first signal that arrived since the last call, emptying the pipe; nothing when
  // none did. Never blocks.
  std::optional<int> Take();

 private:
  int readFd_ = -1;
  bool installed_ = false;
};

}  // namespace tarvex::Program
