#pragma once
// The state of the current paper and of the running test. The main window, the study windows,
// the page commands and the clock all read and write it here; windows only display it.
#include <array>
#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavlen::papers {

// How a paper is worked through, as chosen in the mode chooser.
enum class StudyMode { None, BankTest, BankPractice, SimulatedExam, AdvancedReview };
// "题库测试", "题库练习", "仿真考试", "高级复习"; "" for None.
std::string StudyModeText(StudyMode mode);
// The mode of one of those texts; None for any other text.
StudyMode StudyModeFromText(std::string_view text);

using LocalTime = std::chrono::system_clock::time_point;

// Buttons and labels of the main window's test strip.
struct TestStrip {
    bool startEnabled = true;              // "开始" (buttks); a test runs while it is disabled
    bool handInEnabled = false;            // "交卷" (buttjj)
    bool chooseEnabled = false;            // "选题"
    bool nextEnabled = false;              // "下一题"
    bool previousEnabled = false;          // "上一题"
    bool paperChoiceEnabled = true;        // the current-paper box (Combo4)
    std::string status;                    // ts4
    std::string elapsedText = "00:00:00";  // Text3
    int progressValue = 0;                 // pbar1: seconds counted by the exam clock
    int progressMax = 0;                   // pbar1 maximum: limit × 60
};

// The open study period: server-clock texts, empty while none is open; and the paper and
// subject it was opened for, which its record names even after another paper was started.
struct StudyPeriod {
    std::string start;       // StudySessionStart
    std::string end;         // StudySessionEnd
    std::string paperKey;    // the current paper when the period opened ("" = the current one)
    std::string subject;     // the subject shown when the period opened
    bool sendTried = false;  // its record was sent once and may have reached the server
    bool open() const { return !start.empty(); }
};

class TestSession {
  public:
    // ---- current paper and question on screen (main-window boxes) ----
    std::string paperKey;               // Combo4: PaperKey of the current paper, "" = none
    std::string paperName;              // txtdqsq: the current paper's name as shown
    std::string questionNumberText;     // Txtxha: number of the question on screen, as text
    std::string questionKind;           // Txttx: its kind (单多判)
    std::string questionSubject;        // Txttxa: its subject
    std::string questionId;             // txtbs: its bank id
    std::string timeLimitText = "120";  // Txtcssj: time limit in minutes, as typed
    std::vector<std::string> subjects;  // xskm: the subject list, in list order

    TestStrip strip;
    // A test runs while "开始" is disabled.
    bool TestRunning() const { return !strip.startEnabled; }

    StudyMode studyMode = StudyMode::None;

    // ---- the question last rendered or captured ----
    std::string currentQuestionSubject;  // CurrentQuestionSubject
    std::string currentQuestionId;       // CurrentQuestionId
    std::string currentAnswer;           // CurrentAnswer: the answer last stored or shown
    std::string trackedAnswer;           // TrackedAnswer: the copy handed to the answer track
    bool noOptionE = false;              // NoOptionE: the question on screen has no option E

    // ---- the running paper ----
    int testQuestionCount = 0;          // TestQuestionCount
    std::string testQuestionCountText;  // TestQuestionCountText
    int mainQuestionNumber = 1;         // MainQuestionNumber (also the right/wrong list's page)
    int mainRowCount = 0;               // MainRowCount
    std::string recentPaperKey;         // RecentPaperKey: the paper registered as recent
    int paperQuestionCount = 0;         // PaperQuestionCount

    // Per-question arrays (QuestionIds, QuestionKinds, AnswerBlocks), question numbers 1..count.
    // Sizing throws the old contents away; reads outside 1..count give "", writes are ignored.
    void SizeQuestionArrays(int count);
    int QuestionArraySize() const { return static_cast<int>(questionIds_.size()) - 1; }
    const std::string& QuestionId(int n) const { return At(questionIds_, n); }
    const std::string& QuestionKind(int n) const { return At(questionKinds_, n); }
    const std::string& AnswerBlock(int n) const { return At(answerBlocks_, n); }
    void SetQuestionId(int n, std::string v) { Put(questionIds_, n, std::move(v)); }
    void SetQuestionKind(int n, std::string v) { Put(questionKinds_, n, std::move(v)); }
    void SetAnswerBlock(int n, std::string v) { Put(answerBlocks_, n, std::move(v)); }

    // ---- exam clock ----
    bool examClockOn = false;       // Timer1 enabled
    bool timeLimitReached = false;  // set only while the clock hands in at the limit
    std::array<int, 6>
        elapsedDigits{};          // seconds, tens of s, minutes, tens of min, hours, tens of h
    std::string elapsedTimeText;  // ElapsedTimeText: "HH小时MM分SS秒"
    std::optional<LocalTime> questionStintStart;  // QuestionStintStart: when the question was shown
    std::string questionStintNumber;              // QuestionStintNumber: its number, as text
    int idleLimitSeconds = 300;                   // IdleLimitSeconds
    StudyPeriod studyPeriod;                      // StudySessionStart / StudySessionEnd

    // ---- window context ----
    bool testPanelActive = false;      // TestPanelActive: the main window's test panel is shown
    bool keypadPollingOn = false;      // the main window's KeyboardPoller switched on
    bool keypadOption = false;         // chkjp "启用键盘快捷键做题": keypad answering on
    bool paperViewCurrent = false;     // PaperViewCurrent
    bool examWindowOpen = false;       // ExamWindowOpen (simulated exam loaded)
    bool examWindowNoExam = false;     // the simulated exam is to show its no-exam state
    bool reviewWindowOpen = false;     // ReviewWindowOpen (advanced review loaded)
    bool practiceWindowOpen = false;   // the practice window is loaded
    bool examChooserOpen = false;      // ExamChooserOpen (frmbj)
    bool questionChooserOpen = false;  // QuestionChooserOpen (frmbj2)
    int resumeQuestion = 0;            // ResumeQuestion
    int jumpToQuestion = 0;            // JumpToQuestion
    int resumeLastReached = 0;         // ResumeLastReached

    // ---- composition ----
    std::string composedPaperKey;        // ComposedPaperKey: the paper a composer just finished
    std::vector<std::string> kindOrder;  // KindOrder(1..n) is kindOrder[0..n-1]

    // ---- signed-in card and installation ----
    std::string cardNumber;   // CardNumber
    std::string installCode;  // InstallCode
    // "D" followed by InstallCode: the installation serial of study records.
    std::string InstallSerial() const { return "D" + installCode; }

  private:
    static const std::string& At(const std::vector<std::string>& v, int n);
    static void Put(std::vector<std::string>& v, int n, std::string value);
    std::vector<std::string> questionIds_{1};
    std::vector<std::string> questionKinds_{1};
    std::vector<std::string> answerBlocks_{1};
};

// Switches the exam clock (ExamClock, Timer1) on or off.
inline void StartExamClock(TestSession& s) {
    s.examClockOn = true;
}
inline void StopExamClock(TestSession& s) {
    s.examClockOn = false;
}

}  // namespace tavlen::papers
