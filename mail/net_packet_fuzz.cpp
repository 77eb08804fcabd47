// Feeds arbitrary bytes to the packet reader: it must never crash, never
// read a body longer than stated, and always make progress.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "mail/net_packet.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace torvel;
  std::string bytes(reinterpret_cast<const char*>(data), size);
  static const BoardList boards({"TVL-NET/TEST", "ABC-D"});
  PacketReaderSettings settings;
  settings.PollServer = "SERVER";
  settings.OwnNode = "OWN";
  settings.SysopName = "SYSOP";
  settings.Domains = {{"SYS", "DOM.DE"}, {"X", ""}};
  settings.ListedBoards = &boards;
  PacketStatistics statistics;
  MemoryPacketInput input(bytes);
  TCurrentMessage message;
  uint64_t last = 0;
  while (ReadPacketHeader(input, message, true, settings, statistics)) {
    if (message.Length.empty())
      std::abort();
    std::string body = ReadMessageBody(input, message);
    if (body.size() > static_cast<size_t>(message.BodyLength))
      std::abort();
    if (input.Position() <= last)
      std::abort();
    last = input.Position();
    // Whatever was read can be written again.
    std::string again = WritePacketMessage(message, body, true, "OWN");
    if (again.size() < body.size())
      std::abort();
  }
  return 0;
}
