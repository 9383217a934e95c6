#pragma once
// ExamClock: the one-second timer of a running test. The app calls tick() every second; the
// clock acts only while TestSession::examClockOn is set and a test runs. Each tick counts one
// second towards the time limit (TestSession::timeLimitText, minutes), steps the elapsed
// display, applies the idle cut (300 seconds on one question end the study period and stop the
// clock until a question is shown again), updates the exam windows' labels, and at the limit
// (unless practising) closes the exam dialogs and hands the test in without asking.
#include <string>

#include "papers/papers_context.h"

namespace tavlen::papers {

class ExamClock {
  public:
    explicit ExamClock(PapersContext& ctx) : ctx_(ctx) {}
    // Timer1_Timer.
    void tick();

  private:
    PapersContext& ctx_;
};

// The limit in seconds: the numeric value of TestSession::timeLimitText × 60, rounded; 0 when
// it is not a positive number (then there is no automatic hand-in).
int TimeLimitSeconds(const TestSession& s);

// The time left of the main window's test as "h小时mm分ss秒": the limit less the seconds the
// clock has counted towards it, so that it reaches zero at the automatic hand-in.
std::string MainTestRemainingText(const TestSession& s);

}  // namespace tavlen::papers
