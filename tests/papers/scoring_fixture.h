#pragma once
// A fresh work file and bank file made from the schema, for the scoring and hand-in tests.
#include <gtest/gtest.h>

#include <optional>

#include "common/database/schema.h"
#include "platform/db/database.h"
#include "support/temp_dir.h"

namespace tavlen::testing {

class ScoringDbTest : public ::testing::Test {
  protected:
    void SetUp() override {
        auto w = platform::db::Database::Open(dir_.file("work.dat"), "workpass", {.create = true});
        auto b = platform::db::Database::Open(dir_.file("bank.dat"), "bankpass", {.create = true});
        ASSERT_TRUE(w && b);
        work_.emplace(std::move(*w));
        bank_.emplace(std::move(*b));
        ASSERT_TRUE(work_->Exec(common::schema::WorkDdl()));
        ASSERT_TRUE(bank_->Exec(common::schema::BankDdl()));
    }

    TempDir dir_;
    std::optional<platform::db::Database> work_, bank_;
};

}  // namespace tavlen::testing
