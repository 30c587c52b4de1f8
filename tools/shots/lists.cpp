// The print dialogs of the lists and student timetables on the small sample plan, the list
// print-format dialog, and the previews of a course list and of a student's timetable.
#include <QCheckBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTabWidget>

#include "buehne.h"
#include "camera.h"
#include "model/plan.h"
#include "model/plandaten.h"
#include "model/plandatei.h"
#include "model/stammdaten_klassen.h"
#include "planprint/schuelerplaene.h"
#include "planprint/ui/listendruckdlg.h"
#include "planprint/ui/lumenpainter.h"
#include "planprint/ui/lumenpreview.h"
#include "planprint/ui/programmstart.h"
#include "planprint/ui/schuelerplaenedlg.h"
#include "samples/sampleplans.h"

namespace tessera {

// Loads the sample plan through a plan file, makes the program follow it, and then photographs
// print dialogs, format pages and two previews. The print formats are shared by the whole program,
// so they are copied first, given an extra timetable format for the student timetable, and put
// back at the end. For each preview a print job first builds its document, and the preview window
// then shows the job's Output.
TESSERA_SHOTS(lists) {
  // The dialogs print the plan of the program's plan file, as in coursedesk.
  shots::Buehne buehne("lists", 0, "Lindenhain 2026.tsr");
  TPlandatei datei;
  datei.SetFileName(buehne.Beispiel());
  datei.Load(true);
  // Set after loading, on the plan as read from the file, and before the program starts to follow
  // that file.
  datei.GetPlan().Optionen.Jahrgang = "Q1";
  buehne.Programm().FolgePlandatei(&datei);
  Plan* plan = &datei.GetPlan();
  const std::string planFileName = datei.FileName;
  TDruckformate saved;
  // Kept before the new format is added, so that the copy holds the formats without it.
  saved = Druckformate();
  TPlanDruckformat* format = Druckformate().Stundenplaene.Add();
  format->Name = "Schülerplan Oberstufe";
  format->Typ = dftSchuelerplan;
  format->Blockausrichtung = baVertikal;
  // The entry is 250 by 80. The subject is 40 high, and the room starts at 40 and is 40 high as
  // well, so it ends at 80, exactly the entry's lower edge. A change to one height means adapting
  // the other values.
  format->PlanLayout.Termine.Breite = 250;
  format->PlanLayout.Termine.Hoehe = 80;
  format->PlanLayout.Termine.FachKuerzel.Sichtbar = true;
  format->PlanLayout.Termine.FachKuerzel.Breite = 240;
  format->PlanLayout.Termine.FachKuerzel.Hoehe = 40;
  format->PlanLayout.Termine.RaumKuerzel.Sichtbar = true;
  format->PlanLayout.Termine.RaumKuerzel.YPos = 40;
  format->PlanLayout.Termine.RaumKuerzel.Breite = 240;
  format->PlanLayout.Termine.RaumKuerzel.Hoehe = 40;
  SetElement(format->Optionen, pdoZusatzinfosDrucken, true);
  SetElement(format->Optionen, pdoZeitangabenDrucken, true);
  {
    TListendruckDlg dialog;
    dialog.Activate();
    // Selected only after Activate(), as in the other dialogs here that have it.
    for (int i = 0; i < 5; ++i) dialog.lbxSchueler->item(i)->setSelected(true);
    camera.take("schuelerliste_drucken", &dialog);
  }
  {
    TKurselistendruckDlg dialog;
    dialog.Activate();
    dialog.lbxListe->item(0)->setSelected(true);
    camera.take("kurslisten_drucken", &dialog);
    dialog.cbxFaecher->setChecked(true);
    camera.take("kurslisten_drucken_faecher", &dialog);
    // The tick was for the picture above only. It is taken back before everything is selected, so
    // the job below is built from the same kind of list as the first picture.
    dialog.cbxFaecher->setChecked(false);
    dialog.lbxListe->selectAll();
    TKurslisteDruckenModul job(Druckformate().Kursliste, planFileName);
    job.BuildDocument(dialog.SelectedItems(), *plan->GetJahrgang());
    // The preview works on the job's Output, so the job is declared first and destroyed last.
    TPreviewWnd preview(job.Output);
    preview.resize(900, 700);
    preview.SetZoom(TlumenZoom::WholePage);
    camera.take("kursliste_vorschau", &preview);
  }
  {
    const std::vector<TStammdatenSpalte> columns = {
        {"Kürzel", "Kuerzel", 2}, {"Langname", "Langname", 4}, {"Kapazität", "Kapazitaet", 5}};
    TStammdatenDruckenDlg dialog(TStammdatenArt::Raeume, plan->Raeume(), columns);
    dialog.edtBemerkung->setPlainText("Stand: Schuljahresbeginn");
    camera.take("stammdatenliste_drucken", &dialog);
  }
  {
    TListenDruckformatDlg dialog("Liste der Kurse", Druckformate().Kursliste);
    auto* tabs = dialog.findChild<QTabWidget*>();
    for (int i = 0; i < tabs->count(); ++i) {
      tabs->setCurrentIndex(i);
      // File names count from 1 while the tabs count from 0: the tab at i = 0 becomes
      // druckformat_liste_1.
      camera.take(QString("druckformat_liste_%1").arg(i + 1), &dialog);
    }
  }
  {
    TSchuelerplanDruckenDlg dialog;
    dialog.Activate();
    dialog.lbxSchueler->item(0)->setSelected(true);
    dialog.edtBemerkung->setPlainText("Gültig ab dem 14. September");
    camera.take("schuelerplaene_drucken", &dialog);
    // Prints with the format added at the top, not with one the user has saved.
    TSchuelerPlanDruckenModul job(*format, planFileName);
    // Showing the dialog refills its lists; the preview prints the year group's first student.
    job.BuildDocument({plan->GetJahrgang()->Schueler[0]}, "Gültig ab dem 14. September");
    TPreviewWnd preview(job.Output);
    preview.resize(900, 700);
    preview.SetZoom(TlumenZoom::WholePage);
    camera.take("schuelerplan_vorschau", &preview);
  }
  // Gives later groups the formats they would have had without this one. The entry behind format
  // belongs to the replaced set, so format must not be used after this line.
  Druckformate() = std::move(saved);
}

}  // namespace tessera
