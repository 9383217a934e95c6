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
};

class NoQuestionCheck : public QuestionCheck {
  public:
    void VerifyAndRefreshQuestion(int) override {}
};

}  // namespace tavlen::pages
