/*
 * Supplies the steps that the mail writers share: file names and message numbers, index records
 * and packet headers, uploads, the signature and some caller prompts. A message runs through them
 * in a set order: FreeBodyNumber picks the name, the body is typed or taken from an upload,
 * AppendSignatureAndOrigin completes a text, WriteMessageCounter moves on, and NewMessageRecord
 * with OwnPacketHeader describes the result for PostToNet. Node, user and board are read from
 * CallState(), so a call must be set up first. Most disk errors in writing end in
 * RaiseRunTimeError, while upload failures are reported by an empty path or false.
 */
#include "console/mailer/mail_parts.h"

#include <algorithm>
#include <set>

#include "base/board_file.h"
#include "base/install_tree.h"
#include "base/launch.h"
#include "base/port_settings.h"
#include "base/progress.h"
#include "base/protocols.h"
#include "base/serial_driver.h"
#include "base/switch_words.h"
#include "base/text_routines.h"
#include "call/call_end.h"
#include "call/call_state.h"
#include "call/caller_input.h"
#include "call/caller_io.h"
#include "call/caller_output.h"
#include "call/file_display.h"
#include "console/mailer/mail_writer.h"
#include "mail/packet_publish.h"
#include "platform/dos/dos_file.h"
#include "platform/dos/dos_path.h"
#include "platform/dos/find_files.h"
#include "platform/dos/text_file.h"
#include "platform/runtime/program_exit.h"
#include "platform/text/cp_literal.h"

namespace torvel::mailer {

namespace {

// Six digits at most, so a number plus the port as extension stays within a DOS name's eight
// characters before the dot.
constexpr int32_t kLastBodyNumber = 999999;

// The server's buffer that the network program receives into GET: never
// mail of a writer.
constexpr std::string_view kPollBuffer = "PUFFER.LZH";

// Accepts a bare file name alone, as the result is joined to GET. The server's buffer is refused
// in any spelling of upper and lower case.
bool IsPlainUploadName(const std::string& name) {
  return !name.empty() && UpperCaseText(name) != kPollBuffer &&
         name.find_first_of("\\/:") == std::string::npos && name != "." &&
         name != "..";
}

std::set<std::string> FilesIn(std::string_view dosDir) {
  std::set<std::string> names;
  auto found = FindFiles(std::string(dosDir) + "\\*.*");
  if (found)
    for (const FoundFile& file : *found)
      if (!file.IsDirectory)
        names.insert(file.Name);
  return names;
}

// The file the caller's protocol brought: the oldest file that was not
// there before the transfer.
std::string NewestArrival(std::string_view dosDir,
                          const std::set<std::string>& before) {
  auto found = FindFiles(std::string(dosDir) + "\\*.*");
  if (!found)
    return {};
  const FoundFile* first = nullptr;
  for (const FoundFile& file : *found) {
    if (file.IsDirectory || before.count(file.Name) != 0 ||
        !IsPlainUploadName(file.Name))
      continue;
    // Day number times 86400 plus the seconds of the day gives one scale across midnight: 23:59:50
    // on day 100 is 8726390, 00:00:10 on day 101 is 8726410, so the earlier file still sorts
    // first.
    auto key = [](const FoundFile& f) {
      return ClockSecondsOf(f.Modified) +
             86400.0 * DateToDayNumber(FormatDateText(f.Modified));
    };
    // `first` points into `found`, so its name is used before that list goes away. With equal
    // times the file found first stays.
    if (first == nullptr || key(file) < key(*first))
      first = &file;
  }
  return first == nullptr ? std::string() : JoinPlainName(dosDir, first->Name);
}

}  // namespace

const NodeSettings& Node() {
  return CallState().Node;
}

// The node's setting, or the call's port text if that is empty. The port is the extension of
// bodies and counter, which keeps the files of different ports apart within one directory.
std::string Port() {
  return Node().Port.empty() ? CallState().PortText : Node().Port;
}

std::string TreeDir(std::string_view name) {
  return TreeDirectoryOf(Node(), name);
}

std::string ProgramFile(std::string_view name) {
  return ProgramFileOf(Node(), name);
}

std::string CounterPath() {
  return ProgramFile("TVLMAIL." + Port());
}

std::string BodyName(int32_t number) {
  return std::to_string(number) + "." + Port();
}

// An unreadable or out-of-range counter counts as 0. That costs no message: FreeBodyNumber steps
// over numbers whose files exist.
int32_t ReadMessageCounter() {
  DosResult<int32_t> value = ReadCounter(CounterPath());
  if (!value || *value < 0 || *value > kLastBodyNumber)
    return 0;
  return *value;
}

void WriteMessageCounter(int32_t number) {
  // Callers pass the number used plus one, so after 999999 comes 1000000, which starts again at 0.
  if (number > kLastBodyNumber || number < 0)
    number = 0;
  const int error = WriteCounter(CounterPath(), number);
  if (error != kDosOk)
    RaiseRunTimeError(error, Cp437ToUtf8(CounterPath()));
}

// Starts at the counter and goes up, from 999999 on to 0: with 41 and 42 taken for this port, 41
// leads to 43. It reserves nothing; the number is taken once a file with that name is written. The
// loop's bound ends the search after one full round.
int32_t FreeBodyNumber(std::string_view dosDir, int32_t number) {
  for (int32_t tries = 0; tries <= kLastBodyNumber; ++tries) {
    if (number > kLastBodyNumber || number < 0)
      number = 0;
    if (!FileExists(JoinPlainName(dosDir, BodyName(number))))
      return number;
    ++number;
  }
  return number;
}

std::string MakeMessageId(bool withAt) {
  const TSetupRecord& setup = Node().Setup;
  std::string id = std::to_string(MakeUniqueNumber());
  if (withAt)
    id += "@";
  return id + setup.IdNode.Get() + "." + setup.IdDomain.Get();
}

void AppendSignatureAndOrigin(std::string_view bodyPath,
                              bool signatureAndOrigin) {
  // Opens for appending, so the text already written is kept; the closing program line is added
  // whatever the flag says.
  DosResult<TextWriter> out = TextWriter::Append(bodyPath);
  if (!out)
    RaiseRunTimeError(out.Error(), Cp437ToUtf8(bodyPath));
  if (signatureAndOrigin) {
    out->WriteLine();
    for (const auto& line : CallState().User.Signature)
      if (!line.Get().empty())
        out->WriteLine(line.Get());
    out->WriteLine();
    for (const std::string& origin : CurrentMailWriterSetup().OriginLines) {
      // Trimming and upper case serve the comparison alone; an ordinary origin line is written as
      // it was set up. The placeholder is replaced by a saying of at most 70 characters, and an
      // empty result writes no line.
      std::string line = origin;
      if (UpperCaseText(Trim(line)) == "$SPRUCH")
        line = PickSaying().substr(0, 70);
      if (!line.empty())
        out->WriteLine(line);
    }
  }
  out->WriteLine(CentreText("--- TORVEL V1.00 ---"));
  out->Close();
}

// Fills what is known at the start; recipient, message id and size are left to the caller, the
// size because the body may still grow.
TMailIndexRecord NewMessageRecord(std::string_view sender,
                                  std::string_view subject, int32_t number) {
  // Every field starts empty: no value of an earlier message is carried
  // into this one.
  auto record = ZeroRecord<TMailIndexRecord>();
  // Read once and used for both pairs, so the stored and the original time of a new message agree
  // exactly.
  const std::string date = GetDateText();
  const std::string time = GetTimeText(true);
  record.Tag = BodyName(number);
  record.Sender = std::string(sender);
  record.Subject = std::string(subject);
  record.StoredDate = date;
  record.StoredTime = time;
  record.OriginalDate = date;
  record.OriginalTime = time;
  record.FileName = BodyName(number);
  return record;
}

// Copies from the record, so its message id must be set before the call, or the packet goes out
// with an empty one.
TNetPacketHeader OwnPacketHeader(const TMailIndexRecord& record,
                                 std::string_view recipient, bool binary) {
  TNetPacketHeader header;
  header.Recipient = std::string(recipient);
  header.Subject = record.Subject.Get();
  header.Sender = record.Sender.Get() + "@" + CurrentMailWriterSetup().OwnNode;
  header.DateStamp =
      MakeDateKey(record.StoredDate.Get(), record.StoredTime.Get());
  header.MessageId = record.MessageId.Get();
  header.Kind = binary ? "B" : "T";
  return header;
}

bool PostToNet(const TNetPacketHeader& header, std::string_view bodyPath,
               std::string_view name) {
  DosResult<std::string> body = ReadWholeFile(bodyPath);
  if (!body)
    RaiseRunTimeError(body.Error(), Cp437ToUtf8(bodyPath));
  // The length line is the body's size, and exactly that many bytes
  // follow: a 1Ah inside a text is data, not its end.
  const std::string bytes = WritePacketMessage(header, *body, false, "");
  const std::string dir = TreeDir("NET_TMP");
  // The wished name is tried first. If it is empty or publishing under it fails, PublishPacket is
  // the second way, and false is returned when that fails as well.
  if (!name.empty() &&
      PublishFileAs(JoinPlainName(dir, std::string(name) + ".PKT"), bytes) ==
          kDosOk)
    return true;
  DosResult<std::string> published = PublishPacket(dir, bytes);
  if (!published) {
    SetForeground(kBrightRed);
    WriteLine("Netz-Paket konnte nicht geschrieben werden !!");
    NewLine();
    return false;
  }
  return true;
}

std::string ReceiveUpload(bool& askedPath) {
  askedPath = false;
  TCallState& state = CallState();
  const std::string get = TreeDir("GET");
  if (state.LocalCall) {
    NewLine();
    const std::string path = ReadCallerLine(
        "Pfad+Dateiname: ",
        {.UpperCase = true, .MaxLength = 60, .SysopKeys = SysopKeysAllowed()});
    // Set as soon as the path question was put, even if the answer is then refused.
    askedPath = true;
    const std::string name = ExtractFileName(path);
    if (path.empty() || !FileExists(path) || !IsPlainUploadName(name))
      return {};
    const std::string target = JoinPlainName(get, name);
    // A file that already lies in GET is used where it is; copying it would make it source and
    // target at once.
    if (FullDosPath(target) != FullDosPath(path) &&
        CopyFileWithProgress(path, target, "Kopiere: " + path, false, true) !=
            CopyResult::kCopied)
      return {};
    return target;
  }
  // Only what this transfer brought is the caller's: GET is shared with
  // the network programs and the other nodes.
  const std::set<std::string> before = FilesIn(get);
  CallerProtocolIo io;
  const std::string command =
      BuildReceiveCommand(state.Node, SerialState().FossilActive, io,
                          state.User.Protocol.Get(), get + "\\");
  // The listing of GET above must be older than this run, because the comparison after it is what
  // identifies the new file.
  if (!command.empty())
    RunShellCommand(command);
  // The line is checked before the new file is looked for, as the caller may have hung up during
  // the transfer.
  if (!HasCarrier())
    Logoff();
  return NewestArrival(get, before);
}

// Moves the upload in the order copy, compare sizes, delete. The source goes last, so a failed or
// short copy costs the caller nothing: the partial body is removed and the upload stays in GET.
bool TakeUpload(std::string_view uploadPath, std::string_view bodyPath) {
  const DosFileInfo source = GetDosFileInfo(uploadPath);
  if (!source.Exists)
    return false;
  if (FileExists(bodyPath))
    DeleteFileIfExists(bodyPath);
  if (CopyFile(uploadPath, bodyPath, false) != CopyResult::kCopied ||
      GetDosFileInfo(bodyPath).Size != source.Size) {
    DeleteFileIfExists(bodyPath);
    return false;
  }
  DeleteFileIfExists(uploadPath);
  return true;
}

// The parameter changes just how the question looks. Enter counts as no in both forms, and keys
// other than J, N and Enter are ignored.
bool AskEditUpload(bool noMarked) {
  SetForeground(kGrey);
  WriteText(noMarked ? "Wollen Sie den upgeloadenen Text noch bearbeiten "
                       "(~J|a/≡N|ein) ? "_cp
                     : "Wollen Sie den upgeloadenen Text noch bearbeiten "
                       "(~J|a/~N|ein) ? "_cp);
  for (;;) {
    const uint8_t key =
        UpperCaseCallerChar(ReadCallerKey(SysopKeysAllowed(), false));
    if (key == 'J') {
      WriteText("Ja");
      return true;
    }
    if (key == 'N' || key == 0x0D) {
      WriteText("Nein");
      return false;
    }
  }
}

bool EditBody(const std::string& bodyPath) {
  // An edit step in the setup takes the place of the built-in editor; either way the result tells
  // whether the text is to be sent.
  const MailEditStep& step = CurrentMailWriterSetup().Edit;
  if (step)
    return step(bodyPath);
  return RunMessageEditor(bodyPath);
}

std::string AskBoardMessageSubject(std::string_view defaultSubject) {
  NewLine();
  SetForeground(kBrightGreen);
  WriteText(CentreText(
      "--- Mail-Modul für Briefe, Nachrichten und Netznachrichten ---"_cp));
  NewLine();
  NewLine();
  SetForeground(kGrey);
  // The input is limited to 40 characters. Callers take an empty answer as giving up the message.
  return ReadCallerLine("Betreff.....................: ",
                        {.MaxLength = 40,
                         .Default = defaultSubject,
                         .SysopKeys = SysopKeysAllowed(),
                         .NewLineAfter = true});
}

void TellWriteLevelTooLow() {
  WriteLine(
      "Ihr User-Level reicht nicht aus um in dieses Brett schreiben zu dürfen "
      "!!"_cp);
}

void StampCurrentBoard() {
  const TBoardRecord* board = CallState().CurrentBoard;
  if (board == nullptr)
    return;
  // Changes a copy and hands it to UpdateBoard; the record behind CurrentBoard is not touched
  // here.
  TBoardRecord record = *board;
  record.LastDate = GetDateText();
  record.LastTime = GetTimeText(true);
  UpdateBoard(Node(), record);
}

// Sysop keys are off in a console session and on in every other one; the prompts here pass this on
// with each read.
bool SysopKeysAllowed() {
  return !CallState().ConsoleSession;
}

}  // namespace torvel::mailer
