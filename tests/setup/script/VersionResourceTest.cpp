// The platform's reader of version resources: module images of both widths, our own
// ELF programs, and files that are damaged anywhere.
#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "platform/System.h"
#include "platform/VersionResource.h"
#include "tests/setup/script/VersionFiles.h"

namespace versiontest {
namespace {

using platform::ReadVersionResource;
using platform::VersionResource;
using platform::VersionTranslation;

std::string FourParts(std::uint32_t high, std::uint32_t low) {
  char text[48];
  std::snprintf(text, sizeof text, "%u.%u.%u.%u", high >> 16, high & 0xFFFF, low >> 16, low & 0xFFFF);
  return text;
}

class VersionResourceReading : public VersionFiles {
 protected:
  // Reads the prefixes of a file shorter than `limit`: one shorter than `needed` has no
  // version, and from some length on the whole file's result is there, never a part of
  // it or anything read from beyond the end.
  void ExpectPrefixesSafe(const std::string& bytes, std::size_t limit, std::size_t needed,
                          const VersionResource& whole) {
    bool complete = false;
    for (std::size_t length = 0; length < limit; ++length) {
      const auto resource = ReadVersionResource(Place("cut", bytes.substr(0, length)));
      if (length < needed) {
        ASSERT_FALSE(resource) << "prefix of " << length << " bytes";
      }
      if (complete) {
        ASSERT_TRUE(resource) << "a longer prefix lost the version at " << length;
      }
      complete = resource.has_value();
      if (resource) {
        ASSERT_EQ(*resource, whole) << "prefix of " << length << " bytes";
      }
    }
    EXPECT_TRUE(complete);
  }

  // Damages each byte of a file in turn. Nothing is expected of the result but that it
  // comes from the bytes read: the sanitizers of the test build catch any other access.
  void ReadDamagedCopies(const std::string& bytes) {
    for (std::size_t at = 0; at < bytes.size(); ++at) {
      for (const int value : {0xFF, bytes[at] ^ 0x01}) {
        std::string damaged = bytes;
        damaged[at] = static_cast<char>(value);
        ReadVersionResource(Place("damaged", damaged));
      }
    }
  }
};

struct ModuleCase {
  const char* fixture;
  std::uint32_t fileVersionMS, fileVersionLS, productVersionMS, productVersionLS;
  std::vector<VersionTranslation> translations;
  std::vector<std::string> tableNames;
};

TEST_F(VersionResourceReading, ModuleImagesOfBothWidths) {
  const ModuleCase cases[] = {
      {"version-us.dll", 0x50001, 0x70003, 0x50002, 0x9, {{0x409, 1252}}, {"040904E4"}},
      {"version-danish-pe32.dll", 0x70002, 0x10000, 0x70002, 0, {{0x406, 1252}}, {"040604E4"}},
      {"version-two-languages.dll", 0x30000, 0, 0x30000, 0, {{0x406, 1200}, {0x409, 1200}},
       {"040904B0", "040604B0"}},
  };
  for (const ModuleCase& c : cases) {
    SCOPED_TRACE(c.fixture);
    const auto resource = ReadVersionResource(PlaceFixture(c.fixture));
    ASSERT_TRUE(resource);
    ASSERT_TRUE(resource->fixed);
    EXPECT_EQ(resource->fixed->signature, platform::kFixedFileInfoSignature);
    EXPECT_EQ(resource->fixed->fileVersionMS, c.fileVersionMS);
    EXPECT_EQ(resource->fixed->fileVersionLS, c.fileVersionLS);
    EXPECT_EQ(resource->fixed->productVersionMS, c.productVersionMS);
    EXPECT_EQ(resource->fixed->productVersionLS, c.productVersionLS);
    EXPECT_EQ(resource->translations, c.translations);
    std::vector<std::string> names;
    for (const auto& table : resource->stringTables) names.push_back(table.name);
    EXPECT_EQ(names, c.tableNames);
  }
}

TEST_F(VersionResourceReading, StringsInFileOrderAsUtf8) {
  const auto resource = ReadVersionResource(PlaceFixture("version-danish-pe32.dll"));
  ASSERT_TRUE(resource);
  ASSERT_EQ(resource->stringTables.size(), 1u);
  const std::vector<platform::VersionString> expected = {
      {"CompanyName", "\u00C6bleg\u00E5rden \u00D8\u00C5"},
      {"FileDescription", "Sprogmodul"},
      {"FileVersion", "7.2.1"},
  };
  EXPECT_EQ(resource->stringTables[0].strings, expected);
}

TEST_F(VersionResourceReading, FilesWithoutVersionInformation) {
  EXPECT_FALSE(ReadVersionResource(PlaceFixture("no-version.dll")));
  EXPECT_FALSE(ReadVersionResource(Place("empty.dll", "")));
  EXPECT_FALSE(ReadVersionResource(Place("text.dll", "MZ is not enough to make a module image\r\n")));
  EXPECT_FALSE(ReadVersionResource("C:\\files\\missing.dll"));
  EXPECT_FALSE(ReadVersionResource("C:\\files"));
  EXPECT_FALSE(ReadVersionResource("Q:\\unmapped\\drive.dll"));
}

TEST_F(VersionResourceReading, TruncatedModuleImagesHaveNoVersion) {
  for (const char* fixture : {"version-us.dll", "version-danish-pe32.dll", "version-two-languages.dll"}) {
    SCOPED_TRACE(fixture);
    const std::string bytes = FixtureBytes(fixture);
    const auto whole = ReadVersionResource(PlaceFixture(fixture));
    ASSERT_TRUE(whole);
    // The resource section starts after the headers' 512 bytes.
    ExpectPrefixesSafe(bytes, bytes.size() + 1, 513, *whole);
  }
}

TEST_F(VersionResourceReading, DamagedModuleImagesAreSafe) {
  for (const char* fixture : {"version-us.dll", "version-danish-pe32.dll", "version-two-languages.dll"}) {
    SCOPED_TRACE(fixture);
    ReadDamagedCopies(FixtureBytes(fixture));
  }
}

TEST_F(VersionResourceReading, VersionNoteOfAnElf32Program) {
  const auto resource = ReadVersionResource(PlaceFixture("elf32-note"));
  ASSERT_TRUE(resource);
  ASSERT_TRUE(resource->fixed);
  EXPECT_EQ(FourParts(resource->fixed->fileVersionMS, resource->fixed->fileVersionLS), "1.2.3.4");
  EXPECT_EQ(FourParts(resource->fixed->productVersionMS, resource->fixed->productVersionLS), "1.2.0.0");
  EXPECT_TRUE(resource->translations.empty());
  EXPECT_TRUE(resource->stringTables.empty());
}

TEST_F(VersionResourceReading, ElfProgramWithoutNoteHasNoVersion) {
  // This test program is linked without the note.
  EXPECT_FALSE(ReadVersionResource(platform::GetModuleFileName()));
}

TEST_F(VersionResourceReading, TruncatedAndDamagedElfProgramsAreSafe) {
  const std::string elf32 = FixtureBytes("elf32-note");
  const auto whole32 = ReadVersionResource(PlaceFixture("elf32-note"));
  ASSERT_TRUE(whole32);
  // Its note ends at byte 0x98.
  ExpectPrefixesSafe(elf32, elf32.size() + 1, 0x98, *whole32);
  ReadDamagedCopies(elf32);

  // The setup program's note lies within its first pages, with the program headers.
  const std::string start = SetupProgramStart(2048);
  const auto whole = ReadVersionResource(SetupProgram());
  ASSERT_TRUE(whole);
  ExpectPrefixesSafe(start, start.size(), 64, *whole);
  ReadDamagedCopies(start.substr(0, 1024));
}

TEST(VersionNote, MadeFromTheProductVersion) {
  constexpr platform::VersionNote note = platform::MakeVersionNote("16.2.65535.7");
  EXPECT_EQ(note.nameSize, 8u);
  EXPECT_EQ(note.descriptionSize, 16u);
  EXPECT_EQ(note.type, platform::kVersionNoteType);
  EXPECT_STREQ(note.owner, "Norvane");
  EXPECT_EQ(note.fileVersionMS, 0x100002u);
  EXPECT_EQ(note.fileVersionLS, 0xFFFF0007u);
  EXPECT_EQ(note.productVersionMS, note.fileVersionMS);
  EXPECT_EQ(note.productVersionLS, note.fileVersionLS);
}

}  // namespace
}  // namespace versiontest
