// Pictures of the windows for people to look at: each layer's file registers its shots with
// TESSERA_SHOTS; the program renders them offscreen into PNG files.
#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace tessera {

namespace shots {

class Camera {
 public:
  virtual ~Camera() = default;
  // Shows the window (not modally), lets it settle and saves it as <name>.png with a frame
  // and title bar, so that its caption is seen too.
  virtual void take(const QString& name, QWidget* window) = 0;
};

using ShotGroup = std::function<void(Camera&)>;

// Registers a group of shots under a name; returns true so it can initialise a static.
bool registerShots(const char* group, ShotGroup shots);

}  // namespace shots

#define TESSERA_SHOTS_CAT2(a, b) a##b
#define TESSERA_SHOTS_CAT(a, b) TESSERA_SHOTS_CAT2(a, b)
// TESSERA_SHOTS(planwindows) { camera.take("planfenster", &window); }
#define TESSERA_SHOTS(group)                                                        \
  static void TESSERA_SHOTS_CAT(shots_, group)(shots::Camera & camera);             \
  static const bool TESSERA_SHOTS_CAT(shots_registered_, group) =                   \
      shots::registerShots(#group, &TESSERA_SHOTS_CAT(shots_, group));              \
  static void TESSERA_SHOTS_CAT(shots_, group)([[maybe_unused]] shots::Camera & camera)

}  // namespace tessera
