/*
 * Turns page source into a tree of owned nodes and answers queries on it the way a browser's
 * document would: lookup, form membership, control values, text, markup and inline style. Parsing
 * copies all it needs out of gumbo's output, then a second pass over the source text settles which
 * form owns each control. Typed values, ticks and choices live in optional fields beside the
 * attributes; a query tries that state first and falls back to the parsed attribute or text.
 * Serialized markup therefore shows the attributes, not what a user changed. Replacing an
 * element's content destroys its old children, so pointers into them must be looked up again.
 */
#include "support/browser/html_document.h"

#include <gumbo.h>

#include <algorithm>
#include <functional>

#include "platform/browser/ascii_case.h"

namespace tavlen::platform::browser {
namespace {

// The elements HTML lists as belonging to a form. The comparison is case-sensitive and relies on
// TagName having stored tags in lower case.
bool IsListedControl(const HtmlNode& node) {
    static constexpr std::string_view kListed[] = {"input",    "select", "textarea", "button",
                                                   "fieldset", "object", "output"};
    if (node.type != HtmlNode::Type::kElement) return false;
    return std::find(std::begin(kListed), std::end(kListed), node.tag) != std::end(kListed);
}

bool IsVoid(std::string_view tag) {
    static constexpr std::string_view kVoid[] = {
        "area", "base",  "basefont", "bgsound", "br",   "col",   "embed",  "frame", "hr",
        "img",  "input", "keygen",   "link",    "meta", "param", "source", "track", "wbr"};
    return std::find(std::begin(kVoid), std::end(kVoid), tag) != std::end(kVoid);
}

// Elements whose content the parser takes as plain characters, without decoding entities.
// Serialize writes their text back unescaped, since escaping would turn a script's "a<b" into
// "a&lt;b".
bool IsRawText(std::string_view tag) {
    static constexpr std::string_view kRaw[] = {"style",   "script",   "xmp",       "iframe",
                                                "noembed", "noframes", "plaintext", "noscript"};
    return std::find(std::begin(kRaw), std::end(kRaw), tag) != std::end(kRaw);
}

// Gumbo knows a fixed set of tags by number; for any other, the name is cut out of the original
// "<name ...>" text and lowered, so custom elements keep distinct names.
std::string TagName(const GumboElement& element) {
    if (element.tag != GUMBO_TAG_UNKNOWN) return gumbo_normalized_tagname(element.tag);
    GumboStringPiece piece = element.original_tag;
    gumbo_tag_from_original_text(&piece);
    return AsciiLower(std::string_view(piece.data, piece.length));
}

// Copies one gumbo node and, recursively, its children. Comments and text return early because
// they have no child vector to read. The parent link is a raw pointer; it stays valid because each
// node sits in its own heap allocation, whatever happens to the vector that owns it.
std::unique_ptr<HtmlNode> Convert(const GumboNode& g, HtmlNode* parent) {
    auto node = std::make_unique<HtmlNode>();
    node->parent = parent;
    switch (g.type) {
        case GUMBO_NODE_DOCUMENT:
            node->type = HtmlNode::Type::kDocument;
            break;
        case GUMBO_NODE_ELEMENT:
        case GUMBO_NODE_TEMPLATE: {
            const GumboElement& e = g.v.element;
            node->type = HtmlNode::Type::kElement;
            node->tag = TagName(e);
            // Elements the parser inserts itself, such as an implied tbody, have no original tag
            // text, so their position is left unset and source-range checks pass them by.
            if (e.original_tag.length > 0) node->sourceOffset = e.start_pos.offset;
            for (unsigned i = 0; i < e.attributes.length; ++i) {
                auto* a = static_cast<const GumboAttribute*>(e.attributes.data[i]);
                node->attributes.emplace_back(AsciiLower(a->name), a->value);
            }
            break;
        }
        case GUMBO_NODE_COMMENT:
            node->type = HtmlNode::Type::kComment;
            node->text = g.v.text.text;
            return node;
        default:  // text, CDATA, whitespace
            node->type = HtmlNode::Type::kText;
            node->text = g.v.text.text;
            return node;
    }
    const GumboVector& kids =
        g.type == GUMBO_NODE_DOCUMENT ? g.v.document.children : g.v.element.children;
    for (unsigned i = 0; i < kids.length; ++i) {
        node->children.push_back(Convert(*static_cast<const GumboNode*>(kids.data[i]), node.get()));
    }
    return node;
}

// Visits in document order, a parent before its children. The visitor must not add or remove nodes
// in a child list that is still being looped over.
void Walk(HtmlNode& node, const std::function<void(HtmlNode&)>& visit) {
    visit(node);
    for (auto& child : node.children) Walk(*child, visit);
}

HtmlNode* AncestorForm(const HtmlNode& node) {
    for (HtmlNode* p = node.parent; p; p = p->parent) {
        if (p->IsElement("form")) return p;
    }
    return nullptr;
}

// The parser's form pointer stays on a form from its start tag until the next "</form"; every
// control created meanwhile belongs to it, even when misnesting (a form inside a table) moves
// the control out of the form element.
void AssociateForms(HtmlNode& root, const std::string& source) {
    struct Range {
        HtmlNode* form;
        std::size_t begin, end;
    };
    std::vector<Range> ranges;
    const std::string lowered = AsciiLower(source);
    Walk(root, [&](HtmlNode& n) {
        if (!n.IsElement("form") || n.sourceOffset == std::string::npos) return;
        // Lowering keeps the length, so offsets in the lowered copy match the parser's. Without a
        // closing tag, find gives npos, the largest value, and the range runs to the end of the
        // source.
        ranges.push_back({&n, n.sourceOffset, lowered.find("</form", n.sourceOffset + 1)});
    });
    Walk(root, [&](HtmlNode& n) {
        if (!IsListedControl(n)) return;
        // A real ancestor form takes precedence; the ranges serve only controls left without one.
        n.formOwner = AncestorForm(n);
        if (n.formOwner || n.sourceOffset == std::string::npos) return;
        for (const Range& r : ranges) {
            // In "<table><form><tr><td><input></form></table>" the form element ends up empty, but
            // it starts at 7, the input at 21 and "</form" at 28, so 7 < 21 < 28 gives the input
            // to the form. When ranges overlap, the later form wins.
            if (r.begin < n.sourceOffset && n.sourceOffset < r.end) n.formOwner = r.form;
        }
    });
}

// The html buffer must outlive the conversion, because gumbo's original tag pieces point into it.
// Form association needs the same text again, as node offsets refer to it.
std::unique_ptr<HtmlNode> ParseDocument(const std::string& html) {
    GumboOutput* out = gumbo_parse_with_options(&kGumboDefaultOptions, html.data(), html.size());
    auto root = Convert(*out->document, nullptr);
    gumbo_destroy_output(&kGumboDefaultOptions, out);
    AssociateForms(*root, html);
    return root;
}

// Quotes are escaped only inside attributes, angle brackets only in text.
void AppendEscaped(std::string& out, std::string_view text, bool attribute) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '&') {
            out += "&amp;";
        } else if (c == '\xc2' && i + 1 < text.size() && text[i + 1] == '\xa0') {
            // The two bytes C2 A0 are the UTF-8 form of a no-break space; both are consumed, so
            // the second is skipped here.
            out += "&nbsp;";
            ++i;
        } else if (attribute && c == '"') {
            out += "&quot;";
        } else if (!attribute && c == '<') {
            out += "&lt;";
        } else if (!attribute && c == '>') {
            out += "&gt;";
        } else {
            out += c;
        }
    }
}

void Serialize(const HtmlNode& node, std::string& out) {
    switch (node.type) {
        case HtmlNode::Type::kText:
            if (node.parent && node.parent->type == HtmlNode::Type::kElement &&
                IsRawText(node.parent->tag)) {
                out += node.text;
            } else {
                AppendEscaped(out, node.text, false);
            }
            return;
        case HtmlNode::Type::kComment:
            out += "<!--" + node.text + "-->";
            return;
        case HtmlNode::Type::kDocument:
            for (const auto& child : node.children) Serialize(*child, out);
            return;
        case HtmlNode::Type::kElement:
            break;
    }
    out += '<' + node.tag;
    for (const auto& [name, value] : node.attributes) {
        out += ' ' + name + "=\"";
        AppendEscaped(out, value, true);
        out += '"';
    }
    out += '>';
    // Void elements have no end tag; writing one for br would be parsed back as a second line
    // break.
    if (IsVoid(node.tag)) return;
    for (const auto& child : node.children) Serialize(*child, out);
    out += "</" + node.tag + '>';
}

// Gathers displayed text for Text(), reducing each run of blanks within a text node to one space,
// even at its ends. Those end spaces matter: they separate words in neighbouring nodes. Of the
// elements, only br yields a line break.
void CollectText(const HtmlNode& node, std::string& out) {
    if (node.type == HtmlNode::Type::kText) {
        bool blank = false;
        for (char c : node.text) {
            if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f') {
                blank = true;
            } else {
                if (blank) out += ' ';
                blank = false;
                out += c;
            }
        }
        if (blank) out += ' ';
        return;
    }
    if (node.type != HtmlNode::Type::kElement && node.type != HtmlNode::Type::kDocument) return;
    if (node.IsElement("br")) {
        out += '\n';
        return;
    }
    if (node.IsElement("script") || node.IsElement("style") || node.IsElement("template") ||
        node.IsElement("title")) {
        return;
    }
    for (const auto& child : node.children) CollectText(*child, out);
}

// Text of all descendants with blanks and line breaks untouched, as a textarea's content needs;
// comments contribute nothing.
std::string RawText(const HtmlNode& node) {
    std::string out;
    for (const auto& child : node.children) {
        if (child->type == HtmlNode::Type::kText) {
            out += child->text;
        } else {
            out += RawText(*child);
        }
    }
    return out;
}

std::string Trim(std::string_view text) {
    auto begin = text.find_first_not_of(" \t\r\n\f");
    if (begin == std::string_view::npos) return {};
    auto end = text.find_last_not_of(" \t\r\n\f");
    return std::string(text.substr(begin, end - begin + 1));
}

// Style declarations "name: value" in order.
std::vector<std::pair<std::string, std::string>> Declarations(const HtmlNode& node) {
    std::vector<std::pair<std::string, std::string>> out;
    std::string style = node.AttributeOr("style");
    std::size_t pos = 0;
    // After the last declaration pos becomes size + 1 and the loop ends. An empty style makes one
    // pass over an empty piece, which has no colon and is dropped.
    while (pos <= style.size()) {
        std::size_t end = style.find(';', pos);
        if (end == std::string::npos) end = style.size();
        std::string_view decl(style.data() + pos, end - pos);
        auto colon = decl.find(':');
        if (colon != std::string_view::npos) {
            // Splitting at the first colon leaves later ones in the value. Names are lowered for
            // comparison, while values keep their case.
            out.emplace_back(AsciiLower(Trim(decl.substr(0, colon))), Trim(decl.substr(colon + 1)));
        }
        pos = end + 1;
    }
    return out;
}

}  // namespace

// Names are matched exactly; since parsing stores them in lower case, callers pass lower case.
// Null means the attribute is absent, which differs from present but empty. The pointer holds only
// until the attribute list changes.
const std::string* HtmlNode::Attribute(std::string_view name) const {
    for (const auto& [n, v] : attributes) {
        if (n == name) return &v;
    }
    return nullptr;
}

std::string HtmlNode::AttributeOr(std::string_view name, std::string fallback) const {
    const std::string* v = Attribute(name);
    return v ? *v : std::move(fallback);
}

void HtmlNode::SetAttribute(std::string_view name, std::string value) {
    for (auto& [n, v] : attributes) {
        if (n == name) {
            v = std::move(value);
            return;
        }
    }
    attributes.emplace_back(std::string(name), std::move(value));
}

// Parsing an empty string still yields the html, head and body skeleton, so a new document has
// elements to find.
HtmlDocument::HtmlDocument() : root_(ParseDocument("")) {}
HtmlDocument::HtmlDocument(const std::string& html) : root_(ParseDocument(html)) {}

std::vector<HtmlNode*> HtmlDocument::Elements() {
    std::vector<HtmlNode*> out;
    Walk(*root_, [&](HtmlNode& n) {
        if (n.type == HtmlNode::Type::kElement) out.push_back(&n);
    });
    return out;
}

// An id match wins even over an earlier element with that name: for "a", <input name="a"><div
// id="a"> gives the div. The first name match is returned only after the whole tree has shown no
// such id. An empty id finds nothing.
HtmlNode* HtmlDocument::FindById(std::string_view id) {
    if (id.empty()) return nullptr;
    HtmlNode* named = nullptr;
    for (HtmlNode* n : Elements()) {
        const std::string* v = n->Attribute("id");
        if (v && *v == id) return n;
        if (!named) {
            const std::string* name = n->Attribute("name");
            if (name && *name == id) named = n;
        }
    }
    return named;
}

std::vector<HtmlNode*> HtmlDocument::ElementsNamed(std::string_view name) {
    std::vector<HtmlNode*> out;
    for (HtmlNode* n : Elements()) {
        const std::string* v = n->Attribute("name");
        if (v && *v == name) out.push_back(n);
    }
    return out;
}

std::vector<HtmlNode*> HtmlDocument::Forms() {
    std::vector<HtmlNode*> out;
    for (HtmlNode* n : Elements()) {
        if (n->IsElement("form")) out.push_back(n);
    }
    return out;
}

std::vector<HtmlNode*> HtmlDocument::FormControls(const HtmlNode& form) {
    std::vector<HtmlNode*> out;
    for (HtmlNode* n : Elements()) {
        if (n->formOwner != &form || !IsListedControl(*n)) continue;
        // Image buttons are left out, as in a browser's form.elements, so indexes into this list
        // agree with page scripts.
        if (n->IsElement("input") && AsciiLower(n->AttributeOr("type")) == "image") continue;
        out.push_back(n);
    }
    return out;
}

// The inputs that share a name, type and owning form, in document order and including the control
// itself. Equal names in two forms make two separate groups. A control without a name stands
// alone.
std::vector<HtmlNode*> HtmlDocument::Group(const HtmlNode& control) {
    const std::string* name = control.Attribute("name");
    if (!name || name->empty()) return {const_cast<HtmlNode*>(&control)};
    std::vector<HtmlNode*> out;
    const std::string type = AsciiLower(control.AttributeOr("type"));
    for (HtmlNode* n : ElementsNamed(*name)) {
        if (n->IsElement("input") && AsciiLower(n->AttributeOr("type")) == type &&
            n->formOwner == control.formOwner) {
            out.push_back(n);
        }
    }
    return out;
}

std::string HtmlDocument::InnerHtml(const HtmlNode& node) {
    std::string out;
    for (const auto& child : node.children) Serialize(*child, out);
    return out;
}

std::string HtmlDocument::Text(const HtmlNode& node) {
    std::string raw;
    CollectText(node, raw);
    // Blanks collapse across nodes and vanish at line starts and ends.
    std::string out;
    // Example: "<b>a </b> b <br> c " is collected as "a  b \n c " and comes out as "a b\nc". A
    // space is dropped after another space or a line break, and one already written is removed
    // when a break follows.
    for (char c : raw) {
        if (c == ' ' && (out.empty() || out.back() == ' ' || out.back() == '\n')) continue;
        if (c == '\n' && !out.empty() && out.back() == ' ') out.pop_back();
        out += c;
    }
    if (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

void HtmlDocument::SetInnerHtml(HtmlNode& node, const std::string& html) {
    GumboOptions options = kGumboDefaultOptions;
    GumboTag context = gumbo_tagn_enum(node.tag.data(), node.tag.size());
    // The element's tag decides how the fragment is parsed: "<tr>" is kept inside a tbody but
    // discarded inside a div. Tags unknown to gumbo are treated as a div.
    options.fragment_context = context == GUMBO_TAG_UNKNOWN ? GUMBO_TAG_DIV : context;
    GumboOutput* out = gumbo_parse_with_options(&options, html.data(), html.size());
    // In fragment parsing the root is a wrapper element, so only its children are moved into the
    // node. The copy is complete before the old children are destroyed.
    auto parsed = Convert(*out->root, nullptr);
    gumbo_destroy_output(&options, out);
    node.children.clear();
    for (auto& child : parsed->children) {
        child->parent = &node;
        node.children.push_back(std::move(child));
    }
    HtmlNode* form = node.IsElement("form") ? &node : AncestorForm(node);
    for (auto& child : node.children) {
        Walk(*child, [&](HtmlNode& n) {
            // The parsed offsets count from the start of the fragment, not of the page source, so
            // they are cleared to keep them from being compared with page positions.
            n.sourceOffset = std::string::npos;
            if (IsListedControl(n)) {
                HtmlNode* ancestor = AncestorForm(n);
                n.formOwner = ancestor ? ancestor : form;
            }
        });
    }
}

// Markup characters stay literal, since the text goes straight into nodes and is escaped on
// serialization. CR LF counts as one break and empty lines add no text node: "a\r\n\nb" becomes a,
// br, br, b.
void HtmlDocument::SetText(HtmlNode& node, const std::string& text) {
    node.children.clear();
    std::string line;
    auto flush = [&] {
        if (line.empty()) return;
        auto t = std::make_unique<HtmlNode>();
        t->type = HtmlNode::Type::kText;
        t->text = std::move(line);
        t->parent = &node;
        node.children.push_back(std::move(t));
        // A moved-from string has unspecified content, so it is cleared before the next line is
        // gathered.
        line.clear();
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            flush();
            auto br = std::make_unique<HtmlNode>();
            br->tag = "br";
            br->parent = &node;
            node.children.push_back(std::move(br));
        } else {
            line += text[i];
        }
    }
    flush();
}

// Walks all descendants, so options inside an optgroup are included.
std::vector<HtmlNode*> HtmlDocument::Options(HtmlNode& select) {
    std::vector<HtmlNode*> out;
    Walk(select, [&](HtmlNode& n) {
        if (n.IsElement("option")) out.push_back(&n);
    });
    return out;
}

// What a user or test has set comes before the markup. For a check box or option button this is
// the value it would submit, "on" by default, whether or not it is ticked; Checked tells that.
std::string HtmlDocument::Value(const HtmlNode& control) {
    if (control.IsElement("input")) {
        if (control.value) return *control.value;
        const std::string type = AsciiLower(control.AttributeOr("type"));
        if (const std::string* v = control.Attribute("value")) return *v;
        return (type == "checkbox" || type == "radio") ? "on" : "";
    }
    if (control.IsElement("textarea")) return control.value ? *control.value : RawText(control);
    if (control.IsElement("option")) {
        if (const std::string* v = control.Attribute("value")) return *v;
        return Text(control);
    }
    if (control.IsElement("select")) {
        auto options = Options(const_cast<HtmlNode&>(control));
        const HtmlNode* chosen = nullptr;
        // Once one option carries a set state, the selected attributes no longer count. Before
        // that, the last option marked in the markup wins, or the first option if none is marked.
        // With state set but nothing chosen, the value is empty.
        bool stateful = std::any_of(options.begin(), options.end(),
                                    [](const HtmlNode* o) { return o->selected.has_value(); });
        for (const HtmlNode* o : options) {
            bool on = stateful ? o->selected.value_or(false) : o->Attribute("selected") != nullptr;
            if (on) chosen = o;  // the last one marked wins
            if (on && stateful) break;
        }
        if (!chosen && !stateful && !options.empty()) chosen = options.front();
        return chosen ? Value(*chosen) : std::string();
    }
    if (control.value) return *control.value;
    return control.AttributeOr("value");
}

// A set state overrides the attribute in both directions, so a box marked checked in the markup
// can read as unticked.
bool HtmlDocument::Checked(const HtmlNode& control) {
    if (control.checked) return *control.checked;
    return control.IsElement("input") && control.Attribute("checked") != nullptr;
}

void HtmlDocument::SetValue(HtmlNode& control, const std::string& value) {
    if (control.IsElement("select")) {
        bool found = false;
        for (HtmlNode* o : Options(control)) {
            // Every option gets a state, which makes Value ignore the markup from then on. Among
            // duplicates only the first is chosen: values 1, 2, 2 set to "2" give false, true,
            // false. If none matches, all are false and the select's value becomes empty.
            o->selected = !found && Value(*o) == value;
            found = found || *o->selected;
        }
        return;
    }
    control.value = value;
}

void HtmlDocument::SetChecked(HtmlNode& control, bool checked) {
    if (checked && AsciiLower(control.AttributeOr("type")) == "radio") {
        // The whole group is cleared first, this control included, so the order matters: its own
        // tick is set afterwards. Explicit false also overrides a checked attribute on the others.
        // Unticking touches no other control.
        for (HtmlNode* other : Group(control)) other->checked = false;
    }
    control.checked = checked;
}

std::string HtmlDocument::StyleProperty(const HtmlNode& node, std::string_view property) {
    std::string wanted = AsciiLower(property);
    std::string found;
    for (const auto& [name, value] : Declarations(node)) {
        // A later declaration overrides an earlier one, as in CSS: "display: none; display: block"
        // gives "block". An absent property gives an empty string.
        if (name == wanted) found = value;
    }
    return found;
}

void HtmlDocument::SetStyleProperty(HtmlNode& node, std::string_view property,
                                    const std::string& value) {
    std::string wanted = AsciiLower(property);
    auto decls = Declarations(node);
    // All declarations of the property go, so no duplicate survives, and a new value is appended
    // last. An empty value just removes it: "COLOR:red; display:none" with display set to ""
    // becomes "color: red;".
    std::erase_if(decls, [&](const auto& d) { return d.first == wanted; });
    if (!value.empty()) decls.emplace_back(wanted, value);
    std::string style;
    for (const auto& [name, v] : decls) {
        if (!style.empty()) style += ' ';
        style += name + ": " + v + ';';
    }
    node.SetAttribute("style", style);
}

}  // namespace tavlen::platform::browser
