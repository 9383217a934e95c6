#pragma once
// The check that runs before a question is shown: the online services compare the question
// with its integrity tag and the server's version and refresh it. Until they set one, the
// check does nothing.
namespace tavlen::pages {

class QuestionCheck {
  public:
    virtual ~QuestionCheck() = default;
    // Question n of the answer sheet is about to be shown; its result is not used.
    virtual void VerifyAndRefreshQuestion(int n) = 0;

    // For a ticker: question n is checked without holding up the window; its requests run off
    // the window thread and PollBackgroundCheck applies the outcome. By default it runs at once.
    virtual void StartBackgroundCheck(int n) { VerifyAndRefreshQuestion(n); }
    // Applies the outcome of a finished background check on the caller's (window) thread; true
    // while one is still under way, when the tick is to be skipped.
    virtual bool PollBackgroundCheck() { return false; }
};

class NoQuestionCheck : public QuestionCheck {
  public:
    void VerifyAndRefreshQuestion(int) override {}
};

}  // namespace tavlen::pages
