#pragma once
#include <string_view>

namespace jd {

struct MobileToast {
    static void Show(std::string_view message, bool isLong);
};

}  // namespace jd
