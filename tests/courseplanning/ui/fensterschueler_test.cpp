#include "courseplanning/ui/fensterschueler.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include "courseplanning/ui/dialogschueler.h"
#include "courseplanning/ui/dialogschuelerfachwahl.h"
#include "courseplanning/ui/fensterarbeitsfenster.h"
#include "courseplanning/ui/fensterstundenplan.h"
#include "foundation/core/text.h"
#include "foundation/ui/datagrid.h"
#include "kurshost_fixture.h"
#include "model/stammdaten_faecher.h"
#include "model/stammdaten_klassen.h"
#include "model/stammdaten_lehrer.h"

namespace tessera {
namespace {

struct Schuelerfenster : test::KursHost {
  TSchuelerFenster* view = nullptr;
  TKlasse* q1 = nullptr;

  Schuelerfenster() {
    container.show();
    ShowSchuelerFenster(*this, &container);
    view = SchuelerFenster();
    q1 = plan().GetJahrgang();
  }
  ~Schuelerfenster() override {
    delete view;
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  TDataGrid& grid() { return *view->grdSchueler; }
  QModelIndex zelle(int row, const std::string& field) {
    return grid().model()->index(row, grid().ColumnIndex(field));
  }
  // Types into a cell's editor and ends the edit with Enter, as the user does.
  void tippe(int row, const std::string& field, const std::string& text) {
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const QModelIndex i = zelle(row, field);
    grid().setCurrentIndex(i);
    static_cast<QAbstractItemView&>(grid()).edit(i);
    auto* editor = grid().findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr) << field;
    editor->setText(QString::fromStdString(text));
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();  // the delegate ends the edit
    QApplication::processEvents();  // the grid moves on
  }
  std::string zeige(int row, const std::string& field) {
    return zelle(row, field).data().toString().toStdString();
  }
  std::string texte(TSchueler* s) {
    std::string out;
    for (TKurswahl* w : s->Kurswahlen) out += (out.empty() ? "" : " ") + w->GetKursText();
    return out;
  }
};

TEST(SchuelerFenster, EmbeddedWithTheYearGroupAndItsColumns) {
  Schuelerfenster t;
  ASSERT_NE(t.view, nullptr);
  EXPECT_EQ(t.view->parentWidget(), &t.container);
  EXPECT_EQ(t.views[kvSchueler], t.view);
  EXPECT_TRUE(t.menues[kvSchueler]);
  EXPECT_FALSE(t.menues[kvStammdaten]);
  EXPECT_EQ(t.welcomeClosed, 1);
  EXPECT_EQ(t.grid().model()->rowCount(), t.q1->Schueler.Count());
  EXPECT_EQ(t.view->SpaltenAnzahl(), KurswahlSpaltenAnzahl(*t.q1, 10));
  // Names, fixed columns, the choice columns, remark and tutor last.
  const auto cols = t.grid().VisibleColumns();
  ASSERT_GE(cols.size(), 8u);
  EXPECT_EQ(cols[0].Caption, "Nachname");
  EXPECT_EQ(cols[4].Caption, "W");
  EXPECT_EQ(cols[6].Caption, "1");
  EXPECT_EQ(cols[cols.size() - 2].Caption, "Bemerkung");
  EXPECT_EQ(cols.back().Caption, "Tutor");
  TSchueler* s = t.q1->Schueler[0];
  EXPECT_EQ(t.zeige(0, "_Nachname"), s->Nachname);
  EXPECT_EQ(t.zeige(0, "F1"), s->Kurswahlen[0]->GetKursText());
  // Showing it again keeps the one view.
  ShowSchuelerFenster(t, &t.container);
  EXPECT_EQ(SchuelerFenster(), t.view);
}

// Every field of the record source, found by its name, shows the student's own value, of the
// field's type: a field declared out of its place, or one without an expectation here, fails.
TEST(SchuelerFenster, EveryFieldShowsTheValueOfItsName) {
  Schuelerfenster t;
  TSchueler* s = t.q1->Schueler[0];
  TLehrer* tutor = t.plan().Lehrer()[1];
  s->SetTutor(tutor);
  s->SchulNr = "S-17";
  s->ID = 4711;
  TVirtualData& d = t.view->vdSchueler;
  d.Refresh();
  t.grid().setCurrentIndex(t.zelle(0, "_Nachname"));
  using FT = TFieldType;
  struct Erwartet {
    std::string Name;
    FT Typ;
    Variant Wert;
  };
  std::vector<Erwartet> erwartet = {
      {"_Data", FT::ftString, Variant(std::to_string(reinterpret_cast<uintptr_t>(s)))},
      {"_Nachname", FT::ftString, Variant(s->Nachname)},
      {"_Vorname", FT::ftString, Variant(s->Vorname)},
      {"_ID", FT::ftString, Variant(SchuelerIDText(s->ID))},
      {"_IDTutor", FT::ftInteger, Variant(int64_t{1})},
      {"_SchulNr", FT::ftString, Variant(std::string("S-17"))},
  };
  for (int k = 0; k < MaxKurswahlSpalten; ++k)
    erwartet.push_back({"F" + std::to_string(k + 1), FT::ftString,
                        k < s->Kurswahlen.Count() ? Variant(s->Kurswahlen[k]->GetKursText()) : Variant()});
  erwartet.push_back({"_Tutor", FT::ftString, Variant(tutor->Kuerzel)});
  EXPECT_EQ(d.FieldCount(), int(erwartet.size()) + 3);  // and the check's mark, key and remark
  for (const Erwartet& e : erwartet) {
    SCOPED_TRACE(e.Name);
    TField* f = d.FindField(e.Name);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->DataType(), e.Typ);
    EXPECT_EQ(f->Value(), e.Wert);
  }
  // The check's columns: the mark as an image number, key and remark as texts.
  EXPECT_EQ(d.FieldByName("_Icon").DataType(), FT::ftInteger);
  EXPECT_TRUE(std::holds_alternative<int64_t>(d.FieldByName("_Icon").Value()));
  for (const char* name : {"_Schluessel", "_Bemerkung"}) {
    EXPECT_EQ(d.FieldByName(name).DataType(), FT::ftString) << name;
    EXPECT_FALSE(std::holds_alternative<int64_t>(d.FieldByName(name).Value())) << name;
  }
}

TEST(SchuelerFenster, TypingCodesIdAndNames) {
  Schuelerfenster t;
  TSchueler* s = t.q1->Schueler[1];
  // A column beyond the student's choices: one choice fewer than the others have.
  s->Kurswahlen.Delete(s->Kurswahlen.Count() - 1);
  t.RefreshAll(nullptr);
  const int n = s->Kurswahlen.Count();
  ASSERT_LT(n, t.view->SpaltenAnzahl());
  const std::string vorher = t.texte(s);
  const std::string erste = t.zeige(1, "F1");
  // A code that names no subject, or a course number the year group has no course of, is
  // refused with a message; the cell keeps its choice.
  const std::string fach = s->Kurswahlen[0]->GetFach()->Kuerzel;
  const struct { std::string text, meldung; } falsch[] = {
      {"xx9", "\"xx9\" ist kein Kurs: Ein Fach mit diesem Kürzel gibt es nicht."},
      {text::lowerCase(fach) + "97", "Den Kurs \"" + text::lowerCase(fach) +
                                         "97\" gibt es in diesem Jahrgang nicht."}};
  for (const auto& f : falsch) {
    t.services.Clear();
    t.tippe(1, "F1", f.text);
    EXPECT_EQ(t.boxen(), std::vector<std::string>{f.meldung});
    EXPECT_EQ(t.texte(s), vorher) << f.text;
    EXPECT_EQ(t.zeige(1, "F1"), erste) << f.text;
  }
  EXPECT_EQ(t.grid().currentIndex(), t.zelle(1, "F2")) << "Enter moves on";
  // Beyond the choices: appended as the next one.
  t.tippe(1, "F" + std::to_string(t.view->SpaltenAnzahl()), "ek");
  ASSERT_EQ(s->Kurswahlen.Count(), n + 1);
  EXPECT_EQ(s->Kurswahlen[n]->GetFach()->Kuerzel, "EK");
  EXPECT_EQ(s->Kurswahlen[n]->Kursnummer, -1);
  EXPECT_GE(t.modified, 1);

  // A text that is no ID is refused with a message and the cell keeps its ID.
  const std::string keineId = " ist in der Spalte \"ID\" nicht möglich: Dort steht eine ganze "
                              "Zahl ab 0 oder nichts.";
  const struct { std::string text; int32_t id; std::string shown, meldung; } ids[] = {
      {"4711", 4711, "4711", ""}, {"abc", 4711, "4711", "\"abc\"" + keineId},
      {"-3", 4711, "4711", "\"-3\"" + keineId}, {"", -1, "", ""}};
  for (const auto& f : ids) {
    t.services.Clear();
    t.tippe(1, "_ID", f.text);
    t.view->PostEdit();
    EXPECT_EQ(s->ID, f.id) << f.text;
    EXPECT_EQ(t.zeige(1, "_ID"), f.shown);
    EXPECT_EQ(t.boxen(), f.meldung.empty() ? std::vector<std::string>{}
                                           : std::vector<std::string>{f.meldung})
        << f.text;
  }
  t.tippe(1, "_Nachname", std::string(250, 'x'));
  t.view->PostEdit();
  EXPECT_EQ(s->Nachname.size(), 200u) << "cut to the field";
  // A longer name from elsewhere shows cut, with the mark.
  s->Nachname = std::string(250, 'y');
  EXPECT_EQ(t.zeige(1, "_Nachname"), std::string(196, 'y') + " ...");
}

// A typed key opens the cell's editor where the cell shows and above all that lies there:
// the band of the frozen name columns too, also once the grid scrolled sideways under it.
TEST(SchuelerFenster, TheEditorShowsOnTopWhereTheUserTypes) {
  Schuelerfenster t;
  QApplication::processEvents();
  auto* band = t.grid().findChild<QTableView*>(t.grid().objectName() + "Fix");
  ASSERT_NE(band, nullptr);
  QScrollBar& quer = *t.grid().horizontalScrollBar();
  const struct {
    const char* feld;
    bool seitlich, aufBand;
  } faelle[] = {{"_Nachname", false, true}, {"_Vorname", false, true}, {"_SchulNr", false, false},
                {"_Nachname", true, true},  {"_Vorname", true, true}};
  for (const auto& f : faelle) {
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const QModelIndex i = t.zelle(2, f.feld);
    t.grid().setCurrentIndex(i);
    quer.setValue(f.seitlich ? quer.maximum() : 0);
    QApplication::processEvents();
    QTest::keyClick(&t.grid(), 'e');
    auto* editor = t.grid().findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr) << f.feld;
    QTest::keyClicks(editor, "k");
    EXPECT_TRUE(editor->isVisible()) << f.feld;
    EXPECT_EQ(editor->text(), "ek") << f.feld;
    // The cell's middle as the user sees it is the editor's.
    QAbstractItemView& zeigt = f.aufBand ? static_cast<QAbstractItemView&>(*band) : t.grid();
    const QPoint mitte = zeigt.viewport()->mapTo(&t.container, zeigt.visualRect(i).center());
    QWidget* oben = t.container.childAt(mitte);
    EXPECT_TRUE(oben == editor || editor->isAncestorOf(oben))
        << f.feld << (f.seitlich ? " scrolled" : "") << ": "
        << (oben ? oben->metaObject()->className() : "nothing") << " on top";
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
    QApplication::processEvents();
    t.view->PostEdit();
    EXPECT_EQ(t.zeige(2, f.feld), "ek") << f.feld;
  }
}

TEST(SchuelerFenster, EmptyingACellRemovesThatChoice) {
  Schuelerfenster t;
  TSchueler* s = t.q1->Schueler[2];
  ASSERT_GE(s->Kurswahlen.Count(), 4);
  TKurswahl* dritte = s->Kurswahlen[2];
  const int n = s->Kurswahlen.Count();
  t.tippe(2, "F2", "");
  ASSERT_EQ(s->Kurswahlen.Count(), n - 1);
  EXPECT_EQ(s->Kurswahlen[1], dritte);
  EXPECT_EQ(t.zeige(2, "F2"), dritte->GetKursText());
}

TEST(SchuelerFenster, TutorFromTheDropDownAndDeleteClears) {
  Schuelerfenster t;
  TSchueler* s = t.q1->Schueler[0];
  const QModelIndex i = t.zelle(0, "_Tutor");
  t.grid().setCurrentIndex(i);
  t.grid().model()->setData(i, 1, Qt::EditRole);
  t.view->PostEdit();
  EXPECT_EQ(s->GetTutor(), t.plan().Lehrer()[1]);
  EXPECT_EQ(t.zeige(0, "_Tutor"), t.plan().Lehrer()[1]->Kuerzel);
  t.grid().setCurrentIndex(i);
  QTest::keyClick(&t.grid(), Qt::Key_Delete);
  t.view->PostEdit();
  EXPECT_EQ(s->GetTutor(), nullptr);
}

TEST(SchuelerFenster, DeleteAsksInsertPostsAtOnce) {
  Schuelerfenster t;
  const int n = t.q1->Schueler.Count();
  TSchueler* erster = t.q1->Schueler[0];
  // The ones that stay, taken while all are alive: the freed student's address may be reused.
  std::vector<TSchueler*> bleiben(t.q1->Schueler.begin() + 1, t.q1->Schueler.end());
  t.grid().setCurrentIndex(t.zelle(0, "_Nachname"));
  t.services.AnswerButton(idNo);
  t.view->Popup("Loeschen")->trigger();
  EXPECT_EQ(t.q1->Schueler.Count(), n);
  ASSERT_EQ(t.boxen().size(), 1u);
  EXPECT_EQ(t.boxen()[0], "Wollen Sie den Schüler \"" + erster->GetName() + "\" wirklich löschen?");
  t.services.AnswerButton(idYes);
  t.view->SchuelerLoeschen();
  EXPECT_EQ(std::vector<TSchueler*>(t.q1->Schueler.begin(), t.q1->Schueler.end()), bleiben);

  t.grid().setCurrentIndex(t.zelle(1, "_Nachname"));
  t.view->SchuelerEinfuegen();
  EXPECT_EQ(t.q1->Schueler.Count(), n);
  EXPECT_TRUE(t.q1->Schueler[1]->Nachname.empty());
}

TEST(SchuelerFenster, CommandsNeedAStudent) {
  Schuelerfenster t;
  t.grid().setCurrentIndex(t.zelle(0, "_Nachname"));
  t.view->UpdateCommands();
  EXPECT_TRUE(t.befehle["cmdSchuelerFachwahl"]);
  EXPECT_TRUE(t.view->Popup("Stundenplan")->isEnabled());
  t.view->FachwahlenLoeschen();  // answered No by default: nothing changes
  t.services.AnswerButton(idYes);
  t.view->FachwahlenLoeschen();
  for (TSchueler* s : t.q1->Schueler) EXPECT_TRUE(s->Kurswahlen.Empty());
  t.q1->Schueler.FreeAll();
  t.view->BuildSpalten();
  t.view->UpdateCommands();
  EXPECT_FALSE(t.befehle["cmdSchuelerFachwahl"]);
  EXPECT_FALSE(t.view->Popup("Loeschen")->isEnabled());
  EXPECT_EQ(t.view->SpaltenAnzahl(), 10);
}

TEST(SchuelerFenster, DialogsThroughThePopup) {
  Schuelerfenster t;
  t.grid().setCurrentIndex(t.zelle(0, "_Nachname"));
  // Sorting by first name, downwards.
  t.steps.push_back([](QDialog& d) {
    auto& s = dynamic_cast<TSchuelerSortierenDialog&>(d);
    s.cbxFelder->setCurrentIndex(1);
    s.cbxRichtung->setCurrentIndex(1);
    return int(QDialog::Accepted);
  });
  t.view->Popup("Sortieren")->trigger();
  for (int i = 1; i < t.q1->Schueler.Count(); ++i)
    EXPECT_GE(text::compareNames(t.q1->Schueler[i - 1]->Vorname, t.q1->Schueler[i]->Vorname), 0);
  EXPECT_EQ(t.shown.back(), "Schüler sortieren");
  // The choice dialog, cancelled: nothing changes.
  const int modified = t.modified;
  t.view->Popup("Fachwahl")->trigger();
  EXPECT_EQ(t.modified, modified);
  EXPECT_EQ(t.shown.back(), "Fachwahl für \"" + t.view->GetSchueler()->GetName() + "\"");
  // Moving the current student to Q2 (course mode 2).
  TKlasse* q2 = t.plan().Klassen().AddNew();
  q2->Kuerzel = "Q2";
  q2->Stufe = 13;
  q2->Kursmodus = 2;
  TSchueler* s = t.view->GetSchueler();
  t.steps.push_back([](QDialog& d) {
    auto& v = dynamic_cast<TVersetzenDialog&>(d);
    EXPECT_FALSE(v.btnOK->isEnabled());
    v.cbxJahrgang->setCurrentIndex(0);
    EXPECT_TRUE(v.btnOK->isEnabled());
    return int(QDialog::Accepted);
  });
  t.view->Popup("Versetzen")->trigger();
  EXPECT_EQ(s->GetKlasse(), q2);
  EXPECT_EQ(t.q1->Schueler.IndexOf(s), -1);
  EXPECT_EQ(t.grid().model()->rowCount(), t.q1->Schueler.Count());
}

TEST(SchuelerFenster, SelectionDrivesToolAndTimetableWindows) {
  Schuelerfenster t;
  TArbeitsfenster tool(t);
  t.view->SchuelerAnzeigen();
  EXPECT_EQ(tool.Ansicht(), 10);
  TSchueler* s = t.q1->Schueler[0];
  t.grid().setCurrentIndex(t.zelle(0, "F1"));
  EXPECT_EQ(tool.Kurswahl(), s->Kurswahlen[0]);
  ShowStundenplan(t, s);
  ASSERT_NE(StundenplanFenster(), nullptr);
  t.grid().setCurrentIndex(t.zelle(3, "F1"));
  EXPECT_EQ(StundenplanFenster()->windowTitle().toStdString(),
            t.q1->Schueler[3]->GetName() + "  (Q1)");
  CloseStundenplan();
  // A student deleted elsewhere: the tool window shows no choice.
  t.grid().setCurrentIndex(t.zelle(3, "F1"));
  ASSERT_NE(tool.Kurswahl(), nullptr);
  t.q1->Schueler.Delete(3);
  EXPECT_EQ(tool.Kurswahl(), nullptr);
}

TEST(SchuelerFenster, YearGroupGoneClosesTheView) {
  Schuelerfenster t;
  t.plan().Optionen.Jahrgang = "XX";
  t.RefreshAll(nullptr);
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(SchuelerFenster(), nullptr);
  EXPECT_EQ(t.views[kvSchueler], nullptr);
  t.view = nullptr;
}

}  // namespace
}  // namespace tessera
