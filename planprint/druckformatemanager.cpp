/*
 * Keeps six sorted lists of lines in step with the formats in root_; a line holds a text and a raw
 * pointer to a format that root_ owns. Fill builds the lines, then Add, Edit, Duplicate, Delete
 * and Import change formats and lines together, so Fill has to run first. Commands come in with
 * line indexes and work on format pointers, because sorting and erasing move the lines. A new or
 * copied format enters its collection before the editor runs and leaves it again on cancel. Three
 * lists are fixed: their formats are members of root_ and can be edited, but not added, duplicated
 * or imported.
 */
#include "planprint/druckformatemanager.h"

#include <algorithm>
#include <type_traits>

#include "foundation/core/text.h"

namespace tessera {

namespace {

// The enumerator's number is the index into lines_, so a new FormatList value also needs a larger
// lines_ array and a higher loop bound at the end of Fill.
size_t Slot(FormatList list) { return static_cast<size_t>(list); }

// In these two lists several lines can be selected, so the button rules go by the selection count;
// the other lists go by the current line.
bool MultiSelect(FormatList list) {
  return list == FormatList::Plaene || list == FormatList::HTML;
}

}  // namespace

// The root is held by reference and the lines point into it, so it must outlive the manager. The
// lists stay empty until Fill is called.
DruckformateManager::DruckformateManager(TDruckformate& root, Editors editors,
                                         std::function<void()> save)
    : root_(root), editors_(std::move(editors)), save_(std::move(save)) {}

std::vector<FormatLine>& DruckformateManager::LinesOf(FormatList list) {
  return lines_[Slot(list)];
}

const std::vector<FormatLine>& DruckformateManager::Lines(FormatList list) const {
  return lines_[Slot(list)];
}

void DruckformateManager::Sort(FormatList list) {
  auto& lines = LinesOf(list);
  // Stable, because names may repeat: a copy appended under an unchanged name lands behind the
  // lines of equal text. Duplicating A in the list A, B gives A, copy, B, and Duplicate returns 1.
  std::stable_sort(lines.begin(), lines.end(), [](const FormatLine& a, const FormatLine& b) {
    return text::compareNames(a.text, b.text) < 0;
  });
}

// Searches by address, not by text, since two formats may bear the same name. Used after Sort to
// find where a line went.
int DruckformateManager::LineOf(FormatList list, const TFormatPersistent* format) const {
  const auto& lines = Lines(list);
  for (size_t i = 0; i < lines.size(); ++i)
    if (lines[i].format == format) return static_cast<int>(i);
  return -1;
}

void DruckformateManager::Fill() {
  auto& r = root_;
  // The fixed lists take their texts from the message table and point at members of root_, so a
  // refill also brings back these texts after Edit has put a format's own name there.
  lines_[Slot(FormatList::Listen)] = {
      {msg::FormatKonferenzliste, &r.Konferenzliste},
      {msg::FormatKlassenlehrerliste, &r.Klassenlehrerliste},
      {msg::FormatLehrerSollIstVergleich, &r.LehrerSollIstVergleich},
      {msg::FormatLehrerSollIstSchluessel, &r.LehrerSollIstSchluessel},
      {msg::FormatFachSollIstVergleich, &r.FachSollIstVergleich},
      {msg::FormatStammdatenliste, &r.Stammdatenliste},
      {msg::FormatAufsichtsplan, &r.Aufsichtsplan},
      {msg::FormatSchuelerliste, &r.Schuelerliste},
      {msg::FormatListeDerKurse, &r.Kursliste}};
  lines_[Slot(FormatList::Aenderungslisten)] = {
      {msg::FormatTagesvertretungenNachStunden, &r.Tagesvertretungen},
      {msg::FormatTagesvertretungenNachLehrern, &r.TagesvertretungenLehrer},
      {msg::FormatTagesvertretungenNachKlassen, &r.TagesvertretungenKlasse},
      {msg::FormatKlassenvertretungen, &r.Klassenvertretungen},
      {msg::FormatLehrervertretungen, &r.Lehrervertretungen},
      {msg::FormatVertretungslehrer, &r.Vertretungslehrer}};
  lines_[Slot(FormatList::HTMLAenderungslisten)] = {
      {msg::FormatTagesvertretungenNachStunden, &r.HTMLTagesvertretungen},
      {msg::FormatTagesvertretungenNachLehrern, &r.HTMLTagesvertretungenLehrer},
      {msg::FormatTagesvertretungenNachKlassen, &r.HTMLTagesvertretungenKlasse},
      {msg::FormatKlassenvertretungen, &r.HTMLKlassenvertretungen},
      {msg::FormatLehrervertretungen, &r.HTMLLehrervertretungen},
      {msg::FormatVertretungslehrer, &r.HTMLVertretungslehrer}};
  auto& va = LinesOf(FormatList::VAListen);
  va.clear();
  // The collections hold their items through smart pointers, so the raw pointer stays valid while
  // the collection grows and ends with the item's removal.
  for (const auto& f : r.VAListen) va.push_back({f->Name, f.get()});
  auto& plaene = LinesOf(FormatList::Plaene);
  plaene.clear();
  for (const auto& f : r.Stundenplaene) plaene.push_back({f->Name, f.get()});
  auto& html = LinesOf(FormatList::HTML);
  html.clear();
  for (const auto& f : r.HtmlPlaene) html.push_back({f->Name, f.get()});
  for (size_t i = 0; i < 6; ++i) Sort(static_cast<FormatList>(i));
}

std::vector<DruckformateTab> DruckformateManager::ShownTabs(unsigned tabs) {
  std::vector<DruckformateTab> shown;
  // The order here is the page order, not that of the bits: tabs = 5 (tabPlaene 4 + tabListen 1)
  // gives the plans first, then the lists.
  for (auto t : {tabPlaene, tabVAListen, tabListen, tabAenderungslisten, tabHTML,
                 tabHTMLAenderungslisten})
    if (tabs & t) shown.push_back(t);
  return shown;
}

int DruckformateManager::FirstTab(unsigned tabs) {
  // Page order puts the plans first, so the first shown tab is the plans or the one after.
  return ShownTabs(tabs).empty() ? -1 : 0;
}

bool DruckformateManager::EditEnabled(FormatList list, int current, int selected) {
  // With multiple selection the current line is ignored: two selected plans disable editing even
  // though one of them is current.
  return MultiSelect(list) ? selected == 1 : current >= 0;
}

bool DruckformateManager::DeleteEnabled(FormatList list, int current, int selected) {
  // This list goes by its current line; the fixed lists fall through to the last line and get
  // false.
  if (list == FormatList::VAListen) return current >= 0;
  return MultiSelect(list) && selected >= 1;
}

bool DruckformateManager::DuplicateEnabled(FormatList list, int current, int selected) {
  if (list == FormatList::VAListen) return current >= 0;
  return MultiSelect(list) && selected == 1;
}

namespace {

// A new timetable format starts from values that print; the other kinds' defaults do.
void NeueVorgaben(TPlanDruckformat& f) { SetDruckbareVorgaben(f); }
// The overload for the plan format is the closer match for plans; other kinds land here through
// their base class and keep the values they were constructed with.
void NeueVorgaben(TFormatPersistent&) {}

// Appends an item to the collection of the list, runs the editor on it, frees it on cancel.
template <class Item, class Editor>
Item* AddEdited(TFormatCollection<Item>& c, const Editor& edit,
                std::type_identity_t<const Item*> copyOf) {
  // The item is in the collection while the editor runs, so an editor that saves the file writes
  // the new item too. The type_identity_t on copyOf keeps it out of deduction, which lets callers
  // pass a plain nullptr.
  Item* item = c.Add();
  if (copyOf)
    item->Assign(*copyOf);
  else
    NeueVorgaben(*item);
  // A missing editor counts as cancel, so the item is taken out again.
  if (edit && edit(*item)) return item;
  c.Remove(item);
  return nullptr;
}

}  // namespace

int DruckformateManager::Add(FormatList list) {
  TFormatPersistent* added = nullptr;
  std::string name;
  switch (list) {
    case FormatList::Plaene:
      if (auto* f = AddEdited(root_.Stundenplaene, editors_.plan, nullptr)) added = f, name = f->Name;
      break;
    case FormatList::HTML:
      if (auto* f = AddEdited(root_.HtmlPlaene, editors_.html, nullptr)) added = f, name = f->Name;
      break;
    case FormatList::VAListen:
      if (auto* f = AddEdited(root_.VAListen, editors_.va, nullptr)) added = f, name = f->Name;
      break;
    default:
      return -1;
  }
  if (!added) return -1;
  LinesOf(list).push_back({name, added});
  Sort(list);
  // The index is looked up after sorting, as the line seldom stays at the end where it was
  // appended.
  return LineOf(list, added);
}

bool DruckformateManager::Edit(FormatList list, int line) {
  auto& lines = LinesOf(list);
  if (line < 0 || line >= static_cast<int>(lines.size())) return false;
  TFormatPersistent* f = lines[static_cast<size_t>(line)].format;
  bool ok = false;
  // Starts as the shown text, because the editor of FormatList::Listen gets it as caption and its
  // line keeps it; the other cases put the format's name in its place.
  std::string name = lines[static_cast<size_t>(line)].text;
  switch (list) {
    case FormatList::Plaene: {
      auto& p = static_cast<TPlanDruckformat&>(*f);
      ok = editors_.plan && editors_.plan(p);
      name = p.Name;
      break;
    }
    case FormatList::HTML: {
      auto& p = static_cast<TPlanHTMLformat&>(*f);
      ok = editors_.html && editors_.html(p);
      name = p.Name;
      break;
    }
    case FormatList::VAListen: {
      auto& p = static_cast<TVAListeDruckformat&>(*f);
      ok = editors_.va && editors_.va(p);
      name = p.Name;
      break;
    }
    case FormatList::Listen:
      ok = editors_.liste && editors_.liste(static_cast<TListeDruckformat&>(*f), name);
      break;
    case FormatList::Aenderungslisten: {
      auto& p = static_cast<TVListeDruckformat&>(*f);
      ok = editors_.aenderungsliste && editors_.aenderungsliste(p);
      if (ok) name = p.Name;
      break;
    }
    case FormatList::HTMLAenderungslisten: {
      auto& p = static_cast<TVertretungsHTMLformat&>(*f);
      ok = editors_.htmlAenderungsliste && editors_.htmlAenderungsliste(p);
      if (ok) name = p.Name;
      break;
    }
  }
  if (ok) {
    lines[static_cast<size_t>(line)].text = name;
    // After a rename the line may stand elsewhere, so the caller's index can then mean another
    // format. The fixed lists are not sorted again and keep their indexes.
    if (MultiSelect(list) || list == FormatList::VAListen) Sort(list);
  }
  return ok;
}

int DruckformateManager::Duplicate(FormatList list, int line) {
  auto& lines = LinesOf(list);
  if (line < 0 || line >= static_cast<int>(lines.size())) return -1;
  // Taken before the collection grows; the source object stays where it is when the copy is added
  // beside it.
  const TFormatPersistent* source = lines[static_cast<size_t>(line)].format;
  TFormatPersistent* added = nullptr;
  std::string name;
  switch (list) {
    case FormatList::Plaene:
      if (auto* f = AddEdited(root_.Stundenplaene, editors_.plan,
                              static_cast<const TPlanDruckformat*>(source)))
        added = f, name = f->Name;
      break;
    case FormatList::HTML:
      if (auto* f = AddEdited(root_.HtmlPlaene, editors_.html,
                              static_cast<const TPlanHTMLformat*>(source)))
        added = f, name = f->Name;
      break;
    case FormatList::VAListen:
      if (auto* f = AddEdited(root_.VAListen, editors_.va,
                              static_cast<const TVAListeDruckformat*>(source)))
        added = f, name = f->Name;
      break;
    default:
      return -1;
  }
  int result = -1;
  if (added) {
    lines.push_back({name, added});
    Sort(list);
    result = LineOf(list, added);
  }
  // Reached after a cancelled editor as well; a bad line or a fixed list has returned earlier
  // without saving.
  if (save_) save_();
  return result;
}

void DruckformateManager::Delete(FormatList list, const std::vector<int>& selected) {
  auto& lines = LinesOf(list);
  // A line named twice is deleted once: its format is gone the second time.
  std::vector<int> at(selected);
  std::sort(at.begin(), at.end());
  at.erase(std::unique(at.begin(), at.end()), at.end());
  std::vector<const TFormatPersistent*> doomed;
  for (int i : at)
    if (i >= 0 && i < static_cast<int>(lines.size()))
      doomed.push_back(lines[static_cast<size_t>(i)].format);
  for (const auto* f : doomed) {
    // The line goes before its format, so that no line points to a freed object. LineOf can't give
    // -1 here, since the pointers come from this list and occur once.
    lines.erase(lines.begin() + LineOf(list, f));
    switch (list) {
      case FormatList::Plaene: root_.Stundenplaene.Remove(static_cast<const TPlanDruckformat*>(f)); break;
      case FormatList::HTML: root_.HtmlPlaene.Remove(static_cast<const TPlanHTMLformat*>(f)); break;
      case FormatList::VAListen: root_.VAListen.Remove(static_cast<const TVAListeDruckformat*>(f)); break;
      default: break;
    }
  }
  if (save_) save_();
}

void DruckformateManager::Import(const std::string& fileName) {
  TDruckformate imported;
  imported.LoadFromFile(fileName);  // a missing file leaves it empty
  auto take = [this](auto& from, auto& to, FormatList list) {
    for (const auto& item : from) {
      // The check runs against the growing target, so a name that occurs twice in the file is
      // taken once. With A and B present, a file holding B, C, C adds a single C.
      if (to.IndexOfName(item->Name) != -1) continue;
      auto* copy = to.Add();
      // The imported formats die with the local root at the end of Import, so the contents are
      // copied into an item that root_ owns.
      copy->Assign(*item);
      LinesOf(list).push_back({copy->Name, copy});
    }
    Sort(list);
  };
  take(imported.Stundenplaene, root_.Stundenplaene, FormatList::Plaene);
  take(imported.HtmlPlaene, root_.HtmlPlaene, FormatList::HTML);
  take(imported.VAListen, root_.VAListen, FormatList::VAListen);
  if (save_) save_();
}

}  // namespace tessera
