#pragma once

#include <chrono>
#include <functional>

namespace tarvex::test_support {

// Watches every test of the program from a thread of its own: a test that runs longer than
// `bound` (TARVEX_TEST_WATCHDOG_SECONDS, when set, instead) has its name and the main thread's
// stack written to standard error, then `lastWords` run (from the watching thread: it may
// ask the main thread for more, and waits for it as it likes), and the program aborts, so
// that a hang is reported at once, where it hangs, instead of at CTest's timeout with
// nothing said. Each test starts a new bound. Installed once; a second call changes nothing.
void WatchEachTest(std::chrono::seconds bound, std::function<void()> lastWords = {});

}  // namespace tarvex::test_support
