// The help window: a topic of the help file, wrapped to the window, with
// its cross references marked; Tab and Shift-Tab move between them, Enter
// follows the selected one.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ui/help_file.h"
#include "ui/window.h"

namespace torvel {

class THelpViewer : public TScroller {
 public:
  THelpViewer(const TRect& bounds, TScrollBar* hScrollBar,
              TScrollBar* vScrollBar, const THelpFile& file, uint16_t context);

  void Draw() override;
  void HandleEvent(TEvent& event) override;
  void ChangeBounds(const TRect& bounds) override;
  void SwitchToTopic(uint16_t context);
  const THelpTopic& Topic() const { return topic_; }

  int SelectedRef = 0;

 private:
  struct Line {
    std::string Text;
    std::size_t Offset;  // where Text starts in the topic's text
  };
  void Layout();
  int LineOf(std::size_t offset) const;
  void ShowSelectedRef();

  const THelpFile& file_;
  THelpTopic topic_;
  std::vector<Line> lines_;
};

// Runs modally over the desktop; Esc or the close box end it.
class THelpWindow : public TWindow {
 public:
  THelpWindow(const THelpFile& file, uint16_t context);

  THelpViewer* Viewer;
};

}  // namespace torvel
