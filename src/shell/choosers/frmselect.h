#pragma once
// frmselect: the mode chooser. Its choice is TestSession::studyMode; closing it without a
// choice leaves the mode empty.
#include "papers/test_session.h"

namespace tavlen::shell {

inline constexpr const char* kModeChooserCaption = "选择考试模式          ";
inline constexpr const char* kModeChooserNote =
    "注意：此处有四个模式供您选择，是指不同的做题界面，试题是相\r\n\r\n"
    "同的，您根据需要选择进入任意一个模式做题即可。\r\n";
// The captions of Command1(0..3) and of their frames.
inline constexpr const char* kModeButtons[] = {"题库测试", "题库练习", "仿真考试", "高级复习"};
inline constexpr const char* kModeFrames[] = {"模式一", "模式二", "模式三", "模式四"};

class Frmselect {
  public:
    explicit Frmselect(papers::TestSession& session) : session_(session) {}
    // Form_Load: the mode is emptied first.
    void Form_Load() { session_.studyMode = papers::StudyMode::None; }
    // Command1_Click(index): sets the mode; true when the window hides (the choice is made).
    bool Command1_Click(int index);

  private:
    papers::TestSession& session_;
};

}  // namespace tavlen::shell
