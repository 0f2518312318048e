/*
 * Models the about box: its fixed texts, a hidden trigger that needs three modified clicks on the
 * title bar, and the credits roll that follows. TitleClick collects one bit per kind of click, and
 * ClientClick inside the trigger area starts the roll once all three bits are set. While the roll
 * runs, the desktop calls Tick on each timer period and Paint after it. Tick counts ticks and
 * takes the next credit line; Paint reads that line's trailing marker to pick the style and the
 * number of ticks until the following line. StopCredits ends the roll and clears the trigger.
 */
#include "control/numeric/about_box.h"

#include <algorithm>

#include "control/numeric/strings.h"
#include "platform/desktop/desktop.h"

namespace tarvex::tovel {

namespace {

constexpr int kTicksForName = 15;
constexpr int kTicksForHeading = 17;
constexpr int kAllTriggers = 7;
constexpr std::uint32_t kCyan = 0x00FFFF00;   // RGB(0, 255, 255) as 0x00BBGGRR
constexpr std::uint32_t kWhite = 0x00FFFFFF;  // RGB(255, 255, 255)
// The registry value is read into a buffer of this many bytes (its terminator included).
constexpr std::size_t kPathBuffer = 128;
constexpr char kSystemInfoKey[] = "HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Shared Tools\\MSINFO";

class AboutBoxModel final : public com::Implements<IAboutBox> {
 public:
  explicit AboutBoxModel(std::string_view version) : version_(version) {}

  void Texts(AboutTexts* texts) override {
    texts->title = "Entrix Pro ﾊﾞｰｼﾞｮﾝ情報";
    texts->product = "Entrix Pro Ver.7.0J";
    texts->buildLine = BuildLine(version_);
    texts->description = "数値入力コントロール kzTovel\n金額・個数・重量の入力欄に使います。";
    texts->legalNotice =
        "この部品は tarvex プロジェクトが独自に作成したものです。\n"
        "使用条件はプロジェクトの利用規約に従います。無断での再配布を禁じます。";
    texts->ok = "OK";
    texts->systemInfo = "ｼｽﾃﾑ情報(&S)";
    texts->webPage = "ﾎｰﾑﾍﾟｰｼﾞ";
    // The system-information tool is a program of another platform.
    texts->systemInfoEnabled = false;
  }

  void TitleClick(int modifiers) override {
    const bool shift = (modifiers & kAboutShift) != 0;
    const bool control = (modifiers & kAboutControl) != 0;
    // Shift+Control sets only bit 4, so the trigger needs three separate clicks (Shift, Control,
    // both) in any order; a click with no modifier clears all three bits.
    if (shift && control) {
      triggers_ |= 4;
    } else if (shift) {
      triggers_ |= 1;
    } else if (control) {
      triggers_ |= 2;
    } else {
      triggers_ = 0;
    }
  }

  bool ClientClick(bool inTriggerArea) override {
    // `triggers_` must be exactly 7 (bits 1, 2 and 4); a click outside the area, or before all
    // three, resets it.
    if (inTriggerArea && triggers_ == kAllTriggers) {
      Start();
      return true;
    }
    triggers_ = 0;
    return false;
  }

  bool CreditsRunning() override { return running_; }
  void SetCreditsHeight(int pixels) override { height_ = std::max(0, pixels); }

  bool Tick() override {
    if (!running_) return false;
    // After Start, `counter_` is 1, so with the name period of 15 the first line is taken on the
    // 15th tick. Once a line is taken, `counter_` is set back to 1, and the next line follows
    // after 15 ticks, or 17 when Paint saw a heading marker.
    const int before = counter_++;
    if (before % ticksPerLine_ == 0) {
      counter_ = 1;
      current_ = CreditsList()[position_];
      // After the 50th entry the roll starts again from the first.
      position_ = (position_ + 1) % kCreditsCount;
      scroll_ = 0;
      hasLine_ = true;
    }
    ++scroll_;
    return true;
  }

  CreditsPaint Paint() override {
    CreditsPaint paint;
    if (!running_) return paint;
    // Only the first paint after Start clears the whole area; later paints clear just the bottom
    // pixel row.
    paint.fillAll = clearFirst_;
    paint.fillBottomRow = !clearFirst_;
    clearFirst_ = false;
    if (hasLine_ && !current_.empty()) {
      // An empty spacer entry keeps the previous style and period and paints no text.
      const char marker = current_.back();
      if (marker == '\t') {
        bold_ = true;
        color_ = kCyan;
        ticksPerLine_ = kTicksForHeading;
      } else if (marker == '\f') {
        bold_ = false;
        color_ = kWhite;
        ticksPerLine_ = kTicksForName;
      }
      paint.text = std::string(current_.substr(0, current_.size() - 1));
    }
    paint.bold = bold_;
    paint.color = color_;
    paint.bottom = height_;
    // For example, with a height of 100 and `scroll_` at 3, the line occupies rows 97 to 100 and
    // rises one pixel per tick.
    paint.top = height_ - scroll_;
    return paint;
  }

  void StopCredits() override {
    running_ = false;
    triggers_ = 0;
  }

  std::optional<std::string> SystemInfo() override {
    StopCredits();
    // The path is only read, never run.
    return ReadSystemInfoPath(com::Registry().Read());
  }

  bool OpenWebPage() override {
    StopCredits();
    // Handed to the desktop's opener, which tells the operator when nothing opens it.
    desktop::Current().OpenUrl(LoadString(kStrWebAddress));
    return true;
  }

 private:
  void Start() {
    // A second trigger while the roll is running is ignored instead of rewinding it.
    if (running_) return;
    running_ = true;
    clearFirst_ = true;
    scroll_ = 0;
    position_ = 0;
    counter_ = 1;
    ticksPerLine_ = kTicksForName;
    hasLine_ = false;
    current_ = {};
    triggers_ = 0;
  }

  std::string version_;
  int triggers_ = 0;
  bool running_ = false;
  bool clearFirst_ = false;
  int scroll_ = 0;
  std::size_t position_ = 0;
  int counter_ = 1;
  int ticksPerLine_ = kTicksForName;
  bool hasLine_ = false;
  // Views into the static array returned by CreditsList, so it stays valid for the whole run.
  std::string_view current_;
  bool bold_ = false;
  std::uint32_t color_ = kWhite;
  int height_ = 0;
};

}  // namespace

const std::array<std::string_view, kCreditsCount>& CreditsList() {
  static const std::array<std::string_view, kCreditsCount> list = {
      "kzTovel\t",
      "",
      "数値入力コントロール\f",
      "",
      "設計\t",
      "tarvex プロジェクト\f",
      "",
      "編集エンジン\t",
      "kzbase7 チーム\f",
      "",
      "COM 互換層\t",
      "platform/com チーム\f",
      "",
      "ウィンドウ層\t",
      "platform/winmsg チーム\f",
      "",
      "ドラッグ＆ドロップ\t",
      "OLE 担当\f",
      "",
      "プロパティページ\t",
      "ページモデル担当\f",
      "",
      "Qt デスクトップ\t",
      "gui チーム\f",
      "",
      "試験\t",
      "GoogleTest 一同\f",
      "ファジング担当\f",
      "",
      "文字コード\t",
      "コードページ 932 担当\f",
      "",
      "送り状\t",
      "印字レイアウト担当\f",
      "",
      "郵便番号辞書\t",
      "辞書担当\f",
      "",
      "品質管理\t",
      "レビュー担当\f",
      "",
      "協力\t",
      "運送各社の皆様\f",
      "利用者の皆様\f",
      "",
      "Special Thanks\t",
      "あなた\f",
      "",
      "ご利用ありがとうございます\t",
      "",
  };
  return list;
}

std::string BuildLine(std::string_view version) {
  return "kz" + std::string(LoadString(kStrShortName)) +
         " ActiveX Control -  (Build:" + std::string(version) + ")";
}

std::optional<std::string> ReadSystemInfoPath(const com::RegistryTree& registry) {
  std::optional<std::string> value = registry.GetValue(kSystemInfoKey, "Path");
  if (!value) return std::nullopt;
  // When the value holds no zero, `find` gives npos and the cut falls at 127 bytes; for example, a
  // 200-byte value keeps its first 127 bytes.
  std::string path = value->substr(0, std::min(value->find('\0'), kPathBuffer - 1));
  return path;
}

com::ComPtr<IAboutBox> CreateAboutBox(std::string_view version) {
  return com::MakeObject<AboutBoxModel>(version);
}

}  // namespace tarvex::tovel
