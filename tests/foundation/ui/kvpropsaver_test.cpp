/*
 * Tests the saver that keeps a form's placement and chosen properties in a store. Values travel
 * from the controls through TkvPropSaver into a TkvStorage, and from there through TkvRegData into
 * a registry held in memory; loading goes the other way. Most tests stop at the storage and read
 * or write its keys directly, after setting the root section themselves. The later ones deal with
 * when a save happens: on close, for child windows, and for forms that were never shown.
 */
#include "foundation/ui/kvpropsaver.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QGuiApplication>
#include <QScreen>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSplitter>
#include <QMessageBox>
#include <QPointer>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include "foundation/settings/kvregdata.h"
#include "foundation/settings/registry.h"
#include "modal_hooks.h"

namespace tessera {

namespace {

using tessera::Registry;
using tessera::RegRoot;

const char* const kRoot = "Software\\ORVANE SOFTWARE\\Tessera 5 A";
// The saver's RootSection becomes a subkey below the root path.
const char* const kDialog = "Software\\ORVANE SOFTWARE\\Tessera 5 A\\Druckdialog";

// A dialog as the programs build them: named controls and a saver bound to the store.
struct Form {
  // Owns the controls and the saver as its children; the pointers below are only for access and
  // end with the dialog.
  QDialog dialog;
  QCheckBox* blocken;
  QComboBox* format;
  QLineEdit* pfad;
  TkvPropSaver* saver;

  explicit Form(TkvStorage& storage) {
    blocken = new QCheckBox("Blöcke", &dialog);
    blocken->setObjectName("cbtBlocken");
    format = new QComboBox(&dialog);
    format->setObjectName("cbFormat");
    format->addItems({"A4 hoch", "A4 quer", "A3 quer"});
    pfad = new QLineEdit(&dialog);
    pfad->setObjectName("edtPfad");
    auto* layout = new QVBoxLayout(&dialog);
    for (QWidget* w : std::initializer_list<QWidget*>{blocken, format, pfad}) layout->addWidget(w);
    saver = new TkvPropSaver(&dialog);
    saver->Storage = &storage;
    saver->RootSection = "Druckdialog";
    // Entries with a dot name a child by its object name and then the property; those without one
    // belong to the form itself. The further fields are the default and the key to store under, so
    // the form's Width is kept as "Weite".
    saver->Properties = {"cbtBlocken.Checked", "cbFormat.ItemIndex", "edtPfad.Text",
                         "Width,\"\",\"Weite\",", "WindowState,\"\",\"State\","};
  }
};

class PropSaverTest : public testing::Test {
 protected:
  PropSaverTest() : registry(Registry::InMemory()), data(registry.get()) {
    data.RootKey = rkCurrentUser;
    data.SetRootPath(kRoot);
    storage.SetStorageData(&data);
  }
  // The order matters: data is built from the registry and storage points to data, so each must be
  // made after, and destroyed before, the one it uses.
  std::unique_ptr<Registry> registry;
  TkvRegData data;
  TkvStorage storage;
};

TEST_F(PropSaverTest, PlacementAndPropertiesGoThroughTheRegistryAndBack) {
  {
    Form form(storage);
    form.dialog.setGeometry(120, 80, 420, 260);
    form.blocken->setChecked(true);
    form.format->setCurrentIndex(2);
    form.pfad->setText("/home/planung/Drucke");
    form.saver->SaveProperties();
    // SaveProperties only fills the storage; Save passes the values on to the registry that is
    // checked below.
    storage.Save();
  }
  EXPECT_EQ(registry->ReadString(RegRoot::CurrentUser, kDialog, "cbtBlocken.Checked"), "True");
  EXPECT_EQ(registry->ReadInteger(RegRoot::CurrentUser, kDialog, "cbFormat.ItemIndex"), 2);
  EXPECT_EQ(registry->ReadInteger(RegRoot::CurrentUser, kDialog, "Weite"), 420);
  EXPECT_EQ(registry->ReadString(RegRoot::CurrentUser, kDialog, "State"), "wsNormal");
  // The second field is the show command. The last four are left, top, right and bottom, not a
  // size: 120 + 420 = 540 and 80 + 260 = 340.
  EXPECT_EQ(registry->ReadString(RegRoot::CurrentUser, kDialog, "FormPlacement"),
            "0,1,-1,-1,-1,-1,120,80,540,340");

  // A second storage starts empty, so whatever the new form shows has come out of the registry.
  TkvStorage reread;
  reread.SetStorageData(&data);
  reread.Load();
  Form form(reread);
  form.saver->LoadProperties();
  EXPECT_TRUE(form.blocken->isChecked());
  EXPECT_EQ(form.format->currentIndex(), 2);
  EXPECT_EQ(form.pfad->text(), "/home/planung/Drucke");
  EXPECT_EQ(form.dialog.geometry(), QRect(120, 80, 420, 260));
}

TEST_F(PropSaverTest, ShowCommandThreeOpensMaximisedAndOffScreenPlacesComeBack) {
  Form form(storage);
  storage.SetRootSection("Druckdialog");
  // Far outside any usual screen, with a size of 9400 - 9000 = 400 by 300. The size must survive
  // while the position is brought back into view.
  storage.WriteString("FormPlacement", "0,3,-1,-1,-1,-1,9000,9000,9400,9300");
  form.saver->LoadProperties();
  EXPECT_TRUE(form.dialog.windowState() & Qt::WindowMaximized);
  // Falls back to the current geometry where no valid normal geometry is known.
  const QRect normal = form.dialog.normalGeometry().isValid() ? form.dialog.normalGeometry()
                                                              : form.dialog.geometry();
  EXPECT_EQ(normal.size(), QSize(400, 300));
  EXPECT_TRUE(QGuiApplication::primaryScreen()->availableGeometry().intersects(normal));
}

TEST_F(PropSaverTest, DirectionsAndDefaultsDecideWhatIsKept) {
  Form form(storage);
  form.saver->Options = poStoreFormPlacement;  // equal to the default: not stored
  // EPR marks an entry that is only loaded, EPW one that is only saved.
  form.saver->Properties = {"edtPfad.Text", "cbFormat.ItemIndex,,EPR", "cbtBlocken.Checked,EPW"};
  storage.SetRootSection("Druckdialog");
  // An old value in the store makes the later check tell more: saving a default has to remove the
  // key, not just skip writing it.
  storage.WriteString("edtPfad.Text", "alt");
  storage.WriteInteger("cbFormat.ItemIndex", 1);
  storage.WriteString("cbtBlocken.Checked", "True");
  form.saver->LoadProperties();
  EXPECT_EQ(form.pfad->text(), "alt");
  EXPECT_EQ(form.format->currentIndex(), 1);  // load only
  EXPECT_FALSE(form.blocken->isChecked());    // save only

  form.pfad->clear();
  form.format->setCurrentIndex(2);
  form.saver->SaveProperties();
  storage.SetRootSection("Druckdialog");
  EXPECT_FALSE(storage.KeyExists("edtPfad.Text"));  // empty equals the empty default
  EXPECT_EQ(storage.ReadString("cbFormat.ItemIndex", ""), "1");  // neither written nor deleted
  EXPECT_EQ(storage.ReadString("cbtBlocken.Checked", ""), "False");
}

// A float equal to its default, as the store writes it ("0,5"), is not stored either.
TEST_F(PropSaverTest, FloatDefaultIsComparedInTheStoresOwnText) {
  Form form(storage);
  auto* faktor = new QDoubleSpinBox(&form.dialog);
  faktor->setObjectName("spFaktor");
  faktor->setValue(0.5);
  form.saver->Options = poStoreFormPlacement;
  // The default is quoted because its decimal comma would otherwise read as the separator between
  // fields.
  form.saver->Properties = {"spFaktor.Value,\"0,5\","};
  storage.SetRootSection("Druckdialog");
  // Must be gone after the save, although 0.5 and "0,5" are equal only once the number is written
  // as the store writes it.
  storage.WriteString("spFaktor.Value", "alt");
  form.saver->SaveProperties();
  storage.SetRootSection("Druckdialog");
  EXPECT_FALSE(storage.KeyExists("spFaktor.Value"));
  faktor->setValue(1.25);
  form.saver->SaveProperties();
  storage.SetRootSection("Druckdialog");
  EXPECT_EQ(storage.ReadString("spFaktor.Value", ""), "1,25");
}

TEST_F(PropSaverTest, PropertyEventsMayTakeOverOrSkipAnEntry) {
  Form form(storage);
  form.saver->Properties = {"edtPfad.Text", "cbFormat.ItemIndex"};
  std::vector<std::string> asked;
  // The handler gets the control and the bare property name. Where it leaves allow true, the
  // control's own value is stored; where it clears allow, its value is stored instead.
  form.saver->OnGetProperty = [&](TkvPropSaver*, QObject* instance, const std::string& name,
                                  TkvVariant& value, bool& allow) {
    asked.push_back(instance->objectName().toStdString() + "." + name);
    if (name == "Text") {
      value = std::string("/srv/plaene");
      allow = false;  // stored instead of the edit's text
    }
  };
  form.pfad->setText("/home/ich");
  form.format->setCurrentIndex(2);
  form.saver->SaveProperties();
  EXPECT_EQ(asked, (std::vector<std::string>{"edtPfad.Text", "cbFormat.ItemIndex"}));
  storage.SetRootSection("Druckdialog");
  EXPECT_EQ(storage.ReadString("edtPfad.Text", ""), "/srv/plaene");
  EXPECT_EQ(storage.ReadString("cbFormat.ItemIndex", ""), "2");

  // Both controls are changed first, so that the load shows which of them it touches.
  form.pfad->clear();
  form.format->setCurrentIndex(0);
  form.saver->OnSetProperty = [&](TkvPropSaver*, QObject*, const std::string& name,
                                  TkvVariant& value, bool& allow) {
    if (name == "ItemIndex") {
      EXPECT_EQ(kvVariantText(value), "2");
      // When loading, clearing allow keeps the stored value away from the control, so the format
      // stays at 0.
      allow = false;
    }
  };
  form.saver->LoadProperties();
  EXPECT_EQ(form.pfad->text(), "/srv/plaene");
  EXPECT_EQ(form.format->currentIndex(), 0);  // skipped
}

TEST_F(PropSaverTest, PlacementWithWrongFieldCountIsIgnoredAndBadNumbersAreReported) {
  Form form(storage);
  form.dialog.setGeometry(50, 60, 300, 200);
  // A placement has ten fields; these have nine and eleven. Both hold a position other than the
  // form's, so applying either would show.
  for (const char* text : {"0,1,-1,-1,-1,-1,10,20,610", "0,1,-1,-1,-1,-1,10,20,610,420,1"}) {
    form.saver->ApplyPlacement(text);
    EXPECT_EQ(form.dialog.geometry(), QRect(50, 60, 300, 200)) << text;
  }
  // In the automatic load the error reaches the user and the form still opens.
  storage.SetRootSection("Druckdialog");
  storage.WriteString("FormPlacement", "0,1,-1,-1,-1,-1,10,zwanzig,610,420");
  QString shown;
  // Takes the place of the user at the message box and keeps its text; show() can then return.
  ScopedModalRunner runner({[&](QDialog& d) {
    shown = dynamic_cast<QMessageBox&>(d).text();
    return 0;
  }, {}});
  // From here on showing the form triggers the load, and with it the faulty number "zwanzig".
  form.saver->SetWhenLoad(wlOnShow);
  form.dialog.show();
  EXPECT_TRUE(shown.contains("zwanzig"));
  EXPECT_TRUE(form.dialog.isVisible());
}

TEST_F(PropSaverTest, ClosingTheFormSavesIt) {
  Form form(storage);
  // The test never calls SaveProperties itself; close() has to bring the text into the storage.
  form.saver->SetWhenSave(wsOnClose);
  form.dialog.show();
  form.pfad->setText("/tmp/plaene");
  form.dialog.close();
  storage.SetRootSection("Druckdialog");
  EXPECT_EQ(storage.ReadString("edtPfad.Text", ""), "/tmp/plaene");
}

// A child form inside a parent that was never shown, as the child windows of a main window
// not yet on screen: Qt sends it no Hide when it closes, and it is still saved, once.
TEST_F(PropSaverTest, AChildFormSavesOnceWhenClosedWhetherItsParentWasShownOrNot) {
  QWidget parent;
  int saves = 0;
  // Closes a child of the given width and returns the width found in the store, or -1 if there is
  // none. Different widths in the two calls keep the first result from passing for the second.
  auto closeChildOfWidth = [&](int width) {
    // Made before it has its parent, the child is the saver's form, as a child window's is.
    auto* child = new QWidget;
    auto* saver = new TkvPropSaver(child);
    child->setParent(&parent);
    saver->Storage = &storage;
    saver->RootSection = "Kind";
    // Switches off the form placement, leaving the width as the only thing stored.
    saver->Options = 0;
    saver->Properties = {"Width,\"\",\"Weite\","};
    saver->SetWhenSave(wsOnClose);
    saver->OnAfterSave = [&](TkvPropSaver*) { ++saves; };
    child->setAttribute(Qt::WA_DeleteOnClose);
    child->show();
    child->resize(width, 100);
    QPointer<QWidget> gone = child;
    EXPECT_TRUE(child->close());
    // WA_DeleteOnClose only posts the deletion. No event loop runs here, so it has to be delivered
    // by hand, and a save made during the deletion is counted too.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(gone.isNull());
    storage.SetRootSection("Kind");
    // Key() gives the entry that FindKey has just found, so it is read only when the index is not
    // negative.
    return storage.FindKey("Weite", false) >= 0 ? storage.Key().AsInteger() : -1;
  };
  EXPECT_EQ(closeChildOfWidth(333), 333);
  EXPECT_EQ(saves, 1);
  parent.show();
  EXPECT_EQ(closeChildOfWidth(222), 222);
  EXPECT_EQ(saves, 2) << "the Hide saved, the deletion not again";
}

TEST_F(PropSaverTest, AFormClosedBeforeItWasEverShownSavesWhenItGoes) {
  // As a child window whose main window is hidden: no Hide comes with the close.
  auto* dialog = new QDialog;
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  auto* pfad = new QLineEdit(dialog);
  pfad->setObjectName("edtPfad");
  auto* saver = new TkvPropSaver(dialog);
  saver->Storage = &storage;
  saver->RootSection = "Druckdialog";
  saver->Properties = {"edtPfad.Text"};
  saver->SetWhenSave(wsOnClose);
  pfad->setText("/srv/plaene");
  dialog->close();
  // Lets the posted deletion run; the storage is read only after the dialog and its saver are
  // gone.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  storage.SetRootSection("Druckdialog");
  EXPECT_EQ(storage.ReadString("edtPfad.Text", ""), "/srv/plaene");
}

TEST_F(PropSaverTest, AMaximisedChildWindowKeepsItsNormalPlace) {
  QMdiArea area;
  area.resize(800, 600);
  area.show();
  auto* child = new QMdiSubWindow;
  auto* saver = new TkvPropSaver(child);
  saver->Storage = &storage;
  saver->RootSection = "Kind";
  saver->Options = 0;
  saver->Properties = {"Width,\"\",\"Weite\",", "Left,\"\",\"Links\",",
                       "WindowState,\"\",\"State\","};
  area.addSubWindow(child);
  child->setGeometry(30, 40, 300, 200);
  child->show();
  child->showMaximized();
  // Proves that the window really is maximised; otherwise the 300 checked below would simply be
  // its current width.
  ASSERT_EQ(child->width(), area.viewport()->width());
  saver->SaveProperties();
  storage.SetRootSection("Kind");
  // Width and position are those from before maximising, while the state still says that it was
  // maximised.
  EXPECT_EQ(storage.ReadString("Weite", ""), "300");
  EXPECT_EQ(storage.ReadString("Links", ""), "30");
  EXPECT_EQ(storage.ReadString("State", ""), "wsMaximized");
}

// A form with two splitters, as the substitution windows have them.
struct Panes {
  QWidget form;
  QSplitter* across;
  QSplitter* down;
  TkvPropSaver* saver;
  explicit Panes(TkvStorage& storage) {
    auto* layout = new QVBoxLayout(&form);
    across = new QSplitter(Qt::Horizontal, &form);
    layout->addWidget(across);
    // Being created with across as its parent already makes it pane 0, so the plain widget added
    // later is pane 1.
    down = new QSplitter(Qt::Vertical, across);
    down->addWidget(new QWidget(down));
    down->widget(0)->setObjectName("pnlOben");
    down->addWidget(new QWidget(down));
    across->addWidget(new QWidget(across));
    across->widget(1)->setObjectName("pnlRechts");
    form.resize(600, 400);
    saver = new TkvPropSaver(&form);
    saver->Storage = &storage;
    saver->RootSection = "Teile";
    saver->Options = 0;
    // Each pane is kept by its size along its splitter: the width in the horizontal one, the
    // height in the vertical one.
    saver->Properties = {"pnlRechts.Width", "pnlOben.Height"};
  }
};

TEST_F(PropSaverTest, SplitterPanesComeBackAtTheirSizeAlsoBeforeTheyShow) {
  Panes first(storage);
  first.form.show();
  first.across->setSizes({380, 200});
  first.down->setSizes({90, 300});
  // Measured rather than taken from setSizes, since a splitter shares out the space it really has
  // and 380 + 200 need not fit exactly.
  const int rechts = first.across->widget(1)->width(), oben = first.down->widget(0)->height();
  first.saver->SaveProperties();
  // Loading before the form is shown is the harder case, as the splitters have not been laid out
  // yet; the sizes must hold through the first show.
  for (bool shownFirst : {false, true}) {
    SCOPED_TRACE(shownFirst);
    Panes again(storage);
    if (shownFirst) again.form.show();
    again.saver->LoadProperties();
    again.form.show();
    EXPECT_EQ(again.across->widget(1)->width(), rechts);
    EXPECT_EQ(again.down->widget(0)->height(), oben);
    // The left pane, the handle and the right pane must add up to the whole width, so the
    // neighbour gave way and nothing overlaps.
    EXPECT_EQ(again.down->width() + again.across->handleWidth() + rechts, again.across->width());
  }
}

}  // namespace

}  // namespace tessera
