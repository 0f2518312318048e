#pragma once

#include <functional>

// Ending the program at once, as the update command does: no window's closing or
// unloading handling runs, so nothing is saved. The program that runs the forms decides
// what ending means: the real program leaves the process, the headless player ends its
// run as a killed process would end.
namespace tarvex::Program {

// Ends the program. Without a handler of its own the process exits with code 0 at once,
// without running any handler or destructor. Where a handler returns (tests), the caller
// simply does nothing more.
void End();
// Installs what End does; nullptr goes back to leaving the process.
void SetEndHandler(std::function<void()> handler);

}  // namespace tarvex::Program
