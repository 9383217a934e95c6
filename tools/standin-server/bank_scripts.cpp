/*
 * Answers requests for questions, predicted questions and whole papers from the store, in GBK. The
 * Checked functions parse the query, compare its table name and key, and fetch one row through
 * FindRow; the stamp and content handlers then send its entry date or its joined fields. The
 * chapter, count and paper handlers run their own queries without that key. Rows travel as string
 * vectors addressed by position, so the column order in kContentColumns binds ContentReply, the
 * stamp handlers and PredictedPaper together.
 */
#include "bank_scripts.h"

#include <cstdint>
#include <optional>
#include <pugixml.hpp>
#include <sstream>
#include <vector>

#include "common/codec/jmjm.h"
#include "common/settings/request_check_rule.h"
#include "common/util/numeric_value.h"
#include "platform/text/utf16.h"

namespace tavlen::standin {
namespace {

// The columns read for a content reply, in this order.
constexpr const char* kContentColumns =
    "标识, 题型, 题目, 选项A, 选项B, 选项C, 选项D, 选项E, 正确项, 答案解释, 单多判, 页码, 章节, "
    "输入日期, zjid, 类别, 题型2, 子类, 题号";

// Callers get the same word for a malformed query, a wrong key and a missing row, so the reply
// does not tell which it was.
HttpReply Error() {
    return GbkReply("error");
}

// The category as sent, without the apostrophes that some scripts put around it.
std::string Category(const ScriptQuery& q) {
    std::string v = q.Get("ksmc");
    // Strips one enclosing pair. The length test keeps a lone apostrophe from being taken for both
    // ends.
    if (v.size() >= 2 && v.front() == '\'' && v.back() == '\'') v = v.substr(1, v.size() - 2);
    return v;
}

bool KeyMatches(const ScriptContext& c, const ScriptQuery& q, const std::string& idText) {
    auto rule = common::RequestCheckRule::Parse(c.edition.RequestCheckRule);
    // The expected key is worked out from the id under the edition's rule and compared as text. A
    // rule that cannot be parsed refuses every request.
    if (!rule) return false;
    // The id goes through the same conversion here as in the lookups, so the key is checked for
    // the number that is then searched.
    const auto id = ClampToWhole<std::int64_t>(common::NumericValue(idText));
    return q.Get("key") == rule->ValueText(id);
}

// The row's texts; NULL reads as "".
std::vector<std::string> Texts(const platform::db::Row& row) {
    std::vector<std::string> out;
    for (const platform::db::Value& v : row.values()) out.push_back(v.asText());
    return out;
}

std::optional<std::vector<std::string>> FindRow(ScriptContext& c, const std::string& table,
                                                const std::string& where,
                                                const platform::db::Params& params) {
    // Held until the function returns; the texts are copied out before that.
    auto db = c.store.Locked();
    // Table and condition are pasted into the statement, so callers must pass fixed text and hand
    // over request values through params, one for each question mark.
    auto rows = db->Query("SELECT " + std::string(kContentColumns) + " FROM " + table + " WHERE " +
                              where + " LIMIT 1",
                          params);
    // A failed query and an empty result look the same to the caller.
    if (!rows || rows->empty()) return std::nullopt;
    return Texts((*rows)[0]);
}

// The 22 fields of a content reply; error when a field would hold the field separator.
HttpReply ContentReply(const std::vector<std::string>& r, const std::string& tagKey) {
    // r: 标识 题型 题目 A B C D E 正确项 答案解释 单多判 页码 章节 输入日期 zjid 类别 题型2 子类
    // 题号
    const std::vector<std::string> fields = {r[0], r[1], r[2],  r[3],   r[4],  r[5],  r[6],  r[7],
                                             r[8], r[9], r[10], tagKey, r[11], r[12], r[13], r[14],
                                             "",   "",   "",    r[15],  "",    r[16]};
    // Fields are found by position, so the empty ones must stay: they keep 类别 as the 20th field
    // and 题型2 as the 22nd. The row's 子类 and 题号 are not sent.
    std::string body;
    for (size_t i = 0; i < fields.size(); ++i) {
        // There is no escape for the separator. A text containing it would shift every later
        // field, so the whole reply is refused.
        if (fields[i].find("*#") != std::string::npos) return Error();
        if (i) body += "*#";
        body += fields[i];
    }
    return GbkReply(body);
}

// ---- questions of the bank

std::optional<std::vector<std::string>> CheckedQuestion(ScriptContext& c, const HttpRequest& r) {
    ScriptQuery q(r.query());
    // bm is only compared with the edition's table name; the lookup itself goes to a fixed table.
    if (!q.ok() || q.Get("bm") != c.edition.BankTableName || !KeyMatches(c, q, q.Get("bs"))) {
        return std::nullopt;
    }
    return FindRow(c, "tkb7", "标识=? AND ksmc=?",
                   {ClampToWhole<std::int64_t>(common::NumericValue(q.Get("bs"))), Category(q)});
}

// The key is computed from the parent's id in fbs, not from the sub-question's own zbs. The row
// must then match both ids, so a sub-question cannot be fetched under another parent.
std::optional<std::vector<std::string>> CheckedSubQuestion(ScriptContext& c, const HttpRequest& r) {
    ScriptQuery q(r.query());
    if (!q.ok() || q.Get("bm") != "tklrzb" || !KeyMatches(c, q, q.Get("fbs"))) {
        return std::nullopt;
    }
    return FindRow(c, "tklrzb", "标识=? AND 父标识=? AND ksmc=?",
                   {ClampToWhole<std::int64_t>(common::NumericValue(q.Get("zbs"))),
                    ClampToWhole<std::int64_t>(common::NumericValue(q.Get("fbs"))), Category(q)});
}

// Besides the id, the kind in km, the chapter in zj and the category must all match the row.
std::optional<std::vector<std::string>> CheckedPredicted(ScriptContext& c, const HttpRequest& r) {
    ScriptQuery q(r.query());
    if (!q.ok() || q.Get("bm") != c.edition.PredictedTableName || !KeyMatches(c, q, q.Get("bs"))) {
        return std::nullopt;
    }
    return FindRow(c, "ytb", "标识=? AND 题型=? AND 章节=? AND ksmc=?",
                   {ClampToWhole<std::int64_t>(common::NumericValue(q.Get("bs"))), q.Get("km"),
                    q.Get("zj"), Category(q)});
}

}  // namespace

HttpReply QuestionStamp(ScriptContext& c, const HttpRequest& r) {
    auto row = CheckedQuestion(c, r);
    // Position 13 is 输入日期. Sending it alone lets a client ask for the date without the full
    // content.
    return row ? GbkReply((*row)[13]) : Error();
}

HttpReply QuestionContent(ScriptContext& c, const HttpRequest& r) {
    auto row = CheckedQuestion(c, r);
    return row ? ContentReply(*row, (*row)[0]) : Error();
}

HttpReply SubQuestionStamp(ScriptContext& c, const HttpRequest& r) {
    auto row = CheckedSubQuestion(c, r);
    return row ? GbkReply((*row)[13]) : Error();
}

HttpReply SubQuestionContent(ScriptContext& c, const HttpRequest& r) {
    auto row = CheckedSubQuestion(c, r);
    return row ? ContentReply(*row, (*row)[0]) : Error();
}

HttpReply PredictedStamp(ScriptContext& c, const HttpRequest& r) {
    auto row = CheckedPredicted(c, r);
    // Unlike the other stamps, this one adds 类别 (position 15) after the separator.
    return row ? GbkReply((*row)[13] + "*#" + (*row)[15]) : Error();
}

HttpReply PredictedContent(ScriptContext& c, const HttpRequest& r) {
    auto row = CheckedPredicted(c, r);
    return row ? ContentReply(*row, (*row)[0]) : Error();
}

HttpReply PredictedChapters(ScriptContext& c, const HttpRequest& r) {
    ScriptQuery q(r.query());
    if (!q.ok()) return Error();
    auto db = c.store.Locked();
    // Chapters are ordered by their lowest zjid, read as a number so that 10 comes after 9; the
    // lowest 标识 settles ties.
    auto rows = db->Query(
        "SELECT 章节 FROM ytb WHERE ksmc=? AND 类别=? AND 题型=? AND 章节 <> '' "
        "GROUP BY 章节 ORDER BY min(CAST(zjid AS INTEGER)), min(标识)",
        {Category(q), q.Get("lb"), q.Get("km")});
    if (!rows || rows->empty()) return Error();
    std::string body;
    for (const platform::db::Row& row : *rows) {
        const std::string chapter = row[0].asText();
        // A name containing the separator would read as two chapters, so it is left out and the
        // rest still go through.
        if (chapter.find("*#") != std::string::npos) continue;
        body += (body.empty() ? "" : "*#") + chapter;
    }
    return GbkReply(body);
}

HttpReply PredictedCount(ScriptContext& c, const HttpRequest& r) {
    ScriptQuery q(r.query());
    // A malformed query or another table name counts as "0" here; only a failed database query
    // gives the error word.
    if (!q.ok() || q.Get("bm") != c.edition.PredictedTableName) return GbkReply("0");
    auto db = c.store.Locked();
    auto n =
        db->QueryValue("SELECT count(*) FROM ytb WHERE ksmc=? AND 类别=? AND 题型=? AND 章节=?",
                       {Category(q), q.Get("lb"), q.Get("km"), q.Get("zj")});
    if (!n) return Error();
    return GbkReply(*n ? (*n)->asText() : "0");
}

HttpReply PredictedPaper(ScriptContext& c, const HttpRequest& r) {
    ScriptQuery q(r.query());
    if (!q.ok()) return Error();
    std::vector<std::vector<std::string>> questions;
    {
        // The inner block releases the store before the XML is built, so other requests need not
        // wait for that work.
        auto db = c.store.Locked();
        // Only a card of this exam with its password gets the paper.
        auto card = db->QueryValue(
            "SELECT count(*) FROM userb WHERE 账号=? AND 登录密码=? AND "
            "考试名称=?",
            {q.Get("user"), q.Get("pwd"), c.edition.ExamFullName});
        if (!card || !*card || (*card)->asInt() == 0) return Error();
        auto rows = db->Query("SELECT " + std::string(kContentColumns) +
                                  " FROM ytb WHERE ksmc=? AND 类别=? AND 题型=? AND 章节=? "
                                  "ORDER BY CAST(题号 AS INTEGER), 标识",
                              {Category(q), q.Get("lb"), q.Get("tx"), q.Get("zj")});
        // An empty result is not an error: the reply then has a Total of 0 and no items.
        if (!rows) return Error();
        for (const platform::db::Row& row : *rows) questions.push_back(Texts(row));
    }
    pugi::xml_document doc;
    pugi::xml_node pool = doc.append_child("DataPool");
    pool.append_child("Total").text().set(std::to_string(questions.size()).c_str());
    for (size_t i = 0; i < questions.size(); ++i) {
        const std::vector<std::string>& v = questions[i];
        // XML names may not begin with a digit, hence _1, _2 and so on.
        pugi::xml_node item = pool.append_child(("_" + std::to_string(i + 1)).c_str());
        auto add = [&item](const char* name, const std::string& text) {
            item.append_child(name).text().set(text.c_str());
        };
        // The order sent differs from the column order, so each position has to be looked up in
        // kContentColumns: 18 is 题号, 17 子类 and 16 题型2.
        add("th", v[18]);
        add("tx", v[1]);
        // The stem, the options and the explanation are escaped to plain ASCII, so characters
        // outside GBK survive the reply. The remaining fields go as they are.
        add("tm", ScriptEscape(v[2]));
        add("xxa", ScriptEscape(v[3]));
        add("xxb", ScriptEscape(v[4]));
        add("xxc", ScriptEscape(v[5]));
        add("xxd", ScriptEscape(v[6]));
        add("xxe", ScriptEscape(v[7]));
        add("zqx", v[8]);
        add("dajs", ScriptEscape(v[9]));
        add("ddp", v[10]);
        add("ym", v[11]);
        add("zj", v[12]);
        add("srrq", v[13]);
        add("zjid", v[14]);
        add("bs", v[0]);
        add("lb", v[15]);
        add("zl", v[17]);
        add("tx2", v[16]);
    }
    std::ostringstream out;
    doc.save(out, "", pugi::format_raw | pugi::format_no_declaration);
    return GbkReply(out.str(), "text/xml");
}

// Follows JavaScript's escape(), so unescape() on the other side restores the text. For example,
// "A 药" becomes "A%20%u836F".
std::string ScriptEscape(std::string_view utf8) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    // Works on UTF-16 units, so a character beyond U+FFFF comes out as two %u groups, one for each
    // surrogate.
    for (char16_t u : platform::text::Utf8ToUtf16(utf8)) {
        if ((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') ||
            u == '@' || u == '*' || u == '_' || u == '+' || u == '-' || u == '.' || u == '/') {
            out.push_back(static_cast<char>(u));
        } else if (u < 256) {
            out += '%';
            out += kHex[u >> 4];
            out += kHex[u & 0xF];
        } else {
            out += "%u";
            // Takes four bits at a time from the top, which always gives four digits: 0x836F
            // yields 8, 3, 6, F.
            for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(u >> shift) & 0xF];
        }
    }
    return out;
}

}  // namespace tavlen::standin
