/*
 * End calls the handler SetEndHandler stored, or flushes all stdio output and exits with code 0.
 */
#include "platform/program/program_end.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace tarvex::Program {

namespace {

std::function<void()>& EndHandler() {
  static std::function<void()> handler;
  return handler;
}

}  // namespace

void End() {
  // Calling a copy lets the handler replace itself through SetEndHandler while it runs.
  if (const std::function<void()> handler = EndHandler()) {
    handler();
    return;
  }
  std::fflush(nullptr);
  std::_Exit(0);
}

void SetEndHandler(std::function<void()> handler) {
  EndHandler() = std::move(handler);
}

}  // namespace tarvex::Program
