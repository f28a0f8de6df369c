#pragma once
// The round trip: a silent installation from the media and the silent clean-up through
// the copy it installed, both by the real setup program in a private state folder, and
// what differs between before and after.
#include <string>
#include <vector>

namespace setup::check {

struct TRoundTrip {
  std::vector<std::string> lines;  // the report, grouped, one difference a line
  // 0: nothing stays; 1: only folders, values or common files; 2: a file or shortcut stays or
  // a run failed.
  int exitCode = 0;
};

// media: a folder holding "setup.ini", or a script file; in drive form. programFolder:
// where the setup program and its language modules lie.
TRoundTrip RunRoundTrip(const std::string& media, const std::string& programFolder);

}  // namespace setup::check
