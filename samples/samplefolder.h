// Writes the sample plans as plan files: the programs' sample folder "Beispiele". The clock
// and the writer are held fixed, so that the files are the same bytes on every run.
#pragma once

#include <string>

namespace tessera {
class Plan;
}

namespace tessera::samples {

// The writer and time stamp every sample file carries.
inline constexpr const char* SampleUserName = "Beispiel";
inline constexpr const char* SampleUserSite = "Gymnasium am Lindenhain";
double SampleStamp();

// Writes the plan to the file (through a temporary file beside it), with the password when
// one is given.
void WriteSamplePlan(Plan& plan, const std::string& fileName, const std::string& kennwort = {});

// Fills the folder, which is made when missing: the small and the large plan, each also with
// the sample password, the school year in a folder of its own, and a read-me.
void WriteSampleFolder(const std::string& folder);

}  // namespace tessera::samples
