/*
 * Shows a list of lines in the log dialog through the current installer interface and saves them
 * to a file on request. ShowLog passes the caption, the lines and the localised OK and Save
 * captions. SaveLog asks the given interface for a file name, writes the converted bytes in one
 * atomic write and reports a failure in a plain message.
 */
#include "setup/wizard/EWDlg.h"

#include <optional>

#include "lexmod/SetupStrings.h"
#include "localisation/Language.h"
#include "platform/Encoding.h"
#include "platform/Errors.h"
#include "platform/FileSystem.h"

namespace setup {

namespace {

std::string LogFileBytes(const std::vector<std::string>& lines) {
  std::string bytes;
  // Each line is converted from UTF-8 before its CR LF is added; an empty list gives an empty
  // file.
  for (const std::string& line : lines) bytes += platform::Utf8ToAnsi(line) + "\r\n";
  return bytes;
}

}  // namespace

void ShowLog(const std::vector<std::string>& aLog, const std::string& aCaption) {
  CurrentInstallerUi().ShowLogDialog({aCaption, aLog, localisation::GetLanguageString(setupstrings::IDS_BTN_MSG_OK),
                                      localisation::GetLanguageString(setupstrings::IDS_BTN_SAVE)});
}

bool SaveLog(InstallerUi& ui, const std::vector<std::string>& lines) {
  const std::optional<std::string> file =
      ui.AskSaveFileName(localisation::GetLanguageString(setupstrings::IDS_LOG_FILE_FILTER), 1);
  if (!file) return false;
  const platform::ErrorCode error = platform::WriteFileAtomic(*file, LogFileBytes(lines));
  if (error != platform::error::kSuccess) {
    ui.ShowPlainMessage("Cannot create file \"" + *file + "\". " + platform::ErrorMessage(error));
    return false;
  }
  return true;
}

}  // namespace setup
