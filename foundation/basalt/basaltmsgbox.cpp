/*
 * Copies a box's settings into a request for the user services and turns the button they report
 * into a result; both free functions preset a box and take the same path.
 */
#include "foundation/basalt/basaltmsgbox.h"

namespace tessera {

TBasaltMsgBoxResult TBasaltMsgBox::Execute() const {
  std::string text;
  // The break goes before each line but the first: "a" and "b" give "a\nb", and no lines give an
  // empty text.
  for (size_t i = 0; i < MsgText.size(); ++i) text += (i ? "\n" : "") + MsgText[i];
  return ExecuteText(text);
}

TBasaltMsgBoxResult TBasaltMsgBox::ExecuteText(const std::string& text) const {
  MessageBoxRequest box;
  box.caption = Caption;
  box.text = text;
  box.buttons = Buttons;
  box.icon = Icon;
  box.defaultButton = DefaultButton;
  box.helpContext = HelpContext;
  box.options = HelpButton ? mboSupportHelp : 0;
  box.applicationOwner = ApplicationOwner;
  return ResultOfButton(Services().ShowMessageBox(box));
}

void ShowInfoMessage(const std::string& caption, const std::string& text) {
  TBasaltMsgBox box;
  box.Caption = caption;
  box.Icon = mbiInformation;
  box.ApplicationOwner = true;
  // Buttons is still mbbOK here, so the result holds no choice and is dropped.
  box.ExecuteText(text);
}

TBasaltMsgBoxResult AskQuestion(const std::string& caption, const std::string& text,
                                bool withCancel) {
  TBasaltMsgBox box;
  box.Caption = caption;
  box.Icon = mbiQuestion;
  box.Buttons = withCancel ? mbbYesNoCancel : mbbYesNo;
  box.ApplicationOwner = true;
  return box.ExecuteText(text);
}

}  // namespace tessera
