#pragma once
// Numbers of the installer's language strings (modules setup_uk and setup_dk), named
// by role. Where a string is formatted, the comment above it gives its arguments in
// order; the texts use the formatter's dialect (%s, %d, ...; "&&" starts a new line in
// a message).
//
// This file is also the include list of the installer's resource scripts (setup_*.rc
// and the translators' setup*.rc): the `Language` unit gives each identifier the number
// on its line. Keep each identifier on a line of its own: the identifier, an equals sign, the
// number and a comma, nothing else. Every identifier here needs a text in every script.
#include <cstdint>

namespace setupstrings {

enum Id : std::uint16_t {
  IDS_OUT_OF_MEMORY = 1,
  // (text): SystemTitle
  IDS_WELCOME_TITLE = 2,
  IDS_INSTALL_OR_UPDATE_TEXT = 3,
  IDS_INSTALL_TEXT = 4,
  IDS_INSTALL_CHOICE = 5,
  IDS_UPDATE_CHOICE = 6,
  IDS_BTN_NEXT = 7,
  IDS_BTN_BACK = 8,
  IDS_BTN_OK = 9,
  IDS_BTN_CANCEL = 10,
  IDS_BTN_CHANGE_OPTION = 11,
  IDS_BTN_EXIT = 12,
  IDS_BTN_YES = 13,
  IDS_BTN_NO = 14,
  IDS_BTN_BROWSE = 15,
  IDS_BTN_DEFAULT = 16,
  IDS_BTN_CUSTOM = 17,
  IDS_BTN_SELECT_ALL = 20,
  IDS_BTN_CLEAR_ALL = 21,
  IDS_BROWSE_WINDOW_TITLE = 23,
  IDS_DEFAULT_LABEL = 26,
  IDS_CUSTOM_LABEL = 27,
  IDS_FINISH_INSTALLED = 29,
  IDS_CONFIRM_TITLE = 30,
  IDS_INSTALL_SIZE_LABEL = 35,
  IDS_FREE_SPACE_LABEL = 36,
  // (integer, integer): selected sub-options, sub-options
  IDS_SELECTED_COUNT = 37,
  IDS_CAPTION_SUBOPTIONS = 38,
  IDS_SUBOPTIONS_INSTALL_LABEL = 39,
  IDS_INSTALL_FOLDER_BOX = 42,
  IDS_BTN_CHANGE_FOLDER = 43,
  // (text): setup script path
  IDS_READING_SCRIPT = 45,
  // (text): script file (also a registry path of an INI/registry command)
  IDS_MISSING_SCRIPT = 46,
  // (text, text): section name, script file
  IDS_MISSING_FIRST_OPTION = 47,
  // (text): target folder in upper case
  IDS_FOLDER_EXISTS_QUESTION = 50,
  // (text): folder
  IDS_CANNOT_CREATE_INSTALL_FOLDER = 51,
  // (text): SystemName
  IDS_WHERE_TO_INSTALL = 52,
  // (text): SystemName
  IDS_WHERE_TO_UPDATE = 53,
  // (text): folder
  IDS_CANNOT_ENTER_FOLDER = 55,
  // (text): folder
  IDS_CANNOT_CREATE_FOLDER = 56,
  // (text): INI file, or the registry path of a command
  IDS_INI_COMMAND_FAILED = 57,
  // (text): SystemName
  IDS_ABORT_SETUP_QUESTION = 60,
  IDS_INSTALLING_FILES = 61,
  IDS_FROM_LABEL = 62,
  IDS_TO_LABEL = 63,
  // (integer, text): disk number, SourcePath
  IDS_INSERT_DISK = 64,
  // (text): SystemName
  IDS_SETUP_CAPTION = 65,
  // (text): script file
  IDS_SCRIPT_NOT_FOUND = 66,
  // (integer, text): error number (-1), file
  IDS_START_COPY_FAILED = 67,
  // (text): entered mask
  IDS_INVALID_FILE_MASK = 68,
  // (text): archive
  IDS_ARCHIVE_UNREADABLE = 72,
  // (text): sub-option caption
  IDS_CONFIRM_SUBOPTION = 85,
  // (integer, text, integer): free Kb, drive, needed Kb
  IDS_NOT_ENOUGH_SPACE = 86,
  IDS_SPACE_ERROR_HEADER = 87,
  // (text): entry
  IDS_SCAN_ERROR = 89,
  // (text): InstallPath
  IDS_INSTALL_FOLDER_UNUSABLE = 90,
  // (text, text): SystemName, InstallPath
  IDS_SYSTEM_NOT_FOUND = 91,
  IDS_BTN_STOP = 92,
  // (text): what is searched
  IDS_SEARCHING_FOR = 93,
  // (text): folder found
  IDS_USE_FOUND_FOLDER_QUESTION = 94,
  IDS_FILE_MASK_HINT = 96,
  IDS_SUBOPTIONS_UPDATE_LABEL = 97,
  IDS_OPTIONS_INSTALL_LABEL = 98,
  IDS_OPTIONS_UPDATE_LABEL = 100,
  IDS_UPDATE_FOLDER_BOX = 101,
  // (text, integer, integer): drive followed by CR, free Kb, needed Kb
  IDS_SPACE_ERROR_LINE = 103,
  IDS_FINISH_UPDATED = 104,
  IDS_BROWSE_TITLE = 105,
  // (text, text): argument, program file name
  IDS_UNKNOWN_SWITCH = 107,
  IDS_UPDATE_TEXT = 108,
  IDS_CAPTION_ERROR = 109,
  IDS_BTN_MSG_YES = 111,
  IDS_BTN_MSG_NO = 112,
  // (text): SystemName
  IDS_CAPTION_SYSTEM_FOUND = 114,
  IDS_CAPTION_ATTENTION = 115,
  IDS_CAPTION_INFORMATION = 118,
  IDS_BTN_ABORT_SETUP = 120,
  IDS_BTN_RETRY = 121,
  // (text): file
  IDS_CANNOT_SET_FILE_ATTRIBUTES = 122,
  // (text): folder
  IDS_CANNOT_SET_FOLDER_ATTRIBUTES = 124,
  // (text): SystemName
  IDS_CREATE_SHORTCUTS_QUESTION = 126,
  IDS_CAPTION_ADDITIONAL_PROGRAM = 127,
  // (text): SystemName
  IDS_PROGRAM_NEEDED = 128,
  IDS_INSTALL_PROGRAM_QUESTION = 129,
  // (text): file found
  IDS_USE_FOUND_FILE_QUESTION = 130,
  // (text): what is searched
  IDS_CAPTION_SEARCHING_FOR = 131,
  IDS_BTN_RETRY_FILE = 132,
  IDS_BTN_ABORT = 133,
  IDS_CAPTION_INSERT_DISK = 135,
  IDS_BTN_MSG_OK = 136,
  IDS_CAPTION_SETUP_ERROR = 138,
  IDS_RUNNING_PROGRAM = 139,
  IDS_WAIT_FOR_PROGRAM = 140,
  // (text, text): disk name, drive
  IDS_DRIVE_NOT_READY = 141,
  // (text): program path
  IDS_PROGRAM_NOT_FOUND = 142,
  // (text, text): installation folder, error text of the version test
  IDS_VERSION_TEST_FAILED = 143,
  IDS_APP_RUNNING = 145,
  IDS_APP_RUNNING_CLEANUP = 146,
  IDS_INSERT_DISK_OF = 148,
  IDS_INSERT_DISK_IN = 149,
  IDS_CLEANUP_BANNER = 152,
  // (integer, text): copy result, target
  IDS_COPY_FAILED = 153,
  IDS_UNKNOWN = 154,
  IDS_CLEANUP_INTRO = 155,
  // (text): SystemName
  IDS_STOP_CLEANUP_QUESTION = 156,
  // (text): file
  IDS_CANNOT_DELETE_OLD_FILE = 157,
  IDS_REMOVING = 159,
  IDS_FINISH_REMOVED = 160,
  // (text, text): SystemName, clean-up record
  IDS_CLEANUP_RECORD_UNREADABLE = 161,
  // (text): SystemVer
  IDS_VERSION_LINE = 162,
  // (text): SystemName
  IDS_CAPTION_CLEANUP = 163,
  IDS_BTN_MSG_CANCEL = 164,
  // (text): file
  IDS_CANNOT_DELETE_FILE = 166,
  // (text): folder
  IDS_CANNOT_REMOVE_FOLDER = 167,
  IDS_CLEANUP_ERRORS_HEADER = 168,
  // (text): SystemTitle
  IDS_WORKSTATION_SETUP_TEXT = 169,
  // (text): SystemName
  IDS_WHERE_TO_WORKSTATION = 171,
  IDS_FINISH_WORKSTATION = 172,
  IDS_FINISH_COMPLETED = 173,
  IDS_FILES_TO_INSTALL_BOX = 175,
  IDS_FILES_TO_UPDATE_BOX = 176,
  // (text, text): disk name, SourcePath
  IDS_INSERT_DISK_NAMED = 177,
  // (text): program description
  IDS_CAPTION_DISK_FOR = 178,
  // (text, text, text): file, disk name, source folder
  IDS_DISK_FILE_MISSING = 179,
  // (text): program description
  IDS_RETRY_DISK_QUESTION = 180,
  IDS_CAPTION_WARNING = 181,
  // (text): disk name
  IDS_COPYING_DISK = 183,
  // (integer, text): copy result, target
  IDS_NETWORK_COPY_FAILED = 184,
  IDS_BTN_CONTINUE = 185,
  // (integer, text, text, text): error number (-1), path, title, detail
  IDS_UNPACK_DETAIL = 186,
  IDS_SHORTCUTS = 188,
  IDS_SHORTCUT_FOLDERS = 189,
  IDS_CLEANUP_WORKSTATION_INTRO = 190,
  // (text): SystemName
  IDS_REGISTERING_UNINSTALL = 192,
  IDS_CLEANUP_FOLDERS_LABEL = 194,
  IDS_LICENCE_LABEL = 199,
  IDS_LICENCE_QUESTION = 200,
  // (text): clean-up record
  IDS_CLEANUP_RECORD_WRITE_FAILED = 201,
  // (text): SystemTitle
  IDS_WORKSTATION_UPDATE_TEXT = 202,
  // (text): SystemName
  IDS_WHERE_TO_WORKSTATION_UPDATE = 203,
  // (text): information file
  IDS_INFO_FILE_UNREADABLE = 205,
  IDS_ADMIN_RIGHTS_REQUIRED = 208,
  IDS_POWER_USER_RIGHTS_REQUIRED = 209,
  IDS_RIGHTS_MISSING = 210,
  IDS_RIGHTS_MISSING_FOOTER = 211,
  // (text): option caption or program description
  IDS_NEEDS_ADMIN_RIGHTS = 212,
  // (text): option caption or program description
  IDS_NEEDS_POWER_USER_RIGHTS = 213,
  IDS_OPTION_RIGHTS_HEADER = 214,
  IDS_PROGRAM_RIGHTS_HEADER = 215,
  IDS_BTN_IGNORE_ALL = 216,
  // (text, text): attribute names, file
  IDS_CANNOT_SET_ATTRIBUTES = 217,
  IDS_ATTR_READ_ONLY = 218,
  IDS_ATTR_HIDDEN = 219,
  IDS_ATTR_SYSTEM = 220,
  IDS_ATTR_VOLUME = 221,
  IDS_ATTR_FOLDER = 222,
  IDS_ATTR_ARCHIVE = 223,
  // (text): SystemName
  IDS_RESTART_QUESTION = 224,
  // (text): registry path
  IDS_REGISTRY_DELETE_FAILED = 225,
  // (text): SystemName
  IDS_LOGOFF_QUESTION = 226,
  // (text, text): file, target folder
  IDS_COMMON_FILE_NOT_COPIED = 227,
  IDS_BTN_SAVE = 228,
  IDS_CAPTION_ERROR_LOG = 229,
  IDS_LOG_FILE_FILTER = 230,
  IDS_CAPTION_SHORTCUT = 231,
  IDS_SHORTCUT_NAME_LABEL = 232,
  IDS_SHORTCUT_FOLDER_LABEL = 233,
  IDS_SHORTCUT_START_MENU = 234,
  IDS_SHORTCUT_DESKTOP = 235,
  IDS_SHORTCUT_FILE_SYSTEM = 236,
  IDS_BTN_RESET = 237,
  // (text): application title
  IDS_NAMED_APP_RUNNING = 238,
  // (text): application title
  IDS_NAMED_APP_RUNNING_CLEANUP = 239,
  // (text): file
  IDS_DELETE_FILE_QUESTION = 240,
  // (text): the switch as typed
  IDS_SWITCH_FOLDER_MISSING = 241,
  // (text): the switch as typed
  IDS_SWITCH_QUOTE_NOT_CLOSED = 242,
  // (text, text, text): source, target, the system's reason
  IDS_WORKSTATION_COPY_FAILED = 243,
  // (text, text, text): the entry, its section, the workstation folder
  IDS_WORKSTATION_ENTRY_OUTSIDE = 244,
  // (text, text): the command, the server folder
  IDS_WORKSTATION_COMMAND_CHANGES_SERVER = 245,
  // (text): the workstation file
  IDS_NOT_A_WORKSTATION_FILE = 246,
  // (integer, text): the record's number, its link name
  IDS_WORKSTATION_SHORTCUT_OUTSIDE = 247,
};

}  // namespace setupstrings
