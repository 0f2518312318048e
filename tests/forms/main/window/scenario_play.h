#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/startup.h"
#include "platform/desktop/today.h"
#include "tools/tarvex-play/player.h"

namespace tarvex::main_window::testing {

// Runs the script `scripts`/`name` on the data folder `data` as the program run by the
// player, on 2010-03-05; its checks must all hold. Fixtures named by the script are
// taken from `scripts`.
inline play::Outcome PlayScenario(const std::filesystem::path& scripts, const std::string& name,
                                  const std::filesystem::path& data) {
  std::ifstream in(scripts / name, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  play::Options options;
  options.data = data;
  options.out = data.parent_path() / (data.filename().string() + "_out");
  options.today = desktop::Date{2010, 3, 5};
  play::Outcome outcome = play::Play(options, text.str(), scripts, StartProgram);
  std::filesystem::remove_all(options.out);
  EXPECT_EQ(outcome.exitCode, play::kPassed) << name << ": " << outcome.FailureText() << "\n"
                                             << outcome.transcript;
  return outcome;
}

}  // namespace tarvex::main_window::testing
