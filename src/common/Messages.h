#pragma once
// Numbered message boxes and the pending status message MyMsg.
#include <cstdint>
#include <string>

#include "common/UserPort.h"

namespace ligora {

constexpr size_t kMyMsgMax = 160;

class Messages {
 public:
  explicit Messages(UserPort& port) : port_(&port) {}

  UserPort& port() { return *port_; }

  // The pending message: any operation puts a text here; the main window shows it after the
  // command. Cut to 160 characters.
  const std::string& myMsg() const { return myMsg_; }
  void setMyMsg(std::string_view text);
  void clearMyMsg() { myMsg_.clear(); }

  // Box code: code div 100 selects the box (0 none: text to MyMsg; 1 yes/no; 2 info;
  // 3 abort/retry/ignore).
  Answer ShowMessageText(int32_t code, std::string_view text);
  // Shows MyMsg (or, for codes ending in 07, 31, 33, 36, 39, a fixed text) with the same code.
  // True for OK, Yes, Retry and Ignore.
  bool ShowMessageNo(int32_t code);
  // Convenience: the numbered text of the table shown with a box code.
  Answer ShowNumbered(int32_t code, int32_t messageNumber);

  void beep() { port_->beep(); }

 private:
  UserPort* port_;
  std::string myMsg_;
};

}  // namespace ligora
