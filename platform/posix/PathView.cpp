#include "platform/posix/PathView.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <mutex>
#include <optional>
#include <unordered_map>

#include "platform/CaseFold.h"
#include "platform/FileSystem.h"
#include "platform/posix/Native.h"
#include "platform/posix/Settings.h"

namespace platform::posix {

namespace {

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool IsDriveRoot(std::string_view root) { return root.size() == 2 && root[1] == ':'; }

void ApplyComponents(std::string_view rest, std::vector<std::string>* components) {
  while (!rest.empty()) {
    const auto separator = rest.find('\\');
    const std::string_view part = rest.substr(0, separator);
    rest = separator == std::string_view::npos ? std::string_view() : rest.substr(separator + 1);
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      if (!components->empty()) components->pop_back();  // never above the root
      continue;
    }
    components->emplace_back(part);
  }
}

// ---- lookup caches ----------------------------------------------------------------
//
// folders: drive-form prefixes (case as given) -> native folders found for them, so a
// deep path costs one lstat of its last component instead of one per component. A
// cached folder that disappeared is noticed when its child cannot be found and the
// folder itself is gone; the walk then starts again from the root.
//
// listings: native folder -> its names by folded name, for the lookups where the exact
// name does not exist (every new file). A listing is valid while the folder's
// modification time is the one it was read at; the platform's own creations and removals
// update it in place so that unpacking many files into one folder stays linear.

struct Listing {
  timespec modified{};
  std::unordered_map<std::string, std::vector<std::string>> names;  // folded -> on disk
};

constexpr std::size_t kMaxFolders = 100000;
constexpr std::size_t kMaxListedNames = 500000;

struct Caches {
  std::mutex mutex;
  std::unordered_map<std::string, std::string> folders;
  std::unordered_map<std::string, Listing> listings;
  std::size_t listedNames = 0;
  bool systemDriveReady = false;
};

Caches& TheCaches() {
  static Caches caches;
  return caches;
}

bool SameTime(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

void ForgetListing(Caches& caches, std::unordered_map<std::string, Listing>::iterator it) {
  for (const auto& [folded, names] : it->second.names) caches.listedNames -= names.size();
  caches.listings.erase(it);
}

// Reads a folder's names; false when it cannot be listed.
bool ReadListing(const std::string& folder, Listing* listing, std::size_t* count) {
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return false;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string_view name = entry->d_name;
    if (name == "." || name == "..") continue;
    listing->names[FoldCase(name)].emplace_back(name);
    ++*count;
  }
  ::closedir(dir);
  return true;
}

// The on-disk name that equals name without regard to case. folderMissing tells that
// the folder itself is not there (any more).
std::optional<std::string> FindVariant(Caches& caches, const std::string& folder, const std::string& name,
                                       bool* folderMissing) {
  struct stat st {};
  if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    *folderMissing = true;
    return std::nullopt;
  }
  auto it = caches.listings.find(folder);
  if (it == caches.listings.end() || !SameTime(it->second.modified, st.st_mtim)) {
    if (it != caches.listings.end()) ForgetListing(caches, it);
    if (caches.listedNames > kMaxListedNames) {
      caches.listings.clear();
      caches.listedNames = 0;
    }
    Listing listing;
    std::size_t count = 0;
    if (!ReadListing(folder, &listing, &count)) return std::nullopt;
    listing.modified = st.st_mtim;
    caches.listedNames += count;
    it = caches.listings.emplace(folder, std::move(listing)).first;
  }
  const auto found = it->second.names.find(FoldCase(name));
  if (found == it->second.names.end() || found->second.empty()) return std::nullopt;
  return *std::min_element(found->second.begin(), found->second.end());
}

bool IsFolderLike(const std::string& nativePath) {
  struct stat st {};
  return ::lstat(nativePath.c_str(), &st) == 0 && (S_ISDIR(st.st_mode) || S_ISLNK(st.st_mode));
}

void Remember(Caches& caches, const std::string& key, const std::string& native) {
  if (caches.folders.size() >= kMaxFolders) caches.folders.clear();
  caches.folders[key] = native;
}

// Walks components[start...] from the native folder; stale is set when the cached
// folder it started from has gone.
std::string Walk(Caches& caches, std::size_t start, std::string native, const std::vector<std::string>& components,
                 const std::vector<std::string>& keys, bool* stale) {
  for (std::size_t i = start; i < components.size(); ++i) {
    std::string exact = JoinNative(native, components[i]);
    struct stat st {};
    bool folderLike = false;
    if (::lstat(exact.c_str(), &st) == 0) {
      native = std::move(exact);
      folderLike = S_ISDIR(st.st_mode) || S_ISLNK(st.st_mode);
    } else {
      bool folderMissing = false;
      const auto variant = FindVariant(caches, native, components[i], &folderMissing);
      if (!variant) {
        if (folderMissing && i == start && start > 0) {
          *stale = true;
          return {};
        }
        // Nothing below exists: new components keep the case given.
        native = std::move(exact);
        for (std::size_t j = i + 1; j < components.size(); ++j) native = JoinNative(native, components[j]);
        return native;
      }
      native = JoinNative(native, *variant);
      folderLike = i + 1 < components.size() && IsFolderLike(native);
    }
    if (i + 1 < components.size() && folderLike) Remember(caches, keys[i], native);
  }
  return native;
}

std::string LookUp(const std::string& rootKey, const std::string& rootNative,
                   const std::vector<std::string>& components) {
  if (components.empty()) return rootNative;
  Caches& caches = TheCaches();
  std::lock_guard lock(caches.mutex);
  std::vector<std::string> keys(components.size() - 1);
  std::string key = rootKey;
  for (std::size_t i = 0; i + 1 < components.size(); ++i) {
    key += '\\';
    key += components[i];
    keys[i] = key;
  }
  std::size_t start = 0;
  std::string native = rootNative;
  for (std::size_t k = keys.size(); k > 0; --k) {
    if (const auto it = caches.folders.find(keys[k - 1]); it != caches.folders.end()) {
      start = k;
      native = it->second;
      break;
    }
  }
  bool stale = false;
  std::string result = Walk(caches, start, native, components, keys, &stale);
  if (!stale) return result;
  caches.folders.clear();
  return Walk(caches, 0, rootNative, components, keys, &stale);
}

std::string RootKey(const std::string& root) {
  return IsDriveRoot(root) ? std::string{Upper(root[0]), ':'} : FoldCase(root);
}

void EnsureSystemDrive(const std::string& native) {
  Caches& caches = TheCaches();
  std::lock_guard lock(caches.mutex);
  if (caches.systemDriveReady) return;
  // The system drive is always there.
  caches.systemDriveReady = MakeNativeFolders(native) == error::kSuccess;
}

// A mapped folder as configured and, when different, with its links resolved.
std::vector<std::string> RootSpellings(const std::string& native) {
  std::vector<std::string> spellings{native};
  if (std::optional<std::string> real = RealNativePath(native); real && *real != native)
    spellings.push_back(std::move(*real));
  return spellings;
}

}  // namespace

std::string DriveForm::Text() const {
  std::string text = root;
  text += '\\';
  for (std::size_t i = 0; i < components.size(); ++i) {
    if (i > 0) text += '\\';
    text += components[i];
  }
  if (trailingSeparator && !components.empty()) text += '\\';
  return text;
}

DriveForm ExpandPath(std::string_view input, const DriveForm* base) {
  std::string path(input);
  std::replace(path.begin(), path.end(), '/', '\\');
  const auto current = [&]() { return base ? *base : CurrentFolderForm(); };
  DriveForm form;
  std::string_view rest;
  if (path.rfind("\\\\", 0) == 0) {
    // \\server\share\rest: the share is the root, ".." stops there.
    const auto serverEnd = path.find('\\', 2);
    const auto shareEnd = serverEnd == std::string::npos ? std::string::npos : path.find('\\', serverEnd + 1);
    form.root = path.substr(0, shareEnd);
    if (!form.root.empty() && form.root.back() == '\\') form.root.pop_back();
    rest = shareEnd == std::string::npos ? std::string_view() : std::string_view(path).substr(shareEnd);
  } else if (path.size() >= 2 && IsLetter(path[0]) && path[1] == ':') {
    rest = std::string_view(path).substr(2);
    form.root = path.substr(0, 2);
    if (rest.empty() || rest[0] != '\\') {
      // "C:name" is relative to the current folder when that is on the same drive.
      DriveForm folder = current();
      if (IsDriveRoot(folder.root) && Upper(folder.root[0]) == Upper(path[0])) form = std::move(folder);
    }
  } else if (!path.empty() && path[0] == '\\') {
    form.root = current().root;
    rest = path;
  } else {
    form = current();
    rest = path;
  }
  ApplyComponents(rest, &form.components);
  form.trailingSeparator = !rest.empty() && rest.back() == '\\' && !form.components.empty();
  return form;
}

NativePath NativeRootOf(const std::string& root) {
  const auto settings = CurrentSettings();
  if (IsDriveRoot(root)) {
    const DriveSetting* drive = FindDrive(*settings, root[0]);
    if (!drive || !drive->present) return {error::kPathNotFound, {}};
    if (drive->native.empty()) return {error::kNotReady, {}};
    if (Upper(root[0]) == 'C') EnsureSystemDrive(drive->native);
    return {error::kSuccess, drive->native};
  }
  const std::string folded = FoldCase(root);
  for (const auto& share : settings->shares)
    if (share.folded == folded) return {error::kSuccess, share.native};
  return {error::kPathNotFound, {}};
}

NativePath ResolveForm(const DriveForm& form) {
  for (const auto& component : form.components)
    // A NUL would cut the native name short and reach another file.
    if (component.find('\0') != std::string::npos) return {error::kInvalidName, {}};
  NativePath root = NativeRootOf(form.root);
  if (root.error != error::kSuccess) return root;
  return {error::kSuccess, LookUp(RootKey(form.root), root.path, form.components)};
}

NativePath ResolveNative(std::string_view path) { return ResolveForm(ExpandPath(path)); }

NativeChild LookUpChild(const std::string& nativeFolder, const std::string& name) {
  NativeChild child;
  child.path = JoinNative(nativeFolder, name);
  if (::lstat(child.path.c_str(), &child.status) == 0) {
    child.exists = true;
    return child;
  }
  std::optional<std::string> variant;
  {
    Caches& caches = TheCaches();
    std::lock_guard lock(caches.mutex);
    bool folderMissing = false;
    variant = FindVariant(caches, nativeFolder, name, &folderMissing);
  }
  if (variant) {
    std::string path = JoinNative(nativeFolder, *variant);
    if (::lstat(path.c_str(), &child.status) == 0) {
      child.path = std::move(path);
      child.exists = true;
    }
  }
  return child;
}

namespace {

// Applies a change of one entry to its folder's cached listing, when there is one; a
// listing whose folder is gone is forgotten instead.
template <class Change>
void UpdateListingOf(const std::string& nativeFolder, const std::string& name, Change&& change) {
  Caches& caches = TheCaches();
  std::lock_guard lock(caches.mutex);
  const auto it = caches.listings.find(nativeFolder);
  if (it == caches.listings.end()) return;
  struct stat st {};
  if (::stat(it->first.c_str(), &st) != 0) {
    ForgetListing(caches, it);
    return;
  }
  change(caches, it->second, name);
  it->second.modified = st.st_mtim;
}

}  // namespace

void NoteEntryAdded(const std::string& nativePath) {
  UpdateListingOf(NativeParent(nativePath), NativeName(nativePath), [](Caches& caches, Listing& listing,
                                                                       const std::string& name) {
    auto& names = listing.names[FoldCase(name)];
    if (std::find(names.begin(), names.end(), name) == names.end()) {
      names.push_back(name);
      ++caches.listedNames;
    }
  });
}

void NoteEntryRemoved(const std::string& nativePath) { NoteEntryRemoved(NativeParent(nativePath), NativeName(nativePath)); }

void NoteEntryRemoved(const std::string& nativeFolder, const std::string& entryName) {
  UpdateListingOf(nativeFolder, entryName, [](Caches& caches, Listing& listing, const std::string& name) {
    const auto folded = listing.names.find(FoldCase(name));
    if (folded == listing.names.end()) return;
    auto& names = folded->second;
    const auto found = std::find(names.begin(), names.end(), name);
    if (found != names.end()) {
      names.erase(found);
      --caches.listedNames;
    }
    if (names.empty()) listing.names.erase(folded);
  });
}

void ForgetFolders() {
  Caches& caches = TheCaches();
  std::lock_guard lock(caches.mutex);
  caches.folders.clear();
}

void ResetPathView() {
  {
    Caches& caches = TheCaches();
    std::lock_guard lock(caches.mutex);
    caches.folders.clear();
    caches.listings.clear();
    caches.listedNames = 0;
    caches.systemDriveReady = false;
  }
  ResetCurrentFolder();
}

}  // namespace platform::posix

namespace platform {

std::string ExpandFileName(const std::string& path) { return posix::ExpandPath(path).Text(); }

std::optional<std::string> ToNativePath(const std::string& path) {
  posix::NativePath native = posix::ResolveNative(path);
  if (native.error != error::kSuccess) return std::nullopt;
  return std::move(native.path);
}

std::string FromNativePath(const std::string& nativePath) {
  const std::string normal = posix::NormalizeNative(nativePath);
  const auto settings = posix::CurrentSettings();
  std::string bestRoot;
  std::string bestRest;
  std::size_t bestLength = 0;
  bool found = false;
  const auto consider = [&](const std::string& root, const std::string& native) {
    for (const auto& spelling : posix::RootSpellings(native)) {
      std::string rest;
      if (posix::IsNativeBelow(normal, spelling, &rest) && (!found || spelling.size() > bestLength)) {
        found = true;
        bestLength = spelling.size();
        bestRoot = root;
        bestRest = std::move(rest);
      }
    }
  };
  for (int i = 0; i < 26; ++i) {
    const auto& drive = settings->drives[i];
    if (drive.present && !drive.native.empty()) consider(std::string{static_cast<char>('A' + i), ':'}, drive.native);
  }
  for (const auto& share : settings->shares) consider(share.name, share.native);
  if (!found) return "";
  std::replace(bestRest.begin(), bestRest.end(), '/', '\\');
  // A folder written with a final separator keeps it.
  if (!bestRest.empty() && nativePath.back() == '/') bestRest += '\\';
  return bestRoot + "\\" + bestRest;
}

}  // namespace platform
