#pragma once
// Answer capture: the members of Classhtml and HAFormHandler that take an answer from an option
// click, a B1 drop-down or a typed answer, merge it into the stored AnswerList and store it in
// the answer sheet, the resume point, the study field ksda and the answer track; and the
// refresh of the answer track on the page of the active window (ShowQuestionTrack).
#include <functional>
#include <optional>
#include <string>

#include "pages/display/display_settings.h"
#include "papers/papers_context.h"
#include "papers/test_views.h"
#include "platform/browser/page_browser.h"

namespace tavlen::pages {

class Classhtml;
class HAFormHandler;

// The window in front, which decides where the answer track is shown.
enum class ActiveWindow { Other, Main, Review, Practice, SimulatedExam };

// The page browsers the members read and write: frmMain.brw2, FrmfzA3.txttma and
// frmTkLx.WebBrowser1. A missing one makes its members' page reads fail.
struct CapturePages {
    platform::browser::PageBrowser* main = nullptr;
    platform::browser::PageBrowser* review = nullptr;
    platform::browser::PageBrowser* practice = nullptr;
};

class AnswerCapture : public papers::TrackView {
  public:
    AnswerCapture(papers::PapersContext& ctx, DisplaySettings& display);

    void SetPages(const CapturePages& pages) { pages_ = pages; }
    // The practice window's page while that window is open; null when it closes.
    void SetPracticePage(platform::browser::PageBrowser* page) { pages_.practice = page; }
    // The review window's page while that window is open; null when it closes.
    void SetReviewPage(platform::browser::PageBrowser* page) { pages_.review = page; }
    void SetActiveWindowSource(std::function<ActiveWindow()> source) {
        activeWindow_ = std::move(source);
    }
    // FrmfzA3.stflxs: places the review window's mastery-class marker anew.
    void SetReviewMarker(std::function<void()> marker) { reviewMarker_ = std::move(marker); }

    // ---- option clicks ----
    // Main test page, "ct.geta" .. "ct.gete"; the keypad passes the question number.
    void Geta(int k) { MainOption('A', k); }
    void Getb(int k) { MainOption('B', k); }
    void Getc(int k) { MainOption('C', k); }
    void Getd(int k) { MainOption('D', k); }
    void Gete(int k) { MainOption('E', k); }
    void MainOption(char letter, int argument);
    // Review page: simple question (option 1..5) and sub-question (after getziti_xh).
    void Getabfz(int option);
    void Getziti(const Classhtml& ct, int option);
    // Practice page, after getth: "ct.geta2" .. "ct.gete2".
    void PracticeOption(Classhtml& ct, char letter, int argument);
    // The simulated exam's option buttons (option 1..5) and check boxes.
    void Getabfz_fz(int option);
    void fzGetA(int n, const std::string& letters);

    // ---- B1 drop-downs ----
    void getcombo(int sub);
    void getcombo_fz(int sub);
    void getcombo2(const Classhtml& ct, int sub);

    // ---- typed answers ----
    void Getjd(int n);
    void Getjd_fz(int n);
    void Getjd_tklx(int n);
    void Getjd_zt(const HAFormHandler& txta, int n);
    void Getjd_zt_A3(const HAFormHandler& txta, int n);
    void Getjd_zt_tklx(const Classhtml& ct, int n);

    // Classhtml.GetTx: the practice renderer records the kind of question i.
    void GetTx(int i, const std::string& kind);
    // Classhtml.Get_yda: the stored study field ksda of question n.
    std::string Get_yda(int n);

    // ---- TrackView ----
    Status ShowQuestionTrack(const std::string& km, const std::string& bs) override;
    std::string BuildSegmentsFont(const std::string& text) override;

  private:
    enum class Source { MainTest, Review, ReviewSub, Practice, SimulatedExam };
    struct OptionRequest {
        Source source;
        char letter;
        std::string kind;                         // K
        std::optional<std::string> descriptorId;  // none: no descriptor
        platform::browser::PageBrowser* page = nullptr;
        int n = 0;          // n of members without a descriptor
        int practiceN = 0;  // PendingQuestionNumber of a practice click
    };
    void CaptureOption(const OptionRequest& request);
    void CaptureDropDown(platform::browser::PageBrowser* page, const std::string& descriptorId,
                         std::optional<int> practiceN);  // none: main test or review
    // Stores the answer all or nothing; a failure is shown once (the member is where the
    // user's command ends) and gives false.
    bool Store(int n, const std::string& answer, const std::string& questionId, bool practice,
               bool track);
    void CaptureTyped(platform::browser::PageBrowser* page, const std::string& boxName, int n,
                      const std::string& markId, const std::string& givenId,
                      const std::string& questionId);
    int QuestionNumberOnScreen() const;
    // n is a question number of the running practice paper.
    bool OnPracticePaper(int n) const;

    papers::PapersContext& ctx_;
    DisplaySettings& display_;
    CapturePages pages_;
    std::function<ActiveWindow()> activeWindow_;
    std::function<void()> reviewMarker_;
};

// Binds the capture members to a window's command objects (every command object carries all
// of them, as each page's commands reach the command object of its own window).
void BindAnswerCapture(Classhtml& ct, AnswerCapture& capture);
void BindAnswerCapture(HAFormHandler& txta, AnswerCapture& capture);

}  // namespace tavlen::pages
