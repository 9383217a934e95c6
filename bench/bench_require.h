#pragma once
// A benchmark's set-up step that failed ends the benchmark: it would measure the wrong thing.
#include <stdexcept>
#include <string>

namespace tavlen::bench {

template <typename Done>
void Require(const Done& done, const std::string& what) {
    if (!done) throw std::runtime_error(what + ": " + done.error());
}

}  // namespace tavlen::bench
