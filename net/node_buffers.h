// The outside programs around a distribution run: packing the mail
// collected for each point and node system into its archive, the serial
// port reset after the run, and the hand-over to the ZCONNECT
// distributor.
#pragma once

#include <string>

#include "net/net_settings.h"

namespace torvel {

// `PackNodeBuffers`: each \TORVEL\NET\<node>.BST goes into
// \TORVEL\NET\<node>.LZH through LHA.EXE of \TORVEL\PACKER.  A collection
// leaves NET only when the archiver took it (exit code 0 and the archive
// there); otherwise it stays, or goes back, to be packed next time.  While
// a system polls this box (PROGRAMM\POLLI.*) nothing is packed.  Without
// the archiver nothing is touched.
void PackNodeBuffers(const NetSettings& settings);

// `ResetSerialPortAfterRun`: UART.COM with the COM number, its output in
// TEST., when the program is installed.
void ResetSerialPortAfterRun(const NetSettings& settings);

// The ZCONNECT mail in \TORVEL\ZCON\GET is distributed by TVL_ZCON; true
// when it was handed over (the run then ends), false when there is none
// or the program is not installed.
bool HandOverToZcon(const NetSettings& settings);

}  // namespace torvel
