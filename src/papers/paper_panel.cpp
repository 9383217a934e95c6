// The paper-management panel: serial of composed papers, the deletion list, the chapter choice
// and the delete commands.
#include "papers/paper_panel.h"

#include <algorithm>

#include "common/database/bank_lists.h"
#include "common/settings/ini_file.h"
#include "common/util/numeric_value.h"
#include "papers/paper_key.h"
#include "papers/test_run.h"
#include "platform/ui/failure_report.h"

namespace tavlen::papers {

namespace {
constexpr const char* kSection = "xhqset";
constexpr const char* kSerialKey = "zdz4";
}  // namespace

int ReadPaperSerial(const std::string& iniPath) {
    return common::ClampedNumericValue<int>(common::IniRead(iniPath, kSection, kSerialKey), 0,
                                            kMaxPaperSerial);
}

int NextPaperSerial(int n) {
    // The limit is tested before adding, so n + 1 cannot overflow. The result is at least 1: 0
    // gives 1, and so does a negative n.
    return n >= kMaxPaperSerial || n < 0 ? 1 : n + 1;
}

Result<bool> PaperKeyInUse(platform::db::Database& work, const std::string& key) {
    auto rows = work.QueryValue("SELECT count(*) FROM 测试表 WHERE 卷号 = ?", {key});
    TRY(rows);
    if (*rows && (*rows)->asInt() > 0) return true;
    // 试卷表 keeps category and name apart, so the key is joined in SQL. COALESCE is needed because
    // joining with NULL gives NULL, which would match no key.
    auto listed = work.QueryValue(
        "SELECT count(*) FROM 试卷表 WHERE COALESCE(试卷类别, '') || '_' || COALESCE(试卷名称, '') "
        "= ?",
        {key});
    TRY(listed);
    return *listed && (*listed)->asInt() > 0;
}

// Tries serials upward from the one after the stored value. With 7 stored and the papers for 8 and
// 9 present, 10 is written back and returned. An empty keyOf skips the check and takes the first
// serial.
Result<int> TakePaperSerial(PapersContext& ctx, const std::function<std::string(int)>& keyOf) {
    const int first = NextPaperSerial(ReadPaperSerial(ctx.IniPath()));
    int serial = first;
    // A serial whose paper exists already (an INI restored or reset) would add rows to it.
    while (keyOf) {
        auto inUse = PaperKeyInUse(ctx.work(), keyOf(serial));
        TRY(inUse);
        if (!*inUse) break;
        serial = NextPaperSerial(serial);
        // Coming back to the first serial means the whole range has been tried, which ends the
        // loop.
        if (serial == first) return Error{"every paper serial is in use"};
    }
    // The serial is stored before the caller gets it, so it stays used up even if the composition
    // then comes to nothing.
    const Status written =
        common::IniWrite(ctx.IniPath(), kSection, kSerialKey, std::to_string(serial));
    if (!written.ok()) return Error{written.error()};
    return serial;
}

using papers::PaperPanel;
using papers::PapersContext;

void sj_Disp(PapersContext& ctx, PaperPanel& panel) {
    panel.deletionList.clear();
    // COALESCE keeps rows with a NULL category or name in the list, since comparing NULL with <>
    // would drop them. If the query fails, the list stays empty and the tree is still reloaded.
    auto rows = ctx.work().Query(
        "SELECT 试卷类别, 试卷名称 FROM 试卷表 WHERE COALESCE(试卷类别, '') <> ? AND "
        "COALESCE(试卷名称, '') <> ? ORDER BY rowid",
        {papers::kWrongWord, papers::kClassifiedListName});
    if (rows.ok())
        for (const auto& r : *rows)
            panel.deletionList.push_back(papers::PaperKeyOf(r[0].asText(), r[1].asText()));
    ctx.views.PaperTree().ReloadPaperTree();
}

std::vector<std::string> comboaddzj(PapersContext& ctx, const PaperPanel& panel) {
    auto chapters = common::SubjectChapters(ctx.bank(), panel.subject);
    // A read error gives an empty list, which the caller cannot tell from a subject without
    // chapters.
    return chapters ? std::move(chapters).value() : std::vector<std::string>{};
}

papers::ChapterCondition ListToSql(const PaperPanel& panel) {
    papers::ChapterCondition c;
    // With nothing chosen the clause stays empty, so the caller must leave the condition out of
    // its SQL.
    if (panel.chosenChapters.empty()) return c;
    c.clause = "章节 IN (";
    // One placeholder is written for each value, in the same order: two chapters give "章节 IN (?,
    // ?)" and two parameters.
    for (size_t i = 0; i < panel.chosenChapters.size(); ++i) {
        c.clause += i ? ", ?" : "?";
        c.params.emplace_back(panel.chosenChapters[i]);
    }
    c.clause += ")";
    return c;
}

void Combokm_Click(PapersContext& ctx, PaperPanel& panel) {
    // An empty category is not written, so the stored one survives. A failed write is reported,
    // but the chapters are refilled all the same.
    if (!panel.category.empty())
        (void)platform::ui::ReportFailure(
            ctx.prompt, ctx.log, common::IniWrite(ctx.IniPath(), "xhqset", "zdz3", panel.category),
            papers::kSettingsWriteFailedMessage);
    panel.chapterChoices = comboaddzj(ctx, panel);
    panel.chosenChapters.clear();
    panel.chapterChoice = papers::kAllChapters;
}

void Combozj_Click(PapersContext& ctx, PaperPanel& panel, const std::string& chapter) {
    // The text is set before the check, so the box shows the chapter even when it is not added to
    // the chosen ones.
    panel.chapterChoice = chapter;
    auto n = ctx.bank().QueryValue("SELECT count(*) FROM 题库表 WHERE 题型 = ? AND 章节 = ?",
                                   {panel.subject, chapter});
    if (!n) {
        ctx.log.Write("chapter count unreadable", n.error());
        return;
    }
    if (!*n || (*n)->asInt() == 0) {
        ctx.prompt.Message("无 (" + chapter + ") 的内容！");
        return;
    }
    auto& list = panel.chosenChapters;
    if (std::find(list.begin(), list.end(), chapter) == list.end()) list.push_back(chapter);
}

void Command7_Click(PaperPanel& panel) {
    panel.chapterChoice = papers::kAllChapters;
    panel.chosenChapters.clear();
}

void buttscsj_Click(PapersContext& ctx, PaperPanel& panel) {
    if (ctx.session.TestRunning()) AbandonTest(ctx);
    const std::string key = panel.deletionChoice;
    if (key.empty()) return;
    // One transaction covers the three tables, so a failure leaves the paper whole. 测试表 is matched
    // by the full key, 试卷表 by its two parts.
    const Status deleted =
        platform::db::Transact(ctx.work(), [&](platform::db::Database& work) -> Status {
            TRY(work.Execute("DELETE FROM 测试表 WHERE 卷号 = ?", {key}));
            // The listed row of this paper only: another category may list the same name.
            TRY(work.Execute("DELETE FROM 试卷表 WHERE 试卷名称 = ? AND 试卷类别 = ?",
                             {papers::NameOfPaperKey(key), papers::CategoryOfPaperKey(key)}));
            // 试卷名称 holds the full key in this table, unlike in 试卷表, where it is the name alone.
            TRY(work.Execute("DELETE FROM 最近试卷表 WHERE 试卷名称 = ?", {key}));
            return Ok();
        });
    if (!platform::ui::ReportFailure(ctx.prompt, ctx.log, deleted, key + " 删除失败！")) return;
    panel.status = key + " 删除完毕！";
    sj_Disp(ctx, panel);
}

// Asks up to two questions. Confirming the first ends the running test at once, so declining the
// second stops the deletion but does not bring the test back.
void buttscsysj_MouseDown(PapersContext& ctx, PaperPanel& panel) {
    if (ctx.session.TestRunning()) {
        if (!ctx.prompt.YesNo("正在测试，点击确定将放弃测试，执行删除操作！")) return;
        AbandonTest(ctx);
    }
    if (!ctx.prompt.YesNo("确认要删除全部试卷吗？")) return;
    auto& work = ctx.work();
    auto listed = work.QueryValue("SELECT count(*) FROM 试卷表");
    if (!platform::ui::ReportFailure(ctx.prompt, ctx.log, listed, "试卷删除失败！")) return;
    // With no listed paper the command ends silently, leaving the other tables and the serial
    // untouched.
    if (!*listed || (*listed)->asInt() == 0) return;
    const Status deleted = platform::db::Transact(work, [&](platform::db::Database& d) -> Status {
        TRY(d.Execute("DELETE FROM 测试表"));
        TRY(d.Execute("DELETE FROM 试卷表"));
        // Classified papers are rebuilt from their tree key when started again.
        TRY(d.Execute("DELETE FROM 最近试卷表 WHERE instr(COALESCE(试卷名称, ''), ?) = 0",
                      {papers::kClassifiedWord}));
        return Ok();
    });
    // The serial is reset after the commit, because after a failed deletion the old papers still
    // hold their numbers. Storing 0 makes the next serial tried 1.
    if (!platform::ui::ReportFailure(ctx.prompt, ctx.log, deleted, "试卷删除失败！")) return;
    (void)platform::ui::ReportFailure(ctx.prompt, ctx.log,
                                      common::IniWrite(ctx.IniPath(), "xhqset", "zdz4", "0"),
                                      papers::kSettingsWriteFailedMessage);
    panel.status = "试卷全部删除完毕！";
    // The current paper's rows are gone, so its key must go too; the redo and restart commands do
    // nothing on an empty key.
    ctx.session.paperKey.clear();
    sj_Disp(ctx, panel);
}

}  // namespace tavlen::papers
