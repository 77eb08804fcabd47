#include "console/app/console_services.h"

#include <algorithm>
#include <memory>

#include "console/app/console_dialogs.h"
#include "console/app/console_state.h"
#include "platform/dos/text_file.h"
#include "platform/text/cp_literal.h"
#include "ui/message_box.h"
#include "ui/program.h"
#include "ui/window.h"

namespace torvel {

namespace {

// The lines of a text file, shown as they stand.
class TPlainTextView : public TScroller {
 public:
  TPlainTextView(const TRect& bounds, TScrollBar* h, TScrollBar* v,
                 std::vector<std::string> lines)
      : TScroller(bounds, h, v), lines_(std::move(lines)) {
    GrowModeFlags = gfGrowHiX | gfGrowHiY;
    Options |= ofSelectable;
    int width = 0;
    for (const std::string& line : lines_)
      width = std::max(width, static_cast<int>(line.size()));
    SetLimit(width, static_cast<int>(lines_.size()));
  }

  void Draw() override {
    const uint8_t normal = GetColour(ColourRole::kScrollerNormal);
    for (int y = 0; y < Size.Y; ++y) {
      TDrawBuffer b(Size.X);
      b.MoveChar(0, ' ', normal, Size.X);
      const int index = Delta.Y + y;
      if (index >= 0 && index < static_cast<int>(lines_.size())) {
        const std::string& line = lines_[static_cast<std::size_t>(index)];
        if (static_cast<int>(line.size()) > Delta.X)
          b.MoveStr(
              0,
              std::string_view(line).substr(static_cast<std::size_t>(Delta.X)),
              normal);
      }
      WriteLine(0, y, Size.X, 1, b);
    }
  }

 private:
  std::vector<std::string> lines_;
};

class TPlainTextWindow : public TWindow {
 public:
  TPlainTextWindow(const TRect& bounds, std::string title,
                   std::vector<std::string> lines)
      : TWindow(bounds, std::move(title), wnNoNumber) {
    Options |= ofTileable;
    TScrollBar* h = StandardScrollBar(sbHorizontal | sbHandleKeyboard);
    TScrollBar* v = StandardScrollBar(sbVertical | sbHandleKeyboard);
    TRect inside = GetExtent();
    inside.Grow(-1, -1);
    Insert(std::make_unique<TPlainTextView>(inside, h, v, std::move(lines)));
    SelectNext(false);
  }
};

void OpenPlainViewer(std::string_view file) {
  auto lines = ReadTextLines(file);
  if (!lines || lines.Value().empty()) {
    Services().ShowErrorBox(std::string(file) +
                            " hat zur Zeit keine Einträge..."_cp);
    return;
  }
  if (!Application || !DeskTop)
    return;
  TRect bounds = DeskTop->GetExtent();
  Application->InsertWindow(std::make_unique<TPlainTextWindow>(
      bounds, std::string(file), std::move(lines.Value())));
}

void ShowPlainErrorBox(std::string_view text) {
  MessageBox(text, mfError | mfOKButton);
}

}  // namespace

ConsoleServices& Services() {
  static ConsoleServices services = [] {
    ConsoleServices s;
    InstallDefaultServices(s);
    return s;
  }();
  return services;
}

void InstallDefaultServices(ConsoleServices& services) {
  services.OpenTextViewer = OpenPlainViewer;
  services.ShowErrorBox = ShowPlainErrorBox;
  services.EditFileEntry = EditFileEntry;
}

}  // namespace torvel
