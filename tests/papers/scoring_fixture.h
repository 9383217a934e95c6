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
        auto w = db::Database::Open(dir_.file("work.dat"), "workpass", {.create = true});
        auto b = db::Database::Open(dir_.file("bank.dat"), "bankpass", {.create = true});
        ASSERT_TRUE(w && b);
        work_.emplace(std::move(*w));
        bank_.emplace(std::move(*b));
        ASSERT_TRUE(work_->Exec(schema::WorkDdl()));
        ASSERT_TRUE(bank_->Exec(schema::BankDdl()));
    }

    TempDir dir_;
    std::optional<db::Database> work_, bank_;
};

}  // namespace tavlen::testing
