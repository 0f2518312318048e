#include "platform/program/session_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

namespace tarvex::Program {

namespace {

constexpr int kSignals[] = {SIGTERM, SIGHUP};

// The pipe's writing end, read by the handler; -1 while nobody catches.
std::atomic<int> g_writeFd{-1};
struct sigaction g_previous[2];

// Async-signal-safe: one write of one byte, errno kept for the code it interrupted. A
// full pipe already holds a signal the loop has not seen yet, so losing this byte loses
// nothing.
void OnSignal(int number) {
  const int saved = errno;
  const int fd = g_writeFd.load(std::memory_order_relaxed);
  if (fd >= 0) {
    const char byte = static_cast<char>(number);
    [[maybe_unused]] const ssize_t written = ::write(fd, &byte, 1);
  }
  errno = saved;
}

}  // namespace

SessionSignals::SessionSignals() {
  if (g_writeFd.load() >= 0) return;
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) return;
  readFd_ = fds[0];
  g_writeFd.store(fds[1]);
  struct sigaction action = {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int i = 0; i < 2; ++i) ::sigaction(kSignals[i], &action, &g_previous[i]);
  installed_ = true;
}

SessionSignals::~SessionSignals() {
  if (!installed_) return;
  // The handler lets go of the pipe before it goes.
  const int writeFd = g_writeFd.exchange(-1);
  for (int i = 0; i < 2; ++i) ::sigaction(kSignals[i], &g_previous[i], nullptr);
  ::close(writeFd);
  ::close(readFd_);
}

std::optional<int> SessionSignals::Take() {
  std::optional<int> first;
  if (readFd_ < 0) return first;
  char bytes[16];
  for (;;) {
    const ssize_t got = ::read(readFd_, bytes, sizeof bytes);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    if (!first) first = static_cast<unsigned char>(bytes[0]);
  }
  return first;
}

}  // namespace tarvex::Program
