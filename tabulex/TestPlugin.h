#pragma once
// TTestPlugin: the plug-in object behind IPlugIn.
#include <atomic>
#include <cstdint>
#include <string>

#include "tabulex/PluginModule.h"

namespace tabulex {

class TTestPlugin final : public IPlugIn {
 public:
  // A new object with one reference for the caller.
  static ComPtr<IPlugIn> Create();

  HResult QueryInterface(const Guid& iid, void** object) override;
  std::uint32_t AddRef() override;
  std::uint32_t Release() override;

  std::string Get_ParamString() override;
  void Set_ParamString(const std::string& Value) override;
  TPluginProgressEvent Get_OnProgress() override;
  void Set_OnProgress(TPluginProgressEvent Value) override;
  bool Get_UIInteractive() override;
  void Set_UIInteractive(bool Value) override;
  void Set_MainWindowHandle(WindowHandle AWnd) override;
  void Set_NorvaneApplication(INorvaneApplication* NorvaneApplication) override;
  void SetDirectories(const std::string& ASysDir, const std::string& AHomeDir) override;
  std::string GetLastError() override;
  bool Execute() override;

 private:
  TTestPlugin() = default;
  ~TTestPlugin() = default;

  // Whether a project is open in the host.
  bool ProjectIsOpen();

  std::atomic<std::uint32_t> refCount_{0};
  bool FSilentMode = false;
  std::string FParamStr;
  std::string FLastError;
  ComPtr<INorvaneApplication> FNorvaneApplication;
  WindowHandle AutomationHWND = 0;
};

}  // namespace tabulex
