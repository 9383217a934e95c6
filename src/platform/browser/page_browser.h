#pragma once
// The page browser as the program's logic sees it: one embedded browser showing one written
// page. Every call is synchronous; the adapter behind it does whatever waiting it needs.
//
// Elements are found by id; when no element carries the id, the first element whose name
// attribute equals it is taken instead (pages give text areas a name only).
#include <functional>
#include <optional>
#include <string>

namespace tavlen::platform::browser {

// Receives the full URL of every navigation of the scheme "happ:" the page attempts
// (for example "happ://ct.getb(1)"). The browser has already refused the navigation; the hook
// is called later from the event loop, never while the page's script is suspended, one URL at
// a time and in the order the page sent them.
using NavigationHook = std::function<void(const std::string& url)>;

// Hears whether a sent write was applied: false when the element is missing or the page did not
// run the write.
using WriteDone = std::function<void(bool applied)>;

class PageBrowser {
  public:
    virtual ~PageBrowser() = default;

    // Replaces the shown document with a whole page (UTF-8 HTML text of any size).
    virtual void WritePage(const std::string& html) = 0;
    // Shows a local file (absolute path) or a URL such as "about:blank".
    virtual void Navigate(const std::string& url) = 0;

    // The element's text as shown (innerText); nullopt when there is no such element.
    virtual std::optional<std::string> ElementText(const std::string& id) = 0;
    // The element's inner HTML; nullopt when there is no such element.
    virtual std::optional<std::string> ElementHtml(const std::string& id) = 0;
    // The current value of an input, select or text area; nullopt when there is no such element.
    virtual std::optional<std::string> ElementValue(const std::string& id) = 0;
    // Whether a check box or option button is ticked; nullopt when there is no such element.
    virtual std::optional<bool> ElementChecked(const std::string& id) = 0;
    // The value of the first element named `name` (exact case) among the controls of form
    // `formIndex` (0 = the first form of the page); nullopt when the form or field is missing.
    virtual std::optional<std::string> FormFieldValue(int formIndex, const std::string& name) = 0;

    // Writes; each returns false when the element is missing and then changes nothing.
    virtual bool SetElementHtml(const std::string& id, const std::string& html) = 0;
    virtual bool SetElementText(const std::string& id, const std::string& text) = 0;
    virtual bool SetElementValue(const std::string& id, const std::string& value) = 0;
    // Sets one style property, e.g. ("display", "none").
    virtual bool SetElementStyle(const std::string& id, const std::string& property,
                                 const std::string& value) = 0;

    // Sends an HTML write without waiting for the page to apply it; reads and writes made
    // afterwards see it applied (the page runs them in order). `done` hears the outcome once
    // the page answers, from the event loop; it is not called when another page was loaded
    // meanwhile (the write was aimed at a page that is gone).
    virtual void SendElementHtml(const std::string& id, const std::string& html,
                                 WriteDone done) = 0;

    // Runs a statement of the page's own script in the page; false when it could not run
    // (no page, a script error).
    virtual bool RunScript(const std::string& script) = 0;

    // Installs the receiver of "happ:" navigations (replacing any earlier one); an empty hook
    // detaches it. Without a hook such navigations are still refused.
    virtual void SetNavigationHook(NavigationHook hook) = 0;
};

}  // namespace tavlen::platform::browser
