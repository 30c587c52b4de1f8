// Context help: HTML help pages beside the program, opened at the anchor of a help context,
// and a help mode in which a click on a control shows that control's help.
#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <functional>

class QWidget;

namespace tessera {

namespace ui {

// The help page; by default help/<program name>.html beside the program.
void setHelpFile(const QString& path);
QString helpFile();
// The page with the anchor "ctx<context>"; context 0 opens the page at its top.
QUrl helpUrl(int context);
// Opens the help at the context through the user services' document call; a missing page
// or no program to show it gives a message. Tests may install their own opener.
void showHelpContext(int context);
std::function<void(const QUrl&)> setHelpOpener(std::function<void(const QUrl&)> opener);

// A control's help context is its own or that of its nearest parent that has one.
void setHelpContext(QWidget* widget, int context);
int helpContextOf(const QWidget* widget);
// The context and F1 for a dialog, whose keys the main window's F1 does not see.
void setDialogHelp(QWidget* dialog, int context);
// The context F1 opens in a control: its own, else that of the window it lies in, else that
// of the window this one was opened from (a file dialog of a dialog shows the dialog's help).
int helpContextForF1(const QWidget* widget);

// The deepest visible, enabled control under a point of the window (window coordinates);
// nullptr when only the window itself lies there.
QWidget* findControlAt(QWidget* window, const QPoint& pos);

}  // namespace ui

// F1 in every window of the program while it lives: the help of the focused control (the
// window's, when none has the focus). A window that handles F1 itself keeps it.
class TF1Help : public QObject {
 public:
  TF1Help();
  ~TF1Help() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

// Help mode of a main window: while Active, the next left click on one of its controls shows
// that control's help; any click or key press ends the mode.
class TContextHelp : public QObject {
  Q_OBJECT
 public:
  explicit TContextHelp(QWidget* owner);
  ~TContextHelp() override;

  bool Active() const { return active_; }
  void SetActive(bool value);

  std::function<void()> OnActivate;
  std::function<void()> OnDeactivate;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* owner_;
  bool active_ = false;
};

}  // namespace tessera
