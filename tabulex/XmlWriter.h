#pragma once
// The XML writer: root element ListExport with its attributes, an optional Header
// element, and the data element holding one row element per data row, each holding one
// element per cell named after its column definition. Written in Windows-1252, as its
// declaration says; characters outside it become numeric character references.
#include <string>

#include "tabulex/ConstTypeVariables.h"

namespace tabulex {

// False when the file could not be written. Raises an error when an element name is not
// a valid XML name or cannot be written in Windows-1252.
bool WriteXmlFile(const std::string& fileName, const TGrid& grid, bool header);

// Whether a text is an XML element name without namespace prefix.
bool IsXmlElementName(const std::string& name);

}  // namespace tabulex
