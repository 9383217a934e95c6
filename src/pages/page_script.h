#pragma once
// The page script skin/public/style/answer.js: stored in the program folder in the jmjm.JmEn
// form, read as GBK text, decoded with jmjm.jmDe and inlined into the head of every question
// page. It is read once and kept for the run.
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "common/codec/jmjm.h"
#include "platform/result.h"

namespace tavlen::pages {

inline constexpr const char* kPageScriptFile = "skin/public/style/answer.js";

class PageScript {
  public:
    PageScript(std::string appPath, int codecShift)
        : appPath_(std::move(appPath)), codec_(codecShift) {}
    // The decoded script; "" when the file cannot be read (the page then works without it).
    const std::string& Text();

  private:
    std::string appPath_;
    common::jmjm codec_;
    std::optional<std::string> text_;
};

// Shown at start when the page script is missing or damaged.
inline constexpr const char* kPageScriptBrokenMessage =
    "页面脚本文件skin/public/style/"
    "answer.js缺失或已损坏，题目页面上的答案显示和对错标记将无法使用，"
    "请重装考试软件！";

// The functions the pages call in the page script.
inline constexpr const char* kPageScriptFunctions[] = {
    "abc", "doselecttp", "doselecttpb", "doselect", "expandIt", "showall", "hideall"};

// Checks a decoded page script: it defines every function the pages call, and its brackets,
// strings and comments are closed (a cut-off script defines nothing in the page).
Status CheckPageScriptText(std::string_view script);

// Reads and checks the program folder's page script; an error says what is wrong with it.
Status CheckPageScript(const std::string& appPath, int codecShift);

// The stored form of a plain script: line ends made CR LF (the decoding drops LF, so each line
// still ends in CR), then jmjm.JmEn.
std::string EncodePageScript(const std::string& plainUtf8, int codecShift);

// Writes the stored form of the script to <appPath>/skin/public/style/answer.js.
Status WritePageScript(const std::string& appPath, const std::string& plainUtf8, int codecShift);

}  // namespace tavlen::pages
