/*
 * Checks the packet reader and writer by composing packets as plain strings, parsing them and
 * comparing the fields and bodies that come out. Message lays out the eight header lines and the
 * body, and Reader bundles the settings, counters and hooks that a read needs. ReadAll alternates
 * ReadPacketHeader and ReadMessageBody until no header is found. The writer tests compare the
 * exact text or send it back through the reader.
 */
#include "mail/net_packet.h"

#include <gtest/gtest.h>

namespace torvel {
namespace {

// An empty lengthLine stands for the true size of the body; any other text goes in as it is, so a
// test can state a wrong or damaged length. The default route ends in BETA, the poll server that
// Reader sets, so messages built with it count as coming from there.
std::string Message(const std::string& recipient, const std::string& body,
                    const std::string& lengthLine = "",
                    const std::string& kind = "T",
                    const std::string& route = "ALPHA BETA") {
  return recipient + "\r\nBetreff\r\nhans@alpha\r\n9712241805\r\n" + route +
         "\r\n4711@alpha.de\r\n" + kind + "\r\n" +
         (lengthLine.empty() ? std::to_string(body.size()) : lengthLine) +
         "\r\n" + body;
}

// The hook set in the constructor captures this, so a Reader has to stay where it was built: a
// copy would still report to the first object's skippedLines. Counters and skipped lines add up
// over several ReadAll calls.
struct Reader {
  PacketReaderSettings settings;
  PacketStatistics statistics;
  PacketReaderHooks hooks;
  std::vector<std::string> skippedLines;

  Reader() {
    settings.PollServer = "BETA";
    settings.OwnNode = "GAMMA";
    settings.SysopName = "SYSOP";
    hooks.OnSkippedLine = [this](int, const std::string& line) {
      skippedLines.push_back(line);
    };
  }

  // Every message of the packet: header and body.
  std::vector<std::pair<TCurrentMessage, std::string>> ReadAll(
      std::string bytes) {
    MemoryPacketInput input(std::move(bytes));
    std::vector<std::pair<TCurrentMessage, std::string>> out;
    TCurrentMessage message;
    // The body must be consumed before the next header is looked for, because both calls move the
    // same input. The one message object is refilled on each round, so the pair keeps a copy.
    while (ReadPacketHeader(input, message, true, settings, statistics, hooks))
      out.emplace_back(message, ReadMessageBody(input, message));
    return out;
  }
};

TEST(PacketReader, ReadsMessagesWithBinaryBodiesUnchanged) {
  // The explicit length 6 is needed because the first byte is NUL, where a plain literal would
  // end. The Ctrl-Z and the CR LF inside show that neither cuts or alters a body.
  std::string binary("\x00\x1A\r\n\x1A\xFF", 6);
  Reader reader;
  // No board list is set here, yet the TVL-NET/ recipient is accepted; X-Y in a later test is not.
  auto messages = reader.ReadAll(Message("TVL-NET/TEST", "Hallo\r\nWelt\r\n") +
                                 Message("file@alpha", binary, "", "B"));
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0].first.Recipient, "TVL-NET/TEST");
  EXPECT_EQ(messages[0].second, "Hallo\r\nWelt\r\n");
  // Addresses come back in upper case, while the subject keeps its spelling.
  EXPECT_EQ(messages[0].first.Sender, "HANS@ALPHA");
  EXPECT_EQ(messages[0].first.Subject, "Betreff");
  // The stamp 9712241805 is read as yy mm dd hh mm: 97-12-24 gives 24.12.1997, and 1805 gives
  // 18:05 with the seconds filled in as 00.
  EXPECT_EQ(messages[0].first.HeaderDate, "24.12.1997");
  EXPECT_EQ(messages[0].first.HeaderTime, "18:05:00");
  EXPECT_TRUE(messages[0].first.FromPollServer);
  EXPECT_EQ(messages[1].first.Kind, "B");
  EXPECT_EQ(messages[1].first.Recipient, "FILE@ALPHA");
  EXPECT_EQ(messages[1].second, binary);
  // The recipient without an @ went to the board counter, the one with an @ to the private
  // counter.
  EXPECT_EQ(reader.statistics.BoardMessages, 1);
  EXPECT_EQ(reader.statistics.PrivateMessages, 1);
}

TEST(PacketReader, DamagedLengthLineIsSkippedAndTheNextMessageFound) {
  Reader reader;
  std::string packet = Message("first@alpha", "one\r\n") +
                       Message("damaged@alpha", "two\r\n", "12a") +
                       Message("third@alpha", "three\r\n");
  auto messages = reader.ReadAll(packet);
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0].first.Recipient, "FIRST@ALPHA");
  EXPECT_EQ(messages[0].second, "one\r\n");
  EXPECT_EQ(messages[1].first.Recipient, "THIRD@ALPHA");
  EXPECT_EQ(messages[1].second, "three\r\n");
  // The damaged message's body line "two" is no recipient: shown as skipped.
  EXPECT_EQ(reader.skippedLines, (std::vector<std::string>{"two"}));
  // Two and not three: the message with the length "12a" is dropped before it is counted.
  EXPECT_EQ(reader.statistics.PrivateMessages, 2);
}

TEST(PacketReader, BlankAndIndentedLinesBeforeAHeaderAreNotCounted) {
  Reader reader;
  // Four lines stand before the header. The two empty ones and the indented one are passed over
  // silently, and just "garbage" reaches the hook.
  auto messages =
      reader.ReadAll("\r\n  indented\r\n\r\ngarbage\r\n" + Message("a@b", "x"));
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(reader.skippedLines, (std::vector<std::string>{"garbage"}));
}

TEST(PacketReader, LengthWithBlanksAroundIsAccepted) {
  Reader reader;
  auto messages = reader.ReadAll(Message("a@b", "123", "  3 "));
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].first.BodyLength, 3);
  // Length holds the trimmed text, not the line as it stood in the packet.
  EXPECT_EQ(messages[0].first.Length, "3");
}

TEST(PacketReader, ShortBodyIsResynchronisedOnTheNextHeader) {
  Reader reader;
  // The first message claims 8 bytes but has 5: it takes the first bytes
  // of the next message, whose other header lines (nothing in them looks
  // like a recipient) are passed over until the third message.
  std::string second =
      "c@d\r\nBetreff\r\nhans\r\n9712241805\r\nALPHA BETA\r\n4711\r\nT\r\n"
      "3\r\nx\r\n";
  std::string packet =
      Message("a@b", "abc\r\n", "8") + second + Message("e@f", "yz\r\n");
  auto messages = reader.ReadAll(packet);
  ASSERT_EQ(messages.size(), 2u);
  // The 8 claimed bytes are the 5 of "abc" with its line end plus the 3 of "c@d", which robs the
  // second message of its recipient line.
  EXPECT_EQ(messages[0].second, "abc\r\nc@d");
  EXPECT_EQ(messages[1].first.Recipient, "E@F");
  EXPECT_EQ(messages[1].second, "yz\r\n");
  // After "c@d" the rest of that line is empty and not reported. The eight reported lines are
  // Betreff, hans, 9712241805, ALPHA BETA, 4711, T, 3 and x.
  EXPECT_EQ(reader.skippedLines.size(), 8u);
}

TEST(PacketReader, HeaderAtTheVeryEndLeavesTheReaderAtTheEnd) {
  Reader reader;
  // The packet ends right behind the line end of the length line, so the input is used up before
  // any body is asked for.
  MemoryPacketInput input(Message("a@b", "", "0"));
  TCurrentMessage message;
  ASSERT_TRUE(ReadPacketHeader(input, message, true, reader.settings,
                               reader.statistics, reader.hooks));
  EXPECT_TRUE(input.AtEnd());
  EXPECT_EQ(ReadMessageBody(input, message), "");
  EXPECT_FALSE(ReadPacketHeader(input, message, true, reader.settings,
                                reader.statistics, reader.hooks));
}

TEST(PacketReader, PacketCutInsideTheBodyGivesTheBytesThatAreThere) {
  Reader reader;
  std::string packet = Message("a@b", "0123456789");
  // The length line still says 10, but only 6 bytes are left behind it. The reader has to return
  // those and stop.
  packet.resize(packet.size() - 4);
  auto messages = reader.ReadAll(packet);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].second, "012345");
}

TEST(PacketReader, LongLinesAreCutAndTheirRestSkipped) {
  Reader reader;
  // The recipient has 102 characters and is cut to 80, which is "A@" and 78 X. The subject is cut
  // from 90 to 80 and the route from 300 to 255. If the rest of a cut line were not skipped, it
  // would be taken for the next header line and shift the fields after it.
  std::string longRecipient = "a@" + std::string(100, 'x');
  std::string packet = longRecipient + "\r\n" + std::string(90, 's') +
                       "\r\nh@a\r\n9712241805\r\n" + std::string(300, 'R') +
                       "\r\nid\r\nT   \r\n1\r\nZ";
  auto messages = reader.ReadAll(packet);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].first.Recipient, "A@" + std::string(78, 'X'));
  EXPECT_EQ(messages[0].first.Subject, std::string(80, 's'));
  EXPECT_EQ(messages[0].first.Route.size(), 255u);
  EXPECT_EQ(messages[0].first.Kind, "T");
  EXPECT_EQ(messages[0].second, "Z");
}

TEST(PacketReader, KindOtherThanTIsBinary) {
  // The kind is trimmed before it is compared, so " T " is still text. A longer word that merely
  // starts with T, another letter and an empty line all become "B".
  for (const char* kind : {"TEXT", "X", "", " T "}) {
    Reader reader;
    auto messages = reader.ReadAll(Message("a@b", "q", "", kind));
    ASSERT_EQ(messages.size(), 1u) << kind;
    EXPECT_EQ(messages[0].first.Kind, std::string(kind) == " T " ? "T" : "B")
        << kind;
  }
}

TEST(PacketReader, BoardNamesWithoutSeparatorNeedTheBoardList) {
  // The board name is the part of an entry before the padding; the description behind it plays no
  // role in the match. The second entry is in lower case and still matches the recipient A-B.
  BoardList list({"ABC" + std::string(80, ' ') + "description",
                  "a-b" + std::string(77, ' ') + "Beschreibung"});
  Reader reader;
  reader.settings.ListedBoards = &list;
  // "ABC" is listed but holds none of '.', '-': dropped all the same, and
  // the rest of its header (nothing in it qualifies) is passed over.
  auto messages = reader.ReadAll(
      "ABC\r\nsub\r\nhans\r\n9712241805\r\n\r\n4711\r\nT\r\n3\r\n1\r\n" +
      Message("A-B", "2"));
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].first.Recipient, "A-B");
  EXPECT_EQ(messages[0].second, "2");
}

// X-Y has a separator but is on no list, so the whole message is dropped; AcceptEveryBoard alone
// is enough to let it through.
TEST(PacketReader, UnlistedBoardIsSkippedUnlessEveryBoardIsAccepted) {
  Reader reader;
  EXPECT_TRUE(reader.ReadAll(Message("X-Y", "1")).empty());
  Reader acceptAll;
  acceptAll.settings.AcceptEveryBoard = true;
  EXPECT_EQ(acceptAll.ReadAll(Message("X-Y", "1")).size(), 1u);
  EXPECT_FALSE(IsListedBoard(std::string(51, 'a'), reader.settings));
}

struct DomainCase {
  std::string recipient;
  std::string expected;
};

TEST(PacketReader, DomainOfARegisteredSystemIsCut) {
  // The domain is cut only where it follows the registered system behind the @: frank.DOM.DE keeps
  // its own ending in front of it. The trailing blank of the first case is trimmed, and in the
  // second the % turns into an @. OTHER is not registered, so its domain stays.
  const DomainCase cases[] = {
      {"user@SYS.DOM.DE ", "USER@SYS"},
      {"user%BOX@SYS.DOM.DE", "USER@BOX@SYS"},
      {"frank.DOM.DE@SYS.DOM.DE", "FRANK.DOM.DE@SYS"},
      {"user@sys.dom.de", "USER@SYS.DOM.DE"},  // case-sensitive, as stored
      {"user@OTHER.DOM.DE", "USER@OTHER.DOM.DE"},
  };
  for (const auto& c : cases) {
    Reader reader;
    // The entry with an empty domain comes first to show that it matches nothing and does not stop
    // the search before SYS is reached.
    reader.settings.Domains = {{"EMPTY", ""}, {"SYS", "DOM.DE"}};
    auto messages = reader.ReadAll(Message(c.recipient, "x"));
    ASSERT_EQ(messages.size(), 1u) << c.recipient;
    EXPECT_EQ(messages[0].first.Recipient, c.expected) << c.recipient;
  }
}

TEST(PacketReader, PollServerMatchesWholeRouteWordsOnly) {
  Reader reader;
  reader.settings.PollServer = "NET";
  // NET is the end of the word TVLNET, so a plain substring search would wrongly report the poll
  // server here.
  auto messages = reader.ReadAll(Message("a@b", "x", "", "T", "TVLNET X"));
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_FALSE(messages[0].first.FromPollServer);
  messages = reader.ReadAll(Message("a@b", "x", "", "T", "X NET"));
  EXPECT_TRUE(messages[0].first.FromPollServer);
}

TEST(PacketReader, SysopBoardMessagesAndLoopsAreNotCounted) {
  Reader reader;
  // The sender is SysopName and OwnNode of the Reader joined by an @, which marks the board
  // message as this box's own.
  std::string own =
      "TVL-NET/A\r\ns\r\nSYSOP@GAMMA\r\n9712241805\r\n\r\nid\r\n"
      "T\r\n1\r\nx";
  reader.ReadAll(own);
  EXPECT_EQ(reader.statistics.BoardMessages, 0);
  // The counters are not reset between the ReadAll calls, so each expectation covers what has been
  // read so far.
  reader.hooks.IsRoutingLoop = [](const TCurrentMessage&) { return true; };
  reader.ReadAll(Message("a@UUCP", "x"));
  EXPECT_EQ(reader.statistics.PrivateMessages, 0);
  // An empty hook is allowed; the reader then has to treat the message as no loop.
  reader.hooks.IsRoutingLoop = nullptr;
  reader.ReadAll("a@UUCP\r\ns\r\nb@UUCP\r\n1\r\n\r\ni\r\nT\r\n0\r\n");
  EXPECT_EQ(reader.statistics.UucpMessages, 2);
}

TEST(PacketReader, CountsPacketBytesWithoutLineEnds) {
  Reader reader;
  // The body has no line end of its own, so the eight header lines hold the only ones in the
  // packet.
  std::string packet = Message("a@b", "12345");
  reader.ReadAll(packet);
  // 8 line ends of 2 bytes each are not counted.
  EXPECT_EQ(reader.statistics.PacketBytes,
            static_cast<int64_t>(packet.size()) - 16);
}

TEST(PacketReader, AcceptsLfOnlyLineEnds) {
  Reader reader;
  // The body "ok" follows the LF of the length line directly; a reader that always skipped two
  // bytes there would lose the "o".
  auto messages = reader.ReadAll("a@b\nsub\nh@a\n9712241805\n\nid\nT\n2\nok");
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].second, "ok");
}

TEST(PacketWriter, WritesEightLinesAndExtendsTheRoute) {
  // The fields are filled by position. The double and the trailing blank in the route are there to
  // show that its words are joined by single blanks before the own node is added.
  TNetPacketHeader header{"A@B",       "Sub",    "C@D", "9712241805",
                          "ONE  TWO ", "1@b.de", "T",   "5"};
  EXPECT_EQ(WritePacketHeader(header, true, "OWN"),
            "A@B\r\nSub\r\nC@D\r\n9712241805\r\nONE TWO OWN\r\n1@b.de\r\nT\r\n"
            "5\r\n");
  header.Route = "";
  // The expected position is the end of the first four lines, so the route line is exactly OWN,
  // with no blank in front.
  EXPECT_EQ(WritePacketHeader(header, true, "OWN").find("\r\nOWN\r\n"),
            std::string("A@B\r\nSub\r\nC@D\r\n9712241805").size());
  header.Route = "X";
  EXPECT_NE(WritePacketHeader(header, false, "OWN").find("\r\nX\r\n"),
            std::string::npos);
}

TEST(PacketWriter, WrittenMessagesReadBackUnchanged) {
  std::string body("\x1A\x00\r\n\xFE", 5);
  // Length is left empty because WritePacketMessage sets it from the body; it reads back as "5".
  TNetPacketHeader header{"TVL-NET/B", "Sub",    "C@D", "2612211830",
                          "X",         "1@b.de", "B",   ""};
  // The second header follows the last body byte with no separator, so the reader finds it only if
  // it takes exactly 5 bytes.
  std::string packet = WritePacketMessage(header, body, true, "OWN") +
                       WritePacketMessage(header, "", false, "OWN");
  Reader reader;
  auto messages = reader.ReadAll(packet);
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0].second, body);
  EXPECT_EQ(messages[0].first.Route, "X OWN");
  EXPECT_EQ(messages[0].first.Length, "5");
  EXPECT_EQ(messages[1].second, "");
}

TEST(PacketAddresses, PartsOfAddressesAndWords) {
  TNetPacketHeader header;
  header.Recipient = "USER%BOX@NODE";
  EXPECT_EQ(GetRecipientBox(header), "NODE");
  EXPECT_EQ(GetRecipientUser(header), "USER%BOX");
  header.Recipient = "TVL-NET/X";
  EXPECT_EQ(GetRecipientBox(header), "TVL-NET/X");
  // The text is cut at the first @, so later ones stay in the result.
  EXPECT_EQ(GetTextAfterAt("a@b@c"), "b@c");
  EXPECT_EQ(GetLastWord("A B C"), "C");
  // A trailing blank leaves no last word, and the text comes back whole, just as one without
  // blanks does.
  EXPECT_EQ(GetLastWord("A B "), "A B ");
  EXPECT_EQ(GetLastWord("ABC"), "ABC");
  EXPECT_EQ(FormatHeaderDate("9712241805"), "24.12.1997");
}

}  // namespace
}  // namespace torvel
