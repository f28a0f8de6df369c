#pragma once
// The one place that knows how executables and loadable modules are named here.
#include <string_view>

namespace platform {

#if defined(_WIN32)
inline constexpr std::string_view kExecutableSuffix = ".exe";
inline constexpr std::string_view kLibrarySuffix = ".dll";
#else
inline constexpr std::string_view kExecutableSuffix = "";
inline constexpr std::string_view kLibrarySuffix = ".so";
#endif

}  // namespace platform
