#pragma once

#include <new>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>

namespace tarvex::Program {

// Runs an operator's action that reads, decodes or fills from a file, where the memory
// may run out on the way (a file its reader takes, on a machine with little memory left):
// its result, or nothing when it raised std::bad_alloc or std::length_error (a size no
// container holds). The caller, where the action starts, then refuses the action with its
// reader's message; what the action made on the way is gone with the exception, and what
// it changed the action takes back as the exception passes. An action without a result
// gives whether it ran to its end.
template <class Action>
auto WithinMemory(Action&& action) {
  using Result = std::invoke_result_t<Action>;
  if constexpr (std::is_void_v<Result>) {
    try {
      std::forward<Action>(action)();
      return true;
    } catch (const std::bad_alloc&) {
    } catch (const std::length_error&) {
    }
    return false;
  } else {
    try {
      return std::optional<Result>(std::forward<Action>(action)());
    } catch (const std::bad_alloc&) {
    } catch (const std::length_error&) {
    }
    return std::optional<Result>();
  }
}

}  // namespace tarvex::Program
