// The transfer protocols of TVLPROT.TVL and the command lines built from
// them.  The transfer programs lie in \TORVEL\PROTOS.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text/record_fields.h"

namespace torvel {

struct NodeSettings;

#pragma pack(push, 1)

// One protocol of TVLPROT.TVL, in the order the setup wrote them.
struct TProtocolRecord {
  PascalString<10> ProtocolName;    //   0  shown to callers, in user records
  PascalString<80> SendCommand;     //  11  relative to \TORVEL\PROTOS
  PascalString<80> ReceiveCommand;  //  92  relative to \TORVEL\PROTOS
};

#pragma pack(pop)

static_assert(IsRecordImage<TProtocolRecord, 173>);
static_assert(offsetof(TProtocolRecord, SendCommand) == 11);
static_assert(offsetof(TProtocolRecord, ReceiveCommand) == 92);

// The record the console writes when TVLPROT.TVL is missing.
TProtocolRecord DefaultProtocolRecord();

// What the macros of a command line stand for.
struct ProtocolMacroValues {
  int32_t BaudRate = 0;         // $BAUD
  int ComNumber = 0;            // $PORT
  std::string FileName;         // $DATEINAME
  std::string UploadDirectory;  // $UPLOADVERZ
  bool FossilInUse = false;     // $FOSSIL: "-f" when allowed and active
};

// `ReplaceAt`: delete `count` characters at the 1-based `position` and
// insert `insertion` there, as Pascal's Delete and Insert do.
void ReplaceAt(std::string& text, std::string_view insertion,
               std::size_t position, std::size_t count);

// `ExpandProtocolMacros`: $BAUD, $PORT, $DATEINAME, $UPLOADVERZ and $FOSSIL,
// found without regard to case, each at its first place only.  The places
// are taken from the line as written, so a value that itself holds a macro
// name (a file called $PORT.ZIP) is inserted as it is and never expanded.
std::string ExpandProtocolMacros(std::string_view line,
                                 const ProtocolMacroValues& values);

// The protocol named `name` (both trailing blanks removed and upper-cased).
std::optional<TProtocolRecord> FindProtocol(
    const std::vector<TProtocolRecord>& protocols, std::string_view name);

// What the command builders need of the caller I/O units.
class ProtocolCallerIo {
 public:
  virtual ~ProtocolCallerIo() = default;
  // A line to the caller (and the local screen).
  virtual void WriteLine(std::string_view text) = 0;
  virtual bool IsLocalCall() = 0;
  // The local download: clear the caller's screen with the status line and
  // go to a new line; ask for a line (upper-cased, at most `maxLength`);
  // copy a file with the progress bar, overwriting the target.
  virtual void ClearScreenWithStatusLine() = 0;
  virtual std::string AskLine(std::string_view prompt,
                              std::size_t maxLength) = 0;
  virtual void CopyFileWithProgress(const std::string& source,
                                    const std::string& target,
                                    const std::string& title) = 0;
};

// The protocols of <node drive>:\TORVEL\PROGRAMM\TVLPROT.TVL, in file
// order; none when the file is missing.
std::vector<TProtocolRecord> LoadProtocols(const NodeSettings& node);

// `BuildReceiveCommand`: the receive command line of `protocol` with
// `uploadDirectory` as $UPLOADVERZ, or "" (the caller was told why).
std::string BuildReceiveCommand(const NodeSettings& node, bool fossilActive,
                                ProtocolCallerIo& io, std::string_view protocol,
                                std::string_view uploadDirectory);

// `BuildSendCommand`: the send command line of `protocol` for `file`, or ""
// on failure.  In a local call it copies the file to a directory the
// sysop names instead and returns ""; a target that is the file itself is
// refused, since the copy would empty it.
std::string BuildSendCommand(const NodeSettings& node, bool fossilActive,
                             ProtocolCallerIo& io, std::string_view protocol,
                             std::string_view file);

// The target file of a local download: a three-character target such as
// "A:\" is cut to its first two, then "\" and the file's name.
std::string LocalDownloadTarget(std::string_view target, std::string_view file);

}  // namespace torvel
