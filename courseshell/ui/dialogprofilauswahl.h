// Choosing the profile of an hour table among those its course of education offers.
#pragma once

#include <QDialog>

#include <optional>
#include <vector>

class QLabel;
class QListWidget;
class QPushButton;

namespace tessera {

class Plan;
class TkvStorage;
class TSchluesselEintrag;

class TProfilAuswahlDialog : public QDialog {
  Q_OBJECT
 public:
  TProfilAuswahlDialog(const Plan& plan, const TSchluesselEintrag* bildungsgang, QWidget* parent = nullptr);

  // The chosen profile; null for the empty entry.
  TSchluesselEintrag* Auswahl() const;

  QLabel *lblBildungsgang, *lblProfil;
  QListWidget* lstProfile;
  QPushButton *btnOK, *btnAbbrechen;

 private:
  std::vector<TSchluesselEintrag*> profile_;
};

// The chosen profile (null for none); nothing when cancelled. The storage keeps the dialog's
// placement; may be null.
std::optional<TSchluesselEintrag*> ShowProfilAuswahl(const Plan& plan, const TSchluesselEintrag* bildungsgang,
                                                     TkvStorage* storage = nullptr, QWidget* parent = nullptr);

}  // namespace tessera
