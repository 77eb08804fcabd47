/*
 * Turns an applicant's keys and texts into the values to store, without reading input or writing
 * output. The key functions give a value for every key, as an unknown one falls to a default, so
 * their callers need no error path. Only ClearApplicationFields changes a record, and it depends
 * on the order of that record's fields.
 */
#include "modules/userapp/application_rules.h"

#include <cstddef>
#include <cstring>

#include "base/text_routines.h"

namespace torvel {

bool IsForbiddenUserName(std::string_view name, std::string_view sysopName,
                         const std::vector<std::string>& filter) {
  // Name, sysop and filter entries all get the same trimming and upper-casing, so an entry " root
  // " blocks Root.
  const std::string key = UpperCaseText(Trim(name));
  if (key.empty() || IsNeverSavedUserName(key) || key == "GAST" ||
      key == "GUEST" || key == "KEIN LOGIN")
    return true;
  if (key.find_first_of("@%/") != std::string::npos)
    return true;
  if (!Trim(sysopName).empty() && key == UpperCaseText(Trim(sysopName)))
    return true;
  for (const std::string& entry : filter) {
    const std::string banned = UpperCaseText(Trim(entry));
    if (!banned.empty() && banned == key)
      return true;
  }
  return false;
}

uint16_t TariffZoneOfKey(uint8_t key) {
  if (key >= '1' && key <= '3')
    return static_cast<uint16_t>(key - '0');
  return 0;
}

std::string PackerOfKey(uint8_t key) {
  switch (UpperCaseChar(static_cast<char>(key))) {
    case 'L':
      return "LHA";
    case 'P':
      return "PKZIP";
    case 'R':
      return "RAR";
    default:
      return "ARJ";
  }
}

std::string SalutationOfKey(uint8_t key) {
  switch (UpperCaseChar(static_cast<char>(key))) {
    case 'F':
      return "Frau";
    case 'I':
      return "Firma";
    default:
      return "Herr";
  }
}

InterfaceChoice InterfaceChoiceOf(std::string_view configValue,
                                  bool oneKeyLocked, bool commandsLocked) {
  InterfaceChoice choice;
  // An empty value is not "0" either and takes the preset.
  if (configValue != "0" || (oneKeyLocked && commandsLocked)) {
    choice.Preset = "EINTASTEN";
    return choice;
  }
  choice.Ask = true;
  // At least one lock is open here, so at least one offer is true.
  choice.OfferOneKey = !oneKeyLocked;
  choice.OfferCommands = !commandsLocked;
  return choice;
}

void ClearApplicationFields(TUserRecord& user) {
  // The block is cleared by position: a field moved in between CompanyName and MobilePhone is
  // emptied too, one moved out is kept.
  constexpr std::size_t from = offsetof(TUserRecord, CompanyName);
  constexpr std::size_t to =
      offsetof(TUserRecord, MobilePhone) + sizeof(user.MobilePhone);
  std::memset(reinterpret_cast<unsigned char*>(&user) + from, 0, to - from);
  user.LastCallDate = "01.01.1980";
  user.LastCallTime = "00:00:00";
}

}  // namespace torvel
