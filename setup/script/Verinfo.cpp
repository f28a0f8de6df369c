/*
 * Loads a program file's version resource through the platform layer and answers lookups on it.
 * LoadVersionInfo keeps the parsed block in fBuffer and takes the string table name from the first
 * translation entry, or from the default when there is none. GetVersionInfoStr searches only that
 * table. The Fixed accessors read the fixed record through GetFixedInfo and give 0 when nothing
 * was loaded.
 */
#include "setup/script/Verinfo.h"

#include <cstdio>

#include "core/Text.h"
#include "platform/FileSystem.h"

namespace setup {

namespace {

constexpr const char* kDefaultLanguageName = "040904E4";

// Language identifier and code page, four upper-case hexadecimal digits each.
std::string TranslationName(const platform::VersionTranslation& translation) {
  // Eight hexadecimal digits plus the terminating null; language 0x0407 with code page 0x04B0
  // gives "040704B0".
  char name[9];
  std::snprintf(name, sizeof name, "%04X%04X", static_cast<unsigned>(translation.language),
                static_cast<unsigned>(translation.codePage));
  return name;
}

}  // namespace

TVersionInfo::TVersionInfo(const std::string& AFileName) {
  if (!AFileName.empty() && platform::FileExists(AFileName)) LoadVersionInfo(AFileName);
}

bool TVersionInfo::LoadVersionInfo(const std::string& AFileName) {
  fBuffer = platform::ReadVersionResource(AFileName);
  // Set on every load, so loading a file without a resource clears the result of an earlier load.
  fVersionInfoFound = fBuffer.has_value();
  // Reset before the translation check, so a file without translations never keeps the table name
  // of an earlier file.
  fLanguageName = kDefaultLanguageName;
  if (fBuffer && !fBuffer->translations.empty()) fLanguageName = TranslationName(fBuffer->translations.front());
  return fVersionInfoFound;
}

std::string TVersionInfo::GetVersionInfoStr(std::string_view AInfoStr) const {
  if (!fBuffer) return "";
  // Names of tables and entries compare without regard to case, as the system's lookup does.
  for (const auto& table : fBuffer->stringTables) {
    if (!core::EqualsNoCase(table.name, fLanguageName)) continue;
    for (const auto& entry : table.strings)
      if (core::EqualsNoCase(entry.name, AInfoStr)) return entry.value;
    // Only the first table of that name is searched; if that table lacks the entry, the search
    // ends with "".
    return "";
  }
  return "";
}

std::optional<Tvs_FixedFileInfo> TVersionInfo::GetFixedInfo() const {
  if (!fBuffer) return std::nullopt;
  return fBuffer->fixed;
}

std::uint32_t TVersionInfo::FixedFileVersion() const {
  const auto fixed = GetFixedInfo();
  return fixed ? fixed->fileVersionMS : 0;
}

std::uint32_t TVersionInfo::FixedFileBuild() const {
  const auto fixed = GetFixedInfo();
  return fixed ? fixed->fileVersionLS : 0;
}

std::uint32_t TVersionInfo::FixedProductVersion() const {
  const auto fixed = GetFixedInfo();
  return fixed ? fixed->productVersionMS : 0;
}

std::uint32_t TVersionInfo::FixedProductBuild() const {
  const auto fixed = GetFixedInfo();
  return fixed ? fixed->productVersionLS : 0;
}

std::string TVersionInfo::FixedVersionToString(std::uint32_t AVersion) {
  // The high word comes first: 0x00050002 gives "5.2".
  return std::to_string(AVersion >> 16) + "." + std::to_string(AVersion & 0xFFFF);
}

std::string TVersionInfo::FixedVersionAndBuildToString(std::uint32_t AVersion, std::uint32_t ABuild) {
  return FixedVersionToString(AVersion) + "." + FixedVersionToString(ABuild);
}

}  // namespace setup
