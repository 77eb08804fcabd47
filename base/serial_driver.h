// The serial driver of every program: one port, the node's COM port at
// the node's baud rate.  On DOS it drove either a FOSSIL driver or its own
// UART interrupt driver; here both are the one host line of
// platform/serial, and the choice stays as state because callers show it
// (LOC.<port>, $FOSSIL, how a module is started, which purges act).
// In a local call, and on a node without modem, the port is never opened
// and every operation does nothing or reports "ready".
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "base/port_settings.h"
#include "platform/serial/receive_ring.h"
#include "platform/serial/serial_line.h"

namespace torvel {

struct TSerialState {
  bool FossilAllowed = false;  // from TModemSettings.Switches bit 1
  bool PortOpen = false;
  std::array<TPortAddress, 8> PortTable{};  // COM1 first, ADR&IRQ.TVL
  bool FossilActive = false;  // the port was opened through the FOSSIL
  uint16_t PortIndex = 0;     // COM number - 1
  uint16_t BaseAddress = 0;   // of the open port
  uint8_t Irq = 0;
  // Own driver: output waits for CTS while a carrier is present.
  bool ClearToSendCheck = true;
  // RTS/CTS on the host line (TModemSettings.Switches bit 0).
  bool HardwareFlow = false;
  ReceiveRing Ring;
  // Beside it, from the call.
  bool LocalCall = false;
  bool NoModem = false;  // BaudIndexTable index 9
  SerialLine Line;
};

TSerialState& SerialState();

// At program start: port closed, no overflow, FOSSIL not allowed, CTS
// check on.  The line is closed when the program ends.
void InitSerialUnit();

// What the port-settings loader gives the driver: the port table, the
// no-modem flag and, from a modem record, FOSSIL allowed and the flow
// control.
void ApplyNodeSerialSettings(const NodeSettings& node);

// baud in bits per second, com 1..8.
bool OpenPort(int32_t baud, int com);
void ClosePort();
void SetBaud(int32_t baud);
bool HasCarrier();
bool IsOutputReady();
bool IsInputAvailable();
// The next received byte; waits for one while the port is open and has
// carrier, else 0.
uint8_t ReadSerialByte();
void SendSerialByte(uint8_t byte);
void FlushOutput();
void PurgeOutput();
void PurgeInput();
void SendBreak();
void RaiseDtr();
void DropDtr();
void SetFlowControl(bool on);
bool IsFossilActive();

// Text to the modem only, never the local screen; nothing in a local call.
void SendToModem(std::string_view text);

}  // namespace torvel
