#pragma once
// A short on-screen message (the phone's toast) for the ad layer.
#include <string_view>

namespace jd {

struct MobileToast {
    static void Show(std::string_view message, bool isLong);
};

}  // namespace jd
