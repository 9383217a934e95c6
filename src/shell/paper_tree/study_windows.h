#pragma once
// What the paper tree and the main window open: the mode chooser, the study windows and the
// composers of the stored-paper roots.
#include <string>

#include "papers/test_session.h"

namespace tavlen::shell {

// frmselect shown modally: the mode chosen, None when it was closed without a choice.
class ModeChooser {
  public:
    virtual ~ModeChooser() = default;
    virtual papers::StudyMode Choose() = 0;
};

enum class StudyWindow { Practice, SimulatedExam, AdvancedReview };

class StudyWindows {
  public:
    virtual ~StudyWindows() = default;
    // False while the window is not part of the program; the caller then shows the
    // not-available message and does nothing else.
    virtual bool Available(StudyWindow window) const = 0;
    // frmTkLx, modeless; it shows itself.
    virtual void OpenPractice() = 0;
    // Frmfz, modal: returns when it closes.
    virtual void ShowSimulatedExam() = 0;
    // FrmfzA3, modal: returns when it closes.
    virtual void ShowAdvancedReview() = 0;
    // Unloads the notice popup when it is loaded.
    virtual void UnloadNoticePopup() = 0;
};

// The composers of the stored-paper roots; each sets ComposedPaperKey when it made a paper.
class RootComposers {
  public:
    virtual ~RootComposers() = default;
    // False while the root's composer is not part of the program.
    virtual bool Available(const std::string& rootText) const = 0;
    virtual void Compose(const std::string& rootText, const std::string& subject) = 0;
};

}  // namespace tavlen::shell
