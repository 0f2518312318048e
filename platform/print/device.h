#pragma once

#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/print/display_list.h"

namespace tarvex::print {

// State values a device reports before a document: the page build goes on at 2 or less.
inline constexpr int kStateReady = 0;
inline constexpr int kStateUnavailable = 3;

// Something a print control can send its documents to.
class Device {
 public:
  virtual ~Device() = default;
  virtual const std::string& Name() const = 0;
  // kStateReady when it takes a document now, kStateUnavailable when it does not.
  virtual int State() const = 0;
  // Sends one built document and answers once it has reached the device: the file
  // written and closed, the job accepted by the spooler. False when it did not.
  virtual bool Print(const Document& document) = 0;
  // Print in two halves, so that the caller can go on with other work while the document
  // is on its way: StartPrint sends it, FinishPrint answers for it as Print would, once it
  // has reached the device. Every StartPrint is followed by one FinishPrint, which
  // answers for the documents in the order they were started. One document at a time is
  // on its way: a start first finishes the document before it, keeping its answer.
  void StartPrint(std::shared_ptr<const Document> document);
  bool FinishPrint();
  // What the operator is told could not be printed to after Print answered false: the
  // printer's name, or the file that could not be written.
  virtual std::string FailedTarget() const { return Name(); }

 protected:
  // The two halves as the device does them, for one document at a time. A device that
  // cannot send in the background sends the document as it begins, as this one does.
  virtual void BeginSending(std::shared_ptr<const Document> document);
  virtual bool EndSending();
  // Both halves for one document, answering for it (a Print made of the halves); the
  // answer of a document already on its way is kept for its FinishPrint.
  bool SendAndAnswer(std::shared_ptr<const Document> document);

 private:
  bool sending_ = false;      // a document is between its two halves
  bool sentAnswer_ = false;   // what Print answered as the document began (the halves here)
  std::deque<bool> answers_;  // of documents finished early, by a later start
};

// The devices of this run, in the order they were added. Whoever starts the program
// fills the list (the headless player: the PDF device alone); a print control offers
// exactly these. All of it runs on the user-interface thread.
void AddDevice(std::shared_ptr<Device> device);  // replaces a device of the same name
void RemoveDevice(std::string_view name);
void RemoveAllDevices();  // the refresher too
std::vector<std::string> DeviceNames();
std::shared_ptr<Device> FindDevice(std::string_view name);  // exact name; nullptr when none
// The device a new print control starts on: the one named default, else the first.
void SetDefaultDevice(std::string_view name);
std::string DefaultDeviceName();
// Brings the list up to date with the machine, for a list whose devices come and go (the
// machine's printers): whoever fills the list may install a refresher, which adds what
// appeared, removes what vanished and sets the default. The print control refreshes
// where a name is chosen or listed, not before each document. Within a run of work
// (files::LookupRun: a batch run, a press of a print button) the machine is asked once:
// the list found is used again until the run ends or the operator is handed control.
using DeviceRefresher = std::function<void()>;
void SetDeviceRefresher(DeviceRefresher refresher);
void RefreshDevices();

// A document that a device has taken.
struct PrintedDocument {
  std::string form;      // the form whose print control sent it
  std::string document;  // the document name
  std::string device;
  int pages = 0;
  std::filesystem::path pdf;   // empty when the device keeps no file
  std::filesystem::path json;  // the display list beside it
};

// Watches every printed document (the headless player lists them in its transcript).
// One observer at a time; an empty function removes it.
using PrintObserver = std::function<void(const PrintedDocument&)>;
void SetPrintObserver(PrintObserver observer);
// Devices call this for each document they take.
void NotifyPrinted(const PrintedDocument& printed);

}  // namespace tarvex::print
