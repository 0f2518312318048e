#include "platform/print/devices/pdf_device.h"

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>
#include <utility>

#include "platform/files/fault.h"
#include "platform/files/lookup_memory.h"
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

// The highest number the names in the folder begin with; 0 when there is none, or the
// folder cannot be read.
int HighestDocumentNumber(const std::filesystem::path& folder) {
  int highest = 0;
  std::error_code error;
  for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end;
       entry.increment(error)) {
    if (std::optional<int> n = DocumentNumberOf(entry->path().filename().native()))
      highest = std::max(highest, *n);
  }
  return highest;
}

}  // namespace

std::string DocumentNumber(int n) {
  std::string digits = std::to_string(n);
  if (digits.size() < 4) return std::string(4 - digits.size(), '0') + digits;
  if (digits.size() == 4) return digits;
  return std::string(1, static_cast<char>('A' + (digits.size() - 5))) + digits;
}

std::optional<int> DocumentNumberOf(std::string_view fileName) {
  constexpr std::size_t kMostDigits = 9;  // E999999999: one more still fits an int
  std::size_t at = 0, digits = 4;
  if (!fileName.empty() && fileName[0] >= 'A' && fileName[0] <= 'Z') {
    at = 1;
    digits = 5 + static_cast<std::size_t>(fileName[0] - 'A');
    if (fileName.size() > 1 && fileName[1] == '0') return std::nullopt;
  }
  if (digits > kMostDigits || fileName.size() < at + digits) return std::nullopt;
  int n = 0;
  for (char c : fileName.substr(at, digits)) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + (c - '0');
  }
  const std::size_t end = at + digits;
  if (end < fileName.size() && fileName[end] != ' ' && fileName[end] != '.') return std::nullopt;
  return n;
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
  // Within a run of work the folder is asked once; a document that cannot be written
  // has it asked again.
  if (stateFound_.Fresh()) return state_;
  stateFound_.Stamp();
  const std::filesystem::path folder = Folder();
  // With a separator at its end the path names a folder or nothing: one call tells that
  // the folder is there and can be written.
  const std::string asFolder = folder.native() + '/';
  if (::access(asFolder.c_str(), W_OK | X_OK) == 0) return state_ = kStateReady;
  if (errno != ENOENT) return state_ = kStateUnavailable;
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  return state_ = ::access(asFolder.c_str(), W_OK | X_OK) == 0 ? kStateReady : kStateUnavailable;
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
  const std::filesystem::path folder = Folder();
  // What earlier runs printed into the folder keeps its numbers: the device's first
  // document counts on from the highest.
  if (!folderRead_) {
    folderRead_ = true;
    counter_ = std::max(counter_, HighestDocumentNumber(folder));
  }
  Name(job, counter_ + 1, folder);
  job.ready = true;
  // The PDF is written and the display list made on threads of their own while the
  // caller goes on; the list is written once the PDF holds its name (EndSending). A page
  // with a picture is drawn by Qt's painter, here; with a test's fault set, both files are
  // written here one after the other, so that the nth step is the same step every time.
  const auto& pages = job.document->pages;
  job.beside = !files::FaultPending() && std::none_of(pages.begin(), pages.end(), [](const Page& page) {
    return std::any_of(page.items.begin(), page.items.end(),
                       [](const PageItem& item) { return std::holds_alternative<PictureItem>(item); });
  });
  if (job.beside) {
    pdfWriter_.Post([&job] { job.pdfWritten = WritePdfFile(job); });
    if (displayLists_) {
      listWriter_.Post([&job] { job.list = ToJson(*job.document); });
    }
  }
}

void PdfDevice::Name(Job& job, int number, const std::filesystem::path& folder) const {
  std::string base = DocumentNumber(number);
  std::string name = FileNamePart(job.document->name);
  if (!name.empty()) base += " " + name;
  job.number = number;
  job.pdf = folder / (base + ".pdf");
  if (displayLists_) job.json = folder / (base + ".json");
}

bool PdfDevice::WritePdfFile(Job& job) {
  const bool written =
      render::ThreadRenderer().WritePdf(*job.document, job.pdf, &job.pdfError, files::IfExists::kKeep);
  job.pdfTaken = !written && errno == EEXIST;
  return written;
}

bool PdfDevice::WriteDisplayList(Job& job) {
  if (!job.list) job.list = ToJson(*job.document);
  const bool written = render::WriteNewFile(job.json, *job.list, &job.listError);
  job.listTaken = !written && errno == EEXIST;
  return written;
}

void PdfDevice::WriteHere(Job& job) const {
  job.listTaken = false;
  job.pdfWritten = WritePdfFile(job);
  job.listWritten = displayLists_ && job.pdfWritten && WriteDisplayList(job);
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
    // The PDF's name is the document's claim on its number: its display list takes the
    // number's other name only then, so that two programs that drew the same number never
    // take one name each (and both move on, leaving the number empty).
    job.listWritten = displayLists_ && job.pdfWritten && WriteDisplayList(job);
  } else {
    WriteHere(job);
  }
  std::error_code ignored;
  // A name taken since the folder was read, by another program printing there or by
  // hand, stays as it is: the document goes under the next number, both files alike.
  // The write's own answer (EEXIST) tells a taken name, not a later look at the name,
  // which may find it free again: what took it may have let go of it since.
  while ((!job.pdfWritten && job.pdfTaken) || (!job.json.empty() && !job.listWritten && job.listTaken)) {
    if (job.pdfWritten) std::filesystem::remove(job.pdf, ignored);
    if (job.listWritten) std::filesystem::remove(job.json, ignored);
    Name(job, job.number + 1, job.pdf.parent_path());
    WriteHere(job);
  }
  if (!job.pdfWritten) {
    if (job.listWritten) std::filesystem::remove(job.json, ignored);
    lastError_ = job.pdfError;
    failed_ = job.pdf;
    return false;
  }
  if (displayLists_ && !job.listWritten) {
    // Half a document is none: the PDF goes too.
    std::filesystem::remove(job.pdf, ignored);
    lastError_ = job.listError;
    failed_ = job.json;
    return false;
  }
  counter_ = job.number;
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
