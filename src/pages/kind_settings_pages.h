#pragma once
// The three small pages of the settings tab: the bank overview ("题库概况"), the questions per
// kind of a composed paper (txsetb) and the points per kind (INI dxtfz, duoxtfz, pdtfz), with
// the page commands that store the last two. Every text on the pages is escaped and every
// attribute quoted.
#include <string>
#include <vector>

#include "pages/host/classhtml.h"
#include "papers/papers_context.h"
#include "platform/browser/page_browser.h"

namespace tavlen::pages {

// The pages; a read that fails leaves its part of the page empty.
std::string TkgkdispPage(papers::PapersContext& ctx);
std::string TktxdispPage(papers::PapersContext& ctx);
std::string TktxfzdispPage(papers::PapersContext& ctx);

void Tkgkdisp(papers::PapersContext& ctx, platform::browser::PageBrowser& brwtkgk);
void Tktxdisp(papers::PapersContext& ctx, platform::browser::PageBrowser& Webtx);
void Tktxfzdisp(papers::PapersContext& ctx, platform::browser::PageBrowser& Webtxfz);

// "修改" of a kind: stores the absolute numeric value of sl<id> as its count (0..200), then
// rewrites the kinds page.
void txset(papers::PapersContext& ctx, platform::browser::PageBrowser& Webtx, int id);
// The check box of a kind: stores whether xz<id> is ticked, silently.
void txxztf(papers::PapersContext& ctx, platform::browser::PageBrowser& Webtx, int id);
// "修改" of the points: stores the three points, all or none; a value that is not a number is
// refused with a message and stores nothing.
void txfzset(papers::PapersContext& ctx, platform::browser::PageBrowser& Webtxfz, int id);

// Binds txset and txxztf to the command object of the kinds page, txfzset to that of the
// points page. ctx and the browsers must outlive the bindings.
void BindKindSettingCommands(Classhtml& kindsPage, platform::browser::PageBrowser& Webtx,
                             Classhtml& pointsPage, platform::browser::PageBrowser& Webtxfz,
                             papers::PapersContext& ctx);

}  // namespace tavlen::pages
