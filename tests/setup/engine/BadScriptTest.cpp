// Scripts no one should write: every loader reads them as the rules say, or rejects them
// with the message the rules give, and nothing crashes.
#include <gtest/gtest.h>

#include <string>

#include "setup/engine/RunState.h"
#include "setup/script/Loadinif.h"
#include "tests/setup/engine/EngineFixture.h"

namespace enginetest {
namespace {

// Each call rewrites the script and builds a fresh engine through MakeEngine, so a reference
// returned by an earlier call should not be read after the next one.
class BadScript : public EngineFixture {
 protected:
  // Runs every loader over the script text; the engine is silent and logs.
  setup::TSetupEngine& LoadEverything(const std::string& script) {
    // The script is written where drive C's media folder lies, and SourcePath names that same
    // folder, so every loader below reads exactly this text.
    state_.WriteNative("drive_c/media/setup.ini", script);
    setup::OpenScript();
    run_.Context().Run.SourcePath = "C:\\media\\";
    setup::TSetupEngine& engine = MakeEngine();
    engine.Silent = true;
    setup::LoadSystemInfo(engine);
    engine.InstallMode = 1;
    // The callback returns 7 for every pair of strings it is given. The IIniFiles and IGroups
    // sub-option commands load only when LoadMainOptions succeeds.
    if (setup::LoadMainOptions(engine, [](const std::string&, const std::string&) { return 7; }))
      setup::LoadSubOptionCommands(engine, "IIniFiles", "IGroups");
    // External programs and workstation lists load whatever the main options gave, so their
    // loaders also meet every damaged script.
    setup::LoadExternalProgs(engine);
    setup::LoadWorkStationLists(engine);
    return engine;
  }
};

// A minimal main option with one selected sub-option, put before the damaged blocks so the option
// loaders have valid input to keep.
const std::string kOption = "[IMainOption1]\r\nCaption=P\r\n[ISubOption1.1]\r\nCaption=S\r\nSelected=1\r\n";

TEST_F(BadScript, TruncatedAndDamagedBlocks) {
  const struct {
    std::string block;
    const char* why;
  } cases[] = {
      {"[WIMG]\r\n", "a picture block without lines"},
      {"[WIMG]\r\n0123456789abcdef0123456789abcdef6\r\n!!!! not base64 ????\r\n", "invalid Base64"},
      {"[WIMG]\r\n0123456789abcdef0123456789abcdef6\r\nAAAAAAAAAAAAAAAA\r\n", "data that does not inflate"},
      {"[Licens Agreement]\r\nline one\r\nline two", "an agreement without its end"},
  };
  // Every case loads from scratch, and none of the damaged picture or agreement blocks may produce
  // a welcome picture.
  for (const auto& c : cases) {
    setup::TSetupEngine& engine = LoadEverything(kOption + c.block);
    EXPECT_EQ(engine.WelcomePicture(), nullptr) << c.why;
  }
  // The agreement without its end is loaded again to check that both of its lines are still kept.
  EXPECT_EQ(LoadEverything(kOption + cases[3].block).LicensAgreement,
            (std::vector<std::string>{"line one", "line two"}));
}

TEST_F(BadScript, BinaryGarbageAndHugeLines) {
  std::string garbage;
  // The 65536 bytes follow a fixed pattern that repeats every 256 bytes: i=0 gives 13, and i=1
  // gives 7932 & 0xFF = 252.
  for (int i = 0; i < 65536; ++i) garbage += static_cast<char>((i * 7919 + 13) & 0xFF);
  LoadEverything(garbage);
  // Garbage alone yields no main option; engine_ is the engine that this last load built.
  EXPECT_EQ(engine_->MainOptionList->Count(), 0u);

  const std::string hugeValue(10 * 1024 * 1024, 'x');
  // A value of 10 MiB (10,485,760 bytes) must be kept whole, and the option written after it must
  // still load.
  setup::TSetupEngine& engine = LoadEverything("[System Info]\r\nName=" + hugeValue + "\r\n" + kOption);
  EXPECT_EQ(engine.SystemName.size(), hugeValue.size());
  EXPECT_EQ(engine.MainOptionList->Count(), 1u);
}

TEST_F(BadScript, UnbalancedQuotesAndOpenTags) {
  setup::TSetupEngine& engine = LoadEverything(
      "[System Info]\r\nInstallRoot=\"Open quote; never closed\r\n"
      "[IMainOption1]\r\nCaption=P\r\n[ISubOption1.1]\r\nCaption=S\r\nSelected=1\r\nPackFile=\"a.zip;b c.zip\r\n"
      "[IIniFiles1.1]\r\nUpdateFirst=0\r\n<IF name,APP.INI,Section,Key=Value\r\n<DEFVAL broken,x.ini,s,k\r\n");
  // An opening quote that is never closed still yields one entry, the text after the quote.
  EXPECT_EQ(run_.Context().Loader.InstallRootList, (std::vector<std::string>{"Open quote; never closed"}));
  const auto* option = engine.MainOptionList->ItemAs<setup::TMainOption>(0);
  // Inside the open quote, the semicolon and the space do not split the PackFile value, so one
  // name results.
  EXPECT_EQ(option->SubOptionAt(0).Packfile, (std::vector<std::string>{"a.zip;b c.zip"}));
}

}  // namespace
}  // namespace enginetest
