// The console's read-only viewer window for reports, logs and texts, and
// the item list of the sysop mailbox read from LISTE.TVL.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "ui/window.h"

namespace torvel {

// The lines of LISTE.TVL in the current directory, one item per line (each
// up to 255 characters); empty when the file is missing.
class TListFileCollection {
 public:
  TListFileCollection();
  std::vector<std::string> Items;
};

using TLineCollection = std::vector<std::string>;

// A text file shown read-only: the scroll limits are the longest line and
// the number of lines.
class TTextViewer : public TScroller {
 public:
  TTextViewer(const TRect& bounds, TScrollBar* hScrollBar,
              TScrollBar* vScrollBar, std::string_view fileName);

  void Draw() override;
  // False when the file could not be opened, so the window is never shown.
  bool Valid(uint16_t command) override;

  TLineCollection FileLines;
  bool IsValid = true;

  // Reading stops here, as it stopped on a full heap: what was read is
  // shown, without a message.
  static constexpr std::size_t kMaxLines = 200000;
};

class TTextViewerWindow : public TWindow {
 public:
  explicit TTextViewerWindow(std::string_view fileName);
  TTextViewer* Viewer = nullptr;

  // The number the next viewer window gets (from 1, never reused).
  static int NextNumber;
};

}  // namespace torvel
