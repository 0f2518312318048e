#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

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

// A device that keeps what it is sent.
class SinkDevice : public Device {
 public:
  explicit SinkDevice(std::string name = "Sink") : name_(std::move(name)) {}
  const std::string& Name() const override { return name_; }
  int State() const override { return kStateReady; }
  bool Print(const Document& document) override {
    printed.push_back(document);
    return true;
  }
  std::vector<Document> printed;

 private:
  std::string name_;
};

}  // namespace tarvex::print
