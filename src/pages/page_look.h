#pragma once
// The display values every generated page uses (background and text colours, background
// picture, font face and size) and the program folder its pictures come from.
#include <string>
#include <string_view>

#include "platform/text/html_escape.h"

namespace tavlen::pages {

struct PageLook {
    std::string appPath;                // the program folder, without a trailing "/"
    std::string backColor = "#FFFFFF";  // PageBackColor, "#RRGGBB"
    std::string fontColor = "#000000";  // PageFontColor, "#RRGGBB"
    std::string backgroundImage{};      // PageBackgroundImage: a picture path, "" = none
    std::string face{};                 // the font face (Frmzhzt.Combo2)
    std::string size{};                 // the font size (Frmzhzt.Txtfont)
};

// The path of a file of the program folder ("help/tkcsimg/x.gif").
inline std::string AppFile(const PageLook& look, std::string_view relative) {
    return look.appPath + "/" + std::string(relative);
}

// The same file as a page names it: the path escaped as an address.
inline std::string AppAddress(const PageLook& look, std::string_view relative) {
    return platform::text::LocalAddress(AppFile(look, relative));
}

}  // namespace tavlen::pages
