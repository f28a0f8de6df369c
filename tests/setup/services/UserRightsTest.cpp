// Rights tests and the rights a script asks for, with the answers forced by platform.ini:
// the one table of who may do what, for the platform and the installer alike.
#include "setup/services/UserRights.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/System.h"
#include "tests/support/TempState.h"

namespace setup {
namespace {

using testsupport::TempState;

// Every rights question, from the platform's answers to the requirement tests of a
// script, for each setting of platform.ini.
TEST(UserRights, EachSettingAnswersEveryRightsQuestion) {
  const struct {
    const char* system;  // keys of [System]
    bool platformAdministrator;
    bool platformPowerUser;
    bool administrator;
    bool powerUser;
    bool either;
    bool powerUserGranted;      // HasUserRights(kPowerUserRights)
    bool administratorGranted;  // HasUserRights(kAdministratorRights), alone or with the power user bit
  } cases[] = {
      {"", true, true, true, true, true, true, true},  // the tests run as root
      {"Administrator=1\nPowerUser=0\n", true, false, true, false, true, true, true},
      {"Administrator=0\nPowerUser=1\n", false, true, false, true, true, true, false},
      {"Administrator=0\nPowerUser=0\n", false, false, false, false, false, false, false},
      {"Administrator=0\nPowerUserGroup=root\n", false, true, false, true, true, true, false},
      // Power users are the members of the group the setting names.
      {"Administrator=0\nPowerUserGroup=no-such-group\n", false, false, false, false, false, false, false},
      {"Administrator=auto\nPowerUser=1\nPowerUserGroup=no-such-group\n", true, true, true, true, true, true, true},
      // The Windows 9x family has no groups: everybody passes.
      {"Administrator=0\nPowerUser=0\nNTFamily=0\nWindowsVersion=4.10\n", false, false, true, true, true, true,
       true},
  };
  TempState state;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.system);
    state.SetPlatformIni(std::string("[System]\n") + c.system);
    EXPECT_EQ(platform::IsAdministrator(), c.platformAdministrator);
    EXPECT_EQ(platform::IsPowerUser(), c.platformPowerUser);
    EXPECT_EQ(IsAdministrator(), c.administrator);
    EXPECT_EQ(IsPowerUser(), c.powerUser);
    EXPECT_EQ(IsAdministratorOrPowerUser(), c.either);
    EXPECT_TRUE(HasUserRights(0));
    EXPECT_EQ(HasUserRights(kPowerUserRights), c.powerUserGranted);
    EXPECT_EQ(HasUserRights(kAdministratorRights), c.administratorGranted);
    EXPECT_EQ(HasUserRights(kAdministratorRights | kPowerUserRights), c.administratorGranted);
  }
}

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

TEST(ParseUserRights, PowerUserBeforeVistaOnThe9xFamilyToo) {
  TempState state("[System]\nNTFamily=0\nWindowsVersion=6.0\n");
  EXPECT_EQ(ParseUserRights("POWERUSER"), kPowerUserRights);
}

}  // namespace
}  // namespace setup
