// HOMEDIR [port]: for the node's batch files, makes <drive>:\TORVEL\PROGRAMM
// the current drive and directory, the drive taken from the environment's
// TORVEL= entry.  The drive and directory a program leaves stay in force
// for the batch file after it ends, so the batch goes on there.
#pragma once

#include <string_view>

#include "base/port_settings.h"
#include "base/program_frame.h"

namespace torvel {

// The program: exit code 0, or 1 from the failures of the loader and of
// the change of directory.
int RunHomeDir(ProgramContext& context);

// `LoadPortSettingsFromCfg`: the port loader in its older form.  No setup
// record is read: HOMEDIR uses none of the loaded values, and a cut
// TORVEL.CFG left behind must not keep a batch from its directory.  A
// missing ADR&IRQ.TVL ends the program with exit code 1 and its message.
void LoadPortSettingsFromCfg(NodeSettings& node, std::string_view port);

}  // namespace torvel
