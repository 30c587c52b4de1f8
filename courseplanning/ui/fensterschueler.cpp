/*
 * Shows the students of the current year group in an editable grid, one row per student and one
 * column per course choice. The dataset behind the grid holds no copy of the class: its callbacks
 * read and write the student objects by position, so it is closed whenever the class pointer
 * changes. A post ends in modified(), which refreshes the check results, tells the main window and
 * rebuilds the columns if their number no longer fits. Menu commands that change the class first
 * post the open edit, because a rebuild closes the dataset. The selected cell also drives the
 * timetable window and the tool window.
 */
#include "courseplanning/ui/fensterschueler.h"

#include <QAbstractItemDelegate>
#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QHideEvent>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <array>

#include "courseplanning/fachwahlscript.h"
#include "courseplanning/meldungen.h"
#include "courseplanning/ui/dialogschueler.h"
#include "courseplanning/ui/dialogschuelerfachwahl.h"
#include "courseplanning/ui/fensterarbeitsfenster.h"
#include "courseplanning/ui/fensterstundenplan.h"
#include "courseplanning/ui/optfont.h"
#include "courseplanning/ui/viewpopup.h"
#include "courseplanning/arbeitslisten.h"
#include "foundation/core/colors.h"
#include "courseplanning/ui/feldtabelle.h"
#include "foundation/core/userservices.h"
#include "foundation/ui/colormap.h"
#include "foundation/ui/contexthelp.h"
#include "foundation/ui/datagrid.h"
#include "foundation/ui/qtext.h"
#include "model/auswahllisten.h"
#include "model/lokaleoptionen.h"
#include "model/namentabellen.h"
#include "model/plan.h"
#include "model/plandatei.h"
#include "model/plandaten.h"
#include "model/schluessel.h"
#include "model/stammdaten_klassen.h"
#include "model/stammdaten_lehrer.h"
#include "model/stammdatenfelder.h"
#include "planprint/ui/exportgrid.h"

namespace tessera {

namespace {

// Returned by reference so that the constructor, the destructor and schliessen() can set or clear
// the one pointer.
TSchuelerFenster*& schuelerInstanz() {
  static TSchuelerFenster* p = nullptr;
  return p;
}

// Field positions; every choice field exists, the grid shows the first n.
enum : int {
  // fErsteWahl is 8, so choice k has field number 8 + k, and the remark and the tutor follow after
  // the last possible choice. The code tells choices from other fields by the range fErsteWahl up
  // to, but not including, fBemerkung.
  fData, fNachname, fVorname, fID, fIDTutor, fSchulNr, fIcon, fSchluessel, fErsteWahl,
  fBemerkung = fErsteWahl + MaxKurswahlSpalten, fTutor, fAnzahl
};

// The fields besides the choices, declared in this order around them; a row out of its
// place does not compile.
constexpr TFeldZeile SchuelerFelder[] = {
    {fData, "_Data", TFieldType::ftString, 24, "", true},
    {fNachname, "_Nachname", TFieldType::ftString, 200, "Nachname"},
    {fVorname, "_Vorname", TFieldType::ftString, 200, "Vorname"},
    {fID, "_ID", TFieldType::ftString, 20, "ID"},
    {fIDTutor, "_IDTutor", TFieldType::ftInteger, 0, ""},
    {fSchulNr, "_SchulNr", TFieldType::ftString, 100, "SchulNr."},
    {fIcon, "_Icon", TFieldType::ftInteger, 0, "W"},
    {fSchluessel, "_Schluessel", TFieldType::ftString, 100, "Schl."},
    {fBemerkung, "_Bemerkung", TFieldType::ftString, 400, "Bemerkung"},
    {fTutor, "_Tutor", TFieldType::ftString, 200, "Tutor", false, "_IDTutor"},
};

constexpr bool schuelerFelderInReihe() {
  // The ten table rows and the choice fields together must fill the enum exactly.
  if (std::size(SchuelerFelder) + MaxKurswahlSpalten != size_t(fAnzahl)) return false;
  // The first eight rows stand at their own index. From row 8 on the choices lie in between, so
  // row 8, the remark, must carry the number 8 + MaxKurswahlSpalten.
  for (int i = 0; i < int(std::size(SchuelerFelder)); ++i)
    if (SchuelerFelder[i].Nr != (i < fErsteWahl ? i : i + MaxKurswahlSpalten)) return false;
  return true;
}
static_assert(schuelerFelderInReihe(), "each field of the students view stands at its own number");

// The row's identity: the student's address as text.
std::string schuelerSchluessel(const TSchueler* s) {
  // BuildSpalten() finds the selected row again by this text after a rebuild. It holds only while
  // the student object lives and is not fit for storing.
  return std::to_string(reinterpret_cast<uintptr_t>(s));
}

// Counts from one: choice 0 is field "F1". Field declaration and column setup both take the name
// from here, so they cannot drift apart.
std::string schuelerWahlFeld(int k) { return "F" + std::to_string(k + 1); }

// The view's image list: open, clash, outside the limits, both, in no block, check message.
const QPixmap& schuelerSymbol(int i) {
  // Drawn once at the first call and then kept. QPixmap needs a running QGuiApplication, so
  // nothing may ask for a symbol during static initialisation.
  static const std::array<QPixmap, 6> bilder = [] {
    std::array<QPixmap, 6> out;
    const QColor farben[6] = {QColor(128, 128, 128), QColor(200, 0, 0), QColor(230, 140, 0),
                              QColor(200, 0, 0), QColor(0, 90, 200), QColor(230, 180, 0)};
    for (int k = 0; k < 6; ++k) {
      QPixmap pm(12, 12);
      pm.fill(Qt::transparent);
      QPainter p(&pm);
      p.setRenderHint(QPainter::Antialiasing);
      p.setPen(QPen(farben[k], 1.6));
      switch (k) {
        case 0: p.drawEllipse(QRectF(2, 2, 8, 8)); break;
        case 1:
          p.drawLine(3, 3, 9, 9);
          p.drawLine(9, 3, 3, 9);
          break;
        // Both cases draw an exclamation mark in their own colour; picture 3 adds a short stroke
        // at the upper left to stand for the second finding.
        case 2:
        case 3:
          p.setBrush(farben[k]);
          p.drawRect(5, 1, 2, 6);
          p.drawRect(5, 9, 2, 2);
          if (k == 3) p.drawLine(1, 1, 3, 3);
          break;
        case 4: p.drawRect(2, 2, 8, 8); break;
        case 5: {
          p.setBrush(farben[k]);
          const QPointF tri[3] = {{6, 1}, {11, 11}, {1, 11}};
          p.drawPolygon(tri, 3);
          break;
        }
      }
      out[size_t(k)] = pm;
    }
    return out;
  }();
  // A number outside 0 to 5 gets the nearest picture, so "no symbol" has to be sorted out by the
  // caller, as drawCell() does for negative numbers.
  return bilder[size_t(std::clamp(i, 0, 5))];
}

// Left-aligned and centred vertically: in a row 20 pixels high the 12 pixel picture starts 4
// pixels below the top.
void schuelerDrawSymbol(QPainter& p, const QRect& r, int i) {
  const QPixmap& pm = schuelerSymbol(i);
  p.drawPixmap(r.left(), r.top() + (r.height() - pm.height()) / 2, pm);
}

}  // namespace

TSchuelerFenster* SchuelerFenster() { return schuelerInstanz(); }

// The order matters: the fields must exist before the grid is built on the dataset, and the grid
// before the columns, signals and popup menu that refer to it.
TSchuelerFenster::TSchuelerFenster(TKursplanHost& host, QWidget* parent)
    : QWidget(parent), host_(host) {
  ui::setHelpContext(this, 90200);
  setObjectName("SchuelerFenster");
  setWindowTitle("Schüler");
  host_.SetView(kvSchueler, this);
  host_.LockDrawing(true);
  // Only one view's edit menu is shown at a time, so the menus of the other three views go before
  // this one's appears.
  for (TKursViewArt art : {kvStammdaten, kvKurse, kvBloecke}) host_.ShowEditMenu(art, false);
  host_.ShowEditMenu(kvSchueler, true);
  host_.LockDrawing(false);

  declareFields();
  grid_ = std::make_unique<TDataGrid>(vdSchueler, this);
  grdSchueler = grid_.get();
  grdSchueler->EnterMovesOn = true;
  grdSchueler->setObjectName("grdSchueler");
  ui::setHelpContext(grdSchueler, 90200);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(grdSchueler);
  // Texts are shortened to the declared field size for display. Fields without a size and the
  // tutor's name, which comes from the lookup list, are shown whole.
  grdSchueler->DisplayText = [](const TField& f, const std::string& text) {
    return f.Size() > 0 && f.Index() != fTutor ? namen::TruncateText(text, f.Size()) : text;
  };
  grdSchueler->DrawCell = [this](QPainter& p, const QStyleOptionViewItem& o,
                                 const TDataGridColumn& c, int record) {
    const TField* f = vdSchueler.FindField(c.FieldName);
    if (!f) return false;
    if (f->Index() == fIcon) {
      // An invalid index carries no data, so the delegate paints the cell's background and
      // selection but not the field's number, 5 or -1, as text.
      QStyledItemDelegate().paint(&p, o, QModelIndex());
      TSchueler* s = schuelerAt(record);
      if (s && !cache_.Get(*s).Bemerkung.empty()) schuelerDrawSymbol(p, o.rect.adjusted(2, 0, 0, 0), 5);
      return true;
    }
    if (f->Index() < fErsteWahl || f->Index() >= fBemerkung) return false;
    return drawCell(p, o, f->Index() - fErsteWahl, record);
  };
  connect(grdSchueler, &TDataGrid::CurrentRecordChanged, this, [this] { selectionChanged(); });
  // Moving along a row changes the selected choice but not the record, so the key signal is needed
  // to keep the tool window in step.
  connect(grdSchueler, &TDataGrid::KeyReleased, this, [this](int) { selectionChanged(); });
  // A finished choice cell posts the row at once, so the next cell shows the new state.
  connect(grdSchueler->itemDelegate(), &QAbstractItemDelegate::closeEditor, this,
          [this](QWidget*, QAbstractItemDelegate::EndEditHint) {
            // Other cells, such as the names, stay in the open edit until the row itself is
            // posted.
            if (KurswahlSpalte(grdSchueler->currentIndex().column()) >= 0) PostEdit();
          });
  buildPopup();
  // Sets klasse_, which the check and the command states after it depend on.
  BuildSpalten();
  FachwahlenPruefen();
  UpdateCommands();
  host_.CloseWelcome();
  // The one open instance only once it is whole: a construction that throws leaves none.
  schuelerInstanz() = this;
}

// The view and instance pointers are cleared only if they still point here: schliessen() may have
// released them already and a new window may have taken the place.
TSchuelerFenster::~TSchuelerFenster() {
  storeLayout();
  host_.ShowEditMenu(kvSchueler, false);
  if (host_.View(kvSchueler) == this) host_.SetView(kvSchueler, nullptr);
  if (schuelerInstanz() == this) schuelerInstanz() = nullptr;
  vdSchueler.Close();
}

// Fields get their index from the order of the calls, so the table's first eight rows, the choices
// and the rest must be added in just this sequence to match the enum.
void TSchuelerFenster::declareFields() {
  auto add = [this](const TFeldZeile& k) {
    TField& f = AddFeld(vdSchueler, k);
    if (k.Nr == fID) f.OnValidate = TextPruefung(NummerFehler);
  };
  for (int i = 0; i < fErsteWahl; ++i) add(SchuelerFelder[i]);
  for (int k = 0; k < MaxKurswahlSpalten; ++k) {
    TField* f = &vdSchueler.AddField(schuelerWahlFeld(k), TFieldType::ftString, 100,
                                     TFieldKind::fkData);
    f->DisplayLabel = std::to_string(k + 1);
    // A code that names no course is refused as typed, so the cell keeps its choice.
    f->OnValidate = [this, k](const TField&, const Variant& v) {
      const auto* text = std::get_if<std::string>(&v);
      if (!text || !klasse_) return;
      // During an insert the check gets no student, since the record at this position need not be
      // the new one. RecNo counts from one, schuelerAt() from zero.
      TSchueler* s = vdSchueler.State() == TDataSetState::dsInsert ? nullptr
                                                                    : schuelerAt(vdSchueler.RecNo() - 1);
      if (std::string fehler = KurswahlFehler(*klasse_, s, k, *text); !fehler.empty())
        throw Exception(fehler);
    };
  }
  for (size_t i = fErsteWahl; i < std::size(SchuelerFelder); ++i) add(SchuelerFelder[i]);

  vdSchueler.AutoRefreshLookups = false;
  // The count is read live from the class; with no class the dataset is simply empty.
  vdSchueler.OnCountRecords = [this](TVirtualData&, int& count) {
    count = klasse_ ? klasse_->Schueler.Count() : 0;
  };
  vdSchueler.OnGetFieldValue = [this](TVirtualData&, int pos, const TField& f, Variant& v) {
    getValue(pos, f, v);
  };
  vdSchueler.OnSetFieldValue = [this](TVirtualData&, int pos, const TField& f, const Variant& v) {
    setValue(pos, f, v);
  };
  // An open edit follows its student while other windows change the class.
  vdSchueler.OnGetRecordHandle = [this](TVirtualData&, int pos) -> const void* { return schuelerAt(pos); };
  // A position beyond the end appends. The list takes ownership of the new student, who starts out
  // with no choices shown.
  vdSchueler.OnInsertRecord = [this](TVirtualData&, int pos) {
    if (!klasse_) throw EAbort();
    klasse_->Schueler.Insert(std::clamp(pos, 0, klasse_->Schueler.Count()),
                             std::make_unique<TSchueler>(*klasse_));
  };
  vdSchueler.OnDeleteRecord = [this](TVirtualData&, int pos) {
    if (TSchueler* s = schuelerAt(pos)) {
      // The cache is keyed by the student, so its entry goes while the pointer still refers to a
      // member of the class.
      cache_.Invalidate(s);
      klasse_->Schueler.Remove(s);
    }
  };
  // The question sits here rather than in the command, so each delete through the dataset asks it.
  // The second button, No, is preset, and EAbort cancels the delete without an error message.
  vdSchueler.BeforeDelete = [this](TVirtualData&) {
    TSchueler* s = GetSchueler();
    MessageBoxRequest box;
    box.caption = msg::Bestaetigen;
    box.icon = mbiQuestion;
    box.buttons = mbbYesNo;
    box.defaultButton = 2;
    box.text = FormatTemplate("Wollen Sie den Schüler \"%s\" wirklich löschen?", s ? s->GetName() : "");
    if (Services().ShowMessageBox(box) != idYes) throw EAbort();
  };
  vdSchueler.BeforePost = [this](TVirtualData&) { beforePost(); };
  vdSchueler.AfterPost = [this](TVirtualData&) {
    // The skip set by deleteLeereKurswahl() is meant for one post only; left on, the next typed
    // choice would be ignored.
    kurswahlenUebergehen_ = false;
    TSchueler* s = schuelerAt(vdSchueler.RecNo() - 1);
    modified(s ? s : nullptr);
  };
  // Removing one student leaves the check results of the others as they are, so no new check is
  // run.
  vdSchueler.AfterDelete = [this](TVirtualData&) { modified(nullptr, false); };
}

// Takes positions from zero and gives null without a class or outside the list. The other methods
// rely on this instead of checking the range themselves.
TSchueler* TSchuelerFenster::schuelerAt(int pos) const {
  return klasse_ && pos >= 0 && pos < klasse_->Schueler.Count() ? klasse_->Schueler[pos] : nullptr;
}

// Leaves v untouched for a missing student, a missing tutor and fields it does not serve, so those
// cells keep whatever empty value the dataset passed in.
void TSchuelerFenster::getValue(int pos, const TField& f, Variant& v) {
  TSchueler* s = schuelerAt(pos);
  if (!s) return;
  const int i = f.Index();
  if (i >= fErsteWahl && i < fBemerkung) {
    const int k = i - fErsteWahl;
    // Column k is simply entry k of the student's list. With three choices, columns 4 and up read
    // as empty text.
    v = k < s->Kurswahlen.Count() ? s->Kurswahlen[k]->GetKursText() : std::string();
    return;
  }
  switch (i) {
    case fData: v = schuelerSchluessel(s); break;
    case fNachname: v = s->Nachname; break;
    case fVorname: v = s->Vorname; break;
    case fID: v = SchuelerIDText(s->ID); break;
    case fIDTutor: {
      // The tutor is stored as a pointer but shown through the lookup list, whose key is the
      // teacher's position in the plan. That number changes when teachers are reordered, so it
      // must not be kept.
      const int t = s->GetTutor() ? klasse_->GetPlan().Lehrer().IndexOf(s->GetTutor()) : -1;
      if (t >= 0) v = int64_t(t);
      break;
    }
    case fSchulNr: v = s->SchulNr; break;
    case fIcon: v = int64_t(cache_.Get(*s).Bemerkung.empty() ? -1 : 5); break;
    case fSchluessel: v = cache_.Get(*s).Schluessel; break;
    case fBemerkung: v = cache_.Get(*s).Bemerkung; break;
    default: break;
  }
}

// Counterpart of getValue(). The check results and the row key are derived, so writes to them fall
// through to the default and are dropped.
void TSchuelerFenster::setValue(int pos, const TField& f, const Variant& v) {
  TSchueler* s = schuelerAt(pos);
  if (!s) return;
  const auto* text = std::get_if<std::string>(&v);
  // The text is cut by characters to the field's size, and at least one character is allowed where
  // a field declares size 0. A value that is not text becomes an empty string.
  const std::string t = text ? data::CutToCharacters(*text, std::max(f.Size(), 1)) : std::string();
  const int i = f.Index();
  if (i >= fErsteWahl && i < fBemerkung) {
    // An emptied cell was handled before the post; a code that does not parse changes nothing.
    if (!kurswahlenUebergehen_ && !t.empty()) SetKurswahl(*s, i - fErsteWahl, t);
    return;
  }
  switch (i) {
    case fNachname: s->Nachname = t; break;
    case fVorname: s->Vorname = t; break;
    case fID: s->ID = ParseSchuelerID(t); break;
    case fSchulNr: s->SchulNr = t; break;
    case fIDTutor: {
      const auto* id = std::get_if<int64_t>(&v);
      TStammdatenListe<TLehrer>& lehrer = klasse_->GetPlan().Lehrer();
      // No value, or a position outside the teacher list, clears the tutor.
      s->SetTutor(id && *id >= 0 && *id < lehrer.Count() ? lehrer[int(*id)] : nullptr);
      break;
    }
    default: break;
  }
}

void TSchuelerFenster::beforePost() {
  // Only an edit can empty an existing choice; a new row has none to remove.
  if (vdSchueler.State() == TDataSetState::dsEdit) deleteLeereKurswahl();
}

// Compares the cells as they stand in the edit with the stored choices to find one that was
// emptied. With choices A, B, C and the second cell cleared, entry 1 is deleted and the list
// becomes A, C, while the cells still read A, empty, C.
void TSchuelerFenster::deleteLeereKurswahl() {
  TSchueler* s = schuelerAt(vdSchueler.RecNo() - 1);
  if (!s) return;
  std::vector<std::string> zellen;
  for (int k = 0; k < s->Kurswahlen.Count() && k < MaxKurswahlSpalten; ++k)
    zellen.push_back(vdSchueler.Fields(fErsteWahl + k).AsString());
  const int leer = FindLeereKurswahl(*s, zellen);
  if (leer < 0) return;
  s->Kurswahlen.Delete(leer);
  // The later cells moved one column to the left: posting them again would undo that.
  kurswahlenUebergehen_ = true;
}

// Common end of each change made here. With a student only that one is checked again; without one
// the whole class is, unless pruefen is false, as after a delete or a sort.
void TSchuelerFenster::modified(TSchueler* nur, bool pruefen) {
  // The check reads only a student's own choices: a post changes one student's result.
  if (nur) {
    cache_.Invalidate(nur);
    cache_.Get(*nur);
  } else if (pruefen) {
    FachwahlenPruefen();
  }
  PruefeStundenplan();
  // Passing this window as sender lets PlanGeaendert() recognise its own notice and return at
  // once.
  host_.PlanModified(this);
  // The rebuild waits for the event loop because this may run inside the dataset's AfterPost, and
  // BuildSpalten() closes that dataset. With this window as the timer's context the call is
  // dropped if the window is deleted first.
  if (klasse_ && KurswahlSpaltenAnzahl(*klasse_, host_.Optionen().KursSpaltenMin) != spalten_)
    QTimer::singleShot(0, this, [this] { BuildSpalten(); });
  UpdateCommands();
}

// False means the edit was not accepted; callers then stop, since going on would rebuild the grid
// over it. The flag is cleared here as well because a refused post never reaches AfterPost.
bool TSchuelerFenster::PostEdit() {
  const bool ok = grdSchueler->PostEdit();
  kurswahlenUebergehen_ = false;
  return ok;
}

// Before the first restore the grid has no real layout yet, and saving it would overwrite the
// user's stored one.
void TSchuelerFenster::storeLayout() const {
  if (layoutRestored_) grdSchueler->StoreLayout(SchuelerLayoutKey);
}

// Rebuilds the grid for the current year group and options while keeping layout and selection. The
// selected student has to be noted and the layout stored first, as both are lost once the dataset
// closes and the columns are replaced.
void TSchuelerFenster::BuildSpalten() {
  TSchueler* aktuell = GetSchueler();
  const TOptLokal& opt = host_.Optionen();
  grdSchueler->setEditTriggers(opt.ImmerEditierbar
                                   ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                         QAbstractItemView::AnyKeyPressed
                                   : QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
  storeLayout();
  grdSchueler->setUpdatesEnabled(false);
  // Closed before klasse_ changes, so that no callback reads a row position against a different
  // class.
  vdSchueler.Close();
  TKlasse* vorher = klasse_;
  klasse_ = host_.Plandatei().GetPlan().GetJahrgang();
  // The cached results belong to students of the former class.
  if (klasse_ != vorher) cache_.Clear();
  // Remembered so that modified() can tell when the needed number of choice columns has changed.
  spalten_ = klasse_ ? KurswahlSpaltenAnzahl(*klasse_, opt.KursSpaltenMin) : 0;

  TLookupModul* lookup = host_.LookupModul();
  // The window makes its own lookup lists only if the main window offers none, and refreshes them
  // at each rebuild so that the tutor list matches the plan.
  if (!lookup) {
    if (!eigenesLookup_) eigenesLookup_ = std::make_unique<TLookupModul>();
    eigenesLookup_->SetPlan(&host_.Plandatei().GetPlan());
    eigenesLookup_->RefreshLookups();
    lookup = eigenesLookup_.get();
  }
  TVirtualData& lehrer = lookup->Dataset(TLookupModul::mdLehrer);
  // Set on each rebuild, since the teacher list may now come from a different lookup module.
  vdSchueler.Fields(fTutor).LookupDataSet = &lehrer;

  using E = TSpaltenEditor;
  auto spalte = [](const std::string& name, const std::string& feld, const std::string& titel, E editor,
                   int breite) {
    TDataGridColumn c;
    c.Name = name;
    c.FieldName = feld;
    c.Caption = titel;
    c.Editor = editor;
    c.Width = breite;
    // Columns for derived values and symbols cannot be edited.
    c.ReadOnly = editor == E::Lesen || editor == E::Symbol;
    return c;
  };
  std::vector<TDataGridColumn> cols = {
      spalte("grdSchuelerNachname", "_Nachname", "Nachname", E::Text, 110),
      spalte("grdSchuelerVorname", "_Vorname", "Vorname", E::Text, 90),
      spalte("grdSchuelerID", "_ID", "ID", E::Text, 40),
      spalte("grdSchuelerSchulNr", "_SchulNr", "SchulNr.", E::Text, 60),
      spalte("grdSchuelerIcon", "_Icon", "W", E::Symbol, 22),
      spalte("grdSchuelerSchluessel", "_Schluessel", "Schl.", E::Lesen, 40),
  };
  const int breite = KurswahlSpaltenweite(opt.SchuelerfensterFachSpaltenweite);
  for (int k = 0; k < spalten_; ++k) {
    cols.push_back(spalte("grdSchuelerF" + std::to_string(k + 1), schuelerWahlFeld(k), std::to_string(k + 1),
                          E::Text, breite));
  }
  cols.push_back(spalte("grdSchuelerBemerkung", "_Bemerkung", "Bemerkung", E::Lesen, 200));
  TDataGridColumn tutor = spalte("grdSchuelerTutor", "_Tutor", "Tutor", E::Auswahl, 60);
  tutor.Lookup = &lehrer;
  tutor.KeyField = "_IDTutor";
  tutor.DropDownRows = 22;
  cols.push_back(tutor);
  grdSchueler->SetColumns(std::move(cols));
  grdSchueler->RestoreLayout(SchuelerLayoutKey);
  // The layout may have stored a width for a choice column beyond reason.
  for (int k = 0; k < spalten_; ++k) {
    // The column is looked up by its field instead of being counted from the left, so the result
    // does not depend on the column order in the restored layout.
    const int c = grdSchueler->ColumnIndex(schuelerWahlFeld(k));
    grdSchueler->setColumnWidth(c, KurswahlSpaltenweite(grdSchueler->columnWidth(c)));
  }
  layoutRestored_ = true;
  grdSchueler->SetFixedColumns(2);

  ResetLadefehler();
  if (klasse_) {
    vdSchueler.Open();
    // The student's address is only compared as text, never followed, so a student who has left
    // the class merely yields no match.
    if (aktuell) vdSchueler.Locate("_Data", {Variant(schuelerSchluessel(aktuell))});
    const int row = vdSchueler.RecNo() - 1;
    if (row >= 0) grdSchueler->setCurrentIndex(grdSchueler->model()->index(row, 0));
  }
  grdSchueler->setUpdatesEnabled(true);
  grdSchueler->viewport()->update();
}

// Translates a grid column into a choice number from zero: the column of field "F3" gives 2. Other
// columns and an invalid one give -1.
int TSchuelerFenster::KurswahlSpalte(int column) const {
  const TDataGridColumn* c = grdSchueler->ColumnAt(column);
  if (!c) return -1;
  const TField* f = vdSchueler.FindField(c->FieldName);
  if (!f || f->Index() < fErsteWahl || f->Index() >= fBemerkung) return -1;
  return f->Index() - fErsteWahl;
}

// Null while a row is being inserted or the dataset is closed, because the record number then
// names no settled student.
TSchueler* TSchuelerFenster::GetSchueler() const {
  const TDataSetState st = vdSchueler.State();
  if (st != TDataSetState::dsBrowse && st != TDataSetState::dsEdit) return nullptr;
  if (vdSchueler.IsEmpty()) return nullptr;
  return schuelerAt(vdSchueler.RecNo() - 1);
}

// Null as well for an empty cell: with three choices, a cursor in choice column 5 selects the
// student but no choice.
TKurswahl* TSchuelerFenster::GetKurswahl() const {
  TSchueler* s = GetSchueler();
  const int k = KurswahlSpalte(grdSchueler->currentIndex().column());
  return s && k >= 0 && k < s->Kurswahlen.Count() ? s->Kurswahlen[k] : nullptr;
}

bool TSchuelerFenster::drawCell(QPainter& p, const QStyleOptionViewItem& o, int k, int record) {
  const bool selected = o.state & QStyle::State_Selected;
  const QPalette& pal = o.palette;
  p.save();
  // The whole cell is painted here, so background and selection must be filled before anything
  // else, even for an empty choice.
  p.fillRect(o.rect, selected ? pal.highlight() : pal.base());
  p.setPen(selected ? pal.color(QPalette::HighlightedText) : pal.color(QPalette::Text));
  TSchueler* s = schuelerAt(record);
  TKurswahl* w = s && k < s->Kurswahlen.Count() ? s->Kurswahlen[k] : nullptr;
  if (w) {
    QRect r = o.rect;
    const int icon = KurswahlIcon(*s, w);
    r.setLeft(r.left() + 2);
    if (icon >= 0) {
      schuelerDrawSymbol(p, r, icon);
      // After a symbol the text starts 16 pixels from the cell's edge (2 margin, 12 picture, 2
      // gap); without one it starts at 2.
      r.setLeft(r.left() + 12 + 2);
    }
    const TOptLokal& opt = host_.Optionen();
    QFont font = o.font;
    if (const TOptFont* f = opt.GetFachstatusFont(GetSchluesselCode(w->GetFachstatus())))
      font = OptFont(*f, o.font);
    p.setFont(font);
    const QString text = q(w->GetKursText());
    p.drawText(r, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, text);
    if (const std::string art = SpezielleUnterrichtsart(*w); !art.empty()) {
      // The special lesson type follows 3 pixels behind the course text, so the width is measured
      // in the status font that the text was drawn with.
      r.setLeft(r.left() + QFontMetrics(font).horizontalAdvance(text) + 3);
      p.setFont(OptFont(opt.SpezielleUnterrichtsarten, o.font));
      // On a selected cell the highlight's text colour stays, as the option's own colour might not
      // be readable there.
      if (!selected) p.setPen(toQColor(opt.SpezielleUnterrichtsarten.Farbe, pal));
      p.drawText(r, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, q(art));
    }
  }
  p.restore();
  return true;
}

// The two lists name the same actions for main window and popup menu, and a new command that needs
// a student belongs in both. Inserting is left out because it must also work in an empty class.
void TSchuelerFenster::UpdateCommands() {
  const bool on = GetSchueler() != nullptr;
  for (const char* name : {"cmdSchuelerLoeschen", "cmdSchuelerSortieren", "cmdSchuelerFachstatusSortieren",
                           "cmdSchuelerVersetzen", "cmdSchuelerFachwahl", "cmdSchuelerMehrfachzuweisung",
                           "cmdSchuelerStundenplan"})
    host_.EnableBefehl(name, on);
  for (const char* name : {"Loeschen", "Sortieren", "Versetzen", "Fachwahl", "Mehrfachzuweisung", "Stundenplan"})
    if (QAction* a = Popup(name)) a->setEnabled(on);
}

void TSchuelerFenster::selectionChanged() {
  // Updates the timetable only if its window is already open; moving through the grid must not
  // open it.
  if (StundenplanFenster())
    if (TSchueler* s = GetSchueler()) ShowStundenplan(host_, s);
  UpdateArbeitsfenster();
  UpdateCommands();
}

void TSchuelerFenster::UpdateArbeitsfenster() {
  TArbeitsfenster* a = Arbeitsfenster();
  if (!a) return;
  TKurswahl* w = GetKurswahl();
  a->SetKurswahl(w);
  // Without a choice the element stays null, which clears the tool window's selection. A choice
  // not yet linked to a course is looked up in the class instead.
  TVeranstaltung* element = nullptr;
  if (w) element = w->GetVeranstaltung();
  if (w && !element && klasse_) element = FindKurswahlVeranstaltung(*klasse_, w);
  a->SetElement(element);
}

void TSchuelerFenster::FachwahlenPruefen() {
  if (klasse_) cache_.FachwahlenPruefen(*klasse_);
}

void TSchuelerFenster::PlanGeaendert(QObject* sender) {
  // After a change of its own, modified() has already done the update; a rebuild here would close
  // the dataset in the middle of its post.
  if (sender == this) return;
  PruefeStundenplan();
  if (!host_.Plandatei().GetPlan().GetJahrgang()) {
    // The year group is gone: the view closes.
    schliessen();
    return;
  }
  // Posted before klasse_ is read anew, because the open edit belongs to the class it was begun
  // in.
  PostEdit();
  klasse_ = host_.Plandatei().GetPlan().GetJahrgang();
  FachwahlenPruefen();
  BuildSpalten();
  UpdateCommands();
  UpdateArbeitsfenster();
}

void TSchuelerFenster::AuswahlGeaendert(QObject*) { BuildSpalten(); }

// The view stays for the next plan: the refresh after the load fills it again.
void TSchuelerFenster::DropPlan() {
  // Close first, then drop the class and the cached results, so that nothing keeps pointing at
  // students of a plan about to go.
  vdSchueler.Close();
  klasse_ = nullptr;
  cache_.Clear();
}

// Releases the view and instance pointers at once, so a new window can be opened before this one
// is really deleted. Deletion is deferred because the call comes from a notice still running in
// this object.
void TSchuelerFenster::schliessen() {
  DropPlan();
  if (host_.View(kvSchueler) == this) host_.SetView(kvSchueler, nullptr);
  if (schuelerInstanz() == this) schuelerInstanz() = nullptr;
  hide();
  deleteLater();
}

void TSchuelerFenster::hideEvent(QHideEvent* e) {
  // After DropPlan() klasse_ is null, so hiding the window from schliessen() posts nothing.
  if (klasse_) PostEdit();
  QWidget::hideEvent(e);
}

QAction* TSchuelerFenster::Popup(const std::string& name) const {
  auto it = popup_.find(name);
  return it == popup_.end() ? nullptr : it->second;
}

// Each row gives name, caption, shortcut and method; "-" makes a separator and has no method. The
// actions are kept in popup_ under their names, which UpdateCommands() uses to switch them, so
// names must match there.
void TSchuelerFenster::buildPopup() {
  using T = TSchuelerFenster;
  PopupMenu = BuildViewPopup<T>(*this, {
      {"Einfuegen", "&Einfügen", "Ins", &T::SchuelerEinfuegen},
      {"Loeschen", "&Löschen", "Ctrl+Del", &T::SchuelerLoeschen},
      {"-", "", "", nullptr},
      {"Fachwahl", "&Fachwahl...", "Ctrl+F", &T::FachwahlBearbeiten},
      {"Mehrfachzuweisung", "&Mehrfachzuweisung...", "", &T::Mehrfachzuweisung},
      {"-", "", "", nullptr},
      {"Kurse", "&Passende Kurse anzeigen", "Ctrl+K", &T::PassendeKurseAnzeigen},
      {"Anzeigen", "Schüler &anzeigen", "Ctrl+C", &T::SchuelerAnzeigen},
      {"Stundenplan", "&Stundenplan anzeigen", "F9", &T::StundenplanAnzeigen},
      {"-", "", "", nullptr},
      {"Versetzen", "Schüler &versetzen...", "", &T::SchuelerVersetzen},
      {"Sortieren", "Schüler s&ortieren...", "Ctrl+X", &T::SchuelerSortieren},
  }, popup_);
  AttachViewPopup(*grdSchueler, *PopupMenu);
}

// Commands.

void TSchuelerFenster::SchuelerEinfuegen() {
  if (!klasse_ || !PostEdit()) return;
  // With no current cell the row is -1, which is treated as the first row.
  const int row = std::max(grdSchueler->currentIndex().row(), 0);
  // The new student goes in at the selected row. In an empty class there is no record to move to,
  // so the step is skipped.
  if (row < vdSchueler.RecordCount()) vdSchueler.SetRecNo(grdSchueler->RecordOfRow(row) + 1);
  vdSchueler.Insert();
  // Posted at once, so the student already belongs to the class when the user starts typing, and
  // the typing is then an ordinary edit.
  vdSchueler.Post();
  grdSchueler->setCurrentIndex(grdSchueler->model()->index(vdSchueler.RecNo() - 1, 0));
  grdSchueler->setFocus();
}

void TSchuelerFenster::SchuelerLoeschen() {
  if (!GetSchueler() || !PostEdit()) return;
  // Answering No in BeforeDelete arrives here as EAbort.
  try {
    vdSchueler.Delete();
  } catch (const EAbort&) {
    // No: the row stays.
  }
}

void TSchuelerFenster::FachwahlBearbeiten() {
  TSchueler* s = GetSchueler();
  if (!s || !PostEdit()) return;
  // Only this student's choices can have changed, so only this one is checked again.
  if (ShowSchuelerFachwahl(host_, *s, this)) modified(s);
  BuildSpalten();
}

void TSchuelerFenster::Mehrfachzuweisung() {
  if (!klasse_ || !PostEdit()) return;
  if (ShowMehrfachzuweisung(host_, this)) modified();
  BuildSpalten();
}

void TSchuelerFenster::SchuelerVersetzen() {
  if (!klasse_ || !PostEdit()) return;
  if (ShowVersetzen(host_, *klasse_, GetSchueler(), this)) modified();
  BuildSpalten();
}

void TSchuelerFenster::SchuelerSortieren() {
  if (!klasse_ || !PostEdit()) return;
  // Sorting changes the order of the rows but no choices, so the check is skipped.
  if (ShowSchuelerSortieren(klasse_->Schueler, this)) modified(nullptr, false);
  BuildSpalten();
}

void TSchuelerFenster::StundenplanAnzeigen() {
  if (TSchueler* s = GetSchueler()) ShowStundenplan(host_, s);
}

void TSchuelerFenster::PassendeKurseAnzeigen() {
  if (TArbeitsfenster* a = Arbeitsfenster()) {
    a->SetAnsicht(aaSchueler);
    a->ShowSeite(asKurse);
    // Hands over the current choice after the page change, so the newly shown page works on the
    // selected cell.
    UpdateArbeitsfenster();
  }
}

void TSchuelerFenster::SchuelerAnzeigen() {
  if (TArbeitsfenster* a = Arbeitsfenster()) {
    a->SetAnsicht(aaSchueler);
    a->ShowSeite(asSchueler);
    UpdateArbeitsfenster();
  }
}

namespace {

// Yes/No question for commands that touch the whole class; No is preset, so a hasty Enter changes
// nothing.
bool schuelerFrageAlle(const std::string& text) {
  MessageBoxRequest box;
  box.caption = msg::Bestaetigen;
  box.icon = mbiQuestion;
  box.buttons = mbbYesNo;
  box.defaultButton = 2;
  box.text = text;
  return Services().ShowMessageBox(box) == idYes;
}

}  // namespace

void TSchuelerFenster::FachwahlenLoeschen() {
  if (!klasse_ || !PostEdit()) return;
  if (!schuelerFrageAlle("Wollen Sie wirklich für alle Schüler dieses Jahrgangs die Fachwahlen löschen?")) return;
  // The qualification is needed: inside the class the plain name finds the method itself, which
  // takes no arguments.
  tessera::FachwahlenLoeschen(*klasse_);
  modified();
  BuildSpalten();
}

void TSchuelerFenster::FachstatusSortieren() {
  if (!klasse_ || !PostEdit()) return;
  if (!schuelerFrageAlle("Wollen Sie für alle Schüler dieses Jahrgangs die Kurswahlen (Spalten) gemäß Fachstatus "
                 "sortieren?\nDie Prüfungsfächer (Fachstatus 1PF, 2PF usw.) stehen dann in Spalte 1, 2 usw. "))
    return;
  for (TSchueler* s : klasse_->Schueler) tessera::FachstatusSortieren(*s);
  modified();
  BuildSpalten();
}

// Runs the check for the whole class by hand. No choice changes, so the number of columns stays
// and a repaint is enough.
void TSchuelerFenster::SchluesselAktualisieren() {
  if (!klasse_ || !PostEdit()) return;
  FachwahlenPruefen();
  host_.PlanModified(this);
  grdSchueler->viewport()->update();
}

void TSchuelerFenster::Exportieren() {
  // The open edit is posted first so that the export contains what was just typed; if it is
  // refused, nothing is exported.
  if (PostEdit()) ExportCxGrid(*grdSchueler);
}

// Does nothing while the window is open. The constructor registers the instance itself, so the new
// pointer only has to be handed back to the caller.
void ShowSchuelerFenster(TKursplanHost& host, QWidget* container) {
  if (SchuelerFenster()) return;
  ShowKursView(host, container, aaSchueler, [&host](QWidget* panel) {
    ResetLadefehler();
    return new TSchuelerFenster(host, panel);
  });
}

void RegisterSchuelerBefehle(const std::function<void(const char*, std::function<void()>)>& reg,
                             TKursplanHost& host, QWidget* container) {
  // The commands are given the accessor instead of a window pointer, because the window may be
  // closed and opened again after registration.
  RegisterViewBefehle<TSchuelerFenster>(reg, &SchuelerFenster, {
      {"cmdSchuelerEinfuegen", &TSchuelerFenster::SchuelerEinfuegen},
      {"cmdSchuelerLoeschen", &TSchuelerFenster::SchuelerLoeschen},
      {"cmdSchuelerFachwahl", &TSchuelerFenster::FachwahlBearbeiten},
      {"cmdSchuelerMehrfachzuweisung", &TSchuelerFenster::Mehrfachzuweisung},
      {"cmdSchuelerKurse", &TSchuelerFenster::PassendeKurseAnzeigen},
      {"cmdSchuelerAnzeigen", &TSchuelerFenster::SchuelerAnzeigen},
      {"cmdSchuelerStundenplan", &TSchuelerFenster::StundenplanAnzeigen},
      {"cmdSchuelerSchluessel", &TSchuelerFenster::SchluesselAktualisieren},
      {"cmdSchuelerVersetzen", &TSchuelerFenster::SchuelerVersetzen},
      {"cmdSchuelerFachwahlenLoeschen", &TSchuelerFenster::FachwahlenLoeschen},
      {"cmdSchuelerSortieren", &TSchuelerFenster::SchuelerSortieren},
      {"cmdSchuelerFachstatusSortieren", &TSchuelerFenster::FachstatusSortieren},
      {"cmdSchuelerExportieren", &TSchuelerFenster::Exportieren},
  });
  // These two open a view and so cannot depend on an existing students window. They keep a
  // reference to host and the container pointer, both of which must outlive the registered
  // commands.
  reg("cmdAnsichtSchueler", [&host, container] { ShowSchuelerFenster(host, container); });
  reg("cmdAnsichtStundenplan", [&host, container] { ShowSchuelerPlan(host, container->window()); });
}

}  // namespace tessera
