#include "platform/local_notifications.h"

namespace zv {
}  // namespace zv
