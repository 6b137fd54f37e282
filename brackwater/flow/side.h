#pragma once

#include "framework/reflective_enum.h"

// Which trigger of the controllers lights a trigger icon.
REFLECTIVE_ENUM(Side, left, right);
