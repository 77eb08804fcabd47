#include "call/call_end.h"

#include <limits>
#include <string>

#include "base/install_tree.h"
#include "base/local_lines.h"
#include "base/protocols.h"
#include "base/serial_driver.h"
#include "base/switch_words.h"
#include "base/text_routines.h"
#include "base/user_file.h"
#include "call/call_state.h"
#include "call/caller_input.h"
#include "call/caller_output.h"
#include "call/time_limits.h"
#include "platform/dos/dos_file.h"
#include "platform/dos/text_file.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/program_exit.h"
#include "platform/screen/screen.h"
#include "platform/text/cp_literal.h"

namespace torvel {

namespace {

constexpr int32_t kLeastStoredSeconds = 120;
constexpr int kDtrWaitMs = 500;

// A step of the logoff that fails is named on the local screen and the
// logoff goes on: the caller is still hung up and the program still ends.
template <typename Step>
void RunLogoffStep(Step&& step) {
  try {
    step();
  } catch (const RunTimeError& error) {
    WriteLocalLine(DescribeRunTimeError(error));
  }
}

void EmptyNodeBatch() {
  const std::string batch = NodeProgramFile(CallState().PortText + ".BAT");
  if (int error = WriteFileAtomic(batch, ""); error != kDosOk)
    RaiseRunTimeError(error, batch);
}

void SayGoodbye() {
  SetForeground(kGrey);
  ClearToLineEnd();
  MoveCursor(1, GetScreen().WhereY());
  WriteLine(
      "TORVEL-Mailbox-System legt nun auf. Tschüss bis zum nächsten Mal..."_cp);
  NewLine();
}

void HangUpModem() {
  const TCallState& state = CallState();
  if (state.LocalCall)
    return;
  // Raw: a command such as "~~~+++~~~ATH0" means its '~' as pauses, not as
  // colours, and needs its guard time free of colour sequences.
  const std::string command = state.Node.Modem.HangUpCommand.Get();
  if (!command.empty())
    SendToModem(command + "\r");
  // What is still queued (the goodbye, the command) goes out before the
  // line is cleared and DTR drops.
  FlushOutput();
  PurgeInput();
  PurgeOutput();
  DropDtr();
  SleepMilliseconds(kDtrWaitMs);
  RaiseDtr();
  SleepMilliseconds(kDtrWaitMs);
}

[[noreturn]] void EndProgram() {
  ChangeToProgramDir(ProgramDirectoryOf(CallState().Node));
  Halt(0);
}

void AppendNumber(TextWriter& out, int64_t number) {
  out.WriteLine(LongintToText(number));
}

// A run of digits as a number; more than fits 32 bits is no number of a
// message and gives nothing.
std::optional<int64_t> DigitRun(std::string_view list, std::size_t& pos) {
  int64_t value = 0;
  bool fits = true;
  while (pos < list.size() && IsDigit(list[pos])) {
    value = value * 10 + (list[pos] - '0');
    if (value > std::numeric_limits<int32_t>::max()) {
      fits = false;
      value = std::numeric_limits<int32_t>::max();
    }
    ++pos;
  }
  return fits ? std::optional<int64_t>(value) : std::nullopt;
}

// The second number of a range behind "-" or "..", when there is one.
std::optional<std::size_t> RangeEndStart(std::string_view list,
                                         std::size_t pos) {
  std::size_t next = std::string_view::npos;
  if (list.substr(pos, 1) == "-")
    next = pos + 1;
  else if (list.substr(pos, 2) == "..")
    next = pos + 2;
  if (next < list.size() && IsDigit(list[next]))
    return next;
  return std::nullopt;
}

void WriteExpandedList(TextWriter& out, std::string_view list,
                       int32_t maximum) {
  if (list == "*") {
    for (int32_t n = 1; n <= maximum; ++n)
      AppendNumber(out, n);
    return;
  }
  std::size_t pos = 0;
  while (pos < list.size()) {
    if (!IsDigit(list[pos])) {
      ++pos;
      continue;
    }
    std::optional<int64_t> first = DigitRun(list, pos);
    std::optional<std::size_t> second = RangeEndStart(list, pos);
    if (!second) {
      if (first)
        AppendNumber(out, *first);
      continue;
    }
    pos = *second;
    std::optional<int64_t> last = DigitRun(list, pos);
    // A typed range never runs past the numbers there are: "1-999999999"
    // would otherwise fill the disk one line at a time.
    const int64_t from = std::max<int64_t>(first.value_or(1), 1);
    const int64_t to =
        std::min<int64_t>(last.value_or(maximum), std::max(maximum, 0));
    for (int64_t n = from; first && n <= to; ++n)
      AppendNumber(out, n);
  }
}

void ShowProtocolChoices(const std::vector<TProtocolRecord>& protocols) {
  for (std::size_t i = 0; i < protocols.size(); ++i) {
    SetForeground(kYellow);
    WriteText("[" + PadLeft(LongintToText(static_cast<int64_t>(i + 1)), 3) +
              "] ");
    SetForeground(kBrightBlue);
    WriteText(PadRight(protocols[i].ProtocolName.Get(), 13));
    if ((i + 1) % 4 == 0)
      NewLine();
  }
  NewLine();
  NewLine();
  SetForeground(kGrey);
}

}  // namespace

void StoreRemainingTime() {
  TCallState& state = CallState();
  // The value of this moment, not of the last check an input loop ran.
  if (state.TimeCheckOn)
    UpdateRemainingSeconds();
  if (state.RemainingSeconds < kLeastStoredSeconds)
    state.RemainingSeconds = kLeastStoredSeconds;
  state.User.RemainingTime = state.RemainingSeconds;
}

void Logoff() {
  TCallState& state = CallState();
  state.Ending = true;
  RunLogoffStep(EmptyNodeBatch);
  StoreRemainingTime();
  // Applicants (level 0) are never written back.
  if (state.User.Level != 0)
    RunLogoffStep([&] { SaveUserRecord(state.Node, state.User); });
  SayGoodbye();
  HangUpModem();
  SleepMilliseconds(kDtrWaitMs);
  ClosePort();
  RunLogoffStep([] { DeleteFileIfExists(NodePortFile("TVLNET")); });
  if (state.Switches.Get(SwitchName::SignalTones))
    PlayToneSweep();
  EndProgram();
}

void HangUp() {
  CallState().Ending = true;
  DropDtr();
  SleepMilliseconds(kDtrWaitMs);
  RaiseDtr();
  SleepMilliseconds(kDtrWaitMs);
  ClosePort();
  EndProgram();
}

void ChooseProtocol() {
  TCallState& state = CallState();
  SetForeground(kWhite);
  WriteLine("Bitte wählen Sie ein Übertragungs-Protokoll:"_cp);
  std::vector<TProtocolRecord> protocols = LoadProtocols(state.Node);
  // Without a protocol to offer the question could never be answered.
  if (protocols.empty()) {
    WriteLine("Es wurden keine Übertragungs-Protokolle gefunden !!"_cp);
    SleepMilliseconds(3000);
    return;
  }
  ShowProtocolChoices(protocols);
  for (;;) {
    const std::string answer =
        ReadCallerLine("Ihre Wahl: ", {.UpperCase = true,
                                       .MaxLength = 3,
                                       .FieldMode = true,
                                       .SysopKeys = true});
    protocols = LoadProtocols(state.Node);
    const int choice = TextToInteger(answer);
    MoveCursor(1, GetScreen().WhereY());
    if (choice >= 1 && static_cast<std::size_t>(choice) <= protocols.size()) {
      state.User.Protocol =
          protocols[static_cast<std::size_t>(choice - 1)].ProtocolName.Get();
      return;
    }
  }
}

void WriteNumberList(std::string_view list, std::string_view fileName,
                     bool expand, int32_t maximum) {
  DosResult<TextWriter> out = TextWriter::Append(fileName);
  if (!out)
    RaiseRunTimeError(out.Error(), std::string(fileName));
  if (expand)
    WriteExpandedList(*out, list, maximum);
  else
    out->WriteLine(list);
  out->Close();
}

}  // namespace torvel
