/*
 * Parses XML with pugixml, walks to one child of the root and collects an attribute from that
 * child's own children. The file variant only loads the bytes and hands them to the text variant,
 * so both give the same list.
 */
#include "common/util/xml_attribute_list.h"

#include <pugixml.hpp>

#include "common/util/file_text.h"

namespace tavlen::common {
namespace {

bool Blank(const char* s) {
    for (; *s != '\0'; ++s) {
        if (*s != ' ' && *s != '\t' && *s != '\r' && *s != '\n') return false;
    }
    return true;
}

}  // namespace

std::vector<std::string> ReadXmlAttributeListFromText(const std::string& xml, int index,
                                                      const std::string& attribute) {
    std::vector<std::string> values;
    pugi::xml_document doc;
    // The default options drop comments and processing instructions, which would shift index and
    // the positions in the result.
    const unsigned options = pugi::parse_default | pugi::parse_comments | pugi::parse_pi;
    if (index < 0 || !doc.load_buffer(xml.data(), xml.size(), options)) return values;
    pugi::xml_node list = doc.document_element().first_child();
    // Running past the last sibling leaves a null node, which ends the loop early.
    for (int i = 0; i < index && list; ++i) list = list.next_sibling();
    if (!list) return values;
    for (pugi::xml_node entry : list.children()) {
        // pugixml gives "" for a missing attribute, never null, so Blank can read it.
        const char* value = entry.attribute(attribute.c_str()).value();
        values.emplace_back(Blank(value) ? "" : value);
    }
    return values;
}

std::vector<std::string> ReadXmlAttributeList(const std::string& file, int index,
                                              const std::string& attribute) {
    const auto bytes = ReadFileBytes(file);
    if (!bytes) return {};
    return ReadXmlAttributeListFromText(*bytes, index, attribute);
}

}  // namespace tavlen::common
