#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/files/lookup_memory.h"
#include "platform/print/device.h"
#include "platform/print/devices/side_thread.h"

namespace tarvex::print::devices {

// The built-in device. No CUPS queue can have this name.
inline constexpr char kPdfDeviceName[] = "PDFファイル";

struct PdfDeviceOptions {
  std::filesystem::path folder;  // the output folder (--out); empty: DATA/printed
  bool displayLists = false;     // the display list as JSON beside each PDF (tests, the player)
};

// The number of the n-th document in its file names: "0001" to "9999", then a letter for
// each digit beyond four ("A10000" to "A99999", "B100000" ...), so that the names sort in
// print order.
std::string DocumentNumber(int n);
// The number a file name begins with as DocumentNumber writes it, followed by the end, a
// blank or a dot ("0042 ヤマト運輸.pdf", "A10000.json"), up to E999999999; nothing for any
// other name.
std::optional<int> DocumentNumberOf(std::string_view fileName);

// Writes every document it is sent into the output folder as "NNNN <document name>.pdf",
// and, when asked, its display list as "NNNN <document name>.json" beside it; NNNN is
// DocumentNumber, one number per document written. The first document of the device
// counts on from the highest number the folder's names begin with, so that what earlier
// runs printed there stays. A name that is taken is never written over, also when another
// program made it a moment before: the document then goes under the next number. The
// page is the document's stock size, origin top-left, no margins.
//
// The print command answers once both files are written and closed, so a document
// that did not reach the disk is never reported as printed; a failed document leaves
// neither file.
class PdfDevice : public Device {
 public:
  explicit PdfDevice(PdfDeviceOptions options = {});
  PdfDevice(const PdfDevice&) = delete;
  PdfDevice& operator=(const PdfDevice&) = delete;

  const std::string& Name() const override { return name_; }
  // Ready when the output folder exists (it is created when missing) and can be written;
  // asked once within a run of work (files::LookupRun).
  int State() const override;
  bool Print(const Document& document) override;
  // The output folder when it cannot be written, else the file that could not be.
  std::string FailedTarget() const override;

  std::filesystem::path Folder() const;
  // Why the last document that failed could not be written.
  const std::string& LastError() const { return lastError_; }

 protected:
  // The PDF is written and, when asked for, the display list made on threads of the
  // device's own while the caller goes on; the end waits for them, writes the display list
  // once the PDF holds its name, and answers.
  void BeginSending(std::shared_ptr<const Document> document) override;
  bool EndSending() override;

 private:
  // The document started last.
  struct Job {
    std::shared_ptr<const Document> document;
    bool ready = false;   // there is a document: its files are named
    bool beside = false;  // its files are written on the side threads
    int number = 0;
    std::filesystem::path pdf, json;  // json: empty without display lists
    std::optional<std::string> list;  // the display list's text, once made
    bool pdfWritten = false;
    bool listWritten = false;
    // The file was not written because its name was taken (EEXIST), as its write said.
    bool pdfTaken = false;
    bool listTaken = false;
    std::string pdfError, listError;
  };
  // Names the job's files with `number` in `folder`.
  void Name(Job& job, int number, const std::filesystem::path& folder) const;
  static bool WritePdfFile(Job& job);
  static bool WriteDisplayList(Job& job);
  // Writes the job's files on the caller's thread, the PDF first.
  void WriteHere(Job& job) const;

  std::string name_ = kPdfDeviceName;
  std::filesystem::path folder_;
  mutable int state_ = kStateUnavailable;  // as found within the run of work under way
  mutable files::LookupStamp stateFound_;
  bool displayLists_;
  bool folderRead_ = false;  // the numbers the folder held are counted on from
  int counter_ = 0;          // the number of the document written last
  std::filesystem::path failed_;
  std::string lastError_;
  std::unique_ptr<Job> job_;
  // Last: they go first, while what their jobs use is still there.
  SideThread pdfWriter_;
  SideThread listWriter_;
};

// The devices of a headless run (the player, unless it asks for the system's printers):
// the PDF device alone, which every print control then uses.
std::shared_ptr<PdfDevice> InstallHeadlessDevices(PdfDeviceOptions options = {});
// The devices of the program: the PDF device, then the machine's printers under their
// CUPS names, kept current as printers come and go (cups_device.h). A new print control
// starts on the machine's default printer, or on the PDF device when there is none.
std::shared_ptr<PdfDevice> InstallProgramDevices(PdfDeviceOptions options = {});

}  // namespace tarvex::print::devices
