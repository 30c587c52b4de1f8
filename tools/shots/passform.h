// The screens program's fit check: reports every text wider than the control that shows it.
#pragma once

#include "camera.h"

namespace tessera::shots {

class FitCamera : public Camera {
 public:
  void take(const QString& name, QWidget* window) override;
  int count() const { return count_; }
  int misfits() const { return misfits_; }

 private:
  void pruefe(const QString& shot, QWidget* window);
  void melde(const QString& shot, const QString& was, const QString& text, int noetig, int da);
  int count_ = 0;
  int misfits_ = 0;
};

}  // namespace tessera::shots
