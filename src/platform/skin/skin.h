#pragma once
// The window skin. A skin file (skin/*.she) is a small text file of our own:
//
//   ; comment
//   [skin]
//   name=Blue
//   sheet=blue.qss        optional: a style sheet file beside the skin file (a bare name)
//   [colors]
//   tabcmd=#D6E4F5        named colours, "#RRGGBB"
//   [style]
//   QPushButton { ... }   the rest of the file: a style sheet appended after the sheet file's
//
// UTF-8; lines may end in CR LF. Attaching a skin hands its sheet to the target (the app sets
// it on the whole program) and keeps its colours for SkinH_GetColor.
#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "platform/result.h"

namespace tavlen::platform::skin {

struct SkinFile {
    std::string name;
    std::string styleSheet;
    std::map<std::string, std::int64_t> colours;  // name -> &HBBGGRR
};

// Reads and checks a skin file: an unknown section, a line outside any section, a colour that
// is not "#RRGGBB", or a sheet name with a path in it is an error naming the line.
Result<SkinFile> ReadSkinFile(const std::string& path);

// Where the attached sheet goes (the app: the application's style sheet).
class SkinTarget {
  public:
    virtual ~SkinTarget() = default;
    virtual void ApplyStyleSheet(const std::string& sheet) = 0;
};

class Skin {
  public:
    explicit Skin(SkinTarget& target) : target_(target) {}

    // Attaches the skin file; password: carried for the callers, skin files have none. A file
    // that cannot be read leaves the skin attached before and is an error.
    Status SkinH_AttachEx(const std::string& path, const std::string& password = "");
    // The colour of the attached skin named name, as &HBBGGRR; nullopt when it has none.
    std::optional<std::int64_t> SkinH_GetColor(const std::string& name) const;

    // The file attached last ("" before any).
    const std::string& attachedFile() const { return attachedFile_; }
    const SkinFile& attached() const { return skin_; }

  private:
    SkinTarget& target_;
    SkinFile skin_;
    std::string attachedFile_;
};

}  // namespace tavlen::platform::skin
