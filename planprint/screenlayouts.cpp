/*
 * Holds one shared tree of screen layouts and moves it between memory, bytes and the layout file.
 * Copying goes down the tree level by level, while bytes are written and read through the property
 * list. The start-up load names the file, tries to read it and fills the three sets with default
 * layouts when that fails.
 */
#include "planprint/screenlayouts.h"

#include "foundation/core/userservices.h"
#include "foundation/io/stream.h"
#include "foundation/system/installpaths.h"
#include "foundation/system/toolbox.h"
#include "model/lokaleoptionen.h"
#include "planprint/formatfile.h"
#include "planprint/propertylist.h"

namespace tessera {

namespace {
constexpr const char* ScreenLayoutsName = "Tessera.tsf";
}

std::string ScreenLayoutsDatei = ScreenLayoutsName;

TScreenLayouts& ScreenLayouts() {
  static TScreenLayouts root;
  return root;
}

void TLabelInfo::Assign(const TFormatPersistent& source) {
  if (auto* same = dynamic_cast<const TLabelInfo*>(&source)) {
    Alignment = same->Alignment;
    Font = same->Font;
    Line = same->Line;
  } else {
    TFormatPersistent::Assign(source);
  }
}

void TScreenPlanLayout::Assign(const TFormatPersistent& source) {
  auto* same = dynamic_cast<const TScreenPlanLayout*>(&source);
  if (!same) return TFormatPersistent::Assign(source);
  LehrerKuerzel.Assign(same->LehrerKuerzel);
  KlassenKuerzel.Assign(same->KlassenKuerzel);
  RaumKuerzel.Assign(same->RaumKuerzel);
  FachKuerzel.Assign(same->FachKuerzel);
  Blocknummer.Assign(same->Blocknummer);
  VeranstaltungsNr.Assign(same->VeranstaltungsNr);
  Wochen.Assign(same->Wochen);
  Periode.Assign(same->Periode);
  Bemerkung.Assign(same->Bemerkung);
}

void TScreenPlanLayouts::AddDefaults() {
  for (int i = 0; i < 4; ++i) Add();
}

void TScreenLayouts::Assign(const TFormatPersistent& source) {
  if (auto* same = dynamic_cast<const TScreenLayouts*>(&source)) {
    if (same != this) *this = *same;
  } else {
    TFormatPersistent::Assign(source);
  }
}

std::vector<uint8_t> TScreenLayouts::ToBytes() const {
  TMemoryStream stream;
  {
    TWriter writer(stream);
    proplist::Writer::WriteList(writer, *this);
  }
  // The writer's scope has ended here, so the bytes are taken after its destructor has run.
  return stream.Bytes();
}

void TScreenLayouts::FromBytes(const std::vector<uint8_t>& bytes) {
  // If reading throws, only the temporary tree is lost; the move happens after a complete read.
  TScreenLayouts fresh;
  {
    TMemoryStream stream(bytes);
    TReader reader(stream);
    proplist::Reader::ReadList(reader, fresh);
  }
  *this = std::move(fresh);
}

bool TScreenLayouts::LoadFromFile(const std::string& fileName) {
  return formatfile::LoadInto(*this, fileName);
}

bool TScreenLayouts::LoadDefault(TOptLokal& options) {
  // Path and folder are set before the read, so they hold even if it fails or throws.
  ScreenLayoutsDatei = JoinPath(BinFolder, ScreenLayoutsName);
  options.ScreenLayoutsordner = BinFolder;
  auto installDefaults = [this] {
    for (auto* set : {&Standard, &VPlan, &Glance}) {
      // AddDefaults appends, so without Clear a set with four layouts would end with eight.
      set->Clear();
      set->AddDefaults();
    }
  };
  bool loaded = false;
  try {
    loaded = LoadFromFile(ScreenLayoutsDatei);
  } catch (const Exception&) {
    installDefaults();
    throw;
  }
  if (!loaded) installDefaults();
  return loaded;
}

}  // namespace tessera
