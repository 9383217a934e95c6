#include "pages/host/hyper_app.h"

#include <exception>
#include <iostream>

#include "pages/host/page_command_url.h"
#include "platform/browser/ascii_case.h"

namespace tavlen::pages {

HyperApp::~HyperApp() {
    Release();
}

bool HyperApp::Init(browser::PageBrowser& browser) {
    if (browser_ && browser_ != &browser) browser_->SetNavigationHook({});
    browser_ = &browser;
    browser_->SetNavigationHook(
        [this](const std::string& url) { MainIE_Sink_BeforeNavigate2(url); });
    return true;
}

void HyperApp::Release() {
    if (browser_) browser_->SetNavigationHook({});
    browser_ = nullptr;
    registry_.clear();
}

void HyperApp::AddObject(std::string_view name, PageCommandObject& object) {
    registry_[browser::AsciiLower(name)] = &object;
}

std::string HyperApp::DecodeHex(std::string_view text) {
    return DecodePercentEscapes(text);
}

bool HyperApp::MainIE_Sink_BeforeNavigate2(const std::string& url) {
    auto text = CommandTextOfUrl(url);
    if (!text) return false;
    Dispatch(*text);
    return true;
}

void HyperApp::Dispatch(const std::string& commandText) {
    auto parsed = ParsePageCommandText(commandText);
    if (!parsed) return;
    auto found = registry_.find(browser::AsciiLower(parsed->object));
    if (found == registry_.end()) return;
    PageCommandObject& object = *found->second;
    const PageCommandSpec* entry = FindPageCommand(object.kind(), parsed->command);
    if (!entry || entry->takesInteger != parsed->argument.has_value()) return;
    try {
        object.Run(entry->name, parsed->argument.value_or(0));
    } catch (const std::exception& e) {
        // The page stays as it is; the program goes on.
        std::cerr << "page command " << commandText << " failed: " << e.what() << '\n';
    } catch (...) {
        std::cerr << "page command " << commandText << " failed\n";
    }
}

std::string HyperApp::GetTextValue(int formIndex, const std::string& name) const {
    if (!browser_) return {};
    return browser_->FormFieldValue(formIndex, name).value_or(std::string());
}

}  // namespace tavlen::pages
