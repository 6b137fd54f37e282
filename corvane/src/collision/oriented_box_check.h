#pragma once

// Overlap tests of oriented boxes, kept apart from the axis-aligned ones so that the common
// case stays short. check::overlap sends here every pair with an oriented box.

#include <corvane/collision/contact.h>
#include <corvane/collision/shape.h>

#include <optional>

namespace collision::check::oriented {

// Either shape an oriented box, the other one of any kind; the normal runs from a towards b.
std::optional<Contact> overlap(const Shape& a, const Shape& b);

} // namespace collision::check::oriented
