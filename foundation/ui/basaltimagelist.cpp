/*
 * Keeps pixmaps of one size for the controls that show them: an image is scaled on its way in, and
 * a change ends in the Changed notice, sent last so that a listener already reads the new state.
 */
#include "foundation/ui/basaltimagelist.h"

namespace tessera {

TBasaltImageList::TBasaltImageList(int width, int height, QObject* parent)
    : QObject(parent), width_(width), height_(height) {}

QPixmap TBasaltImageList::Image(int index) const {
  return index >= 0 && index < Count() ? images_[index] : QPixmap();
}

QPixmap TBasaltImageList::fitted(const QPixmap& image) const {
  if (image.isNull() || (image.width() == width_ && image.height() == height_)) return image;
  return image.scaled(width_, height_, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

int TBasaltImageList::Add(const QPixmap& image) {
  images_.append(fitted(image));
  emit Changed();
  return Count() - 1;
}

// An index outside the list changes nothing and sends no notice.
void TBasaltImageList::Replace(int index, const QPixmap& image) {
  if (index < 0 || index >= Count()) return;
  images_[index] = fitted(image);
  emit Changed();
}

void TBasaltImageList::Clear() {
  images_.clear();
  emit Changed();
}

}  // namespace tessera
