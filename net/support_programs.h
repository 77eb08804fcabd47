// The two small programs around net packets: checker, which the batch
// after the online mailbox runs on every node, and TXT2PKT, which posts a
// text file as one net message.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/program_frame.h"

namespace torvel {

// checker passes when the free block + 45774 bytes reach 500000.
bool IsEnoughMemory(int64_t freeBlock);

// The memory the system would give a program now (MemAvailable of
// /proc/meminfo); empty when the host does not tell.
std::optional<int64_t> FreeMemoryBlock();

// `RunChecker`: the exit code (1 after the memory warning).
int RunChecker(ProgramContext& context);

// The body TXT2PKT makes of a text file: every line with CR LF, the first
// 1Ah of a line turned into a blank; a last line that is only the Ctrl-Z
// end mark of a DOS text file is no line.
std::string TextFileBody(const std::string& source);

// `RunTextToPacket`: the exit code.
int RunTextToPacket(ProgramContext& context);

}  // namespace torvel
