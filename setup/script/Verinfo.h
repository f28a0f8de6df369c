#pragma once
// The version information of a program file: its fixed version record and the strings
// of one string table, by default US English with the Windows Latin-1 code page.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/VersionResource.h"

namespace setup {

using Tvs_FixedFileInfo = platform::FixedFileInfo;

class TVersionInfo {
 public:
  // Loads the file's version information when a name is given and the file exists.
  explicit TVersionInfo(const std::string& AFileName = "");

  // Replaces what was loaded by the file's version information; the string table read
  // is then the first entry of its translation table. True when the file has any.
  bool LoadVersionInfo(const std::string& AFileName);

  bool IsVersionInfoFound() const { return fVersionInfoFound; }
  const std::string& LanguageName() const { return fLanguageName; }

  // The entry of that name in the string table LanguageName; "" when absent.
  std::string GetVersionInfoStr(std::string_view AInfoStr) const;
  // The fixed record; none without version information.
  std::optional<Tvs_FixedFileInfo> GetFixedInfo() const;

  std::string FileVersion() const { return GetVersionInfoStr("FileVersion"); }
  std::string FileDescription() const { return GetVersionInfoStr("FileDescription"); }
  std::string CompanyName() const { return GetVersionInfoStr("CompanyName"); }
  std::string InternalName() const { return GetVersionInfoStr("InternalName"); }
  std::string LegalTradeMarks() const { return GetVersionInfoStr("LegalTradeMarks"); }
  std::string OriginalFilename() const { return GetVersionInfoStr("OriginalFilename"); }
  std::string ProductName() const { return GetVersionInfoStr("ProductName"); }
  std::string ProductVersion() const { return GetVersionInfoStr("ProductVersion"); }

  // Major << 16 | minor, and release << 16 | build; 0 without version information.
  std::uint32_t FixedFileVersion() const;
  std::uint32_t FixedFileBuild() const;
  std::uint32_t FixedProductVersion() const;
  std::uint32_t FixedProductBuild() const;

  // "%d.%d" of the high and the low word; with the build word pair appended.
  static std::string FixedVersionToString(std::uint32_t AVersion);
  static std::string FixedVersionAndBuildToString(std::uint32_t AVersion, std::uint32_t ABuild);
  std::string FixedFileVersionStr() const { return FixedVersionToString(FixedFileVersion()); }
  std::string FixedFileVersionBuildStr() const {
    return FixedVersionAndBuildToString(FixedFileVersion(), FixedFileBuild());
  }
  std::string FixedProductVersionStr() const { return FixedVersionToString(FixedProductVersion()); }
  std::string FixedProductVersionBuildStr() const {
    return FixedVersionAndBuildToString(FixedProductVersion(), FixedProductBuild());
  }

 private:
  bool fVersionInfoFound = false;
  std::string fLanguageName = "040904E4";
  // The file's version block, parsed.
  std::optional<platform::VersionResource> fBuffer;
};

}  // namespace setup
