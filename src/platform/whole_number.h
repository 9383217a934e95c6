#pragma once
// The one checked conversion of a real number to a whole-number type: the fraction is dropped
// (toward zero) and a value the type cannot hold is clamped or refused, never cast unchecked.
#include <cmath>
#include <concepts>
#include <limits>
#include <optional>
#include <utility>

namespace tavlen {

// v within [lo, hi] after the fraction is dropped; nullopt when it lies outside or is NaN.
template <std::integral T>
std::optional<T> WholeWithin(double v, T lo, T hi) {
    // Compared as reals before the cast: the cast of a real out of the type's range is undefined.
    const double whole = std::trunc(v);
    if (!(whole >= static_cast<double>(lo)) || !(whole < static_cast<double>(hi) + 1.0))
        return std::nullopt;
    return static_cast<T>(whole);
}

// v clamped into [lo, hi] after the fraction is dropped; NaN gives the value nearest 0.
template <std::integral T>
T ClampToWhole(double v, T lo = std::numeric_limits<T>::min(),
               T hi = std::numeric_limits<T>::max()) {
    if (v != v) v = 0;
    if (v <= static_cast<double>(lo)) return lo;
    if (v >= static_cast<double>(hi)) return hi;
    return static_cast<T>(v);
}

// An integer of a wider type clamped into [lo, hi] of T.
template <std::integral T, std::integral U>
constexpr T ClampInteger(U v, T lo = std::numeric_limits<T>::min(),
                         T hi = std::numeric_limits<T>::max()) {
    if (std::cmp_less_equal(v, lo)) return lo;
    if (std::cmp_greater_equal(v, hi)) return hi;
    return static_cast<T>(v);
}

}  // namespace tavlen
