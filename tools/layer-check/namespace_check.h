#pragma once
// The namespace rule of the source tree: every namespace a file of src/<layer> opens is
// tavlen::<layer> or below it, so a name's namespace says which folder holds it. The vocabulary
// headers (Result, whole numbers) stay in tavlen itself.
#include <filesystem>
#include <string>
#include <vector>

namespace tavlen::layers {

// Every breach, "namespace tavlen::x in src/papers/y.h", in a stable order.
std::vector<std::string> CheckNamespaces(const std::filesystem::path& root);

}  // namespace tavlen::layers
