#pragma once
// The tool-mode export: a saved export definition run without the export dialog. Only
// the target file is asked for.
#include <string>

namespace tabulex {

// Connects to the running host, builds the mapped grid from the mapping, asks for the
// target file, writes it and, when asked to, opens it. True when a file was written.
bool BuildAdvListExport(const std::string& FileName, const std::string& FileExt, const std::string& Mapping,
                        const std::string& SortBy, bool Header, bool OpenFile);

}  // namespace tabulex
