// TVertretungsplanFrame: the substitution planner's week-plan frame. It shows one element's
// week with its changes and offers the direct edits of the plain code (vertretungsplan.h):
// mark, move or swap, swap teachers or rooms, take back, release. The week-plan window and
// the substitution-creation window embed it.
#pragma once

#include <functional>

#include "coverplanner/vertretungsplan.h"
#include "planprint/ui/stundenplanframe.h"

class QAction;

namespace tessera::coverdesk {

class TVertretungsplanFrame : public TStundenplanFrame {
  Q_OBJECT
 public:
  explicit TVertretungsplanFrame(Plan& plan, QWidget* parent = nullptr);
  ~TVertretungsplanFrame() override;

  void Init(int visibleRows) override;
  void Redraw() override;
  // The enabled states of the edits at the focused cell, then AktionenGeaendert.
  void UpdateAktionen();
  const TPlanAktionen& Aktionen() const { return aktionen_; }
  TPlanFokus Fokus() const;

  void Markieren();
  // Each true when it changed the plan; the frame then redraws and calls Geaendert.
  bool Verschieben();
  bool LehrerRaumVertauschen();
  bool Zuruecksetzen();
  bool Freistellen();
  // A teacher's credit hours at the focused slot (double click); true when they changed.
  bool Anrechenstunden();
  void ClearMarkierung();
  TLehrerVE* GetZusatzVE() const;
  // The week steps of the frame's own actions.
  void WocheZurueck();
  void WocheVor();
  void AktuelleWoche();

  // The dialogs that confirm an edit; the real ones unless a test sets its own.
  TPlanFragen Fragen;
  // The plan changed through an edit of this frame.
  std::function<void()> Geaendert;
  // The states of the edits changed.
  std::function<void()> AktionenGeaendert;
  // Replaces the three week actions (the week-plan window steps the program's week).
  std::function<void(int step)> WochenSchritt;
  // The grid's next- and previous-data buttons stepped the frame's week.
  std::function<void()> WocheGewechselt;

  QAction *actMarkieren = nullptr, *actVerschieben = nullptr, *popLehrerRaumVertauschen = nullptr,
          *actZuruecksetzen = nullptr, *popFreistellen = nullptr;
  QAction *actWocheZurueck = nullptr, *actWocheVor = nullptr, *actAktuelleWoche = nullptr;

 protected:
  void grdPlanGotoNextData() override;
  void grdPlanGotoPrevData() override;

 private:
  void markGridZeit();
  // The other frames that showed the mark on `vorher`'s plan draw without it.
  void markierungGeaendert(const TPlanStammdatum* vorher);
  bool nachAenderung(bool changed);

  TPlanAktionen aktionen_;
};

}  // namespace tessera::coverdesk
