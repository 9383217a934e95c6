#pragma once
// The current paper box of the main window (Combo4) and what a change of it does.
#include <string>

#include "papers/papers_context.h"

namespace tavlen::papers {

// Combo4_Change: the paper's name (txtdqsq) from the key, then the open study period closed
// with its record.
void Combo4_Change(papers::PapersContext& ctx);

// Puts key into Combo4; a changed text runs Combo4_Change. Every change of the current paper
// goes through here, so the name shown always belongs to the key.
void SetCurrentPaper(papers::PapersContext& ctx, const std::string& key);

}  // namespace tavlen::papers
