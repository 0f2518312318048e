/*
 * Carries two things. The first is the base device's two-half print: a start that finds a document
 * still on its way ends it first and queues that answer for the next FinishPrint. The second is
 * one registry for the whole process, made on first use. It holds the run's devices in the order
 * they were added, the default's name, the refresher with the stamp of its last run, and the print
 * observer. The default is decided through FindDevice, so a default name that is no longer listed
 * falls back to the first device.
 */
#include "platform/print/device.h"

#include <algorithm>
#include <utility>

#include "platform/files/lookup_memory.h"

namespace tarvex::print {

namespace {

struct Registry {
  std::vector<std::shared_ptr<Device>> devices;
  std::string defaultName;
  PrintObserver observer;
  DeviceRefresher refresher;
  files::LookupStamp refreshed;  // the machine's printers asked within the run
};

Registry& TheRegistry() {
  // A function-local static is built on first use, so the order in which other statics start never
  // matters to it.
  static Registry registry;
  return registry;
}

}  // namespace

void Device::StartPrint(std::shared_ptr<const Document> document) {
  // Example: start A, then start B. Starting B ends A into answers_, so the first FinishPrint
  // answers for A from the queue and the second ends B.
  if (sending_) answers_.push_back(EndSending());
  sending_ = true;
  BeginSending(std::move(document));
}

bool Device::FinishPrint() {
  if (!answers_.empty()) {
    const bool answer = answers_.front();
    answers_.pop_front();
    return answer;
  }
  // A FinishPrint with no start before it answers false.
  if (!sending_) return false;
  sending_ = false;
  return EndSending();
}

bool Device::SendAndAnswer(std::shared_ptr<const Document> document) {
  // A document still under way is ended first and its answer kept for its FinishPrint, so that the
  // Begin below does not overwrite sentAnswer_.
  if (sending_) {
    answers_.push_back(EndSending());
    sending_ = false;
  }
  BeginSending(std::move(document));
  return EndSending();
}

void Device::BeginSending(std::shared_ptr<const Document> document) {
  // A null document answers false without calling Print.
  sentAnswer_ = document && Print(*document);
}

bool Device::EndSending() {
  return sentAnswer_;
}

void AddDevice(std::shared_ptr<Device> device) {
  if (!device) return;
  auto& devices = TheRegistry().devices;
  auto same = std::find_if(devices.begin(), devices.end(),
                           [&](const auto& d) { return d->Name() == device->Name(); });
  // Replacing in place keeps the device's position, and so whether it is the first, which is the
  // fallback default.
  if (same != devices.end()) {
    *same = std::move(device);
  } else {
    devices.push_back(std::move(device));
  }
}

void RemoveDevice(std::string_view name) {
  std::erase_if(TheRegistry().devices, [&](const auto& d) { return d->Name() == name; });
}

void RemoveAllDevices() {
  TheRegistry().devices.clear();
  TheRegistry().defaultName.clear();
  TheRegistry().refresher = nullptr;
  TheRegistry().refreshed.Clear();
}

std::vector<std::string> DeviceNames() {
  std::vector<std::string> names;
  for (const auto& device : TheRegistry().devices) names.push_back(device->Name());
  return names;
}

std::shared_ptr<Device> FindDevice(std::string_view name) {
  for (const auto& device : TheRegistry().devices) {
    if (device->Name() == name) return device;
  }
  return nullptr;
}

void SetDefaultDevice(std::string_view name) {
  TheRegistry().defaultName = name;
}

std::string DefaultDeviceName() {
  const auto& registry = TheRegistry();
  if (FindDevice(registry.defaultName)) return registry.defaultName;
  return registry.devices.empty() ? std::string() : registry.devices.front()->Name();
}

void SetDeviceRefresher(DeviceRefresher refresher) {
  TheRegistry().refresher = std::move(refresher);
  TheRegistry().refreshed.Clear();
}

void RefreshDevices() {
  Registry& registry = TheRegistry();
  // Within a run the refresher is called only once; the stamp is set even when no refresher is
  // installed.
  if (registry.refreshed.Fresh()) return;
  // A copy, so that the refresher stays alive even if it installs another while it runs.
  DeviceRefresher refresher = registry.refresher;
  if (refresher) refresher();
  registry.refreshed.Stamp();
}

void SetPrintObserver(PrintObserver observer) {
  TheRegistry().observer = std::move(observer);
}

void NotifyPrinted(const PrintedDocument& printed) {
  // A copy, so that an observer may replace itself.
  PrintObserver observer = TheRegistry().observer;
  if (observer) observer(printed);
}

}  // namespace tarvex::print
