#pragma once

#include <gtest/gtest.h>

#include "platform/print/device.h"
#include "tests/platform/files/files_fixture.h"

namespace tarvex::print {

// A fresh data folder per test (root_, data_, MakeFile, Contents) and a run without
// devices or observer; the test adds what it needs.
class PrintTest : public files::FilesTest {
 protected:
  void SetUp() override {
    files::FilesTest::SetUp();
    RemoveAllDevices();
    SetPrintObserver(nullptr);
  }
  void TearDown() override {
    SetPrintObserver(nullptr);
    RemoveAllDevices();
    files::FilesTest::TearDown();
  }
};

}  // namespace tarvex::print
