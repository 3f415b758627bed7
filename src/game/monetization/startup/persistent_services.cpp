#include "game/monetization/startup/persistent_services.hpp"

#include "platform/content/resources.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"

namespace jd {

// Copies of a service made by a later scene would survive too (the ad timer keeps every copy), so a
// later scene builds nothing at all. The loader itself has done its work and goes.
void PersistentServices::Awake() {
    if (!Root) {
        if (GameObject* root = Instantiate(Resources::Load(resourcePath))) {
            DontDestroyOnLoad(root);
            Root = root;
        } else {
            Log::Error("PersistentServices: template '" + resourcePath + "' could not be built; the scene runs without its services");
        }
    }
    Destroy(gameObject());
}

}  // namespace jd
