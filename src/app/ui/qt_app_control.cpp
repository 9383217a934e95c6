#include "app/ui/qt_app_control.h"

#include <QCoreApplication>

namespace tavlen::app {

void QtAppControl::EndProgram() {
    ending_ = true;
    QCoreApplication::exit(0);
}

}  // namespace tavlen::app
