/*
 * Holds the SQL that lays out the program's databases, one string per file, and the smaller
 * strings that bring files already in use up to date. Each string is built on the first call and
 * returned by reference to a static, so it outlives the call. Opening the databases runs only the
 * update strings and, when txsetb is absent, its own statement. An index added that way also
 * stands in the full layout, and the two definitions must stay alike.
 */
#include "common/database/schema.h"

namespace tavlen::common::schema {

// Conventions: question ids are INTEGER in the bank and TEXT in the work tables; enciphered
// texts and integrity tags are BLOB; date-times are ISO text "YYYY-MM-DD HH:MM:SS";
// Booleans are INTEGER 0/1 read as "<> 0".

const std::string& BankDdl() {
    // SQLite uses an INTEGER PRIMARY KEY as the rowid and ends every index entry with it. So
    // 题库表_progress also supplies the 标识 that ReadSubjectQuestionKeys selects, without a visit to
    // the wide question rows.
    static const std::string ddl = R"SQL(
CREATE TABLE 题库表 (
  标识 INTEGER PRIMARY KEY, 题号 INTEGER, 题型 TEXT, 单多判 TEXT, 类别 TEXT, 章节 TEXT,
  zjid INTEGER,
  题目 BLOB, 选项A BLOB, 选项B BLOB, 选项C BLOB, 选项D BLOB, 选项E BLOB,
  正确项 TEXT, 答案解释 TEXT, 页码 INTEGER, 标签 BLOB, 输入日期 TEXT,
  星级 TEXT, 精华 TEXT, 错次 INTEGER, 对次 INTEGER, 子类 TEXT, 题型2 TEXT);
CREATE INDEX 题库表_tree ON 题库表(题型, 类别, 章节, zjid);
CREATE INDEX 题库表_kind ON 题库表(单多判);
CREATE INDEX 题库表_pick ON 题库表(题型, 单多判, 题号, 标识, 章节);
CREATE INDEX 题库表_progress ON 题库表(题型, 类别, 章节, zjid, 正确项);
CREATE INDEX 题库表_subject ON 题库表(题型);
CREATE TABLE tklrzb (
  父标识 INTEGER NOT NULL, 标识 INTEGER PRIMARY KEY, 单多判 TEXT, 题型 TEXT,
  题目 BLOB, 选项A BLOB, 选项B BLOB, 选项C BLOB, 选项D BLOB, 选项E BLOB,
  正确项 TEXT, 答案解释 TEXT, 页码 INTEGER, 章节 TEXT, 类别 TEXT, zjid INTEGER,
  输入日期 TEXT, 标签 BLOB, 题型2 TEXT);
CREATE INDEX tklrzb_parent ON tklrzb(父标识, 标识);
CREATE TABLE tklrtxb (ID INTEGER PRIMARY KEY, 题型 TEXT, 题大类 TEXT, 序列 INTEGER);
)SQL";
    return ddl;
}

// No table here has a primary key or unique index: two rows with the same 卷号 and 题号 are accepted,
// so writers cannot rely on the database to reject a duplicate.
const std::string& WorkDdl() {
    static const std::string ddl = R"SQL(
CREATE TABLE 测试表 (
  题号 INTEGER, 题型 TEXT,
  题目 BLOB, 选项A BLOB, 选项B BLOB, 选项C BLOB, 选项D BLOB, 选项E BLOB,
  正确项 TEXT, 答案解释 TEXT, 页码 INTEGER, 卷号 TEXT, 标识 TEXT, 单多判 TEXT,
  输入答案 TEXT, 标签 BLOB, 批注 TEXT, 标记 INTEGER, 题型排序 INTEGER);
CREATE INDEX 测试表_paper ON 测试表(卷号, 题号);
CREATE TABLE 试卷表 (试卷名称 TEXT, 试卷类别 TEXT);
CREATE TABLE 输入表 (
  题号 INTEGER, 题型 TEXT,
  题目 BLOB, 选项A BLOB, 选项B BLOB, 选项C BLOB, 选项D BLOB, 选项E BLOB,
  正确项 TEXT, 卷号 TEXT, 用户代码 TEXT, 用户名 TEXT,
  单多判 TEXT, 标签 BLOB, 答案解释 TEXT, 标识 TEXT, 题型排序 INTEGER,
  批注 TEXT, 标记 INTEGER, 输入答案 TEXT);
CREATE INDEX 输入表_paper ON 输入表(卷号, 题号);
CREATE TABLE zwb (
  题号 INTEGER, 类别 TEXT, 正确项 TEXT, 选择项 TEXT, 正误情况 TEXT,
  标记 INTEGER, 试卷 TEXT, 单多判 TEXT, 输入答案 TEXT, 标识 TEXT, 批注 TEXT, 场次 TEXT);
CREATE TABLE 成绩表 (
  用户代码 TEXT, 用户名 TEXT, 成绩 TEXT, 时间 TEXT,
  单选题得分 REAL, 多选题得分 REAL, 判断题得分 REAL, 名次 REAL);
CREATE INDEX 成绩表_time ON 成绩表(时间);
CREATE TABLE 最近试卷表 (
  首次做卷日期 TEXT, 试卷名称 TEXT, 正确答案 TEXT, 标识 TEXT,
  考生答案 TEXT, 标记 TEXT, 批注 TEXT, 正确率 TEXT, 成绩 TEXT);
CREATE INDEX 最近试卷表_name ON 最近试卷表(试卷名称);
CREATE TABLE xjjhb (
  bs TEXT, km TEXT, kh TEXT, xj INTEGER, jh INTEGER, cc INTEGER, dc INTEGER,
  biaoji TEXT, fl TEXT, bj TEXT, ksda TEXT, xlh TEXT, zw TEXT);
CREATE INDEX xjjhb_key ON xjjhb(kh, km, bs);
CREATE TABLE stgjb (
  rq TEXT, da TEXT, bs TEXT, km TEXT, kh TEXT, xlh TEXT, zw TEXT);
CREATE INDEX stgjb_key ON stgjb(kh, km, bs, rq);
CREATE INDEX stgjb_flag ON stgjb(kh, zw);
CREATE INDEX stgjb_subject ON stgjb(km, bs, rq, da);
CREATE TABLE system (
  login INTEGER, zdtt INTEGER, ttsj INTEGER, zdda INTEGER, sdda INTEGER,
  qpcs INTEGER, cssj REAL, zkz INTEGER, kskm TEXT);
CREATE TABLE 界面 (
  题号 INTEGER, 单多判 TEXT, 题目 TEXT, 选项A TEXT, 选项B TEXT, 选项C TEXT,
  选项D TEXT, 选项E TEXT, 正确项 TEXT, 答案解释 TEXT, 输入答案 TEXT);
)SQL";
    return ddl;
}

// ReadGuideRows sorts wdb by its first column, so ID must stay first. It is no primary key and may
// repeat.
const std::string& InfoDdl() {
    static const std::string ddl = R"SQL(
CREATE TABLE 考试信息表 (id TEXT, 标题 TEXT, 内容 TEXT);
CREATE TABLE wdb (ID INTEGER, 标题 TEXT, 内容 TEXT);
)SQL";
    return ddl;
}

// The column order of 最近试卷表 differs from WorkDdl (成绩 and 正确率 come before 考生答案), so match the two
// by name, not by position.
const std::string& LegacyDdl() {
    static const std::string ddl = R"SQL(
CREATE TABLE 最近试卷表 (首次做卷日期 TEXT, 试卷名称 TEXT, 正确答案 TEXT, 标识 TEXT, 成绩 TEXT,
  正确率 TEXT, 考生答案 TEXT, 标记 TEXT, 批注 TEXT);
CREATE TABLE 星级精华表 (科目 TEXT, 标识 TEXT, 星级 INTEGER, 精华 INTEGER);
CREATE TABLE 试卷表 (试卷名称 TEXT, 试卷类别 TEXT);
CREATE TABLE 测试表 (题号 INTEGER, 题型 TEXT, 正确项 TEXT, 卷号 TEXT, 标识 TEXT, 单多判 TEXT, 批注 TEXT);
)SQL";
    return ddl;
}

// Running this twice fails, as it lacks IF NOT EXISTS; EnsureKindSettingsTable therefore looks for
// the table first.
const std::string& KindSettingsDdl() {
    static const std::string ddl =
        "Create Table txsetb (id int,tx Text(30),ts Text(5),tf Text(1),txfz Text(5))";
    return ddl;
}

// IF NOT EXISTS goes by the index name alone: new columns under an old name would never reach a
// file that has that index. Both tables must exist, or the statement fails and OpenDatabases
// refuses the work file.
const std::string& AddedWorkIndexesDdl() {
    static const std::string ddl =
        "CREATE INDEX IF NOT EXISTS 输入表_paper ON 输入表(卷号, 题号);"
        "CREATE INDEX IF NOT EXISTS stgjb_subject ON stgjb(km, bs, rq, da);";
    return ddl;
}

const std::string& AddedBankIndexesDdl() {
    static const std::string ddl =
        "CREATE INDEX IF NOT EXISTS 题库表_pick ON 题库表(题型, 单多判, 题号, 标识, 章节);"
        "CREATE INDEX IF NOT EXISTS 题库表_progress ON 题库表(题型, 类别, 章节, zjid, 正确项);"
        "CREATE INDEX IF NOT EXISTS 题库表_subject ON 题库表(题型);";
    return ddl;
}

}  // namespace tavlen::common::schema
