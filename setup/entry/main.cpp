// The setup program.
#include <string>
#include <vector>

#include "localisation/Language.h"
#include "platform/DateTime.h"
#include "platform/Process.h"
#include "platform/System.h"
#include "setup/engine/RunState.h"
#include "setup/entry/CommandLine.h"
#include "setup/entry/SetupProgram.h"
#if NORVANE_WITH_FLTK
#include "platform/Desktop.h"
#include "setup/install/ShortCutDlg.h"
#include "setup/wizard/FltkInstallerUi.h"
#include "setup/wizard/FltkShortCutDialog.h"
#include "setup/wizard/FltkWizardWindow.h"
#endif

namespace {

std::string JoinCommandLine(const std::string& program, const std::vector<std::string>& arguments) {
  std::string line = setup::QuoteIfBlank(program);
  for (const std::string& argument : arguments) line += ' ' + setup::QuoteIfBlank(argument);
  return line;
}

}  // namespace

int main(int argc, char** argv) {
  platform::KeepLocalTimeZone();
  const std::vector<std::string> arguments = platform::ProgramArguments(argc, argv);
  const std::string programFile = platform::GetModuleFileName();

  // A silent run never opens a window, whatever reaches the interface. A build without
  // windows runs as on a machine without a display.
  setup::TWizardRunner wizard;
#if NORVANE_WITH_FLTK
  setup::FltkInstallerUi windows;
  setup::FltkShortCutDialog shortCutWindow;
  if (!setup::AsksForSilentRun(arguments) && platform::DesktopAvailable()) {
    setup::SetInstallerUi(&windows);
    setup::SetShortCutDialogView(&shortCutWindow);
    wizard = setup::RunWizard;
  }
#endif
  localisation::InitLanguage(programFile, arguments);

  return setup::RunSetup(programFile, arguments, JoinCommandLine(programFile, arguments), wizard);
}
