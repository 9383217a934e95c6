/*
 * Writes the comma-separated descriptor of an answerable item and reads it back, with empty number
 * fields read as 0, so ",,,7" returns as a simple item with n 7.
 */
#include "pages/page_element_contract.h"

#include <charconv>
#include <vector>

namespace tavlen::pages {
namespace {

// The leading whole number of a field; 0 when there is none or it is beyond the int range.
int FieldNumber(std::string_view field) {
    while (!field.empty() && field.front() == ' ') field.remove_prefix(1);
    // from_chars leaves v unchanged on failure, so this start value supplies the 0.
    int v = 0;
    std::from_chars(field.data(), field.data() + field.size(), v);
    return v;
}

}  // namespace

std::string ItemDescriptor::Text() const {
    if (sub == 0 && count == 0 && kind.empty()) return ",,," + std::to_string(n);
    return std::to_string(sub) + "," + std::to_string(count) + "," + kind + "," + std::to_string(n);
}

std::optional<ItemDescriptor> ItemDescriptor::Parse(std::string_view text) {
    std::vector<std::string_view> fields;
    size_t start = 0;
    while (true) {
        size_t comma = text.find(',', start);
        fields.push_back(
            text.substr(start, comma == std::string_view::npos ? comma : comma - start));
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    // Fields after the fourth are ignored. A comma inside kind would shift the number behind it,
    // so kind must not contain one.
    if (fields.size() < 4) return std::nullopt;
    return ItemDescriptor{FieldNumber(fields[0]), FieldNumber(fields[1]), std::string(fields[2]),
                          FieldNumber(fields[3])};
}

}  // namespace tavlen::pages
