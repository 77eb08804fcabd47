/*
 * Shows text files in scrolling windows on the desktop and reads LISTE.TVL into a list of items. A
 * window makes its scroll bars and then its viewer, whose constructor loads the file at once, so
 * drawing never touches the disk. If the file cannot be opened, the viewer reports it and marks
 * itself invalid, and Valid then keeps the window from being inserted. The functions that open
 * windows do nothing without an Application.
 */
#include "console/dialogs/text_viewer.h"

#include <algorithm>
#include <memory>

#include "console/dialogs/console_dialogs.h"
#include "platform/dos/text_file.h"
#include "platform/text/cp_literal.h"
#include "ui/file_dialog.h"
#include "ui/message_box.h"
#include "ui/program.h"

namespace torvel {

namespace {

constexpr std::size_t kMaxTitleLength = 79;

}  // namespace

TListFileCollection::TListFileCollection() {
  auto reader = TextReader::Open("LISTE.TVL");
  if (!reader)
    return;
  std::string line;
  while (reader->ReadLine(line))
    Items.push_back(line);
}

TTextViewer::TTextViewer(const TRect& bounds, TScrollBar* hScrollBar,
                         TScrollBar* vScrollBar, std::string_view fileName)
    : TScroller(bounds, hScrollBar, vScrollBar) {
  GrowModeFlags = gfGrowHiX | gfGrowHiY;
  FileLines.reserve(5);
  auto reader = TextReader::Open(fileName);
  if (!reader) {
    ShowErrorBox("Datei "_cp + std::string(fileName) +
                 " hat zur Zeit keine Einträge !!"_cp);
    // The constructor cannot return a failure, so the flag carries it to Valid, which is asked
    // before the window is shown.
    IsValid = false;
    return;
  }
  std::size_t longest = 0;
  std::string line;
  // The count is tested before reading, so no line is taken from the file once the limit is
  // reached.
  while (FileLines.size() < kMaxLines && reader->ReadLine(line)) {
    longest = std::max(longest, line.size());
    FileLines.push_back(line);
  }
  // The limits can be set only after loading. Lines of 4, 12, 0 and 4 characters give 12 columns
  // and 4 rows.
  SetLimit(static_cast<int>(longest), static_cast<int>(FileLines.size()));
}

void TTextViewer::Draw() {
  const uint8_t colour = GetColour(ColourRole::kScrollerNormal);
  for (int i = 0; i < Size.Y; ++i) {
    TDrawBuffer buffer(Size.X);
    // The row is filled with blanks first, so short lines and rows below the last line leave no
    // old text on the screen.
    buffer.MoveChar(0, ' ', colour, Size.X);
    const auto index = static_cast<std::size_t>(Delta.Y + i);
    if (Delta.Y + i >= 0 && index < FileLines.size()) {
      const std::string& text = FileLines[index];
      const auto from = static_cast<std::size_t>(std::max(Delta.X, 0));
      // substr throws when its start lies beyond the end, so a line scrolled out to the left is
      // skipped and its row stays blank.
      if (from < text.size())
        buffer.MoveStr(0,
                       std::string_view(text).substr(
                           from, static_cast<std::size_t>(Size.X)),
                       colour);
    }
    WriteLine(0, i, Size.X, 1, buffer);
  }
}

bool TTextViewer::Valid(uint16_t) {
  return IsValid;
}

int TTextViewerWindow::NextNumber = 1;

// The number is taken during construction, so a window whose file cannot be opened uses one up
// too.
TTextViewerWindow::TTextViewerWindow(std::string_view fileName)
    : TWindow(DeskTop ? DeskTop->GetExtent() : TRect(0, 0, 80, 23),
              std::string(fileName), NextNumber++) {
  Options |= ofTileable;
  TScrollBar* h = StandardScrollBar(sbHorizontal | sbHandleKeyboard);
  TScrollBar* v = StandardScrollBar(sbVertical | sbHandleKeyboard);
  TRect r = GetExtent();
  // One cell on each side is left for the frame: a window of 80 x 23 gives a text area of 78 x 21.
  r.Grow(-1, -1);
  Viewer = Insert(std::make_unique<TTextViewer>(r, h, v, fileName));
}

void OpenTextViewer(std::string_view fileName) {
  // The cut name is used for the title and for opening the file alike, so a longer path opens
  // whatever file the first 79 characters name.
  const std::string name(fileName.substr(0, kMaxTitleLength));
  if (Application)
    Application->InsertWindow(std::make_unique<TTextViewerWindow>(name));
}

void ShowErrorBox(std::string_view text) {
  // The leading \x03 makes the message box centre the text.
  MessageBox("\x03" + std::string(text), mfError | mfOKButton);
}

void OpenCatalogueFile() {
  if (!Application)
    return;
  auto dialog =
      std::make_unique<TFileDialog>("*.", "Katalog", "", fdOpenButton, 100);
  // Ownership goes to ValidView, so this pointer is kept for the file name. It may be used only
  // while `valid` holds the dialog, hence after the null check.
  TFileDialog* raw = dialog.get();
  std::unique_ptr<TView> valid = Application->ValidView(std::move(dialog));
  if (!valid)
    return;
  if (Application->ExecView(*valid) != cmCancel && !raw->GetFileName().empty())
    Application->InsertWindow(
        std::make_unique<TTextViewerWindow>(raw->GetFileName()));
}

}  // namespace torvel
