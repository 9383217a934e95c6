/*
 * Answers a fixed set of paths from a table of ready HTML pages that is built on the first call. A
 * path that is not in the table gives nullopt, which leaves the reply to the caller.
 */
#include "static_pages.h"

#include <map>

namespace tavlen::standin {

namespace {

// Both arguments go into the markup unescaped, so they must already be valid HTML.
std::string Page(const std::string& title, const std::string& body) {
    return "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>" + title +
           "</title><style>body{font-family:sans-serif;margin:16px;line-height:1.6}"
           "h2{color:#9b2d2a;font-size:18px}li{margin:4px 0}</style></head><body><h2>" +
           title + "</h2>" + body + "</body></html>";
}

}  // namespace

std::optional<HttpReply> StaticPage(const std::string& path) {
    // Initialised once, even with several threads calling, and only read afterwards, so it needs
    // no lock.
    static const std::map<std::string, std::string> pages = {
        {"", Page("考试中心（演示）",
                  "<p>这是演示服务器的首页。正式版本在这里显示厂商的考试中心网页。</p>"
                  "<ul><li>考试动态：2026年考试大纲已发布。</li>"
                  "<li>报名提醒：请在规定时间内完成网上报名。</li>"
                  "<li>复习建议：每天完成一套章节练习，错题及时重做。</li></ul>")},
        {"softini/rvglhome/downsoft.html",
         Page("软件下载（演示）", "<p>当前已是最新版本的演示题库软件。</p>")},
        {"softini/rvglhome/sjgg.html",
         Page("升级公告（演示）", "<p>题库已更新至2026年版，新增押题试卷章节。</p>")},
    };
    // Matches exactly, so the path must come in lower case and without a leading slash.
    const auto found = pages.find(path);
    if (found == pages.end()) return std::nullopt;
    return HttpReply{200, "text/html; charset=utf-8", found->second, false};
}

}  // namespace tavlen::standin
