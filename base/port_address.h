#pragma once
#include <cstdint>
#include "platform/text/record_fields.h"
namespace torvel {
// PLACEHOLDER until base/port_settings.h lands from main.
#pragma pack(push, 1)
struct TPortAddress {
  U16 Base;
  uint8_t Irq;
};
#pragma pack(pop)
}  // namespace torvel
