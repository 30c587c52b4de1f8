// The controls every format editor shares: a font shown as name and size in a read-only box
// with its button "Schriftart ändern", centimetre spin boxes, alignment lists, colour buttons.
#pragma once

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QString>
#include <QWidget>

#include <functional>
#include <string>
#include <vector>

#include "foundation/ui/pluscontrols.h"
#include "planprint/druckfont.h"

class QFormLayout;
class QGroupBox;

namespace tessera {

// Shows the font in the box as name and size, previewed in its colour and style.
void FontToEdit(QLineEdit& edit, const TFormatFont& font);
// Name and size from the box, colour and style from the box's own font; no comma: nothing.
void EditToFont(const QLineEdit& edit, TFormatFont& font);

QString Q(const std::string& s);
std::string S(const QString& s);

// The box and its button; the chosen font reaches the format only through the dialog's OK.
class FontField : public QWidget {
  Q_OBJECT
 public:
  explicit FontField(QWidget* parent = nullptr);
  void SetFont(const TFormatFont& font);
  // The font of the box (the given one with the box's name, size, colour and style).
  void TakeFont(TFormatFont& font) const;
  QString Text() const { return edit_->text(); }
  void SetText(const QString& text) { edit_->setText(text); }
  QLineEdit* Edit() const { return edit_; }
  TPlusButton* Button() const { return button_; }

 private:
  void ChooseFont();
  QLineEdit* edit_;
  TPlusButton* button_;
};

QDoubleSpinBox* NewCmSpin(QWidget* parent, double max = 100.0);
QSpinBox* NewSpin(QWidget* parent, int min, int max);
QComboBox* NewCombo(QWidget* parent, const std::vector<std::string>& items);
TPlusColorBtn* NewColorButton(QWidget* parent, TColor color);

}  // namespace tessera

namespace tessera {

// Saves the program's print formats after an editor's OK; a failure is shown to the user and
// the change stays in memory. Tests replace the saving.
void SaveDruckformateShowingErrors();
void SetDruckformateSaver(std::function<void()> save);

// A font or size entry that cannot be taken: the message, and the dialog stays open.
void ShowEntryError(const std::exception& e);

}  // namespace tessera
