/*
 * Splits and joins Windows path texts and wraps single-file, drive and folder calls of the
 * platform. The parts of a path come from its last backslash or colon, found by LastDelimiter; the
 * directory part keeps that delimiter. FileNamePart, MoveUpOneFolder and ShortenPathToWidth are
 * built from these part helpers and DrivePart. Nothing here keeps state between calls.
 */
#include "setup/services/PathUtils.h"

#include "core/Text.h"
#include "platform/FileSystem.h"
#include "platform/System.h"

namespace setup {
namespace {

// Byte length of the path's first two characters when the second is the first colon
// (a drive letter position), else 0.
std::size_t DriveColonEnd(const std::string& path) {
  if (path.empty()) return 0;
  // The first character's length is in bytes, so a multi-byte first character is stepped over
  // whole. Example: "C:\x" gives first 1, a colon at 1, and so 2.
  const std::size_t first = core::DecodeUtf8(path, 0).length;
  if (first >= path.size() || path[first] != ':') return 0;
  return first + 1;
}

// The last backslash or colon. A plain loop: find_last_of searches its set once per
// character, and paths are split many times per file.
std::size_t LastDelimiter(const std::string& path) {
  // The loop counts i down from size to 0 without wrapping below zero.
  for (std::size_t i = path.size(); i-- > 0;)
    if (path[i] == '\\' || path[i] == ':') return i;
  return std::string::npos;
}

std::string DirectoryPart(const std::string& path) {
  const std::size_t pos = LastDelimiter(path);
  // The delimiter is kept: "C:\a\b.txt" gives "C:\a\", and a path without any delimiter gives
  // empty.
  return pos == std::string::npos ? std::string() : path.substr(0, pos + 1);
}

std::string NamePart(const std::string& path) {
  const std::size_t pos = LastDelimiter(path);
  return pos == std::string::npos ? path : path.substr(pos + 1);
}

std::string ExtensionPart(const std::string& path) {
  const std::string name = NamePart(path);
  const std::size_t dot = name.rfind('.');
  // Only the name is searched, so a point in a folder name is ignored: "a.tar.gz" gives ".gz", and
  // a name without a point gives empty.
  return dot == std::string::npos ? std::string() : name.substr(dot);
}

std::string BaseNamePart(const std::string& path) {
  const std::string name = NamePart(path);
  // It cuts at the first point: "a.tar.gz" gives "a". With no point, find returns npos and the
  // whole name is kept.
  return name.substr(0, name.find('.'));
}

bool EndsWithBackslash(const std::string& text) { return !text.empty() && text.back() == '\\'; }

std::string WithoutLast(const std::string& text) { return text.substr(0, text.size() - 1); }

}  // namespace

std::string JoinPath(const std::string& folder, const std::string& name) {
  std::string result = folder;
  // A backslash is added only when both sides are non-empty and the folder lacks one. The check in
  // the next step still drops one leading backslash of the name: "C:\a" with "\b" gives "C:\a\b".
  if (!folder.empty() && !EndsWithBackslash(folder) && !name.empty()) result += '\\';
  result += (!name.empty() && name.front() == '\\') ? name.substr(1) : name;
  return result;
}

std::string IncludeTrailingBackslash(const std::string& folder) {
  return EndsWithBackslash(folder) ? folder : folder + '\\';
}

std::string ExcludeTrailingBackslash(const std::string& path) {
  return EndsWithBackslash(path) ? path.substr(0, path.size() - 1) : path;
}

std::string DrivePart(const std::string& path) {
  if (const std::size_t end = DriveColonEnd(path); end != 0) return path.substr(0, end);
  // "\\server\share\f" is cut at the backslash after the server name, giving "\\server". With no
  // further backslash, find returns npos and the whole path is kept.
  if (path.rfind("\\\\", 0) == 0) return path.substr(0, path.find('\\', 2));
  return {};
}

std::string FileNamePart(int kind, const std::string& path) {
  switch (kind) {
    case kBaseName:
      return BaseNamePart(path);
    case kExtension:
      return ExtensionPart(path);
    case kFileName:
      return NamePart(path);
    case kDirBaseName:
      // Example: "C:\a\b.txt" gives "C:\a\" plus "b", which is "C:\a\b".
      return DirectoryPart(path) + BaseNamePart(path);
    case kDirectory:
      return DirectoryPart(path);
    default:
      return {};
  }
}

std::string MoveUpOneFolder(const std::string& path) {
  if (EndsWithBackslash(path)) {
    // "C:\a\b\" drops its last backslash and gives "C:\a\". "C:\" gives "C:", because the colon
    // then counts as the delimiter.
    const std::string parent = DirectoryPart(WithoutLast(path));
    return parent.empty() ? DrivePart(path) : parent;
  }
  std::string folder = DirectoryPart(path);
  // "C:\a\b\f.txt" gives the folder "C:\a\b\", then "C:\a\", and the result is "C:\a\f.txt". A
  // folder ending in a colon stays as it is, which makes "C:" a fixed point.
  folder = EndsWithBackslash(folder) ? DirectoryPart(WithoutLast(folder)) : DirectoryPart(folder);
  if (folder.empty()) folder = DrivePart(path);
  return JoinPath(folder, NamePart(path));
}

std::string ShortenPathToWidth(const std::string& path, const TextMeasure& measure, int width) {
  if (measure(path) <= width) return path;
  const std::string head = DrivePart(path);
  // The drive or server part is always kept. One leading folder (or only the leading backslash)
  // goes in front of "...\". Whole folders are then dropped from the left until the text fits.
  std::string rest = path.substr(head.size());
  const std::size_t firstSlash = rest.find('\\');
  const std::string first = firstSlash == std::string::npos ? std::string() : rest.substr(0, firstSlash + 1);
  rest.erase(0, first.size());
  const std::string middle = first + "...\\";
  for (;;) {
    const std::size_t slash = rest.find('\\');
    // Example: "C:\Program Files\App\tool.exe" is tried as "C:\...\Program Files\App\tool.exe",
    // then "C:\...\App\tool.exe", then "C:\...\tool.exe". The loop stops there even when that is
    // still too wide.
    if (measure(head + middle + rest) <= width || rest.empty() || slash == std::string::npos) break;
    rest.erase(0, slash + 1);
  }
  return head + middle + rest;
}

std::string GetTempFolder() { return platform::GetTempFolder(); }
std::string GetWindowsFolder() { return platform::GetWindowsFolder(); }
std::string GetSystemFolder() { return platform::GetSystemFolder(); }

platform::ErrorCode CopyFileWithAttributes(const std::string& source, const std::string& target,
                                           std::uint32_t attributes) {
  // The platform never raises a critical-error dialog, so there is no mode to switch.
  if (const platform::ErrorCode copied = platform::CopyFile(source, target, false);
      copied != platform::error::kSuccess)
    return copied;
  // Archive is always added, so the wanted set differs from the one passed in.
  const std::uint32_t wanted = attributes | platform::attr::kArchive;
  const std::uint32_t current = platform::GetFileAttributes(target);
  // The copy was made but has gone again before its attributes could be set.
  if (current == platform::attr::kInvalid) return platform::error::kFileNotFound;
  // The attributes are written only when they differ.
  if (current == wanted) return platform::error::kSuccess;
  return platform::SetFileAttributes(target, wanted);
}

platform::ErrorCode ChangeFolder(const std::string& folder) { return platform::SetCurrentFolder(folder); }

bool IsDriveReady(const std::string& path) {
  if (DriveColonEnd(path) == 0) return true;
  // DriveColonEnd proved a colon second. The first byte may still be a non-letter or the lead byte
  // of a longer character, which the range test rejects.
  char letter = path[0];
  if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
  if (letter < 'A' || letter > 'Z') return false;
  // The size is read from the drive's root, "X:\", whatever folder the path names.
  return platform::GetDiskSize(std::string(1, letter) + ":\\").has_value();
}

std::int64_t GetFreeBytes(const std::string& path) {
  // A drive path is reduced to "C:". Any other path, such as a network path, goes to the platform
  // as written.
  const std::string target = DriveColonEnd(path) != 0 ? DrivePart(path) : path;
  const auto bytes = platform::GetDiskFreeBytes(target);
  return bytes ? static_cast<std::int64_t>(*bytes) : -1;
}

std::string SearchFileInFolders(const std::string& name, const std::string& folderList) {
  if (name.empty()) return {};
  if (platform::FileExists(name)) return name;
  std::size_t start = 0;
  // Using <= visits the piece after the last ";". "a;b" yields "a", then "b", then start 4 ends
  // the loop. An empty list yields a single empty piece.
  while (start <= folderList.size()) {
    std::size_t end = folderList.find(';', start);
    if (end == std::string::npos) end = folderList.size();
    const std::string folder = folderList.substr(start, end - start);
    start = end + 1;
    // Empty pieces, as from ";;" or a final ";", are skipped.
    if (folder.empty()) continue;
    // A folder ending in a colon gets no backslash, so "C:" with "f" gives "C:f".
    const bool delimited = folder.back() == ':' || folder.back() == '\\';
    const std::string candidate = folder + (delimited ? "" : "\\") + name;
    if (platform::FileExists(candidate)) return candidate;
  }
  return {};
}

}  // namespace setup
