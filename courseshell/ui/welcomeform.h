// The welcome page of both planners: greeting, help and sample buttons, and the check box
// that keeps it from showing at the next start. One page at a time; every child window closes
// it, and it closes every child window.
#pragma once

#include <QWidget>

class QCheckBox;
class QPushButton;
class QScrollArea;

namespace tessera {

class TPlanerHost;

enum class TWelcomeVariante { Kursplan, Vertretungsplan };

inline constexpr const char* HomepageAdresse = "https://www.orvane-software.de";

class TWelcomeForm : public QWidget {
  Q_OBJECT
 public:
  TWelcomeForm(TPlanerHost& host, TWelcomeVariante variante, QWidget* parent);
  ~TWelcomeForm() override;

  QCheckBox* cbnDoNotShowAgain = nullptr;
  QPushButton *btnBeispiel = nullptr, *btnHelp = nullptr, *btnHomepage = nullptr;

  void cbnDoNotShowAgainClick();
  void btnBeispielClick();
  void btnHelpClick();
  void btnHomepageClick();

 private:
  TPlanerHost& host_;
};

// The page on show; null when none.
TWelcomeForm* WelcomeForm();
// Shows the page in the container (it frees what the container held), unless it is shown.
void ShowWelcomeForm(TPlanerHost& host, TWelcomeVariante variante, QWidget* container);
// Frees the page when it is shown.
void CloseWelcomeForm();

}  // namespace tessera
