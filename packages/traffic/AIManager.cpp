#include "packages/traffic/AIManager.h"

namespace packages {

engine::Ref<AIManager> AIManager::instance;

}  // namespace packages
