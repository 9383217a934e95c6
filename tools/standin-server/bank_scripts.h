#pragma once
// The scripts of the server's question bank: version stamps and contents of questions,
// sub-questions and predicted-paper questions, the predicted chapters, their counts and the
// predicted paper as XML. Each checks the exam category, the table name and (where sent) the
// request check value; anything else is answered "error".
#include "http_listener.h"
#include "script_request.h"

namespace tavlen::standin {

HttpReply QuestionStamp(ScriptContext& c, const HttpRequest& r);       // infoToWeb_zwb8rq.asp
HttpReply QuestionContent(ScriptContext& c, const HttpRequest& r);     // infoToWeb_zwb8c.asp
HttpReply SubQuestionStamp(ScriptContext& c, const HttpRequest& r);    // infoToWeb_zwb8ztrq.asp
HttpReply SubQuestionContent(ScriptContext& c, const HttpRequest& r);  // infoToWeb_zwb8zt.asp
HttpReply PredictedStamp(ScriptContext& c, const HttpRequest& r);      // ytUpdate2rq.asp
HttpReply PredictedContent(ScriptContext& c, const HttpRequest& r);    // ytUpdate2.asp
HttpReply PredictedChapters(ScriptContext& c, const HttpRequest& r);   // ytsjlist.asp
HttpReply PredictedCount(ScriptContext& c, const HttpRequest& r);      // yths.asp
HttpReply PredictedPaper(ScriptContext& c, const HttpRequest& r);      // ytxml.asp

// The text as the page script's escape() writes it: %XX below 256, %uXXXX above, except
// letters, digits and @*_+-./.
std::string ScriptEscape(std::string_view utf8);

}  // namespace tavlen::standin
