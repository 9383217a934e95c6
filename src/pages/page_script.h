#pragma once
// The page script skin/public/style/answer.js: stored in the program folder in the jmjm.JmEn
// form, read as GBK text, decoded with jmjm.jmDe and inlined into the head of every question
// page. It is read once and kept for the run.
#include <optional>
#include <string>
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
    jmjm codec_;
    std::optional<std::string> text_;
};

// The stored form of a plain script: line ends made CR LF (the decoding drops LF, so each line
// still ends in CR), then jmjm.JmEn.
std::string EncodePageScript(const std::string& plainUtf8, int codecShift);

// Writes the stored form of the script to <appPath>/skin/public/style/answer.js.
Status WritePageScript(const std::string& appPath, const std::string& plainUtf8, int codecShift);

}  // namespace tavlen::pages
