// per_thread.h - one object a thread, deleted when the thread ends.
//
//   PerThread<T>   Get() gives the calling thread's T, made (value-
//                  initialised) at its first call on that thread; null only
//                  when the system has no thread slot left. The T is deleted
//                  when its thread ends.
//
// Not a thread_local object: where thread-local storage is emulated (the
// Windows tool chain), the storage of a thread_local object is freed before
// its destructor runs when the thread ends, so the destructor reads memory
// another thread may already have taken - a zlib state freed through a
// stranger's pointer. A thread key's destructor is handed the object
// itself, which nothing else frees.
//
// Declare it static: the key is never deleted (threads may end after the
// static objects are gone), so the class has nothing to destroy.
#pragma once

#include <pthread.h>

namespace twpdf {

template <typename T>
class PerThread {
 public:
  PerThread() { ready_ = pthread_key_create(&key_, &Delete) == 0; }
  PerThread(const PerThread&) = delete;
  PerThread& operator=(const PerThread&) = delete;

  T* Get() {
    if (!ready_) return nullptr;
    T* object = static_cast<T*>(pthread_getspecific(key_));
    if (!object) {
      object = new T();
      if (pthread_setspecific(key_, object) != 0) {
        delete object;
        return nullptr;
      }
    }
    return object;
  }

 private:
  static void Delete(void* object) { delete static_cast<T*>(object); }

  pthread_key_t key_;
  bool ready_ = false;
};

}  // namespace twpdf
