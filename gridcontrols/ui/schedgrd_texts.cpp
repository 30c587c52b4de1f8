/*
 * Looks texts up in two steps, first by font and then by string, with separate maps for TFontSpec
 * and QFont keys. A lookup creates what is missing and stamps both font and text with the current
 * paint number. EndPaint erases entries with another stamp and advances the number, so it must run
 * once after each paint, and references handed out should not be kept beyond it.
 */
#include "gridcontrols/ui/schedgrd_texts.h"

#include "gridcontrols/ui/schedgrd.h"

#include <QFontMetrics>
#include <QtMath>

#include <tuple>

namespace tessera {

namespace {

TShapedText shape(const QFont& font, const QString& text, int width) {
  TShapedText s{QStaticText(text), width, {}, -1};
  // Otherwise Qt would guess the format, and a text such as "<b>" could be read as markup.
  s.Text.setTextFormat(Qt::PlainText);
  // Lays the text out now, for an unscaled painter; the QFont overload of Text relies on this when
  // it reads the size.
  s.Text.prepare(QTransform(), font);
  return s;
}

template <class Map>
void dropUnused(Map& map, unsigned paint) {
  for (auto it = map.begin(); it != map.end();) {
    if (it->second.Used != paint)
      it = map.erase(it);
    else
      ++it;
  }
}

}  // namespace

bool TGridTextCache::SpecLess::operator()(const TFontSpec& a, const TFontSpec& b) const {
  // Every field compared here keeps fonts apart; two specs differing only in Bold get separate
  // entries.
  return std::tie(a.Name, a.Size, a.Bold, a.Italic, a.Underline, a.StrikeOut) <
         std::tie(b.Name, b.Size, b.Bold, b.Italic, b.Underline, b.StrikeOut);
}

TGridTextCache::Entry<std::string>& TGridTextCache::spec(const TFontSpec& f) const {
  auto it = specs_.find(f);
  if (it == specs_.end()) {
    Entry<std::string> e;
    e.Font = GridFont(f);
    e.Height = QFontMetrics(e.Font).height();
    it = specs_.emplace(f, std::move(e)).first;
  }
  it->second.Used = paint_;
  return it->second;
}

TGridTextCache::Entry<QString>& TGridTextCache::plain(const QFont& f) {
  auto it = plain_.find(f);
  if (it == plain_.end()) {
    Entry<QString> e;
    e.Font = f;
    e.Height = QFontMetrics(f).height();
    it = plain_.emplace(f, std::move(e)).first;
  }
  it->second.Used = paint_;
  return it->second;
}

const TShapedText& TGridTextCache::Text(const TFontSpec& f, const std::string& t) const {
  Entry<std::string>& e = spec(f);
  auto it = e.Texts.find(t);
  if (it == e.Texts.end()) {
    const QString q = QString::fromStdString(t);
    it = e.Texts.emplace(t, Slot{shape(e.Font, q, QFontMetrics(e.Font).horizontalAdvance(q))})
             .first;
  }
  it->second.Used = paint_;
  return it->second.Shaped;
}

const TShapedText& TGridTextCache::Text(const QFont& f, const QString& t) {
  Entry<QString>& e = plain(f);
  auto it = e.Texts.find(t);
  if (it == e.Texts.end()) {
    TShapedText s = shape(e.Font, t, 0);
    // The size can be fractional, so it is rounded up: 41.2 becomes 42.
    s.Width = qCeil(s.Text.size().width());
    it = e.Texts.emplace(t, Slot{std::move(s)}).first;
  }
  it->second.Used = paint_;
  return it->second.Shaped;
}

void TGridTextCache::EndPaint() {
  for (auto& [font, e] : specs_) dropUnused(e.Texts, paint_);
  for (auto& [font, e] : plain_) dropUnused(e.Texts, paint_);
  dropUnused(specs_, paint_);
  dropUnused(plain_, paint_);
  // A text stamped 7 survives the EndPaint of paint 7, but goes at that of paint 8 unless looked
  // up again.
  ++paint_;
}

int TGridTextCache::Count() const {
  int n = 0;
  // Counts texts per font: one string in two fonts counts twice, a font without texts not at all.
  for (const auto& [font, e] : specs_) n += static_cast<int>(e.Texts.size());
  for (const auto& [font, e] : plain_) n += static_cast<int>(e.Texts.size());
  return n;
}

}  // namespace tessera
