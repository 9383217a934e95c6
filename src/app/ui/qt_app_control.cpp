/*
 * Sets the ending flag first, then quits the event loops if any run.
 */
#include "app/ui/qt_app_control.h"

#include <QCoreApplication>
#include <QThread>

namespace tavlen::app {

void QtAppControl::EndProgram() {
    ending_ = true;
    if (QThread::currentThread()->loopLevel() > 0) QCoreApplication::exit(0);
}

}  // namespace tavlen::app
