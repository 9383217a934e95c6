// Checks the program folder and reports, then builds the program (AppRoot) over it. The windows
// are shown from the root once they exist.
#include <QApplication>
#include <iostream>
#include <memory>

#include "app/browser/page_schemes.h"
#include "app/check/folder_check.h"
#include "app/root/app_root.h"
#include "app/ui/qt_prompt.h"
#include "common/util/app_path.h"

int main(int argc, char** argv) {
    const std::string appPath = tavlen::modpublic::GetAppPath();
    const int checked = tavlen::app::CheckProgramFolder(appPath, std::cout);
    if (checked != 0) return checked;

    tavlen::app::RegisterPageSchemes();
    QApplication application(argc, argv);
    tavlen::app::QtPrompt prompt;
    const std::unique_ptr<tavlen::app::AppRoot> root = tavlen::app::AppRoot::Open(appPath, prompt);
    return root ? 0 : 1;
}
