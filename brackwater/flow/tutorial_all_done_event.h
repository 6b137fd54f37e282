#pragma once

#include <corvane/event/event.h>

// Both sign boards have played their ending texts and the tutorial is over: raised once to
// every subscriber, just before the fade to the next level.
struct TutorialAllDoneEvent : event::Event {};
