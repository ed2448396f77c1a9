/*
 * Routes a text either to the pending status message or to one of the port's boxes by box code,
 * and fills MyMsg from the numbered table for a few fixed codes.
 */
#include "common/Messages.h"

#include "common/MessageTable.h"
#include "common/TextUtils.h"

namespace ligora {

void Messages::setMyMsg(std::string_view text) { myMsg_ = Cut(text, kMyMsgMax); }

Answer Messages::ShowMessageText(int32_t code, std::string_view rawText) {
  std::string text = Cut(rawText, kMyMsgMax);
  if (LooksLikeOem(text, /*allTwelve=*/false)) text = OemToAnsiIfNeeded(text);
  // Integer division picks the box: 201 gives 2 and an info box, and 150 gives a question; a code
  // of 0..99 only stores the text and answers Ok.
  switch (code / 100) {
    case 0:
      setMyMsg(text);
      return Answer::Ok;
    case 1:
      return port_->showBox(BoxKind::Question, "??", text);
    case 3:
      return port_->showBox(BoxKind::Error, "error", text);
    default:
      return port_->showBox(BoxKind::Info, "info", text);
  }
}

bool Messages::ShowMessageNo(int32_t code) {
  switch (code % 100) {
    case 0:
    case 34: myMsg_.clear(); break;
    case 7: setMyMsg(GetMessageText(324)); break;
    case 31: setMyMsg(GetMessageText(325)); break;
    case 33: setMyMsg(GetMessageText(326)); break;
    case 36: setMyMsg(GetMessageText(329)); break;
    case 39: setMyMsg(GetMessageText(330)); break;
    default: break;
  }
  // ShowMessageNo passes its own copy because code / 100 == 0 rewrites myMsg_.
  std::string text = myMsg_;
  Answer a = ShowMessageText(code, text);
  return a == Answer::Ok || a == Answer::Yes || a == Answer::Retry || a == Answer::Ignore;
}

Answer Messages::ShowNumbered(int32_t code, int32_t messageNumber) {
  return ShowMessageText(code, GetMessageText(messageNumber));
}

}  // namespace ligora
