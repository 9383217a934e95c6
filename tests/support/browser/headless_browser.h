#pragma once
// A PageBrowser without a display, for tests: the written page is parsed with gumbo and
// answered from that tree; a test drives it as a user would (type, choose, click).
//
// It runs no script. A click or a change follows our pages' inline handlers, statement by
// statement, in this subset:
//   - location.href='<url>' (also window.location.href, document.location.href, location=):
//     a navigation; several in one handler are all sent, in order, after the handler ends;
//   - location.href('<url>'), the call form, is a script error: the handler stops there;
//   - the page-script functions and their visible effects: abc(this,'<span>') and
//     abc(this,'<span>'+this.name) write the checked values of the input's group into the span;
//     doselecttp(k,'<key>',this) and doselecttpb(k,'<key>',this,this.value) set image "img<k>"
//     to <app>/skin/public/tick.gif when the choice equals the key, else cross.gif;
//     doselect(n) swaps image "img<n>" between 标记试题.gif and 已经标记.gif; expandIt('<x>')
//     toggles the display of "<x>Child"; showall() / hideall() open / close every fold-out pair
//     "T...Child" / "Y...Child"; variable assignments (ss=1) are kept;
//   - return false (also as the last item of "return a,b") cancels the default action;
//   - other statements are skipped and listed in IgnoredStatements().
// After the handlers (the element's, then its ancestors'), the default action: a check box or
// option button is ticked before the handlers run; a label clicks its control; a link follows
// its href (not "javascript:"); a submit button submits its form (method POST: the action
// address; otherwise the address with "?name=value&..." appended, as a browser does).
// "happ:" navigations go to the navigation hook; others are only recorded.
//
// RunScript accepts statements of the same subset; check() (the keypad hook) ticks (ssz=1)
// or unticks (ssz=0) option ss (from 0) of the page's first option group, then applies that
// option's own page-script effects (not its commands). It needs the page to define check().
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/browser/page_browser.h"
#include "support/browser/html_document.h"
#include "support/browser/page_statements.h"

namespace tavlen::platform::browser {

class HeadlessBrowser : public PageBrowser {
  public:
    HeadlessBrowser() = default;

    // PageBrowser
    void WritePage(const std::string& html) override;
    void Navigate(const std::string& url) override;
    std::optional<std::string> ElementText(const std::string& id) override;
    std::optional<std::string> ElementHtml(const std::string& id) override;
    std::optional<std::string> ElementValue(const std::string& id) override;
    std::optional<bool> ElementChecked(const std::string& id) override;
    std::optional<std::string> FormFieldValue(int formIndex, const std::string& name) override;
    bool SetElementHtml(const std::string& id, const std::string& html) override;
    // Applies the write at once and tells `done` before returning.
    void SendElementHtml(const std::string& id, const std::string& html, WriteDone done) override;
    bool SetElementText(const std::string& id, const std::string& text) override;
    bool SetElementValue(const std::string& id, const std::string& value) override;
    bool SetElementStyle(const std::string& id, const std::string& property,
                         const std::string& value) override;
    bool RunScript(const std::string& script) override;
    void SetNavigationHook(NavigationHook hook) override { hook_ = std::move(hook); }

    // The user's side. Each returns false when the element is missing (or, for Choose, the
    // drop-down has no option of that value).
    bool Click(const std::string& id);
    bool Type(const std::string& id, const std::string& text);
    bool Choose(const std::string& selectId, const std::string& value);
    // A navigation the page makes by itself.
    void SimulateNavigation(const std::string& url);

    // Where the page script finds its pictures (the program folder).
    void SetAppPath(std::string path) { appPath_ = std::move(path); }

    // What tests look at.
    HtmlDocument& document() { return document_; }
    const std::string& url() const { return url_; }
    int pagesWritten() const { return pagesWritten_; }
    std::optional<std::string> Attribute(const std::string& id, const std::string& name);
    // Whether the element is shown: neither it nor an ancestor has display:none, the class
    // "child" (the fold-out's hidden member) without an inline display, or type=hidden.
    bool Displayed(const std::string& id);
    const std::vector<std::string>& scriptsRun() const { return scriptsRun_; }
    const std::vector<std::string>& otherNavigations() const { return otherNavigations_; }
    const std::vector<std::string>& IgnoredStatements() const { return ignored_; }

  private:
    struct Outcome {
        std::vector<std::string> navigations;
        bool defaultPrevented = false;
        bool failed = false;
    };
    void Load(const std::string& html, std::string url);
    void RunHandler(const std::string& handler, HtmlNode* self, Outcome& outcome);
    bool RunStatement(const PageStatement& s, HtmlNode* self, Outcome& outcome);
    bool Call(const std::string& name, const std::vector<std::string>& args, HtmlNode* self);
    std::optional<std::string> Evaluate(const std::string& expr, HtmlNode* self);
    HtmlNode* EvaluateElement(const std::string& expr, HtmlNode* self);
    bool ShownItself(const HtmlNode& node);
    void SetShown(HtmlNode& node, bool shown);
    bool CheckHook();
    void ShowAll(bool open);
    void SetMark(const std::string& imageId, bool right);
    std::string Chosen(HtmlNode& control);
    void Send(const std::vector<std::string>& navigations);

    HtmlDocument document_;
    std::string url_ = "about:blank";
    std::string appPath_;
    int pagesWritten_ = 0;
    std::map<std::string, std::string> variables_;
    std::vector<std::string> scriptsRun_;
    std::vector<std::string> otherNavigations_;
    std::vector<std::string> ignored_;
    NavigationHook hook_;
};

}  // namespace tavlen::platform::browser
