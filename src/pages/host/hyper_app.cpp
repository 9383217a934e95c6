/*
 * Connects one browser to the registered command objects. Init installs a navigation hook; each
 * URL it delivers is tested for a command text, and Dispatch then parses that text, finds the
 * object and runs the command. Browser and objects are held as plain pointers, so both must stay
 * alive until Release.
 */
#include "pages/host/hyper_app.h"

#include <exception>

#include "pages/host/page_command_url.h"
#include "platform/browser/ascii_case.h"

namespace tavlen::pages {

HyperApp::~HyperApp() {
    Release();
}

bool HyperApp::Init(platform::browser::PageBrowser& browser) {
    // A host that moves to another browser first takes its hook off the old one, which would
    // otherwise keep calling this host.
    if (browser_ && browser_ != &browser) browser_->SetNavigationHook({});
    browser_ = &browser;
    browser_->SetNavigationHook(
        [this](const std::string& url) { MainIE_Sink_BeforeNavigate2(url); });
    return true;
}

void HyperApp::Release() {
    // The hook captures this, so it must be gone before the host is; the destructor relies on this
    // step.
    if (browser_) browser_->SetNavigationHook({});
    browser_ = nullptr;
    registry_.clear();
}

void HyperApp::AddObject(std::string_view name, PageCommandObject& object) {
    registry_[platform::browser::AsciiLower(name)] = &object;
}

std::string HyperApp::DecodeHex(std::string_view text) {
    return DecodePercentEscapes(text);
}

bool HyperApp::MainIE_Sink_BeforeNavigate2(const std::string& url) {
    auto text = CommandTextOfUrl(url);
    // Other URLs end here, without a log entry.
    if (!text) return false;
    Dispatch(*text);
    return true;
}

void HyperApp::Dispatch(const std::string& commandText) {
    // A dropped command changes nothing on the page; the log says why.
    auto drop = [&](const char* why) {
        log_.Write("page command dropped", commandText + ": " + why);
    };
    auto parsed = ParsePageCommandText(commandText);
    if (!parsed) return drop("malformed");
    auto found = registry_.find(platform::browser::AsciiLower(parsed->object));
    if (found == registry_.end()) return drop("no such object in this window");
    PageCommandObject& object = *found->second;
    const PageCommandSpec* entry = FindPageCommand(object.kind(), parsed->command);
    if (!entry) return drop("not a command of this object");
    // The argument must be present exactly when the table says the command takes one; both a
    // missing and a surplus argument are dropped.
    if (entry->takesInteger != parsed->argument.has_value()) return drop("wrong argument");
    try {
        // A command without an argument runs with 0. A false result means that no handler is
        // bound.
        if (!object.Run(entry->name, parsed->argument.value_or(0)))
            drop("not bound in this window");
    } catch (const std::exception& e) {
        // The page stays as it is; the program goes on.
        log_.Write("page command failed", commandText + ": " + e.what());
    } catch (...) {
        log_.Write("page command failed", commandText);
    }
}

std::vector<std::string> HyperApp::UnboundCommands(unsigned pages) const {
    std::vector<std::string> unbound;
    for (const PageCommandSpec& entry : PageCommandTable()) {
        // sentBy is a bit set: a command counts as soon as one of the requested pages sends it.
        if ((entry.sentBy & pages) == 0) continue;
        // These are the lower-case registry keys, so an object registered under a different name
        // does not count as bound.
        const char* objectName = entry.object == CommandObjectKind::kClasshtml ? "ct" : "txta";
        auto found = registry_.find(objectName);
        const bool bound = found != registry_.end() && found->second->kind() == entry.object &&
                           found->second->IsBound(entry.name);
        if (!bound) unbound.push_back(std::string(objectName) + "." + std::string(entry.name));
    }
    return unbound;
}

std::string HyperApp::GetTextValue(int formIndex, const std::string& name) const {
    if (!browser_) return {};
    // A missing field and an empty one both come back as an empty string.
    return browser_->FormFieldValue(formIndex, name).value_or(std::string());
}

}  // namespace tavlen::pages
