#pragma once
// What the main window's controller asks of the program around it: its browsers, the dialogs
// it opens and the steps of the load and the shut-down that belong to the composition root.
#include <string>

#include "papers/legacy_import.h"

namespace tavlen::shell {

// The dialogs the main window opens (all modal).
enum class Dialog {
    RecentPapers,     // frmzjsj "最近试卷"
    QuestionChooser,  // frmbj2 "选题"
    Rating,           // frmxjrd "精华星级", with the current question
    Feedback,         // frmMailFK "反馈", with the current question
    DisplaySettings,  // Frmzhzt "界面调整" / "试题界面调整"
    Calculator,       // frmjsq "计算器"
    StudyProgress,    // frmxxjd "学习进度"
    Update,           // frmupdate "题库软件更新"
    SkinChooser,      // frmhf "换肤"
    RedoChooser,      // frmctcz, tab "错题重做"
};

// The pages of the tabs that other parts of the program write.
enum class TabPage { Settings, StudyRecords, RightWrongList, RelatedMaterial, Guide, Notices };

class MainWindowHost {
  public:
    virtual ~MainWindowHost() = default;

    // ---- load ----
    // brwinit: blanks the browsers and opens the start page in brw2.
    virtual void InitBrowsers() = 0;
    // Attaches the page hosts of brw2, Webtx and Webtxfz with their command objects; false
    // when the host of brw2 cannot start.
    virtual bool AttachPageHosts() = 0;
    // Opens the databases again; false when that failed (the program then ends).
    virtual bool ReopenDatabases() = 0;
    // Reads the display settings and the points per question kind.
    virtual void ReadSettings() = 0;
    // Shows the main window and hides the login window.
    virtual void ShowMainWindow() = 0;
    // The progress window of the history import at the end of the load.
    virtual papers::LegacyImportProgress& LegacyImportProgress() = 0;

    // ---- while running ----
    virtual void Navigate(const std::string& control, const std::string& url) = 0;
    virtual void WriteTabPage(TabPage page) = 0;
    // False while the dialog is not part of the program.
    virtual bool DialogAvailable(Dialog dialog) const = 0;
    virtual void OpenDialog(Dialog dialog) = 0;
    // Shows question n of the running paper in brw2.
    virtual void ShowQuestion(int n) = 0;

    // ---- shut-down ----
    // Writes the card's offline date on the server.
    virtual void SetOfflineDate(const std::string& card) = 0;
    // Unloads every other window (the login window last), closes the databases and releases
    // the page hosts.
    virtual void UnloadAndClose() = 0;
};

}  // namespace tavlen::shell
