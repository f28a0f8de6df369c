#pragma once
// The sections and keys the installer reads from a setup script, for the script checker:
// which section names it knows and which keys each of them may hold.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace setup::check {

// A key name, or a family of numbered keys: name followed by a decimal number from
// first to last (the bare name too when bare is set).
struct TKeyName {
  std::string_view name;
  int first = 0;
  int last = -1;  // below first: the name alone
  bool bare = true;
};

// How a kind of section is numbered after its prefix.
enum class TNumbering { kNone, kNumber, kOptionalNumber, kOptionPair };

struct TSectionKind {
  std::string_view prefix;
  TNumbering numbering = TNumbering::kNone;
  std::vector<TKeyName> keys;
  // Lines of a free-form section are not keys the installer looks up (command lines,
  // embedded blocks, the language's locale keys).
  bool freeForm = false;
};

// The kind of a section name, without regard to case; empty for a section the
// installer never reads.
const TSectionKind* FindSectionKind(std::string_view section);
// Whether the installer reads the key in a section of this kind.
bool IsKnownKey(const TSectionKind& kind, std::string_view key);
// The known key whose name is nearest to key (a few edits at most); empty when none is.
std::optional<std::string> NearestKey(const TSectionKind& kind, std::string_view key);
// The same for a section name: a known prefix with the section's own numbering.
std::optional<std::string> NearestSection(std::string_view section);

// The base key of a language-prefixed key ("dk_Caption" gives "Caption"): empty when the
// key has no language prefix or the rest is no key of the section.
std::optional<std::string> LocalisedBase(const TSectionKind& kind, std::string_view key);

}  // namespace setup::check
