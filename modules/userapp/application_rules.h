// The rules of a new-user application that do not need the caller: which
// user names may be chosen, and what the one-key answers store.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/user_file.h"

namespace torvel {

// Why a wanted user name cannot be had; nothing when it can.
enum class NameRefusal { kTaken, kNotAllowed };

// The names a caller may not take: the guest and no-login names, the
// sysop's own name, names that mail would take for a net address
// ('@', '%', '/'), and the entries of the sysop's filter list
// (BADNAMES.INI lines, compared whole and upper-cased).
bool IsForbiddenUserName(std::string_view name, std::string_view sysopName,
                         const std::vector<std::string>& filter);

// The tariff zone of a key: '1' to '3', any other key 0.
uint16_t TariffZoneOfKey(uint8_t key);
// The packer of a key: L "LHA", P "PKZIP", R "RAR", any other "ARJ".
std::string PackerOfKey(uint8_t key);
// The salutation of a key: H "Herr", F "Frau", I "Firma", any other "Herr".
std::string SalutationOfKey(uint8_t key);

// The interface choices the caller is offered: with EINTASTEN not "0"
// none are offered (EINTASTEN is set); with both choices locked none
// either, and EINTASTEN is set rather than asking for ever.
struct InterfaceChoice {
  bool Ask = false;
  bool OfferOneKey = false;
  bool OfferCommands = false;
  std::string Preset;  // the interface set without asking
};
InterfaceChoice InterfaceChoiceOf(std::string_view configValue,
                                  bool oneKeyLocked, bool commandsLocked);

// The first pass of an application: every field from the company name to
// the mobile phone emptied (the call count too), last call 01.01.1980
// 00:00:00.
void ClearApplicationFields(TUserRecord& user);

}  // namespace torvel
