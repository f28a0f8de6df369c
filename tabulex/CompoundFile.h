#pragma once
// The compound file that holds an Excel 97-2003 workbook: a small file system in one
// file, with sectors of 512 bytes, a sector allocation table and a directory.
#include <string>
#include <string_view>

namespace tabulex {

// A compound file with one stream of the given name in its root storage. A stream
// shorter than 4 096 bytes is padded with zero bytes to that size, so that it lies in
// ordinary sectors (readers stop at the workbook's end record).
std::string CompoundFileWithStream(std::u16string_view name, std::string stream);

}  // namespace tabulex
