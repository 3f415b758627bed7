/*
 * Passes the message and its length choice straight to the platform toast.
 */
#include "game/monetization/services/mobile_toast.hpp"

#include "platform/device/toast.hpp"

namespace jd {

void MobileToast::Show(std::string_view message, bool isLong) { Toast::Show(message, isLong); }

}  // namespace jd
