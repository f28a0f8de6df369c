// The checker's catalogue of sections and keys against the loaders themselves: every key
// a loader reads from a section is one the catalogue knows for that section, so the two
// cannot drift apart.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/MemIniFile.h"
#include "core/Text.h"
#include "setup/check/ScriptCatalogue.h"
#include "setup/engine/setupengine.h"
#include "setup/install/Updgrp.h"
#include "setup/script/Runextf.h"
#include "setup/script/options.h"
#include "tests/setup/options/OptionsFixture.h"

namespace {

using namespace setup;

// The script, noting every key read from it.
class RecordingIni final : public core::IniFile {
 public:
  // The file name given to the base is never opened, since Load does nothing; the text is parsed
  // once into the in-memory script, and every read is answered from it.
  explicit RecordingIni(const std::string& text) : core::IniFile("C:\\setup.ini") { script_.LoadFromBytes(text); }

  // One pair per read, in the order the reads happen, with repeats kept. It is mutable because
  // every read method is const.
  mutable std::vector<std::pair<std::string, std::string>> read;  // section, key

  core::IoResult Load() override { return {}; }
  std::string ToBytes() const override { return script_.ToBytes(); }
  // The key is noted before the lookup, so a key the script lacks is still recorded while the
  // default is returned. This is how the test catches keys a loader asks for that the sample
  // script never sets.
  std::string ReadString(std::string_view section, std::string_view key, std::string_view def) const override {
    Note(section, key);
    return script_.ReadString(section, key, def);
  }
  // Section and key listings are not noted; only reads that name a single key are checked against
  // the catalogue.
  bool SectionExists(std::string_view section) const override { return script_.SectionExists(section); }
  bool ValueExists(std::string_view section, std::string_view key) const override {
    Note(section, key);
    return script_.ValueExists(section, key);
  }
  std::vector<std::string> KeyNames(std::string_view section) const override { return script_.KeyNames(section); }
  std::vector<std::string> SectionNames() const override { return script_.SectionNames(); }
  std::vector<std::string> SectionValues(std::string_view section) const override {
    return script_.SectionValues(section);
  }
  // Writes and deletions are dropped with an empty result, so the script a loader sees never
  // changes during a test.
  core::IoResult WriteString(std::string_view, std::string_view, std::string_view) override { return {}; }
  core::IoResult DeleteKey(std::string_view, std::string_view) override { return {}; }
  core::IoResult EraseSection(std::string_view) override { return {}; }

 private:
  void Note(std::string_view section, std::string_view key) const {
    read.emplace_back(section, key);
  }
  core::MemIniFile script_;
};

class ScriptCatalogueTest : public optionstest::OptionsFixture {
 protected:
  // Every key the loader read is known for its section; the language's own keys are the
  // localised reads of known ones.
  void ExpectKnown(const std::string& text, const std::function<void(const core::IniFile&)>& load) {
    // The const object is still recorded in, because the read list is mutable and the loader only
    // ever gets a const reference.
    const RecordingIni ini(text);
    load(ini);
    // Guards against a loader that read nothing, which would let the loop below pass without
    // checking anything.
    ASSERT_FALSE(ini.read.empty());
    for (const auto& [section, key] : ini.read) {
      const check::TSectionKind* kind = check::FindSectionKind(section);
      ASSERT_NE(kind, nullptr) << section;
      // A key passes either as a key of its own section kind or when LocalisedBase finds a base
      // key for it, the case of language-specific forms of a known key.
      const bool known = check::IsKnownKey(*kind, key) || check::LocalisedBase(*kind, key).has_value();
      EXPECT_TRUE(known) << "[" << section << "] " << key;
    }
  }
};

TEST_F(ScriptCatalogueTest, KnowsEveryKeyTheOptionLoadersRead) {
  const std::string script =
      "[IMainOption1]\nCaption=Main\n[ISubOption1.1]\nCaption=Sub\nSelected=1\nFileAttr1=0,+1,a.ini\n"
      "FileAttr2=1,-1,a.ini\n[UMainOption1]\nCaption=Main\n[USubOption1.1]\nCaption=Sub\n"
      "[IStartInfo]\ninfo0=Hello\n[UFinalInfo2]\ninfofile=x.txt\n";
  // Each size query answers 0, so the sub-option loader never has to look at an archive on disk.
  const auto noSize = [](const std::string&, const std::string&) { return 0; };
  ExpectKnown(script, [&](const core::IniFile& ini) {
    TMainOption main;
    // The same loader is run on an I-prefixed and a U-prefixed section, so the reads of both
    // section kinds are checked.
    main.LoadFromIniFile(&ini, "IMainOption1");
    main.LoadFromIniFile(&ini, "UMainOption1");
    TSubOption sub;
    sub.LoadFromIniFile(&ini, "ISubOption1.1", true, 1, noSize);
    sub.LoadFromIniFile(&ini, "USubOption1.1", true, 2, noSize);
    TStartInfo start;
    start.LoadFromIniFile(&ini, "IStartInfo");
    TFinalInfo final;
    final.LoadFromIniFile(&ini, "UFinalInfo2");
  });
}

TEST_F(ScriptCatalogueTest, KnowsEveryKeyTheExternalAndGroupLoadersRead) {
  const std::string script =
      "[IExternal1]\nDescribe=Viewer\nProgName=view.exe\nNetCopy=1\n"
      "[IGroups1.1]\nGroupName1=Demo\nFileName1=demo.exe\n[UWorkStationGroups2.3]\nGroupName2=Demo\n";
  // The external-program loader takes an engine, which is built on the fixture's run context.
  TSetupEngine engine{run_.Context()};
  ExpectKnown(script, [&](const core::IniFile& ini) {
    TExternalProg program;
    program.LoadFromIniFile(engine, &ini, "IExternal1");
    TGroupCmdRec group;
    group.LoadFromIniFile(&ini, "IGroups1.1", 1);
    group.LoadFromIniFile(&ini, "UWorkStationGroups2.3", 2);
  });
}

// Lookups ignore letter case, as the all-lowercase section name shows. NearestKey gives nothing
// when no catalogue key is close ("Colour"). FindSectionKind rejects a zero-padded number and a
// sub-option that lacks its second number.
TEST(ScriptCatalogue, SuggestsTheNearestKnownName) {
  const check::TSectionKind* sub = check::FindSectionKind("isuboption2.10");
  ASSERT_NE(sub, nullptr);
  EXPECT_EQ(check::NearestKey(*sub, "Packfiles"), "PackFile");
  EXPECT_EQ(check::NearestKey(*sub, "FilAttr3"), "FileAttr3");
  EXPECT_EQ(check::NearestKey(*sub, "Colour"), std::nullopt);
  EXPECT_EQ(check::NearestSection("ISubOptoin1.2"), "ISubOption1.2");
  EXPECT_EQ(check::FindSectionKind("IMainOption01"), nullptr);
  EXPECT_EQ(check::FindSectionKind("ISubOption1"), nullptr);
}

}  // namespace
