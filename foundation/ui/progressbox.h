// The progress window of long jobs: two status lines, a bar, an optional glyph animation, an
// abort button and a message list that the user can save as a text file. While it is open the
// main window takes no input and every update pumps the events, so the button works although
// the job never yields otherwise.
#pragma once

#include <QDialog>
#include <QImage>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <memory>

#include "foundation/core/colors.h"
#include "foundation/core/errors.h"

class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class QWidget;

namespace tessera {

class TPlusAnimation;
class TProgressBox;
namespace ui { class JobStep; }

enum TFontStyle { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
using TFontStyles = int;

struct TProgressAnimation {
  bool Active = true;
  QImage Glyph;
  int GlyphCount = 1;
  unsigned Interval = 100;
  bool Stretch = false;
  tessera::TColor TransparentColor = tessera::clFuchsia;
};

class TProgressDlg : public QDialog {
  Q_OBJECT
 public:
  explicit TProgressDlg(QWidget* parent = nullptr);

  TPlusAnimation* Animation;
  QLabel* StatusText1;
  QLabel* StatusText2;
  QProgressBar* ProgressBar;
  QPushButton* OKCancelBtn;
  QPushButton* btnExport;
  QWidget* MessagePanel;
  QLabel* MessageTitle;
  QListWidget* MessageListBox;
  QString ExportFilter;

  QStringList messageLines() const;
  // Asks for a file and saves the message list there; an error is shown to the user.
  void btnExportClick();

  // Closing the window or pressing Escape means the button.
  std::function<void()> onButton;

 protected:
  void reject() override;
};

class TProgressBox : public QObject {
  Q_OBJECT
 public:
  explicit TProgressBox(QObject* owner = nullptr);
  ~TProgressBox() override;

  QString AbortCaption = QString::fromUtf8(msg::ProgressAbortCaption);
  TProgressAnimation Animation;
  QString ExportFilter = QString::fromUtf8(msg::ProgressExportFilter);
  bool ImmediateAbort = true;
  QString MessageListTitle = QString::fromUtf8(msg::ProgressMessageListTitle);
  QString OKCaption = QStringLiteral("OK");
  bool Smooth = false;
  QString StatusText1Abort, StatusText1Ready, StatusText2Abort, StatusText2Ready;
  TFontStyles StatusText1Style = 0, StatusText2Style = 0;
  int Step = 1;
  // Asked when the user presses the abort button; clearing the flag takes the abort back.
  std::function<void(TProgressBox*, bool& abort)> OnUserAbort;

  QString Caption() const { return caption_; }
  void SetCaption(const QString& text);
  int Min() const { return min_; }
  void SetMin(int value);
  int Max() const { return max_; }
  void SetMax(int value);
  QString StatusText1() const { return status1_; }
  void SetStatusText1(const QString& text);
  QString StatusText2() const { return status2_; }
  void SetStatusText2(const QString& text);
  bool MessageListVisible() const { return listVisible_; }
  void SetMessageListVisible(bool value);

  bool Aborted = false;
  bool Finished = false;
  TProgressDlg* Dialog() const { return dlg_; }

  void Show();
  void Close();
  void Finish();
  void WaitForClose();
  void AbortClick();
  void StepIt();
  void SetPosition(int value);
  // The bar's position; Min while no window is open.
  int Position() const;
  // Both status lines and the bar at once, then one pump: for callers that show a job's
  // state only now and then (see QtUserServices).
  void ShowState(const QString& text1, const QString& text2, int position);
  // Lines added before Show are kept and appear when the window opens.
  void AddMessage(const QString& line);
  void ShowMessageList();
  void HideMessageList();

 private:
  void refresh(const std::function<void()>& change);
  static void applyStyle(QLabel* label, TFontStyles style);

  QPointer<TProgressDlg> dlg_;
  std::unique_ptr<tessera::ui::JobStep> busy_;
  QStringList pending_;
  QString caption_ = QString::fromUtf8(msg::ProgressCaption);
  QString status1_, status2_;
  int min_ = 0;
  int max_ = 100;
  bool listVisible_ = false;
  bool waiting_ = false;
  int handlerDepth_ = 0;
};

}  // namespace tessera
