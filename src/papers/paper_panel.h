#pragma once
// The paper-management panel of the main window ("试卷管理"): the subject, category and chapter
// choice of every composition, the deletion list and the two delete commands, and the serial
// of composed paper names (INI zdz4).
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "papers/papers_context.h"
#include "platform/db/database.h"
#include "platform/result.h"

namespace tavlen::papers {

inline constexpr const char* kAllChapters = "全选";
// Shown when a setting of xhqset.ini cannot be written.
inline constexpr const char* kSettingsWriteFailedMessage = "设置保存出错！设置未能写入xhqset.ini。";

// What the panel's controls hold. The app shows it; the commands below read and write it.
struct PaperPanel {
    std::string subject;                       // Combokm "选择科目："
    std::string category;                      // Comboxctx "试题类别："
    bool categoryAlert = false;                // Comboxctx shown red: a category is needed
    std::vector<std::string> chapterChoices;   // the items of Combozj
    std::string chapterChoice = kAllChapters;  // the text of Combozj
    std::vector<std::string> chosenChapters;   // List1: the chapter condition
    bool randomPick = true;                    // Checksj "随机抽取试题生成试卷"
    bool shuffleOptions = true;                // Checkxxsj "试题选项顺序随机变化"
    std::string paperCountText = "1";          // Text2: smart papers per click
    std::string practiceState;                 // Combstfl
    std::vector<std::string> deletionList;     // the items of Combtqsj
    std::string deletionChoice;                // the text of Combtqsj
    std::string status;                        // ts3 (blue status line)
    bool enabled = true;                       // the frame; disabled while a command composes
    bool progressVisible = false;              // PBargjz
    int progressMax = 0;
    int progressValue = 0;
};

// The chapter condition as a clause on 章节 with its values as parameters.
struct ChapterCondition {
    std::string clause;  // "章节 IN (?, ...)"; "" when no chapter is chosen
    platform::db::Params params;
};

// The largest serial of composed papers; the step after it starts again at 1.
inline constexpr int kMaxPaperSerial = std::numeric_limits<int>::max();

// Reads the serial of composed papers (zdz4): its numeric value as a whole number within
// 0..kMaxPaperSerial (a value outside is clamped), 0 when missing or empty.
int ReadPaperSerial(const std::string& iniPath);

// The serial after n: n + 1, or 1 after kMaxPaperSerial.
int NextPaperSerial(int n);

// The serial step of a composition: the next serial whose paper key (keyOf) is not yet used in
// 测试表 or 试卷表, written back to zdz4. An INI that cannot be written is an error (the serial
// would be handed out again).
Result<int> TakePaperSerial(PapersContext& ctx, const std::function<std::string(int)>& keyOf);

// True when 测试表 holds rows of the key or 试卷表 lists it; an error when either cannot be read.
Result<bool> PaperKeyInUse(platform::db::Database& work, const std::string& key);

// Rebuilds the deletion list (listed papers other than the redo and classified papers, in
// table order) and reloads the paper tree.
void sj_Disp(papers::PapersContext& ctx, papers::PaperPanel& panel);

// The chapters of the panel's subject: one per (类别, 章节, 题型, zjid) group of the bank,
// ordered by 类别 and zjid.
std::vector<std::string> comboaddzj(papers::PapersContext& ctx, const papers::PaperPanel& panel);

// The chapter condition of the chosen chapters.
papers::ChapterCondition ListToSql(const papers::PaperPanel& panel);

// A subject chosen: stores the category text (zdz3), refills the chapters, empties the chosen
// chapters and shows "全选".
void Combokm_Click(papers::PapersContext& ctx, papers::PaperPanel& panel);

// A chapter chosen: added once to the chosen chapters; a chapter without questions of the
// subject shows "无 (<chapter>) 的内容！".
void Combozj_Click(papers::PapersContext& ctx, papers::PaperPanel& panel,
                   const std::string& chapter);

// "清空选择的章节列表".
void Command7_Click(papers::PaperPanel& panel);

// "删除单一试卷": deletes the paper chosen in the deletion list from 测试表, 试卷表 and
// 最近试卷表 (ending a running test first).
void buttscsj_Click(papers::PapersContext& ctx, papers::PaperPanel& panel);

// "删除所有试卷": asks, then deletes every paper (the recent entries of classified papers stay)
// and resets the serial.
void buttscsysj_MouseDown(papers::PapersContext& ctx, papers::PaperPanel& panel);

}  // namespace tavlen::papers
