#pragma once
// The display settings of the pages and the decisions of the display-settings dialog Frmzhzt.
// The dialog holds the font face and size for the whole run; the first read of them loads the
// settings from xhqset.ini (the dialog's load) and they stay loaded until the program ends.
// Every change is written to the settings file at once.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "pages/page_look.h"
#include "papers/test_session.h"
#include "platform/browser/page_browser.h"
#include "platform/db/database.h"
#include "platform/log/log.h"
#include "platform/ui/prompt.h"

namespace tavlen::pages {

class PageScript;

// The colour dialog of the swatches: the colour picked, the starting colour when cancelled.
class ColourChooser {
  public:
    virtual ~ColourChooser() = default;
    virtual std::int64_t ChooseColour(std::int64_t start) = 0;
};

// The controls of the dialog as it shows them.
struct DisplayDialogControls {
    std::vector<std::string> faces;         // Combo2's list
    std::string face;                       // Combo2's text: the font face
    std::string size;                       // Txtfont: the font size
    int sizeBar = 0;                        // fontsizea (0..15)
    std::int64_t backSwatch = 16777215;     // Label1's back colour
    std::int64_t textSwatch = 0;            // Label2's back colour
    std::string pictureFolder;              // File1: help/tkcsimg/bjimg of the program folder
    bool noPicture = false;                 // CheckBox1 "不使用背景图片"
    std::string schemeText = "界面方案一";  // ComboBOX1's text
};

inline constexpr const char* kSettingsNotSavedMessage =
    "显示设置未能保存到xhqset.ini！本次运行中仍然有效。";
inline constexpr const char* kSameColourMessage = "背景与字体颜色不能相同！";
inline constexpr const char* kDisplayDialogCaption = "试题界面调整      ";

class DisplaySettings {
  public:
    DisplaySettings(std::string appPath, platform::ui::Prompt& prompt, platform::log::Log& log);

    // The values every page uses (PageBackColor, PageFontColor, PageBackgroundImage, face,
    // size). The first read loads the settings.
    PageLook Look();
    bool loaded() const { return loaded_; }
    const std::string& appPath() const { return appPath_; }
    std::string IniPath() const { return appPath_ + "/xhqset.ini"; }

    // The dialog's controls (loads the settings first).
    const DisplayDialogControls& controls();

    // The page colours as set by the dialog, the schemes, the page commands or the skin
    // chooser; the last writer wins.
    void SetPageColours(const std::string& backColor, const std::string& fontColor);
    void SetBackgroundImage(const std::string& path) { backgroundImage_ = path; }

    // Where the faces of the face list come from: the app gives the installed faces that show
    // Chinese text; none by default.
    void SetFaceSource(std::function<std::vector<std::string>()> source);
    // The preview: its browser, the work file holding 界面 and the page script. Without a
    // browser the preview is not drawn.
    void SetPreview(platform::browser::PageBrowser* browser, platform::db::Database* work,
                    PageScript* script);

    // ---- the dialog's handlers ----
    void Form_Load();
    void Combo2_Click(const std::string& face);
    void fontsizea_Change(int value);
    void Label1_Click(ColourChooser& chooser);
    void Label2_Click(ColourChooser& chooser);
    void File1_Click(const std::string& fileName);
    void CheckBox1_Click(bool ticked);
    void ComboBOX1_Click(const std::string& text);
    void XPButton2_Click();
    // "关闭": the dialog hides itself; the view of the paper counts as changed.
    void XPbutton1_Click(papers::TestSession& session);

    // Redraws the preview (page 1, one question).
    void ztzh();
    // Applies a scheme: text colour number zt, background colour number sj.
    void ztzhset(std::int64_t zt, std::int64_t sj);
    // The preview page: the banner and the sample question of 界面 at page starta.
    std::string infoToWeb_zwb(int starta, int sl);

    // Step 1 to 3 of the page commands "默认界面": face 微软雅黑, size 3, the default colours,
    // no picture, written in the order ztcolor, color, font, Bmin, bjtp; the swatches stay.
    void ApplyCommandDefaults();

  private:
    void EnsureLoaded();
    void FillFaces();
    // Writes the keys in order; a failure is shown once.
    void Write(std::initializer_list<std::pair<const char*, std::string>> values);
    void ChooseColour(ColourChooser& chooser, bool background);

    std::string appPath_;
    platform::ui::Prompt& prompt_;
    platform::log::Log& log_;
    bool loaded_ = false;
    DisplayDialogControls controls_;
    std::string backColor_ = "#FFFFFF";  // PageBackColor
    std::string fontColor_ = "#000000";  // PageFontColor
    std::string backgroundImage_;        // PageBackgroundImage
    int previewPage_ = 1;
    std::function<std::vector<std::string>()> faceSource_;
    platform::browser::PageBrowser* preview_ = nullptr;
    platform::db::Database* work_ = nullptr;
    PageScript* script_ = nullptr;
};

}  // namespace tavlen::pages
