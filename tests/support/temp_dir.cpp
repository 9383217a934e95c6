/*
 * Creates a uniquely named directory and removes it with its contents on destruction.
 */
#include "support/temp_dir.h"

#include <stdlib.h>

#include <stdexcept>

namespace tavlen::testing {

TempDir::TempDir() {
    std::string templ = (std::filesystem::temp_directory_path() / "tavlen-XXXXXX").string();
    if (!mkdtemp(templ.data())) throw std::runtime_error("mkdtemp failed");
    path_ = templ;
}

TempDir::~TempDir() {
    // The error_code overload keeps a failed removal from throwing.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

}  // namespace tavlen::testing
