// Archives that try to write outside the target folder, that are damaged, or that use
// the less common parts of the format, made here by libzip, Python's zipfile and
// Info-ZIP's zip. Nothing may land outside the target folder, nothing may crash and no
// partial file may be left.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "setup/install/ProgressMonitor.h"
#include "tests/setup/ScriptedInstallerUi.h"
#include "tests/setup/install/UnpackFixture.h"

namespace unpacktest {
namespace {

// Writes archives with Python's zipfile: kind, archive path, and for "zip64" the data.
constexpr const char* kPythonMaker = R"(import io, sys, zipfile

class Unseekable(io.RawIOBase):
    def __init__(self, f):
        self.f = f
    def writable(self):
        return True
    def write(self, b):
        return self.f.write(b)

kind, path = sys.argv[1], sys.argv[2]
with open(path, 'wb') as raw:
    if kind == 'descriptors':
        # An unseekable output makes zipfile write data descriptors.
        with zipfile.ZipFile(Unseekable(raw), 'w', zipfile.ZIP_DEFLATED) as z:
            z.writestr('dd/one.txt', 'first ' * 1000)
            z.writestr('dd/two.txt', b'')
    elif kind == 'zip64':
        with zipfile.ZipFile(raw, 'w', zipfile.ZIP_DEFLATED) as z:
            with z.open('z64/forced.txt', 'w', force_zip64=True) as f:
                f.write(b'zip64 ' * 5000)
    elif kind == 'utf8':
        with zipfile.ZipFile(raw, 'w') as z:
            z.writestr('\u00c6blegr\u00f8d/s\u00f8ster.txt', 'dansk')
            z.writestr('\u041c\u043e\u0441\u043a\u0432\u0430.txt', 'russisk')
    elif kind == 'traversal':
        with zipfile.ZipFile(raw, 'w') as z:
            z.writestr('../py_climb.txt', 'x')
            z.writestr('/py_absolute.txt', 'x')
            z.writestr('py_ok.txt', 'ok')
)";

// Hands the whole text to the shell through std::system and returns its status as given; the
// callers accept only 0, which a command gives when it ran and exited with code 0.
int RunCommand(const std::string& command) { return std::system(command.c_str()); }

// Single quotes make the shell read a state path with blanks as one word.
std::string Quoted(const std::string& text) { return "'" + text + "'"; }

class HostileArchiveTest : public UnpackFixture {
 protected:
  // The monitor is silent, so no run stops to ask. outside/victim.txt, holding "precious", lies
  // beside drive_c/target, and the tests check that it stays unchanged. The Python maker is
  // written once here so that Python() can start it as often as a test needs.
  HostileArchiveTest() {
    monitor_.Silent = true;
    fs::create_directories(state_.Native("outside"));
    WriteNativeFile(state_.Native("outside/victim.txt"), "precious");
    WriteNativeFile(state_.Native("script.py"), kPythonMaker);
  }

  // Runs the maker with a kind and an archive path; a non-zero exit of python3 fails the test at
  // once. A kind the script does not branch on still leaves an empty archive file and exits with
  // 0.
  void Python(const std::string& kind, const std::string& archive) {
    ASSERT_EQ(RunCommand("/usr/bin/python3 " + Quoted(state_.Native("script.py")) + " " + kind + " " +
                         Quoted(Media(archive))),
              0);
  }
  // Info-ZIP's zip run in a source folder below the state folder.
  void InfoZip(const std::string& arguments) {
    // The cd comes first so that the names zip stores are relative to the source folder, e.g.
    // "file.lnk" rather than a full path. The callers create that folder beforehand.
    ASSERT_EQ(RunCommand("cd " + Quoted(state_.Native("source")) + " && zip -q " + arguments), 0);
  }

  // Every entry outside the target folder with its size (links as links).
  std::map<std::string, std::uintmax_t> OutsideTarget() const {
    // A map from relative path to size, taken before and after unpacking; any entry added, removed
    // or resized outside the target then shows up as a difference between the two maps.
    std::map<std::string, std::uintmax_t> entries;
    const fs::path root = state_.Root();
    const fs::path target = state_.Native("drive_c/target");
    // The unpacking writes this record by design, so its changes must not count as an escape.
    const fs::path record = state_.Native("drive_c/CLEANUP.INI");  // the unpacking's own
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
      if (it->path() == record) continue;
      // The target itself is neither listed nor entered, since everything inside it may change.
      if (it->path() == target) {
        it.disable_recursion_pending();
        continue;
      }
      // is_regular_file follows a link, so without the second test a link to victim.txt would be
      // listed with the file's size rather than 0.
      const bool file = it->is_regular_file() && !it->is_symlink();
      entries[fs::relative(it->path(), root).generic_string()] = file ? it->file_size() : 0;
    }
    return entries;
  }

  // The stored name is taken by value because it is rewritten with backslashes, the form the log
  // uses: "a/../../evil2.txt" is looked for as "a\..\..\evil2.txt". A line passes only if it holds
  // both the title and the matching detail. "Link Error" selects the wording for a link, and any
  // other title selects the wording for a path.
  void ExpectSkippedAsUnsafe(std::string storedName, const char* title) const {
    std::replace(storedName.begin(), storedName.end(), '/', '\\');
    const std::string detail = std::string(title) == "Link Error"
                                   ? "Stored entry " + storedName + " is a symbolic link"
                                   : "Stored name " + storedName + " leads outside the destination folder";
    const auto found = std::find_if(log_.begin(), log_.end(), [&](const std::string& line) {
      return line.find(title) != std::string::npos && line.find(detail) != std::string::npos;
    });
    EXPECT_NE(found, log_.end()) << storedName;
  }

  bool HasSymbolicLink() const {
    // The walk does not enter linked folders, so a link at any depth is seen as a link and ends
    // the search.
    for (const auto& entry : fs::recursive_directory_iterator(Target("")))
      if (entry.is_symlink()) return true;
    return false;
  }

  testsupport::ScriptedInstallerUi ui_;  // silent runs ask nothing
};

TEST_F(HostileArchiveTest, TraversalAbsoluteAndDrivePathsAreRefused) {
  // Parent climbs with either separator, absolute roots, and drive letters with and without a
  // separator after them.
  const std::vector<std::string> hostile = {"../evil1.txt",   "a/../../evil2.txt",  "..\\evil3.txt",
                                            "/abs/evil4.txt", "\\abs\\evil5.txt",   "C:/evil6.txt",
                                            "C:evil7.txt",    "Z:\\tmp\\evil8.txt", "a/b/../../../evil9.txt"};
  std::vector<Item> items;
  for (const std::string& name : hostile) items.push_back({name, "evil"});
  items.push_back({"ok.txt", "ok"});
  // "detour/../inside.txt" resolves to target/inside.txt, so it is written there.
  items.push_back({"detour/../inside.txt", "inside"});  // ".." that stays inside is harmless
  MakeArchive(Media("libzip.zip"), items);
  // Both archives go into the same target, so the expected tree below joins what the two of them
  // let through.
  Python("traversal", "python.zip");
  const auto before = OutsideTarget();
  Unpack("libzip.zip");
  Unpack("python.zip");
  EXPECT_EQ(TargetTree(), (std::vector<std::string>{"inside.txt", "ok.txt", "py_ok.txt"}));
  EXPECT_EQ(OutsideTarget(), before);
  for (const std::string& name : hostile) ExpectSkippedAsUnsafe(name, "Path Error");
  ExpectSkippedAsUnsafe("../py_climb.txt", "Path Error");
  ExpectSkippedAsUnsafe("/py_absolute.txt", "Path Error");
  // The record keeps the stored name with backslashes, not the resolved one:
  // "detour\..\inside.txt" rather than "inside.txt".
  EXPECT_EQ(record_.KeyNames(target_), (std::vector<std::string>{"ok.txt", "detour\\..\\inside.txt", "py_ok.txt"}));
}

TEST_F(HostileArchiveTest, SymbolicLinkEntriesAreNeitherCreatedNorFollowed) {
  // Info-ZIP stores links as links with -y.
  fs::create_directories(state_.Native("source"));
  // One link to a file and one to a folder, both pointing at the outside folder, which the tests
  // watch.
  fs::create_symlink(state_.Native("outside/victim.txt"), state_.Native("source/file.lnk"));
  fs::create_directory_symlink(state_.Native("outside"), state_.Native("source/folder.lnk"));
  WriteNativeFile(state_.Native("source/plain.txt"), "plain");
  InfoZip("-y " + Quoted(Media("infozip.zip")) + " file.lnk folder.lnk plain.txt");
  // libzip: a link entry, then entries that would write through the links.
  MakeArchive(Media("libzip.zip"), {{"link.d", "../../outside", std::nullopt, true, 0120777},
                                    {"link.d/evil.txt", "evil"},
                                    {"folder.lnk/evil.txt", "evil"},
                                    {"file.lnk", "replaced"}});
  const auto before = OutsideTarget();
  Unpack("infozip.zip");
  Unpack("libzip.zip");
  EXPECT_FALSE(HasSymbolicLink());
  EXPECT_EQ(OutsideTarget(), before);
  EXPECT_EQ(ReadNativeFile(state_.Native("outside/victim.txt")), "precious");
  // Each of the three link entries is logged as refused; none is made into a link.
  for (const char* name : {"file.lnk", "folder.lnk", "link.d"}) ExpectSkippedAsUnsafe(name, "Link Error");
  // What the links would have been become plain files and folders inside.
  EXPECT_EQ(ReadNativeFile(Target("plain.txt")), "plain");
  EXPECT_EQ(ReadNativeFile(Target("link.d/evil.txt")), "evil");
  EXPECT_EQ(ReadNativeFile(Target("folder.lnk/evil.txt")), "evil");
  EXPECT_EQ(ReadNativeFile(Target("file.lnk")), "replaced");
}

TEST_F(HostileArchiveTest, ExistingLinksLeadingOutsideAreNotWrittenThrough) {
  // Links placed in the target beforehand: out and victim.txt lead outside, dangling.txt leads to
  // a missing path, and alias leads to a folder inside the target.
  fs::create_directory_symlink(state_.Native("outside"), Target("out"));
  fs::create_symlink(state_.Native("outside/victim.txt"), Target("victim.txt"));
  fs::create_symlink(state_.Native("nowhere/file.txt"), Target("dangling.txt"));
  fs::create_directories(Target("real"));
  fs::create_directory_symlink(Target("real"), Target("alias"));
  // The upper-case "OUT" entry is expected to be refused just like "out".
  MakeArchive(Media("links.zip"), {{"out/evil.txt", "evil"},
                                   {"OUT/deeper/evil.txt", "evil"},
                                   {"victim.txt", "evil"},
                                   {"dangling.txt", "evil"},
                                   {"alias/inside.txt", "inside"}});
  const auto before = OutsideTarget();
  Unpack("links.zip", {"*.*"}, false, 0, platform::attr::kReadOnly);
  EXPECT_EQ(OutsideTarget(), before);
  EXPECT_EQ(ReadNativeFile(state_.Native("outside/victim.txt")), "precious");
  for (const char* name : {"out/evil.txt", "OUT/deeper/evil.txt", "victim.txt", "dangling.txt"})
    ExpectSkippedAsUnsafe(name, "Path Error");
  // A link that stays inside is an ordinary folder.
  EXPECT_EQ(ReadNativeFile(Target("real/inside.txt")), "inside");
  // Only the entry through the inside link is recorded, under its stored name, although its data
  // lands in real/.
  EXPECT_EQ(record_.KeyNames(target_), std::vector<std::string>{"alias\\inside.txt"});
}

TEST_F(HostileArchiveTest, DamagedEntriesLeaveNoPartialFile) {
  // Enough good files around the damaged ones that they are inflated ahead of writing.
  std::vector<testsupport::Item> items{{"stored.bin", std::string(70000, 'S'), std::nullopt, true},
                                       {"deflated.txt", std::string(70000, 'D') + "tail"},
                                       {"good.txt", "good"}};
  // TargetTree lists folders too, so "more" itself is expected. The damaged files are missing from
  // both expected lists.
  std::vector<std::string> tree{"good.txt", "more"};
  std::vector<std::string> recorded{"good.txt"};
  for (int i = 0; i < 12; ++i) {
    items.push_back({"more/m" + std::to_string(i) + ".txt", "more"});
    tree.push_back("more/m" + std::to_string(i) + ".txt");
    recorded.push_back("more\\m" + std::to_string(i) + ".txt");
  }
  std::sort(tree.begin(), tree.end());
  MakeArchive(Media("damaged.zip"), items);
  std::string bytes = ReadNativeFile(Media("damaged.zip"));
  // The stored data begins with the first run of 1000 'S' bytes; 40 000 bytes on is still inside
  // its 70 000, and one changed byte breaks its CRC.
  bytes[bytes.find(std::string(1000, 'S')) + 40000] = 'T';
  // The deflated data is the second entry's: damage its middle.
  const std::size_t second = bytes.find("deflated.txt");
  // The first "deflated.txt" found is the name in the local header; 12 skips that name. The
  // halfway point to the first "good.txt", the next local header's name, falls in the compressed
  // bytes, and XOR with 0x55 flips four bits there.
  bytes[second + 12 + (bytes.find("good.txt") - second - 12) / 2] ^= 0x55;
  WriteNativeFile(Media("damaged.zip"), bytes);
  Unpack("damaged.zip");
  EXPECT_EQ(TargetTree(), tree) << "no partial or temporary file";
  EXPECT_TRUE(LogHas(state_.OnDrive("BAD CRC:  C:\\target\\stored.bin")));
  EXPECT_TRUE(LogHas(state_.OnDrive("BAD CRC:  C:\\target\\deflated.txt")));
  EXPECT_EQ(record_.KeyNames(target_), recorded);
}

TEST_F(HostileArchiveTest, TruncatedOrDamagedDirectoryIsReportedAsUnreadable) {
  MakeArchive(Media("whole.zip"), {{"a.txt", "a"}, {"b/c.txt", "c"}});
  const std::string whole = ReadNativeFile(Media("whole.zip"));
  // "PK\x01\x02" marks the first central directory record, which the damaged copies below cut or
  // punch through.
  const std::size_t directory = whole.find("PK\x01\x02");
  ASSERT_NE(directory, std::string::npos);
  // The archive loses its last 30 bytes, stops 20 bytes into the directory, or loses directory
  // bytes 10 to 39; an empty file and 5000 bytes with no zip signature complete the list.
  const std::map<std::string, std::string> damaged = {
      {"tail.zip", whole.substr(0, whole.size() - 30)},
      {"directory.zip", whole.substr(0, directory + 20)},
      {"hole.zip", whole.substr(0, directory + 10) + whole.substr(directory + 40)},
      {"empty.zip", ""},
      {"garbage.zip", std::string(5000, '\xAB')},
  };
  for (const auto& [name, bytes] : damaged) {
    WriteNativeFile(Media(name), bytes);
    // The log is cleared for each archive, so a size of one means exactly one message per damaged
    // file.
    log_.clear();
    Unpack(name);
    ASSERT_EQ(log_.size(), 1u) << name;
    // Only the first ten characters of language text 72 are compared, at the start of the line, so
    // whatever follows them in the message does not matter.
    EXPECT_EQ(log_[0].find(localisation::GetLanguageString(72).substr(0, 10)), 0u) << log_[0];
    EXPECT_TRUE(TargetTree().empty()) << name;
  }
}

TEST_F(HostileArchiveTest, Zip64DataDescriptorsAndEncodedNamesAreRead) {
  Python("descriptors", "descriptors.zip");
  Python("zip64", "zip64.zip");
  Python("utf8", "utf8.zip");
  fs::create_directories(state_.Native("source/streamed"));
  WriteNativeFile(state_.Native("source/streamed/s.txt"), std::string(3000, 's'));
  // Written to a pipe, Info-ZIP uses data descriptors; -fz forces zip64 records.
  InfoZip("-r - streamed > " + Quoted(Media("streamed.zip")));
  InfoZip("-fz " + Quoted(Media("forced64.zip")) + " streamed/s.txt");
  // A name in code page 437 without the UTF-8 flag: "\x84" is a-umlaut there.
  MakeArchive(Media("cp437.zip"),
              {{"K\x84se/\x94l.txt", "cp437", std::nullopt, false, std::nullopt, ZIP_FL_ENC_CP437}});
  for (const char* archive : {"descriptors.zip", "zip64.zip", "utf8.zip", "streamed.zip", "forced64.zip", "cp437.zip"})
    Unpack(archive);
  EXPECT_EQ(ReadNativeFile(Target("dd/one.txt")), [] {
    std::string text;
    for (int i = 0; i < 1000; ++i) text += "first ";
    return text;
  }());
  // An empty entry still yields an existing file.
  EXPECT_TRUE(fs::exists(Target("dd/two.txt")));
  // 5000 copies of the six bytes "zip64 " make 30 000.
  EXPECT_EQ(ReadNativeFile(Target("z64/forced.txt")).size(), 30000u);
  EXPECT_EQ(ReadNativeFile(Target("\xC3\x86"
                                  "blegr\xC3\xB8"
                                  "d/s\xC3\xB8ster.txt")),
            "dansk");
  EXPECT_EQ(ReadNativeFile(Target("\xD0\x9C\xD0\xBE\xD1\x81\xD0\xBA\xD0\xB2\xD0\xB0.txt")), "russisk");
  EXPECT_EQ(ReadNativeFile(Target("streamed/s.txt")), std::string(3000, 's'));
  // The code page 437 name comes out as UTF-8, both on disk and in the record below.
  EXPECT_EQ(ReadNativeFile(Target("K\xC3\xA4se/\xC3\xB6l.txt")), "cp437");
  EXPECT_TRUE(record_.ValueExists(target_, "K\xC3\xA4se\\\xC3\xB6l.txt"));
  EXPECT_TRUE(record_.ValueExists(target_,
                                  "\xC3\x86"
                                  "blegr\xC3\xB8"
                                  "d\\s\xC3\xB8ster.txt"));
}

// 70 000 entries are more than the 16-bit entry count of the classic end record can hold, so the
// archive must be read through its zip64 records.
TEST_F(HostileArchiveTest, SeventyThousandEntries) {
  constexpr int kEntries = 70000;
  std::vector<Item> items;
  items.reserve(kEntries);
  for (int i = 0; i < kEntries; ++i)
    items.push_back(
        {"many/d" + std::to_string(i % 7) + "/f" + std::to_string(i) + ".txt", std::to_string(i), std::nullopt, true});
  MakeArchive(Media("many.zip"), items);
  Unpack("many.zip");
  EXPECT_EQ(record_.KeyNames(target_).size(), static_cast<std::size_t>(kEntries));
  std::size_t files = 0;
  // Folders are not counted, only files, so the total matches the number of entries exactly.
  for (const auto& entry : fs::recursive_directory_iterator(Target("many"))) files += entry.is_regular_file() ? 1 : 0;
  EXPECT_EQ(files, static_cast<std::size_t>(kEntries));
  EXPECT_EQ(ReadNativeFile(Target("many/d6/f69999.txt")), "69999");
}

}  // namespace
}  // namespace unpacktest
