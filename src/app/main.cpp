// Until the windows exist, the program checks its folder and reports.
#include <iostream>

#include "app/check/folder_check.h"
#include "common/util/app_path.h"

int main() {
    return tavlen::app::CheckProgramFolder(tavlen::modpublic::GetAppPath(), std::cout);
}
