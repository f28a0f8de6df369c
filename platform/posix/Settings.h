#pragma once
// The platform's configuration: the state folder, platform.ini and the environment,
// read once and kept until ReloadConfiguration.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/FileSystem.h"

namespace platform::posix {

struct DriveSetting {
  bool present = false;  // the letter exists (mapped, or declared by a drive type only)
  std::string native;    // normalized native folder; empty: present but not ready
  DriveType type = DriveType::kFixed;
};

struct ShareSetting {
  std::string name;    // "\\server\share" as written in platform.ini
  std::string folded;  // name folded for lookups
  std::string native;  // normalized native folder
};

struct Settings {
  std::string stateFolder;
  std::array<DriveSetting, 26> drives;  // index 0 is A:
  std::vector<ShareSetting> shares;
  std::uint32_t windowsMajor = 10;
  std::uint32_t windowsMinor = 0;
  bool ntFamily = true;
  bool terminalServer = false;
  std::uint32_t ansiCodePage = 1252;
  std::uint32_t spreadsheetVersion = 16;
  std::optional<bool> administrator;  // forced answer; empty: ask the system
  std::optional<bool> powerUser;
  std::string powerUserGroup = "sudo";
  std::string commonPrograms;  // native, empty when not set
  std::string commonDesktop;
  std::string lang;  // $LANG when the settings were read
};

// The settings in force; read on first use.
std::shared_ptr<const Settings> CurrentSettings();

// The drive letter's setting; letter in either case, nullptr when it is not a letter.
const DriveSetting* FindDrive(const Settings& settings, char letter);

}  // namespace platform::posix
