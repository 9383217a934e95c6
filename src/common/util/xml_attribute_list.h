#pragma once
// Reads one attribute of every entry of an XML list (the update manifests).
#include <string>
#include <vector>

namespace tavlen::common {

// The value of `attribute` for every child node of the root element's child number `index`
// (0-based), one per child in order; a child without the attribute, or with an empty or blank
// value, has "" at its position. Comments and processing instructions count as children; white
// space between elements does not. A file that is missing or cannot be read lists nothing.
std::vector<std::string> ReadXmlAttributeList(const std::string& file, int index,
                                              const std::string& attribute);

// The same for XML text already in memory.
std::vector<std::string> ReadXmlAttributeListFromText(const std::string& xml, int index,
                                                      const std::string& attribute);

}  // namespace tavlen::common
