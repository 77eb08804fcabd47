#include "base/serial_driver.h"

#include <chrono>

#include "platform/runtime/clock.h"

namespace torvel {

namespace {

using std::chrono::milliseconds;

constexpr int kComCount = 8;
// DOS waited for the transmitter without a limit; a modem that holds CTS
// down would hang the node for ever.  After this long the byte is dropped
// and the carrier watch of the caller I/O ends the call.
constexpr milliseconds kOutputReadyLimit{30000};
constexpr milliseconds kOutputPollStep{10};
constexpr milliseconds kInputPollStep{10};
constexpr milliseconds kBreakLength{100};

bool LineUntouchable() {
  const TSerialState& state = SerialState();
  return state.LocalCall || !state.PortOpen;
}

// Moves what the line holds into the ring; the interrupt handler of the
// DOS driver did this whenever a byte came.
void FillRing() {
  TSerialState& state = SerialState();
  if (state.PortOpen)
    state.Line.ReadInto(state.Ring);
}

bool OpenLine(int32_t baud, int com) {
  TSerialState& state = SerialState();
  LineSettings settings{static_cast<int>(baud), state.HardwareFlow};
  return state.Line.Open(DeviceForComPort(com), settings);
}

bool OpenFossil(int32_t baud, int com) {
  TSerialState& state = SerialState();
  state.PortIndex = static_cast<uint16_t>(com - 1);
  if (!OpenLine(baud, com))
    return false;
  state.FossilActive = true;
  return true;
}

bool OpenUart(int32_t baud, int com) {
  TSerialState& state = SerialState();
  state.Ring.Clear();
  state.PortIndex = static_cast<uint16_t>(com - 1);
  const TPortAddress& entry = state.PortTable[state.PortIndex];
  // Base address 0 is how the setup says "no UART at this COM port".
  if (entry.Base.Get() == 0)
    return false;
  state.BaseAddress = entry.Base.Get();
  state.Irq = entry.Irq;
  return OpenLine(baud, com);
}

int64_t MicrosOf(milliseconds duration) {
  return std::chrono::duration_cast<std::chrono::microseconds>(duration)
      .count();
}

}  // namespace

TSerialState& SerialState() {
  static TSerialState state;
  return state;
}

void InitSerialUnit() {
  TSerialState& state = SerialState();
  state.Line.Close();
  state.PortOpen = false;
  state.Ring.Clear();
  state.FossilAllowed = false;
  state.ClearToSendCheck = true;
}

void ApplyNodeSerialSettings(const NodeSettings& node) {
  TSerialState& state = SerialState();
  state.PortTable = node.PortTable;
  state.NoModem = node.NoModem;
  // Without a modem record the flags stay as they were.
  if (!node.ModemLoaded)
    return;
  state.FossilAllowed = node.FossilAllowed;
  SetFlowControl(node.FlowControl);
}

bool OpenPort(int32_t baud, int com) {
  TSerialState& state = SerialState();
  if (state.LocalCall || state.NoModem || state.PortOpen)
    return false;
  // COM numbers come from a word in TVLMODEM.<port>; outside 1..8 there is
  // no port-table entry to use.
  if (com < 1 || com > kComCount)
    return false;
  if (state.FossilAllowed && OpenFossil(baud, com)) {
    state.BaseAddress = state.PortTable[state.PortIndex].Base.Get();
    state.PortOpen = true;
    return true;
  }
  state.PortOpen = OpenUart(baud, com);
  return state.PortOpen;
}

void ClosePort() {
  TSerialState& state = SerialState();
  if (!state.PortOpen)
    return;
  state.Line.Close();
  state.PortOpen = false;
}

void SetBaud(int32_t baud) {
  if (LineUntouchable() || baud == 0)
    return;
  SerialState().Line.SetBaud(static_cast<int>(baud));
}

bool HasCarrier() {
  if (LineUntouchable())
    return false;
  return SerialState().Line.HasCarrier();
}

bool IsOutputReady() {
  if (LineUntouchable())
    return true;
  TSerialState& state = SerialState();
  if (!state.Line.CanWrite())
    return false;
  if (state.FossilActive || !state.ClearToSendCheck)
    return true;
  // Without carrier only the transmitter counts, so modem commands still
  // go out while a modem holds CTS down.
  return !state.Line.HasCarrier() || state.Line.HasClearToSend();
}

bool IsInputAvailable() {
  if (LineUntouchable())
    return false;
  FillRing();
  return !SerialState().Ring.IsEmpty();
}

uint8_t ReadSerialByte() {
  TSerialState& state = SerialState();
  for (;;) {
    if (LineUntouchable())
      return 0;
    FillRing();
    if (auto byte = state.Ring.Take())
      return *byte;
    // The DOS driver read ring[tail] even from an empty ring and served
    // stale bytes; here the read waits as the FOSSIL call did, and gives
    // up only when no byte can come any more.
    if (!state.Line.HasCarrier())
      return 0;
    SleepFor(kInputPollStep);
  }
}

void SendSerialByte(uint8_t byte) {
  if (LineUntouchable())
    return;
  Clock& clock = GetClock();
  const int64_t deadline =
      clock.MonotonicMicros() + MicrosOf(kOutputReadyLimit);
  for (;;) {
    if (IsOutputReady() && SerialState().Line.WriteByte(byte))
      return;
    if (clock.MonotonicMicros() >= deadline || !SerialState().PortOpen)
      return;
    SleepFor(kOutputPollStep);
  }
}

void FlushOutput() {
  if (LineUntouchable())
    return;
  // The own DOS driver had every byte on the wire when it returned; the
  // host line buffers, so both modes wait here until it is sent.
  SerialState().Line.DrainOutput(kOutputReadyLimit);
}

void PurgeOutput() {
  if (LineUntouchable())
    return;
  // Only the FOSSIL driver held unsent output to drop.
  if (SerialState().FossilActive)
    SerialState().Line.DiscardOutput();
}

void PurgeInput() {
  TSerialState& state = SerialState();
  state.Ring.Clear();
  if (!LineUntouchable())
    state.Line.DiscardInput();
}

void SendBreak() {
  if (LineUntouchable())
    return;
  SerialState().Line.SendBreak(kBreakLength);
}

void RaiseDtr() {
  if (LineUntouchable())
    return;
  SerialState().Line.SetDtr(true);
}

void DropDtr() {
  if (LineUntouchable())
    return;
  SerialState().Line.SetDtr(false);
}

void SetFlowControl(bool on) {
  TSerialState& state = SerialState();
  state.ClearToSendCheck = on;
  state.HardwareFlow = on;
  if (!LineUntouchable())
    state.Line.SetHardwareFlow(on);
}

bool IsFossilActive() {
  return SerialState().FossilActive;
}

void SendToModem(std::string_view text) {
  if (SerialState().LocalCall)
    return;
  Clock& clock = GetClock();
  const int64_t deadline =
      clock.MonotonicMicros() + MicrosOf(kOutputReadyLimit);
  while (!IsOutputReady() && clock.MonotonicMicros() < deadline)
    SleepFor(kOutputPollStep);
  for (char c : text)
    SendSerialByte(static_cast<uint8_t>(c));
}

}  // namespace torvel
