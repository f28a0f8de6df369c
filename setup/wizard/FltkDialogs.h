#pragma once
// The installer's dialogs as FLTK windows, each shown modally until it closes.
#include "setup/wizard/InstallerUi.h"

namespace setup {

// Width and height of the message box's system icons.
inline constexpr int kMessageIconSize = 32;

MessageDialogAnswer RunMessageDialog(const MessageDialogRequest& request);
// The dialog's own questions (the save-file dialog, a failure message) go through the
// installed interface.
void RunLogDialog(const LogDialogRequest& request);

}  // namespace setup
