#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/com/registry.h"
#include "platform/com/unknown.h"

// The number box's about box as a model: its texts, its buttons, and the credits that scroll up
// through its picture area on a 40 ms timer once the hidden trigger has been clicked. The
// desktop draws it (gui/) through `IAboutBox`; `AboutBox` runs it as the dialog "AboutBox".
namespace tarvex::tovel {

// Control ids of the box (dialog units of 222 x 185).
enum AboutControlId : int {
  kAboutOk = 1,
  kAboutWebPage = 7003,
  kAboutSystemInfo = 7004,
  kAboutBuildLine = 7005,
  kAboutCredits = 7008,
  kAboutProduct = 7009,
  kAboutDescription = 7011,
};
inline constexpr int kCreditsTimer = 1500;
inline constexpr int kCreditsPeriodMs = 40;

struct AboutTexts {
  std::string title;        // the window's caption
  std::string product;      // 7009
  std::string buildLine;    // 7005
  std::string description;  // 7011
  std::string legalNotice;
  std::string ok;
  std::string systemInfo;  // 7004
  std::string webPage;     // 7003
  bool systemInfoEnabled = false;
};

// One paint of the credits area (pixels inside it): what to clear, and the line to draw
// centred, on one line, in the rectangle from `top` to `bottom`.
struct CreditsPaint {
  bool fillAll = false;        // the whole area black (the first paint)
  bool fillBottomRow = false;  // only its bottom pixel row black
  std::string text;            // without its marker; empty for nothing
  bool bold = false;           // heading: bold, cyan; name: normal, white
  std::uint32_t color = 0;     // 0x00BBGGRR
  int top = 0;
  int bottom = 0;
};

// Modifier bits of a click on the title bar.
inline constexpr int kAboutShift = 1;
inline constexpr int kAboutControl = 2;

class IAboutBox : public com::IUnknown {
 public:
  static constexpr com::IID kIid = com::MakeGuid("3D7A5E31-6C2B-4E8F-A1D4-8B0C5F2E9A01");
  virtual void Texts(AboutTexts* texts) = 0;
  // The title bar clicked with these modifiers.
  virtual void TitleClick(int modifiers) = 0;
  // A left click in the client area, inside the trigger area or not; true when the credits start.
  virtual bool ClientClick(bool inTriggerArea) = 0;
  virtual bool CreditsRunning() = 0;
  // The credits area's height in pixels (set by the desktop before they start).
  virtual void SetCreditsHeight(int pixels) = 0;
  // One tick of the timer: true when the area scrolls up one pixel and must be repainted.
  virtual bool Tick() = 0;
  virtual CreditsPaint Paint() = 0;
  // OK, Cancel, deactivation, and the two commands stop the credits.
  virtual void StopCredits() = 0;
  // The system-information tool's path (read, never started on this system) and the web page.
  virtual std::optional<std::string> SystemInfo() = 0;
  virtual bool OpenWebPage() = 0;

 protected:
  ~IAboutBox() = default;
};

// The credits, used in order and from the first again: a tab at the end marks a heading, a
// form feed a name, an empty entry is a spacer.
inline constexpr std::size_t kCreditsCount = 50;
const std::array<std::string_view, kCreditsCount>& CreditsList();

// The build line for a version text ("7.0.0.11").
std::string BuildLine(std::string_view version);
// Where a box of the given size is centred on the screen (halves rounded toward zero).
inline std::pair<int, int> CentreOnScreen(int screenWidth, int screenHeight, int boxWidth, int boxHeight) {
  return {(screenWidth - boxWidth) / 2, (screenHeight - boxHeight) / 2};
}
// The system-information tool's path from the registry: the value "Path" of its key, read, at
// most 127 bytes (the rest of a longer value is not taken) and ending at an embedded zero.
std::optional<std::string> ReadSystemInfoPath(const com::RegistryTree& registry);

com::ComPtr<IAboutBox> CreateAboutBox(std::string_view version);

}  // namespace tarvex::tovel
