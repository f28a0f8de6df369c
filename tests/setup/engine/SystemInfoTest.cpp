// Reading the script's system information, its language and its embedded blocks.
#include <gtest/gtest.h>
#include <zlib.h>

#include <string>

#include "core/Base64.h"
#include "core/Md5.h"
#include "platform/Encoding.h"
#include "setup/engine/RunState.h"
#include "setup/script/EmbeddedBlocks.h"
#include "setup/services/UserRights.h"
#include "tests/setup/engine/EngineFixture.h"

namespace enginetest {
namespace {


class SystemInfo : public EngineFixture {
 protected:
  setup::TSetupEngine& Load(const std::string& script) {
    state_.WriteNative("drive_c/media/setup.ini", script);
    setup::OpenScript();
    setup::TSetupEngine& engine = MakeEngine();
    engine.Silent = true;
    setup::LoadSystemInfo(engine);
    return engine;
  }
};

TEST_F(SystemInfo, DefaultsOfAnEmptySection) {
  setup::TSetupEngine& engine = Load("[System Info]\r\n");
  EXPECT_EQ(engine.SystemVer, "x.xx");
  EXPECT_EQ(engine.SystemName, "SystemName");
  EXPECT_EQ(engine.SystemTitle, "SystemName");
  EXPECT_NE(engine.WelcomeTitle.find("SystemName"), std::string::npos);
  EXPECT_NE(engine.SetupCaption.find("SystemName"), std::string::npos);
  EXPECT_TRUE(engine.SaveCleanUpInfo);
  EXPECT_TRUE(engine.SaveCleanUpProgInfo);
  EXPECT_TRUE(engine.CopySetupExeFile);
  EXPECT_EQ(run_.Context().Loader.InstallRootIndex, -1);
  EXPECT_EQ(run_.Context().Loader.SystemDirIndex, -1);
  EXPECT_EQ(engine.LicensAgreementSize, -1);
  EXPECT_FALSE(engine.LicensAgreementTest);
  EXPECT_EQ(engine.InstallMode, 2);  // preset until the install/update step chooses
  EXPECT_GT(engine.FreeDiskSpace, 0);
}

TEST_F(SystemInfo, KeysLanguageOverridesListsAndNumbers) {
  setup::TSetupEngine& engine = Load(
      "[System Info]\r\nName=Norvane\r\nuk_Name=Norvane UK\r\nTitle=Norvane 2024\r\nVersion=16.0\r\n"
      "InstallRoot=Norvane \"Old Norvane\"\r\nSystemDir=Sys\r\nInstallDrive=D:\\\r\nWorkStationRoot=\"WS Root\"\r\n"
      "SaveCleanUp=true\r\nCopySetup=0\r\nEncodeSysDir=2\r\nIUserRights=poweruser\r\nUUserRights=Administrator\r\n"
      "aftmode=1\r\nInstallmode=-1\r\n[Media]\r\nblocks=12\r\n"
      "[UnInstall]\r\nKey=NorvaneKey\r\nDisplayName=Norvane\r\nPublisher=Firm\r\nUninstallString=C:\\x\\setup /UNINSTALL\r\n");
  EXPECT_EQ(engine.SystemName, "Norvane UK");
  EXPECT_EQ(engine.SystemTitle, "Norvane 2024");
  EXPECT_EQ(engine.SystemVer, "16.0");
  EXPECT_EQ(run_.Context().Loader.InstallRootList, (std::vector<std::string>{"Norvane", "Old Norvane"}));
  EXPECT_EQ(run_.Context().Loader.InstallRootIndex, 0);
  EXPECT_EQ(run_.Context().Loader.SystemDirIndex, 0);
  EXPECT_EQ(run_.Context().Loader.WorkStationFolder, "WS Root");
  EXPECT_EQ(run_.Context().Run.InstallPath, "D:\\");
  EXPECT_TRUE(engine.SaveCleanUpInfo);  // "true" is no number: the default
  EXPECT_FALSE(engine.CopySetupExeFile);
  EXPECT_TRUE(engine.EncodeSysDir);
  EXPECT_EQ(run_.Context().Loader.InstallUserRights, setup::kAdministratorRights);  // no power users since Vista
  EXPECT_EQ(run_.Context().Loader.UpdateUserRights, setup::kAdministratorRights);
  EXPECT_TRUE(engine.LicensAgreementTest);
  EXPECT_EQ(engine.LicensAgreementSize, 12);
  EXPECT_EQ(engine.Instmode, 1);
  EXPECT_EQ(engine.UninstallInfo.Key, "NorvaneKey");
  EXPECT_EQ(engine.UninstallInfo.UninstallString, "C:\\x\\setup /UNINSTALL");
}

TEST_F(SystemInfo, ValuesExpandTheirMacros) {
  setup::TSetupEngine& engine = Load(
      "[System Info]\r\nName=Demo in %PROGRAMFILES%\r\nFlash=%WINDIR%\r\nInstallDrive=%PROGRAMFILES%\r\n"
      "[UnInstall]\r\nDisplayName=%WINSYSTEMDIR%\r\n");
  EXPECT_EQ(engine.SystemName, "Demo in C:\\Program Files");
  EXPECT_EQ(engine.SystemTitle, "Demo in C:\\Program Files");
  EXPECT_EQ(engine.FlashStr, "C:\\windows");
  EXPECT_EQ(run_.Context().Run.InstallPath, "C:\\Program Files");
  EXPECT_EQ(engine.UninstallInfo.DisplayName, "C:\\windows\\system32");
}

TEST_F(SystemInfo, CommandLineSettingsWin) {
  run_.Context().Run.InstallPath = "E:\\Given";
  state_.WriteNative("drive_c/media/setup.ini", "[System Info]\r\nInstallDrive=D:\\\r\nInstallmode=2\r\n");
  setup::OpenScript();
  setup::TSetupEngine& engine = MakeEngine();
  engine.Silent = true;
  engine.Instmode = 1;
  setup::LoadSystemInfo(engine);
  EXPECT_EQ(run_.Context().Run.InstallPath, "E:\\Given");
  EXPECT_EQ(engine.Instmode, 1);
}

TEST_F(SystemInfo, MissingScriptIsReportedAndNothingRead) {
  run_.Context().Run.ScriptFile = "C:\\media\\missing.ini";
  setup::TSetupEngine& engine = MakeEngine();
  engine.Silent = true;
  setup::LoadSystemInfo(engine);
  EXPECT_EQ(engine.SystemName, "");
  ASSERT_EQ(LogLines().size(), 1u);
  EXPECT_NE(LogLines()[0].find("C:\\media\\missing.ini"), std::string::npos);
}

TEST_F(SystemInfo, LicenceBlockLinesAsWritten) {
  setup::TSetupEngine& engine = Load(
      "[System Info]\r\nName=x\r\n[licens agreement]\r\nold text\r\n[End Licens Agreement]\r\n"
      "[Licens Agreement]\r\n  First line\r\n\r\nThird line with \xE6\r\n[END LICENS AGREEMENT]\r\nafter\r\n");
  EXPECT_EQ(engine.LicensAgreement, (std::vector<std::string>{"  First line", "", "Third line with \xC3\xA6"}));
  setup::TSetupEngine& open = Load("[Licens Agreement]\r\nruns to the end\r\nof the file");
  EXPECT_EQ(open.LicensAgreement, (std::vector<std::string>{"runs to the end", "of the file"}));
}

// A picture block: the check value and kind, then the Base64 text of the zlib stream
// in lines of 60 characters.
std::string PictureBlock(const std::string& picture, char kind, bool breakCheck = false) {
  uLongf size = compressBound(picture.size());
  std::string compressed(size, '\0');
  compress(reinterpret_cast<Bytef*>(compressed.data()), &size, reinterpret_cast<const Bytef*>(picture.data()),
           picture.size());
  compressed.resize(size);
  const std::string text = core::Base64Encode(compressed);
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < text.size(); at += 60) lines.push_back(text.substr(at, 60));
  std::string joined;
  for (std::size_t i = 0; i < lines.size(); ++i) joined += (i ? "\r\n" : "") + lines[i];
  std::string check = core::Md5Hex(joined);
  for (char& c : check) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (breakCheck) check[0] = check[0] == 'A' ? 'B' : 'A';
  return "[WIMG]\r\n" + check + kind + "\r\n" + joined + "\r\n[End WIMG]\r\n";
}

const std::string kPng = std::string("\x89PNG\r\n\x1A\n", 8) + std::string(500, '\x01');

TEST_F(SystemInfo, WelcomePictureOnlyWhenItsCheckValueMatches) {
  setup::TSetupEngine& engine = Load("[System Info]\r\n" + PictureBlock(kPng, '6'));
  ASSERT_NE(engine.WelcomePicture(), nullptr);
  EXPECT_EQ(engine.WelcomePicture()->kind, 6);
  EXPECT_EQ(engine.WelcomePicture()->data, kPng);
  EXPECT_TRUE(engine.ShowWelcomePicture);

  const struct {
    std::string block;
    const char* why;
  } refused[] = {
      {PictureBlock(kPng, '6', true), "check value differs"},
      {PictureBlock(kPng, '4'), "not a JPEG"},
      {PictureBlock(kPng, '3'), "icons cannot be shown"},
      {PictureBlock(kPng, '7'), "no such kind"},
      {PictureBlock(kPng, 'x'), "kind is no number"},
      {"[WIMG]\r\n" + std::string(32, '0') + "6\r\n", "no data lines"},
  };
  for (const auto& c : refused) {
    setup::TSetupEngine& other = Load("[System Info]\r\n" + c.block);
    EXPECT_EQ(other.WelcomePicture(), nullptr) << c.why;
    EXPECT_FALSE(other.ShowWelcomePicture) << c.why;
    EXPECT_TRUE(LogLines().empty()) << c.why;  // refused without a word
  }
}

// The blocks are read in the script's own encoding, as its keys are.
TEST_F(SystemInfo, BlocksInEveryScriptEncoding) {
  const std::string text = "[System Info]\r\nName=x\r\n[Licens Agreement]\r\nÆble og øl\r\n[End Licens Agreement]\r\n" +
                           PictureBlock(kPng, '6');
  const auto utf16 = [&](bool littleEndian) {
    std::string bytes = littleEndian ? "\xFF\xFE" : "\xFE\xFF";
    for (const char16_t unit : platform::Utf8ToUtf16(text)) {
      const char lo = static_cast<char>(unit & 0xFF), hi = static_cast<char>(unit >> 8);
      bytes += littleEndian ? std::string{lo, hi} : std::string{hi, lo};
    }
    return bytes;
  };
  const struct {
    std::string script;
    const char* encoding;
  } cases[] = {
      {utf16(true), "UTF-16 LE"},
      {utf16(false), "UTF-16 BE"},
      {"\xEF\xBB\xBF" + text, "UTF-8 with its mark"},
      {text, "UTF-8 without a mark"},
      {platform::Utf8ToAnsi(text), "ANSI"},
  };
  for (const auto& c : cases) {
    setup::TSetupEngine& engine = Load(c.script);
    EXPECT_EQ(engine.LicensAgreement, std::vector<std::string>{"Æble og øl"}) << c.encoding;
    ASSERT_NE(engine.WelcomePicture(), nullptr) << c.encoding;
    EXPECT_EQ(engine.WelcomePicture()->data, kPng) << c.encoding;
  }
}

TEST_F(SystemInfo, ScriptLanguageWithLocaleOverride) {
  state_.SetVariable("LANG", std::string("da_DK.UTF-8"));
  state_.WriteNative("drive_c/media/setup.ini", "[Language]\r\nLangCode=uk\r\n1030=dk\r\n");
  setup::OpenScript();
  EXPECT_EQ(setup::ReadScriptLanguage(true), "dk");
  EXPECT_EQ(setup::ReadScriptLanguage(false), "uk");
  state_.WriteNative("drive_c/media/setup.ini", "[System Info]\r\n");
  setup::OpenScript();
  EXPECT_EQ(setup::ReadScriptLanguage(true), "uk");
  setup::CloseScript();
  EXPECT_EQ(setup::ReadScriptLanguage(true), "uk");
}

}  // namespace
}  // namespace enginetest
