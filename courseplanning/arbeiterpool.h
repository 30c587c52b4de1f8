// Threads that stay for a whole run and take up one job at a time: each of them runs the job
// with its own number while the caller works on its share and keeps its window alive.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace tessera {

class Arbeiterpool {
 public:
  explicit Arbeiterpool(size_t arbeiter);
  ~Arbeiterpool();
  Arbeiterpool(const Arbeiterpool&) = delete;
  Arbeiterpool& operator=(const Arbeiterpool&) = delete;

  size_t Arbeiter() const { return threads_.size(); }
  // Every thread runs job(its number) once; returns at once.
  void Starte(std::function<void(size_t)> job);
  // Waits up to the given milliseconds (without end when negative) for the job to end on every
  // thread; true when it has.
  bool Warte(int millisekunden);
  // Waits for the end, then passes on the first exception a thread raised.
  void Beende();

 private:
  void arbeite(size_t nummer);

  std::vector<std::thread> threads_;
  std::mutex mutex_;
  std::condition_variable start_, fertig_;
  std::function<void(size_t)> job_;
  unsigned runde_ = 0;
  size_t laufend_ = 0;
  bool ende_ = false;
  std::exception_ptr fehler_;
};

}  // namespace tessera
