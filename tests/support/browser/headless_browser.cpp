/*
 * Imitates a browser on top of a parsed HTML document, so that tests can load pages, read and
 * change elements by id, and act as the user. No script engine runs: handlers are parsed into
 * simple statements, and the page functions they call are re-created in Call. A click or a choice
 * first changes the control, then runs the handlers and gathers their navigations in an Outcome.
 * Send then passes happ: addresses to the program's hook and records the rest. Page variables live
 * until the next Load.
 */
#include "support/browser/headless_browser.h"

#include <fstream>
#include <sstream>

#include "platform/browser/ascii_case.h"

namespace tavlen::platform::browser {
namespace {

std::string TypeOf(const HtmlNode& node) {
    // Lower-cased, so that the comparisons below work however the page spells the type.
    return AsciiLower(node.AttributeOr("type"));
}

bool IsToggle(const HtmlNode& node) {
    if (!node.IsElement("input")) return false;
    std::string type = TypeOf(node);
    return type == "checkbox" || type == "radio";
}

bool IsSubmitter(const HtmlNode& node) {
    if (node.IsElement("input")) {
        std::string type = TypeOf(node);
        return type == "submit" || type == "image";
    }
    if (node.IsElement("button")) {
        std::string type = TypeOf(node);
        // A button without a type submits its form, as HTML defines; an input has to say so.
        return type.empty() || type == "submit";
    }
    return false;
}

// Checks characters only, since terms are joined as text and never calculated. A lone minus sign
// is refused.
bool IsNumber(std::string_view text) {
    if (text.starts_with('-')) text.remove_prefix(1);
    if (text.empty()) return false;
    for (char c : text) {
        if ((c < '0' || c > '9') && c != '.') return false;
    }
    return true;
}

std::string FormEncode(std::string_view text) {
    static const char* kHex = "0123456789ABCDEF";
    std::string out;
    // Works byte by byte on UTF-8, so "甲 A" becomes "%E7%94%B2+A". The unsigned type matters: a
    // negative char would give a negative index into the hex digits.
    for (unsigned char c : text) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
            c == '*' || c == '-' || c == '.' || c == '_') {
            out += static_cast<char>(c);
        } else if (c == ' ') {
            out += '+';
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
    for (auto pos = text.find(from); pos != std::string::npos;
         pos = text.find(from, pos + to.size())) {
        text.replace(pos, from.size(), to);
    }
}

}  // namespace

void HeadlessBrowser::Load(const std::string& html, std::string url) {
    document_ = HtmlDocument(html);
    url_ = std::move(url);
    // Script variables belong to one page, and values left from the last one would otherwise reach
    // the new page's handlers.
    variables_.clear();
}

void HeadlessBrowser::WritePage(const std::string& html) {
    // Counts the pages written by the program; those loaded through Navigate or Load are not
    // included.
    ++pagesWritten_;
    Load(html, "about:page");
}

void HeadlessBrowser::Navigate(const std::string& url) {
    // These are commands to the program, not pages: the hook gets them and the current document
    // stays loaded.
    if (url.starts_with("happ:")) {
        SimulateNavigation(url);
        return;
    }
    std::string path;
    if (url.starts_with("file://")) {
        // Seven characters make up the prefix, which leaves the leading slash of the absolute
        // path.
        path = url.substr(7);
    } else if (url.starts_with("/")) {
        path = url;
    }
    std::string html;
    if (!path.empty()) {
        // A file that cannot be opened yields an empty text, so an empty page is loaded under its
        // address and no error is raised.
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        html = text.str();
    } else if (url != "about:blank") {
        // Nothing is fetched. The address is recorded for the test, and an empty page takes its
        // place.
        otherNavigations_.push_back(url);
    }
    Load(html, url);
}

std::optional<std::string> HeadlessBrowser::ElementText(const std::string& id) {
    HtmlNode* node = document_.FindById(id);
    if (!node) return std::nullopt;
    return HtmlDocument::Text(*node);
}

std::optional<std::string> HeadlessBrowser::ElementHtml(const std::string& id) {
    HtmlNode* node = document_.FindById(id);
    if (!node) return std::nullopt;
    return HtmlDocument::InnerHtml(*node);
}

std::optional<std::string> HeadlessBrowser::ElementValue(const std::string& id) {
    HtmlNode* node = document_.FindById(id);
    if (!node) return std::nullopt;
    return HtmlDocument::Value(*node);
}

std::optional<bool> HeadlessBrowser::ElementChecked(const std::string& id) {
    HtmlNode* node = document_.FindById(id);
    if (!node) return std::nullopt;
    return HtmlDocument::Checked(*node);
}

std::optional<std::string> HeadlessBrowser::FormFieldValue(int formIndex, const std::string& name) {
    auto forms = document_.Forms();
    if (formIndex < 0 || formIndex >= static_cast<int>(forms.size())) return std::nullopt;
    // The first control with the name wins, so for a radio group this is the value of its first
    // member, whether or not that one is checked.
    for (HtmlNode* control : document_.FormControls(*forms[formIndex])) {
        if (control->AttributeOr("name") == name) return HtmlDocument::Value(*control);
    }
    return std::nullopt;
}

bool HeadlessBrowser::SetElementHtml(const std::string& id, const std::string& html) {
    HtmlNode* node = document_.FindById(id);
    if (!node) return false;
    HtmlDocument::SetInnerHtml(*node, html);
    return true;
}

void HeadlessBrowser::SendElementHtml(const std::string& id, const std::string& html,
                                      WriteDone done) {
    const bool applied = SetElementHtml(id, html);
    // The callback runs before this method returns, and it also runs with false when the element
    // is missing.
    if (done) done(applied);
}

bool HeadlessBrowser::SetElementText(const std::string& id, const std::string& text) {
    HtmlNode* node = document_.FindById(id);
    if (!node) return false;
    HtmlDocument::SetText(*node, text);
    return true;
}

bool HeadlessBrowser::SetElementValue(const std::string& id, const std::string& value) {
    HtmlNode* node = document_.FindById(id);
    if (!node) return false;
    document_.SetValue(*node, value);
    return true;
}

bool HeadlessBrowser::SetElementStyle(const std::string& id, const std::string& property,
                                      const std::string& value) {
    HtmlNode* node = document_.FindById(id);
    if (!node) return false;
    HtmlDocument::SetStyleProperty(*node, property, value);
    return true;
}

// Runs a script sent by the program. It is stricter than RunHandler: the first statement that is
// not understood ends the script and makes the result false, although effects up to that point
// remain. There is no element behind it, so "this" does not resolve.
bool HeadlessBrowser::RunScript(const std::string& script) {
    scriptsRun_.push_back(script);
    Outcome outcome;
    bool ok = true;
    for (const PageStatement& s : ParseHandler(script)) {
        // Call does its work inside this condition, so a known function has already taken effect
        // when the test is done. An assignment counts as known only until its value has been
        // evaluated below.
        bool known = s.kind == PageStatement::Kind::kNavigate ||
                     s.kind == PageStatement::Kind::kAssign ||
                     (s.kind == PageStatement::Kind::kCall && Call(s.name, s.args, nullptr));
        if (s.kind == PageStatement::Kind::kNavigate) outcome.navigations.push_back(s.value);
        if (s.kind == PageStatement::Kind::kAssign) {
            auto v = Evaluate(s.value, nullptr);
            known = v.has_value();
            if (v) variables_[s.name] = *v;
        }
        if (!known) {
            ok = false;
            break;
        }
    }
    // Navigations met before an unknown statement are still sent.
    Send(outcome.navigations);
    return ok;
}

// --- the user's side ---

bool HeadlessBrowser::Click(const std::string& id) {
    HtmlNode* node = document_.FindById(id);
    if (!node) return false;
    Outcome outcome;
    HtmlNode* target = node;
    // A label passes its click on to its control.
    if (node->IsElement("label")) {
        // A label names its control through "for"; without that, the first input found inside the
        // label is taken, by climbing from each element towards the label.
        if (const std::string* forId = node->Attribute("for")) {
            target = document_.FindById(*forId);
        } else {
            target = nullptr;
            for (HtmlNode* e : document_.Elements()) {
                for (HtmlNode* p = e->parent; p && !target; p = p->parent) {
                    if (p == node && e->IsElement("input")) target = e;
                }
            }
        }
        if (node->Attribute("onclick")) RunHandler(*node->Attribute("onclick"), node, outcome);
        // A label without a control has run its own handler, and there is nothing further to
        // click.
        if (!target || target == node) {
            Send(outcome.navigations);
            return true;
        }
        outcome.defaultPrevented = false;
    }

    std::optional<bool> before;
    if (IsToggle(*target)) {
        // The box changes before the handlers run, as in a browser, so functions that read the
        // chosen options see the new state. A radio button can only be switched on. The old state
        // is kept in case a handler cancels the click.
        before = HtmlDocument::Checked(*target);
        document_.SetChecked(*target, TypeOf(*target) == "radio" ? true : !*before);
    }
    // The click rises from the control through its ancestors, and each onclick on the way runs
    // with its own element as "this".
    for (HtmlNode* n = target; n && n->type == HtmlNode::Type::kElement; n = n->parent) {
        if (const std::string* handler = n->Attribute("onclick")) RunHandler(*handler, n, outcome);
    }
    // A handler that returned false undoes the tick and stops links and submission, but the
    // navigations it asked for itself are still sent.
    if (outcome.defaultPrevented) {
        if (before) document_.SetChecked(*target, *before);
        Send(outcome.navigations);
        return true;
    }
    // The nearest enclosing link decides, and the climb ends there even if its address is a
    // javascript: one, which is not followed.
    for (HtmlNode* n = target; n && n->type == HtmlNode::Type::kElement; n = n->parent) {
        if (n->IsElement("a") && n->Attribute("href")) {
            const std::string& href = *n->Attribute("href");
            if (!AsciiLower(href).starts_with("javascript:")) outcome.navigations.push_back(href);
            break;
        }
    }
    if (IsSubmitter(*target) && target->formOwner) {
        HtmlNode& form = *target->formOwner;
        // A separate Outcome, so that returning false from onsubmit blocks the submission alone,
        // while navigations made by that handler are still taken over.
        Outcome submit;
        if (const std::string* handler = form.Attribute("onsubmit"))
            RunHandler(*handler, &form, submit);
        outcome.navigations.insert(outcome.navigations.end(), submit.navigations.begin(),
                                   submit.navigations.end());
        if (!submit.defaultPrevented) {
            std::string action = form.AttributeOr("action");
            // Without method "post" the fields go into the address. A post is recorded with its
            // bare action, so its field values do not show up.
            if (AsciiLower(form.AttributeOr("method")) != "post") {
                std::string query;
                for (HtmlNode* c : document_.FormControls(form)) {
                    std::string name = c->AttributeOr("name");
                    if (name.empty() || c->Attribute("disabled")) continue;
                    // Unchecked boxes are left out, and of the buttons just the clicked one sends
                    // its name, as browsers do.
                    if (IsToggle(*c) && !HtmlDocument::Checked(*c)) continue;
                    if ((IsSubmitter(*c) || c->IsElement("button")) && c != target) continue;
                    if (c->IsElement("fieldset") || c->IsElement("object") ||
                        c->IsElement("output"))
                        continue;
                    if (!query.empty()) query += '&';
                    query += FormEncode(name) + '=' + FormEncode(HtmlDocument::Value(*c));
                }
                // The fields replace a query already in the action: "p?a=1" with field b set to 2
                // gives "p?b=2". With no fields a bare question mark remains.
                action = action.substr(0, action.find('?')) + '?' + query;
            }
            outcome.navigations.push_back(action);
        }
    }
    // Sent last, because the hook may load another page and so replace the document that the nodes
    // used above belong to.
    Send(outcome.navigations);
    return true;
}

bool HeadlessBrowser::Type(const std::string& id, const std::string& text) {
    HtmlNode* node = document_.FindById(id);
    if (!node || !(node->IsElement("input") || node->IsElement("textarea"))) return false;
    // Sets the whole value at once and runs no handler, so effects that a page ties to typing do
    // not occur.
    document_.SetValue(*node, text);
    return true;
}

bool HeadlessBrowser::Choose(const std::string& selectId, const std::string& value) {
    HtmlNode* node = document_.FindById(selectId);
    if (!node || !node->IsElement("select")) return false;
    bool found = false;
    for (HtmlNode* option : HtmlDocument::Options(*node)) {
        found = found || HtmlDocument::Value(*option) == value;
    }
    // A user cannot pick what is not offered, so an unknown value changes nothing and runs no
    // handler.
    if (!found) return false;
    // Set before onchange runs, so that this.value in the handler is already the new choice.
    document_.SetValue(*node, value);
    Outcome outcome;
    if (const std::string* handler = node->Attribute("onchange"))
        RunHandler(*handler, node, outcome);
    Send(outcome.navigations);
    return true;
}

void HeadlessBrowser::SimulateNavigation(const std::string& url) {
    Send({url});
}

void HeadlessBrowser::Send(const std::vector<std::string>& navigations) {
    for (const std::string& url : navigations) {
        if (url.starts_with("happ:")) {
            // Without a hook the command is dropped and is not recorded among the other
            // navigations.
            if (!hook_) continue;
            NavigationHook hook = hook_;  // the command may replace the hook
            hook(url);
        } else {
            otherNavigations_.push_back(url);
        }
    }
}

// --- the simulated page script ---

void HeadlessBrowser::RunHandler(const std::string& handler, HtmlNode* self, Outcome& outcome) {
    // A failing statement ends the handler, as a script error would; what earlier statements did
    // stays in place.
    for (const PageStatement& s : ParseHandler(handler)) {
        if (!RunStatement(s, self, outcome)) {
            outcome.failed = true;
            return;
        }
    }
}

bool HeadlessBrowser::RunStatement(const PageStatement& s, HtmlNode* self, Outcome& outcome) {
    switch (s.kind) {
        case PageStatement::Kind::kNavigate:
            outcome.navigations.push_back(s.value);
            return true;
        case PageStatement::Kind::kBadNavigate:
            return false;
        case PageStatement::Kind::kCall:
            // An unknown call is noted and the handler goes on, so a test can look up what was
            // skipped. RunScript stops in the same case.
            if (!Call(s.name, s.args, self)) ignored_.push_back(s.text);
            return true;
        case PageStatement::Kind::kAssign:
            if (auto v = Evaluate(s.value, self)) {
                variables_[s.name] = *v;
            } else {
                ignored_.push_back(s.text);
            }
            return true;
        case PageStatement::Kind::kReturn:
            // The parts before the last one run first as statements of their own; the returned
            // value is dealt with after them.
            for (std::size_t i = 0; i + 1 < s.args.size(); ++i) {
                if (!RunStatement(ParseStatement(s.args[i]), self, outcome)) return false;
            }
            // Returning false cancels the default action. Another non-empty value is run as a
            // statement, so a call in the return still has its effects.
            if (s.value == "false" || s.value == "(false)") {
                outcome.defaultPrevented = true;
            } else if (!s.value.empty()) {
                if (!RunStatement(ParseStatement(s.value), self, outcome)) return false;
            }
            return true;
        case PageStatement::Kind::kOther:
            if (s.text != "false" && s.text != "true") ignored_.push_back(s.text);
            return true;
    }
    return true;
}

std::optional<std::string> HeadlessBrowser::Evaluate(const std::string& expr, HtmlNode* self) {
    std::string out;
    // Plus signs outside literals join texts and do not add: 1+2 gives "12". One term that cannot
    // be resolved makes the whole expression fail.
    for (const std::string& term : SplitTopLevel(expr, '+')) {
        if (auto literal = StringLiteral(term)) {
            out += *literal;
        } else if (IsNumber(term) || term == "true" || term == "false") {
            out += term;
        } else if (self && term == "this.name") {
            out += self->AttributeOr("name");
        } else if (self && term == "this.id") {
            out += self->AttributeOr("id");
        } else if (self && term == "this.value") {
            out += HtmlDocument::Value(*self);
        } else if (auto v = variables_.find(term); v != variables_.end()) {
            out += v->second;
        } else {
            return std::nullopt;
        }
    }
    return out;
}

HtmlNode* HeadlessBrowser::EvaluateElement(const std::string& expr, HtmlNode* self) {
    if (expr == "this") return self;
    if (auto id = StringLiteral(expr)) return document_.FindById(*id);
    return nullptr;
}

std::string HeadlessBrowser::Chosen(HtmlNode& control) {
    std::string letters;
    // Letters follow the order of the group and not that of the clicks: ticking C and then A gives
    // "AC" when A stands first.
    for (HtmlNode* member : document_.Group(control)) {
        if (HtmlDocument::Checked(*member)) letters += HtmlDocument::Value(*member);
    }
    return letters;
}

void HeadlessBrowser::SetMark(const std::string& imageId, bool right) {
    // A page without this image is left as it is. With the application path "/opt/app", a right
    // answer shows "/opt/app/skin/public/tick.gif".
    if (HtmlNode* image = document_.FindById(imageId)) {
        std::string dir = appPath_.empty() ? "" : appPath_ + "/";
        image->SetAttribute("src", dir + "skin/public/" + (right ? "tick.gif" : "cross.gif"));
    }
}

// The page functions by name and number of arguments. False means that the function is not known
// or its arguments did not resolve; a missing image, span or block to update does not count as a
// failure.
bool HeadlessBrowser::Call(const std::string& name, const std::vector<std::string>& args,
                           HtmlNode* self) {
    auto arg = [&](std::size_t i) {
        return i < args.size() ? Evaluate(args[i], self) : std::nullopt;
    };
    if (name == "abc" && args.size() == 2) {
        HtmlNode* control = EvaluateElement(args[0], self);
        auto spanId = arg(1);
        if (!control || !spanId) return false;
        if (HtmlNode* span = document_.FindById(*spanId))
            HtmlDocument::SetText(*span, Chosen(*control));
        return true;
    }
    if (name == "doselecttp" && args.size() == 3) {
        auto k = arg(0), key = arg(1);
        HtmlNode* control = EvaluateElement(args[2], self);
        if (!k || !key || !control) return false;
        // The texts must match completely, so "AC" against the key "ACE" gives the cross.
        SetMark("img" + *k, Chosen(*control) == *key);
        return true;
    }
    if (name == "doselecttpb" && args.size() == 4) {
        auto k = arg(0), key = arg(1), value = arg(3);
        if (!k || !key || !value) return false;
        // Compares the value passed in as the fourth argument, so the third is neither evaluated
        // nor needed.
        SetMark("img" + *k, *value == *key);
        return true;
    }
    if (name == "doselect" && args.size() == 1) {
        auto n = arg(0);
        if (!n) return false;
        if (HtmlNode* image = document_.FindById("img" + *n)) {
            std::string src = image->AttributeOr("src");
            // The current picture name is the state: a click swaps one name for the other and
            // keeps the folder in front of it.
            if (src.find("标记试题.gif") != std::string::npos) {
                ReplaceAll(src, "标记试题.gif", "已经标记.gif");
            } else {
                ReplaceAll(src, "已经标记.gif", "标记试题.gif");
            }
            image->SetAttribute("src", src);
        }
        return true;
    }
    if (name == "expandIt" && args.size() == 1) {
        auto x = arg(0);
        if (!x) return false;
        // Looks at the block's own state and not at its ancestors, so a block inside a hidden one
        // still toggles.
        if (HtmlNode* node = document_.FindById(*x + "Child")) SetShown(*node, !ShownItself(*node));
        return true;
    }
    if ((name == "showall" || name == "hideall") && args.empty()) {
        ShowAll(name == "showall");
        return true;
    }
    if (name == "check" && args.empty()) return CheckHook();
    return false;
}

// Sets one option of the page's first answer group from the variables ss and ssz, then runs its
// handler. It works only if a script in the page defines check() and a box or radio button calls
// abc().
bool HeadlessBrowser::CheckHook() {
    bool defined = false;
    HtmlNode* first = nullptr;
    for (HtmlNode* n : document_.Elements()) {
        if (n->IsElement("script") &&
            HtmlDocument::InnerHtml(*n).find("function check(") != std::string::npos) {
            defined = true;
        }
        if (!first && IsToggle(*n) && n->AttributeOr("onclick").find("abc(") != std::string::npos) {
            first = n;
        }
    }
    if (!defined || !first) return false;
    auto group = document_.Group(*first);
    // A variable that was not set reads as empty, which is refused for ss and means unchecked for
    // ssz.
    const std::string ss = variables_["ss"];
    const std::string ssz = variables_["ssz"];
    // At most four digits are accepted, so the conversion below can neither throw nor overflow.
    if (ss.empty() || ss.size() > 4 || ss.find_first_not_of("0123456789") != std::string::npos) {
        return false;
    }
    std::size_t index = std::stoul(ss);
    // The index counts from zero: with ss at "2" the third option is set, and a group of two is
    // refused.
    if (index >= group.size()) return false;
    HtmlNode* option = group[index];
    document_.SetChecked(*option, !(ssz.empty() || ssz == "0" || ssz == "false"));
    Outcome effects;  // the option's page-script effects; its commands are not sent
    RunHandler(option->AttributeOr("onclick"), option, effects);
    return true;
}

bool HeadlessBrowser::ShownItself(const HtmlNode& node) {
    // An inline display value decides first, so a block hidden by its class or by the hidden
    // attribute becomes visible once SetShown writes "block".
    std::string display = HtmlDocument::StyleProperty(node, "display");
    if (display == "none") return false;
    if (!display.empty()) return true;
    if (node.Attribute("hidden")) return false;
    if (node.IsElement("input") && TypeOf(node) == "hidden") return false;
    std::istringstream classes(node.AttributeOr("class"));
    for (std::string c; classes >> c;) {
        // Compared as a whole word in either case, so "Child" hides the element and "children"
        // does not.
        if (AsciiLower(c) == "child") return false;
    }
    return true;
}

void HeadlessBrowser::SetShown(HtmlNode& node, bool shown) {
    HtmlDocument::SetStyleProperty(node, "display", shown ? "block" : "none");
}

bool HeadlessBrowser::Displayed(const std::string& id) {
    HtmlNode* node = document_.FindById(id);
    if (!node) return false;
    // One hidden ancestor is enough to hide the element, so the climb checks each level up to the
    // root.
    for (HtmlNode* n = node; n && n->type == HtmlNode::Type::kElement; n = n->parent) {
        if (!ShownItself(*n)) return false;
    }
    return true;
}

void HeadlessBrowser::ShowAll(bool open) {
    for (HtmlNode* node : document_.Elements()) {
        std::string id = node->AttributeOr("id");
        // Counts the leading T's. None at all, or an id that is empty or made of T's alone, means
        // the element has no counterpart.
        std::size_t ts = id.find_first_not_of('T');
        if (ts == 0 || ts == std::string::npos || !id.ends_with("Child")) continue;
        // As many Y's replace the T's: "TT3Child" is paired with "YY3Child". Opening shows the Y
        // block and hides the T block, and closing does the reverse, so one of the two is visible.
        HtmlNode* partner = document_.FindById(std::string(ts, 'Y') + id.substr(ts));
        if (!partner || partner == node) continue;
        SetShown(*node, !open);
        SetShown(*partner, open);
    }
}

std::optional<std::string> HeadlessBrowser::Attribute(const std::string& id,
                                                      const std::string& name) {
    HtmlNode* node = document_.FindById(id);
    if (!node) return std::nullopt;
    // The name is lower-cased before the lookup, so a test may write it either way; the value
    // comes back as stored.
    if (const std::string* v = node->Attribute(AsciiLower(name))) return *v;
    return std::nullopt;
}

}  // namespace tavlen::platform::browser
