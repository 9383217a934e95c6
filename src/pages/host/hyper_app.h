#pragma once
// HyperApp: the page host of one embedded browser. It receives every "happ://" navigation of
// the page, which the browser has already refused, and runs the named command of a registered
// command object through PageCommandTable. Page text is never run as program code: anything
// that does not parse, names an unknown object or command, or has the wrong argument form is
// dropped.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "pages/host/page_command_object.h"
#include "platform/browser/page_browser.h"
#include "platform/log/log.h"

namespace tavlen::pages {

class HyperApp {
  public:
    // Commands that are dropped, and callbacks that fail, are written to log.
    explicit HyperApp(platform::log::Log& log) : log_(log) {}
    ~HyperApp();
    HyperApp(const HyperApp&) = delete;
    HyperApp& operator=(const HyperApp&) = delete;

    // Keeps the browser and receives its "happ:" navigations; the browser must outlive the
    // host (or the host must be released first). True when the binding succeeded.
    bool Init(platform::browser::PageBrowser& browser);
    // Detaches from the browser and drops the registry.
    void Release();

    // Registers a command object under a name (compared without regard to case); registering
    // the same name again replaces the object. The object must outlive the host's use of it.
    void AddObject(std::string_view name, PageCommandObject& object);

    // One navigation of the hosted browser: false (nothing done) when the URL is not a page
    // command; otherwise true (cancelled), after the command has been run or dropped.
    bool MainIE_Sink_BeforeNavigate2(const std::string& url);

    static std::string DecodeHex(std::string_view text);

    // The value of the first field named `name` (exact case) of form `formIndex` of the hosted
    // page; empty when there is no such form or field.
    std::string GetTextValue(int formIndex, const std::string& name) const;

    platform::browser::PageBrowser* browser() const { return browser_; }

    // The commands that the pages of `pages` (PageKind bits) send and this host would drop,
    // as "ct.Getfk": no object of their kind is registered, or nothing is bound to them.
    std::vector<std::string> UnboundCommands(unsigned pages) const;

  private:
    void Dispatch(const std::string& commandText);

    platform::log::Log& log_;
    platform::browser::PageBrowser* browser_ = nullptr;
    std::map<std::string, PageCommandObject*> registry_;  // lower-case name -> object
};

}  // namespace tavlen::pages
