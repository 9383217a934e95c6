#include "online/predicted/predicted_paper_xml.h"

#include <pugixml.hpp>

#include "common/util/numeric_value.h"
#include "online/notices/unescape_text.h"
#include "platform/text/gbk.h"

namespace tavlen::online {
namespace {

// The text of an element as a whole: every text below it, in document order.
void AppendText(const pugi::xml_node& node, std::string& out) {
    for (pugi::xml_node child : node.children()) {
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
            out += child.value();
        } else if (child.type() == pugi::node_element) {
            AppendText(child, out);
        }
    }
}

// The first element of that name anywhere below node.
pugi::xml_node FirstDescendant(const pugi::xml_node& node, const char* name) {
    for (pugi::xml_node child : node.children()) {
        if (child.type() != pugi::node_element) continue;
        if (std::string_view(child.name()) == name) return child;
        if (pugi::xml_node found = FirstDescendant(child, name)) return found;
    }
    return {};
}

// GetXmlNodeText: the field's text, or "???" when the question has no such field.
std::string Field(const pugi::xml_node& item, const char* name) {
    pugi::xml_node node = FirstDescendant(item, name);
    if (!node) return kMissingField;
    std::string text;
    AppendText(node, text);
    return text;
}

std::string TrimBlanks(const std::string& s) {
    const size_t from = s.find_first_not_of(" \t\r\n");
    if (from == std::string::npos) return "";
    return s.substr(from, s.find_last_not_of(" \t\r\n") - from + 1);
}

std::optional<std::int64_t> WholeField(const std::string& text) {
    return WholeNumberText(TrimBlanks(text));
}

void ReplaceAll(std::string& s, std::string_view from, std::string_view to) {
    for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size())) {
        s.replace(at, from.size(), to);
    }
}

Result<BankQuestion> ReadQuestion(const pugi::xml_node& item) {
    BankQuestion q;
    auto id = WholeField(Field(item, "bs"));
    if (!id || *id <= 0) return Error{"试题标识无效"};
    q.id = *id;
    q.number = WholeField(Field(item, "th"));
    q.subject = Field(item, "tx");
    q.stem = modpublic::UnescapeText(Field(item, "tm"));
    static const char* const kOptions[] = {"xxa", "xxb", "xxc", "xxd", "xxe"};
    for (size_t i = 0; i < 5; ++i) q.options[i] = modpublic::UnescapeText(Field(item, kOptions[i]));
    q.key = Field(item, "zqx");
    q.explanation = modpublic::UnescapeText(Field(item, "dajs"));
    q.kind = Field(item, "ddp");
    q.page = WholeField(Field(item, "ym"));
    q.chapter = Field(item, "zj");
    q.enteredOn = Field(item, "srrq");
    q.zjid = WholeField(Field(item, "zjid"));
    q.category = Field(item, "lb");
    q.subclass = Field(item, "zl");
    q.kind2 = Field(item, "tx2");
    return q;
}

}  // namespace

Result<std::optional<std::vector<BankQuestion>>> ReadPredictedPaper(std::string_view gbkBody) {
    std::string xml = text::GbkToUtf8(gbkBody);
    ReplaceAll(xml, "<br>", "hchchc");
    pugi::xml_document doc;
    // The text is UTF-8 now, whatever its declaration says.
    const pugi::xml_parse_result parsed =
        doc.load_buffer(xml.data(), xml.size(), pugi::parse_default, pugi::encoding_utf8);
    pugi::xml_node pool = doc.document_element();
    if (!parsed || !pool || std::string_view(pool.name()) != "DataPool") {
        return std::optional<std::vector<BankQuestion>>();
    }
    std::string totalText;
    if (pugi::xml_node total = FirstDescendant(pool, "Total")) AppendText(total, totalText);
    auto total = WholeField(totalText);
    if (!total) return Error{"试题总数无效：" + totalText};
    std::vector<BankQuestion> questions;
    for (std::int64_t i = 1; i <= *total; ++i) {
        const std::string name = "_" + std::to_string(i);
        pugi::xml_node item = pool.child(name.c_str());
        if (!item) return Error{"缺少第" + std::to_string(i) + "题"};
        auto q = ReadQuestion(item);
        if (!q) return Error{"第" + std::to_string(i) + "题：" + q.error()};
        questions.push_back(std::move(*q));
    }
    return std::optional<std::vector<BankQuestion>>(std::move(questions));
}

}  // namespace tavlen::online
