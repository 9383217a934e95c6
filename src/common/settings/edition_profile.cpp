/*
 * Reads edition.ini into a key map once, then builds an EditionProfile from that map. ReadEntries
 * does the line work, and EntryReader checks single entries and remembers why one failed.
 * InitEditionConstants runs the required keys first, because the optional and derived members are
 * computed from them. A failure returns an error before a profile is handed out, so callers do not
 * see a half-filled one.
 */
#include "common/settings/edition_profile.h"

#include <map>
#include <string_view>

#include "common/settings/ini_lines.h"
#include "common/settings/request_check_rule.h"
#include "common/util/file_text.h"
#include "common/util/numeric_value.h"
#include "common/util/text_chars.h"

namespace tavlen::common {
namespace {

constexpr std::string_view kSection = "edition";

// The entries of [edition]; the first occurrence of a key wins.
std::map<std::string, std::string, std::less<>> ReadEntries(std::string_view content) {
    std::map<std::string, std::string, std::less<>> entries;
    bool inSection = false;
    for (std::string_view line : inilines::SplitLines(content)) {
        const std::string_view trimmed = textchars::TrimBlanks(line);
        if (trimmed.empty() || trimmed.front() == ';' || trimmed.front() == '#') continue;
        if (trimmed.front() == '[') {
            // Another header switches reading off and a later [edition] header switches it on
            // again, so a section split in two is read as one.
            inSection = inilines::IsSectionHeader(trimmed, kSection);
            continue;
        }
        if (!inSection) continue;
        const auto name = inilines::EntryName(line);
        if (!name) continue;
        // emplace leaves an existing key alone, even an empty one: "Key=" followed by "Key=x"
        // keeps "", which Text then reports as missing.
        entries.emplace(std::string(*name),
                        std::string(textchars::TrimBlanks(inilines::EntryValue(line))));
    }
    return entries;
}

// Looks up entries and converts them. The checking methods return false on failure so that calls
// can be chained with &&; error() has meaning only after one of them has returned false.
class EntryReader {
  public:
    EntryReader(std::string file, std::map<std::string, std::string, std::less<>> entries)
        : file_(std::move(file)), entries_(std::move(entries)) {}

    // A required text: present and not empty.
    bool Text(std::string_view key, std::string& out) {
        auto it = entries_.find(key);
        if (it == entries_.end() || it->second.empty()) {
            return Fail("missing key " + std::string(key));
        }
        out = it->second;
        return true;
    }
    // An optional text; fallback when absent.
    void Optional(std::string_view key, std::string& out, const std::string& fallback) {
        auto it = entries_.find(key);
        // The fallback covers an absent key only. A line "WorkServerPassword=" is present, so it
        // gives an empty password and not the database one.
        out = it == entries_.end() ? fallback : it->second;
    }
    // A required whole number within [lo, hi].
    bool Number(std::string_view key, int lo, int hi, int& out) {
        std::string text;
        // Text has already recorded the missing-key error here, so this returns without replacing
        // it. The caller's out keeps its old value on either failure.
        if (!Text(key, text)) return false;
        const auto n = WholeNumberText(text, lo, hi);
        if (!n) {
            return Fail("key " + std::string(key) + " must be a whole number from " +
                        std::to_string(lo) + " to " + std::to_string(hi));
        }
        out = static_cast<int>(*n);
        return true;
    }
    bool Fail(const std::string& what) {
        error_ = file_ + ": " + what;
        return false;
    }
    const std::string& error() const { return error_; }

  private:
    std::string file_;
    std::map<std::string, std::string, std::less<>> entries_;
    std::string error_;
};

// Strips every slash at the end, so "host//" becomes "host" and a text of slashes alone becomes
// "".
std::string WithoutTrailingSlashes(std::string url) {
    while (!url.empty() && url.back() == '/') url.pop_back();
    return url;
}

}  // namespace

Result<EditionProfile> InitEditionConstants(const std::string& appPath) {
    const std::string file = appPath + "/edition.ini";
    auto content = common::ReadFileBytes(file);
    if (!content) return Error{"edition settings not found: " + file};
    std::string_view text = *content;
    // A UTF-8 byte order mark would stick to the first line. A "[edition]" header there would then
    // not start with "[", and its entries would be skipped.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);

    EntryReader r(file, ReadEntries(text));
    EditionProfile p;
    // The chain stops at the first failing key, so the error names that key and later ones are not
    // examined. The order of the calls decides which of several bad keys is reported first.
    const bool ok =
        r.Text("ExamCategory", p.ExamCategory) && r.Text("ExamShortName", p.ExamShortName) &&
        r.Text("MainServerUrl", p.MainServerUrl) && r.Text("BackupServerUrl", p.BackupServerUrl) &&
        r.Text("ProbeAccountName", p.ProbeAccountName) &&
        r.Text("ReachabilityAnswer", p.ReachabilityAnswer) &&
        r.Text("ProbeAnswer", p.ProbeAnswer) && r.Text("RequestCheckRule", p.RequestCheckRule) &&
        r.Text("WorkDatabasePassword", p.WorkDatabasePassword) &&
        r.Text("BankDatabasePassword", p.BankDatabasePassword) &&
        r.Number("CodecShift", 1, 4, p.CodecShift) &&
        r.Number("CipherExpansionEntry", 1, 48, p.CipherExpansionEntry) &&
        r.Number("CipherExpansionBit", 1, 32, p.CipherExpansionBit) &&
        r.Text("InstallCode", p.InstallCode);
    if (!ok) return Error{r.error()};
    // Parsed here only to reject a bad rule at start; the profile keeps the text, and the parsed
    // numbers are dropped.
    if (!RequestCheckRule::Parse(p.RequestCheckRule)) {
        return Error{file + ": key RequestCheckRule must read \"a,b,c\" (whole numbers, c > 0)"};
    }
    // Has to follow the required keys, since the fallback is the WorkDatabasePassword they have
    // just filled in.
    r.Optional("WorkServerPassword", p.WorkServerPassword, p.WorkDatabasePassword);
    r.Optional("UpdatePublicKey", p.UpdatePublicKey, "");

    p.MainServerUrl = WithoutTrailingSlashes(p.MainServerUrl);
    // Stripping before adding gives exactly one slash at the end, however many the setting had.
    p.BackupServerUrl = WithoutTrailingSlashes(p.BackupServerUrl) + "/";
    p.BankCipherKey = p.ExamCategory;
    // Order matters from here: CaptionPrefix uses VersionText, and CaptionSuffix uses this name.
    p.ExamFullName = p.ExamCategory + "考试";
    p.VersionText = "V2.91";
    p.CaptionPrefix = "Tavlen系统" + p.VersionText;
    p.CaptionSuffix = "(2012年" + p.ExamFullName + ")";
    p.BankTableName = "tkb7";
    p.PredictedTableName = "ytb";
    return p;
}

}  // namespace tavlen::common
