// The master-data list: one column per visible grid column, the cells the master-data table's
// printed texts.
#include "model/stammdaten.h"
#include "planprint/listendruck.h"

namespace tessera {

// The enum value is the index, so the headings must stay in the order of TStammdatenArt, and a new
// kind needs its entry here. The eleven texts cover the values 0 to 10.
const char* StammdatenHeading(TStammdatenArt art) {
  static const char* const headings[] = {
      "Klassen",   "Lehrer",   "Räume",   "Fächer",      "Stundentafeln", "Aufsichtsbereiche",
      "Lehrer-Soll-Schlüssel", "Perioden", "Gebäude", "Abteilungen", "Fachkombinationen"};
  return headings[static_cast<int>(art)];
}

TStammdatenDruckenModul::TStammdatenDruckenModul(const TListeDruckformat& format,
                                                 const std::string& planFileName)
    : TListenDruckModul(format, planFileName) {
  Output.PreviewTitle = "Vorschau \"Stammdatenlisten\"";
  Output.Title = "Tessera - Stammdatenlisten";
  TableOutput.AutoWidthCol = -1;
  TableOutput.Options |= toFrameToColumns | toCaptionWhenEmpty;
}

void TStammdatenDruckenModul::BuildDocument(TStammdatenArt art, TStammdaten& list,
                                            const std::vector<TStammdatenSpalte>& columns,
                                            const std::string& remark) {
  // Columns and fields_ are emptied and filled together, because the cell callback uses the column
  // number as index into fields_.
  TableOutput.Columns.Clear();
  fields_.clear();
  for (const TStammdatenSpalte& c : columns) {
    // Colour columns get an empty caption but keep their place, so the columns after them still
    // find their own field.
    const bool colour = c.FieldName == "Farbe" || c.FieldName == "Hintergrund" ||
                        c.FieldName == "_Farbe" || c.FieldName == "_Hintergrund";
    AddColumn(colour ? std::string() : c.Caption);
    fields_.push_back(c.FieldIndex);
  }
  // Captures the list by reference: it must live until the document is finished, and its rows are
  // read during printing.
  TableOutput.OnGetItemCount = [&list](TlumenTable&, int& count) { count = list.Count(); };
  TableOutput.OnGetItem = [this, art, &list](TlumenTable&, int col, int row, std::string& text) {
    text = StammdatenFeldText(art, *list.Items(row), fields_.at(std::size_t(col)));
  };
  // Adds no caption style, and comes after the loop so that the new columns get their fonts.
  ApplyFormat(0);
  Heading = StammdatenHeading(art);
  Remark = remark;
  Output.BeginDoc();
  TableOutput.Print();
  Output.EndDoc();
}

}  // namespace tessera
