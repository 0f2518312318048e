/*
 * Builds in Qt the design-time dialogs whose content and behaviour come from models reached
 * through COM-style interfaces, and installs them as the hooks that InstallControlDialogs sets.
 * PropertyFrameDialog creates one model per page class id and lays out widgets from each model's
 * PageInfo in dialog units. It loads their values with Show while showing_ blocks write-back, and
 * on OK or Apply lets each dirty page Apply, then reloads it. AboutDialog places its texts and
 * buttons the same way. A client click that the model accepts swaps the texts for a CreditsView,
 * which a timer steps: each tick scrolls its pixmap up a pixel and draws what the model's Paint
 * returns, until Stop undoes it.
 */
#include "gui/control_dialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <cmath>

#include "gui/scale.h"
#include "platform/com/class_factory.h"
#include "platform/com/drag_drop.h"

namespace tarvex::gui {

using namespace com;
using namespace tovel;

namespace {

QString Q(const std::string& utf8) {
  return QString::fromStdString(utf8);
}

// The status GetField returns is not checked, so when the model leaves the value untouched the
// caller gets a default-constructed Variant.
Variant FieldOf(IPropertyPageModel* model, int id) {
  Variant value;
  model->GetField(id, &value);
  return value;
}

QString NumberText(const Variant& value) {
  // Doubles print with up to 15 significant digits in the shorter of fixed or exponent form, so
  // 2.5 gives "2.5" and 1e20 gives "1e+20". Strings pass through, and every other type gives empty
  // text.
  if (value.Type() == VT_R8) return QString::number(value.dblVal, 'g', 15);
  if (value.Type() == VT_BSTR) return Q(value.AsUtf8());
  return {};
}

}  // namespace

QFont DialogFont() {
  return ScreenFont("ＭＳ Ｐゴシック", 9);
}

// Dialog units: a quarter of the font's average letter width (over A-Z and a-z), an eighth of
// its height.
int DialogX(int units) {
  // Measured once per process from DialogFont; the floor of 52 keeps the average letter width at
  // one pixel or more. If the 52 letters span 312 pixels, DialogX(4) is 4 * 312 / 208 = 6.
  static const int letters = std::max(
      52, QFontMetrics(DialogFont())
              .horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")));
  return units * letters / (52 * 4);
}

int DialogY(int units) {
  // The floor of 1 guards against a zero-height font; with a 16-pixel line, DialogY(8) is 16.
  static const int base = std::max(1, QFontMetrics(DialogFont()).height());
  return units * base / 8;
}

// ---- the property frame ----------------------------------------------------------------------

PropertyFrameDialog::PropertyFrameDialog(QWidget* owner, const QString& caption,
                                         std::span<IUnknown* const> objects, std::span<const CLSID> pages)
    : QDialog(owner) {
  setWindowTitle(caption);
  setObjectName(QStringLiteral("propertyFrame"));
  setFont(DialogFont());
  auto* layout = new QVBoxLayout(this);
  tabs_ = new QTabWidget(this);
  layout->addWidget(tabs_);
  // A page whose model cannot be created is skipped before anything is added, so tab i and
  // pages_[i] always refer to the same page, which ApplyAll relies on.
  for (const CLSID& clsid : pages) {
    Page page;
    if (Failed(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IPropertyPageModel::kIid,
                                page.model.PutVoid()))) {
      continue;  // a page this system does not serve
    }
    page.model->SetObjects(static_cast<std::uint32_t>(objects.size()), objects.data());
    PageInfo info;
    page.model->GetPageInfo(&info);
    // The Page is stored first and Build works on the stored copy, so the widget and field map
    // land in pages_. The field lambdas capture the raw model pointer, not the Page, so later
    // growth of pages_ leaves them valid.
    pages_.push_back(std::move(page));
    Build(pages_.back(), info);
    tabs_->addTab(pages_.back().widget, Q(info.title));
  }
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  auto* cancel = new QPushButton(QStringLiteral("キャンセル"), this);
  auto* apply = new QPushButton(QStringLiteral("適用(&A)"), this);
  ok->setObjectName(QStringLiteral("ok"));
  cancel->setObjectName(QStringLiteral("cancel"));
  apply->setObjectName(QStringLiteral("apply"));
  ok->setDefault(true);
  for (QPushButton* b : {ok, cancel, apply}) buttons->addWidget(b);
  layout->addLayout(buttons);
  // OK closes the dialog only when every dirty page applied; on a failure the dialog stays open on
  // the failing tab.
  connect(ok, &QPushButton::clicked, this, [this] {
    if (ApplyAll()) accept();
  });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(apply, &QPushButton::clicked, this, [this] { ApplyAll(); });
}

void PropertyFrameDialog::Build(Page& page, const PageInfo& info) {
  auto* widget = new QWidget;
  widget->setMinimumSize(DialogX(info.width), DialogY(info.height));
  page.widget = widget;
  IPropertyPageModel* model = page.model.Get();
  for (const PageControl& c : info.controls) {
    QWidget* w = nullptr;
    switch (c.kind) {
      case PageControlKind::kLabel:
        w = new QLabel(Q(c.text), widget);
        break;
      case PageControlKind::kGroup:
        w = new QGroupBox(Q(c.text), widget);
        break;
      case PageControlKind::kCombo: {
        auto* combo = new QComboBox(widget);
        std::vector<std::string> items;
        model->GetComboItems(c.id, &items);
        for (const std::string& item : items) combo->addItem(Q(item));
        // Show sets the combo's index from the model, which emits this signal; showing_ keeps that
        // from being written straight back. Index -1 (no selection) is never sent.
        connect(combo, &QComboBox::currentIndexChanged, this, [this, model, id = c.id](int index) {
          if (!showing_ && index >= 0) model->SetField(id, Variant(std::int32_t{index}));
        });
        w = combo;
        break;
      }
      case PageControlKind::kCheck: {
        auto* check = new QCheckBox(Q(c.text), widget);
        connect(check, &QCheckBox::toggled, this, [this, model, id = c.id](bool on) {
          if (!showing_) model->SetField(id, Variant(on));
        });
        w = check;
        break;
      }
      case PageControlKind::kNumber:
      case PageControlKind::kEdit: {
        auto* edit = new QLineEdit(widget);
        if (c.kind == PageControlKind::kNumber) edit->setAlignment(Qt::AlignRight);
        // textEdited fires only for the operator's typing, not for setText in Show, so no showing_
        // check is needed; number fields also send their text as a UTF-16 string.
        connect(edit, &QLineEdit::textEdited, this, [model, id = c.id](const QString& text) {
          model->SetField(id, Variant(std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()),
                                                          static_cast<std::size_t>(text.size()))));
        });
        w = edit;
        break;
      }
    }
    const int height = c.kind == PageControlKind::kCombo ? 13 : c.height;
    w->setGeometry(DialogX(c.x), DialogY(c.y), DialogX(c.width), DialogY(height));
    // Lowering a group box puts it under its siblings, so controls placed inside its rectangle
    // stay visible and clickable.
    if (c.kind == PageControlKind::kGroup) w->lower();
    // Only non-negative ids become fields that Show loads and ApplyAll can focus; a later control
    // with the same id replaces the earlier one in the map.
    if (c.id >= 0) {
      w->setObjectName(QStringLiteral("control_%1").arg(c.id));
      page.fields[c.id] = w;
    }
  }
  Show(page);
}

// Widgets that are neither combo, check box nor line edit are left as they are; the flag is
// cleared after the loop so that later operator changes reach the model.
void PropertyFrameDialog::Show(Page& page) {
  showing_ = true;
  for (auto [id, w] : page.fields) {
    const Variant value = FieldOf(page.model.Get(), id);
    if (auto* combo = qobject_cast<QComboBox*>(w)) {
      combo->setCurrentIndex(value.AsInt());
    } else if (auto* check = qobject_cast<QCheckBox*>(w)) {
      check->setChecked(value.AsInt() != 0);
    } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
      edit->setText(NumberText(value));
    }
  }
  showing_ = false;
}

bool PropertyFrameDialog::ApplyAll() {
  for (std::size_t i = 0; i < pages_.size(); ++i) {
    Page& page = pages_[i];
    // A page is applied only when IsPageDirty returns exactly S_OK; any other result, including
    // other success codes, skips it.
    if (page.model->IsPageDirty() != S_OK) continue;
    PageError error;
    // On the first page that refuses, the frame switches to its tab, shows the error if it has
    // text, and focuses the field named by error.focus, selecting an edit's text if asked. Pages
    // after it stay unapplied, and pages before it stay applied.
    if (Failed(page.model->Apply(&error))) {
      tabs_->setCurrentIndex(static_cast<int>(i));
      if (!error.text.empty()) QMessageBox::critical(this, Q(error.title), Q(error.text));
      if (auto it = page.fields.find(error.focus); it != page.fields.end()) {
        it->second->setFocus();
        if (auto* edit = qobject_cast<QLineEdit*>(it->second); edit && error.selectAll) edit->selectAll();
      }
      return false;
    }
    Show(page);  // the page may have written back what the object holds
  }
  return true;
}

// ---- the about box -------------------------------------------------------------------------

CreditsView::CreditsView(IAboutBox* model, QWidget* parent) : QWidget(parent), model_(model) {}

// The pixmap takes the view's current size, so the view must have its final size when Begin runs;
// the model learns the height before the first Draw.
void CreditsView::Begin() {
  picture_ = QPixmap(size());
  picture_.fill(Qt::black);
  model_->SetCreditsHeight(height());
  Draw();
}

void CreditsView::Step() {
  if (!model_->Tick()) return;
  // The scroll moves everything up one pixel and leaves the bottom row as it was; the model can
  // have that row cleared through fillBottomRow.
  if (!picture_.isNull()) picture_.scroll(0, -1, picture_.rect());
  Draw();
}

void CreditsView::Draw() {
  if (picture_.isNull()) return;
  const CreditsPaint paint = model_->Paint();
  QPainter painter(&picture_);
  if (paint.fillAll) painter.fillRect(picture_.rect(), Qt::black);
  if (paint.fillBottomRow) painter.fillRect(0, picture_.height() - 1, picture_.width(), 1, Qt::black);
  if (!paint.text.empty()) {
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(12);
    font.setBold(paint.bold);
    painter.setFont(font);
    // The colour keeps red in the lowest byte, green in the next and blue in the third: 0x00FF8000
    // gives red 0, green 128 and blue 255.
    painter.setPen(QColor(static_cast<int>(paint.color & 0xFF), static_cast<int>((paint.color >> 8) & 0xFF),
                          static_cast<int>((paint.color >> 16) & 0xFF)));
    const QRect line(0, paint.top, picture_.width(), paint.bottom - paint.top);
    painter.drawText(line, Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip,
                     Q(paint.text));
  }
  update();
}

void CreditsView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  if (!picture_.isNull()) painter.drawPixmap(0, 0, picture_);
}

namespace {

// Our own picture: a number box with a yen amount.
QPixmap ProductPicture(QSize size) {
  QPixmap picture(size);
  QPainter p(&picture);
  QLinearGradient sky(0, 0, 0, size.height());
  sky.setColorAt(0, QColor(30, 60, 140));
  sky.setColorAt(1, QColor(150, 200, 250));
  p.fillRect(picture.rect(), sky);
  p.setPen(Qt::white);
  QFont font;
  // The glyph size is a third of the width, at least 10 pixels: a 60-pixel-wide picture gets
  // 20-pixel text.
  font.setPixelSize(std::max(10, size.width() / 3));
  font.setBold(true);
  p.setFont(font);
  p.drawText(picture.rect(), Qt::AlignCenter, QStringLiteral("¥\n123"));
  return picture;
}

}  // namespace

AboutDialog::AboutDialog(ComPtr<IAboutBox> model, QWidget* owner) : QDialog(owner), model_(std::move(model)) {
  AboutTexts texts;
  model_->Texts(&texts);
  setObjectName(QStringLiteral("aboutBox"));
  setFont(DialogFont());
  setWindowTitle(Q(texts.title));
  setFixedSize(DialogX(222), DialogY(185));
  auto place = [](QWidget* w, int x, int y, int width, int height) {
    w->setGeometry(DialogX(x), DialogY(y), DialogX(width), DialogY(height));
  };
  credits_ = new CreditsView(model_.Get(), this);
  credits_->setObjectName(QStringLiteral("control_7008"));
  place(credits_, 56, 4, 158, 110);
  credits_->hide();
  auto* ok = new QPushButton(Q(texts.ok), this);
  ok->setObjectName(QStringLiteral("control_1"));
  ok->setDefault(true);
  place(ok, 161, 130, 52, 14);
  auto* systemInfo = new QPushButton(Q(texts.systemInfo), this);
  systemInfo->setObjectName(QStringLiteral("control_7004"));
  systemInfo->setEnabled(texts.systemInfoEnabled);
  place(systemInfo, 161, 146, 52, 14);
  auto* web = new QPushButton(Q(texts.webPage), this);
  web->setObjectName(QStringLiteral("control_7003"));
  place(web, 161, 162, 52, 14);
  // The rectangle spans the column of three buttons. Since the buttons take their own clicks, only
  // presses on the dialog in the gaps around them reach mousePressEvent with true.
  triggerArea_ = QRect(ok->geometry().topLeft(), web->geometry().bottomRight());
  auto* description = new QLabel(Q(texts.description), this);
  description->setObjectName(QStringLiteral("control_7011"));
  place(description, 57, 58, 156, 28);
  auto* product = new QLabel(Q(texts.product), this);
  product->setObjectName(QStringLiteral("control_7009"));
  place(product, 57, 14, 82, 8);
  auto* build = new QLabel(Q(texts.buildLine), this);
  build->setObjectName(QStringLiteral("control_7005"));
  place(build, 57, 24, 180, 8);
  texts_ = {product, build, description};
  auto* picture = new QLabel(this);
  picture->setObjectName(QStringLiteral("picture"));
  place(picture, 10, 6, 39, 101);
  picture->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  picture->setPixmap(ProductPicture(picture->size()));
  picture->installEventFilter(this);
  picture_ = picture;
  auto* separator = new QFrame(this);
  separator->setFrameStyle(QFrame::HLine | QFrame::Sunken);
  place(separator, 10, 123, 203, 1);
  auto* notice = new QLabel(Q(texts.legalNotice), this);
  notice->setObjectName(QStringLiteral("legalNotice"));
  notice->setWordWrap(true);
  place(notice, 10, 133, 143, 41);

  connect(ok, &QPushButton::clicked, this, [this] {
    Stop();
    accept();
  });
  connect(systemInfo, &QPushButton::clicked, this, [this] {
    Stop();
    model_->SystemInfo();
  });
  connect(web, &QPushButton::clicked, this, [this] {
    Stop();
    model_->OpenWebPage();
  });
  connect(&timer_, &QTimer::timeout, this, [this] { credits_->Step(); });
  if (QScreen* screen = QApplication::primaryScreen()) {
    const QRect area = screen->geometry();
    const auto [x, y] = CentreOnScreen(area.width(), area.height(), width(), height());
    move(area.left() + x, area.top() + y);
  }
}

void AboutDialog::Stop() {
  // The timer stops first, so no Step runs after the model has been told to stop.
  timer_.stop();
  model_->StopCredits();
  credits_->hide();
  for (QWidget* w : texts_) w->show();
}

// The window manager keeps the title bar's clicks; the picture beside the texts stands in for it.
bool AboutDialog::eventFilter(QObject* watched, QEvent* event) {
  if (watched == picture_ && event->type() == QEvent::MouseButtonPress) {
    const auto* press = static_cast<QMouseEvent*>(event);
    if (press->button() == Qt::LeftButton) {
      int modifiers = 0;
      if (press->modifiers() & Qt::ShiftModifier) modifiers |= kAboutShift;
      if (press->modifiers() & Qt::ControlModifier) modifiers |= kAboutControl;
      model_->TitleClick(modifiers);
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void AboutDialog::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    // Only when the model accepts the click do the texts give way to the credits. Begin runs after
    // show so the pixmap takes the view's size, and the timer starts last so the first Step finds
    // a pixmap.
    if (model_->ClientClick(triggerArea_.contains(event->position().toPoint()))) {
      for (QWidget* w : texts_) w->hide();
      credits_->show();
      credits_->Begin();
      timer_.start(kCreditsPeriodMs);
    }
  }
  QDialog::mousePressEvent(event);
}

void AboutDialog::changeEvent(QEvent* event) {
  // Losing activation while the credits run stops them, so they never scroll behind another
  // window.
  if (event->type() == QEvent::ActivationChange && !isActiveWindow() && model_->CreditsRunning()) Stop();
  QDialog::changeEvent(event);
}

void InstallControlDialogs() {
  // A drag of a control waits for the operator's next input in Qt's event loop; the pointer and
  // the buttons reach the window system through the views that feed it.
  SetDragWait([] {
    // The wait blocks until at least one event arrives, handles it, and always reports true;
    // socket notifiers are left for later.
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::ExcludeSocketNotifiers);
    return true;
  });
  SetPropertyFrame([](winmsg::Hwnd, std::u16string_view caption, std::span<IUnknown* const> objects,
                      std::span<const CLSID> pages) {
    PropertyFrameDialog frame(QApplication::activeWindow(),
                              QString::fromUtf16(caption.data(), static_cast<qsizetype>(caption.size())),
                              objects, pages);
    if (frame.PageCount() == 0) return S_OK;
    frame.exec();
    return S_OK;
  });
  SetDialogRunner("AboutBox", [](IUnknown* model) {
    ComPtr<IAboutBox> box;
    // A null model, or one without IAboutBox, gives E_INVALIDARG without opening a window.
    if (!model || Failed(model->QueryInterface(IAboutBox::kIid, box.PutVoid()))) return E_INVALIDARG;
    AboutDialog dialog(box, QApplication::activeWindow());
    dialog.exec();
    return S_OK;
  });
}

}  // namespace tarvex::gui
