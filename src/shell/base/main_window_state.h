#pragma once
// What the main window shows besides the test state of TestSession and the paper panel: the
// caption, the tab frames, the subject list's text, the keypad box and the tree side.
#include <array>
#include <string>

namespace tavlen::shell {

inline constexpr int kTabCount = 10;

// The tab captions, tab k = tabcmd(k).
inline constexpr const char* kTabCaptions[kTabCount] = {
    "题库测试", "错题重做", "系统设置", "学习记录", "正误明细",
    "相关资料", "应用指南", "考试中心", "在线公告", "使用帮助",
};

struct MainWindowState {
    std::string caption;
    // The frame of each tab; tab 1 has none of its own (it shows frame 0).
    std::array<bool, kTabCount> frameVisible{true,  false, false, false, false,
                                             false, false, false, false, false};
    int shownFrame = 0;                // the frame that is visible
    std::string subjectText;           // xskm's text
    bool testFrameEnabled = true;      // frametkcs
    bool progressVisible = false;      // ProgressBar1, while predicted papers download
    bool treeVisible = true;           // trv with the subject list and the expand buttons
    bool treeExpanded = true;          // every node expanded (false: collapsed)
    bool vendorStripsVisible = false;  // WebBrowser4 and WebBrowser5 (maximised only)
    bool loadTipsAtStartup = false;    // chkLoadTipsAtStartup
    std::string rightWrongFilter;      // Combo1
    std::string loginStatus;           // the login window's status line during the load
};

}  // namespace tavlen::shell
