// locks.h - the lock and the condition that threads of the platform share.
//
//   tw::Mutex       a lock for std::lock_guard and std::unique_lock.
//   tw::Condition   waits on a Mutex held by a std::unique_lock until a
//                   predicate holds; notify_one and notify_all wake waiters.
//                   What the predicate reads changes under the Mutex.
//
// On Windows these are the system's slim reader/writer lock and condition
// variable: they need no kernel object, are made and dropped for nothing,
// and sleep without a round trip to a server where the system is emulated.
// The C++ library's own mutex and condition variable of this tool chain
// are kernel events and semaphores underneath, made lazily and signalled
// through the system: under Wine each wait and each wake of them is a
// request to its server, which threads that hand work to each other
// thousands of times (a conversion's pages, an extraction's files) then
// queue behind. Elsewhere (the native builds) they are the standard ones.
#pragma once

#include <atomic>
#include <mutex>

#ifdef _WIN32
#include <windows.h>

namespace tw {

class Mutex {
 public:
  Mutex() = default;
  Mutex(const Mutex&) = delete;
  Mutex& operator=(const Mutex&) = delete;
  void lock() { AcquireSRWLockExclusive(&lock_); }
  bool try_lock() { return TryAcquireSRWLockExclusive(&lock_) != 0; }
  void unlock() { ReleaseSRWLockExclusive(&lock_); }

 private:
  friend class Condition;
  SRWLOCK lock_ = SRWLOCK_INIT;
};

class Condition {
 public:
  Condition() = default;
  Condition(const Condition&) = delete;
  Condition& operator=(const Condition&) = delete;
  template <typename Predicate>
  void wait(std::unique_lock<Mutex>& hold, Predicate done) {
    while (!done()) {
      // Counted while the lock is held: a notifier that changed what |done|
      // reads under the lock sees the count.
      waiters_.fetch_add(1, std::memory_order_relaxed);
      SleepConditionVariableSRW(&condition_, &hold.mutex()->lock_, INFINITE, 0);
      waiters_.fetch_sub(1, std::memory_order_relaxed);
    }
  }
  // Nothing when no thread waits: the system's wake takes a lock of its
  // own, one the whole process shares (by a hash of the address), that
  // threads spin on where the system is emulated; most notifies find no
  // thread waiting.
  void notify_one() {
    if (waiters_.load(std::memory_order_relaxed)) WakeConditionVariable(&condition_);
  }
  void notify_all() {
    if (waiters_.load(std::memory_order_relaxed)) WakeAllConditionVariable(&condition_);
  }

 private:
  CONDITION_VARIABLE condition_ = CONDITION_VARIABLE_INIT;
  std::atomic<int> waiters_{0};
};

}  // namespace tw

#else
#include <condition_variable>

namespace tw {
using Mutex = std::mutex;
using Condition = std::condition_variable;
}  // namespace tw
#endif
