/*
 * Carries fonts between a format and a read-only text box, makes the small input controls the
 * editors use, and saves the formats with errors shown to the user. The box itself is the storage:
 * name and size are in its text, the style in its own font, the colour in its palette and a
 * property. FontToEdit and EditToFont must therefore change together. Saving goes through a
 * replaceable function.
 */
#include "planprint/ui/formatcontrols.h"

#include <QFontDialog>
#include <QHBoxLayout>
#include <QVariant>

#include "foundation/ui/colormap.h"
#include "foundation/ui/modal.h"
#include "planprint/druckformate_forms.h"

namespace tessera {

QString Q(const std::string& s) { return QString::fromStdString(s); }
std::string S(const QString& s) { return s.toStdString(); }

namespace {
// The colour number the box shows: a system colour is shown resolved, and must come back as
// the system colour, not as the RGB value it resolved to.
constexpr const char* kFormatColor = "formatColor";
}  // namespace

void FontToEdit(QLineEdit& edit, const TFormatFont& font) {
  edit.setText(Q(FontToText(font)));
  edit.setProperty(kFormatColor, QVariant::fromValue(font.Color));
  // Starting from the box's own font keeps its family and size, so just the style is previewed.
  QFont f = edit.font();
  f.setBold(font.Style & fsBold);
  f.setItalic(font.Style & fsItalic);
  f.setUnderline(font.Style & fsUnderline);
  f.setStrikeOut(font.Style & fsStrikeOut);
  edit.setFont(f);
  QPalette p = edit.palette();
  p.setColor(QPalette::Text, toQColor(font.Color));
  edit.setPalette(p);
}

void EditToFont(const QLineEdit& edit, TFormatFont& font) {
  std::string text = S(edit.text());
  // Text without a comma is not a name and size, so the font is left wholly unchanged, colour and
  // style included.
  if (text.find(',') == std::string::npos) return;
  TextToFont(text, font);
  QFont f = edit.font();
  font.Style = (f.bold() ? fsBold : 0) | (f.italic() ? fsItalic : 0) |
               (f.underline() ? fsUnderline : 0) | (f.strikeOut() ? fsStrikeOut : 0);
  const QColor shown = edit.palette().color(QPalette::Text);
  const QVariant stored = edit.property(kFormatColor);
  // If the stored colour still resolves to the shown one, the stored number is returned, which
  // keeps a system colour. If they differ, the shown colour is converted instead.
  font.Color = stored.isValid() && toQColor(stored.value<TColor>()) == shown
                   ? stored.value<TColor>()
                   : fromQColor(shown);
}

FontField::FontField(QWidget* parent) : QWidget(parent) {
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  edit_ = new QLineEdit(this);
  edit_->setReadOnly(true);
  edit_->setMinimumWidth(150);
  button_ = new TPlusButton(this);
  button_->setText("Schriftart ändern");
  row->addWidget(edit_, 1);
  row->addWidget(button_);
  connect(button_, &QPushButton::clicked, this, [this] { ChooseFont(); });
}

void FontField::SetFont(const TFormatFont& font) { FontToEdit(*edit_, font); }

void FontField::TakeFont(TFormatFont& font) const { EditToFont(*edit_, font); }

void FontField::ChooseFont() {
  TFormatFont font;
  // Loads the colour as well, which the font dialog does not change, so it reaches FontToEdit
  // again below.
  EditToFont(*edit_, font);
  QFont start(Q(font.Name), font.Size());
  start.setBold(font.Style & fsBold);
  start.setItalic(font.Style & fsItalic);
  QFontDialog dialog(start, this);
  if (ui::runModal(dialog) != QDialog::Accepted) return;
  QFont chosen = dialog.selectedFont();
  font.Name = S(chosen.family());
  // Qt gives a point size of -1 for a font set in pixels; the former size is kept then.
  font.SetSize(chosen.pointSize() > 0 ? chosen.pointSize() : font.Size());
  font.Style = (chosen.bold() ? fsBold : 0) | (chosen.italic() ? fsItalic : 0) |
               (chosen.underline() ? fsUnderline : 0) | (chosen.strikeOut() ? fsStrikeOut : 0);
  FontToEdit(*edit_, font);
}

QDoubleSpinBox* NewCmSpin(QWidget* parent, double max) {
  auto* spin = new QDoubleSpinBox(parent);
  // The spin box rounds to two decimals, so 1.256 becomes 1.26 when it is set.
  spin->setDecimals(2);
  spin->setRange(0, max);
  spin->setSingleStep(0.1);
  spin->setSuffix(" cm");
  return spin;
}

QSpinBox* NewSpin(QWidget* parent, int min, int max) {
  auto* spin = new QSpinBox(parent);
  spin->setRange(min, max);
  return spin;
}

// Callers store the index of the chosen entry, so the order of the items carries meaning.
QComboBox* NewCombo(QWidget* parent, const std::vector<std::string>& items) {
  auto* combo = new QComboBox(parent);
  for (const auto& i : items) combo->addItem(Q(i));
  return combo;
}

TPlusColorBtn* NewColorButton(QWidget* parent, TColor color) {
  auto* b = new TPlusColorBtn(parent);
  b->SetSelectedColor(color);
  b->setMinimumWidth(60);
  return b;
}

}  // namespace tessera

#include "foundation/core/userservices.h"
#include "planprint/druckformate.h"

namespace tessera {

namespace {
std::function<void()>& Saver() {
  static std::function<void()> save = [] { Druckformate().Save(); };
  return save;
}
}  // namespace

// The function has to be callable, because it is later called without a test for empty.
void SetDruckformateSaver(std::function<void()> save) { Saver() = std::move(save); }

// Returns normally after a failure of type Exception, so an editor calling it still goes on to
// close.
void SaveDruckformateShowingErrors() {
  try {
    Saver()();
  } catch (const Exception& e) {
    MessageBoxRequest box;
    ShowMessageText(box, e.what());
  }
}

void ShowEntryError(const std::exception& e) {
  MessageBoxRequest box;
  ShowMessageText(box, e.what());
}

}  // namespace tessera
