#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/print/device.h"

namespace tarvex::print::devices {

// The built-in device. No CUPS queue can have this name.
inline constexpr char kPdfDeviceName[] = "PDFファイル";

struct PdfDeviceOptions {
  std::filesystem::path folder;  // the output folder (--out); empty: DATA/printed
  unsigned workers = 0;          // threads that write the files; 0: one per core, at most 8
};

// Writes every document it is sent into the output folder as "NNNN <document name>.pdf",
// with its display list as "NNNN <document name>.json" beside it; NNNN counts from
// 0001 within the run. The page is the document's stock size, origin top-left, no
// margins.
//
// The print command returns once the document is queued; the files are written in the
// background, as a print spooler would, by a few threads that end when the queue is
// empty. A writer takes up to eight queued documents at once and draws them as one PDF
// that it splits into their files, so that the fonts are prepared once for the group.
// The queue is short, so a long batch waits for the writers instead of holding its
// documents in memory. Flush waits for everything queued.
class PdfDevice : public Device {
 public:
  explicit PdfDevice(PdfDeviceOptions options = {});
  ~PdfDevice() override;  // writes what is still queued
  PdfDevice(const PdfDevice&) = delete;
  PdfDevice& operator=(const PdfDevice&) = delete;

  const std::string& Name() const override { return name_; }
  // Ready when the output folder exists (it is created when missing) and can be written.
  int State() const override;
  bool Print(const Document& document) override;

  std::filesystem::path Folder() const;
  // Waits until every document taken so far is written; the errors of those that could
  // not be, since the last flush.
  std::vector<std::string> Flush();

 private:
  struct Job {
    std::shared_ptr<const Document> document;
    std::filesystem::path pdf, json;
  };
  struct Worker {
    std::thread thread;
    bool active = false;
  };
  void Work(std::size_t slot);

  std::string name_ = kPdfDeviceName;
  std::filesystem::path folder_;
  int counter_ = 0;

  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Job> queue_;
  std::vector<Worker> workers_;
  std::size_t running_ = 0;
  std::vector<std::string> errors_;
};

// The devices of a headless run (the player, unless it asks for the system's printers):
// the PDF device alone, which every print control then uses.
std::shared_ptr<PdfDevice> InstallHeadlessDevices(PdfDeviceOptions options = {});
// The devices of the program: the PDF device, then the machine's printers under their
// CUPS names, kept current as printers come and go (cups_device.h). A new print control
// starts on the machine's default printer, or on the PDF device when there is none.
std::shared_ptr<PdfDevice> InstallProgramDevices(PdfDeviceOptions options = {});

}  // namespace tarvex::print::devices
