#pragma once
// Image is declared with the other graphics.
#include "platform/ui/graphic.hpp"
