#pragma once
// The constants of one build of the program, read once at start from <program folder>/edition.ini.
#include <string>

#include "platform/result.h"

namespace tavlen::common {

struct EditionProfile {
    std::string ExamCategory;        // exam category name; sent to the server as ksmc
    std::string BankCipherKey;       // = ExamCategory; key of the stored bank texts
    std::string ExamFullName;        // = ExamCategory + "考试"
    std::string ExamShortName;       // short form of the category, used by the question feedback
    std::string VersionText;         // "V2.91"
    std::string CaptionPrefix;       // "Tavlen系统" + VersionText
    std::string CaptionSuffix;       // "(2012年" + ExamFullName + ")"
    std::string MainServerUrl;       // base URL of the main server, no trailing "/"
    std::string BackupServerUrl;     // base URL of the backup server, ending in "/"
    std::string ProbeAccountName;    // account name of the login probe
    std::string ReachabilityAnswer;  // the reply of a reachable server to the reachability script
    std::string ProbeAnswer;         // field 1 of a passing login probe reply
    // The request check value of the question scripts: "a,b,c" (three whole numbers, c > 0)
    // stands for (id * a + b) mod c of the numeric question id; see request_check_rule.h.
    std::string RequestCheckRule;
    std::string BankTableName;         // "tkb7": the server's question table
    std::string PredictedTableName;    // "ytb": the server's predicted-paper table
    std::string WorkDatabasePassword;  // key of dll/win32xxb.dat
    std::string BankDatabasePassword;  // key of dll/win32tk.dat and dll/win32xx.dat
    std::string WorkServerPassword;    // password sent to the work-copy gateway
    int CodecShift = 0;                // character shift of the text codec (1..4)
    int CipherExpansionEntry = 0;      // the expansion-table entry that differs (1..48)
    int CipherExpansionBit = 0;        // the bit of the right half it selects (1..32)
    std::string InstallCode;           // identifies the installation to the server
    std::string UpdatePublicKey;       // key that signs update manifests; may be empty
};

// Reads <appPath>/edition.ini: UTF-8, section [edition], one "Key=Value" line per member
// (blanks around the value are dropped; lines starting with ";" or "#" are comments).
// Derived and fixed members are computed, not read. WorkServerPassword defaults to
// WorkDatabasePassword, UpdatePublicKey to "". A missing file, a missing or empty required key or
// a value out of range is an error naming the file and the key.
Result<EditionProfile> InitEditionConstants(const std::string& appPath);

}  // namespace tavlen::common
