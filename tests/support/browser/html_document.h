#pragma once
// A written page as a tree of nodes, parsed with gumbo (the HTML5 tree-building rules that
// browsers follow), with the live state of its form controls. Used by the headless browser.
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tavlen::platform::browser {

struct HtmlNode {
    enum class Type { kDocument, kElement, kText, kComment };

    Type type = Type::kElement;
    std::string tag;  // lower-case tag name of an element
    std::vector<std::pair<std::string, std::string>> attributes;  // lower-case names, in order
    std::string text;                                             // data of a text or comment node
    HtmlNode* parent = nullptr;
    std::vector<std::unique_ptr<HtmlNode>> children;

    // Where the start tag stood in the written page (npos for nodes made later).
    std::size_t sourceOffset = std::string::npos;
    // The form a control belongs to, as the parser associated it.
    HtmlNode* formOwner = nullptr;
    // Control state once it differs from the markup (typed value, ticked, chosen option).
    std::optional<std::string> value;
    std::optional<bool> checked;
    std::optional<bool> selected;

    bool IsElement(std::string_view name) const { return type == Type::kElement && tag == name; }
    const std::string* Attribute(std::string_view name) const;
    std::string AttributeOr(std::string_view name, std::string fallback = {}) const;
    void SetAttribute(std::string_view name, std::string value);
};

class HtmlDocument {
  public:
    // An empty document (html, head, body).
    HtmlDocument();
    explicit HtmlDocument(const std::string& html);

    HtmlNode& root() { return *root_; }

    // First element with this id in tree order, else the first element with this name.
    HtmlNode* FindById(std::string_view id);
    // Every element in tree order.
    std::vector<HtmlNode*> Elements();
    std::vector<HtmlNode*> ElementsNamed(std::string_view name);
    // The forms in tree order, and the listed controls of one form in tree order.
    std::vector<HtmlNode*> Forms();
    std::vector<HtmlNode*> FormControls(const HtmlNode& form);
    // Radio buttons and check boxes sharing the element's name (and form), in tree order.
    std::vector<HtmlNode*> Group(const HtmlNode& control);

    static std::string InnerHtml(const HtmlNode& node);
    // The text as shown: text nodes with runs of blanks collapsed, <br> as a line break,
    // nothing of scripts and styles.
    static std::string Text(const HtmlNode& node);
    // Replaces the children by the parse of an HTML fragment in the element's context.
    static void SetInnerHtml(HtmlNode& node, const std::string& html);
    // Replaces the children by text (line breaks become <br>, as innerText does).
    static void SetText(HtmlNode& node, const std::string& text);

    // Control values as a script would read them.
    static std::string Value(const HtmlNode& control);
    static bool Checked(const HtmlNode& control);
    void SetValue(HtmlNode& control, const std::string& value);
    // Ticks or unticks; ticking a radio button unticks the rest of its group.
    void SetChecked(HtmlNode& control, bool checked);
    static std::vector<HtmlNode*> Options(HtmlNode& select);

    // One style property of an element's style attribute (lower-case name), or "".
    static std::string StyleProperty(const HtmlNode& node, std::string_view property);
    static void SetStyleProperty(HtmlNode& node, std::string_view property,
                                 const std::string& value);

  private:
    std::unique_ptr<HtmlNode> root_;
};

}  // namespace tavlen::platform::browser
