#include "platform/print/print_control.h"

#include <fcntl.h>
#include <malloc.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/desktop/desktop.h"
#include "platform/files/paths.h"
#include "platform/files/regular_file.h"
#include "platform/print/device.h"

namespace tarvex::print {

namespace {

// A4 portrait until the form gives its stock.
constexpr double kA4Width = 11906;
constexpr double kA4Height = 16838;

constexpr int kActionPrint = 11;

// Writing a document builds and drops large buffers, which the allocator keeps in the
// heap for the next one. What the run keeps between documents (a history entry, a
// transcript line) lands among them, so the pages they freed stay with the process
// and its size would grow with every document of a batch; every so many documents
// the free pages go back to the system.
constexpr int kDocumentsBetweenTrims = 256;

void AfterDocumentWritten() {
  static int written = 0;
  if (++written % kDocumentsBetweenTrims == 0) malloc_trim(0);
}

std::string BaseName(std::string_view systemPath) {
  auto slash = systemPath.find_last_of("\\/");
  return std::string(slash == std::string_view::npos ? systemPath : systemPath.substr(slash + 1));
}

// The print command's message: the printer, or the file or folder that could not be written.
void TellOperatorNotPrinted(const std::shared_ptr<Device>& device, const std::string& name) {
  desktop::MsgBox("印字できませんでした\r\r" + (device ? device->FailedTarget() : name));
}

// A picture is drawn from a regular file that can be opened; a FIFO or a device in its
// place is refused without waiting on it.
bool Readable(const std::filesystem::path& path) {
  return static_cast<bool>(files::OpenRegularFile(path, O_RDONLY));
}

}  // namespace

PrintControl::PrintControl() : paperWidth_(kA4Width), paperHeight_(kA4Height) {
  // The machine's default printer may have changed since the last control was made.
  RefreshDevices();
  device_ = DefaultDeviceName();
}

PrintControl::~PrintControl() {
  if (sending_) Answer(*sending_);
}

bool PrintControl::SetDevice(std::string_view name) {
  RefreshDevices();
  if (!FindDevice(name)) return false;
  device_ = name;
  return true;
}

std::vector<std::string> PrintControl::Devices() const {
  RefreshDevices();
  return DeviceNames();
}

bool PrintControl::PrintDialog(int /*flags*/) {
  desktop::PrinterDialogRequest request{Devices(), device_};
  std::optional<std::string> chosen = desktop::Current().PrinterDialog(request);
  if (!chosen) return false;
  // A desktop that hands back a device the run does not have leaves the device as it was.
  SetDevice(*chosen);
  return true;
}

int PrintControl::State() const {
  auto device = FindDevice(device_);
  return device ? device->State() : kStateUnavailable;
}

bool PrintControl::SetPaperSize(double width, double height) {
  if (!(width > 0 && height > 0 && std::isfinite(width) && std::isfinite(height))) return false;
  paperWidth_ = width;
  paperHeight_ = height;
  return true;
}

bool PrintControl::SetZoom(double percent) {
  if (!(percent > 0 && percent <= 1000)) return false;
  zoom_ = percent;
  return true;
}

bool PrintControl::StartDoc() {
  if (State() > 2) return false;
  Document document;
  document.name = docName_;
  document.device = device_;
  document.owner = owner_;
  document.pass = pass_;
  document.paperWidth = paperWidth_;
  document.paperHeight = paperHeight_;
  document.pages.emplace_back();
  open_ = std::move(document);
  return true;
}

bool PrintControl::EndDoc() {
  if (!open_) return false;
  Document document = std::move(*open_);
  open_.reset();
  // The name may be set after the start, as the carrier frame does.
  document.name = docName_;
  auto built = std::make_shared<const Document>(std::move(document));
  if (!preview_) return Send(std::move(built));
  built_ = std::move(built);
  return true;
}

bool PrintControl::NewPage() {
  if (!open_) return false;
  open_->pages.emplace_back();
  return true;
}

void PrintControl::Clear() {
  built_.reset();
}

bool PrintControl::SetFontSize(double points) {
  if (!(points > 0 && points <= 2048)) return false;
  fontSize_ = points;
  return true;
}

bool PrintControl::SetText(std::string_view text) {
  return SetText(text, 0);
}

bool PrintControl::SetText(std::string_view text, double fitWidth) {
  if (!open_) return false;
  if (text.empty()) return true;
  open_->pages.back().items.emplace_back(TextItem{currentX_, currentY_, fontName_, fontSize_, fontBold_,
                                                  std::string(text), std::max(0.0, fitWidth)});
  return true;
}

bool PrintControl::DrawPicture(std::string_view systemPath) {
  if (!open_) return false;
  if (!(pictureRight_ > pictureLeft_ && pictureBottom_ > pictureTop_)) return false;
  const FoundPicture& picture = FindPicture(systemPath);
  if (!picture.readable) return false;
  // Behind the page: after the pictures drawn so far, before every text.
  auto& items = open_->pages.back().items;
  auto at = items.begin();
  while (at != items.end() && std::holds_alternative<PictureItem>(*at)) ++at;
  items.insert(at, PictureItem{BaseName(systemPath), picture.path, pictureLeft_, pictureTop_, pictureRight_,
                               pictureBottom_});
  return true;
}

const PrintControl::FoundPicture& PrintControl::FindPicture(std::string_view systemPath) {
  if (!picturesFound_.Fresh()) {
    pictures_.clear();
    picturesFound_.Stamp();
  }
  for (const FoundPicture& found : pictures_) {
    if (found.systemPath == systemPath) return found;
  }
  std::filesystem::path path = files::ResolvePath(systemPath);
  const bool readable = Readable(path);
  return pictures_.emplace_back(FoundPicture{std::string(systemPath), std::move(path), readable});
}

bool PrintControl::DrawBox(double left, double top, double right, double bottom,
                           std::optional<std::uint32_t> fill, bool frame) {
  if (!open_ || !(right > left && bottom > top)) return false;
  open_->pages.back().items.emplace_back(BoxItem{left, top, right, bottom, fill, frame});
  return true;
}

bool PrintControl::PrintDoc() {
  return StartPrintDoc() && FinishPrintDoc();
}

bool PrintControl::StartPrintDoc() {
  if (sending_) FinishPrintDoc();
  if (!built_) return false;
  sending_ = StartSending(built_);
  return true;
}

bool PrintControl::FinishPrintDoc() {
  if (!sending_) return false;
  const Sending sending = std::move(*sending_);
  sending_.reset();
  if (Answer(sending)) return true;
  TellOperatorNotPrinted(sending.device, sending.name);
  return false;
}

void PrintControl::TellNotPrinted() const {
  TellOperatorNotPrinted(FindDevice(device_), device_);
}

bool PrintControl::SetAction(int action) {
  return action == kActionPrint ? PrintDoc() : false;
}

std::shared_ptr<const Document> PrintControl::ForDevice(std::shared_ptr<const Document> document) const {
  if (document->device == device_) return document;
  // Built for another device, sent to this one.
  auto copy = std::make_shared<Document>(*document);
  copy->device = device_;
  return copy;
}

PrintControl::Sending PrintControl::StartSending(std::shared_ptr<const Document> document) const {
  Sending sending{device_, FindDevice(device_)};
  if (sending.device && sending.device->State() <= 2) {
    sending.device->StartPrint(ForDevice(std::move(document)));
    sending.started = true;
  }
  return sending;
}

bool PrintControl::Answer(const Sending& sending) {
  if (!sending.started) return false;
  const bool sent = sending.device->FinishPrint();
  AfterDocumentWritten();
  return sent;
}

bool PrintControl::Send(std::shared_ptr<const Document> document) const {
  return Answer(StartSending(std::move(document)));
}

}  // namespace tarvex::print
