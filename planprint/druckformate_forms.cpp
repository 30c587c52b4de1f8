/*
 * Converts between the stored print formats and the plain values that the editors show, in both
 * directions. A form's Load copies a format into strings, indexes, flags and centimetres; its
 * Store reverses this, clamping most choice-list indexes into their enum's range on the way. The
 * larger forms hand their headers, footers, margins and element layouts to small nested forms,
 * which rest on the shared helpers for fonts, lengths and line breaks. Load has to run before
 * Store, because Store overwrites the fields it handles with whatever the form holds, defaults
 * included. The only input rejected here is a font size that cannot be read; TextToFont then
 * raises an exception that passes through the calling Store.
 */
#include "planprint/druckformate_forms.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>

#include <fmt/printf.h>

#include "foundation/core/errors.h"
#include "foundation/system/toolbox.h"
#include "model/namentabellen.h"

namespace tessera {

// The column table is built on the first call and shared afterwards. Its getters read through the
// row's reference to the form, so the form must outlive the rows, and Nr must be below the length
// of both vectors, which PositionenForm::Load fills to the same length.
const TSpalten<TPositionstextSpalte, TPositionstextZeile>& PositionstextSpalten() {
  using S = TPositionstextSpalte;
  using Z = TPositionstextZeile;
  static const TSpalten<S, Z> spalten = {
      {S::Nummer, "Position", 0, [](const Z& z) { return z.Form.nummern[z.Nr]; }},
      {S::Text, "Bezeichnung", 0, [](const Z& z) { return z.Form.texte[z.Nr]; }, TAusrichtung::Links, true},
  };
  return spalten;
}

// The name comes first and the size after a comma, for example "Arial, 10"; TextToFont relies on
// that comma to take the two apart again.
std::string FontToText(const TFormatFont& font) {
  return fmt::sprintf("%s, %d", font.Name, font.Size());
}

// The whole text is checked before the font is touched, so a rejected size leaves both name and
// size as they were. The name is taken exactly as it stands before the delimiter; only the size is
// trimmed.
void TextToFont(const std::string& text, TFormatFont& font) {
  std::string left, right;
  if (!SplitAtDelimiter(text, ",", left, right)) return;
  auto trim = [](std::string s) {
    // For a string of spaces only, the search returns npos and this erases everything; the next
    // line then computes npos + 1 = 0 and erases nothing more from the empty string.
    s.erase(0, s.find_first_not_of(' '));
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
  };
  std::string number = trim(right);
  char* end = nullptr;
  // strtol sets errno on overflow but never resets it, so an old ERANGE would otherwise reject a
  // good number.
  errno = 0;
  long size = number.empty() ? 0 : std::strtol(number.c_str(), &end, 10);
  // The empty test must come first: in that case strtol was not called and end is still null. A
  // remainder such as the "pt" in "12pt" leaves end on the 'p' and is refused. Sizes from -10000
  // to 10000 pass, both limits included, so the later cast to int cannot lose anything.
  if (number.empty() || *end != '\0' || errno == ERANGE || size < -10000 || size > 10000)
    throw EConvertError(fmt::sprintf(msg::InvalidInteger, number));
  font.Name = left;
  font.SetSize(static_cast<int>(size));
}

// One centimetre is 100 tenths of a millimetre, so 1250 becomes 12.5.
double TenthsToCm(int32_t tenths) { return tenths / 100.0; }

int32_t CmToTenths(double cm) {
  // A tiny nudge keeps 0.29 cm at 29 although 0.29 * 100 is 28.999... in binary.
  double v = cm * 100.0;
  // Rounding goes towards zero on both sides, with the nudge pointing away from zero: -0.29 cm
  // gives about -29.0000001, which ceil turns into -29. Real fractions are still cut off, so 0.299
  // cm is stored as 29.
  return static_cast<int32_t>(v < 0 ? std::ceil(v - 1e-7) : std::floor(v + 1e-7));
}

namespace captions {
// The name lookup counts from 1 while the result is indexed from 0, so entry i holds the name of
// weekday i + 1.
std::vector<std::string> Wochentage() {
  std::vector<std::string> days;
  for (int n = 1; n <= 7; ++n) days.push_back(namen::GetWochentagName(n));
  return days;
}
// There are seventeen captions, as many as the column flags in VAListeForm; a column added here
// needs the array there and both of its loops extended too.
std::vector<std::string> VASpalten() {
  static const char* const cols[] = {"Rest", "Nr", "Block", "Klasse", "Lehrer", "Fach",
                                     "Raum", "Räume", "Soll", "Dauer/W", "Dauer/J", "Schüler",
                                     "Schiene", "Periode", "Termine", "Wochen", "Bemerkung"};
  std::vector<std::string> lines;
  for (const char* c : cols) lines.push_back(fmt::sprintf("Spalte \"%s\"", c));
  return lines;
}
}  // namespace captions

namespace {

// Turns a list index into an enum value, assuming that the enum runs from 0 to count - 1 without
// gaps. With a count of 3, an index of -1 becomes 0 and 7 becomes 2. The count must be at least 1,
// since std::clamp needs its lower limit not to exceed the upper one.
template <class E>
E Clamp(int index, int count) {
  return static_cast<E>(std::clamp(index, 0, count - 1));
}

// Stored texts keep the platform's line breaks; the edit boxes show plain ones.
std::string ToEditLines(const std::string& stored) {
  std::string s;
  // A '\r' is dropped only directly before a '\n'; one standing alone is kept as text.
  for (size_t i = 0; i < stored.size(); ++i)
    if (!(stored[i] == '\r' && i + 1 < stored.size() && stored[i + 1] == '\n')) s += stored[i];
  return s;
}
// Existing "\r\n" pairs are reduced to '\n' first, so "a\r\nb" and "a\nb" both end up as "a\r\nb"
// and no '\r' is doubled.
std::string ToStoredLines(const std::string& edited) {
  std::string s;
  for (char c : ToEditLines(edited)) {
    if (c == '\n') s += '\r';
    s += c;
  }
  return s;
}

}  // namespace

void InfozeileForm::Load(const TInfozeile& z) {
  text = ToEditLines(z.Text);
  ausrichtung = z.Ausrichtung;
  font = FontToText(z.Schriftart);
}

// A bad size in the font text raises EConvertError only after text and alignment have been
// written.
void InfozeileForm::Store(TInfozeile& z) const {
  z.Text = ToStoredLines(text);
  z.Ausrichtung = Clamp<TlumenHorzAlignment>(ausrichtung, 3);
  TextToFont(font, z.Schriftart);
}

void MarginsForm::Load(const TSeitenraender& r) {
  links = TenthsToCm(r.LinkerRand);
  rechts = TenthsToCm(r.RechterRand);
  oben = TenthsToCm(r.ObererRand);
  unten = TenthsToCm(r.UntererRand);
}

void MarginsForm::Store(TSeitenraender& r) const {
  r.LinkerRand = CmToTenths(links);
  r.RechterRand = CmToTenths(rechts);
  r.ObererRand = CmToTenths(oben);
  r.UntererRand = CmToTenths(unten);
}

void PlanDruckformatForm::Load(const TPlanDruckformat& f, const TVAListeDruckformate& va) {
  name = f.Name;
  typ = f.Typ;
  raender.Load(f.Seitenraender);
  seitenausrichtung = f.Seitenausrichtung;
  // Index 0 stands for no lesson-list format, which is why positions in this list are one higher
  // than in va.
  vaFormate = {""};
  for (const auto& v : va) vaFormate.push_back(v->Name);
  // The format refers to its lesson list by name. Adding 1 steps over the empty entry: index 2 in
  // va is 3 here, and a result of -1 selects the empty entry.
  vaFormat = va.IndexOfName(f.VADruckformat) + 1;
  tagVon = f.TagVon;
  tagBis = f.TagBis;
  posVon = f.PosVon;
  posBis = f.PosBis;
  posMin = f.PosMin;
  trennlinienIntervall = f.TrennlinienIntervall;
  mittagNachPos = f.MittagNachPos;
  trennlinienfarbe = f.Trennlinienfarbe;
  tagesTrennlinienfarbe = f.TagesTrennlinienfarbe;
  sperrungenfarbe = f.Sperrungenfarbe;
  auto has = [&](TPlanDruckformatOption o) { return InSet(f.Optionen, o); };
  tagestrennlinie = has(pdoTagestrennlinie);
  // Unlike its neighbours this is a number of positions and not a flag from Optionen, so Store
  // clamps it like a position.
  positionenZusammenfassen = f.PositionenZusammenfassen;
  anfangszeiten = has(pdoZeitangabenDrucken);
  endzeiten = has(pdoZeitBeginnEndeDrucken);
  sperrungen = has(pdoSperrungenDrucken);
  positionenNicht = has(pdoPositionenNichtDrucken);
  nurUnterrichtstage = has(pdoNurUnterrichtstage);
  blockMin = f.BlockungselementeMin;
  blockMax = f.BlockungselementeMax;
  blockausrichtung = f.Blockausrichtung;
  blockZusammenfassen = has(pdoBlockZusammenfassen);
  ganzeBlockungen = has(pdoGanzeBlockungenDrucken);
  layout = f.PlanLayout.PlanTyp;
  zusatzinfos = has(pdoZusatzinfosDrucken);
  kuerzel = has(pdoKuerzelDrucken);
  langname = has(pdoLangnameDrucken);
  bezeichnung = has(pdoBezeichnungDrucken);
  aufsichten = has(pdoAufsichtenDrucken);
  aufsichtenFont = FontToText(f.AufsichtenSchriftart);
  aufsichtHintergrund = f.AufsichtHintergrundFarbe;
  lehrerSoll = f.LehrerSollBerechnung;
  kopfzeile.Load(f.Kopfzeile);
  fusszeile.Load(f.Fusszeile);
  bemerkung.Load(f.Bemerkung);
}

void PlanDruckformatForm::Store(TPlanDruckformat& f) const {
  f.Name = name;
  f.Typ = Clamp<TDruckformatTyp>(typ, 5);
  raender.Store(f.Seitenraender);
  f.Seitenausrichtung = Clamp<TSeitenausrichtung>(seitenausrichtung, 3);
  // The index is turned back into a name. Index 0, a negative index or one past the end all store
  // an empty name.
  f.VADruckformat =
      vaFormat > 0 && vaFormat < static_cast<int>(vaFormate.size()) ? vaFormate[vaFormat] : "";
  // Clamping has to happen before the narrowing cast; -1 would otherwise wrap round to 255.
  f.TagVon = static_cast<uint8_t>(std::clamp(tagVon, 0, 6));
  f.TagBis = static_cast<uint8_t>(std::clamp(tagBis, 0, 6));
  // Limits a value to 0..MaxPos while it is still an int, before it is narrowed to TPos.
  auto pos = [](int v) { return static_cast<TPos>(std::clamp(v, 0, MaxPos)); };
  f.PosVon = pos(posVon);
  // The last position is never stored below the first: 5 to 3 becomes 5 to 5. Clamping afterwards
  // cannot reverse that order.
  f.PosBis = pos(std::max(posVon, posBis));
  f.PosMin = pos(posMin);
  f.TrennlinienIntervall = trennlinienIntervall;
  f.MittagNachPos = pos(mittagNachPos);
  f.Trennlinienfarbe = trennlinienfarbe;
  f.TagesTrennlinienfarbe = tagesTrennlinienfarbe;
  f.Sperrungenfarbe = sperrungenfarbe;
  f.PositionenZusammenfassen = pos(positionenZusammenfassen);
  f.BlockungselementeMin = blockMin;
  f.BlockungselementeMax = blockMax;
  f.Blockausrichtung = Clamp<TBlockausrichtung>(blockausrichtung, 2);
  // Only the layout type is written. The rest of PlanLayout, such as the Positionen element that
  // PositionenForm edits, keeps its values.
  f.PlanLayout.PlanTyp = Clamp<TPlanLayoutTyp>(layout, 6);
  // The set is rebuilt from empty, so an option not listed below is lost on Store;
  // pdoZellenuebergreifend, which only the HTML form carries, is one example. A new option needs a
  // line here and one in Load.
  TPlanDruckformatOptionen o = 0;
  SetElement(o, pdoTagestrennlinie, tagestrennlinie);
  SetElement(o, pdoZeitangabenDrucken, anfangszeiten);
  SetElement(o, pdoZeitBeginnEndeDrucken, endzeiten);
  SetElement(o, pdoSperrungenDrucken, sperrungen);
  SetElement(o, pdoPositionenNichtDrucken, positionenNicht);
  SetElement(o, pdoNurUnterrichtstage, nurUnterrichtstage);
  SetElement(o, pdoBlockZusammenfassen, blockZusammenfassen);
  SetElement(o, pdoGanzeBlockungenDrucken, ganzeBlockungen);
  SetElement(o, pdoZusatzinfosDrucken, zusatzinfos);
  SetElement(o, pdoKuerzelDrucken, kuerzel);
  SetElement(o, pdoLangnameDrucken, langname);
  SetElement(o, pdoBezeichnungDrucken, bezeichnung);
  SetElement(o, pdoAufsichtenDrucken, aufsichten);
  f.Optionen = o;
  f.AufsichtHintergrundFarbe = aufsichtHintergrund;
  f.LehrerSollBerechnung = lehrerSoll;
  // From here on the font texts are parsed, so an EConvertError leaves the format with the values
  // above already written. A caller that needs all or nothing has to store into a copy.
  kopfzeile.Store(f.Kopfzeile);
  fusszeile.Store(f.Fusszeile);
  bemerkung.Store(f.Bemerkung);
  TextToFont(aufsichtenFont, f.AufsichtenSchriftart);
}

void PlanHTMLFormatForm::Load(const TPlanHTMLformat& f) {
  name = f.Name;
  typ = f.Typ;
  auto has = [&](TPlanDruckformatOption o) { return InSet(f.Optionen, o); };
  zusatzinfos = has(pdoZusatzinfosDrucken);
  kuerzel = has(pdoKuerzelDrucken);
  bezeichnung = has(pdoBezeichnungDrucken);
  langname = has(pdoLangnameDrucken);
  selectLink = f.SelectLink;
  prevLink = f.PrevLink;
  nextLink = f.NextLink;
  wochenLink = f.WochenLink;
  tagVon = f.TagVon;
  tagBis = f.TagBis;
  posVon = f.PosVon;
  posBis = f.PosBis;
  posMin = f.PosMin;
  positionenZusammenfassen = f.PositionenZusammenfassen;
  anfangszeiten = has(pdoZeitangabenDrucken);
  endzeiten = has(pdoZeitBeginnEndeDrucken);
  sperrungen = has(pdoSperrungenDrucken);
  positionenNicht = has(pdoPositionenNichtDrucken);
  zellenuebergreifend = has(pdoZellenuebergreifend);
  // These two flags are shown as choices between two entries, with index 1 meaning true; Store
  // treats every other index as false.
  tagbezeichnungen = f.TageLangnamen ? 1 : 0;
  rahmen = f.FlatStyle ? 1 : 0;
  // Work on a copy, so that the format gains its default entries only on OK.
  THtmlPlanEintraege shown = f.Eintraege;
  // Filling up to four entries makes the indexes 0 to 3 in the loop below valid.
  AddDefaultHtmlEintraege(shown, 4);
  for (int i = 0; i < 4; ++i) {
    const auto& e = shown[i];
    // Contents below taSchuelerAnzahl serve directly as list indexes. Anything from there on shows
    // as no selection, and Store then leaves the stored content alone.
    eintraege[i].ausgabe = e.Content < taSchuelerAnzahl ? static_cast<int>(e.Content) : -1;
    eintraege[i].weite = e.Width;
    eintraege[i].zeilenwechsel = e.Zeilenwechsel;
  }
  blockZusammenfassen = has(pdoBlockZusammenfassen);
  positionsWeite = f.PositionsWeite;
  tagesWeite = f.TagesWeite;
  hintergrund = f.HintergrundFarbe;
  sperrung = f.SperrungenFarbe;
  tageStunden = f.TageStundenFarbe;
  eintrag = f.EintragFarbe;
  rahmenFarbe = f.RahmenFarbe;
  bildschirmfarben = f.Bildschirmfarben;
  headerFont = f.HeaderFont;
  headerAlignment = f.HeaderAlignment;
  headerFontSize = f.HeaderFontSize;
  defaultFont = f.DefaultFont;
  defaultFontSize = f.DefaultFontSize;
  titleAlignment = f.TitleAlignment;
  mitDatum = f.MitDatum;
  mitUhrzeit = f.MitUhrzeit;
  bemerkung = ToEditLines(f.Bemerkung.Text);
  bemerkungAlignment = f.BemerkungAlignment;
  bemerkungFont = f.BemerkungFont;
  bemerkungFontSize = f.BemerkungFontSize;
  indexUeberschrift = f.IndexUeberschrift;
  indexBemerkung = f.IndexBemerkung;
  kuerzelAlsDateiname = f.KuerzelAlsDateiname;
}

void PlanHTMLFormatForm::Store(TPlanHTMLformat& f) const {
  f.Name = name;
  f.Typ = Clamp<TDruckformatTyp>(typ, 5);
  f.SelectLink = selectLink;
  f.PrevLink = prevLink;
  f.NextLink = nextLink;
  f.WochenLink = wochenLink;
  f.TagVon = static_cast<uint8_t>(std::clamp(tagVon, 0, 6));
  f.TagBis = static_cast<uint8_t>(std::clamp(tagBis, 0, 6));
  auto pos = [](int v) { return static_cast<TPos>(std::clamp(v, 0, MaxPos)); };
  f.PosVon = pos(posVon);
  f.PosBis = pos(std::max(posVon, posBis));
  f.PosMin = pos(posMin);
  f.PositionenZusammenfassen = pos(positionenZusammenfassen);
  // As in the print format, the options start from empty, so those without a line below are
  // cleared.
  TPlanDruckformatOptionen o = 0;
  SetElement(o, pdoZusatzinfosDrucken, zusatzinfos);
  SetElement(o, pdoKuerzelDrucken, kuerzel);
  SetElement(o, pdoBezeichnungDrucken, bezeichnung);
  SetElement(o, pdoLangnameDrucken, langname);
  SetElement(o, pdoZeitangabenDrucken, anfangszeiten);
  SetElement(o, pdoZeitBeginnEndeDrucken, endzeiten);
  SetElement(o, pdoSperrungenDrucken, sperrungen);
  SetElement(o, pdoPositionenNichtDrucken, positionenNicht);
  SetElement(o, pdoZellenuebergreifend, zellenuebergreifend);
  SetElement(o, pdoBlockZusammenfassen, blockZusammenfassen);
  f.Optionen = o;
  f.TageLangnamen = tagbezeichnungen == 1;
  f.FlatStyle = rahmen == 1;
  // This time the defaults go into the format itself, and must do so before the loop takes
  // references to its first four entries. Entries after the fourth are not touched.
  AddDefaultHtmlEintraege(f.Eintraege, 4);
  for (int i = 0; i < 4; ++i) {
    auto& e = f.Eintraege[i];
    if (eintraege[i].ausgabe >= 0 && eintraege[i].ausgabe < taSchuelerAnzahl)
      e.Content = static_cast<TTerminAngabe>(eintraege[i].ausgabe);
    // The width is held to 0..100, so 150 is stored as 100.
    e.Width = std::clamp(eintraege[i].weite, 0, 100);
    e.Zeilenwechsel = eintraege[i].zeilenwechsel;
  }
  f.PositionsWeite = positionsWeite;
  f.TagesWeite = tagesWeite;
  f.HintergrundFarbe = hintergrund;
  f.SperrungenFarbe = sperrung;
  f.TageStundenFarbe = tageStunden;
  f.EintragFarbe = eintrag;
  f.RahmenFarbe = rahmenFarbe;
  f.Bildschirmfarben = bildschirmfarben;
  // Font names and sizes are separate fields in this format, so they are copied as they are and
  // TextToFont is not involved.
  f.HeaderFont = headerFont;
  f.HeaderAlignment = Clamp<THtmlAlignment>(headerAlignment, 3);
  f.HeaderFontSize = headerFontSize;
  f.DefaultFont = defaultFont;
  f.DefaultFontSize = defaultFontSize;
  f.TitleAlignment = Clamp<THtmlAlignment>(titleAlignment, 3);
  f.MitDatum = mitDatum;
  f.MitUhrzeit = mitUhrzeit;
  f.Bemerkung.Text = ToStoredLines(bemerkung);
  f.BemerkungAlignment = Clamp<THtmlAlignment>(bemerkungAlignment, 3);
  f.BemerkungFont = bemerkungFont;
  f.BemerkungFontSize = bemerkungFontSize;
  f.IndexUeberschrift = indexUeberschrift;
  f.IndexBemerkung = indexBemerkung;
  f.KuerzelAlsDateiname = kuerzelAlsDateiname;
}

void VAListeForm::Load(const TVAListeDruckformat& f) {
  name = f.Name;
  raender.Load(f.Seitenraender);
  seitenausrichtung = f.Seitenausrichtung;
  ueberschrift = FontToText(f.Ueberschrift);
  detailbereich = FontToText(f.Detailbereich);
  // Bit i of the mask belongs to flag i: a mask of 5 sets spalten[0] and spalten[2].
  for (int i = 0; i < 17; ++i) spalten[i] = (f.Spalten >> i) & 1u;
  kopfzeile.Load(f.Kopfzeile);
  fusszeile.Load(f.Fusszeile);
  bemerkung.Load(f.Bemerkung);
}

void VAListeForm::Store(TVAListeDruckformat& f) const {
  f.Name = name;
  raender.Store(f.Seitenraender);
  f.Seitenausrichtung = Clamp<TSeitenausrichtung>(seitenausrichtung, 3);
  // The mask is built anew from the seventeen flags, so any higher bit the format had is cleared.
  TVASpalten s = 0;
  for (int i = 0; i < 17; ++i)
    if (spalten[i]) s |= 1u << i;
  f.Spalten = s;
  kopfzeile.Store(f.Kopfzeile);
  fusszeile.Store(f.Fusszeile);
  bemerkung.Store(f.Bemerkung);
  TextToFont(ueberschrift, f.Ueberschrift);
  TextToFont(detailbereich, f.Detailbereich);
}

void ElementLayoutForm::Load(const TElementLayout& l) {
  ausrichtung = l.Ausrichtung;
  hintergrund = l.Hintergrund;
  font = FontToText(l.Schriftart);
}

void ElementLayoutForm::Store(TElementLayout& l) const {
  l.Ausrichtung = Clamp<TlumenHorzAlignment>(ausrichtung, 3);
  l.Hintergrund = hintergrund;
  TextToFont(font, l.Schriftart);
}

void PositionenForm::Load(const TPlanDruckformat& f, int stdProTag, int stundenbeginn) {
  layout.Load(f.PlanLayout.Positionen);
  verwenden = f.BezVerwenden;
  // Both lists are emptied first, so that loading a form again does not append to the old rows.
  nummern.clear();
  texte.clear();
  // Makes one row per position, padding missing labels with empty ones and ignoring surplus ones.
  // With three positions starting at 0 and one stored label "a", the numbers are "0.", "1.", "2."
  // and the labels "a", "", "".
  for (int i = 0; i < stdProTag; ++i) {
    nummern.push_back(fmt::sprintf("%d.", stundenbeginn + i));
    texte.push_back(i < static_cast<int>(f.Bezeichnungen.size())
                        ? f.Bezeichnungen[static_cast<size_t>(i)]
                        : "");
  }
}

void PositionenForm::Store(TPlanDruckformat& f) const {
  layout.Store(f.PlanLayout.Positionen);
  f.BezVerwenden = verwenden;
  // Replaces the whole label list, which then has one entry for each position given to Load;
  // stored labels beyond that count are dropped.
  f.Bezeichnungen = texte;
}

void TerminInfoForm::Load(const TTerminInfoLayout& i) {
  ausrichtung = i.Ausrichtung;
  font = FontToText(i.Schriftart);
  x = TenthsToCm(i.XPos);
  y = TenthsToCm(i.YPos);
  breite = TenthsToCm(i.Breite);
  hoehe = TenthsToCm(i.Hoehe);
}

// Position and size are written before the font text is parsed, so they are already changed if the
// size in it is refused.
void TerminInfoForm::Store(TTerminInfoLayout& i) const {
  i.Ausrichtung = Clamp<TlumenHorzAlignment>(ausrichtung, 3);
  i.XPos = CmToTenths(x);
  i.YPos = CmToTenths(y);
  i.Breite = CmToTenths(breite);
  i.Hoehe = CmToTenths(hoehe);
  TextToFont(font, i.Schriftart);
}

std::string TerminInfoForm::Caption(const TTerminInfoLayout& i) {
  return fmt::sprintf("Eigenschaften von \"%s\"", i.Caption());
}

// The order here gives each sichtbar[i] its meaning, since Load and Store both go through this
// table. The array length, the flags and both loops all use 13 and have to change together.
const TTerminAngabe TermineForm::Listed[13] = {
    taKlasseKuerzel, taKlasseLangname, taLehrerKuerzel, taLehrerLangname, taRaumKuerzel,
    taRaumLangname,  taFachKuerzel,    taFachLangname,  taBlocknummer,    taVeranstaltungsNr,
    taWochen,        taPeriode,        taBemerkung};

void TermineForm::Load(const TTerminLayout& l) {
  termin = l.Hintergrund;
  keinTermin = l.LeerTerminfarbe;
  ausPlan = l.HintergrundAusPlan;
  breite = TenthsToCm(l.Breite);
  hoehe = TenthsToCm(l.Hoehe);
  for (int i = 0; i < 13; ++i) sichtbar[i] = l.Info(Listed[i]).Sichtbar;
}

void TermineForm::Store(TTerminLayout& l) const {
  l.Hintergrund = termin;
  l.LeerTerminfarbe = keinTermin;
  l.HintergrundAusPlan = ausPlan;
  l.Breite = CmToTenths(breite);
  l.Hoehe = CmToTenths(hoehe);
  // Only the visibility of the listed fields is written; their position, alignment and font are
  // left to TerminInfoForm.
  for (int i = 0; i < 13; ++i) l.Info(Listed[i]).Sichtbar = sichtbar[i];
}

// Returns exactly four texts, in the order the header names. The lengths are formatted straight
// from the stored tenths, so 1250 reads "12,50", with the point replaced by a decimal comma.
std::vector<std::string> TermineForm::LineTexts(const TTerminInfoLayout& i) {
  auto cm = [](int32_t v) {
    std::string s = fmt::sprintf("%.2f", v / 100.0);
    std::replace(s.begin(), s.end(), '.', ',');
    return s;
  };
  // Capping the index at 2 keeps it inside the three captions; a larger stored value shows as the
  // last one.
  return {i.Caption(),
          fmt::sprintf("X: %s cm, Y: %s cm, B: %s cm, H: %s cm", cm(i.XPos), cm(i.YPos),
                       cm(i.Breite), cm(i.Hoehe)),
          captions::Ausrichtung[std::min<size_t>(i.Ausrichtung, 2)], FontToText(i.Schriftart)};
}

}  // namespace tessera
