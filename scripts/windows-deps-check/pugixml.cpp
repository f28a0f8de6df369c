/*
 * Parses a one-element XML string; exit code 0 means it loaded.
 */
#include <pugixml.hpp>

int main() {
  pugi::xml_document document;
  return !document.load_string("<a/>");
}
