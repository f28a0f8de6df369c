/*
 * The plug-in object the host drives through IPlugIn, with its own reference count. The host first
 * hands over the parameter string, the application object and the window, then calls Execute.
 * Execute loads the language texts, requires an open project and creates the advanced list form.
 * Any std::exception is stored for GetLastError and then rethrown.
 */
#include "tabulex/TestPlugin.h"

#include <exception>

#include "lexmod/LexmodStrings.h"
#include "localisation/Language.h"
#include "tabulex/AdvancedList.h"
#include "tabulex/Environment.h"
#include "tabulex/Exceptions.h"
#include "tabulex/Strings.h"

namespace tabulex {

namespace {

constexpr const char* kFromTool = "FROMTOOL";

// The parameter value: the upper-cased text after the first "=", or FROMTOOL.
std::string ParameterValue(const std::string& paramString) {
  const std::string upper = UpperCase(paramString);
  const std::size_t equals = upper.find('=');
  return equals == std::string::npos ? kFromTool : upper.substr(equals + 1);
}

}  // namespace

ComPtr<IPlugIn> TTestPlugin::Create() { return ComPtr<IPlugIn>(new TTestPlugin()); }

HResult TTestPlugin::QueryInterface(const Guid& iid, void** object) {
  if (!object) return kPointerError;
  // Only IPlugIn and IUnknown are answered. A reference is added before the pointer is handed out.
  if (iid == IPlugIn::kIid || iid == IUnknown::kIid) {
    AddRef();
    *object = static_cast<IPlugIn*>(this);
    return kOk;
  }
  *object = nullptr;
  return kNoInterface;
}

std::uint32_t TTestPlugin::AddRef() { return ++refCount_; }

std::uint32_t TTestPlugin::Release() {
  // The decremented value is kept in a local, because after delete this the member can no longer
  // be read.
  const std::uint32_t count = --refCount_;
  if (count == 0) delete this;
  return count;
}

// The full text is stored; it is cut to 255 characters only when read back.
std::string TTestPlugin::Get_ParamString() { return ShortString(FParamStr); }

void TTestPlugin::Set_ParamString(const std::string& Value) { FParamStr = Value; }

// Progress events are not supported: the getter gives an empty event and the setter discards its
// argument.
TPluginProgressEvent TTestPlugin::Get_OnProgress() { return {}; }

void TTestPlugin::Set_OnProgress(TPluginProgressEvent) {}

// Interactivity is stored inverted, as silent mode.
bool TTestPlugin::Get_UIInteractive() { return !FSilentMode; }

void TTestPlugin::Set_UIInteractive(bool Value) { FSilentMode = !Value; }

void TTestPlugin::Set_MainWindowHandle(WindowHandle AWnd) {
  AutomationHWND = AWnd;
  // A zero handle is still stored but leaves the owner window unchanged.
  if (AWnd != 0) SetOwnerWindow(AWnd);
}

void TTestPlugin::Set_NorvaneApplication(INorvaneApplication* NorvaneApplication) {
  FNorvaneApplication = ComPtr<INorvaneApplication>(NorvaneApplication);
}

void TTestPlugin::SetDirectories(const std::string&, const std::string&) {}

std::string TTestPlugin::GetLastError() { return ShortString(FLastError); }

bool TTestPlugin::ProjectIsOpen() {
  // Set_NorvaneApplication must be called before Execute.
  if (!FNorvaneApplication) throw Exception("The host has not handed its application object to the plug-in.");
  ComPtr<INorvaneProjectSet> projectSet;
  CheckHost(FNorvaneApplication->GetProjectSet(projectSet), FNorvaneApplication.Get());
  // This covers a host call that succeeds but returns no project set.
  if (!projectSet) throw EOleException("The host gave no project set.");
  std::int32_t open = 0;
  CheckHost(projectSet->ProjectOpen(open), projectSet.Get());
  return open != 0;
}

bool TTestPlugin::Execute() {
  // The language settings are read again from the host program folder on every Execute.
  localisation::ReadLanguageSettings(HostProgramFolder());
  // Without texts nothing is shown or exported; the text source has said why.
  if (!localisation::LanguageAvailable()) return false;
  try {
    // A host that cannot tell whether a project is open fails the export like any other
    // host call: its error reaches GetLastError too.
    if (!ProjectIsOpen()) {
      UI().ShowMessage(Text(lexmodstrings::IDS_NO_PROJECT_OPEN), MessageKind::kInformation);
      return false;
    }
    // The last error is cleared only once a project is known to be open.
    FLastError.clear();
    // "Export=abc" gives "ABC"; a string without "=" gives FROMTOOL.
    const std::string value = ParameterValue(FParamStr);
    const std::unique_ptr<TFormAdvancedList> form = TFormAdvancedList::MyCreate(FNorvaneApplication, value, kFromTool);
    // The form is shown only for FROMTOOL. For any other value it is created and released on
    // return without being shown.
    if (value == kFromTool) form->ShowModal();
    return true;
  } catch (const std::exception& error) {
    // Keeping the message lets GetLastError report it after the rethrow reaches the host.
    FLastError = error.what();
    throw;
  }
}

}  // namespace tabulex
