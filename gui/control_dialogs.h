#pragma once

#include <QDialog>
#include <QFont>
#include <QPixmap>
#include <QTabWidget>
#include <QTimer>
#include <QWidget>
#include <map>
#include <vector>

#include "control/numeric/about_box.h"
#include "platform/com/property_page.h"

// The dialogs a control shows at design time, drawn in Qt from their models: the property frame
// with one tab per property page, and the number box's about box with its scrolling credits.
namespace tarvex::gui {

using tovel::IAboutBox;

// Makes these the COM stand-in's property frame and its "AboutBox" dialog, and lets a control's
// drag wait for the next input in Qt's event loop. Call once the application exists.
void InstallControlDialogs();

// The pages' and the about box's font (ＭＳ Ｐゴシック 9 points), and its dialog units in pixels.
QFont DialogFont();
int DialogX(int units);
int DialogY(int units);

// The property frame: a tab per page that could be created, and OK, キャンセル and 適用 (object
// names "ok", "cancel", "apply"); each field widget is named "control_<id>".
class PropertyFrameDialog : public QDialog {
 public:
  PropertyFrameDialog(QWidget* owner, const QString& caption, std::span<com::IUnknown* const> objects,
                      std::span<const com::CLSID> pages);
  int PageCount() const { return static_cast<int>(pages_.size()); }
  // Applies every dirty page; false (after the error box) when one refused.
  bool ApplyAll();

 private:
  struct Page {
    com::ComPtr<com::IPropertyPageModel> model;
    QWidget* widget = nullptr;
    std::map<int, QWidget*> fields;
  };
  void Build(Page& page, const com::PageInfo& info);
  void Show(Page& page);

  QTabWidget* tabs_ = nullptr;
  std::vector<Page> pages_;
  bool showing_ = false;
};

// The credits area: a picture the credits scroll through.
class CreditsView : public QWidget {
 public:
  CreditsView(IAboutBox* model, QWidget* parent);
  // One tick: scroll up a pixel and draw what the model says.
  void Step();
  void Begin();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void Draw();
  IAboutBox* model_;
  QPixmap picture_;
};

class AboutDialog : public QDialog {
 public:
  explicit AboutDialog(com::ComPtr<IAboutBox> model, QWidget* owner = nullptr);
  IAboutBox* Model() const { return model_.Get(); }

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void changeEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Stop();
  com::ComPtr<IAboutBox> model_;
  QTimer timer_;
  CreditsView* credits_ = nullptr;
  QWidget* picture_ = nullptr;
  std::vector<QWidget*> texts_;
  QRect triggerArea_;
};

}  // namespace tarvex::gui
