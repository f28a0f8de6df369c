#pragma once
// The plug-in's interface and the library's exports, as the host sees them.
#include <cstdint>
#include <functional>
#include <string>

#include "tabulex/Quilcad_TLB.h"

namespace tabulex {

// Progress report: MicroPercentDone, Abort (the callee may set it), Msg.
using TPluginProgressEvent = std::function<void(std::int32_t MicroPercentDone, bool& Abort, const std::string& Msg)>;

// Short strings are UTF-8 texts of at most 255 characters.
class IPlugIn : public IUnknown {
 public:
  static constexpr Guid kIid{"{B3CB132D-83BB-4A6C-A7A3-7B3A85694ED5}"};
  virtual std::string Get_ParamString() = 0;
  virtual void Set_ParamString(const std::string& Value) = 0;
  virtual TPluginProgressEvent Get_OnProgress() = 0;
  virtual void Set_OnProgress(TPluginProgressEvent Value) = 0;
  virtual bool Get_UIInteractive() = 0;
  virtual void Set_UIInteractive(bool Value) = 0;
  virtual void Set_MainWindowHandle(WindowHandle AWnd) = 0;
  virtual void Set_NorvaneApplication(INorvaneApplication* NorvaneApplication) = 0;
  virtual void SetDirectories(const std::string& ASysDir, const std::string& AHomeDir) = 0;
  virtual std::string GetLastError() = 0;
  // True when the dialog or the saved export has run to its end, false when no project
  // is open. An error during the export is recorded for GetLastError and raised again.
  virtual bool Execute() = 0;

 protected:
  ~IPlugIn() = default;
};

// The library's exports (C linkage).
extern "C" {
// Stores a new plug-in object, with one reference for the caller, at *plugin.
using LoadNorvanePlugin2Function = void(IPlugIn** plugin);
// The tool-mode export; the texts are NUL-terminated UTF-16 (nullptr: empty).
using BuildAdvListExportFunction = bool(const char16_t* FileName, const char16_t* FileExt, const char16_t* Mapping,
                                        const char16_t* SortBy, bool Header, bool OpenFile);
}
inline constexpr const char* kLoadNorvanePlugin2Symbol = "LoadNorvanePlugin2";
inline constexpr const char* kBuildAdvListExportSymbol = "BuildAdvListExport";

}  // namespace tabulex
