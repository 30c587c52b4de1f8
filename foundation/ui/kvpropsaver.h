// A form keeps its placement and its listed properties in the settings store: the entries use
// the property names of the windows' forms (Left, Width, WindowState, x.Checked, ItemIndex...),
// mapped to the Qt properties that mean the same.
#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QStringList>
#include <functional>
#include <string>
#include <vector>

#include "foundation/settings/kvproperty.h"
#include "foundation/settings/kvstorage.h"

class QSplitter;
class QWidget;

namespace tessera {

enum TkvPropSaverOption { poStoreFormPlacement = 1, poStoreDefValues = 2,
                          poEncryptFormPlacement = 4 };
enum TkvPropSaverLoad { wlManual, wlOnActivate, wlOnCreate, wlOnShow };
enum TkvPropSaverSave { wsManual, wsOnClose, wsOnDeactivate, wsOnDestroy, wsOnHide };

class TkvPropSaver : public QObject {
  Q_OBJECT
 public:
  // The form is the first window among the owner and its parents.
  explicit TkvPropSaver(QObject* owner);
  ~TkvPropSaver() override;

  bool Active = true;
  TkvStorage* Storage = nullptr;
  unsigned Options = poStoreFormPlacement | poStoreDefValues;
  std::string RootSection;
  QStringList Properties;

  TkvPropSaverLoad WhenLoad() const { return whenLoad_; }
  void SetWhenLoad(TkvPropSaverLoad value) { whenLoad_ = value; }
  TkvPropSaverSave WhenSave() const { return whenSave_; }
  void SetWhenSave(TkvPropSaverSave value) { whenSave_ = value; }

  std::function<void(TkvPropSaver*)> OnBeforeLoad, OnAfterLoad, OnBeforeSave, OnAfterSave;
  // Values of entries with the source U.
  std::function<void(TkvPropSaver*, const std::string& name, TkvVariant& value)>
      OnGetUserProperty, OnSetUserProperty;
  // Asked first for each published property (source P) with allow = true. Loading: value is
  // the key's; allow = false skips the entry. Saving: allow = false stores the value left
  // instead of reading the property.
  std::function<void(TkvPropSaver*, QObject* instance, const std::string& name,
                     TkvVariant& value, bool& allow)>
      OnGetProperty, OnSetProperty;

  void LoadProperties();
  void SaveProperties();

  QWidget* Form() const { return form_; }
  // The form's placement text; empty without a form.
  std::string PlacementText() const;
  // Applies a placement text (ignored unless it has ten fields), on the screens there are.
  void ApplyPlacement(const std::string& text);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void loadEntry(const TkvProperty& entry);
  void saveEntry(const TkvProperty& entry);
  // The object and the property name a path names; nullptr when none.
  QObject* resolve(const std::string& path, std::string& property) const;
  void automatic(void (TkvPropSaver::*operation)());
  // The normal place of a form or control: a maximised or minimised child window keeps the
  // one it had before.
  QRect normalRect(const QWidget* w) const;

  QPointer<QWidget> form_;
  QRect normal_;
  struct PaneSize {
    QPointer<QSplitter> Splitter;
    QPointer<QWidget> Pane;
    int Size = 0;
  };
  std::vector<PaneSize> panes_;  // waiting for their splitter to show
  TkvPropSaverLoad whenLoad_ = wlManual;
  TkvPropSaverSave whenSave_ = wsManual;
  bool loaded_ = false;
  bool closing_ = false;
  bool busy_ = false;
};

}  // namespace tessera
