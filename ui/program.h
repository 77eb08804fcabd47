// The application: the whole screen with the menu bar on the first row,
// the desktop in between and the status line on the last row; its event
// loop reads the keyboard, runs Idle while nothing happens, and lets the
// status line turn keys into commands for whatever view runs modally.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "ui/menus.h"
#include "ui/views.h"
#include "ui/window.h"

namespace torvel {

class TDialog;

// The pattern behind the windows.
class TBackground : public TView {
 public:
  TBackground(const TRect& bounds, uint8_t pattern);
  void Draw() override;
  uint8_t Pattern;
};

class TDeskTop : public TGroup {
 public:
  explicit TDeskTop(const TRect& bounds);

  void HandleEvent(TEvent& event) override;
  // Arranges the tileable windows side by side, or stacked with their
  // titles showing, within `area`.
  void Tile(const TRect& area);
  void Cascade(const TRect& area);
  // The tileable windows, top first.
  std::vector<TView*> TileableViews() const;

  TBackground* Background = nullptr;
};

class TProgram : public TGroup {
 public:
  TProgram();
  ~TProgram() override;

  // Builds the status line, menu bar and desktop through the Init*
  // methods.  Derived applications call it once after construction (C++
  // cannot reach their overrides from the constructor).
  virtual void Init();
  virtual void InitStatusLine();
  virtual void InitMenuBar();
  virtual void InitDeskTop();

  // The event loop of the application, until the quit command.
  void Run();
  void GetEvent(TEvent& event) override;
  void PutEvent(const TEvent& event) override;
  void HandleEvent(TEvent& event) override;
  virtual void Idle();
  virtual void OutOfMemory();

  // A view that does not agree to be shown (Valid(cmValid) false) is
  // destroyed: the result is empty.
  std::unique_ptr<TView> ValidView(std::unique_ptr<TView> view);
  // Validates the window and puts it on the desktop.
  TWindow* InsertWindow(std::unique_ptr<TWindow> window);
  // Runs a view modally on the desktop.
  uint16_t ExecView(TView& view);
  // Validates and runs a dialog with `data` as its data record: set before,
  // taken back unless it ended with cancel; the dialog is destroyed.
  uint16_t ExecuteDialog(std::unique_ptr<TDialog> dialog,
                         std::span<uint8_t> data = {});
  // Draws everything again, after a routine drew straight into the screen.
  void Redraw();

  // How long the loop waits for a key before it runs Idle again.
  static constexpr int kIdleMillis = 50;

 private:
  TEvent pending_;
};

class TApplication : public TProgram {
 public:
  void HandleEvent(TEvent& event) override;
  virtual TRect GetTileRect();
  void Tile();
  void Cascade();
};

// The objects of the running application (nullptr while there is none).
extern TProgram* Application;
extern TDeskTop* DeskTop;
extern TMenuBar* MenuBar;
extern TStatusLine* StatusLine;

// The desktop comes back after full-screen work: 80 x 25, everything
// drawn again, the cursor where the focused view wants it.
void ResumeDesktop();
// Puts the screen cursor where the focused view of the application wants
// it, or hides it.
void UpdateScreenCursor();

}  // namespace torvel
