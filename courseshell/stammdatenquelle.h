// The record source of one master-data page: a callback-fed dataset over a list of the plan,
// its fields from the list's field table, and the short-name check before every post.
#pragma once

#include <functional>
#include <string>

#include "foundation/controls/virtualdata.h"
#include "foundation/core/userservices.h"
#include "model/stammdatenfelder.h"

namespace tessera {

class Plan;
class TLookupModul;
class TStammdaten;
class TStammdatum;

namespace stammdaten {
MessageBoxRequest FehlerKuerzelBox();
inline constexpr const char* FehlerKuerzel =
    "Das eingetippte Kürzel \"%s\" existiert bereits oder ist leer.";
}  // namespace stammdaten

// True when the short name, trimmed, is not empty and no other record of the list has it
// (case by the plan's option).
bool KuerzelGueltig(const TStammdaten& list, const TStammdatum* record, const std::string& text);

class TStammdatenQuelle {
 public:
  // The lookup module (may be null) answers the drop-down lists of the link fields.
  TStammdatenQuelle(TStammdatenArt art, TLookupModul* lookup);
  TStammdatenQuelle(const TStammdatenQuelle&) = delete;
  TStammdatenQuelle& operator=(const TStammdatenQuelle&) = delete;

  TStammdatenArt Art() const { return art_; }
  TVirtualData& Daten() { return data_; }
  // Without a plan the source has no records.
  void SetPlan(Plan* plan) { plan_ = plan; }
  Plan* GetPlan() const { return plan_; }
  TStammdaten* Liste() const;
  // The record of the cursor; nothing when the source is empty or the cursor lies past the list.
  TStammdatum* Aktuell() const;
  TStammdatum* Item(int pos) const;
  // The record a `_Data` value names; nothing for a new row.
  TStammdatum* ItemOfHandle(const Variant& handle) const;

  // Posts an edit in progress; true when one was posted.
  bool EingabeUebernehmen();

  // The plan is being closed: posts skip the check.
  std::function<bool()> Schliesst;
  // A refused short name, after its message: the window focuses the short-name column.
  std::function<void()> KuerzelAbgelehnt;
  // Every edit of a record (the plan's modified flag).
  std::function<void()> Geaendert;
  // After a record was posted.
  std::function<void()> Gepostet;

 private:
  void declareFields();
  void beforePost();

  TStammdatenArt art_;
  TLookupModul* lookup_;
  Plan* plan_ = nullptr;
  TVirtualData data_;
};

}  // namespace tessera
