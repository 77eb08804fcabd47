// The settings of a node: the node list TVLPORTS.TVL, the modem file
// TVLMODEM.<port>, the UART table ADR&IRQ.TVL and the box setup
// TVL_SETUP.CFG, and the loader that turns them into the node's values.
// All four files lie in \TORVEL\PROGRAMM.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/text/record_fields.h"

namespace torvel {

#pragma pack(push, 1)

// One node of TVLPORTS.TVL, in the order the console's setup wrote them.
struct TPortRecord {
  PascalString<3> Port;                      //  0  "001" ...
  PascalString<20> NodeName;                 //  4  first record: box name
  PascalString<1> Drive;                     // 25  drive of the tree
  std::array<PascalString<1>, 26> DriveMap;  // 27  A..Z as this node sees it
};
static_assert(IsRecordImage<TPortRecord, 79>);
static_assert(offsetof(TPortRecord, NodeName) == 4);
static_assert(offsetof(TPortRecord, Drive) == 25);
static_assert(offsetof(TPortRecord, DriveMap) == 27);

// The one record of TVLMODEM.<port>.
struct TModemSettings {
  U16 ComIndex;                    //   0  COM number - 1 (0 = COM1)
  U16 BaudIndex;                   //   2  into BaudIndexTable
  uint8_t SetupFields[72];         //   4  the setup dialog's own fields
  PascalString<20> ResetCommand;   //  76  sent before the modem set-up
  PascalString<20> HangUpCommand;  //  97  sent at logoff
  PascalString<20> BusyCommand;    // 118  sent when the console starts
  U16 Switches;                    // 139  bit 0 RTS/CTS, bit 1 FOSSIL
};
static_assert(IsRecordImage<TModemSettings, 141>);
static_assert(offsetof(TModemSettings, BaudIndex) == 2);
static_assert(offsetof(TModemSettings, ResetCommand) == 76);
static_assert(offsetof(TModemSettings, HangUpCommand) == 97);
static_assert(offsetof(TModemSettings, BusyCommand) == 118);
static_assert(offsetof(TModemSettings, Switches) == 139);

// One UART of ADR&IRQ.TVL; the file holds eight, COM1 first.
struct TPortAddress {
  U16 Base;     // 0  I/O base address
  uint8_t Irq;  // 2  0..7 on the first interrupt controller
};
static_assert(IsRecordImage<TPortAddress, 3>);
static_assert(offsetof(TPortAddress, Irq) == 2);

// The one record of TVL_SETUP.CFG.
struct TSetupRecord {
  PascalString<20> BoxName;          //   0  placeholder NODENAME
  PascalString<24> SysopName;        //  21  placeholder SYSOP
  PascalString<2> BoardTagDefault;   //  46  fills an empty BoardTag
  PascalString<10> NetProtocol;      //  49  TVLPROT.TVL entry for polls
  PascalString<78> WelcomeMailFile;  //  60  welcome mail of new users
  PascalString<80> LogoffFile;       // 139  shown at logoff; empty: none
  PascalString<78> TerminalProgram;  // 220  the sysop's terminal program
  PascalString<4> StartOnlineTime;   // 299  new users' daily seconds
  PascalString<9> StartRatio;        // 304  new users' ratio in bytes
  PascalString<40> IdDomain;         // 314  <number>@<IdNode>.<IdDomain>
  PascalString<8> IdNode;            // 355
};
static_assert(IsRecordImage<TSetupRecord, 364>);
static_assert(offsetof(TSetupRecord, SysopName) == 21);
static_assert(offsetof(TSetupRecord, BoardTagDefault) == 46);
static_assert(offsetof(TSetupRecord, NetProtocol) == 49);
static_assert(offsetof(TSetupRecord, WelcomeMailFile) == 60);
static_assert(offsetof(TSetupRecord, LogoffFile) == 139);
static_assert(offsetof(TSetupRecord, TerminalProgram) == 220);
static_assert(offsetof(TSetupRecord, StartOnlineTime) == 299);
static_assert(offsetof(TSetupRecord, StartRatio) == 304);
static_assert(offsetof(TSetupRecord, IdDomain) == 314);
static_assert(offsetof(TSetupRecord, IdNode) == 355);

#pragma pack(pop)

// Bits of TModemSettings.Switches.
inline constexpr uint16_t kModemFlowControlBit = 1u << 0;
inline constexpr uint16_t kModemFossilAllowedBit = 1u << 1;

inline constexpr int kPortAddressCount = 8;  // ADR&IRQ.TVL: COM1..COM8
inline constexpr int kDefaultComNumber = 3;
inline constexpr int32_t kDefaultBaudRate = 38400;

// A baud index of TModemSettings.  Index 9 is 115200 for a node without
// modem, whose port is never opened; any other index leaves the default.
struct BaudChoice {
  bool Known = false;
  int32_t BaudRate = kDefaultBaudRate;
  bool NoModem = false;
};
BaudChoice BaudIndexTable(unsigned index);

// The settings part of a program's node context: what the loader read for
// the node and the values derived from it.  One object per program, filled
// at its start, instead of the units' scattered globals.
struct NodeSettings {
  std::string Port;              // the port text, "001" ...
  std::string NodeDrive;         // drive letter of the tree, "" unknown
  bool NodeRecordFound = false;  // TVLPORTS.TVL holds the node
  TPortRecord NodeRecord = ZeroRecord<TPortRecord>();
  bool ModemLoaded = false;  // TVLMODEM.<port> was read
  TModemSettings Modem = ZeroRecord<TModemSettings>();
  TSetupRecord Setup = ZeroRecord<TSetupRecord>();
  std::array<TPortAddress, kPortAddressCount> PortTable{};
  std::string SavedDirectory;  // at most 10 characters, see loader

  int ComNumber = kDefaultComNumber;  // 1..8
  int32_t BaudRate = kDefaultBaudRate;
  bool NoModem = false;
  bool FossilAllowed = false;
  bool FlowControl = false;
  // False when TVLMODEM.<port> names a COM port past ADR&IRQ.TVL's eight:
  // the port must not be opened.
  bool ComPortValid = true;
};

// <node drive>:\TORVEL\<name>, or \TORVEL\<name> on the current drive
// while the node's drive is not known; the program directory, and a file
// in it.
std::string TreeDirectoryOf(const NodeSettings& node, std::string_view name);
std::string ProgramDirectoryOf(const NodeSettings& node);
std::string ProgramFileOf(const NodeSettings& node, std::string_view name);

// `LoadPortSettings`: everything for the node `port`, read in the node's
// program directory (which becomes the current directory): the modem
// record and the values from it, the setup record, the UART table and the
// node's record of TVLPORTS.TVL.  Ends the program when ADR&IRQ.TVL is
// missing (exit code 1 with a modem record, else 0).  Short records end it
// with run-time error 100.
void LoadPortSettings(NodeSettings& node, std::string_view port);

// The loader in another form.  HOMEDIR keeps an older one that reads its
// setup from elsewhere and opens ADR&IRQ.TVL without a test first, so that
// a missing table is a run-time error there instead of the silent end.
struct PortLoaderForm {
  // The setup record's file; empty: no setup record is read.
  std::string_view SetupFile = "TVL_SETUP.CFG";
  bool TestUartTableFirst = true;
};
void LoadPortSettings(NodeSettings& node, std::string_view port,
                      const PortLoaderForm& form);

// `FindPortRecord`: at a caller module's start, the node's record of
// TVLPORTS.TVL in the current directory and the drive from it.  A port
// text that is not all digits is taken as "001".  Ends the program with
// exit code 1 when TVLPORTS.TVL is missing.
void FindPortRecord(NodeSettings& node, std::string_view port);

// `CheckPortConfigured`: a caller module's first step.  When TVLMODEM.<port>
// holds a record and TVL_SETUP.CFG exists, `LoadPortSettings`; otherwise
// SYSOP.TVL is written, TVLS.BAT deleted and the program ends with exit
// code 1, so that the start batch brings the console up for the setup.
void CheckPortConfigured(NodeSettings& node, std::string_view port);

// `MapBoardDrive`: the drive letter under which this node reaches a board
// drive: the node's DriveMap entry of the upper-cased letter, or the letter
// itself when the entry is empty or it is no letter A..Z.
char MapBoardDrive(const NodeSettings& node, char letter);

}  // namespace torvel
