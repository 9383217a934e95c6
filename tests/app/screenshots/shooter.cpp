#include "app/screenshots/shooter.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QPixmap>
#include <cstdio>

namespace tavlen::screenshots {

bool Shooter::Save(QWidget& window, const QString& name) {
    Settle(200);
    QPixmap shot = window.grab();
    const QString file = QDir(outDir_).filePath(name + ".png");
    if (shot.isNull() || !shot.save(file)) {
        Fail("cannot write " + file.toStdString());
        return false;
    }
    ++saved_;
    return true;
}

bool Shooter::WaitUntil(const std::function<bool()>& condition, int ms) {
    QDeadlineTimer deadline(ms);
    while (!condition()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

void Shooter::Settle(int ms) {
    QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

void Shooter::Fail(const std::string& what) {
    ++failed_;
    std::fprintf(stderr, "screenshots: %s\n", what.c_str());
}

}  // namespace tavlen::screenshots
