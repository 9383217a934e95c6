/*
 * Reads one subject's questions in a single pass and stores each distinct group and answer key
 * once, with small index numbers per question pointing to them. The pass follows the database's
 * order, so the questions are collected first and sorted by id afterwards. A failed read returns
 * the error and no partial result.
 */
#include "common/database/subject_keys.h"

#include <algorithm>
#include <map>
#include <numeric>
#include <tuple>
#include <unordered_map>

namespace tavlen::common {

Result<SubjectQuestionKeys> ReadSubjectQuestionKeys(platform::db::Database& bank,
                                                    const std::string& subject,
                                                    std::int64_t questions,
                                                    const ReadProgress& progress) {
    // The progress index covers the walk; the rows of one group come together, so a row is
    // compared with its group in place and only a new group is copied out.
    auto st = bank.Prepare("SELECT 标识, 正确项, 类别, 章节, zjid FROM 题库表 WHERE 题型 = ?");
    if (!st) return Error{st.error()};
    st->Bind(1, subject);

    SubjectQuestionKeys out;
    struct Question {
        std::int64_t id;
        std::uint32_t group;
        std::uint32_t key;
    };
    std::vector<Question> read;
    // The count is only a hint for the reservation. A negative one is raised to 0, because the
    // cast would turn it into a huge size.
    read.reserve(static_cast<std::size_t>(std::max<std::int64_t>(questions, 0)));
    std::map<std::tuple<std::string, std::string, std::int64_t>, std::uint32_t> groupIndex;
    std::unordered_map<std::string, std::uint32_t> keyIndex;
    std::uint32_t current = 0;
    std::uint32_t lastKey = 0;
    std::string scratch[5];  // a number column's text, per column
    // At least 1, so the modulo below never divides by zero. With 250 questions the step is 2;
    // with 205 it is also 2 and the last call reports 204, so a final call at the total is not
    // assured.
    const std::int64_t step = std::max<std::int64_t>(1, questions / 100);
    while (st->Step()) {
        const std::int64_t id = st->ColumnInt(0);
        const std::int64_t zjid = st->ColumnInt(4);
        const std::string_view chapter = st->ColumnText(3, scratch[3]);
        if (out.groups.empty() || out.groups[current].zjid != zjid ||
            out.groups[current].chapter != chapter ||
            out.groups[current].category != st->ColumnText(2, scratch[2])) {
            std::string category(st->ColumnText(2, scratch[2]));
            std::string chapterText(chapter);
            // A group met again after another one finds its old number here, so the result stays
            // right even if the rows of a group are not adjacent.
            auto [it, added] = groupIndex.emplace(std::make_tuple(category, chapterText, zjid),
                                                  static_cast<std::uint32_t>(out.groups.size()));
            if (added)
                out.groups.push_back({std::move(category), std::move(chapterText), zjid, id});
            current = it->second;
        }
        SubjectQuestionKeys::Group& g = out.groups[current];
        g.firstId = std::min(g.firstId, id);
        ++g.questions;
        // Within a group the index orders by key: most rows repeat the key before them.
        const std::string_view key = st->ColumnText(1, scratch[1]);
        // The empty test guards the first row, when lastKey is 0 but keys has no entry yet.
        if (out.keys.empty() || out.keys[lastKey] != key) {
            auto found = keyIndex.find(std::string(key));
            if (found == keyIndex.end()) {
                found =
                    keyIndex.emplace(std::string(key), static_cast<std::uint32_t>(out.keys.size()))
                        .first;
                out.keys.emplace_back(key);
            }
            lastKey = found->second;
        }
        read.push_back({id, current, lastKey});
        if (progress && static_cast<std::int64_t>(read.size()) % step == 0)
            progress(static_cast<std::int64_t>(read.size()), questions);
    }
    // Step() gives false at the end and on failure alike; only this test tells them apart.
    if (!st->error().empty()) return Error{st->error()};

    // Sorting whole records keeps id, group and key together: (7, 0, 1), (3, 1, 0) becomes ids 3,
    // 7, groupOf 1, 0 and keyOf 0, 1.
    std::sort(read.begin(), read.end(),
              [](const Question& a, const Question& b) { return a.id < b.id; });
    out.ids.reserve(read.size());
    out.groupOf.reserve(read.size());
    out.keyOf.reserve(read.size());
    for (const Question& q : read) {
        out.ids.push_back(q.id);
        out.groupOf.push_back(q.group);
        out.keyOf.push_back(q.key);
    }
    return out;
}

}  // namespace tavlen::common
