// What the print-format manager does with the formats, without its window: the sorted lines
// of each list, the button rules, and adding, editing, duplicating, deleting and importing.
// The editors and the save are handed in, so that the window opens dialogs and tests answer.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "planprint/druckformate.h"

namespace tessera {

// The tabs and their bits in the manager's tab set.
enum DruckformateTab : unsigned {
  tabListen = 1, tabVAListen = 2, tabPlaene = 4, tabAenderungslisten = 8, tabHTML = 16,
  tabHTMLAenderungslisten = 32
};

enum class FormatList { Plaene, VAListen, Listen, Aenderungslisten, HTML, HTMLAenderungslisten };

struct FormatLine {
  std::string text;
  TFormatPersistent* format;
};

class DruckformateManager {
 public:
  // Each editor returns true on OK; it saves the file itself.
  struct Editors {
    std::function<bool(TPlanDruckformat&)> plan;
    std::function<bool(TPlanHTMLformat&)> html;
    std::function<bool(TVAListeDruckformat&)> va;
    std::function<bool(TListeDruckformat&, const std::string& caption)> liste;
    // Left to the program (the substitution planner); empty: the buttons do nothing.
    std::function<bool(TVListeDruckformat&)> aenderungsliste;
    std::function<bool(TVertretungsHTMLformat&)> htmlAenderungsliste;
  };

  DruckformateManager(TDruckformate& root, Editors editors, std::function<void()> save);

  // Empties every list and fills it from the formats, sorted by text.
  void Fill();
  const std::vector<FormatLine>& Lines(FormatList list) const;

  // The page order of the tabs; which one opens (plans when shown, else the first after it).
  static std::vector<DruckformateTab> ShownTabs(unsigned tabs);
  static int FirstTab(unsigned tabs);  // index into ShownTabs, -1 when none

  // Button rules: the current line (-1 none) and the number of selected lines.
  static bool EditEnabled(FormatList list, int current, int selected);
  static bool DeleteEnabled(FormatList list, int current, int selected);
  static bool DuplicateEnabled(FormatList list, int current, int selected);

  // Appends a format and opens its editor; the index of its new line, -1 when cancelled.
  int Add(FormatList list);
  // Opens the editor of the line; its text follows the format's name. False on cancel.
  bool Edit(FormatList list, int line);
  // A copy of the line's format under the same name; the new line or -1. Saves.
  int Duplicate(FormatList list, int line);
  // Removes and frees the formats of the lines; saves.
  void Delete(FormatList list, const std::vector<int>& lines);
  // Takes over every user format of the file whose name is new in its list, then saves.
  // A damaged file raises its read error before anything is taken over.
  void Import(const std::string& fileName);

 private:
  std::vector<FormatLine>& LinesOf(FormatList list);
  void Sort(FormatList list);
  int LineOf(FormatList list, const TFormatPersistent* format) const;

  TDruckformate& root_;
  Editors editors_;
  std::function<void()> save_;
  std::vector<FormatLine> lines_[6];
};

}  // namespace tessera
