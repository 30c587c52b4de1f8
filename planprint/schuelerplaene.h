// Student timetables: one paged grid per chosen student, days as columns and the units of the
// day as rows, each lesson of the student's courses a coloured cell with the info fields of a
// student-timetable print format.
#pragma once

#include <string>
#include <vector>

#include "planprint/druckformate.h"
#include "planprint/listendruck.h"
#include "planprint/lumengridoutput.h"

namespace tessera {

class TSchueler;
class TTermin;

class TSchuelerPlanDruckenModul {
 public:
  TSchuelerPlanDruckenModul(const TPlanDruckformat& format, const std::string& planFileName);
  TSchuelerPlanDruckenModul(const TSchuelerPlanDruckenModul&) = delete;
  TSchuelerPlanDruckenModul& operator=(const TSchuelerPlanDruckenModul&) = delete;

  TlumenOutput Output;
  TlumenGrid GridOutput;

  // Fills the grid with the student's week.
  void BuildGrid(TSchueler& student);
  // BeginDoc, one grid per student on its own pages, EndDoc. The remark typed in the dialog
  // is printed below the format's Bemerkung.
  void BuildDocument(const std::vector<TSchueler*>& students, const std::string& remark);

 private:
  void addTermin(TTermin& termin, TColor colour);
  void drawBeforeGrid(TlumenRect& r);
  void drawCell(const TlumenCell& cell, const TlumenRect& r);
  TSchueler* student() const;

  const TPlanDruckformat& format_;
  std::string remark_;
  int units_ = 1;
};

void PrintSchuelerplaene(const TPlanDruckformat& format, bool preview,
                         const std::vector<TSchueler*>& students, const std::string& remark,
                         const std::string& planFileName, const TPrintDialogFn& printDialog);

}  // namespace tessera
