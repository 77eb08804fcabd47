// NET_TMP\PAKET, the distributor's mark while it works.
//
// Its first line names the packet being distributed (the crash-packet
// quarantine reads it).  The second line says where in that packet the
// message in hand begins and how many runs have started that message:
//   <offset, 12 digits> <attempts, 4 digits>
// Behind it, each effect the message is about to have outside its body
// and index record is noted before it happens, tagged with the message's
// offset:
//   <offset> B <index path> <body path>        a body file is claimed
//   <offset> O <n> <path>                      output n goes to <path>
//   <offset> C <n> <size before> <path>        copy n is appended there
// A run that is killed leaves the file; the next run resumes at that
// offset and, from these lines, writes each output once: a body that no
// index record names is removed, an output already there is not written
// again, a copy already appended (or half appended) is not appended twice.
//
// The file is also the distributor's lock: the run holds an advisory lock
// on it from start to end, so a second distributor waits, and a lock left
// by a killed run goes with its process.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/dos_file.h"
#include "platform/dos/dos_result.h"
#include "platform/dos/file_lock.h"

namespace torvel {

inline constexpr const char* kPacketMarkName = "PAKET";

// A message that has made this many runs die is taken for the cause: its
// packet goes to quarantine.
inline constexpr int kMaxRunsPerMessage = 3;

// One effect noted for the message in hand.
struct JournalAction {
  char Kind = 0;           // 'B', 'O' or 'C'
  int Number = 0;          // O and C: the output or copy number
  int64_t SizeBefore = 0;  // C
  std::string Index;       // B
  std::string Path;        // the file
};

// What PAKET holds.
struct JournalState {
  std::string PacketName;  // empty: no packet was in hand
  int64_t Offset = 0;
  int Attempts = 0;  // 0 for a mark that names only its packet
  std::vector<JournalAction> Actions;  // of the message at Offset
};

JournalState ParseJournal(std::string_view text);

class DistributionJournal {
 public:
  // Takes the lock on <netTmpDir>\PAKET, waiting while another distributor
  // holds it, and reads what a killed run left there.
  static DosResult<DistributionJournal> Open(std::string_view netTmpDir);

  DistributionJournal(DistributionJournal&&) noexcept = default;
  DistributionJournal& operator=(DistributionJournal&&) noexcept = default;

  const JournalState& Leftover() const { return leftover_; }

  // A packet is taken in hand at `offset` (0, or where a killed run
  // stopped), this being the `attempts`-th run to start that message.
  void StartPacket(std::string_view name, int64_t offset, int attempts);
  // Notes an effect of the message in hand before it happens.
  void Note(const JournalAction& action);
  // The message in hand is done; the next begins at `nextOffset`.
  void CompleteMessage(int64_t nextOffset);
  int64_t Offset() const { return offset_; }

  // The end of the run: PAKET is removed and the lock released.
  void Close();

 private:
  DistributionJournal(FileLock lock, DosFile file, std::string path,
                      JournalState leftover);
  void WriteStatus();

  FileLock lock_;
  DosFile file_;
  std::string path_;
  JournalState leftover_;
  int64_t offset_ = 0;
  int attempts_ = 0;
  int64_t statusAt_ = 0;   // where the second line begins
  int64_t actionsAt_ = 0;  // behind it
  int64_t end_ = 0;
  bool closed_ = false;
};

}  // namespace torvel
