// The framework's message box and input box, run modally on the desktop.
// Their own texts are the framework's, in English.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace torvel {

enum MessageBoxFlag : uint16_t {
  // The kind, which gives the title.
  mfWarning = 0x0000,
  mfError = 0x0001,
  mfInformation = 0x0002,
  mfConfirmation = 0x0003,
  // The buttons, in this order; the first one is the default.
  mfYesButton = 0x0100,
  mfNoButton = 0x0200,
  mfOKButton = 0x0400,
  mfCancelButton = 0x0800,
  mfYesNoCancel = mfYesButton | mfNoButton | mfCancelButton,
  mfOKCancel = mfOKButton | mfCancelButton,
};

// Shows the text as it stands (no formatting of its characters), word
// wrapped, with a character 3 centring a line and CR breaking one; the box
// grows with the text.  Gives back the command of the button (cmOK,
// cmCancel, cmYes, cmNo), cmCancel also for Esc and without an
// application.
uint16_t MessageBox(std::string_view text, uint16_t options);

// A box with the title, a label and an input line of at most `limit`
// characters starting with `text`, and O~K~ (default) and Cancel.  The text
// is taken back only when the box ends with OK.  A masked line shows '*'
// for every character (passwords).
uint16_t InputBox(std::string_view title, std::string_view label,
                  std::string& text, int limit, bool masked = false);

}  // namespace torvel
