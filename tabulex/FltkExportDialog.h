#pragma once
// The export dialog's window with the FLTK toolkit: it shows what the form holds, hands
// every choice to the form and runs the form's events.
#include "tabulex/AdvancedList.h"

namespace tabulex {

// Shows the dialog modally, centred on the host's main window (on the main screen when
// there is none), until it closes.
void RunFltkExportDialog(TFormAdvancedList& form);

}  // namespace tabulex
