// The print-format manager and the format editors, filled with formats a school would keep.
#include "camera.h"
#include "model/eigenschaften.h"
#include "planprint/ui/druckformatedlg.h"
#include "planprint/ui/htmlformatdlg.h"
#include "planprint/ui/plandruckformatdlg.h"

namespace tessera {

namespace {

// Fills a set of print formats with names and one detailed teacher format, then photographs the
// manager and each editor on it. The set is static and filled only while its plan list is empty,
// and the dialogs refer to its entries by index, so the order in which the names are added
// matters. Some editors need settings that the first pictures should not show; these are written
// into the shared teacher format between the pictures, so the order of the blocks counts as well.
void FillSchool(TDruckformate& root) {
  const char* plaene[] = {"Klassenpläne Sek I", "Lehrerpläne (Aushang)", "Raumpläne",
                          "Oberstufe Kurse"};
  for (const char* n : plaene) root.Stundenplaene.Add()->Name = n;
  auto& lehrer = root.Stundenplaene[1];
  lehrer.Typ = dftLehrerplan;
  lehrer.Kopfzeile.Text = "Stundenplan <Filename>";
  lehrer.Kopfzeile.Ausrichtung = haCenter;
  lehrer.Fusszeile.Text = "Stand: <Date>";
  lehrer.Bemerkung.Text = "Änderungen bitte im Sekretariat melden.\r\nAufsichten siehe Aushang.";
  // The options are a set built by joining single flags, so an option not named here is off.
  lehrer.Optionen = SetOf(pdoZeitangabenDrucken) | SetOf(pdoSperrungenDrucken) |
                    SetOf(pdoKuerzelDrucken) | SetOf(pdoAufsichtenDrucken);
  lehrer.PosBis = 10;
  lehrer.TagBis = 4;
  // The link goes by name and must be spelled like the list format added further down.
  lehrer.VADruckformat = "Kursliste Oberstufe";
  lehrer.Seitenausrichtung = saQuerformat;
  lehrer.Kopfzeile.Schriftart = TFormatFont("Arial", 12, fsBold);
  for (const char* n : {"Webplan Klassen", "Webplan Lehrer"}) root.HtmlPlaene.Add()->Name = n;
  for (const char* n : {"Kursliste Oberstufe", "Alle Veranstaltungen"}) root.VAListen.Add()->Name = n;
  root.VAListen[0].Spalten = SetOf(vasNr) | SetOf(vasKlasse) | SetOf(vasLehrer) |
                             SetOf(vasFach) | SetOf(vasRaum) | SetOf(vasSchueler);
  root.VAListen[0].Kopfzeile.Text = "Kurse der Oberstufe";
}

}  // namespace

TESSERA_SHOTS(formats) {
  static TDruckformate root;
  // The set outlives the function, so without this test a second run would add the four plan names
  // again.
  if (root.Stundenplaene.Empty()) FillSchool(root);
  // Shots never write the program's format file.
  SetDruckformateSaver([] {});

  TDruckformateDlg manager(root, tabListen | tabVAListen | tabPlaene | tabHTML);
  manager.Controls(FormatList::Plaene)->box->setCurrentRow(1);
  manager.Controls(FormatList::Plaene)->box->item(1)->setSelected(true);
  // The row was selected from code, so the buttons are brought into line with it explicitly before
  // the picture.
  manager.UpdateButtons();
  camera.take("druckformate", &manager);
  TDruckformateDlg cover(root, tabAenderungslisten | tabHTMLAenderungslisten);
  camera.take("druckformate-vertretung", &cover);

  TPlanDruckformat& lehrer = root.Stundenplaene[1];
  // A small set of plan properties stands in for a loaded plan. The editors get its address, so it
  // is declared outside the loop.
  TEigenschaft eigenschaft;
  eigenschaft.StdProTag = 8;
  const char* tabs[] = {"allgemein", "layout1", "layout2", "layout3", "kopffuss", "bemerkung"};
  for (int i = 0; i < 6; ++i) {
    // Each page gets a newly built dialog, so nothing carries over from the page before.
    TPlanDruckformatDlg dlg(lehrer, root.VAListen, &eigenschaft);
    dlg.tabs->setCurrentIndex(i);
    camera.take(QString("planformat-") + tabs[i], &dlg);
  }
  TPlanDruckformatElementDlg legende(lehrer.PlanLayout.Legende, "Plan-Layout: Legende");
  camera.take("planformat-legende", &legende);
  TPlanDruckformatTageDlg tage(lehrer.PlanLayout.Tage);
  camera.take("planformat-tage", &tage);
  // Set after the six pages above are taken and before the positions editor reads the format. The
  // third of the five labels is the only one with text.
  lehrer.BezVerwenden = true;
  lehrer.Bezeichnungen = {"", "", "Pause", "", ""};
  TPlanDruckformatPositionenDlg positionen(lehrer, 8, 1);
  camera.take("planformat-positionen", &positionen);
  // Shows subject, room and class together, with the room at x 150 and the class at y 100; the
  // editor below is built from this same object.
  lehrer.PlanLayout.Termine.FachKuerzel.Sichtbar = true;
  lehrer.PlanLayout.Termine.RaumKuerzel.Sichtbar = true;
  lehrer.PlanLayout.Termine.RaumKuerzel.XPos = 150;
  lehrer.PlanLayout.Termine.KlasseKuerzel.Sichtbar = true;
  lehrer.PlanLayout.Termine.KlasseKuerzel.YPos = 100;
  TPlanDruckformatTermineDlg termine(lehrer.PlanLayout.Termine);
  camera.take("planformat-termine", &termine);
  TTerminInfoDlg info(lehrer.PlanLayout.Termine.RaumKuerzel);
  camera.take("planformat-terminfeld", &info);

  const char* htmlTabs[] = {"allgemein", "planlayout", "eintrag", "farben",
                            "schriften", "bemerkung", "index"};
  for (int i = 0; i < 7; ++i) {
    TPlanHTMLFormatDlg dlg(root.HtmlPlaene[1]);
    dlg.tabs->setCurrentIndex(i);
    camera.take(QString("htmlformat-") + htmlTabs[i], &dlg);
  }
  const char* vaTabs[] = {"allgemein", "inhalt", "kopffuss", "bemerkung"};
  for (int i = 0; i < 4; ++i) {
    // Entry 0 is the list format that was given columns and a heading above; entry 1 has only a
    // name.
    TVAListenDruckformatDlg dlg(root.VAListen[0]);
    dlg.tabs->setCurrentIndex(i);
    camera.take(QString("listenformat-") + vaTabs[i], &dlg);
  }
}

}  // namespace tessera
