// Sound recipes are content too: `jellydash validate` renders each one and reports what fails.
#include "platform/audio/sound_synth.hpp"
#include "platform/content/validate.hpp"

namespace jd {

static std::vector<content::ContentError> CheckSoundRecipe(const std::string& file) {
    std::string error;
    if (synth::RenderRecipeFile(file, error)) return {};
    return {{file, "", error.empty() ? "the recipe renders no sound" : error}};
}
[[maybe_unused]] static const int kSoundChecker = content::RegisterDocumentChecker("layers", &CheckSoundRecipe);

}  // namespace jd
