#include "online/predicted/predicted_paper_xml.h"

#include <pugixml.hpp>
#include <unordered_map>

#include "common/util/numeric_value.h"
#include "online/notices/unescape_text.h"
#include "platform/text/gbk.h"
#include "platform/text/replace_all.h"

namespace tavlen::online {
namespace {

// The next node after node in document order within root's subtree, or null past its end.
// With descend false the children of node are passed over.
pugi::xml_node NextInside(const pugi::xml_node& root, pugi::xml_node node, bool descend = true) {
    if (descend && node.first_child()) return node.first_child();
    while (node && node != root) {
        if (node.next_sibling()) return node.next_sibling();
        node = node.parent();
    }
    return {};
}

// The text of an element as a whole: every text below it, in document order.
void AppendText(const pugi::xml_node& node, std::string& out) {
    for (pugi::xml_node n = NextInside(node, node); n; n = NextInside(node, n)) {
        if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata) out += n.value();
    }
}

// The first element of that name anywhere below node.
pugi::xml_node FirstDescendant(const pugi::xml_node& node, const char* name) {
    for (pugi::xml_node n = NextInside(node, node); n; n = NextInside(node, n)) {
        if (n.type() == pugi::node_element && std::string_view(n.name()) == name) return n;
    }
    return {};
}

// True when no element of the document lies deeper than maxDepth below it.
bool WithinDepth(const pugi::xml_document& doc, int maxDepth) {
    int depth = 0;
    pugi::xml_node n = doc.first_child();
    while (n) {
        if (n.first_child()) {
            if (++depth > maxDepth) return false;
            n = n.first_child();
            continue;
        }
        while (n && !n.next_sibling()) {
            n = n.parent();
            --depth;
        }
        if (n) n = n.next_sibling();
    }
    return true;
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
    return common::WholeNumberText(TrimBlanks(text));
}

Result<common::BankQuestion> ReadQuestion(const pugi::xml_node& item) {
    common::BankQuestion q;
    auto id = WholeField(Field(item, "bs"));
    if (!id || *id <= 0) return Error{"试题标识无效"};
    q.id = *id;
    q.number = WholeField(Field(item, "th"));
    q.subject = Field(item, "tx");
    q.stem = online::UnescapeText(Field(item, "tm"));
    static const char* const kOptions[] = {"xxa", "xxb", "xxc", "xxd", "xxe"};
    for (size_t i = 0; i < 5; ++i) q.options[i] = online::UnescapeText(Field(item, kOptions[i]));
    q.key = Field(item, "zqx");
    q.explanation = online::UnescapeText(Field(item, "dajs"));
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

Result<std::optional<std::vector<common::BankQuestion>>> ReadPredictedPaper(
    std::string_view gbkBody) {
    if (gbkBody.size() > kMaxPredictedPaperBytes) {
        return Error{"回复过大：" + std::to_string(gbkBody.size()) + "字节"};
    }
    const std::string xml =
        platform::text::ReplaceAll(platform::text::GbkToUtf8(gbkBody), "<br>", "hchchc");
    pugi::xml_document doc;
    // The text is UTF-8 now, whatever its declaration says.
    const pugi::xml_parse_result parsed =
        doc.load_buffer(xml.data(), xml.size(), pugi::parse_default, pugi::encoding_utf8);
    pugi::xml_node pool = doc.document_element();
    if (!parsed || !pool || std::string_view(pool.name()) != "DataPool") {
        return std::optional<std::vector<common::BankQuestion>>();
    }
    if (!WithinDepth(doc, kMaxPredictedPaperDepth)) return Error{"回复的元素嵌套过深"};
    std::string totalText;
    if (pugi::xml_node total = FirstDescendant(pool, "Total")) AppendText(total, totalText);
    auto total = WholeField(totalText);
    if (!total) return Error{"试题总数无效：" + totalText};
    // The question elements by name, the first of each name, looked up once each.
    std::unordered_map<std::string_view, pugi::xml_node> items;
    for (pugi::xml_node child : pool.children()) {
        if (child.type() == pugi::node_element) items.try_emplace(child.name(), child);
    }
    std::vector<common::BankQuestion> questions;
    for (std::int64_t i = 1; i <= *total; ++i) {
        const std::string name = "_" + std::to_string(i);
        const auto found = items.find(name);
        if (found == items.end()) return Error{"缺少第" + std::to_string(i) + "题"};
        const pugi::xml_node item = found->second;
        auto q = ReadQuestion(item);
        if (!q) return Error{"第" + std::to_string(i) + "题：" + q.error()};
        questions.push_back(std::move(*q));
    }
    return std::optional<std::vector<common::BankQuestion>>(std::move(questions));
}

}  // namespace tavlen::online
