// ui_demo <dir>: a small application of the window framework for the
// end-to-end test: a menu bar, the status line, a clock, list windows and
// a settings dialog.  A saved dialog writes its data to <dir>/result; F1
// shows the help context in a message box; Alt-X ends the program.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "base/program_frame.h"
#include "platform/text/cp437.h"
#include "platform/text/cp_literal.h"
#include "platform/text/record_fields.h"
#include "ui/dialogs.h"
#include "ui/gadgets.h"
#include "ui/message_box.h"
#include "ui/program.h"

namespace {

using namespace torvel;

enum DemoCommand : uint16_t {
  cmShowList = 100,
  cmSettings = 101,
};

constexpr uint16_t kSettingsHelp = 54;

#pragma pack(push, 1)
// Packed to 25 bytes: a length byte plus 20 characters, then two 16-bit fields at offsets 21 and
// 23. The fields stand in the order in which EditSettings inserts the input line, the check boxes
// and the radio buttons; change both together.
struct TDemoSettings {
  PascalString<20> Name;  //  0
  U16 Options;            // 21  two check boxes
  U16 Kind;               // 23  three radio buttons
};
#pragma pack(pop)
static_assert(IsRecordImage<TDemoSettings, 25>);

// The entries of a list window, one per row.
class EntryList : public TScroller {
 public:
  EntryList(const TRect& bounds, TScrollBar* h, TScrollBar* v)
      : TScroller(bounds, h, v) {
    GrowModeFlags = gfGrowHiX | gfGrowHiY;
    SetLimit(30, 60);
  }
  // Rows are made up from the scroll position: with Delta.Y = 5 and ten rows it shows "Eintrag 5"
  // to "Eintrag 14". The blanks go in first so that the cells right of the text are cleared too.
  void Draw() override {
    const uint8_t colour = GetColour(ColourRole::kScrollerNormal);
    for (int y = 0; y < Size.Y; ++y) {
      TDrawBuffer row(Size.X);
      row.MoveChar(0, ' ', colour, Size.X);
      row.MoveStr(0, "Eintrag " + std::to_string(Delta.Y + y), colour);
      WriteLine(0, y, Size.X, 1, row);
    }
  }
};

class DemoApp : public TApplication {
 public:
  explicit DemoApp(std::filesystem::path dir) : dir_(std::move(dir)) {
    settings_ = ZeroRecord<TDemoSettings>();
  }

  // The clock takes the last nine cells of the top row, columns 71 to 79 on an 80-column screen,
  // which is also the menu bar's row. The inserted view is handed over; clock_ only refers to it.
  void Init() override {
    TApplication::Init();
    const TRect r = GetExtent();
    clock_ = Insert(std::make_unique<TClockView>(
        TRect(r.B.X - 9, r.A.Y, r.B.X, r.A.Y + 1)));
  }

  void InitMenuBar() override {
    TRect r = GetExtent();
    r.B.Y = r.A.Y + 1;
    MenuBar = Insert(std::make_unique<TMenuBar>(
        r,
        std::vector<TMenuItem>{
            NewSubMenu(
                "~D~atei", 0,
                {NewItem("~L~iste anzeigen", "F3", kbF3, cmShowList, 10),
                 NewItem("~E~instellungen...", "F4", kbF4, cmSettings,
                         kSettingsHelp),
                 NewLine(), NewItem("~B~eenden", "ALT-X", kbAltX, cmQuit, 34)}),
            NewSubMenu("~F~enster", 0,
                       {NewItem("~V~ergrößern"_cp, "", kbNoKey, cmZoom, 25),
                        NewItem("~N~ächstes"_cp, "F6", kbF6, cmNext, 25),
                        NewItem("~A~lle Fenster betrachten", "", kbNoKey,
                                cmTile, 25)})}));
  }

  // One definition spans help contexts 0 to 0xFFFF, so the line does not change with the context.
  // Items with an empty text only bind a key to a command.
  void InitStatusLine() override {
    TRect r = GetExtent();
    r.A.Y = r.B.Y - 1;
    StatusLine = Insert(std::make_unique<TStatusLine>(
        r, std::vector<TStatusDef>{
               TStatusDef{0,
                          0xFFFF,
                          {TStatusItem{"", kbAltX, cmQuit},
                           TStatusItem{"~F1~ Hilfe", kbF1, cmHelp},
                           TStatusItem{"", kbCtrlF5, cmZoom},
                           TStatusItem{"~F10~ Menü"_cp, kbF10, cmMenu},
                           TStatusItem{"", kbEsc, cmClose}}}}));
  }

  void GetEvent(TEvent& event) override {
    TApplication::GetEvent(event);
    if (event.What == evCommand && event.Command == cmHelp) {
      // Read before the message box opens, so the number belongs to what was active when help was
      // asked for. Clearing the event keeps the caller from handling it again.
      const uint16_t context = GetHelpCtx();
      ClearEvent(event);
      // The hex escape ends at the H; a text starting with a digit or a letter from A to F would
      // be drawn into it.
      MessageBox("\x03Hilfe zu Kontext " + std::to_string(context),
                 mfInformation | mfOKButton);
    }
  }

  // clock_ is null until Init has run, so Init must come before Run.
  void Idle() override {
    TApplication::Idle();
    clock_->Update();
  }

  // The base class sees the event first. Commands other than the two handled here return
  // uncleared.
  void HandleEvent(TEvent& event) override {
    TApplication::HandleEvent(event);
    if (event.What != evCommand)
      return;
    switch (event.Command) {
      case cmShowList:
        ShowList();
        break;
      case cmSettings:
        EditSettings();
        break;
      default:
        return;
    }
    ClearEvent(event);
  }

 private:
  void ShowList() {
    // Counted up first, so list 1 spans (2, 1) to (38, 13) and list 2 spans (4, 2) to (40, 14).
    // The count never goes down, so the number of a closed window is not used again.
    ++windows_;
    auto window = std::make_unique<TWindow>(
        TRect(2 * windows_, windows_, 2 * windows_ + 36, windows_ + 12),
        "Liste " + std::to_string(windows_), windows_);
    window->Options |= ofTileable;
    TScrollBar* h = window->StandardScrollBar(sbHorizontal | sbHandleKeyboard);
    TScrollBar* v = window->StandardScrollBar(sbVertical | sbHandleKeyboard);
    TRect inside = window->GetExtent();
    // Leaves out the frame: 36 x 12 becomes 34 x 10.
    inside.Grow(-1, -1);
    window->Insert(std::make_unique<EntryList>(inside, h, v));
    InsertWindow(std::move(window));
  }

  void EditSettings() {
    auto dialog =
        std::make_unique<TDialog>(TRect(15, 4, 65, 17), "Einstellungen");
    dialog->HelpCtx = kSettingsHelp;
    auto* name =
        dialog->Insert(std::make_unique<TInputLine>(TRect(12, 2, 34, 3), 20));
    dialog->Insert(
        std::make_unique<TLabel>(TRect(2, 2, 12, 3), "~N~ame:", name));
    dialog->Insert(std::make_unique<TCheckBoxes>(
        TRect(3, 4, 23, 6), std::vector<std::string>{"~L~aut", "~F~arbig"}));
    dialog->Insert(std::make_unique<TRadioButtons>(
        TRect(26, 4, 46, 7),
        std::vector<std::string>{"~A~SC", "~B~IN", "N~E~T"}));
    dialog->Insert(std::make_unique<TButton>(TRect(3, 9, 18, 11), "~S~peichern",
                                             cmOK, bfDefault));
    dialog->Insert(std::make_unique<TButton>(
        TRect(20, 9, 35, 11), "~A~bbrechen", cmCancel, bfNormal));
    dialog->SelectNext(false);
    dialog->SetRecord(settings_);
    // Only cmOK copies the controls back. After any other answer settings_ keeps its values for
    // the next dialog and no result is written.
    if (ExecView(*dialog) != cmOK)
      return;
    dialog->GetRecord(settings_);
    // Opening truncates, so the file holds just the latest save. The name is converted from code
    // page 437 to make the file UTF-8.
    std::ofstream out(dir_ / "result");
    out << "Name=" << Cp437ToUtf8(settings_.Name.Get()) << "\n"
        << "Options=" << settings_.Options.Get() << "\n"
        << "Kind=" << settings_.Kind.Get() << "\n";
  }

  std::filesystem::path dir_;
  TDemoSettings settings_;
  TClockView* clock_ = nullptr;
  int windows_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: ui_demo <dir>\n", stderr);
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  ProgramOptions options;
  options.PortIsFirstArgument = false;
  return RunProgramMain(argc, argv, options, [&](ProgramContext&) {
    DemoApp app(dir);
    app.Init();
    app.Run();
    return 0;
  });
}
