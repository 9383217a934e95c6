/*
 * Shows the explanation of an answer as a web page in a modal dialog. The constructor wraps the
 * web view in a WebPageBrowser whose base is the application folder, but loads nothing; Load
 * passes that browser, the page look and the script to frm_.
 */
#include "app/records/answer_popup_dialog.h"

#include <QEvent>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWebEngineView>

#include "app/browser/web_page_browser.h"

namespace tavlen::app {

FrmdajsDialog::FrmdajsDialog(papers::PapersContext& ctx, const common::BankTextCodec& codec,
                             QWidget* parent)
    : QDialog(parent), frm_(ctx, codec) {
    setObjectName(QStringLiteral("frmdajs"));
    setWindowTitle(QStringLiteral("答案解释        "));
    setModal(true);
    auto* view = new QWebEngineView(this);
    view->setObjectName(QStringLiteral("WebBrowser1"));
    view->setContextMenuPolicy(Qt::NoContextMenu);
    webBrowser1_ = std::make_unique<WebPageBrowser>(*view);
    webBrowser1_->SetBaseFolder(QString::fromStdString(ctx.appPath));
    auto* close = new QPushButton(QStringLiteral("关闭隐藏"), this);
    close->setObjectName(QStringLiteral("XPbutton1"));
    close->installEventFilter(this);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    close_ = close;
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(view, 1);
    layout->addWidget(close, 0, Qt::AlignRight);
    resize(560, 360);
}

// Defined here because the header only forward-declares WebPageBrowser, and unique_ptr needs the
// complete type to delete it.
FrmdajsDialog::~FrmdajsDialog() = default;

void FrmdajsDialog::Load(const pages::PageLook& look, const std::string& pageScript) {
    frm_.Form_Load(*webBrowser1_, look, pageScript);
}

bool FrmdajsDialog::eventFilter(QObject* watched, QEvent* event) {
    // Enter comes when the pointer moves onto the button, so hovering is enough to close. The
    // event still goes on to the base class.
    if (watched == close_ && event->type() == QEvent::Enter) accept();
    return QDialog::eventFilter(watched, event);
}

}  // namespace tavlen::app
