// An image list of the own controls: images of one size, and a notice to the controls that
// show them whenever the list changes (destruction is QObject's own notice).
#pragma once

#include <QList>
#include <QObject>
#include <QPixmap>

namespace tessera {

class TBasaltImageList : public QObject {
  Q_OBJECT
 public:
  TBasaltImageList(int width, int height, QObject* parent = nullptr);

  int Width() const { return width_; }
  int Height() const { return height_; }
  int Count() const { return static_cast<int>(images_.size()); }
  // The image at the index; a null pixmap outside the list.
  QPixmap Image(int index) const;
  // Scaled to the list's size when it has another one.
  int Add(const QPixmap& image);
  void Replace(int index, const QPixmap& image);
  void Clear();

 signals:
  void Changed();

 private:
  QPixmap fitted(const QPixmap& image) const;
  int width_, height_;
  QList<QPixmap> images_;
};

}  // namespace tessera
