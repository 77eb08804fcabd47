/*
 * Turns a text file into a one-message packet: the file is read whole, cut at its Ctrl-Z, given a
 * local header and handed to PublishPacket. MakeLocalTextMessage only builds the bytes and writes
 * nothing to disk.
 */
#include "mail/text_file_packet.h"

#include <cstdio>

#include "base/install_tree.h"
#include "base/port_settings.h"
#include "base/switch_words.h"
#include "base/text_routines.h"
#include "mail/net_packet.h"
#include "mail/packet_publish.h"
#include "platform/dos/dos_file.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/program_exit.h"
#include "platform/text/cp437.h"

namespace torvel {

std::string MakeLocalTextMessage(const NodeSettings& node,
                                 std::string_view recipient,
                                 std::string_view subject,
                                 std::string_view sender,
                                 std::string_view body) {
  // Route and Length stay empty here: the writer is told not to extend the route, and it works out
  // the length from the body.
  TNetPacketHeader header;
  header.Recipient = std::string(recipient);
  header.Subject = std::string(subject);
  header.Sender = std::string(sender);
  header.DateStamp = MakeDateKey(GetDateText(), GetTimeText(true));
  header.MessageId = std::to_string(MakeUniqueNumber()) + "@" +
                     node.Setup.IdNode.Get() + "." + node.Setup.IdDomain.Get();
  header.Kind = "T";
  return WritePacketMessage(header, body, false, "");
}

std::string WriteTextFilePacket(const NodeSettings& node,
                                std::string_view sourceFile,
                                std::string_view recipient,
                                std::string_view subject,
                                std::string_view sender) {
  // Without a Ctrl-Z the search below gives npos, and the whole file becomes the body. An empty
  // file is no missing source and still yields a packet.
  auto source = ReadWholeFile(sourceFile);
  if (!source) {
    std::fputs(Cp437ToUtf8("QUELLE nicht gefunden !!\n").c_str(), stdout);
    // Flushed so that the message is visible during the wait and not after it.
    std::fflush(stdout);
    SleepMilliseconds(1000);
    return std::string();
  }
  // The text is read as the text file it is: a Ctrl-Z ends it.
  std::string body = source->substr(0, source->find('\x1A'));
  auto packet = PublishPacket(
      "\\TORVEL\\NET_TMP",
      MakeLocalTextMessage(node, recipient, subject, sender, body));
  if (!packet)
    RaiseRunTimeError(packet.Error(), "\\TORVEL\\NET_TMP: packet not written");
  return *packet;
}

}  // namespace torvel
