/*
 * Answers the Prompt calls with Qt's static modal boxes, converting UTF-8 strings to QString and
 * back; each call returns once the user has closed the box.
 */
#include "app/ui/qt_prompt.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>

namespace tavlen::app {

namespace {

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

}  // namespace

void QtPrompt::Message(const std::string& text, const std::string& caption) {
    QMessageBox::information(QApplication::activeWindow(), Q(caption), Q(text));
}

bool QtPrompt::YesNo(const std::string& text, const std::string& caption) {
    // Any result but Yes, such as closing the box with Escape, counts as no.
    return QMessageBox::question(QApplication::activeWindow(), Q(caption), Q(text),
                                 QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

std::optional<std::string> QtPrompt::Input(const std::string& text, const std::string& caption,
                                           const std::string& initial) {
    bool ok = false;
    const QString answer = QInputDialog::getText(QApplication::activeWindow(), Q(caption), Q(text),
                                                 QLineEdit::Normal, Q(initial), &ok);
    // Cancel gives nullopt, while OK on an empty field gives an empty string, so callers can tell
    // the two apart.
    if (!ok) return std::nullopt;
    return answer.toStdString();
}

}  // namespace tavlen::app
