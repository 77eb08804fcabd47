/*
 * Holds the main routines of two small programs, each taking its arguments from a ProgramContext
 * and returning the exit code. RunChecker weighs the free memory and then either warns or hands
 * over to the packet quarantine. RunTextToPacket builds a header from the arguments, lets
 * TextFileBody prepare the text and publishes both as one packet. Files that cannot be read or
 * written end in a run-time error, not in an exit code.
 */
#include "net/support_programs.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "base/install_tree.h"
#include "base/switch_words.h"
#include "base/text_routines.h"
#include "mail/net_packet.h"
#include "mail/packet_publish.h"
#include "net/quarantine.h"
#include "net/text_lines.h"
#include "platform/dos/dos_file.h"
#include "platform/dos/dos_state.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/program_exit.h"
#include "platform/runtime/random_source.h"
#include "platform/text/cp437.h"
#include "platform/text/cp_literal.h"

namespace torvel {

namespace {

constexpr int64_t kMemoryNeeded = 500000;
constexpr int64_t kMemoryOfTheOthers = 45774;

void PrintLine(const std::string& cp437) {
  std::fputs((Cp437ToUtf8(cp437) + "\n").c_str(), stdout);
}

}  // namespace

// The smallest block that passes is 500000 - 45774 = 454226 bytes.
bool IsEnoughMemory(int64_t freeBlock) {
  return freeBlock + kMemoryOfTheOthers >= kMemoryNeeded;
}

std::optional<int64_t> FreeMemoryBlock() {
  std::ifstream meminfo("/proc/meminfo");
  std::string line;
  // The value is given in kilobytes, hence the factor 1024. If the file cannot be opened the loop
  // does not run, and a line that does not parse is skipped without affecting the next, as each
  // has its own stream.
  while (std::getline(meminfo, line)) {
    std::istringstream in(line);
    std::string key;
    int64_t kilobytes = 0;
    if (in >> key >> kilobytes && key == "MemAvailable:")
      return kilobytes * 1024;
  }
  return std::nullopt;
}

int RunChecker(ProgramContext& context) {
  std::optional<int64_t> freeBlock = FreeMemoryBlock();
  if (context.Argument(2) == "GET" && freeBlock)
    PrintLine(std::to_string(*freeBlock));
  // Without the host's word on it, no warning is made up.
  if (!freeBlock || IsEnoughMemory(*freeBlock)) {
    // The low-memory path below never gets here, so a bad packet then waits for a later check that
    // passes.
    if (context.Port == "001")
      QuarantineCrashedPacket(std::string(1, GetCurrentDrive()));
    return 0;
  }
  PrintLine("TORVEL-Fehler-Modul: SPEICHERVERWALTUNG");
  PrintLine("");
  PrintLine("");
  PrintLine("Weniger als 500 KB freien Hauptspeicher !!");
  PrintLine("Es könnten Schwierigkeiten auftreten !!"_cp);
  // Without the flush the warning could sit in the output buffer during the pause.
  std::fflush(stdout);
  SleepMilliseconds(2000);
  return 1;
}

std::string TextFileBody(const std::string& source) {
  std::vector<std::string> lines = TextLinesOf(source, false);
  if (!lines.empty() && lines.back() == "\x1A")
    lines.pop_back();
  std::string body;
  for (std::string& line : lines) {
    std::size_t mark = line.find('\x1A');
    if (mark != std::string::npos)
      line[mark] = ' ';
    body += line + "\r\n";
  }
  return body;
}

int RunTextToPacket(ProgramContext& context) {
  PrintLine("Wandelt TEXT-Datei in \\TORVEL\\NET_TMP\\xxxxx.PKT-Datei...");
  PrintLine("TXT2PKT V1.00 - TORVEL-Mailboxsystem");
  PrintLine(std::string(36, '\xCD'));
  PrintLine("");
  PrintLine(
      "Bei der Adressierung einer PM mit GATE muß anstatt dem % ein $ "
      "gesetzt"_cp);
  PrintLine(
      "werden, da es sonst ein Konflikt mit DOS gibt. Dieses Tool "
      "wandelt das");
  PrintLine("$ in ein % um.");
  PrintLine("");
  if (context.ArgumentCount() < 5) {
    PrintLine("Syntax: Quelldatei  Absender Absender Empfänger Betreff"_cp);
    PrintLine(
        "Beispiel: TXT2PKT LISTE.TXT Hans Meier@TORVEL TVL-NET/TEST "
        "Neue Dateien");
    return 0;
  }
  auto source = ReadWholeFile(context.Argument(1));
  if (!source)
    RaiseRunTimeError(source.Error(),
                      Cp437ToUtf8(context.Argument(1)) + ": cannot open");

  TNetPacketHeader header;
  // Only the first $ is changed: anna$b$c@own becomes anna%b$c@own. The swap keeps the length, so
  // the cut to 80 still holds.
  header.Recipient = context.Argument(4).substr(0, 80);
  std::size_t dollar = header.Recipient.find('$');
  if (dollar != std::string::npos)
    header.Recipient[dollar] = '%';
  PrintLine("Empfänger........: "_cp + header.Recipient);
  header.Sender = context.Argument(2) + " " + context.Argument(3);
  // All words from the fifth on form the subject, joined by single blanks.
  for (std::size_t i = 5; i <= context.ArgumentCount(); ++i)
    header.Subject += (i > 5 ? " " : "") + context.Argument(i);
  std::string today = GetDateText();
  std::string now = GetTimeText(true);
  header.DateStamp = MakeDateKey(today, now);
  // Date (10), time (8), up to 4 digits and the 15-character ending make at most 37 characters, so
  // the cut to 50 leaves the ending whole.
  header.MessageId =
      (today + now + std::to_string(RandomBelow(9999)) + "@TVL2PKT_MAILER")
          .substr(0, 50);
  header.Kind = "T";
  // The packet appears whole under a name no other packet has.
  auto packet = PublishPacket(
      "\\TORVEL\\NET_TMP",
      WritePacketMessage(header, TextFileBody(*source), false, ""));
  if (!packet)
    RaiseRunTimeError(packet.Error(), "\\TORVEL\\NET_TMP: packet not written");
  PrintLine("Fertig....");
  return 0;
}

}  // namespace torvel
