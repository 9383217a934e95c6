/*
 * Shows and edits a PaperPanel that it does not own. User input goes from a control straight into
 * the panel; command buttons call the composing and deleting functions, which work on that same
 * panel, and Redraw() then copies the panel back into the controls. The handlers listen to signals
 * that only user action raises, or the signals are blocked, so a redraw does not set off another
 * edit. The context, panel and codec are held by reference and must outlive the view.
 */
#include "app/main_window/paper_panel_view.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>

#include "papers/criteria_paper.h"
#include "papers/smart_paper.h"
#include "shell/main_window/panel_composers.h"

namespace tavlen::app {
namespace {

QString Utf(const std::string& text) {
    return QString::fromStdString(text);
}

// Returns the widget with its own type, so that creating, naming and storing it in a typed member
// fit in one expression.
template <typename W>
W* Named(W* widget, const char* name) {
    widget->setObjectName(QString::fromUtf8(name));
    return widget;
}

// Refills a box without raising signals. When the text is not among the items, the result depends
// on the box: with items A and B and text C, a fixed box stays on A, the first item added, while
// the editable chapter box shows C.
void Fill(QComboBox& box, const std::vector<std::string>& items, const std::string& text) {
    const QSignalBlocker quiet(&box);
    box.clear();
    for (const auto& item : items) box.addItem(Utf(item));
    box.setCurrentText(Utf(text));
}

}  // namespace

PaperPanelView::PaperPanelView(papers::PapersContext& ctx, papers::PaperPanel& panel,
                               const common::BankTextCodec& codec, std::function<void()> changed,
                               PracticeStateChooser frmxfsj, QWidget* parent)
    : QGroupBox(QStringLiteral("试卷管理"), parent),
      ctx_(ctx),
      panel_(panel),
      changed_(std::move(changed)),
      frmxfsj_(std::move(frmxfsj)) {
    setObjectName(QStringLiteral("Frame2"));
    combokm_ = Named(new QComboBox(this), "Combokm");
    comboxctx_ = Named(new QComboBox(this), "Comboxctx");
    combozj_ = Named(new QComboBox(this), "Combozj");
    // Editable so that a chapter can be typed as well as picked. Typed text reaches the panel when
    // the entry is activated, for example with Enter.
    combozj_->setEditable(true);
    combstfl_ = Named(new QComboBox(this), "Combstfl");
    combtqsj_ = Named(new QComboBox(this), "Combtqsj");
    list1_ = Named(new QListWidget(this), "List1");
    list1_->setMaximumHeight(28);
    checksj_ = Named(new QCheckBox(QStringLiteral("随机抽取试题生成试卷"), this), "Checksj");
    checkxxsj_ = Named(new QCheckBox(QStringLiteral("试题选项顺序随机变化"), this), "Checkxxsj");
    // The papers keep the bank's option order: the box has no effect and cannot be changed.
    checkxxsj_->setEnabled(false);
    checkxxsj_->setToolTip(QStringLiteral("本系统组卷时不改变试题选项的顺序，此选项不起作用。"));
    text2_ = Named(new QLineEdit(this), "Text2");
    text2_->setMaximumWidth(40);
    ts3_ = Named(new QLabel(this), "ts3");
    ts3_->setStyleSheet(QStringLiteral("color: blue"));
    // A long result line wraps in its cell instead of widening the grid past the frame.
    ts3_->setWordWrap(true);
    ts3_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    pbargjz_ = Named(new QProgressBar(this), "PBargjz");

    // The chosen subject must be in the panel before Combokm_Click runs, since that function is
    // given only the context and the panel. The redraw then shows whatever it changed there.
    // Unlike the command buttons, this does not call changed_.
    connect(combokm_, &QComboBox::activated, this, [this](int) {
        panel_.subject = combokm_->currentText().toStdString();
        papers::Combokm_Click(ctx_, panel_);
        Redraw();
    });
    connect(comboxctx_, &QComboBox::activated, this,
            [this](int) { panel_.category = comboxctx_->currentText().toStdString(); });
    connect(combozj_, &QComboBox::activated, this, [this](int) {
        panel_.chapterChoice = combozj_->currentText().toStdString();
        papers::Combozj_Click(ctx_, panel_, panel_.chapterChoice);
        Redraw();
    });
    connect(combstfl_, &QComboBox::activated, this,
            [this](int) { panel_.practiceState = combstfl_->currentText().toStdString(); });
    connect(combtqsj_, &QComboBox::activated, this,
            [this](int) { panel_.deletionChoice = combtqsj_->currentText().toStdString(); });
    connect(checksj_, &QCheckBox::clicked, this, [this](bool on) { panel_.randomPick = on; });
    connect(checkxxsj_, &QCheckBox::clicked, this, [this](bool on) { panel_.shuffleOptions = on; });
    // textEdited is raised by typing but not by setText, so Redraw() can write the box without
    // coming back here. The count stays text, just as typed.
    connect(text2_, &QLineEdit::textEdited, this,
            [this](const QString& t) { panel_.paperCountText = t.toStdString(); });

    // The grid has eight columns, 0 to 7, and six rows. Row 3 holds four buttons of two columns
    // each (0, 2, 4 and 6); in rows 4 and 5 the last two columns are single cells for the delete
    // controls.
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(4, 0, 4, 2);
    grid->setVerticalSpacing(1);
    auto label = [this](const char* text) { return new QLabel(QString::fromUtf8(text), this); };
    grid->addWidget(label("选择科目："), 0, 0);
    grid->addWidget(combokm_, 0, 1);
    grid->addWidget(label("试题类别："), 0, 2);
    grid->addWidget(comboxctx_, 0, 3);
    grid->addWidget(label("选择章节："), 0, 4);
    grid->addWidget(combozj_, 0, 5, 1, 3);
    grid->addWidget(list1_, 1, 0, 1, 4);
    grid->addWidget(
        Button("Command7", "清空选择的章节列表", [this] { papers::Command7_Click(panel_); }), 1, 4,
        1, 2);
    auto* count = new QHBoxLayout;
    count->addWidget(label("一次生成"));
    count->addWidget(text2_);
    count->addWidget(label("套试卷"));
    grid->addLayout(count, 1, 6, 1, 2);
    grid->addWidget(checksj_, 2, 0, 1, 2);
    grid->addWidget(checkxxsj_, 2, 2, 1, 2);
    grid->addWidget(ts3_, 2, 4, 1, 2);
    grid->addWidget(pbargjz_, 2, 6, 1, 2);
    grid->addWidget(Button("XPButton3", "按选定条件智能组卷",
                           [this] { papers::XPbutton3_Click(ctx_, panel_); }),
                    3, 0, 1, 2);
    grid->addWidget(Button("XPButton1", "按科目各章节分别生成试卷",
                           [this] { papers::XPbutton1_Click(ctx_, panel_); }),
                    3, 2, 1, 2);
    grid->addWidget(
        Button("XPButton9", "按试题星级组卷", [this] { papers::XPButton9_Click(ctx_, panel_); }), 3,
        4, 1, 2);
    // The codec is not kept in a member: the lambda refers to the caller's object directly.
    grid->addWidget(Button("XPButton8", "按照输入的知识点生成试卷",
                           [this, &codec] { papers::XPButton8_Click(ctx_, panel_, codec); }),
                    3, 6, 1, 2);
    grid->addWidget(
        Button("XPButton11", "按精华试题组卷", [this] { papers::XPButton11_Click(ctx_, panel_); }),
        4, 0, 1, 2);
    grid->addWidget(Button("XPButton2", "生成所选科目全部错题试卷",
                           [this] { papers::XPButton2_Click(ctx_, panel_); }),
                    4, 2, 1, 2);
    grid->addWidget(
        Button("XPButton14", "按答错次数组卷", [this] { papers::XPButton14_Click(ctx_, panel_); }),
        4, 4, 1, 2);
    grid->addWidget(combstfl_, 5, 0, 1, 2);
    // The chooser writes the practice state into the panel, and the redraw after the handler
    // carries it into the Combstfl box.
    grid->addWidget(Button("cmdscflsj", "按做题情况生成分类试卷",
                           [this] { papers::cmdscflsj_Click(ctx_, panel_, frmxfsj_); }),
                    5, 2, 1, 2);
    grid->addWidget(label("试卷删除："), 4, 6);
    grid->addWidget(combtqsj_, 4, 7);
    grid->addWidget(
        Button("buttscsj", "删除单一试卷", [this] { papers::buttscsj_Click(ctx_, panel_); }), 5, 6);
    grid->addWidget(Button("buttscsysj", "删除所有试卷",
                           [this] { papers::buttscsysj_MouseDown(ctx_, panel_); }),
                    5, 7);
    // Has to come last, because it writes to all the controls created above.
    Redraw();
}

// Creates a command button with a fixed sequence: run the command, redraw this panel, then let the
// rest of the window redraw. The command thus finishes before anything is shown, and changed_ may
// be empty. The button is a child of this view, which deletes it.
QPushButton* PaperPanelView::Button(const char* name, const char* caption,
                                    std::function<void()> handler) {
    auto* b = Named(new QPushButton(QString::fromUtf8(caption), this), name);
    connect(b, &QPushButton::clicked, this, [this, handler = std::move(handler)] {
        handler();
        Redraw();
        if (changed_) changed_();
    });
    return b;
}

// Copies the panel into the controls. It writes back in one case only, the deletion choice. It can
// be called at any time after construction and rebuilds the lists in full on each call.
void PaperPanelView::Redraw() {
    Fill(*combokm_, ctx_.session.subjects, panel_.subject);
    Fill(*comboxctx_, shell::PanelCategories(ctx_), panel_.category);
    // The empty style sheet takes the red away again once the alert is off.
    comboxctx_->setStyleSheet(panel_.categoryAlert ? QStringLiteral("background: red") : QString());
    Fill(*combozj_, panel_.chapterChoices, panel_.chapterChoice);
    std::vector<std::string> states;
    for (auto s : papers::kPracticeStates) states.emplace_back(s);
    Fill(*combstfl_, states, panel_.practiceState);
    Fill(*combtqsj_, panel_.deletionList, panel_.deletionChoice);
    // An empty choice leaves the box on its first entry, so the panel takes over that entry too
    // and the delete command acts on what is displayed. With the list A, B and no choice, the box
    // shows A and the choice becomes A.
    if (panel_.deletionChoice.empty() && !panel_.deletionList.empty())
        panel_.deletionChoice = panel_.deletionList.front();
    list1_->clear();
    for (const auto& chapter : panel_.chosenChapters) list1_->addItem(Utf(chapter));
    checksj_->setChecked(panel_.randomPick);
    checkxxsj_->setChecked(panel_.shuffleOptions);
    // setText would move the cursor to the end, so text that already matches is left alone while
    // the user is typing.
    if (text2_->text().toStdString() != panel_.paperCountText)
        text2_->setText(Utf(panel_.paperCountText));
    ts3_->setText(Utf(panel_.status));
    pbargjz_->setVisible(panel_.progressVisible);
    // The range must be set before the value, since the bar ignores a value outside its range:
    // going from a maximum of 100 to 250, a value of 180 would be dropped if set first. A maximum
    // of 0 shows a busy bar.
    pbargjz_->setRange(0, panel_.progressMax);
    pbargjz_->setValue(panel_.progressValue);
    // Disables or enables all the controls through their parent. Checkxxsj was disabled on its own
    // and stays so when the panel is enabled again.
    setEnabled(panel_.enabled);
}

}  // namespace tavlen::app
