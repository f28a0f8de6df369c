// Shell links through IShellLinkW and IPersistFile.
#include "platform/Shortcut.h"

#include "platform/FileSystem.h"
#include "platform/win32/Native.h"

namespace platform {

namespace {

// COM for the calling thread while a link is worked on.
class ComScope {
 public:
  // The constructor keeps the CoInitializeEx result so the destructor pairs CoUninitialize with
  // each successful call, S_FALSE for a thread already initialised included; a failed call such as
  // RPC_E_CHANGED_MODE is left unbalanced.
  ComScope() : result_(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE)) {}
  ~ComScope() {
    if (SUCCEEDED(result_)) ::CoUninitialize();
  }
  ComScope(const ComScope&) = delete;
  ComScope& operator=(const ComScope&) = delete;

 private:
  HRESULT result_;
};

// An interface pointer released when it goes.
template <typename Interface>
class ComPointer {
 public:
  ComPointer() = default;
  ~ComPointer() {
    if (pointer_) pointer_->Release();
  }
  ComPointer(const ComPointer&) = delete;
  ComPointer& operator=(const ComPointer&) = delete;

  Interface* operator->() const { return pointer_; }
  Interface* Get() const { return pointer_; }
  // Hands COM the address of the stored pointer; CoCreateInstance or QueryInterface writes the new
  // interface there, and the destructor releases it.
  void** Out() { return reinterpret_cast<void**>(&pointer_); }

 private:
  Interface* pointer_ = nullptr;
};

// Win32-facility results go back to their plain code, e.g.
// HRESULT_FROM_WIN32(ERROR_ACCESS_DENIED), 0x80070005, gives 5; any other failure becomes
// kGenFailure.
ErrorCode ErrorOf(HRESULT result) {
  if (SUCCEEDED(result)) return error::kSuccess;
  return HRESULT_FACILITY(result) == FACILITY_WIN32 ? static_cast<ErrorCode>(HRESULT_CODE(result))
                                                    : error::kGenFailure;
}

// A new shell link and its file face.
struct Link {
  ComPointer<IShellLinkW> shell;
  ComPointer<IPersistFile> file;

  // The file interface is queried only once the link exists; after a failure either pointer may
  // stay null, and whatever was obtained is released by its ComPointer.
  HRESULT Create() {
    HRESULT result =
        ::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW, shell.Out());
    if (SUCCEEDED(result)) result = shell->QueryInterface(IID_IPersistFile, file.Out());
    return result;
  }
};

}  // namespace

ErrorCode SaveShortcut(const std::string& linkFile, const ShortcutLink& link) {
  // Declared before the link, so it is destroyed after it: both interfaces are released before
  // CoUninitialize runs.
  const ComScope com;
  Link shortcut;
  HRESULT result = shortcut.Create();
  // Each step runs only while every earlier one succeeded, so the first failing HRESULT is the one
  // returned.
  if (SUCCEEDED(result)) result = shortcut.shell->SetPath(win32::Wide(link.target).c_str());
  if (SUCCEEDED(result)) result = shortcut.shell->SetArguments(win32::Wide(link.arguments).c_str());
  // An empty working folder or icon file is not set, leaving what the new link has already.
  if (SUCCEEDED(result) && !link.workingFolder.empty())
    result = shortcut.shell->SetWorkingDirectory(win32::Wide(link.workingFolder).c_str());
  if (SUCCEEDED(result) && !link.iconFile.empty())
    result = shortcut.shell->SetIconLocation(win32::Wide(link.iconFile).c_str(), link.iconIndex);
  if (SUCCEEDED(result)) result = shortcut.file->Save(win32::FullPath(linkFile).c_str(), TRUE);
  return ErrorOf(result);
}

std::optional<std::string> ShortcutTarget(const std::string& linkFile) {
  const ComScope com;
  Link shortcut;
  if (FAILED(shortcut.Create()) || FAILED(shortcut.file->Load(win32::FullPath(linkFile).c_str(), STGM_READ)))
    return std::nullopt;
  wchar_t target[MAX_PATH] = {};
  // GetPath answers S_FALSE for a link without a file-system path, so only S_OK with a non-empty
  // result counts; SLGP_RAWPATH leaves environment strings unexpanded.
  if (shortcut.shell->GetPath(target, MAX_PATH, nullptr, SLGP_RAWPATH) != S_OK || target[0] == L'\0')
    return std::nullopt;
  return win32::Narrow(target);
}

// A link's shown name is its file name.
ErrorCode RenameShortcut(const std::string& linkFile, const std::string& newLinkFile) {
  // Refuses when anything already has the new name, rather than leaving that to the move.
  if (GetFileAttributes(newLinkFile) != attr::kInvalid) return error::kAlreadyExists;
  return MoveFile(linkFile, newLinkFile, false);
}

}  // namespace platform
