#pragma once
// The UI toolkit model in one include.
#include "platform/ui/event_system.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/input.hpp"
#include "platform/ui/mask.hpp"
#include "platform/ui/pointer_events.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/selectable.hpp"
#include "platform/ui/ui_actions.hpp"
#include "platform/ui/ui_tree.hpp"
