/*
 * Builds the welcome page and keeps track of the one on show through a single static pointer.
 * ShowWelcomeForm does nothing while a page is registered; otherwise it empties the container and
 * constructs a page, which closes the host's child windows first and registers itself last. The
 * destructor clears the registration, so the page may be freed by CloseWelcomeForm or by its Qt
 * parent. The check box writes straight into the host's options, and the buttons lead to the host,
 * the context help and the document service.
 */
#include "courseshell/ui/welcomeform.h"

#include <QCheckBox>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "courseshell/ui/planerhost.h"
#include "foundation/core/userservices.h"
#include "foundation/ui/contexthelp.h"
#include "model/lokaleoptionen.h"

namespace tessera {

namespace {

// Returned as a reference to the pointer, so that constructor and destructor can assign it as well
// as read it.
TWelcomeForm*& current() {
  static TWelcomeForm* form = nullptr;
  return form;
}

const char* programmText(TWelcomeVariante v) {
  return v == TWelcomeVariante::Kursplan
             ? "Mit dem Kursplan erfassen Sie schnell die Fachwahlen Ihrer Schülerinnen und "
               "Schüler, erstellen die Kurse und blocken sie. Den Stundenplan der Oberstufe "
               "bauen Sie anschließend im Stundenplanprogramm von Tessera."
             : "Mit dem Vertretungsplan erstellen Sie Ihre Vertretungspläne. Die "
               "Vertretungsinformationen können Sie mit Glance im lokalen Netz veröffentlichen.";
}

// The label keeps its default size unless pointDelta is set; the heading passes 10 to stand ten
// points above it. Word wrap lets the long texts follow the width of the window.
QLabel* textLabel(const QString& t, QWidget* parent, int pointDelta = 0, bool bold = false) {
  auto* l = new QLabel(t, parent);
  l->setWordWrap(true);
  QFont f = l->font();
  if (pointDelta) f.setPointSize(f.pointSize() + pointDelta);
  f.setBold(bold);
  l->setFont(f);
  return l;
}

}  // namespace

// The page keeps only a reference to the host and uses it on later clicks, so the host must
// outlive the page.
TWelcomeForm::TWelcomeForm(TPlanerHost& host, TWelcomeVariante variante, QWidget* parent)
    : QWidget(parent), host_(host) {
  setObjectName("WelcomeForm");
  setWindowTitle("Willkommen");
  ui::setHelpContext(this, 88790);
  // Page and child windows never show together.
  host_.CloseAllMDIChildren();
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* scroll = new QScrollArea(this);
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  outer->addWidget(scroll);
  auto* page = new QWidget(scroll);
  page->setObjectName("WelcomePage");
  page->setAutoFillBackground(true);
  QPalette pal = page->palette();
  pal.setColor(QPalette::Window, Qt::white);
  page->setPalette(pal);
  scroll->setWidget(page);

  auto* v = new QVBoxLayout(page);
  v->setContentsMargins(40, 30, 40, 30);
  v->setSpacing(14);
  v->addWidget(textLabel("Willkommen", page, 10, true));
  v->addWidget(textLabel(programmText(variante), page));
  v->addWidget(textLabel("Schnelle Hilfe zu allen Funktionen finden Sie in der Online-Hilfe von "
                    "Tessera und im Tessera-Benutzerhandbuch. Durch Drücken der F1-Taste oder "
                    "über das Menü \"Hilfe\" können Sie sich jederzeit diese Hilfe anzeigen lassen.",
                    page));
  v->addWidget(textLabel("Fragen an unser Support-Team und unser Angebot an Schulungen finden Sie auf "
                    "den Internetseiten von Orvane Software.",
                    page));
  v->addWidget(textLabel("Klicken Sie hier, um eine Beispieldatei zum Ausprobieren zu öffnen.", page));
  auto* buttons = new QHBoxLayout;
  // Takes the member pointer by reference, so that one call creates the button, stores it in its
  // member and appends it to the row.
  auto button = [&](QPushButton*& b, const char* name, const char* caption) {
    b = new QPushButton(caption, page);
    b->setObjectName(name);
    b->setCursor(Qt::PointingHandCursor);
    buttons->addWidget(b);
  };
  button(btnBeispiel, "btnBeispiel", "Beispiel öffnen");
  button(btnHelp, "btnHelp", "Online-Hilfe starten");
  button(btnHomepage, "btnHomepage", "Homepage aufrufen");
  buttons->addStretch();
  v->addLayout(buttons);
  v->addStretch();
  cbnDoNotShowAgain = new QCheckBox(
      "Diese Informationen beim nächsten Programmstart nicht mehr anzeigen", page);
  cbnDoNotShowAgain->setObjectName("cbnDoNotShowAgain");
  // The option says "show", the box says "do not show", hence the negation here and in
  // cbnDoNotShowAgainClick. The handler hangs on `clicked`, which setChecked does not emit, so
  // presetting the box in code never writes the option.
  cbnDoNotShowAgain->setChecked(!host_.Optionen().WillkommenFenster);
  v->addWidget(cbnDoNotShowAgain);

  connect(cbnDoNotShowAgain, &QCheckBox::clicked, this, [this] { cbnDoNotShowAgainClick(); });
  connect(btnBeispiel, &QPushButton::clicked, this, [this] { btnBeispielClick(); });
  connect(btnHelp, &QPushButton::clicked, this, [this] { btnHelpClick(); });
  connect(btnHomepage, &QPushButton::clicked, this, [this] { btnHomepageClick(); });
  // The one open instance only once it is whole: a construction that throws leaves none.
  current() = this;
}

// Compares first, so that destroying a page other than the registered one leaves the registration
// alone.
TWelcomeForm::~TWelcomeForm() {
  if (current() == this) current() = nullptr;
}

void TWelcomeForm::cbnDoNotShowAgainClick() {
  host_.Optionen().WillkommenFenster = !cbnDoNotShowAgain->isChecked();
}

void TWelcomeForm::btnBeispielClick() { host_.OpenBeispieldatei(); }

void TWelcomeForm::btnHelpClick() { ui::showHelpContext(0); }

void TWelcomeForm::btnHomepageClick() { Services().OpenDocument(HomepageAdresse); }

TWelcomeForm* WelcomeForm() { return current(); }

// Painting of the top window is held back from the emptying of the container until the new page
// has the focus, so the empty state in between is not drawn.
void ShowWelcomeForm(TPlanerHost& host, TWelcomeVariante variante, QWidget* container) {
  if (current()) return;
  BusyScope busy;
  QWidget* top = container->window();
  top->setUpdatesEnabled(false);
  // Only direct children are listed, because each takes its own children with it; a full list
  // would hold pointers already freed. A layout is no widget and survives this loop, which is why
  // it is created below only when the container has none.
  for (QWidget* child : container->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    delete child;
  auto* page = new TWelcomeForm(host, variante, container);
  if (!container->layout()) {
    auto* l = new QVBoxLayout(container);
    l->setContentsMargins(0, 0, 0, 0);
  }
  container->layout()->addWidget(page);
  page->show();
  page->setFocus();
  top->setUpdatesEnabled(true);
}

// Deleting null does nothing, so this may be called with no page open; the destructor resets the
// pointer.
void CloseWelcomeForm() { delete current(); }

}  // namespace tessera
