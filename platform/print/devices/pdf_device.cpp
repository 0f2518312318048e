#include "platform/print/devices/pdf_device.h"

#include <malloc.h>
#include <unistd.h>

#include <system_error>
#include <utility>

#include "platform/files/paths.h"
#include "platform/print/devices/cups_device.h"
#include "platform/print/render/renderer.h"
#include "platform/text/utf8.h"

namespace tarvex::print::devices {

namespace {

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

std::string DocumentNumber(int n) {
  std::string digits = std::to_string(n);
  if (digits.size() < 4) return std::string(4 - digits.size(), '0') + digits;
  if (digits.size() == 4) return digits;
  return std::string(1, static_cast<char>('A' + (digits.size() - 5))) + digits;
}

PdfDevice::PdfDevice(PdfDeviceOptions options)
    : folder_(std::move(options.folder)), displayLists_(options.displayLists) {
  KeepLargeBuffers();
  render::EnsureApplication();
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

std::string PdfDevice::FailedTarget() const {
  return State() != kStateReady || failed_.empty() ? Folder().string() : failed_.string();
}

bool PdfDevice::Print(const Document& document) {
  failed_.clear();
  if (State() != kStateReady) {
    lastError_ = Folder().string() + ": cannot be written";
    return false;
  }
  std::string base = DocumentNumber(counter_ + 1);
  std::string name = FileNamePart(document.name);
  if (!name.empty()) base += " " + name;
  const std::filesystem::path folder = Folder();
  const std::filesystem::path pdf = folder / (base + ".pdf");
  const std::filesystem::path json = displayLists_ ? folder / (base + ".json") : std::filesystem::path();
  if (!render::ThreadRenderer().WritePdf(document, pdf, &lastError_)) {
    failed_ = pdf;
    return false;
  }
  if (displayLists_ && !render::WriteFileReplacing(json, ToJson(document), &lastError_)) {
    // Half a document is none: the PDF goes too.
    std::error_code ignored;
    std::filesystem::remove(pdf, ignored);
    failed_ = json;
    return false;
  }
  ++counter_;
  NotifyPrinted({document.owner, document.name, name_, static_cast<int>(document.pages.size()), pdf, json});
  return true;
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
