#pragma once
// The page commands that act on whole papers: redo the wrong or the unanswered questions of the
// paper just handed in, restart it, show its right/wrong list, clear its answers, and open a
// paper of the recent-paper list.
#include <string>
#include <string_view>
#include <vector>

#include "papers/hand_in.h"
#include "papers/papers_context.h"
#include "papers/recent_paper_store.h"
#include "platform/result.h"

namespace tavlen::papers {

// The key a derived-paper command works on: K itself when it ends in the command's word, the
// base key followed by "_" + word when K ends in the other word, else K + "_" + word. "" for "".
std::string DerivedPaperKey(std::string_view key, std::string_view word);
// The base key of a derived paper (the key without "_错题试卷" / "_未做试题"); other keys as
// they are.
std::string BasePaperKey(std::string_view key);

// czsj2: clears the candidate's answers of the current paper without asking; question 1 is
// shown again at the next activation. Callers restart the paper.
Status ClearPaperAnswers(PapersContext& ctx);

inline constexpr const char* kClearQuestion = "确认清除当前试卷的考生答案并重做此试卷吗？";
inline constexpr const char* kClearFailedMessage = "清除考生答案出错！";

// What the commands ask of the windows.
class PaperCommandWindows {
  public:
    virtual ~PaperCommandWindows() = default;
    // Shows the right/wrong panel of the main window, the other tab panels hidden.
    virtual void ShowRightWrongPanel() = 0;
    // Asks the main window to open the current paper as on its activation: the mode chooser,
    // then the resume values of the session.
    virtual void RequestResume() = 0;
};

class PaperCommands {
  public:
    PaperCommands(PapersContext& ctx, MainHandIn& handIn, PaperCommandWindows& windows)
        : ctx_(ctx), handIn_(handIn), windows_(windows) {}

    // "错题重做" / "未做试题": rebuilds the derived paper from the last hand-in and starts it;
    // without rows "没有做错的试题！" / "没有未做的试题！" and the base paper stays current.
    void ctcza();
    void CtWzst();
    // "试卷重做": restarts the paper (the base paper of a wrong-question paper).
    void czbsj();
    // "查看正误": the right/wrong list, page 1.
    void zwmxdisp();
    // Clears the answers of the running paper after asking, then asks for a resume from 1.
    void czsj();
    // Clears the answers of the current paper without asking; callers restart it.
    Status czsj2();
    // Opens the n-th line (from 1) of the recent-paper list; nothing for another n.
    void zjsj(int n);

  private:
    void Derived(std::string_view word, const char* noneMessage);
    void Start();

    PapersContext& ctx_;
    MainHandIn& handIn_;
    PaperCommandWindows& windows_;
};

}  // namespace tavlen::papers
