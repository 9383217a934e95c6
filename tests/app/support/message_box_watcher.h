#pragma once
// Answers the program's message boxes in Qt tests as a person would: records each box's text
// and presses its default button (or the one given), so a test can drive code that shows them.
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <string>
#include <vector>

namespace tavlen::testing {

class MessageBoxWatcher {
  public:
    MessageBoxWatcher() {
        timer_.setInterval(30);
        QObject::connect(&timer_, &QTimer::timeout, [this] { Answer(); });
        timer_.start();
    }
    std::vector<std::string> texts;  // every box's text, in order
    // Presses "No" instead of the default on questions while set.
    bool answerNo = false;

  private:
    void Answer() {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr || box->property("answered").toBool()) return;
        box->setProperty("answered", true);
        texts.push_back(box->text().toStdString());
        QAbstractButton* button = answerNo ? box->button(QMessageBox::No) : nullptr;
        if (button == nullptr) button = box->defaultButton();
        if (button == nullptr && !box->buttons().isEmpty()) button = box->buttons().first();
        if (button != nullptr) button->click();
    }

    QTimer timer_;
};

}  // namespace tavlen::testing
