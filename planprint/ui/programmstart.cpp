/*
 * Sets up the application-wide services for the lifetime of one TProgrammStart object and puts the
 * earlier ones back when it is destroyed. The constructor installs user services, text measurer,
 * printer system, preview handler and document folder, keeping what each call returns in Teile;
 * the destructor hands those values back. FolgePlandatei then connects list printing and the
 * document folder to the current plan file, and may be called again whenever that changes.
 */
#include "planprint/ui/programmstart.h"

#include <QApplication>
#include <QFileInfo>

#include <optional>

#include "foundation/core/speicher.h"
#include "foundation/core/userservices.h"
#include "foundation/system/installpaths.h"
#include "foundation/system/toolbox.h"
#include "foundation/ui/contexthelp.h"
#include "foundation/ui/filedialogs.h"
#include "foundation/ui/fensterplatz.h"
#include "foundation/ui/modal.h"
#include "foundation/ui/qtuserservices.h"
#include "foundation/ui/translations.h"
#include "model/plandatei.h"
#include "model/ui/exitfenster.h"
#include "planprint/lumeninterface.h"
#include "planprint/ui/listendruckdlg.h"
#include "planprint/ui/lumenpainter.h"
#include "planprint/ui/lumenpreview.h"
#include "planprint/ui/lumenqtprinter.h"

namespace tessera {

namespace {

// The initialisers copy the global folders at the moment of construction, so an object of this
// type is a snapshot that put() writes back.
struct Ordner {
  std::string kestrel = KestrelBinFolder, bin = BinFolder, beispiele = SampleFolder,
              skripte = ScriptFolder;
  void put() const {
    KestrelBinFolder = kestrel;
    BinFolder = bin;
    SampleFolder = beispiele;
    ScriptFolder = skripte;
  }
};

// An empty name from the file dialog becomes nullopt, so the caller can tell "no file chosen" from
// a path.
std::optional<std::string> AskPdfFile(const std::string& titel) {
  const QString name = ui::askSaveFileName(ui::mainWindow(), "Drucken in PDF-Datei",
                                           QString::fromStdString(PdfDateiname(titel)),
                                           "PDF-Dateien (*.pdf)|*.pdf", "pdf");
  if (name.isEmpty()) return std::nullopt;
  return name.toStdString();
}

}  // namespace

// Holds both the installed objects and the values they replaced. The globals point at measurer,
// drucker and qtServices in here, so those must be uninstalled before this struct goes.
struct TProgrammStart::Teile {
  Ordner alteOrdner;
  ui::WindowPlacer placer;
  std::unique_ptr<ui::QtUserServices> qtServices;
  UserServices* alteServices = nullptr;
  TQtTextMeasurer measurer;
  const TlumenTextMeasurer* alterMeasurer = nullptr;
  TQtPrinterSystem drucker;
  TlumenPrinterSystem* alterDrucker = nullptr;
  TlumenPreviewHandler alteVorschau;
  TListenDruckUmgebung alteListen;
  std::function<QString()> alterOrdner;
  const TPlandatei* datei = nullptr;
  TF1Help f1;
};

TProgrammStart::TProgrammStart(const std::string& hilfe, UserServices* services)
    : teile_(std::make_unique<Teile>()) {
  // Creating Teile has already saved the folders, which has to happen before
  // ReadInstallationFolders runs below.
  Teile& t = *teile_;
  BehalteFreienSpeicher();
  ui::setUpApplication(*qApp);
  // Services passed in stay the caller's and must outlive this object; only the ones created here
  // are owned.
  if (!services) {
    t.qtServices = std::make_unique<ui::QtUserServices>();
    // Clearing a large plan at the end takes a moment: the exit window says so.
    InstallExitFenster(*t.qtServices);
    services = t.qtServices.get();
  }
  t.alteServices = InstallUserServices(services);
  ReadInstallationFolders();
  ui::setHelpFile(hilfe.empty() ? QString() : QString::fromStdString(JoinPath(BinFolder, hilfe)));

  // Pages are laid out with the fonts they print in, and previewed in the library's window.
  t.alterMeasurer = InstallTextMeasurer(&t.measurer);
  t.drucker.AskPdfFile = AskPdfFile;
  t.alterDrucker = InstallPrinterSystem(&t.drucker);
  t.alteVorschau = SetPreviewHandler([](TlumenOutput& job) { return ShowPreview(job); });

  t.alteListen = ListenDruckUmgebung();
  // Looks up datei at each call, so a later FolgePlandatei takes effect without installing the
  // function again. With no file, or one not yet named, it returns an empty string.
  t.alterOrdner = ui::setDocumentFolder([this]() -> QString {
    const TPlandatei* datei = teile_->datei;
    if (!datei || datei->FileName.empty()) return {};
    return QFileInfo(QString::fromStdString(datei->FileName)).absolutePath();
  });
}

// The body runs before teile_ is destroyed, so the globals let go of its objects while these still
// exist.
TProgrammStart::~TProgrammStart() {
  Teile& t = *teile_;
  ui::setDocumentFolder(std::move(t.alterOrdner));
  ListenDruckUmgebung() = t.alteListen;
  SetPreviewHandler(std::move(t.alteVorschau));
  InstallPrinterSystem(t.alterDrucker);
  InstallTextMeasurer(t.alterMeasurer);
  ui::setHelpFile({});
  t.alteOrdner.put();
  InstallUserServices(t.alteServices);
}

// Keeps only the pointer: call this with null before the file object is destroyed, or the
// functions stored here would use a dead one.
void TProgrammStart::FolgePlandatei(const TPlandatei* datei) {
  teile_->datei = datei;
  TListenDruckUmgebung& env = ListenDruckUmgebung();
  if (!datei) {
    env.plan = {};
    env.planFileName = {};
    return;
  }
  // Asked at each use: loading a file replaces the plan object.
  env.plan = [datei] { return &datei->GetPlan(); };
  env.planFileName = [datei] { return datei->FileName; };
}

TQtPrinterSystem& TProgrammStart::Drucker() { return teile_->drucker; }

// Turns a print title into a file name: "Plan 5a/5b: Woche 1." becomes "Plan 5a-5b- Woche 1.pdf".
std::string PdfDateiname(const std::string& titel) {
  std::string name;
  // Working byte by byte is fine for UTF-8, since bytes of multi-byte characters never equal these
  // ASCII ones.
  for (const char c : titel) name += std::string("/\\:*?\"<>|").find(c) == std::string::npos ? c : '-';
  while (!name.empty() && (name.back() == ' ' || name.back() == '.')) name.pop_back();
  while (!name.empty() && (name.front() == ' ' || name.front() == '.')) name.erase(0, 1);
  return (name.empty() ? std::string("Druck") : name) + ".pdf";
}

}  // namespace tessera
