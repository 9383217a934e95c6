#pragma once
// How the main test page shows its answers: "测试时手动显示答案" (Check1) folds the answer
// sections away, "测试时自动显示答案" (Check2) shows them inline. Ticking one unticks the
// other; the settings panel and the display commands tick them.
namespace tavlen::pages {

struct AnswerShowOptions {
    bool manualShow = false;  // Check1
    bool autoShow = false;    // Check2

    void SetManualShow(bool ticked) {
        manualShow = ticked;
        if (ticked) autoShow = false;
    }
    void SetAutoShow(bool ticked) {
        autoShow = ticked;
        if (ticked) manualShow = false;
    }
};

}  // namespace tavlen::pages
