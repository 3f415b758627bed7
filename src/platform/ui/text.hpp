#pragma once
// Text is declared with the other graphics.
#include "platform/ui/graphic.hpp"
