// standin-server: plays the maker's server on loopback for the tests and the demo.
//   standin-server --port N --db FILE [--seed DIR] [--bank DIR] [--edition FILE]
// Tests steer it through its control requests under /__standin/ (failures per script, clock).
// Prints "listening on <port>" when ready (port 0 picks a free port).
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include "common/settings/edition_profile.h"
#include "common/util/numeric_value.h"
#include "http_listener.h"
#include "scripts.h"
#include "standin_state.h"
#include "standin_store.h"

namespace {

using namespace tavlen;

struct Arguments {
    int port = 18080;
    std::string db;
    std::string seed;
    std::string bank;
    std::string edition;
};

int Usage(const std::string& why) {
    std::cerr
        << "standin-server: " << why << "\n"
        << "usage: standin-server --port N --db FILE [--seed DIR] [--bank DIR] [--edition FILE]\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    Arguments args;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        const char* v = nullptr;
        if (a == "--port" && (v = next())) {
            args.port = common::ClampedNumericValue<int>(v, 0, 65535);
        } else if (a == "--db" && (v = next())) {
            args.db = v;
        } else if (a == "--seed" && (v = next())) {
            args.seed = v;
        } else if (a == "--bank" && (v = next())) {
            args.bank = v;
        } else if (a == "--edition" && (v = next())) {
            args.edition = v;
        } else {
            return Usage("unknown or incomplete option " + a);
        }
    }
    if (args.db.empty()) return Usage("--db is required");
    if (args.edition.empty()) {
        args.edition = (std::filesystem::path(argv[0]).parent_path() / "edition.ini").string();
    }
    // The edition settings are read from a folder's edition.ini.
    const std::filesystem::path editionFile(args.edition);
    if (editionFile.filename() != "edition.ini") {
        return Usage("the edition file must be named edition.ini");
    }
    auto edition = common::InitEditionConstants(editionFile.parent_path().string());
    if (!edition) return Usage(edition.error());

    standin::StandinState state;
    auto store = standin::StandinStore::Open(args.db, args.seed, args.bank, *edition);
    if (!store) {
        std::cerr << "standin-server: " << store.error() << "\n";
        return 1;
    }

    standin::HttpListener listener;
    auto port = listener.Bind("127.0.0.1", args.port);
    if (!port) {
        std::cerr << "standin-server: " << port.error() << "\n";
        return 1;
    }
    standin::ScriptContext context{*store, state, *edition, args.seed};
    std::cout << "listening on " << *port << std::endl;
    listener.Run(
        [&context](const standin::HttpRequest& r) { return standin::HandleRequest(context, r); });
    return 0;
}
