// Key directories: the plan's classification code lists (lesson kinds, subject statuses,
// absence reasons, ...) that master data, plan elements and absences link to.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "foundation/io/containers.h"
#include "foundation/core/colors.h"
#include "foundation/io/filer.h"
#include "model/objectnet.h"

namespace tessera {

template <class R>
class FieldTable;

class TCustomSchluessel : public TNode {
 public:
  using TNode::TNode;

  int32_t Nummer = -1;  // number in the state's value list

  // Reads the fields as the given format version has them.
  virtual void LoadFromReader(TReader& reader, int version);
  void LoadFromReader(TReader& reader) override;  // the current layout
  void SaveToWriter(TWriter& writer) const override;
  // The stored fields by format version; each derived entry's table includes its base's.
  static const FieldTable<TCustomSchluessel>& Fields();
};

class TSchluesselEintrag : public TCustomSchluessel {
 public:
  using TCustomSchluessel::TCustomSchluessel;

  std::string Kuerzel;
  std::string Schluessel;
  std::string Bezeichnung;

  // Schluessel and Bezeichnung joined by a blank, or the one that is set.
  std::string GetText() const;

  using TCustomSchluessel::LoadFromReader;
  void LoadFromReader(TReader& reader, int version) override;
  void SaveToWriter(TWriter& writer) const override;
  static const FieldTable<TSchluesselEintrag>& Fields();
};

// The entry of the teacher absence reasons, with the colour that marks them in the plans.
class TFarbSchluesselEintrag : public TSchluesselEintrag {
 public:
  using TSchluesselEintrag::TSchluesselEintrag;

  static constexpr tessera::TColor DefaultFarbe = tessera::clGreen;
  tessera::TColor Farbe = DefaultFarbe;

  using TSchluesselEintrag::LoadFromReader;
  void LoadFromReader(TReader& reader, int version) override;
  void SaveToWriter(TWriter& writer) const override;
  static const FieldTable<TFarbSchluesselEintrag>& Fields();
};

// The owning list of one directory's entries. The caption is not stored.
class TSchluesselVerzeichnis : public TObjectContainer<TSchluesselEintrag> {
 public:
  enum class Eintragsart { Normal, Farbe };

  explicit TSchluesselVerzeichnis(ObjectNet& net, std::string caption = {},
                                  Eintragsart art = Eintragsart::Normal);

  std::string Caption;

  // A new entry of the directory's kind with a fresh id of the net, not yet in the list.
  std::unique_ptr<TSchluesselEintrag> NewEintrag() const;
  TSchluesselEintrag* Append();
  bool HasFarbEintraege() const { return art_ == Eintragsart::Farbe; }

  // Exact matches; nothing when no entry has the value.
  TSchluesselEintrag* FindByKuerzel(std::string_view text) const;
  TSchluesselEintrag* FindBySchluessel(std::string_view text) const;
  TSchluesselEintrag* FindNummer(int32_t value) const;
  TSchluesselEintrag* FindByID(int32_t id) const;
  // Nothing for an empty text.
  TSchluesselEintrag* FindBezeichnung(std::string_view text) const;
  // By stored position: the first text is the code, the second the short name.
  TSchluesselEintrag* FindSchluessel(std::string_view code) const { return FindByKuerzel(code); }
  TSchluesselEintrag* FindKuerzel(std::string_view text) const { return FindBySchluessel(text); }

  // Appends the stored entries, reading their fields as the given format version has them.
  void LoadFromReader(TReader& reader, int version);
  using TObjectContainer::LoadFromReader;  // reads the current layout
  // Writes the entries as format `version` stored them; the plan's writer writes the current one.
  void SaveToWriter(TWriter& writer, int version) const;
  using TObjectContainer::SaveToWriter;

 private:
  ObjectNet* net_;
  Eintragsart art_;
  int readVersion_;
};

std::string GetEintragKuerzel(const TSchluesselEintrag* entry);
std::string GetEintragSchluessel(const TSchluesselEintrag* entry);
// By stored position: the code is the first text, the short name the second.
inline std::string GetSchluesselCode(const TSchluesselEintrag* entry) {
  return GetEintragKuerzel(entry);
}
inline std::string GetSchluesselKuerzel(const TSchluesselEintrag* entry) {
  return GetEintragSchluessel(entry);
}

// The 21 key directories of one plan, in stream order.
class TSchluessel {
 public:
  enum Index {
    iRaumaenderungsgruende, iBildungsgaenge, iDienststellen, iFachstatus, iFachschwerpunkte,
    iFehlgruendeKlassen, iFehlgruendeLehrer, iLehrerarten, iLehrbereiche, iSollIstGruende,
    iProfile, iRaumarten, iSchulformen, iSchulstellen, iSchulzweige, iUnterrichtsmerkmale,
    iUnterrichtsarten, iUnterrichtsformen, iUnterrichtskategorien, iVertretungslehrerarten,
    iVertretungsqualitaeten, Anzahl
  };

  explicit TSchluessel(ObjectNet& net);
  // Frees the entries in one mass free of the net.
  virtual ~TSchluessel();
  TSchluessel(const TSchluessel&) = delete;
  TSchluessel& operator=(const TSchluessel&) = delete;

  TSchluesselVerzeichnis& Verzeichnis(int index) const;
  TSchluesselVerzeichnis& Raumaenderungsgruende() const { return Verzeichnis(iRaumaenderungsgruende); }
  TSchluesselVerzeichnis& Bildungsgaenge() const { return Verzeichnis(iBildungsgaenge); }
  TSchluesselVerzeichnis& Dienststellen() const { return Verzeichnis(iDienststellen); }
  TSchluesselVerzeichnis& Fachstatus() const { return Verzeichnis(iFachstatus); }
  TSchluesselVerzeichnis& Fachschwerpunkte() const { return Verzeichnis(iFachschwerpunkte); }
  TSchluesselVerzeichnis& FehlgruendeKlassen() const { return Verzeichnis(iFehlgruendeKlassen); }
  TSchluesselVerzeichnis& FehlgruendeLehrer() const { return Verzeichnis(iFehlgruendeLehrer); }
  TSchluesselVerzeichnis& Lehrerarten() const { return Verzeichnis(iLehrerarten); }
  TSchluesselVerzeichnis& Lehrbereiche() const { return Verzeichnis(iLehrbereiche); }
  TSchluesselVerzeichnis& SollIstGruende() const { return Verzeichnis(iSollIstGruende); }
  TSchluesselVerzeichnis& Profile() const { return Verzeichnis(iProfile); }
  TSchluesselVerzeichnis& Raumarten() const { return Verzeichnis(iRaumarten); }
  TSchluesselVerzeichnis& Schulformen() const { return Verzeichnis(iSchulformen); }
  TSchluesselVerzeichnis& Schulstellen() const { return Verzeichnis(iSchulstellen); }
  TSchluesselVerzeichnis& Schulzweige() const { return Verzeichnis(iSchulzweige); }
  TSchluesselVerzeichnis& Unterrichtsmerkmale() const { return Verzeichnis(iUnterrichtsmerkmale); }
  TSchluesselVerzeichnis& Unterrichtsarten() const { return Verzeichnis(iUnterrichtsarten); }
  TSchluesselVerzeichnis& Unterrichtsformen() const { return Verzeichnis(iUnterrichtsformen); }
  TSchluesselVerzeichnis& Unterrichtskategorien() const { return Verzeichnis(iUnterrichtskategorien); }
  TSchluesselVerzeichnis& Vertretungslehrerarten() const { return Verzeichnis(iVertretungslehrerarten); }
  TSchluesselVerzeichnis& Vertretungsqualitaeten() const { return Verzeichnis(iVertretungsqualitaeten); }

  // The course kinds addressed by position: plain course, basic course, advanced course.
  TSchluesselEintrag* GetUnterrichtsartKurs() const { return GetUnterrichtsartByCode(0); }
  TSchluesselEintrag* GetUnterrichtsartGK() const { return GetUnterrichtsartByCode(1); }
  TSchluesselEintrag* GetUnterrichtsartLK() const { return GetUnterrichtsartByCode(2); }
  // Nothing when the directory has no entry at that index.
  TSchluesselEintrag* GetUnterrichtsartByCode(int code) const;
  // The course-kind code of a lesson kind: 1 for the basic, 2 for the advanced course entry,
  // 0 for any other entry and for none.
  int GetUnterrichtsartCode(const TSchluesselEintrag* entry) const;

  int CountEintraege() const;
  virtual void Sort();

  void SetDefaultRaumarten(bool negativeIDs);
  void SetDefaultUnterrichtsarten(bool negativeIDs);
  void SetDefaultFachstatus(bool negativeIDs);
  void SetDefaultFehlgruendeLehrer(bool negativeIDs);
  // For files whose absence reasons had no colours.
  void SetDefaultFehlgruendeLehrerAlt(bool negativeIDs);
  void SetDefaults();

  void LoadFromReader(TReader& reader, int version);
  void SaveToWriter(TWriter& writer) const;
  // The directories as format `version` stored them.
  void SaveToWriter(TWriter& writer, int version) const;

 private:
  ObjectNet& net_;
  std::array<std::unique_ptr<TSchluesselVerzeichnis>, Anzahl> verzeichnisse_;
};

}  // namespace tessera
