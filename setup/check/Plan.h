#pragma once
// The plan of a silent installation: what "setup /Q" would do with the same media and
// choices (folders, files per option against the free space, INI and registry writes,
// shortcuts, the uninstall entry, external programs, the workstation file), worked out
// by the installer's own loaders and checks without writing anything.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace setup::check {

// One value of an item: text, or a number (written without quotes in JSON).
struct TPlanField {
  std::string name;
  std::string text;
  bool number = false;
};

struct TPlanItem {
  std::string kind;  // "target", "folder", "files", "ini", "registry", "shortcut", ...
  std::vector<TPlanField> fields;
  std::string line;  // the item for a person, after its kind
};

struct TPlan {
  std::vector<TPlanItem> items;
  // 0: the plan was made; 2: the installation would end through the failure named by
  // the last item (kind "error"); 3: the switches cannot be used.
  int exitCode = 0;
};

// media: a folder holding "setup.ini", or a script file; switches: the installer's
// switches (/I:folder, /N, /TS, /V, /X, ...) in drive form; programFolder: where the
// installer's language modules lie.
TPlan MakePlan(const std::string& media, const std::vector<std::string>& switches, const std::string& programFolder);

// "kind: line"
std::string FormatPlanItem(const TPlanItem& item);
// {"kind":"...", field: value, ...}
std::string FormatPlanItemJson(const TPlanItem& item);

}  // namespace setup::check
