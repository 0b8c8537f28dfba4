/*
 * Defines the shared reference that awake points at the waking manager.
 */
#include "packages/traffic/ControlManager.h"

namespace packages {

engine::Ref<ControlManager> ControlManager::instance;

}  // namespace packages
