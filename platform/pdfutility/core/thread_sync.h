// thread_sync.h - the lock and the condition the PDF writer's threads share:
// the platform's (sync/locks.h), under the writer's names.
#pragma once

#include "sync/locks.h"

namespace twpdf {
using Mutex = tw::Mutex;
using Condition = tw::Condition;
}  // namespace twpdf
