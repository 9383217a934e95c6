/*
 * Builds the core objects in dependency order and joins them in two stages. The constructor wires
 * what the core has by itself; AttachWindows later adds the windows' parts and creates the
 * hand-in, which needs one of them. ctx_ is the shared hub: its views hold pointers to members of
 * this root, through which the papers code reaches pages, uploader and hand-in. CheckWired tells
 * whether both stages are complete.
 */
#include "shell/core_root.h"

#include <vector>

#include "common/remote_sql/server_sql_setup.h"
#include "pages/capture/attach_page_commands.h"
#include "pages/page_parts.h"
#include "papers/scoring_points.h"
#include "papers/test_run.h"
#include "platform/ui/failure_report.h"

namespace tavlen::shell {

// Members are built in the order of their declaration in the class, whatever this list says, so
// the two are kept alike. For example, noticePopup_ asks ctx_ for IniPath() and takes tip_, so
// both must exist before it. The lambdas capture this, which stays valid because the root cannot
// be copied.
CoreRoot::CoreRoot(const CoreParts& parts)
    : mainBrowser_(parts.mainPage),
      scoreHistory_(parts.scoreHistory),
      serverSql_(parts.http, parts.clock),
      serverClock_(serverSql_, parts.clock),
      serverWorkSql_(parts.http, parts.clock),
      codec_(parts.edition),
      ctx_{parts.dbs,    session_,  serverSql_,   serverClock_, parts.clock,
           parts.prompt, parts.log, parts.random, parts.appPath},
      refresh_({ctx_, parts.edition, codec_, parts.http, server_, parts.appControl}),
      display_(parts.appPath, parts.prompt, parts.log),
      script_(parts.appPath, parts.edition.CodecShift),
      mainPage_(ctx_, display_, script_, codec_, parts.mainPage, options_, refresh_, parts.pump),
      capture_(ctx_, display_),
      displayCommands_(session_, display_, options_, mainPage_),
      examClock_(ctx_),
      uploader_(ctx_, serverWorkSql_),
      mainKeypad_(
          ctx_, options_, [this] { return session_.keypadOption; }, MainKeypadWindow()),
      mainPoller_([this](const std::string& text) { return mainKeypad_.DispatchShortcutKey(text); },
                  [this] { return session_.testPanelActive && !session_.reviewWindowOpen; }),
      noticePopup_(parts.http, parts.clock, tip_, ctx_.IniPath()),
      cacheBuster_(parts.clock),
      accountPages_(parts.scoreHistory, serverSql_, parts.prompt, cacheBuster_),
      feedback_(parts.http, parts.clock, parts.prompt, parts.log, parts.dbs.bank, codec_) {
    common::remote::ConfigureServerSql(serverSql_, parts.edition);
    common::remote::ConfigureServerWorkSql(serverWorkSql_, parts.edition);
    ctx_.views.uploader = &uploader_;
    ctx_.views.question = &mainPage_;
    ctx_.views.track = &capture_;
    // The result is kept rather than acted on; CheckWired reports a failed attachment as "page
    // host".
    hostAttached_ = pages::AttachPageCommands(host_, parts.mainPage, ct_, txta_, capture_);
    pages::BindDisplayCommands(ct_, displayCommands_);
    capture_.SetPages({&parts.mainPage, nullptr, nullptr});
}

CoreRoot::~CoreRoot() {
    // The body of a destructor runs before the members are destroyed, so ct_, txta_ and capture_
    // still exist during this call.
    host_.Release();
}

void CoreRoot::AttachWindows(const CoreWindows& windows) {
    ctx_.views.examWindows = windows.examWindows;
    ctx_.views.paperTree = windows.paperTree;
    activeWindowSet_ = static_cast<bool>(windows.activeWindow);
    activeWindow_ = windows.activeWindow;
    // capture_ gets its own source, while the main keypad reads activeWindow_ at each call and so
    // needs no new wiring here.
    capture_.SetActiveWindowSource(windows.activeWindow);
    // A repeated call starts afresh. The view pointer leads into handIn_, so it is nulled with the
    // reset and set again only after emplace.
    handIn_.reset();
    ctx_.views.handIn = nullptr;
    // The hand-in takes the list by reference and cannot exist without one; handIn() then returns
    // null.
    if (windows.rightWrongList) {
        handIn_.emplace(ctx_, papers::txfzRead(ctx_.IniPath()),
                        papers::ResultViews{mainBrowser_, scoreHistory_, *windows.rightWrongList});
        ctx_.views.handIn = &*handIn_;
    }
}

// Called from the constructor's initializer list, before any window is attached. That works
// because the lambdas only capture this and look up the members when a key arrives.
pages::KeypadWindow CoreRoot::MainKeypadWindow() {
    pages::KeypadWindow w;
    w.page = &mainBrowser_;
    // False until AttachWindows has supplied a window source.
    w.inFront = [this] { return activeWindow_ && activeWindow_() == pages::ActiveWindow::Main; };
    w.setsMainQuestionNumber = true;
    // i is used directly as an index, so it must be a valid position in kLetters.
    w.storeOption = [this](int i, int n) { capture_.MainOption(pages::parts::kLetters[i], n); };
    w.previous = [this] { mainPage_.SmartNetXpButton11_Click(); };
    w.next = [this] { mainPage_.SmartNetXpButton12_Click(); };
    w.mark = [this](int n) {
        // The question is shown again only when the mark was stored; a failure is reported and
        // leaves the page as it is.
        if (!platform::ui::ReportFailure(ctx_.prompt, ctx_.log, papers::ZjsjUpdateBj(ctx_, n),
                                         papers::kMarkFailedMessage))
            return;
        mainPage_.ShowQuestion(n);
    };
    w.handIn = [this] { papers::buttjj_Click(ctx_); };
    w.note = [this](int n) {
        if (openNote_) openNote_(n);
    };
    w.showAnswer = [this] { displayCommands_.ct2(); };
    w.hideAnswer = [this] { displayCommands_.ct(); };
    return w;
}

Status CoreRoot::CheckWired() const {
    std::vector<std::string> missing = ctx_.views.Missing();
    if (!handIn_) missing.push_back("right/wrong list");
    if (!activeWindowSet_) missing.push_back("active window");
    if (!hostAttached_) missing.push_back("page host");
    if (missing.empty()) return Status::Ok();
    // Each name is added with a comma and the last comma is dropped: two gaps give "not wired:
    // active window, page host".
    std::string text = "not wired:";
    for (const auto& m : missing) text += " " + m + ",";
    text.pop_back();
    return Error{text};
}

}  // namespace tavlen::shell
