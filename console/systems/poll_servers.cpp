// The second servers of 410MULTI.TVL, their directories, the board orders
// sent to them and the start of a gate poll.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/board_file.h"
#include "base/dbase_file.h"
#include "base/install_tree.h"
#include "base/poll_settings.h"
#include "base/record_access.h"
#include "base/serial_driver.h"
#include "base/sorted_records.h"
#include "base/text_routines.h"
#include "call/call_state.h"
#include "console/systems/dialog_parts.h"
#include "console/systems/list_window.h"
#include "console/systems/net_admin_dialogs.h"
#include "console/systems/systems.h"
#include "mail/packet_publish.h"
#include "mail/text_file_packet.h"
#include "platform/dos/find_files.h"
#include "platform/dos/text_file.h"
#include "platform/runtime/program_exit.h"
#include "platform/text/cp_literal.h"
#include "ui/dialogs.h"
#include "ui/list_box.h"
#include "ui/message_box.h"
#include "ui/program.h"

namespace torvel {
namespace {

// At most this many boards of a server's board list are offered.
constexpr int32_t kMaxServerBoards = 1000;

enum PollCommand : uint16_t {
  kCmInsert = 10,
  kCmBack = 11,
  kCmDelete = 12,
  kCmEdit = 13,
  kCmPoll = 15,
  kCmOrderable = 16,
  kCmNodeList = 17,
  kCmOrdered = 18,
  kCmCancelBoards = 19,
  kCmBoardList = 27,
  kCmOrderBoards = 28,
};

enum ListButton : int { kSend = 1, kBackToList = 2 };

std::string ServerFilePath(const NodeSettings& node) {
  return ProgramFileOf(node, kPollServerFileName);
}

std::string GateOf(const TPollServerRecord& server) {
  return UpperCaseText(Trim(server.GateName.Get()));
}

std::string SortKey(const TPollServerRecord& server) {
  return UpperCaseText(server.GateName.Get());
}

std::string ServerDirectory(const NodeSettings& node, std::string_view gate) {
  return TreeDirectoryOf(node, gate);
}

// A gate name that can be stored: the box says what is wrong otherwise.
bool CheckGateName(const TPollServerRecord& server) {
  const std::string gate = GateOf(server);
  if (gate.empty()) {
    MessageBox("Es wurde kein Server angegeben !!", mfError | mfOKButton);
    return false;
  }
  if (!IsValidGateName(gate)) {
    MessageBox("Server-Name ungültig !!"_cp, mfError | mfOKButton);
    return false;
  }
  return true;
}

void MakeServerDirectory(const NodeSettings& node, std::string_view gate) {
  const std::string dir = ServerDirectory(node, gate);
  if (GetDosFileInfo(dir).IsDirectory)
    return;
  if (int error = MakeDosDirectory(dir); error != kDosOk)
    RaiseRunTimeError(error, Cp437ToUtf8(dir) + ": cannot create");
}

// Changes 410MULTI.TVL under its lock: the file holds passwords, so it is
// the box's own.
template <typename Change>
void ChangeServers(const NodeSettings& node, Change&& change) {
  LockedRecords<TPollServerRecord> file(ServerFilePath(node),
                                        LockMode::kCreateWhenMissing,
                                        FilePermissions::kPrivate);
  if (change(file.Records()))
    file.Replace();
}

std::unique_ptr<TDialog> MakeServerDialog() {
  auto dialog =
      std::make_unique<TDialog>(TRect(10, 2, 67, 22), "MULTI-POLL: SERVER");
  dialog->EndsOnAnyButton = true;
  TDialog& d = *dialog;
  struct Field {
    const char* Label;
    int MaxLen;
  };
  // Record order, alternating between the left and the right column: the
  // label on one row, the line below it.
  const Field fields[] = {
      {"Eigener Nodname........:", 8},  {"Anwahl-Versuche........:", 1},
      {"Server-Nummer..........:", 22}, {"Server-Boxname.........:", 22},
      {"Node-Name (GATE-Name)..:", 8},  {"Passwort...............:", 8},
      {"Baudrate...............:", 6},  {"Init-String............:", 40},
      {"Anwahl-Befehl..........:", 10}, {"Server-Domain..........:", 22}};
  for (int i = 0; i < 10; ++i) {
    const int x = i % 2 == 0 ? 2 : 31;
    const int y = 2 + (i / 2) * 2;
    const int width = std::min(fields[i].MaxLen, 22) + 2;
    auto* line = d.Insert(std::make_unique<TInputLine>(
        TRect(x, y + 1, x + width, y + 2), fields[i].MaxLen));
    d.Insert(std::make_unique<TLabel>(TRect(x, y, x + 25, y + 1),
                                      fields[i].Label, line));
    if (i == 5)
      line->Masked = true;  // the poll password is never shown
  }
  d.Insert(std::make_unique<TCheckBoxes>(
      TRect(2, 13, 30, 14), std::vector<std::string>{"Kein GATEN der Mails"}));
  AddButtons(d, ButtonRow{.Row = 17, .WithDefault = true},
             {{"~S~peichern", kCmInsert}, {"~A~bbrechen", kCmBack}});
  d.SelectNext(false);
  return dialog;
}

std::optional<TPollSettings> ReadPollSettings(const NodeSettings& node) {
  auto records =
      ReadRecordsIfPresent<TPollSettings>(ProgramFileOf(node, "POLL.TVL"));
  if (records.empty())
    return std::nullopt;
  return records.front();
}

TPollServerRecord NewPollServer(const NodeSettings& node) {
  TPollServerRecord server = ZeroRecord<TPollServerRecord>();
  if (auto poll = ReadPollSettings(node)) {
    server.OwnNode = poll->OwnNode.Get();
    server.DialAttempts = poll->DialAttempts.Get();
    server.BaudRate = poll->BaudText.Get();
    server.InitString = poll->InitString.Get();
    server.DialCommand = poll->DialCommand.Get();
  }
  return server;
}

std::string OwnNodeName(const NodeSettings& node) {
  auto poll = ReadPollSettings(node);
  return poll ? poll->OwnNode.Get() : std::string();
}

void WriteLinesOrRaise(const std::string& path,
                       const std::vector<std::string>& lines,
                       FilePermissions permissions = FilePermissions::kShared) {
  if (int error = WriteTextFileAtomic(path, lines, permissions);
      error != kDosOk)
    RaiseRunTimeError(error, Cp437ToUtf8(path) + ": cannot write");
}

// The boards of the server's board list BLISTE.DBF, also kept in
// <gate>.BRT; none when the list is missing.
std::vector<std::string> ServerBoards(const NodeSettings& node,
                                      const std::string& gate) {
  std::vector<std::string> boards;
  TDbfFile table;
  table.Name = ServerDirectory(node, gate) + "\\BLISTE.DBF";
  const int32_t count = std::min(DbfRecordCount(table.Name), kMaxServerBoards);
  if (count > 0 && DbfOpen(table) == 0) {
    for (int32_t n = 1; n <= count; ++n) {
      if (DbfGoto(table, n) != 0)
        break;
      boards.push_back(Trim(DbfGetField(table, "NETZBRETT")).substr(0, 78));
    }
    DbfClose(table);
  }
  WriteLinesOrRaise(ProgramFileOf(node, gate + ".BRT"), boards);
  return boards;
}

// The net boards that came from the server.  Origins come from the routes
// of messages as they were written, so they are compared in capitals.
std::vector<std::string> BoardsFromServer(const NodeSettings& node,
                                          const std::string& gate) {
  std::vector<std::string> boards;
  for (const TBoardRecord& board :
       ReadRecordsIfPresent<TBoardRecord>(ProgramFileOf(node, kBoardFileName)))
    if (board.Kind == 2 && UpperCaseText(board.Origin.Get()) == gate)
      boards.push_back(BoardNameOf(board).substr(0, 78));
  WriteLinesOrRaise(ProgramFileOf(node, "LISTE." + node.Port), boards);
  return boards;
}

std::string ServerAddress(const TPollServerRecord& server) {
  return "SYSTEM%" + server.ServerBox.Get() + "@" + GateOf(server);
}

// The marking list over the boards; with "Absenden" the marked ones go to
// the server as one order message.
void SendBoardOrder(const NodeSettings& node, const TPollServerRecord& server,
                    const std::vector<std::string>& boards,
                    const std::string& title, const char* subject,
                    const char* done) {
  const ListWindowResult result =
      RunListWindow(title, "", boards,
                    {{"Absenden", 3, kSend}, {"Zurück"_cp, 18, kBackToList}},
                    ListWindowLayout{.Marking = true});
  if (result.Button != kSend)
    return;
  const std::vector<std::string> marked = MarkedItems(boards, result);
  if (marked.empty())
    return;
  const std::string body = ProgramFileOf(node, "ABBE.TXT");
  WriteLinesOrRaise(body, marked);
  WriteTextFilePacket(
      node, body, ServerAddress(server), subject,
      "SYSOP%" + OwnNodeName(node) + "@" + server.OwnNode.Get());
  MessageBox(done, mfInformation | mfOKButton);
}

// The request for the server's lists of ordered or orderable boards: a
// system notice of this box to the server.
void SendServerRequest(const NodeSettings& node,
                       const TPollServerRecord& server,
                       const std::string& subject) {
  const std::string message =
      MakeLocalTextMessage(node, ServerAddress(server), subject,
                           "SYSOP@" + OwnNodeName(node), "ANFRAGE\r\n");
  auto packet = PublishPacket("\\TORVEL\\NET_TMP", message);
  if (!packet)
    RaiseRunTimeError(packet.Error(), "\\TORVEL\\NET_TMP: packet not written");
  MessageBox("Anfrage wurde abgeschickt...", mfInformation | mfOKButton);
}

void ShowNodeList(const NodeSettings& node, const std::string& gate) {
  const std::vector<std::string> lines =
      DbaseTableLines(ServerDirectory(node, gate) + "\\NODES.DBF");
  RunListWindow("NODELISTE des SERVERs: " + gate, "", lines,
                {{"Zurück"_cp, 3, kBackToList}});
}

// Text of the system's own settings written into a batch line: nothing
// the command interpreter would take as an operator.
std::string BatchSafeText(std::string_view text) {
  std::string safe;
  for (char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 ||
        std::string_view("&|<>^%").find(c) != std::string_view::npos)
      continue;
    safe += c;
  }
  return safe;
}

void EditListedServer(const NodeSettings& node, std::size_t index,
                      TPollServerRecord server) {
  if (!EditPollServer(server))
    return;
  // Checked before the old record goes: a refused name loses nothing.
  if (!CheckGateName(server))
    return;
  server.GateName = GateOf(server);
  ChangeServers(node, [&](std::vector<TPollServerRecord>& records) {
    if (index >= records.size())
      return false;
    records.erase(records.begin() + static_cast<std::ptrdiff_t>(index));
    InsertSorted(records, server, SortKey);
    return true;
  });
  MakeServerDirectory(node, GateOf(server));
}

}  // namespace

bool InsertPollServer(const NodeSettings& node,
                      const TPollServerRecord& server) {
  if (!CheckGateName(server))
    return false;
  TPollServerRecord stored = server;
  stored.GateName = GateOf(server);
  ChangeServers(node, [&](std::vector<TPollServerRecord>& records) {
    InsertSorted(records, stored, SortKey);
    return true;
  });
  MakeServerDirectory(node, GateOf(stored));
  return true;
}

void DeletePollServer(const NodeSettings& node,
                      const TPollServerRecord& server) {
  const std::string path = ServerFilePath(node);
  if (!IsFileNonEmpty(path))
    return;
  const std::string gate = UpperCaseText(server.GateName.Get());
  ChangeServers(node, [&](std::vector<TPollServerRecord>& records) {
    return std::erase_if(records, [&](const TPollServerRecord& r) {
             return SortKey(r) == gate;
           }) > 0;
  });
  // Only a server's own directory is emptied: never the installation's
  // directories nor anything a name with a path would reach.
  if (!IsValidGateName(gate))
    return;
  const std::string dir = ServerDirectory(node, gate);
  if (!GetDosFileInfo(dir).IsDirectory)
    return;
  if (auto files = FindFiles(dir + "\\*.*", kAttrArchive))
    for (const FoundFile& file : *files)
      DeleteDosFile(dir + "\\" + file.Name, DeleteMode::kEvenReadOnly);
  if (RemoveDosDirectory(dir) != kDosOk)
    MessageBox("Verzeichnis " + dir + " konnte nicht entfernt werden !!",
               mfError | mfOKButton);
}

bool EditPollServer(TPollServerRecord& server) {
  if (Application == nullptr)
    return false;
  auto dialog = MakeServerDialog();
  dialog->SetRecord(server);
  const uint16_t command = Application->ExecView(*dialog);
  dialog->GetRecord(server);
  server.GateName = UpperCaseText(server.GateName.Get());
  server.OwnNode = UpperCaseText(server.OwnNode.Get());
  const std::string domain = server.Domain.Get();
  if (!domain.empty() && domain.front() == '.')
    server.Domain = domain.substr(1);
  return command == kCmInsert;
}

void WriteGatePollFiles(const NodeSettings& node,
                        const TPollServerRecord& server,
                        std::string_view eventName) {
  WriteLinesOrRaise(ProgramFileOf(node, kGatePollIniName),
                    GatePollIniLines(server, node.Port),
                    FilePermissions::kPrivate);
  WriteLinesOrRaise(
      ProgramFileOf(node, node.Port + ".BAT"),
      {"@echo off", "echo Multi-Poll: " + BatchSafeText(eventName),
       "GATPOL.EXE " + node.Port, node.NodeDrive + ":",
       "CD\\TORVEL\\PROGRAMM"});
}

void ManagePollServers(const NodeSettings& node) {
  if (Application == nullptr)
    return;
  int32_t focused = 0;
  while (true) {
    const std::vector<TPollServerRecord> servers =
        ReadRecordsIfPresent<TPollServerRecord>(ServerFilePath(node));
    std::vector<std::string> lines;
    for (const TPollServerRecord& server : servers)
      lines.push_back(PadRight(server.GateName.Get(), 8) + "  " +
                      server.PhoneNumber.Get());

    auto dialog =
        std::make_unique<TDialog>(TRect(10, 2, 68, 21), "NET410-Multi-Poll");
    dialog->EndsOnAnyButton = true;
    TListBox* list = AddListBox(*dialog, TRect(2, 2, 55, 11), lines, focused);
    dialog->Insert(std::make_unique<TLabel>(TRect(2, 1, 25, 2),
                                            "~M~ulti-Poll-Boxen", list));
    AddButtons(*dialog, ButtonRow{.Row = 12, .WithDefault = true},
               {{"~E~infügen"_cp, kCmInsert},
                {"~B~earbeiten", kCmEdit},
                {"~L~öschen"_cp, kCmDelete},
                {"~Z~urück"_cp, kCmBack}});
    AddButtons(*dialog, ButtonRow{.Row = 14},
               {{"~N~odeliste", kCmNodeList},
                {"BE~S~TELLBARE", kCmOrderable},
                {"~P~ollen", kCmPoll},
                {"BES~T~ELLTE", kCmOrdered}});
    AddButtons(*dialog, ButtonRow{.Row = 16, .Width = 18, .Gap = 0},
               {{"~1~ - BRETT-LISTE", kCmBoardList},
                {"~2~ - ABBESTELLEN", kCmCancelBoards},
                {"~3~ - BESTELLEN", kCmOrderBoards}});
    list->Select();
    const uint16_t command = Application->ExecView(*dialog);
    focused = list->Focused;
    dialog.reset();
    if (command == kCmBack || command == cmCancel || command == cmQuit)
      return;
    if (command == kCmInsert) {
      TPollServerRecord server = NewPollServer(node);
      if (EditPollServer(server))
        InsertPollServer(node, server);
      continue;
    }
    // Every other command acts on the selected server: none without one.
    if (servers.empty() || focused < 0 ||
        static_cast<std::size_t>(focused) >= servers.size())
      continue;
    const auto index = static_cast<std::size_t>(focused);
    const TPollServerRecord& server = servers[index];
    const std::string gate = GateOf(server);
    const bool usable = IsValidGateName(gate);
    switch (command) {
      case kCmEdit:
        EditListedServer(node, index, server);
        break;
      case kCmDelete:
        DeletePollServer(node, server);
        break;
      case kCmOrderBoards:
        if (usable)
          SendBoardOrder(node, server, ServerBoards(node, gate),
                         "BRETTER bestellen beim SERVER: " + gate, "BRETT +",
                         "Brettbestellung wurde an den Server versand.");
        break;
      case kCmBoardList:
        if (usable)
          RunListWindow("BRETTER des SERVERs: " + gate, "",
                        ServerBoards(node, gate),
                        {{"Zurück"_cp, 3, kBackToList}});
        break;
      case kCmCancelBoards:
        if (usable)
          SendBoardOrder(node, server, BoardsFromServer(node, gate),
                         "BRETTER ABBESTELLEN beim SERVER: " + gate, "BRETT -",
                         "Brettabbestellung wurde an den Server versand.");
        break;
      case kCmOrdered:
        SendServerRequest(node, server, "BESTELLTE BRETTER");
        break;
      case kCmOrderable:
        SendServerRequest(node, server, "BESTELLBARE BRETTER");
        break;
      case kCmNodeList:
        if (usable)
          ShowNodeList(node, gate);
        break;
      case kCmPoll:
        // The gate name goes into GATPOL.INI, from which the gate poll
        // names its directories: only a usable one starts a poll.
        if (!usable)
          break;
        WriteGatePollFiles(node, server, CallState().EventName.Get());
        ClosePort();
        Halt(0);
      default:
        break;
    }
  }
}

}  // namespace torvel
