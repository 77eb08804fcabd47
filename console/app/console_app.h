// `TConsoleApp`: the console's application object.  It puts a clock and a
// memory view on the screen, runs the screen saver and the help window
// from its event loop, keeps tile and cascade enabled only while a window
// that can be tiled is open, and hands every command to the command
// table.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "console/app/screen_saver.h"
#include "ui/gadgets.h"
#include "ui/program.h"

namespace torvel {

// The start-up task, posted as the first event.
inline constexpr uint16_t cmStartupTasks = 103;
// Disabled from the start.
inline constexpr uint16_t cmNothing = 102;
inline constexpr uint16_t cmConsoleBusy = 233;
inline constexpr uint16_t cmDosShell = 108;

class TConsoleApp : public TApplication {
 public:
  TConsoleApp();
  ~TConsoleApp() override;

  void Init() override;
  void GetEvent(TEvent& event) override;
  void HandleEvent(TEvent& event) override;
  void Idle() override;
  void InitMenuBar() override;
  void InitStatusLine() override;
  void OutOfMemory() override;

  TClockView* Clock = nullptr;
  THeapView* Heap = nullptr;
};

// The screen saver of the running console; nullptr before the menu bar
// was made.
TScreenSaver* Saver();

// True while the help window is open.
bool HelpInUse();

// `FindHelpFile`: TORVEL.HLP in the current directory, else beside the
// program; the host path, or empty when there is none.
std::string FindHelpFile();

// `IsTileable`.
bool IsTileable(const TView& view);

// The menu tree of the bar, for the port shown in "NETZSPERRE für Port:".
std::vector<TMenuItem> ConsoleMenus(std::string_view port);

// The keys of the status line.
std::vector<TStatusDef> ConsoleStatusDefs();

}  // namespace torvel
