#include "platform/print/devices/pdf_device.h"

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>
#include <utility>

#include "platform/files/fault.h"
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
  const std::filesystem::path folder = Folder();
  // With a separator at its end the path names a folder or nothing: one call tells that
  // the folder is there and can be written.
  const std::string asFolder = folder.native() + '/';
  if (::access(asFolder.c_str(), W_OK | X_OK) == 0) return kStateReady;
  if (errno != ENOENT) return kStateUnavailable;
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  return ::access(asFolder.c_str(), W_OK | X_OK) == 0 ? kStateReady : kStateUnavailable;
}

std::string PdfDevice::FailedTarget() const {
  return State() != kStateReady || failed_.empty() ? Folder().string() : failed_.string();
}

bool PdfDevice::Print(const Document& document) {
  if (State() != kStateReady) {
    failed_.clear();
    lastError_ = Folder().string() + ": cannot be written";
    return false;
  }
  // Answered before it returns: the document is lent, not kept.
  return SendAndAnswer(std::shared_ptr<const Document>(std::shared_ptr<const Document>(), &document));
}

void PdfDevice::BeginSending(std::shared_ptr<const Document> document) {
  job_ = std::make_unique<Job>();
  Job& job = *job_;
  job.document = std::move(document);
  // Whoever starts a print has just asked for the state; a folder gone since then shows
  // in the writing.
  if (!job.document) return;
  std::string base = DocumentNumber(counter_ + 1);
  std::string name = FileNamePart(job.document->name);
  if (!name.empty()) base += " " + name;
  const std::filesystem::path folder = Folder();
  job.pdf = folder / (base + ".pdf");
  if (displayLists_) job.json = folder / (base + ".json");
  job.ready = true;
  // The PDF and the display list are written on threads of their own while the caller
  // goes on. A page with a picture is drawn by Qt's painter, here; with a test's fault
  // set, both files are written here one after the other, so that the nth step is the
  // same step every time.
  const auto& pages = job.document->pages;
  job.beside = !files::FaultPending() && std::none_of(pages.begin(), pages.end(), [](const Page& page) {
    return std::any_of(page.items.begin(), page.items.end(),
                       [](const PageItem& item) { return std::holds_alternative<PictureItem>(item); });
  });
  if (job.beside) {
    pdfWriter_.Post([&job] {
      job.pdfWritten = render::ThreadRenderer().WritePdf(*job.document, job.pdf, &job.pdfError);
    });
    if (displayLists_) {
      listWriter_.Post([&job] { job.listWritten = WriteDisplayList(job); });
    }
  }
}

bool PdfDevice::WriteDisplayList(Job& job) {
  return render::WriteFileReplacing(job.json, ToJson(*job.document), &job.listError);
}

bool PdfDevice::EndSending() {
  const std::unique_ptr<Job> finished = std::move(job_);
  Job& job = *finished;
  failed_.clear();
  if (!job.ready) {
    lastError_ = Folder().string() + ": cannot be written";
    return false;
  }
  const Document& document = *job.document;
  if (job.beside) {
    pdfWriter_.Wait();
    listWriter_.Wait();
  } else {
    job.pdfWritten = render::ThreadRenderer().WritePdf(document, job.pdf, &job.pdfError);
    if (displayLists_ && job.pdfWritten) job.listWritten = WriteDisplayList(job);
  }
  std::error_code ignored;
  if (!job.pdfWritten) {
    if (job.beside && displayLists_ && job.listWritten) std::filesystem::remove(job.json, ignored);
    lastError_ = job.pdfError;
    failed_ = job.pdf;
    return false;
  }
  if (!job.listWritten) {
    // Half a document is none: the PDF goes too.
    std::filesystem::remove(job.pdf, ignored);
    lastError_ = job.listError;
    failed_ = job.json;
    return false;
  }
  ++counter_;
  NotifyPrinted({document.owner, document.name, name_, static_cast<int>(document.pages.size()), job.pdf, job.json});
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
