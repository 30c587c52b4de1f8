// Sample print documents of an invented school: a student list as a table and a two-week
// timetable as a grid. The screens, the PDF checks and the benchmarks record them.
#pragma once

#include <string>
#include <vector>

#include "planprint/lumeninterface.h"

namespace tessera {

// One row of the sample student list.
std::vector<std::string> SampleStudentRow(int index);

// Records the student list of the given number of rows (heading on the first page, page
// numbers in the footer) into an open document.
void RecordSampleTable(TlumenOutput& out, int rows);

// Records the two-week timetable of class 7a: ten day columns in two bands, twelve periods
// over two pages each, double periods and a project day running across the page break.
void RecordSampleGrid(TlumenOutput& out);

}  // namespace tessera
