// Shared libraries through dlopen, named by their Windows-form paths.
#include "platform/DynamicLibrary.h"

#include <dlfcn.h>
#include <link.h>

#include "platform/posix/PathView.h"

namespace platform {

// A path that does not resolve to a native one reports the module-not-found message, not the
// resolver's own error code.
std::unique_ptr<DynamicLibrary> DynamicLibrary::Load(const std::string& path, std::string* error) {
  const posix::NativePath native = posix::ResolveNative(path);
  if (native.error != error::kSuccess) {
    if (error) *error = ErrorMessage(error::kModNotFound);
    return nullptr;
  }
  // RTLD_NOW binds every symbol at load, so a missing dependency fails here rather than at a later
  // call. RTLD_LOCAL keeps this library's symbols out of the lookup for libraries loaded
  // afterwards.
  void* handle = ::dlopen(native.path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    if (error) {
      const char* text = ::dlerror();
      *error = text ? text : ErrorMessage(error::kModNotFound);
    }
    return nullptr;
  }
  return std::unique_ptr<DynamicLibrary>(new DynamicLibrary(handle));
}

DynamicLibrary::~DynamicLibrary() { ::dlclose(handle_); }

void* DynamicLibrary::Symbol(const char* name) const { return ::dlsym(handle_, name); }

void* MainProgramSymbol(const char* name) {
  // A null name returns a handle to the main program; the dlclose below balances this extra
  // reference.
  void* program = ::dlopen(nullptr, RTLD_NOW);
  if (!program) return nullptr;
  void* symbol = ::dlsym(program, name);
  // dlsym searches the libraries loaded with the program too: keep only the program's own.
  link_map* programMap = nullptr;
  Dl_info info{};
  link_map* symbolMap = nullptr;
  // The symbol counts only when dladdr1 places it in the program's own link map. A null symbol or
  // any failed query yields null.
  const bool own = symbol && ::dlinfo(program, RTLD_DI_LINKMAP, &programMap) == 0 &&
                   ::dladdr1(symbol, &info, reinterpret_cast<void**>(&symbolMap), RTLD_DL_LINKMAP) != 0 &&
                   symbolMap == programMap;
  ::dlclose(program);
  return own ? symbol : nullptr;
}

}  // namespace platform
