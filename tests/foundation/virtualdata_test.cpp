/*
 * Checks TVirtualData, a dataset that holds no list of its own but asks handlers for the record
 * count and the values and hands changes back to them. Small lists serve as the model, and most
 * tests go through the dataset and then look at the list or at its log of writes. An edit is
 * collected in the dataset and reaches the list at Post, with an insert reported before its
 * values. Positions given to handlers and kept in bookmarks count from 0, while RecNo counts from
 * 1 and is 0 for an empty dataset. The later tests cover several datasets on one list, derived
 * fields and value conversion.
 */
#include "foundation/controls/virtualdata.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tessera {

namespace {

struct Teacher {
  std::string name;
  int64_t hours = 0;
  bool active = false;
};

// A model list served to a dataset by handlers, logging every write that reaches it.
struct TeacherList {
  // The handlers capture this, so the list must outlive the datasets bound to it and stay at its
  // address.
  std::vector<Teacher> items;
  // Entries read like "Name@1" or "insert@1", with the 0-based position. Deletes are not logged.
  std::vector<std::string> writes;

  void Bind(TVirtualData& ds, int nameSize = 10) {
    // Fields are added just to a dataset that has none, so one set up beforehand keeps its own.
    if (ds.FieldCount() == 0) {
      ds.AddField("Name", TFieldType::ftString, nameSize);
      ds.AddField("Stunden", TFieldType::ftInteger);
      ds.AddField("Aktiv", TFieldType::ftBoolean);
    }
    ds.OnCountRecords = [this](TVirtualData&, int& n) { n = static_cast<int>(items.size()); };
    ds.OnGetFieldValue = [this](TVirtualData&, int pos, const TField& f, Variant& v) {
      // at() throws for a position outside the list, so a stale position shows up as an exception
      // instead of reading past the end.
      const Teacher& t = items.at(static_cast<size_t>(pos));
      if (f.FieldName() == "Name") v = t.name;
      if (f.FieldName() == "Stunden") v = t.hours;
      if (f.FieldName() == "Aktiv") v = t.active;
    };
    ds.OnSetFieldValue = [this](TVirtualData&, int pos, const TField& f, const Variant& v) {
      Teacher& t = items.at(static_cast<size_t>(pos));
      writes.push_back(f.FieldName() + "@" + std::to_string(pos));
      // Null must not reach std::get, which would throw; hours then become 0 and the flag false.
      if (f.FieldName() == "Name") t.name = VarIsNull(v) ? "" : std::get<std::string>(v);
      if (f.FieldName() == "Stunden") t.hours = VarIsNull(v) ? 0 : std::get<int64_t>(v);
      if (f.FieldName() == "Aktiv") t.active = !VarIsNull(v) && std::get<bool>(v);
    };
    ds.OnInsertRecord = [this](TVirtualData&, int pos) {
      // For an append the position equals the size, which insert accepts as the end.
      items.insert(items.begin() + pos, Teacher{"", 0, false});
      writes.push_back("insert@" + std::to_string(pos));
    };
    ds.OnDeleteRecord = [this](TVirtualData&, int pos) { items.erase(items.begin() + pos); };
  }
};

class VirtualDataTest : public ::testing::Test {
 protected:
  // The handlers have to be there before Open, which places the cursor on the first record.
  void SetUp() override {
    list.items = {{"Meier", 24, true}, {"Müller", 12, false}, {"Schulz", 0, true}};
    list.Bind(ds);
    ds.Open();
  }
  std::string Name() { return ds.FieldByName("Name").AsString(); }

  TeacherList list;
  TVirtualData ds;
};

// Without the handler the count stays 0. Both ends are then reached at once, the fields read as
// null, and an operation that needs a record raises.
TEST(VirtualData, WithoutCountHandlerIsEmpty) {
  TVirtualData ds;
  ds.AddField("Name", TFieldType::ftString, 10);
  ds.Open();
  EXPECT_EQ(ds.RecordCount(), 0);
  EXPECT_EQ(ds.RecNo(), 0);
  EXPECT_TRUE(ds.Bof());
  EXPECT_TRUE(ds.Eof());
  EXPECT_TRUE(ds.FieldByName("Name").IsNull());
  try {
    ds.Delete();
    FAIL();
  } catch (const EDatabaseError& e) {
    EXPECT_EQ(e.Message(), "Operation bei leerer Datenmenge nicht ausführbar");
  }
}

// Two preconditions: there must be fields before Open, and Open must come before Edit.
TEST(VirtualData, OpenWithoutFieldsAndUseWhenClosedAreRefused) {
  TVirtualData ds;
  EXPECT_THROW(ds.Open(), EDatabaseError);
  ds.AddField("Name", TFieldType::ftString, 10);
  try {
    ds.Edit();
    FAIL();
  } catch (const EDatabaseError& e) {
    EXPECT_EQ(e.Message(), "Operation bei geschlossener Datenmenge nicht ausführbar");
  }
}

TEST_F(VirtualDataTest, NavigatesByCursorAndRecNo) {
  EXPECT_EQ(ds.RecNo(), 1);
  EXPECT_TRUE(ds.Bof());
  EXPECT_EQ(Name(), "Meier");
  ds.Next();
  ds.Next();
  EXPECT_EQ(Name(), "Schulz");
  // Standing on the last record is not yet the end; the next call, which cannot move any further,
  // sets the flag and leaves the cursor where it is.
  EXPECT_FALSE(ds.Eof());
  ds.Next();
  EXPECT_TRUE(ds.Eof());
  EXPECT_EQ(ds.RecNo(), 3);
  ds.First();
  ds.Prior();
  EXPECT_TRUE(ds.Bof());
  EXPECT_EQ(ds.RecNo(), 1);
  ds.SetRecNo(2);
  EXPECT_EQ(Name(), "Müller");
  // With three records these numbers lie outside 1 to 3. They are ignored without an error, and
  // the cursor stays put.
  for (int ignored : {0, 4, -1}) {
    ds.SetRecNo(ignored);
    EXPECT_EQ(ds.RecNo(), 2);
  }
  ds.Last();
  // Last sets the flag at once, unlike arriving on the same record by Next.
  EXPECT_TRUE(ds.Eof());
  EXPECT_EQ(Name(), "Schulz");
}

TEST_F(VirtualDataTest, EmptyValuesReadAsNullAndLongStringsAreShownCut) {
  list.items[0].name = "";
  list.items[1].name = "Oberstudienrätin";  // 16 characters, cut inside no UTF-8 sequence
  TVirtualData other;
  TeacherList* l = &list;
  other.AddField("Name", TFieldType::ftString, 14);
  // The handler below does not assign this field, so its value stays null.
  other.AddField("Leer", TFieldType::ftInteger);
  other.OnCountRecords = [l](TVirtualData&, int& n) { n = static_cast<int>(l->items.size()); };
  other.OnGetFieldValue = [l](TVirtualData&, int pos, const TField& f, Variant& v) {
    if (f.FieldName() == "Name") v = l->items[static_cast<size_t>(pos)].name;
  };
  other.Open();
  EXPECT_TRUE(other.FieldByName("Name").IsNull());
  EXPECT_TRUE(other.FieldByName("Leer").IsNull());
  other.Next();
  // The first 14 of 16 characters. The size limits the display text, while AsString gives the
  // whole value.
  EXPECT_EQ(other.FieldByName("Name").DisplayText(), "Oberstudienrät");
  EXPECT_EQ(other.FieldByName("Name").AsString(), "Oberstudienrätin");
}

TEST_F(VirtualDataTest, PostWritesBackOnlyChangedFieldsAndNeverCutsStrings) {
  ds.Next();
  ds.Edit();
  EXPECT_EQ(ds.State(), TDataSetState::dsEdit);
  ds.FieldByName("Name").SetAsString("Müller-Lüdenscheidt");  // longer than the size of 10
  ds.Post();
  EXPECT_EQ(ds.State(), TDataSetState::dsBrowse);
  // The record number is 2 and the position 1. The other two fields are not written, as they were
  // not changed.
  EXPECT_EQ(list.writes, std::vector<std::string>{"Name@1"});
  EXPECT_EQ(list.items[1].name, "Müller-Lüdenscheidt");
  EXPECT_EQ(list.items[1].hours, 12);

  // A name longer than the field, edited elsewhere, survives an edit of another field.
  list.writes.clear();
  ds.Edit();
  ds.FieldByName("Stunden").SetAsString("13");
  ds.Post();
  // The long name is not among the writes. Writing back the whole record in its display form would
  // have cut it to 10 characters.
  EXPECT_EQ(list.writes, std::vector<std::string>{"Stunden@1"});
  EXPECT_EQ(list.items[1].name, "Müller-Lüdenscheidt");
  EXPECT_EQ(list.items[1].hours, 13);
}

TEST_F(VirtualDataTest, CancelDiscardsTheEdit) {
  ds.Edit();
  ds.FieldByName("Name").SetAsString("Neu");
  // Makes sure there is something to discard; otherwise the checks after Cancel would prove
  // nothing.
  EXPECT_TRUE(ds.Modified());
  ds.Cancel();
  EXPECT_EQ(Name(), "Meier");
  EXPECT_TRUE(list.writes.empty());
  EXPECT_EQ(list.items[0].name, "Meier");
}

TEST_F(VirtualDataTest, InsertPostsAtTheCursorAndAppendAtTheEnd) {
  // The new record takes the place of the current one: record 2 is position 1, and the old second
  // record moves down.
  ds.SetRecNo(2);
  ds.Insert();
  EXPECT_EQ(ds.State(), TDataSetState::dsInsert);
  EXPECT_TRUE(ds.FieldByName("Name").IsNull());
  // The new record has no position in the list until it is posted, so there is nothing to
  // bookmark.
  EXPECT_EQ(ds.GetBookmark(), std::nullopt);
  ds.FieldByName("Name").SetAsString("Neu");
  ds.Post();
  // The item is created first, so the value that follows has somewhere to go. The extra
  // parentheses keep the macro from splitting the list at its comma.
  EXPECT_EQ(list.writes, (std::vector<std::string>{"insert@1", "Name@1"}));
  EXPECT_EQ(ds.RecNo(), 2);
  EXPECT_EQ(Name(), "Neu");

  list.writes.clear();
  ds.Append();
  ds.FieldByName("Stunden").SetAsInteger(5);
  ds.Post();
  // After the first insert the list has four items, so the appended one gets position 4 and record
  // number 5.
  EXPECT_EQ(list.writes, (std::vector<std::string>{"insert@4", "Stunden@4"}));
  EXPECT_EQ(ds.RecNo(), 5);
  EXPECT_EQ(list.items.size(), 5u);
}

TEST_F(VirtualDataTest, NewRecordDefaultsArePostedAndCancelledInsertLeavesTheModel) {
  // Values set here count as changes, so they are posted even if nothing is typed afterwards.
  ds.OnNewRecord = [](TVirtualData& d) { d.FieldByName("Aktiv").SetAsBoolean(true); };
  ds.SetRecNo(3);
  ds.Insert();
  ds.Cancel();
  // The list is told of an insert at Post, so a cancelled one leaves it at three items.
  EXPECT_EQ(list.items.size(), 3u);
  EXPECT_EQ(ds.RecNo(), 3);
  ds.Append();
  ds.Post();
  EXPECT_EQ(list.writes, (std::vector<std::string>{"insert@3", "Aktiv@3"}));
  EXPECT_TRUE(list.items[3].active);
}

TEST_F(VirtualDataTest, AFailedValueAfterInsertIsRetriedOnTheSameItem) {
  bool refuse = true;
  // The list's own handler is copied, so that the wrapper can pass values on to it once it stops
  // refusing.
  auto store = ds.OnSetFieldValue;
  ds.OnSetFieldValue = [&](TVirtualData& d, int pos, const TField& f, const Variant& v) {
    if (refuse) throw EDatabaseError("Kürzel ist schon vergeben");
    store(d, pos, f, v);
  };
  ds.Append();
  ds.FieldByName("Name").SetAsString("Meier");
  EXPECT_THROW(ds.Post(), EDatabaseError);
  // The item was already created when the value was refused. Moving from insert to edit state
  // makes the next Post write to that item instead of creating another, which gives 3 + 1 = 4
  // items in the end.
  EXPECT_EQ(ds.State(), TDataSetState::dsEdit);
  // The typed value is kept after the failure, so it can be corrected.
  EXPECT_EQ(ds.FieldByName("Name").AsString(), "Meier");
  refuse = false;
  ds.FieldByName("Name").SetAsString("Meyer");
  ds.Post();
  ASSERT_EQ(list.items.size(), 4u);
  EXPECT_EQ(list.items[3].name, "Meyer");
}

TEST_F(VirtualDataTest, BeforePostCanAbortAndKeepTheEdit) {
  // Runs before anything is written, so throwing here leaves the list untouched and the edit open
  // with its value.
  ds.BeforePost = [](TVirtualData&) { throw EAbort(); };
  ds.Edit();
  ds.FieldByName("Name").SetAsString("Neu");
  EXPECT_THROW(ds.Post(), EAbort);
  EXPECT_EQ(ds.State(), TDataSetState::dsEdit);
  EXPECT_EQ(Name(), "Neu");
  EXPECT_TRUE(list.writes.empty());
}

TEST_F(VirtualDataTest, DeletingTheLastRecordLeavesTheCursorOnTheNewLast) {
  ds.Last();
  ds.Delete();
  EXPECT_EQ(ds.RecordCount(), 2);
  // Record 3 is gone, so the cursor falls back to the last remaining one.
  EXPECT_EQ(ds.RecNo(), 2);
  EXPECT_EQ(Name(), "Müller");
  ds.First();
  ds.Delete();
  // Deleting in front of other records keeps the position, where the following record now stands.
  EXPECT_EQ(Name(), "Müller");
}

TEST_F(VirtualDataTest, WritingIsRefusedOutsideEditingAndOnReadOnlyFields) {
  struct Case {
    bool edit;
    bool readOnly;
    const char* message;
  };
  // The first case fails because of the dataset's state although the field is writable, the second
  // because of the field although an edit is open. The message names the field by its display
  // label.
  const Case cases[] = {
      {false, false, "Datenmenge weder im Editier- noch im Einfügemodus"},
      {true, true, "Feld 'Kürzel' kann nicht verändert werden"},
  };
  for (const auto& c : cases) {
    TField& name = ds.FieldByName("Name");
    name.ReadOnly = c.readOnly;
    name.DisplayLabel = "Kürzel";
    if (c.edit) ds.Edit();
    try {
      name.SetAsString("x");
      ADD_FAILURE() << c.message;
    } catch (const EDatabaseError& e) {
      EXPECT_EQ(e.Message(), c.message);
    }
    // Also called in the case without an edit, where it has to do no harm.
    ds.Cancel();
  }
}

TEST_F(VirtualDataTest, EditWithoutAWritingHandlerIsRefused) {
  ds.OnSetFieldValue = nullptr;
  // Refused at the start and not first at Post, where the values already typed would have nowhere
  // to go.
  EXPECT_THROW(ds.Edit(), EDatabaseError);
  ds.OnInsertRecord = nullptr;
  // Both handlers are missing at this point, and the dataset must not be left in insert state.
  EXPECT_THROW(ds.Append(), EDatabaseError);
  EXPECT_EQ(ds.State(), TDataSetState::dsBrowse);
}

TEST_F(VirtualDataTest, BookmarksFollowTheIndex) {
  ds.SetRecNo(3);
  // A bookmark is a position and not a hold on the item: it becomes invalid once the list is too
  // short for it.
  TBookmark third = ds.GetBookmark();
  ds.First();
  EXPECT_TRUE(ds.GotoBookmark(third));
  EXPECT_EQ(Name(), "Schulz");
  ds.Delete();
  EXPECT_FALSE(ds.BookmarkValid(third));
  // A jump that fails leaves the cursor where the delete had put it.
  EXPECT_FALSE(ds.GotoBookmark(third));
  EXPECT_EQ(ds.RecNo(), 2);

  EXPECT_EQ(TVirtualData::CompareBookmarks(std::nullopt, std::nullopt), 0);
  // No bookmark sorts before any position, even before 0.
  EXPECT_LT(TVirtualData::CompareBookmarks(std::nullopt, 0), 0);
  EXPECT_GT(TVirtualData::CompareBookmarks(2, std::nullopt), 0);
  EXPECT_LT(TVirtualData::CompareBookmarks(1, 2), 0);
}

TEST_F(VirtualDataTest, LocateMatchesByLocaleAndOptions) {
  // Added after Open and without a refresh, so the cases that expect record 4 also show that the
  // search sees the list as it is now.
  list.items.push_back({"Muller", 7, false});
  struct Case {
    const char* fields;
    std::vector<Variant> keys;
    // In the cases below the first flag ignores upper and lower case, and the second accepts a key
    // that matches just the beginning.
    TLocateOptions options;
    int recNo;  // 0: not found
  };
  // Ignoring case does not mean ignoring umlauts: "muller" finds record 4 and passes over "Müller"
  // in record 2. A key is converted to the field's type, so the text "7" finds the number 7, while
  // a text that is no number finds nothing and raises no error. With several fields all keys have
  // to match.
  const Case cases[] = {
      {"Name", {std::string("Müller")}, {}, 2},
      {"Name", {std::string("MÜLLER")}, {}, 0},
      {"Name", {std::string("MÜLLER")}, {true, false}, 2},
      {"Name", {std::string("muller")}, {true, false}, 4},
      {"Name", {std::string("Mü")}, {false, true}, 2},
      {"Name", {std::string("mu")}, {true, true}, 4},
      {"Name", {std::string("Mül")}, {}, 0},
      {"Stunden", {int64_t{12}}, {}, 2},
      {"Stunden", {std::string("7")}, {}, 4},
      {"Stunden", {std::string("sieben")}, {}, 0},
      {"Name;Aktiv", {std::string("Schulz"), true}, {}, 3},
      {"Name;Aktiv", {std::string("Schulz"), false}, {}, 0},
  };
  for (const auto& c : cases) {
    ds.First();
    ds.Next();  // a search that fails keeps this position
    bool found = ds.Locate(c.fields, c.keys, c.options);
    // The pointer difference gives the index of the case in the table.
    EXPECT_EQ(found, c.recNo != 0) << c.fields << " #" << (&c - cases);
    EXPECT_EQ(ds.RecNo(), found ? c.recNo : 2) << c.fields << " #" << (&c - cases);
  }
  // An unknown search field is a mistake in the call and raises; it is not treated as a search
  // without result.
  EXPECT_THROW(ds.Locate("Kuerzel", {std::string("x")}), EDatabaseError);
}

TEST_F(VirtualDataTest, LocateTriesTheCurrentRecordFirst) {
  list.items.push_back({"Meier", 1, false});
  ds.Last();
  EXPECT_TRUE(ds.Locate("Name", {std::string("Meier")}));
  // Records 1 and 4 both match. The search stays on the current one instead of jumping to the
  // first match.
  EXPECT_EQ(ds.RecNo(), 4);
}

TEST_F(VirtualDataTest, LookupGivesTheResultFieldOrAnEmptyDefault) {
  // Zero hours is a real result here and arrives as an integer, so it differs from the false given
  // for a failed lookup.
  EXPECT_EQ(ds.Lookup("Name", {std::string("Schulz")}, "Stunden"), Variant(int64_t{0}));
  // A lookup that succeeds moves the cursor to the record it found.
  EXPECT_EQ(ds.RecNo(), 3);
  EXPECT_EQ(ds.Lookup("Stunden", {int64_t{12}}, "Name"), Variant(std::string("Müller")));
  EXPECT_EQ(ds.Lookup("Name", {std::string("Niemand")}, "Name"), Variant(std::string()));
  // The default depends on the result field: a string for a text field, false for the integer
  // field and for a field that does not exist.
  EXPECT_EQ(ds.Lookup("Name", {std::string("Niemand")}, "Stunden"), Variant(false));
  EXPECT_EQ(ds.Lookup("Name", {std::string("Meier")}, "Fehlt"), Variant(false));
}

// The list changes behind the dataset's back. Refresh takes the new count and pulls the cursor
// from record 3 back to 2, then to 0 once the list is empty.
TEST_F(VirtualDataTest, RefreshFollowsTheModel) {
  ds.Last();
  list.items.pop_back();
  list.items[1].name = "Schmidt";
  ds.Refresh();
  EXPECT_EQ(ds.RecordCount(), 2);
  EXPECT_EQ(ds.RecNo(), 2);
  EXPECT_EQ(Name(), "Schmidt");
  list.items.clear();
  ds.Refresh();
  EXPECT_EQ(ds.RecNo(), 0);
  EXPECT_TRUE(ds.Eof());
}

TEST_F(VirtualDataTest, APostRefreshesEveryOpenDatasetButKeepsPendingEdits) {
  // Both are bound to the fixture's list, so a post through the fixture's dataset concerns them as
  // well.
  TVirtualData second, editing;
  list.Bind(second);
  list.Bind(editing);
  second.Open();
  editing.Open();
  editing.SetRecNo(3);
  editing.Edit();
  editing.FieldByName("Name").SetAsString("Schulze");

  ds.Edit();
  ds.FieldByName("Name").SetAsString("Maier");
  ds.Post();
  // Nothing was called on this dataset since the post, so it was refreshed from there.
  EXPECT_EQ(second.FieldByName("Name").AsString(), "Maier");
  EXPECT_EQ(editing.State(), TDataSetState::dsEdit);
  // The refresh passes over a record being edited: state and typed value are still there.
  EXPECT_EQ(editing.FieldByName("Name").AsString(), "Schulze");

  ds.Last();
  ds.Delete();
  second.Last();
  // A delete is passed on to the other datasets in the same way.
  EXPECT_EQ(second.RecordCount(), 2);
}

// A list whose items another view may remove or reorder while this one edits.
struct HandleList {
  // Each string is held by pointer, so its address stays the same while the vector shifts or swaps
  // its elements. That address serves as the record's handle.
  std::vector<std::unique_ptr<std::string>> items;
  // With handles false the dataset knows a record by its position alone. Unlike the teacher list's
  // Bind, this one also opens the dataset.
  void Bind(TVirtualData& ds, bool handles) {
    ds.AddField("Name", TFieldType::ftString, 20);
    ds.OnCountRecords = [this](TVirtualData&, int& n) { n = static_cast<int>(items.size()); };
    ds.OnGetFieldValue = [this](TVirtualData&, int pos, const TField&, Variant& v) {
      v = *items.at(static_cast<size_t>(pos));
    };
    ds.OnSetFieldValue = [this](TVirtualData&, int pos, const TField&, const Variant& v) {
      *items.at(static_cast<size_t>(pos)) = std::get<std::string>(v);
    };
    if (handles)
      ds.OnGetRecordHandle = [this](TVirtualData&, int pos) -> const void* {
        // The address is used to recognise a record, which a position cannot do once the list has
        // changed.
        return items.at(static_cast<size_t>(pos)).get();
      };
    ds.Open();
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> out;
    for (const auto& i : items) out.push_back(*i);
    return out;
  }
};

TEST(VirtualDataEdit, AnOpenEditStaysWithItsRecordWhileTheListChanges) {
  using Names = std::vector<std::string>;
  // "X" in the expected list marks where the edit went in; a list without it means that the edit
  // was dropped.
  struct Case {
    const char* what;
    bool handles;
    int edited;                                   // 0-based record typed into
    std::function<void(HandleList&)> change;      // what another view does meanwhile
    Names expected;
  };
  // The list starts as A, B. If A goes while B is edited, the handle finds B at position 0 and the
  // save gives X. If B goes and C takes its row, the handle does not match and C stays as it is.
  // Without handles, removing A leaves position 1 empty, so the edit is dropped and B is kept.
  const Case cases[] = {
      {"an earlier record goes", true, 1, [](HandleList& l) { l.items.erase(l.items.begin()); },
       {"X"}},
      {"the record itself goes", true, 1, [](HandleList& l) { l.items.erase(l.items.begin() + 1); },
       {"A"}},
      {"the record goes and another takes its row", true, 1,
       [](HandleList& l) {
         l.items.push_back(std::make_unique<std::string>("C"));
         l.items.erase(l.items.begin() + 1);
       },
       {"A", "C"}},
      {"the list is reordered", true, 0,
       [](HandleList& l) { std::swap(l.items[0], l.items[1]); }, {"B", "X"}},
      {"without handles the last position goes", false, 1,
       [](HandleList& l) { l.items.erase(l.items.begin()); }, {"B"}},
  };
  // Saved after a refresh, or at once: the save itself finds the record or drops the edit.
  for (const Case& c : cases)
    for (bool refresh : {true, false}) {
      SCOPED_TRACE(std::string(c.what) + (refresh ? ", refreshed" : ", saved at once"));
      HandleList list;
      for (const char* n : {"A", "B"}) list.items.push_back(std::make_unique<std::string>(n));
      TVirtualData ds;
      list.Bind(ds, c.handles);
      ds.SetRecNo(c.edited + 1);
      ds.Edit();
      ds.FieldByName("Name").SetAsString("X");
      c.change(list);
      const Names changed = list.Names();
      if (refresh) {
        EXPECT_NO_THROW(ds.Refresh());
        EXPECT_EQ(list.Names(), changed) << "a refresh posts nothing";
      }
      // Dropping the edit is not an error: Post returns normally and the dataset goes back to
      // browse state.
      EXPECT_NO_THROW(ds.Post());
      EXPECT_EQ(ds.State(), TDataSetState::dsBrowse);
      // Where the edit went in, the cursor stands on its record.
      if (auto it = std::find(c.expected.begin(), c.expected.end(), "X"); it != c.expected.end())
        EXPECT_EQ(ds.RecNo(), int(it - c.expected.begin()) + 1);
      EXPECT_EQ(list.Names(), c.expected);
    }
}

TEST_F(VirtualDataTest, CalculatedAndLookupFieldsFollowTheRecord) {
  // A list of subjects, and a dataset whose key field points into it by _RecID.
  std::vector<std::string> subjects = {"D", "M", "E"};
  // The lookup list is a dataset too and has to be open before the other one resolves its keys.
  TVirtualData lookup;
  lookup.AddField("_RecID", TFieldType::ftInteger);
  lookup.AddField("_Kuerzel", TFieldType::ftString, 200);
  lookup.OnCountRecords = [&](TVirtualData&, int& n) { n = static_cast<int>(subjects.size()); };
  lookup.OnGetFieldValue = [&](TVirtualData&, int pos, const TField& f, Variant& v) {
    // The key is the position itself, so key 2 leads to "E".
    if (f.Index() == 0) v = int64_t{pos};
    else v = subjects[static_cast<size_t>(pos)];
  };
  lookup.Open();

  TVirtualData courses;
  // No subject has the key 7; it is there for the lookup that finds nothing.
  std::vector<int64_t> subjectOf = {2, 0, 7};
  courses.AddField("Fach", TFieldType::ftInteger);
  // The reference is used after another field has been added, so adding a field must not move the
  // existing ones.
  TField& shown = courses.AddField("FachKuerzel", TFieldType::ftString, 20, TFieldKind::fkLookup);
  shown.LookupDataSet = &lookup;
  shown.KeyFields = "Fach";
  shown.LookupKeyFields = "_RecID";
  shown.LookupResultField = "_Kuerzel";
  courses.AddField("Doppelt", TFieldType::ftInteger, 0, TFieldKind::fkCalculated);
  courses.OnCountRecords = [&](TVirtualData&, int& n) { n = static_cast<int>(subjectOf.size()); };
  // Answers without looking at the field, as one field is stored here and the other two are
  // derived from it.
  courses.OnGetFieldValue = [&](TVirtualData&, int pos, const TField&, Variant& v) {
    v = subjectOf[static_cast<size_t>(pos)];
  };
  courses.OnSetFieldValue = [&](TVirtualData&, int pos, const TField&, const Variant& v) {
    subjectOf[static_cast<size_t>(pos)] = std::get<int64_t>(v);
  };
  courses.OnCalcFields = [](TVirtualData& d) {
    d.FieldByName("Doppelt").SetAsInteger(d.FieldByName("Fach").AsInteger() * 2);
    // While fields are being calculated the calculated ones may be written, but a stored field
    // refuses, even though no edit is open at that moment.
    EXPECT_THROW(d.FieldByName("Fach").SetAsInteger(1), EDatabaseError);
  };
  courses.Open();

  EXPECT_EQ(shown.AsString(), "E");
  EXPECT_EQ(courses.FieldByName("Doppelt").AsInteger(), 4);
  EXPECT_EQ(courses.FieldValueAt(1, shown), Variant(std::string("D")));
  // A key without a match gives null and raises no error.
  EXPECT_TRUE(VarIsNull(courses.FieldValueAt(2, shown)));
  EXPECT_EQ(lookup.RecNo(), 1);  // resolving a lookup field does not move the list
  courses.Edit();
  courses.FieldByName("Fach").SetAsInteger(1);
  // The derived fields follow the key as soon as it is set, before the post: key 1 gives "M" and 1
  // * 2 = 2.
  EXPECT_EQ(shown.AsString(), "M");
  EXPECT_EQ(courses.FieldByName("Doppelt").AsInteger(), 2);
  courses.Post();
  EXPECT_EQ(subjectOf[0], 1);
}

TEST(VirtualData, WithoutAutoCalcFieldsAnEditLeavesCalculatedFieldsAlone) {
  for (bool autoCalc : {true, false}) {
    SCOPED_TRACE(autoCalc);
    int64_t stunden = 3;
    TVirtualData ds;
    // Controls recalculation while editing; values are calculated on fetching in both rounds.
    ds.AutoCalcFields = autoCalc;
    ds.AddField("Stunden", TFieldType::ftInteger);
    ds.AddField("Minuten", TFieldType::ftInteger, 0, TFieldKind::fkCalculated);
    ds.OnCountRecords = [](TVirtualData&, int& n) { n = 1; };
    ds.OnGetFieldValue = [&](TVirtualData&, int, const TField&, Variant& v) { v = stunden; };
    ds.OnSetFieldValue = [&](TVirtualData&, int, const TField&, const Variant& v) {
      stunden = std::get<int64_t>(v);
    };
    ds.OnCalcFields = [](TVirtualData& d) {
      d.FieldByName("Minuten").SetAsInteger(d.FieldByName("Stunden").AsInteger() * 45);
    };
    ds.Open();
    EXPECT_EQ(ds.FieldByName("Minuten").AsInteger(), 135);  // fetched records always
    ds.Edit();
    ds.FieldByName("Stunden").SetAsInteger(4);
    // 4 * 45 = 180 when the edit recalculates; otherwise the 3 * 45 = 135 from the fetch stays.
    EXPECT_EQ(ds.FieldByName("Minuten").AsInteger(), autoCalc ? 180 : 135);
    ds.Post();
  }
}

TEST(VirtualDataConvert, ValuesTakeTheFieldsType) {
  using tessera::data::ConvertTo;
  struct Case {
    Variant in;
    TFieldType type;
    Variant out;
  };
  // Text uses the German forms, with a decimal comma and "Wahr" and "falsch", and blanks around a
  // number are skipped. A date keeps the whole days of 45000.75 and a time the fraction. 65535 is
  // the largest value a word field takes.
  const Case cases[] = {
      {std::string(" 12 "), TFieldType::ftInteger, int64_t{12}},
      {std::string(""), TFieldType::ftInteger, Variant()},
      {2.5, TFieldType::ftString, std::string("2,5")},
      {true, TFieldType::ftString, std::string("Wahr")},
      {std::string("falsch"), TFieldType::ftBoolean, false},
      {int64_t{3}, TFieldType::ftBoolean, true},
      {std::string("1,25"), TFieldType::ftFloat, 1.25},
      {45000.75, TFieldType::ftDate, 45000.0},
      {45000.75, TFieldType::ftTime, 0.75},
      {int64_t{65535}, TFieldType::ftWord, int64_t{65535}},
  };
  for (const auto& c : cases) EXPECT_EQ(ConvertTo(c.in, c.type, "F"), c.out) << (&c - cases);

  // Text that cannot be read raises EConvertError. A number that is readable but out of range
  // raises EDatabaseError: 40000 is above the 32767 of a small integer, and a word takes no
  // negative value.
  EXPECT_THROW(ConvertTo(std::string("12a"), TFieldType::ftInteger, "F"), EConvertError);
  EXPECT_THROW(ConvertTo(std::string("vielleicht"), TFieldType::ftBoolean, "F"), EConvertError);
  EXPECT_THROW(ConvertTo(int64_t{40000}, TFieldType::ftSmallint, "F"), EDatabaseError);
  EXPECT_THROW(ConvertTo(int64_t{-1}, TFieldType::ftWord, "F"), EDatabaseError);
  // Day 45000 counted from 30 December 1899 is 15 March 2023, and the half day is noon.
  EXPECT_EQ(tessera::data::ToText(45000.5, TFieldType::ftDateTime), "15.03.2023 12:00:00");
  // Counted in characters: ö takes two bytes in UTF-8, so cutting after three bytes would split
  // it.
  EXPECT_EQ(tessera::data::CutToCharacters("Größe", 3), "Grö");
}

}  // namespace

}  // namespace tessera
