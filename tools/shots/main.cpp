// screens <folder> [group...]: renders every registered window into <folder>/<name>.png.
#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QPainterPath>
#include <QWidget>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <string>

#include "camera.h"
#include "support/passform.h"
#include "foundation/core/userservices.h"
#include "planprint/ui/programmstart.h"

namespace tessera::shots {

namespace {

// Keeps a table of named shot groups and runs the wanted ones against a camera, which either
// writes framed pictures or checks that texts fit. Groups enter through registerShots; the table
// is a static inside a function, so it exists on first use, even when a group registers before
// main. main prepares an offscreen screen, starts Qt and the program's services, and then hands
// the same camera to one group after another in the order of their names. The camera's counts
// decide the exit code.
std::map<std::string, ShotGroup>& groups() {
  static std::map<std::string, ShotGroup> g;
  return g;
}

// A plain window frame with a title bar, drawn around the client picture.
QImage framed(const QImage& client, const QString& title, bool titleBar) {
  // Without a title bar the top is just the border. A client of 420 x 190 becomes 422 x 217 with
  // the bar (190 + 26 + 1) and 422 x 192 without it.
  const int border = 1, bar = titleBar ? 26 : border;
  QImage out(client.width() + 2 * border, client.height() + bar + border,
             QImage::Format_ARGB32_Premultiplied);
  out.fill(QColor(0x8a, 0x8a, 0x8a));
  QPainter p(&out);
  if (!titleBar) {
    p.drawImage(border, border, client);
    return out;
  }
  QLinearGradient g(0, 0, 0, bar);
  g.setColorAt(0, QColor(0xf3, 0xf3, 0xf3));
  g.setColorAt(1, QColor(0xdc, 0xdc, 0xdc));
  p.fillRect(QRect(border, border, client.width(), bar - border), g);
  QFont f = QApplication::font();
  f.setBold(true);
  p.setFont(f);
  p.setPen(QColor(0x20, 0x20, 0x20));
  // The title starts at 10 and ends 34 pixels before the right edge. The cross is centred 17
  // pixels from that edge and reaches 4 to each side, so a long title is cut off before it.
  p.drawText(QRect(10, 0, out.width() - 44, bar), Qt::AlignVCenter | Qt::AlignLeft, title);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(0x40, 0x40, 0x40), 1.5));
  const QPointF c(out.width() - 17, bar / 2.0);
  p.drawLine(c + QPointF(-4, -4), c + QPointF(4, 4));
  p.drawLine(c + QPointF(-4, 4), c + QPointF(4, -4));
  p.drawImage(border, bar, client);
  return out;
}

// Instead of pictures, the fit check of every window; its findings go to stderr as they come.
class FitCamera : public Camera {
 public:
  void take(const QString& name, QWidget* window) override {
    // check_ gathers the findings of all windows, so the old size marks where this window's
    // findings begin and none is printed twice.
    const size_t vorher = check_.Fehler().size();
    check_.Pruefe(name, window);
    window->hide();
    for (size_t i = vorher; i < check_.Fehler().size(); ++i)
      std::fprintf(stderr, "%s\n", check_.Fehler()[i].c_str());
  }
  int count() const { return check_.Fenster(); }
  int misfits() const { return int(check_.Fehler().size()); }

 private:
  test::Passform check_;
};

class FileCamera : public Camera {
 public:
  explicit FileCamera(QDir dir) : dir_(std::move(dir)) {}

  void take(const QString& name, QWidget* window) override {
    window->show();
    // Showing a window posts layout and paint events, and handling those can post more. Several
    // rounds let the window settle before it is grabbed.
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    const QImage client = window->grab().toImage();
    const QString path = dir_.filePath(name + ".png");
    const bool titleBar = !(window->windowFlags() & Qt::FramelessWindowHint);
    if (framed(client, window->windowTitle(), titleBar).save(path)) {
      std::printf("%s\n", qPrintable(path));
      ++count_;
    } else {
      std::fprintf(stderr, "screens: %s could not be written\n", qPrintable(path));
      // One failed picture does not stop the run: the others are still written, and main returns 1
      // at the end.
      failed_ = true;
    }
    window->hide();
  }
  int count() const { return count_; }
  bool failed() const { return failed_; }

 private:
  QDir dir_;
  int count_ = 0;
  bool failed_ = false;
};

}  // namespace

// Registering a second group under the same name replaces the first. The result is always true,
// which lets the call serve as the initialiser of a variable.
bool registerShots(const char* group, ShotGroup shots) {
  groups()[group] = std::move(shots);
  return true;
}

}  // namespace tessera::shots

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: screens <folder> [group...] | screens --fit [group...]\n");
    return 2;
  }
  const bool fit = std::string(argv[1]) == "--fit";
  // Pictures and the check lay windows out on a screen that holds them at the programs' own
  // sizes; the offscreen screen is 800 x 600 unless told otherwise.
  char screen[] = "/tmp/screens-XXXXXX";
  // mkstemp replaces the X's in screen with the real name, which the platform setting and the
  // unlink below then use.
  const int screenFile = ::mkstemp(screen);
  if (screenFile >= 0) {
    const std::string json =
        R"({"screens": [{"name": "screens", "x": 0, "y": 0, "width": 1920, "height": 1200,)"
        R"( "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})";
    const bool written = ::write(screenFile, json.data(), json.size()) == ssize_t(json.size());
    ::close(screenFile);
    // Has to be set before QApplication is constructed, because Qt picks its platform there. After
    // a failed or short write the plain offscreen screen is used instead of a broken
    // configuration.
    qputenv("QT_QPA_PLATFORM", written ? QByteArray("offscreen:configfile=") + screen
                                       : QByteArray("offscreen"));
  } else {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  QApplication app(argc, argv);
  // The platform has read the configuration by now, so the temporary file can go.
  if (screenFile >= 0) ::unlink(screen);
  app.setApplicationName("screens");
  // The programs' start-up; each group's stage answers the user services its own way.
  tessera::ScriptedUserServices services;
  // Holds a pointer to services, which is declared first and therefore outlives it.
  tessera::TProgrammStart programm({}, &services);
  // With only one argument every group runs. In "screens out kurse lists" the names start at
  // argv[2], so kurse and lists run; a name that matches no group is passed over silently.
  auto wanted = [&](const std::string& name) {
    bool yes = argc == 2;
    for (int i = 2; i < argc; ++i) yes = yes || name == argv[i];
    return yes;
  };
  if (fit) {
    tessera::shots::FitCamera check;
    for (auto& [name, group] : tessera::shots::groups())
      if (wanted(name)) group(check);
    std::printf("%d windows, %d texts that do not fit\n", check.count(), check.misfits());
    // No window checked counts as a failure too, so a mistyped group name cannot look like a clean
    // result.
    return check.misfits() == 0 && check.count() > 0 ? 0 : 1;
  }
  QDir dir;
  // mkpath also creates parent folders and succeeds if the folder is already there.
  if (!dir.mkpath(QString::fromLocal8Bit(argv[1]))) {
    std::fprintf(stderr, "screens: cannot create %s\n", argv[1]);
    return 1;
  }
  tessera::shots::FileCamera camera{QDir(QString::fromLocal8Bit(argv[1]))};
  for (auto& [name, group] : tessera::shots::groups())
    if (wanted(name)) group(camera);
  std::printf("%d pictures\n", camera.count());
  return camera.failed() ? 1 : 0;
}
