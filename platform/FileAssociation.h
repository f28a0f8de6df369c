#pragma once
// The desktop's default application for a document, and opening a document with it.
#include <optional>
#include <string>

namespace platform {

// The program the desktop opens the file with by default. The file's type follows
// from its name, so the file need not exist. A program given with its folder is
// returned in drive form; a bare name is found on the system's search path when it
// is started. Empty when the desktop names no program for the type.
std::optional<std::string> FindAssociatedProgram(const std::string& file);

// Opens the document with the program the desktop opens it with, as a double click on it
// would, without waiting for that program. False when the document could not be handed
// over: no program for its type, or a name the desktop cannot take whole.
bool OpenDocument(const std::string& file);

}  // namespace platform
