// The stand-ins for the outside programs the system starts by their DOS
// names: \TORVEL\PACKER\LHA.EXE over the host's LZH archiver (lha) and
// the Z-modem program \TORVEL\PROTOS\ZM.EXE over lrzsz's sz and rz on the
// node's line.  They take the DOS command lines the system writes, turn
// DOS paths into host paths, and give the host program's exit code back.
#pragma once

#include <string>
#include <vector>

namespace torvel {

// LHA <command> [/switches] <archive>[.LZH] [files...]: "A" adds, "U"
// updates, "E" and "X" unpack into the current directory (never into a
// directory an entry names), "L" and "V" list.  Files may hold wildcards.
int RunLhaStandIn(const std::vector<std::string>& arguments);

// ZM [-f] -c<n> sz <file> | ZM [-f] -c<n> rz <directory>: a file sent or
// received on COM n.  The receiver stays in the directory (no paths from
// the sender) and overwrites nothing.
int RunZmodemStandIn(const std::vector<std::string>& arguments);

// The directory of the running program, where the build or the package
// keeps the stand-ins beside torvel-install.
std::string OwnProgramDirectory();

}  // namespace torvel
