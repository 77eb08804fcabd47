// The full-screen message editor: a message text of up to 139 lines typed
// or changed on an 80 x 25 screen that is drawn on the local screen and,
// in a remote call, on the caller's ANSI terminal.  The text is written
// back into its file only when the writer sends it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace torvel {

// `RunMessageEditor`: edits the text of `fileName` (a DOS path; a missing
// file starts an empty text).  True when the text was sent, so the file
// now holds it, or an external editor of the remote caller ran; false when
// it was dropped and the file is untouched.  The byte argument has no
// effect.
bool RunMessageEditor(std::string_view fileName, uint8_t unused = 0);

// The editing step of the mail writers: edits the body file `dosPath` in
// place and says whether the message is to be sent.  The console passes
// its text-editor window; BOX and every caller session use the full-screen
// editor.
using MailEditStep = std::function<bool(const std::string& dosPath)>;

// The full-screen editor as an editing step.
MailEditStep FullScreenEditStep();

// The console's editing step: its text-editor window (`editWindow`, e.g.
// EditTextFileWindow with an empty title and help context 0) shown on the
// screen the console saved before the dialogue (RestoreScreen), which is
// saved again afterwards (SaveScreen) for the rest of the dialogue.
MailEditStep WindowEditStep(MailEditStep editWindow);

}  // namespace torvel
