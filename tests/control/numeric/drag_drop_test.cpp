// OLE drag and drop of the number box against the recording engine: the drop target fed with a
// data object holding Shift-JIS text, the drag source through OLEDrag and the automatic drag,
// and the DataObject the host sees in the events.
#include "platform/com/drag_drop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "control/engine/engine_messages.h"
#include "control/numeric/data_object.h"
#include "control/numeric/tovel_control.h"
#include "platform/com/bstr.h"
#include "platform/com/error_info.h"
#include "platform/text/cp932.h"
#include "platform/winmsg/clock.h"
#include "platform/winmsg/input.h"
#include "platform/winmsg/messages.h"
#include "tests/control/numeric/recording_engine.h"

namespace tarvex::tovel {
namespace {

using namespace com;
using testing::Engine;
using testing::EventHook;
using testing::TheLog;
using Lines = std::vector<std::string>;
namespace wm = winmsg;

constexpr std::uint32_t kCopyMove = DROPEFFECT_COPY | DROPEFFECT_MOVE;

// The box sits at (10, 10) in its container at the screen's origin: client (x, y) is screen
// (x + 10, y + 10).
POINTL Screen(int x, int y) {
  return {x + 10, y + 10};
}

// The argument of an event by parameter position (they arrive last first).
VARIANT& Arg(DISPPARAMS* params, std::uint32_t position) {
  return params->rgvarg[params->cArgs - 1 - position];
}

IDispatch* DataArg(DISPPARAMS* params) {
  return *Arg(params, 0).ppdispVal;
}

Variant Call(IDispatch* object, DISPID id, std::vector<Variant> arguments, HRESULT* hr = nullptr) {
  std::vector<VARIANT> reversed(arguments.rbegin(), arguments.rend());
  DISPPARAMS params{reversed.data(), nullptr, static_cast<std::uint32_t>(reversed.size()), 0};
  Variant result;
  const HRESULT answer = object->Invoke(id, IID_NULL, 0, DISPATCH_METHOD, &params, &result, nullptr, nullptr);
  if (hr) *hr = answer;
  return result;
}

class TovelDropTest : public ::testing::Test {
 protected:
  void SetUp() override {
    box_ = testing::MakeControl();
    target_ = box_.control.As<IDropTarget>();
    ASSERT_TRUE(target_);
  }
  void TearDown() override {
    EventHook() = nullptr;
    SetDragRunner(nullptr);
  }
  void DropMode(std::int32_t mode) {
    ASSERT_EQ(box_.control->put_OLEDropMode(mode), S_OK);
    TheLog().Clear();
  }

  testing::RecordingEngine engine_;
  testing::SitedControl box_;
  ComPtr<IDropTarget> target_;
  ComPtr<IDataObject> kanji_ = CreateTextDataObject(text::EncodeCp932("１２３"));
};

// Automatic drop: the move becomes a copy with Ctrl, the text arrives whole at the character
// under the drop point, and the window is a registered target while the mode is not none.
TEST_F(TovelDropTest, AutomaticDropInsertsShiftJisTextAtThePoint) {
  DropMode(2);
  EXPECT_EQ(DropTargetAt(box_.window).Get(), target_.Get());
  std::uint32_t effect = kCopyMove | DROPEFFECT_LINK;
  EXPECT_EQ(target_->DragEnter(kanji_.Get(), wm::MK_LBUTTON, Screen(20, 5), &effect), S_OK);
  EXPECT_EQ(effect, DROPEFFECT_MOVE);
  effect = kCopyMove;
  EXPECT_EQ(target_->DragOver(wm::MK_LBUTTON | wm::MK_CONTROL, Screen(28, 5), &effect), S_OK);
  EXPECT_EQ(effect, DROPEFFECT_COPY);
  effect = kCopyMove;
  EXPECT_EQ(target_->Drop(kanji_.Get(), wm::MK_CONTROL, Screen(28, 5), &effect), S_OK);
  EXPECT_EQ(effect, DROPEFFECT_COPY);
  EXPECT_EQ(TheLog().Lines(), (Lines{"DROPENTER", "GETRECT", "GETRECT", "site focus in", "WM_SETFOCUS",
                                     "INSERTTEXT 3 \"１２３\""}));
  EXPECT_EQ(wm::GetFocus(), box_.window);

  ASSERT_EQ(box_.control->put_OLEDropMode(0), S_OK);
  EXPECT_FALSE(DropTargetAt(box_.window));
}

// The text of a block without a terminator is read within the block.
TEST_F(TovelDropTest, DroppedTextIsReadWithinItsBlock) {
  DropMode(2);
  ComPtr<IDataObject> careless = CreateBlockDataObject(CF_TEXT, "12345");
  std::uint32_t effect = kCopyMove;
  target_->DragEnter(careless.Get(), 0, Screen(20, 5), &effect);
  effect = kCopyMove;
  EXPECT_EQ(target_->Drop(careless.Get(), 0, Screen(20, 5), &effect), S_OK);
  EXPECT_EQ(TheLog().Lines().back(), "INSERTTEXT 2 \"12345\"");
}

// What the box refuses: outside its window, read-only, data without text, a refused insert.
TEST_F(TovelDropTest, RefusedDropsGiveNoEffect) {
  DropMode(2);
  std::uint32_t effect = kCopyMove;
  EXPECT_EQ(target_->DragEnter(kanji_.Get(), 0, Screen(200, 5), &effect), S_OK);
  EXPECT_EQ(effect, DROPEFFECT_NONE);
  target_->DragLeave();

  // Data that holds no text: QueryGetData's answer ends DragEnter, and nothing can be dropped.
  ComPtr<IDataObject> picture = CreateBlockDataObject(CF_DIB, "BM");
  effect = kCopyMove;
  EXPECT_EQ(target_->DragEnter(picture.Get(), 0, Screen(20, 5), &effect), S_FALSE);
  effect = kCopyMove;
  target_->DragOver(0, Screen(20, 5), &effect);
  EXPECT_EQ(effect, DROPEFFECT_NONE);
  effect = kCopyMove;
  target_->Drop(picture.Get(), 0, Screen(20, 5), &effect);
  EXPECT_EQ(effect, DROPEFFECT_NONE);

  // The engine refuses the text: the source must keep its own.
  Engine().answers[engine::ENGM_INSERTTEXT] = engine::ENGE_NOTANUMBER;
  effect = kCopyMove;
  target_->DragEnter(kanji_.Get(), 0, Screen(20, 5), &effect);
  target_->Drop(kanji_.Get(), 0, Screen(20, 5), &effect);
  EXPECT_EQ(effect, DROPEFFECT_NONE);
  Engine().answers.clear();

  ASSERT_EQ(box_.control->put_ReadOnly(VARIANT_TRUE), S_OK);
  wm::PumpMessages();
  TheLog().Clear();
  effect = kCopyMove;
  target_->DragEnter(kanji_.Get(), 0, Screen(20, 5), &effect);
  EXPECT_EQ(effect, DROPEFFECT_NONE);
  effect = kCopyMove;
  target_->Drop(kanji_.Get(), 0, Screen(20, 5), &effect);
  EXPECT_EQ(effect, DROPEFFECT_NONE);
  for (const std::string& line : TheLog().Lines()) EXPECT_EQ(line.rfind("INSERTTEXT", 0), std::string::npos);
}

// Manual drop: the host hears OLEDragOver with states enter, over and leave, decides the
// effect, reads the text through the DataObject, and gets OLEDragDrop with the caret moved to
// the drop point; the box inserts nothing itself.
TEST_F(TovelDropTest, ManualDropReportsToTheHostThroughTheDataObject) {
  DropMode(1);
  std::string dropped;
  VARIANT_BOOL hasText = 0;
  VARIANT_BOOL hasBitmap = -1;
  EventHook() = [&](DISPID id, DISPPARAMS* params) {
    if (id == kEventOLEDragOver) *Arg(params, 1).plVal = DROPEFFECT_COPY;
    if (id == kEventOLEDragDrop) {
      Variant text = Call(DataArg(params), kDispDataGetData, {Variant(std::int16_t{1})});
      dropped = text.AsUtf8();
      hasText = Call(DataArg(params), kDispDataGetFormat, {Variant(std::int16_t{1})}).boolVal;
      hasBitmap = Call(DataArg(params), kDispDataGetFormat, {Variant(std::int16_t{2})}).boolVal;
    }
  };
  std::uint32_t effect = kCopyMove;
  EXPECT_EQ(target_->DragEnter(kanji_.Get(), wm::MK_LBUTTON | wm::MK_SHIFT, Screen(20, 5), &effect), S_OK);
  EXPECT_EQ(effect, DROPEFFECT_COPY);
  effect = DROPEFFECT_MOVE;  // the host's copy shares nothing with a move offer
  target_->DragOver(wm::MK_LBUTTON, Screen(20, 5), &effect);
  EXPECT_EQ(effect, DROPEFFECT_NONE);
  effect = kCopyMove;
  target_->DragOver(wm::MK_LBUTTON, Screen(20, 5), &effect);
  EXPECT_EQ(effect, DROPEFFECT_COPY);
  target_->DragLeave();
  effect = kCopyMove;
  target_->DragEnter(kanji_.Get(), wm::MK_RBUTTON, Screen(20, 5), &effect);
  effect = kCopyMove;
  EXPECT_EQ(target_->Drop(kanji_.Get(), wm::MK_RBUTTON, Screen(20, 5), &effect), S_OK);
  // X and Y in the container's twips: 20 pixels are 529 HIMETRIC, 299 twips.
  EXPECT_EQ(TheLog().Lines(),
            (Lines{"DROPENTER", "GETRECT", "event OLEDragOver data 1 1 1 299 74 0",
                   "event OLEDragOver data 1 1 0 299 74 2", "GETRECT",
                   "event OLEDragOver data 1 1 0 299 74 2", "GETRECT", "event OLEDragOver data 1 1 0 0 0 1",
                   "DROPLEAVE", "DROPENTER", "GETRECT", "event OLEDragOver data 1 2 0 299 74 0",
                   "SETSELSTART 2", "event OLEDragDrop data 3 2 0 299 74"}));
  EXPECT_EQ(dropped, "１２３");
  EXPECT_EQ(hasText, VARIANT_TRUE);
  EXPECT_EQ(hasBitmap, VARIANT_FALSE);
}

class TovelDragTest : public TovelDropTest {
 protected:
  void SetUp() override {
    TovelDropTest::SetUp();
    Engine().anchor = 1;
    Engine().caret = 3;
    Engine().selText = "45";
  }
  // A drop target run by the test in place of the drag loop: it reads the formats and the
  // text and answers with `effect`.
  void TargetAnswers(std::uint32_t effect) {
    SetDragRunner(
        [this, effect](IDataObject* data, IDropSource* source, std::uint32_t ok, std::uint32_t* out) {
          allowed_ = ok;
          ComPtr<IEnumFORMATETC> formats;
          if (Succeeded(data->EnumFormatEtc(DATADIR_GET, formats.Put()))) {
            for (const FORMATETC& f : ListFormats(formats.Get())) formats_.push_back(f.cfFormat);
          }
          GetDataText(data, &text_);
          EXPECT_EQ(source->QueryContinueDrag(true, 0), DRAGDROP_S_CANCEL);
          *out = effect;
          return effect == DROPEFFECT_NONE ? DRAGDROP_S_CANCEL : DRAGDROP_S_DROP;
        });
  }

  std::uint32_t allowed_ = 99;
  std::vector<CLIPFORMAT> formats_;
  std::string text_;
};

// OLEDrag of a manual box: the host's OLEStartDrag allows the effects and may declare text
// without data; the target's GetData then asks the host through OLESetData.
TEST_F(TovelDragTest, OLEDragCarriesTheDataObjectOfTheHost) {
  HRESULT getOnSource = S_OK;
  EventHook() = [&](DISPID id, DISPPARAMS* params) {
    if (id == kEventOLEStartDrag) {
      Call(DataArg(params), kDispDataGetData, {Variant(std::int16_t{1})}, &getOnSource);
      Call(DataArg(params), kDispDataSetData, {Variant::Missing(), Variant(std::int16_t{1})});
      *Arg(params, 1).plVal = DROPEFFECT_COPY;
    }
    if (id == kEventOLESetData) {
      Call(DataArg(params), kDispDataSetData, {Variant(u"３４")});
    }
  };
  TargetAnswers(DROPEFFECT_COPY);
  EXPECT_EQ(box_.control->OLEDrag(), DRAGDROP_S_DROP);
  EXPECT_EQ(getOnSource, kInvalidObjectUse);
  EXPECT_EQ(allowed_, DROPEFFECT_COPY);
  EXPECT_EQ(formats_, (std::vector<CLIPFORMAT>{CF_TEXT}));
  EXPECT_EQ(text::DecodeCp932(text_), "３４");
  EXPECT_EQ(TheLog().Lines(),
            (Lines{"event OLEStartDrag data 1", "event OLESetData data 1", "event OLECompleteDrag 1"}));
}

// Without SetData the box's own data travels: the selected text, in a block sized to it. An
// automatic box's move ends with the selection deleted; manual without allowed effects gives
// no drag at all.
TEST_F(TovelDragTest, OwnSelectionTravelsAndAMoveDeletesIt) {
  TargetAnswers(DROPEFFECT_MOVE);
  EXPECT_EQ(box_.control->OLEDrag(), S_OK);
  EXPECT_EQ(allowed_, 99u);
  EXPECT_EQ(TheLog().Lines(), (Lines{"event OLEStartDrag data 0"}));

  TheLog().Clear();
  ASSERT_EQ(box_.control->put_OLEDragMode(1), S_OK);
  TheLog().Clear();
  EXPECT_EQ(box_.control->OLEDrag(), S_OK);
  EXPECT_EQ(allowed_, kCopyMove);
  EXPECT_EQ(formats_, (std::vector<CLIPFORMAT>{CF_TEXT}));
  EXPECT_EQ(text_, "45");
  EXPECT_EQ(TheLog().Lines(), (Lines{"event OLEStartDrag data 3", "GETSELLENGTH", "GETSELTEXT", "DROPDONE",
                                     "event OLECompleteDrag 2"}));

  // The box's own IDataObject: text only, in global memory.
  auto own = box_.control.As<IDataObject>();
  FORMATETC request = FormatEtcFor(CF_TEXT);
  EXPECT_EQ(own->QueryGetData(&request), S_OK);
  request.tymed = TYMED_ISTREAM;
  STGMEDIUM medium;
  EXPECT_EQ(own->GetData(&request, &medium), DV_E_TYMED);
  request = FormatEtcFor(CF_TEXT);
  ASSERT_EQ(own->GetData(&request, &medium), S_OK);
  EXPECT_EQ(GlobalSize(medium.hGlobal), 3u);
  ReleaseStgMedium(&medium);
}

// SetData's rules, with the numbers the host sees.
TEST_F(TovelDragTest, SetDataRules) {
  auto data = MakeObject<TovelDataObject>(nullptr, false, nullptr, nullptr);
  const struct {
    std::vector<Variant> arguments;
    int error;
  } cases[] = {
      {{Variant::Missing(), Variant::Missing()}, 673},
      {{Variant(u"x"), Variant(std::int16_t{2})}, 675},
      {{Variant(12.5), Variant::Missing()}, 0},
      {{Variant::Missing(), Variant(std::int16_t{1})}, 0},
  };
  for (const auto& c : cases) {
    HRESULT hr = S_OK;
    EXCEPINFO info;
    std::vector<VARIANT> reversed(c.arguments.rbegin(), c.arguments.rend());
    DISPPARAMS params{reversed.data(), nullptr, 2, 0};
    hr = data->Invoke(kDispDataSetData, IID_NULL, 0, DISPATCH_METHOD, &params, nullptr, &info, nullptr);
    EXPECT_EQ(c.error == 0 ? S_OK : DISP_E_EXCEPTION, hr);
    if (c.error != 0) {
      EXPECT_EQ(info.scode, CtlError(c.error));
      ClearExcepInfo(&info);
    }
  }
  // Newest first; the number became its text.
  EXPECT_EQ(data->Formats(), (std::vector<CLIPFORMAT>{CF_TEXT, CF_TEXT}));
  FORMATETC request = FormatEtcFor(CF_TEXT);
  STGMEDIUM medium;
  ASSERT_EQ(static_cast<IDataObject*>(data.Get())->GetData(&request, &medium),
            S_OK);  // declared only: empty text
  EXPECT_EQ(TextFromGlobal(medium.hGlobal), "");
  ReleaseStgMedium(&medium);
  data->Clear();
  EXPECT_TRUE(data->IsEmpty());
  EXPECT_EQ(static_cast<IDataObject*>(data.Get())->GetData(&request, &medium), DV_E_FORMATETC);
  HRESULT hr = S_OK;
  Call(data.Get(), kDispDataFiles, {}, &hr);
  EXPECT_EQ(hr, CtlError(393));
}

// The automatic drag: a press on the selection is held back; a release without moving gives the
// press to the engine (no MouseDown); holding it for 400 ms starts the drag, whose drop on a
// second box moves the text there.
TEST_F(TovelDragTest, AutomaticDragFromOneBoxIntoAnother) {
  ASSERT_EQ(box_.control->put_OLEDragMode(1), S_OK);
  wm::ManualClock clock;
  wm::SetClock(&clock);
  TheLog().Clear();
  const wm::LPARAM onSelection = 16 | (5 << 16);  // between x 12 and x 28
  wm::SendMessage(box_.window, wm::WM_LBUTTONDOWN, wm::MK_LBUTTON, onSelection);
  wm::SendMessage(box_.window, wm::WM_LBUTTONUP, 0, onSelection);
  EXPECT_EQ(TheLog().Lines(), (Lines{"GETRECT", "WM_LBUTTONDOWN 0", "WM_LBUTTONUP 0",
                                     "event MouseUp 1 0 16 5", "GETRECT", "event Click"}));

  // A second box below the first, in a container of its own at (0, 100), taking drops.
  testing::SitedControl other = testing::MakeControl();
  ASSERT_EQ(other.control->put_OLEDropMode(2), S_OK);
  wm::MoveWindow(wm::GetParent(box_.window), 0, 0, 100, 40);
  wm::MoveWindow(wm::GetParent(other.window), 0, 100, 100, 40);
  for (const testing::SitedControl* b : {&box_, &other})
    wm::ShowWindow(wm::GetParent(b->window), wm::SW_SHOW);
  int step = 0;
  SetDragWait([&] {
    if (step == 0) wm::FeedMouse(wm::MouseButton::kNone, wm::MouseAction::kMove, {35, 115});
    if (step == 1) {
      // A desktop whose own pump runs during the drag hands the release to the box.
      wm::SetCapture(box_.window);
      wm::SendMessage(box_.window, wm::WM_LBUTTONUP, 0, 16 | (5 << 16));
      wm::FeedMouse(wm::MouseButton::kLeft, wm::MouseAction::kUp, {35, 115});
    }
    return ++step <= 2;
  });
  TheLog().Clear();
  wm::FeedMouse(wm::MouseButton::kLeft, wm::MouseAction::kDown, {26, 15});
  wm::PumpMessages();
  clock.Advance(400);
  wm::PumpMessages();
  SetDragWait(nullptr);
  wm::SetClock(nullptr);
  wm::ResetInputState();
  const Lines& log = TheLog().Lines();
  auto has = [&](const std::string& line) { return std::find(log.begin(), log.end(), line) != log.end(); };
  EXPECT_FALSE(has("event MouseDown 1 0 16 5"));
  EXPECT_FALSE(has("event Click"));
  EXPECT_EQ(wm::GetCapture(), wm::kNoWindow);
  EXPECT_TRUE(has("event OLEStartDrag data 3"));
  EXPECT_TRUE(has("INSERTTEXT 3 \"45\""));
  EXPECT_TRUE(has("DROPDONE"));
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.back(), "event OLECompleteDrag 2");
}

}  // namespace
}  // namespace tarvex::tovel
