#include "papers/exam_clock.h"

#include <cmath>

#include "common/util/date_time_text.h"
#include "common/util/numeric_value.h"
#include "papers/elapsed_time.h"
#include "papers/question_id.h"
#include "papers/study_records.h"
#include "papers/study_time.h"
#include "papers/test_run.h"

namespace tavlen::papers {

int TimeLimitSeconds(const TestSession& s) {
    const double seconds = std::round(common::NumericValue(s.timeLimitText) * 60.0);
    if (!(seconds > 0)) return 0;
    // A limit longer than the counter can hold never ends the test.
    return ClampToWhole<int>(seconds);
}

std::string MainTestRemainingText(const TestSession& s) {
    const auto start = std::chrono::system_clock::time_point{};
    return RemainingTimeText(start, common::NumericValue(s.timeLimitText),
                             start + std::chrono::seconds(s.strip.progressValue));
}

void ExamClock::tick() {
    auto& s = ctx_.session;
    if (!s.examClockOn) return;
    // Without a running test the clock neither counts nor hands in.
    if (!s.TestRunning()) {
        StopExamClock(s);
        return;
    }
    // The question number on screen, as a whole number.
    s.mainQuestionNumber = QuestionNumberValue(s.questionNumberText);
    s.questionNumberText = std::to_string(s.mainQuestionNumber);

    const int limit = TimeLimitSeconds(s);
    s.strip.progressMax = limit;
    if (s.strip.progressValue < s.strip.progressMax) ++s.strip.progressValue;

    StepElapsed(s.elapsedDigits);
    s.strip.elapsedText = ElapsedHms(s.elapsedDigits);
    s.elapsedTimeText = ElapsedChinese(s.elapsedDigits);

    // IdleCut: too long on one question ends the study period and pauses the clock until a
    // question is shown again.
    if (s.questionStintStart) {
        s.idleLimitSeconds = 300;
        const auto since =
            common::SecondsBetween(common::ToLocal(*s.questionStintStart), common::Now(ctx_.clock));
        if (since >= s.idleLimitSeconds && s.questionNumberText == s.questionStintNumber) {
            papers::SendStudyTimeRecord(ctx_, s.InstallSerial(), s.questionSubject);
            s.questionStintStart.reset();
            StopExamClock(s);
            s.questionStintNumber = s.questionNumberText;
        }
    }

    ctx_.views.Exam().ClockTicked(s);

    // The time limit: reached when the counted seconds reach a positive limit.
    s.timeLimitReached = false;
    if (limit > 0 && s.strip.progressValue >= limit && s.studyMode != StudyMode::BankPractice) {
        StopExamClock(s);
        s.timeLimitReached = true;
        ctx_.views.Exam().CloseExamDialogs();
        papers::buttjj_Click(ctx_);
        s.timeLimitReached = false;
    }
}

}  // namespace tavlen::papers
