/*
 * Edits the note on a question, with frm_ deciding which text is kept. The caller runs pztha
 * first, which loads the label and the text into the widgets. Each edit then passes through Typed
 * to frm_, and the box is corrected when frm_ keeps something else.
 */
#include "app/records/note_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>

namespace tavlen::app {

FrmpzDialog::FrmpzDialog(papers::PapersContext& ctx, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), frm_(ctx) {
    setObjectName(QStringLiteral("frmpz"));
    setWindowTitle(QStringLiteral("批注试题"));
    setModal(true);
    label1_ = new QLabel(this);
    label1_->setObjectName(QStringLiteral("label1"));
    txtpz_ = new QPlainTextEdit(this);
    txtpz_->setObjectName(QStringLiteral("txtpz"));
    txtpz_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    connect(txtpz_, &QPlainTextEdit::textChanged, this, &FrmpzDialog::Typed);
    auto* confirm = new QPushButton(QStringLiteral("确认批注"), this);
    confirm->setObjectName(QStringLiteral("Command1"));
    connect(confirm, &QPushButton::clicked, this, [this] {
        frm_.Command1_Click();
        // The controller may stay open after a confirm; the dialog then stays up too.
        if (!frm_.state().open) accept();
    });
    auto* exit = new QPushButton(QStringLiteral("退出"), this);
    exit->setObjectName(QStringLiteral("Command2"));
    connect(exit, &QPushButton::clicked, this, [this] {
        frm_.Command2_Click();
        reject();
    });
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(new QLabel(QStringLiteral("输入数量最大为200个字符。"), this), 1);
    buttons->addWidget(confirm);
    buttons->addWidget(exit);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label1_);
    layout->addWidget(txtpz_, 1);
    layout->addLayout(buttons);
    resize(420, 260);
}

void FrmpzDialog::pztha(const std::string& subject, const std::string& id, int n) {
    frm_.pztha(subject, id, n);
    label1_->setText(QString::fromStdString(frm_.state().label1));
    // Without the blocker, setPlainText would emit textChanged and Typed would hand the loaded
    // text back to the controller as an edit.
    const QSignalBlocker quiet(txtpz_);
    txtpz_->setPlainText(QString::fromStdString(frm_.state().txtpz));
}

void FrmpzDialog::Typed() {
    const QString typed = txtpz_->toPlainText();
    const QString kept = QString::fromStdString(frm_.SetText(typed.toStdString()));
    // Leaving equal text alone spares the cursor and the undo history, both of which setPlainText
    // resets.
    if (kept == typed) return;
    // What went beyond the limit is not taken; the cursor stays where the typing left it.
    const qsizetype fromEnd = typed.size() - txtpz_->textCursor().position();
    const QSignalBlocker quiet(txtpz_);
    txtpz_->setPlainText(kept);
    QTextCursor cursor = txtpz_->textCursor();
    // The cursor is placed by its distance from the end: with 203 characters typed, the cursor at
    // 53 and 200 kept, 150 lay behind it, so it goes to 50. The clamp covers kept text shorter
    // than that distance.
    cursor.setPosition(
        static_cast<int>(std::clamp<qsizetype>(kept.size() - fromEnd, 0, kept.size())));
    txtpz_->setTextCursor(cursor);
}

}  // namespace tavlen::app
