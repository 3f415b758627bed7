#pragma once
// Fetches the remote ad settings once per launch (step 2 of the ad start-up) and makes them the record
// in use and the cache. A failed or bad fetch leaves the cached or built-in record in use.
#include <string>

#include "platform/content/component_decl.hpp"
#include "platform/core/component.hpp"
#include "platform/services/remote_config_client.hpp"

namespace jd {

class FetchAdsRemoteSettings : public Component {
public:
    JD_COMPONENT(FetchAdsRemoteSettings)

    RemoteConfigClient::DependencyStatus dependencyStatus = RemoteConfigClient::DependencyStatus::UnavailableOther;
    bool hasInitialized = false;

    // Starts the fetch and returns at once; every continuation runs on the main thread.
    void Initialize();
    // A fetched text becomes the record in use; "", "{}" and bad texts change nothing.
    void ParseData(const std::string& data);
};

}  // namespace jd
