/*
 * Sets the sheet on the whole application; without a QApplication instance the call does nothing.
 */
#include "app/ui/qt_skin_target.h"

#include <QApplication>

namespace tavlen::app {

void QtSkinTarget::ApplyStyleSheet(const std::string& sheet) {
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) {
        app->setStyleSheet(QString::fromStdString(sheet));
    }
}

}  // namespace tavlen::app
