/*
 * Reads a skin file of sections and key=value lines, and hands its style sheet to the target.
 * ReadSkinFile goes through the text line by line and stops at the first bad one with its number;
 * SkinH_AttachEx then keeps the parsed skin, from which SkinH_GetColor answers.
 */
#include "platform/skin/skin.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace tavlen::platform::skin {
namespace {

std::string Trim(const std::string& s) {
    const char* blanks = " \t\r";
    auto b = s.find_first_not_of(blanks);
    if (b == std::string::npos) return "";
    return s.substr(b, s.find_last_not_of(blanks) - b + 1);
}

std::optional<std::string> ReadWhole(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// "#RRGGBB" to &HBBGGRR.
std::optional<std::int64_t> ColourNumber(const std::string& text) {
    // Red and blue change places: "#FF8000" splits into r 255, g 128, b 0 and gives 0x0080FF,
    // which is 33023.
    if (text.size() != 7 || text[0] != '#') return std::nullopt;
    std::int64_t rgb = 0;
    for (std::size_t i = 1; i < 7; ++i) {
        char c = text[i];
        int d = c >= '0' && c <= '9'   ? c - '0'
                : c >= 'a' && c <= 'f' ? c - 'a' + 10
                : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                       : -1;
        if (d < 0) return std::nullopt;
        rgb = rgb * 16 + d;
    }
    std::int64_t r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
    return (b << 16) | (g << 8) | r;
}

}  // namespace

Result<SkinFile> ReadSkinFile(const std::string& path) {
    auto text = ReadWhole(path);
    if (!text) return Error{"cannot read the skin file " + path};
    SkinFile skin;
    std::string section, sheetName, inlineSheet;
    std::istringstream lines(*text);
    std::string raw;
    int number = 0;
    // Captures number by reference, so the message names the line being read when it is called.
    auto bad = [&](const std::string& what) {
        return Error{path + " line " + std::to_string(number) + ": " + what};
    };
    while (std::getline(lines, raw)) {
        ++number;
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        std::string line = Trim(raw);
        // Must come before the comment test, as style text may begin with "#". From here on lines
        // are copied untrimmed, and other section headers count as style text too, so [style] has
        // to be the last section.
        if (section == "style" && line != "[style]") {
            inlineSheet += raw + "\n";
            continue;
        }
        if (line.empty() || line[0] == ';' || line[0] == '#') continue;
        if (line.front() == '[' && line.back() == ']') {
            section = line.substr(1, line.size() - 2);
            if (section != "skin" && section != "colors" && section != "style") {
                return bad("unknown section");
            }
            continue;
        }
        // The first "=" divides the entry; later ones belong to the value.
        auto eq = line.find('=');
        if (section.empty() || eq == std::string::npos) return bad("not an entry of a section");
        std::string key = Trim(line.substr(0, eq)), value = Trim(line.substr(eq + 1));
        if (section == "colors") {
            auto colour = ColourNumber(value);
            if (!colour) return bad("not a #RRGGBB colour");
            // A name given twice keeps its last colour.
            skin.colours[key] = *colour;
        } else if (key == "name") {
            skin.name = value;
        } else if (key == "sheet") {
            // Without a slash, "." or "..", the name can only mean an entry in the skin file's own
            // folder.
            if (value.empty() || value.find('/') != std::string::npos || value == "." ||
                value == "..") {
                return bad("the sheet must be a file name beside the skin file");
            }
            sheetName = value;
        }
    }
    if (!sheetName.empty()) {
        auto sheet = ReadWhole(std::filesystem::path(path).parent_path() / sheetName);
        if (!sheet) return Error{"cannot read the style sheet " + sheetName};
        skin.styleSheet = *sheet + "\n";
    }
    // The inline text follows the sheet file's text, whatever their order in the skin file.
    skin.styleSheet += inlineSheet;
    return skin;
}

Status Skin::SkinH_AttachEx(const std::string& path, const std::string&) {
    Result<SkinFile> file = ReadSkinFile(path);
    // Returning before any member is assigned leaves the earlier skin attached when the new file
    // is bad.
    if (!file) return Error{file.error()};
    skin_ = std::move(file.value());
    attachedFile_ = path;
    // skin_ is replaced first, so a colour looked up while the sheet is being applied is already
    // the new one.
    target_.ApplyStyleSheet(skin_.styleSheet);
    return {};
}

std::optional<std::int64_t> Skin::SkinH_GetColor(const std::string& name) const {
    auto it = skin_.colours.find(name);
    if (it == skin_.colours.end()) return std::nullopt;
    return it->second;
}

}  // namespace tavlen::platform::skin
