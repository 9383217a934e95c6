/*
 * Lays out the feedback form and ties it to a controller that holds the texts and the open flag.
 * Typing updates the controller directly, while buttons and ShowQuestion call it and then redraw
 * from its state. The dialog closes through that state: Redraw accepts it once the open flag is
 * down. Web view, browser wrapper and controller are built in that order, since each needs the one
 * before.
 */
#include "app/feedback/feedback_dialog.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWebEngineView>

#include "app/browser/web_page_browser.h"

namespace tavlen::app {
namespace {

QLineEdit* Box(QWidget* parent, const char* name) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

}  // namespace

FrmMailFKView::FrmMailFKView(online::QuestionFeedback& sender, online::FeedbackTarget installation,
                             QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("frmMailFK"));
    setModal(true);
    view_ = new QWebEngineView(this);
    view_->setObjectName(QStringLiteral("WebBrowser1"));
    // The web view shows no menu of its own; the event is left to the parent widget.
    view_->setContextMenuPolicy(Qt::NoContextMenu);
    view_->setMinimumSize(480, 200);
    browser_ = std::make_unique<WebPageBrowser>(*view_);
    browser_->SetBaseFolder(QString::fromStdString(installation.appPath));
    // installation is moved from here, so its appPath had to be read on the line above. The
    // controller sits in an optional because it can be built only once browser_ exists.
    controller_.emplace(sender, *browser_, std::move(installation));

    flatEdit1_ = Box(this, "FlatEdit1");
    flatEdit1_->setReadOnly(true);
    flatEdit5_ = Box(this, "FlatEdit5");
    flatEdit2_ = Box(this, "FlatEdit2");
    flatEdit3_ = Box(this, "FlatEdit3");
    auto* send = new QPushButton(QStringLiteral("立即反馈"), this);
    send->setObjectName(QStringLiteral("PushButton1"));
    auto* quit = new QPushButton(QStringLiteral("退出"), this);
    quit->setObjectName(QStringLiteral("PushButton2"));

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("学习卡号："), flatEdit1_);
    form->addRow(QStringLiteral("题目内容："), view_);
    form->addRow(QStringLiteral("您的答案："), flatEdit5_);
    form->addRow(QStringLiteral("您的邮箱："), flatEdit2_);
    auto* report = new QHBoxLayout;
    report->addWidget(flatEdit3_);
    report->addWidget(new QLabel(QStringLiteral("反馈内容最大200个字符"), this));
    form->addRow(QStringLiteral("反馈内容： "), report);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(send);
    buttons->addWidget(quit);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);

    // textEdited reports typing only, so setText in Redraw does not come back through these three
    // handlers. No redraw is needed, as the box already shows the text.
    connect(flatEdit2_, &QLineEdit::textEdited, this,
            [this](const QString& t) { controller_->SetAddress(t.toStdString()); });
    connect(flatEdit3_, &QLineEdit::textEdited, this,
            [this](const QString& t) { controller_->SetReport(t.toStdString()); });
    connect(flatEdit5_, &QLineEdit::textEdited, this,
            [this](const QString& t) { controller_->SetOwnAnswer(t.toStdString()); });
    connect(send, &QPushButton::clicked, this, [this] {
        controller_->PushButton1_Click();
        Redraw();
    });
    connect(quit, &QPushButton::clicked, this, [this] {
        controller_->PushButton2_Click();
        Redraw();
    });

    // Form_Load comes before the first Redraw, which reads the state.
    controller_->Form_Load();
    Redraw();
}

// Defined here because WebPageBrowser is only forward-declared in the header, and unique_ptr needs
// the full type to delete it. The controller goes before the browser it uses, and the child
// widgets go last.
FrmMailFKView::~FrmMailFKView() = default;

void FrmMailFKView::ShowQuestion(const papers::TestSession& session, const pages::PageLook& look,
                                 int n, const std::string& subject) {
    controller_->tm(session, look, n, subject);
    Redraw();
}

void FrmMailFKView::Redraw() {
    const shell::FrmMailFKState& s = controller_->state();
    setWindowTitle(QString::fromStdString(s.caption));
    const auto show = [](QLineEdit* box, const std::string& text) {
        const QString q = QString::fromStdString(text);
        // Setting equal text would still move the cursor to the end, so an unchanged box is left
        // alone.
        if (box->text() != q) box->setText(q);
    };
    show(flatEdit1_, s.flatEdit1);
    show(flatEdit2_, s.flatEdit2);
    show(flatEdit3_, s.flatEdit3);
    show(flatEdit5_, s.flatEdit5);
    // Checked after the boxes are filled; this is how a button handler that clears the open flag
    // closes the dialog.
    if (!s.open) accept();
}

}  // namespace tavlen::app
