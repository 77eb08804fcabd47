// The console's side of the mail writers: at the console they edit in its
// text-editor window and carry the node's origin lines.
#pragma once

namespace torvel {

// Reads the writers' settings for the console's node (again after the
// origin lines changed) and makes the editor window their editing step.
void InstallConsoleMailWriter();

}  // namespace torvel
