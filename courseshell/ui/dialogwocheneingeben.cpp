/*
 * Lets the user edit a mask of plan weeks, and refresh the weeks stored in course events. Clicks,
 * series and the clear button change the working copy mask_ and then redraw the whole grid from
 * it, so the cells hold no state of their own. ShowWochen hands mask and factor to the caller only
 * after OK; ShowWochenAktualisieren likewise starts the update only then.
 */
#include "courseshell/ui/dialogwocheneingeben.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include "courseshell/stammdatenbefehle.h"
#include "courseshell/ui/dialogknoepfe.h"
#include "foundation/core/userservices.h"
#include "foundation/ui/contexthelp.h"
#include "foundation/ui/kvpropsaver.h"
#include "foundation/ui/modal.h"
#include "model/eigenschaften.h"
#include "model/elementhilfen.h"
#include "model/plan.h"
#include "model/zeitlib.h"

namespace tessera {

namespace {

// 4 rows of 14 cells hold 56 weeks. zeichnen() and the click handler both convert with Spalten, so
// a higher MaxPlanWochen needs more rows here.
constexpr int Spalten = 14, Zeilen = 4;

QSpinBox* spin(QWidget* parent, const char* name, int value) {
  auto* s = new QSpinBox(parent);
  s->setObjectName(name);
  s->setRange(1, zeitlib::MaxPlanWochen);
  s->setValue(value);
  return s;
}

}  // namespace

TWochenDlg::TWochenDlg(const TEigenschaft& e, TWochenMaske mask, int colour, QWidget* parent)
    : QDialog(parent), e_(e), mask_(mask), colour_(colour) {
  ui::setHelpContext(this, 88743);
  setObjectName("WochenDlg");
  setWindowTitle("Wochen eingeben");
  auto* layout = new QVBoxLayout(this);
  auto* wochen = new QGroupBox("&Wochen", this);
  auto* wl = new QVBoxLayout(wochen);
  grdWochen = new QTableWidget(Zeilen, Spalten, wochen);
  grdWochen->setObjectName("grdWochen");
  grdWochen->horizontalHeader()->hide();
  grdWochen->verticalHeader()->hide();
  grdWochen->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grdWochen->setSelectionMode(QAbstractItemView::NoSelection);
  grdWochen->horizontalHeader()->setDefaultSectionSize(32);
  // The first 4 is the row count and must follow Zeilen, or rows end up outside the fixed height.
  grdWochen->setFixedHeight(4 * grdWochen->verticalHeader()->defaultSectionSize() + 4);
  wl->addWidget(grdWochen);
  layout->addWidget(wochen);
  auto* serie = new QGroupBox("Serienmuster", this);
  auto* sl = new QHBoxLayout(serie);
  edtAlle = spin(serie, "edtAlle", 2);
  edtJede = spin(serie, "edtJede", 1);
  sl->addWidget(new QLabel("&Alle", serie));
  sl->addWidget(edtAlle);
  sl->addWidget(new QLabel("Wochen j&ede", serie));
  sl->addWidget(edtJede);
  sl->addWidget(new QLabel("Woche", serie));
  btnMarkieren = Knopf(serie, "&Markieren", "btnMarkieren");
  btnErste = Knopf(serie, "&1. Woche", "btnErste");
  btnZweite = Knopf(serie, "&2. Woche", "btnZweite");
  for (QPushButton* b : {btnMarkieren, btnErste, btnZweite}) sl->addWidget(b);
  layout->addWidget(serie);
  cbxFerien = new QCheckBox("&Ferienwochen beim Markieren mitzählen", this);
  cbxFerien->setObjectName("cbxFerien");
  layout->addWidget(cbxFerien);
  QHBoxLayout* buttons = KnopfZeile(*this, btnOK, btnAbbrechen);
  btnLoeschen = Knopf(this, "&Wochen löschen", "btnLoeschen");
  buttons->insertWidget(0, btnLoeschen);
  layout->addLayout(buttons);
  // Cells count from 0, weeks from 1: row 1, column 2 gives 14 * 1 + 2 + 1 = 17, and zeichnen()
  // puts week 17 back at 16 / 14 = 1, 16 % 14 = 2.
  connect(grdWochen, &QTableWidget::cellClicked, this,
          [this](int r, int c) { KlickWoche(Spalten * r + c + 1); });
  connect(btnMarkieren, &QPushButton::clicked, this, [this] { MarkiereSerie(edtAlle->value(), edtJede->value()); });
  // These two buttons pass fixed numbers and ignore the spin boxes, but the holiday checkbox still
  // counts, as MarkiereSerie() reads it itself.
  connect(btnErste, &QPushButton::clicked, this, [this] { MarkiereSerie(2, 1); });
  connect(btnZweite, &QPushButton::clicked, this, [this] { MarkiereSerie(2, 2); });
  connect(btnLoeschen, &QPushButton::clicked, this, [this] { Loeschen(); });
  zeichnen();
}

void TWochenDlg::zeichnen() {
  // The lowest byte is red, the reverse of the usual RGB notation: 0xFF8000 becomes red 0, green
  // 128, blue 255.
  const auto bgr = static_cast<uint32_t>(colour_);
  const QColor fill(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
  for (int w = 1; w <= zeitlib::MaxPlanWochen; ++w) {
    QString text = "X";
    const bool aktiv = e_.IsWocheAktiv(w);
    if (aktiv) {
      int year = 0, week = 0;
      TDateTime start = 0;
      // Only the week number is shown; year and start date are fetched because the call delivers
      // them together.
      zeitlib::GetPlanWocheInfo(e_, w, year, week, start);
      text = QString::number(week);
    }
    auto* item = new QTableWidgetItem(text);
    item->setTextAlignment(Qt::AlignCenter);
    // An inactive week stays unfilled even when the mask contains it.
    if (aktiv && zeitlib::IsWocheInMaske(w, mask_)) item->setBackground(fill);
    // The table owns its items and deletes the one being replaced, so redrawing does not pile them
    // up.
    grdWochen->setItem((w - 1) / Spalten, (w - 1) % Spalten, item);
  }
}

void TWochenDlg::KlickWoche(int woche) {
  // Weeks shown as X cannot be clicked into or out of the mask; the click only beeps.
  if (!e_.IsWocheAktiv(woche)) {
    Services().Beep();
    return;
  }
  // A set bit takes the week out; an empty mask holds every week.
  zeitlib::SetWochenBit(woche, !zeitlib::IsWocheInMaske(woche, mask_), mask_);
  zeichnen();
}

void TWochenDlg::MarkiereSerie(int n, int k) {
  // The namespace is needed: the bare name would find this member, which hides the free function
  // and takes only two arguments.
  tessera::MarkiereSerie(e_, mask_, n, k, cbxFerien->isChecked());
  zeichnen();
}

void TWochenDlg::Loeschen() {
  // Set bits exclude weeks, so clearing the selection means setting them all; 0 would select every
  // week.
  mask_ = ~TWochenMaske{0};
  zeichnen();
}

bool ShowWochen(const TEigenschaft& e, TWochenMaske& mask, TBruch& faktor, int colour, TkvStorage* storage,
                QWidget* parent) {
  TWochenDlg d(e, mask, colour, parent);
  TkvPropSaver* saver =
      DialogEinstellungen(d, storage, "WochenEingebenDialog", {"edtAlle.Value", "edtJede.Value", "cbxFerien.Checked"});
  const bool ok = ui::runModal(d) == QDialog::Accepted;
  // Saved before the result is checked, so the series numbers and the holiday option are kept
  // after a cancel too. Without a storage there may be no saver.
  if (saver) saver->SaveProperties();
  if (!ok) return false;
  mask = d.Maske();
  // Computed from the new mask, so the caller's two values change together or, on cancel, not at
  // all.
  faktor = zeitlib::GetWochenBruch(e, mask);
  return true;
}

TWochenAktualisierenDlg::TWochenAktualisierenDlg(QWidget* parent) : QDialog(parent) {
  ui::setHelpContext(this, 88744);
  setObjectName("WochenAktualisierenDlg");
  setWindowTitle("Wochen aktualisieren");
  auto* layout = new QVBoxLayout(this);
  for (const char* text :
       {"Klicken Sie auf OK, um die Periodenangaben der Veranstaltungen gemäß der Periodenschemata im "
        "Stammdatenfenster zu aktualisieren.",
        "Wenn Sie \"Auch verplante Veranstaltungen aktualisieren\" markieren, werden auch die "
        "Periodenangaben in verplanten Veranstaltungen aktualisiert. Dies kann dazu führen, daß sich "
        "wochenbezogene Veranstaltungen zeitlich überschneiden.",
        "Sollten Sie sich unsicher sein, ob die Aktualisierung verplanter Veranstaltungen zu "
        "Überschneidungen führt, markieren Sie diese Option sicherheitshalber nicht."}) {
    auto* label = new QLabel(text, this);
    label->setWordWrap(true);
    layout->addWidget(label);
  }
  cbxAlle = new QCheckBox("&Auch verplante Veranstaltungen aktualisieren", this);
  cbxAlle->setObjectName("cbxAlle");
  layout->addWidget(cbxAlle);
  layout->addLayout(KnopfZeile(*this, btnOK, btnAbbrechen));
  resize(460, 260);
}

bool ShowWochenAktualisieren(Plan& plan, QWidget* parent) {
  TWochenAktualisierenDlg d(parent);
  if (ui::runModal(d) != QDialog::Accepted) return false;
  // Created only after the dialog has closed, so it covers the update and not the time the user
  // spends deciding.
  BusyScope busy;
  UpdatePeriodenWochen(plan, d.cbxAlle->isChecked());
  return true;
}

}  // namespace tessera
