#pragma once
// The round trip: a silent installation from the media and the silent clean-up through
// the copy it installed, both by the real setup program in a private state folder, and
// what differs between before and after.
#include <string>
#include <vector>

namespace setup::check {

// One difference between before and after, or a run that failed (group "run").
struct TDifference {
  std::string group;   // "files", "folders", "registry values", "shortcuts", "common files", "run"
  std::string change;  // "stays", "changed", "gone"; "failed" for a run
  std::string name;
  std::string value;   // a registry value's data, empty for the others
  std::string was;     // the data before, for "changed"
};

struct TRoundTrip {
  // Failed runs first, then the differences by group in the order the groups are reported.
  std::vector<TDifference> differences;
  // 0: nothing stays; 1: only folders, values or common files; 2: a file or shortcut stays or
  // a run failed.
  int exitCode = 0;
};

// The report for a person: failed runs, then each group under its name, one difference a line.
std::vector<std::string> FormatRoundTrip(const TRoundTrip& result);
// {"group":"...","change":"...","name":"..."} with "value" and "was" when they are given.
std::string FormatDifferenceJson(const TDifference& difference);

// media: a folder holding "setup.ini", or a script file; in drive form. programFolder:
// where the setup program and its language modules lie.
TRoundTrip RunRoundTrip(const std::string& media, const std::string& programFolder);

}  // namespace setup::check
