// Fuzz target: the input is one line of an INI/registry command section. It is parsed
// as a command outside any option, with and without the encoded installation folder,
// and its text goes through the path macros.
//
// The target defines no user variables (parsing defines none either): a variable's
// value may name other variables, so chains of them could grow the text exponentially,
// which would say nothing about the parser.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/FuzzState.h"
#include "setup/script/Macros.h"
#include "setup/script/options.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool prepared = (fuzzsupport::PrepareProcess(), true);
  (void)prepared;
  fuzzsupport::ResetRun();
  const std::string line(reinterpret_cast<const char*>(data), size);
  for (const bool encodeSysDir : {false, true}) {
    const auto command = setup::ParseIniFileCmd(encodeSysDir, nullptr, nullptr, line);
    if (command->CmdType != setup::itRegistry) continue;
    try {
      command->RootKey();
    } catch (const setup::EUnknownRegistryRootKey&) {
      // An unknown root is a result of parsing, not a fault.
    }
  }
  std::string text = line;
  setup::ExpandMacros(nullptr, nullptr, nullptr, false, text);
  return 0;
}
