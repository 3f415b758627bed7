#pragma once
// The settings' privacy-options button: shown only where the consent client says privacy options are
// required; pressing it reopens the consent form behind a loading panel and applies the new answer.
#include "platform/content/component_decl.hpp"
#include "platform/core/component.hpp"
#include "platform/ui/selectable.hpp"

namespace jd {

class ConsentPreferences : public Component {
public:
    JD_COMPONENT(ConsentPreferences)

    Ref<GameObject> LoadingPanel;
    Ref<Button> SettingsBtn;

    void Start() override;
    void OpenSettings();

private:
    void UpdateButton();
};

}  // namespace jd
