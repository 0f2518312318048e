// tarvex-play whose import window runs short of memory: its ファイル読込 (read) or セット (set),
// at the PRESS-th press in the run, runs in an address space of what the process holds then
// and MIB more of fresh memory, as on a machine with little memory left. A process of its
// own, so that no memory freed before the run is there to take.
//   import-short-of-memory read|set PRESS MIB TARVEX-PLAY-ARGUMENTS...
#include <cstdlib>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "app/startup.h"
#include "forms/import/csvtxt.h"
#include "tests/support/limited_child.h"
#include "tools/tarvex-play/command_line.h"

namespace tarvex::import {
namespace {

struct Press {
  void (csvtxt::*click)();
  int press;
  std::size_t mib;
};

int presses = 0;  // of the button in the run, whatever instance of the window

class ShortOfMemory : public csvtxt {
 public:
  explicit ShortOfMemory(Press press) : press_(press) {}

 protected:
  void Design() override {
    csvtxt::Design();
    forms::CommandButton& button = press_.click == &csvtxt::Command1_Click ? *Command1 : *Command2;
    button.Click = [this] {
      if (++presses == press_.press && !test_support::LimitToHeldAnd(press_.mib))
        throw std::runtime_error("the address space cannot be limited");
      (this->*press_.click)();
    };
  }

 private:
  Press press_;
};

}  // namespace
}  // namespace tarvex::import

int main(int argc, char** argv) {
  using tarvex::import::csvtxt;
  if (argc < 4 || (std::string_view(argv[1]) != "read" && std::string_view(argv[1]) != "set")) {
    std::cerr << "usage: import-short-of-memory read|set PRESS MIB TARVEX-PLAY-ARGUMENTS...\n";
    return tarvex::play::kScriptError;
  }
  const tarvex::import::Press press{std::string_view(argv[1]) == "read" ? &csvtxt::Command1_Click
                                                                        : &csvtxt::Command2_Click,
                                    std::atoi(argv[2]), static_cast<std::size_t>(std::atoll(argv[3]))};
  std::vector<const char*> play{argv[0]};
  play.insert(play.end(), argv + 4, argv + argc);
  return tarvex::play::RunTool(
      static_cast<int>(play.size()), play.data(),
      [&](tarvex::forms::FormRegistry& forms) {
        tarvex::StartProgram(forms);
        forms.Register("csvtxt", [&] { return std::make_unique<tarvex::import::ShortOfMemory>(press); });
      },
      std::cin, std::cerr);
}
