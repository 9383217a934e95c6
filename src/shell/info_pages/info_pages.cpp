/*
 * Builds the information tabs from the information file on each call: entries are read, made into
 * a page, written to disk and opened in the given browser. The related material also yields a tree
 * whose keys carry the entry ids, and trv2_Click turns such a key back into the page's anchor. A
 * failure is reported to the user and leaves the browser blank.
 */
#include "shell/info_pages/info_pages.h"

#include <filesystem>

#include "common/util/file_text.h"
#include "common/util/text_chars.h"
#include "platform/text/html_escape.h"
#include "platform/ui/failure_report.h"
#include "shell/info_pages/info_pages_html.h"

namespace tavlen::shell {
namespace {

// Cannot clash with an entry's key, since those begin with "K_".
constexpr const char* kRootKey = "Root";

}  // namespace

InfoTree BuildInfoTree(const std::vector<InfoEntry>& entries) {
    InfoTree t;
    (void)t.nodes.Add("", kRootKey, kRelatedRootText, true);
    std::size_t firstLevel = 0;
    for (const auto& e : entries) {
        // Counted in characters, not bytes: "001002" has six and goes under "K_001", while "001"
        // has three and goes under the root. A parent is found only if it was added earlier, so
        // the order of the entries matters.
        const std::size_t chars = common::textchars::CharCount(e.id);
        const std::string key = "K_" + e.id;
        std::string parent = kRootKey;
        if (chars > 3) parent = "K_" + common::textchars::LeftChars(e.id, chars - 3);
        // A child whose parent is missing stands under the root rather than being lost.
        if (!t.nodes.Find(parent)) parent = kRootKey;
        const bool top = parent == kRootKey;
        // A refused node is skipped before firstLevel moves on, so it does not shift the expanded
        // keys.
        if (!t.nodes.Add(parent, key, e.title, top)) continue;
        // With ids 001, 001001 and 002 the nodes are Root, K_001, K_001001 and K_002. The
        // first-level nodes K_001 and K_002 then expand nodes 0 and 1, which are Root and K_001.
        if (top) t.expandedKeys.push_back(t.nodes.nodes()[firstLevel++].key);
    }
    return t;
}

std::string InfoPages::Head() {
    auto head = common::ReadAppTextFile(ctx_.appPath, kInfoPageHeadFile);
    if (head) return *head;
    // The page goes on without its head (and its styles).
    ctx_.log.Write("information page head not read", head.error());
    return "";
}

bool InfoPages::WriteAndShow(const std::string& relativeFile, const std::string& page,
                             platform::browser::PageBrowser& browser) {
    const std::string path = ctx_.appPath + "/" + relativeFile;
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    // AppendLine adds to an existing file, so the old page must be gone first. A file that does
    // not exist is no error for remove. If an error is set, nothing is written.
    if (!ec) std::filesystem::remove(path, ec);
    Status written = ec ? Status(Error{"cannot remove " + path + ": " + ec.message()})
                        : common::AppendLine(path, page);
    if (!platform::ui::ReportFailure(ctx_.prompt, ctx_.log, written, kInfoPageNotWrittenMessage)) {
        browser.Navigate("about:blank");
        return false;
    }
    browser.Navigate(path);
    return true;
}

void InfoPages::infoToWeb(platform::browser::PageBrowser& brw) {
    brw.Navigate("about:blank");
    auto entries = ReadRelatedMaterial(ctx_.dbs.info);
    // Returning here keeps the previous tree and its revision.
    if (!platform::ui::ReportFailure(ctx_.prompt, ctx_.log, entries, kInfoUnreadableMessage))
        return;
    (void)WriteAndShow(kRelatedPageFile, RelatedMaterialPage(Head(), ctx_.appPath, *entries), brw);
    // The tree is rebuilt even when the page could not be written, since it depends on the entries
    // alone.
    tree_ = BuildInfoTree(*entries);
    ++treeRevision_;
}

void InfoPages::trv2_Click(const std::string& key, platform::browser::PageBrowser& brw) {
    // Dropping the two characters "K_" leaves the entry id, which RelatedMaterialPage uses as the
    // anchor: "K_001002" jumps to "#001002".
    if (key == kRootKey || !key.starts_with("K_")) return;
    // The anchor is a quoted script string, whatever the id holds.
    (void)brw.RunScript("location.href=" + platform::text::JsQuoted("#" + key.substr(2)));
}

void InfoPages::infoToWeb_wdb(platform::browser::PageBrowser& WebBrowser1) {
    WebBrowser1.Navigate("about:blank");
    auto entries = ReadGuide(ctx_.dbs.info, codec_);
    if (!platform::ui::ReportFailure(ctx_.prompt, ctx_.log, entries, kInfoUnreadableMessage))
        return;
    (void)WriteAndShow(kGuidePageFile, GuidePage(Head(), ctx_.appPath, *entries), WebBrowser1);
}

}  // namespace tavlen::shell
