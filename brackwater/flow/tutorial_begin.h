#pragma once

#include <corvane/event/event.h>

// The round of the tutorial level begins: raised to every subscriber just before
// gameEvents::RoundStartEvent when the level holds a "TutorialStartEnd" object.
struct TutorialBegin : event::Event {};
