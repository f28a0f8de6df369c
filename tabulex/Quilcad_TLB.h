#pragma once
// The host CAD application's automation interfaces, as far as the plug-in uses them,
// and the reference-counted base they share with the plug-in's own interface.
//
// Host and plug-in are built with the same compiler and C++ run time, so the
// interfaces are abstract classes and texts are UTF-8 std::string. Every operation
// returns a COM status; the plug-in turns a failing status into an exception carrying
// the host's error text (CheckHost).
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace tabulex {

// An interface or class identity in its registry form.
struct Guid {
  std::string_view text;
  friend bool operator==(const Guid& a, const Guid& b) { return a.text == b.text; }
};

using HResult = std::int32_t;
inline constexpr HResult kOk = 0;
inline constexpr HResult kNoInterface = static_cast<HResult>(0x80004002u);
inline constexpr HResult kPointerError = static_cast<HResult>(0x80004003u);
inline constexpr HResult kFail = static_cast<HResult>(0x80004005u);
inline bool Failed(HResult status) { return status < 0; }

// A window handle of the host (0: none).
using WindowHandle = std::uintptr_t;

class IUnknown {
 public:
  static constexpr Guid kIid{"{00000000-0000-0000-C000-000000000046}"};
  // *object receives the interface with one reference for the caller, or nullptr.
  virtual HResult QueryInterface(const Guid& iid, void** object) = 0;
  virtual std::uint32_t AddRef() = 0;
  virtual std::uint32_t Release() = 0;

 protected:
  ~IUnknown() = default;
};

// A counted reference to an interface.
template <class T>
class ComPtr {
 public:
  ComPtr() = default;
  ComPtr(std::nullptr_t) {}  // NOLINT: as a plain pointer
  // Takes a reference of its own.
  explicit ComPtr(T* object) : object_(object) {
    if (object_) object_->AddRef();
  }
  // Adopts the reference the caller holds.
  static ComPtr Attach(T* object) {
    ComPtr result;
    result.object_ = object;
    return result;
  }
  ComPtr(const ComPtr& other) : ComPtr(other.object_) {}
  ComPtr(ComPtr&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
  ComPtr& operator=(ComPtr other) noexcept {
    std::swap(object_, other.object_);
    return *this;
  }
  ~ComPtr() {
    if (object_) object_->Release();
  }

  T* Get() const { return object_; }
  T* operator->() const { return object_; }
  explicit operator bool() const { return object_ != nullptr; }
  // Hands the reference over to the caller.
  T* Detach() { return std::exchange(object_, nullptr); }
  void Reset() { ComPtr().swap(*this); }
  void swap(ComPtr& other) noexcept { std::swap(object_, other.object_); }

 private:
  T* object_ = nullptr;
};

// The interface T of an object; empty when the object does not support it.
template <class T>
ComPtr<T> QueryInterfaceOf(IUnknown* object) {
  void* result = nullptr;
  if (!object || Failed(object->QueryInterface(T::kIid, &result))) return {};
  return ComPtr<T>::Attach(static_cast<T*>(result));
}

// A variant value as the host's commands take and give them: empty, a 32-bit integer,
// a text or a one-dimensional array of variants.
struct OleVariant {
  std::variant<std::monostate, std::int32_t, std::string, std::vector<OleVariant>> value;
};

// The text of an object's last failure (the host's error object).
class INorvaneErrorInfo : public IUnknown {
 public:
  static constexpr Guid kIid{"{5A0B7C1E-3D2F-4E61-9B8A-7C6D5E4F3A21}"};
  virtual std::string ErrorText() = 0;

 protected:
  ~INorvaneErrorInfo() = default;
};

// The object that GetProjectSet gives.
class INorvaneProjectSet : public IUnknown {
 public:
  static constexpr Guid kIid{"{7E2C4A61-1B3D-4F5E-8A9C-0D1E2F3A4B51}"};
  // open: zero when no project is open.
  virtual HResult ProjectOpen(std::int32_t& open) = 0;

 protected:
  ~INorvaneProjectSet() = default;
};

// The object that GetProjectInfo gives.
class INorvaneProjectInfo : public IUnknown {
 public:
  static constexpr Guid kIid{"{7E2C4A61-1B3D-4F5E-8A9C-0D1E2F3A4B53}"};
  // A second project text.
  virtual HResult GetInfoText(std::string& text) = 0;

 protected:
  ~INorvaneProjectInfo() = default;
};

// The current project.
class INorvaneProject : public IUnknown {
 public:
  static constexpr Guid kIid{"{7E2C4A61-1B3D-4F5E-8A9C-0D1E2F3A4B52}"};
  // The project's full file name.
  virtual HResult GetProjectFileName(std::string& fileName) = 0;
  virtual HResult GetProjectInfo(ComPtr<INorvaneProjectInfo>& info) = 0;

 protected:
  ~INorvaneProject() = default;
};

// The host's commands (the object GetTableAccess gives supports it).
class INorvaneCommand : public IUnknown {
 public:
  static constexpr Guid kIid{"{970CEB0E-ACAA-4E3F-B5B1-12833D73FF3B}"};
  virtual HResult ExecuteCommand(const std::string& name, const OleVariant& param, OleVariant& result,
                                 std::int32_t& status) = 0;

 protected:
  ~INorvaneCommand() = default;
};

// The host application object.
class INorvaneApplication : public IUnknown {
 public:
  static constexpr Guid kIid{"{226A846F-E175-4CE5-8C6F-B57EC56EEAB6}"};
  virtual HResult GetProjectSet(ComPtr<INorvaneProjectSet>& projectSet) = 0;
  // An object that supports INorvaneCommand.
  virtual HResult GetTableAccess(ComPtr<IUnknown>& tableAccess) = 0;
  virtual HResult GetActiveProject(ComPtr<INorvaneProject>& project) = 0;

 protected:
  ~INorvaneApplication() = default;
};

// The component list and the article database (obtained from the application object
// by an interface query).
class INorvaneAutomation : public IUnknown {
 public:
  static constexpr Guid kIid{"{C5E8FDA5-C88D-11D1-AE4B-0020AF16D64A}"};
  virtual HResult QueryCompListState(std::int32_t& state) = 0;
  virtual HResult GetMainWindow(WindowHandle& window) = 0;
  // Builds the component list of the open project.
  virtual HResult CreateCompList() = 0;
  virtual HResult GetCompListCount(std::int32_t& count) = 0;
  virtual HResult ResetCompList() = 0;
  // One field of one list entry (index from 0).
  virtual HResult GetCompListField(std::int32_t listNo, std::int32_t fieldCode, std::int32_t flags,
                                   std::int32_t index, std::string& value) = 0;
  // found: non-zero when the table holds a record for the key.
  virtual HResult LookupTableField(const std::string& table, const std::string& key, const std::string& fieldName,
                                   std::string& value, std::int16_t& found) = 0;

 protected:
  ~INorvaneAutomation() = default;
};

// The host class {6CF6C0CA-D8FB-11D5-9030-0020AF16D6BF}: CoApplication.Create connects
// to the running host's application object. Here the host program exports a C
// function of this name that returns it with one reference for the caller (nullptr
// when it has none).
inline constexpr const char* kCoApplicationCreateSymbol = "CoApplication_Create";
extern "C" {
using CoApplicationCreateFunction = INorvaneApplication*();
}

// Turns a failing status of an operation on object into an EOleException carrying the
// object's error text (or the status when the object gives none).
void CheckHost(HResult status, IUnknown* object);

[[noreturn]] void RaiseInterfaceNotSupported();

// The interface T of an object; raises an error when the object does not support it.
template <class T>
ComPtr<T> RequireInterface(IUnknown* object) {
  ComPtr<T> result = QueryInterfaceOf<T>(object);
  if (!result) RaiseInterfaceNotSupported();
  return result;
}

// Connects to the running host's application object; raises an error when the main
// program offers none.
ComPtr<INorvaneApplication> CoApplicationCreate();

}  // namespace tabulex
