#pragma once
// A value or an error text, for operations whose failure is expected.
#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace tavlen {

struct Error {
    std::string message;
};

template <typename T>
class [[nodiscard]] Result {
  public:
    Result(T value) : v_(std::move(value)) {}
    Result(Error error) : v_(std::move(error)) {}

    bool ok() const { return v_.index() == 0; }
    explicit operator bool() const { return ok(); }
    T& value() & { return std::get<0>(v_); }
    const T& value() const& { return std::get<0>(v_); }
    T&& value() && { return std::get<0>(std::move(v_)); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }
    T& operator*() & { return value(); }
    const T& operator*() const& { return value(); }
    const std::string& error() const { return std::get<1>(v_).message; }
    T value_or(T fallback) const { return ok() ? value() : std::move(fallback); }

  private:
    std::variant<T, Error> v_;
};

// Success or an error text.
class [[nodiscard]] Status {
  public:
    Status() = default;
    Status(Error error) : error_(std::move(error.message)) {}
    static Status Ok() { return {}; }
    bool ok() const { return !error_; }
    explicit operator bool() const { return ok(); }
    const std::string& error() const {
        static const std::string none;
        return error_ ? *error_ : none;
    }

  private:
    std::optional<std::string> error_;
};

// The success value of functions that give a Status.
inline Status Ok() {
    return {};
}

}  // namespace tavlen

// Returns the error of a failed Status or Result from the enclosing function (which gives a
// Status or a Result); goes on otherwise.
#define TRY(expr)                                         \
    do {                                                  \
        if (auto&& tryResult_ = (expr); !tryResult_.ok()) \
            return ::tavlen::Error{tryResult_.error()};   \
    } while (0)
