#include "shell/practice/practice_tree.h"

namespace tavlen::shell {
namespace {

std::vector<db::Row> Rows(db::Database& d, const std::string& sql, const db::Params& params) {
    auto r = d.Query(sql, params);
    return r ? std::move(r).value() : std::vector<db::Row>{};
}

}  // namespace

std::vector<PracticeTreeNode> BuildPracticeTree(db::Database& bank, db::Database& work,
                                                const std::string& subject) {
    std::vector<PracticeTreeNode> nodes;
    if (subject.empty()) return nodes;
    const auto subjects =
        Rows(bank, "select distinct 题型 from 题库表 where 题型 = ? order by 题型 desc", {subject});
    int categoryNo = 0, chapterNo = 0;
    for (std::size_t i = 0; i < subjects.size(); ++i) {
        const std::string km = subjects[i][0].asText();
        const std::string root = "Root" + std::to_string(i);
        nodes.push_back({root, "", km, true});
        for (const auto& c :
             Rows(bank, "select distinct 类别 from 题库表 where 题型 = ? order by 类别", {km})) {
            const std::string category = c[0].asText();
            const std::string ckey = "Root_" + category + std::to_string(categoryNo++);
            nodes.push_back({ckey, root, category, false});
            for (const auto& ch :
                 Rows(bank,
                      "select distinct 类别, 章节, zjid from 题库表 where 题型 = ? and 类别 = ? "
                      "order by zjid",
                      {km, category})) {
                const std::string chapter = ch[1].asText();
                nodes.push_back(
                    {"K_" + km + "_" + category + "_" + chapter + "_" + std::to_string(chapterNo++),
                     ckey, chapter, false});
            }
        }
    }
    const int n = static_cast<int>(subjects.size());
    for (int r = 0; r < 6; ++r) {
        const std::string root = "Root" + std::to_string(n + r);
        nodes.push_back({root, "", kPracticePaperRoots[r], true});
        for (const auto& p : Rows(work,
                                  "select 试卷名称 from 试卷表 where 试卷类别 = ? and "
                                  "instr(试卷名称, ?) > 0 order by rowid",
                                  {kPracticePaperRoots[r], subject})) {
            const std::string name = p[0].asText();
            nodes.push_back({"H_" + name, root, name, false});
        }
    }
    return nodes;
}

}  // namespace tavlen::shell
