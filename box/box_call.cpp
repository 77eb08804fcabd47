#include "box/box_call.h"

#include <algorithm>
#include <optional>

#include "base/install_tree.h"
#include "base/local_lines.h"
#include "base/modem.h"
#include "base/serial_driver.h"
#include "base/system_events.h"
#include "base/text_routines.h"
#include "base/user_file.h"
#include "box/box_counters.h"
#include "box/box_mail_writer.h"
#include "call/call_end.h"
#include "call/call_state.h"
#include "call/caller_input.h"
#include "call/caller_output.h"
#include "call/file_display.h"
#include "platform/dos/dos_file.h"
#include "platform/keyboard/keyboard.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/program_exit.h"
#include "platform/screen/screen.h"
#include "platform/text/cp_literal.h"

namespace torvel {

namespace {

// The box's next timed event, so the time check ends a call in time for
// it and the user panel shows it.
void TakeNextSystemEvent(const NodeSettings& node, TCallState& state) {
  const std::optional<TSystemEventRecord> next =
      NextSystemEvent(ReadSystemEvents(ProgramFileOf(node, kSystemEventsFile)),
                      static_cast<int32_t>(GetClockSeconds()));
  state.EventActive = next.has_value();
  if (!next)
    return;
  state.EventLabel = next->EventLabel.Get();
  state.EventStart = next->EventStart.Get();
  state.EventName = next->EventName.Get();
  state.EventSwitches = next->EventSwitches.Get();
}

constexpr int kNameTries = 3;
constexpr int kPasswordTries = 3;
constexpr int kAnswerSeconds = 60;
constexpr int kResetSeconds = 5;
constexpr int kConfigurationStopMs = 5000;
constexpr std::size_t kHeardKept = 64;
constexpr uint8_t kEscapeByte = 27;
constexpr uint16_t kMostCalls = 65535;
constexpr const char* kNoLogin = "KEIN LOGIN";

bool SameWord(std::string_view word, std::string_view expected) {
  return UpperCaseText(word) == expected;
}

// Hands the node to the console: the console runs while SYSOP.<port>
// exists, and the start batch starts it when this program has ended.
void CallSysopToConsole(const NodeSettings& node) {
  const std::string flag = ProgramFileOf(node, "SYSOP." + node.Port);
  if (WriteFileAtomic(flag, "Sysop laden...\r\n") != kDosOk)
    WriteLocalLine("SYSOP." + node.Port + " nicht zu schreiben !!");
}

// The speed of a modem's "CONNECT 14400/ARQ" line: its digits; a bare
// CONNECT is the node's own rate.
std::string ConnectSpeedOf(std::string_view line, int32_t nodeBaud) {
  std::string speed;
  for (char c : line.substr(std::string_view("CONNECT").size())) {
    if (IsDigit(c))
      speed.push_back(c);
    else if (!speed.empty() || c != ' ')
      break;
  }
  return speed.empty() ? LongintToText(nodeBaud) : speed;
}

// ATA after a RING: the modem's answer line, read until CONNECT or a
// result that ends the attempt, or until the limit ran out.
bool AnswerCall(const NodeSettings& node, BoxCall& call) {
  PurgeInput();
  SendToModem("ATA\r");
  const double start = GetClockSeconds();
  std::string line;
  while (GetClockSeconds() - start < kAnswerSeconds &&
         GetClockSeconds() >= start) {
    if (!IsInputAvailable()) {
      SleepMilliseconds(kCallerPollStep.count());
      continue;
    }
    const char c = static_cast<char>(ReadSerialByte());
    if (c != '\r' && c != '\n') {
      if (line.size() < kHeardKept)
        line.push_back(c);
      continue;
    }
    line = Trim(line);
    if (line.rfind("CONNECT", 0) == 0) {
      call.ConnectText = ConnectSpeedOf(line, node.BaudRate);
      return true;
    }
    if (line == "NO CARRIER" || line == "BUSY" || line == "ERROR" ||
        line == "NO DIALTONE" || line == "NO ANSWER")
      return false;
    line.clear();
  }
  return false;
}

// Waits on the open line for a call: carrier (a modem that answers by
// itself, a pseudo-terminal whose other end came), or RING answered with
// ATA.  False when the sysop took the node with ESC.
bool WaitForCall(const NodeSettings& node, BoxCall& call) {
  Screen& screen = GetScreen();
  screen.ClrScr();
  WriteLocalLine("TORVEL-Mailbox, Port " + node.Port +
                 ": warte auf einen Anrufer... (ESC: Sysop an die Konsole)");
  const std::string reset = node.Modem.ResetCommand.Get();
  if (!reset.empty() && !HasCarrier())
    SendModemCommand(reset, kResetSeconds);
  std::string heard;
  for (;;) {
    if (HasCarrier()) {
      call.ConnectText = LongintToText(node.BaudRate);
      return true;
    }
    while (IsInputAvailable()) {
      heard.push_back(static_cast<char>(ReadSerialByte()));
      if (heard.size() > kHeardKept)
        heard.erase(0, heard.size() - kHeardKept);
    }
    if (heard.find("RING") != std::string::npos) {
      heard.clear();
      WriteLocalLine("RING");
      if (AnswerCall(node, call) && HasCarrier())
        return true;
    }
    if (KeyPressed()) {
      const uint8_t key = ReadKey();
      if (key == 0)
        ReadKey();
      if (key == kEscapeByte) {
        CallSysopToConsole(node);
        return false;
      }
    }
    SleepMilliseconds(kCallerPollStep.count());
  }
}

// The start batch runs the mailbox again at once: the sysop gets time to
// read why it stopped, and the node does not spin.
int StopForConfiguration() {
  WriteLocalLine("Bitte die Einstellungen des Ports prüfen."_cp);
  SleepMilliseconds(kConfigurationStopMs);
  return kBoxConfigurationStop;
}

TUserRecord ApplicantRecord(const NodeSettings& node, std::string_view name) {
  TUserRecord user = ZeroRecord<TUserRecord>();
  user.UserName = std::string(name);
  user.CompanyName = "-";
  user.Level = 0;
  const int32_t seconds = TextToLongint(node.Setup.StartOnlineTime.Get());
  user.DailyTime = seconds;
  user.RemainingTime = seconds;
  user.Ratio = TextToLongint(node.Setup.StartRatio.Get());
  user.Interface = "EINTASTEN";
  user.Protocol = "ZMODEM";
  user.UploadedBytes = "0";
  user.DownloadedBytes = "0";
  return user;
}

enum class LoginResult { kLoggedIn, kRefused, kApplied };

// An unknown name: the caller may apply for it with USERAPP.  A guest's
// name ("GAST") is no name to apply for: USERAPP asks for one.
bool OfferApplication(const NodeSettings& node, std::string_view name) {
  const bool guest = IsNeverSavedUserName(name);
  NewLine();
  SetForeground(kGrey);
  if (guest)
    WriteLine("Als Gast können Sie hier einen Userantrag stellen."_cp);
  else
    WriteLine("Der Username \"" + std::string(name) +
              "\" ist dem Mailbox-System nicht bekannt.");
  if (!AskYesNo("Wollen Sie einen Userantrag stellen ", true))
    return false;
  CallState().User = ApplicantRecord(node, name);
  RunCallerModule(node, "USERAPP.EXE", guest ? "ANTRAG" : "STELLEN", "0");
  return true;
}

LoginResult LoginCaller(const NodeSettings& node, TUserRecord& user) {
  int passwordTries = 0;
  for (int nameTry = 0; nameTry < kNameTries; ++nameTry) {
    SetForeground(kGrey);
    const std::string name =
        Trim(ReadCallerLine("Username: ", {.UpperCase = true,
                                           .MaxLength = 30,
                                           .SysopKeys = true,
                                           .NewLineAfter = true}));
    if (name.empty())
      continue;
    ChangeToProgramDir(ProgramDirectoryOf(node));
    std::optional<TUserRecord> found;
    if (!IsNeverSavedUserName(name))
      found = FindUserRecord(name);
    if (!found) {
      if (OfferApplication(node, name))
        return LoginResult::kApplied;
      continue;
    }
    while (passwordTries < kPasswordTries) {
      ++passwordTries;
      const std::string typed =
          ReadCallerLine("Passwort: ", {.Password = true,
                                        .UpperCase = true,
                                        .MaxLength = 20,
                                        .SysopKeys = true,
                                        .NewLineAfter = true});
      if (PasswordMatches(found->Password.Get(), typed)) {
        user = *found;
        return LoginResult::kLoggedIn;
      }
      SetForeground(kBrightRed);
      WriteLine("Falsches Passwort !!");
      SetForeground(kGrey);
    }
    break;
  }
  NewLine();
  SetForeground(kBrightRed);
  WriteLine("Zu viele Fehlversuche: der Zugang wird verweigert.");
  return LoginResult::kRefused;
}

TUserRecord SysopRecord(const NodeSettings& node) {
  ChangeToProgramDir(ProgramDirectoryOf(node));
  const std::string name = Trim(node.Setup.SysopName.Get());
  if (std::optional<TUserRecord> found = FindUserRecord(name))
    return *found;
  WriteLocalLine("Sysop " + name + " steht nicht in der Userdatei.");
  TUserRecord user = ApplicantRecord(node, name.empty() ? "SYSOP" : name);
  user.Level = 255;
  return user;
}

// The caller is admitted: the day's time, the call count and the date of
// this call go into the record, which is stored at once.
void TakeCaller(const NodeSettings& node, BoxCall& call, TUserRecord user) {
  TCallState& state = CallState();
  const std::string today = GetDateText();
  if (user.LastCallDate.Get() != today && user.DailyTime.Get() > 0)
    user.RemainingTime = user.DailyTime.Get();
  user.Calls =
      static_cast<uint16_t>(std::min<int>(user.Calls.Get() + 1, kMostCalls));
  user.LastCallDate = today;
  user.LastCallTime = GetTimeText(true);
  state.User = user;
  state.RemainingSeconds = user.RemainingTime.Get();
  call.LoginRemaining = user.RemainingTime.Get();
  call.LoggedIn = true;
  if (user.Level != 0)
    SaveUserRecord(node, state.User);
}

void RunCall(const NodeSettings& node, BoxCall& call) {
  TCallState& state = CallState();
  ClearScreenWithStatusLine();
  const std::string login = TreeDirectoryOf(node, "MENUES") + "\\LOGIN";
  if (!ShowFile(login + ".ANS") && !ShowFile(login + ".ASC")) {
    SetForeground(kWhite);
    WriteLine(CentreText("Willkommen in der " + node.Setup.BoxName.Get()));
    NewLine();
  }
  TUserRecord user = ZeroRecord<TUserRecord>();
  if (call.Start == BoxStart::kSysopLocal) {
    user = SysopRecord(node);
    state.UnlimitedTime = true;
  } else {
    switch (LoginCaller(node, user)) {
      case LoginResult::kLoggedIn:
        break;
      case LoginResult::kRefused:
      case LoginResult::kApplied:
        return;
    }
  }
  TakeCaller(node, call, user);
  state.TimeCheckOn = true;
  if (user.Level == 0) {
    NewLine();
    SetForeground(kYellow);
    WriteLine("Ihr Userantrag ist gestellt und wird vom Sysop bearbeitet.");
    AskContinue(false);
    return;
  }
  RunMainMenu(node);
}

// Whatever ended the call - the logoff, a hang-up after the carrier went,
// a time-out - the caller's record is saved with the time used, the call
// goes into the log and the counters.  Each step that fails is named on
// the local screen and the others still run.
void FinishCall(const NodeSettings& node, const BoxCall& call) {
  TCallState& state = CallState();
  const auto step = [](auto&& action) {
    try {
      action();
    } catch (const RunTimeError& error) {
      WriteLocalLine(DescribeRunTimeError(error));
    }
  };
  if (call.LoggedIn && state.User.Level != 0) {
    // From the value of the login, so that a logoff that stored the time
    // already is not counted twice; the sysop's session without a limit
    // leaves the stored time as it was.
    state.User.RemainingTime = call.LoginRemaining;
    if (!state.UnlimitedTime)
      StoreRemainingTime();
  }
  if (call.LoggedIn && state.User.Level != 0)
    step([&] { SaveUserRecord(node, state.User); });
  const std::string name = state.User.UserName.Get();
  const TCallLogRecord record =
      MakeCallLogRecord(call, node.Port, name.empty() ? kNoLogin : name,
                        GetDateText(), GetTimeText(true));
  step([&] { AppendCallLogRecord(record, ProgramFileOf(node, kCallLogFile)); });
  int minutes = 0;
  int seconds = 0;
  ElapsedSinceLogin(minutes, seconds);
  if (int error = CountCall(node, GetDateText(), minutes * 60 + seconds);
      error != kDosOk)
    WriteLocalLine("Zähler nicht zu schreiben, DOS-Fehler "_cp +
                   LongintToText(error));
}

}  // namespace

BoxStart BoxStartOf(const std::vector<std::string>& arguments) {
  if (arguments.size() >= 3 && SameWord(arguments[2], "LOKAL")) {
    if (SameWord(arguments[1], "SYSOP"))
      return BoxStart::kSysopLocal;
    if (SameWord(arguments[1], "LOKAL"))
      return BoxStart::kCallerLocal;
  }
  return BoxStart::kCall;
}

TCallLogRecord MakeCallLogRecord(const BoxCall& call, std::string_view port,
                                 std::string_view userName,
                                 std::string_view logoffDate,
                                 std::string_view logoffTime) {
  TCallLogRecord record = ZeroRecord<TCallLogRecord>();
  record.Connect = call.ConnectText;
  record.PortUser = std::string(port) + ": " + std::string(userName);
  record.LoginTime = call.LoginTime;
  record.LoginDate = call.LoginDate;
  record.LogoffTime = std::string(logoffTime);
  record.LogoffDate = std::string(logoffDate);
  return record;
}

bool PasswordMatches(std::string_view stored, std::string_view typed) {
  const std::string expected = UpperCaseText(StripTrailingBlanks(stored));
  const std::string given = UpperCaseText(typed);
  unsigned difference = expected.size() == given.size() ? 0u : 1u;
  const std::size_t length = std::max(expected.size(), given.size());
  for (std::size_t i = 0; i < length; ++i) {
    const auto a =
        static_cast<unsigned char>(i < expected.size() ? expected[i] : 0);
    const auto b = static_cast<unsigned char>(i < given.size() ? given[i] : 0);
    difference |= static_cast<unsigned>(a ^ b);
  }
  return difference == 0 && !expected.empty();
}

std::string CallerSafeText(std::string_view text) {
  std::string safe(text);
  for (char& c : safe) {
    const auto byte = static_cast<uint8_t>(c);
    if (byte < 0x20 || MarkupColourOf(byte))
      c = ' ';
  }
  return safe;
}

int RunBox(ProgramContext& context) {
  NodeSettings& node = context.Node;
  PrepareCallState(node);
  TCallState& state = CallState();
  state.User = ZeroRecord<TUserRecord>();
  state.User.UserName = kNoLogin;
  BoxCall call;
  call.Start = BoxStartOf(context.Arguments);
  TSerialState& serial = SerialState();
  if (call.Start == BoxStart::kCall) {
    // The modes without a line come only from the console's own batch;
    // a caller on the line always logs in with name and password.
    state.LocalCall = false;
    serial.LocalCall = false;
    if (node.NoModem || !node.ComPortValid) {
      WriteLocalLine("Port " + node.Port + ": kein Modem eingestellt.");
      return StopForConfiguration();
    }
    if (!OpenPort(node.BaudRate, node.ComNumber)) {
      WriteLocalLine("Port " + node.Port + ": COM" +
                     LongintToText(node.ComNumber) + " nicht zu öffnen."_cp);
      return StopForConfiguration();
    }
    if (!WaitForCall(node, call)) {
      ClosePort();
      return kBoxCallEnded;
    }
  } else {
    state.LocalCall = true;
    serial.LocalCall = true;
    call.ConnectText = "LOKAL";
  }
  UseMailModuleWriters(node);
  TakeNextSystemEvent(node, state);
  StoreLoginTime();
  state.LoginTime = GetLoginTime();
  call.LoginDate = GetDateText();
  call.LoginTime = GetTimeText(true);
  try {
    RunCall(node, call);
    Logoff();
  } catch (const ProgramExit& exit) {
    FinishCall(node, call);
    return exit.Code;
  } catch (...) {
    FinishCall(node, call);
    throw;
  }
}

}  // namespace torvel
