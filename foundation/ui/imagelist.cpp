/*
 * Keeps pixmaps at one common size: they are scaled when they enter the list, not when they are
 * read, and Changed is emitted after the list has been altered.
 */
#include "foundation/ui/imagelist.h"

namespace tessera {

TImageList::TImageList(int width, int height, QObject* parent)
    : QObject(parent), width_(width), height_(height) {}

QPixmap TImageList::Image(int index) const {
  return index >= 0 && index < Count() ? images_[index] : QPixmap();
}

QPixmap TImageList::fitted(const QPixmap& image) const {
  // A null pixmap passes unscaled and still takes up an index.
  if (image.isNull() || (image.width() == width_ && image.height() == height_)) return image;
  return image.scaled(width_, height_, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

int TImageList::Add(const QPixmap& image) {
  images_.append(fitted(image));
  emit Changed();
  return Count() - 1;
}

void TImageList::Replace(int index, const QPixmap& image) {
  if (index < 0 || index >= Count()) return;
  images_[index] = fitted(image);
  emit Changed();
}

void TImageList::Clear() {
  images_.clear();
  emit Changed();
}

}  // namespace tessera
