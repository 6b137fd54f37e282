#pragma once

#include "framework/reflective_enum.h"

// The sides of a round. Players and buildings are red or blue; a victory names draw when
// nobody won; green and yellow are names only.
REFLECTIVE_ENUM(Team, red, blue, green, yellow, draw);
