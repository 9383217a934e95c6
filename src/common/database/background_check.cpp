/*
 * Opens the database and runs its quick check in a task started by the constructor, while the
 * owner asks for the outcome through Poll without blocking. The future is the only link between
 * the two threads.
 */
#include "common/database/background_check.h"

#include <chrono>
#include <utility>

#include "platform/db/database.h"

namespace tavlen::common {

BackgroundCheck::BackgroundCheck(std::string path, std::string key)
    : result_(std::async(std::launch::async,
                         [path = std::move(path), key = std::move(key)]() -> Status {
                             auto db = platform::db::Database::Open(path, key);
                             if (!db) return Error{db.error()};
                             return db->QuickCheck();
                         })) {}

BackgroundCheck::~BackgroundCheck() {
    if (result_.valid()) result_.wait();
}

std::optional<Status> BackgroundCheck::Poll() {
    // valid() comes first because get() empties the future, and waiting on an empty one is
    // undefined.
    if (!result_.valid() || result_.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
        return std::nullopt;
    return result_.get();
}

}  // namespace tavlen::common
