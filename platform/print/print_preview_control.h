#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/forms/control.h"
#include "platform/forms/result.h"
#include "platform/print/print_control.h"

namespace tarvex::print {

// The print-and-preview control as a control of a form (`VSPrinter1`): a Control for its
// place, size and visibility, and a PrintControl for the page. Forms hold it as a
// Slot<PrintPreviewControl>. Its font is the page font. It names its form in what it
// prints, and tells the form's observers (the preview on screen) when the document to
// show or the zoom changed: property "Document", "Zoom".
class PrintPreviewControl : public forms::Control, public PrintControl {
 public:
  PrintPreviewControl(forms::Form& form, std::string name);

  // The page font, not the control's caption font.
  using PrintControl::FontBold;
  using PrintControl::FontName;
  using PrintControl::FontSize;
  using PrintControl::SetFontBold;
  using PrintControl::SetFontName;
  using PrintControl::SetFontSize;

  bool EndDoc();
  void Clear();
  bool SetZoom(double percent);

  // Besides the control's own: Device DocName CurrentX CurrentY Zoom Preview State (read
  // only) Text (write only: prints at the current position) and the page font.
  std::vector<std::string> PropertyNames() const override;
  std::optional<std::string> Property(std::string_view name) const override;
  forms::Result SetProperty(std::string_view name, std::string_view value) override;
  std::string DefaultProperty() const override { return "Device"; }
};

}  // namespace tarvex::print
