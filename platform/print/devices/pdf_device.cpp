#include "platform/print/devices/pdf_device.h"

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <system_error>
#include <utility>

#include "platform/files/paths.h"
#include "platform/print/devices/cups_device.h"
#include "platform/print/render/renderer.h"
#include "platform/text/utf8.h"

namespace tarvex::print::devices {

namespace {

constexpr unsigned kMostWorkers = 8;
// Documents a writer takes at once and draws as one PDF (see Renderer::WritePdfs).
constexpr std::size_t kGroup = 8;
constexpr std::size_t kLongestName = 200;  // bytes of the document name in a file name

// The PDF writer builds and drops buffers of several megabytes per document. With the
// allocator's defaults each of them is a fresh mapping that the kernel zeroes and
// unmaps again, which costs as much as drawing the page; keep them in the heap instead.
void KeepLargeBuffers() {
  static const bool done = [] {
    mallopt(M_MMAP_THRESHOLD, 64 << 20);
    mallopt(M_TRIM_THRESHOLD, 128 << 20);
    return true;
  }();
  (void)done;
}

// The document name as part of a file name: no folder separators or NULs, not too long.
std::string FileNamePart(std::string_view name) {
  std::string part;
  std::size_t pos = 0;
  while (pos < name.size()) {
    std::size_t start = pos;
    char32_t c = text::NextChar(name, pos);
    std::string piece =
        (c == U'/' || c == 0) ? std::string("_") : std::string(name.substr(start, pos - start));
    if (part.size() + piece.size() > kLongestName) break;
    part += piece;
  }
  return part;
}

}  // namespace

PdfDevice::PdfDevice(PdfDeviceOptions options) : folder_(std::move(options.folder)) {
  KeepLargeBuffers();
  render::EnsureApplication();
  unsigned workers = options.workers;
  if (workers == 0) workers = std::clamp(std::thread::hardware_concurrency(), 1u, kMostWorkers);
  workers_.resize(workers);
}

PdfDevice::~PdfDevice() {
  for (const auto& error : Flush()) std::fprintf(stderr, "%s\n", error.c_str());
}

std::filesystem::path PdfDevice::Folder() const {
  return folder_.empty() ? files::DataFolder() / "printed" : folder_;
}

int PdfDevice::State() const {
  std::filesystem::path folder = Folder();
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (!std::filesystem::is_directory(folder, error)) return kStateUnavailable;
  return ::access(folder.c_str(), W_OK | X_OK) == 0 ? kStateReady : kStateUnavailable;
}

bool PdfDevice::Print(const Document& document) {
  if (State() != kStateReady) return false;
  char number[16];
  std::snprintf(number, sizeof number, "%04d", ++counter_);
  std::string base = number;
  std::string name = FileNamePart(document.name);
  if (!name.empty()) base += " " + name;
  std::filesystem::path folder = Folder();
  Job job{std::make_shared<const Document>(document), folder / (base + ".pdf"), folder / (base + ".json")};
  PrintedDocument printed{document.owner, document.name, name_, static_cast<int>(document.pages.size()),
                          job.pdf,        job.json};
  {
    std::unique_lock lock(mutex_);
    // A short queue: a batch waits here for the writers rather than piling up pages.
    std::size_t capacity = 2 * kGroup * workers_.size();
    changed_.wait(lock, [&] { return queue_.size() < capacity; });
    queue_.push_back(std::move(job));
    if (running_ < workers_.size() && running_ * kGroup < queue_.size()) {
      auto idle = std::find_if(workers_.begin(), workers_.end(), [](const Worker& w) { return !w.active; });
      // An idle slot's thread has left its loop; joining it only waits for its exit.
      if (idle->thread.joinable()) idle->thread.join();
      idle->active = true;
      ++running_;
      idle->thread = std::thread(&PdfDevice::Work, this, static_cast<std::size_t>(idle - workers_.begin()));
    }
  }
  NotifyPrinted(printed);
  return true;
}

void PdfDevice::Work(std::size_t slot) {
  std::unique_lock lock(mutex_);
  while (!queue_.empty()) {
    std::vector<Job> group;
    while (!queue_.empty() && group.size() < kGroup) {
      group.push_back(std::move(queue_.front()));
      queue_.pop_front();
    }
    changed_.notify_all();
    lock.unlock();
    std::vector<std::string> errors;
    std::vector<const Document*> documents;
    std::vector<std::filesystem::path> paths;
    for (const Job& job : group) {
      std::string error;
      if (!render::WriteFileReplacing(job.json, ToJson(*job.document), &error))
        errors.push_back(std::move(error));
      documents.push_back(job.document.get());
      paths.push_back(job.pdf);
    }
    for (auto& error : render::ThreadRenderer().WritePdfs(documents, paths)) {
      if (!error.empty()) errors.push_back(std::move(error));
    }
    lock.lock();
    for (auto& error : errors) errors_.push_back(std::move(error));
  }
  workers_[slot].active = false;
  --running_;
  changed_.notify_all();
}

std::vector<std::string> PdfDevice::Flush() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [&] { return queue_.empty() && running_ == 0; });
  for (auto& worker : workers_) {
    if (worker.thread.joinable()) worker.thread.join();
  }
  return std::exchange(errors_, {});
}

std::shared_ptr<PdfDevice> InstallHeadlessDevices(PdfDeviceOptions options) {
  auto device = std::make_shared<PdfDevice>(std::move(options));
  RemoveAllDevices();
  AddDevice(device);
  SetDefaultDevice(device->Name());
  return device;
}

std::shared_ptr<PdfDevice> InstallProgramDevices(PdfDeviceOptions options) {
  auto device = std::make_shared<PdfDevice>(std::move(options));
  AddDevice(device);
  InstallCupsPrinters(device->Name());
  return device;
}

}  // namespace tarvex::print::devices
