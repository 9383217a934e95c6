#pragma once
// PageElementContract: the ids and names of the elements that the question-page renderers
// write and that the page commands, the keypad and the page script read or update.
// n = question number, p = position of the question on its page, i = sub-question index,
// L = option letter.
#include <optional>
#include <string>
#include <string_view>

namespace tavlen::pages::contract {

inline std::string Num(int v) {
    return std::to_string(v);
}

// Option inputs: id "ID_<p or i>_<L>@<n>", group name "ID_<p or i>" (main test and review).
inline std::string OptionInputId(int group, char letter, int n) {
    return "ID_" + Num(group) + "_" + std::string(1, letter) + "@" + Num(n);
}
inline std::string OptionGroupName(int group) {
    return "ID_" + Num(group);
}
// Practice page groups: "ID_<n>_<n>" for a simple question, "ID_<n>_<i>" for a sub-question.
inline std::string PracticeOptionGroupName(int n, int item) {
    return "ID_" + Num(n) + "_" + Num(item);
}

// B1 drop-downs: "selectAge<i>" (main test, review), "selectAge<n>_<i>" (practice).
inline std::string DropDownId(int i) {
    return "selectAge" + Num(i);
}
inline std::string PracticeDropDownId(int n, int i) {
    return "selectAge" + Num(n) + "_" + Num(i);
}

// Descriptors; the text forms take a number as the page or the window holds it.
inline std::string SimpleDescriptorId(std::string_view n) {
    return "txzt_z" + std::string(n);
}
inline std::string SimpleDescriptorId(int n) {
    return SimpleDescriptorId(Num(n));
}
inline std::string SubDescriptorId(std::string_view i) {
    return "txzt" + std::string(i);
}
inline std::string SubDescriptorId(int i) {
    return SubDescriptorId(Num(i));
}
inline std::string PracticeSimpleDescriptorId(int n) {
    return "txzt_z" + Num(n) + "_" + Num(n);
}
inline std::string PracticeSubDescriptorId(int n, int i) {
    return "txzt_" + Num(n) + "_" + Num(i);
}

// Given-answer spans.
inline constexpr std::string_view kGivenAnswer = "ksda";
inline std::string SubGivenAnswerId(int i) {
    return "ksdaID_" + Num(i);
}
inline std::string PracticeGivenAnswerId(int n, int item) {
    return "ksdaID_" + Num(n) + "_" + Num(item);
}

// Right/wrong mark span and answer track.
inline constexpr std::string_view kMark = "zwqk";
inline std::string PracticeMarkId(int n) {
    return "zwqk_" + Num(n);
}
inline constexpr std::string_view kTrack = "stgj";
inline std::string PracticeTrackId(std::string_view bankId) {
    return "stgj" + std::string(bankId);
}

// Answer mark images: "img<n+1>" of a question, "img999<n+i+1>" of a sub-question.
inline int AnswerMarkNumber(int n) {
    return n + 1;
}
inline std::string SubAnswerMarkNumber(int s, int i) {
    return "999" + Num(s + i + 1);
}
inline std::string ImageId(std::string_view number) {
    return "img" + std::string(number);
}

// Practice page answer marks: "img9<n>999" of a question, "img<n><n><i>" of a sub-question.
inline std::string PracticeAnswerMarkNumber(int n) {
    return "9" + Num(n) + "999";
}
inline std::string PracticeSubAnswerMarkNumber(int n, int i) {
    return Num(n) + Num(n) + Num(i);
}

// The mark icon of the question: img "img<n>".
inline std::string MarkIconId(int n) {
    return "img" + Num(n);
}

// Answer boxes: "ID_<n>" (subjective question), "ID_<n>_<i>" (subjective group),
// "ID_JD_<n>" (practice page), "IDAA_1" (review page group, field of form 0).
inline std::string AnswerBoxName(int n) {
    return "ID_" + Num(n);
}
inline std::string GroupAnswerBoxName(int n, int i) {
    return "ID_" + Num(n) + "_" + Num(i);
}
inline std::string PracticeAnswerBoxName(int n) {
    return "ID_JD_" + Num(n);
}
inline constexpr std::string_view kReviewGroupAnswerBox = "IDAA_1";
// The "保存答案" buttons of the answer forms.
inline std::string SaveButtonId(int n) {
    return "save" + Num(n);
}
inline std::string GroupSaveButtonId(int n, int i) {
    return "save" + Num(n) + "_" + Num(i);
}

// Hidden helpers of the main test and review pages.
inline constexpr std::string_view kInputType = "LX";
inline std::string PlaceholderId(std::string_view questionNumber) {
    return "TS" + std::string(questionNumber) + "Child";
}
inline constexpr std::string_view kAnswerBlock = "t002s";

}  // namespace tavlen::pages::contract

namespace tavlen::pages {

// ItemDescriptor: the hidden text of an answerable item, "<sub>,<count>,<kind>,<n>" for a
// sub-question and ",,,<n>" for a simple question.
struct ItemDescriptor {
    int sub = 0;       // sub-question index, 0 for a simple question
    int count = 0;     // number of sub-questions of the question
    std::string kind;  // the sub-question's kind, "" for a simple question
    int n = 0;         // question number

    static ItemDescriptor Simple(int n) { return {0, 0, "", n}; }
    std::string Text() const;
    // Splits a descriptor text at commas; nullopt when it has fewer than four fields.
    static std::optional<ItemDescriptor> Parse(std::string_view text);
};

}  // namespace tavlen::pages
