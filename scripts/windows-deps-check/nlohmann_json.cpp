/*
 * Parses an empty JSON object; exit code 0 means it parsed as one.
 */
#include <nlohmann/json.hpp>

int main() {
  return !nlohmann::json::parse("{}").is_object();
}
