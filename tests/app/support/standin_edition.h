#pragma once
// A test program folder whose edition names the stand-in server.
#include <fstream>
#include <regex>
#include <sstream>

#include "support/program_folder.h"
#include "support/standin.h"

namespace tavlen::testing {

// The stand-in's options reading the folder's edition settings.
inline StandinServer::Options StandinFor(const ProgramFolder& folder) {
    StandinServer::Options o = StandinServer::DefaultOptions();
    o.editionFile = folder.path("edition.ini");
    return o;
}

// Points the folder's edition at the stand-in.
inline void PointAt(const ProgramFolder& folder, const StandinServer& server) {
    std::ifstream in(folder.path("edition.ini"));
    std::stringstream text;
    text << in.rdbuf();
    std::string s = std::regex_replace(text.str(), std::regex("MainServerUrl=.*"),
                                       "MainServerUrl=" + server.baseUrl());
    s = std::regex_replace(s, std::regex("BackupServerUrl=.*"),
                           "BackupServerUrl=" + server.scriptBaseUrl());
    std::ofstream(folder.path("edition.ini"), std::ios::trunc) << s;
}

}  // namespace tavlen::testing
