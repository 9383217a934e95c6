/*
 * Puts the logic's interfaces for prompts, program end, event processing and skins onto Qt. The
 * classes work independently: the prompt keeps a default caption, the app control keeps its ending
 * flag, and the other two hold no state.
 */
#include "app/ui/qt_ui.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>

namespace tavlen::app {

QString QtPrompt::Caption(const std::string& caption) const {
    // An empty caption means the default one, so a caller cannot ask for a box with a blank title
    // once a default is set.
    return QString::fromStdString(caption.empty() ? caption_ : caption);
}

void QtPrompt::Message(const std::string& text, const std::string& caption) {
    QMessageBox::information(QApplication::activeWindow(), Caption(caption),
                             QString::fromStdString(text));
}

bool QtPrompt::YesNo(const std::string& text, const std::string& caption) {
    return QMessageBox::question(QApplication::activeWindow(), Caption(caption),
                                 QString::fromStdString(text),
                                 QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

std::optional<std::string> QtPrompt::Input(const std::string& text, const std::string& caption,
                                           const std::string& initial) {
    bool ok = false;
    QString value = QInputDialog::getText(QApplication::activeWindow(), Caption(caption),
                                          QString::fromStdString(text), QLineEdit::Normal,
                                          QString::fromStdString(initial), &ok);
    // Tested through ok, because an empty answer is also what a confirmed empty field returns.
    if (!ok) return std::nullopt;
    return value.toStdString();
}

void QtAppControl::EndProgram() {
    // Set before the loops are told to quit, so code running while they unwind already sees
    // Ending() as true.
    ending_ = true;
    QCoreApplication::exit(0);
}

void QtEventPump::ProcessEvents(int maxMs) {
    // Returns once no event is pending, or after about maxMs when events keep coming.
    QCoreApplication::processEvents(QEventLoop::AllEvents, maxMs);
}

void QtSkinTarget::ApplyStyleSheet(const std::string& sheet) {
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) {
        app->setStyleSheet(QString::fromStdString(sheet));
    }
}

}  // namespace tavlen::app
