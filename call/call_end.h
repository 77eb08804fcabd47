// The two ends of a call - the orderly logoff that stores the caller's
// time and record, and the quick hang-up after the carrier has gone - and
// two services of the caller programs: the choice of a transfer protocol
// and the writer of number lists.
#pragma once

#include <cstdint>
#include <string_view>

namespace torvel {

// Both end the program with exit code 0 and do not return.
[[noreturn]] void Logoff();
[[noreturn]] void HangUp();

// The caller's remaining time of this moment into the caller's record, at
// least two minutes, as the logoff stores it; for a program that saves the
// record at an end that did not go through the logoff.
void StoreRemainingTime();

// Asks the caller for one of TVLPROT.TVL's protocols and stores its name
// in the caller's record.
void ChooseProtocol();

// Appends the numbers of `list` to the text file `fileName`: the list as
// one line, or with `expand` every number, range ("3-5", "7..8") and "*"
// (1 .. maximum) one per line.
void WriteNumberList(std::string_view list, std::string_view fileName,
                     bool expand, int32_t maximum);

}  // namespace torvel
