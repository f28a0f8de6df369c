#pragma once
// A plug-in in a private state: the host program's folder C:\prog\ on the test's drive
// C: with the English language module, a scripted user interface, and stand-in host
// projects built in code. The test program exports the host's application-object
// function, so the tool mode connects to the project the test chose.
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "host/HostProject.h"
#include "tabulex/ConstTypeVariables.h"
#include "tabulex/Quilcad_TLB.h"
#include "tests/support/TempState.h"
#include "tests/tabulex/ScriptedUserInterface.h"

namespace tabulextest {

// The bytes of a native file; empty when it cannot be read.
std::string ReadNativeFile(const std::string& path);

// A component from (field code, value) pairs, all with flags 0.
tabulexhost::Component MakeComponent(std::initializer_list<std::pair<std::int32_t, std::string>> fields);

class PluginTest : public ::testing::Test {
 protected:
  PluginTest();
  ~PluginTest() override;

  // Makes the project the running host's (what CoApplication.Create connects to) and
  // connects the plug-in-wide state to it, with its component list built.
  tabulex::ComPtr<tabulex::INorvaneApplication> UseProject(tabulexhost::HostProject project);
  // Only makes it the running host's.
  tabulex::ComPtr<tabulex::INorvaneApplication> RunningHost(tabulexhost::HostProject project);

  // Files on the test's drive C:, by native path below drive_c ("prog/Tabulex.ini").
  std::string ProgramFolder() const { return state_.OnDrive("C:\\prog\\"); }
  std::string SettingsFile() const { return state_.OnDrive("C:\\prog\\Tabulex.ini"); }
  void WriteFile(const std::string& relative, const std::string& bytes) const;
  std::string ReadFile(const std::string& relative) const;
  bool FileExists(const std::string& relative) const;
  void WriteSettings(const std::string& text) const { WriteFile("prog/Tabulex.ini", text); }
  // Whether a standard reader (Debian's Python: its csv module and XML parser for "txt",
  // "csv" and "xml"; "xlrd" and "openpyxl" for workbooks, which must also hold text
  // cells in the text format and fitted columns) reads the file back as the grid.
  ::testing::AssertionResult ReadsBackAs(const std::string& reader, const std::string& relative,
                                         const tabulex::TGrid& expected) const;

  testsupport::TempState state_;
  ScriptedUserInterface ui_;
};

// A project with a file name and info text and the given components and articles.
tabulexhost::HostProject Project(std::vector<tabulexhost::Component> components,
                                 std::map<std::string, tabulexhost::Article> articles = {});

}  // namespace tabulextest
