#pragma once
// frmselect: the mode chooser. Its choice is TestSession::studyMode; closing it without a
// choice leaves the mode empty. Opening it also swaps in a delivered updater.
#include <string>

#include "papers/test_session.h"
#include "platform/log/log.h"

namespace tavlen::shell {

inline constexpr const char* kModeChooserCaption = "选择考试模式          ";
inline constexpr const char* kModeChooserNote =
    "注意：此处有四个模式供您选择，是指不同的做题界面，试题是相\r\n\r\n"
    "同的，您根据需要选择进入任意一个模式做题即可。\r\n";
// The captions of Command1(0..3) and of their frames.
inline constexpr const char* kModeButtons[] = {"题库测试", "题库练习", "仿真考试", "高级复习"};
inline constexpr const char* kModeFrames[] = {"模式一", "模式二", "模式三", "模式四"};

// Where the updater swap looks: the program folder and the key of the signed manifests.
struct UpdaterSwapParts {
    std::string appPath;
    std::string publicKeyHex;
    platform::log::Log& log;
};

class Frmselect {
  public:
    Frmselect(papers::TestSession& session, UpdaterSwapParts swap)
        : session_(session), swap_(std::move(swap)) {}
    // Form_Load: the mode is emptied first; a delivered tvupdate2.exe that passes its check
    // replaces tvupdate.exe, one that fails it is left as it is.
    void Form_Load();
    // Command1_Click(index): sets the mode; true when the window hides (the choice is made).
    bool Command1_Click(int index);

  private:
    papers::TestSession& session_;
    UpdaterSwapParts swap_;
};

}  // namespace tavlen::shell
