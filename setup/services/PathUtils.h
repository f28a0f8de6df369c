#pragma once
// Path texts and single-file operations of the installer. Paths are Windows-form
// UTF-8 texts; positions and parts are counted in characters, not bytes.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/Errors.h"

namespace setup {

// Joins with exactly one backslash between folder and name.
std::string JoinPath(const std::string& folder, const std::string& name);
// The folder with a final backslash (one is added only when it has none).
std::string IncludeTrailingBackslash(const std::string& folder);
// The path without one final backslash.
std::string ExcludeTrailingBackslash(const std::string& path);
// "C:" for a drive path, "\\server" for a network path, else empty.
std::string DrivePart(const std::string& path);

enum FileNamePartKind {
  kBaseName = 0,       // file name cut before its first point
  kExtension = 1,      // from the last point of the file name, point included
  kFileName = 2,       // text after the last backslash or colon
  kDirBaseName = 3,    // directory part followed by the base name
  kDirectory = 4,      // text up to and including the last backslash or colon
};
std::string FileNamePart(int kind, const std::string& path);

// The folder above a folder written with a final backslash; any other path keeps its
// last name one folder higher. A caller climbing to the top repeats until the result
// equals its argument.
std::string MoveUpOneFolder(const std::string& path);

// Width of a text in pixels in the label's font.
using TextMeasure = std::function<int(std::string_view)>;
// A path that fits a label, with "...\" in place of leading folders; it may still be
// wider when even its last name alone does not fit.
std::string ShortenPathToWidth(const std::string& path, const TextMeasure& measure, int width);

std::string GetTempFolder();     // ends with a backslash
std::string GetWindowsFolder();
std::string GetSystemFolder();

// Copies, overwriting, and gives the target the attributes plus archive. The error of
// the copy, else of setting the attributes.
platform::ErrorCode CopyFileWithAttributes(const std::string& source, const std::string& target,
                                           std::uint32_t attributes);
platform::ErrorCode ChangeFolder(const std::string& folder);
// True for a path without drive letter; else whether the drive's size can be read.
bool IsDriveReady(const std::string& path);
// Free bytes available to the user on the path's volume; -1 when unknown.
std::int64_t GetFreeBytes(const std::string& path);
// name itself when it exists, else the first folder of the ";"-list holding it.
std::string SearchFileInFolders(const std::string& name, const std::string& folderList);

}  // namespace setup
