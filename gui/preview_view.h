#pragma once

#include <QScrollArea>
#include <QWidget>

#include "gui/control_view.h"
#include "platform/print/print_preview_control.h"

namespace tarvex::gui {

// The preview of a print control (`VSPrinter1`): the document it built last, page under
// page, drawn at the control's zoom by the renderer that prints it, the form stock's
// picture behind the texts as on paper. Scrollable; it follows the control's "Document"
// and "Zoom".
class PreviewView : public ControlView {
 public:
  PreviewView(print::PrintPreviewControl& printer, QWidget* parent);

  print::PrintPreviewControl& Printer() const { return static_cast<print::PrintPreviewControl&>(Model()); }
  QScrollArea* Area() const { return area_; }
  // The widget the pages are drawn on, as large as the pages at the zoom.
  QWidget* Pages() const { return pages_; }
  // Pixels of a twip of the page at the control's zoom.
  double Scale() const;
  // Where page `index` lies on the pages widget.
  QRect PageRect(std::size_t index) const;

  void PropertyChanged(std::string_view property) override;

 protected:
  void SyncState() override;
  void SyncColours() override {}

 private:
  QScrollArea* area_;
  QWidget* pages_;
};

}  // namespace tarvex::gui
