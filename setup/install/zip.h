#pragma once
// The zip unit: mask lists over archive entries. (Unpacking comes with the installation
// steps.)
#include <cstdint>
#include <string>
#include <string_view>

namespace setup {

// Whether the name matches at least one mask of the ";"-separated list: each ";" ends a
// mask (";;" gives an empty mask, which matches only an empty name), the text after the
// last ";" is a mask when it is not empty; an empty list matches nothing and a mask that
// cannot be parsed matches nothing.
bool MatchesMaskList(std::string_view name, std::string_view masks);

// The sum of the uncompressed sizes of the archive's entries whose bare file name
// (without the stored folder) matches the masks, as a 32-bit signed integer to which each
// entry adds the low 32 bits of its size. An archive that cannot be read counts 0; the
// unpacking reports it.
std::int32_t ArchiveMatchSize(const std::string& archiveName, std::string_view masks);

}  // namespace setup
