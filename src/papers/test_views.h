#pragma once
// The calls that the papers code makes "up" into the pages and windows. The composition root
// sets them at start; tests use fakes.
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/result.h"

namespace tavlen::papers {

class TestSession;

// The main test page.
class QuestionView {
  public:
    virtual ~QuestionView() = default;
    // Renders question n of the answer sheet into the main test page (infoToWeb_zwb5(n, 1));
    // the caller has set TestSession::mainQuestionNumber to n.
    virtual void ShowQuestion(int n) = 0;
};

// The main window's hand-in (jiaojuan).
class HandInService {
  public:
    virtual ~HandInService() = default;
    // skipQuestion 0 asks for confirmation unless TestSession::timeLimitReached is set.
    virtual void HandIn(int skipQuestion) = 0;
};

// The windows that the exam clock drives.
class ExamWindows {
  public:
    virtual ~ExamWindows() = default;
    // After every tick: the clock labels of the loaded exam windows and question choosers
    // (elapsed time and remaining time, see exam_clock.h).
    virtual void ClockTicked(const TestSession& session) = 0;
    // At the time limit, before the hand-in: unloads, when loaded, Frmksxx, frmjsq, frmbj,
    // frmbj2, Frmfz, FrmfzA3, frmxjrd, frmdajs, frmMailFK and Frmts, in this order.
    virtual void CloseExamDialogs() = 0;
};

// The paper tree of the main window.
class PaperTreeView {
  public:
    virtual ~PaperTreeView() = default;
    // Reloads the tree (LoadTreeview2).
    virtual void ReloadPaperTree() = 0;
};

// The answer track on the page of the active window, and the page font.
class TrackView {
  public:
    virtual ~TrackView() = default;
    // Refreshes the track of question (km, bs) on the active page (ShowQuestionTrack), with
    // the fields it derives from the track; an error when those could not be written.
    virtual Status ShowQuestionTrack(const std::string& km, const std::string& bs) = 0;
    // Wraps a text in the display font of the pages (BuildSegmentsFont).
    virtual std::string BuildSegmentsFont(const std::string& text) = 0;
};

// The record uploader (RecordUploader).
class RecordUploaderSwitch {
  public:
    virtual ~RecordUploaderSwitch() = default;
    // Switches the uploader on; it stops by itself when nothing waits for upload.
    virtual void SwitchOn() = 0;
};

// The views, set once by the composition root, which checks with Missing() that none is left
// out. Reaching a view that was never set is a wiring fault, not a step to skip: the accessors
// throw std::logic_error naming it.
struct TestViews {
    QuestionView* question = nullptr;
    HandInService* handIn = nullptr;
    ExamWindows* examWindows = nullptr;
    PaperTreeView* paperTree = nullptr;
    TrackView* track = nullptr;
    RecordUploaderSwitch* uploader = nullptr;

    QuestionView& Question() const { return Wired(question, "question view"); }
    HandInService& HandIn() const { return Wired(handIn, "hand-in"); }
    ExamWindows& Exam() const { return Wired(examWindows, "exam windows"); }
    PaperTreeView& PaperTree() const { return Wired(paperTree, "paper tree"); }
    TrackView& Track() const { return Wired(track, "track view"); }
    RecordUploaderSwitch& Uploader() const { return Wired(uploader, "record uploader"); }

    // The names of the views not set, in the order above; empty when every one is.
    std::vector<std::string> Missing() const;

  private:
    template <typename View>
    static View& Wired(View* view, const char* name) {
        if (!view) throw std::logic_error(std::string("view not wired: ") + name);
        return *view;
    }
};

}  // namespace tavlen::papers
