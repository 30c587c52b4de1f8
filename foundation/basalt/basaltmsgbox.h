// The base library's message box: its settings, shown through the user services.
#pragma once

#include <string>
#include <vector>

#include "foundation/core/userservices.h"

namespace tessera {

class TBasaltMsgBox {
 public:
  TMessageBoxBtns Buttons = mbbOK;
  std::string Caption = DefaultMessageCaption;
  int DefaultButton = 1;
  bool HelpButton = false;
  int HelpContext = 0;
  TMessageBoxIcon Icon = mbiError;
  std::vector<std::string> MsgText;
  bool ApplicationOwner = false;  // owned by the application rather than a window

  TBasaltMsgBoxResult Execute() const;
  TBasaltMsgBoxResult ExecuteText(const std::string& text) const;
};

void ShowInfoMessage(const std::string& caption, const std::string& text);
TBasaltMsgBoxResult AskQuestion(const std::string& caption, const std::string& text,
                                bool withCancel);

}  // namespace tessera
