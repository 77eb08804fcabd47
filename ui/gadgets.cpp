/*
 * Shows the time and the available memory in small views that are polled through Update. Each view
 * keeps the value it last showed in shown_, so Draw can repeat it at no cost and Update redraws
 * only when a new value differs.
 */
#include "ui/gadgets.h"

#include <charconv>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "platform/runtime/clock.h"

namespace torvel {

namespace {

constexpr int64_t kHeapCheckMicros = 1000000;

void DrawRightAligned(TView& view, const std::string& text) {
  TDrawBuffer b(view.Size.X);
  const uint8_t colour = view.GetColour(ColourRole::kMenuNormal);
  b.MoveChar(0, ' ', colour, view.Size.X);
  // In a view 9 columns wide the 8 characters of a time start at column 1.
  b.MoveStr(view.Size.X - static_cast<int>(text.size()), text, colour);
  view.WriteLine(0, 0, view.Size.X, 1, b);
}

}  // namespace

// --------------------------------------------------------------- TClockView

TClockView::TClockView(const TRect& bounds) : TView(bounds) {}

std::string TClockView::Text() const {
  const DateTime now = GetClock().Now();
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", now.Hour, now.Minute,
                now.Second);
  return text;
}

void TClockView::Draw() {
  // Covers a first draw that comes before any Update.
  if (shown_.empty())
    shown_ = Text();
  DrawRightAligned(*this, shown_);
}

void TClockView::Update() {
  std::string text = Text();
  if (text != shown_) {
    shown_ = std::move(text);
    DrawView();
  }
}

// ---------------------------------------------------------------- THeapView

THeapView::THeapView(const TRect& bounds) : TView(bounds) {}

void THeapView::Draw() {
  DrawRightAligned(*this, shown_ >= 0 ? std::to_string(shown_) : "");
}

void THeapView::Update() {
  const int64_t now = GetClock().MonotonicMicros();
  // The checked_ flag lets the first call through even if the monotonic clock still reads less
  // than one second.
  if (checked_ && now - checkedAt_ < kHeapCheckMicros)
    return;
  checked_ = true;
  checkedAt_ = now;
  // An unreadable value becomes -1, which Draw shows as blank.
  const int64_t available = AvailableKilobytes().value_or(-1);
  if (available != shown_) {
    shown_ = available;
    DrawView();
  }
}

std::optional<int64_t> ParseMemAvailable(std::string_view meminfo) {
  constexpr std::string_view kKey = "MemAvailable:";
  std::size_t at = 0;
  while (at < meminfo.size()) {
    std::size_t end = meminfo.find('\n', at);
    if (end == std::string_view::npos)
      end = meminfo.size();
    std::string_view line = meminfo.substr(at, end - at);
    // For a last line without a newline this passes the size and ends the loop.
    at = end + 1;
    if (!line.starts_with(kKey))
      continue;
    line.remove_prefix(kKey.size());
    while (!line.empty() && line.front() == ' ')
      line.remove_prefix(1);
    int64_t value = 0;
    const auto [rest, error] =
        std::from_chars(line.data(), line.data() + line.size(), value);
    // Parsing stops at the blank before "kB", so the unit does no harm; "x kB" has no digits and
    // gives no value.
    if (error != std::errc() || rest == line.data() || value < 0)
      return std::nullopt;
    return value;
  }
  return std::nullopt;
}

std::optional<int64_t> AvailableKilobytes() {
  std::ifstream in("/proc/meminfo");
  if (!in)
    return std::nullopt;
  // Files under /proc report no useful size, so the text is read until the stream ends.
  std::ostringstream text;
  text << in.rdbuf();
  return ParseMemAvailable(text.str());
}

}  // namespace torvel
