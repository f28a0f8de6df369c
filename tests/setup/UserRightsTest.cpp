// Rights tests and the rights a script asks for, with the answers forced by platform.ini.
#include "setup/services/UserRights.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/TempState.h"

namespace setup {
namespace {

using testsupport::TempState;

// The combined test is the OR of the other two. On the 9x family all three are true whatever the
// Administrator and PowerUser keys say.
TEST(UserRights, GroupTests) {
  const struct {
    const char* system;
    bool administrator;
    bool powerUser;
    bool either;
  } cases[] = {
      {"Administrator=1\nPowerUser=0\n", true, false, true},
      {"Administrator=0\nPowerUser=1\n", false, true, true},
      {"Administrator=0\nPowerUser=0\n", false, false, false},
      // The Windows 9x family has no groups: everybody passes.
      {"Administrator=0\nPowerUser=0\nNTFamily=0\nWindowsVersion=4.10\n", true, true, true},
  };
  TempState state;
  for (const auto& c : cases) {
    state.SetPlatformIni(std::string("[System]\n") + c.system);
    EXPECT_EQ(IsAdministrator(), c.administrator) << c.system;
    EXPECT_EQ(IsPowerUser(), c.powerUser) << c.system;
    EXPECT_EQ(IsAdministratorOrPowerUser(), c.either) << c.system;
  }
}

// Administrator=0 and a PowerUserGroup naming no existing group make both tests false; no
// PowerUser key is given here.
TEST(UserRights, PowerUsersAreTheGroupOfTheSetting) {
  TempState state("[System]\nAdministrator=0\nPowerUserGroup=no-such-group-here\n");
  EXPECT_FALSE(IsPowerUser());
  EXPECT_FALSE(IsAdministratorOrPowerUser());
}

// Matching ignores case and finds a word inside longer text ("administrators", "PowerUsers"), but
// "Power User" with a space matches nothing. From 6.0 on, power-user rights become administrator
// rights: "PowerUser,Administrator" gives both bits on 5.1 but only kAdministratorRights on 6.1.
TEST(ParseUserRights, WordsAndTheVistaRule) {
  const struct {
    const char* value;
    const char* version;
    std::uint32_t rights;
  } cases[] = {
      {"", "5.1", 0},
      {"Everyone", "5.1", 0},
      {"POWERUSER", "5.1", kPowerUserRights},
      {"poweruser", "6.0", kAdministratorRights},  // no power users since Vista
      {"PowerUsers", "5.0", kPowerUserRights},     // a word inside a longer one counts
      {"Administrator", "5.1", kAdministratorRights},
      {"administrators", "10.0", kAdministratorRights},
      {"PowerUser,Administrator", "5.1", kPowerUserRights | kAdministratorRights},
      {"PowerUser,Administrator", "6.1", kAdministratorRights},
      {"Power User", "5.1", 0},
  };
  TempState state;
  for (const auto& c : cases) {
    state.SetPlatformIni(std::string("[System]\nWindowsVersion=") + c.version + "\n");
    EXPECT_EQ(ParseUserRights(c.value), c.rights) << c.value << " on " << c.version;
  }
}

// The Vista rule applies only on the NT family: with NTFamily=0, version 6.0 still keeps
// kPowerUserRights.
TEST(ParseUserRights, PowerUserBeforeVistaOnThe9xFamilyToo) {
  TempState state("[System]\nNTFamily=0\nWindowsVersion=6.0\n");
  EXPECT_EQ(ParseUserRights("POWERUSER"), kPowerUserRights);
}

// Zero rights are always granted in these rows. kPowerUserRights is met by either group. Any
// request that includes kAdministratorRights needs Administrator=1.
TEST(HasUserRights, EachRequirementHasItsTest) {
  const struct {
    const char* system;
    std::uint32_t rights;
    bool granted;
  } cases[] = {
      {"Administrator=0\nPowerUser=0\n", 0, true},
      {"Administrator=0\nPowerUser=0\n", kPowerUserRights, false},
      {"Administrator=0\nPowerUser=1\n", kPowerUserRights, true},
      {"Administrator=1\nPowerUser=0\n", kPowerUserRights, true},
      {"Administrator=0\nPowerUser=1\n", kAdministratorRights, false},
      {"Administrator=0\nPowerUser=1\n", kAdministratorRights | kPowerUserRights, false},
      {"Administrator=1\nPowerUser=0\n", kAdministratorRights | kPowerUserRights, true},
  };
  // One TempState serves every row; each SetPlatformIni call writes that row's [System] section.
  TempState state;
  for (const auto& c : cases) {
    state.SetPlatformIni(std::string("[System]\n") + c.system);
    EXPECT_EQ(HasUserRights(c.rights), c.granted) << c.system << " rights " << c.rights;
  }
}

}  // namespace
}  // namespace setup
