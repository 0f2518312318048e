#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files/lookup_memory.h"
#include "platform/print/device.h"
#include "platform/print/display_list.h"

namespace tarvex::print {

// The print-and-preview control of the carrier forms: it builds one document at a time
// as a display list in twips, keeps the document built last for the preview and the
// print command, and sends it to one of the run's devices (device.h).
//
// Operations that can fail return false and change nothing; a page build skips them
// and goes on. Nothing here throws. On a form it is a PrintPreviewControl, which adds
// the control's place and size.
class PrintControl {
 public:
  // On the run's default device (the machine's default printer, where the run lists the
  // machine's printers and it has one), with the preview on.
  PrintControl();
  // A print command still on its way is answered for, unheard.
  ~PrintControl();
  PrintControl(const PrintControl&) = delete;
  PrintControl& operator=(const PrintControl&) = delete;

  // --- device ---
  const std::string& Device() const { return device_; }
  // Selects the device of that exact name; false, with the device as it was, when the
  // run has none of that name (a printer that has left the machine included).
  bool SetDevice(std::string_view name);
  // The run's devices as they are now.
  std::vector<std::string> Devices() const;
  // The printer dialog, through the desktop: true when the operator chose a device,
  // which then is the device; false when cancelled. The flags are accepted and unused.
  bool PrintDialog(int flags = 0);
  // The device's state before a document: 0 when it takes one, 3 when it does not
  // (also when the device has gone).
  int State() const;

  // --- page settings ---
  // Preview on: each document ended stays for the preview and the print command.
  // Preview off: ending a document sends it to the device at once.
  void SetPreview(bool on) { preview_ = on; }
  bool Preview() const { return preview_; }
  // The stock the document is built for, twips (origin top-left, no margins). Taken
  // at the start of a document. False for a size that is not positive.
  bool SetPaperSize(double width, double height);
  double PaperWidth() const { return paperWidth_; }
  double PaperHeight() const { return paperHeight_; }
  // The two numeric page settings and the document option the carrier frame sets
  // before each document. Our page has no unprintable border, so positions are always
  // twips from the stock's top-left corner; the values are kept and nothing else.
  void SetMarginLeft(double twips) { marginLeft_ = twips; }
  void SetMarginTop(double twips) { marginTop_ = twips; }
  void SetPhysicalPage(bool on) { physicalPage_ = on; }
  double MarginLeft() const { return marginLeft_; }
  double MarginTop() const { return marginTop_; }
  bool PhysicalPage() const { return physicalPage_; }
  // Preview zoom in per cent; false unless it is above 0 and at most 1000.
  bool SetZoom(double percent);
  double Zoom() const { return zoom_; }

  // --- document ---
  // Starts a new document with one empty page; a document still open is dropped.
  // False when the device does not take documents now.
  bool StartDoc();
  // Ends the open document: it becomes the document built last. False when none is open.
  bool EndDoc();
  // Starts a further page of the open document.
  bool NewPage();
  bool Building() const { return open_.has_value(); }
  void SetDocName(std::string_view name) { docName_ = name; }
  const std::string& DocName() const { return docName_; }
  // The kind of page the owner builds (the carrier frame's pass), recorded in the document.
  void SetPass(int pass) { pass_ = pass; }
  int Pass() const { return pass_; }
  // The form this control sits on, named in what it prints.
  void SetOwner(std::string_view form) { owner_ = form; }
  const std::string& Owner() const { return owner_; }
  // Clears the drawing surface: the document built last is gone from the preview.
  void Clear();

  // --- font: each setting stays for every later text until set again ---
  void SetFontName(std::string_view face) { fontName_ = face; }
  const std::string& FontName() const { return fontName_; }
  // Points, fractions allowed; false unless above 0 and at most 2048.
  bool SetFontSize(double points);
  double FontSize() const { return fontSize_; }
  void SetFontBold(bool bold) { fontBold_ = bold; }
  bool FontBold() const { return fontBold_; }

  // --- position, twips, fractions kept ---
  void SetCurrentX(double twips) { currentX_ = twips; }
  void SetCurrentY(double twips) { currentY_ = twips; }
  double CurrentX() const { return currentX_; }
  double CurrentY() const { return currentY_; }

  // Prints a text at the current position in the current font: the top-left corner of
  // its line box is at the position. The position stays where it was. An empty text
  // draws nothing; a text of blanks is kept. False when no document is open.
  bool SetText(std::string_view text);
  // Our own: the same, drawn narrowed where it would be wider than `fitWidth` twips.
  bool SetText(std::string_view text, double fitWidth);

  // --- the picture behind the page ---
  void SetPictureLeft(double twips) { pictureLeft_ = twips; }
  void SetPictureTop(double twips) { pictureTop_ = twips; }
  void SetPictureRight(double twips) { pictureRight_ = twips; }
  void SetPictureBottom(double twips) { pictureBottom_ = twips; }
  // Loads a picture file (a path as the system spells it, resolved in the data folder)
  // and draws it stretched into the picture rectangle, behind every text of the page.
  // False, with nothing drawn, when no document is open, the file cannot be read or the
  // rectangle is empty. Within a run of work (files::LookupRun) a picture is looked for
  // once.
  bool DrawPicture(std::string_view systemPath);

  // --- boxes (our own: the cells of a printed grid) ---
  // A rectangle in twips, filled with `fill` (0x00BBGGRR) when given and edged with a
  // hairline when `frame`, drawn after what the page holds so far. False when no
  // document is open or the rectangle is empty.
  bool DrawBox(double left, double top, double right, double bottom, std::optional<std::uint32_t> fill,
               bool frame);

  // --- output ---
  // The print command: sends the document built last to the device and answers once it
  // has reached it. False when there is none; false after telling the operator
  // ("印字できませんでした" and the printer or file) when the device did not take it.
  bool PrintDoc();
  // The print command in two halves, for a caller with other work to do while the
  // document is on its way: StartPrintDoc sends the document built last (false when there
  // is none) and FinishPrintDoc answers as PrintDoc would, telling the operator when the
  // device did not take it. A print command not finished yet is finished first.
  bool StartPrintDoc();
  bool FinishPrintDoc();
  // Tells the operator, as a print command that failed does, that the device selected now
  // takes no document: for a caller whose print stopped before its print command because
  // the device could not be used.
  void TellNotPrinted() const;
  // The original's action code; 11 is the print command.
  bool SetAction(int action);
  // The document built last, for the preview; nullptr when there is none.
  const Document* Built() const { return built_.get(); }
  // The open document, as far as it is built.
  const Document* Open() const { return open_ ? &*open_ : nullptr; }

 private:
  // A print command on its way.
  struct Sending {
    std::string name;  // the device's
    std::shared_ptr<print::Device> device;
    bool started = false;
  };

  // Starts sending a document to the device, when it takes one now.
  Sending StartSending(std::shared_ptr<const Document> document) const;
  // The device's answer for it, once it has reached the device; false when it was not sent.
  static bool Answer(const Sending& sending);
  // Both: sends a document and answers once it has reached the device.
  bool Send(std::shared_ptr<const Document> document) const;
  // The document as this control's device is to get it.
  std::shared_ptr<const Document> ForDevice(std::shared_ptr<const Document> document) const;

  // A picture as a look-up found it: the file its path resolves to, and whether it can be
  // read.
  struct FoundPicture {
    std::string systemPath;
    std::filesystem::path path;
    bool readable = false;
  };
  const FoundPicture& FindPicture(std::string_view systemPath);

  std::string device_;
  bool preview_ = true;
  double paperWidth_, paperHeight_;
  double marginLeft_ = 0, marginTop_ = 0;
  bool physicalPage_ = false;
  double zoom_ = 100;
  std::string docName_;
  int pass_ = 0;
  std::string owner_;
  std::string fontName_ = "ＭＳ 明朝";
  double fontSize_ = 10;
  bool fontBold_ = false;
  double currentX_ = 0, currentY_ = 0;
  double pictureLeft_ = 0, pictureTop_ = 0, pictureRight_ = 0, pictureBottom_ = 0;
  std::optional<Document> open_;
  std::shared_ptr<const Document> built_;  // shared with a device writing it
  std::optional<Sending> sending_;
  // The pictures looked for in the run of work under way.
  std::vector<FoundPicture> pictures_;
  files::LookupStamp picturesFound_;
};

}  // namespace tarvex::print
