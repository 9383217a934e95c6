/*
 * Moves the test options between the `system` table and memory. Saving writes the controls in one
 * transaction and then loads the row again, so settings reflects what the table holds and not what
 * the controls asked for.
 */
#include "common/settings/system_settings.h"

#include "common/util/numeric_value.h"

namespace tavlen::common {

Status LoadSystemSettings(platform::db::Database& work, SystemSettings& settings) {
    auto rows = work.Query(
        "SELECT login, zdtt, ttsj, zdda, sdda, qpcs, cssj, zkz, kskm FROM system "
        "ORDER BY rowid DESC LIMIT 1");
    if (!rows) return Error{rows.error()};
    // An empty table is a success, not an error.
    if (rows->empty()) return {};
    const platform::db::Row& r = rows->front();
    settings.login = r["login"];
    settings.zdtt = r["zdtt"];
    settings.ttsj = r["ttsj"];
    settings.zdda = r["zdda"];
    settings.sdda = r["sdda"];
    settings.qpcs = r["qpcs"];
    settings.cssj = r["cssj"];
    settings.zkz = r["zkz"];
    settings.kskm = r["kskm"].asText();
    return {};
}

Status SaveSystemSettings(platform::db::Database& work, const SystemControls& controls,
                          SystemSettings& settings) {
    // Both statements below bind this one list by position, so their column order must stay login,
    // zdda, sdda, cssj, zkz.
    const platform::db::Params values = {controls.login, controls.zdda, controls.sdda,
                                         NumericValue(controls.cssjText), controls.zkz};
    TRY(platform::db::Transact(work, [&](platform::db::Database& d) -> Status {
        auto updated =
            d.Execute("UPDATE system SET login = ?, zdda = ?, sdda = ?, cssj = ?, zkz = ?", values);
        TRY(updated);
        // The UPDATE has no WHERE, so a count of zero means that the table has no row yet. The
        // INSERT names only the saved columns and leaves the others to the table's defaults.
        if (*updated == 0) {
            TRY(d.Execute(
                "INSERT INTO system (login, zdda, sdda, cssj, zkz) VALUES (?, ?, ?, ?, ?)",
                values));
        }
        return Ok();
    }));
    return LoadSystemSettings(work, settings);
}

}  // namespace tavlen::common
