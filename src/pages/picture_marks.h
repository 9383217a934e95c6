#pragma once
// Picture marks of bank texts: "[name.gif]" stands for help/testimages/name.gif. A text with
// marks is shown in full-width characters, split into at most 40 pictures and the texts
// around them.
#include <string>
#include <string_view>
#include <vector>

namespace tavlen::pages {

inline constexpr int kMaxPicturesPerText = 40;

// The result of a split: segments[k] stands in front of imageNames[k]; the last segment
// follows the last picture, so there is always one segment more than there are pictures.
struct MarkupSplit {
    std::vector<std::string> segments{std::string()};
    std::vector<std::string> imageNames;  // file names with ".gif"
    bool HasPictures() const { return !imageNames.empty(); }
};

// True when the text holds ".gif", "[" and ".gif]", the condition for the full-width split.
bool HasPictureMarks(std::string_view text);

// A mark names a bare file: no path separator, drive colon or "..". Other marks stay text.
bool IsBarePictureName(std::string_view name);

// Splits a text at its picture marks. A text without marks is the only segment, unchanged.
MarkupSplit SplitImageMarkup(std::string_view text);

}  // namespace tavlen::pages
