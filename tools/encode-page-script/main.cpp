// encode-page-script <programDir> <answer.js source>
// Stores the page script in the program folder in its shipped (jmjm.JmEn) form, with the
// codec shift of the folder's edition settings.
#include <fstream>
#include <iostream>
#include <sstream>

#include "common/settings/edition_profile.h"
#include "pages/page_script.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: encode-page-script <programDir> <answer.js>\n";
        return 2;
    }
    auto edition = tavlen::common::InitEditionConstants(argv[1]);
    if (!edition) {
        std::cerr << edition.error() << "\n";
        return 1;
    }
    std::ifstream in(argv[2], std::ios::binary);
    if (!in) {
        std::cerr << "cannot read " << argv[2] << "\n";
        return 1;
    }
    std::ostringstream source;
    source << in.rdbuf();
    auto written = tavlen::pages::WritePageScript(argv[1], source.str(), edition->CodecShift);
    if (!written) {
        std::cerr << written.error() << "\n";
        return 1;
    }
    return 0;
}
