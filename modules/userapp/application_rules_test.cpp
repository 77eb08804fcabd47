/*
 * Checks the application rules directly, with no caller, files or screen: keys and configuration
 * values against the resulting choices, names against the fixed rules and the filter, and the
 * clearing against the fields and raw bytes of a record.
 */
#include "modules/userapp/application_rules.h"

#include <gtest/gtest.h>

namespace torvel {
namespace {

TEST(ApplicationKeys, ZonePackerAndSalutation) {
  EXPECT_EQ(TariffZoneOfKey('1'), 1);
  EXPECT_EQ(TariffZoneOfKey('3'), 3);
  EXPECT_EQ(TariffZoneOfKey('0'), 0);
  EXPECT_EQ(TariffZoneOfKey('7'), 0);
  // Packers and salutations accept keys of either case; X and Z stand for keys without a choice of
  // their own.
  EXPECT_EQ(PackerOfKey('l'), "LHA");
  EXPECT_EQ(PackerOfKey('P'), "PKZIP");
  EXPECT_EQ(PackerOfKey('r'), "RAR");
  EXPECT_EQ(PackerOfKey('A'), "ARJ");
  EXPECT_EQ(PackerOfKey('X'), "ARJ");
  EXPECT_EQ(SalutationOfKey('h'), "Herr");
  EXPECT_EQ(SalutationOfKey('F'), "Frau");
  EXPECT_EQ(SalutationOfKey('i'), "Firma");
  EXPECT_EQ(SalutationOfKey('Z'), "Herr");
}

TEST(InterfaceChoiceOf, ConfigValueAndLocks) {
  // Each row holds three inputs and then the four expected fields. The first two rows show that a
  // value other than "0" gives the preset though nothing is locked; the last, that two locks give
  // it even with "0".
  struct Case {
    const char* Value;
    bool OneKeyLocked, CommandsLocked;
    bool Ask, OfferOneKey, OfferCommands;
    const char* Preset;
  } cases[] = {
      {"", false, false, false, false, false, "EINTASTEN"},
      {"1", false, false, false, false, false, "EINTASTEN"},
      {"0", false, false, true, true, true, ""},
      {"0", true, false, true, false, true, ""},
      {"0", false, true, true, true, false, ""},
      {"0", true, true, false, false, false, "EINTASTEN"},
  };
  for (const Case& c : cases) {
    const InterfaceChoice choice =
        InterfaceChoiceOf(c.Value, c.OneKeyLocked, c.CommandsLocked);
    EXPECT_EQ(choice.Ask, c.Ask) << c.Value << c.OneKeyLocked;
    EXPECT_EQ(choice.OfferOneKey, c.OfferOneKey);
    EXPECT_EQ(choice.OfferCommands, c.OfferCommands);
    EXPECT_EQ(choice.Preset, c.Preset);
  }
}

TEST(IsForbiddenUserName, ReservedNetAndFilteredNames) {
  // The blanks around root test the trimming of filter entries. ARSCHLOCH below passes, as an
  // entry must match the whole name.
  const std::vector<std::string> filter = {"ARSCH", " root "};
  struct Case {
    const char* Name;
    bool Forbidden;
  } cases[] = {
      {"ANNA APFEL", false}, {"GAST", true},       {"guest", true},
      {"KEIN LOGIN", true},  {"SYSOP SAM", true},  {"a@b", true},
      {"X%Y", true},         {"A/B", true},        {"ARSCH", true},
      {"Root", true},        {"ARSCHLOCH", false}, {"  ", true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(IsForbiddenUserName(c.Name, "Sysop Sam", filter), c.Forbidden)
        << c.Name;
}

TEST(ClearApplicationFields, FromCompanyToMobileAndTheLastCall) {
  TUserRecord user{};
  // Every byte starts as 0x41, so a cleared field can be told from one that was left alone.
  std::memset(&user, 0x41, sizeof(user));
  // Lies outside the cleared block and must keep its value.
  user.UserName = "ANNA";
  ClearApplicationFields(user);
  const std::string bytes = RecordToBytes(user);
  EXPECT_EQ(user.UserName.Get(), "ANNA");
  EXPECT_TRUE(user.CompanyName.Empty());
  EXPECT_TRUE(user.Password.Empty());
  EXPECT_TRUE(user.MobilePhone.Empty());
  EXPECT_EQ(user.Calls.Get(), 0);
  EXPECT_EQ(user.Level, 0);
  EXPECT_EQ(user.LastCallDate.Get(), "01.01.1980");
  EXPECT_EQ(user.LastCallTime.Get(), "00:00:00");
  // The bank data behind the mobile phone are not part of the pass.
  EXPECT_EQ(bytes[offsetof(TUserRecord, BankName)], '\x41');
}

}  // namespace
}  // namespace torvel
