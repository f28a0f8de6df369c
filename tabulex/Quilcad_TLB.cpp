/*
 * Turns failing host statuses into exceptions and connects to the host's application object
 * through a function that the main program exports.
 */
#include "tabulex/Quilcad_TLB.h"

#include <cstdio>

#include "platform/DynamicLibrary.h"
#include "platform/System.h"
#include "tabulex/Exceptions.h"

namespace tabulex {

void CheckHost(HResult status, IUnknown* object) {
  if (!Failed(status)) return;
  std::string text;
  // The text comes from the object's error interface when the object supports it; a null object or
  // an unsupported interface leaves the text empty.
  if (const ComPtr<INorvaneErrorInfo> info = QueryInterfaceOf<INorvaneErrorInfo>(object)) text = info->ErrorText();
  // Without a host text the status is shown as eight hex digits, so kFail reads "OLE error
  // 80004005".
  if (text.empty()) {
    char code[32];
    std::snprintf(code, sizeof code, "%08X", static_cast<unsigned>(status));
    text = std::string("OLE error ") + code;
  }
  throw EOleException(text);
}

void RaiseInterfaceNotSupported() { throw Exception("Interface not supported"); }

ComPtr<INorvaneApplication> CoApplicationCreate() {
  const auto create =
      reinterpret_cast<CoApplicationCreateFunction*>(platform::MainProgramSymbol(kCoApplicationCreateSymbol));
  if (!create) {
    throw EOleException("Can't connect to the host application: the program " + platform::GetModuleFileName() +
                        " does not offer " + kCoApplicationCreateSymbol + ".");
  }
  INorvaneApplication* application = create();
  if (!application) throw EOleException("Can't connect to the host application: it has no application object.");
  // Attach adopts the reference that the creator handed over instead of adding another, so the
  // count stays balanced.
  return ComPtr<INorvaneApplication>::Attach(application);
}

}  // namespace tabulex
