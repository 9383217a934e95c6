/*
 * Reads the question bank from tagged text into a BankSource, checking each question before it is
 * stored. ReadBankSource loads the kinds first, then passes every question file in name order
 * through a new QuestionParser. The parser works as a state machine: headings set the current
 * subject, category and chapter, 题 opens a question, 子 opens a sub-question, and other tags fill
 * the newest of these. A question stays open until the next heading, the next 题 or the end of the
 * file, when Finish checks it and appends it to the bank. The first fault stops the reading.
 */
#include "mkbank/bank_source.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <set>

#include "common/util/file_text.h"
#include "mkbank/source_text.h"

namespace tavlen::mkbank {
namespace {

constexpr std::string_view kCompoundKinds[] = {"A3型题", "A4型题", "B1型题", "案例分析题"};
// Kinds whose key is exactly one letter. A choice kind missing from this list needs a key of two
// or more letters, so a new single-choice kind must be added here.
constexpr std::string_view kSingleKinds[] = {"单项选择题", "A1型题", "A2型题"};
constexpr char kLetters[] = "ABCDE";

// Accepts a string only when all of it is a number in range: "12" and "-3" pass, while "", "12a"
// and " 12" give nullopt.
std::optional<std::int64_t> ParseInt(std::string_view s) {
    std::int64_t v = 0;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    if (r.ec != std::errc() || r.ptr != s.data() + s.size()) return std::nullopt;
    return v;
}

bool Contains(std::string_view s, std::string_view part) {
    return s.find(part) != s.npos;
}

template <typename List>
bool In(const List& list, std::string_view v) {
    return std::find(std::begin(list), std::end(list), v) != std::end(list);
}

// Holds at most one open question in current_. Its ids and heading values are fixed when it opens,
// but its content is judged only in Finish, once all its lines are known.
class QuestionParser {
  public:
    // Continues the numbering of questions already in the bank, since each file gets its own
    // parser. After a bank ending with id 10001 and number 1, the next question gets 10002 and 2.
    // The headings do not carry over, so each file must state its own.
    QuestionParser(BankSource& bank) : bank_(bank) {
        for (const auto& q : bank.questions) {
            nextNumber_ = std::max(nextNumber_, q.row.number.value_or(0) + 1);
            nextId_ = std::max(nextId_, q.row.id + 1);
            for (const auto& s : q.subs) nextSubId_ = std::max(nextSubId_, s.id + 1);
        }
    }

    Status Parse(const std::vector<TaggedLine>& lines) {
        for (const TaggedLine& l : lines) {
            if (Status s = Line(l); !s) return Error{l.where + ": " + s.error()};
        }
        // No later tag closes the last question of a file, so it is checked and stored here.
        return Finish();
    }

  private:
    const SourceKind* FindKind(std::string_view name) const {
        for (const auto& k : bank_.kinds) {
            if (k.name == name) return &k;
        }
        return nullptr;
    }

    Status Line(const TaggedLine& l) {
        const std::string& v = l.value;
        if (l.tag == "科目" || l.tag == "类别" || l.tag == "章节") {
            // A heading ends the open question, so a field after it is refused until the next 题.
            if (Status s = Finish(); !s) return s;
            if (v.empty() || Contains(v, "_"))
                return Error{l.tag + " must be a name without \"_\""};
            if (l.tag == "科目") {
                // A new heading clears the levels below it. After a new 科目, a 题 is refused until
                // both 类别 and 章节 are given again, which keeps a chapter from slipping under the
                // wrong subject.
                subject_ = v, category_.clear(), chapter_.clear();
            } else if (l.tag == "类别") {
                category_ = v, chapter_.clear();
            } else {
                // "12 Fractures" gives zjid 12 and the name "Fractures". Without a space, substr
                // takes the whole value, so "12" parses as a number and the npos test is what
                // refuses it.
                const size_t space = v.find(' ');
                const auto zjid = ParseInt(v.substr(0, space));
                if (!zjid || space == std::string::npos)
                    return Error{"章节 needs \"<zjid> <name>\""};
                zjid_ = *zjid;
                chapter_ = v.substr(space + 1);
                if (Contains(chapter_, "_")) return Error{"章节 must be a name without \"_\""};
            }
            return {};
        }
        if (l.tag == "题") {
            if (Status s = Finish(); !s) return s;
            if (subject_.empty() || category_.empty() || chapter_.empty()) {
                return Error{"题 before 科目, 类别 and 章节"};
            }
            // Check dereferences the result of FindKind without a test, so an unknown kind must be
            // stopped here, and likewise for 子 below.
            if (!FindKind(v)) return Error{"unknown kind " + v};
            current_.emplace();
            common::BankQuestion& q = current_->row;
            q.id = nextId_++;
            q.number = nextNumber_++;
            q.subject = subject_;
            q.kind = v;
            q.category = category_;
            q.chapter = chapter_;
            q.zjid = zjid_;
            q.enteredOn = kEnteredOn;
            // Finish runs when a later line is being read, so the question's own place is kept for
            // its messages.
            where_ = l.where;
            fields_.clear();
            return {};
        }
        if (l.tag == "子") {
            if (!current_ || !IsCompoundKind(current_->row.kind)) {
                return Error{"子 outside a compound question"};
            }
            if (!FindKind(v)) return Error{"unknown kind " + v};
            common::BankQuestion s;
            s.id = nextSubId_++;
            // The sub-question copies its parent's headings and points to it by id. It draws from
            // its own id range and takes no number, so 题号 counts whole questions only.
            s.parentId = current_->row.id;
            s.subject = current_->row.subject;
            s.kind = v;
            s.category = current_->row.category;
            s.chapter = current_->row.chapter;
            s.zjid = current_->row.zjid;
            s.enteredOn = kEnteredOn;
            current_->subs.push_back(std::move(s));
            // Each sub-question may use the same tags again, so the record of given fields starts
            // afresh.
            fields_.clear();
            return {};
        }
        if (!current_) return Error{"field " + l.tag + " outside a question"};
        // Once a sub-question exists, fields go to the newest one; the parent's own fields must
        // therefore stand before the first 子.
        common::BankQuestion& q = current_->subs.empty() ? current_->row : current_->subs.back();
        // A field given twice is a slip (a parent's field written after its sub-questions).
        if (!fields_.insert(l.tag).second) return Error{"field " + l.tag + " given twice"};
        if (l.tag == "干") {
            q.stem = v;
        } else if (l.tag.size() == 1 && l.tag[0] >= 'A' && l.tag[0] <= 'E') {
            // The letter gives the index: "C" fills options[2].
            q.options[l.tag[0] - 'A'] = v;
        } else if (l.tag == "答") {
            q.key = v;
        } else if (l.tag == "析") {
            q.explanation = v;
        } else if (l.tag == "页") {
            const auto page = ParseInt(v);
            if (!page) return Error{"页 must be a whole number"};
            q.page = *page;
        } else {
            return Error{"unknown tag " + l.tag};
        }
        return {};
    }

    // Checks one question or sub-question; options are those shown for it (the parent's for a
    // sub-question of a B1型题).
    Status Check(common::BankQuestion& q, const std::array<std::optional<std::string>, 5>& options,
                 bool b1Sub) const {
        if (q.stem.empty()) return Error{"干 is missing"};
        const SourceKind* kind = FindKind(q.kind);
        // Never null here, because Line accepts only known kinds.
        if (kind->kindClass == "主观题") {
            // For a 主观题 kind, option A holds the reference answer. The key may be left out and is
            // then stored as an empty string.
            if (!q.options[0] || q.options[0]->empty())
                return Error{"A (the reference answer) is missing"};
            if (!q.key) q.key = "";
            return {};
        }
        if (q.kind == "判断题") {
            // A missing key also differs from both letters and is refused. Options left out get
            // the standard wording.
            if (q.key != "T" && q.key != "F") return Error{"the key of 判断题 is T or F"};
            if (!q.options[0]) q.options[0] = "正确";
            if (!q.options[1]) q.options[1] = "错误";
            return {};
        }
        // Options: A.. without gaps, at least A..D unless shared from a B1 parent.
        int count = 0;
        while (count < 5 && options[count]) ++count;
        for (int k = count; k < 5; ++k) {
            if (options[k]) return Error{"option " + std::string(1, kLetters[k]) + " after a gap"};
        }
        if (count < 4 && !b1Sub) return Error{"a choice question needs options A to D"};
        const std::string key = q.key.value_or("");
        const bool single = In(kSingleKinds, q.kind) || b1Sub;
        // "A" fits a single-choice kind and "AC" a multiple-choice one, but not the other way
        // round. A B1型题 sub-question takes one letter whatever its choice kind.
        if (key.empty() || (single && key.size() != 1) || (!single && key.size() < 2)) {
            return Error{"key \"" + key + "\" does not fit " + q.kind};
        }
        for (size_t k = 0; k < key.size(); ++k) {
            const char c = key[k];
            // Letters must rise strictly and lie within the given options: "AC" passes, "CA" and
            // "AA" fail, and "E" fails when there are only four options.
            if (c < 'A' || c >= 'A' + count || (k > 0 && c <= key[k - 1])) {
                return Error{"key \"" + key + "\" is not sorted letters of the options"};
            }
        }
        return {};
    }

    // Checks and stores the open question, and does nothing when none is open, so any heading may
    // call it. current_ is emptied before the checks, so a refused question does not stay open.
    Status Finish() {
        if (!current_) return {};
        SourceQuestion q = std::move(*current_);
        current_.reset();
        auto fail = [&](const std::string& what) { return Error{where_ + ": " + what}; };
        if (IsCompoundKind(q.row.kind)) {
            if (q.subs.size() < 2)
                return fail("a compound question needs at least 2 sub-questions");
            // This must be tested before the joined key is written below, while a key can only
            // have come from the source.
            if (q.row.key)
                return fail("the key of a compound question comes from its sub-questions");
            if (q.row.stem.empty()) return fail("干 is missing");
            const bool b1 = q.row.kind == "B1型题";
            if (b1) {
                // Only the ends of the range are tested here; a missing B or C shows up as a gap
                // when Check runs on a choice sub-question with these shared options.
                if (!q.row.options[0] || !q.row.options[3])
                    return fail("B1型题 needs options A to D");
            }
            std::string key;
            for (size_t i = 0; i < q.subs.size(); ++i) {
                common::BankQuestion& s = q.subs[i];
                if (IsCompoundKind(s.kind)) return fail("a sub-question cannot be compound");
                if (b1 && s.options != decltype(s.options){}) {
                    return fail("sub-questions of B1型题 use the shared options");
                }
                if (Status st = Check(s, b1 ? q.row.options : s.options, b1); !st) {
                    return fail("sub-question " + std::to_string(i + 1) + ": " + st.error());
                }
                // Joined after Check, which may fill in an empty key. Keys "A" and "BD" give
                // "A,BD"; an empty key still takes its place between the commas, so positions
                // match the sub-questions.
                key += (i ? "," : "") + s.key.value_or("");
            }
            q.row.key = key;
        } else {
            if (!q.subs.empty()) return fail("only compound questions have sub-questions");
            if (Status st = Check(q.row, q.row.options, false); !st) return fail(st.error());
        }
        // Questions stored before a fault stay in the bank; only the failing one is left out.
        bank_.questions.push_back(std::move(q));
        return {};
    }

    BankSource& bank_;
    std::string subject_, category_, chapter_;
    std::int64_t zjid_ = 0;
    std::optional<SourceQuestion> current_;
    std::string where_;
    // Cleared at each 题 and 子, so that a repeated tag is found within one question or sub-question
    // only.
    std::set<std::string> fields_;  // fields given for the current question or sub-question
    std::int64_t nextId_ = kFirstQuestionId;
    std::int64_t nextSubId_ = kFirstSubId;
    std::int64_t nextNumber_ = 1;
};

}  // namespace

bool IsCompoundKind(std::string_view kind) {
    return In(kCompoundKinds, kind);
}

Result<std::vector<SourceKind>> ParseKinds(std::string_view text, const std::string& fileName) {
    std::vector<SourceKind> kinds;
    for (const TaggedLine& l : ReadTaggedLines(text, fileName)) {
        // "<ID> <kind> <class> <order>": the tag is the ID.
        SourceKind k;
        const auto id = ParseInt(l.tag);
        // The first and last spaces split the value: "A1型题 客观题 3" gives the name, the class and
        // order 3. If they are the same space, a part is missing; extra words in between end up in
        // the class and fail its test.
        const size_t a = l.value.find(' ');
        const size_t b = l.value.rfind(' ');
        if (!id || a == std::string::npos || a == b)
            return Error{l.where + ": expected \"<ID> <kind> <class> <order>\""};
        k.id = *id;
        k.name = l.value.substr(0, a);
        k.kindClass = l.value.substr(a + 1, b - a - 1);
        const auto order = ParseInt(l.value.substr(b + 1));
        if (!order || (k.kindClass != "客观题" && k.kindClass != "主观题")) {
            return Error{l.where + ": expected \"<ID> <kind> <客观题|主观题> <order>\""};
        }
        k.order = *order;
        kinds.push_back(std::move(k));
    }
    if (kinds.empty()) return Error{fileName + ": no kinds"};
    return kinds;
}

Status ParseQuestions(std::string_view text, const std::string& fileName, BankSource& bank) {
    return QuestionParser(bank).Parse(ReadTaggedLines(text, fileName));
}

Result<BankSource> ReadBankSource(const std::filesystem::path& bankDir) {
    namespace fs = std::filesystem;
    BankSource bank;
    // The kinds must be in the bank before any question file is parsed, because each 题 and 子 is
    // looked up among them.
    auto kindsText = common::ReadFileBytes((bankDir / "kinds.txt").string());
    if (!kindsText) return Error{kindsText.error()};
    auto kinds = ParseKinds(*kindsText, "kinds.txt");
    if (!kinds) return Error{kinds.error()};
    bank.kinds = std::move(*kinds);

    std::vector<fs::path> files;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(bankDir, ec)) {
        if (entry.path().extension() == ".txt" && entry.path().filename() != "kinds.txt") {
            files.push_back(entry.path());
        }
    }
    // A folder that cannot be opened yields no entries, so the error is tested after the loop.
    if (ec) return Error{"cannot list " + bankDir.string() + ": " + ec.message()};
    // Ids and numbers follow the reading order, so the order must be fixed. A new file that sorts
    // before others shifts the ids of all questions after it.
    std::sort(files.begin(), files.end());
    for (const auto& f : files) {
        auto text = common::ReadFileBytes(f.string());
        if (!text) return Error{text.error()};
        if (Status s = ParseQuestions(*text, f.filename().string(), bank); !s)
            return Error{s.error()};
    }
    if (bank.questions.empty()) return Error{bankDir.string() + ": no questions"};
    return bank;
}

}  // namespace tavlen::mkbank
