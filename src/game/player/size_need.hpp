#pragma once
// Which way the size must go to get past what holds the blob; hazards say it, the HUD shows it.
namespace jd {

enum class SizeNeed { None, Grow, Shrink };

}  // namespace jd
