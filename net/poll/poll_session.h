// One poll of a server over the modem: set-up, dial, the login prompts,
// the wait for the data request, the buffer sent and the server's buffer
// received through the transfer protocol of the setup, the hang-up, the
// poll log and the unpacking of what came.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "net/poll/poll_node.h"

namespace torvel {

// `PollServer`: false only for a failed dial (POLL.<port> deleted, RCALL
// one higher); true when a session was completed, also when the buffer
// could not be sent (it then stays for the next poll).  A login that
// fails ends the program with exit code 0.  The outgoing buffer is
// <drive>:\TORVEL\<bufferDir>\PUFFER.LZH.
bool PollServer(PollNode& poll, std::string_view phone,
                std::string_view ownNode, std::string_view password,
                int32_t baud, int com, std::string_view bufferDir,
                std::string_view unpackDir, bool noProductWait);

// `InitModem`: the reset and init dialogue; a modem that stays silent
// ends the program (exit code 0) unless the port is reset and tried
// again.
void InitModem(PollNode& poll, std::string_view initString,
               std::string_view baudText);

void ShowPollBegin(const PollNode& poll);
void ShowModemInitBox(int stage);
// Draws the spinner character of `phase` and advances it (0..6).
void DrawSpinner(int& phase, int column, int row);

// `ModemSendText`: each character 200 ms apart, a CR 500 ms after the
// character before it.
void ModemSendText(std::string_view text);

// `WaitForLoginPrompt`: true when prompt1 or prompt2 came (upper-cased);
// `received` holds what came.  55 seconds without them, or NO CARRIER,
// end the program.
bool WaitForLoginPrompt(PollNode& poll, std::string_view prompt1,
                        std::string_view prompt2, bool abortByKey,
                        std::string& received);

// `WaitForPrompt`: true when the prompt came (case kept); false after a
// key (with `abortByKey`) or when the server stayed silent for the
// node's prompt limit.  NO CARRIER ends the program.
bool WaitForPrompt(PollNode& poll, std::string_view prompt, bool abortByKey,
                   std::string& received);

// `ResetSerialPort`: purge, flush and close, then UART.COM with the COM
// number, when it is installed.
void ResetSerialPort(const PollNode& poll);

// The CHECK.<port> upload marker of the current directory.
std::string UploadMarkerName(std::string_view port);

}  // namespace torvel
