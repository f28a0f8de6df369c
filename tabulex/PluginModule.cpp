// The library Tabulex: its exports, and what happens when it is loaded and unloaded.
#include "tabulex/PluginModule.h"

#include "localisation/Language.h"
#include "platform/Encoding.h"
#include "tabulex/Environment.h"
#include "tabulex/FltkUserInterface.h"
#include "tabulex/TestPlugin.h"
#include "tabulex/ToolExport.h"

namespace tabulex {

namespace {

// Load: the texts come from the host program's folder, the plug-in's messages and
// dialogs go through the window toolkit, and the owner window is recorded. Unload: the
// owner window is restored; the plug-in-wide state, made later than this object, is
// destroyed before it and releases the host references.
class LibraryLifetime {
 public:
  LibraryLifetime() {
    localisation::InitLanguage();
    SetUserInterface(&userInterface_);
    localisation::SetMessageHandler(
        [](const std::string& text) { UI().ShowMessage(text, MessageKind::kPlain); });
    ownerAtLoad_ = OwnerWindow();
  }
  ~LibraryLifetime() {
    SetOwnerWindow(ownerAtLoad_);
    localisation::SetMessageHandler({});
    SetUserInterface(nullptr);
  }
  LibraryLifetime(const LibraryLifetime&) = delete;
  LibraryLifetime& operator=(const LibraryLifetime&) = delete;

 private:
  FltkUserInterface userInterface_;
  WindowHandle ownerAtLoad_ = 0;
};

const LibraryLifetime library;

std::string FromWide(const char16_t* text) { return text ? platform::Utf16ToUtf8(text) : std::string(); }

}  // namespace

}  // namespace tabulex

extern "C" TABULEX_EXPORT void LoadNorvanePlugin2(tabulex::IPlugIn** plugin) {
  if (plugin) *plugin = tabulex::TTestPlugin::Create().Detach();
}

extern "C" TABULEX_EXPORT bool BuildAdvListExport(const char16_t* FileName, const char16_t* FileExt,
                                                  const char16_t* Mapping, const char16_t* SortBy, bool Header,
                                                  bool OpenFile) {
  using tabulex::FromWide;
  if (!localisation::LanguageAvailable()) return false;
  return tabulex::BuildAdvListExport(FromWide(FileName), FromWide(FileExt), FromWide(Mapping), FromWide(SortBy),
                                     Header, OpenFile);
}
