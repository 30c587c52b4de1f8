/*
 * Moves a form's listed properties and its placement between the widgets and a key store. The
 * saver watches its form through an event filter, and show, activation, hide, close and deletion
 * events start a load or a save according to whenLoad_ and whenSave_. Each line of Properties is
 * parsed into an entry; its path leads to an object, and its last part is mapped to a geometry
 * value, the window state or a Qt property. Sizes for splitter panes that are not on screen yet
 * wait in panes_ until their splitter shows.
 */
#include "foundation/ui/kvpropsaver.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QSplitter>
#include <QVariant>
#include <QWidget>
#include <QWindowStateChangeEvent>

#include <charconv>

#include <fmt/printf.h>

#include "foundation/core/errors.h"
#include "foundation/core/text.h"
#include "foundation/ui/msgbox.h"

namespace tessera {

namespace {

std::vector<PlaceRect> screenAreas() {
  std::vector<PlaceRect> areas;
  for (QScreen* s : QGuiApplication::screens()) {
    const QRect r = s->availableGeometry();
    areas.push_back({r.x(), r.y(), r.width(), r.height()});
  }
  return areas;
}

// 0 is normal, 1 minimised, 2 maximised, the same numbers that setState takes. A window with both
// flags counts as minimised.
int stateOf(const QWidget* w) {
  if (w->windowState() & Qt::WindowMinimized) return 1;
  if (w->windowState() & Qt::WindowMaximized) return 2;
  return 0;
}

// Both flags are cleared before one is set; other state flags, such as full screen, stay as they
// are.
void setState(QWidget* w, int state) {
  Qt::WindowStates s = w->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized);
  if (state == 1) s |= Qt::WindowMinimized;
  if (state == 2) s |= Qt::WindowMaximized;
  w->setWindowState(s);
}

// The number must fill the whole text: "12" gives 12, while "12px", " 12", "+12", an empty text
// and a number beyond 32 bits throw EConvertError.
int32_t integerOf(const std::string& text) {
  int32_t v = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size())
    throw EConvertError(fmt::sprintf(msg::InvalidInteger, text));
  return v;
}

bool maxOrMin(const QWidget* w) {
  return w->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized);
}

// The splitter whose pane the widget is, when the size runs along the splitter.
QSplitter* paneSplitter(const QWidget* w, PropKind kind) {
  // A splitter lays out its panes itself, so a size along it has to go through setSizes; a plain
  // setGeometry would be undone by the next layout.
  auto* s = w->isWindow() ? nullptr : qobject_cast<QSplitter*>(w->parentWidget());
  if (!s) return nullptr;
  const bool along = s->orientation() == Qt::Horizontal ? kind == PropKind::GeometryWidth
                                                         : kind == PropKind::GeometryHeight;
  return along ? s : nullptr;
}

// The pane gets the size; the others share the rest as they shared it before.
void setPaneSize(QSplitter* s, QWidget* pane, int size) {
  QList<int> sizes = s->sizes();
  const int i = s->indexOf(pane);
  if (i < 0) return;
  int total = 0, others = 0;
  for (int k = 0; k < sizes.size(); ++k) {
    total += sizes[k];
    if (k != i) others += sizes[k];
  }
  // When the panes add up to zero, the splitter's own length stands in for the total, and the
  // others, having no proportions to keep, share the rest equally.
  if (total <= 0) total = s->orientation() == Qt::Horizontal ? s->width() : s->height();
  // Sizes 100, 200, 300 with the first pane set to 300: total 600, others 500, rest 300, so the
  // others become 200 * 300 / 500 = 120 and 300 * 300 / 500 = 180. A pane larger than the total
  // leaves the others 0. With a single pane the loop below skips it, so the division by
  // sizes.size() - 1 is not reached with zero.
  const int rest = std::max(total - size, 0);
  for (int k = 0; k < sizes.size(); ++k)
    if (k != i)
      sizes[k] = others > 0 ? int(int64_t(sizes[k]) * rest / others) : rest / int(sizes.size() - 1);
  sizes[i] = size;
  s->setSizes(sizes);
}

}  // namespace

// Lets a save made while the form is maximised or minimised store the place it returns to, not the
// one it has at the moment.
QRect TkvPropSaver::normalRect(const QWidget* w) const {
  if (!maxOrMin(w)) return w->geometry();
  if (w->isWindow()) return w->normalGeometry();
  // A child window (an MDI child) has no normal geometry of its own in Qt.
  return w == form_ && normal_.isValid() ? normal_ : w->geometry();
}

// Without a widget among the owner and its parents form_ stays null: no events are watched, and
// loading or saving happens only by a direct call.
TkvPropSaver::TkvPropSaver(QObject* owner) : QObject(owner) {
  for (QObject* o = owner; o; o = o->parent())
    if (auto* w = qobject_cast<QWidget*>(o)) {
      form_ = w->window();
      break;
    }
  if (form_) form_->installEventFilter(this);
}

TkvPropSaver::~TkvPropSaver() {
  // form_ is a QPointer and reads null once the form is gone, so a dead object is not touched
  // here.
  if (form_) form_->removeEventFilter(this);
}

// busy_ keeps one run from starting another: setting a geometry or state during a load sends
// events that come back through eventFilter. Direct calls of LoadProperties and SaveProperties
// pass neither check, and their exceptions reach the caller.
void TkvPropSaver::automatic(void (TkvPropSaver::*operation)()) {
  if (!Active || busy_) return;
  try {
    (this->*operation)();
  } catch (const std::exception& e) {
    // The form goes on opening or closing; the user learns why its settings were not kept.
    ShowErrorBox(QString::fromUtf8(e.what()));
  }
}

bool TkvPropSaver::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Show && watched != form_) {
    // Several panes of one splitter may be waiting; they are applied in the order in which they
    // were loaded. A pane deleted in the meantime is just dropped from the list.
    for (auto it = panes_.begin(); it != panes_.end();) {
      if (it->Splitter == watched) {
        if (it->Pane) setPaneSize(it->Splitter, it->Pane, it->Size);
        it = panes_.erase(it);
      } else {
        ++it;
      }
    }
    // One removal is enough even if several panes queued this splitter, since Qt keeps a filter
    // object only once per watched object.
    watched->removeEventFilter(this);
    return false;
  }
  if (watched != form_) return false;
  switch (event->type()) {
    case QEvent::WindowStateChange: {
      // Seen before the form itself changes its size: still the normal place. The changes an
      // MDI child makes of itself on the way come as overrides.
      const auto* change = static_cast<QWindowStateChangeEvent*>(event);
      // Going from normal to maximised notes the geometry; going on from maximised to minimised
      // does not, which keeps the earlier normal place.
      if (!change->isOverride() && !(change->oldState() & (Qt::WindowMaximized | Qt::WindowMinimized)))
        normal_ = form_->geometry();
      break;
    }
    case QEvent::Polish:
    case QEvent::Show:
      // wlOnCreate loads once, at the first Polish or Show. loaded_ is set before the load, so the
      // Show after the Polish does not repeat it, and it is set even if Active is false at that
      // moment. wlOnShow loads at each Show.
      if (!loaded_ && (whenLoad_ == wlOnCreate ||
                       (whenLoad_ == wlOnShow && event->type() == QEvent::Show))) {
        loaded_ = whenLoad_ == wlOnCreate;
        automatic(&TkvPropSaver::LoadProperties);
      } else if (whenLoad_ == wlOnShow && event->type() == QEvent::Show) {
        automatic(&TkvPropSaver::LoadProperties);
      }
      break;
    case QEvent::WindowActivate:
      if (whenLoad_ == wlOnActivate) automatic(&TkvPropSaver::LoadProperties);
      break;
    case QEvent::WindowDeactivate:
      if (whenSave_ == wsOnDeactivate) automatic(&TkvPropSaver::SaveProperties);
      break;
    case QEvent::Close:
      // The form may still refuse to close, so nothing is saved yet; Hide or DeferredDelete acts
      // on the flag.
      closing_ = true;
      break;
    case QEvent::Hide:
      // A close that the form refused leaves it visible: no Hide follows then.
      if (whenSave_ == wsOnHide || (closing_ && (whenSave_ == wsOnClose ||
                                                 whenSave_ == wsOnDestroy)))
        automatic(&TkvPropSaver::SaveProperties);
      closing_ = false;
      break;
    case QEvent::DeferredDelete:
      // A form that was never on screen (its main window hidden) gets no Hide when it closes:
      // an accepted close still left it hidden, and its deletion saves it then.
      if ((whenSave_ == wsOnDestroy && form_->isVisible()) ||
          (closing_ && form_->isHidden() && (whenSave_ == wsOnClose || whenSave_ == wsOnDestroy)))
        automatic(&TkvPropSaver::SaveProperties);
      closing_ = false;
      break;
    default:
      break;
  }
  return false;
}

// The order matters: OnBeforeLoad can still set Storage or Properties, and the placement comes
// after the entries, so it wins over a Left, Width or WindowState listed for the form itself.
// Without a Storage the two handlers still run.
void TkvPropSaver::LoadProperties() {
  busy_ = true;
  // Clears busy_ on leaving, also when a handler or a conversion throws; left set, it would block
  // every later automatic load and save.
  struct Clear {
    bool& flag;
    ~Clear() { flag = false; }
  } clear{busy_};
  if (OnBeforeLoad) OnBeforeLoad(this);
  if (Storage) {
    Storage->SetRootSection(RootSection);
    for (const QString& line : Properties) {
      const TkvProperty entry = TkvProperty::Parse(line.toStdString());
      if (entry.Enabled && entry.Loads()) loadEntry(entry);
    }
    if ((Options & poStoreFormPlacement) && Storage->FindKey("FormPlacement", false) >= 0)
      ApplyPlacement(Storage->Key().AsString());
  }
  if (OnAfterLoad) OnAfterLoad(this);
}

void TkvPropSaver::SaveProperties() {
  busy_ = true;
  struct Clear {
    bool& flag;
    ~Clear() { flag = false; }
  } clear{busy_};
  if (OnBeforeSave) OnBeforeSave(this);
  if (Storage) {
    Storage->SetRootSection(RootSection);
    for (const QString& line : Properties) {
      const TkvProperty entry = TkvProperty::Parse(line.toStdString());
      // Enabled is not asked here as it is in loading: a disabled entry that reaches saveEntry
      // gets no value there, and its stored key is deleted.
      if (entry.Saves()) saveEntry(entry);
    }
    if ((Options & poStoreFormPlacement) && form_)
      Storage->WriteString("FormPlacement", PlacementText());
  }
  if (OnAfterSave) OnAfterSave(this);
}

// "Panel1.Edit1.Text" looks for Panel1 below the form, then for Edit1 below Panel1, and returns
// Edit1 with property "Text". A path without a dot, such as "Left", means the form itself, or
// parent() when there is no form. findChild searches at any depth, so a path may leave out the
// levels between.
QObject* TkvPropSaver::resolve(const std::string& path, std::string& property) const {
  QObject* object = form_ ? static_cast<QObject*>(form_) : parent();
  size_t start = 0;
  for (;;) {
    const size_t dot = path.find('.', start);
    if (dot == std::string::npos) break;
    const QString name = QString::fromStdString(path.substr(start, dot - start));
    QObject* child = object->findChild<QObject*>(name);
    if (!child) return nullptr;
    object = child;
    start = dot + 1;
  }
  property = path.substr(start);
  return object;
}

namespace {

// The Qt property of the object that the alias names; empty when the object has none.
QByteArray qtProperty(const QObject* object, const PropertyAlias& alias, const std::string& name) {
  // Qt's own property names begin in lower case, so "Text" is tried as "text" first and then as
  // written. indexOfProperty knows declared properties only, not those added at run time with
  // setProperty.
  if (alias.Kind == PropKind::Generic) {
    QByteArray n = QByteArray::fromStdString(name);
    if (!n.isEmpty()) n[0] = QChar::toLower(static_cast<char16_t>(n[0]));
    for (const QByteArray& c : {n, QByteArray::fromStdString(name)})
      if (object->metaObject()->indexOfProperty(c.constData()) >= 0) return c;
    return {};
  }
  // The first of the alias's names that the object's class declares is taken, so their order
  // decides.
  for (const char* c : alias.QtNames)
    if (object->metaObject()->indexOfProperty(c) >= 0) return c;
  return {};
}

}  // namespace

void TkvPropSaver::loadEntry(const TkvProperty& entry) {
  TkvVariant value;
  std::string text;
  // The Key() calls below read the key found here, so no other search of the store may come
  // between. A stored key goes before the entry's Default; with neither, the property keeps its
  // present value.
  const bool stored = Storage->FindKey(entry.StoreKey(), false) >= 0;
  if (!stored && entry.Default.empty()) return;
  auto asString = [&] { return stored ? Storage->Key().AsString() : entry.Default; };
  // A Default that is not a whole number throws and so ends the whole load, not just this entry.
  auto asInteger = [&] { return stored ? Storage->Key().AsInteger() : integerOf(entry.Default); };
  if (entry.Source == 'U') {
    value = stored ? Storage->Key().AsVariant() : TkvVariant(entry.Default);
    if (OnSetUserProperty) OnSetUserProperty(this, entry.StoreKey(), value);
    return;
  }
  if (entry.Source != 'P') return;
  std::string name;
  QObject* object = resolve(entry.Path, name);
  if (!object) return;
  if (OnSetProperty) {
    // The handler decides through allow alone: a change it makes to offered is dropped, as the
    // code below reads the store or the Default again.
    TkvVariant offered = stored ? Storage->Key().AsVariant() : TkvVariant(entry.Default);
    bool allow = true;
    OnSetProperty(this, object, name, offered, allow);
    if (!allow) return;
  }
  const PropertyAlias alias = FindPropertyAlias(name);
  auto* widget = qobject_cast<QWidget*>(object);
  switch (alias.Kind) {
    case PropKind::GeometryLeft:
    case PropKind::GeometryTop:
    case PropKind::GeometryWidth:
    case PropKind::GeometryHeight: {
      if (!widget) return;
      const int v = asInteger();
      if (QSplitter* s = paneSplitter(widget, alias.Kind)) {
        // A splitter that is not on screen yet has no sizes to share: the pane gets its size
        // when the splitter first shows, laid out.
        if (s->isVisible()) {
          setPaneSize(s, widget, v);
        } else {
          panes_.push_back({s, widget, v});
          s->installEventFilter(this);
        }
        return;
      }
      // Left, Top, Width and Height are separate entries, so each changes one value of the normal
      // rectangle and keeps the other three. moveLeft and moveTop keep the size, where setLeft and
      // setTop would change it.
      QRect r = normalRect(widget);
      if (alias.Kind == PropKind::GeometryLeft) r.moveLeft(v);
      if (alias.Kind == PropKind::GeometryTop) r.moveTop(v);
      if (alias.Kind == PropKind::GeometryWidth) r.setWidth(v);
      if (alias.Kind == PropKind::GeometryHeight) r.setHeight(v);
      widget->setGeometry(r);
      return;
    }
    case PropKind::WindowState:
      if (widget)
        if (auto state = WindowStateOf(asString())) setState(widget, *state);
      return;
    default:
      break;
  }
  const QByteArray qt = qtProperty(object, alias, name);
  if (qt.isEmpty()) return;
  const QVariant current = object->property(qt.constData());
  // The type of the property's present value picks the conversion, since the entry itself names
  // none.
  switch (current.typeId()) {
    case QMetaType::Bool: {
      const std::string s = asString();
      object->setProperty(qt.constData(), tessera::text::sameAscii(s, "True") || s == "1");
      break;
    }
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
      object->setProperty(qt.constData(), asInteger());
      break;
    case QMetaType::Double:
      object->setProperty(qt.constData(),
                          stored ? Storage->Key().AsFloat() : std::stod(entry.Default));
      break;
    default:
      object->setProperty(qt.constData(), QString::fromStdString(asString()));
      break;
  }
}

// Looks for a value first and only then touches the store. value stays empty when the entry is
// disabled, the object or property is not found, or a U entry has no handler.
void TkvPropSaver::saveEntry(const TkvProperty& entry) {
  const std::string key = entry.StoreKey();
  std::optional<TkvVariant> value;
  if (entry.Enabled && entry.Source == 'U' && OnGetUserProperty) {
    TkvVariant v;
    OnGetUserProperty(this, key, v);
    value = v;
  } else if (entry.Enabled && entry.Source == 'P') {
    std::string name;
    QObject* object = resolve(entry.Path, name);
    bool allow = true;
    if (object && OnGetProperty) {
      TkvVariant given;
      OnGetProperty(this, object, name, given, allow);
      if (!allow) value = given;
    }
    if (object && allow) {
      const PropertyAlias alias = FindPropertyAlias(name);
      auto* widget = qobject_cast<QWidget*>(object);
      if (widget && alias.Kind >= PropKind::GeometryLeft && alias.Kind <= PropKind::GeometryHeight) {
        const QRect r = normalRect(widget);
        const int v[] = {r.x(), r.y(), r.width(), r.height()};
        // The range test and this index need the four geometry kinds in the order left, top,
        // width, height: for GeometryWidth the difference is 2, which picks r.width().
        value = TkvVariant(int32_t(v[int(alias.Kind) - int(PropKind::GeometryLeft)]));
      } else if (widget && alias.Kind == PropKind::WindowState) {
        value = TkvVariant(std::string(WindowStateName(stateOf(widget))));
      } else if (const QByteArray qt = qtProperty(object, alias, name); !qt.isEmpty()) {
        const QVariant v = object->property(qt.constData());
        switch (v.typeId()) {
          case QMetaType::Bool: value = TkvVariant(std::string(v.toBool() ? "True" : "False")); break;
          case QMetaType::Int:
          case QMetaType::UInt:
          case QMetaType::LongLong: value = TkvVariant(int32_t(v.toInt())); break;
          case QMetaType::Double: value = TkvVariant(v.toDouble()); break;
          default: value = TkvVariant(v.toString().toStdString()); break;
        }
      }
    }
  }
  // The store's own text of the value, so that 0.5 meets a default written "0,5".
  if (value && !(Options & poStoreDefValues) &&
      tessera::text::sameAscii(kvVariantText(*value), entry.Default))
    value.reset();
  // No value means no key: an older one is deleted, so that the next load falls back on the
  // Default. With poStoreDefValues off this also happens to a value equal to its Default.
  if (!value) {
    if (Storage->FindKey(key, false) >= 0) Storage->DeleteKey(key);
    return;
  }
  Storage->FindKey(key, true);
  Storage->Key().SetVariant(*value);
}

std::string TkvPropSaver::PlacementText() const {
  if (!form_) return {};
  WindowPlacement p;
  const int state = stateOf(form_);
  p.ShowCmd = state == 1 ? 2 : state == 2 ? 3 : 1;
  const QRect r = normalRect(form_);
  p.Left = r.x();
  p.Top = r.y();
  // Right and Bottom lie one past the last pixel: x 100 and width 400 give 500, where
  // QRect::right() would give 499. ApplyPlacement relies on this when it takes Right - Left as the
  // width.
  p.Right = r.x() + r.width();
  p.Bottom = r.y() + r.height();
  return p.Format();
}

void TkvPropSaver::ApplyPlacement(const std::string& text) {
  if (!form_) return;
  const auto p = WindowPlacement::Parse(text);
  if (!p) return;
  // An empty or reversed rectangle is skipped, but the state below is still applied. The geometry
  // has to come before the state, so that a maximised form has a normal place to return to.
  if (p->Left < p->Right && p->Top < p->Bottom) {
    const PlaceRect placed = PlaceOnScreens(
        {p->Left, p->Top, p->Right - p->Left, p->Bottom - p->Top}, screenAreas());
    form_->setGeometry(placed.Left, placed.Top, placed.Width, placed.Height);
  }
  const int cmd = p->ShowCmd;
  // 6 and 7 count as minimised too, beside the 2 that PlacementText writes; 3 is maximised and any
  // other number normal.
  setState(form_, (cmd == 2 || cmd == 6 || cmd == 7) ? 1 : cmd == 3 ? 2 : 0);
}

}  // namespace tessera
