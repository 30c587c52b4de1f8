// The schedule grid's text layouts, kept from paint to paint: a text of a font is laid out and
// measured once while it stays on screen, and each paint draws the kept layout.
#pragma once

#include "gridcontrols/schedgrd_paint.h"

#include <QFont>
#include <QStaticText>
#include <QString>

#include <map>
#include <string>

namespace tessera {

struct TShapedText {
  QStaticText Text;
  int Width = 0;
  // The text cut to the last width it did not fit.
  mutable QString Elided;
  mutable int ElidedWidth = -1;
};

class TGridTextCache final : public TTextMeasurer {
 public:
  int TextHeight(const TFontSpec& f) const override { return spec(f).Height; }
  int TextWidth(const TFontSpec& f, const std::string& t) const override {
    return Text(f, t).Width;
  }
  const QFont& Font(const TFontSpec& f) const { return spec(f).Font; }
  const TShapedText& Text(const TFontSpec& f, const std::string& t) const;

  // Header and label texts, in the font they are drawn with.
  int Height(const QFont& f) { return plain(f).Height; }
  const TShapedText& Text(const QFont& f, const QString& t);

  // Ends a paint: what it did not draw or measure is dropped.
  void EndPaint();
  int Count() const;

 private:
  struct Slot {
    TShapedText Shaped;
    unsigned Used = 0;
  };
  template <class Key>
  struct Entry {
    QFont Font;
    int Height = 0;
    unsigned Used = 0;
    std::map<Key, Slot, std::less<>> Texts;
  };
  struct SpecLess {
    bool operator()(const TFontSpec& a, const TFontSpec& b) const;
  };
  Entry<std::string>& spec(const TFontSpec& f) const;
  Entry<QString>& plain(const QFont& f);

  mutable std::map<TFontSpec, Entry<std::string>, SpecLess> specs_;
  std::map<QFont, Entry<QString>> plain_;
  unsigned paint_ = 1;
};

}  // namespace tessera
