// The crash-packet quarantine: a packet that made the distribution die
// again and again is moved to \TORVEL\SCHROTT, so that the next run does
// not stumble over it once more.
#pragma once

#include <string>
#include <string_view>

namespace torvel {

struct JournalState;

// The mark of NET_TMP\PAKET names a packet to quarantine (or nothing to
// resume): empty, without a progress line, or at a message that made
// kMaxRunsPerMessage runs die.
bool IsCrashedPacketMark(const JournalState& state);

// `QuarantineCrashedPacket` as checker runs it on node 001: with the
// distributor's lock on NET_TMP\PAKET (waiting while a distributor
// works), a packet that PAKET names is moved to SCHROTT when its message
// in hand has made kMaxRunsPerMessage runs die; a packet whose run was
// merely cut off fewer times stays for the distributor to resume.  The
// texts of the Part go to the screen.  `treeDrive` is the drive of the
// tree ("C").
void QuarantineCrashedPacket(std::string_view treeDrive);

// Moves <netTmp>\<name> to <schrott>\<name> (a free unique name when that
// is taken), showing the Part's texts, the 8-second pause included.  A
// name that is no plain DOS file name is never used as a path.  True when
// the packet is in SCHROTT (or was no longer there to move).
bool MovePacketToQuarantine(const std::string& netTmp,
                            const std::string& schrott,
                            const std::string& name);

}  // namespace torvel
