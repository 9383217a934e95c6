/*
 * Keeps the page colours, background picture, font face and size in memory, loads them from the
 * settings file on first use and saves the changes made through the dialog. A typical handler
 * calls EnsureLoaded, changes the fields, passes the keys to Write and ends with ztzh, which
 * redraws the preview. Look gathers the same fields for the pages, and infoToWeb_zwb builds its
 * sample from Look, so preview and pages share one state.
 */
#include "pages/display/display_settings.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "common/settings/ini_file.h"
#include "common/util/numeric_value.h"
#include "common/util/text_chars.h"
#include "pages/bank_html.h"
#include "pages/display/colour_numbers.h"
#include "pages/html_text.h"
#include "pages/option_input_type.h"
#include "pages/page_element_contract.h"
#include "pages/page_script.h"
#include "pages/page_text.h"
#include "pages/question_kinds.h"
#include "pages/question_page_frame.h"
#include "platform/ui/failure_report.h"

namespace tavlen::pages {
namespace {

constexpr const char* kSection = "xhqset";

// A number as the dialog shows it: "3", "2.5".
std::string NumberText(double v) {
    // The finite and size tests come before the cast, which would be undefined for a value outside
    // the integer range. 3.0 gives "3"; 2.5 falls through to %g.
    if (std::isfinite(v) && v == std::floor(v) && std::fabs(v) < 1e15)
        return std::to_string(static_cast<long long>(v));
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

}  // namespace

DisplaySettings::DisplaySettings(std::string appPath, platform::ui::Prompt& prompt,
                                 platform::log::Log& log)
    : appPath_(std::move(appPath)), prompt_(prompt), log_(log) {}

void DisplaySettings::EnsureLoaded() {
    if (!loaded_) Form_Load();
}

PageLook DisplaySettings::Look() {
    EnsureLoaded();
    // The values are passed by position, so their order must match the members of PageLook.
    return PageLook{appPath_,         backColor_,     fontColor_,
                    backgroundImage_, controls_.face, controls_.size};
}

const DisplayDialogControls& DisplaySettings::controls() {
    EnsureLoaded();
    return controls_;
}

void DisplaySettings::SetPageColours(const std::string& backColor, const std::string& fontColor) {
    // Loading first matters: a load that came later would overwrite the colours set here. They
    // change in memory only, without touching the swatches or the file.
    EnsureLoaded();
    backColor_ = backColor;
    fontColor_ = fontColor;
}

void DisplaySettings::SetFaceSource(std::function<std::vector<std::string>()> source) {
    faceSource_ = std::move(source);
    // Before the load there is nothing to fill, since Form_Load calls FillFaces itself.
    if (loaded_ && faceSource_) FillFaces();
}

void DisplaySettings::FillFaces() {
    // Both callers test faceSource_ first, because calling an empty std::function throws.
    controls_.faces = faceSource_();
    std::sort(controls_.faces.begin(), controls_.faces.end());
}

void DisplaySettings::SetPreview(platform::browser::PageBrowser* browser,
                                 platform::db::Database* work, PageScript* script) {
    // The pointers are kept without ownership. A null work file leaves out the sample question,
    // and a null script gives the page an empty script text.
    preview_ = browser;
    work_ = work;
    script_ = script;
}

void DisplaySettings::Write(std::initializer_list<std::pair<const char*, std::string>> values) {
    // A settings file that cannot be written keeps the change for this run only; the user is
    // told once per command.
    Status written;
    for (const auto& [key, value] : values) {
        Status st = common::IniWrite(IniPath(), kSection, key, value);
        // Later keys are still written after a failure, but only the first failed status is kept
        // for the report.
        if (written.ok() && !st.ok()) written = std::move(st);
    }
    (void)platform::ui::ReportFailure(prompt_, log_, written, kSettingsNotSavedMessage);
}

void DisplaySettings::Form_Load() {
    // Set before anything else because ztzh below reaches EnsureLoaded again through infoToWeb_zwb
    // and Look; with the flag still false that would call Form_Load without end.
    loaded_ = true;
    const std::string ini = IniPath();
    if (faceSource_) FillFaces();
    controls_.size = NumberText(common::NumericValue(common::IniRead(ini, kSection, "Bmin")));
    controls_.face = common::IniRead(ini, kSection, "font");
    // A missing background colour reads as 16777215, which is "#FFFFFF"; a missing text colour
    // reads as 0, which is "#000000".
    controls_.backSwatch = ColourNumberValue(common::IniRead(ini, kSection, "color"), 16777215);
    backColor_ = WebColor(controls_.backSwatch);
    controls_.textSwatch = ColourNumberValue(common::IniRead(ini, kSection, "ztcolor"), 0);
    fontColor_ = WebColor(controls_.textSwatch);
    backgroundImage_ = common::IniRead(ini, kSection, "bjtp");
    // With no stored face the preview is not drawn during the load.
    if (!controls_.face.empty() && !controls_.size.empty()) ztzh();
    controls_.pictureFolder = appPath_ + "/help/tkcsimg/bjimg";
    controls_.sizeBar = 0;
    controls_.schemeText = "界面方案一";
}

void DisplaySettings::Combo2_Click(const std::string& face) {
    EnsureLoaded();
    controls_.face = face;
    Write({{"font", face}});
    ztzh();
}

void DisplaySettings::fontsizea_Change(int value) {
    EnsureLoaded();
    controls_.sizeBar = std::clamp(value, 0, 15);
    controls_.size = std::to_string(controls_.sizeBar);
    // The bar may stand at 0 or 1, but the stored size never goes below 2: a value of 1 keeps the
    // bar at 1 and saves "2", while 20 is clamped to 15 and saves "15".
    if (controls_.sizeBar < 2 || common::NumericValue(controls_.size) < 2) controls_.size = "2";
    Write({{"Bmin", controls_.size}});
    ztzh();
}

void DisplaySettings::ChooseColour(ColourChooser& chooser, bool background) {
    EnsureLoaded();
    const char* key = background ? "color" : "ztcolor";
    // The chooser starts from the colour in the file, not from the swatch in memory.
    std::int64_t start = ColourNumberValue(common::IniRead(IniPath(), kSection, key), 0);
    std::int64_t picked = chooser.ChooseColour(start);
    const std::string& other = background ? fontColor_ : backColor_;
    // The comparison uses the page form, so two numbers that differ only above the low 24 bits
    // count as the same colour. On a match nothing is changed or written, and the user gets the
    // message.
    if (WebColor(picked) != other) {
        (background ? controls_.backSwatch : controls_.textSwatch) = picked;
        (background ? backColor_ : fontColor_) = WebColor(picked);
        Write({{key, BlankPrefixedNumber(picked)}});
    } else {
        prompt_.Message(kSameColourMessage);
    }
    ztzh();
}

void DisplaySettings::Label1_Click(ColourChooser& chooser) {
    ChooseColour(chooser, true);
}
void DisplaySettings::Label2_Click(ColourChooser& chooser) {
    ChooseColour(chooser, false);
}

void DisplaySettings::File1_Click(const std::string& fileName) {
    EnsureLoaded();
    // While the no-picture box is ticked, picking a file stores an empty path instead of the
    // picture.
    backgroundImage_ = controls_.noPicture ? "" : controls_.pictureFolder + "/" + fileName;
    Write({{"bjtp", backgroundImage_}});
    ztzh();
}

void DisplaySettings::CheckBox1_Click(bool ticked) {
    EnsureLoaded();
    controls_.noPicture = ticked;
    // Unticking only clears the flag; the picture removed by ticking comes back when a file is
    // picked again.
    if (!ticked) return;
    backgroundImage_.clear();
    Write({{"bjtp", ""}});
}

void DisplaySettings::ComboBOX1_Click(const std::string& text) {
    EnsureLoaded();
    controls_.schemeText = text;
    // Schemes are matched by their last two characters: a text ending in "07" selects "界面方案07". If
    // none matches, the colours stay and only the preview is redrawn.
    std::string last = common::textchars::RightChars(text, 2);
    for (const ColourScheme& scheme : ColourSchemes()) {
        if (common::textchars::RightChars(scheme.name, 2) == last) {
            ztzhset(scheme.text, scheme.background);
            break;
        }
    }
    ztzh();
}

void DisplaySettings::ztzhset(std::int64_t zt, std::int64_t sj) {
    EnsureLoaded();
    // The text colour comes first in the parameters and in the file. Scheme 01 arrives as zt
    // 15461355 and sj 10447616 and is written as " 15461355" and " 10447616".
    Write({{"ztcolor", BlankPrefixedNumber(zt)}, {"color", BlankPrefixedNumber(sj)}});
    fontColor_ = WebColor(zt);
    backColor_ = WebColor(sj);
    backgroundImage_.clear();
}

void DisplaySettings::XPButton2_Click() {
    EnsureLoaded();
    controls_.face = std::string(kDialogDefaultFace);
    controls_.size = std::string(kDefaultSize);
    backgroundImage_.clear();
    // The default colours are written as bare digits, without the blank used elsewhere;
    // ColourNumberValue reads both forms.
    Write({{"font", controls_.face},
           {"Bmin", controls_.size},
           {"color", std::to_string(kDefaultBackground)},
           {"ztcolor", std::to_string(kDefaultText)},
           {"bjtp", ""}});
    controls_.backSwatch = kDefaultBackground;
    controls_.textSwatch = kDefaultText;
    backColor_ = WebColor(kDefaultBackground);
    fontColor_ = WebColor(kDefaultText);
    ztzh();
}

void DisplaySettings::XPbutton1_Click(papers::TestSession& session) {
    session.paperViewCurrent = false;
}

void DisplaySettings::ApplyCommandDefaults() {
    EnsureLoaded();
    controls_.face = std::string(kCommandDefaultFace);
    controls_.size = std::string(kDefaultSize);
    backgroundImage_.clear();
    Write({{"ztcolor", std::to_string(kDefaultText)},
           {"color", std::to_string(kDefaultBackground)},
           {"font", controls_.face},
           {"Bmin", controls_.size},
           {"bjtp", ""}});
    backColor_ = WebColor(kDefaultBackground);
    fontColor_ = WebColor(kDefaultText);
}

void DisplaySettings::ztzh() {
    previewPage_ = 1;
    // Without a browser the page is not even built.
    if (preview_) infoToWeb_zwb(previewPage_, 1);
}

std::string DisplaySettings::infoToWeb_zwb(int starta, int sl) {
    EnsureLoaded();
    previewPage_ = starta;
    const PageLook look = Look();
    std::string page =
        QuestionPageStart(PageVariant::Preview, look, script_ ? script_->Text() : std::string());
    page += "<div align='center'><font color=" + QuoteAttr(look.fontColor) +
            "><table width='50%' border='1'><tr><td><marquee behavior='alternate'>"
            "<font color='#FF0000' size='6' face=" +
            QuoteAttr(pages::FaceList("幼圆")) +
            ">试题界面调整</font></marquee>"
            "</td></tr></table></font></div>";

    std::optional<platform::db::Row> row;
    if (work_) {
        // The offset counts rows before page starta: starta 3 with sl 2 skips 4 rows, and starta 0
        // is raised to offset 0. The product is taken in 64 bits so that it cannot overflow int.
        // One row is read whatever sl is.
        auto rows = work_->Query("select * from 界面 order by 题号 asc limit 1 offset ?",
                                 {std::max<std::int64_t>(0, (std::int64_t{starta} - 1) * sl)});
        // A failed query or an empty table leaves row unset, and the page then shows the banner
        // alone.
        if (rows && !rows->empty()) row = rows->front();
    }
    if (row) {
        // Question and option texts may carry markup and go through SanitizeBankHtml; the number,
        // the kind and the typed answer are escaped and appear as plain text.
        auto text = [&](const char* column) { return SanitizeBankHtml((*row)[column].asText()); };
        std::string kind = (*row)["单多判"].asText();
        std::string answer = (*row)["正确项"].asText();
        // The typed answer stands in when the row has no correct option.
        if (answer.empty()) answer = (*row)["输入答案"].asText();
        std::string block =
            pages::BuildSegmentsFont(look, HtmlEscape((*row)["题号"].asText()) + "、" +
                                               text("题目") + "[" + HtmlEscape(kind) + "]");
        block += "<br>";
        auto option = [&](char letter, const std::string& label) {
            std::string id = contract::OptionInputId(1, letter, 1);
            std::string type = pages::GetOptionInputType(answer, kind, letter);
            // An empty type is written as '' so that the attribute still has a value. The label
            // points to the input by the same id.
            return "<input type=" + (type.empty() ? std::string("''") : type) + " id='" + id +
                   "' name=ID_1_1 value='" + std::string(1, letter) + "'><label for='" + id + "'>" +
                   pages::BuildSegmentsFont(look, " " + std::string(1, letter) + "、" + label) +
                   "</label><br>";
        };
        if (kind == kinds::kSingle || kind == kinds::kMultiple) {
            for (char letter : {'A', 'B', 'C', 'D'})
                block += option(letter, text((std::string("选项") + letter).c_str()));
            // Options A to D are listed even when empty, E only when it has text.
            if (!(*row)["选项E"].asText().empty()) block += option('E', text("选项E"));
        } else if (kind == kinds::kJudge) {
            block += option('A', "正确") + option('B', "错误");
        } else {
            block += "<textarea rows=10 cols=75>" + HtmlEscape((*row)["输入答案"].asText()) +
                     "</textarea>";
        }
        page += "<table width=90% align=center><tr><td>" + block + "</td></tr></table>";
    }
    page += QuestionPageEnd();
    // The page is returned in either case, so a caller can use the text without a preview browser.
    if (preview_) preview_->WritePage(page);
    return page;
}

}  // namespace tavlen::pages
