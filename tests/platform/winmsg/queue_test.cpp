/*
 * Tests the message queue. Sent messages run the procedure at once, while posted ones wait for the
 * pump in order. Further tests cover PeekMessage's window and range filters, insertion at the
 * head, windows that are dead after DestroyWindow, WM_QUIT, wakeups across threads, and timers
 * driven by the fixture's manual clock. Results are read from the fixture's seen_. Messages()
 * narrows seen_ to the test's own range kA..kC, so creation and paint traffic does not disturb the
 * comparisons.
 */
#include <gtest/gtest.h>

#include <thread>

#include "tests/platform/winmsg/recorder.h"

namespace tarvex::winmsg::testing {
namespace {

// Consecutive values, so the single inclusive range [kA, kC] covers all three in Messages and
// PeekMessage.
constexpr UINT kA = WM_USER + 1;
constexpr UINT kB = WM_USER + 2;
constexpr UINT kC = WM_USER + 3;

using WinmsgQueueTest = WindowTest;

// Keeps the recorded order and drops window and parameters; both bounds are inclusive.
std::vector<UINT> Messages(const std::vector<Seen>& seen, UINT first, UINT last) {
  std::vector<UINT> out;
  for (const Seen& s : seen) {
    if (s.message >= first && s.message <= last) out.push_back(s.message);
  }
  return out;
}

TEST_F(WinmsgQueueTest, SendRunsAtOnceWhilePostWaitsForThePumpInOrder) {
  Hwnd w = Create(kNoWindow, {0, 0, 100, 50});
  seen_.clear();
  EXPECT_TRUE(PostMessage(w, kA, 1, 2));
  // Returning wp + lp makes the result show that the procedure ran: 3 + 4 = 7.
  On(w, kB, [](Hwnd, WPARAM wp, LPARAM lp) { return static_cast<LRESULT>(wp + lp); });
  EXPECT_EQ(SendMessage(w, kB, 3, 4), 7);
  EXPECT_TRUE(PostMessage(w, kC));
  // Before any pump only the sent kB was recorded; kA and kC are still queued.
  EXPECT_EQ(Messages(seen_, kA, kC), (std::vector<UINT>{kB}));

  PumpMessages();
  EXPECT_EQ(Messages(seen_, kA, kC), (std::vector<UINT>{kB, kA, kC}));
  // Index 1 relies on kB at 0 and kA next, meaning posted messages are dispatched ahead of the
  // window's pending first WM_PAINT.
  EXPECT_EQ(seen_[1].wParam, 1u);
  EXPECT_EQ(seen_[1].lParam, 2);
  // A null Msg with PM_NOREMOVE only asks; nothing in kA..kC is left.
  EXPECT_FALSE(PeekMessage(nullptr, kNoWindow, kA, kC, PM_NOREMOVE));
}

TEST_F(WinmsgQueueTest, PeekFiltersByWindowAndRangeAndCanLeaveTheMessage) {
  Hwnd a = Create(kNoWindow, {0, 0, 10, 10});
  Hwnd b = Create(kNoWindow, {0, 0, 10, 10});
  // Clears creation and paint traffic, so the unfiltered peeks further down see only the three
  // posted messages.
  PumpMessages();
  PostMessage(a, kA);
  PostMessage(b, WM_CHAR, 0x41);
  PostMessage(a, WM_CHAR, 0x42);

  Msg m;
  // Filtering on window a skips b's WM_CHAR although it was posted earlier, and finds 0x42.
  ASSERT_TRUE(PeekMessage(&m, a, WM_CHAR, WM_CHAR, PM_NOREMOVE));
  EXPECT_EQ(m.hwnd, a);
  EXPECT_EQ(m.wParam, 0x42u);
  ASSERT_TRUE(PeekMessage(&m, a, WM_CHAR, WM_CHAR, PM_REMOVE));
  // After removal, a has no WM_CHAR left.
  EXPECT_FALSE(PeekMessage(&m, a, WM_CHAR, WM_CHAR, PM_NOREMOVE));
  // A 0, 0 range means no filter; what remains comes out in posting order, kA and then b's
  // WM_CHAR.
  ASSERT_TRUE(PeekMessage(&m, kNoWindow, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.message, kA);
  ASSERT_TRUE(PeekMessage(&m, kNoWindow, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.hwnd, b);
}

TEST_F(WinmsgQueueTest, MessagePutAtTheHeadComesBeforeEveryPostedOne) {
  Hwnd w = Create(kNoWindow, {0, 0, 10, 10});
  PumpMessages();
  seen_.clear();
  PostMessage(w, kA);
  PostMessage(w, kB);
  PostMessageAtHead(w, kC);
  PumpMessages();
  // kC was put at the head, so it comes before kA and kB, which were queued earlier.
  EXPECT_EQ(Messages(seen_, kA, kC), (std::vector<UINT>{kC, kA, kB}));
}

// Posting a marker and the message, then taking every message up to the marker off the queue
// and posting it again, also brings the message to the head, keeping the others' order.
TEST_F(WinmsgQueueTest, RepostingUpToAMarkerBringsAMessageToTheHead) {
  constexpr UINT kMarker = 0x0379;
  Hwnd w = Create(kNoWindow, {0, 0, 10, 10});
  Hwnd other = Create(kNoWindow, {0, 0, 10, 10});
  PumpMessages();
  seen_.clear();
  PostMessage(w, kA);
  PostMessage(other, kB);

  PostMessage(w, kMarker);
  PostMessage(w, WM_CHAR, 0x9F);
  Msg m;
  // Each message ahead of the marker (kA, kB) is removed and reposted behind WM_CHAR; the marker
  // itself is removed and not reposted, which ends the loop.
  while (PeekMessage(&m, kNoWindow, 0, 0, PM_REMOVE) && m.message != kMarker) {
    PostMessage(m.hwnd, m.message, m.wParam, m.lParam);
  }
  PumpMessages();
  // Three, not four: the marker was consumed by the loop.
  ASSERT_EQ(seen_.size(), 3u);
  EXPECT_EQ(seen_[0].message, WM_CHAR);
  EXPECT_EQ(seen_[1].message, kA);
  EXPECT_EQ(seen_[2].message, kB);
  EXPECT_EQ(seen_[2].hwnd, other);
}

TEST_F(WinmsgQueueTest, DestroyedWindowIsDeadForEveryCall) {
  Hwnd w = Create(kNoWindow, {0, 0, 10, 10});
  // This queued message must vanish with the window; the pump below dispatches nothing.
  PostMessage(w, kA);
  ASSERT_TRUE(DestroyWindow(w));
  seen_.clear();

  EXPECT_FALSE(IsWindow(w));
  // Sending to a dead handle returns 0 without calling any procedure.
  EXPECT_EQ(SendMessage(w, kB), 0);
  EXPECT_FALSE(PostMessage(w, kB));
  // A timer on a dead window gets id 0.
  EXPECT_EQ(SetTimer(w, 1, 100), 0u);
  EXPECT_FALSE(DestroyWindow(w));
  EXPECT_EQ(SetFocus(w), kNoWindow);
  EXPECT_EQ(GetFocus(), kNoWindow);
  // PumpMessages returns how many messages it dispatched.
  EXPECT_EQ(PumpMessages(), 0u);  // its posted message went with it
  EXPECT_TRUE(seen_.empty());

  // A new window never gets the old handle.
  Hwnd again = Create(kNoWindow, {0, 0, 10, 10});
  EXPECT_NE(again, w);
}

TEST_F(WinmsgQueueTest, DestroyInsideItsOwnProcedureAndDestroyOrder) {
  Hwnd parent = Create(kNoWindow, {0, 0, 100, 100});
  Hwnd child = Create(parent, {0, 0, 10, 10});
  On(parent, kA, [](Hwnd h, WPARAM, LPARAM) {
    DestroyWindow(h);
    // Returns 2 because the window is already gone when DestroyWindow returns inside its own
    // procedure.
    return IsWindow(h) ? 1 : 2;
  });
  seen_.clear();
  EXPECT_EQ(SendMessage(parent, kA), 2);
  EXPECT_FALSE(IsWindow(child));
  // WM_DESTROY goes parent first, then child; WM_NCDESTROY goes child first, then parent.
  EXPECT_EQ(Got({WM_DESTROY, WM_NCDESTROY}),
            (std::vector<std::pair<Hwnd, UINT>>{
                {parent, WM_DESTROY}, {child, WM_DESTROY}, {child, WM_NCDESTROY}, {parent, WM_NCDESTROY}}));
}

TEST_F(WinmsgQueueTest, QuitEndsGetMessageAfterThePostedMessages) {
  Hwnd w = Create(kNoWindow, {0, 0, 10, 10});
  // Validation keeps the pending first paint from being the message GetMessage returns.
  ValidateRect(w, nullptr);
  PostMessage(w, kA);
  PostQuitMessage(3);
  Msg m;
  ASSERT_TRUE(GetMessage(&m, kNoWindow, 0, 0));
  EXPECT_EQ(m.message, kA);
  // WM_QUIT was posted after kA but comes only after it; GetMessage returns false for it, with the
  // exit code in wParam.
  EXPECT_FALSE(GetMessage(&m, kNoWindow, 0, 0));
  EXPECT_EQ(m.message, WM_QUIT);
  EXPECT_EQ(m.wParam, 3u);
}

TEST_F(WinmsgQueueTest, PostFromAnotherThreadWakesTheWaitingThread) {
  Hwnd w = Create(kNoWindow, {0, 0, 10, 10});
  // Validated for the same reason as in the quit test.
  ValidateRect(w, nullptr);
  int wakes = 0;
  SetWakeCallback([&] { ++wakes; });
  std::thread poster([w] { PostMessage(w, kB, 9); });
  Msg m;
  // Blocks until the other thread posts; join afterwards so the thread is finished before the
  // checks.
  ASSERT_TRUE(GetMessage(&m, kNoWindow, 0, 0));
  poster.join();
  // Clears the callback, so it no longer refers to the local wakes.
  SetWakeCallback({});
  EXPECT_EQ(m.message, kB);
  EXPECT_EQ(m.wParam, 9u);
  // A single post from the other thread wakes the waiting thread exactly once.
  EXPECT_EQ(wakes, 1);
}

// ---- timers ----

TEST_F(WinmsgQueueTest, TimersFireByDueTimeThenBySettingOrder) {
  Hwnd w = Create(kNoWindow, {0, 0, 10, 10});
  PumpMessages();
  // All three are set at time 0: id 1 every 100 ms, ids 2 and 3 every 50 ms.
  SetTimer(w, 1, 100);
  SetTimer(w, 2, 50);
  SetTimer(w, 3, 50);
  seen_.clear();

  clock_.Advance(49);
  PumpMessages();
  EXPECT_TRUE(seen_.empty());

  clock_.Advance(51);  // all three due; no catching up on the periods missed
  PumpMessages();
  std::vector<WPARAM> ids;
  for (const Seen& s : Only(WM_TIMER)) ids.push_back(s.wParam);
  // At 100 ms, ids 2 and 3 (due at 50) go before 1 (due at 100); the tie between 2 and 3 follows
  // setting order. Each fires once, although two of its periods passed.
  EXPECT_EQ(ids, (std::vector<WPARAM>{2, 3, 1}));

  clock_.Advance(50);  // the 50 ms timers restarted at 100
  seen_.clear();
  PumpMessages();
  ids.clear();
  for (const Seen& s : Only(WM_TIMER)) ids.push_back(s.wParam);
  // Ids 2 and 3 restarted at 100, so they are due at 150; id 1 is not due until 200.
  EXPECT_EQ(ids, (std::vector<WPARAM>{2, 3}));
  // At 150, ids 2 and 3 restart to 200, and id 1 is due at 200, which is 50 ms away.
  EXPECT_EQ(MsUntilNextTimer(), 50u);  // all three next due at 200
}

TEST_F(WinmsgQueueTest, KilledOrRestartedTimersDoNotFireWhenOnceDue) {
  Hwnd w = Create(kNoWindow, {0, 0, 10, 10});
  Hwnd gone = Create(kNoWindow, {0, 0, 10, 10});
  PumpMessages();
  SetTimer(w, 1000, 400);
  SetTimer(w, 1500, 40);
  SetTimer(gone, 7, 40);
  // At 400 ms all three timers are due.
  clock_.Advance(400);
  EXPECT_TRUE(KillTimer(w, 1000));
  // A second kill of the same id fails.
  EXPECT_FALSE(KillTimer(w, 1000));
  // Destroying the window drops its timer with it.
  DestroyWindow(gone);
  SetTimer(w, 1500, 40);  // restarted: due 40 ms from now
  seen_.clear();
  PumpMessages();
  EXPECT_TRUE(Only(WM_TIMER).empty());
  // Only 1500 is left, restarted at 400 and due at 440.
  EXPECT_EQ(MsUntilNextTimer(), 40u);

  // A timer killed from a handler of an earlier timer at the same tick does not fire either.
  SetTimer(w, 2, 40);
  On(w, WM_TIMER, [](Hwnd h, WPARAM id, LPARAM) {
    if (id == 1500) KillTimer(h, 2);
    return 0;
  });
  clock_.Advance(40);
  PumpMessages();
  // 1500's handler killed timer 2 during the same pump, so 2 never fired.
  ASSERT_EQ(Only(WM_TIMER).size(), 1u);
  EXPECT_EQ(Only(WM_TIMER)[0].wParam, 1500u);
}

}  // namespace
}  // namespace tarvex::winmsg::testing
