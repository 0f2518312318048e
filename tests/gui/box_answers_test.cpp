// How the window tests answer a box: one click answers it, and a wait answers only the box it
// was set for. Each failure is caught here, as a test using the fixture would see it.
#include <gmock/gmock.h>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QString>
#include <QTimer>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "platform/desktop/names.h"
#include "tests/gui/gui_fixture.h"

namespace tarvex::gui::testing {
namespace {

using desktop::Answer;

// A question as the desktop asks it: buttons named by their answers, OK and キャンセル.
class Box {
 public:
  explicit Box(const QString& text) {
    box_.setWindowTitle(QStringLiteral("確認"));
    box_.setText(text);
    for (Answer answer : {Answer::Ok, Answer::Cancel}) {
      QPushButton* button =
          box_.addButton(ButtonLabel(answer), answer == Answer::Ok ? QMessageBox::AcceptRole : QMessageBox::RejectRole);
      button->setObjectName(QString::fromStdString(std::string(desktop::AnswerName(answer))));
      QObject::connect(button, &QAbstractButton::clicked, [this, answer] { ++clicked_[answer]; });
    }
  }
  QMessageBox& Window() { return box_; }
  QAbstractButton& Button(Answer answer) {
    return *box_.findChild<QAbstractButton*>(QString::fromStdString(std::string(desktop::AnswerName(answer))));
  }
  // How many times each button was clicked, as "ok 1 cancel 0".
  std::string Clicked() {
    return "ok " + std::to_string(clicked_[Answer::Ok]) + " cancel " + std::to_string(clicked_[Answer::Cancel]);
  }

 private:
  QMessageBox box_;
  std::map<Answer, int> clicked_;
};

// The failures a statement adds to the test, caught instead.
template <class Statement>
std::vector<std::string> FailuresOf(Statement statement) {
  ::testing::TestPartResultArray failures;
  {
    const ::testing::ScopedFakeTestPartResultReporter caught(
        ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
    statement();
  }
  std::vector<std::string> messages;
  for (int i = 0; i < failures.size(); ++i) messages.emplace_back(failures.GetTestPartResult(i).message());
  return messages;
}

// No failure when `told` is empty, else one that tells it.
::testing::Matcher<const std::vector<std::string>&> Failed(const std::string& told) {
  if (told.empty()) return ::testing::IsEmpty();
  return ::testing::ElementsAre(::testing::HasSubstr(told));
}

// What a button does with the first click of the mouse on it.
enum class FirstClick {
  kTaken,
  kTakenFromTheEventLoop,  // the mouse's click swallowed, the button clicked a moment later
  kIgnored,                // swallowed; the next one would be taken
};

// Counts the presses of the mouse on a button, and treats the first as told.
class Presses : public QObject {
 public:
  Presses(QAbstractButton& button, FirstClick first) : button_(button), first_(first) {
    button.installEventFilter(this);
  }
  int Count() const { return count_; }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    const bool press = event->type() == QEvent::MouseButtonPress;
    if (press) ++count_;
    if (count_ != 1 || first_ == FirstClick::kTaken) return false;
    if (!press && event->type() != QEvent::MouseButtonRelease) return false;
    if (!press && first_ == FirstClick::kTakenFromTheEventLoop) {
      QTimer::singleShot(50, &button_, &QAbstractButton::click);
    }
    return true;
  }

 private:
  QAbstractButton& button_;
  FirstClick first_;
  int count_ = 0;
};

struct OneClickCase {
  const char* what;
  FirstClick first;
  std::string failed;   // what the test's one failure tells; none when empty
  std::string clicked;  // as Box::Clicked
};

void PrintTo(const OneClickCase& c, std::ostream* out) {
  *out << c.what;
}

class OneClick : public ::testing::TestWithParam<OneClickCase> {};

// A box is answered by one click on its button, one that its button takes a moment later too;
// a box still up after it fails the test, named with its text and the button, and is not
// clicked again (it would take a second click).
TEST_P(OneClick, AnswersTheBoxOrFailsTheTest) {
  App();
  const OneClickCase& c = GetParam();
  Box box(QStringLiteral("保存しますか"));
  Presses presses(box.Button(Answer::Ok), c.first);
  const std::vector<std::string> failures = FailuresOf([&] {
    AnswerNextBox(Answer::Ok);
    box.Window().exec();
  });
  EXPECT_EQ(presses.Count(), 1);
  EXPECT_THAT(failures, Failed(c.failed));
  EXPECT_EQ(box.Clicked(), c.clicked);
  EXPECT_FALSE(box.Window().isVisible());
}

INSTANTIATE_TEST_SUITE_P(Boxes, OneClick,
                         ::testing::Values(OneClickCase{"taken", FirstClick::kTaken, "", "ok 1 cancel 0"},
                                           OneClickCase{"taken_from_the_event_loop",
                                                        FirstClick::kTakenFromTheEventLoop, "", "ok 1 cancel 0"},
                                           OneClickCase{"ignored", FirstClick::kIgnored,
                                                        "QMessageBox 「確認」: 保存しますか stayed up after one "
                                                        "click on its button 「OK」",
                                                        "ok 0 cancel 0"}),
                         [](const ::testing::TestParamInfo<OneClickCase>& tested) { return tested.param.what; });

class SecondBox : public ::testing::TestWithParam<bool> {};

// Two waits, for the first box and the next: the first box is the first wait's, also while its
// button has no place yet (as under load) and the second wait looks at it too. A box opened
// from the handler of the first box's button, while the first wait is clicking it, is left for
// the second wait; with none set for it, the test fails, naming it, once it has been up for
// the wait's time, and it is closed unanswered.
TEST_P(SecondBox, IsLeftForItsOwnWait) {
  App();
  const bool waitedFor = GetParam();
  const ScopedWindowWaitLimit limit(std::chrono::seconds(1));
  Box first(QStringLiteral("一つ目"));
  Box second(QStringLiteral("二つ目"));
  QAbstractButton& ok = first.Button(Answer::Ok);
  ok.hide();
  QTimer::singleShot(200, &ok, &QWidget::show);
  QObject::connect(&ok, &QAbstractButton::clicked, [&second] { second.Window().exec(); });
  const std::vector<std::string> failures = FailuresOf([&] {
    AnswerNextBox(Answer::Ok);
    if (waitedFor) AnswerNextBox(Answer::Cancel);
    first.Window().exec();
  });
  EXPECT_EQ(first.Clicked(), "ok 1 cancel 0");
  EXPECT_THAT(failures, Failed(waitedFor ? "" : "QMessageBox 「確認」: 二つ目, which came up while a box to answer ok "
                                                "was acted on and which no wait is set for"));
  EXPECT_EQ(second.Clicked(), waitedFor ? "ok 0 cancel 1" : "ok 0 cancel 0");
  EXPECT_FALSE(second.Window().isVisible());
}

INSTANTIATE_TEST_SUITE_P(Boxes, SecondBox, ::testing::Bool(), [](const ::testing::TestParamInfo<bool>& tested) {
  return tested.param ? "WaitedFor" : "WaitedForByNone";
});

}  // namespace
}  // namespace tarvex::gui::testing
