// Every form and dialog of both editions, drawn by the Qt views offscreen: each caption,
// label, option, check box, button, frame title and fixed grid cell holds its text, in the
// font the view shows it in, inside the box the design gives it; a check box's or option's
// indicator shows whole; a message box is as wide as its title.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QTest>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <sstream>

#include "app/startup.h"
#include "gui/form_view.h"
#include "gui/grid_view.h"
#include "gui/scale.h"
#include "platform/desktop/scripted_desktop.h"
#include "platform/forms/static_controls.h"
#include "platform/grid/grid_control.h"
#include "platform/program/program.h"
#include "tests/gui/gui_fixture.h"

namespace tarvex::gui::testing {
namespace {

// A text and the box it is drawn in, in pixels, as one line or wrapped.
struct Measured {
  QString text;
  QSizeF need;
  QSize room;
};

// A caption on one line, "&" marking its access key as the widgets show it.
QSizeF LineSize(const QFont& font, const QString& text) {
  return QFontMetricsF(font).size(Qt::TextSingleLine | Qt::TextShowMnemonic, text);
}

// A button's caption in the room its style leaves it, and for a check box or option the
// indicator, which must show whole inside the box.
void ButtonTexts(QAbstractButton& button, QStyle::SubElement contents,
                 std::optional<QStyle::SubElement> indicator, std::vector<Measured>& texts) {
  QStyleOptionButton option;
  option.initFrom(&button);
  option.text = button.text();
  const QRect room = button.style()->subElementRect(contents, &option, &button).intersected(button.rect());
  texts.push_back({button.text(), LineSize(button.font(), button.text()), room.size()});
  if (indicator) {
    const QRect mark = button.style()->subElementRect(*indicator, &option, &button);
    texts.push_back({"(indicator)", mark.size(), mark.intersected(button.rect()).size()});
  }
}

// What each kind of widget draws, and where.
std::vector<Measured> Texts(QWidget& widget) {
  std::vector<Measured> texts;
  if (auto* label = qobject_cast<QLabel*>(&widget)) {
    const QRect room = label->contentsRect();
    const int flags = static_cast<int>(label->alignment()) | (label->wordWrap() ? Qt::TextWordWrap : 0);
    const QRectF need =
        QFontMetricsF(label->font()).boundingRect(QRectF(0, 0, room.width(), 1e6), flags, label->text());
    texts.push_back({label->text(), need.size(), room.size()});
  } else if (auto* check = qobject_cast<QCheckBox*>(&widget)) {
    ButtonTexts(*check, QStyle::SE_CheckBoxContents, QStyle::SE_CheckBoxIndicator, texts);
  } else if (auto* radio = qobject_cast<QRadioButton*>(&widget)) {
    ButtonTexts(*radio, QStyle::SE_RadioButtonContents, QStyle::SE_RadioButtonIndicator, texts);
  } else if (auto* button = qobject_cast<QPushButton*>(&widget)) {
    ButtonTexts(*button, QStyle::SE_PushButtonContents, std::nullopt, texts);
  } else if (auto* frame = qobject_cast<QGroupBox*>(&widget)) {
    QStyleOptionGroupBox option;
    option.initFrom(frame);
    option.text = frame->title();
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    option.textAlignment = frame->alignment();
    const QRect title =
        frame->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, frame);
    texts.push_back(
        {frame->title(), LineSize(frame->font(), frame->title()), title.intersected(frame->rect()).size()});
  }
  return texts;
}

// Texts a handler puts into a design box at run time, which the design's own values do not
// show: the address check's mark, a postcode the address search found (a cell, not a caption).
struct ShownLater {
  const char* form;
  const char* control;
  int row = -1, col = -1;
  const char* text;
};
constexpr ShownLater kShownLater[] = {
    {"OKURISagawa", "Label13", -1, -1, "  (該当なし)"},
    {"OKURISagawa", "Label14", -1, -1, "  (該当なし)"},
    {"TUUbin", "VSFlexGrid1", 1, 0, "1000005"},
};

void ShowLaterTexts(forms::Form& form) {
  for (const ShownLater& later : kShownLater) {
    if (form.Name() != later.form) continue;
    forms::Control* control = form.FindControl(later.control);
    ASSERT_NE(control, nullptr) << later.control;
    if (auto* grid = dynamic_cast<grid::GridControl*>(control)) {
      if (grid->Rows() <= later.row) grid->SetRows(later.row + 1);
      grid->SetTextMatrix(later.row, later.col, later.text);
    } else {
      dynamic_cast<forms::CaptionedControl&>(*control).SetCaption(later.text);
    }
  }
}

bool ShownLaterIn(const GridView& view, int row, int col) {
  for (const ShownLater& later : kShownLater) {
    if (view.Model().Owner().Name() == later.form && view.Model().Name() == later.control &&
        later.row == row && later.col == col)
      return true;
  }
  return false;
}

// The fixed cells of a grid (and the cells of kShownLater), against the room their row and
// column give their text: the fixed rows are drawn by the view's header, the other cells by
// the item delegate.
std::vector<Measured> Cells(GridView& view) {
  view.Flush();  // the table as it is drawn, once the grid's changes have reached it
  std::vector<Measured> texts;
  const grid::Grid& grid = view.Grid();
  QTableView& table = *view.Table();
  const int inset = CellTextInset(table);
  for (int row = 0; row < grid.Rows(); ++row) {
    for (int col = 0; col < grid.Cols(); ++col) {
      if (row >= grid.FixedRows() && col >= grid.FixedCols() && !ShownLaterIn(view, row, col)) continue;
      const QString text = view.CellData(row, col, Qt::DisplayRole).toString();
      if (text.isEmpty() || table.isColumnHidden(col) || grid.RowHeight(row) <= 0) continue;
      const QVariant cellFont = view.CellData(row, col, Qt::FontRole);
      const QFont font = cellFont.isValid() ? cellFont.value<QFont>() : table.font();
      QRect room;
      if (row < grid.FixedRows()) {
        room = QRect(0, 0, table.horizontalHeader()->sectionSize(col), ToPixels(grid.RowHeight(row)))
                   .adjusted(inset, 0, -inset, 0);
      } else {
        QStyleOptionViewItem option;
        option.initFrom(&table);
        option.rect = table.visualRect(view.IndexOf(row, col));
        option.font = font;
        option.text = text;
        option.features = QStyleOptionViewItem::HasDisplay;
        option.displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
        room = table.style()->subElementRect(QStyle::SE_ItemViewItemText, &option, &table);
      }
      texts.push_back({text, QFontMetricsF(font).size(Qt::TextSingleLine, text), room.size()});
    }
  }
  return texts;
}

bool Fits(const Measured& m) {
  constexpr double kSlack = 0.01;
  return m.need.width() <= m.room.width() + kSlack && m.need.height() <= m.room.height() + kSlack;
}

std::vector<std::string> Misfits(FormView& view) {
  std::vector<std::string> misfits;
  for (forms::Control* control : view.Model().Controls()) {
    ControlView* controlView = view.ViewOf(control->Name());
    if (controlView == nullptr || controlView->Widget() == nullptr) continue;
    std::vector<Measured> texts = Texts(*controlView->Widget());
    if (auto* grid = dynamic_cast<GridView*>(controlView)) texts = Cells(*grid);
    for (const Measured& m : texts) {
      if (m.text.isEmpty() || Fits(m)) continue;
      std::ostringstream line;
      line << view.Model().Name() << '.' << control->Name() << " \"" << m.text.toStdString() << "\" needs "
           << m.need.width() << 'x' << m.need.height() << ", has " << m.room.width() << 'x'
           << m.room.height();
      misfits.push_back(line.str());
    }
  }
  return misfits;
}

// Every form each edition registers, loaded (its Form_Load run, the boxes it asks answered
// by their defaults) with its window drawn by the views, each window handed to `look`.
void ForEveryForm(const std::function<void(FormView&)>& look) {
  for (Edition edition : {Edition::Tarvex, Edition::Quilmar}) {
    Program::SetEdition(edition);
    DesktopRun run(StartProgram);
    desktop::ScriptedDesktop answers;
    const desktop::ScopedDesktop quiet(answers);
    forms::FormRegistry& registry = Program::Forms();
    std::vector<std::unique_ptr<FormView>> views;
    for (const std::string& name : registry.Names()) {
      forms::Form& form = *registry.Get(name);
      views.push_back(std::make_unique<FormView>(form, run.Desktop()));
      form.Load();
      ASSERT_TRUE(form.IsLoaded()) << name;
    }
    EXPECT_GE(views.size(), 20u);
    for (auto& view : views) {
      view->ensurePolished();
      look(*view);
    }
    views.clear();
  }
  Program::SetEdition(Edition::Tarvex);
}

TEST(WholeCaptions, EveryTextOfEveryFormFitsItsBox) {
  std::vector<std::string> misfits;
  ForEveryForm([&](FormView& view) {
    ShowLaterTexts(view.Model());
    for (std::string& misfit : Misfits(view)) misfits.push_back(std::move(misfit));
  });
  std::string list;
  for (const std::string& misfit : misfits) list += misfit + "\n";
  EXPECT_TRUE(misfits.empty()) << list;
}

// The options of one group (one frame) show circles of one size, also where one option's
// box is higher than the others' (Yu-Pack's "無" is 195 twips high beside two of 165).
TEST(WholeCaptions, TheOptionsOfOneGroupShowCirclesOfOneSize) {
  std::vector<std::string> unequal;
  int groups = 0;
  ForEveryForm([&](FormView& view) {
    std::map<const QWidget*, std::map<QString, QSize>> circles;
    for (QRadioButton* option : view.findChildren<QRadioButton*>()) {
      if (option->isHidden()) continue;
      QStyleOptionButton style;
      style.initFrom(option);
      circles[option->parentWidget()][option->text()] =
          option->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &style, option).size();
    }
    for (const auto& [group, sizes] : circles) {
      if (sizes.size() < 2) continue;
      ++groups;
      std::set<std::pair<int, int>> distinct;
      std::string list;
      for (const auto& [text, size] : sizes) {
        distinct.insert({size.width(), size.height()});
        list += " " + text.toStdString() + " " + std::to_string(size.width()) + "x" +
                std::to_string(size.height());
      }
      if (distinct.size() > 1) unequal.push_back(view.Model().Name() + ":" + list);
    }
  });
  EXPECT_GE(groups, 3);  // the main window's notice options, and both Yu-Pack forms'
  std::string list;
  for (const std::string& group : unequal) list += group + "\n";
  EXPECT_TRUE(unequal.empty()) << list;
}

// A box whose title is longer than its text ("確認(ご依頼主,住所,ＴＥＬ)" over a short
// question): the title bar shows the title whole beside the frame's icon and buttons.
TEST(WholeCaptions, AMessageBoxIsAsWideAsItsTitle) {
  DesktopRun run([](forms::FormRegistry&) {});
  const QString title = QStringLiteral("確認(ご依頼主,住所,ＴＥＬ)");
  int width = 0;
  OnceModal<QMessageBox>([&](QMessageBox& box) {
    width = box.width();
    QTest::mouseClick(box.findChild<QAbstractButton*>("no"), Qt::LeftButton);
  });
  EXPECT_EQ(
      run.Desktop().MessageBox({"ご依頼主を印字しますか", title.toStdString(), desktop::Buttons::YesNo}),
      desktop::Answer::No);
  QFont bold = QApplication::font();
  bold.setBold(true);
  // Room for the title and, beside it, a title bar's icon and three buttons.
  EXPECT_GE(width, QFontMetrics(bold).horizontalAdvance(title) + 100);
}

}  // namespace
}  // namespace tarvex::gui::testing
