/*
 * Builds the C:\TORVEL tree step by step: directories, settings files, empty data files and
 * counters, two copied outside programs, links to the package's programs and, on request, demo
 * data. InstallOnHostDirectory maps drive C: to a host directory and passes on to InstallTree,
 * which runs one Installer. The steps look for what is already there before they make it, and note
 * successes and failures in one shared report. The directories have to come first, since the later
 * steps write into them; the demo comes last because it reads the settings and uses a counter
 * written before.
 */
#include "install/installation.h"

#include <system_error>

#include "install/outside_programs.h"

#include "base/board_file.h"
#include "base/config_file.h"
#include "base/install_tree.h"
#include "base/poll_settings.h"
#include "base/port_settings.h"
#include "base/protocols.h"
#include "base/switch_words.h"
#include "base/switches.h"
#include "base/text_routines.h"
#include "base/user_file.h"
#include "install/start_batch.h"
#include "mail/mail_index.h"
#include "mail/net_packet.h"
#include "mail/packet_publish.h"
#include "platform/dos/dos_file.h"
#include "platform/dos/dos_path.h"
#include "platform/dos/dos_state.h"
#include "platform/dos/drives.h"
#include "platform/dos/find_files.h"
#include "platform/text/cp_literal.h"
#include "platform/text/record_fields.h"

namespace torvel {

namespace {

const char* const kProgramDir = "C:\\TORVEL\\PROGRAMM\\";

std::string ProgramFile(std::string_view name) {
  return kProgramDir + std::string(name);
}

// The programs of the package, by the names they are built under.
const char* const kPackagePrograms[] = {
    "TORVEL",  "BOX",      "TVL_TOSS", "GATPOL",  "DBF2TVL",  "checker",
    "TXT2PKT", "CALLSTAT", "DORNAT",   "ORDERS",  "ORDEROFF", "TVLMBD",
    "USERAPP", "FILEPICK", "KOLBURT",  "NEWLIST", "HOMEDIR"};

// The DOS name a program is started by: upper-cased, with .EXE.
std::string DosProgramName(std::string_view name) {
  // "checker" becomes CHECKER.EXE; the host file keeps its built name, and only the link in
  // PROGRAMM carries this one.
  return UpperCaseText(name) + ".EXE";
}

// One run of the installation. The steps share `report_`: a file that fails is noted and the next
// one is still tried, so a single run lists the failures together.
class Installer {
 public:
  explicit Installer(const InstallOptions& options) : options_(options) {}

  InstallReport Run() {
    MakeDirectories();
    // A missing directory would make the writes below it fail as well, so the run ends here with
    // the directory errors alone.
    if (!report_.Ok())
      return report_;
    WriteSettingsFiles();
    WriteEmptyDataFiles();
    InstallOutsidePrograms();
    LinkPackagePrograms();
    if (options_.Demo && report_.Ok())
      FillDemo();
    return report_;
  }

 private:
  void MakeDirectories() {
    // TORVEL itself goes before the names of TreeDirectories(), which are created inside it.
    for (const std::string& dir : {std::string("C:\\TORVEL")})
      MakeDirectory(dir);
    for (const std::string& name : TreeDirectories())
      MakeDirectory("C:\\TORVEL\\" + name);
  }

  void MakeDirectory(const std::string& dosPath) {
    // A directory that is there counts neither as created nor as an error. A plain file of the
    // same name does not pass this test, so the creation below is still tried.
    if (GetDosFileInfo(dosPath).IsDirectory)
      return;
    if (MakeDosDirectory(dosPath) == kDosOk)
      report_.Created.push_back(dosPath);
    else
      report_.Errors.push_back("cannot create " + dosPath);
  }

  // A file of the tree, written only when it is not there yet.
  void WriteIfMissing(const std::string& dosPath, std::string_view bytes,
                      FilePermissions permissions = FilePermissions::kShared) {
    // The content does not matter: an edited or even an empty file stays as it is and does not
    // show up in Created.
    if (GetDosFileInfo(dosPath).Exists)
      return;
    if (WriteFileAtomic(dosPath, bytes, permissions) == kDosOk)
      report_.Created.push_back(dosPath);
    else
      report_.Errors.push_back("cannot write " + dosPath);
  }

  template <typename T>
  void WriteRecordIfMissing(
      const std::string& dosPath, const T& record,
      FilePermissions permissions = FilePermissions::kShared) {
    WriteIfMissing(dosPath, RecordToBytes(record), permissions);
  }

  // The suffix 001 of TVLMODEM.001 and SYSOP.001 is the port that PortRecord() stores, and the one
  // the start batch looks for as SYSOP.%1.
  void WriteSettingsFiles() {
    WriteRecordIfMissing(ProgramFile("TVLPORTS.TVL"), PortRecord());
    WriteRecordIfMissing(ProgramFile("TVLMODEM.001"), ModemRecord());
    WriteIfMissing(ProgramFile("ADR&IRQ.TVL"), PortTable());
    WriteRecordIfMissing(ProgramFile("TVL_SETUP.CFG"), SetupRecord());
    WriteRecordIfMissing(ProgramFile("TVLPROT.TVL"), DefaultProtocolRecord());
    // POLL.TVL holds the net password as the format has it, in the clear:
    // only the owner of the tree reads it.
    WriteRecordIfMissing(ProgramFile("POLL.TVL"), PollRecord(),
                         FilePermissions::kPrivate);
    WriteIfMissing(ProgramFile(kSwitchFileName), FormatSwitchFile(TSwitches{}));
    WriteRecordIfMissing(ProgramFile("EXT.TVL"),
                         ZeroRecord<TExternalsRecord>());
    // The node comes up with the console first, where the sysop finds
    // the setup.
    WriteIfMissing(ProgramFile("SYSOP.001"), "Sysop laden...\r\n");
    WriteIfMissing(ProgramFile(kStartBatchName), StartBatchText());
    WriteIfMissing(ProgramFile("CONFIG.TVL"),
                   "; TORVEL Konfiguration: SCHLUESSEL = WERT\r\n"
                   "DEL_TAGE = 30\r\n");
  }

  void WriteEmptyDataFiles() {
    // User records carry a Password field, so this file gets the same private permissions as
    // POLL.TVL.
    WriteIfMissing(ProgramFile(kUserFileName), "", FilePermissions::kPrivate);
    WriteIfMissing(ProgramFile(kBoardFileName), "");
    WriteIfMissing(PrivateMailIndexPath('C'), "");
    // The counters start at 0. USER_ID.TVL is the one AddDemoUser takes its user numbers from.
    for (const char* counter : {"TVLMAIL.001", "TORVEL.NR", "USER_ID.TVL"})
      WriteIfMissing(ProgramFile(counter), CounterText(0));
    // The totals of the last reorganisation, which the statistics module
    // shows: none yet.
    WriteIfMissing(ProgramFile("STATUS.TVL"), "0\r\n0\r\n");
  }

  // The archiver and the Z-modem program under the names the system
  // starts them by, and KOLBURT for the poll's upload batch.
  void InstallOutsidePrograms() {
    std::string from = options_.ProgramDirectory.empty()
                           ? OwnProgramDirectory()
                           : options_.ProgramDirectory;
    // Only these two are copied; KOLBURT arrives as a link, through kPackagePrograms.
    const std::pair<const char*, const char*> kPrograms[] = {
        {"torvel-lha", "C:\\TORVEL\\PACKER\\LHA.EXE"},
        {"torvel-zm", "C:\\TORVEL\\PROTOS\\ZM.EXE"}};
    for (auto [name, dosPath] : kPrograms) {
      std::filesystem::path source = std::filesystem::path(from) / name;
      if (GetDosFileInfo(dosPath).Exists)
        continue;
      auto target = ResolveDosPath(dosPath);
      std::error_code error;
      // An empty `from` would turn the source into a bare name, looked up in the working
      // directory, so it counts as a failure. `target` is tested first because the copy reads
      // target->Host.
      if (!target || from.empty() ||
          !std::filesystem::copy_file(source, target->Host, error) || error) {
        report_.Errors.push_back("cannot install " + std::string(dosPath) +
                                 " from " + source.string());
        continue;
      }
      report_.Created.push_back(dosPath);
    }
  }

  // The programs of the package where the start batch, the console and the
  // online mailbox start them: \TORVEL\PROGRAMM\<name>.EXE.  They are
  // links to the built programs, so a rebuilt program is the one that
  // runs; a program that was not built is left out.
  void LinkPackagePrograms() {
    const std::string from = options_.ProgramDirectory.empty()
                                 ? OwnProgramDirectory()
                                 : options_.ProgramDirectory;
    if (from.empty())
      return;
    for (const char* name : kPackagePrograms) {
      const std::filesystem::path source = std::filesystem::path(from) / name;
      const std::string dosPath = ProgramFile(DosProgramName(name));
      std::error_code error;
      if (!std::filesystem::exists(source, error) ||
          GetDosFileInfo(dosPath).Exists)
        continue;
      auto target = ResolveDosPath(dosPath);
      if (!target) {
        report_.Errors.push_back("cannot link " + dosPath);
        continue;
      }
      // A relative link target would be read from the directory of the link, PROGRAMM, and not
      // from the working directory; hence the absolute path.
      std::filesystem::create_symlink(std::filesystem::absolute(source),
                                      target->Host, error);
      if (error) {
        report_.Errors.push_back("cannot link " + dosPath + " to " +
                                 source.string() + ": " + error.message());
        continue;
      }
      report_.Created.push_back(dosPath);
    }
  }

  TPortRecord PortRecord() const {
    auto record = ZeroRecord<TPortRecord>();
    record.Port = "001";
    record.NodeName = options_.BoxName;
    record.Drive = "C";
    // Each letter maps to itself: i = 0 gives "A", i = 2 "C", i = 25 "Z".
    for (int i = 0; i < 26; ++i)
      record.DriveMap[static_cast<size_t>(i)] =
          std::string(1, static_cast<char>('A' + i));
    return record;
  }

  // A node without modem (baud index 9): the demo runs locally.
  static TModemSettings ModemRecord() {
    auto record = ZeroRecord<TModemSettings>();
    record.ComIndex = 0;
    record.BaudIndex = 9;
    record.ResetCommand = "ATZ";
    record.HangUpCommand = "ATH0";
    record.BusyCommand = "ATH1";
    return record;
  }

  // The standard UARTs of a PC: COM1 3F8h/IRQ 4, COM2 2F8h/IRQ 3, ...
  static std::string PortTable() {
    // Rows 5 to 8 repeat the first four. More rows than kPortAddressCount do not compile; fewer
    // leave zero entries at the end.
    const std::pair<uint16_t, uint8_t> kPorts[kPortAddressCount] = {
        {0x3F8, 4}, {0x2F8, 3}, {0x3E8, 4}, {0x2E8, 3},
        {0x3F8, 4}, {0x2F8, 3}, {0x3E8, 4}, {0x2E8, 3}};
    std::string bytes;
    for (auto [base, irq] : kPorts) {
      auto address = ZeroRecord<TPortAddress>();
      address.Base = base;
      address.Irq = irq;
      // The records follow one another with no separator, so a port is found by its position
      // alone.
      bytes += RecordToBytes(address);
    }
    return bytes;
  }

  TSetupRecord SetupRecord() const {
    auto record = ZeroRecord<TSetupRecord>();
    record.BoxName = options_.BoxName;
    record.SysopName = options_.SysopName;
    record.NetProtocol = "ZMODEM";
    // Time and ratio are text in this record; AddDemoUser stores the same amounts, 3600 and
    // 1000000, as numbers.
    record.StartOnlineTime = "3600";
    record.StartRatio = "1000000";
    record.IdDomain = options_.Domain;
    record.IdNode = options_.NodeName;
    return record;
  }

  // Main server and poll server are the same machine here, and the node logs in under its own node
  // name.
  TPollSettings PollRecord() const {
    auto record = ZeroRecord<TPollSettings>();
    record.MainServer = "TVLHAUPT";
    record.PollServer = "TVLHAUPT";
    record.OwnNode = options_.NodeName;
    record.DialAttempts = "3";
    record.LoginName = options_.NodeName;
    record.InitString = "ATZ";
    record.DialCommand = "ATDT";
    record.BaudText = "38400";
    // kPollAcceptEveryBoard is a bit number, not a mask: a value of 3 would give 1 << 3 = 8.
    record.Switches = static_cast<uint16_t>(1u << kPollAcceptEveryBoard);
    return record;
  }

  // Needs the settings files on disk: LoadPortSettings reads them into `node`, which the board
  // functions take. Each part checks for itself what is there, so a partly filled tree is
  // completed.
  void FillDemo() {
    NodeSettings node;
    LoadPortSettings(node, "001");
    AddDemoUser(options_.SysopName, 255, "Die Sysopin");
    AddDemoUser("ANNA BEISPIEL", 20, "Anna Beispiel");
    AddDemoUser("BERND MUSTER", 20, "Bernd Muster");
    AddDemoBoard(node, "TVL-NET/ALLGEMEIN", kBoardNet,
                 "Allgemeines aus dem Netz");
    AddDemoBoard(node, "PLAUDEREI", kBoardText, "Plaudereien der Box");
    PublishDemoMail();
  }

  void AddDemoUser(const std::string& name, uint8_t level,
                   const std::string& realName) {
    if (FindUserRecord(name))
      return;
    // Taken only after the lookup above, so a repeated run uses up no user number.
    auto number = TakeCounter(ProgramFile("USER_ID.TVL"));
    auto user = ZeroRecord<TUserRecord>();
    user.UserName = name;
    user.CompanyName = "-";
    user.Password = "DEMO";
    user.RealName = realName;
    user.Town = "12345 Musterstadt";
    user.Level = level;
    user.DailyTime = 3600;
    user.RemainingTime = 3600;
    user.Ratio = 1000000;
    user.Interface = "EINTASTEN";
    user.Protocol = "ZMODEM";
    user.Packer = "LHA";
    user.UploadedBytes = "0";
    user.DownloadedBytes = "0";
    user.ApplicationDate = GetDateText();
    user.UserNumber = static_cast<uint16_t>(number ? *number : 0);
    InsertUserRecord(user);
    // Users and boards enter Created as a label such as "user SYSOP", not as a DOS path, so not
    // every entry names a file.
    report_.Created.push_back("user " + name);
  }

  void AddDemoBoard(const NodeSettings& node, const std::string& name,
                    uint8_t kind, const std::string& description) {
    // A record with just the name serves as the search key.
    auto board = ZeroRecord<TBoardRecord>();
    board.Name = name;
    if (FindBoard(node, board))
      return;
    // The lookup was handed the key record and may have changed it, so the new board starts from a
    // fresh one.
    board = ZeroRecord<TBoardRecord>();
    board.Kind = kind;
    board.NetDefault = "0";
    board.Name = name;
    board.Manager = options_.SysopName;
    board.ReadLevel = 10;
    board.WriteLevel = 10;
    board.ContentLevel = 10;
    board.Area = "Demo";
    board.DeleteDays = "0";
    board.LastDate = GetDateText();
    board.LastTime = GetTimeText(true);
    board.Drive = "C";
    board.Switches = kBoardActiveBit;
    board.Info1 = description;
    // Anything but kCreated is an error here, because a board already present has returned above.
    if (CreateBoardDirectory(node, board) == CreateBoardResult::kCreated)
      report_.Created.push_back("board " + name);
    else
      report_.Errors.push_back("cannot create board " + name);
  }

  // Mail waiting for the first distribution run: a board message, private
  // mail for a user, and mail for a user the box does not know.
  void PublishDemoMail() {
    // Any packet waiting in NET_TMP stops the demo mail, whoever wrote it. Once none is left
    // there, the next demo run publishes a new one.
    if (!FindFiles("C:\\TORVEL\\NET_TMP\\*.PKT").Value().empty())
      return;
    const std::string own = options_.NodeName;
    std::string stamp = MakeDateKey(GetDateText(), GetTimeText(true));
    auto message = [&](std::string recipient, std::string subject,
                       std::string body, int id) {
      TNetPacketHeader header{std::move(recipient),
                              std::move(subject),
                              "KLAUS@TVLHAUPT",
                              stamp,
                              "TVLHAUPT",
                              std::to_string(id) + "@TVLHAUPT.DE",
                              "T",
                              ""};
      return WritePacketMessage(header, body, false, "");
    };
    // The three messages are joined into one packet, so a single file appears in NET_TMP. With the
    // default options the second goes to ANNA BEISPIEL@TVLDEMO, a user FillDemo has added, and the
    // third to a name it does not add.
    std::string packet =
        message(
            "TVL-NET/ALLGEMEIN", "Willkommen im Netz",
            "Hallo zusammen,\r\ndies ist die erste Nachricht im Brett.\r\n"_cp,
            1001) +
        message("ANNA BEISPIEL@" + own, "Gruss aus dem Netz",
                "Liebe Anna,\r\nviele Grüße vom Hauptserver.\r\n"_cp, 1002) +
        message("NIEMAND@" + own, "Wer bist du?",
                "Diese Nachricht findet keinen Empfänger.\r\n"_cp, 1003);
    auto published = PublishPacket("C:\\TORVEL\\NET_TMP", packet);
    if (published)
      report_.Created.push_back(*published);
    else
      report_.Errors.push_back("cannot write the demo packet");
  }

  // Held by reference: the caller's options have to outlive the Installer, which InstallTree uses
  // for one expression only.
  const InstallOptions& options_;
  InstallReport report_;
};

}  // namespace

// Built on the first call and kept for the life of the program, so the reference stays valid. A
// name added here is also created by a later run over an older tree.
const std::vector<std::string>& TreeDirectories() {
  static const std::vector<std::string> kDirectories = {
      "PROGRAMM", "BRETTER", "MAILS",  "NET",     "NET_TMP", "SEND",
      "SPOOL",    "GET",     "SERVER", "PROTOS",  "PACKER",  "BIN",
      "TEMPPKT",  "TEXTE",   "MENUES", "SCHROTT", "SICHER",  "TVL"};
  return kDirectories;
}

InstallReport InstallTree(const InstallOptions& options) {
  return Installer(options).Run();
}

// Changes the DOS state of the whole process: after the install C: still points at `root` and is
// the current drive. The mapping has to stand before InstallTree, which works with C: paths.
InstallReport InstallOnHostDirectory(const std::filesystem::path& root,
                                     const InstallOptions& options) {
  std::error_code error;
  std::filesystem::create_directories(root, error);
  // The error code decides, not the return value: create_directories gives false for a directory
  // that was there already.
  if (error) {
    InstallReport report;
    report.Errors.push_back("cannot create " + root.string());
    return report;
  }
  InitDosEnvironment();
  // Made absolute so that the drive does not move with the working directory.
  SetDriveRoot('C', std::filesystem::absolute(root).string());
  SetCurrentDrive('C');
  return InstallTree(options);
}

}  // namespace torvel
