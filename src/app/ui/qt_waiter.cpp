/*
 * Runs a blocking job on a worker thread while a nested event loop keeps the calling thread's
 * windows alive. Wait installs the input filter, busy cursor and delayed note, starts the worker,
 * and stays in its loop until the worker posts a quit. An exception from the job is stored, then
 * rethrown to the caller after the thread has been joined.
 */
#include "app/ui/qt_waiter.h"

#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <exception>
#include <thread>

namespace tavlen::app {
namespace {

bool IsUserInput(const QEvent& e) {
    switch (e.type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::InputMethod:
        case QEvent::ContextMenu:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TabletPress:
        case QEvent::TabletRelease:
        case QEvent::TabletMove:
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
            return true;
        default:
            return false;
    }
}

// Drops the user's input to every window while it is installed; a window closed by the user
// stays open. Painting, timers and the program's own events go on.
class InputBlock : public QObject {
  public:
    InputBlock() { qApp->installEventFilter(this); }
    ~InputBlock() override { qApp->removeEventFilter(this); }

  protected:
    bool eventFilter(QObject*, QEvent* e) override {
        // A close from the window system is spontaneous; close() called by the program is not, and
        // passes. The event must be ignored as well as filtered, since a close event starts out
        // accepted and the window would still close.
        if (IsUserInput(*e) || (e->type() == QEvent::Close && e->spontaneous())) {
            e->ignore();
            return true;
        }
        return false;
    }
};

// The note's line at the foot of the window, shown after a short delay and removed with it.
class NoteLine {
  public:
    explicit NoteLine(const QString& text) {
        if (text.isEmpty()) return;
        timer_.setSingleShot(true);
        // The timer dies with this object, so a wait of 200 ms, under the 300 ms delay, never
        // creates a label.
        QObject::connect(&timer_, &QTimer::timeout, [this, text] { Show(text); });
        timer_.start(QtWaiter::kNoteDelayMs);
    }
    // The label is a child of the window. If the window was destroyed during the wait, the
    // QPointer is null and the delete does nothing.
    ~NoteLine() { delete label_.data(); }
    NoteLine(const NoteLine&) = delete;
    NoteLine& operator=(const NoteLine&) = delete;

  private:
    void Show(const QString& text) {
        QWidget* window = QApplication::activeWindow();
        if (!window) return;
        auto* label = new QLabel(text, window);
        label->setObjectName(QtWaiter::kNoteName);
        label->setAutoFillBackground(true);
        label->setMargin(4);
        label->adjustSize();
        label->move(0, window->height() - label->height());
        label->show();
        label->raise();
        label_ = label;
    }

    QTimer timer_;
    QPointer<QLabel> label_;
};

}  // namespace

void QtWaiter::Wait(const std::function<void()>& job) {
    ++waiting_;
    InputBlock block;
    // Override cursors stack, so a nested Wait restores only its own and the outer one stays busy.
    QApplication::setOverrideCursor(Qt::BusyCursor);
    NoteLine line(QString::fromStdString(note()));
    emit started();

    QEventLoop loop;
    std::exception_ptr failure;
    std::thread worker([&] {
        try {
            job();
        } catch (...) {
            failure = std::current_exception();
        }
        // Queued to the loop's thread: a job that finishes before exec() starts still ends the
        // loop, whereas a direct quit() at that point would be lost.
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    loop.exec();
    // Joined before failure is read and before the locals the worker holds by reference go away.
    worker.join();

    QApplication::restoreOverrideCursor();
    --waiting_;
    // Rethrown last, so the cursor and the count are restored on failure too.
    if (failure) std::rethrow_exception(failure);
}

}  // namespace tavlen::app
