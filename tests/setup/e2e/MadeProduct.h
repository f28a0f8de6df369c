#pragma once
// A product the test makes: the real setup program and its English module on media in
// C:\media of a private state folder, with the test's script and zip archives, installed
// silently into C:\ and removed through the copy in its folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "platform/FileNames.h"
#include "tests/support/Programs.h"
#include "tests/support/TempState.h"
#include "tests/support/ZipArchives.h"

namespace producttest {

namespace fs = std::filesystem;

class MadeProduct : public ::testing::Test {
 protected:
  // script: the setup script; folder: the product's folder below C:\ (its InstallRoot).
  MadeProduct(const std::string& script, std::string folder) : folder_(std::move(folder)) {
    testsupport::PrepareProgramRun(state_);
    const fs::path program = NORVANE_SETUP_PROGRAM;
    fs::create_directories(Media());
    fs::copy_file(program, Media() / Program());
    fs::copy_file(program.parent_path() / Module(), Media() / Module());
    state_.WriteNative("drive_c/media/setup.ini", script);
  }

  static std::string Program() { return "setup" + std::string(platform::kExecutableSuffix); }
  static std::string Module() { return "setup_uk" + std::string(platform::kLibrarySuffix); }
  static std::string CopyName() { return "SETUP" + std::string(platform::kExecutableSuffix); }

  fs::path Media() const { return state_.Native("drive_c/media"); }
  fs::path Product() const { return state_.Native("drive_c/" + folder_); }
  std::string ProductDrivePath() const { return "C:\\" + folder_; }

  void MakeArchive(const std::string& name, const std::vector<testsupport::Item>& items) const {
    testsupport::MakeArchive(Media() / name, items);
  }

  // The silent installation; its exit code.
  int Install() const { return testsupport::RunProgram("C:\\media\\" + Program() + " /Q /I:C:\\", "C:\\media"); }

  // The clean-up through the copy in the product folder. Where it is missing or
  // incomplete (a run killed before the copying ended), the media's program stands in
  // as that copy: the record names the copy and its module from before the copying.
  int CleanUp() const {
    const fs::path copy = Product() / CopyName();
    if (!fs::exists(copy) || !fs::exists(Product() / Module())) {
      fs::copy_file(Media() / Program(), copy, fs::copy_options::overwrite_existing);
      fs::copy_file(Media() / Module(), Product() / Module(), fs::copy_options::overwrite_existing);
    }
    return testsupport::RunProgram(ProductDrivePath() + "\\" + CopyName() + " /CleanUp /Q", "C:\\");
  }

  // Files below the product folder, native.
  std::vector<std::string> ProductFiles() const {
    std::vector<std::string> files;
    if (fs::exists(Product()))
      for (const auto& entry : fs::recursive_directory_iterator(Product()))
        if (!entry.is_directory()) files.push_back(entry.path().string());
    return files;
  }

  // What is there that was not before, without the temporary folder (hand-over copies
  // and logs), the registry store's files and the folder of the user's shortcuts.
  std::vector<std::string> LeftOver(const std::set<std::string>& before) const {
    static const std::set<std::string> kStays = {"home/", "home/.local/", "home/.local/share/",
                                                 "home/.local/share/applications/"};
    std::vector<std::string> left;
    for (const std::string& entry : state_.Entries())
      if (!before.count(entry) && !kStays.count(entry) && !entry.starts_with("drive_c/temp/") &&
          !entry.starts_with("registry/"))
        left.push_back(entry);
    return left;
  }

  // The lines of the logs in the temporary folder.
  std::vector<std::string> LogLines() const {
    std::vector<std::string> lines;
    for (const auto& entry : fs::directory_iterator(state_.Native("drive_c/temp")))
      if (entry.path().extension() == ".log")
        for (const std::string& line : testsupport::Lines(state_.ReadNative("drive_c/temp/" +
                                                                            entry.path().filename().string())))
          lines.push_back(line);
    return lines;
  }

  testsupport::TempState state_;
  std::string folder_;
};

}  // namespace producttest
