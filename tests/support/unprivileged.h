#pragma once
// Failure paths that root never meets (a read-only file, a read-only folder): the body runs in a
// child process that has given up root, so the test also runs where the suite runs as root.
#include <filesystem>
#include <functional>
#include <string>

namespace tavlen::testing {

// The user and group the child becomes when the test runs as root ("nobody", "nogroup").
inline constexpr unsigned kUnprivilegedId = 65534;

// Runs body in a child process without root (as kUnprivilegedId when started as root, as the
// same user otherwise). body gives "" on success or what went wrong; the result is body's text,
// or a description of how the child failed.
std::string RunUnprivileged(const std::function<std::string()>& body);

// Gives path and everything below it to kUnprivilegedId when running as root, so that the
// child of RunUnprivileged may use it; does nothing otherwise.
void GiveToUnprivilegedUser(const std::filesystem::path& path);

}  // namespace tavlen::testing
