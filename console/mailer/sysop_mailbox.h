// The console's own windows of the mail module: the sysop's mailbox (the
// private mail to the sysop: read, quote, write, print, delete, export)
// and the form letter to every user.  They run on the console's desktop
// (ui/) and hand the screen to the mail writers for their full-screen
// dialogues.
#pragma once

namespace torvel {

// `ShowSysopMailbox`: the dialog "SYSOP-Postfach:", until it is left.
// The call state's node and user are the console's; the user's name is
// set to the sysop's, so letters are written as the sysop.
void ShowSysopMailbox();

// `RunFormLetterDialog`: asks for a subject and sends
// \TORVEL\PROGRAMM\SERIENB.TVL to every user.
void RunFormLetterDialog();

}  // namespace torvel
