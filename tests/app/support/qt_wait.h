#pragma once
// Waiting in Qt tests: processes events until a condition holds.
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <functional>

namespace tavlen::testing {

// True once the condition holds; false when `ms` pass first.
inline bool WaitUntil(const std::function<bool()>& condition, int ms = 10000) {
    QDeadlineTimer deadline(ms);
    while (!condition()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

}  // namespace tavlen::testing
