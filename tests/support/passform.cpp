// The fit check: a window is laid out at the size it has, at 1024 x 768 and at the least size
// it can be given, and every text wider or higher than the control showing it is noted, and
// every field too low for its text.
#include "support/passform.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTextDocument>
#include <QToolButton>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "foundation/ui/pluscontrols.h"
#include "foundation/ui/translations.h"

namespace tessera::test {

namespace {

// Controls whose texts may run beyond them, with the reason.
struct Ausnahme {
  const char* shot;  // the shot's name; a trailing '*' matches its beginning
  const char* was;   // the control as reported
};
const std::vector<Ausnahme> ausnahmen = {
    // The plan panel keeps a tab for every plan opened and scrolls through them.
    {"erstellung-*", "QTabBar"},
    // Eleven lists side by side need 1040 px; below, the bar scrolls.
    {"stammdaten-*", "QTabBar qt_tabwidget_tabbar"},
    // The views alone in a host of the pictures: in the program they fill the main window,
    // which is at least 800 x 600.
    {"kurse-*", "QTabBar qt_tabwidget_tabbar"},
    {"bloecke-*", "tessera::TPlusLabel lblListeInfo1"},
    {"bloecke-*", "tessera::TPlusLabel lblMatrixInfo"},
    // The schedule grid alone, a control: the windows that hold it give it its room.
    {"wochenraster", "QTabBar"},
};

bool ausgenommen(const QString& shot, const QString& was) {
  for (const Ausnahme& a : ausnahmen) {
    const QString s = QString::fromUtf8(a.shot);
    const bool trifft = s.endsWith('*') ? shot.startsWith(s.chopped(1)) : shot == s;
    if (trifft && was == QString::fromUtf8(a.was)) return true;
  }
  return false;
}

// The text as drawn: mnemonic ampersands are not.
QString gezeigt(const QString& text) {
  QString out;
  for (int i = 0; i < text.size(); ++i) {
    if (text[i] == '&' && i + 1 < text.size()) ++i;
    out += text[i];
  }
  return out;
}

int breite(const QFontMetrics& fm, const QString& text) {
  int w = 0;
  for (const QString& line : text.split('\n')) w = std::max(w, fm.horizontalAdvance(line));
  return w;
}

QString wer(const QWidget* w) {
  const QString name = w->objectName();
  return QString::fromLatin1(w->metaObject()->className()) +
         (name.isEmpty() ? QString() : " " + name);
}

// The height of a text's lines as drawn.
int hoehe(const QFontMetrics& fm, const QString& text) {
  return fm.height() + int(text.count('\n')) * fm.lineSpacing();
}

}  // namespace

// A field shorter than the least its style draws its text in cuts what is typed.
void Passform::hoeheDerEingabe(const QString& shot, QWidget* feld) {
  // A field inside a cell or a list is an editor that takes the row's height; the text field of
  // a spin or combo box lies inside that box's frame.
  for (QWidget* p = feld->parentWidget(); p; p = p->parentWidget())
    if (qobject_cast<QAbstractItemView*>(p) || qobject_cast<QAbstractSpinBox*>(p) ||
        qobject_cast<QComboBox*>(p))
      return;
  melde(shot, wer(feld) + " (Höhe)", feld->objectName().isEmpty() ? QStringLiteral("Eingabefeld") : feld->objectName(),
        feld->minimumSizeHint().height(), feld->height());
}

void Passform::Pruefe(const QString& name, QWidget* window, bool ereignisse) {
  const QSize vorher = window->size();
  const bool sichtbar = window->isVisible();
  window->show();
  // Layouts follow a resize at once; posted events may run what a window starts when shown.
  auto setzen = [ereignisse] {
    if (ereignisse)
      for (int i = 0; i < 5; ++i) QApplication::processEvents();
  };
  setzen();
  const QSize eigen = window->size();
  pruefe(name + "@" + QString("%1x%2").arg(window->width()).arg(window->height()), window);
  // A common screen, and the smallest size the window lets the user make it.
  std::vector<QSize> geprueft = {eigen};
  for (const QSize groesse : {QSize(1024, 768), QSize(1, 1)}) {
    window->resize(groesse);
    setzen();
    if (std::find(geprueft.begin(), geprueft.end(), window->size()) != geprueft.end()) continue;
    geprueft.push_back(window->size());
    pruefe(name + "@" + QString("%1x%2").arg(window->width()).arg(window->height()), window);
  }
  window->resize(vorher);
  if (!sichtbar) window->hide();
  ++fenster_;
}

void Passform::melde(const QString& shot, const QString& was, const QString& text, int noetig,
                      int da) {
  // Two blanks between words are a slip in the text, wherever it fits; a heading's name and
  // its short name in brackets ("Stein, Lukas  (STE)") and the validity's "bis  " keep theirs.
  static const QRegularExpression doppelt(QStringLiteral("\\S  \\S"));
  static const QRegularExpression gewollt(QStringLiteral("  \\([^()]*\\)$|bis  \\d"));
  QString pruef = text;
  pruef.remove(gewollt);
  if (!was.startsWith("tessera::TPlusLabel") && doppelt.match(pruef).hasMatch() &&
      !ausgenommen(shot.section('@', 0, 0), was)) {
    fehler_.push_back(QString("%1: %2 \"%3\" hat doppelte Leerzeichen").arg(shot, was, text).toStdString());
  }
  if (noetig <= da || ausgenommen(shot.section('@', 0, 0), was)) return;
  const QString line = QString("%1: %2 \"%3\" braucht %4 px, hat %5 px")
                           .arg(shot, was, QString(text).replace('\n', ' '))
                           .arg(noetig)
                           .arg(da);
  // A window checked in several states names each misfit once per size.
  if (std::find(fehler_.begin(), fehler_.end(), line.toStdString()) == fehler_.end())
    fehler_.push_back(line.toStdString());
}

void Passform::pruefe(const QString& shot, QWidget* window) {
  // The caption in a title bar beside its buttons.
  if (window->isWindow() && !(window->windowFlags() & Qt::FramelessWindowHint) &&
      !window->windowTitle().isEmpty()) {
    QFont f = QApplication::font();
    f.setBold(true);
    melde(shot, "Titel", window->windowTitle(),
          QFontMetrics(f).horizontalAdvance(window->windowTitle()), window->width() - 54);
  }
  QList<QWidget*> widgets = window->findChildren<QWidget*>();
  for (QWidget* w : widgets) {
    if (!w->isVisibleTo(window) || w->width() <= 0) continue;
    QStyle* style = w->style();
    const QFontMetrics fm = w->fontMetrics();
    if (auto* l = qobject_cast<QLabel*>(w)) {
      if (l->text().isEmpty() || l->textFormat() == Qt::MarkdownText) continue;
      // A label that shortens its text itself.
      if (auto* plus = qobject_cast<TPlusLabel*>(l); plus && plus->Ellipsis() != elNone) continue;
      if (l->wordWrap()) {
        // Wrapped text is cut at the label's foot.
        const int hoch = l->heightForWidth(l->width());
        if (hoch > l->height())
          melde(shot, wer(l) + " (Höhe)", l->text(), hoch, l->height());
        continue;
      }
      QString text = l->text();
      if (l->textFormat() == Qt::RichText ||
          (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(text))) {
        QTextDocument doc;
        doc.setHtml(text);
        text = doc.toPlainText();
      } else if (l->buddy()) {
        text = gezeigt(text);
      }
      int da = l->contentsRect().width() - 2 * l->margin();
      if (l->indent() > 0) da -= l->indent();
      if (l->indent() < 0 && l->frameWidth() > 0) da -= fm.horizontalAdvance('x') / 2;
      melde(shot, wer(l), text, breite(fm, text), da);
      melde(shot, wer(l) + " (Höhe)", text, hoehe(fm, text), l->contentsRect().height() - 2 * l->margin());
    } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
      if (b->text().isEmpty() || qobject_cast<QToolButton*>(b)) continue;
      QStyleOptionButton opt;
      opt.initFrom(b);
      opt.text = b->text();
      opt.icon = b->icon();
      opt.iconSize = b->iconSize();
      opt.rect = b->rect();
      QStyle::SubElement inhalt = QStyle::SE_PushButtonContents;
      if (qobject_cast<QCheckBox*>(b)) inhalt = QStyle::SE_CheckBoxContents;
      if (qobject_cast<QRadioButton*>(b)) inhalt = QStyle::SE_RadioButtonContents;
      if (auto* p = qobject_cast<QPushButton*>(b); p && p->isDefault())
        opt.features |= QStyleOptionButton::DefaultButton;
      // The room the style leaves for the label inside the frame or beside the indicator.
      const int da = style->subElementRect(inhalt, &opt, b).width();
      const int icon = b->icon().isNull() ? 0 : b->iconSize().width() + 4;
      const QString text = gezeigt(b->text());
      // A push button's text keeps clear of its frame, or it reads as cut off.
      const int luft = inhalt == QStyle::SE_PushButtonContents ? 2 * ui::ButtonTextRoom : 0;
      melde(shot, wer(b), text, breite(fm, text) + icon + luft, da);
      melde(shot, wer(b) + " (Höhe)", text, hoehe(fm, text), std::min(b->height(), style->subElementRect(inhalt, &opt, b).height()));
    } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
      if (g->title().isEmpty()) continue;
      const QString text = gezeigt(g->title());
      const int pruefkasten =
          g->isCheckable() ? style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, g) + 6 : 0;
      melde(shot, wer(g), text, breite(fm, text) + pruefkasten + 16, g->width());
    } else if (auto* c = qobject_cast<QComboBox*>(w)) {
      // The entries of a closed list show one at a time; only their spelling is checked.
      for (int i = 0; i < c->count(); ++i) melde(shot, wer(c), c->itemText(i), 0, 0);
      hoeheDerEingabe(shot, c);
    } else if (qobject_cast<QLineEdit*>(w) || qobject_cast<QAbstractSpinBox*>(w)) {
      hoeheDerEingabe(shot, w);
    } else if (auto* t = qobject_cast<QTabBar*>(w)) {
      // Tabs beyond the bar hide behind scroll arrows.
      const bool quer = t->shape() == QTabBar::RoundedWest || t->shape() == QTabBar::RoundedEast ||
                        t->shape() == QTabBar::TriangularWest ||
                        t->shape() == QTabBar::TriangularEast;
      int summe = 0;
      QString alle;
      for (int i = 0; i < t->count(); ++i) {
        summe += quer ? t->tabRect(i).height() : t->tabRect(i).width();
        alle += (i ? " | " : "") + t->tabText(i);
      }
      melde(shot, wer(t), gezeigt(alle), summe, quer ? t->height() : t->width());
    }
  }
}

}  // namespace tessera::test
