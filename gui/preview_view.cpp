/*
 * Shows a print preview's built document as a column of white pages on a grey desk inside a scroll
 * area, drawn at the control's zoom. PreviewView works out each page's place and the pages
 * widget's size from the paper size and the scale. PagesWidget paints only the pages that meet the
 * region to redraw, each clipped to its page. A change of document or zoom resizes the widget and
 * draws it again.
 */
#include "gui/preview_view.h"

#include <QPaintEvent>
#include <QPainter>
#include <cmath>

#include "gui/scale.h"
#include "platform/print/render/renderer.h"

namespace tarvex::gui {

namespace {

constexpr int kMargin = 8;  // pixels around and between the pages
const QColor kDeskColour(128, 128, 128);

class PagesWidget : public QWidget {
 public:
  PagesWidget(PreviewView& view, QWidget* parent) : QWidget(parent), view_(view) {
    // Qt need not clear the widget first, since paintEvent fills the whole region with the desk
    // colour before anything else.
    setAttribute(Qt::WA_OpaquePaintEvent);
  }

 protected:
  void paintEvent(QPaintEvent* event) override {
    QPainter painter(this);
    painter.fillRect(event->rect(), kDeskColour);
    if (!view_.Alive()) return;
    const print::Document* document = view_.Printer().Built();
    if (document == nullptr) return;
    const double scale = view_.Scale();
    for (std::size_t i = 0; i < document->pages.size(); ++i) {
      const QRect place = view_.PageRect(i);
      if (!place.intersects(event->rect())) continue;
      painter.fillRect(place, Qt::white);
      painter.save();
      painter.setClipRect(place);
      painter.translate(place.topLeft());
      // Pages are laid out in twips: translating to the page's corner first, then scaling, makes
      // the page's origin land on that corner.
      painter.scale(scale, scale);
      painter.setRenderHint(QPainter::Antialiasing);
      print::render::ThreadRenderer().DrawPage(painter, document->pages[i]);
      painter.restore();
    }
  }

 private:
  PreviewView& view_;
};

}  // namespace

PreviewView::PreviewView(print::PrintPreviewControl& printer, QWidget* parent)
    : ControlView(printer, new QScrollArea(parent)), area_(static_cast<QScrollArea*>(Widget())) {
  pages_ = new PagesWidget(*this, area_);
  pages_->setObjectName(QStringLiteral("pages"));
  area_->setWidget(pages_);
  // The widget keeps the size SyncState gives it, so the area scrolls over it instead of squeezing
  // it.
  area_->setWidgetResizable(false);
  area_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  area_->setBackgroundRole(QPalette::Dark);
}

double PreviewView::Scale() const {
  // At zoom 150 and 1/15 pixel per twip (96 dpi), the scale is 0.1 pixel per twip.
  return Printer().Zoom() / 100.0 * PixelsPerTwip();
}

QRect PreviewView::PageRect(std::size_t index) const {
  const print::Document* document = Printer().Built();
  if (document == nullptr) return {};
  const int width = static_cast<int>(std::lround(document->paperWidth * Scale()));
  const int height = static_cast<int>(std::lround(document->paperHeight * Scale()));
  // Pages stack downward with kMargin between them: for pages 1100 pixels high, page 2 starts at y
  // = 8 + 2 × 1108 = 2224.
  return QRect(kMargin, kMargin + static_cast<int>(index) * (height + kMargin), width, height);
}

void PreviewView::SyncState() {
  const print::Document* document = Alive() ? Printer().Built() : nullptr;
  QSize size(0, 0);
  if (document != nullptr && !document->pages.empty()) {
    const QRect last = PageRect(document->pages.size() - 1);
    // The widget reaches past the last page's bottom-right corner by one margin; with no document
    // or no pages it shrinks to 0×0.
    size = QSize(last.right() + 1 + kMargin, last.bottom() + 1 + kMargin);
  }
  pages_->resize(size);
  pages_->update();
}

void PreviewView::PropertyChanged(std::string_view property) {
  if (property == "Document" || property == "Zoom") {
    SyncState();
  } else {
    ControlView::PropertyChanged(property);
  }
}

}  // namespace tarvex::gui
