/*
 * Puts a list page and a description page side by side and lets chooser_ work on both through page
 * browsers. Commands from the list page arrive through host_ at the objects registered there, and
 * the chooser's commands are bound to ct_ with a callback that accepts the dialog. Open loads the
 * chooser and runs the dialog. Closing by accept or reject passes through done, which unloads the
 * chooser.
 */
#include "app/choosers/question_chooser_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWebEngineView>

#include "app/browser/web_page_browser.h"
#include "shell/choosers/chooser_commands.h"

namespace tavlen::app {
namespace {
// Relative to the program folder; the constructor puts appPath in front.
constexpr const char* kExamChooserPicture = "skin/xtcss/xtbj.jpg";
}  // namespace

QuestionChooserDialog::QuestionChooserDialog(papers::PapersContext& ctx,
                                             pages::DisplaySettings& display,
                                             const common::BankTextCodec& codec, QWidget* parent,
                                             shell::ChooserKind kind)
    : QDialog(parent), ctx_(ctx) {
    const bool exam = kind == shell::ChooserKind::Exam;
    setObjectName(exam ? QStringLiteral("frmbj") : QStringLiteral("frmbj2"));
    // Adds to the flags the dialog already has, so it remains a dialog and loses only its frame.
    if (exam) setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setWindowTitle(QStringLiteral("选择试题"));
    setModal(true);
    listView_ = new QWebEngineView(this);
    listView_->setObjectName(QStringLiteral("xtweb"));
    descriptionView_ = new QWebEngineView(this);
    descriptionView_->setObjectName(QStringLiteral("WebBrowser1"));
    // The browsers are members and the views are child widgets, so on destruction the browsers go
    // first, while their views still exist.
    xtweb_ = std::make_unique<WebPageBrowser>(*listView_);
    webBrowser1_ = std::make_unique<WebPageBrowser>(*descriptionView_);
    xtweb_->SetBaseFolder(QString::fromStdString(ctx.appPath));
    webBrowser1_->SetBaseFolder(QString::fromStdString(ctx.appPath));
    // The chooser is given references to both browsers, so they must be created before it. It is
    // declared after them in the class and is therefore destroyed before them.
    chooser_ =
        std::make_unique<shell::QuestionChooser>(ctx, display, codec, *xtweb_, *webBrowser1_, kind);
    label2_ = new QLabel(this);
    label2_->setObjectName(QStringLiteral("Label2"));
    QList<QLabel*> captions = {new QLabel(QStringLiteral("选择列表："), this),
                               new QLabel(QStringLiteral("试题描述："), this),
                               new QLabel(QStringLiteral("剩余时间："), this)};
    auto* back = new QPushButton(QStringLiteral("返　　回"), this);
    back->setObjectName(QStringLiteral("Label1"));
    connect(back, &QPushButton::clicked, this, &QDialog::reject);
    if (exam) {
        // frmbj: a picture under everything, white texts, and "返　　回" a click area on it.
        background_.load(
            QString::fromStdString(ctx.appPath + "/" + std::string(kExamChooserPicture)));
        for (QLabel* l : captions) l->setStyleSheet(QStringLiteral("color: white;"));
        label2_->setStyleSheet(QStringLiteral("color: white; font-weight: bold;"));
        back->setFlat(true);
        back->setCursor(Qt::PointingHandCursor);
        back->setStyleSheet(
            QStringLiteral("QPushButton { color: white; background: transparent; border: none; "
                           "padding: 4px 12px; }"
                           "QPushButton:hover { text-decoration: underline; }"));
    }

    auto* left = new QVBoxLayout;
    left->addWidget(captions[0]);
    left->addWidget(listView_, 1);
    auto* right = new QVBoxLayout;
    right->addWidget(captions[1]);
    right->addWidget(descriptionView_, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(captions[2]);
    bottom->addWidget(label2_, 1);
    bottom->addWidget(back);
    right->addLayout(bottom);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(right, 1);
    setFixedSize(720, 480);

    // Only the list page is connected to the host. If Init fails, no objects or commands are
    // registered, and Form_Load is told so through hostBound_.
    const bool bound = host_.Init(*xtweb_);
    if (bound) {
        host_.AddObject("CT", ct_);
        host_.AddObject("txta", txta_);
        shell::BindQuestionChooserCommands(ct_, *chooser_, [this] { accept(); });
    }
    hostBound_ = bound;
}

QuestionChooserDialog::~QuestionChooserDialog() {
    // Runs before any member is destroyed, so the host lets go while the browser and the
    // registered objects are still there.
    host_.Release();
}

void QuestionChooserDialog::Open() {
    // When loading fails the dialog is never shown, and done does not run.
    if (!chooser_->Form_Load(hostBound_)) return;
    exec();
}

void QuestionChooserDialog::ShowRemaining(const QString& text) {
    label2_->setText(text);
}

void QuestionChooserDialog::paintEvent(QPaintEvent* event) {
    // The pixmap is null for the borderless kind if its picture did not load, and for the other
    // kind, which loads none; then nothing is drawn. The temporary painter ends with this
    // statement, before the base class paints.
    if (!background_.isNull()) QPainter(this).drawPixmap(rect(), background_);
    QDialog::paintEvent(event);
}

void QuestionChooserDialog::done(int result) {
    // Unloads before the base class hides the window and ends exec, so the chooser is already
    // unloaded when Open returns.
    chooser_->Form_Unload();
    QDialog::done(result);
}

}  // namespace tavlen::app
