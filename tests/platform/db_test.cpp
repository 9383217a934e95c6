/*
 * Exercises the database wrapper on real SQLite files, each database test working in its own
 * TempDir. Single-value reads return a result that can hold an error, and inside it a value that
 * can be absent, so both layers are checked separately. Transactions are tested as scoped objects
 * and through Transact, which turns the returned Status into commit or rollback. Other tests cover
 * what outlives a single call: statements kept prepared, the file a connection holds open, and the
 * stamp that shows whether content has changed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <vector>

#include "platform/db/database.h"
#include "support/temp_dir.h"

namespace tavlen::platform::db {
namespace {

using testing::TempDir;

// The inner block closes the first connection before the file is opened again, so the later opens
// work from what was written to disk and not from a live handle.
TEST(DatabaseTest, WrongKeyIsCaughtAtOpenAndRightKeyReads) {
    TempDir dir;
    const auto path = dir.file("a.dat");
    {
        auto db = Database::Open(path, "secret", {.create = true});
        ASSERT_TRUE(db) << db.error();
        ASSERT_TRUE(db->Exec("CREATE TABLE t (x INTEGER)"));
        ASSERT_TRUE(db->Execute("INSERT INTO t VALUES (?)", {Value(7)}));
    }
    auto wrong = Database::Open(path, "other");
    EXPECT_FALSE(wrong);
    auto plain = Database::Open(path, "");
    EXPECT_FALSE(plain);
    auto right = Database::Open(path, "secret");
    ASSERT_TRUE(right) << right.error();
    EXPECT_EQ(right->QueryValue("SELECT x FROM t").value()->asInt(), 7);
    // Without the create option a missing file is an error; no empty database is made in its
    // place.
    EXPECT_FALSE(Database::Open(dir.file("missing.dat"), "secret"));
}

// A failed statement is an error, never "no row".
TEST(DatabaseTest, AFailedReadIsAnErrorAndNoRowIsEmpty) {
    TempDir dir;
    auto db = Database::Open(dir.file("q.dat"), "k", {.create = true});
    ASSERT_TRUE(db) << db.error();
    ASSERT_TRUE(db->Exec("CREATE TABLE t (a)"));
    auto none = db->QueryValue("SELECT a FROM t");
    ASSERT_TRUE(none) << none.error();
    // The outer result is good because the statement ran; the empty optional inside it means the
    // table had no row.
    EXPECT_FALSE(none->has_value());
    auto noTexts = db->QueryTexts("SELECT a FROM t");
    ASSERT_TRUE(noTexts) << noTexts.error();
    EXPECT_TRUE(noTexts->empty());
    // Failing at prepare (no such table) and while stepping (integer overflow).
    for (const char* sql : {"SELECT a FROM missing", "SELECT abs(-9223372036854775807 - 1)"}) {
        // The second statement prepares without trouble: abs() of the lowest 64-bit integer has no
        // positive counterpart, so SQLite reports the overflow only when the row is computed. Both
        // readers must pass on such a late error.
        EXPECT_FALSE(db->QueryValue(sql)) << sql;
        EXPECT_FALSE(db->QueryTexts(sql)) << sql;
    }
    ASSERT_TRUE(db->Execute("INSERT INTO t VALUES ('x')"));
    EXPECT_EQ(db->QueryValue("SELECT a FROM t").value()->asText(), "x");
    EXPECT_EQ(db->QueryTexts("SELECT a FROM t").value(), std::vector<std::string>{"x"});
}

TEST(DatabaseTest, ValuesKeepTheirTypesAndBlobsStayByteExact) {
    TempDir dir;
    auto db = Database::Open(dir.file("v.dat"), "k", {.create = true});
    ASSERT_TRUE(db);
    // Column s has no declared type and b is a BLOB, so SQLite applies no conversion on insert and
    // 3.5 or a text comes back as it was bound.
    ASSERT_TRUE(db->Exec("CREATE TABLE t (id INTEGER, b BLOB, s)"));
    // The length is given because the bytes start with a NUL, at which a plain C string would end.
    const std::string cipher("\x00\xd8\x41\x00\xff", 5);  // NUL and an unpaired UTF-16 half
    struct Case {
        int id;
        Value b;
        Value s;
    } cases[] = {
        {1, Value::Null(), Value::Null()},
        {2, Value::Blob(""), Value("")},
        {3, Value::Blob("x"), Value("中文")},
        {4, Value::Blob(cipher), Value(3.5)},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(db->Execute("INSERT INTO t VALUES (?,?,?)", {Value(c.id), c.b, c.s}));
    }
    for (const auto& c : cases) {
        auto rows = db->Query("SELECT b, s FROM t WHERE id = ?", {Value(c.id)});
        ASSERT_TRUE(rows);
        ASSERT_EQ(rows->size(), 1u);
        // Compares whole Values rather than their text, and reaches the column by its name in the
        // SELECT.
        EXPECT_EQ((*rows)[0]["b"], c.b) << c.id;
        EXPECT_EQ((*rows)[0]["s"], c.s) << c.id;
    }
}

// The copy-free column readers give what Column(i).asInt() and asText() give, for every type.
TEST(DatabaseTest, ColumnIntAndColumnTextReadAsTheValueWould) {
    TempDir dir;
    auto db = Database::Open(dir.file("c.dat"), "k", {.create = true});
    ASSERT_TRUE(db);
    ASSERT_TRUE(db->Exec("CREATE TABLE t (v)"));
    const std::string cipher("\x00\xd8\x41", 3);
    for (const Value& v : {Value::Null(), Value(42), Value(-7.75), Value("12abc"),
                           Value("中文题型"), Value::Blob(cipher), Value("")}) {
        ASSERT_TRUE(db->Execute("INSERT INTO t VALUES (?)", {v}));
    }
    // Ordering by rowid returns the values in the order they were inserted, so the row number
    // printed on a failure points at the value in the list above.
    auto st = db->Prepare("SELECT v FROM t ORDER BY rowid");
    ASSERT_TRUE(st) << st.error();
    int rows = 0;
    std::string scratch;
    while (st->Step()) {
        ++rows;
        const Value v = st->Column(0);
        // The expected side comes from the Value of the same row, so the test holds the two ways
        // of reading together without fixing what "12abc" or a blob converts to.
        EXPECT_EQ(st->ColumnInt(0), v.asInt()) << rows;
        EXPECT_EQ(std::string(st->ColumnText(0, scratch)), v.asText()) << rows;
    }
    // Step() also ends the loop when it fails, so the empty error and the count of 7 together show
    // that the rows were read to the end.
    EXPECT_TRUE(st->error().empty());
    EXPECT_EQ(rows, 7);
}

TEST(ValueTest, AsIntDropsTheFractionAndClampsBeyondTheRange) {
    constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
    constexpr auto kMin = std::numeric_limits<std::int64_t>::min();
    // Real numbers are cut toward zero, so -3.9 gives -3 and not -4. 9.3e18 lies just above the
    // largest 64-bit integer, about 9.22e18, and is clamped to it. Text is read as a number first,
    // skipping leading space and stopping at the first character that does not fit, so " 42x"
    // gives 42. The kMax case would come out wrong if integers passed through a double, which
    // cannot hold that value exactly.
    const struct {
        Value v;
        std::int64_t expected;
    } cases[] = {
        {Value(3.9), 3},
        {Value(-3.9), -3},
        {Value(1e300), kMax},
        {Value(-1e300), kMin},
        {Value(9.3e18), kMax},
        {Value("1e300"), kMax},
        {Value(" 42x"), 42},
        {Value("-1e999"), 0},  // beyond a double: no number   {Value(std::nan("")), 0},
        {Value(kMax), kMax},
        {Value("99999999999"), 99999999999},
    };
    for (const auto& c : cases) EXPECT_EQ(c.v.asInt(), c.expected) << c.v.asText();
}

// A Transaction that leaves its scope without Commit() undoes its writes. The inner one takes back
// only the 2, leaving the outer one able to commit the 1; the dropped one takes back the 3, so a
// single row remains.
TEST(DatabaseTest, TransactionRollsBackUnlessCommittedAndNests) {
    TempDir dir;
    auto db = Database::Open(dir.file("t.dat"), "", {.create = true});
    ASSERT_TRUE(db);
    ASSERT_TRUE(db->Exec("CREATE TABLE t (x INTEGER)"));
    {
        Transaction outer(*db);
        ASSERT_TRUE(db->Execute("INSERT INTO t VALUES (1)"));
        {
            Transaction inner(*db);
            ASSERT_TRUE(db->Execute("INSERT INTO t VALUES (2)"));
        }  // inner rolled back
        ASSERT_TRUE(outer.Commit());
    }
    {
        Transaction dropped(*db);
        ASSERT_TRUE(db->Execute("INSERT INTO t VALUES (3)"));
    }
    auto rows = db->Query("SELECT x FROM t");
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->size(), 1u);
    EXPECT_EQ((*rows)[0][0].asInt(), 1);
}

// The work commits when it succeeded; a failure anywhere in it, also in nested work or in a
// statement aborted by a trigger, rolls all of it back and comes back as the error.
TEST(DatabaseTest, TransactCommitsOnlyWorkThatSucceeded) {
    TempDir dir;
    auto db = Database::Open(dir.file("t.dat"), "", {.create = true});
    ASSERT_TRUE(db);
    ASSERT_TRUE(db->Exec("CREATE TABLE t (x INTEGER)"));
    // The trigger gives the test a statement that is valid and prepares well but fails while
    // running, whenever the value is 9.
    ASSERT_TRUE(
        db->Exec("CREATE TRIGGER no_nines BEFORE INSERT ON t WHEN NEW.x = 9 BEGIN "
                 "SELECT RAISE(ABORT, 'no nines'); END"));
    // TRY returns the error from the enclosing function, so a failed insert reaches Transact as
    // the Status of the work.
    auto insert = [](Database& d, int x) -> Status {
        TRY(d.Execute("INSERT INTO t VALUES (?)", {Value(x)}));
        return Ok();
    };
    // Reads through the same connection, so it would also show writes left behind in a transaction
    // that was still open.
    auto values = [&] {
        std::vector<std::int64_t> xs;
        auto rows = db->Query("SELECT x FROM t ORDER BY rowid");
        EXPECT_TRUE(rows);
        if (rows)
            for (const auto& r : *rows) xs.push_back(r[0].asInt());
        return xs;
    };

    EXPECT_TRUE(Transact(*db, [&](Database& d) -> Status {
        TRY(insert(d, 1));
        return insert(d, 2);
    }));
    const Status failed = Transact(*db, [&](Database& d) -> Status {
        TRY(insert(d, 3));
        // The nested work succeeds, yet its 4 is only as lasting as the outer transaction: when
        // the insert of 9 fails, 3 and 4 both go.
        TRY(Transact(d, [&](Database& inner) { return insert(inner, 4); }));
        return insert(d, 9);
    });
    EXPECT_FALSE(failed);
    // The trigger's own message must survive the rollback; an error read only after the rollback
    // could have been replaced by then.
    EXPECT_NE(failed.error().find("no nines"), std::string::npos) << failed.error();
    // An inner failure the outer work chooses to go on from takes only its own writes back.
    EXPECT_TRUE(Transact(*db, [&](Database& d) -> Status {
        TRY(insert(d, 5));
        // The inner failure is examined here instead of being passed on with TRY, so the outer
        // work returns Ok and commits 5, while 6 is undone with the inner work.
        EXPECT_FALSE(Transact(d, [&](Database& inner) -> Status {
            TRY(insert(inner, 6));
            return insert(inner, 9);
        }));
        return Ok();
    }));
    EXPECT_EQ(values(), (std::vector<std::int64_t>{1, 2, 5}));
    // Nothing stays open: a plain statement afterwards commits on its own.
    EXPECT_TRUE(insert(*db, 7));
    EXPECT_EQ(values(), (std::vector<std::int64_t>{1, 2, 5, 7}));
}

// The statements of Execute, Query and QueryValue are kept prepared between calls.
TEST(DatabaseTest, KeptStatementsStartEveryCallAfresh) {
    TempDir dir;
    auto db = Database::Open(dir.file("k.dat"), "k", {.create = true});
    ASSERT_TRUE(db);
    ASSERT_TRUE(db->Exec("CREATE TABLE t (a, b)"));
    // The same text is used for each insert so that the calls share one kept statement; a
    // different text would be a different statement and would test nothing about reuse.
    const std::string insert = "INSERT INTO t VALUES (?, ?)";
    ASSERT_TRUE(db->Execute(insert, {1, "一"}));
    // Two placeholders but one value: SQLite reads an unbound parameter as NULL. Were the old
    // bindings not cleared, the second column would hold the text of the previous call.
    ASSERT_TRUE(db->Execute(insert, {2}));  // no value of the last call is left bound
    auto rows = db->Query("SELECT a, b FROM t ORDER BY a");
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->size(), 2u);
    EXPECT_TRUE((*rows)[1][1].isNull());

    // A read that stopped at its first row holds nothing: the table can go at once.
    EXPECT_EQ(db->QueryValue("SELECT a FROM t ORDER BY a").value()->asInt(), 1);
    // The table has two rows and QueryValue read one. SQLite refuses to drop a table while a
    // statement is still reading it, so this succeeds only if the kept statement was reset.
    ASSERT_TRUE(db->Exec("DROP TABLE t"));
    // The same text worked a moment ago; kept or not, it must now report the missing table.
    EXPECT_FALSE(db->Query("SELECT a, b FROM t"));
    ASSERT_TRUE(db->Exec("CREATE TABLE t (a, b, c)"));
    // The table was made anew with three columns, so the kept two-value insert no longer fits and
    // must fail when it is prepared again.
    EXPECT_FALSE(db->Execute(insert, {3, 4}));  // three columns now
    ASSERT_TRUE(db->Execute("INSERT INTO t VALUES (?, ?, ?)", {3, 4, 5}));
    rows = db->Query("SELECT * FROM t");
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->size(), 1u);
    EXPECT_EQ((*rows)[0].size(), 3u);  // the kept statement follows the new table

    // More distinct texts than are kept: every one still answers.
    for (int i = 0; i < 300; ++i)
        ASSERT_EQ(db->QueryValue("SELECT " + std::to_string(i)).value()->asInt(), i);
    // Reads from the real table after the 300 other texts have gone through, to show that the
    // turnover left the connection itself usable.
    EXPECT_EQ(db->QueryValue("SELECT c FROM t").value()->asInt(), 5);
}

// Closing finalizes the kept statements: the file is no longer held open.
TEST(DatabaseTest, ClosingReleasesTheFile) {
    TempDir dir;
    const std::string path = dir.file("c.dat");
    // Counts this process's open descriptors that point at the database, using Linux's /proc. The
    // target must equal the path exactly, so side files such as a journal are not counted. A link
    // that cannot be read yields an empty path and is passed over instead of throwing.
    const auto holders = [&] {
        int n = 0;
        for (const auto& fd : std::filesystem::directory_iterator("/proc/self/fd")) {
            std::error_code ec;
            if (std::filesystem::read_symlink(fd.path(), ec) == path) ++n;
        }
        return n;
    };
    {
        auto db = Database::Open(path, "k", {.create = true});
        ASSERT_TRUE(db);
        ASSERT_TRUE(db->Exec("CREATE TABLE t (a)"));
        ASSERT_TRUE(db->Execute("INSERT INTO t VALUES (?)", {1}));
        EXPECT_EQ(db->QueryValue("SELECT a FROM t").value()->asInt(), 1);
        EXPECT_EQ(holders(), 1);
        // SQLite does not fully close a connection while it has unfinalized statements. Moving the
        // handle must therefore move the kept statements too, or the count after the block would
        // not reach 0.
        Database other = std::move(*db);  // the statements go with the handle
        EXPECT_EQ(other.QueryValue("SELECT a FROM t").value()->asInt(), 1);
    }
    EXPECT_EQ(holders(), 0);
}

TEST(DatabaseTest, QuickCheckPassesAnUndamagedFile) {
    TempDir dir;
    auto db = Database::Open(dir.file("q.dat"), "key", {.create = true});
    ASSERT_TRUE(db);
    ASSERT_TRUE(db->Exec("CREATE TABLE t (x TEXT)"));
    EXPECT_TRUE(db->QuickCheck()) << db->QuickCheck().error();
}

TEST(DatabaseTest, TableExistsIsExactAndHidesInternalTables) {
    TempDir dir;
    auto db = Database::Open(dir.file("e.dat"), "", {.create = true});
    ASSERT_TRUE(db);
    // AUTOINCREMENT is there for a reason: it makes SQLite create sqlite_sequence, so the check
    // below hides a table that really exists.
    ASSERT_TRUE(db->Exec(
        "CREATE TABLE txsetb (id int); CREATE TABLE t2 (a INTEGER PRIMARY KEY AUTOINCREMENT)"));
    EXPECT_TRUE(db->TableExists("txsetb"));
    // SQLite itself matches table names without regard to case; TableExists is stricter and wants
    // the exact spelling.
    EXPECT_FALSE(db->TableExists("TXSETB"));
    EXPECT_FALSE(db->TableExists("sqlite_master"));
    EXPECT_FALSE(db->TableExists("sqlite_sequence"));
    EXPECT_FALSE(db->Execute("SELECT * FROM nowhere"));
}

}  // namespace
// A stamp stays equal over reads and moves with any change: one through this connection (even
// uncommitted, or of the schema), one committed by another connection, and another connection.
TEST(DatabaseTest, TheContentStampMovesWithEveryChangeAndNoRead) {
    TempDir dir;
    const std::string path = dir.file("s.dat");
    auto db = Database::Open(path, "k", {.create = true});
    ASSERT_TRUE(db);
    ASSERT_TRUE(db->Exec("CREATE TABLE t (a INTEGER)"));
    auto other = Database::Open(path, "k");
    ASSERT_TRUE(other);
    // Captures db by reference, so after db is assigned another connection at the end, the same
    // call reads the stamp of the new one.
    const auto stamp = [&] { return db->Stamp().value(); };

    const ContentStamp before = stamp();
    ASSERT_TRUE(db->Query("SELECT * FROM t"));
    EXPECT_TRUE(stamp() == before) << "a read changes nothing";

    ContentStamp last = stamp();
    {
        Transaction tx(*db);
        ASSERT_TRUE(db->Execute("INSERT INTO t VALUES (1)"));
        EXPECT_FALSE(stamp() == last) << "an uncommitted change of this connection";
        // Taken again after the insert, so the next check compares the rolled-back state with the
        // uncommitted one and not with the state before the transaction.
        last = stamp();
    }
    EXPECT_FALSE(stamp() == last) << "rolled back: the change is gone";
    // Undoes a write by plain SQL, without the Transaction class, so the stamp has to notice a
    // rollback it was not told about.
    for (const char* undo : {"ROLLBACK", "ROLLBACK TO s"}) {
        ASSERT_TRUE(db->Exec(std::string(undo) == "ROLLBACK" ? "BEGIN" : "SAVEPOINT s"));
        ASSERT_TRUE(db->Execute("INSERT INTO t VALUES (1)"));
        last = stamp();
        ASSERT_TRUE(db->Exec(undo));
        EXPECT_FALSE(stamp() == last) << undo;
        // ROLLBACK TO undoes the writes but leaves the savepoint open. Without RELEASE the
        // transaction would go on, and the other connection's insert below could be blocked.
        if (std::string(undo) != "ROLLBACK") ASSERT_TRUE(db->Exec("RELEASE s"));
    }

    last = stamp();
    // The write goes through other, while the stamp is read from db, which ran no statement of its
    // own in between.
    ASSERT_TRUE(other->Execute("INSERT INTO t VALUES (2)"));
    EXPECT_FALSE(stamp() == last) << "a commit of another connection";

    last = stamp();
    ASSERT_TRUE(db->Exec("CREATE INDEX t_a ON t(a)"));
    EXPECT_FALSE(stamp() == last) << "a schema change of this connection";

    last = stamp();
    *db = std::move(other).value();
    EXPECT_FALSE(stamp() == last) << "another connection to the same file";
    // Two default stamps hold the same contents and still compare unequal, so a caller that starts
    // with an empty stamp treats its first comparison as a change.
    EXPECT_FALSE(ContentStamp{} == ContentStamp{}) << "no stamp matches";
}

}  // namespace tavlen::platform::db
