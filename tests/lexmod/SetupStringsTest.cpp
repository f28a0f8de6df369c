// The installer's string modules: every language-string number that the installer
// cites has a text in both modules, and each text takes the format arguments that its
// caller passes. The kinds below are those of the callers ("s" a text, "d" an integer;
// in argument order), not read from the texts.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>
#include <string>

#include "lexmod/SetupStrings.h"
#include "platform/Encoding.h"
#include "tests/lexmod/LoadedModule.h"
#include "tests/support/TempState.h"

namespace {

using namespace setupstrings;

struct ExpectedString {
  std::uint16_t number;  // as the installer cites it
  Id id;
  const char* arguments;
};

const ExpectedString kInstallerStrings[] = {
    {1, IDS_OUT_OF_MEMORY, ""},
    {2, IDS_WELCOME_TITLE, "s"},  // SystemTitle
    {3, IDS_INSTALL_OR_UPDATE_TEXT, ""},
    {4, IDS_INSTALL_TEXT, ""},
    {5, IDS_INSTALL_CHOICE, ""},
    {6, IDS_UPDATE_CHOICE, ""},
    {7, IDS_BTN_NEXT, ""},
    {8, IDS_BTN_BACK, ""},
    {9, IDS_BTN_OK, ""},
    {10, IDS_BTN_CANCEL, ""},
    {11, IDS_BTN_CHANGE_OPTION, ""},
    {12, IDS_BTN_EXIT, ""},
    {13, IDS_BTN_YES, ""},
    {14, IDS_BTN_NO, ""},
    {15, IDS_BTN_BROWSE, ""},
    {16, IDS_BTN_DEFAULT, ""},
    {17, IDS_BTN_CUSTOM, ""},
    {20, IDS_BTN_SELECT_ALL, ""},
    {21, IDS_BTN_CLEAR_ALL, ""},
    {23, IDS_BROWSE_WINDOW_TITLE, ""},
    {26, IDS_DEFAULT_LABEL, ""},
    {27, IDS_CUSTOM_LABEL, ""},
    {29, IDS_FINISH_INSTALLED, ""},
    {30, IDS_CONFIRM_TITLE, ""},
    {35, IDS_INSTALL_SIZE_LABEL, ""},
    {36, IDS_FREE_SPACE_LABEL, ""},
    {37, IDS_SELECTED_COUNT, "dd"},  // selected sub-options, sub-options
    {38, IDS_CAPTION_SUBOPTIONS, ""},
    {39, IDS_SUBOPTIONS_INSTALL_LABEL, ""},
    {42, IDS_INSTALL_FOLDER_BOX, ""},
    {43, IDS_BTN_CHANGE_FOLDER, ""},
    {45, IDS_READING_SCRIPT, "s"},  // setup script path
    {46, IDS_MISSING_SCRIPT, "s"},  // script file (also a registry path of an INI/registry command)
    {47, IDS_MISSING_FIRST_OPTION, "ss"},  // section name, script file
    {50, IDS_FOLDER_EXISTS_QUESTION, "s"},  // target folder in upper case
    {51, IDS_CANNOT_CREATE_INSTALL_FOLDER, "s"},  // folder
    {52, IDS_WHERE_TO_INSTALL, "s"},  // SystemName
    {53, IDS_WHERE_TO_UPDATE, "s"},  // SystemName
    {55, IDS_CANNOT_ENTER_FOLDER, "s"},  // folder
    {56, IDS_CANNOT_CREATE_FOLDER, "s"},  // folder
    {57, IDS_INI_COMMAND_FAILED, "s"},  // INI file, or the registry path of a command
    {60, IDS_ABORT_SETUP_QUESTION, "s"},  // SystemName
    {61, IDS_INSTALLING_FILES, ""},
    {62, IDS_FROM_LABEL, ""},
    {63, IDS_TO_LABEL, ""},
    {64, IDS_INSERT_DISK, "ds"},  // disk number, SourcePath
    {65, IDS_SETUP_CAPTION, "s"},  // SystemName
    {66, IDS_SCRIPT_NOT_FOUND, "s"},  // script file
    {67, IDS_START_COPY_FAILED, "ds"},  // error number (-1), file
    {68, IDS_INVALID_FILE_MASK, "s"},  // entered mask
    {72, IDS_ARCHIVE_UNREADABLE, "s"},  // archive
    {85, IDS_CONFIRM_SUBOPTION, "s"},  // sub-option caption
    {86, IDS_NOT_ENOUGH_SPACE, "dsd"},  // free Kb, drive, needed Kb
    {87, IDS_SPACE_ERROR_HEADER, ""},
    {89, IDS_SCAN_ERROR, "s"},  // entry
    {90, IDS_INSTALL_FOLDER_UNUSABLE, "s"},  // InstallPath
    {91, IDS_SYSTEM_NOT_FOUND, "ss"},  // SystemName, InstallPath
    {92, IDS_BTN_STOP, ""},
    {93, IDS_SEARCHING_FOR, "s"},  // what is searched
    {94, IDS_USE_FOUND_FOLDER_QUESTION, "s"},  // folder found
    {96, IDS_FILE_MASK_HINT, ""},
    {97, IDS_SUBOPTIONS_UPDATE_LABEL, ""},
    {98, IDS_OPTIONS_INSTALL_LABEL, ""},
    {100, IDS_OPTIONS_UPDATE_LABEL, ""},
    {101, IDS_UPDATE_FOLDER_BOX, ""},
    {103, IDS_SPACE_ERROR_LINE, "sdd"},  // drive followed by CR, free Kb, needed Kb
    {104, IDS_FINISH_UPDATED, ""},
    {105, IDS_BROWSE_TITLE, ""},
    {107, IDS_UNKNOWN_SWITCH, "ss"},  // argument, program file name
    {108, IDS_UPDATE_TEXT, ""},
    {109, IDS_CAPTION_ERROR, ""},
    {111, IDS_BTN_MSG_YES, ""},
    {112, IDS_BTN_MSG_NO, ""},
    {114, IDS_CAPTION_SYSTEM_FOUND, "s"},  // SystemName
    {115, IDS_CAPTION_ATTENTION, ""},
    {118, IDS_CAPTION_INFORMATION, ""},
    {120, IDS_BTN_ABORT_SETUP, ""},
    {121, IDS_BTN_RETRY, ""},
    {122, IDS_CANNOT_SET_FILE_ATTRIBUTES, "s"},  // file
    {124, IDS_CANNOT_SET_FOLDER_ATTRIBUTES, "s"},  // folder
    {126, IDS_CREATE_SHORTCUTS_QUESTION, "s"},  // SystemName
    {127, IDS_CAPTION_ADDITIONAL_PROGRAM, ""},
    {128, IDS_PROGRAM_NEEDED, "s"},  // SystemName
    {129, IDS_INSTALL_PROGRAM_QUESTION, ""},
    {130, IDS_USE_FOUND_FILE_QUESTION, "s"},  // file found
    {131, IDS_CAPTION_SEARCHING_FOR, "s"},  // what is searched
    {132, IDS_BTN_RETRY_FILE, ""},
    {133, IDS_BTN_ABORT, ""},
    {135, IDS_CAPTION_INSERT_DISK, ""},
    {136, IDS_BTN_MSG_OK, ""},
    {138, IDS_CAPTION_SETUP_ERROR, ""},
    {139, IDS_RUNNING_PROGRAM, ""},
    {140, IDS_WAIT_FOR_PROGRAM, ""},
    {141, IDS_DRIVE_NOT_READY, "ss"},  // disk name, drive
    {142, IDS_PROGRAM_NOT_FOUND, "s"},  // program path
    {143, IDS_VERSION_TEST_FAILED, "ss"},  // installation folder, error text of the version test
    {145, IDS_APP_RUNNING, ""},
    {146, IDS_APP_RUNNING_CLEANUP, ""},
    {148, IDS_INSERT_DISK_OF, ""},
    {149, IDS_INSERT_DISK_IN, ""},
    {152, IDS_CLEANUP_BANNER, ""},
    {153, IDS_COPY_FAILED, "ds"},  // copy result, target
    {154, IDS_UNKNOWN, ""},
    {155, IDS_CLEANUP_INTRO, ""},
    {156, IDS_STOP_CLEANUP_QUESTION, "s"},  // SystemName
    {157, IDS_CANNOT_DELETE_OLD_FILE, "s"},  // file
    {159, IDS_REMOVING, ""},
    {160, IDS_FINISH_REMOVED, ""},
    {161, IDS_CLEANUP_RECORD_UNREADABLE, "ss"},  // SystemName, clean-up record
    {162, IDS_VERSION_LINE, "s"},  // SystemVer
    {163, IDS_CAPTION_CLEANUP, "s"},  // SystemName
    {164, IDS_BTN_MSG_CANCEL, ""},
    {166, IDS_CANNOT_DELETE_FILE, "s"},  // file
    {167, IDS_CANNOT_REMOVE_FOLDER, "s"},  // folder
    {168, IDS_CLEANUP_ERRORS_HEADER, ""},
    {169, IDS_WORKSTATION_SETUP_TEXT, "s"},  // SystemTitle
    {171, IDS_WHERE_TO_WORKSTATION, "s"},  // SystemName
    {172, IDS_FINISH_WORKSTATION, ""},
    {173, IDS_FINISH_COMPLETED, ""},
    {175, IDS_FILES_TO_INSTALL_BOX, ""},
    {176, IDS_FILES_TO_UPDATE_BOX, ""},
    {177, IDS_INSERT_DISK_NAMED, "ss"},  // disk name, SourcePath
    {178, IDS_CAPTION_DISK_FOR, "s"},  // program description
    {179, IDS_DISK_FILE_MISSING, "sss"},  // file, disk name, source folder
    {180, IDS_RETRY_DISK_QUESTION, "s"},  // program description
    {181, IDS_CAPTION_WARNING, ""},
    {183, IDS_COPYING_DISK, "s"},  // disk name
    {184, IDS_NETWORK_COPY_FAILED, "ds"},  // copy result, target
    {185, IDS_BTN_CONTINUE, ""},
    {186, IDS_UNPACK_DETAIL, "dsss"},  // error number (-1), path, title, detail
    {188, IDS_SHORTCUTS, ""},
    {189, IDS_SHORTCUT_FOLDERS, ""},
    {190, IDS_CLEANUP_WORKSTATION_INTRO, ""},
    {192, IDS_REGISTERING_UNINSTALL, "s"},  // SystemName
    {194, IDS_CLEANUP_FOLDERS_LABEL, ""},
    {199, IDS_LICENCE_LABEL, ""},
    {200, IDS_LICENCE_QUESTION, ""},
    {201, IDS_CLEANUP_RECORD_WRITE_FAILED, "s"},  // clean-up record
    {202, IDS_WORKSTATION_UPDATE_TEXT, "s"},  // SystemTitle
    {203, IDS_WHERE_TO_WORKSTATION_UPDATE, "s"},  // SystemName
    {205, IDS_INFO_FILE_UNREADABLE, "s"},  // information file
    {208, IDS_ADMIN_RIGHTS_REQUIRED, ""},
    {209, IDS_POWER_USER_RIGHTS_REQUIRED, ""},
    {210, IDS_RIGHTS_MISSING, ""},
    {211, IDS_RIGHTS_MISSING_FOOTER, ""},
    {212, IDS_NEEDS_ADMIN_RIGHTS, "s"},  // option caption or program description
    {213, IDS_NEEDS_POWER_USER_RIGHTS, "s"},  // option caption or program description
    {214, IDS_OPTION_RIGHTS_HEADER, ""},
    {215, IDS_PROGRAM_RIGHTS_HEADER, ""},
    {216, IDS_BTN_IGNORE_ALL, ""},
    {217, IDS_CANNOT_SET_ATTRIBUTES, "ss"},  // attribute names, file
    {218, IDS_ATTR_READ_ONLY, ""},
    {219, IDS_ATTR_HIDDEN, ""},
    {220, IDS_ATTR_SYSTEM, ""},
    {221, IDS_ATTR_VOLUME, ""},
    {222, IDS_ATTR_FOLDER, ""},
    {223, IDS_ATTR_ARCHIVE, ""},
    {224, IDS_RESTART_QUESTION, "s"},  // SystemName
    {225, IDS_REGISTRY_DELETE_FAILED, "s"},  // registry path
    {226, IDS_LOGOFF_QUESTION, "s"},  // SystemName
    {227, IDS_COMMON_FILE_NOT_COPIED, "ss"},  // file, target folder
    {228, IDS_BTN_SAVE, ""},
    {229, IDS_CAPTION_ERROR_LOG, ""},
    {230, IDS_LOG_FILE_FILTER, ""},
    {231, IDS_CAPTION_SHORTCUT, ""},
    {232, IDS_SHORTCUT_NAME_LABEL, ""},
    {233, IDS_SHORTCUT_FOLDER_LABEL, ""},
    {234, IDS_SHORTCUT_START_MENU, ""},
    {235, IDS_SHORTCUT_DESKTOP, ""},
    {236, IDS_SHORTCUT_FILE_SYSTEM, ""},
    {237, IDS_BTN_RESET, ""},
    {238, IDS_NAMED_APP_RUNNING, "s"},  // application title
    {239, IDS_NAMED_APP_RUNNING_CLEANUP, "s"},  // application title
    {240, IDS_DELETE_FILE_QUESTION, "s"},  // file
    {241, IDS_SWITCH_FOLDER_MISSING, "s"},  // the switch
    {242, IDS_SWITCH_QUOTE_NOT_CLOSED, "s"},  // the switch
    {243, IDS_WORKSTATION_COPY_FAILED, "sss"},  // source, target, reason
    {244, IDS_WORKSTATION_ENTRY_OUTSIDE, "sss"},  // entry, section, workstation folder
    {245, IDS_WORKSTATION_COMMAND_CHANGES_SERVER, "ss"},  // command, server folder
    {246, IDS_NOT_A_WORKSTATION_FILE, "s"},  // workstation file
    {247, IDS_WORKSTATION_SHORTCUT_OUTSIDE, "ds"},  // record number, link name
};

// Argument kinds used by a text, by argument index, in the formatter's dialect:
// "%%" is a percent sign, "%<index>:" picks an argument and later placeholders go on
// from there, "-", width and precision may follow; "%s" takes a text, "%d", "%u" and
// "%x" an integer. Empty on a placeholder outside the dialect.
std::optional<std::map<std::size_t, std::set<char>>> UsedArguments(const std::u16string& text) {
  std::map<std::size_t, std::set<char>> used;
  std::size_t next = 0;
  const auto digits = [&](std::size_t& at) {
    std::size_t value = 0;
    while (at < text.size() && text[at] >= u'0' && text[at] <= u'9') value = value * 10 + (text[at++] - u'0');
    return value;
  };
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (text[at] != u'%') continue;
    if (++at < text.size() && text[at] == u'%') continue;
    const std::size_t start = at;
    const std::size_t index = digits(at);
    if (at < text.size() && text[at] == u':' && at > start) {
      next = index;
      ++at;
    } else {
      at = start;
    }
    if (at < text.size() && text[at] == u'-') ++at;
    digits(at);
    if (at < text.size() && text[at] == u'.') digits(++at);
    if (at >= text.size()) return std::nullopt;
    switch (text[at]) {
      case u's': used[next++].insert('s'); break;
      case u'd': case u'u': case u'x': used[next++].insert('d'); break;
      default: return std::nullopt;
    }
  }
  return used;
}

std::string Kinds(const std::map<std::size_t, std::set<char>>& used) {
  std::string kinds;
  for (std::size_t index = 0; !used.empty() && index <= used.rbegin()->first; ++index) {
    const auto found = used.find(index);
    kinds += found == used.end() ? '-' : found->second.size() == 1 ? *found->second.begin() : '?';
  }
  return kinds;
}

class SetupModuleTest : public ::testing::TestWithParam<const char*> {
 protected:
  testsupport::TempState state_;
};

TEST_P(SetupModuleTest, EveryCitedNumberHasATextWithItsArguments) {
  const lexmodtest::LoadedModule module(GetParam());
  ASSERT_TRUE(module.IsLoaded()) << module.LoadError();
  for (const ExpectedString& expected : kInstallerStrings) {
    const std::u16string text = module.Wide(expected.id);
    SCOPED_TRACE("string " + std::to_string(expected.number) + ": " + platform::Utf16ToUtf8(text));
    ASSERT_EQ(expected.id, expected.number);
    ASSERT_FALSE(text.empty());
    const auto used = UsedArguments(text);
    ASSERT_TRUE(used.has_value()) << "a placeholder outside the formatter's dialect";
    EXPECT_EQ(Kinds(*used), expected.arguments);
  }
}

TEST_P(SetupModuleTest, HoldsNoNumberTheInstallerDoesNotCite) {
  const lexmodtest::LoadedModule module(GetParam());
  ASSERT_TRUE(module.IsLoaded()) << module.LoadError();
  std::set<std::uint32_t> cited;
  for (const ExpectedString& expected : kInstallerStrings) cited.insert(expected.id);
  std::set<std::uint32_t> held;
  for (std::uint32_t id = 0; id <= 0xFFFF; ++id) {
    if (module.WideEntry()(static_cast<std::uint16_t>(id), nullptr, 0) > 0) held.insert(id);
  }
  EXPECT_EQ(held, cited);
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, SetupModuleTest, ::testing::Values("setup_uk", "setup_dk"));

}  // namespace
