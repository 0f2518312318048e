/*
 * Wraps the page-building PrintControl as a form control: it maps property names and text values
 * onto the PrintControl's setters and getters, and tells the form's observers when something shown
 * has changed. A property is looked up by name: a known name becomes a call on PrintControl, with
 * its text converted by the forms helpers, and any other name falls through to forms::Control.
 * EndDoc, Clear and SetZoom wrap the base versions, so "Document" or "Zoom" is announced only when
 * the visible result really changed.
 */
#include "platform/print/print_preview_control.h"

#include "platform/forms/form.h"
#include "platform/forms/property_text.h"

namespace tarvex::print {

namespace {

// Turns a setter's true or false into a form result; a false names the property and the rejected
// text, so Zoom "0" gives: invalid value "0" for Zoom.
forms::Result Checked(bool done, std::string_view name, std::string_view value) {
  if (done) return forms::Result::Ok();
  return forms::Result::Error("invalid value \"" + std::string(value) + "\" for " + std::string(name));
}

}  // namespace

PrintPreviewControl::PrintPreviewControl(forms::Form& form, std::string name)
    : forms::Control(form, std::move(name), "VSPrinter") {
  // The owner is taken from the form's name once, here, and is recorded in each document started
  // after this.
  SetOwner(form.Name());
}

bool PrintPreviewControl::EndDoc() {
  if (!PrintControl::EndDoc()) return false;
  // With preview off, the base EndDoc has already sent the document and kept nothing for the
  // preview, so there is no "Document" change to announce.
  if (Preview()) Changed("Document");
  return true;
}

void PrintPreviewControl::Clear() {
  // Read before the base Clear drops the document, so clearing a surface that is already empty
  // announces nothing.
  bool had = Built() != nullptr;
  PrintControl::Clear();
  if (had) Changed("Document");
}

bool PrintPreviewControl::SetZoom(double percent) {
  // Writing the same zoom again (100 over 100) succeeds without a "Zoom" notice; a refused value
  // returns before any comparison.
  double before = Zoom();
  if (!PrintControl::SetZoom(percent)) return false;
  if (Zoom() != before) Changed("Zoom");
  return true;
}

std::vector<std::string> PrintPreviewControl::PropertyNames() const {
  std::vector<std::string> names = forms::Control::PropertyNames();
  // State is listed though it cannot be set, and Text though reading it gives nothing; the page
  // font properties work by name but are not listed.
  for (const char* own : {"Device", "DocName", "CurrentX", "CurrentY", "Zoom", "Preview", "State", "Text"}) {
    names.emplace_back(own);
  }
  return names;
}

std::optional<std::string> PrintPreviewControl::Property(std::string_view name) const {
  if (name == "Device") return Device();
  if (name == "DocName") return DocName();
  if (name == "CurrentX") return forms::NumberText(CurrentX());
  if (name == "CurrentY") return forms::NumberText(CurrentY());
  if (name == "Zoom") return forms::NumberText(Zoom());
  if (name == "Preview") return forms::BoolText(Preview());
  if (name == "State") return std::to_string(State());
  if (name == "FontName") return FontName();
  if (name == "FontSize") return forms::NumberText(FontSize());
  if (name == "FontBold") return forms::BoolText(FontBold());
  // Write-only: nullopt here ends the lookup instead of falling through to the Control's own
  // properties.
  if (name == "Text") return std::nullopt;
  return forms::Control::Property(name);
}

forms::Result PrintPreviewControl::SetProperty(std::string_view name, std::string_view value) {
  if (name == "Device") return Checked(SetDevice(value), name, value);
  if (name == "DocName") {
    SetDocName(value);
    return forms::Result::Ok();
  }
  if (name == "FontName") {
    SetFontName(value);
    return forms::Result::Ok();
  }
  // Draws at once at the current position; with no document open it is refused as an invalid
  // value.
  if (name == "Text") return Checked(SetText(value), name, value);
  // One parse serves four names; CurrentX and CurrentY take any number, while Zoom and FontSize
  // still face their range checks, so FontSize "3000" parses but is refused.
  if (name == "CurrentX" || name == "CurrentY" || name == "Zoom" || name == "FontSize") {
    std::optional<double> number = forms::ParseNumber(value);
    if (!number) return Checked(false, name, value);
    if (name == "CurrentX") SetCurrentX(*number);
    if (name == "CurrentY") SetCurrentY(*number);
    if (name == "Zoom") return Checked(SetZoom(*number), name, value);
    if (name == "FontSize") return Checked(SetFontSize(*number), name, value);
    return forms::Result::Ok();
  }
  if (name == "Preview" || name == "FontBold") {
    std::optional<bool> flag = forms::ParseBool(value);
    if (!flag) return Checked(false, name, value);
    name == "Preview" ? SetPreview(*flag) : SetFontBold(*flag);
    return forms::Result::Ok();
  }
  // Refused here rather than passed on to forms::Control.
  if (name == "State") return forms::Result::Error("State cannot be set");
  return forms::Control::SetProperty(name, value);
}

}  // namespace tarvex::print
